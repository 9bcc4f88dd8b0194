#include "discfront/OuterSize.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t *XConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t *Connection)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE && Connection) {
        static const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (r)
            atom = r->atom;
        std::free(r);
    }
    return atom;
}

} // namespace

TOuterSize::TOuterSize(QWidget *Window)
    : QObject(Window), FWindow(Window)
{
    FWindow->installEventFilter(this);
    WatchHandle();
    if (xcb_connection_t *c = XConnection()) {
        FrameExtentsAtom(c);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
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
    FKeep = FWant;
    Apply();
}

void TOuterSize::Restyle()
{
    if (!FWindow->isVisible())
        return;
    if (!FWant.isValid()) {
        bool known = false;
        const QMargins frame = Frame(known);
        if (known) {
            FWant = FWindow->size().grownBy(frame);
            FKeep = FWant;
            FClient = FWindow->size();
        }
    }
    // A window first placed by its frame's corner keeps that corner when the window manager
    // frames it anew, and its own area moves by the difference of the frames. Sized by its own
    // area, it is placed by its own area from then on (Qt asks for static gravity).
    QWindow *handle = FWindow->windowHandle();
    if (handle && !(FWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        handle->resize(handle->size());
}

void TOuterSize::Restyled()
{
    if (FWindow->isVisible())
        Apply();
}

QSize TOuterSize::Current() const
{
    if (FWant.isValid())
        return FWant;
    bool known = false;
    const QMargins frame = Frame(known);
    return FWindow->size().grownBy(frame);
}

std::optional<QMargins> TOuterSize::WindowManagerFrame() const
{
    xcb_connection_t *c = XConnection();
    const xcb_atom_t atom = FrameExtentsAtom(c);
    if (!c || atom == XCB_ATOM_NONE || !FHandle || !FHandle->handle())
        return std::nullopt;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, xcb_window_t(FHandle->winId()), atom, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t *r = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<QMargins> frame;
    if (r && r->type == XCB_ATOM_CARDINAL && r->format == 32 && xcb_get_property_value_length(r) == 16) {
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
        // left, right, top, bottom; a frame wider than a screen is no frame anyone draws
        const auto side = [](quint32 n) { return int(std::min<quint32>(n, 4096)); };
        frame = QMargins(side(v[0]), side(v[2]), side(v[1]), side(v[3]));
    }
    std::free(r);
    return frame;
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
    const QMargins frame = WindowManagerFrame().value_or(handle->frameMargins());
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
    FClient = client;
    FApplied = frame;
    if (FWindow->minimumSize() == FWindow->maximumSize())
        FWindow->setFixedSize(client); // a window the user cannot size
    else
        FWindow->resize(client);
    // The whole window within the available area: its frame's corner moves in as far as it must.
    // Worked out with the frame that the window manager states (Qt's own figure lags behind a
    // new frame), and placed by the window's own area.
    const QRect available = Available();
    if (available.isValid()) {
        const QPoint corner = FWindow->geometry().topLeft() - QPoint(frame.left(), frame.top());
        const QPoint in(std::clamp(corner.x(), available.left(), std::max(available.left(), available.right() + 1 - FWant.width())),
                        std::clamp(corner.y(), available.top(), std::max(available.top(), available.bottom() + 1 - FWant.height())));
        if (in != corner)
            FWindow->setGeometry(QRect(in + QPoint(frame.left(), frame.top()), FWindow->size()));
    }
    if (known)
        FWant = QSize();
}

void TOuterSize::FrameChanged()
{
    // A maximized or full-screen window has the size the window manager gives it.
    if (FWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    bool known = false;
    const QMargins frame = Frame(known);
    if (!known)
        return;
    if (FWant.isValid()) {
        Apply(); // a size that waited for this frame
    } else if (FKeep.isValid() && frame != FApplied) {
        FWant = FKeep;
        Apply();
    }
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

bool TOuterSize::nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *)
{
    if (EventType != "xcb_generic_event_t" || !FHandle || !FHandle->handle())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(Message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = static_cast<const xcb_property_notify_event_t *>(Message);
    if (property->atom == FrameExtentsAtom(nullptr) && property->window == xcb_window_t(FHandle->winId()))
        QMetaObject::invokeMethod(this, &TOuterSize::FrameChanged, Qt::QueuedConnection);
    return false;
}

bool TOuterSize::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::Resize:
        // Sized otherwise (by the user, say): that size is the window's from now on.
        if (Watched == FWindow && !FWant.isValid() && FWindow->size() != FClient)
            FKeep = QSize();
        break;
    case QEvent::Expose:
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
