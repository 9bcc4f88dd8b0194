// The settings file "lqPlus.ini": defaults, key order at exit, integer forms, round trip.

#include "reader/DisplaySettings.h"
#include "text/LqIniFile.h"
#include "reader/ReaderSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Strips every carriage return before splitting on line feeds, so a file written with CRLF endings
// compares equal to the LF text of kFreshFile. Text ending in a newline gives one last empty
// string, which the callers drop.
QStringList lines(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return t.split(QLatin1Char('\n'));
}

// The content a fresh start writes (screen 1280 x 1024).
const char *const kFreshFile =
    "[Current]\n"
    "LanguageUI=0\nLanguageVoice=0\nVoice=0\nParDelay=300\nAppbarDelay=250\n"
    "ClipboardType=0\nReadDropText=1\n"
    "\n"
    "[Program]\n"
    "Version=2003.1.10\nName=Loquaverse Plus 2003\nExtension=.lqps\n"
    "\n"
    "[FullScreen]\n"
    "HomeBackground=13434879\nHomeText=0\nLinks=32768\nUrls=16711680\nHomeFont=Arial\n"
    "HomeSize=10\nSpokenWord=65535\nStayOnTop=0\nHeight=525\nWidth=600\nLeft=340\nTop=249\n"
    "LargeButtons=0\n"
    "\n"
    "[Display]\n"
    "TrayIcon=0\nBackgroundColor=13460499\nCustomPron=1\nDocked=0\nDockHeight=150\nDockHide=1\n"
    "\n"
    "[Startup]\n"
    "HomeKind=2\nHomeFile=\nHomeInternet=\nState=2\nFaceCount=0\nReadOnStartup=0\n"
    "\n"
    "[Files]\n"
    "PromptSave=1\n";

} // namespace

// Drives ReadReaderSettings and WriteReaderSettings through TLqIniFile. Some tests use a real file
// in a temporary directory, and others use text held in memory through SetText, with no file at
// all.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void freshFileHasEveryKeyInExitOrder();
    void integerForms_data();
    void integerForms();
    void roundTripKeepsEveryValue();
    void commentsAndSpacesGoAtNextExit();
    void historyWrittenOnlyWhenChanged();
    void displayFontSizeFromDamagedFile();
    void integerKeysOutOfRange_data();
    void integerKeysOutOfRange();
    void windowFitsTheDesktop_data();
    void windowFitsTheDesktop();
};

// The path names a file that does not exist yet in an empty temporary directory, so every value
// read is a default. The window is centred on a 1280 x 1024 screen: Top = (1024 - 525) / 2 = 249
// and Left = (1280 - 600) / 2 = 340. Writing to the same path must then give exactly kFreshFile,
// in the same section and key order.
void TestSettings::freshFileHasEveryKeyInExitOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lqPlus.ini"));
    TLqIniFile in(path);
    const TReaderSettings s = ReadReaderSettings(in, 1280, 1024);
    QCOMPARE(s.ProgramTitle, QStringLiteral("Loquaverse Plus 2003"));
    QCOMPARE(s.Top, 249);
    QCOMPARE(s.Left, 340);
    // With no History section, the list still has five entries, all empty.
    QCOMPARE(s.History, QStringList(5, QString()));

    TLqIniFile out(path);
    WriteReaderSettings(out, s);
    out.UpdateFile();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList got = lines(QString::fromUtf8(f.readAll()));
    // The file may end with one or more newlines, so trailing empty lines are dropped here. For
    // kFreshFile, removeLast drops the single empty string that follows its final newline.
    while (!got.isEmpty() && got.last().isEmpty())
        got.removeLast();
    QStringList want = lines(QString::fromLatin1(kFreshFile));
    want.removeLast();
    QCOMPARE(got, want);
}

