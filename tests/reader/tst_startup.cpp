// Start-up and shutdown of the main window: the settings file missing, default, damaged or
// full, the display settings applied to the editor, the home document, reading at start-up,
// the close query, and the settings file written at exit.

#include "text/LqIniFile.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "editor/PlusMemoU.h"
#include "reader/ReaderSettings.h"
#include "MainFormTestAccess.h"
#include "ReaderTestEnv.h"
#include "TestVoicesSupport.h"
#include "ui/Application.h"
#include "FakeMessageService.h"
#include "ui/Menus.h"
#include "ui/Timer.h"

#include <QCloseEvent>
#include <QtTest>
#include <optional>

using namespace TestVoicesSupport;

namespace {

// Parses the bytes as settings-file text and reads them with the same ReadReaderSettings call the
// program uses, always passing the fixed 1000 and 800. The round-trip test runs both the file it
// wrote and the file the window left through this one reading, so the two sides are judged alike.
TReaderSettings settingsOf(const QByteArray &text)
{
    TLqIniFile ini;
    ini.SetText(QString::fromUtf8(text));
    return ReadReaderSettings(ini, 1000, 800);
}

// Every value the file holds, as text, for comparing two settings files.
QStringList valuesOf(const TReaderSettings &s)
{
    TLqIniFile ini;
    // Copies the settings so the caller's value stays untouched, and sets HistoryChanged so that
    // the history entries are part of the comparison too.
    TReaderSettings t = s;
    t.HistoryChanged = true;
    WriteReaderSettings(ini, t);
    // The writer leaves the title out, so it is added by hand here; this makes a changed title
    // show up as a difference between two lists.
    ini.WriteString(QStringLiteral("Program"), QStringLiteral("ProgramTitle"), s.ProgramTitle);
    QStringList out;
    // Each value becomes one "section/key=value" line, section by section. QStringList equality is
    // order-sensitive, but both lists are built by the same writer into an empty file, so the
    // order matches whenever the values do.
    for (const QString &sec : ini.ReadSections())
        for (const QString &key : ini.ReadSection(sec))
            out << sec + QLatin1Char('/') + key + QLatin1Char('=') + ini.ReadString(sec, key, QString());
    return out;
}

} // namespace

// Qt Test calls init before and cleanup after every test function and every data row. Each one
// therefore gets a fresh reader environment from SetUpReaderTest and is torn down by
// TearDownReaderTest.
class TestStartup : public QObject, protected TReaderTestEnv {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingFileWrittenAtExit();
    void defaultFileWrittenBackAlike();
    void settingsFileNotWritable();
    void placement_data();
    void placement();
    void damagedFile_data();
    void damagedFile();
    void failingStepDoesNotStopStartUp_data();
    void failingStepDoesNotStopStartUp();
    void everyKeyRoundTrips();
    void displaySettingsAppliedToEditor();
    void homeDocument_data();
    void homeDocument();
    void readOnStartup_data();
    void readOnStartup();
    void playAfterLoadingReadsTheFirstSentence_data();
    void playAfterLoadingReadsTheFirstSentence();
    void closeQuery_data();
    void closeQuery();
    void closeWhileReadingStops();
};

void TestStartup::init()
{
    SetUpReaderTest();
}

void TestStartup::cleanup()
{
    TearDownReaderTest();
}

