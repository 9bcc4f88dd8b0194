// The two editions side by side. This file is built twice: reader_edition on the Plus edition's
// window code (lq_reader) and reader_edition_basic on the basic edition's (lq_reader_basic); each
// case names what each edition does, and the build picks the column (offscreen, fake engine,
// fake clipboard and message boxes).

#include "FakeClipboard.h"
#include "FakeMessageService.h"
#include "FakeTTSEngine.h"
#include "reader/FindDialogU.h"
#include "tray/CoolTrayIcon.h"
#include "controls/GlideScroller.h"
#include "MainFormTestAccess.h"
#include "ReaderTestEnv.h"
#include "TestVoicesSupport.h"
#include "clipboard/ClipboardWatcher.h"
#include "editor/PlusMemoU.h"
#include "language/LQNPLang.h"
#include "language/pmUSentences.h"
#include "reader/Edition.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "reader/options/OptionsPageAppearance.h"
#include "reader/options/OptionsPageBehavior.h"
#include "reader/options/OptionsPagePronunciations.h"
#include "reader/options/OptionsPageVision.h"
#include "reader/options/OptionsPageVoiceGeneral.h"
#include "shell/Registry.h"
#include "speech/TTS.h"
#include "text/LqIniFile.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/MessageService.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/stat.h>

using namespace TestVoicesSupport;

namespace {

// Picks the Plus or the basic column by the build's BasicEdition constant. Both arguments are
// evaluated in every build, so each expression must be valid in both. For example, byEdition(525,
// 500) is 500 in the basic build and 525 in the Plus build.
template <class T>
T byEdition(T plus, T basic)
{
    return BasicEdition ? basic : plus;
}

// Five rounds of event processing rather than one. Events that handlers post during an earlier
// round, such as deferred layouts or queued signals, get handled in a later round before the test
// reads the window.
void pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The floating window's controls as the user sees them: each one's place, and whether it shows.
QStringList floatingLayout(const TfrmMain &w)
{
    // The first line records the window size and the menu bar height. Each named control then adds
    // "name x,y wxh", with " hidden" appended when it would not show. Comparing two such lists
    // catches any control that moved, resized or changed visibility between two moments.
    QStringList out;
    out << QStringLiteral("window %1x%2, menu bar %3 high").arg(w.width()).arg(w.height()).arg(w.menuBar()->height());
    for (const char *name : {"pnlVCRControls", "panSliderFace", "panBottom", "sbtnVCRPlay", "sbtnVCRPause", "sbtnVCRStop",
                             "sbtnVCRFastForward", "sbtnVCRFastBackward", "sbtnVCRPlaySelection", "sbtnVCRPastePlay",
                             "sbtnVCRPlayBegin", "cbClipboard", "btnDock", "sclSpeed", "lblSpeed", "sclFont", "lblFontSize",
                             "panFace", "KITTScanner1", "btnPreviousFace", "btnNextFace", "imFlag", "lblSpeaker1",
                             "lblSpeaker2"}) {
        // findChild searches the whole tree by object name. A control that is not found is
        // recorded as "missing" instead of failing here, so the list comparison still shows which
        // one it was.
        const QWidget *c = w.findChild<QWidget *>(QLatin1String(name));
        if (!c) {
            out << QStringLiteral("%1 missing").arg(QLatin1String(name));
            continue;
        }
        const QRect r = c->geometry();
        out << QStringLiteral("%1 %2,%3 %4x%5%6")
                   .arg(QLatin1String(name))
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(c->isVisibleTo(&w) ? QString() : QStringLiteral(" hidden"));
    }
    return out;
}

// The dynamic_cast yields null when the window's engine is not the fake one. Callers that need
// SpokenTexts or ResetCount depend on the fake engine being installed.
FakeTTSEngine *engineOf(TfrmMain &w)
{
    return dynamic_cast<FakeTTSEngine *>(Inside(w).TTS1()->Engine());
}

// Returns the first spoken text, trimmed, or an empty string when there is no fake engine or
// nothing was spoken. In those cases a comparison fails with a readable value rather than reaching
// into an empty list.
QString firstSpoken(TfrmMain &w)
{
    FakeTTSEngine *e = engineOf(w);
    return e && !e->SpokenTexts.empty() ? e->SpokenTexts.front().Text.trimmed() : QString();
}

// Engine modes 1 to 3 with their makers: the test says which are AT&T's and which are installed.
void setModes(const QList<std::pair<int, bool>> &modes)
{
    // Builds one mode entry per pair. modeId(n) gives the id, the name is "Test voice n", and the
    // flag picks one of two maker names. The voice tests below rely on that maker name to decide
    // which voices the basic edition refuses.
    std::vector<TTSModeInfo> list;
    for (const auto &[n, att] : modes) {
        TTSModeInfo m;
        m.ModeID = modeId(n);
        m.ModeName = QStringLiteral("Test voice %1").arg(n);
        m.MfgName = att ? QStringLiteral("AT&T Labs") : QStringLiteral("Tests");
        list.push_back(m);
    }
    // The factory lambda holds its own copy of the list, so every enumeration made after this
    // function returns sees the same modes. A mode number left out of the pairs, like 2 in
    // {{1,true},{3,true}}, is simply not installed.
    SetTTSEnumFactory([list] { return std::make_unique<TListEnum>(list); });
}

// Empty when no voice is current, which is what a start-up with only refused voices leaves behind
// in the basic edition.
QString voiceName(TfrmMain &w)
{
    TLQNPVoice *v = Inside(w).FVoice();
    return v ? v->GetScreenName() : QString();
}

} // namespace

// Each test builds its own TfrmMain against the home, settings file and fake message boxes that
// TReaderTestEnv prepares in init() and removes in cleanup(). The QPointer turns null once the
// fake clipboard is deleted along with the window that owns it, so a stale window's clipboard is
// never reached.
class TestEdition : public QObject, protected TReaderTestEnv {
    Q_OBJECT

    QPointer<TFakeClipboard> FClip;
    // Removed with its contents when the test object is destroyed at the end of the program.
    QTemporaryDir FXdg;
    TReaderServicesScope FTestServices; // the services this test program changes, put back at its end

