#pragma once
// The espeak-ng engine. espeak runs on the process's espeak thread (EspeakHost) and streams
// samples into a bounded queue, a few seconds ahead of what is heard; a player thread of the
// engine hands them to the audio sink and reports each word, the start and the end of the
// audio as the sink says they are heard.
//
// Mappings:
//   Speed: words per minute, handed to espeak as its rate, clamped to 80..450 (espeak speaks
//          no slower than 80 and no faster than 450 without its speed-up library).
//   Pitch: base pitch in hertz, taken relative to the mode's natural pitch (100 Hz for the
//          male modes, 180 Hz for the female ones): espeak pitch = 50 * hz / natural, clamped
//          to 0..99, so the natural pitch gives espeak's default 50.
//   0 for either answers "not implemented": the mode keeps its own value.

#include "speech/AudioSinks.h"
#include "speech/TTSEngine.h"

#include <chrono>
#include <functional>
#include <memory>

class EspeakEngine : public ITTSEngine {
public:
    using Clock = std::chrono::steady_clock;
    // Measuring hooks (benchmarks); called on the player thread.
    struct Probe {
        // `count` samples from `firstPos` were handed to the sink at `when`; afterwards the
        // sink held `pendingAfter` samples not yet heard.
        std::function<void(qint64 firstPos, qint64 count, qint64 pendingAfter, Clock::time_point when)> Written;
        // The word notice for (serial, offset), whose audio starts at sample `pos`, is posted.
        std::function<void(quint64 serial, int offset, qint64 pos)> WordPosted;
    };

    // Look-ahead: how much audio synthesis may run ahead of what is heard.
    static constexpr double LookaheadSeconds = 3.0;

    explicit EspeakEngine(std::unique_ptr<IAudioSink> sink = nullptr); // null: LOQUAVERSE_AUDIO
    ~EspeakEngine() override;

    std::vector<TTSModeInfo> Modes() override;
    qint32 Open(const TTSModeInfo &mode, ITTSEngineSink *sink, QObject *receiver) override;
    void Close() override;
    qint32 SetPitch(int hz) override;
    qint32 SetSpeed(unsigned wpm) override;
    qint32 Speak(quint64 generation, quint64 serial, const QString &text) override;
    void Reset(quint64 newGeneration) override;
    void SetPaused(bool paused) override;
    void SetLatestWordOnly(bool on) override;

    void SetProbe(Probe probe); // before Open
    int SampleRate() const;
    qint64 LookaheadSamples() const;
    // Most audio held at once (synthesised, not yet heard) since Open.
    qint64 MaxHeldSamples() const;
    // Samples espeak produced since Open that were kept (not discarded by a reset or a
    // speed change).
    qint64 KeptSamples() const;
    // Speed and pitch as handed to espeak.
    static int EspeakRate(unsigned wpm);
    static int EspeakPitch(int hz, int naturalPitch);

    struct State;

private:
    std::unique_ptr<IAudioSink> FGivenSink;
    std::shared_ptr<State> FState;
    Probe FProbe;
    bool FLatestWordOnly = false;
};