void TestStartup::missingFileWrittenAtExit()
{
    // With no settings file to start from, every value checked below is the program's own default.
    QVERIFY(!QFileInfo::exists(FHome->SettingsFile()));
    {
        TfrmMain w;
        QVERIFY(Inside(w).FSettingsLoaded());
        QCOMPARE(w.windowTitle(), QStringLiteral("Loquaverse Plus 2003"));
        QCOMPARE(Inside(w).TimerParDelay()->Interval(), 300);
        QCOMPARE(Inside(w).TimerAppBarDelay()->Interval(), 250);
        QCOMPARE(Inside(w).FVersion(), QStringLiteral("2003.1.10"));
        QCOMPARE(Inside(w).FHistory()->size(), 5);
        QVERIFY(Inside(w).FPromptSave()); // a changed text is never dropped without a question
        QVERIFY(Inside(w).FReadDropText());
        QCOMPARE(Inside(w).FVoice()->GetScreenName(), QStringLiteral("Andrew"));
        QVERIFY(FBoxes->Shown.isEmpty());
    }
    // The file is read only after the block, once the window has been destroyed; that is when the
    // settings are written.
    TLqIniFile ini(FHome->SettingsFile());
    // The sections come in exactly this order. There is no History section, although the window
    // held five history entries, because the list was never changed.
    QCOMPARE(ini.ReadSections(), (QStringList{"Current", "Program", "FullScreen", "Display", "Startup", "Files"}));
    // A key that was absent at start stays absent after the write.
    QVERIFY(!ini.ValueExists(QStringLiteral("Current"), QStringLiteral("NoAutoHideMsg")));
    QCOMPARE(ini.ReadString(QStringLiteral("Program"), QStringLiteral("Version"), QString()), QStringLiteral("2003.1.10"));
    QCOMPARE(ini.ReadString(QStringLiteral("Files"), QStringLiteral("PromptSave"), QString()), QStringLiteral("1"));
    // The default window size is written back as a height of 525 and a width of 600.
    QCOMPARE(ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Height"), 0), 525);
    QCOMPARE(ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Width"), 0), 600);
}

void TestStartup::defaultFileWrittenBackAlike()
{
    {
        TfrmMain w;
    }
    // The first run starts with no file, so this is the default file as the program writes it.
    const QByteArray first = FHome->ReadSettings();
    QVERIFY(first.contains("[Files]"));
    // Nothing changed in the second run: the file is rewritten all the same, key for key.
    FHome->WriteSettings(first + "; a note\n");
    {
        TfrmMain w;
    }
    // The second file must be byte-for-byte the first: the appended comment line is not kept.
    QCOMPARE(FHome->ReadSettings(), first);
}

void TestStartup::settingsFileNotWritable()
{
    // A folder stands where the file should be: the start takes every default, the exit
    // reports that it cannot write the settings, and the window is destroyed all the same.
    QVERIFY(QDir().mkpath(FHome->SettingsFile()));
    {
        TfrmMain w;
        QVERIFY(Inside(w).FSettingsLoaded());
        QCOMPARE(Inside(w).TimerParDelay()->Interval(), 300);
        QVERIFY(FBoxes->Shown.isEmpty());
    }
    // Exactly one box appears, and only after the window is gone, since none had appeared inside
    // the block. The exit reports the failure without stopping the window's destruction.
    QCOMPARE(FBoxes->Shown.size(), 1);
    QVERIFY2(FBoxes->Shown[0].Text.contains(QLatin1String("lqPlus.ini")), qPrintable(FBoxes->Shown[0].Text));
    // The folder standing in the file's place is left as it was.
    QVERIFY(QFileInfo(FHome->SettingsFile()).isDir());
}

void TestStartup::placement_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("shown");     // the main block shows the window
    QTest::addColumn<bool>("minimized"); // minimized once the loop runs
    // State 2 and any negative State centre the window. State 0 uses Top and Left. State 1
    // minimizes it, or, with TrayIcon=1, leaves it unshown.
    QTest::newRow("centred") << QByteArray("[Startup]\nState=2\n[FullScreen]\nTop=7\nLeft=9\n") << true << true << false;
    QTest::newRow("negative state centres")
        << QByteArray("[Startup]\nState=-1\n[FullScreen]\nTop=7\nLeft=9\n") << true << true << false;
    QTest::newRow("last position") << QByteArray("[Startup]\nState=0\n[FullScreen]\nTop=7\nLeft=9\n") << false << true << false;
    QTest::newRow("minimized") << QByteArray("[Startup]\nState=1\n[FullScreen]\nTop=7\nLeft=9\n") << false << true << true;
    QTest::newRow("minimized into the tray")
        << QByteArray("[Startup]\nState=1\n[Display]\nTrayIcon=1\n[FullScreen]\nTop=7\nLeft=9\n") << false << false << false;
}

void TestStartup::placement()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, centred);
    QFETCH(bool, shown);
    QFETCH(bool, minimized);
    // The size keys go into a second FullScreen section, so the expected 400x300 and 9,7 show that
    // the keys of both sections are read.
    FHome->WriteSettings(settings + "[FullScreen]\nHeight=300\nWidth=400\n");
    TfrmMain w;
    // The window is registered as the application's main form and unregistered at the end, so no
    // later test finds a pointer to a destroyed window.
    Application().SetMainForm(&w);
    QCOMPARE(w.size(), QSize(400, 300));
    if (centred) {
        const QSize screen = w.screen()->geometry().size();
        // Integer halves of the free space: on a 1024x768 screen this is ((1024-400)/2,
        // (768-300)/2) = (312, 234).
        QCOMPARE(w.pos(), QPoint((screen.width() - 400) / 2, (screen.height() - 300) / 2));
    } else {
        QCOMPARE(w.pos(), QPoint(9, 7));
    }
    QCOMPARE(Inside(w).FShowMainForm(), shown);
    // The test shows the window only when the reader asks for it, doing the program's main block's
    // part.
    if (shown)
        w.show();
    // The minimized state is only checked after pending events have run, because it is judged once
    // the loop runs.
    QCoreApplication::processEvents();
    QCOMPARE(w.isMinimized(), minimized);
    Application().SetMainForm(nullptr);
}

