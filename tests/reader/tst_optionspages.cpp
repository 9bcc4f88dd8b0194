// The options dialog's appearance, behaviour, vision, language and start-up pages: each loads its
// controls from the reader's live state and applies them back on OK; what loads once per showing
// and once in the dialog's life; start at login and the home text on disk. The dialog frame is
// played by TDialog below: it shows the pages and closes with OK or Cancel as the real frame does.

#include "editor/PlusMemoU.h"
#include "language/LQNPLang.h"
#include "MainFormTestAccess.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "reader/options/OptionsPageAppearance.h"
#include "reader/options/OptionsPageBehavior.h"
#include "reader/options/OptionsPageDocument.h"
#include "reader/options/OptionsPageLanguages.h"
#include "reader/options/OptionsPageStartup.h"
#include "reader/options/OptionsPageVision.h"
#include "shell/DesktopService.h"
#include "shell/Registry.h"
#include "FakeDesktopService.h"
#include "FakeMessageService.h"
#include "ReaderTestEnv.h"
#include "TestVoicesSupport.h"
#include "ui/Application.h"
#include "ui/ColorPickerButton.h"
#include "ui/MessageService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestVoicesSupport;

namespace {

// The dialog frame as the pages see it: every page hears of the showing; the Vision Impaired page
// is shown after the Appearance page it fills; OK applies, in the frame's order, the pages shown
// in this showing and the Vision Impaired page once it has ever been shown; any other close
// discards.
struct TDialog {
    explicit TDialog(TfrmMain *main)
    {
        Appearance = new TOptionsPageAppearance(main, &Host);
        Behavior = new TOptionsPageBehavior(main, &Host);
        Vision = new TOptionsPageVision(main, &Host);
        Languages = new TOptionsPageLanguages(main, &Host);
        Startup = new TOptionsPageStartup(main, &Host);
        Document = new TOptionsPageDocument(main, &Host);
        ApplyOrder = {Vision, Startup, Document, Appearance, Behavior};
        BeginShowing();
    }
    void BeginShowing()
    {
        Shown.clear();
        for (TOptionsPage *p : {(TOptionsPage *)Appearance, (TOptionsPage *)Behavior, (TOptionsPage *)Vision,
                                (TOptionsPage *)Languages, (TOptionsPage *)Startup, (TOptionsPage *)Document})
            p->DialogShow();
    }
    void Show(TOptionsPage *page)
    {
        if (page == Vision)
            Show(Appearance);
        const bool before = Shown.contains(page);
        Shown.insert(page);
        EverShown.insert(page);
        page->PageShow(before);
    }
    void Ok()
    {
        for (TOptionsPage *p : std::as_const(ApplyOrder))
            if (Shown.contains(p) || (p == Vision && EverShown.contains(p)))
                p->Apply();
    }
    void Cancel()
    {
        for (TOptionsPage *p : std::as_const(ApplyOrder))
            if (Shown.contains(p))
                p->Discard();
    }

    QWidget Host;
    TOptionsPageAppearance *Appearance;
    TOptionsPageBehavior *Behavior;
    TOptionsPageVision *Vision;
    TOptionsPageLanguages *Languages;
    TOptionsPageStartup *Startup;
    TOptionsPageDocument *Document;
    QList<TOptionsPage *> ApplyOrder;
    QSet<TOptionsPage *> Shown;
    QSet<TOptionsPage *> EverShown;
};

template <class T>
T *Control(QWidget *page, const char *name)
{
    T *c = page->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

TColorPickerButton *Picker(QWidget *page, const char *name)
{
    return Control<TColorPickerButton>(page, name);
}

QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The program the autostart entry starts, as a desktop would split its Exec= line.
QString AutostartProgram()
{
    QString exec;
    for (const QString &line : QString::fromUtf8(ReadBytes(AutostartEntryPath())).split(u'\n'))
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
    // The string escapes (a doubled backslash), then the quoting of one argument.
    exec.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    if (exec.size() < 2 || !exec.startsWith(u'"') || !exec.endsWith(u'"'))
        return QString();
    QString out;
    for (qsizetype i = 1; i + 1 < exec.size(); ++i)
        out += exec.at(i) == u'\\' ? exec.at(++i) : exec.at(i);
    return out.replace(QLatin1String("%%"), QLatin1String("%"));
}

// Runs f as a user who may not write where root may (the tests run as root in CI).
template <class F>
void AsOrdinaryUser(F &&f)
{
    const bool root = ::geteuid() == 0;
    if (root)
        QVERIFY(::seteuid(65534) == 0);
    f();
    if (root)
        QVERIFY(::seteuid(0) == 0);
}

} // namespace

class TestOptionsPages : public QObject, protected TReaderTestEnv {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void appearanceLoads_data();
    void appearanceLoads();
    void appearanceApplies_data();
    void appearanceApplies();
    void appearanceLoadsOncePerShowing();
    void previewShowsItsFirstLine();
    void lowVisionColors_data();
    void lowVisionColors();
    void visionAloneAppliesDisplaySettings();
    void largeButtonsLoadOnceInTheDialogsLife();

