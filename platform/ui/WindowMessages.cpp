/*
 * Delivers numbered messages to windows. PostMessage queues a custom event to the window. A hidden
 * child dispatcher, found by its object name, filters that event and calls the handler registered
 * for the number. SendMessage calls the dispatcher directly and returns the handler's Result. A
 * window with no dispatcher gets nothing.
 */
#include "ui/WindowMessages.h"

#include "ui/Guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>

namespace {

// Registered once, so this event type cannot collide with other custom types.
const QEvent::Type kMessageEvent = QEvent::Type(QEvent::registerEventType());

class TMessageEvent : public QEvent {
public:
    explicit TMessageEvent(const TMessage &m) : QEvent(kMessageEvent), Message(m) {}
    TMessage Message;
};

// One per window that has handlers: a child that filters the window's message events.
class TMessageDispatcher : public QObject {
public:
    explicit TMessageDispatcher(QObject *window) : QObject(window)
    {
        setObjectName(QStringLiteral("lq_message_dispatcher"));
        window->installEventFilter(this);
    }
    QHash<quint32, lq::TMessageHandler> Handlers;

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != kMessageEvent)
            return false;
        dispatch(static_cast<TMessageEvent *>(e)->Message);
        // Consumed even without a handler, so the window itself never sees the event.
        return true;
    }

    void dispatch(TMessage &m)
    {
        const auto it = Handlers.constFind(m.Msg);
        if (it == Handlers.constEnd())
            return;
        // Copied so the handler survives if it removes or replaces its own entry while running.
        lq::TMessageHandler h = it.value();
        lq::guarded([&] { h(m); });
    }
};

TMessageDispatcher *dispatcherOf(QObject *window, bool create)
{
    auto *d = window->findChild<TMessageDispatcher *>(QStringLiteral("lq_message_dispatcher"), Qt::FindDirectChildrenOnly);
    if (!d && create)
        d = new TMessageDispatcher(window);
    return d;
}

} // namespace

namespace lq {

void OnMessage(QObject *window, quint32 msg, TMessageHandler handler)
{
    // Removing a handler never creates a dispatcher; on a window without one it does nothing.
    TMessageDispatcher *d = dispatcherOf(window, bool(handler));
    if (!d)
        return;
    if (handler)
        d->Handlers.insert(msg, std::move(handler));
    else
        d->Handlers.remove(msg);
}

void PostMessage(QObject *window, quint32 msg, quintptr wParam, qintptr lParam)
{
    if (!window)
        return;
    TMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    QCoreApplication::postEvent(window, new TMessageEvent(m));
}

qintptr SendMessage(QObject *window, quint32 msg, quintptr wParam, qintptr lParam)
{
    TMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    if (window)
        if (TMessageDispatcher *d = dispatcherOf(window, false))
            d->dispatch(m);
    // Stays 0 when there is no window, dispatcher or handler.
    return m.Result;
}

} // namespace lq