void TestStartup::damagedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("boxes");
    // The explicit length of 26 is needed because the text holds NUL bytes; without it, QByteArray
    // would stop at the first one.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe[\x01\x02=\x03\n\xc3\x28[Current\nVoice=\xff\xfe", 26) << true << 0;
    QTest::newRow("values not numbers")
        << QByteArray("[Current]\nParDelay=fast\nVoice=x\n[FullScreen]\nHeight=tall\nHomeSize=-9\n") << true << 0;
    QTest::newRow("pause of zero") << QByteArray("[Current]\nParDelay=0\n") << true << 0;
    // A damaged value takes its default: the start goes on and the settings are saved.
    QTest::newRow("clipboard mode outside the menu")
        << QByteArray("; mine\n[Current]\nClipboardType=9\nVoice=1\n[Own]\nKey = kept\n") << true << 0;
    QTest::newRow("negative clipboard mode") << QByteArray("[Current]\nClipboardType=-1\n") << true << 0;
}

void TestStartup::damagedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loaded);
    QFETCH(int, boxes);
    FHome->WriteSettings(content);
    // A snapshot of the file before the start, for rows in which start-up fails on the file.
    TLqIniFile before(FHome->SettingsFile());
    {
        TfrmMain w;
        QCOMPARE(Inside(w).FSettingsLoaded(), loaded);
        QCOMPARE(FBoxes->Shown.size(), boxes);
        QVERIFY(!Inside(w).FLoading());
        // Whatever ParDelay holds (0, text, or nothing), the pause timer's interval stays at least
        // 1.
        QVERIFY(Inside(w).TimerParDelay()->Interval() >= 1);
        if (loaded)
            QCOMPARE(Inside(w).PlusMemo1()->font().pointSize(), 10);
    }
    TLqIniFile after(FHome->SettingsFile());
    if (loaded) {
        QVERIFY(after.ValueExists(QStringLiteral("Files"), QStringLiteral("PromptSave")));
        QVERIFY(after.ReadInteger(QStringLiteral("Current"), QStringLiteral("ParDelay"), 0) >= 1);
        // The fallback of -1 makes a missing key fail. Both 9 and -1 from the rows must come back
        // within 0 to 4.
        const int mode = after.ReadInteger(QStringLiteral("Current"), QStringLiteral("ClipboardType"), -1);
        QVERIFY(mode >= 0 && mode <= 4);
    } else {
        // Start-up failed on the file: it is written back as it was read.
        QCOMPARE(after.Text(), before.Text());
        QVERIFY(!FHome->ReadSettings().contains("mine"));
    }
}

// A step of the start-up that fails (here a reading that cannot start: no sound device) is
// reported, and the steps after it still run: the window takes its place and the settings are
// written at exit.
void TestStartup::failingStepDoesNotStopStartUp_data()
{
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<QByteArray>("settings");
    // Each row starts a reading that cannot open a sound device: by the command line, by
    // ReadOnStartup, or by the command line alongside a damaged clipboard mode.
    QTest::newRow("command-line reading") << QStringList{QStringLiteral("/TEXT=Hello there.")} << QByteArray();
    QTest::newRow("reading at start-up") << QStringList() << QByteArray("[Startup]\nHomeKind=1\nReadOnStartup=1\n");
    QTest::newRow("damaged clipboard mode and a command-line reading")
        << QStringList{QStringLiteral("/TEXT=Hello there.")} << QByteArray("[Current]\nClipboardType=7\n");
}

