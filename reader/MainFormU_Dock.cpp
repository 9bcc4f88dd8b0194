// The window's modes: floating, or docked at the top of the screen as a desktop bar that
// reserves its strip, stays on top and can hide itself at the edge; the two layouts, the bar's
// own controls (Un Dock, Expand/Contract, Auto-hide, close), the delayed unhiding, large
// transport buttons and stay-on-top.

#include "reader/MainFormU.h"

#include "reader/AutoHideUnit.h"
#include "tray/CoolTrayIcon.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "ui/Menus.h"
#include "ui/Timer.h"

#include <QFont>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Where a layout puts a control (left, top, width, height within its panel).
struct TPlace {
    QWidget *Control;
    QRect Rect;
};

void place(std::initializer_list<TPlace> places)
{
    for (const TPlace &p : places)
        p.Control->setGeometry(p.Rect);
}

} // namespace

void TfrmMain::CreateDocking()
{
    connect(btnDock, &QAbstractButton::clicked, this, lq::guard([this] { btnDockClick(btnDock); }));
    connect(btnUndock, &QAbstractButton::clicked, this, lq::guard([this] { btnUndockClick(btnUndock); }));
    connect(btnDockHigh, &QAbstractButton::clicked, this, lq::guard([this] { btnDockHighClick(btnDockHigh); }));
    // Also when code sets the box (start-up does, while FLoading keeps the handler out).
    connect(cbAutoHide, &QAbstractButton::toggled, this, lq::guard([this] { cbAutoHideClick(cbAutoHide); }));
    connect(btnClose, &QAbstractButton::clicked, this, lq::guard([this] { btnCloseClick(btnClose); }));
    mnuDock->OnClick = lq::handler(this, &TfrmMain::mnuDockClick);
    TimerAppBarDelay->OnTimer = lq::handler(this, &TfrmMain::TimerAppBarDelayTimer);
}

// ---- Docking and undocking -----------------------------------------------------------------------

void TfrmMain::btnDockClick(QObject *)
{
    if (FAppBar)
        return;
    const QPointer<QWidget> focused = focusWidget();
    // The place is taken, and the bar records the window, while the window manager still frames
    // it: without the stay-on-top style Qt makes the window again, unframed for a while.
    FFloatBounds = QRect(pos(), size());
    FDockedUnshown = !isVisible();
    FAppBar = new TAppBar(this);
    FAppBar->setObjectName(QStringLiteral("AppBar1"));
    // The bar keeps itself on top; the window's own style goes.
    if (FStayOnTop)
        SetWindowStayOnTop(false);
    FAppBar->OnDocked = [this](QObject *Sender, TAppBarPlacement NewPlacement) { AppBar1Docked(Sender, NewPlacement); };
    FAppBar->OnUnhiding = [this](QObject *Sender, bool &AllowOperation) { AppBar1Unhiding(Sender, AllowOperation); };
    FAppBar->OnActivate = lq::handler(this, &TfrmMain::AppBar1Activate);
    // The bar holds the height within its limits: a damaged setting cannot strand the window.
    FAppBar->Docking().SetHeight(FDockHeight);
    FAppBar->SetAutoHide(cbAutoHide->isChecked());
    // The layout switches first (OnDocked), then the bar reserves the top strip and moves there.
    FAppBar->SetPlacement(bpTop);
    FAppBar->ShowAutoHideBar();
    KeepFocusedControl(focused);
}

void TfrmMain::btnUndockClick(QObject *)
{
    if (!FAppBar)
        return;
    const QPointer<QWidget> focused = focusWidget();
    FDockHeight = FAppBar->Docking().Height();
    FAppBar->SetAutoHide(true);
    // The floating layout first (OnDocked), then the window's rectangle of before the docking.
    FAppBar->SetPlacement(bpFloat);
    delete FAppBar;
    FAppBar = nullptr;
    // The bar gives back the window's own area where it was. A window docked before it was
    // shown had no frame yet: the floating bounds place its frame, as at a floating start.
    if (FDockedUnshown)
        PlaceFrameWhenFramed();
    FDockedUnshown = false;
    // The bar gave back the style it recorded: the choice made while docked holds.
    SetWindowStayOnTop(FStayOnTop);
    KeepFocusedControl(focused);
}

