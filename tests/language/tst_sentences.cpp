// The sentence cursor: sentence bounds, spoken texts with dictionary words, web addresses and
// excluded characters, offsets mapped back to the editor, and the remembered sentence starts
// giving the same bounds as a scan from the block's start.

#include "language/LQNPLang.h"
#include "editor/PlusDocument.h"
#include "editor/PlusNavigatorU.h"
#include "editor/PlusPronunciationKeywords.h"
#include "language/pmUSentences.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QtTest>

namespace {

using Entries = QList<QStringList>; // word, pronunciation[, "C" for match case]

// Each test case builds its own document, dictionary and sentence cursor; cur is constructed from
// &doc after doc, since members are built in declaration order.
struct Fixture {
    TPlusDocument doc;
    TLQDictionary dict;
    TpmuSentences cur{&doc};

    // Keywords are filled from the entries before the text is set, and ExcludeChars is emptied, so
    // only a row's own exclude string drops characters. With useDictionary false the cursor has no
    // dictionary and speaks highlighted words as written.
    Fixture(const QString &text, const Entries &entries = {}, bool useDictionary = true)
    {
        doc.SetAutoFormat(false);
        for (const QStringList &e : entries)
            dict.SetEntry(e[0], e[1], e.size() > 2 && e[2] == "C");
        PlusFillPronunciationKeywords(doc.Keywords(), dict, doc.Separators(), pmsBold);
        doc.SetText(text);
        cur.ExcludeChars = QString();
        if (useDictionary)
            cur.Dictionary = &dict;
    }

    // Sentence texts from the start of the text on, stopping at the first NextSentence that fails;
    // the guard ends a walk that would never finish after 1000 sentences.
    QStringList Walk()
    {
        QStringList out;
        cur.SetPosition(0);
        for (int guard = 0; guard < 1000; ++guard) {
            out << cur.GetSentenceText();
            if (!cur.NextSentence())
                break;
        }
        return out;
    }
};

} // namespace

class TestSentences : public QObject {
    Q_OBJECT
private slots:
    void bounds_data();
    void bounds();
    void locateFromInside();
    void previousSentence();
    void textEnd_data();
    void textEnd();
    void spokenText_data();
    void spokenText();
    void mapSpokenOffset_data();
    void mapSpokenOffset();
    void mapRoundTrip_data();
    void mapRoundTrip();
    void spokenTextAll_data();
    void spokenTextAll();
    void ranges_data();
    void ranges();
    void abbreviations();
    void formattingWaitWhileLocked();
    void lastParagraphFirst();
    void cacheGivesSameBounds_data();
    void cacheGivesSameBounds();
    void caretFarIntoBlockReadsNearIt_data();
    void caretFarIntoBlockReadsNearIt();
    void caretMovesScanOncePerChange_data();
    void caretMovesScanOncePerChange();
    void survivesEditorEnd();
    void sharedScans();
    void formatAhead_data();
    void formatAhead();
};

void TestSentences::bounds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sentences");
    // The stop after Hi ends no sentence, while the stop after Okay in the next row does.
    QTest::newRow("short first stop") << "Hi. This is it." << QStringList{"Hi. This is it."};
    QTest::newRow("two") << "Okay. Go on." << QStringList{"Okay.", " Go on."};
    // A stop followed by a digit does not end the sentence.
    QTest::newRow("number") << "Pi is 3.14 today." << QStringList{"Pi is 3.14 today."};
    // The first stop ends the sentence; the remaining two dots begin the next one.
    QTest::newRow("ellipsis") << "Wait...really." << QStringList{"Wait.", "..really."};
    // A paragraph end closes the sentence here, but not in the next two rows, where the text runs
    // on into the next paragraph.
    QTest::newRow("heading") << "Chapter one\r\nThe story begins."
                             << QStringList{"Chapter one\r\n", "The story begins."};
    QTest::newRow("runs on") << "see below\r\nand then more." << QStringList{"see below\r\nand then more."};
    QTest::newRow("short next par") << "see below\r\nYes." << QStringList{"see below\r\nYes."};
    // Empty paragraphs appear in no sentence text, and trailing ones give no extra sentence.
    QTest::newRow("empty pars") << "First one.\r\n\r\n\r\nSecond one.\r\n\r\n"
                                << QStringList{"First one.", "Second one."};
    // An empty paragraph after text without a terminator ends the sentence, even before a
    // lowercase word.
    QTest::newRow("empty par ends") << "no stop here\r\n\r\nnext one." << QStringList{"no stop here\r\n", "next one."};
    QTest::newRow("above 255") << QString::fromUtf16(u"Ab\u012E cd\u0121 ef. Then x.")
                               << QStringList{QString::fromUtf16(u"Ab\u012E cd\u0121 ef."), " Then x."};
    // Empty input still gives one empty sentence, as does text made only of paragraph ends.
    QTest::newRow("empty text") << "" << QStringList{""};
    QTest::newRow("only empty pars") << "\r\n\r\n"
                                     << QStringList{""};
    QTest::newRow("leading empty par") << "\r\nHello there." << QStringList{"Hello there."};
    QTest::newRow("terminator last") << "Hello there.\r\nGood day to you." << QStringList{"Hello there.", "Good day to you."};
}

