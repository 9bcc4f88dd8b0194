/*
 * Tests the INI store TLqIniFile, which holds sections of key=value lines read from text or from a
 * file. Lookups of sections and keys ignore letter case, and reads fall back to a given default.
 * Writes replace a value in place, add keys at the end of their section and add sections at the
 * end. Text() and the saved file hold each section followed by a blank line, with comments and
 * orphan lines dropped. Files are read line by line as UTF-8 or Windows-1252 and saved as UTF-8
 * with LF ends. A save that fails, or a file that could not be read, leaves the file on disk as it
 * was.
 */
#include "text/LqIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file and an empty one compare the
// same here; missingFileIsEmpty checks that the file exists on its own.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open is recorded as a test failure and ends only this helper; the calling test goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void readRules();
    void integers_data();
    void integers();
    void booleans();
    void writePlacesKeys();
    void freshFileInWriteOrder();
    void lineBreaksNeverWrittenRaw();
    void exitMergesIntoCurrentContent();
    void codepages();
    void encodingIsDecidedPerLine_data();
    void encodingIsDecidedPerLine();
    void ownFileRoundTripsByteForByte();
    void failedSaveKeepsOldFile();
    void unreadableFileNotOverwritten_data();
    void unreadableFileNotOverwritten();
    void missingFileIsEmpty();
};

void TestIniFile::readRules()
{
    // Covers the reading rules: lines before any section and comment lines are dropped, names and
    // values are trimmed, the value starts after the first '=', and a repeated section name joins
    // the first section of that name.
    TLqIniFile ini;
    ini.SetText(QStringLiteral("orphan=1\n"
                               "; comment\n"
                               "[Display]\n"
                               "  TrayIcon  =  2  \n"
                               "\n"
                               "   loose line   \n"
                               "Name=a=b\n"
                               "name=second\n"
                               "[ Current ]\n"
                               "Voice=3\n"
                               "[display]\n"
                               "Extra=x\n"));
    // "[ Current ]" is trimmed to Current, and "[display]" adds no section of its own.
    QCOMPARE(ini.ReadSections(), (QStringList{"Display", "Current"}));
    // Keys that differ only in case are both listed, and Extra from the later "[display]" joins
    // the first section.
    QCOMPARE(ini.ReadSection("DISPLAY"), (QStringList{"TrayIcon", "Name", "name", "Extra"}));
    QCOMPARE(ini.ReadString("display", "trayicon", "d"), QStringLiteral("2"));
    // Of the two spellings of the key, the first one is read, and its value keeps the second '='.
    QCOMPARE(ini.ReadString("Display", "NAME", "d"), QStringLiteral("a=b"));
    // A line with no '=' is kept in the text but is never a key.
    QCOMPARE(ini.ReadString("Display", "loose line", "d"), QStringLiteral("d"));
    // orphan came before any section header, so it belongs to none.
    QCOMPARE(ini.ReadString("Display", "orphan", "d"), QStringLiteral("d"));
    QCOMPARE(ini.ReadInteger("current", "VOICE", 0), 3);
    QVERIFY(!ini.ValueExists("Current", "Missing"));
    QCOMPARE(ini.ReadString("Nowhere", "x", "def"), QStringLiteral("def"));
    // Dropped lines are gone from what is written; the loose line stays, trimmed.
    QCOMPARE(ini.Text(), QStringLiteral("[Display]\nTrayIcon=2\nloose line\nName=a=b\nname=second\n"
                                        "Extra=x\n\n[Current]\nVoice=3\n\n"));
}

void TestIniFile::integers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("result");
    // The default is -1, so a row that expects -1 is a value that is not read as an integer.
    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("negative") << "-17" << -17;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("0x") << "0x10" << 16;
    QTest::newRow("0X upper digits") << "0XfF" << 255;
    QTest::newRow("dollar") << "$10" << 16;
    // 0xCD6413 = 205·65536 + 100·256 + 19 = 13460499.
    QTest::newRow("colour") << "$CD6413" << 13460499;
    // A hex value takes all 32 bits, so 0x80000010 reads as the negative int -2147483632.
    QTest::newRow("hex all bits") << "$80000010" << int(0x80000010u);
    QTest::newRow("0x alone") << "0x" << -1;
    QTest::newRow("dollar alone") << "$" << -1;
    QTest::newRow("trailing letters") << "16abc" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("max") << "2147483647" << 2147483647;
    QTest::newRow("min") << "-2147483648" << int(-2147483648LL);
    // One past the int range in decimal is rejected, not wrapped.
    QTest::newRow("overflow") << "2147483648" << -1;
    // Nine hex digits do not fit in 32 bits and are rejected.
    QTest::newRow("hex overflow") << "$100000000" << -1;
    QTest::newRow("inner space") << "1 2" << -1;
}

