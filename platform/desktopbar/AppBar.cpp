#include "desktopbar/AppBar.h"

#include "desktopbar/AppBarBackend.h"
#include "ui/Guard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

// ---- TAppBarDocking ------------------------------------------------------------------------------

int TAppBarDocking::Clamp(int value)
{
    if (value <= 0)
        value = DefaultHeight;
    return std::clamp(value, int(MinHeight), int(MaxHeight));
}

int TAppBarDocking::Maximum() const
{
    return FBar->maxHeight();
}

void TAppBarDocking::SetHeight(int value)
{
    const quint16 h = quint16(std::min(Clamp(value), Maximum()));
    if (h == FHeight)
        return;
    FHeight = h;
    FBar->heightChanged();
}

// ---- TAppBar -------------------------------------------------------------------------------------

TAppBar::TAppBar(QWidget *owner)
    : QObject(owner), FWindow(owner->window()), FDocking(this)
{
    FBackend = TAppBarBackend::Create(FWindow);
    FFloatRect = FWindow->geometry();
    FFloatFlags = FWindow->windowFlags();
    FFloatMax = FWindow->maximumSize();
    FWindow->installEventFilter(this);
    watchWindowHandle();

    FPoll.setInterval(PollMs);
    connect(&FPoll, &QTimer::timeout, this, [this] { lq::guarded([this] { CheckAutoHide(); }); });
    FSlide.setInterval(10);
    connect(&FSlide, &QTimer::timeout, this, [this] { lq::guarded([this] { slideStep(); }); });
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                [this](QWindow *focus) { lq::guarded([&] { focusWindowChanged(focus); }); });
}

TAppBar::~TAppBar()
{
    FPoll.stop();
    FSlide.stop();
    if (FWatchedHandle)
        FWatchedHandle->removeEventFilter(this);
    if (FWindow) {
        FWindow->removeEventFilter(this);
        // Freed while docked (with its window): the strip is given back to the desktop.
        if (Docked())
            FBackend->SetDockState(floatState());
    }
    // Undocking shows the window again just before the bar goes; the backend tells the window
    // manager the floating states (stay-above among them) once that window is mapped, which is
    // after this: it lives on until then, with the window.
    if (FWindow && FBackend && !Docked() && FWindow->isVisible() && !QCoreApplication::closingDown()) {
        TAppBarBackend *backend = FBackend.release();
        backend->setParent(FWindow);
        backend->deleteLater();
    }
}

Qt::WindowFlags TAppBar::dockedFlags() const
{
    return FBackend->DockedFlags(FFloatFlags, FAlwaysOnTop);
}

void TAppBar::SetAutoHide(bool value)
{
    if (value == FAutoHide)
        return;
    FAutoHide = value;
    if (!Docked() || FChangingPlacement)
        return;
    if (!value && FHidden) {
        FHidden = false;
        slideTo(DockedRect().topLeft());
    }
    updateDockState();
    updatePolling();
}

void TAppBar::SetAlwaysOnTop(bool value)
{
    if (value == FAlwaysOnTop)
        return;
    FAlwaysOnTop = value;
    // A placement being changed takes the value with it; a floating window keeps its own flags.
    if (!Docked() || FChangingPlacement)
        return;
    if (FWindow->windowFlags() != dockedFlags()) {
        const bool visible = FWindow->isVisible();
        FSlide.stop();
        applyFlags(dockedFlags());
        place();
        if (visible)
            FWindow->show();
    }
    updateDockState();
}

void TAppBar::SetPlacement(TAppBarPlacement value)
{
    if (!FWindow)
        return;
    FChangingPlacement = true;
    if (OnDocked)
        lq::guarded([&] { OnDocked(this, value); });
    FChangingPlacement = false;
    if (!FWindow)
        return;
    if (value == bpFloat) {
        if (Docked())
            applyFloat();
        return;
    }
    applyEdge(value);
}

int TAppBar::maxHeight() const
{
    const QRect a = Docked() ? FArea : FBackend->WorkArea();
    const int across = FPlacement == bpLeft || FPlacement == bpRight ? a.width() : a.height();
    return std::clamp(across / 2, int(TAppBarDocking::MinHeight), int(TAppBarDocking::MaxHeight));
}