void TestSentences::bounds()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sentences);
    Fixture f(text);
    QCOMPARE(f.Walk(), sentences);
    // The last NextSentence failed and left the cursor on the last sentence.
    QCOMPARE(f.cur.GetSentenceText(), sentences.back());
}

void TestSentences::locateFromInside()
{
    Fixture f("Okay. Go on. And more here.");
    // Position 8 lies inside " Go on.", which spans 5 to 12, including the blank after Okay.
    f.cur.SetPosition(8);
    QCOMPARE(f.cur.GetSentenceStart(), 5);
    QCOMPARE(f.cur.GetSentenceEnd(), 12);
    QCOMPARE(f.cur.GetSentenceText(), QString(" Go on."));
    // Located: asking again changes nothing.
    QCOMPARE(f.cur.GetSentenceStart(), 5);
    // NextSentence from a located sentence moves to the one after it.
    QVERIFY(f.cur.NextSentence());
    QCOMPARE(f.cur.GetSentenceText(), QString(" And more here."));
    // The third sentence is the last one, so Next fails.
    QVERIFY(!f.cur.NextSentence());
}

void TestSentences::previousSentence()
{
    // Offsets: First one here. plus two paragraph ends covers 0 to 19, Second one. covers 19 to
    // 30, and Third one. starts at 30.
    Fixture f("First one here.\r\n\r\nSecond one. Third one.");
    f.cur.SetPosition(35); // inside "Third"
    QCOMPARE(f.cur.GetSentenceText(), QString(" Third one."));
    QVERIFY(f.cur.PreviousSentence());
    // PreviousSentence leaves the cursor collapsed; the next GetSentenceText finds the bounds.
    QVERIFY(f.cur.Collapsed());
    QCOMPARE(f.cur.GetSentenceText(), QString("Second one."));
    QVERIFY(f.cur.PreviousSentence());
    QCOMPARE(f.cur.GetSentenceText(), QString("First one here."));
    // At the first sentence Back fails and leaves the cursor collapsed at 0.
    QVERIFY(!f.cur.PreviousSentence());
    QVERIFY(f.cur.Collapsed());
    QCOMPARE(f.cur.Start.GetPos(), 0);
}

void TestSentences::textEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("previous"); // the sentence Back reaches from there; none: Back fails
    QTest::newRow("terminator last") << "Okay. Go on." << 12 << " Go on.";
    QTest::newRow("no terminator") << "Okay. Go on" << 11 << " Go on";
    // A position beyond the text's 11 characters is treated as its end.
    QTest::newRow("beyond the end") << "Okay. Go on" << 100 << " Go on";
    // 16 is the end: 12 characters of text plus two paragraph ends; going back passes over the
    // empty paragraphs.
    QTest::newRow("trailing empty pars") << "Okay. Go on.\r\n\r\n"
                                         << 16 << " Go on.";
    QTest::newRow("one sentence") << "Hello there." << 12 << "Hello there.";
    // A null string marks the row in which Back must fail.
    QTest::newRow("empty text") << "" << 0 << QString();
}

void TestSentences::textEnd()
{
    // At the very end of the text the cursor stands on an empty last sentence, from which Back
    // reaches the last sentence; Forward has nothing more.
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, previous);
    Fixture f(text);
    f.cur.SetPosition(position);
    QCOMPARE(f.cur.GetSentenceText(), QString());
    // The empty last sentence starts and ends at the text length and has no map records.
    QCOMPARE(f.cur.GetSentenceStart(), f.doc.TextLength());
    QCOMPARE(f.cur.GetSentenceEnd(), f.doc.TextLength());
    QVERIFY(f.cur.Map.empty());
    // The position is set again before each move, since every move changes the cursor.
    f.cur.SetPosition(position);
    QVERIFY(!f.cur.NextSentence());
    f.cur.SetPosition(position);
    QCOMPARE(f.cur.PreviousSentence(), !previous.isNull());
    if (!previous.isNull())
        QCOMPARE(f.cur.GetSentenceText(), previous);
}

