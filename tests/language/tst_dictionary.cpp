/*
 * Unit tests for TLQDictionary: editing entries with SetEntry, the Modified flag, and the bytes
 * SaveToStream writes and LoadFromStream reads. Helpers save to and load from in-memory QBuffers,
 * so tests check exact bytes or a round trip without files, and load turns an ELQDictException
 * into a false result. Hand-built streams made from header() and tagged values cover cut, damaged
 * and unusual input. The slow many-entries case runs again in a child process with a time limit.
 */
#include "language/LQNPLang.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace {

// The 16 bytes of TLQDictionary::FileHeader that begin every saved stream; tests append the entry
// count and the entries to them.
QByteArray header() { return QByteArray(TLQDictionary::FileHeader, 16); }

QByteArray save(TLQDictionary &d)
{
    // The buffer owns its own byte array, which is returned whole once SaveToStream has written to
    // it.
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    d.SaveToStream(b);
    return b.data();
}

// Loads bytes; true when the load succeeded.
bool load(TLQDictionary &d, const QByteArray &bytes)
{
    // QBuffer needs a non-const array to wrap, so the bytes are copied before being opened for
    // reading.
    QByteArray copy = bytes;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    try {
        d.LoadFromStream(b);
        return true;
    } catch (const ELQDictException &e) {
        // A failure message other than the one expected for a bad stream only raises a warning;
        // the load still counts as failed. Exceptions of other types are not caught here and reach
        // the test framework.
        if (e.Message != QLatin1String("Invalid Pronunciation stream"))
            qWarning("unexpected message %s", e.what());
        return false;
    }
}

// Words in index order, so a single QCOMPARE checks both the order and the content.
QStringList words(const TLQDictionary &d)
{
    QStringList w;
    for (int i = 0; i < d.Count(); ++i)
        w << d.GetWord(i);
    return w;
}

// Entries chosen to stress the encoding: accented and Cyrillic words, a character outside the
// 16-bit range, a lone surrogate, a 300-character word (over the 255 a one-byte length holds, per
// textTags) and a 70,000-character pronunciation, with both match-case values.
TLQDictionary sample()
{
    TLQDictionary d;
    d.SetEntry("USA", "United States", true);
    d.SetEntry("café", "cafay", false);
    d.SetEntry("Москва", "Moskva", true);
    d.SetEntry("emoji \U0001F600", "smile", false);
    d.SetEntry(QString(QChar(0xD800)) + "x", "lone surrogate", false);
    d.SetEntry(QString(300, u'a'), QString(70000, u'b'), true);
    return d;
}

// Runs one test function of this program in a child process and fails when the child has not
// ended within the limit: a guard against a hang, not a measure of speed.
void runInChild(const char *function, int limitMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // manyEntriesChild checks this variable and does its work only when it is set; run directly,
    // it skips.
    env.insert(QStringLiteral("LQ_TEST_CHILD"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    // The child's output is passed through, so its test messages appear in this run's log.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // Passing a test function's name as the argument makes the child's QTest main run only that
    // function.
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
    QVERIFY(p.waitForStarted());
    if (!p.waitForFinished(limitMs)) {
        p.kill();
        // Wait for the killed child to end before failing, so no process is left behind.
        p.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("%1 had not ended after %2 s").arg(QLatin1String(function)).arg(limitMs / 1000)));
    }
    // A crash gives CrashExit and a failed check in the child a non-zero exit code; either one
    // fails the parent.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

} // namespace

class TestDictionary : public QObject {
    Q_OBJECT
private slots:
    void setEntry();
    void setEntryFindsTheFirstOfLoadedDuplicates();
    void manyEntries();
    void manyEntriesChild();
    void textTags_data();
    void textTags();
    void documentedBytes();
    void roundTrip();
    void cutStreamsKeepCompleteEntries();
    void damagedStreams_data();
    void damagedStreams();
    void failedLoadKeepsModified();
    void headerTailNotCompared();
    void readerTakesAnyIntegerTag();
};