// The accepted integer forms are decimal, hex with 0x or 0X, and hex with $. A value that is not
// wholly a number reads as the default 0. Spaces around the key and the value are ignored, and the
// key name matches regardless of case.
void TestSettings::integerForms_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("faceCount");
    QTest::newRow("decimal") << "FaceCount=7" << 7;
    QTest::newRow("0x") << "FaceCount=0x10" << 16;
    QTest::newRow("0X") << "FaceCount=0X1f" << 31;
    QTest::newRow("dollar") << "FaceCount=$10" << 16;
    QTest::newRow("trailing junk") << "FaceCount=16abc" << 0;
    QTest::newRow("bare 0x") << "FaceCount=0x" << 0;
    QTest::newRow("empty") << "FaceCount=" << 0;
    QTest::newRow("spaces") << "  FaceCount  =  12  " << 12;
    QTest::newRow("case of key") << "facecount=5" << 5;
}

void TestSettings::integerForms()
{
    QFETCH(QString, line);
    QFETCH(int, faceCount);
    TLqIniFile ini;
    // The section is written in lower case as "[startup]", so this row also shows that the section
    // name is matched regardless of case.
    ini.SetText(QStringLiteral("[startup]\n") + line + QStringLiteral("\n"));
    QCOMPARE(ReadReaderSettings(ini, 800, 600).FaceCount, faceCount);
}

