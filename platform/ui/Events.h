#pragma once
// Event types shared by the layer and the programs: handlers are std::function values that the
// owner assigns, e.g.
//     timer->OnTimer = [this](QObject *Sender) { TimerParDelayTimer(Sender); };
//     timer->OnTimer = lq::handler(this, &TfrmMain::TimerParDelayTimer);
// The layer calls them guarded (a failure is shown, the program goes on).

#include <QObject>
#include <functional>

using TNotifyEvent = std::function<void(QObject *Sender)>;

namespace lq {

template <typename R, typename M>
TNotifyEvent handler(R *receiver, M method)
{
    return [receiver, method](QObject *Sender) { (receiver->*method)(Sender); };
}

} // namespace lq