void TestDictionary::setEntry()
{
    TLQDictionary d;
    // An empty word is ignored: nothing is added and Modified stays false.
    d.SetEntry("", "x", true);
    QCOMPARE(d.Count(), 0);
    QVERIFY(!d.Modified);

    d.SetEntry("USA", "United States", true);
    QVERIFY(d.Modified);
    d.Modified = false;
    d.SetEntry("USA", "United States", true); // identical: not a change
    QVERIFY(!d.Modified);
    d.SetEntry("Usa", "you ess ay", false); // another word: case counts
    d.SetEntry("NATO", "nay toe", true);
    d.SetEntry("last", "final", false);
    // New words are appended, so the order is the order in which they were first entered.
    QCOMPARE(words(d), (QStringList{"USA", "Usa", "NATO", "last"}));
    d.Modified = false;
    d.SetEntry("USA", "U S A", true);
    QVERIFY(d.Modified);
    QCOMPARE(d.GetPronunciation(0), QStringLiteral("U S A"));
    d.Modified = false;
    d.SetEntry("USA", "U S A", false); // the flag alone is a change
    QVERIFY(d.Modified);
    QVERIFY(!d.GetMatchCase(0));

    d.Modified = false;
    // An empty pronunciation removes the word; for a word that is absent this changes nothing.
    d.SetEntry("missing", "", true);
    QVERIFY(!d.Modified);
    d.SetEntry("last", "", true);
    d.SetEntry("Usa", "", true);
    QVERIFY(d.Modified);
    // After last and Usa are removed, NATO moves from index 2 to 1 and keeps its pronunciation and
    // flag.
    QCOMPARE(words(d), (QStringList{"USA", "NATO"}));
    QCOMPARE(d.GetPronunciation(1), QStringLiteral("nay toe"));
    QVERIFY(d.GetMatchCase(1));
    // Out of range answers empty rather than crashing.
    QCOMPARE(d.GetWord(5), QString());
    QVERIFY(!d.GetMatchCase(-1));

    d.Modified = false;
    // Clear does not set Modified, whereas Assign below does.
    d.Clear();
    QCOMPARE(d.Count(), 0);
    QVERIFY(!d.Modified);
    TLQDictionary copy;
    copy.Assign(sample());
    QVERIFY(copy.Modified);
    QCOMPARE(copy.Count(), sample().Count());
}

void TestDictionary::setEntryFindsTheFirstOfLoadedDuplicates()
{
    // A loaded file's entries are taken as they are, the same word twice included; a change
    // goes to the word's first entry, and once that is removed, to the next.
    QByteArray bytes = header() + QByteArray::fromHex("0204");
    // Four entries follow a one-byte count of 4. Each entry is word e, pronunciation e (both short
    // texts) and the false flag 08, giving a, b, a, c.
    for (const char *e : {"a", "b", "a", "c"})
        bytes += QByteArray::fromHex("0601") + e + QByteArray::fromHex("0601") + e + QByteArray::fromHex("08");
    TLQDictionary d;
    QVERIFY(load(d, bytes));
    d.SetEntry("a", "first", false);
    QCOMPARE(d.GetPronunciation(0), QStringLiteral("first"));
    // Only the first a (index 0) changed; the second a, at index 2, keeps its loaded
    // pronunciation.
    QCOMPARE(d.GetPronunciation(2), QStringLiteral("a"));
    d.SetEntry("a", "", false);
    QCOMPARE(words(d), (QStringList{"b", "a", "c"}));
    // The first a is gone, so this reaches the remaining one, now at index 1 of b, a, c.
    d.SetEntry("a", "second", true);
    QCOMPARE(d.GetPronunciation(1), QStringLiteral("second"));
    // Removals and additions in turn, with the entries looked at between them.
    d.SetEntry("b", "", false);
    d.SetEntry("d", "dee", false);
    // b is removed and d appended: a, c, d.
    QCOMPARE(d.Count(), 3);
    d.SetEntry("c", "", false);
    d.SetEntry("b", "bee", false);
    // c is removed, then b is appended at the end, not put back at its old place.
    QCOMPARE(words(d), (QStringList{"a", "d", "b"}));
    QCOMPARE(d.GetPronunciation(2), QStringLiteral("bee"));
    d.SetEntry("a", "", false);
    QCOMPARE(words(d), (QStringList{"d", "b"}));
    // Save and reload to check that the edited entries are written as they now stand.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    d.SaveToStream(out);
    TLQDictionary back;
    QVERIFY(load(back, out.data()));
    QCOMPARE(words(back), (QStringList{"d", "b"}));
}