void TestSentences::spokenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<bool>("useDictionary");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QStringList>("spoken");
    const Entries usa{{"USA", "United States"}};
    QTest::newRow("dictionary word") << "The USA is big." << usa << true << "" << QStringList{"The United States is big."};
    QTest::newRow("no dictionary") << "The USA is big." << usa << false << "" << QStringList{"The USA is big."};
    // Parentheses and the exclamation mark bound the keyword without joining it, and both
    // occurrences are replaced.
    QTest::newRow("punctuation bounds") << "(USA) and USA now! Fine." << usa << true << ""
                                        << QStringList{"(United States) and United States now!", " Fine."};
    // With the match-case flag only Usa in that exact case is replaced; usa is spoken as written.
    QTest::newRow("match case") << "Usa or usa here." << Entries{{"Usa", "you ess ay", "C"}} << true << ""
                                << QStringList{"you ess ay or usa here."};
    // The keyword's own full stop belongs to it, so it does not end the sentence.
    QTest::newRow("ending in full stop") << "Call me etc. now please." << Entries{{"etc.", "et cetera"}} << true << ""
                                         << QStringList{"Call me et cetera now please."};
    QTest::newRow("web address") << "Go to http://x.org now." << usa << true << ""
                                 << QStringList{"Go to x.org now."};
    QTest::newRow("https") << "See https://example.org/a today." << usa << true << ""
                           << QStringList{"See example.org/a today."};
    QTest::newRow("www whole") << "See www.example.org today." << usa << true << ""
                               << QStringList{"See www.example.org today."};
    // Without a dictionary the address is spoken as written.
    QTest::newRow("address without dictionary") << "Go to http://x.org now." << usa << false << ""
                                                << QStringList{"Go to http://x.org now."};
    // An e-mail address is not treated as a web address.
    QTest::newRow("mail not a token") << "Write to me@host.org now." << usa << true << ""
                                      << QStringList{"Write to me@host.org now."};
    // Excluded characters are dropped from the spoken text, including ones above 255.
    QTest::newRow("excluded") << "a<b>c is it." << Entries{} << true << "<>" << QStringList{"abc is it."};
    QTest::newRow("excluded above 255") << QString::fromUtf16(u"x\u2022y is it.") << Entries{} << true
                                        << QString::fromUtf16(u"\u2022") << QStringList{"xy is it."};
    // A keyword at the start of the next sentence is replaced there.
    QTest::newRow("word of next sentence") << "Chapter one\r\nUSA rules." << usa << true << ""
                                           << QStringList{"Chapter one\r\n", "United States rules."};
    QTest::newRow("two paragraphs one sentence") << "see the\r\nfine USA today." << usa << true << ""
                                                 << QStringList{"see the\r\nfine United States today."};
    // A terminator right after a highlighted run stands where that run ends, so it is in the
    // run: abbreviations and addresses do not end sentences.
    QTest::newRow("stop right after word") << "Go to the USA. Then home." << usa << true << ""
                                           << QStringList{"Go to the United States. Then home."};
    QTest::newRow("mark right after word") << "Go to the USA! Then home." << usa << true << ""
                                           << QStringList{"Go to the United States! Then home."};
    QTest::newRow("stop right after address") << "Go to http://x.org. Then home. Fine." << usa << true << ""
                                              << QStringList{"Go to x.org. Then home.", " Fine."};
    QTest::newRow("stop after word and blank") << "Go to the USA . Then home." << usa << true << ""
                                               << QStringList{"Go to the United States .", " Then home."};
    // An empty expected list selects the branch of spokenText that swaps in an empty dictionary.
    QTest::newRow("entry beyond dictionary") << "The USA is big." << usa << true << "" << QStringList{};
}

void TestSentences::spokenText()
{
    QFETCH(QString, text);
    QFETCH(Entries, entries);
    QFETCH(bool, useDictionary);
    QFETCH(QString, exclude);
    QFETCH(QStringList, spoken);
    Fixture f(text, entries, useDictionary);
    f.cur.ExcludeChars = exclude;
    if (spoken.isEmpty()) {
        // The keywords name an entry that the cursor's dictionary no longer has: spoken as
        // written, still one token.
        TLQDictionary empty;
        f.cur.Dictionary = &empty;
        QCOMPARE(f.Walk(), QStringList{text});
        // The unreplaced USA still forms one map record, so spoken offset 5, inside it, maps to
        // the editor word at offset 4 with length 3.
        QCOMPARE(int(f.cur.Map.size()), 1);
        int off = -1, len = -1;
        f.cur.MapSpokenOffset(5, off, len);
        QCOMPARE(off, 4);
        QCOMPARE(len, 3);
        return;
    }
    QCOMPARE(f.Walk(), spoken);
}

void TestSentences::mapSpokenOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<int>("spokenOffset");
    QTest::addColumn<int>("editorOffset");
    QTest::addColumn<int>("wordLength");
    // Spoken United States covers offsets 4 to 16. Each of those, and 17, the blank just after,
    // maps to the editor word USA at 4 with length 3.
    for (int o = 4; o <= 17; ++o)
        QTest::addRow("USA %d", o) << "The USA is big."
                                   << "" << o << 4 << 3;
    // Spoken offset 18 is the word is, which comes after the 10 extra characters of the
    // replacement and sits at editor offset 8.
    QTest::newRow("after replacement") << "The USA is big."
                                       << "" << 18 << 8 << 2;
    QTest::newRow("before") << "The USA is big."
                            << "" << 0 << 0 << 3;
    QTest::newRow("last word") << "The USA is big."
                               << "" << 21 << 11 << 3;
    // The final stop, spoken at 24, is at editor offset 14 and is one character long.
    QTest::newRow("terminator") << "The USA is big."
                                << "" << 24 << 14 << 1;
    // a<b>c is spoken abc: b at spoken 1 is editor 2, and c at spoken 2 is editor 4.
    QTest::newRow("excluded b") << "a<b>c"
                                << "<>" << 1 << 2 << 1;
    QTest::newRow("excluded c") << "a<b>c"
                                << "<>" << 2 << 4 << 1;
    // The word see, inside the dropped brackets, maps to editor 1; now, at spoken 4, maps to
    // editor 6.
    QTest::newRow("see") << "<see> now"
                         << "<>" << 0 << 1 << 3;
    QTest::newRow("now") << "<see> now"
                         << "<>" << 4 << 6 << 3;
    // The hyphen is a separator, so the word at 0 is big, with length 3.
    QTest::newRow("separator stops word") << "big-world x"
                                          << "" << 0 << 0 << 3;
    QTest::newRow("web address") << "Go to http://x.org now."
                                 << "" << 8 << 6 << 12;
    QTest::newRow("after address") << "Go to http://x.org now."
                                   << "" << 12 << 19 << 3;
    // A character 1 of the text is passed over like an excluded one.
    QTest::newRow("character 1") << QString::fromUtf16(u"a\u0001b c") << "" << 1 << 2 << 1;
    // a<b> is spoken ab. Offset 5, three past that end, maps to three past the editor end 4, which
    // is 7.
    QTest::newRow("past the end") << "a<b>"
                                  << "<>" << 5 << 7 << 1;
    // x <<<>>> yz is spoken with two blanks. Offset 2 is the blank at editor 8, and offset 3 is
    // the word yz at 9, with length 2.
    QTest::newRow("excluded run") << "x <<<>>> yz"
                                  << "<>" << 2 << 8 << 1;
    QTest::newRow("after excluded run") << "x <<<>>> yz"
                                        << "<>" << 3 << 9 << 2;
}