void TestStartup::failingStepDoesNotStopStartUp()
{
    QFETCH(QStringList, commandLine);
    QFETCH(QByteArray, settings);
    // The list is captured by value, so the stored lambda does not depend on the QFETCH local that
    // it copies.
    ReaderServices().CommandLine = [commandLine] { return commandLine; };
    FakeTTSEngine::Defaults().FailOpen = true;
    FHome->WriteDocument(QStringLiteral("HomeStart.txt"), "Home text.");
    FHome->WriteSettings(settings + "[Startup]\nState=0\n[FullScreen]\nHeight=300\nWidth=400\nTop=7\nLeft=9\n"
                                    "[Files]\nPromptSave=1\n");
    {
        TfrmMain w;
        // Each row gives exactly one box, an error for the reading. The damaged clipboard mode
        // adds none of its own.
        QCOMPARE(FBoxes->Shown.size(), 1);
        QCOMPARE(FBoxes->Shown[0].Type, mtError);
        QVERIFY(!Inside(w).FSpeaking());
        QVERIFY(Inside(w).FSettingsLoaded());
        QVERIFY(!Inside(w).FLoading());
        QCOMPARE(w.size(), QSize(400, 300));
        QCOMPARE(w.pos(), QPoint(9, 7));
        QVERIFY(Inside(w).FPromptSave());
        // Marked unmodified so the close asks no save question. The move to 11,13 is what the exit
        // must then write.
        Inside(w).PlusMemo1()->SetModified(false);
        w.move(11, 13);
    }
    // Cleared once the window is gone, so the tests after this one open their engines normally.
    FakeTTSEngine::Defaults().FailOpen = false;
    TLqIniFile after(FHome->SettingsFile());
    QCOMPARE(after.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Left"), 0), 11);
    QCOMPARE(after.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Top"), 0), 13);
    // The damaged mode 7 is written back as 0.
    QCOMPARE(after.ReadInteger(QStringLiteral("Current"), QStringLiteral("ClipboardType"), -1), 0);
}

void TestStartup::everyKeyRoundTrips()
{
    // ParDelay and AppbarDelay use hex forms. 0x1F4 is 500, the interval checked below, and $64 is
    // 100.
    const QByteArray full =
        "[Program]\nProgramTitle=Reader of Mine\n"
        "[Current]\nLanguageUI=0\nLanguageVoice=2\nVoice=0\nParDelay=0x1F4\nAppbarDelay=$64\n"
        "ReadDropText=0\nNoAutoHideMsg=1\nClipboardType=3\n"
        "[Display]\nCustomPron=2\nTrayIcon=2\nBackgroundColor=8421504\nDockHeight=120\nDockHide=0\nDocked=1\n"
        "[FullScreen]\nHomeBackground=16777215\nHomeText=128\nHomeFont=DejaVu Serif\nHomeSize=14\n"
        "Links=255\nUrls=65280\nSpokenWord=16776960\nStayOnTop=1\nHeight=480\nWidth=720\nTop=40\nLeft=30\n"
        "LargeButtons=1\n"
        "[Startup]\nHomeKind=0\nHomeFile=/no/such/file.txt\nHomeInternet=http://example.org/\n"
        "ReadOnStartup=1\nState=0\nFaceCount=17\n"
        "[Files]\nPromptSave=1\n"
        "[History]\n0=/a.txt\n1=/b.lqps\n2=\n3=/d.txt\n4=\n";
    FHome->WriteSettings(full);
    {
        TfrmMain w;
        QVERIFY(Inside(w).FSettingsLoaded());
        QCOMPARE(w.windowTitle(), QStringLiteral("Reader of Mine"));
        // LanguageVoice=2 with Voice=0 selects the voice whose screen name is Claire.
        QCOMPARE(Inside(w).FVoice()->GetScreenName(), QStringLiteral("Claire"));
        QCOMPARE(Inside(w).TimerParDelay()->Interval(), 500);
        // State 0 with Docked: the window docks at start-up, the floating bounds are the file's.
        QVERIFY(w.IsDocked());
        QCOMPARE(w.FloatBounds(), QRect(30, 40, 720, 480));
        Inside(w).FHistoryChanged() = true; // the list is written only when it changed
    }
    // The comparison is of read values, not text, so the hex forms in the source count as equal to
    // whatever form the writer uses.
    const TReaderSettings want = settingsOf(full);
    const TReaderSettings got = settingsOf(FHome->ReadSettings());
    QCOMPARE(valuesOf(got), valuesOf(want));
    // The title is never written; the one set by hand stays in the file.
    QVERIFY(FHome->ReadSettings().contains("ProgramTitle=Reader of Mine"));
    // TrayIcon=2 comes back as 1. The comparison above still passes, so reading the source turns
    // the 2 into 1 as well.
    QVERIFY(FHome->ReadSettings().contains("TrayIcon=1\n"));
}

void TestStartup::displaySettingsAppliedToEditor()
{
    FHome->WriteSettings("[FullScreen]\nHomeBackground=255\nHomeText=16711680\nHomeFont=DejaVu Serif\n"
                         "HomeSize=15\nUrls=65280\n[Display]\nBackgroundColor=65535\n");
    TfrmMain w;
    // Colours are stored as integers with red in the low byte. 255 is red, 16711680 (0xFF0000) is
    // blue, 65280 (0x00FF00) is green, and 65535 (0x00FFFF) is the yellow (255,255,0) of the
    // panel.
    QCOMPARE(Inside(w).PlusMemo1()->GetBackColor(), QColor(255, 0, 0));
    QCOMPARE(Inside(w).PlusMemo1()->GetFontColor(), QColor(0, 0, 255));
    QCOMPARE(Inside(w).PlusMemo1()->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(Inside(w).PlusMemo1()->font().pointSize(), 15);
    QCOMPARE(Inside(w).PlusMemo1()->UrlHighlighter().WebURL, QColor(0, 255, 0));
    // The font-size scroller follows the loaded size of 15.
    QCOMPARE(Inside(w).sclFont()->Position(), 15);
    QCOMPARE(Inside(w).pnlVCRControls()->palette().color(QPalette::Window), QColor(255, 255, 0));
    // The panel colour is also kept as the raw number from the file.
    QCOMPARE(Inside(w).FPanelColor(), 65535u);
    QVERIFY(!Inside(w).FLoading());

    // A style change shows at once but is not stored.
    Inside(w).FDisplay().Font.setItalic(true);
    w.ApplyDisplaySettings();
    QVERIFY(Inside(w).PlusMemo1()->font().italic());
}

void TestStartup::homeDocument_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inHistory");
    // HomeKind 1 loads HomeStart.txt and puts it in the history. HomeKind 2 loads the named file,
    // and a missing one gives an error line in the editor but no box. An unknown kind such as 7
    // leaves the editor empty.
    QTest::newRow("home text") << QByteArray("[Startup]\nHomeKind=1\n") << "Home sweet home." << true;
    QTest::newRow("missing home file")
        << QByteArray("[Startup]\nHomeKind=2\nHomeFile=/no/such/home.txt\n") << "Error loading /no/such/home.txt" << false;
    QTest::newRow("no home document") << QByteArray("[Startup]\nHomeKind=7\n") << "" << false;
}

void TestStartup::homeDocument()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, text);
    QFETCH(bool, inHistory);
    FHome->WriteDocument(QStringLiteral("HomeStart.txt"), "Home sweet home.");
    FHome->WriteSettings(settings);
    TfrmMain w;
    QCOMPARE(Inside(w).PlusMemo1()->GetText(), text);
    // A text loaded at start-up counts as unmodified, so closing the window asks nothing.
    QVERIFY(!Inside(w).PlusMemo1()->GetModified());
    // Only the home text's path must be the first history entry; the other rows must not put it
    // there.
    QCOMPARE(Inside(w).FHistory()->value(0) == FHome->Folder().DocDir() + QStringLiteral("HomeStart.txt"), inHistory);
    QVERIFY(FBoxes->Shown.isEmpty());
}