// A full set of values is read from text, written to a fresh TLqIniFile, and read back. This
// checks each field and also the section and key order of the output.
void TestSettings::roundTripKeepsEveryValue()
{
    TLqIniFile ini;
    ini.SetText(QStringLiteral(
        "[Program]\nProgramTitle=My Reader\n"
        "[Current]\nLanguageUI=1\nLanguageVoice=2\nVoice=3\nParDelay=0\nAppbarDelay=$1F4\n"
        "ReadDropText=0\nNoAutoHideMsg=1\nClipboardType=3\n"
        "[Display]\nCustomPron=2\nTrayIcon=2\nBackgroundColor=0x00FF00\nDockHeight=99\n"
        "DockHide=0\nDocked=1\n"
        "[FullScreen]\nHomeBackground=255\nHomeText=128\nHomeFont=DejaVu Serif\nHomeSize=17\n"
        "Links=1\nUrls=2\nSpokenWord=3\nStayOnTop=1\nHeight=400\nWidth=700\nTop=11\nLeft=22\n"
        "LargeButtons=1\n"
        "[Startup]\nHomeKind=1\nHomeFile=/tmp/a b.txt\nHomeInternet=http://x.org\n"
        "ReadOnStartup=1\nState=0\nFaceCount=9\n"
        "[Files]\nPromptSave=1\n"
        "[History]\n0=/a\n1=/b\n3=/d\n"));
    TReaderSettings s = ReadReaderSettings(ini, 1000, 1000);
    QCOMPARE(s.ProgramTitle, QStringLiteral("My Reader"));
    QCOMPARE(s.ParDelay, 1); // a pause of 0 would never end
    // $1F4 is hex for 500.
    QCOMPARE(s.AppbarDelay, 500);
    QVERIFY(s.TrayIcon);
    QCOMPARE(s.BackgroundColor, 0x00FF00u);
    QCOMPARE(s.Display.Font.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(s.Display.Font.pointSize(), 17);
    QCOMPARE(s.Display.FontColor, 128u);
    QCOMPARE(s.Top, 11);
    QCOMPARE(s.Left, 22);
    // Only keys 0, 1 and 3 are given. Keys 2 and 4 read as empty strings, so the list still holds
    // five entries.
    QCOMPARE(s.History, (QStringList{"/a", "/b", "", "/d", ""}));
    // The History section is written only when this flag is set; historyWrittenOnlyWhenChanged
    // checks that rule.
    s.HistoryChanged = true;

    TLqIniFile out;
    WriteReaderSettings(out, s);
    // ProgramTitle is read but never written back. TrayIcon was read from "2" and comes back as
    // "1", because only its truth is kept.
    QVERIFY(!out.ValueExists(QStringLiteral("Program"), QStringLiteral("ProgramTitle")));
    QCOMPARE(out.ReadString(QStringLiteral("Display"), QStringLiteral("TrayIcon"), QString()),
             QStringLiteral("1"));
    // The sections follow the order of kFreshFile, with History added last because it changed.
    QCOMPARE(out.ReadSections(), (QStringList{"Current", "Program", "FullScreen", "Display",
                                              "Startup", "Files", "History"}));
    // NoAutoHideMsg is absent from kFreshFile but is written here with the value read as 1. It
    // comes after the keys that a fresh start also writes.
    QCOMPARE(out.ReadSection(QStringLiteral("Current")),
             (QStringList{"LanguageUI", "LanguageVoice", "Voice", "ParDelay", "AppbarDelay",
                          "ClipboardType", "ReadDropText", "NoAutoHideMsg"}));

    // Everything written reads back as it was.
    out.WriteString(QStringLiteral("Program"), QStringLiteral("ProgramTitle"), s.ProgramTitle);
    // ProgramTitle is added by hand because WriteReaderSettings left it out. Without it, the
    // read-back title would not be "My Reader".
    const TReaderSettings t = ReadReaderSettings(out, 1000, 1000);
    QCOMPARE(t.LanguageUI, 1);
    QCOMPARE(t.LanguageVoice, 2);
    QCOMPARE(t.Voice, 3);
    QCOMPARE(t.ParDelay, 1);
    QCOMPARE(t.AppbarDelay, 500);
    QCOMPARE(t.ReadDropText, false);
    QCOMPARE(t.NoAutoHideMsg, true);
    QCOMPARE(t.ClipboardType, 3);
    // A CustomPron of 2 is kept. The range rows below show that 3 falls back to the default 1.
    QCOMPARE(t.CustomPron, 2);
    QCOMPARE(t.TrayIcon, true);
    QCOMPARE(t.BackgroundColor, 0x00FF00u);
    QCOMPARE(t.DockHeight, 99);
    QCOMPARE(t.DockHide, false);
    QCOMPARE(t.Docked, true);
    QCOMPARE(t.Display.Background, 255u);
    QCOMPARE(t.Display.FontColor, 128u);
    QCOMPARE(t.Display.Font.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(t.Display.Font.pointSize(), 17);
    QCOMPARE(t.Display.EmailColor, 1u);
    QCOMPARE(t.Display.UrlColor, 2u);
    QCOMPARE(t.Display.SpokenWordColor, 3u);
    QCOMPARE(t.StayOnTop, true);
    QCOMPARE(t.Height, 400);
    QCOMPARE(t.Width, 700);
    QCOMPARE(t.Top, 11);
    QCOMPARE(t.Left, 22);
    QCOMPARE(t.LargeButtons, true);
    QCOMPARE(t.HomeKind, 1);
    QCOMPARE(t.HomeFile, QStringLiteral("/tmp/a b.txt"));
    QCOMPARE(t.HomeInternet, QStringLiteral("http://x.org"));
    QCOMPARE(t.ReadOnStartup, true);
    QCOMPARE(t.State, 0);
    QCOMPARE(t.FaceCount, 9);
    QCOMPARE(t.PromptSave, true);
    QCOMPARE(t.History, s.History);
    QCOMPARE(t.ProgramTitle, QStringLiteral("My Reader"));
}

// The input has a stray line before any section, a comment, spaces around "=", a blank line, an
// unknown key and a foreign section. One read followed by one write removes the stray line and the
// comment and rewrites the spaced key tightly. Unknown keys and foreign sections keep their
// places.
void TestSettings::commentsAndSpacesGoAtNextExit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lqPlus.ini"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("stray line before any section\n"
                "[Current]\n; a comment\nVoice = 4\n\nUnknownKey=kept\n"
                "[Mine]\nOwn=1\n");
    }
    TLqIniFile in(path);
    TReaderSettings s = ReadReaderSettings(in, 800, 600);
    QCOMPARE(s.Voice, 4);
    // The writer is opened on the existing file. That is why UnknownKey and [Mine] still appear in
    // the output even though ReadReaderSettings never used them.
    TLqIniFile out(path);
    WriteReaderSettings(out, s);
    out.UpdateFile();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(!text.contains(QLatin1String("comment")));
    QVERIFY(!text.contains(QLatin1String("stray")));
    QVERIFY(text.contains(QLatin1String("Voice=4")));
    // Keys and sections of others keep their places; ours follow.
    const QStringList l = lines(text);
    // The keys that were already in [Current] stay first and in their old order. The reader's
    // other Current keys are appended after them.
    QCOMPARE(l.at(0), QStringLiteral("[Current]"));
    QCOMPARE(l.at(1), QStringLiteral("Voice=4"));
    QCOMPARE(l.at(2), QStringLiteral("UnknownKey=kept"));
    QVERIFY(text.indexOf(QLatin1String("[Mine]")) < text.indexOf(QLatin1String("[Program]")));
}