    void behaviorLoads_data();
    void behaviorLoads();
    void behaviorApplies_data();
    void behaviorApplies();
    void behaviorReloadsAtEveryVisit();

    void languagesListedOnceInTheDialogsLife();
    void languagesDownloadOpensTheBrowser();

    void startupStateLoadsAndApplies_data();
    void startupStateLoadsAndApplies();
    void startupStateSurvivesDocumentVisit();
    void autostartBoxLoadsWithoutWriting_data();
    void autostartBoxLoadsWithoutWriting();
    void autostartEntryFollowsTheBox();
    void autostartFailureIsReported();

    void documentLoadsAndApplies_data();
    void documentLoadsAndApplies();
    void homeTextWrittenOnlyWhenEdited();
    void homeTextRoundTrip_data();
    void homeTextRoundTrip();
    void homeTextWriteFailure_data();
    void homeTextWriteFailure();
    void browsedFileKeepsTheKind();

    void pagesFollowTheInterfaceLanguage();

private:
    QTemporaryDir FConfig;
    QString HomeText() const { return FHome->Folder().DocDir() + QStringLiteral("HomeStart.txt"); }
};

void TestOptionsPages::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
    // The program folder and every file the tests make can be reached by an ordinary user.
    ::chmod(QFile::encodeName(FConfig.path()).constData(), 0777);
}

void TestOptionsPages::init()
{
    SetUpReaderTest();
    QFile::remove(AutostartEntryPath());
}

void TestOptionsPages::cleanup()
{
    SetTickCountSource(nullptr);
    TearDownReaderTest();
}

// ---- Appearance > General ------------------------------------------------------------------

void TestOptionsPages::appearanceLoads_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("spoken");
    QTest::addColumn<QColor>("url");
    QTest::addColumn<QColor>("email");
    QTest::addColumn<QColor>("panels");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    // Colours are 0x00BBGGRR in the settings file.
    QTest::newRow("defaults") << QByteArray() << QColor(0xFF, 0xFF, 0xCC) << QColor(0, 0, 0) << QColor(0xFF, 0xFF, 0)
                              << QColor(0, 0, 0xFF) << QColor(0, 0x80, 0) << QColor(0x13, 0x64, 0xCD) << "Arial" << 10;
    QTest::newRow("stored") << QByteArray("[FullScreen]\nHomeBackground=255\nHomeText=16711680\nSpokenWord=65280\n"
                                          "Urls=8421376\nLinks=8388736\nHomeFont=DejaVu Serif\nHomeSize=15\n"
                                          "[Display]\nBackgroundColor=12632256\n")
                            << QColor(255, 0, 0) << QColor(0, 0, 255) << QColor(0, 255, 0) << QColor(0, 128, 128)
                            << QColor(128, 0, 128) << QColor(192, 192, 192) << "DejaVu Serif" << 15;
}

void TestOptionsPages::appearanceLoads()
{
    QFETCH(QByteArray, settings);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QFETCH(QColor, spoken);
    QFETCH(QColor, url);
    QFETCH(QColor, email);
    QFETCH(QColor, panels);
    QFETCH(QString, family);
    QFETCH(int, size);
    FHome->WriteSettings(settings);
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Appearance);
    QWidget *page = dlg.Appearance;
    QCOMPARE(Picker(page, "clrFullBackColor")->SelectedColor(), background);
    QCOMPARE(Picker(page, "clrFullTextColor")->SelectedColor(), text);
    QCOMPARE(Picker(page, "clrFullSpokenWordBackground")->SelectedColor(), spoken);
    QCOMPARE(Picker(page, "clrFullUrlColor")->SelectedColor(), url);
    QCOMPARE(Picker(page, "clrEmail")->SelectedColor(), email);
    QCOMPARE(Picker(page, "clrFormBackground")->SelectedColor(), panels);
    // The preview shows them.
    auto *preview = Control<TPlusMemoU>(page, "pmuFullScreen");
    QCOMPARE(preview->GetBackColor(), background);
    QCOMPARE(preview->GetFontColor(), text);
    QCOMPARE(preview->UrlHighlighter().WebURL, url);
    QCOMPARE(preview->UrlHighlighter().EmailURL, email);
    QCOMPARE(preview->font().family(), family);
    QCOMPARE(preview->font().pointSize(), size);
    QCOMPARE(preview->GetLines().value(0), QStringLiteral("This is how your text will "));
    const QList<QTextEdit::ExtraSelection> marks = preview->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].cursor.selectedText(), QStringLiteral("This"));
    QCOMPARE(marks[0].format.background().color(), spoken);
}

// A sample taller than the preview (a large font) shows from its first line: the page loads it
// before it shows, as the dialog does, and at a later visit while it is shown.
void TestOptionsPages::previewShowsItsFirstLine()
{
    FHome->WriteSettings("[FullScreen]\nHomeFont=DejaVu Sans\nHomeSize=36\n");
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Appearance->resize(520, 420);
    dlg.Host.resize(520, 420);
    auto *preview = Control<TPlusMemoU>(dlg.Appearance, "pmuFullScreen");
    auto firstLineShows = [preview] {
        const QRect first = preview->cursorRect(QTextCursor(preview->document()->firstBlock()));
        return preview->viewport()->rect().contains(first);
    };
    for (int visit = 0; visit < 2; ++visit) {
        dlg.Show(dlg.Appearance);
        if (visit == 0) {
            dlg.Host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg.Host));
        }
        QCoreApplication::processEvents();
        QVERIFY2(preview->document()->size().height() > preview->viewport()->height(), "the sample fits the box");
        QVERIFY2(firstLineShows(), qPrintable(QString("visit %1: scrolled by %2").arg(visit).arg(preview->verticalScrollBar()->value())));
    }
}