void TestStartup::readOnStartup_data()
{
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<bool>("reads");
    // Any command-line parameter, even one that only sets the state, keeps the home text from
    // being read at start-up.
    QTest::newRow("no parameters") << QStringList() << true;
    QTest::newRow("with parameters") << QStringList{QStringLiteral("/STATE=2")} << false;
}

void TestStartup::readOnStartup()
{
    QFETCH(QStringList, commandLine);
    QFETCH(bool, reads);
    ReaderServices().CommandLine = [commandLine] { return commandLine; };
    FHome->WriteDocument(QStringLiteral("HomeStart.txt"), "Hello there. Second sentence.");
    FHome->WriteSettings("[Startup]\nHomeKind=1\nReadOnStartup=1\n");
    TfrmMain w;
    QCOMPARE(Inside(w).FSpeaking(), reads);
    QCOMPARE(Inside(w).sbtnVCRPlayBegin()->Down(), reads);
    if (reads) {
        // The engine created last is the one the window's reading uses.
        FakeTTSEngine *fake = FakeTTSEngine::Last();
        QVERIFY(fake && !fake->SpokenTexts.empty());
        QCOMPARE(fake->SpokenTexts[0].Text.trimmed(), QStringLiteral("Hello there."));
        QTRY_VERIFY_WITH_TIMEOUT(!Inside(w).FSpeaking(), 10000);
        // Once the reading has ended, exactly two texts were spoken, one per sentence of the home
        // text.
        QCOMPARE(fake->SpokenTexts.size(), size_t(2));
    }
}

