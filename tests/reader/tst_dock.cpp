// The main window docked as a desktop bar and floating again, on the offscreen platform with the
// bar's fake desktop (a 1280 x 1024 work area): both layouts control by control, the layout
// switched before the bar moves the window, the docked height from the settings file,
// Expand/Contract, the delayed unhiding, the auto-hide box and its notice, large buttons and
// stay-on-top (waiting while docked), the clipboard combo moved with its mode, the Dock menu
// item and its key, a second start showing a hidden bar, and what the exit writes.

#include "desktopbar/AppBar.h"
#include "desktopbar/AppBarBackend.h"
#include "reader/AutoHideUnit.h"
#include "MainFormTestAccess.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "editor/PlusMemoU.h"
#include "text/LqIniFile.h"
#include "ReaderTestEnv.h"
#include "ReaderWindowFixture.h"
#include "TestVoicesSupport.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "FakeMessageService.h"
#include "ui/Timer.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace TestVoicesSupport;

namespace {

// Lists the eight transport buttons in a fixed order: Play, Pause, Stop, Forward, Back, Selection,
// ClipPlay, Top. The index loops in largeButtonsWhileFloating and the caption list in layouts
// depend on this order.
QList<TSpeedButton *> transportButtons(TfrmMain &w)
{
    return {Inside(w).sbtnVCRPlay(), Inside(w).sbtnVCRPause(), Inside(w).sbtnVCRStop(), Inside(w).sbtnVCRFastForward(), Inside(w).sbtnVCRFastBackward(),
            Inside(w).sbtnVCRPlaySelection(), Inside(w).sbtnVCRPastePlay(), Inside(w).sbtnVCRPlayBegin()};
}

// Every transport button is `width` wide; with a font height given, its caption's lines are
// that high (ascent and descent; the next pixel size would be higher) and bold or not.
QString buttonsDiffer(TfrmMain &w, int width, int fontHeight = 0, bool bold = false)
{
    // Returns a text naming the first button that does not match, or an empty string when every
    // button matches, which is why callers compare the result with QString().
    for (TSpeedButton *b : transportButtons(w)) {
        if (b->width() != width)
            return QStringLiteral("%1 is %2 wide").arg(b->objectName()).arg(b->width());
        // A font height of 0 checks widths only. Callers pass 0 where only the width of the
        // buttons matters, such as the normal-buttons case in modesFromSettings.
        if (!fontHeight)
            continue;
        // Builds the same font one pixel larger. The test accepts a font only if its own lines fit
        // in fontHeight and the larger font's lines do not, so a font that is smaller than needed
        // also fails.
        QFont larger = b->font();
        larger.setPixelSize(b->font().pixelSize() + 1);
        // The height is taken from the button's current font, so the check covers whatever pixel
        // size the layout last set.
        const int h = QFontMetrics(b->font()).height();
        // The check fails in three cases: the lines are too high, one more pixel would still fit,
        // or the bold flag is wrong.
        if (h > fontHeight || QFontMetrics(larger).height() <= fontHeight || b->font().bold() != bold)
            return QStringLiteral("%1 has a font of %2 px (lines %3 high), bold %4")
                .arg(b->objectName())
                .arg(b->font().pixelSize())
                .arg(h)
                .arg(b->font().bold());
    }
    // An empty string means every button passed both checks.
    return {};
}

// Returns the fake desktop backend behind the window's bar. TResizeWatch treats a null result as
// "no calls yet", because resizes also happen while no bar exists.
TFakeAppBarBackend *fake(TfrmMain &w)
{
    return TFakeAppBarBackend::Of(w.AppBar());
}

// What the window is like each time it is resized: its new size, the width of its button
// column and what the bar's fake desktop has been told so far.
struct TResizeWatch : QObject {
    // One snapshot per resize event, taken before the window handles the event.
    struct TSeen {
        // The size carried by the resize event, which is the new size.
        QSize Size;
        // Taken from the maximum width of pnlVCRControls. It shows which layout, docked or
        // floating, was in force when the resize came.
        int ColumnWidth;
        // A copy of the fake's call log at that moment. Later calls do not change it, so tests can
        // see what had been asked before each resize.
        QStringList Calls;
    };
    // Installs the filter at construction. In the tests the watch is declared after the window, so
    // it is destroyed first and the filter is removed from a live window.
    explicit TResizeWatch(TfrmMain *w) : W(w) { W->installEventFilter(this); }
    // Removes the filter so a destroyed watch is never called by the window.
    ~TResizeWatch() override { W->removeEventFilter(this); }
    // Records only resize events and lets every event through.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            Seen.append({static_cast<QResizeEvent *>(e)->size(), Inside(*W).pnlVCRControls()->maximumWidth(),
                         fake(*W) ? fake(*W)->Calls : QStringList()});
        // Returning false passes the event on, so the window still handles the resize itself.
        return false;
    }
    TfrmMain *W;
    QList<TSeen> Seen;
};

// Answers the auto-hide notice once it is shown: ticks its box or not, then closes it by its
// button, or by its close box. Escape and Enter are pressed first: neither may close it.
struct TNoticeAnswer {
    // Whether the notice's box is ticked just before it closes.
    bool Tick = false;
    // When true, the notice is closed through close(); otherwise its OK button is clicked.
    bool ByCloseBox = false;
    // Counts how many times the armed timer found a notice. Stays 0 when none was the active modal
    // widget at that moment.
    int Shown = 0;
    // True when the notice was still visible after the Escape and Enter presses.
    bool SurvivedKeys = false;
    QString Title;
    QString Text;

    // Arms one answer. Each call schedules one timer, so a test that expects a second click to
    // show nothing must call Arm again.
    void Arm()
    {
        // A zero-delay timer runs at the next pass of an event loop, so it can find the notice
        // once it has become the active modal widget.
        QTimer::singleShot(0, [this] {
            auto *notice = qobject_cast<TfrmAutoHide *>(QApplication::activeModalWidget());
            // No notice is up, for example when NoAutoHideMsg is already set: the answer does
            // nothing and Shown stays as it was.
            if (!notice)
                return;
            ++Shown;
            Title = notice->windowTitle();
            Text = notice->memAutoHide->toPlainText();
            // Escape and Return go to the dialog first, then Return and Enter go to the focused OK
            // button. The notice must stay open through all four.
            QTest::keyClick(notice, Qt::Key_Escape);
            QTest::keyClick(notice, Qt::Key_Return);
            notice->btnAutoHideOK->setFocus();
            QTest::keyClick(notice->btnAutoHideOK, Qt::Key_Return);
            QTest::keyClick(notice->btnAutoHideOK, Qt::Key_Enter);
            SurvivedKeys = notice->isVisible();
            // The box is set only after the keys, so the saved NoAutoHideMsg reflects Tick and not
            // anything the keys might have done.
            notice->chkAutoHide->setChecked(Tick);
            if (ByCloseBox)
                notice->close();
            else
                notice->btnAutoHideOK->click();
        });
    }
};

} // namespace