void TestSentences::mapSpokenOffset()
{
    QFETCH(QString, text);
    QFETCH(QString, exclude);
    QFETCH(int, spokenOffset);
    QFETCH(int, editorOffset);
    QFETCH(int, wordLength);
    Fixture f(text, {{"USA", "United States"}});
    f.cur.ExcludeChars = exclude;
    // Building the first sentence's text fills the map that MapSpokenOffset reads.
    f.cur.GetSentenceText();
    int off = -1, len = -1;
    f.cur.MapSpokenOffset(spokenOffset, off, len);
    QCOMPARE(off, editorOffset);
    QCOMPARE(len, wordLength);
}

void TestSentences::mapRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    // Keywords next to brackets, addresses, excluded tags, a keyword ending in a stop, blank
    // lines, and keywords joined by separators.
    QTest::newRow("mixed") << "The USA and the UK. See http://a.org/x <b>now</b>, etc. please!\r\nNew line with "
                              "www.example.org and USA.\r\n\r\nLast: UK\u00e9 (UK) <<UK>>.";
    QTest::newRow("adjacent") << "USA UK USA-UK UK.USA done here.";
}

void TestSentences::mapRoundTrip()
{
    QFETCH(QString, text);
    Fixture f(text, {{"USA", "United States"}, {"UK", "United Kingdom"}, {"etc.", "and so on"}});
    f.cur.ExcludeChars = "<>";
    f.cur.SetPosition(0);
    // Each sentence in turn; source is the editor text over the sentence's bounds, and the record
    // offsets are relative to it.
    for (int guard = 0; guard < 100; ++guard) {
        const QString spoken = f.cur.GetSentenceText();
        const int a = f.cur.GetSentenceStart();
        const int b = f.cur.GetSentenceEnd();
        const QString source = f.doc.CopyText(a, b - a);
        // Records in text order, inside the range, not overlapping.
        int lastEnd = 0, lastSpokenEnd = 0;
        for (const TSpokenMapRecord &r : f.cur.Map) {
            QVERIFY(r.SourceOffset >= lastEnd);
            QVERIFY(r.SpokenOffset >= lastSpokenEnd);
            QVERIFY(r.SourceOffset + r.SourceLength <= b - a);
            lastEnd = r.SourceOffset + r.SourceLength;
            lastSpokenEnd = r.SpokenOffset + r.SpokenLength;
        }
        // Every spoken character maps back to the same editor character, or (up to the offset just
        // past a replacement) to its token.
        int mapIndex = 0;
        int counted = 0;
        // CharMap holds the spoken characters in order. Entries equal to character 1 have no
        // spoken character and are skipped, while counted tracks the spoken offset.
        for (int i = 0; i < f.cur.CharMap.size(); ++i) {
            if (f.cur.CharMap[i] == QChar(1))
                continue;
            int off = -1, len = -1;
            f.cur.MapSpokenOffset(counted, off, len);
            QCOMPARE(spoken[counted], f.cur.CharMap[i]);
            // Advance to the first record not wholly before this position; records are in order,
            // so the index never goes back.
            while (mapIndex < int(f.cur.Map.size())
                   && f.cur.Map[size_t(mapIndex)].SpokenOffset + f.cur.Map[size_t(mapIndex)].SpokenLength < i)
                ++mapIndex;
            const bool inToken = mapIndex < int(f.cur.Map.size()) && f.cur.Map[size_t(mapIndex)].SpokenOffset <= i;
            if (inToken) {
                QCOMPARE(off, f.cur.Map[size_t(mapIndex)].SourceOffset);
                QCOMPARE(len, f.cur.Map[size_t(mapIndex)].SourceLength);
            } else {
                // Outside tokens, the mapped editor character must be the spoken one.
                QVERIFY2(off >= 0 && off < source.size(), qPrintable(QString("%1 %2").arg(counted).arg(off)));
                QCOMPARE(source[off], spoken[counted]);
                QVERIFY(len >= 1);
            }
            ++counted;
        }
        QCOMPARE(counted, spoken.size());
        if (!f.cur.NextSentence())
            break;
    }
}

