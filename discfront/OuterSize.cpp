#include "discfront/OuterSize.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

TOuterSize::TOuterSize(QWidget *Window)
    : QObject(Window), FWindow(Window)
{
    FWindow->installEventFilter(this);
    WatchHandle();
}

void TOuterSize::Set(const QSize &Outer)
{
    FWant = QSize(std::max(1, Outer.width()), std::max(1, Outer.height()));
    Apply();
}

void TOuterSize::Keep()
{
    if (FWant.isValid() || !FWindow->isVisible())
        return;
    bool known = false;
    const QMargins frame = Frame(known);
    if (known)
        FWant = FWindow->size().grownBy(frame);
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
}

bool TOuterSize::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::Show:
    case QEvent::WinIdChange:
    case QEvent::Move:
    case QEvent::Expose:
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