void TestIniFile::integers()
{
    QFETCH(QString, value);
    QFETCH(int, result);
    TLqIniFile ini;
    ini.SetText("[S]\nK=" + value + "\n");
    QCOMPARE(ini.ReadInteger("S", "K", -1), result);
}

void TestIniFile::booleans()
{
    TLqIniFile ini;
    // Any integer other than 0 reads as true and 0 as false; a value that is not an integer gives
    // the default, as the two Junk reads show.
    ini.SetText(QStringLiteral("[S]\nTwo=2\nZero=0\nJunk=yes\n"));
    QVERIFY(ini.ReadBool("S", "Two", false));
    QVERIFY(!ini.ReadBool("S", "Zero", true));
    QVERIFY(ini.ReadBool("S", "Junk", true));
    QVERIFY(!ini.ReadBool("S", "Junk", false));
    ini.WriteBool("S", "Two", ini.ReadBool("S", "Two", false));
    // WriteBool stores true as 1, so the 2 is not kept.
    QCOMPARE(ini.ReadString("S", "Two", ""), QStringLiteral("1"));
}

void TestIniFile::writePlacesKeys()
{
    TLqIniFile ini;
    ini.SetText(QStringLiteral("[A]\nx=1\ny=2\n[B]\nz=3\n"));
    ini.WriteString("a", "X", "10");  // replaced in place, original spelling kept
    ini.WriteString("A", "new", "n"); // end of its section
    ini.WriteInteger("C", "k", -5);   // new section at the end
    // An empty value is still written, as "z=".
    ini.WriteString("b", "z", "");
    // In Text(), each section is followed by one blank line.
    QCOMPARE(ini.Text(), QStringLiteral("[A]\nx=10\ny=2\nnew=n\n\n[B]\nz=\n\n[C]\nk=-5\n\n"));
    ini.DeleteKey("A", "Y");
    ini.EraseSection("b");
    QCOMPARE(ini.Text(), QStringLiteral("[A]\nx=10\nnew=n\n\n[C]\nk=-5\n\n"));
    ini.WriteString("A", "y", "again");
    // A key written again after DeleteKey is a new key and goes to the end of its section.
    QCOMPARE(ini.ReadSection("A"), (QStringList{"x", "new", "y"}));
}

void TestIniFile::freshFileInWriteOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fresh.ini");
    TLqIniFile ini(path);
    // A path that does not exist yet is no load error.
    QVERIFY(ini.LoadError().isEmpty());
    ini.WriteInteger("Current", "LanguageUI", 0);
    ini.WriteString("Program", "Version", "2003.1.10");
    ini.WriteInteger("Current", "ClipboardType", 4);
    ini.UpdateFile();
    // Sections come in the order of their first write, and keys keep their order within a section.
    QCOMPARE(readAll(path), QByteArray("[Current]\nLanguageUI=0\nClipboardType=4\n\n"
                                       "[Program]\nVersion=2003.1.10\n\n"));
    // A successful save clears the modified flag.
    QVERIFY(!ini.IsModified());
}

void TestIniFile::lineBreaksNeverWrittenRaw()
{
    TLqIniFile ini;
    // Line breaks in values, keys and section names must not start new lines in the file, or they
    // could forge a section or key.
    ini.WriteString("S", "Title", "a\r\n[Evil]\nInjected=1");
    ini.WriteString("S\n[T]", "k\r\nx=1", "v");
    TLqIniFile back;
    back.SetText(ini.Text());
    // Each CR and each LF becomes one space, so "S\n[T]" becomes "S [T]".
    QCOMPARE(back.ReadSections(), (QStringList{"S", "S [T]"}));
    QCOMPARE(back.ReadSection("S"), QStringList{"Title"});
    // The CR LF became two spaces, and "[Evil]" stays inside the value.
    QCOMPARE(back.ReadString("S", "Title", ""), QStringLiteral("a  [Evil] Injected=1"));
    QVERIFY(!back.SectionExists("Evil"));
    // The key with the line break is still one key, not two.
    QCOMPARE(back.ReadSection("S [T]").size(), 1);
}