void TestSentences::spokenTextAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("exclude");
    QTest::newRow("plain") << "One. \" , .\" Two words.\r\n\r\n' ,' x."
                           << "";
    // USA is pronounced ", " in spokenTextAll, so a replaced keyword can make a range blank.
    QTest::newRow("blank pronunciation") << "Go USA. USA , UK. Then."
                                         << "";
    QTest::newRow("excluded") << "a <<>> . <b> ,<>. c"
                              << "<>";
    QTest::newRow("web address") << "See http://a.org , and http://... now."
                                 << "<>";
    QTest::newRow("paragraph ends") << "x\r\n.\r\n\r\n ,\r\nyz"
                                    << "";
    // Longer than the pieces a long range is checked in, with tokens across their bounds.
    QTest::newRow("long") << QStringLiteral("USA ,<> ").repeated(1500) + "http://a.org/x UK USA."
                          << "<>";
}

void TestSentences::spokenTextAll()
{
    // Every range: all of its spoken text blank exactly when the text built says so, whatever
    // dictionary words, web addresses, excluded characters and paragraph ends it holds.
    QFETCH(QString, text);
    QFETCH(QString, exclude);
    Fixture f(text, {{"USA", ", "}, {"UK", "United Kingdom"}});
    f.cur.ExcludeChars = exclude;
    // The characters that count as nothing to speak.
    auto blank = [](QChar c) { return QStringLiteral(" \t\r\n\"',.").contains(c); };
    const int L = f.doc.TextLength();
    // For texts over 100 characters, starts beyond the first 20 and ends before the last 40 are
    // tried only every 613 characters, so both ends are covered densely without trying every
    // range.
    const int step = L > 100 ? 613 : 1; // a long text: some of its ranges
    for (int a = 0; a < L; a += (a < 20 ? 1 : step))
        for (int b = L; b >= a; b -= (L - b < 40 ? 1 : step)) {
            // TextOfRange builds the spoken text that serves as the reference; SpokenTextAll must
            // agree with it without moving the cursor.
            const QString spoken = f.cur.TextOfRange(a, b);
            const bool all = std::all_of(spoken.begin(), spoken.end(), blank);
            // Set to 3 before each call so the next check shows whether SpokenTextAll moved it;
            // TextOfRange does move Start and Stop.
            f.cur.SetPosition(3);
            QVERIFY2(f.cur.SpokenTextAll(a, b, blank) == all,
                     qPrintable(QStringLiteral("%1..%2 \"%3\"").arg(a).arg(b).arg(spoken)));
            QCOMPARE(f.cur.Start.GetPos(), 3); // the cursor stays where it was
        }
}

void TestSentences::ranges_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QList<int>>("record"); // source offset, source length, spoken offset, length
    // "The USA is big. See http://x.org now."
    QTest::newRow("whole") << 0 << 37 << "The United States is big. See x.org now." << QList<int>{4, 3, 4, 13};
    // Starting at S, inside USA: the record covers only SA (length 2), yet the whole replacement
    // is spoken.
    QTest::newRow("starts inside word") << 5 << 15 << "United States is big." << QList<int>{0, 2, 0, 13};
    QTest::newRow("starts right after word") << 7 << 15 << " is big." << QList<int>{};
    QTest::newRow("starts at word") << 4 << 10 << "United States is" << QList<int>{0, 3, 0, 13};
    // Ending after U: the record holds one source character and the whole replacement.
    QTest::newRow("ends inside word") << 0 << 5 << "The United States" << QList<int>{4, 1, 4, 13};
    // 25 to 32 is //x.org; the slashes are dropped, leaving x.org from 7 source characters.
    QTest::newRow("inside address") << 25 << 32 << "x.org" << QList<int>{0, 7, 0, 5};
    QTest::newRow("empty") << 9 << 9 << "" << QList<int>{};
    // A reversed range speaks nothing.
    QTest::newRow("reversed") << 12 << 3 << "" << QList<int>{};
}

void TestSentences::ranges()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, spoken);
    QFETCH(QList<int>, record);
    Fixture f("The USA is big. See http://x.org now.", {{"USA", "United States"}});
    QCOMPARE(f.cur.TextOfRange(a, b), spoken);
    // TextOfRange leaves Start and Stop at the range as given, even when it is reversed.
    QCOMPARE(f.cur.Start.GetPos(), a);
    QCOMPARE(f.cur.Stop.GetPos(), b);
    if (record.isEmpty()) {
        QVERIFY(f.cur.Map.empty());
        return;
    }
    QVERIFY(!f.cur.Map.empty());
    const TSpokenMapRecord &r = f.cur.Map.front();
    QCOMPARE((QList<int>{r.SourceOffset, r.SourceLength, r.SpokenOffset, r.SpokenLength}), record);
}

