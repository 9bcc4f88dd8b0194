// The desktop bar under X11: the docked window is a dock window (_NET_WM_WINDOW_TYPE_DOCK) with
// the stay-above state and no taskbar or pager entry, and, while it reserves its strip, the
// strut properties (_NET_WM_STRUT_PARTIAL and the older _NET_WM_STRUT) that make the window
// manager keep that strip free of other windows and take it out of the work area.
//
// Qt's xcb layer writes the window type itself whenever the window flags change and makes the
// native window again, so everything is written again each time the window is about to be
// shown (Qt sends the show event before it maps the window) and whenever the native window is
// made; Qt makes a new X window when the stay-on-top hint changes, so docking leaves that hint
// alone and keeps the window above through the state. The states are written as a property while the window is unmapped and sent to the
// window manager once it is mapped: a window manager clears _NET_WM_STATE when it lets go of an
// unmapped window, and with Qt's hide-then-show that may happen after the property was written.

#include "desktopbar/AppBarBackend.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

const quint32 AllDesktops = 0xFFFFFFFFu;

class TX11AppBarBackend : public TAppBarBackend {
public:
    TX11AppBarBackend(QWidget *window, xcb_connection_t *connection)
        : TAppBarBackend(window), FConnection(connection)
    {
        window->installEventFilter(this);
    }

    ~TX11AppBarBackend() override
    {
        if (FWindow)
            FWindow->removeEventFilter(this);
    }

    void SetDockState(const TAppBarDockState &state) override
    {
        TAppBarBackend::SetDockState(state);
        writeProperties();
        if (mapped())
            sendStates();
    }

    void TakeFocus() override
    {
        if (!FWindow)
            return;
        FWindow->activateWindow();
        // A window manager that never focuses dock windows ignores the request above.
        if (const xcb_window_t w = window()) {
            xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
            xcb_flush(FConnection);
        }
    }

