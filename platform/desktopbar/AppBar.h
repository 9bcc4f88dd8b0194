#pragma once
// The desktop bar: a window that leaves its floating form and docks at an edge of the screen,
// reserves that strip of the desktop, stays on top and can slide out of view at the edge.
//
//     FAppBar = new TAppBar(this);                       // attaches itself to this window
//     FAppBar->OnDocked = [this](QObject *, TAppBarPlacement p) { ... switch layouts ... };
//     FAppBar->OnUnhiding = [this](QObject *, bool &Allow) { Allow = false; TimerAppBarDelay->SetEnabled(true); };
//     FAppBar->OnActivate = [this](QObject *) { FAppBar->ShowAutoHideBar(); };
//     FAppBar->Docking().SetHeight(FDockHeight);         // 0 or less: 150; then 80..Maximum()
//     FAppBar->SetAutoHide(cbAutoHide->isChecked());
//     FAppBar->SetPlacement(bpTop);                      // OnDocked(bpTop), then the move
//     FAppBar->ShowAutoHideBar();
//     ...
//     FAppBar->SetPlacement(bpFloat);                    // OnDocked(bpFloat), then the window's
//     delete FAppBar;                                    // rectangle, frame and taskbar entry return
//
// The window's rectangle and window flags are recorded when the bar is created and return at
// Float. Docked, the window has no frame and no taskbar entry, stays on top while AlwaysOnTop,
// and its size is fixed to the bar's. Only a bar that does not auto-hide reserves its strip.
//
// What the desktop does for it depends on the window system (AppBarBackend.h): under X11 the
// window is a dock window (_NET_WM_WINDOW_TYPE_DOCK, _NET_WM_STATE_ABOVE) whose strip is reserved
// with _NET_WM_STRUT_PARTIAL; Wayland gives a program no say over where its window goes nor any
// way to reserve space, so there the bar is only a frameless stay-on-top window asking for the
// top and it never slides away. On the offscreen platform (tests) the bar drives a fake that
// records what it is asked to do and answers with the cursor and activation a test sets.
//
// The keyboard: a window that had the focus when it docked has it again as a bar, once the bar
// is in view (window managers seldom focus a dock window themselves); so has the bar when a
// window that took the focus from it (a dialog it opened) goes away. A bar that has just docked
// stays in view, auto-hidden or not, until another window becomes active.
//
// Events are called guarded (a failure is shown, the bar goes on).

#include "ui/Events.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

class TAppBar;
class TAppBarBackend;
struct TAppBarDockState;

enum TAppBarPlacement { bpLeft,
                        bpTop,
                        bpRight,
                        bpBottom,
                        bpFloat };

using TAppBarDockedEvent = std::function<void(QObject *Sender, TAppBarPlacement NewPlacement)>;
using TAppBarUnhidingEvent = std::function<void(QObject *Sender, bool &AllowOperation)>;

// The docked size across the edge (the height at the top and bottom, the width at the sides).
class TAppBarDocking {
public:
    static constexpr int DefaultHeight = 150;
    static constexpr int MinHeight = 80;
    static constexpr int MaxHeight = 300;

    // The height applied: always within MinHeight..Maximum().
    int Height() const { return FHeight; }
    // 0 or less gives DefaultHeight, then the value is held within MinHeight..Maximum(), so a
    // damaged setting can never leave a bar too thin to undock, nor one that covers the screen.
    // A docked bar takes it at once.
    void SetHeight(int value);
    // The most the bar may take: MaxHeight, and no more than half the desktop area across the
    // bar's edge (the area it docked in; while floating, the area it would dock in now).
    int Maximum() const;
    static int Clamp(int value);

private:
    friend class TAppBar;
    explicit TAppBarDocking(TAppBar *bar) : FBar(bar) {}
    TAppBar *FBar;
    quint16 FHeight = DefaultHeight;
};

class TAppBar : public QObject {
    Q_OBJECT
public:
    static constexpr int SlideTimeMs = 200;
    // What a hidden bar leaves in view at its edge.
    static constexpr int HiddenVisible = 2;
    // The double-click rectangle's width and height; the mouse counts as over the bar within
    // twice that distance of it.
    static constexpr int DoubleClickDistance = 4;
    static constexpr int PollMs = 100;