void TestOptionsPages::appearanceApplies_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("color");
    const QColor c(0x12, 0x34, 0x56);
    for (const char *name : {"clrFullBackColor", "clrFullTextColor", "clrFullSpokenWordBackground", "clrFullUrlColor",
                             "clrEmail", "clrFormBackground"})
        QTest::newRow(name) << QString::fromLatin1(name) << c;
    QTest::newRow("font") << QStringLiteral("btnFullFont") << QColor();
}

void TestOptionsPages::appearanceApplies()
{
    QFETCH(QString, control);
    QFETCH(QColor, color);
    TfrmMain w;
    const TDisplaySettings before = w.DisplaySettings();
    const uint32_t panelBefore = w.PanelColor();
    TDialog dlg(&w);
    dlg.Show(dlg.Appearance);
    QFont chosen(QStringLiteral("DejaVu Sans Mono"), 17);
    chosen.setItalic(true);
    if (color.isValid()) {
        Picker(dlg.Appearance, control.toLatin1().constData())->ChooseColor(color);
    } else {
        ReaderServices().FontDialog = [&](QWidget *, const QFont &start) {
            [&] { QCOMPARE(start.pointSize(), before.Font.pointSize()); }();
            return std::optional<QFont>(chosen);
        };
        Control<QPushButton>(dlg.Appearance, "btnFullFont")->click();
    }
    // Nothing reaches the reader before OK.
    QCOMPARE(w.DisplaySettings().Background, before.Background);
    QCOMPARE(w.DisplaySettings().Font, before.Font);
    dlg.Ok();

    const TDisplaySettings &d = w.DisplaySettings();
    const uint32_t win = TfrmMain::ColorToWin(color);
    QCOMPARE(d.Background, control == "clrFullBackColor" ? win : before.Background);
    QCOMPARE(d.FontColor, control == "clrFullTextColor" ? win : before.FontColor);
    QCOMPARE(d.SpokenWordColor, control == "clrFullSpokenWordBackground" ? win : before.SpokenWordColor);
    QCOMPARE(d.UrlColor, control == "clrFullUrlColor" ? win : before.UrlColor);
    QCOMPARE(d.EmailColor, control == "clrEmail" ? win : before.EmailColor);
    QCOMPARE(w.PanelColor(), control == "clrFormBackground" ? win : panelBefore);
    QCOMPARE(d.Font.family(), color.isValid() ? before.Font.family() : chosen.family());
    QCOMPARE(d.Font.pointSize(), color.isValid() ? before.Font.pointSize() : 17);
    QCOMPARE(d.Font.italic(), !color.isValid());
    // ... and the editor shows them at once.
    QCOMPARE(Inside(w).PlusMemo1()->GetBackColor(), TfrmMain::WinColor(d.Background));
    QCOMPARE(Inside(w).PlusMemo1()->GetFontColor(), TfrmMain::WinColor(d.FontColor));
    QCOMPARE(Inside(w).PlusMemo1()->font().family(), d.Font.family());
    QCOMPARE(Inside(w).pnlVCRControls()->palette().color(QPalette::Window), TfrmMain::WinColor(w.PanelColor()));
}

// The page loads once per showing: a second visit keeps the user's choices (and shows the sample
// text again, without the spoken-word colour until that picker changes); a new showing reloads.
void TestOptionsPages::appearanceLoadsOncePerShowing()
{
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Appearance);
    TColorPickerButton *back = Picker(dlg.Appearance, "clrFullBackColor");
    auto *preview = Control<TPlusMemoU>(dlg.Appearance, "pmuFullScreen");
    const QColor stored = back->SelectedColor();
    back->ChooseColor(QColor(1, 2, 3));
    dlg.Show(dlg.Behavior);
    dlg.Show(dlg.Appearance);
    QCOMPARE(back->SelectedColor(), QColor(1, 2, 3));
    QVERIFY(preview->extraSelections().isEmpty());
    Picker(dlg.Appearance, "clrFullSpokenWordBackground")->ChooseColor(QColor(9, 9, 9));
    QCOMPARE(preview->extraSelections().size(), 1);

    dlg.Cancel();
    QCOMPARE(w.DisplaySettings().Background, TfrmMain::ColorToWin(stored));
    dlg.BeginShowing();
    dlg.Show(dlg.Appearance);
    QCOMPARE(back->SelectedColor(), stored);
    QCOMPARE(preview->GetBackColor(), stored);
}