void TfrmMain::KeepFocusedControl(QWidget *Control)
{
    // The window made again may come back focusing its first control: the keys stay where they
    // were, or go to the editor when that control is not shown in the new layout (the Dock
    // button just clicked).
    QWidget *to = Control && Control->window() == this && Control->isVisibleTo(this) ? Control : PlusMemo1;
    to->setFocus();
}

void TfrmMain::PlaceFrameWhenFramed()
{
    // The window manager frames the window some time after it is shown again. Then the window's
    // own area goes inside the frame placed at the floating bounds: asked for by the area's own
    // place, as some window managers take a request for the place it already has as no move at
    // all. Looked at a little beyond, as a resize Qt sends meanwhile may still carry the old
    // place; for a minute at most (a desktop without frames never gives one).
    if (!FFramePlacer) {
        FFramePlacer = new QTimer(this);
        FFramePlacer->setInterval(20);
        connect(FFramePlacer, &QTimer::timeout, this, lq::guard([this] {
                    // The window's own idea of its frame: the widget learns of the frame later.
                    const QWindow *handle = windowHandle();
                    const QMargins frame = handle ? handle->frameMargins() : QMargins();
                    const QPoint area = FFloatBounds.topLeft() + QPoint(frame.left(), frame.top());
                    if (FAppBar || ++FFramePlacerTicks > 3000) {
                        FFramePlacer->stop();
                    } else if (!isVisible() || frame.isNull()) {
                        FFramePlacerSettled = 0;
                    } else if (handle->geometry().topLeft() != area) {
                        setGeometry(QRect(area, size()));
                        FFramePlacerSettled = 0;
                    } else if (++FFramePlacerSettled >= 10) {
                        FFramePlacer->stop();
                    }
                }));
    }
    FFramePlacerTicks = 0;
    FFramePlacerSettled = 0;
    FFramePlacer->start();
}

void TfrmMain::mnuDockClick(QObject *Sender)
{
    // After the key or click that asked for it: docking makes the window again, which the key's
    // own delivery must not see (nor a second key arrive inside it).
    QTimer::singleShot(0, this, lq::guard([this, sender = QPointer<QObject>(Sender)] {
                           if (FAppBar)
                               btnUndockClick(sender);
                           else
                               btnDockClick(sender);
                       }));
}

void TfrmMain::AppBar1Docked(QObject *, TAppBarPlacement NewPlacement)
{
    const bool ToFloat = NewPlacement == bpFloat;
    // Only a change between floating and docked switches the layout.
    if (ToFloat != FDocked)
        return;
    if (FAppBar)
        FAppBar->SetAlwaysOnTop(!ToFloat);
    // Docked, the tray icon is the way back to a hidden bar.
    if (CoolTrayIcon1)
        CoolTrayIcon1->SetIconVisible(!ToFloat || MinimizeToTray());
    if (ToFloat) {
        if (FAppBar)
            FDockHeight = FAppBar->Docking().Height();
        FDocked = false;
        ApplyFloatingLayout();
        if (FLargeButtons) {
            FLargeButtons = false;
            SetLargeButtons(true);
        }
    } else {
        FDocked = true;
        ApplyDockedLayout();
    }
}

void TfrmMain::ShowDockedBar()
{
    if (FAppBar)
        FAppBar->ShowAutoHideBar();
    Application().BringToFront();
}

// ---- The two layouts -----------------------------------------------------------------------------