    // Attaches to the owner's window; the owner (or its window) owns the bar.
    explicit TAppBar(QWidget *owner);
    ~TAppBar() override;

    QWidget *Window() const { return FWindow; }
    TAppBarBackend *Backend() const { return FBackend.get(); }

    TAppBarDocking &Docking() { return FDocking; }
    const TAppBarDocking &Docking() const { return FDocking; }

    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool value);
    // Whether the docked bar stays above other windows (default true).
    bool AlwaysOnTop() const { return FAlwaysOnTop; }
    void SetAlwaysOnTop(bool value);

    TAppBarPlacement Placement() const { return FPlacement; }
    // Raises OnDocked(value) every time, synchronously, then applies the placement.
    void SetPlacement(TAppBarPlacement value);
    bool Docked() const { return FPlacement != bpFloat; }

    TAppBarDockedEvent OnDocked;
    // The mouse reached the hidden bar; it slides into view unless AllowOperation is cleared.
    TAppBarUnhidingEvent OnUnhiding;
    // The bar's window became the active window.
    TNotifyEvent OnActivate;

    // Slide an auto-hidden docked bar into view / out of view (OnUnhiding is not raised).
    void ShowAutoHideBar();
    void HideAutoHideBar();
    bool Hidden() const { return FHidden; }
    bool Sliding() const { return FSlide.isActive(); }

    // The mouse is inside the bar's rectangle enlarged on each side by twice the double-click
    // distance.
    bool CursorOverBar() const;

    // Where the docked bar is when in view and when hidden; the floating rectangle recorded at
    // creation; the rectangle the bar holds now (where it last moved the window).
    QRect DockedRect() const;
    QRect HiddenRect() const;
    QRect FloatRect() const { return FFloatRect; }
    QRect BarRect() const;

    // One look at the mouse and the active window, as the bar's timer takes every PollMs while
    // an auto-hidden bar is docked: hides the bar when the mouse is off it and it is not the
    // active window, nor has just docked; raises OnUnhiding when the mouse reaches the hidden bar.
    void CheckAutoHide();
    // Since docking, no other window became active: the bar stays in view.
    bool HeldInView() const { return FHeldInView; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void watchWindowHandle();
    Qt::WindowFlags dockedFlags() const;
    void applyEdge(TAppBarPlacement edge);
    void applyFloat();
    bool applyFlags(Qt::WindowFlags flags);
    void updateDockState();
    TAppBarDockState floatState() const;
    void place();
    void slideTo(const QPoint &target);
    void slideStep();
    void updatePolling();
    void focusWhenExposed();
    void focusWindowChanged(QWindow *focus);
    void setFocusTaker(QWindow *taker);
    friend class TAppBarDocking;
    void heightChanged();
    int maxHeight() const;

    QPointer<QWidget> FWindow;
    QPointer<QObject> FWatchedHandle;
    std::unique_ptr<TAppBarBackend> FBackend;
    TAppBarDocking FDocking;
    bool FAutoHide = false;
    bool FAlwaysOnTop = true;
    TAppBarPlacement FPlacement = bpFloat;
    bool FHidden = false;
    bool FMouseAtHiddenBar = false;
    QRect FArea;                 // the desktop area the docked bar lies in, taken when docking
    QRect FFloatRect;            // the window's rectangle at creation
    Qt::WindowFlags FFloatFlags; // and its flags
    QSize FFloatMax;
    bool FChangingPlacement = false; // inside OnDocked: the new placement takes what is set
    QPoint FPos;                     // where the bar last moved the window while docked
    QTimer FPoll;
    QTimer FSlide;
    QElapsedTimer FSlideClock;
    QPoint FSlideFrom, FSlideTo;
    bool FFocusPending = false;    // the keyboard goes to the bar once it is in view
    bool FHeldInView = false;      // docked, and no other window became active since
    bool FActiveSinceDock = false; // the bar had the keyboard since it docked
    quint64 FActiveAtDock = 0;     // the desktop's active window then
    bool FFocused = false;         // the bar had the keyboard last of this program's windows
    QPointer<QWindow> FFocusTaker; // the window that took the keyboard from the bar
    QMetaObject::Connection FTakerHidden;
};