    // Writes the document through the test home and returns the document folder's path joined to
    // the name, which is the path the window is given to open.
    QString writeDocument(const QString &name, const QByteArray &bytes)
    {
        FHome->WriteDocument(name, bytes);
        return FHome->Folder().DocDir() + name;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titles_data();
    void titles();
    void settingsKeys_data();
    void settingsKeys();
    void startupControls_data();
    void startupControls();
    void textsAfterLanguageSwitch();
    void keys_data();
    void keys();
    void trayMenu();
    void docking();
    void playReadsFromTheTop_data();
    void playReadsFromTheTop();
    void excludeCharacters();
    void clipboard_data();
    void clipboard();
    void clipboardOntoAFullText();
    void commandLine();
    void textLimit_data();
    void textLimit();
    void undoAfterCut_data();
    void undoAfterCut();
    void documentCutOnLoading_data();
    void documentCutOnLoading();
    void optionsPages_data();
    void optionsPages();
    void refusedVoiceAtStartUp_data();
    void refusedVoiceAtStartUp();
    void nextAndPreviousSkipRefusedVoices();
    void refusedVoiceIsNotSelected();
};

// Runs once before all tests, so the environment variables and the clipboard factory set here hold
// for every row.
void TestEdition::initTestCase()
{
    // Nothing below can work without the temporary folder, so its creation is checked first.
    QVERIFY(FXdg.isValid());
    // Private runtime and data folders: the association and the instance socket of this test.
    QDir(FXdg.path()).mkpath(QStringLiteral("runtime"));
    ::chmod(QFile::encodeName(FXdg.filePath("runtime")).constData(), 0700);
    // The XDG base directory rules want the runtime folder private to its owner, so mode 0700 is
    // set before it is announced. Both variables point into the temporary folder, which keeps the
    // desktop association file and the single-instance socket away from the user's own.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FXdg.filePath("runtime")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(FXdg.filePath("data")));
    // Every window built later gets a fresh fake clipboard parented to it. FClip always tracks the
    // most recent one, which is the current test's window.
    ReaderServices().Clipboard = [this](QObject *owner) -> TClipboardWatcher * {
        FClip = new TFakeClipboard(owner);
        return FClip.data();
    };
}

// Runs before every test function and every data row, so each starts from a fresh reader
// environment.
void TestEdition::init()
{
    SetUpReaderTest();
    // Set after SetUpReaderTest, so every test starts with this engine default in place.
    FakeTTSEngine::Defaults().Manual = true;
}

void TestEdition::cleanup()
{
    // QtTest calls cleanup even after a failed check, so the environment is torn down whichever
    // way a row ends.
    TearDownReaderTest();
}

// ---- Titles ------------------------------------------------------------------------------------

void TestEdition::titles_data()
{
    // "what" names where the title is read. The two other columns give the expected text per
    // edition.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("plus");
    QTest::addColumn<QString>("basic");
    // Each row reads the same program name from a different place, and each expects the edition's
    // own name.
    QTest::newRow("window caption") << "caption"
                                    << "Loquaverse Plus 2003"
                                    << "Loquaverse 2003";
    QTest::newRow("application title") << "title"
                                       << "Loquaverse Plus 2003"
                                       << "Loquaverse 2003";
    QTest::newRow("Name written at exit") << "name"
                                          << "Loquaverse Plus 2003"
                                          << "Loquaverse 2003";
    QTest::newRow("tray hint") << "hint"
                               << "Loquaverse Plus 2003 - Right click for options"
                               << "Loquaverse 2003 - Right click for options";
    QTest::newRow("association's program") << "association"
                                           << "LoquaversePlus2003"
                                           << "Loquaverse2003";
}

// The window lives only inside the inner block. Its destructor runs before the "name" row reads
// the settings file, because that value is written at exit.
void TestEdition::titles()
{
    QFETCH(QString, what);
    QFETCH(QString, plus);
    QFETCH(QString, basic);
    // The entry path is known before the window exists, so a foreign entry can be planted before
    // start-up.
    const QString entry = TRegistry::DocumentEntryPath();
    if (what == QLatin1String("association")) {
        // An existing entry that names another program is taken over by the edition started.
        TTestHome::write(entry, "[Desktop Entry]\nType=Application\nName=Loquaverse\nExec=/elsewhere/Reader %f\n");
        ReaderServices().IsProgramRun = [] { return true; };
    } else if (what == QLatin1String("balloon")) {
        FHome->WriteSettings("[Display]\nTrayIcon=1\n");
    }
    QString actual;
    {
        TfrmMain w;
        if (what == QLatin1String("caption"))
            actual = w.windowTitle();
        else if (what == QLatin1String("title"))
            actual = Application().Title();
        else if (what == QLatin1String("hint"))
            actual = Inside(w).FTrayHint();
        else if (what == QLatin1String("balloon")) {
            // The fake tray backend logs each call as text. Only "ShowMessage ..." calls count,
            // and exactly one is expected.
            const QStringList shown = TFakeTrayBackend::Of(Inside(w).CoolTrayIcon1())->Calls.filter(QStringLiteral("ShowMessage "));
            QCOMPARE(shown.size(), 1);
            // The title is the text after "ShowMessage " (12 characters) up to the first '|'. For
            // example, "ShowMessage Title|Body" gives "Title".
            actual = shown.first().section(u'|', 0, 0).mid(int(qstrlen("ShowMessage ")));
        }
    }
    if (what == QLatin1String("name")) {
        actual = TLqIniFile(FHome->SettingsFile()).ReadString(QStringLiteral("Program"), QStringLiteral("Name"), QString());
    } else if (what == QLatin1String("association")) {
        // Takes the text after the first "Exec=" up to the end of that line.
        const QString exec = QString::fromUtf8(TTestHome::read(entry)).section(QStringLiteral("Exec="), 1).section(u'\n', 0, 0);
        // The entry is removed before the comparison, so a failing row still leaves no association
        // behind for later tests.
        QFile::remove(entry);
        // The expected command is built the same way for both editions, from the test binary's
        // folder and the edition's program name. The return skips the common comparison at the
        // end.
        QCOMPARE(exec, DocumentOpenCommand(QCoreApplication::applicationDirPath() + u'/' + byEdition(plus, basic)));
        return;
    }
    QCOMPARE(actual, byEdition(plus, basic));
}

// ---- Settings ----------------------------------------------------------------------------------

void TestEdition::settingsKeys_data()
{
    // "settings" is written before the window starts; an empty value means the defaults. "what"
    // names either a value the window read or a key found in the file after it closed.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("plus");
    QTest::addColumn<int>("basic");
    // One settings text for all the dock rows. The Plus edition reads these keys, while the basic
    // edition's expected values ignore them.
    const QByteArray dock = "[Startup]\nState=0\n[Display]\nDocked=1\nDockHeight=222\nDockHide=0\n"
                            "[FullScreen]\nLargeButtons=1\n";
    // With no settings at all, the window takes the edition's default height.
    QTest::newRow("default height") << QByteArray() << "height" << 525 << 500;
    QTest::newRow("default height written") << QByteArray() << "written Height" << 525 << 500;
    QTest::newRow("DockHeight read") << dock << "FDockHeight" << 222 << 0;
    QTest::newRow("DockHide read") << dock << "auto-hide box" << 0 << 1;
    QTest::newRow("Docked read") << dock << "docked" << 1 << 0;
    QTest::newRow("LargeButtons read") << dock << "FLargeButtons" << 1 << 0;
    // Counts how many of the three dock keys the closed window wrote: 3 for Plus, 0 for basic.
    QTest::newRow("dock keys written") << QByteArray() << "dock keys in file" << 3 << 0;
    // Keys the basic edition does not use are still left untouched in the file: 222 stays 222 in
    // both.
    QTest::newRow("DockHeight left as it was") << dock << "written DockHeight" << 222 << 222;
    QTest::newRow("DockHide left as it was") << dock << "written DockHide" << 0 << 0;
    // Read as 1 by Plus. The basic edition writes 0 even though the file said 1.
    QTest::newRow("LargeButtons written off") << dock << "written LargeButtons" << 1 << 0;
}

void TestEdition::settingsKeys()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, what);
    QFETCH(int, plus);
    QFETCH(int, basic);
    if (!settings.isEmpty())
        FHome->WriteSettings(settings);
    // Starts at -1, so a "what" that no branch handles fails the comparison instead of matching a
    // real value.
    int actual = -1;
    {
        // As in titles(), the window is destroyed at the end of the block, so the "written" rows
        // read the file it saved on closing.
        TfrmMain w;
        // Checks that the settings were loaded before any value read from them is trusted.
        QVERIFY(Inside(w).FSettingsLoaded());
        if (what == QLatin1String("height"))
            actual = w.height();
        else if (what == QLatin1String("FDockHeight"))
            actual = Inside(w).FDockHeight();
        else if (what == QLatin1String("auto-hide box"))
            actual = Inside(w).cbAutoHide()->isChecked();
        else if (what == QLatin1String("docked"))
            actual = w.CurrentSettings().Docked;
        else if (what == QLatin1String("FLargeButtons"))
            actual = Inside(w).FLargeButtons();
    }
    // Opened only after the window is gone, so the saved keys are on disk.
    const TLqIniFile ini(FHome->SettingsFile());
    const QString display = QStringLiteral("Display"), full = QStringLiteral("FullScreen");
    // Each ValueExists is a bool, and the sum counts the keys present. For example, Docked,
    // DockHeight and DockHide all written gives 1+1+1 = 3.
    if (what == QLatin1String("dock keys in file"))
        actual = int(ini.ValueExists(display, QStringLiteral("Docked"))) + ini.ValueExists(display, QStringLiteral("DockHeight"))
                 + ini.ValueExists(display, QStringLiteral("DockHide"));
    else if (what == QLatin1String("written DockHeight"))
        actual = ini.ReadInteger(display, QStringLiteral("DockHeight"), -1);
    else if (what == QLatin1String("written DockHide"))
        actual = ini.ReadInteger(display, QStringLiteral("DockHide"), -1);
    else if (what == QLatin1String("written LargeButtons"))
        actual = ini.ReadInteger(full, QStringLiteral("LargeButtons"), -1);
    else if (what == QLatin1String("written Height"))
        actual = ini.ReadInteger(full, QStringLiteral("Height"), -1);
    // The expected value comes from the column of the edition this binary was built for.
    QCOMPARE(actual, byEdition(plus, basic));
}

// ---- The window at start-up --------------------------------------------------------------------