void TestDictionary::manyEntries()
{
    // Two minutes for the child; running over that limit fails the test as a hang.
    runInChild("manyEntriesChild", 120000);
}

void TestDictionary::manyEntriesChild()
{
    // Without the variable that runInChild sets, skip, so a normal run does not do the heavy work
    // in-process.
    if (qEnvironmentVariableIsEmpty("LQ_TEST_CHILD"))
        QSKIP("run in a child process by manyEntries");
    // The options dialog enters a whole dictionary word by word; a dictionary of 300,000 words
    // must not take minutes. Half of them are then removed again, from the first on.
    const int n = 300000;
    TLQDictionary d;
    for (int i = 0; i < n; ++i)
        d.SetEntry(QStringLiteral("word%1").arg(i), QStringLiteral("said %1").arg(i), false);
    QCOMPARE(d.Count(), n);
    QCOMPARE(d.GetWord(n - 1), QStringLiteral("word%1").arg(n - 1));
    // Removing from the first word on: after each removal, the next word is the first entry.
    for (int i = 0; i < n / 2; ++i)
        d.SetEntry(QStringLiteral("word%1").arg(i), QString(), false);
    QCOMPARE(d.Count(), n / 2);
    // With word0 to word149999 removed, word150000 is now first and still carries its own
    // pronunciation.
    QCOMPARE(d.GetWord(0), QStringLiteral("word%1").arg(n / 2));
    QCOMPARE(d.GetPronunciation(0), QStringLiteral("said %1").arg(n / 2));
}

void TestDictionary::textTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("prefix"); // tag and length as written
    QTest::addColumn<int>("size");          // bytes of the whole text value
    // size is tag + length + payload. 255 x's fit a one-byte length: 1 + 1 + 255 = 257. 256 x's
    // need the four-byte length: 1 + 4 + 256 = 261.
    QTest::newRow("255 ascii") << QString(255, u'x') << QByteArray("\x06\xFF") << 257;
    QTest::newRow("256 ascii") << QString(256, u'x') << QByteArray("\x0C\x00\x01\x00\x00", 5) << 261;
    // café is 5 bytes in UTF-8, and its length counts bytes: 1 + 4 + 5 = 10.
    QTest::newRow("cafe") << QStringLiteral("café") << QByteArray("\x14\x05\x00\x00\x00", 5) << 10;
    // Мир is stored as three 16-bit units, and its length counts characters: 1 + 4 + 6 = 11.
    QTest::newRow("cyrillic") << QStringLiteral("Мир") << QByteArray("\x12\x03\x00\x00\x00", 5) << 11;
}

void TestDictionary::textTags()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, prefix);
    QFETCH(int, size);
    TLQDictionary d;
    d.SetEntry(text, QStringLiteral("p"), false);
    const QByteArray bytes = save(d); // header, count 02 01, then the word
    // Offset 18 skips the 16 header bytes and the two-byte count 02 01.
    QCOMPARE(bytes.mid(18, prefix.size()), prefix);
    // Besides the word come 3 bytes for pronunciation p (tag, length, p) and 1 for the match-case
    // flag.
    QCOMPARE(bytes.size(), 18 + size + 3 + 1);
}