// A History of one entry with HistoryChanged false writes no History section at all. Once the flag
// is set, keys 0 to 4 are all written, and the missing ones are written as empty values.
void TestSettings::historyWrittenOnlyWhenChanged()
{
    TReaderSettings s;
    s.History = QStringList{QStringLiteral("/x.txt")}; // shorter than five: the rest written empty
    TLqIniFile out;
    WriteReaderSettings(out, s);
    QVERIFY(!out.SectionExists(QStringLiteral("History")));
    s.HistoryChanged = true;
    WriteReaderSettings(out, s);
    QCOMPARE(out.ReadSection(QStringLiteral("History")), (QStringList{"0", "1", "2", "3", "4"}));
    QCOMPARE(out.ReadString(QStringLiteral("History"), QStringLiteral("0"), QString()),
             QStringLiteral("/x.txt"));
    QVERIFY(out.ValueExists(QStringLiteral("History"), QStringLiteral("4")));
}

// A negative size and a very large size both give the default point size 10. A colour that is not
// a number gives the default 13434879. The same TDisplaySettings is read twice, so the second read
// must also reset the size.
void TestSettings::displayFontSizeFromDamagedFile()
{
    TLqIniFile ini;
    ini.SetText(QStringLiteral("[FullScreen]\nHomeSize=-3\nHomeBackground=oops\n"));
    TDisplaySettings d;
    ReadDisplaySettings(ini, QStringLiteral("FullScreen"), d);
    QCOMPARE(d.Font.pointSize(), 10);
    QCOMPARE(d.Background, 13434879u);
    ini.SetText(QStringLiteral("[FullScreen]\nHomeSize=99999999\n"));
    ReadDisplaySettings(ini, QStringLiteral("FullScreen"), d);
    QCOMPARE(d.Font.pointSize(), 10);
}

// The value of an integer key as read (colours as their 32 bits).
qint64 readKey(const TReaderSettings &s, const QString &key)
{
    // Colours are unsigned 32-bit values, so widening them to qint64 keeps 0xFFFFFFFF positive.
    // That lets the rows compare them with the exact bit patterns.
    const QHash<QString, qint64> v{
        {"LanguageUI", s.LanguageUI}, {"LanguageVoice", s.LanguageVoice}, {"Voice", s.Voice}, {"CustomPron", s.CustomPron}, {"ParDelay", s.ParDelay}, {"AppbarDelay", s.AppbarDelay}, {"HomeKind", s.HomeKind}, {"State", s.State}, {"FaceCount", s.FaceCount}, {"ClipboardType", s.ClipboardType}, {"Height", s.Height}, {"Width", s.Width}, {"DockHeight", s.DockHeight}, {"Top", s.Top}, {"Left", s.Left}, {"HomeSize", s.Display.Font.pointSize()}, {"BackgroundColor", s.BackgroundColor}, {"HomeBackground", s.Display.Background}, {"SpokenWord", s.Display.SpokenWordColor}};
    // An unknown key name returns -999, so a misspelled key in a data row fails the comparison
    // instead of passing.
    return v.value(key, -999);
}