void TestOptionsPages::lowVisionColors_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// "Set to Low Vision colors": Arial 36, white on black, red behind the spoken word, the font's
// style kept; all of it with OK, none of it with Cancel.
void TestOptionsPages::lowVisionColors()
{
    QFETCH(bool, ok);
    FHome->WriteSettings("[FullScreen]\nHomeFont=DejaVu Serif\nHomeSize=12\n");
    TfrmMain w;
    TDisplaySettings styled = w.DisplaySettings();
    styled.Font.setBold(true);
    w.SetDisplaySettings(styled);
    TDialog dlg(&w);
    dlg.Show(dlg.Vision);
    Control<QPushButton>(dlg.Vision, "btnLowVision")->click();
    QCOMPARE(Picker(dlg.Appearance, "clrFullBackColor")->SelectedColor(), QColor(0, 0, 0));
    if (ok)
        dlg.Ok();
    else
        dlg.Cancel();
    const TDisplaySettings &d = w.DisplaySettings();
    QCOMPARE(d.Font.family(), ok ? QStringLiteral("Arial") : QStringLiteral("DejaVu Serif"));
    QCOMPARE(d.Font.pointSize(), ok ? 36 : 12);
    QVERIFY(d.Font.bold());
    QCOMPARE(d.Background, ok ? 0u : 13434879u);
    QCOMPARE(d.FontColor, ok ? 16777215u : 0u);
    QCOMPARE(d.SpokenWordColor, ok ? 255u : 65535u);
}

// A visit to Vision Impaired alone loads the Appearance page, and OK applies it as loaded.
void TestOptionsPages::visionAloneAppliesDisplaySettings()
{
    FHome->WriteSettings("[FullScreen]\nHomeBackground=255\n");
    TfrmMain w;
    Inside(w).PlusMemo1()->SetBackColor(QColor(7, 7, 7)); // the editor drifted from the stored look
    TDialog dlg(&w);
    dlg.Show(dlg.Vision);
    dlg.Ok();
    QCOMPARE(w.DisplaySettings().Background, 255u);
    QCOMPARE(Inside(w).PlusMemo1()->GetBackColor(), QColor(255, 0, 0));
}

// The large-buttons box loads the first time the page is shown and keeps what the user left in
// it; OK before that leaves the state alone, every OK after it applies the box.
void TestOptionsPages::largeButtonsLoadOnceInTheDialogsLife()
{
    TfrmMain w;
    TDialog dlg(&w);
    auto *box = Control<QCheckBox>(dlg.Vision, "cbLargeButtons");
    box->setChecked(true); // not loaded yet: OK must not take it
    dlg.Show(dlg.Startup);
    dlg.Ok();
    QVERIFY(!w.LargeButtons());

    dlg.BeginShowing();
    dlg.Show(dlg.Vision);
    QVERIFY(!box->isChecked());
    box->setChecked(true);
    dlg.Cancel();
    QVERIFY(!w.LargeButtons());

    // Not visited in this showing: the box as the user left it is applied.
    dlg.BeginShowing();
    dlg.Show(dlg.Startup);
    dlg.Ok();
    QVERIFY(w.LargeButtons());

    // Never loaded again.
    w.SetLargeButtons(false);
    dlg.BeginShowing();
    dlg.Show(dlg.Vision);
    QVERIFY(box->isChecked());
}

// ---- Appearance > Behavior -----------------------------------------------------------------

void TestOptionsPages::behaviorLoads_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<bool>("readDrop");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::newRow("defaults") << QByteArray() << false << false << true << 1 << "0.25s";
    QTest::newRow("tray, on top, no drop")
        << QByteArray("[Display]\nTrayIcon=1\n[FullScreen]\nStayOnTop=1\n[Current]\nReadDropText=0\n")
        << true << true << false << 1 << "0.25s";
    QTest::newRow("1 ms") << QByteArray("[Current]\nAppbarDelay=1\n") << false << false << true << 0 << "0s";
    QTest::newRow("half to even, down") << QByteArray("[Current]\nAppbarDelay=625\n") << false << false << true << 2
                                        << "0.5s";
    QTest::newRow("half to even, up") << QByteArray("[Current]\nAppbarDelay=375\n") << false << false << true << 2
                                      << "0.5s";
    QTest::newRow("2001 ms") << QByteArray("[Current]\nAppbarDelay=2001\n") << false << false << true << 8 << "2s";
    QTest::newRow("beyond the scale") << QByteArray("[Current]\nAppbarDelay=9000\n") << false << false << true << 8
                                      << "2s";
    QTest::newRow("1.75 s") << QByteArray("[Current]\nAppbarDelay=1750\n") << false << false << true << 7 << "1.75s";
}

void TestOptionsPages::behaviorLoads()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, tray);
    QFETCH(bool, onTop);
    QFETCH(bool, readDrop);
    QFETCH(int, position);
    QFETCH(QString, label);
    QLocale::setDefault(QLocale::c());
    FHome->WriteSettings(settings);
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Behavior);
    QWidget *page = dlg.Behavior;
    QCOMPARE(Control<QRadioButton>(page, "rbMinimizeTray")->isChecked(), tray);
    QCOMPARE(Control<QRadioButton>(page, "rbMinimizeTaskbar")->isChecked(), !tray);
    QCOMPARE(Control<QCheckBox>(page, "cbStayOnTop")->isChecked(), onTop);
    QCOMPARE(Control<QCheckBox>(page, "cbReadDropText")->isChecked(), readDrop);
    QCOMPARE(Control<QSlider>(page, "tbAppBarDelay")->value(), position);
    QCOMPARE(Control<QLabel>(page, "lblUnhideDelay")->text(), label);
    // The user's decimal separator.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Control<QSlider>(page, "tbAppBarDelay")->setValue(3);
    QCOMPARE(Control<QLabel>(page, "lblUnhideDelay")->text(), QStringLiteral("0,75s"));
    QLocale::setDefault(QLocale::c());
}