void TestEdition::startupControls_data()
{
    // QVariant columns let one table carry bools, ints, strings and sizes. The row's property
    // decides which kind is read.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("plus");
    QTest::addColumn<QVariant>("basic");
    // Each row is named "control property", for example "sclSpeed top".
    auto row = [](const char *name, const char *property, const QVariant &plus, const QVariant &basic) {
        QTest::addRow("%s %s", name, property) << name << property << plus << basic;
    };
    row("mnuHelpUpgrade", "item visible", false, true);
    for (const char *b : {"sbtnVCRFastForward", "sbtnVCRFastBackward", "sbtnVCRPlayBegin", "sbtnVCRPastePlay"})
        row(b, "hidden", false, true);
    row("sbtnVCRPlay", "hidden", false, false);
    // The basic edition places this button 104 pixels higher (257 against 153), the same place the
    // docking test expects after undocking.
    row("sbtnVCRPlaySelection", "top", 257, 153);
    for (const char *item : {"mainPlayfrombeginning", "mainFastforward", "mainFastbackward", "mainPasteandPlay"})
        row(item, "item visible", true, false);
    row("mainPlaySelection", "item visible", true, true);
    for (const char *item : {"mnuTKPlayBegin", "mnuTKPastePlay", "mnuTKFF", "mnuTKFB"})
        row(item, "item visible", true, false);
    for (const char *item : {"mnuTKPlay", "mnuTKPause", "mnuTKStop", "mnuTKPlaySelection"})
        row(item, "item visible", true, true);
    row("mnuTKPlay", "caption", "&Play    [Ctrl-Space]", "Play");
    row("mnuTKPause", "caption", "P&ause [Ctrl-Space]", "Pause");
    row("mainPlay", "caption", "&Play    [Ctrl-Space]", "Play");
    row("mainPause", "caption", "P&ause [Ctrl-Space]", "Pause");
    row("sclSpeed", "hint", "Speed", "");
    // The Plus hint names the font size keys, which the basic edition does not have.
    row("sclFont", "hint", "<b>Font size</b><br>Smaller: Ctrl + comma (,)<br>Larger: Ctrl + full stop (.)", "");
    row("sbtnVCRPlay", "hint", "Play from the caret", "");
    row("sbtnVCRPause", "hint", "Pause or resume", "");
    row("sbtnVCRStop", "hint", "Stop reading", "Stop reading");
    row("panBottom", "hidden", false, true);
    row("StatusBar1", "shown", true, false);
    row("StatusPanel0", "text", "", "Loquaverse 2003");
    // QWIDGETSIZE_MAX in both directions means no limit for Plus. The basic window is held to
    // 640x540.
    row("TfrmMain", "maximum size", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), QSize(640, 540));
    row("TfrmMain", "maximize box", true, false);
    row("TfrmMain", "minimize box", true, true);
    row("TfrmMain", "close box", true, true);
    row("btnDock", "hidden", false, true);
    row("mnuDock", "item visible", true, false);
    row("mnuDock", "shortcut", "Ctrl+Alt+D", "Ctrl+Alt+D");
    // Up by 23 pixels into the Dock button's room.
    const std::pair<const char *, int> moved[] = {
        {"sclSpeed", 33}, {"lblSpeed", 130}, {"sclFont", 152}, {"lblFontSize", 245}, {"panFace", 283}, {"KITTScanner1", 323}, {"btnPreviousFace", 337}, {"btnNextFace", 337}, {"imFlag", 385}, {"lblSpeaker1", 357}, {"lblSpeaker2", 370}};
    // Structured binding over the fixed array adds one "top" row per control.
    for (const auto &[name, top] : moved)
        row(name, "top", top, top - 23);
    // The undock button stays at 3 in both editions.
    row("btnUndock", "top", 3, 3);
}

// One window per row, shown, so visibility, geometry and window flags reflect a real start-up.
void TestEdition::startupControls()
{
    QFETCH(QString, name);
    QFETCH(QString, property);
    QFETCH(QVariant, plus);
    QFETCH(QVariant, basic);
    TfrmMain w;
    w.show();
    QVERIFY(Inside(w).FSettingsLoaded());
    // "TfrmMain" stands for the window itself. Other names are searched as child widgets, and menu
    // items are looked up separately because they are TMenuItem objects. Either lookup may be
    // null.
    QWidget *widget = name == QLatin1String("TfrmMain") ? &w : w.findChild<QWidget *>(name);
    TMenuItem *item = w.findChild<TMenuItem *>(name);
    // The first status panel is reached through StatusPanel(0), not by object name.
    if (name == QLatin1String("StatusPanel0"))
        widget = w.StatusPanel(0);
    QVariant actual;
    const Qt::WindowFlags flags = w.windowFlags();
    // Without customized hints the window has every box.
    auto box = [&](Qt::WindowType hint) { return !(flags & Qt::CustomizeWindowHint) || (flags & hint); };
    // The three menu-item properties require a TMenuItem. All other properties require a widget.
    if (property == QLatin1String("item visible")) {
        QVERIFY(item);
        actual = item->Visible();
    } else if (property == QLatin1String("caption")) {
        QVERIFY(item);
        actual = item->Caption();
    } else if (property == QLatin1String("shortcut")) {
        QVERIFY(item);
        actual = QKeySequence(item->ShortCut()).toString();
    } else {
        QVERIFY(widget);
        if (property == QLatin1String("hidden"))
            actual = widget->isHidden();
        else if (property == QLatin1String("shown"))
            actual = widget->isVisibleTo(&w);
        else if (property == QLatin1String("top"))
            actual = widget->y();
        else if (property == QLatin1String("hint"))
            actual = widget->toolTip();
        else if (property == QLatin1String("text"))
            actual = qobject_cast<QLabel *>(widget)->text();
        else if (property == QLatin1String("maximum size"))
            actual = widget->maximumSize();
        else if (property == QLatin1String("maximize box"))
            actual = box(Qt::WindowMaximizeButtonHint);
        else if (property == QLatin1String("minimize box"))
            actual = box(Qt::WindowMinimizeButtonHint);
        else if (property == QLatin1String("close box"))
            actual = box(Qt::WindowCloseButtonHint);
    }
    // An invalid value means no branch matched the row's property, and the property name is
    // reported.
    QVERIFY2(actual.isValid(), qPrintable(property));
    // Comparing as strings first prints readable values on a mismatch. The QVariant comparison
    // after it also catches a type mismatch, such as the int 257 against the text "257".
    QCOMPARE(actual.toString(), byEdition(plus, basic).toString());
    QCOMPARE(actual, byEdition(plus, basic));
}

// A switch of the interface language translates the form again: the basic edition's menu
// captions and cleared hints stay its own.
void TestEdition::textsAfterLanguageSwitch()
{
    // The language switch is followed by pump() so that any retranslation posted as events is done
    // before the captions are read.
    TfrmMain w;
    Inside(w).siLangDispatcher1()->SetActiveLanguage(2);
    pump();
    const QString playCaption = QCoreApplication::translate("TfrmMain", "&Play    [Ctrl-Space]");
    // Guards the check below: with no translation loaded, the Plus comparison would pass against
    // the untranslated text.
    QVERIFY(playCaption != QLatin1String("&Play    [Ctrl-Space]")); // French is there
    // Plus shows the translated caption with its key. The basic edition copies the text of its
    // play button, which has been translated too.
    QCOMPARE(Inside(w).mainPlay()->Caption(), byEdition(playCaption, Inside(w).btnVCRPlayCopy()->text()));
    QCOMPARE(Inside(w).mainPause()->Caption(),
             byEdition(QCoreApplication::translate("TfrmMain", "P&ause [Ctrl-Space]"), Inside(w).btnVCRPauseCopy()->text()));
    // Comparing isEmpty() with BasicEdition expects the hint cleared only in the basic build.
    QCOMPARE(Inside(w).sclSpeed()->toolTip().isEmpty(), BasicEdition);
    QCOMPARE(Inside(w).sbtnVCRPlay()->toolTip().isEmpty(), BasicEdition);
    QVERIFY(!Inside(w).sbtnVCRStop()->toolTip().isEmpty());
    // Switching back to language 1 must restore each edition's own caption, not the translated one
    // and not the Plus text in the basic edition.
    Inside(w).siLangDispatcher1()->SetActiveLanguage(1);
    pump();
    QCOMPARE(Inside(w).mainPlay()->Caption(), byEdition(QStringLiteral("&Play    [Ctrl-Space]"), QStringLiteral("Play")));
}

// ---- Keys ----------------------------------------------------------------------------------------

