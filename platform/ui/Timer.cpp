/*
 * Wraps a QTimer that restarts only when Enabled or Interval really changes, and runs OnTimer
 * guarded on each timeout.
 */
#include "ui/Timer.h"

#include "ui/Guard.h"

TTimer::TTimer(QObject *owner) : QObject(owner)
{
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { fire(); });
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    update();
}

void TTimer::SetInterval(int ms)
{
    if (ms == FInterval)
        return;
    FInterval = ms;
    update();
}

void TTimer::update()
{
    // Stopping first makes each change start a fresh period; an Interval of 0 or less leaves it
    // stopped.
    FTimer.stop();
    if (FEnabled && FInterval > 0)
        FTimer.start(FInterval);
}

void TTimer::fire()
{
    if (!OnTimer)
        return;
    TNotifyEvent h = OnTimer;
    lq::guarded([&] { h(this); });
}