void TestOptionsPages::behaviorApplies_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("position"); // -1: untouched
    QTest::addColumn<int>("delay");
    QTest::newRow("untouched 250 ms becomes 251") << QString() << -1 << 251;
    QTest::newRow("position 0") << QString() << 0 << 1;
    QTest::newRow("position 8") << QString() << 8 << 2001;
    QTest::newRow("tray") << "rbMinimizeTray" << -1 << 251;
    QTest::newRow("on top") << "cbStayOnTop" << -1 << 251;
    QTest::newRow("read dropped text") << "cbReadDropText" << -1 << 251;
}

void TestOptionsPages::behaviorApplies()
{
    QFETCH(QString, control);
    QFETCH(int, position);
    QFETCH(int, delay);
    TfrmMain w;
    QCOMPARE(w.UnhideDelay(), 250);
    TDialog dlg(&w);
    dlg.Show(dlg.Behavior);
    if (position >= 0)
        Control<QSlider>(dlg.Behavior, "tbAppBarDelay")->setValue(position);
    if (!control.isEmpty())
        Control<QAbstractButton>(dlg.Behavior, control.toLatin1().constData())->click();
    dlg.Ok();
    QCOMPARE(w.UnhideDelay(), delay);
    QCOMPARE(w.MinimizeToTray(), control == "rbMinimizeTray");
    QCOMPARE(w.StayOnTop(), control == "cbStayOnTop");
    QCOMPARE(w.ReadDropText(), control != "cbReadDropText");

    // Back to the task bar: the tray icon goes with it.
    if (control == "rbMinimizeTray") {
        dlg.BeginShowing();
        dlg.Show(dlg.Behavior);
        QVERIFY(Control<QRadioButton>(dlg.Behavior, "rbMinimizeTray")->isChecked());
        Control<QRadioButton>(dlg.Behavior, "rbMinimizeTaskbar")->click();
        dlg.Ok();
        QVERIFY(!w.MinimizeToTray());
    }
}

// Behavior loads at every visit: leaving it and coming back drops what was not applied.
void TestOptionsPages::behaviorReloadsAtEveryVisit()
{
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Behavior);
    Control<QCheckBox>(dlg.Behavior, "cbStayOnTop")->setChecked(true);
    Control<QSlider>(dlg.Behavior, "tbAppBarDelay")->setValue(6);
    dlg.Show(dlg.Document);
    dlg.Show(dlg.Behavior);
    QVERIFY(!Control<QCheckBox>(dlg.Behavior, "cbStayOnTop")->isChecked());
    QCOMPARE(Control<QSlider>(dlg.Behavior, "tbAppBarDelay")->value(), 1);
    // A showing that never visits it applies nothing of it.
    dlg.Cancel();
    dlg.BeginShowing();
    dlg.Show(dlg.Document);
    dlg.Ok();
    QCOMPARE(w.UnhideDelay(), 250);
}

// ---- Languages -----------------------------------------------------------------------------

// The languages with an installed voice, in catalogue order, listed the first time only: a voice
// installed later does not change the list for the dialog's life.
void TestOptionsPages::languagesListedOnceInTheDialogsLife()
{
    quint32 tick = 1000;
    SetTickCountSource([&tick] { return tick; });
    TfrmMain w;
    TDialog dlg(&w);
    auto *list = Control<QListWidget>(dlg.Languages, "lbLangVoices");
    QCOMPARE(list->count(), 0);
    dlg.Show(dlg.Languages);
    auto names = [list] {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    QCOMPARE(names(), (QStringList{"English", "French"}));

    // German's voice (mode 9) is installed now, and the catalogue would see it.
    auto modes = testModes(3);
    modes.push_back(testModes(9).back());
    SetTTSEnumFactory([modes] { return std::make_unique<TListEnum>(modes); });
    tick += 60000;
    dlg.Show(dlg.Languages);
    dlg.Cancel();
    dlg.BeginShowing();
    dlg.Show(dlg.Languages);
    QCOMPARE(names(), (QStringList{"English", "French"}));
    QVERIFY(GetLanguages()->Objects[3]->GetVoice(0)->IsInstalled());
    dlg.Ok();
}

void TestOptionsPages::languagesDownloadOpensTheBrowser()
{
    TFakeDesktopService desktop;
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Languages);
    Control<QPushButton>(dlg.Languages, "btnDownload")->click();
    QCOMPARE(desktop.Opened, QList<QUrl>{QUrl(LqShell::MakerSiteAddress() + QStringLiteral("languages"))});
    QCOMPARE(desktop.Opened[0].path(), QStringLiteral("/languages"));
}