void TestEdition::keys_data()
{
    // The expected columns hold the space-joined effects that keys() detects, in its fixed order,
    // or "none".
    QTest::addColumn<QString>("state"); // idle, reading, docked
    QTest::addColumn<QString>("focus"); // editor, slider, window
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("plus"); // what the key does
    QTest::addColumn<QString>("basic");
    QTest::newRow("Ctrl+Space plays") << "idle"
                                      << "editor"
                                      << "Ctrl+Space"
                                      << "play"
                                      << "none";
    QTest::newRow("Space outside the editor plays") << "idle"
                                                    << "slider"
                                                    << "Space"
                                                    << "play"
                                                    << "none";
    QTest::newRow("Ctrl+Shift+Space plays from the top") << "idle"
                                                         << "editor"
                                                         << "Ctrl+Shift+Space"
                                                         << "play"
                                                         << "none";
    QTest::newRow("Escape stops") << "reading"
                                  << "editor"
                                  << "Esc"
                                  << "stop"
                                  << "none";
    QTest::newRow("Space in the editor pauses") << "reading"
                                                << "editor"
                                                << "Space"
                                                << "pause"
                                                << "none";
    QTest::newRow("Right skips") << "reading"
                                 << "editor"
                                 << "Right"
                                 << "skip"
                                 << "none";
    QTest::newRow("Up speeds up") << "reading"
                                  << "editor"
                                  << "Up"
                                  << "speed"
                                  << "none";
    QTest::newRow("Ctrl+full stop enlarges the font") << "idle"
                                                      << "editor"
                                                      << "Ctrl+."
                                                      << "font"
                                                      << "none";
    QTest::newRow("Ctrl+D docks") << "idle"
                                  << "editor"
                                  << "Ctrl+D"
                                  << "dock"
                                  << "none";
    // The Dock menu item carries this shortcut in both editions, even though it is hidden in the
    // basic one.
    QTest::newRow("the hidden Ctrl+Alt+D docks") << "idle"
                                                 << "editor"
                                                 << "Ctrl+Alt+D"
                                                 << "dock"
                                                 << "dock";
    // The docked bar, which the keys reach with no control focused.
    QTest::newRow("Ctrl+Alt+D undocks") << "docked"
                                        << "window"
                                        << "Ctrl+Alt+D"
                                        << "undock"
                                        << "none";
    QTest::newRow("Ctrl+D undocks") << "docked"
                                    << "window"
                                    << "Ctrl+D"
                                    << "undock"
                                    << "none";
    // Menu shortcuts and the editor's Ctrl keys work in both.
    QTest::newRow("Ctrl+N, New") << "idle"
                                 << "editor"
                                 << "Ctrl+N"
                                 << "new"
                                 << "new";
    QTest::newRow("Ctrl+F, Find") << "idle"
                                  << "editor"
                                  << "Ctrl+F"
                                  << "find"
                                  << "find";
}

// The window must be active before any key is sent, so that the clicks are delivered as a user's
// would be.
void TestEdition::keys()
{
    QFETCH(QString, state);
    QFETCH(QString, focus);
    QFETCH(QString, key);
    QFETCH(QString, plus);
    QFETCH(QString, basic);
    TfrmMain w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString text = QStringLiteral("The first sentence is here. The second one follows.");
    Inside(w).PlusMemo1()->SetText(text);
    // Cleared so that the programmatic text counts as unchanged.
    Inside(w).PlusMemo1()->SetModified(false);
    // Caret at 0, so reading starts from the first sentence.
    Inside(w).PlusMemo1()->SetSelStart(0);
    if (state == QLatin1String("reading"))
        Inside(w).sbtnVCRPlay()->Click();
    if (state == QLatin1String("docked")) {
        Inside(w).mnuDock()->Click(); // the hidden item in the basic edition
        // Docking is awaited with QTRY, since it may finish only after later events.
        QTRY_VERIFY(Inside(w).FDocked());
        pump();
    }
    // Picks the widget that receives the key from the row's focus column. "window" means the
    // window itself.
    QWidget *target = focus == QLatin1String("editor")   ? static_cast<QWidget *>(Inside(w).PlusMemo1())
                      : focus == QLatin1String("slider") ? static_cast<QWidget *>(Inside(w).sclSpeed())
                                                         : &w;
    // Qt gives a window's keys to the control it last focused, active or not.
    if (target == &w && w.focusWidget())
        target = w.focusWidget();
    // For the editor and the slider, focus is set and awaited, so the key lands there and not on
    // whatever had focus before.
    if (target != &w && focus != QLatin1String("window")) {
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
    }
    FakeTTSEngine *engine = engineOf(w);
    // A snapshot of the state before the key. Every effect below is judged as a difference from
    // this snapshot.
    const bool speaking = Inside(w).FSpeaking(), docked = Inside(w).FDocked();
    const int resets = engine->ResetCount, speed = Inside(w).sclSpeed()->Position(), font = Inside(w).sclFont()->Position();

    // Only the first key of the sequence is used. For example, "Ctrl+Shift+Space" gives Key_Space
    // with Ctrl and Shift held.
    const QKeyCombination k = QKeySequence(key)[0];
    QTest::keyClick(target, k.key(), k.keyboardModifiers());
    pump();

    QStringList done;
    if (!speaking && Inside(w).FSpeaking())
        done << "play";
    if (speaking && !Inside(w).FSpeaking())
        done << "stop";
    if (Inside(w).sbtnVCRPause()->Down())
        done << "pause";
    // Still speaking, with the engine reset more often and no pause, counts as a skip. This tells
    // Right apart from Space, which pauses instead.
    if (speaking && Inside(w).FSpeaking() && engine->ResetCount > resets && !Inside(w).sbtnVCRPause()->Down())
        done << "skip";
    if (Inside(w).sclSpeed()->Position() != speed)
        done << "speed";
    if (Inside(w).sclFont()->Position() != font)
        done << "font";
    if (!docked && Inside(w).FDocked())
        done << "dock";
    if (docked && !Inside(w).FDocked())
        done << "undock";
    // The text was not empty before, so an empty editor means New ran.
    if (Inside(w).PlusMemo1()->GetText().isEmpty())
        done << "new";
    if (Inside(w).FindDialog1() && Inside(w).FindDialog1()->isVisible())
        done << "find";
    // "none" is added only when nothing was detected, so it never appears beside another effect.
    if (done.isEmpty())
        done << "none";
    // The effects joined by spaces in this fixed order. For example, Ctrl+Alt+D while idle gives
    // "dock" in both editions.
    QCOMPARE(done.join(u' '), byEdition(plus, basic));
    // Reading is stopped so that each row ends idle, whatever the key started.
    if (Inside(w).FSpeaking())
        w.btnResetClick(Inside(w).sbtnVCRStop());
}

// ---- Tray menu -----------------------------------------------------------------------------------

void TestEdition::trayMenu()
{
    TfrmMain w;
    // The fake tray backend keeps the menu the window handed it, so the test can drive it without
    // a system tray.
    QMenu *menu = TFakeTrayBackend::Of(Inside(w).CoolTrayIcon1())->Menu;
    QVERIFY(menu);
    // Emitting aboutToShow runs the window's handler as a real popup would, refreshing visibility
    // and captions. Afterwards the visible, non-separator items are listed by object name, in menu
    // order.
    auto shown = [&] {
        emit menu->aboutToShow();
        QStringList names;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                names << a->objectName();
        return names;
    };
    const QStringList plusItems{"mnuTaskbarClipboard", "mnuTKPlay", "mnuTKPause", "mnuTKStop", "mnuTKPastePlay",
                                "mnuTKPlayBegin", "mnuTKPlaySelection", "mnuTKFF", "mnuTKFB"};
    const QStringList basicItems{"mnuTKPlay", "mnuTKPause", "mnuTKStop", "mnuTKPlaySelection"};
    // The lists are compared in order: the basic menu keeps only the four play controls.
    QCOMPARE(shown(), byEdition(plusItems, basicItems));
    // Paused: Resume, with the key only where there is one.
    Inside(w).PlusMemo1()->SetText(QStringLiteral("A sentence to pause in. And another one."));
    // Reading starts from the top and is then paused, which puts the pause button down.
    w.Playfrombeginning1Click(nullptr);
    w.mnuTKPauseClick(nullptr);
    QVERIFY(Inside(w).sbtnVCRPause()->Down());
    // The menu is opened again so the handler rewrites the pause item's caption for the paused
    // state.
    shown();
    QCOMPARE(Inside(w).mnuTKPause()->Caption(),
             byEdition(QStringLiteral("Resume  [Ctrl-Space]"), QStringLiteral("Resume")));
    // A second click resumes, and the next opening must restore the Pause caption.
    w.mnuTKPauseClick(nullptr);
    shown();
    QCOMPARE(Inside(w).mnuTKPause()->Caption(), byEdition(QStringLiteral("P&ause [Ctrl-Space]"), QStringLiteral("Pause")));
    // The clipboard modes stay out of the basic edition's tray menu, however often it opens.
    QCOMPARE(shown(), byEdition(plusItems, basicItems));
    // Stops the reading started above before the window is destroyed.
    w.btnResetClick(Inside(w).sbtnVCRStop());
}

// ---- Docking -------------------------------------------------------------------------------------