void TestDictionary::documentedBytes()
{
    TLQDictionary empty;
    empty.Modified = true;
    // An empty dictionary writes only the header and a count of 0.
    QCOMPARE(save(empty), header() + QByteArray("\x02\x00", 2));
    QVERIFY(empty.Modified); // without entries the flag stays

    TLQDictionary usa;
    usa.SetEntry("USA", "United States", true);
    // Match case true is written as 09, after the two short texts.
    QCOMPARE(save(usa), header() + QByteArray("\x02\x01\x06\x03USA\x06\x0DUnited States\x09"));
    // A save with entries clears Modified.
    QVERIFY(!usa.Modified);

    TLQDictionary many;
    for (int i = 0; i < 128; ++i)
        many.SetEntry(QString::number(i), "p", false);
    // 128 does not fit the signed one-byte count (02 FF reads as negative in damagedStreams), so
    // it is written as tag 03 with the two bytes 80 00, low byte first.
    QCOMPARE(save(many).mid(16, 3), QByteArray("\x03\x80\x00", 3));
}

void TestDictionary::roundTrip()
{
    TLQDictionary d = sample();
    const QByteArray bytes = save(d);
    TLQDictionary back;
    // Set beforehand so the test can see the load clear it.
    back.Modified = true;
    QVERIFY(load(back, bytes));
    QVERIFY(!back.Modified);
    QCOMPARE(back.Count(), d.Count());
    for (int i = 0; i < d.Count(); ++i) {
        QCOMPARE(back.GetWord(i), d.GetWord(i));
        QCOMPARE(back.GetPronunciation(i), d.GetPronunciation(i));
        QCOMPARE(back.GetMatchCase(i), d.GetMatchCase(i));
    }
    // Loading replaces what was there; trailing data is not read.
    QVERIFY(load(back, save(d) + "trailing junk"));
    QCOMPARE(back.Count(), d.Count());
}

// A stream cut anywhere inside entry k keeps exactly the k entries before it.
void TestDictionary::cutStreamsKeepCompleteEntries()
{
    TLQDictionary d;
    const QStringList w{"one", "two", "three", "four", "five"};
    for (const QString &s : w)
        d.SetEntry(s, s + " said", true);
    const QByteArray full = save(d);
    // entryEnd[k] is the byte offset where entry k starts, beginning at 18 (header plus the count
    // 02 05).
    int entryEnd[6];
    entryEnd[0] = 18;
    for (int k = 0; k < 5; ++k)
        entryEnd[k + 1] = entryEnd[k] + 2 + w[k].size() + 2 + w[k].size() + 5 + 1;
    QCOMPARE(entryEnd[5], full.size());
    for (int cut = 0; cut < full.size(); ++cut) {
        TLQDictionary t;
        // Every cut shorter than the whole stream fails, including cut 0 and cuts inside the
        // header.
        QVERIFY(!load(t, full.left(cut)));
        int complete = 0;
        // Count the entries that end at or before the cut.
        while (complete < 5 && entryEnd[complete + 1] <= cut)
            ++complete;
        QCOMPARE(t.Count(), complete);
        for (int i = 0; i < complete; ++i)
            QCOMPARE(t.GetWord(i), w[i]);
    }
    TLQDictionary third;
    // A cut exactly at an entry boundary still fails, because the count promised five entries, yet
    // the three complete entries stay loaded.
    QVERIFY(!load(third, full.left(entryEnd[3])));
    QCOMPARE(third.Count(), 3);
}

