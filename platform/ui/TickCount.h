#pragma once
// The millisecond tick count: 32 bits, wrapping every 2^32 ms (about 49.7 days), so it is only
// ever compared by difference:
//     const quint32 t0 = lq::GetTickCount();
//     ... if (lq::TicksSince(t0) >= 5000) ...      // correct across the wrap
// Never write "GetTickCount() < t0 + 5000": that fails near the wrap.
//
// Tests control the clock by installing a TTickSource (TFakeTickSource below) with
// lq::SetTickSource; the default source is the monotonic clock.

#include <QtGlobal>

class TTickSource {
public:
    virtual ~TTickSource() = default;
    virtual quint32 Now() = 0;
};

// A clock the test moves by hand; starts wherever the test wants, e.g. just below the wrap.
class TFakeTickSource : public TTickSource {
public:
    explicit TFakeTickSource(quint32 start = 0) : FNow(start) {}
    quint32 Now() override { return FNow; }
    void Advance(quint32 ms) { FNow += ms; }
    void Set(quint32 ms) { FNow = ms; }

private:
    quint32 FNow;
};

// The real clock, offset so that it starts at a chosen value (tests put it near the wrap).
class TOffsetTickSource : public TTickSource {
public:
    explicit TOffsetTickSource(quint32 start);
    quint32 Now() override;

private:
    quint32 FOffset;
};

namespace lq {

quint32 GetTickCount();
// Milliseconds from `since` to now, modulo 2^32.
inline quint32 TicksSince(quint32 since) { return quint32(GetTickCount() - since); }
// Installs a source (not owned); nullptr goes back to the real clock. Returns the previous one.
TTickSource *SetTickSource(TTickSource *source);

} // namespace lq