void TestEdition::docking()
{
    TfrmMain w;
    w.show();
    w.activateWindow();
    // Active and focused, so the keyboard shortcut below reaches the editor as it would for a
    // user.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Inside(w).PlusMemo1()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Inside(w).PlusMemo1()));
    // The clipboard combo's usual parent, used to check where it sits before, during and after
    // docking.
    QWidget *host = Inside(w).panClipboardHost();
    QCOMPARE(Inside(w).cbClipboard()->parentWidget(), host);
    pump();
    // The combo fits its texts a moment after it was filled.
    QTRY_COMPARE(Inside(w).cbClipboard()->size(), Inside(w).cbClipboard()->sizeHint());
    // The floating layout at start. Undocking must restore exactly this.
    const QStringList atStart = floatingLayout(w);

    // Ctrl+Alt+D docks in both (through the hidden Dock item in the basic edition).
    QTest::keyClick(Inside(w).PlusMemo1(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    pump();
    QVERIFY(Inside(w).FDocked());
    // The docked bar is narrower in the basic edition: 176 against 281.
    QCOMPARE(Inside(w).pnlVCRControls()->width(), byEdition(281, 176));
    QCOMPARE(Inside(w).sbtnVCRPlaySelection()->geometry(), byEdition(QRect(210, 4, 32, 32), QRect(124, 4, 32, 32)));
    // Only Plus moves the clipboard combo into the bar. The basic edition leaves it in its host.
    QCOMPARE(Inside(w).cbClipboard()->parentWidget(),
             byEdition(static_cast<QWidget *>(Inside(w).pnlVCRControls()), host));
    // While docked, the 640 width limit of the basic edition is lifted so the bar can span the
    // screen.
    QVERIFY(w.maximumWidth() > 640); // the bar spans the screen
    // Resizing sets Expand or Contract by the height only in the Plus edition.
    Inside(w).btnDockHigh()->setText(QStringLiteral("Expand"));
    // Resizing to 250 high gives Contract only in Plus. The basic edition leaves the text as it
    // was.
    Inside(w).FAppBar()->Docking().SetHeight(250);
    pump();
    QCOMPARE(w.height(), 250);
    QCOMPARE(Inside(w).btnDockHigh()->text(), byEdition(QStringLiteral("Contract"), QStringLiteral("Expand")));
    // The bar has no key to undock in the basic edition: only its Un Dock button. (The keys reach
    // the control the window last focused.)
    QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    pump();
    // Plus undocks by the key, while the basic edition stays docked.
    QCOMPARE(Inside(w).FDocked(), BasicEdition);
    // The basic edition undocks only through its Un Dock button.
    if (Inside(w).FDocked())
        Inside(w).btnUndock()->click();
    pump();
    QVERIFY(!Inside(w).FDocked());

    // The floating layout is the one the edition started with: the basic edition shows no bottom
    // panel (no clipboard controls, no status bar) and no Dock button, its side controls in the
    // Dock button's room; the width limit is back.
    QCOMPARE(floatingLayout(w), atStart);
    // The same geometry the startup rows expect: top 257 for Plus, 153 for basic.
    QCOMPARE(Inside(w).sbtnVCRPlaySelection()->geometry(), byEdition(QRect(9, 257, 56, 48), QRect(9, 153, 56, 48)));
    QCOMPARE(Inside(w).cbClipboard()->parentWidget(), host);
    QCOMPARE(w.maximumWidth(), byEdition(QWIDGETSIZE_MAX, 640));
    QCOMPARE(Inside(w).panBottom()->isVisibleTo(&w), !BasicEdition);
    QCOMPARE(Inside(w).btnDock()->isVisibleTo(&w), !BasicEdition);
    QCOMPARE(Inside(w).lblSpeed()->y(), byEdition(130, 107));
    QCOMPARE(Inside(w).sclSpeed()->y(), byEdition(33, 10));
    // bottom() is y + height - 1, so the label must start below the slider's last row.
    QVERIFY(Inside(w).lblSpeed()->y() >= Inside(w).sclSpeed()->geometry().bottom());
    QVERIFY(w.width() <= byEdition(QWIDGETSIZE_MAX, 640));
    // Docked and undocked once more, nothing moves further.
    Inside(w).mnuDock()->Click();
    QTRY_VERIFY(Inside(w).FDocked());
    Inside(w).btnUndock()->click();
    pump();
    QCOMPARE(floatingLayout(w), atStart);
}

// ---- Play --------------------------------------------------------------------------------------

void TestEdition::playReadsFromTheTop_data()
{
    // The caret starts at "Third". Plus reads from the caret, the basic edition from the top; the
    // "top" row reads from the top in both.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("plus");
    QTest::addColumn<QString>("basic");
    QTest::newRow("Play button") << "button"
                                 << "Third sentence."
                                 << "First sentence.";
    QTest::newRow("Controls Play item") << "menu"
                                        << "Third sentence."
                                        << "First sentence.";
    QTest::newRow("Top button") << "top"
                                << "First sentence."
                                << "First sentence.";
}

void TestEdition::playReadsFromTheTop()
{
    QFETCH(QString, how);
    QFETCH(QString, plus);
    QFETCH(QString, basic);
    TfrmMain w;
    Inside(w).PlusMemo1()->SetText(QStringLiteral("First sentence. Second sentence. Third sentence."));
    // "First sentence. " is 16 characters and "Second sentence. " is 17, so 33 is the start of
    // "Third".
    Inside(w).PlusMemo1()->SetSelStart(33); // in the middle of the text, at "Third"
    if (how == QLatin1String("button")) {
        Inside(w).sbtnVCRPlay()->Click();
    } else if (how == QLatin1String("menu")) {
        Inside(w).Controls1()->Click(); // the menu opens
        // The item is checked as enabled before it is clicked.
        QVERIFY(Inside(w).mainPlay()->Enabled());
        Inside(w).mainPlay()->Click();
    } else if (how == QLatin1String("tray")) {
        QMenu *menu = TFakeTrayBackend::Of(Inside(w).CoolTrayIcon1())->Menu;
        emit menu->aboutToShow();
        QVERIFY(Inside(w).mnuTKPlay()->Enabled());
        Inside(w).mnuTKPlay()->Click();
    } else {
        // The "top" row uses the play-from-beginning handler directly.
        w.Playfrombeginning1Click(nullptr);
    }
    QVERIFY(Inside(w).FSpeaking());
    // The first spoken piece shows where reading started.
    QCOMPARE(firstSpoken(w), byEdition(plus, basic));
    w.btnResetClick(Inside(w).sbtnVCRStop());
}

// ---- Exclude characters ------------------------------------------------------------------------

void TestEdition::excludeCharacters()
{
    // The catalogue's English excludes "{}"; the cursors' own are "<>".
    TfrmMain w;
    // The starting voice, whose language supplies the catalogue's characters.
    QCOMPARE(voiceName(w), QStringLiteral("Andrew"));
    // Plus takes the characters from the voice's language. The basic edition keeps the cursors'
    // own.
    const QString expected = byEdition(QStringLiteral("{}"), QStringLiteral("<>"));
    QCOMPARE(Inside(w).FNavCursor()->ExcludeChars, expected);
    QCOMPARE(Inside(w).FSpeakCursor()->ExcludeChars, expected);
    // After a voice change and a new reading, both cursors must still hold the edition's
    // characters.
    w.btnNextFaceClick(Inside(w).btnNextFace());
    Inside(w).PlusMemo1()->SetText(QStringLiteral("Read {this} and <that>."));
    w.Playfrombeginning1Click(nullptr);
    QCOMPARE(Inside(w).FSpeakCursor()->ExcludeChars, expected);
    QCOMPARE(Inside(w).FNavCursor()->ExcludeChars, expected);
    w.btnResetClick(Inside(w).sbtnVCRStop());
}

// ---- Clipboard and command line ----------------------------------------------------------------

void TestEdition::clipboard_data()
{
    // One row per way text reaches the window. The bool columns say whether each edition reads it.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("plusReads");
    QTest::addColumn<bool>("basicReads");
    QTest::newRow("copied in another program") << "copy" << true << false;
    QTest::newRow("/CLIP handed over") << "handover" << true << true;
}

void TestEdition::clipboard()
{
    QFETCH(QString, how);
    QFETCH(bool, plusReads);
    QFETCH(bool, basicReads);
    // The pasted copy counts as a changed text: no save question before /CLIP replaces it.
    FHome->WriteSettings("[Current]\nClipboardType=3\n[Startup]\nHomeKind=0\n[Files]\nPromptSave=0\n");
    TfrmMain w;
    // Both editions take the clipboard mode from the settings, even though only Plus reacts to a
    // plain copy.
    QCOMPARE(w.ClipboardMode(), 3); // read from the settings in both editions
    // The fake clipboard exists only once the window has asked for its watcher.
    QVERIFY(FClip);
    FClip->SetText(QStringLiteral("Copied words."));
    // The copy is set and then pumped, so the window sees the change notification before anything
    // else happens.
    pump();
    if (how == QLatin1String("handover"))
        w.OneInstanceHandOver({QStringLiteral("/CLIP")}, QString());
    pump();
    const bool reads = byEdition(plusReads, basicReads);
    // Read means the text was put into the editor and reading started. Not read means both stay
    // empty or idle.
    QCOMPARE(Inside(w).PlusMemo1()->GetText(), reads ? QStringLiteral("Copied words.") : QString());
    QCOMPARE(Inside(w).FSpeaking(), reads);
    if (Inside(w).FSpeaking())
        w.btnResetClick(Inside(w).sbtnVCRStop());
}

// Paste and Play at the end of a text that is full already: nothing of the clipboard is kept,
// and the reading of nothing ends. (The Plus edition pastes the copy as it comes, and again for
// /CLIP.)
void TestEdition::clipboardOntoAFullText()
{
    FHome->WriteSettings("[Current]\nClipboardType=2\n[Startup]\nHomeKind=0\n");
    TfrmMain w;
    // Exactly the basic limit of characters, so nothing more fits.
    const QString full(LqEdition::BasicTextLimit, u'a');
    Inside(w).PlusMemo1()->SetText(full);
    FClip->SetText(QStringLiteral("Copied words."));
    pump();
    w.OneInstanceHandOver({QStringLiteral("/CLIP")}, QString());
    pump();
    // The last two characters and what follows them. Plus adds the copy twice, each time after a
    // blank line (CR LF CR LF): once for the copy and once for /CLIP. The basic edition adds
    // nothing, so only "aa" remains.
    QCOMPARE(Inside(w).PlusMemo1()->GetText().mid(LqEdition::BasicTextLimit - 2),
             byEdition(QStringLiteral("aa\r\n\r\nCopied words.\r\n\r\nCopied words."), QStringLiteral("aa")));
    if constexpr (BasicEdition) {
        // Finishes the fake engine's queued speech, so the empty reading ends and the play button
        // is enabled again.
        engineOf(w)->FinishAll();
        QTRY_VERIFY(!Inside(w).FSpeaking());
        QVERIFY(Inside(w).sbtnVCRPlay()->isEnabled());
    } else {
        QCOMPARE(firstSpoken(w), QStringLiteral("Copied words."));
        w.btnResetClick(Inside(w).sbtnVCRStop());
    }
}

void TestEdition::commandLine()
{
    const QString doc = writeDocument(QStringLiteral("given.txt"), "A document given at start-up.");
    FHome->WriteSettings("[Startup]\nHomeKind=0\n");
    // The window sees the document path as its command line.
    ReaderServices().CommandLine = [doc] { return QStringList{doc}; };
    TfrmMain w;
    // Plus opens the document given at start. The basic edition leaves the editor empty and no
    // file current.
    QCOMPARE(Inside(w).PlusMemo1()->GetText(), byEdition(QStringLiteral("A document given at start-up."), QString()));
    QCOMPARE(Inside(w).FCurrentFile(), byEdition(doc, QString()));
    if (Inside(w).FSpeaking())
        w.btnResetClick(Inside(w).sbtnVCRStop());
    // A second start hands the same argument over: read in both.
    w.OneInstanceHandOver({doc}, QString());
    QCOMPARE(Inside(w).PlusMemo1()->GetText(), QStringLiteral("A document given at start-up."));
    QVERIFY(Inside(w).FSpeaking());
    w.btnResetClick(Inside(w).sbtnVCRStop());
}

// ---- Text limit --------------------------------------------------------------------------------

void TestEdition::textLimit_data()
{
    // Each row sets the text, caret and selection, applies one action, and gives the basic
    // edition's text, caret and selection afterwards. For Plus only the caret is given, and its
    // expected text is computed in the test.
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("action"); // type, paste, append (at the end, the caret staying)
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("basicText");
    QTest::addColumn<int>("basicCaret");
    QTest::addColumn<int>("basicSelection");
    QTest::addColumn<int>("plusCaret");

    // The rows assume the limit is 16384: the paste row keeps 16000 + 384 characters.
    const int L = LqEdition::BasicTextLimit;
    const QString full(L, u'a');
    // A full text does not take a typed character in the basic edition. Plus grows to L + 1 with
    // the caret after it.
    QTest::newRow("typed past the limit") << full << L << 0 << "type"
                                          << "b" << full << L << 0 << L + 1;
    // Only 384 of the 1000 pasted characters fit, and the caret stands at the new end, L.
    QTest::newRow("pasted past the limit: caret at the new end")
        << QString(16000, u'a') << 16000 << 0 << "paste" << QString(1000, u'b') << QString(16000, u'a') + QString(384, u'b')
        << L << 0 << 17000;
    // A CR LF pair that would straddle the limit is dropped whole. Plus has its caret at L - 1 + 6
    // = L + 5.
    QTest::newRow("paragraph end at the limit") << QString(L - 1, u'a') << L - 1 << 0 << "paste"
                                                << "\r\nmore" << QString(L - 1, u'a') << L - 1 << 0 << L + 5;
    // Two free places take the whole CR LF, and "more" is dropped. Plus has its caret at L - 2 + 6
    // = L + 4.
    QTest::newRow("paragraph end just within") << QString(L - 2, u'a') << L - 2 << 0 << "paste"
                                               << "\r\nmore" << QString(L - 2, u'a') + QStringLiteral("\r\n") << L << 0 << L + 4;
    // The emoji is two UTF-16 units, and only one place is free, so neither half is kept. Plus
    // caret: L - 1 + 3 = L + 2.
    QTest::newRow("surrogate pair at the limit")
        << QString(L - 1, u'a') << L - 1 << 0 << "paste" << QStringLiteral("\U0001F600z") << QString(L - 1, u'a') << L - 1 << 0 << L + 2;
    // The pair fits in the last two places and "z" is dropped. Plus caret: L - 2 + 3 = L + 1.
    QTest::newRow("surrogate pair just within")
        << QString(L - 2, u'a') << L - 2 << 0 << "paste" << QStringLiteral("\U0001F600z") << QString(L - 2, u'a') + QStringLiteral("\U0001F600")
        << L << 0 << L + 1;
    // The text holds L characters ending in Z. A "y" typed at 100 pushes the Z out, the length
    // stays L, and the caret goes to 101.
    QTest::newRow("typing in the middle of a full text drops the last character")
        << QString(L - 1, u'x') + u'Z' << 100 << 0 << "type"
        << "y" << QString(100, u'x') + u'y' + QString(L - 101, u'x') << 101 << 0 << 101;
    // Only 10 of the 50 characters fit at the end. The backward selection from 40 is untouched by
    // an insertion after it.
    QTest::newRow("a backward selection stays") << QString(L - 10, u'a') << 40 << -20 << "append" << QString(50, u'b')
                                                << QString(L - 10, u'a') + QString(10, u'b') << 40 << -20 << 40;
    // The caret at the end moves on with the text added there; put back, it is clamped.
    QTest::newRow("a caret past the new end is clamped")
        << QString(L - 10, u'a') << L - 10 << -5 << "append" << QString(50, u'b') << QString(L - 10, u'a') + QString(10, u'b') << L << -55 << L + 40;
}

void TestEdition::textLimit()
{
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(int, selection);
    QFETCH(QString, action);
    QFETCH(QString, input);
    QFETCH(QString, basicText);
    QFETCH(int, basicCaret);
    QFETCH(int, basicSelection);
    QFETCH(int, plusCaret);

    TfrmMain w;
    w.show();
    Inside(w).PlusMemo1()->SetText(initial);
    // Every initial text is at most L characters, so SetText keeps it whole, and the edit is the
    // only thing the limit acts on.
    QCOMPARE(Inside(w).PlusMemo1()->GetText(), initial);
    Inside(w).PlusMemo1()->SetSelStart(caret);
    Inside(w).PlusMemo1()->SetSelLength(selection);
    // The Plus expectation is the input inserted at the caret. The rows that type or paste all
    // have empty selections.
    QString plusText = initial;
    if (action == QLatin1String("type")) {
        Inside(w).PlusMemo1()->setFocus();
        // Real key events, as the editor's typing path handles them.
        QTest::keyClicks(Inside(w).PlusMemo1(), input);
        plusText.insert(caret, input);
    } else if (action == QLatin1String("paste")) {
        FClip->SetText(input);
        pump();
        // The clipboard handler of the Edit menu, not the editor's own paste.
        w.Paste1Click(Inside(w).Paste1());
        plusText.insert(caret, input);
    } else {
        // Added at the end as Insert File does when the editor has no focus.
        QTextCursor c(Inside(w).PlusMemo1()->document());
        c.movePosition(QTextCursor::End);
        c.insertText(input);
        plusText += input;
    }
    if constexpr (BasicEdition) {
        // The length is checked first, so a size mismatch is reported before the long text
        // comparison.
        QCOMPARE(Inside(w).PlusMemo1()->GetTextLen(), basicText.size());
        QCOMPARE(Inside(w).PlusMemo1()->GetText(), basicText);
        QCOMPARE(Inside(w).PlusMemo1()->GetSelStart(), basicCaret);
        QCOMPARE(Inside(w).PlusMemo1()->GetSelLength(), basicSelection);
        // Whatever the edit, the basic text never exceeds the limit.
        QVERIFY(Inside(w).PlusMemo1()->GetTextLen() <= LqEdition::BasicTextLimit);
    } else {
        // These columns only feed the basic build. Q_UNUSED keeps the Plus build from warning
        // about them.
        Q_UNUSED(basicText);
        Q_UNUSED(basicCaret);
        Q_UNUSED(basicSelection);
        QCOMPARE(Inside(w).PlusMemo1()->GetText(), plusText);
        QCOMPARE(Inside(w).PlusMemo1()->GetSelStart(), plusCaret);
    }
}

// Undo after an edit that ran past the limit gives back the text before the edit (with the cut
// part), not merely the cut text, which would only be cut again: Undo never got past it.
void TestEdition::undoAfterCut_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("paste, Undo and Redo from the menu") << "paste";
    QTest::newRow("typed in the middle, Ctrl+Z and Ctrl+Shift+Z") << "type";
}

void TestEdition::undoAfterCut()
{
    QFETCH(QString, how);
    const int L = LqEdition::BasicTextLimit;
    TfrmMain w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const bool paste = how == QLatin1String("paste");
    // "paste" starts from 16000 characters. "type" starts from L characters ending in Z, as in
    // textLimit.
    const QString before = paste ? QString(16000, u'a') : QString(L - 1, u'x') + u'Z';
    Inside(w).PlusMemo1()->SetText(before);
    Inside(w).PlusMemo1()->setFocus();
    if (paste) {
        Inside(w).PlusMemo1()->SetSelStart(16000);
        // Inserts 1000 characters at the end the way a paste does, going through the editor's own
        // replacement of the selection.
        Inside(w).PlusMemo1()->SetSelTextBuf(QString(1000, u'b'));
    } else {
        Inside(w).PlusMemo1()->SetSelStart(100);
        QTest::keyClicks(Inside(w).PlusMemo1(), QStringLiteral("y"));
    }
    // The length after the edit in Plus: 17000, or L + 1. The basic edition is cut to L in both
    // cases.
    const int edited = paste ? 17000 : L + 1;
    QCOMPARE(Inside(w).PlusMemo1()->GetTextLen(), byEdition(edited, L));
    if (paste)
        Inside(w).Undo1()->Click();
    else
        QTest::keyClick(Inside(w).PlusMemo1(), Qt::Key_Z, Qt::ControlModifier);
    // One Undo must restore the text from before the edit in full, not the cut version.
    QCOMPARE(Inside(w).PlusMemo1()->GetText(), before);
    if (paste)
        Inside(w).Redo1()->Click();
    else
        QTest::keyClick(Inside(w).PlusMemo1(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Redo repeats the edit, and the basic edition cuts it to L again.
    QCOMPARE(Inside(w).PlusMemo1()->GetTextLen(), byEdition(edited, L));
    if (!paste)
        QCOMPARE(Inside(w).PlusMemo1()->GetText().left(102), QString(100, u'x') + QStringLiteral("yx"));
}

// A document longer than the limit is cut as it is loaded; Save then asks before it writes the
// shorter text over the whole file (mend: it did so without a word).
void TestEdition::documentCutOnLoading_data()
{
    // "answer" is what the fake message box returns, or -1 when no question is expected.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("answer");
    QTest::newRow("20,000 characters, saved anyway") << 20000 << int(mrYes);
    QTest::newRow("20,000 characters, not saved") << 20000 << int(mrNo);
    // 4 MB, far beyond the limit, with the file to be left as it is.
    QTest::newRow("4 MB, not saved") << 4 * 1024 * 1024 << int(mrNo);
    QTest::newRow("at the limit: no question") << LqEdition::BasicTextLimit << -1;
}

void TestEdition::documentCutOnLoading()
{
    QFETCH(int, length);
    QFETCH(int, answer);
    // A space at index 79, 159, and every 80th place after that, so the text holds words of 79
    // letters rather than one endless word.
    QByteArray bytes(length, 'w');
    for (int i = 79; i < length; i += 80)
        bytes[i] = ' ';
    const QString doc = writeDocument(QStringLiteral("long.txt"), bytes);
    TfrmMain w;
    w.SetDocument(doc, true);
    // Plus loads the whole document. The basic edition keeps at most L characters.
    const int shown = byEdition(length, std::min(length, LqEdition::BasicTextLimit));
    QCOMPARE(Inside(w).PlusMemo1()->GetTextLen(), shown);
    // Being cut while loading does not mark the text as changed.
    QVERIFY(!Inside(w).PlusMemo1()->GetModified());

    // Only the basic edition asks, and only for a document longer than the limit.
    const bool asks = BasicEdition && length > LqEdition::BasicTextLimit;
    // Queued before Save, so the fake box has its answer when Save asks.
    if (asks)
        FBoxes->Answers << answer;
    w.Save1Click(Inside(w).Save1());
    QCOMPARE(FBoxes->Shown.size(), asks ? 1 : 0);
    if (asks) {
        // The warning names the limit in characters.
        QVERIFY(FBoxes->Shown.first().Text.contains(QStringLiteral("16384")));
        QCOMPARE(FBoxes->Shown.first().Type, mtWarning);
    }
    const qint64 onDisk = QFileInfo(doc).size();
    // Answering No leaves the file at its full length. Otherwise the shown text is written; for
    // example, 20000 characters saved anyway become L characters on disk.
    QCOMPARE(onDisk, asks && answer == mrNo ? qint64(length) : qint64(shown));
    if (asks && answer == mrYes) {
        // Once written, the file is the text shown: the next Save asks nothing.
        w.Save1Click(Inside(w).Save1());
        QCOMPARE(FBoxes->Shown.size(), 1);
    }
}

// ---- Options dialog ----------------------------------------------------------------------------

void TestEdition::optionsPages_data()
{
    // Each row names an options page and one control on it. The bool columns say whether each
    // edition hides it.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("plusHidden");
    QTest::addColumn<bool>("basicHidden");
    QTest::newRow("Always On Top") << "Behavior"
                                   << "cbStayOnTop" << false << true;
    QTest::newRow("unhide delay") << "Behavior"
                                  << "panUnhideDelay" << false << true;
    QTest::newRow("Read dropped text") << "Behavior"
                                       << "cbReadDropText" << false << false;
    QTest::newRow("Minimize to") << "Behavior"
                                 << "rgMinimizeTo" << false << false;
    QTest::newRow("large buttons") << "Vision"
                                   << "cbLargeButtons" << false << true;
    QTest::newRow("low vision colours") << "Vision"
                                        << "btnLowVision" << false << false;
    QTest::newRow("Url color label") << "Appearance"
                                     << "lblFullUrlColor" << false << true;
    QTest::newRow("Url color") << "Appearance"
                               << "clrFullUrlColor" << false << true;
    QTest::newRow("Email color label") << "Appearance"
                                       << "lblEmail" << false << true;
    QTest::newRow("Email color") << "Appearance"
                                 << "clrEmail" << false << true;
    QTest::newRow("Text color") << "Appearance"
                                << "clrFullTextColor" << false << false;
    QTest::newRow("exclude characters label") << "VoiceGeneral"
                                              << "lblOptionsExcludeCharacters" << false << true;
    QTest::newRow("exclude characters") << "VoiceGeneral"
                                        << "edtOptionsExcludeCharacters" << false << true;
    QTest::newRow("paragraph pause") << "VoiceGeneral"
                                     << "panParDelay" << false << false;
    for (const char *c : {"memoDict", "btnDeleteDict", "btnWordTest", "btnSortWords", "btnMerge", "rgDictEffect", "lblDownloadPron"})
        QTest::addRow("pronunciation editor: %s", c) << "Pronunciations" << c << false << true;
    QTest::newRow("pronunciation editor not available") << "Pronunciations"
                                                        << "lblPronEditorNotAvail" << true << false;
    QTest::newRow("pronunciation editor's language") << "Pronunciations"
                                                     << "lblLangName" << false << false;
    // The tips that tell of what the basic edition leaves out.
    for (const char *page : {"Behavior", "Vision", "VoiceGeneral", "Pronunciations"})
        QTest::addRow("tip of %s", page) << page << "lblTip" << false << true;
    QTest::newRow("tip of Appearance") << "Appearance"
                                       << "lblTip" << false << false;
}

void TestEdition::optionsPages()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(bool, plusHidden);
    QFETCH(bool, basicHidden);
    TfrmMain w;
    // A stand-alone parent for the page. The page is destroyed before host and w, since locals go
    // in reverse order of declaration.
    QWidget host;
    std::unique_ptr<TOptionsPage> p;
    if (page == QLatin1String("Behavior"))
        p = std::make_unique<TOptionsPageBehavior>(&w, &host);
    else if (page == QLatin1String("Vision"))
        p = std::make_unique<TOptionsPageVision>(&w, &host);
    else if (page == QLatin1String("VoiceGeneral"))
        p = std::make_unique<TOptionsPageVoiceGeneral>(&w, &host);
    else if (page == QLatin1String("Pronunciations"))
        p = std::make_unique<TOptionsPagePronunciations>(&w, &host);
    else
        p = std::make_unique<TOptionsPageAppearance>(&w, &host);
    // The two calls the options dialog makes, in its order, before a page is looked at.
    p->DialogShow();
    p->PageShow(false);
    QWidget *c = p->findChild<QWidget *>(control);
    QVERIFY(c);
    // isHidden reports an explicit hide, so the page need not be shown for this check.
    QCOMPARE(c->isHidden(), byEdition(plusHidden, basicHidden));
    if (control == QLatin1String("edtOptionsExcludeCharacters")) {
        // Not filled from the voice language (its "{}") in the basic edition.
        QCOMPARE(qobject_cast<QLineEdit *>(c)->text(), byEdition(QStringLiteral("{}"), QString()));
    } else if (control == QLatin1String("panParDelay")) {
        // The paragraph pause moves up into the excluded characters' place.
        p->resize(500, 400);
        host.show();
        p->show();
        pump();
        // The top of the group's layout area. Only in the basic edition does the paragraph pause
        // sit there, in the place the exclude row would take.
        const int groupTop = c->parentWidget()->layout()->contentsRect().top();
        QCOMPARE(c->y() == groupTop, BasicEdition);
    }
}

// ---- Voices ------------------------------------------------------------------------------------

void TestEdition::refusedVoiceAtStartUp_data()
{
    // Modes 1 and 3 are always installed and flagged. Mode 2 is installed only when this column is
    // true.
    QTest::addColumn<bool>("bethInstalled"); // else only AT&T voices are installed
    QTest::addColumn<QString>("plusVoice");
    QTest::addColumn<QString>("basicVoice");
    QTest::addColumn<QString>("basicMessage");
    // Andrew (mode 1) and Claire (mode 3) are AT&T voices; Beth (mode 2) is not.
    QTest::newRow("the next voice is taken") << true << "Andrew"
                                             << "Beth"
                                             << "";
    QTest::newRow("only refused voices") << false << "Andrew"
                                         << ""
                                         << "Cannot use current voice";
}

void TestEdition::refusedVoiceAtStartUp()
{
    QFETCH(bool, bethInstalled);
    QFETCH(QString, plusVoice);
    QFETCH(QString, basicVoice);
    QFETCH(QString, basicMessage);
    // With Beth missing, only flagged voices remain, and the basic edition has none it can use.
    if (bethInstalled)
        setModes({{1, true}, {2, false}, {3, true}});
    else
        setModes({{1, true}, {3, true}});
    TfrmMain w;
    QCOMPARE(voiceName(w), byEdition(plusVoice, basicVoice));
    QStringList messages;
    // The texts of all message boxes shown during start-up, in order.
    for (const TMessageBoxRequest &r : FBoxes->Shown)
        messages << r.Text;
    QCOMPARE(messages, byEdition(QStringList(), basicMessage.isEmpty() ? QStringList() : QStringList{basicMessage}));
    // The second status panel shows "English - voice", or "Voice error" when no voice could be
    // taken.
    const QString panel = w.StatusPanel(1)->text();
    QCOMPARE(panel, byEdition(QStringLiteral("English - Andrew"),
                              basicVoice.isEmpty() ? QStringLiteral("Voice error") : QStringLiteral("English - ") + basicVoice));
    // The voice-credit labels go with an AT&T voice, which only the Plus edition uses.
    QCOMPARE(Inside(w).lblVoiceLine1()->isVisibleTo(&w), !BasicEdition);
    // When every voice was refused, neither a language nor a voice may stay current.
    if (BasicEdition && basicVoice.isEmpty()) {
        // Nothing of a refused voice is current, so no reading can use it.
        QVERIFY(!Inside(w).FLanguage());
        QVERIFY(!Inside(w).FVoice());
    }
}

void TestEdition::nextAndPreviousSkipRefusedVoices()
{
    setModes({{1, true}, {2, false}, {3, true}});
    // Start on Beth, the one unflagged voice, so every step away from her meets a refused voice.
    FHome->WriteSettings("[Current]\nLanguageVoice=0\nVoice=1\n");
    TfrmMain w;
    QCOMPARE(voiceName(w), QStringLiteral("Beth"));
    // Plus goes on to Claire. The basic edition skips her, and with no other unflagged voice it
    // stays on Beth.
    w.btnNextFaceClick(Inside(w).btnNextFace());
    QCOMPARE(voiceName(w), byEdition(QStringLiteral("Claire"), QStringLiteral("Beth")));
    w.btnPreviousFaceClick(Inside(w).btnPreviousFace());
    QCOMPARE(voiceName(w), byEdition(QStringLiteral("Beth"), QStringLiteral("Beth")));
    // A second Previous brings Plus back to Andrew. The basic edition skips Andrew and stays on
    // Beth.
    w.btnPreviousFaceClick(Inside(w).btnPreviousFace());
    QCOMPARE(voiceName(w), byEdition(QStringLiteral("Andrew"), QStringLiteral("Beth")));
    QCOMPARE(w.StatusPanel(1)->text(), byEdition(QStringLiteral("English - Andrew"), QStringLiteral("English - Beth")));
    // Skipping refused voices shows no message.
    QVERIFY(FBoxes->Shown.isEmpty());
}

// A refused voice chosen by its positions (as the options dialog does) is reported and leaves
// the current voice in place (mend: the refused voice stayed selected and the next reading used
// it).
void TestEdition::refusedVoiceIsNotSelected()
{
    setModes({{1, true}, {2, false}, {3, true}});
    FHome->WriteSettings("[Current]\nLanguageVoice=0\nVoice=1\n");
    TfrmMain w;
    QCOMPARE(voiceName(w), QStringLiteral("Beth"));
    // Both indices are set directly, as the options dialog does, and then applied. In the Plus
    // run, language-voice 2 with voice 0 is Claire in French.
    Inside(w).FLanguageVoiceIndex() = 2;
    Inside(w).FVoiceIndex() = 0;
    // Plus takes Claire, French and mode 3. The basic edition keeps Beth, English, mode 2 and the
    // old indices, and shows one message.
    w.ApplyVoice(false);
    QCOMPARE(voiceName(w), byEdition(QStringLiteral("Claire"), QStringLiteral("Beth")));
    QCOMPARE(Inside(w).FLanguage()->Name, byEdition(QStringLiteral("French"), QStringLiteral("English")));
    QCOMPARE(Inside(w).TTS1()->ModeID(), byEdition(modeId(3), modeId(2)));
    QCOMPARE(Inside(w).FLanguageVoiceIndex(), byEdition(2, 0));
    QCOMPARE(Inside(w).FVoiceIndex(), byEdition(0, 1));
    QCOMPARE(FBoxes->Shown.size(), byEdition(0, 1));
    if constexpr (BasicEdition) {
        QCOMPARE(FBoxes->Shown.first().Text, QStringLiteral("Cannot use current voice"));
        QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("Voice error"));
    }
    // The next reading speaks with the voice that is current.
    Inside(w).PlusMemo1()->SetText(QStringLiteral("Hello."));
    w.Playfrombeginning1Click(nullptr);
    QVERIFY(Inside(w).FSpeaking());
    // The mode of the last spoken piece shows which voice the reading used.
    QCOMPARE(engineOf(w)->SpokenTexts.back().ModeID, byEdition(modeId(3), modeId(2)));
    w.btnResetClick(Inside(w).sbtnVCRStop());
}

// Unlike the X11 test's GUI-less main, this one creates a full application object, because the
// window and its widgets are built in-process.
QTEST_MAIN(TestEdition)
#include "tst_edition.moc"
