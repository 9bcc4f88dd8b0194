#include "discfront/OuterSize.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

TOuterSize::TOuterSize(QWidget *Window)
    : QObject(Window), FWindow(Window)
{
    FWindow->installEventFilter(this);
    WatchHandle();
}

QSize TOuterSize::Fit(const QSize &Outer, const QRect &Available)
{
    const int maxWidth = Available.isValid() ? Available.width() : QWIDGETSIZE_MAX;
    const int maxHeight = Available.isValid() ? Available.height() : QWIDGETSIZE_MAX;
    return QSize(std::clamp(Outer.width(), std::min(kLeastWidth, maxWidth), maxWidth),
                 std::clamp(Outer.height(), std::min(kLeastHeight, maxHeight), maxHeight));
}

QRect TOuterSize::Available() const
{
    const QScreen *screen = FWindow->screen();
    return screen ? screen->availableGeometry() : QRect();
}

void TOuterSize::Set(const QSize &Outer)
{
    FWant = Fit(Outer, Available());
    Apply();
}

void TOuterSize::Restyle()
{
    if (!FWant.isValid() && FWindow->isVisible()) {
        bool known = false;
        const QMargins frame = Frame(known);
        if (known)
            FWant = FWindow->size().grownBy(frame);
    }
    FRestyle = FWindow->isVisible() ? TRestyle::WaitHidden : TRestyle::WaitShown;
}

QSize TOuterSize::Current() const
{
    if (FWant.isValid())
        return FWant;
    bool known = false;
    const QMargins frame = Frame(known);
    return FWindow->size().grownBy(frame);
}

QMargins TOuterSize::Frame(bool &Known) const
{
    Known = false;
    QWindow *handle = FWindow->windowHandle();
    if (!handle || !FWindow->isVisible())
        return {};
    if (FWindow->windowFlags() & Qt::FramelessWindowHint) {
        Known = true;
        return {};
    }
    // A framed window has a frame of some size once the window manager has put it there.
    const QMargins frame = handle->frameMargins();
    Known = !frame.isNull();
    return frame;
}

void TOuterSize::Apply()
{
    if (!FWant.isValid())
        return;
    bool known = false;
    const QMargins frame = Frame(known);
    const QSize client(std::max(1, FWant.width() - frame.left() - frame.right()),
                       std::max(1, FWant.height() - frame.top() - frame.bottom()));
    if (FWindow->minimumSize() == FWindow->maximumSize())
        FWindow->setFixedSize(client); // a window the user cannot size
    else
        FWindow->resize(client);
    // The whole window within the available area: its frame's corner moves in as far as it must.
    const QRect available = Available();
    if (available.isValid()) {
        const QPoint at = FWindow->pos();
        const QPoint in(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - FWant.width())),
                        std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - FWant.height())));
        if (in != at)
            FWindow->move(in);
    }
    if (known)
        FWant = QSize();
}

void TOuterSize::WatchHandle()
{
    QWindow *handle = FWindow->windowHandle();
    if (handle == FHandle)
        return;
    if (FHandle)
        FHandle->removeEventFilter(this);
    FHandle = handle;
    if (FHandle)
        FHandle->installEventFilter(this);
    // A new native window is not on the screen yet.
    if (FRestyle == TRestyle::WaitHidden)
        FRestyle = TRestyle::WaitShown;
}

bool TOuterSize::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::Expose:
        if (Watched == FHandle && FHandle) {
            // Taken off the screen after a style change, then shown again: the window manager
            // has framed it in its new style.
            if (!FHandle->isExposed() && FRestyle == TRestyle::WaitHidden)
                FRestyle = TRestyle::WaitShown;
            else if (FHandle->isExposed() && FRestyle == TRestyle::WaitShown)
                FRestyle = TRestyle::None;
        }
        [[fallthrough]];
    case QEvent::Show:
    case QEvent::WinIdChange:
    case QEvent::Move:
        if (Watched == FWindow)
            WatchHandle();
        if (FWant.isValid())
            Apply();
        break;
    default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
}