void TfrmMain::ApplyFloatingLayout()
{
    // The layout the window started with. The basic edition's has no bottom panel and no Dock
    // button, and its side controls sit in the Dock button's room.
    const int up = BasicEdition ? 23 : 0;
    MainMenu1->SetAttached(true);
    pnlTop->show();
    if constexpr (!BasicEdition)
        panBottom->show();
    SetPanelWidth(pnlVCRControls, 72);
    SetPanelWidth(panSliderFace, 60);
    place({{sbtnVCRPlay, {9, 9, 56, 48}},
           {sbtnVCRPause, {9, 57, 56, 48}},
           {sbtnVCRStop, {9, 105, 56, 48}},
           {sbtnVCRFastForward, {9, 156, 56, 48}},
           {sbtnVCRFastBackward, {9, 204, 56, 48}},
           {sbtnVCRPlaySelection, BasicEdition ? QRect(9, 153, 56, 48) : QRect(9, 257, 56, 48)},
           {sbtnVCRPastePlay, {9, 305, 56, 48}},
           {sbtnVCRPlayBegin, {9, 353, 56, 48}}});
    sbtnVCRPlay->SetCaption(btnVCRPlayCopy->text());
    sbtnVCRPause->SetCaption(btnVCRPauseCopy->text());
    sbtnVCRStop->SetCaption(btnVCRStopCopy->text());
    sbtnVCRFastForward->SetCaption(btnVCRForwardCopy->text());
    sbtnVCRFastBackward->SetCaption(btnVCRBackCopy->text());
    sbtnVCRPlaySelection->SetCaption(btnVCRSelectionCopy->text());
    sbtnVCRPastePlay->SetCaption(btnVCRClipPlayCopy->text());
    sbtnVCRPlayBegin->SetCaption(btnVCRTopCopy->text());
    // Large buttons switched off while docked: their captions take the normal font again.
    if (FLargeButtonsShown && !FLargeButtons) {
        for (TSpeedButton *b : {sbtnVCRPlay, sbtnVCRPause, sbtnVCRStop, sbtnVCRFastForward, sbtnVCRFastBackward,
                                sbtnVCRPlaySelection, sbtnVCRPastePlay, sbtnVCRPlayBegin})
            SizeTransportButton(b, false);
        FLargeButtonsShown = false;
    }
    // The basic edition's combo never left the bottom panel. The combo takes the size it has at
    // start, that of its longest mode, measured once it is back there (the docked row's font is
    // smaller).
    if constexpr (!BasicEdition) {
        MoveClipboardCombo(panClipboardHost, QRect(73, 10, 256, 23));
        const QSize longest = cbClipboard->sizeHint();
        cbClipboard->resize(std::max(256, longest.width()), longest.height());
    }
    place({{sclSpeed, {17, 33 - up, 26, 96}},
           {sclFont, {17, 152 - up, 26, 93}},
           {panFace, {12, 283 - up, 36, 36}},
           {KITTScanner1, {12, 323 - up, 36, 5}},
           {btnPreviousFace, {8, 337 - up, 22, 17}},
           {btnNextFace, {31, 337 - up, 22, 17}}});
    for (QWidget *w : {static_cast<QWidget *>(lblSpeed), static_cast<QWidget *>(lblFontSize),
                       static_cast<QWidget *>(lblSpeaker1), static_cast<QWidget *>(lblSpeaker2)})
        w->show();
    if constexpr (BasicEdition)
        setMaximumWidth(640);
    else
        btnDock->show();
    // The window is again no smaller than its columns of controls.
    FitPanelsToControls();
}