// Each integer key is crossed with five values: the two 32-bit extremes, -1, 0, and a value too
// large for 32 bits. Single rows at the end probe the exact edges of some ranges.
void TestSettings::integerKeysOutOfRange_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("read");
    // "99999999999" does not fit in 32 bits. Every key in the table reads it as its default,
    // including HomeKind, State and the colours, which otherwise accept any value.
    const QByteArray values[] = {"-2147483648", "-1", "0", "2147483647", "99999999999"};
    // What each of the values above reads as: out of its range a key takes its default; State
    // and HomeKind give every value a meaning; colours take any 32 bits.
    struct Key {
        const char *section, *key;
        qint64 read[5];
    };
    // With integer division, top = 75 / 2 = 37 and left = 200 / 2 = 100. These are the defaults
    // that Top and Left fall back to on an 800 x 600 screen.
    const qint64 top = (600 - 525) / 2, left = (800 - 600) / 2; // centred on an 800 x 600 screen
    const Key keys[] = {
        {"Current", "LanguageUI", {0, 0, 0, 0, 0}},
        {"Current", "LanguageVoice", {0, 0, 0, 0, 0}},
        {"Current", "Voice", {0, 0, 0, 0, 0}},
        {"Display", "CustomPron", {1, 1, 0, 1, 1}},
        {"Current", "ParDelay", {300, 300, 1, 300, 300}},
        {"Current", "AppbarDelay", {250, 250, 0, 250, 250}},
        {"Startup", "HomeKind", {-2147483648LL, -1, 0, 2147483647, 2}},
        {"Startup", "State", {-2147483648LL, -1, 0, 2147483647, 2}},
        {"Startup", "FaceCount", {0, 0, 0, 0, 0}},
        {"Current", "ClipboardType", {0, 0, 0, 0, 0}},
        {"FullScreen", "Height", {525, 525, 525, 525, 525}},
        {"FullScreen", "Width", {600, 600, 600, 600, 600}},
        {"Display", "DockHeight", {150, 150, 150, 150, 150}},
        {"FullScreen", "Top", {top, -1, 0, top, top}},
        {"FullScreen", "Left", {left, -1, 0, left, left}},
        {"FullScreen", "HomeSize", {10, 10, 10, 10, 10}},
        {"Display", "BackgroundColor", {0x80000000LL, 0xFFFFFFFFLL, 0, 0x7FFFFFFF, 13460499}},
        {"FullScreen", "HomeBackground", {0x80000000LL, 0xFFFFFFFFLL, 0, 0x7FFFFFFF, 13434879}},
        {"FullScreen", "SpokenWord", {0x80000000LL, 0xFFFFFFFFLL, 0, 0x7FFFFFFF, 65535}},
    };
    // The row names are built as "key=value", for example "Voice=-1".
    for (const Key &k : keys)
        for (int i = 0; i < 5; ++i)
            QTest::addRow("%s=%s", k.key, values[i].constData())
                << QString::fromLatin1(k.section) << QString::fromLatin1(k.key) << values[i] << k.read[i];
    // The edges of the ranges.
    QTest::newRow("LanguageUI=6") << "Current"
                                  << "LanguageUI" << QByteArray("6") << qint64(6);
    // LanguageUI accepts 6, and 7 is past its range, so 7 falls back to the default 0.
    QTest::newRow("LanguageUI=7") << "Current"
                                  << "LanguageUI" << QByteArray("7") << qint64(0);
    // CustomPron 3 is past the accepted 0 to 2, so it reads as the default 1.
    QTest::newRow("CustomPron=3") << "Display"
                                  << "CustomPron" << QByteArray("3") << qint64(1);
    QTest::newRow("DockHeight=80") << "Display"
                                   << "DockHeight" << QByteArray("80") << qint64(80);
    QTest::newRow("DockHeight=300") << "Display"
                                    << "DockHeight" << QByteArray("300") << qint64(300);
    QTest::newRow("ParDelay=5000") << "Current"
                                   << "ParDelay" << QByteArray("5000") << qint64(5000);
    QTest::newRow("Width=32767") << "FullScreen"
                                 << "Width" << QByteArray("32767") << qint64(32767);
    // 32767 is the largest Width accepted, and 32768 falls back to the default 600.
    QTest::newRow("Width=32768") << "FullScreen"
                                 << "Width" << QByteArray("32768") << qint64(600);
    // A Left of -1 is kept (see the table above), but -32768 falls back to the centred left of
    // 100.
    QTest::newRow("Left=-32768") << "FullScreen"
                                 << "Left" << QByteArray("-32768") << left;
}

