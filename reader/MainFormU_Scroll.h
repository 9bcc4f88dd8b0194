#pragma once
// The smooth scroll of the editor's vertical origin toward the spoken word, run from the event
// loop: each step waits for the tick count to advance past the tick of the previous step, then
// moves by remaining × elapsed ÷ 500 plus one pixel (toward the target), so the whole move takes
// at most about 500 ms and every step moves at least one pixel. Running it from the event loop
// (instead of a blocking loop) lets the word marks that arrive meanwhile show when they are heard.

#include <QObject>
#include <QTimer>
#include <functional>

class TSmoothScroll : public QObject {
public:
    // Origin() reads the vertical origin in pixels, SetOrigin(v) sets it and repaints at once.
    TSmoothScroll(std::function<int()> origin, std::function<void(int)> setOrigin, QObject *parent = nullptr);

    // Starts a move to Target from the current origin, with a new start time. A move already
    // running to the same target goes on unchanged; a target equal to the origin stops any move.
    void ScrollTo(int Target);
    bool Running() const { return FRunning; }
    int Target() const { return FTarget; }
    // Runs the move to its end at once (used when the window goes away or a test wants the end).
    void Finish();
    void Stop();

    // One step of the move, when the tick count has advanced; false once the move has ended.
    bool StepNow();

    // One pixel step of the rule above, for a remaining distance r after e ms (exposed for tests).
    static int StepFor(int r, quint32 e);

private:
    std::function<int()> FOrigin;
    std::function<void(int)> FSetOrigin;
    QTimer FTimer;
    bool FRunning = false;
    int FTarget = 0;
    int FRemaining = 0;
    quint32 FStart = 0;
    quint32 FLastTick = 0;
};
