#pragma once
#include "ui/TickCount.h"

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