// However a document becomes the text, Play then reads it from its first sentence: loading
// leaves the caret at the start, not where the text's loading ended.
void TestStartup::playAfterLoadingReadsTheFirstSentence_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("Open") << "open";
    QTest::newRow("recent document") << "recent";
    QTest::newRow("home document at start-up") << "home";
    QTest::newRow("hand-over from a second start") << "handover";
}

void TestStartup::playAfterLoadingReadsTheFirstSentence()
{
    QFETCH(QString, path);
    FakeTTSEngine::Defaults().Manual = true;
    const QString doc = FHome->Folder().DocDir() + QStringLiteral("Loaded.txt");
    FHome->WriteDocument(QStringLiteral("Loaded.txt"),
                         "The first sentence. The second sentence.\r\nA later paragraph. The last sentence.");
    // The home row replaces the settings so that HomeKind=2 names the document. The recent row
    // keeps HomeKind=0 and adds the document as history entry 0.
    QByteArray settings = "[Startup]\nHomeKind=0\n";
    if (path == QLatin1String("home"))
        settings = "[Startup]\nHomeKind=2\nHomeFile=" + doc.toUtf8() + "\n";
    else if (path == QLatin1String("recent"))
        settings += "[History]\n0=" + doc.toUtf8() + "\n";
    FHome->WriteSettings(settings);
    // Capturing by reference is sound here because doc lives until the end of this function, past
    // the window.
    ReaderServices().OpenDialog = [&](QWidget *, const QString &, const QString &) { return doc; };
    TfrmMain w;
    FakeTTSEngine *fake = FakeTTSEngine::Last();
    QVERIFY(fake);
    if (path == QLatin1String("open")) {
        w.Open1Click(Inside(w).Open1());
    } else if (path == QLatin1String("recent")) {
        w.File1Click(Inside(w).mnuFile()); // the menu opens: its recent item is made
        TMenuItem *item =
            Inside(w).mnuFile()->Items(Inside(w).mnuFile()->IndexOf(Inside(w).mnuFileHistoryStart()) + 1);
        QVERIFY(item != Inside(w).mnuFileHistoryStop());
        item->Click();
    } else if (path == QLatin1String("handover")) {
        // The hand-over reads the document at once; stopped before its first word.
        w.OneInstanceHandOver({doc}, QString());
        QVERIFY(Inside(w).FSpeaking());
        w.btnResetClick(Inside(w).sbtnVCRStop());
        QVERIFY(!Inside(w).FSpeaking());
    }
    QCOMPARE(Inside(w).FCurrentFile(), doc);
    // The count is taken before Play, so the checks below cover only the text that Play speaks.
    const size_t before = fake->SpokenTexts.size();
    Inside(w).sbtnVCRPlay()->SetDown(true);
    w.btnPlayClick(Inside(w).sbtnVCRPlay());
    QVERIFY(Inside(w).FSpeaking());
    QCOMPARE(fake->SpokenTexts.size(), before + 1);
    // Exactly one new text is spoken, and it is the first sentence, not the later paragraph.
    QCOMPARE(fake->SpokenTexts.back().Text.trimmed(), QStringLiteral("The first sentence."));
    w.btnResetClick(Inside(w).sbtnVCRStop());
    QVERIFY(FBoxes->Shown.isEmpty());
}

