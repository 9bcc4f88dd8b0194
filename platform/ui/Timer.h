#pragma once
// A message-loop timer with the rules of the class library the programs were designed on:
// - it counts while Enabled is on and Interval is above 0; Interval 0 (or less) never fires;
//   a firing without an OnTimer handler does nothing;
// - Enabled := true on a running timer changes nothing (it does not restart the period);
// - a new Interval (a different value) restarts a running timer from that moment; the same
//   value changes nothing;
// - Enabled := false then true starts a fresh period.
// Created enabled with Interval 1000, like the library's; forms that want it stopped say so:
//     TimerParDelay = new TTimer(this);
//     TimerParDelay->SetEnabled(false);
//     TimerParDelay->SetInterval(300);
//     TimerParDelay->OnTimer = lq::handler(this, &TfrmMain::TimerParDelayTimer);
// OnTimer gets the timer as Sender and is called guarded.

#include "ui/Events.h"

#include <QObject>
#include <QTimer>

class TTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
public:
    explicit TTimer(QObject *owner = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    int Interval() const { return FInterval; }
    void SetInterval(int ms);

    TNotifyEvent OnTimer;

    // Whether the timer is counting (Enabled and Interval > 0).
    bool Running() const { return FTimer.isActive(); }

private:
    void update();
    void fire();
    QTimer FTimer;
    bool FEnabled = true;
    int FInterval = 1000;
};