// Each row builds a file holding one key. It is read as if on an 800 x 600 screen, so the centred
// Top and Left defaults match the table's top and left.
void TestSettings::integerKeysOutOfRange()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    QFETCH(qint64, read);
    TLqIniFile ini;
    ini.SetText(QStringLiteral("[%1]\n%2=%3\n").arg(section, key, QString::fromLatin1(value)));
    QCOMPARE(readKey(ReadReaderSettings(ini, 800, 600), key), read);
}

// The wanted rectangle gives the frame's top-left corner and the window's own client size. The
// frame margins add 2 to the width (1 + 1) and 21 to the height (20 + 1). The desktop area starts
// at y = 30, below a top panel.
void TestSettings::windowFitsTheDesktop_data()
{
    QTest::addColumn<QRect>("wanted"); // the frame's place and the window's own size
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    QTest::addColumn<bool>("squeezed");
    const QMargins frame(1, 20, 1, 1);
    const QRect desk(0, 30, 1280, 994); // a panel of 30 at the top
    QTest::newRow("inside") << QRect(100, 100, 600, 525) << frame << QSize(300, 450) << desk
                            << QRect(100, 100, 600, 525) << false;
    QTest::newRow("under the panel") << QRect(100, 0, 600, 525) << frame << QSize(300, 450) << desk
                                     << QRect(100, 30, 600, 525) << false;
    // The window is pulled back so the whole frame fits: x = 1280 - (600 + 2) = 678 and y = 30 +
    // 994 - (525 + 21) = 478. The size is unchanged.
    QTest::newRow("off to the right and below") << QRect(1200, 1000, 600, 525) << frame << QSize(300, 450) << desk
                                                << QRect(678, 478, 600, 525) << false;
    QTest::newRow("far off to the left") << QRect(-32768, -32768, 600, 525) << frame << QSize(300, 450) << desk
                                         << QRect(0, 30, 600, 525) << false;
    // The size shrinks to the area minus the frame: 1280 - 2 = 1278 wide and 994 - 21 = 973 high,
    // placed at the area's corner (0, 30). Squeezed stays false because the result is still above
    // the least size 300 x 450.
    QTest::newRow("larger than the desktop") << QRect(0, 0, 32767, 32767) << frame << QSize(300, 450) << desk
                                             << QRect(0, 30, 1278, 973) << false;
    // A size below the least size is kept as given and is not enlarged. Only y moves, down to the
    // panel's edge at 30.
    QTest::newRow("smaller than its least size") << QRect(10, 10, 100, 100) << frame << QSize(300, 450) << desk
                                                 << QRect(10, 30, 100, 100) << false;
    // On a 320 x 240 area the window becomes 318 x 219. That height is below the least height of
    // 450, so Squeezed is true.
    QTest::newRow("a 320 x 240 screen") << QRect(-40, 0, 600, 525) << frame << QSize(300, 450)
                                        << QRect(0, 0, 320, 240) << QRect(0, 0, 318, 219) << true;
    // With empty margins, the window takes the whole 320 x 240 area.
    QTest::newRow("frame not known yet") << QRect(-40, 0, 600, 525) << QMargins() << QSize(300, 450)
                                         << QRect(0, 0, 320, 240) << QRect(0, 0, 320, 240) << true;
}

void TestSettings::windowFitsTheDesktop()
{
    QFETCH(QRect, wanted);
    QFETCH(QMargins, frame);
    QFETCH(QSize, least);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QFETCH(bool, squeezed);
    // FitWindowToArea returns a position and size that keep the frame inside the area, together
    // with a flag for a result smaller than the least size.
    const TWindowFit fit = FitWindowToArea(wanted.topLeft(), wanted.size(), frame, least, area);
    QCOMPARE(QRect(fit.Pos, fit.Size), fitted);
    QCOMPARE(fit.Squeezed, squeezed);
    // The whole frame lies in the area.
    QVERIFY(area.contains(QRect(fit.Pos, fit.Size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()))));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