void TestStartup::closeQuery_data()
{
    // The rows cover: prompt off, prompt on by default with no key, an unmodified text, and each
    // answer to the box (Cancel, No, Yes). The Yes answer appears both with a chosen file and with
    // a cancelled save dialog.
    QTest::addColumn<QByteArray>("promptSave"); // the settings file's value; empty: no such key
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("dialogChooses");
    QTest::addColumn<bool>("canClose");
    QTest::addColumn<int>("boxes");
    QTest::newRow("prompt off") << QByteArray("0") << true << int(mrYes) << true << true << 0;
    // With no PromptSave key, the question is asked all the same; answering Cancel keeps the
    // window open.
    QTest::newRow("prompt on by default") << QByteArray() << true << int(mrCancel) << true << false << 1;
    QTest::newRow("not modified") << QByteArray("1") << false << int(mrYes) << true << true << 0;
    QTest::newRow("cancel") << QByteArray("1") << true << int(mrCancel) << true << false << 1;
    QTest::newRow("no") << QByteArray("1") << true << int(mrNo) << true << true << 1;
    QTest::newRow("yes, saved") << QByteArray("1") << true << int(mrYes) << true << true << 1;
    // Yes followed by a cancelled save dialog keeps the window open and writes nothing.
    QTest::newRow("yes, dialog cancelled") << QByteArray("1") << true << int(mrYes) << false << false << 1;
}

void TestStartup::closeQuery()
{
    QFETCH(QByteArray, promptSave);
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, dialogChooses);
    QFETCH(bool, canClose);
    QFETCH(int, boxes);
    const QString target = FHome->Path() + QStringLiteral("saved.txt");
    ReaderServices().SaveDialog = [&](QWidget *, const QString &, const QString &) {
        // An empty path stands for a save dialog the user cancelled.
        return dialogChooses ? target : QString();
    };
    // The default row writes a file with no Files section, so PromptSave takes its default.
    FHome->WriteSettings(promptSave.isEmpty() ? QByteArray("[Startup]\nHomeKind=0\n")
                                              : "[Files]\nPromptSave=" + promptSave + "\n");
    TfrmMain w;
    Inside(w).PlusMemo1()->SetText(QStringLiteral("First line\nSecond line"));
    Inside(w).PlusMemo1()->SetModified(modified);
    // The queued answer is used by the save question, if one is shown.
    FBoxes->Answers << answer;
    bool CanClose = false;
    w.FormCloseQuery(&w, CanClose);
    QCOMPARE(CanClose, canClose);
    QCOMPARE(FBoxes->Shown.size(), boxes);
    if (boxes)
        QCOMPARE(FBoxes->Shown[0].Text, QStringLiteral("Save changes before closing?"));
    const bool saved = QFileInfo::exists(target);
    // A file is written only when the box was shown, answered Yes, and the dialog chose a path.
    QCOMPARE(saved, answer == mrYes && dialogChooses && boxes == 1);
    if (saved) {
        // The editor's line break is saved as CR LF, and the text then counts as unmodified.
        QCOMPARE(TTestHome::read(target), QByteArray("First line\r\nSecond line"));
        QVERIFY(!Inside(w).PlusMemo1()->GetModified());
    }
}

void TestStartup::closeWhileReadingStops()
{
    FakeTTSEngine::Defaults().Manual = true;
    TfrmMain w;
    Inside(w).PlusMemo1()->SetText(QStringLiteral("One sentence. Another one."));
    // An unmodified text means no save question, so the close query's only task is to stop the
    // reading.
    Inside(w).PlusMemo1()->SetModified(false); // as loaded: no save question
    Inside(w).sbtnVCRPlay()->SetDown(true);
    w.btnPlayClick(Inside(w).sbtnVCRPlay());
    QVERIFY(Inside(w).FSpeaking());
    bool CanClose = false;
    // The close query itself ends the reading before the window goes.
    w.FormCloseQuery(&w, CanClose);
    QVERIFY(CanClose);
    QVERIFY(!Inside(w).FSpeaking());
}

// QTEST_MAIN creates a full application object, which the widgets built here need.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
