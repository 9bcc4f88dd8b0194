// The reading loop's states with real espeak-ng on the null sink, played a few times faster than
// real time: reading to the end with the paragraph pause, a selection read as one utterance,
// pause and resume, Stop while reading, while paused and in the paragraph pause (at once),
// Forward and Back while reading and while paused (with the engine's late audio stop), and a
// face reply's audio stop while idle.

#include "ReaderWindowFixture.h"

#include "editor/PlusMemoU.h"
#include "speech/TTS.h"
#include "language/pmUSentences.h"
#include "FakeTickSource.h"
#include "ui/Timer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// Two paragraphs of two sentences.
const QString kText = QStringLiteral("The first sentence is here. The second one follows.\n"
                                     "A new paragraph starts now. It ends here.");
const QString kS2 = QStringLiteral(" The second one follows.");

QStringList Words(const QString &text)
{
    QStringList out;
    QRegularExpression re(QStringLiteral("[A-Za-z]+"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

} // namespace

class TestReadingLoopEspeak : public QObject {
    Q_OBJECT

    static void expectIdle(TReaderWindowFixture &f)
    {
        TfrmMain *m = f.Form;
        QVERIFY(!Inside(m).FSpeaking());
        for (TSpeedButton *b : {Inside(m).sbtnVCRPlay(), Inside(m).sbtnVCRPlaySelection(), Inside(m).sbtnVCRPastePlay(), Inside(m).sbtnVCRPlayBegin(),
                                Inside(m).sbtnVCRPause()})
            QVERIFY2(!b->Down(), qPrintable(b->objectName()));
        QVERIFY(Inside(m).sbtnVCRPlay()->isEnabled());
        QVERIFY(!Inside(m).sbtnVCRStop()->isEnabled());
        QVERIFY(!Inside(m).sbtnVCRPause()->isEnabled());
        QVERIFY(!Inside(m).PlusMemo1()->GetDisplayOnly());
    }

    // Waits for the reading to end, or for the engine to fall silent once the window is idle.
    static bool settle(TReaderWindowFixture &f, int ms = 60000)
    {
        return f.PumpUntil([&] { return !Inside(f.Form).FSpeaking() && !Inside(f.Form).TTS1()->CycleOpen(); }, ms);
    }

private slots:
    void initTestCase()
    {
        // Fast enough for a quick run, slow enough to act in the middle of a sentence.
        qputenv("LOQUAVERSE_AUDIO", "null:3");
    }

    void readsToTheEndWithTheParagraphPause()
    {
        TReaderWindowFixture f(TReaderWindowFixture::Espeak);
        f.SetText(kText);
        f.Select(8, 0); // inside the first sentence: read from its start
        bool pauseRan = false;
        QObject::connect(Inside(f.Form).TTS1(), &TTTS::OnAudioStopEvent, f.Form,
                         [&] { pauseRan = pauseRan || Inside(f.Form).TimerParDelay()->Running(); });
        f.Click(Inside(f.Form).sbtnVCRPlay());
        QVERIFY(Inside(f.Form).FSpeaking());
        QVERIFY(f.PumpUntil([&] { return !Inside(f.Form).FSpeaking(); }, 60000));
        expectIdle(f);
        QCOMPARE(f.Marks.join(' '), Words(kText).join(' '));
        QVERIFY(pauseRan);
        QCOMPARE(f.SelLength(), 0);
    }

    void selectionIsOneUtteranceWithoutMarks()
    {
        TReaderWindowFixture f(TReaderWindowFixture::Espeak);
        f.SetText(kText);
        f.Select(60, 4 - 60); // made backwards, across the paragraph end
        int stops = 0;
        QObject::connect(Inside(f.Form).TTS1(), &TTTS::OnAudioStopEvent, f.Form, [&] { ++stops; });
        f.Click(Inside(f.Form).sbtnVCRPlaySelection());
        QVERIFY(Inside(f.Form).FRangeMode());
        QVERIFY(settle(f));
        expectIdle(f);
        QCOMPARE(stops, 1);
        // No word was marked: the selection at every word notice was the whole range.
        QVERIFY(!f.Marks.isEmpty());
        for (const QString &m : f.Marks)
            QVERIFY(m.startsWith(QStringLiteral("first sentence")));
    }

    // Actions taken once the third word is marked, then the outcome.
    void actionsWhileReading_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("pause and resume") << "pause-resume";
        QTest::newRow("stop") << "stop";
        QTest::newRow("stop while paused") << "pause-stop";
        QTest::newRow("forward") << "forward";
        QTest::newRow("back") << "back";
        QTest::newRow("forward while paused") << "pause-forward";
        QTest::newRow("back while paused") << "pause-back";
    }
    void actionsWhileReading()
    {
        QFETCH(QString, action);
        TReaderWindowFixture f(TReaderWindowFixture::Espeak);
        TfrmMain *m = f.Form;
        f.SetText(kText);
        const bool back = action.endsWith(QStringLiteral("back"));
        f.Select(back ? 30 : 3, 0); // Back starts in the second sentence
        f.Click(back ? Inside(m).sbtnVCRPlay() : Inside(m).sbtnVCRPlayBegin());
        QVERIFY(f.PumpUntil([&] { return f.Marks.size() >= 3; }, 20000));
        const bool paused = action.startsWith(QStringLiteral("pause"));
        if (paused) {
            f.Click(Inside(m).sbtnVCRPause());
            const int marked = f.Marks.size();
            QTest::qWait(200);
            QVERIFY(f.Marks.size() <= marked + 1); // at most a notice already on its way
        }
        QElapsedTimer t;
        t.start();
        if (action == QStringLiteral("pause-resume")) {
            f.Click(Inside(m).sbtnVCRPause());
            QVERIFY(f.PumpUntil([&] { return !Inside(m).FSpeaking(); }, 60000));
            expectIdle(f);
            QCOMPARE(f.Marks.join(' '), Words(kText).join(' '));
        } else if (action.endsWith(QStringLiteral("stop"))) {
            f.Click(Inside(m).sbtnVCRStop());
            QVERIFY(t.elapsed() < 4500); // the engine's audio stop ended the wait
            expectIdle(f);
            const int marked = f.Marks.size();
            QVERIFY(settle(f, 5000));
            QCOMPARE(f.Marks.size(), marked);
            expectIdle(f);
        } else if (!paused) {
            // Skipping while reading: the engine's reset ends the utterance and the reading goes on
            // at the next (previous) sentence, to the end of the text.
            f.Click(back ? Inside(m).sbtnVCRFastBackward() : Inside(m).sbtnVCRFastForward());
            const int skippedAt = f.Marks.size();
            QVERIFY(f.PumpUntil([&] { return !Inside(m).FSpeaking(); }, 60000));
            expectIdle(f);
            const QStringList after = f.Marks.mid(skippedAt);
            const QString from = back ? kText : kText.mid(kText.indexOf(kS2));
            QCOMPARE(after.join(' '), Words(from).join(' '));
        } else {
            // Skipping while paused: the reading stops and the next (previous) sentence is left
            // selected; the engine's late audio stop keeps that selection.
            f.Click(back ? Inside(m).sbtnVCRFastBackward() : Inside(m).sbtnVCRFastForward());
            expectIdle(f);
            const QString expected = back ? QStringLiteral("The first sentence is here.") : kS2;
            QCOMPARE(f.SelText(), expected);
            QVERIFY(settle(f, 5000));
            QTest::qWait(100);
            QCOMPARE(f.SelText(), expected);
            expectIdle(f);
        }
    }

    void stopInTheParagraphPauseEndsAtOnce()
    {
        TReaderWindowFixture f(TReaderWindowFixture::Espeak);
        TfrmMain *m = f.Form;
        f.SetText(kText);
        Inside(m).TimerParDelay()->SetInterval(100000);
        f.Select(30, 0);
        f.Click(Inside(m).sbtnVCRPlay());
        QVERIFY(f.PumpUntil([&] { return Inside(m).TimerParDelay()->Running(); }, 30000));
        // The engine is idle: its reset answers with no audio stop, so Stop does not wait for one
        // (a clock that only moves while Stop handles messages shows whether it waited).
        TFakeTickSource clock(100000);
        TTickSource *previous = lq::SetTickSource(&clock);
        QTimer advance;
        quint32 advanced = 0;
        QObject::connect(&advance, &QTimer::timeout, [&] { clock.Advance(250); advanced += 250; });
        advance.start(2);
        f.Click(Inside(m).sbtnVCRStop());
        advance.stop();
        lq::SetTickSource(previous);
        QVERIFY2(advanced < 5000, qPrintable(QString::number(advanced)));
        expectIdle(f);
        QVERIFY(!Inside(m).TimerParDelay()->Running());
        f.Pump();
        QVERIFY(!Inside(m).TTS1()->CycleOpen());
        expectIdle(f);
    }

    void faceReplyStopWhileIdleLeavesTheWindowAlone()
    {
        TReaderWindowFixture f(TReaderWindowFixture::Espeak);
        TfrmMain *m = f.Form;
        f.SetText(kText);
        f.Select(4, 10);
        Inside(m).FFaceTalking() = true;
        Inside(m).TTS1()->SetActive(true);
        Inside(m).TTS1()->Speak(QStringLiteral("Hello there."));
        QVERIFY(f.PumpUntil([&] { return !Inside(m).FFaceTalking(); }, 20000));
        // No end of reading ran: the selection is still there.
        QCOMPARE(f.SelStart(), 4);
        QCOMPARE(f.SelLength(), 10);
        expectIdle(f);
    }
};

QTEST_MAIN(TestReadingLoopEspeak)
#include "tst_readingloop_espeak.moc"