void TestSentences::abbreviations()
{
    Fixture f("Ask Dr. Smith today. Then go.");
    // Without a list of abbreviations, Dr. ends a sentence.
    QCOMPARE(f.Walk(), (QStringList{"Ask Dr.", " Smith today.", " Then go."}));
    // Adding Dr, without its stop, to the list makes Dr. end nothing.
    f.cur.Abbreviations << "Dr";
    QCOMPARE(f.Walk(), (QStringList{"Ask Dr. Smith today.", " Then go."}));
    // A full stop inside a highlighted run ends nothing.
    Fixture g("We met the U.S.A. team today. Fine.", {{"U.S.A.", "United States"}});
    QCOMPARE(g.Walk(), (QStringList{"We met the United States team today.", " Fine."}));
    // With highlighted runs not skipped and no dictionary, the stop that closes U.S.A. ends the
    // first sentence.
    g.cur.SkipHighlighted = false;
    g.cur.Dictionary = nullptr;
    QCOMPARE(g.Walk().first(), QString("We met the U.S.A."));
}

void TestSentences::formattingWaitWhileLocked()
{
    Fixture f("One more USA here. And USA there.", {{"USA", "United States"}});
    // BeginUpdate locks the editor; with nothing formatted (first unformatted paragraph 0), the
    // cursor still finds and replaces the keywords.
    f.doc.BeginUpdate();
    QCOMPARE(f.doc.FirstUnformattedPar(), 0);
    QCOMPARE(f.Walk(), (QStringList{"One more United States here.", " And United States there."}));
    f.doc.EndUpdate();
}

void TestSentences::lastParagraphFirst()
{
    // One long block: the sentence at its end is found and spoken with its dictionary word,
    // while the editor is locked and nothing before it has been formatted for display.
    QString text;
    // 3000 lines separated only by single paragraph ends, followed by the sentences to find.
    for (int i = 0; i < 3000; ++i)
        text += QString("Line %1 talks of the USA today. It ends.\r\n").arg(i);
    text += "The USA now. Last one here.";
    Fixture f(text, {{"USA", "United States"}, {"ends.", "stops"}});
    f.doc.BeginUpdate();
    f.cur.SetPosition(f.doc.TextLength() - 1);
    QCOMPARE(f.cur.GetSentenceText(), QString(" Last one here."));
    QVERIFY(f.cur.PreviousSentence());
    QCOMPARE(f.cur.GetSentenceText(), QString("The United States now."));
    QVERIFY(f.cur.PreviousSentence());
    // The keyword ends. includes its stop, so the sentence before runs on to the paragraph end and
    // is spoken as It stops.
    QCOMPARE(f.cur.GetSentenceText(), QString(" It stops\r\n"));
    // Finding these sentences formatted nothing for display.
    QCOMPARE(f.doc.FirstUnformattedPar(), 0);
    f.doc.EndUpdate();
}

void TestSentences::cacheGivesSameBounds_data()
{
    QTest::addColumn<bool>("blankLines");
    QTest::addColumn<int>("minLength");
    // blankLines separates paragraphs by blank lines; otherwise the lines form long blocks.
    // minLength is the cursor's least sentence length, from 0 to 9.
    QTest::newRow("blocks") << true << 4;
    // Long blocks, where sentences are found from places inside them.
    QTest::newRow("lines without blank lines") << false << 4;
    QTest::newRow("lines, no least length") << false << 0;
    QTest::newRow("lines, least length longer than words") << false << 9;
}

void TestSentences::cacheGivesSameBounds()
{
    QFETCH(bool, blankLines);
    QFETCH(int, minLength);
    // A fixed seed gives the same text on every run.
    QRandomGenerator rng(20031);
    const QStringList words{"alpha", "Beta", "USA", "x", "3.14", "Wait...", "end.", "Why?", "No!",
                            "(UK)", "http://a.org", "etc.", "U.S.A.", "Mr.", "\u00e9t\u00e9."};
    QString text;
    for (int i = 0; i < 600; ++i) {
        text += words[int(rng.bounded(words.size()))];
        // r 0 adds a line break, r 1 a blank line or an ordinary line, r 2 a short line ab, and
        // any other value a blank; that is 3 words in 20 followed by a break with blank lines, 3
        // in 6 without.
        const int r = int(rng.bounded(blankLines ? 20 : 6));
        text += r == 0 ? "\r\n" : r == 1 ? (blankLines ? "\r\n\r\n" : "\r\nAn ordinary line. \r\n")
                              : r == 2   ? "\r\nab\r\n"
                                         : " ";
    }
    const Entries entries{{"USA", "United States"}, {"UK", "United Kingdom"}, {"U.S.A.", "you ess ay"}, {"etc.", "and so on"}};
    // Two fixtures over the same text and entries; plain, with the cache off, rescans every time
    // and is the reference.
    Fixture cached(text, entries);
    Fixture plain(text, entries);
    plain.cur.UseSentenceCache = false;
    cached.cur.MinLength = plain.cur.MinLength = minLength;
    // Both are fully formatted, so both see the same highlighting.
    cached.doc.FormatAll();
    plain.doc.FormatAll();
    auto compareAll = [&] {
        const int L = cached.doc.TextLength();
        // Every third position, up to and including the end.
        for (int pos = 0; pos <= L; pos += 3) {
            cached.cur.SetPosition(pos);
            plain.cur.SetPosition(pos);
            QCOMPARE(cached.cur.GetSentenceStart(), plain.cur.GetSentenceStart());
            QCOMPARE(cached.cur.GetSentenceEnd(), plain.cur.GetSentenceEnd());
            // What the caret's moves ask: Forward and Back from the caret.
            for (bool forward : {true, false}) {
                cached.cur.SetPosition(pos);
                plain.cur.SetPosition(pos);
                // Both cursors start at the same place; the move's result and the new Start and
                // Stop must match.
                const bool moved = forward ? cached.cur.NextSentence() : cached.cur.PreviousSentence();
                QCOMPARE(moved, forward ? plain.cur.NextSentence() : plain.cur.PreviousSentence());
                QCOMPARE(cached.cur.Start.GetPos(), plain.cur.Start.GetPos());
                QCOMPARE(cached.cur.Stop.GetPos(), plain.cur.Stop.GetPos());
            }
        }
        // Walking gives the same sentences and texts.
        QCOMPARE(cached.Walk(), plain.Walk());
    };
    compareAll();
    // An edit drops what was remembered.
    for (Fixture *f : {&cached, &plain}) {
        QTextCursor c(f->doc.Document());
        c.setPosition(f->doc.ToDocPos(40));
        // The inserted stops and line break move the sentence bounds after offset 40.
        c.insertText("Stop. Here.\nNew start. ");
        f->doc.FormatAll();
    }
    compareAll();
    // So does a change of the highlighting (a keyword ending a sentence inside a run).
    for (Fixture *f : {&cached, &plain}) {
        // Why? becomes a keyword, so its question mark falls inside a highlighted run.
        f->dict.SetEntry("Why?", "why", false);
        PlusFillPronunciationKeywords(f->doc.Keywords(), f->dict, f->doc.Separators(), 0);
        f->doc.FormatAll();
    }
    compareAll();
}