// ---- Startup > General ---------------------------------------------------------------------

void TestOptionsPages::startupStateLoadsAndApplies_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown"); // empty: none checked
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("applied");
    QTest::newRow("last position") << 0 << "rbStartLastPosition"
                                   << "rbStartCentered" << 2;
    QTest::newRow("minimized") << 1 << "rbStartMinimized"
                               << "rbStartLastPosition" << 0;
    QTest::newRow("centred") << 2 << "rbStartCentered"
                             << "rbStartMinimized" << 1;
    QTest::newRow("out of range, untouched") << 5 << ""
                                             << "" << 5;
    QTest::newRow("out of range, chosen") << 5 << ""
                                          << "rbStartMinimized" << 1;
}

void TestOptionsPages::startupStateLoadsAndApplies()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    QFETCH(int, applied);
    FHome->WriteSettings("[Startup]\nState=" + QByteArray::number(stored) + "\n");
    TfrmMain w;
    QCOMPARE(w.StartupState(), stored);
    TDialog dlg(&w);
    dlg.Show(dlg.Startup);
    for (const char *name : {"rbStartLastPosition", "rbStartMinimized", "rbStartCentered"})
        QCOMPARE(Control<QRadioButton>(dlg.Startup, name)->isChecked(), shown == QLatin1String(name));
    if (!chosen.isEmpty())
        Control<QRadioButton>(dlg.Startup, chosen.toLatin1().constData())->click();
    dlg.Cancel();
    QCOMPARE(w.StartupState(), stored);
    dlg.BeginShowing();
    dlg.Show(dlg.Startup);
    if (!chosen.isEmpty())
        Control<QRadioButton>(dlg.Startup, chosen.toLatin1().constData())->click();
    dlg.Ok();
    QCOMPARE(w.StartupState(), applied);
}

void TestOptionsPages::startupStateSurvivesDocumentVisit()
{
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Startup);
    Control<QRadioButton>(dlg.Startup, "rbStartMinimized")->click();
    dlg.Show(dlg.Document);
    dlg.Show(dlg.Startup);
    QVERIFY(Control<QRadioButton>(dlg.Startup, "rbStartMinimized")->isChecked());
    dlg.Ok();
    QCOMPARE(w.StartupState(), 1);
}

void TestOptionsPages::autostartBoxLoadsWithoutWriting_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("more"); // lines after the entry's Exec=
    QTest::addColumn<bool>("ticked");
    QTest::newRow("no entry") << false << QByteArray() << false;
    QTest::newRow("entry") << true << QByteArray() << true;
    QTest::newRow("entry hidden by the desktop") << true << QByteArray("Hidden=true\n") << false;
    QTest::newRow("entry turned off by GNOME") << true << QByteArray("X-GNOME-Autostart-enabled=false\n") << false;
}

// The box shows whether the entry exists and is on; loading it neither writes nor removes it.
void TestOptionsPages::autostartBoxLoadsWithoutWriting()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, more);
    QFETCH(bool, ticked);
    const QByteArray mine = "[Desktop Entry]\nType=Application\nExec=/somewhere/else\n" + more;
    if (present)
        TTestHome::write(AutostartEntryPath(), mine);
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Startup);
    QCOMPARE(Control<QCheckBox>(dlg.Startup, "cbAutoRun")->isChecked(), ticked);
    dlg.Ok();
    QCOMPARE(QFile::exists(AutostartEntryPath()), present);
    if (present)
        QCOMPARE(ReadBytes(AutostartEntryPath()), mine);
}

// A click writes the entry at once (the program's path whole, blanks and all), Cancel keeps it,
// clearing the box removes it.
void TestOptionsPages::autostartEntryFollowsTheBox()
{
    const QString program = FHome->Path() + QStringLiteral("My Programs/Loquaverse \"Plus\"/LoquaversePlus2003");
    ReaderServices().ProgramFile = [program] { return program; };
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Startup);
    auto *box = Control<QCheckBox>(dlg.Startup, "cbAutoRun");
    QVERIFY(!box->isChecked());
    box->click();
    QVERIFY(AutostartEnabled());
    QCOMPARE(AutostartProgram(), program);
    dlg.Cancel();
    QVERIFY(AutostartEnabled());

    dlg.BeginShowing();
    dlg.Show(dlg.Startup);
    QVERIFY(box->isChecked());
    box->click();
    QVERIFY(!AutostartEnabled());
    QVERIFY(FBoxes->Shown.isEmpty());
}

// An entry that cannot be written is reported; the box keeps the user's choice.
void TestOptionsPages::autostartFailureIsReported()
{
    const QString folder = QFileInfo(AutostartEntryPath()).absolutePath();
    QDir(folder).removeRecursively();
    TTestHome::write(folder, "not a folder");
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Startup);
    auto *box = Control<QCheckBox>(dlg.Startup, "cbAutoRun");
    box->click();
    QVERIFY(box->isChecked());
    QCOMPARE(FBoxes->Shown.size(), 1);
    QCOMPARE(FBoxes->Shown[0].Type, mtError);
    QVERIFY(!AutostartEnabled());
    QFile::remove(folder);
}