// The reader test environment provides FHome (settings files in a private home) and FBoxes
// (message boxes that were shown).
class TestDock : public QObject, protected TReaderTestEnv {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modesFromSettings_data();
    void modesFromSettings();
    void largeButtonsWhileFloating();
    void layouts_data();
    void layouts();
    void layoutSwitchedBeforeTheMove_data();
    void layoutSwitchedBeforeTheMove();
    void clipboardComboKeepsItsMode();
    void dockedHeightFromSettings_data();
    void dockedHeightFromSettings();
    void expandAndContract_data();
    void expandAndContract();
    void delayedUnhide_data();
    void delayedUnhide();
    void autoHideBox_data();
    void autoHideBox();
    void autoHideNoticeText();
    void largeButtonsWaitWhileDocked_data();
    void largeButtonsWaitWhileDocked();
    void stayOnTopWhileDocked_data();
    void stayOnTopWhileDocked();
    void dockCommands_data();
    void dockCommands();
    void dockAtStartUp_data();
    void dockAtStartUp();
    void secondStartShowsHiddenBar();
    void closeButtonCloses();
    void languageSwitchWhileDocked();
    void settingsWrittenAtExit_data();
    void settingsWrittenAtExit();
};

void TestDock::init()
{
    // Gives each test a fresh reader environment, so settings written by one test do not reach the
    // next.
    SetUpReaderTest();
}

void TestDock::cleanup()
{
    // Fails any test that showed an unexpected message box, and prints the first one's text.
    // QVERIFY2 evaluates its message even when the check passes, so the ternary keeps an empty
    // list from being indexed.
    QVERIFY2(FBoxes->Shown.isEmpty(), qPrintable(FBoxes->Shown.isEmpty() ? QString() : FBoxes->Shown[0].Text));
    TearDownReaderTest();
}

// ---- Large buttons and stay-on-top while floating ---------------------------------------------------

void TestDock::modesFromSettings_data()
{
    // Settings text that is added after [Startup] State=0.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("onTop");
    // 72 is the normal floating column and 140 the large one. Tests use panelWidth == 140 to mean
    // large buttons.
    QTest::addColumn<int>("panelWidth");
    // Each button is 16 pixels narrower than its column: 56 in a 72 column, 124 in a 140 column.
    QTest::addColumn<int>("buttonWidth");
    QTest::newRow("defaults") << QByteArray() << false << 72 << 56;
    QTest::newRow("stay on top") << QByteArray("[FullScreen]\nStayOnTop=1\n") << true << 72 << 56;
    QTest::newRow("large buttons") << QByteArray("[FullScreen]\nLargeButtons=1\n") << false << 140 << 124;
    QTest::newRow("both") << QByteArray("[FullScreen]\nLargeButtons=1\nStayOnTop=1\n") << true << 140 << 124;
}

void TestDock::modesFromSettings()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, onTop);
    QFETCH(int, panelWidth);
    QFETCH(int, buttonWidth);
    // The settings are written before the window is built, because the constructor reads them.
    FHome->WriteSettings("[Startup]\nState=0\n" + settings);
    {
        // Scoped so the window is destroyed before the settings are read back at the end. The
        // destructor is what writes them.
        TfrmMain w;
        QCOMPARE(w.StayOnTop(), onTop);
        QCOMPARE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        // The large-buttons mode is derived from the expected width: 140 means on.
        QCOMPARE(w.LargeButtons(), panelWidth == 140);
        QCOMPARE(Inside(w).pnlVCRControls()->width(), panelWidth);
        QCOMPARE(Inside(w).pnlVCRControls()->minimumWidth(), panelWidth);
        // Large buttons also have their fonts checked: lines at most 20 pixels high, and bold.
        // Normal buttons are checked for width only.
        if (panelWidth == 140)
            QCOMPARE(buttonsDiffer(w, buttonWidth, 20, true), QString());
        else
            QCOMPARE(buttonsDiffer(w, buttonWidth), QString());
        // Shown, the window keeps its style.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Checked again after show(), so showing the window does not drop the on-top flag that the
        // constructor set.
        QCOMPARE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    }
    // The settings as written when the window was destroyed. Both modes must be written back
    // whether they are on or off.
    const QByteArray written = FHome->ReadSettings();
    QVERIFY(written.contains(onTop ? "StayOnTop=1" : "StayOnTop=0"));
    QVERIFY(written.contains(panelWidth == 140 ? "LargeButtons=1" : "LargeButtons=0"));
}

void TestDock::largeButtonsWhileFloating()
{
    // No settings are written here, so the window starts with the defaults: normal buttons and not
    // on top.
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Records each button's geometry so only widths can be checked as changed.
    QList<QRect> before;
    for (TSpeedButton *b : transportButtons(w))
        before << b->geometry();
    // Large buttons: a 140 column and 124-wide buttons whose captions are bold with lines up to 20
    // pixels high.
    w.SetLargeButtons(true);
    QCOMPARE(Inside(w).pnlVCRControls()->width(), 140);
    QCOMPARE(buttonsDiffer(w, 124, 20, true), QString());
    // Positions and heights stay.
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(transportButtons(w)[i]->pos(), before[i].topLeft());
        QCOMPARE(transportButtons(w)[i]->height(), before[i].height());
    }
    // Back to normal: a 72 column and 56-wide buttons with non-bold captions whose lines are up to
    // 14 pixels high.
    w.SetLargeButtons(false);
    QCOMPARE(Inside(w).pnlVCRControls()->width(), 72);
    QCOMPARE(buttonsDiffer(w, 56, 14, false), QString());
    // The longest caption still fits a normal button.
    QVERIFY(QFontMetrics(Inside(w).sbtnVCRPlaySelection()->font()).horizontalAdvance(Inside(w).sbtnVCRPlaySelection()->Caption()) <= 56);

    // In Qt, changing a visible widget's window flags hides it, so each switch is followed by a
    // check that the window is still shown.
    w.SetStayOnTop(true);
    QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.isVisible());
    w.SetStayOnTop(false);
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.isVisible());
}

// ---- The two layouts --------------------------------------------------------------------------------