void TestDictionary::damagedStreams_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    const QByteArray h = header();
    // One valid entry: word w, pronunciation p, flag true.
    const QByteArray entry("\x06\x01w\x06\x01p\x09", 7);
    QTest::newRow("wrong header") << QByteArray(16, 'x') + "\x02\x00" << false << 0;
    QTest::newRow("short header") << h.left(10) << false << 0;
    // The one-byte count is signed, so FF is negative and rejected.
    QTest::newRow("negative count") << h + "\x02\xFF" << false << 0;
    QTest::newRow("bad count tag") << h + "\x07\x01" << false << 0;
    // The count promises 0x7FFFFFFF entries but the stream ends after one; that one entry is kept.
    QTest::newRow("huge count, one entry")
        << h + QByteArray("\x04\xFF\xFF\xFF\x7F", 5) + entry << false << 1;
    // The second entry's word claims a length far beyond the three bytes present.
    QTest::newRow("huge text length")
        << h + QByteArray("\x02\x02", 2) + entry + QByteArray("\x0C\xFF\xFF\xFF\x7F"
                                                              "abc",
                                                              8)
        << false << 1;
    QTest::newRow("huge wide length")
        << h + QByteArray("\x02\x02", 2) + entry + QByteArray("\x12\xFF\xFF\xFF\x7F"
                                                              "ab",
                                                              7)
        << false << 1;
    QTest::newRow("negative text length")
        << h + QByteArray("\x02\x01\x0C\xFF\xFF\xFF\xFF", 7) << false << 0;
    QTest::newRow("unknown text tag") << h + QByteArray("\x02\x02", 2) + entry + "\x07\x01w" << false << 1;
    QTest::newRow("empty wide text")
        << h + QByteArray("\x02\x01\x06\x01w\x12\x00\x00\x00\x00\x09", 11) << true << 1;
    QTest::newRow("count zero") << h + QByteArray("\x02\x00", 2) << true << 0;
    // C3 28 is not valid UTF-8; the word is decoded with a replacement character and the load
    // still succeeds.
    QTest::newRow("invalid utf8 is replaced, not fatal")
        << h + QByteArray("\x02\x01\x14\x02\x00\x00\x00\xC3\x28\x06\x01p\x09", 14) << true << 1;
}

void TestDictionary::damagedStreams()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(int, count);
    // Starting from sample() shows that a load, failed or not, drops all earlier entries: the
    // count is only what the stream delivered.
    TLQDictionary d = sample();
    QCOMPARE(load(d, bytes), ok);
    QCOMPARE(d.Count(), count);
}

void TestDictionary::failedLoadKeepsModified()
{
    TLQDictionary d;
    d.Modified = true;
    // A bare header with no count fails, and the Modified flag keeps its previous value, both true
    // and false.
    QVERIFY(!load(d, header()));
    QVERIFY(d.Modified);
    d.Modified = false;
    QVERIFY(!load(d, QByteArray("junk")));
    QVERIFY(!d.Modified);
}

void TestDictionary::headerTailNotCompared()
{
    // Flag byte 07 closes the single entry ok / p.
    QByteArray bytes = header() + QByteArray("\x02\x01\x06\x02"
                                             "ok\x06\x01p\x07",
                                             10);
    // The load still succeeds with header bytes 8 to 15 zeroed, so only the first eight are
    // checked.
    for (int i = 8; i < 16; ++i)
        bytes[i] = 0;
    TLQDictionary d;
    QVERIFY(load(d, bytes));
    QCOMPARE(d.GetWord(0), QStringLiteral("ok"));
    QVERIFY(!d.GetMatchCase(0)); // a flag byte other than 08/09 reads as False
}

void TestDictionary::readerTakesAnyIntegerTag()
{
    const QByteArray entry("\x06\x01w\x06\x01\xE9\x09", 7); // 8-bit text read as Windows-1252
    // The count 1 in each of the three integer forms: one, two and four bytes, low byte first.
    for (const QByteArray &count : {QByteArray("\x02\x01", 2), QByteArray("\x03\x01\x00", 3),
                                    QByteArray("\x04\x01\x00\x00\x00", 5)}) {
        TLQDictionary d;
        QVERIFY(load(d, header() + count + entry));
        QCOMPARE(d.Count(), 1);
        QCOMPARE(d.GetPronunciation(0), QStringLiteral("é"));
        QVERIFY(d.GetMatchCase(0));
    }
}

QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