// ---- Startup > Document --------------------------------------------------------------------

void TestOptionsPages::documentLoadsAndApplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown"); // empty: none checked
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("applied");
    QTest::newRow("blank") << 0 << "rbHomeBlank"
                           << "rbHomeText" << 1;
    QTest::newRow("home text") << 1 << "rbHomeText"
                               << "rbHomeFile" << 2;
    QTest::newRow("file") << 2 << "rbHomeFile"
                          << "rbHomeBlank" << 0;
    QTest::newRow("out of range") << 7 << ""
                                  << "" << 7;
}

void TestOptionsPages::documentLoadsAndApplies()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    QFETCH(int, applied);
    FHome->WriteDocument(QStringLiteral("HomeStart.txt"), "Home, sweet\r\nhome \xE9t\xE9.\r\n");
    FHome->WriteSettings("[Startup]\nHomeKind=" + QByteArray::number(kind) + "\nHomeFile=/docs/my home.txt\n");
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Document);
    QWidget *page = dlg.Document;
    QCOMPARE(Control<QPlainTextEdit>(page, "memoHomeText")->toPlainText(),
             QStringLiteral("Home, sweet\nhome \u00e9t\u00e9."));
    QCOMPARE(Control<QLabel>(page, "lblHomeFile")->text(), QStringLiteral("/docs/my home.txt"));
    for (const char *name : {"rbHomeBlank", "rbHomeText", "rbHomeFile"})
        QCOMPARE(Control<QRadioButton>(page, name)->isChecked(), shown == QLatin1String(name));
    if (!chosen.isEmpty())
        Control<QRadioButton>(page, chosen.toLatin1().constData())->click();
    auto *memo = Control<QPlainTextEdit>(page, "memoHomeText");
    memo->selectAll();
    memo->insertPlainText(QStringLiteral("Welcome back.\nSecond line."));
    dlg.Ok();
    QCOMPARE(w.HomeKind(), applied);
    QCOMPARE(w.HomeFile(), QStringLiteral("/docs/my home.txt"));
    QCOMPARE(ReadBytes(HomeText()), QByteArray("Welcome back.\r\nSecond line.\r\n"));
    QVERIFY(FBoxes->Shown.isEmpty());
}

// The home text is written only when edited: an untouched field leaves the file as it is
// (here in Windows-1252, which a rewrite would turn into UTF-8).
void TestOptionsPages::homeTextWrittenOnlyWhenEdited()
{
    FHome->WriteDocument(QStringLiteral("HomeStart.txt"), "Caf\xE9\r\n");
    {
        TfrmMain w;
        TDialog dlg(&w);
        dlg.Show(dlg.Document);
        dlg.Ok();
        QCOMPARE(ReadBytes(HomeText()), QByteArray("Caf\xE9\r\n"));

        // Typed and confirmed with OK: the next start shows it for "Start with this text".
        dlg.BeginShowing();
        dlg.Show(dlg.Document);
        Control<QRadioButton>(dlg.Document, "rbHomeText")->click();
        auto *memo = Control<QPlainTextEdit>(dlg.Document, "memoHomeText");
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("Au revoir."));
        dlg.Cancel();
        QCOMPARE(ReadBytes(HomeText()), QByteArray("Caf\xE9\r\n"));
        dlg.BeginShowing();
        dlg.Show(dlg.Document);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Caf\u00e9"));
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("\nAu revoir."));
        Control<QRadioButton>(dlg.Document, "rbHomeText")->click();
        dlg.Ok();
        Inside(w).PlusMemo1()->SetModified(false);
        QCOMPARE(w.HomeKind(), 1);
    } // the settings are written as the reader ends
    TfrmMain next;
    QCOMPARE(Inside(next).PlusMemo1()->GetText(), QStringLiteral("Caf\u00e9\r\nAu revoir.\r\n"));
}

void TestOptionsPages::homeTextRoundTrip_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("two lines") << "One\nTwo" << QByteArray("One\r\nTwo\r\n");
    QTest::newRow("one line") << "Only one" << QByteArray("Only one\r\n");
    QTest::newRow("an empty last line") << "One\n"
                                        << QByteArray("One\r\n\r\n");
    QTest::newRow("empty lines between") << "One\n\n\nTwo" << QByteArray("One\r\n\r\n\r\nTwo\r\n");
    QTest::newRow("nothing") << "" << QByteArray("");
}

// Every line of the home text file ends with CR LF; the page shows the lines without the last
// line end, so OK, reopen, OK gives the same file.
void TestOptionsPages::homeTextRoundTrip()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, file);
    FHome->WriteDocument(QStringLiteral("HomeStart.txt"), "Before.\r\n");
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Document);
    auto *memo = Control<QPlainTextEdit>(dlg.Document, "memoHomeText");
    memo->selectAll();
    memo->insertPlainText(typed);
    dlg.Ok();
    QCOMPARE(ReadBytes(HomeText()), file);
    for (int again = 0; again < 2; ++again) {
        dlg.BeginShowing();
        dlg.Show(dlg.Document);
        QCOMPARE(memo->toPlainText(), typed);
        // Edited and put back: written again, as it was.
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("x"));
        memo->textCursor().deletePreviousChar();
        QVERIFY(memo->document()->isModified());
        dlg.Ok();
        QCOMPARE(ReadBytes(HomeText()), file);
    }
    QVERIFY(FBoxes->Shown.isEmpty());
}

