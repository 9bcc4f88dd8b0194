// From a dictionary file to the words marked in the editor: the dictionary is saved and read
// back, its words become the editor's keywords, the sentence cursor builds the text to speak,
// espeak-ng speaks it (null sink) and its word notices are mapped back to editor words.

#include "language/LQNPLang.h"
#include "editor/PlusMemoU.h"
#include "editor/PlusPronunciationKeywords.h"
#include "speech/TTS.h"
#include "language/pmUSentences.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void spokenWordsMarkEditorWords();
};

void TestEndToEnd::spokenWordsMarkEditorWords()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("English.lqdt");
    {
        TLQDictionary d;
        d.SetEntry("USA", "United States", true);
        d.SetEntry("UK", "United Kingdom", false);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        d.SaveToStream(f);
    }
    TLQDictionary dict;
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        dict.LoadFromStream(f);
    }
    QCOMPARE(dict.Count(), 2);

    TPlusMemoU memo;
    memo.SetSeparators(" #*,-./:;=[]_{}");
    PlusFillPronunciationKeywords(memo.Keywords(), dict, memo.Model()->Separators(), pmsBold);
    memo.SetText("The USA and the UK met.\r\nSee www.example.org, then rest.");
    TpmuSentences cursor(&memo);
    cursor.Dictionary = &dict;
    cursor.DictContext = 0x4000;

    TTTS tts;
    tts.SetActive(true);
    if (!tts.Active())
        QSKIP("espeak-ng is not available");
    int sentenceStart = 0;
    QStringList marked;
    connect(&tts, &TTTS::OnWordPositionEvent, this, [&](QObject *, quint64, int spoken) {
        int offset = 0, length = 0;
        cursor.MapSpokenOffset(spoken, offset, length);
        const QString word = memo.Model()->CopyText(sentenceStart + offset, length);
        if (marked.isEmpty() || marked.back() != word)
            marked << word;
    });
    QSignalSpy stops(&tts, &TTTS::OnAudioStopEvent);

    QStringList spoken;
    cursor.SetPosition(0);
    do {
        const QString text = cursor.GetSentenceText();
        sentenceStart = cursor.GetSentenceStart();
        spoken << text;
        const int before = stops.count();
        tts.Speak(text);
        QTRY_VERIFY_WITH_TIMEOUT(stops.count() > before, 30000);
    } while (cursor.NextSentence());

    QCOMPARE(spoken, (QStringList{"The United States and the United Kingdom met.",
                                  "See www.example.org, then rest."}));
    // Every spoken word marks the editor word it came from; a replaced word is marked whole.
    const QStringList expected{"The", "USA", "and", "the", "UK", "met", "See", "www.example.org", "then", "rest"};
    QStringList words;
    for (const QString &w : marked) {
        const QString t = w.trimmed();
        if (!t.isEmpty() && (words.isEmpty() || words.back() != t))
            words << t;
    }
    // The engine may report a word more than once (the parts of an address); each marks the
    // editor word it came from.
    QCOMPARE(words, expected);
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