void TAppBar::applyEdge(TAppBarPlacement edge)
{
    const bool fromFloat = !Docked();
    // Made again as a bar, the window loses the keyboard: it takes it back once in view.
    const bool hadFocus = fromFloat && FBackend->Active();
    FSlide.stop();
    if (fromFloat) {
        // The area before this bar reserves anything of it.
        FArea = FBackend->WorkArea();
        FFloatRect = FFloatRect.isValid() ? FFloatRect : FWindow->geometry();
        FHeldInView = true;
        FActiveSinceDock = false;
        FActiveAtDock = FBackend->ActiveWindowId();
        FFocused = hadFocus;
        setFocusTaker(nullptr);
    }
    const bool visible = FWindow->isVisible();
    FPlacement = edge;
    // The height asked for while floating held to the area now taken.
    FDocking.FHeight = quint16(std::min(int(FDocking.FHeight), maxHeight()));
    FHidden = false;
    FMouseAtHiddenBar = false;
    bool remade = false;
    if (fromFloat || FWindow->windowFlags() != dockedFlags())
        remade = applyFlags(dockedFlags());
    updateDockState();
    place();
    if (visible)
        FWindow->show();
    if (hadFocus) {
        // The window comes into view as a new one: its first exposure says it can take the focus.
        FFocusPending = true;
        if (!remade && FWindow->windowHandle() && FWindow->windowHandle()->isExposed())
            focusWhenExposed();
    }
    updatePolling();
}

void TAppBar::applyFloat()
{
    FPoll.stop();
    FSlide.stop();
    const bool hadFocus = FBackend->Active();
    FPlacement = bpFloat;
    FHidden = false;
    FMouseAtHiddenBar = false;
    FHeldInView = false;
    FFocusPending = false;
    setFocusTaker(nullptr);
    const bool visible = FWindow->isVisible();
    FBackend->SetDockState(floatState());
    applyFlags(FFloatFlags);
    // The docked size was fixed; the layout sets the least size again.
    FWindow->setMinimumSize(0, 0);
    FWindow->setMaximumSize(FFloatMax);
    if (QLayout *layout = FWindow->layout())
        layout->activate();
    FBackend->SetGeometry(FFloatRect);
    if (visible)
        FWindow->show();
    // Made again as a normal window: asked for once it is mapped.
    if (visible && hadFocus)
        FWindow->activateWindow();
}

bool TAppBar::applyFlags(Qt::WindowFlags flags)
{
    // Qt hides the window and makes its native window again; the caller shows it.
    if (FWindow->windowFlags() == flags)
        return false;
    FWindow->setWindowFlags(flags);
    return true;
}

TAppBarDockState TAppBar::floatState() const
{
    TAppBarDockState s;
    s.Above = FFloatFlags.testFlag(Qt::WindowStaysOnTopHint);
    return s;
}

void TAppBar::updateDockState()
{
    TAppBarDockState s = floatState();
    if (Docked()) {
        s.Docked = true;
        s.Above = FAlwaysOnTop;
        s.Reserved = FAutoHide ? QRect() : DockedRect();
        s.Edge = FPlacement;
    }
    if (!(s == FBackend->DockState()))
        FBackend->SetDockState(s);
}

void TAppBar::place()
{
    const QRect r = FHidden ? HiddenRect() : DockedRect();
    FWindow->setFixedSize(r.size());
    FPos = r.topLeft();
    FBackend->SetGeometry(r);
}

void TAppBar::heightChanged()
{
    if (!Docked() || FChangingPlacement || !FWindow)
        return;
    FSlide.stop();
    place();
    updateDockState();
}

QRect TAppBar::DockedRect() const
{
    const int h = FDocking.Height();
    const QRect a = FArea;
    switch (FPlacement) {
    case bpTop:
        return QRect(a.left(), a.top(), a.width(), h);
    case bpBottom:
        return QRect(a.left(), a.bottom() + 1 - h, a.width(), h);
    case bpLeft:
        return QRect(a.left(), a.top(), h, a.height());
    case bpRight:
        return QRect(a.right() + 1 - h, a.top(), h, a.height());
    case bpFloat:
        break;
    }
    return {};
}

QRect TAppBar::HiddenRect() const
{
    const QRect r = DockedRect();
    const int away = FDocking.Height() - HiddenVisible;
    switch (FPlacement) {
    case bpTop:
        return r.translated(0, -away);
    case bpBottom:
        return r.translated(0, away);
    case bpLeft:
        return r.translated(-away, 0);
    case bpRight:
        return r.translated(away, 0);
    case bpFloat:
        break;
    }
    return {};
}

QRect TAppBar::BarRect() const
{
    if (Docked())
        return QRect(FPos, DockedRect().size());
    return FWindow ? FWindow->frameGeometry() : QRect();
}

bool TAppBar::CursorOverBar() const
{
    const int m = 2 * DoubleClickDistance;
    return BarRect().marginsAdded(QMargins(m, m, m, m)).contains(FBackend->CursorPos());
}

void TAppBar::ShowAutoHideBar()
{
    if (!Docked() || !FHidden)
        return;
    FHidden = false;
    FMouseAtHiddenBar = false;
    slideTo(DockedRect().topLeft());
}

void TAppBar::HideAutoHideBar()
{
    if (!Docked() || !FAutoHide || FHidden || !FBackend->CanHide())
        return;
    FHidden = true;
    FMouseAtHiddenBar = false;
    slideTo(HiddenRect().topLeft());
}

