#pragma once
// The millisecond tick count: 32 bits, wrapping every 2^32 ms (about 49.7 days), so it is only
// ever compared by difference:
//     const quint32 t0 = lq::GetTickCount();
//     ... if (lq::TicksSince(t0) >= 5000) ...      // correct across the wrap
// Never write "GetTickCount() < t0 + 5000": that fails near the wrap.
//
// Tests control the clock by installing a TTickSource (the hand-moved clock of
// tests/support/FakeTickSource.h) with lq::SetTickSource; the default source is the monotonic
// clock.

#include <QtGlobal>

class TTickSource {
public:
    virtual ~TTickSource() = default;
    virtual quint32 Now() = 0;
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