void TestOptionsPages::homeTextWriteFailure_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("read-only folder and file") << true;
    QTest::newRow("read-only folder, no file yet") << false;
}

// A home text that cannot be written is reported and the old file stays whole; the home file and
// kind are stored all the same.
void TestOptionsPages::homeTextWriteFailure()
{
    QFETCH(bool, oldFile);
    if (oldFile)
        FHome->WriteDocument(QStringLiteral("HomeStart.txt"), "Old home text.\r\n");
    else
        QVERIFY(QFile::remove(HomeText()) || !QFile::exists(HomeText()));
    FHome->WriteSettings("[Startup]\nHomeKind=1\n");
    const QString folder = FHome->Folder().DocDir();
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Document);
    Control<QRadioButton>(dlg.Document, "rbHomeBlank")->click();
    auto *memo = Control<QPlainTextEdit>(dlg.Document, "memoHomeText");
    memo->selectAll();
    memo->insertPlainText(QStringLiteral("New home text."));
    if (oldFile)
        ::chmod(QFile::encodeName(HomeText()).constData(), 0444);
    // The test's folders above it may be passed by the ordinary user.
    const QString temp = QDir(QDir::tempPath()).absolutePath() + u'/';
    for (QDir d(folder); d.absolutePath().startsWith(temp); d.cdUp())
        ::chmod(QFile::encodeName(d.absolutePath()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    AsOrdinaryUser([&] { dlg.Ok(); });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QCOMPARE(FBoxes->Shown.size(), 1);
    QCOMPARE(FBoxes->Shown[0].Type, mtError);
    QVERIFY(FBoxes->Shown[0].Text.contains(HomeText()));
    QCOMPARE(ReadBytes(HomeText()), oldFile ? QByteArray("Old home text.\r\n") : QByteArray("<missing>"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             oldFile ? QStringList{"HomeStart.txt"} : QStringList());
    QCOMPARE(w.HomeKind(), 0);
}

// A file picked with Browse is stored as the home file; the kind stays as chosen.
void TestOptionsPages::browsedFileKeepsTheKind()
{
    FHome->WriteSettings("[Startup]\nHomeKind=0\nHomeFile=/docs/old.txt\n");
    const QString picked = FHome->Folder().DocDir() + QStringLiteral("picked home.txt");
    QString startedAt;
    ReaderServices().OpenDialog = [&](QWidget *, const QString &start, const QString &) {
        startedAt = start;
        return picked;
    };
    TfrmMain w;
    TDialog dlg(&w);
    dlg.Show(dlg.Document);
    Control<QPushButton>(dlg.Document, "btnFileBrowse")->click();
    QCOMPARE(startedAt, QStringLiteral("/docs/old.txt"));
    QCOMPARE(Control<QLabel>(dlg.Document, "lblHomeFile")->text(), picked);
    QVERIFY(Control<QRadioButton>(dlg.Document, "rbHomeBlank")->isChecked());
    dlg.Ok();
    QCOMPARE(w.HomeFile(), picked);
    QCOMPARE(w.HomeKind(), 0);
}

// The pages' texts in French, switched with the reader's interface language; the start-at-login
// box names the login, not another system's start.
void TestOptionsPages::pagesFollowTheInterfaceLanguage()
{
    TfrmMain w;
    TDialog dlg(&w);
    auto *autoRun = Control<QCheckBox>(dlg.Startup, "cbAutoRun");
    QCOMPARE(autoRun->text(), QStringLiteral("Automatically run Loquaverse when I log in"));
    Inside(w).siLangDispatcher1()->SetActiveLanguage(2);
    QTRY_COMPARE(autoRun->text(), QStringLiteral("Lancer automatiquement Loquaverse \u00e0 l'ouverture de ma session"));
    QCOMPARE(Control<QPushButton>(dlg.Vision, "btnLowVision")->text(), QStringLiteral("Couleurs pour malvoyants"));
    QCOMPARE(Control<QRadioButton>(dlg.Behavior, "rbMinimizeTray")->text(), QStringLiteral("La zone de notification"));
    QCOMPARE(Control<QRadioButton>(dlg.Document, "rbHomeText")->text(), QStringLiteral("D\u00e9marrer avec ce texte"));
    QCOMPARE(Control<QPushButton>(dlg.Languages, "btnDownload")->text(),
             QStringLiteral("&Cliquez ici pour t\u00e9l\u00e9charger les langues disponibles"));
    dlg.Show(dlg.Appearance);
    QCOMPARE(Control<TPlusMemoU>(dlg.Appearance, "pmuFullScreen")->GetLines().value(0),
             QStringLiteral("Voici comment votre texte va "));
    Inside(w).siLangDispatcher1()->SetActiveLanguage(1);
    QTRY_COMPARE(autoRun->text(), QStringLiteral("Automatically run Loquaverse when I log in"));
}

QTEST_MAIN(TestOptionsPages)
#include "tst_optionspages.moc"