// The exit reads the file again, writes its keys into that content and writes it back whole:
// keys changed meanwhile by hand survive, comments do not.
void TestIniFile::exitMergesIntoCurrentContent()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lqPlus.ini");
    // The second write adds a comment, spaces around a value and a new key Other, as a hand edit
    // would.
    writeAll(path, "[Program]\nProgramTitle=Hello\n[Current]\nVoice=1\n");
    TLqIniFile atStart(path);
    QCOMPARE(atStart.ReadInteger("Current", "Voice", 0), 1);
    writeAll(path, "; mine\n[Program]\nProgramTitle = Changed \n[Current]\nVoice=1\nOther=7\n");
    TLqIniFile atExit(path);
    atExit.WriteInteger("Current", "Voice", 2);
    atExit.WriteString("Program", "Version", "2003.1.10");
    atExit.UpdateFile();
    // The saved file keeps the hand-changed title (trimmed) and Other=7 and drops the comment;
    // Voice is replaced in place and Version is added at the end of Program.
    QCOMPARE(readAll(path), QByteArray("[Program]\nProgramTitle=Changed\nVersion=2003.1.10\n\n"
                                       "[Current]\nVoice=2\nOther=7\n\n"));
}

void TestIniFile::codepages()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cp.ini");
    // Windows-1252 bytes: E7 is ç, and 80, AB and BB are €, « and ».
    writeAll(path, "[Fran\xE7"
                   "ais]\nExclude=\x80\xAB\xBB\n");
    TLqIniFile ini(path);
    QCOMPARE(ini.ReadSections(), QStringList{QStringLiteral("Français")});
    // Case folding of section names also covers ç and Ç.
    QCOMPARE(ini.ReadString("FRANÇAIS", "Exclude", ""), QStringLiteral("€«»"));
    ini.UpdateFile();
    // The save writes the same content as UTF-8.
    QCOMPARE(readAll(path), QByteArray("[Fran\xC3\xA7"
                                       "ais]\nExclude=\xE2\x82\xAC\xC2\xAB\xC2\xBB\n\n"));
    // Reload reads the file again into the same object; with the mark, the bytes C3 A9 are read as
    // UTF-8.
    writeAll(path, "\xEF\xBB\xBF[S]\nK=\xC3\xA9\n");
    ini.Reload();
    QCOMPARE(ini.ReadString("S", "K", ""), QStringLiteral("é"));
}

// One line in the 8-bit code page (a value typed in another editor) does not turn the UTF-8
// values of the other lines into Windows-1252 readings of their bytes.
void TestIniFile::encodingIsDecidedPerLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("home");   // [Startup] HomeFile
    QTest::addColumn<QString>("recent"); // [History] 0
    QTest::addColumn<QByteArray>("written");
    // Only the line holding the invalid byte E9 is read as Windows-1252; the UTF-8 path on its own
    // line keeps é and 東.
    QTest::newRow("one Windows-1252 line among UTF-8 ones")
        << QByteArray("[Startup]\nHomeFile=/home/l\xC3\xA9"
                      "a/\xE6\x9D\xB1.txt\n[History]\n0=/tmp/caf\xE9.txt\n")
        << QString::fromUtf8("/home/léa/東.txt") << QString::fromUtf8("/tmp/café.txt")
        << QByteArray("[Startup]\nHomeFile=/home/l\xC3\xA9"
                      "a/\xE6\x9D\xB1.txt\n\n[History]\n0=/tmp/caf\xC3\xA9.txt\n\n");
    // The mark and the CR LF ends are not written back: the save has LF ends and no mark.
    QTest::newRow("byte-order mark, CR LF ends")
        << QByteArray("\xEF\xBB\xBF[Startup]\r\nHomeFile=\xC3\xA9\r\n[History]\r\n0=\xE9\r\n")
        << QString::fromUtf8("é") << QString::fromUtf8("é")
        << QByteArray("[Startup]\nHomeFile=\xC3\xA9\n\n[History]\n0=\xC3\xA9\n\n");
}

void TestIniFile::encodingIsDecidedPerLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, home);
    QFETCH(QString, recent);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString path = dir.filePath("lqPlus.ini");
    writeAll(path, bytes);
    TLqIniFile ini(path);
    QCOMPARE(ini.ReadString("Startup", "HomeFile", ""), home);
    QCOMPARE(ini.ReadString("History", "0", ""), recent);
    ini.UpdateFile();
    QCOMPARE(readAll(path), written);
}

