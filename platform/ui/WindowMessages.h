#pragma once
// Private window messages: a window object receives numbered messages posted through the event
// loop (handled later, in posting order) or sent (handled at once).
//
//     constexpr quint32 WM_SPEAK_NEXT = WM_USER + 4;
//     lq::OnMessage(this, WM_SPEAK_NEXT, [this](TMessage &Msg) { WMSpeakNext(Msg); });
//     lq::PostMessage(this, WM_SPEAK_NEXT);                // returns at once
//     lq::PostMessage(this, WM_UPDATE_CONTROLS, 0, lq::toLParam(PlusMemo1));
// A message without a handler goes to the default handling, which ignores it. Handlers are
// called guarded. Messages to a window that is destroyed before they are handled are dropped.

#include <QObject>
#include <functional>

constexpr quint32 WM_USER = 1024;
constexpr quint32 WM_LBUTTONUP = 514;

struct TMessage {
    quint32 Msg = 0;
    quintptr WParam = 0;
    qintptr LParam = 0;
    qintptr Result = 0;
};

namespace lq {

using TMessageHandler = std::function<void(TMessage &Msg)>;

// Registers (or, with an empty handler, removes) the window's handler of one message number.
void OnMessage(QObject *window, quint32 msg, TMessageHandler handler);
void PostMessage(QObject *window, quint32 msg, quintptr wParam = 0, qintptr lParam = 0);
// Handles the message at once and returns its Result.
qintptr SendMessage(QObject *window, quint32 msg, quintptr wParam = 0, qintptr lParam = 0);

template <typename T>
qintptr toLParam(T *p) { return reinterpret_cast<qintptr>(p); }

} // namespace lq