void TestDock::layouts_data()
{
    // Each control: where it is docked, and where the floating layout puts it after undocking,
    // which is where it was at start (an empty rectangle: hidden in that layout).
    QTest::addColumn<QString>("control");
    // The rectangle in the docked layout. A null QRect means the control is hidden there.
    QTest::addColumn<QRect>("docked");
    // The floating rectangle, which is also checked against where the control was before docking.
    QTest::addColumn<QRect>("floating");
    // Docked, the first three buttons are 40 wide and step 40 pixels to the right. Floating, they
    // are 56 by 48 and step 48 pixels down, at y 9, 57 and 105.
    QTest::newRow("Play") << "sbtnVCRPlay" << QRect(4, 4, 40, 32) << QRect(9, 9, 56, 48);
    QTest::newRow("Pause") << "sbtnVCRPause" << QRect(44, 4, 40, 32) << QRect(9, 57, 56, 48);
    QTest::newRow("Stop") << "sbtnVCRStop" << QRect(84, 4, 40, 32) << QRect(9, 105, 56, 48);
    QTest::newRow("Forward") << "sbtnVCRFastForward" << QRect(127, 4, 40, 32) << QRect(9, 156, 56, 48);
    QTest::newRow("Back") << "sbtnVCRFastBackward" << QRect(167, 4, 40, 32) << QRect(9, 204, 56, 48);
    QTest::newRow("Selection") << "sbtnVCRPlaySelection" << QRect(210, 4, 32, 32) << QRect(9, 257, 56, 48);
    // ClipPlay stays above Top, as at start, though the docked column has them the other way.
    QTest::newRow("Top") << "sbtnVCRPlayBegin" << QRect(242, 4, 32, 32) << QRect(9, 353, 56, 48);
    QTest::newRow("ClipPlay") << "sbtnVCRPastePlay" << QRect(242, 36, 32, 32) << QRect(9, 305, 56, 48);
    QTest::newRow("speed slider") << "sclSpeed" << QRect(8, 1, 25, 73) << QRect(17, 33, 26, 96);
    QTest::newRow("font slider") << "sclFont" << QRect(34, 1, 17, 73) << QRect(17, 152, 26, 93);
    // The face and the LED bar move into the slider panel while docked and back under the sliders
    // while floating.
    QTest::newRow("face") << "panFace" << QRect(63, 2, 36, 36) << QRect(12, 283, 36, 36);
    QTest::newRow("LED bar") << "KITTScanner1" << QRect(63, 42, 36, 5) << QRect(12, 323, 36, 5);
    QTest::newRow("previous face") << "btnPreviousFace" << QRect(59, 52, 22, 17) << QRect(8, 337, 22, 17);
    QTest::newRow("next face") << "btnNextFace" << QRect(82, 52, 22, 17) << QRect(31, 337, 22, 17);
    // The bar's own controls (Un Dock, Expand, Auto-hide and close) keep the same rectangle in
    // both layouts. Floating, they are kept out of sight by the check at the end of layouts.
    QTest::newRow("Un Dock") << "btnUndock" << QRect(106, 3, 73, 25) << QRect(106, 3, 73, 25);
    QTest::newRow("Expand") << "btnDockHigh" << QRect(106, 27, 101, 24) << QRect(106, 27, 101, 24);
    QTest::newRow("Auto-hide") << "cbAutoHide" << QRect(106, 51, 79, 17) << QRect(106, 51, 79, 17);
    QTest::newRow("close") << "btnClose" << QRect(185, -1, 23, 26) << QRect(185, -1, 23, 26);
    // Dock and the floating labels have no docked rectangle: they are hidden while docked.
    QTest::newRow("Dock") << "btnDock" << QRect() << QRect(2, 0, 56, 23);
    QTest::newRow("speed label") << "lblSpeed" << QRect() << QRect(0, 130, 60, 14);
    QTest::newRow("font label") << "lblFontSize" << QRect() << QRect(0, 245, 60, 13);
    QTest::newRow("speaker 1") << "lblSpeaker1" << QRect() << QRect(0, 357, 60, 13);
    QTest::newRow("speaker 2") << "lblSpeaker2" << QRect() << QRect(0, 370, 60, 13);
}