// What the program writes reads back as the same values and writes back as the same bytes,
// whatever the values hold.
void TestIniFile::ownFileRoundTripsByteForByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("own.ini");
    // The values hit the edges of the format: '=', ';', brackets, surrounding blanks, a line
    // break, a tab, no-break spaces, U+FEFF, an empty value and bytes outside ASCII.
    const QStringList values{QString::fromUtf8("/home/léa/東京 notes.txt"), "a=b;c", ";starts like a comment",
                             "[looks like a section]", "  spaced  ", "two\nlines", "tab\tinside",
                             QString::fromUtf8("\u00A0non-breaking\u00A0"), QString(QChar(0xFEFF)) + "mark",
                             "", "\x80\x81"};
    {
        TLqIniFile ini(path);
        for (int i = 0; i < values.size(); ++i)
            ini.WriteString(QString::fromUtf8("Séction"), QString::number(i), values[i]);
        ini.WriteString("Other", "Font", QString::fromUtf8("DéjàVu Sans"));
        ini.UpdateFile();
    }
    const QByteArray first = readAll(path);
    TLqIniFile again(path);
    // A value may already have changed when it was written, so the check is that reading the file
    // and parsing its text again give the same value.
    for (int i = 0; i < values.size(); ++i) {
        const QString read = again.ReadString(QString::fromUtf8("Séction"), QString::number(i), "<none>");
        // Written as it is read back: what the format cannot hold (surrounding blanks, line
        // breaks) is gone already in the file written.
        TLqIniFile fresh;
        fresh.SetText(again.Text());
        QCOMPARE(fresh.ReadString(QString::fromUtf8("Séction"), QString::number(i), "<none>"), read);
    }
    // Writing back a value that was read must leave the next save byte for byte the same as the
    // first.
    again.WriteString("Other", "Font", again.ReadString("Other", "Font", ""));
    again.UpdateFile();
    QCOMPARE(readAll(path), first);
    // A value written and read in the same run is what the next run will read.
    TLqIniFile same(path);
    // Blanks are trimmed when the value is written, so a read in the same run matches what the
    // next run reads from the file.
    same.WriteString("S", "K", "  spaced  ");
    QCOMPARE(same.ReadString("S", "K", ""), QStringLiteral("spaced"));
}

void TestIniFile::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    // A save into a folder that does not exist cannot succeed.
    const QString path = dir.filePath("sub/none.ini"); // folder does not exist
    TLqIniFile ini(path);
    ini.WriteString("S", "K", "V");
    QString error;
    QVERIFY(!ini.TryUpdateFile(&error));
    // The error text names the file, the content stays modified, and UpdateFile reports the same
    // failure by throwing EIniFileError.
    QVERIFY(error.contains("none.ini"));
    QVERIFY(ini.IsModified());
    QVERIFY_THROWS_EXCEPTION(EIniFileError, ini.UpdateFile());

    // A write cut short (disk full, file-size limit) leaves the old file whole.
    const QString existing = dir.filePath("old.ini");
    writeAll(existing, "[Old]\nK=1\n");
    TLqIniFile big(existing);
    // 5000 characters take the save past the 1000-byte limit set below.
    big.WriteString("Old", "Long", QString(5000, u'x'));
    rlimit oldLimit;
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 1000;
    // With SIGXFSZ ignored, going over the limit makes the write fail with an error instead of
    // ending the process.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = big.TryUpdateFile();
    // The limit and the handler are put back before any check, so a failing check cannot leave
    // them in force.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, oldHandler);
    QVERIFY(!saved);
    // The old file is whole, and the content is still marked as modified.
    QCOMPARE(readAll(existing), QByteArray("[Old]\nK=1\n"));
    QVERIFY(big.IsModified());
}

// A file that cannot be read (too large, or no regular file: a FIFO would block the reading)
// reads as empty, says why, and is never replaced.
void TestIniFile::unreadableFileNotOverwritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("too large") << "huge";
    QTest::newRow("fifo") << "fifo";
}

void TestIniFile::unreadableFileNotOverwritten()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(kind + ".ini");
    if (kind == "huge") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over the size limit, so loading refuses the file.
        QVERIFY(f.resize(TLqIniFile::MaxFileSize + 1));
    } else {
        // A FIFO is not a regular file; reading it would block.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    TLqIniFile ini(path);
    QVERIFY(!ini.LoadError().isEmpty());
    QVERIFY(ini.ReadSections().isEmpty());
    ini.WriteString("S", "K", "V");
    // The save is refused, and the file keeps its size or stays a FIFO.
    QVERIFY(!ini.TryUpdateFile());
    if (kind == "huge")
        QCOMPARE(QFileInfo(path).size(), TLqIniFile::MaxFileSize + 1);
    else
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

void TestIniFile::missingFileIsEmpty()
{
    QTemporaryDir dir;
    TLqIniFile ini(dir.filePath("missing.ini"));
    QVERIFY(ini.LoadError().isEmpty());
    QVERIFY(ini.ReadSections().isEmpty());
    QCOMPARE(ini.ReadInteger("S", "K", 7), 7);
    ini.UpdateFile(); // a run without changes still creates the file, empty
    QVERIFY(QFile::exists(dir.filePath("missing.ini")));
    // The file is created with no bytes, not even a blank line.
    QCOMPARE(readAll(dir.filePath("missing.ini")), QByteArray());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