void TestSentences::caretFarIntoBlockReadsNearIt_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("lines of one sentence") << QString("An ordinary line of a book, with a full stop.\n");
    QTest::newRow("lines of two sentences") << QString("One sentence here. And another one.\r\n");
    QTest::newRow("wrapped lines") << QString("and so the story went on. it did, as stories\n");
}

// Forward and Back at a caret far into a block without blank lines are found from the
// sentences around the caret, not by reading the block from its start.
void TestSentences::caretFarIntoBlockReadsNearIt()
{
    QFETCH(QString, line);
    // 4000 lines with no blank lines form one long block.
    Fixture f(line.repeated(4000));
    const int L = f.doc.TextLength();
    // One caret near the end and one in the middle.
    for (const int caret : {L - 60, L / 2}) {
        f.cur.SetPosition(caret);
        QVERIFY(f.cur.NextSentence());
        f.cur.SetPosition(caret);
        QVERIFY(f.cur.PreviousSentence());
        // Back from the caret reaches a sentence that starts before it.
        QVERIFY(f.cur.Start.GetPos() < caret);
    }
    // Reading from the block's start would scan thousands of lines; the limit allows 50 lines'
    // worth in total, over all four moves.
    QVERIFY2(f.cur.CharsScanned() < 50 * line.size(), qPrintable(QString::number(f.cur.CharsScanned())));
}

void TestSentences::caretMovesScanOncePerChange_data()
{
    QTest::addColumn<QString>("text");
    // Rows without any sentence end, with many tiny paragraphs, with many short sentences, and
    // with paragraphs of two sentences.
    QTest::newRow("one paragraph without sentence ends") << QString("word ").repeated(40000);
    QTest::newRow("short lines") << QString("a\n").repeated(40000);
    QTest::newRow("one paragraph of short sentences") << QString("Go on. ").repeated(20000);
    QTest::newRow("paragraphs of sentences") << QString("One sentence here. And another one.\n").repeated(4000);
}

// However often the caret moves, each paragraph is read once per change of the text to tell
// whether Forward and Back can move.
void TestSentences::caretMovesScanOncePerChange()
{
    QFETCH(QString, text);
    Fixture f(text);
    const int L = f.doc.TextLength();
    auto caretMoves = [&] {
        for (int i = 0; i <= 50; ++i) {
            // 51 carets spread evenly from 0 to L inclusive, with the product computed in 64 bits.
            const int caret = int(qint64(L) * i / 50);
            f.cur.SetPosition(caret);
            f.cur.NextSentence();
            f.cur.SetPosition(caret);
            f.cur.PreviousSentence();
        }
    };
    caretMoves();
    // All these caret moves together read at most the whole text once.
    QVERIFY2(f.cur.CharsScanned() <= L, qPrintable(QString::number(f.cur.CharsScanned())));
    // An edit: read once more.
    QTextCursor c(f.doc.Document());
    c.setPosition(f.doc.ToDocPos(L / 2));
    // A one-character insert discards what was read, so the second round may read the L + 1
    // characters once more, bounding the total by 2(L + 1).
    c.insertText("x");
    caretMoves();
    QVERIFY2(f.cur.CharsScanned() <= 2 * (L + 1), qPrintable(QString::number(f.cur.CharsScanned())));
}

void TestSentences::survivesEditorEnd()
{
    // Allocated on the heap so it can be deleted while the cursor still refers to it.
    auto *doc = new TPlusDocument;
    doc->SetText("Okay. Go on.");
    TpmuSentences cur(doc);
    QCOMPARE(cur.GetSentenceText(), QString("Okay."));
    delete doc;
    // Once the document is gone, the cursor reports an empty sentence and cannot move.
    QCOMPARE(cur.GetSentenceText(), QString());
    QVERIFY(!cur.NextSentence());
    QVERIFY(!cur.PreviousSentence());
}

