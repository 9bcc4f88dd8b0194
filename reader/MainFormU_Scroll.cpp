/*
 * A 1 ms precise QTimer drives the scroll: ScrollTo fixes the target, the distance left and the
 * start tick. Each timeout runs StepNow, which moves the origin through the callbacks by StepFor's
 * amount and subtracts it. Stop halts the timer, and Finish first jumps over whatever is left.
 */
#include "reader/MainFormU_Scroll.h"

#include "ui/Guard.h"
#include "ui/TickCount.h"

TSmoothScroll::TSmoothScroll(std::function<int()> origin, std::function<void(int)> setOrigin, QObject *parent)
    : QObject(parent), FOrigin(std::move(origin)), FSetOrigin(std::move(setOrigin))
{
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.setInterval(1);
    QObject::connect(&FTimer, &QTimer::timeout, this, lq::guard([this] { StepNow(); }));
}

int TSmoothScroll::StepFor(int r, quint32 e)
{
    if (r == 0)
        return 0;
    // Once 500 ms have passed the step covers all that remains; clamping e keeps the product small.
    const qint64 el = e > 500 ? 500 : qint64(e);
    qint64 step = qint64(r) * el / 500; // truncates toward zero
    // For r = 100 after e = 250, step is 50, so 51 is returned; for r = -100 it is -51. From e =
    // 500 on, step equals r and the extra pixel is clamped away.
    if (r > 0)
        return int(std::min<qint64>(step + 1, r));
    return int(std::max<qint64>(step - 1, r));
}

void TSmoothScroll::ScrollTo(int Target)
{
    const int origin = FOrigin();
    if (FRunning && Target == FTarget)
        return;
    FTarget = Target;
    FRemaining = Target - origin;
    if (FRemaining == 0) {
        Stop();
        return;
    }
    FStart = lq::GetTickCount();
    FLastTick = FStart;
    FRunning = true;
    if (!FTimer.isActive())
        FTimer.start();
}

bool TSmoothScroll::StepNow()
{
    if (!FRunning)
        return false;
    const quint32 now = lq::GetTickCount();
    if (now == FLastTick)
        return true; // wait for the tick count to advance past the previous step
    FLastTick = now;
    // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count.
    const int step = StepFor(FRemaining, quint32(now - FStart));
    FSetOrigin(FOrigin() + step);
    FRemaining -= step;
    if (FRemaining == 0)
        Stop();
    return FRunning;
}

void TSmoothScroll::Finish()
{
    if (!FRunning)
        return;
    FSetOrigin(FOrigin() + FRemaining);
    FRemaining = 0;
    Stop();
}

void TSmoothScroll::Stop()
{
    FRunning = false;
    FRemaining = 0;
    FTimer.stop();
}