void TestDock::layouts()
{
    QFETCH(QString, control);
    QFETCH(QRect, docked);
    QFETCH(QRect, floating);
    // Fixes the floating place at 30,40, 700 by 500. State=0 makes start-up use that place, and
    // DockHide=0 keeps the bar from hiding itself during the test.
    FHome->WriteSettings("[Display]\nDockHide=0\n[Startup]\nState=0\n[FullScreen]\nLeft=30\nTop=40\nWidth=700\nHeight=500\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *c = w.findChild<QWidget *>(control);
    QVERIFY(c);
    // Recorded before docking; undocking must give back exactly this geometry.
    const QRect window = w.geometry();
    // The control's start geometry, so the floating layout is checked against both the table and
    // the real start.
    const QRect atStart = c->geometry();

    // Calls the click handler directly, with the Dock button as the sender.
    w.btnDockClick(Inside(w).btnDock());
    QVERIFY(w.IsDocked());
    // A docked bar spans the fake desktop's 1280-wide work area at the default height of 150.
    QCOMPARE(w.geometry(), QRect(0, 0, 1280, 150));
    // While docked, the menu is detached and the top and bottom panels are hidden, leaving only
    // the bar's column.
    QVERIFY(!Inside(w).MainMenu1()->Attached());
    QVERIFY(!w.menuBar()->isVisible());
    QVERIFY(!Inside(w).pnlTop()->isVisible());
    QVERIFY(!Inside(w).panBottom()->isVisible());
    // The docked column is 281 wide and 150 high; within it, the slider and face panel is 209
    // wide.
    QCOMPARE(Inside(w).pnlVCRControls()->width(), 281);
    QCOMPARE(Inside(w).panSliderFace()->width(), 209);
    QCOMPARE(Inside(w).pnlVCRControls()->height(), 150);
    // Docked buttons show no captions, only their images.
    for (TSpeedButton *b : transportButtons(w))
        QCOMPARE(b->Caption(), QString());
    if (docked.isNull()) {
        QVERIFY(!c->isVisible());
    } else {
        QVERIFY(c->isVisible());
        QCOMPARE(c->geometry(), docked);
    }

    // Undocking destroys the bar, so AppBar() returns null again.
    w.btnUndockClick(Inside(w).btnUndock());
    QVERIFY(!w.IsDocked());
    QVERIFY(!w.AppBar());
    // The whole window rectangle comes back, not only its size.
    QCOMPARE(w.geometry(), window);
    QVERIFY(Inside(w).MainMenu1()->Attached());
    QVERIFY(w.menuBar()->isVisible());
    QVERIFY(Inside(w).pnlTop()->isVisible());
    QVERIFY(Inside(w).panBottom()->isVisible());
    // Back to the floating widths: a 72 column and a 60-wide slider and face panel.
    QCOMPARE(Inside(w).pnlVCRControls()->width(), 72);
    QCOMPARE(Inside(w).panSliderFace()->width(), 60);
    // Captions in transportButtons order; ClipPlay comes before Top here.
    const QStringList captions{"Play", "Pause", "Stop", "Forward", "Back", "Selection", "ClipPlay", "Top"};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(transportButtons(w)[i]->Caption(), captions[i]);
    // Each control must match both the table and its own start geometry.
    QCOMPARE(c->geometry(), floating);
    QCOMPARE(c->geometry(), atStart);
    // The bar's own controls lie beyond the narrow floating panel: not seen.
    QCOMPARE(c->isVisible() && c->x() < c->parentWidget()->width(), c->x() < 60);
}

void TestDock::layoutSwitchedBeforeTheMove_data()
{
    // The same checks with both column widths, so a leftover docked layout would show at either
    // size.
    QTest::addColumn<bool>("large");
    QTest::newRow("normal buttons") << false;
    QTest::newRow("large buttons") << true;
}

void TestDock::layoutSwitchedBeforeTheMove()
{
    QFETCH(bool, large);
    // The large-buttons setting comes from the file, before the window is built.
    FHome->WriteSettings(QByteArray("[Display]\nDockHide=0\n[FullScreen]\nLargeButtons=") + (large ? "1" : "0") + "\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect window = w.geometry();

    // The layout must already be the new one when the bar moves the window.
    TResizeWatch watch(&w);
    // The watch records every resize that docking causes.
    w.btnDockClick(Inside(w).btnDock());
    // Docking must resize the window at least once.
    QVERIFY(!watch.Seen.isEmpty());
    QCOMPARE(watch.Seen.first().Size, QSize(1280, 150));
    // The very first resize already had the full-width size and the 281 docked column, so the
    // layout was switched before the bar's geometry arrived.
    QCOMPARE(watch.Seen.first().ColumnWidth, 281);
    // The bar told the desktop of the dock window and its strip, then placed it.
    QCOMPARE(watch.Seen.first().Calls, (QStringList{"SetDockState docked above reserve 0,0 1280x150", "SetGeometry 0,0 1280x150"}));

    // Clears the docking snapshots so only undocking's resizes are checked below.
    watch.Seen.clear();
    TAppBar *bar = w.AppBar();
    QStringList callsAtFloatLayout;
    // Keeps the window's own docked handler and wraps it, so the window still runs it and the test
    // can add its checks after it.
    const TAppBarDockedEvent docked = bar->OnDocked;
    // The bar calls this handler on undocking too. After the window's handler has run, the fake's
    // call log and the column width are recorded.
    bar->OnDocked = [&](QObject *s, TAppBarPlacement p) {
        docked(s, p);
        callsAtFloatLayout = fake(w)->Calls;
        // By the time the handler returns, the floating column width must be in force.
        QCOMPARE(Inside(w).pnlVCRControls()->maximumWidth(), large ? 140 : 72);
    };
    w.btnUndockClick(Inside(w).btnUndock());
    // Undocking turns auto-hide on (the strip is given back), and nothing was moved before the
    // floating layout was in force.
    QCOMPARE(callsAtFloatLayout.mid(2), QStringList{"SetDockState docked above"});
    QVERIFY(!watch.Seen.isEmpty());
    // The last resize gives the window its floating size again.
    QCOMPARE(watch.Seen.last().Size, window.size());
    // Calls from index 3 on: the bar switches to float, then places the window at its old
    // rectangle, written in the fake's text form.
    QCOMPARE(watch.Seen.last().Calls.mid(3),
             (QStringList{"SetDockState float", QStringLiteral("SetGeometry ") + TFakeAppBarBackend::Text(window)}));
    // No resize during undocking saw the docked column width.
    for (const auto &seen : watch.Seen)
        QCOMPARE(seen.ColumnWidth, large ? 140 : 72);
    QCOMPARE(Inside(w).pnlVCRControls()->width(), large ? 140 : 72);
    // The button widths are checked without fonts: 124 for large buttons, 56 for normal ones.
    QCOMPARE(buttonsDiffer(w, large ? 124 : 56), QString());
}

void TestDock::clipboardComboKeepsItsMode()
{
    // Clipboard mode 3 is set in the settings, so start-up selects the fourth entry of the combo.
    FHome->WriteSettings("[Display]\nDockHide=0\n[Current]\nClipboardType=3\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.ClipboardMode(), 3);
    // The combo fits its texts a moment after it was filled.
    QTRY_COMPARE(Inside(w).cbClipboard()->size(), Inside(w).cbClipboard()->sizeHint());
    // The geometry at start, once the combo has fitted its texts, is what undocking must give
    // back.
    const QRect atStart = Inside(w).cbClipboard()->geometry();
    // Any index change on the combo would be counted here.
    QSignalSpy changes(Inside(w).cbClipboard(), &QComboBox::currentIndexChanged);
    // Watches the fourth item of the PastePlay options menu, which matches mode 3. A mode change
    // would be counted as a Changed signal.
    QSignalSpy checks(Inside(w).mnuPastePlayOptions()->Items()->Items(3), &TMenuItem::Changed);
    // A marker that no mode change may touch.
    Inside(w).FLastClipboardText() = QStringLiteral("seen before");

    // Docking moves the combo into the docked column, at 6,40, 232 by 25.
    w.btnDockClick(Inside(w).btnDock());
    QCOMPARE(Inside(w).cbClipboard()->parentWidget(), Inside(w).pnlVCRControls());
    QCOMPARE(Inside(w).cbClipboard()->geometry(), QRect(6, 40, 232, 25));
    QVERIFY(Inside(w).cbClipboard()->isVisible());
    QCOMPARE(Inside(w).cbClipboard()->currentIndex(), 3);

    // Undocking puts the combo back in its host panel at 73,10.
    w.btnUndockClick(Inside(w).btnUndock());
    QCOMPARE(Inside(w).cbClipboard()->parentWidget(), Inside(w).panClipboardHost());
    QCOMPARE(Inside(w).cbClipboard()->pos(), QPoint(73, 10));
    QVERIFY(Inside(w).cbClipboard()->width() >= 256);
    // As at start: the longest mode shows whole (the docked row's smaller font measured it too
    // narrow).
    QCOMPARE(Inside(w).cbClipboard()->geometry(), atStart);
    // The combo is at least as wide as its size hint, so the longest mode fits.
    QVERIFY(Inside(w).cbClipboard()->width() >= Inside(w).cbClipboard()->sizeHint().width());
    QVERIFY(Inside(w).cbClipboard()->isVisible());
    QCOMPARE(Inside(w).cbClipboard()->currentIndex(), 3);
    // No mode change ran: the mode, its menu item and what was seen last stay as they were.
    QCOMPARE(w.ClipboardMode(), 3);
    // Moving the combo between parents emitted no index change and checked no menu item.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(checks.count(), 0);
    QCOMPARE(Inside(w).FLastClipboardText(), QStringLiteral("seen before"));
}

// ---- Height, Expand and Contract ----------------------------------------------------------------------

void TestDock::dockedHeightFromSettings_data()
{
    // The raw DockHeight text, or a null array to leave the key out.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("height");
    // 0 and -1 fall back to 150, the default docked height.
    QTest::newRow("0") << QByteArray("0") << 150;
    QTest::newRow("-1") << QByteArray("-1") << 150;
    // Values from 80 to 300 are used as given. Row 79 and row 301 show the bounds.
    QTest::newRow("200") << QByteArray("200") << 200;
    QTest::newRow("300") << QByteArray("300") << 300;
    QTest::newRow("301: out of range") << QByteArray("301") << 150;
    QTest::newRow("79: out of range") << QByteArray("79") << 150;
    // INT_MIN and an 11-digit number also fall back to 150, so a value that overflows 32 bits is
    // not used.
    QTest::newRow("INT_MIN") << QByteArray("-2147483648") << 150;
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << 150;
    QTest::newRow("missing") << QByteArray() << 150;
}

void TestDock::dockedHeightFromSettings()
{
    QFETCH(QByteArray, value);
    QFETCH(int, height);
    // A null value leaves out the DockHeight line altogether, which is the missing row.
    FHome->WriteSettings("[Display]\nDocked=1\nDockHide=0\n" + (value.isNull() ? QByteArray() : "DockHeight=" + value + "\n")
                         + "[Startup]\nState=0\n");
    {
        TfrmMain w;
        // Docked=1 docks the window in its constructor, before it is ever shown.
        QVERIFY(w.IsDocked());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.geometry(), QRect(0, 0, 1280, height));
        QCOMPARE(w.AppBar()->Docking().Height(), height);
        // Heights above 200 show Contract, and 200 or less show Expand. For example, 300 gives
        // Contract and 200 gives Expand.
        QCOMPARE(Inside(w).btnDockHigh()->text(), height > 200 ? QStringLiteral("Contract") : QStringLiteral("Expand"));
        // Whatever the file said, the bar can be undocked.
        QVERIFY(Inside(w).btnUndock()->isVisible());
        // Even at 150, the Un Dock button lies inside the bar.
        QVERIFY(Inside(w).btnUndock()->geometry().bottom() < height);
    }
    TLqIniFile ini(FHome->SettingsFile());
    // The height in use is written back: 301, for example, is saved as 150. The default -5 makes a
    // missing key fail the comparison.
    QCOMPARE(ini.ReadInteger(QStringLiteral("Display"), QStringLiteral("DockHeight"), -5), height);
    QCOMPARE(ini.ReadBool(QStringLiteral("Display"), QStringLiteral("Docked"), false), true);
}

void TestDock::expandAndContract_data()
{
    QTest::addColumn<int>("setting");          // DockHeight
    QTest::addColumn<int>("start");            // the height docked
    QTest::addColumn<QString>("caption");      // at the start
    QTest::addColumn<QList<int>>("heights");   // after each click
    QTest::addColumn<QStringList>("captions"); // after each click
    QTest::addColumn<int>("desktop");          // the desktop area's height
    // From 150, Expand goes to 300, Contract goes to 80, and Expand goes back to 300.
    QTest::newRow("from 150") << 150 << 150 << "Expand" << QList<int>{300, 80, 300} << QStringList{"Contract", "Expand", "Contract"} << 1024;
    // At exactly 200 the caption says Expand, yet the click contracts to 80. The next click
    // expands to 300.
    QTest::newRow("exactly 200 contracts") << 200 << 200 << "Expand" << QList<int>{80, 300} << QStringList{"Expand", "Contract"} << 1024;
    QTest::newRow("from 199") << 199 << 199 << "Expand" << QList<int>{300} << QStringList{"Contract"} << 1024;
    // 201 is above 200: the caption is Contract and one click gives 80.
    QTest::newRow("from 201") << 201 << 201 << "Contract" << QList<int>{80} << QStringList{"Expand"} << 1024;
    // On a small desktop the bar takes at most half of it: 150 docks as 120, fully expanded.
    QTest::newRow("240 high, from 150") << 150 << 120 << "Contract" << QList<int>{80, 120} << QStringList{"Expand", "Contract"} << 240;
    // On the same desktop, 100 fits, so it docks as 100. Expand reaches the 120 limit and Contract
    // then gives 80.
    QTest::newRow("240 high, from 100") << 100 << 100 << "Expand" << QList<int>{120, 80} << QStringList{"Contract", "Expand"} << 240;
    // On a 100-high desktop, 80 is used though it is more than half. It is both the highest and
    // the lowest height, so the click stays at 80 and only the caption changes.
    QTest::newRow("100 high: the least") << 150 << 80 << "Contract" << QList<int>{80} << QStringList{"Expand"} << 100;
}

void TestDock::expandAndContract()
{
    QFETCH(int, setting);
    QFETCH(int, start);
    QFETCH(QString, caption);
    QFETCH(QList<int>, heights);
    QFETCH(QStringList, captions);
    QFETCH(int, desktop);
    FHome->WriteSettings("[Display]\nDockHide=0\nDockHeight=" + QByteArray::number(setting) + "\n");
    // The fake's default work area is static and shared by all tests, so it is saved before the
    // height is changed.
    const QRect area = TFakeAppBarBackend::DefaultArea;
    TFakeAppBarBackend::DefaultArea.setHeight(desktop);
    // The destructor restores the area even when a failed QCOMPARE returns early, so later tests
    // still get 1280 by 1024.
    struct AreaBack {
        QRect area;
        ~AreaBack() { TFakeAppBarBackend::DefaultArea = area; }
    } areaBack{area};
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnDockClick(Inside(w).btnDock());
    // The docked height before any click, after the limits for the row's desktop.
    QCOMPARE(w.height(), start);
    QCOMPARE(Inside(w).btnDockHigh()->text(), caption);
    // Each click must set the bar's height, the window's geometry and the caption together.
    for (int i = 0; i < heights.size(); ++i) {
        Inside(w).btnDockHigh()->click();
        QCOMPARE(w.AppBar()->Docking().Height(), heights[i]);
        QCOMPARE(w.geometry(), QRect(0, 0, 1280, heights[i]));
        QCOMPARE(Inside(w).btnDockHigh()->text(), captions[i]);
        // The strip reserved follows the height.
        QCOMPARE(fake(w)->DockState().Reserved, QRect(0, 0, 1280, heights[i]));
    }
    // Undocked, the last height is kept for the next docking.
    w.btnUndockClick(Inside(w).btnUndock());
    // The height of the last click survives undocking.
    QCOMPARE(w.DockHeight(), heights.last());
    w.btnDockClick(Inside(w).btnDock());
    // Docking again reuses that height instead of the setting's value.
    QCOMPARE(w.height(), heights.last());
}

// ---- Delayed unhiding and auto-hide ---------------------------------------------------------------

void TestDock::delayedUnhide_data()
{
    // Whether the mouse is still at the top edge when the delay ends.
    QTest::addColumn<bool>("mouseStays");
    QTest::newRow("the mouse leaves within the delay: stays hidden") << false;
    QTest::newRow("the mouse stays: shown") << true;
}

void TestDock::delayedUnhide()
{
    QFETCH(bool, mouseStays);
    // DockHide=1 turns auto-hide on, and AppbarDelay sets a 250 ms wait before a hidden bar is
    // shown again.
    FHome->WriteSettings("[Display]\nDockHide=1\n[Current]\nAppbarDelay=250\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnDockClick(Inside(w).btnDock());
    TAppBar *bar = w.AppBar();
    QVERIFY(bar->AutoHide());
    // Makes the fake desktop report another window as active. A hidden bar only slides away while
    // it is not the active window.
    fake(w)->ActiveId = 77;
    // The mouse is elsewhere and another window is active: the bar slides away.
    QVERIFY(TReaderWindowFixture::PumpUntil([&] { return bar->Hidden() && !bar->Sliding(); }, 10000));
    // Hidden, the 150-high bar sits at y -148, leaving 2 pixels in view at the top.
    QCOMPARE(w.geometry(), QRect(0, -148, 1280, 150));

    // The mouse reaches the strip left in view: the bar stays hidden for now.
    fake(w)->Cursor = QPoint(640, 0);
    // Checks the mouse at once instead of waiting for the bar's own timer.
    bar->CheckAutoHide();
    QVERIFY(bar->Hidden());
    // The bar does not slide in at once; the delay timer is started instead.
    QVERIFY(Inside(w).TimerAppBarDelay()->Enabled());
    if (!mouseStays)
        fake(w)->Cursor = QPoint(640, 600);
    // The decision is made when the delay timer stops.
    QVERIFY(TReaderWindowFixture::PumpUntil([&] { return !Inside(w).TimerAppBarDelay()->Enabled(); }, 10000));
    // The bar is shown only if the mouse was still on the strip when the delay ended.
    QCOMPARE(bar->Hidden(), !mouseStays);
    QVERIFY(TReaderWindowFixture::PumpUntil([&] { return !bar->Sliding(); }, 10000));
    // After sliding, the bar is either fully in view at y 0 or back at y -148.
    QCOMPARE(w.geometry(), mouseStays ? QRect(0, 0, 1280, 150) : QRect(0, -148, 1280, 150));
}

void TestDock::autoHideBox_data()
{
    QTest::addColumn<bool>("docked");
    // With NoAutoHideMsg set, ticking the box shows no notice at all.
    QTest::addColumn<bool>("noMessage"); // NoAutoHideMsg in the settings
    QTest::addColumn<bool>("tick");      // the notice's box ticked when it closes
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<int>("shown");
    // The notice closes by its button and the box is left unticked, so the setting stays off.
    QTest::newRow("docked: notice, closed by its button") << true << false << false << false << 1;
    QTest::newRow("docked: notice turned off") << true << false << true << false << 1;
    // The close box counts like the OK button: the ticked box still turns the notice off.
    QTest::newRow("docked: notice turned off, closed by its close box") << true << false << true << true << 1;
    QTest::newRow("docked: notice off already") << true << true << false << false << 0;
    // Floating, ticking the box still shows the notice, but no bar exists to hide.
    QTest::newRow("floating: box only") << false << false << true << false << 1;
}

void TestDock::autoHideBox()
{
    QFETCH(bool, docked);
    QFETCH(bool, noMessage);
    QFETCH(bool, tick);
    QFETCH(bool, byCloseBox);
    QFETCH(int, shown);
    // NoAutoHideMsg is written only for the row that has it.
    FHome->WriteSettings(QByteArray("[Display]\nDockHide=0\n[Current]\n") + (noMessage ? "NoAutoHideMsg=1\n" : ""));
    {
        TfrmMain w;
        // Start-up set the box from the settings without running its handler.
        QVERIFY(!Inside(w).cbAutoHide()->isChecked());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (docked)
            w.btnDockClick(Inside(w).btnDock());

        TNoticeAnswer answer;
        // The answer is set up before the click, because the notice may take over the event loop.
        answer.Tick = tick;
        answer.ByCloseBox = byCloseBox;
        answer.Arm();
        // Ticks the auto-hide box, which shows the notice unless it has been turned off.
        Inside(w).cbAutoHide()->click();
        // Gives the armed timer a chance to run, in case the click did not enter an event loop
        // itself.
        QCoreApplication::processEvents();
        QCOMPARE(answer.Shown, shown);
        if (shown) {
            QVERIFY2(answer.SurvivedKeys, "Escape or Enter closed the notice");
            // NoAutoHideMsg follows the box as it was when the notice closed, whichever way it was
            // closed.
            QCOMPARE(w.NoAutoHideMsg(), tick);
        }
        // Docked, ticking the box turns auto-hide on in the bar.
        if (docked)
            QVERIFY(w.AppBar()->AutoHide());
        // The notice is gone after being answered.
        QVERIFY(!QApplication::activeModalWidget());

        // Unchecking shows nothing.
        answer.Arm();
        Inside(w).cbAutoHide()->click();
        QCoreApplication::processEvents();
        // Shown has not grown: unticking shows no notice.
        QCOMPARE(answer.Shown, shown);
        // Unticking turns the bar's auto-hide off again.
        if (docked)
            QVERIFY(!w.AppBar()->AutoHide());
        QVERIFY(!Inside(w).cbAutoHide()->isChecked());
    }
    // The box was ticked, then unticked. NoAutoHideMsg=1 is written if it was set before or if the
    // notice's box was ticked.
    const QByteArray written = FHome->ReadSettings();
    QCOMPARE(written.contains("NoAutoHideMsg=1"), noMessage || tick);
}

void TestDock::autoHideNoticeText()
{
    // The notice is built directly with the main window as parent and is never shown; only its
    // fixed texts and size are checked.
    TfrmMain w;
    TfrmAutoHide notice(&w);
    QCOMPARE(notice.windowTitle(), QStringLiteral("Loquaverse:: Auto Hide Message"));
    QCOMPARE(notice.size(), QSize(307, 148));
    QCOMPARE(notice.btnAutoHideOK->text(), QStringLiteral("&Ok"));
    // OK is neither default nor auto-default, so Enter cannot trigger it. This agrees with
    // SurvivedKeys in autoHideBox.
    QVERIFY(!notice.btnAutoHideOK->isDefault());
    QVERIFY(!notice.btnAutoHideOK->autoDefault());
    QCOMPARE(notice.chkAutoHide->text(), QStringLiteral("&Dont show this message again"));
    QVERIFY(!notice.chkAutoHide->isChecked());
    // The text is stored with hard line breaks, so it is compared line by line, trailing spaces
    // included.
    const QStringList lines = notice.memAutoHide->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines, (QStringList{"You have turned the Auto-hide feature ", "ON.", "", "Now, when Loquaverse is DOCKED, ",
                                 "you will need to move your mouse to ", "the VERY top of the screen to cause ",
                                 "Loquaverse to reappear.", "", "You may also click on the ", "Loquaverse icon on the Windows ",
                                 "TASK BAR or SYSTEM TRAY to cause ", "Loquaverse to reappear.", "",
                                 "If Loquaverse doesn't appear to ", "\"hide\", just click on another ", "application."}));
}

// ---- Large buttons and stay-on-top while docked ---------------------------------------------------

void TestDock::largeButtonsWaitWhileDocked_data()
{
    // The large-buttons setting before docking.
    QTest::addColumn<bool>("largeBefore"); // before docking
    // The setting made while docked.
    QTest::addColumn<bool>("largeDocked"); // set while docked
    QTest::newRow("switched on while docked") << false << true;
    // Turning large buttons off while docked must not shrink the docked row either.
    QTest::newRow("switched off while docked") << true << false;
    QTest::newRow("kept on") << true << true;
}

void TestDock::largeButtonsWaitWhileDocked()
{
    QFETCH(bool, largeBefore);
    QFETCH(bool, largeDocked);
    // The setting in the file gives the mode before docking.
    FHome->WriteSettings(QByteArray("[Display]\nDockHide=0\n[FullScreen]\nLargeButtons=") + (largeBefore ? "1" : "0") + "\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnDockClick(Inside(w).btnDock());
    // Changing the mode while docked stores the choice at once.
    w.SetLargeButtons(largeDocked);
    QCOMPARE(w.LargeButtons(), largeDocked);
    // Docked, nothing changes in the row of buttons.
    QCOMPARE(Inside(w).pnlVCRControls()->width(), 281);
    QCOMPARE(Inside(w).sbtnVCRPlay()->geometry(), QRect(4, 4, 40, 32));
    QCOMPARE(Inside(w).sbtnVCRPlaySelection()->geometry(), QRect(210, 4, 32, 32));

    // Undocking applies the choice made while docked.
    w.btnUndockClick(Inside(w).btnUndock());
    QCOMPARE(w.LargeButtons(), largeDocked);
    // 140 and 124 for large buttons; 72 and 56 for normal ones.
    QCOMPARE(Inside(w).pnlVCRControls()->width(), largeDocked ? 140 : 72);
    if (largeDocked)
        QCOMPARE(buttonsDiffer(w, 124, 20, true), QString());
    else
        QCOMPARE(buttonsDiffer(w, 56, 14, false), QString());
}

void TestDock::stayOnTopWhileDocked_data()
{
    // The stay-on-top setting before docking.
    QTest::addColumn<bool>("before"); // before docking
    // The setting made while docked.
    QTest::addColumn<bool>("docked"); // set while docked
    QTest::newRow("off, switched on while docked") << false << true;
    QTest::newRow("on, switched off while docked") << true << false;
    QTest::newRow("on throughout") << true << true;
}

void TestDock::stayOnTopWhileDocked()
{
    QFETCH(bool, before);
    QFETCH(bool, docked);
    // Stay-on-top is taken from the settings file, so the first check sees it before any switch.
    FHome->WriteSettings(QByteArray("[Display]\nDockHide=0\n[FullScreen]\nStayOnTop=") + (before ? "1" : "0") + "\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), before);
    // The floating rectangle that undocking must give back.
    const QRect floating = w.geometry();
    w.btnDockClick(Inside(w).btnDock());
    // The bar keeps itself on top; the window's own style goes once the bar recorded the window.
    QVERIFY(w.AppBar()->AlwaysOnTop());
    // The fake desktop was told to keep the docked window above others.
    QCOMPARE(fake(w)->DockState().Above, true);
    // Changing stay-on-top while docked stores the choice and leaves the bar on top either way.
    w.SetStayOnTop(docked);
    QCOMPARE(w.StayOnTop(), docked);
    QVERIFY(w.AppBar()->AlwaysOnTop());

    // Records resizes so the test can see that undocking resized the window.
    TResizeWatch watch(&w);
    // Undocking happens while the stay-on-top choice made during docking is waiting.
    w.btnUndockClick(Inside(w).btnUndock());
    // Floating again, the bar gave back the window where it was...
    QVERIFY(!watch.Seen.isEmpty());
    // Polled, because the floating geometry may arrive after undocking returns.
    QTRY_COMPARE(w.geometry(), floating);
    // ...and the choice made while docked applies now.
    QCOMPARE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), docked);
    // The flag change on undocking left the window shown.
    QVERIFY(w.isVisible());
}

// ---- Commands, start-up, second start, close, exit --------------------------------------------------

void TestDock::dockCommands_data()
{
    // The way docking is asked for: buttons, the menu item, or its key.
    QTest::addColumn<QString>("how");
    QTest::newRow("Dock button, then Un Dock button") << "buttons";
    QTest::newRow("Controls > Dock twice") << "menu";
    QTest::newRow("Ctrl+Alt+D in the editor, then the menu item") << "key";
}

void TestDock::dockCommands()
{
    QFETCH(QString, how);
    // Auto-hide is off, so the docked bar stays in view.
    FHome->WriteSettings("[Display]\nDockHide=0\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The Dock menu item's shortcut is Ctrl+Alt+D.
    QCOMPARE(Inside(w).mnuDock()->ShortCut(), QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_D));
    if (how == QLatin1String("buttons")) {
        // A real click on the Dock button.
        Inside(w).btnDock()->click();
    } else if (how == QLatin1String("menu")) {
        // Clicks the menu item through its own Click, as the menu would.
        Inside(w).mnuDock()->Click();
    } else {
        // The window is activated and the editor focused, so the key press goes through the
        // window's shortcut handling.
        w.activateWindow();
        Inside(w).PlusMemo1()->setFocus();
        // Sends Ctrl+Alt+D to the editor.
        QTest::keyClick(Inside(w).PlusMemo1(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        // The key was the menu's: no character reached the editor.
        QCOMPARE(Inside(w).PlusMemo1()->GetText(), QString());
    }
    // The menu item and its key dock once the event that asked for it is over.
    QTRY_VERIFY(w.IsDocked());
    // Once docked, a bar exists and holds the default docked geometry.
    QVERIFY(w.AppBar());
    QCOMPARE(w.geometry(), QRect(0, 0, 1280, 150));
    // Docking again changes nothing: one bar at most.
    TAppBar *bar = w.AppBar();
    // A second Dock click while docked.
    w.btnDockClick(Inside(w).btnDock());
    // The same bar is kept, and it is the window's only TAppBar child.
    QCOMPARE(w.AppBar(), bar);
    QCOMPARE(w.findChildren<TAppBar *>().size(), 1);

    // The buttons row undocks with the Un Dock button; the other rows click the same menu item
    // again, which toggles back.
    if (how == QLatin1String("buttons"))
        Inside(w).btnUndock()->click();
    else
        Inside(w).mnuDock()->Click(); // the hidden menu's item still undocks
    // Polled, since the menu item acts after its event is over.
    QTRY_VERIFY(!w.IsDocked());
    QVERIFY(!w.AppBar());
    // The bar is destroyed, not just detached: no TAppBar child is left.
    QCOMPARE(w.findChildren<TAppBar *>().size(), 0);
}

void TestDock::dockAtStartUp_data()
{
    // Settings that come before the shared [Display] and [FullScreen] lines.
    QTest::addColumn<QByteArray>("settings");
    // The arguments that ReaderServices hands to the window as its command line.
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<bool>("docked");
    // With State=0, Docked=1 docks the window at start-up.
    QTest::newRow("state 0, docked") << QByteArray("[Startup]\nState=0\n[Display]\nDocked=1\n") << QStringList() << true;
    QTest::newRow("state 0, not docked") << QByteArray("[Startup]\nState=0\n[Display]\nDocked=0\n") << QStringList() << false;
    // With State 1 or 2, Docked is not read, so the window starts floating.
    QTest::newRow("state 1 never reads Docked") << QByteArray("[Startup]\nState=1\n[Display]\nDocked=1\n") << QStringList() << false;
    QTest::newRow("state 2 never reads Docked") << QByteArray("[Startup]\nState=2\n[Display]\nDocked=1\n") << QStringList() << false;
    // /STATE=3 docks even though the file says State=2 and has no Docked key.
    QTest::newRow("/STATE=3") << QByteArray("[Startup]\nState=2\n") << QStringList{"/STATE=3"} << true;
    // /STATE=3 with a window already docked by the file still gives exactly one bar.
    QTest::newRow("/STATE=3, docked already") << QByteArray("[Startup]\nState=0\n[Display]\nDocked=1\n") << QStringList{"/STATE=3"} << true;
}

void TestDock::dockAtStartUp()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, commandLine);
    QFETCH(bool, docked);
    // Captured by value, so the list stays valid wherever and whenever the lambda is called.
    ReaderServices().CommandLine = [commandLine] { return commandLine; };
    // The floating place is 700 by 560 at 30,40, so the restored size can be told apart from other
    // tests.
    FHome->WriteSettings(settings + "[Display]\nDockHide=0\n[FullScreen]\nLeft=30\nTop=40\nWidth=700\nHeight=560\n");
    TfrmMain w;
    // Docking is decided in the constructor, before show().
    QCOMPARE(w.IsDocked(), docked);
    // A docked start creates exactly one bar; a floating start creates none.
    QCOMPARE(w.findChildren<TAppBar *>().size(), docked ? 1 : 0);
    if (docked) {
        // The floating size from the file is kept for undocking in every docked row.
        QCOMPARE(w.FloatBounds().size(), QSize(700, 560));
        // Only State=0 takes the position from the file. The /STATE=3 row with State=2 checks the
        // size alone.
        if (settings.contains("State=0"))
            QCOMPARE(w.FloatBounds().topLeft(), QPoint(30, 40));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.geometry(), QRect(0, 0, 1280, 150));
        // The bottom panel is hidden in the docked layout, even at start-up.
        QVERIFY(!Inside(w).panBottom()->isVisible());
        // Floating again, the window has the place the settings gave it.
        w.btnUndockClick(Inside(w).btnUndock());
        // Undocking gives the window the size from the file.
        QCOMPARE(w.size(), QSize(700, 560));
        // Polled, because the position may be applied after undocking returns.
        QTRY_COMPARE(w.pos(), w.FloatBounds().topLeft());
    }
}

void TestDock::secondStartShowsHiddenBar()
{
    // DockHide=1 turns auto-hide on once docked.
    FHome->WriteSettings("[Display]\nDockHide=1\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnDockClick(Inside(w).btnDock());
    TAppBar *bar = w.AppBar();
    fake(w)->ActiveId = 77; // another window is active
    // Waits until the bar has finished sliding away.
    QVERIFY(TReaderWindowFixture::PumpUntil([&] { return bar->Hidden() && !bar->Sliding(); }, 10000));
    // A second start with no arguments: the hidden bar slides into view.
    w.OneInstance1InstanceStarted(&w, {});
    // The second start shows the bar at once by starting to slide it in.
    QVERIFY(!bar->Hidden());
    fake(w)->IsActive = true; // brought to the front: it stays
    // Waits for the slide to end, then checks that the bar is fully in view at y 0.
    QVERIFY(TReaderWindowFixture::PumpUntil([&] { return !bar->Sliding(); }, 10000));
    QCOMPARE(w.geometry(), QRect(0, 0, 1280, 150));
}

void TestDock::closeButtonCloses()
{
    // Auto-hide is off, so the close button stays in view.
    FHome->WriteSettings("[Display]\nDockHide=0\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnDockClick(Inside(w).btnDock());
    // The bar's close button is shown while docked.
    QVERIFY(Inside(w).btnClose()->isVisible());
    Inside(w).btnClose()->click();
    // The click closes the window, leaving it hidden.
    QVERIFY(!w.isVisible());
}

void TestDock::languageSwitchWhileDocked()
{
    // DockHeight=300 is above 200, so the bar docks with Contract on its height button.
    FHome->WriteSettings("[Display]\nDockHide=0\nDockHeight=300\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnDockClick(Inside(w).btnDock());
    QCOMPARE(Inside(w).btnDockHigh()->text(), QStringLiteral("Contract"));
    // Switches to language 2, whose Un Dock caption is Libérer.
    Inside(w).siLangDispatcher1()->SetActiveLanguage(2);
    // Polled, because the captions change after the switch returns.
    QTRY_COMPARE(Inside(w).btnUndock()->text(), QStringLiteral("Lib\u00e9rer"));
    // Docked, the buttons keep no captions and Expand/Contract still follows the height.
    for (TSpeedButton *b : transportButtons(w))
        QCOMPARE(b->Caption(), QString());
    // Expand/Contract is translated and still says Contract, matching the 300 height.
    QCOMPARE(Inside(w).btnDockHigh()->text(), QStringLiteral("R\u00e9duire"));
    // Floating again, the captions are the new language's.
    w.btnUndockClick(Inside(w).btnUndock());
    // Floating again, the transport buttons get language 2's captions.
    QCOMPARE(Inside(w).sbtnVCRPlay()->Caption(), QStringLiteral("Lire"));
    Inside(w).siLangDispatcher1()->SetActiveLanguage(1);
    // Language 1 gives back the English captions, again after a short wait.
    QTRY_COMPARE(Inside(w).sbtnVCRPlay()->Caption(), QStringLiteral("Play"));
}

void TestDock::settingsWrittenAtExit_data()
{
    // Whether the window is undocked and moved before it is destroyed.
    QTest::addColumn<bool>("undock");
    QTest::newRow("docked at exit") << false;
    QTest::newRow("undocked before exit") << true;
}

void TestDock::settingsWrittenAtExit()
{
    QFETCH(bool, undock);
    // Starts at a docked height of 120, inside the accepted 80 to 300 range, with the floating
    // place from the file.
    FHome->WriteSettings("[Display]\nDockHide=0\nDockHeight=120\n[Startup]\nState=0\n"
                         "[FullScreen]\nLeft=30\nTop=40\nWidth=700\nHeight=500\n");
    // Declared outside the block so it survives the window's destruction and can be compared with
    // what was written.
    QRect floating;
    {
        // Destroying the window at the end of this block writes the settings that are read below.
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The floating place just before docking.
        floating = QRect(w.pos(), w.size());
        w.btnDockClick(Inside(w).btnDock());
        // Docking stores that place as the floating bounds.
        QCOMPARE(w.FloatBounds(), floating);
        // From 120 on the 1024-high desktop, Expand gives 300. That height is written in both
        // rows.
        Inside(w).btnDockHigh()->click(); // 300
        if (undock) {
            // Undocks and moves the window, so the expected floating place becomes 50,60 with the
            // same size.
            w.btnUndockClick(Inside(w).btnUndock());
            w.move(50, 60);
            floating = QRect(w.pos(), w.size());
        }
    }
    TLqIniFile ini(FHome->SettingsFile());
    // Docked is written as true only when the window was still docked at exit.
    QCOMPARE(ini.ReadBool(QStringLiteral("Display"), QStringLiteral("Docked"), !undock), !undock);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Display"), QStringLiteral("DockHeight"), 0), 300);
    // DockHide stays off as the settings gave it. The default of true makes a missing key fail.
    QCOMPARE(ini.ReadBool(QStringLiteral("Display"), QStringLiteral("DockHide"), true), false);
    // The floating rectangle is written even while docked; then it is the place from before
    // docking.
    QCOMPARE(ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Left"), 0), floating.left());
    QCOMPARE(ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Top"), 0), floating.top());
    QCOMPARE(ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Width"), 0), floating.width());
    QCOMPARE(ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Height"), 0), floating.height());
}

// These tests build widgets, so the test main creates a full QApplication rather than a GUI-less
// one.
QTEST_MAIN(TestDock)
#include "tst_dock.moc"