    bool Active() const override
    {
        if (TAppBarBackend::Active())
            return true;
        // Qt may not count a window it has just made again as active, though it has the focus.
        const xcb_window_t w = window();
        if (!w)
            return false;
        xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr);
        const bool ours = reply && reply->focus == w;
        std::free(reply);
        return ours;
    }

    quint64 ActiveWindowId() const override
    {
        // Other programs' windows too: the window manager names the active one on the root.
        const xcb_window_t r = root();
        const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
        if (!r || active == XCB_ATOM_NONE)
            return TAppBarBackend::ActiveWindowId();
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            FConnection, xcb_get_property(FConnection, 0, r, active, XCB_ATOM_WINDOW, 0, 1), nullptr);
        quint64 id = 0;
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4)
            id = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        std::free(reply);
        return id;
    }

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FWindow) {
            if (event->type() == QEvent::Show) {
                writeProperties();
                // After the map request that follows this event.
                QTimer::singleShot(0, this, [this] {
                    if (!mapped())
                        return;
                    // Qt made a new X window as it mapped it: late, but best told.
                    if (window() != FWritten)
                        writeProperties();
                    sendStates();
                });
            } else if (event->type() == QEvent::WinIdChange && FWindow->internalWinId()) {
                writeProperties();
            }
        }
        return TAppBarBackend::eventFilter(watched, event);
    }

    Qt::WindowFlags DockedFlags(Qt::WindowFlags floatFlags, bool) const override
    {
        // Qt makes a new X window, unseen by its widget and after the show event, when the
        // stay-on-top hint changes; the bar keeps the window above through _NET_WM_STATE
        // instead, so the hint stays as the floating window had it.
        return FramelessFlags(floatFlags);
    }

    // The X window as it is now (the widget's own id is not told of every new one).
    xcb_window_t window() const
    {
        if (!FWindow || !FWindow->testAttribute(Qt::WA_WState_Created) || !FWindow->windowHandle())
            return 0;
        return xcb_window_t(FWindow->windowHandle()->winId());
    }
    bool mapped() const { return FWindow && FWindow->windowHandle() && FWindow->windowHandle()->isVisible(); }

    xcb_atom_t atom(const char *name) const
    {
        const QByteArray key(name);
        auto it = FAtoms.constFind(key);
        if (it != FAtoms.constEnd())
            return *it;
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
            FConnection, xcb_intern_atom(FConnection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        FAtoms.insert(key, a);
        return a;
    }

    xcb_window_t root() const
    {
        const xcb_setup_t *setup = xcb_get_setup(FConnection);
        const xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
        return it.rem ? it.data->root : xcb_window_t(0);
    }

    QSize rootSize() const
    {
        const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
        return it.rem ? QSize(it.data->width_in_pixels, it.data->height_in_pixels) : QSize();
    }

    void writeProperties()
    {
        const xcb_window_t w = window();
        if (!w)
            return;
        FWritten = w;
        const xcb_atom_t typeAtom = atom("_NET_WM_WINDOW_TYPE");
        if (FState.Docked) {
            const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
            xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w, typeAtom, XCB_ATOM_ATOM, 32, 1, &dock);
        }
        writeStrut(w);
        if (!mapped()) {
            writeStateProperty(w);
            // A docked bar is on every desktop; floating, the window manager puts it on one.
            const xcb_atom_t desktop = atom("_NET_WM_DESKTOP");
            if (FState.Docked)
                xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w, desktop, XCB_ATOM_CARDINAL, 32, 1, &AllDesktops);
            else
                xcb_delete_property(FConnection, w, desktop);
        }
        xcb_flush(FConnection);
    }

    void writeStrut(xcb_window_t w)
    {
        const xcb_atom_t partial = atom("_NET_WM_STRUT_PARTIAL");
        const xcb_atom_t strut = atom("_NET_WM_STRUT");
        if (!FState.Docked || FState.Reserved.isEmpty()) {
            xcb_delete_property(FConnection, w, partial);
            xcb_delete_property(FConnection, w, strut);
            return;
        }
        // Struts count native pixels from the edges of the root window.
        const qreal dpr = FWindow->devicePixelRatioF();
        const QRect l = FState.Reserved;
        const QRect r(qRound(l.x() * dpr), qRound(l.y() * dpr), qRound(l.width() * dpr), qRound(l.height() * dpr));
        const QSize root = rootSize();
        // left, right, top, bottom, left_start_y, left_end_y, right_start_y, right_end_y,
        // top_start_x, top_end_x, bottom_start_x, bottom_end_x
        quint32 v[12] = {};
        switch (FState.Edge) {
        case bpTop:
            v[2] = quint32(qMax(0, r.bottom() + 1));
            v[8] = quint32(qMax(0, r.left()));
            v[9] = quint32(qMax(0, r.right()));
            break;
        case bpBottom:
            v[3] = quint32(qMax(0, root.height() - r.top()));
            v[10] = quint32(qMax(0, r.left()));
            v[11] = quint32(qMax(0, r.right()));
            break;
        case bpLeft:
            v[0] = quint32(qMax(0, r.right() + 1));
            v[4] = quint32(qMax(0, r.top()));
            v[5] = quint32(qMax(0, r.bottom()));
            break;
        case bpRight:
            v[1] = quint32(qMax(0, root.width() - r.left()));
            v[6] = quint32(qMax(0, r.top()));
            v[7] = quint32(qMax(0, r.bottom()));
            break;
        case bpFloat:
            break;
        }
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w, partial, XCB_ATOM_CARDINAL, 32, 12, v);
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w, strut, XCB_ATOM_CARDINAL, 32, 4, v);
    }

    // The states this bar sets or clears.
    QList<xcb_atom_t> ourStates()
    {
        return {atom("_NET_WM_STATE_ABOVE"), atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    }

    QList<xcb_atom_t> statesOn()
    {
        QList<xcb_atom_t> on;
        if (FState.Above)
            on << atom("_NET_WM_STATE_ABOVE");
        if (FState.Docked)
            on << atom("_NET_WM_STATE_SKIP_TASKBAR") << atom("_NET_WM_STATE_SKIP_PAGER");
        return on;
    }

    // An unmapped window: the window manager reads the property when it maps it.
    void writeStateProperty(xcb_window_t w)
    {
        const xcb_atom_t stateAtom = atom("_NET_WM_STATE");
        QList<xcb_atom_t> states;
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            FConnection, xcb_get_property(FConnection, 0, w, stateAtom, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (r && r->format == 32 && r->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(r));
            const int n = xcb_get_property_value_length(r) / int(sizeof(xcb_atom_t));
            for (int i = 0; i < n; ++i)
                states << data[i];
        }
        std::free(r);
        const QList<xcb_atom_t> on = statesOn();
        for (const xcb_atom_t a : ourStates()) {
            states.removeAll(a);
            if (on.contains(a))
                states << a;
        }
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, w, stateAtom, XCB_ATOM_ATOM, 32,
                            uint32_t(states.size()), states.constData());
    }

    // A mapped window: the window manager owns the property and is asked instead.
    void sendStates()
    {
        const xcb_window_t w = window();
        if (!w)
            return;
        const QList<xcb_atom_t> on = statesOn();
        for (const xcb_atom_t a : ourStates())
            sendState(w, on.contains(a), a);
        if (FState.Docked)
            sendMessage(w, atom("_NET_WM_DESKTOP"), {AllDesktops, 1});
        xcb_flush(FConnection);
    }

    void sendState(xcb_window_t w, bool add, xcb_atom_t state)
    {
        // _NET_WM_STATE_ADD / _REMOVE, the state, none, from an application
        sendMessage(w, atom("_NET_WM_STATE"), {add ? 1u : 0u, state, 0, 1});
    }

    void sendMessage(xcb_window_t w, xcb_atom_t type, std::initializer_list<quint32> data)
    {
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = type;
        int i = 0;
        for (const quint32 v : data)
            ev.data.data32[i++] = v;
        xcb_send_event(FConnection, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
    }

    xcb_connection_t *FConnection;
    xcb_window_t FWritten = 0;
    mutable QHash<QByteArray, xcb_atom_t> FAtoms;
};

} // namespace

std::unique_ptr<TAppBarBackend> CreateX11AppBarBackend(QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::make_unique<TAppBarBackend>(window);
    return std::make_unique<TX11AppBarBackend>(window, x11->connection());
}