void TAppBar::CheckAutoHide()
{
    if (!Docked() || !FAutoHide)
        return;
    if (!FHidden) {
        const bool active = FBackend->Active();
        // Held in view from docking until another window becomes active: one of ours after the
        // bar had the keyboard, or another program's (the desktop's active window changed, and
        // is not the bar). The bar's own focus still on its way holds it too.
        if (FHeldInView && !FFocusPending) {
            const quint64 now = active ? 0 : FBackend->ActiveWindowId();
            if (active)
                FActiveSinceDock = true;
            else if (FActiveSinceDock || (now && now != FActiveAtDock && now != quint64(FWindow->internalWinId())))
                FHeldInView = false;
        }
        if (!FHeldInView && !CursorOverBar() && !active)
            HideAutoHideBar();
        return;
    }
    // Hidden: the mouse reaching the strip left in view asks to unhide, once per visit.
    const bool at = HiddenRect().contains(FBackend->CursorPos());
    if (at && !FMouseAtHiddenBar) {
        FMouseAtHiddenBar = true;
        bool allow = true;
        if (OnUnhiding)
            lq::guarded([&] { OnUnhiding(this, allow); });
        if (allow)
            ShowAutoHideBar();
    } else if (!at) {
        FMouseAtHiddenBar = false;
    }
}

void TAppBar::updatePolling()
{
    if (Docked() && FAutoHide)
        FPoll.start();
    else
        FPoll.stop();
}

void TAppBar::slideTo(const QPoint &target)
{
    FSlideFrom = FPos;
    FSlideTo = target;
    if (FSlideFrom == FSlideTo) {
        FSlide.stop();
        return;
    }
    FSlideClock.start();
    FSlide.start();
}

void TAppBar::slideStep()
{
    if (!FWindow || !Docked()) {
        FSlide.stop();
        return;
    }
    const double t = std::min(1.0, double(FSlideClock.elapsed()) / SlideTimeMs);
    const QPoint d = FSlideTo - FSlideFrom;
    FPos = FSlideFrom + QPoint(qRound(d.x() * t), qRound(d.y() * t));
    // Moved, never resized: the window's layout stays as it is while it slides.
    FBackend->Move(FPos);
    if (t >= 1.0)
        FSlide.stop();
}

void TAppBar::focusWhenExposed()
{
    FFocusPending = false;
    // The desktop's active window from now on is the one to differ from: the window manager
    // may have activated another while the bar's window was made again.
    FActiveAtDock = FBackend->ActiveWindowId();
    if (Docked() && FWindow && FWindow->isVisible())
        FBackend->TakeFocus();
}

void TAppBar::focusWindowChanged(QWindow *focus)
{
    if (!FWindow || !Docked())
        return;
    if (focus && focus == FWindow->windowHandle()) {
        FFocused = true;
        setFocusTaker(nullptr);
        return;
    }
    // Nothing of ours focused passes unseen: Qt may say so between two of its windows.
    if (!focus || !FFocused || FFocusTaker)
        return;
    // One of this program's windows (a dialog the bar opened) took the keyboard from the bar.
    // It goes back as that window hides: asked for before the window is unmapped, so that the
    // window manager sees the bar focused and gives the focus nowhere else.
    FFocused = false;
    setFocusTaker(focus);
}

void TAppBar::setFocusTaker(QWindow *taker)
{
    disconnect(FTakerHidden);
    FFocusTaker = taker;
    if (!taker)
        return;
    FTakerHidden = connect(taker, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible)
            return;
        setFocusTaker(nullptr);
        lq::guarded([&] {
            if (Docked() && FWindow && FWindow->isVisible())
                FBackend->TakeFocus();
        });
    });
}

void TAppBar::watchWindowHandle()
{
    QWindow *handle = FWindow ? FWindow->windowHandle() : nullptr;
    if (handle == FWatchedHandle)
        return;
    if (FWatchedHandle)
        FWatchedHandle->removeEventFilter(this);
    FWatchedHandle = handle;
    if (handle)
        handle->installEventFilter(this);
}

bool TAppBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FWindow) {
        switch (event->type()) {
        case QEvent::WinIdChange:
        case QEvent::Show:
            watchWindowHandle();
            break;
        case QEvent::ActivationChange:
            if (FWindow->isActiveWindow() && OnActivate)
                lq::guarded([&] { OnActivate(this); });
            break;
        default:
            break;
        }
    } else if (watched == FWatchedHandle && event->type() == QEvent::Expose && FFocusPending
               && static_cast<QWindow *>(watched)->isExposed()) {
        lq::guarded([&] { focusWhenExposed(); });
    } else if (watched == FWatchedHandle && event->type() == QEvent::MouseButtonPress) {
        // Some window managers never focus a dock window: a click on the bar asks for it.
        if (Docked() && !FBackend->Active())
            FBackend->TakeFocus();
    }
    return QObject::eventFilter(watched, event);
}