void TfrmMain::ApplyDockedLayout()
{
    MainMenu1->SetAttached(false);
    pnlTop->hide();
    panBottom->hide();
    // The basic edition's row has no Forward, Back, Top or ClipPlay; its bar spans the screen.
    SetPanelWidth(pnlVCRControls, BasicEdition ? 176 : 281);
    SetPanelWidth(panSliderFace, 209);
    if constexpr (BasicEdition)
        setMaximumWidth(QWIDGETSIZE_MAX);
    place({{sbtnVCRPlay, {4, 4, 40, 32}},
           {sbtnVCRPause, {44, 4, 40, 32}},
           {sbtnVCRStop, {84, 4, 40, 32}},
           {sbtnVCRFastForward, {127, 4, 40, 32}},
           {sbtnVCRFastBackward, {167, 4, 40, 32}},
           {sbtnVCRPlaySelection, BasicEdition ? QRect(124, 4, 32, 32) : QRect(210, 4, 32, 32)},
           {sbtnVCRPlayBegin, {242, 4, 32, 32}},
           {sbtnVCRPastePlay, {242, 36, 32, 32}}});
    for (TSpeedButton *b : {sbtnVCRPlay, sbtnVCRPause, sbtnVCRStop, sbtnVCRFastForward, sbtnVCRFastBackward,
                            sbtnVCRPlaySelection, sbtnVCRPastePlay, sbtnVCRPlayBegin})
        b->SetCaption(QString());
    // The basic edition's clipboard controls stay where they are.
    if constexpr (!BasicEdition)
        MoveClipboardCombo(pnlVCRControls, QRect(6, 40, 232, 25));
    place({{sclSpeed, {8, 1, 25, 73}},
           {sclFont, {34, 1, 17, 73}},
           {panFace, {63, 2, 36, 36}},
           {KITTScanner1, {63, 42, 36, 5}},
           {btnPreviousFace, {59, 52, 22, 17}},
           {btnNextFace, {82, 52, 22, 17}}});
    for (QWidget *w : {static_cast<QWidget *>(lblSpeed), static_cast<QWidget *>(lblFontSize),
                       static_cast<QWidget *>(lblSpeaker1), static_cast<QWidget *>(lblSpeaker2),
                       static_cast<QWidget *>(btnDock)})
        w->hide();
    // The bar's height is the bar's to say: the columns ask for no height of their own.
    pnlVCRControls->setMinimumHeight(0);
    panSliderFace->setMinimumHeight(0);
}

void TfrmMain::MoveClipboardCombo(QWidget *Panel, const QRect &Place)
{
    // The combo keeps its mode: it is noted, and set back without running a mode change.
    const int mode = cbClipboard->currentIndex();
    const bool visible = !cbClipboard->isHidden();
    cbClipboard->setParent(Panel);
    cbClipboard->setGeometry(Place);
    cbClipboard->setVisible(visible);
    const bool syncing = FSyncingClipboardCombo;
    FSyncingClipboardCombo = true;
    cbClipboard->setCurrentIndex(mode);
    FSyncingClipboardCombo = syncing;
}

// ---- The bar's controls --------------------------------------------------------------------------

void TfrmMain::btnDockHighClick(QObject *)
{
    if (!FAppBar)
        return;
    // Expanded is the most the bar may take: 300, or half of a small desktop.
    const int most = FAppBar->Docking().Maximum();
    if (FAppBar->Docking().Height() >= std::min(200, most)) {
        FAppBar->Docking().SetHeight(80);
        btnDockHigh->setText(lblExpand->text());
    } else {
        FAppBar->Docking().SetHeight(most);
        btnDockHigh->setText(lblContract->text());
    }
}

void TfrmMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    lq::guarded([&] { FormResize(this); });
}

void TfrmMain::FormResize(QObject *)
{
    // In the basic edition the caption changes only by the button's own clicks.
    if (FDocked && !BasicEdition) {
        const int most = FAppBar ? FAppBar->Docking().Maximum() : TAppBarDocking::MaxHeight;
        btnDockHigh->setText(height() <= 200 && height() < most ? lblExpand->text() : lblContract->text());
    }
}

void TfrmMain::DockLanguageChanged()
{
    // The form's texts came back with the new language; docked, the buttons show no captions
    // and Expand/Contract follows the height.
    if (!FDocked)
        return;
    for (TSpeedButton *b : {sbtnVCRPlay, sbtnVCRPause, sbtnVCRStop, sbtnVCRFastForward, sbtnVCRFastBackward,
                            sbtnVCRPlaySelection, sbtnVCRPastePlay, sbtnVCRPlayBegin})
        b->SetCaption(QString());
    FormResize(this);
}

