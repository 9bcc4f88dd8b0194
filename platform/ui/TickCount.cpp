/*
 * Supplies the 32-bit millisecond tick count from a process-wide monotonic clock, or from an
 * installed test source.
 */
#include "ui/TickCount.h"

#include <QElapsedTimer>

namespace {

quint32 monotonicMs()
{
    // Started on the first call, so the real count begins near 0.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return quint32(quint64(clock.elapsed()));
}

TTickSource *g_source = nullptr;

} // namespace

// Example: start 0xFFFFFF00 with the clock at 100 gives offset 0xFFFFFE9C, so Now returns start
// plus elapsed time, modulo 2^32.
TOffsetTickSource::TOffsetTickSource(quint32 start) : FOffset(quint32(start - monotonicMs())) {}

quint32 TOffsetTickSource::Now() { return quint32(monotonicMs() + FOffset); }

namespace lq {

quint32 GetTickCount() { return g_source ? g_source->Now() : monotonicMs(); }

TTickSource *SetTickSource(TTickSource *source)
{
    TTickSource *old = g_source;
    g_source = source;
    return old;
}

} // namespace lq
