#pragma once
// espeak-ng is not thread-safe: one thread of the process owns every espeak call. Work is
// handed to it as tasks; synthesis tasks of one engine run one after the other.

#include "speech/TTSModes.h"

#include <functional>
#include <vector>

class EspeakHost {
public:
    static EspeakHost &Instance();
    // Runs `task` on the espeak thread and returns at once.
    void Post(std::function<void()> task);
    // Runs `task` on the espeak thread and waits for it (never call from a synthesis task).
    void Run(const std::function<void()> &task);
    // espeak's output sample rate, or 0 when it could not be initialised.
    int SampleRate();
    // Every mode, in a stable order (computed once).
    const std::vector<TTSModeInfo> &Modes();

private:
    EspeakHost();
    ~EspeakHost();
    struct Impl;
    Impl *d;
};