void TestSentences::sharedScans()
{
    // Two cursors over one text, one scanning for the other: the second finds the same sentences
    // without reading the text again, also with its own least length, and after an edit.
    Fixture f(QStringLiteral("A first line\r\nof words. Then more.\r\nok\r\nThe end here. Yes."));
    TpmuSentences other(&f.doc);
    // other uses the scans that f.cur makes.
    other.ShareScansWith(f.cur);
    const QStringList walked = f.Walk();
    auto walk = [&] {
        QStringList out;
        other.SetPosition(0);
        for (int guard = 0; guard < 100; ++guard) {
            out << other.GetSentenceText();
            if (!other.NextSentence())
                break;
        }
        return out;
    };
    QCOMPARE(walk(), walked);
    // f.Walk did the reading; other read nothing.
    QCOMPARE(other.CharsScanned(), 0);

    // A least length of its own gives its own sentences, the same as a cursor alone finds.
    TpmuSentences alone(&f.doc);
    // The same least length on both, so alone is the reference for other.
    for (TpmuSentences *c : {&other, &alone})
        c->MinLength = 12;
    QStringList expected;
    alone.SetPosition(0);
    for (int guard = 0; guard < 100; ++guard) {
        expected << alone.GetSentenceText();
        if (!alone.NextSentence())
            break;
    }
    QCOMPARE(walk(), expected);
    // Shared scans for a different least length leave f.cur's sentences unchanged.
    QCOMPARE(f.Walk(), walked);

    // An insert at the very start shifts every offset after it.
    QTextCursor(f.doc.Document()).insertText(QStringLiteral("New start. "));
    // With the same least length again, the two walks must agree after the edit.
    other.MinLength = f.cur.MinLength;
    QCOMPARE(walk(), f.Walk());
}

void TestSentences::formatAhead_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("editBetween");
    QTest::addColumn<bool>("steps");
    // Columns: lines of text, lazy loading, an edit after the first step, and whether one call
    // cannot finish.
    QTest::newRow("few paragraphs: built at once") << 100 << false << false << false;
    QTest::newRow("many paragraphs") << 20000 << false << false << true;
    QTest::newRow("many paragraphs still loading") << 40000 << true << false << true;
    QTest::newRow("an edit between the steps") << 20000 << false << true << true;
}

void TestSentences::formatAhead()
{
    // One sentence over many paragraphs (no terminator, no blank line), dictionary words in each:
    // formatted ahead in steps, then built, it reads as one built at once.
    QFETCH(int, lines);
    QFETCH(bool, loading);
    QFETCH(bool, editBetween);
    QFETCH(bool, steps);
    // Each line holds one USA, so the built map has one record per line.
    const QString text = QStringLiteral("a USA b\n").repeated(lines) + QStringLiteral("end");
    // Empty at first, so lazy loading can be set before the text.
    Fixture f({}, Entries{{"USA", "United States"}});
    f.doc.SetLazyLoad(loading);
    f.doc.SetText(text);
    QCOMPARE(f.doc.Loading(), loading);
    f.cur.SetPosition(0);
    // calls counts the FormatAhead calls, including the one below.
    int calls = 1;
    bool ready = f.cur.FormatAhead(0);
    QCOMPARE(ready, !steps);
    // The edit goes in after the first step, and the cursor is set again at 0.
    if (editBetween) {
        QTextCursor(f.doc.Document()).insertText(QStringLiteral("Now "));
        f.cur.SetPosition(0);
    }
    // Call again until ready, giving up after 1000 calls.
    for (; !ready && calls < 1000; ++calls)
        ready = f.cur.FormatAhead(0);
    QVERIFY(ready);
    // Steps of about 1024 paragraphs beyond the kAheadPars formatted first; for 20000 lines that
    // is at least (20000 - kAheadPars) / 1024 calls.
    if (steps)
        QVERIFY2(calls >= (lines - TpmuSentences::kAheadPars) / 1024, "formatted in steps of about a thousand paragraphs");
    const QString spoken = f.cur.GetSentenceText();
    const std::vector<TSpokenMapRecord> map = f.cur.Map;

    // A fresh fixture over the final text, built at once, is the reference.
    Fixture fresh({}, Entries{{"USA", "United States"}});
    fresh.doc.SetText(f.doc.GetText());
    fresh.cur.SetPosition(0);
    QCOMPARE(spoken, fresh.cur.GetSentenceText());
    // One record per USA, with source and spoken offsets equal to those of the fresh build.
    QCOMPARE(int(map.size()), lines);
    QCOMPARE(map.size(), fresh.cur.Map.size());
    for (size_t i = 0; i < map.size(); ++i)
        QVERIFY(map[i].SourceOffset == fresh.cur.Map[i].SourceOffset
                && map[i].SpokenOffset == fresh.cur.Map[i].SpokenOffset);
    // Each \n of the text appears as \r\n in the spoken text, and the edit adds Now in front.
    QVERIFY(spoken.startsWith(editBetween ? QStringLiteral("Now a United States b\r\na United States b")
                                          : QStringLiteral("a United States b\r\na United States b")));
}

QTEST_MAIN(TestSentences)
#include "tst_sentences.moc"