void TfrmMain::cbAutoHideClick(QObject *)
{
    if (FLoading)
        return;
    // Without a bar the box only keeps its state; docking takes it from there.
    if (FAppBar)
        FAppBar->SetAutoHide(cbAutoHide->isChecked());
    if (cbAutoHide->isChecked() && !FNoAutoHideMsg) {
        TfrmAutoHide notice(this);
        notice.exec();
        // Closed by its button or its close box alike.
        FNoAutoHideMsg = notice.chkAutoHide->isChecked();
    }
}

void TfrmMain::btnCloseClick(QObject *)
{
    close();
}

// ---- Delayed unhiding ----------------------------------------------------------------------------

void TfrmMain::AppBar1Unhiding(QObject *, bool &AllowOperation)
{
    // The mouse only touched the hidden bar: it comes out if it is still there after the delay.
    AllowOperation = false;
    TimerAppBarDelay->SetEnabled(true);
}

void TfrmMain::TimerAppBarDelayTimer(QObject *)
{
    if (FAppBar && FAppBar->CursorOverBar())
        FAppBar->ShowAutoHideBar();
    TimerAppBarDelay->SetEnabled(false);
}

void TfrmMain::AppBar1Activate(QObject *)
{
    if (FAppBar)
        FAppBar->ShowAutoHideBar();
}

// ---- Start-up and exit ---------------------------------------------------------------------------

void TfrmMain::DockAtStart()
{
    btnDockClick(this);
}

void TfrmMain::ShowDockedBarAtStart()
{
    if (FDocked && FAppBar)
        FAppBar->ShowAutoHideBar();
}

void TfrmMain::TakeBoundsAtExit()
{
    // Docked, the floating bounds are those taken when the window docked.
    if (FDocked) {
        if (FAppBar)
            FDockHeight = FAppBar->Docking().Height();
    } else {
        FFloatBounds = QRect(pos(), size());
    }
}

// ---- Large buttons and stay-on-top ---------------------------------------------------------------

void TfrmMain::SetPanelWidth(QWidget *Panel, int Width)
{
    Panel->setFixedWidth(Width);
}

void TfrmMain::SizeTransportButton(TSpeedButton *Button, bool Large)
{
    // Positions and heights stay; only the width and the caption's font change. The font's
    // height is that of its lines (ascent and descent), 20 or 14 pixels, so that "Selection"
    // still fits a normal button.
    Button->resize(Large ? 124 : 56, Button->height());
    const int height = Large ? 20 : 14;
    QFont f = Button->font();
    f.setBold(Large);
    int size = height;
    do {
        f.setPixelSize(size);
    } while (size-- > 6 && QFontMetrics(f).height() > height);
    Button->setFont(f);
}

void TfrmMain::SetLargeButtons(bool Value)
{
    if (Value == FLargeButtons)
        return;
    FLargeButtons = Value;
    // Docked, the buttons are a row of pictures: the floating layout applies the value. (The
    // basic edition never switches large buttons on.)
    if (FDocked && !BasicEdition)
        return;
    SetPanelWidth(pnlVCRControls, Value ? 140 : 72);
    for (TSpeedButton *b : {sbtnVCRPlay, sbtnVCRPause, sbtnVCRStop, sbtnVCRFastForward, sbtnVCRFastBackward,
                            sbtnVCRPlaySelection, sbtnVCRPastePlay, sbtnVCRPlayBegin})
        SizeTransportButton(b, Value);
    FLargeButtonsShown = Value;
}

void TfrmMain::SetStayOnTop(bool Value)
{
    FStayOnTop = Value;
    // A docked bar keeps itself on top; the choice waits for the undocking.
    if (!FAppBar)
        SetWindowStayOnTop(Value);
}

void TfrmMain::SetWindowStayOnTop(bool On)
{
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == On)
        return;
    // Qt may hide the window to change its flags; it is shown again as it was.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, On);
    if (visible && !isVisible())
        show();
}
