#pragma once
// A scripted engine for tests. It keeps the notice rules of the real engine (the component
// TTTS adds its own on top): a start when the first text of a cycle begins to "play", a word
// notice for each word (a run of non-space characters) at its UTF-16 offset, an end when
// everything queued has played; nothing plays while paused (also texts spoken meanwhile);
// a reset discards everything and clears the pause. Every notice goes through the event loop.
//
// Time is driven by the test: either manually (Step, DeliverNextWord, FinishUtterance,
// FinishAll) or by a timer that takes one step every WordIntervalMs.
//
//   FakeTTSEngine::Install();            // every TTTS created from now on uses a fake
//   auto *tts = new TTTS;                // (or the window that owns one)
//   auto *fake = FakeTTSEngine::Last();  // or dynamic_cast<FakeTTSEngine *>(tts->Engine())
//   fake->SetManual(true); tts->SetActive(true); tts->Speak("Hello there.");
//   fake->DeliverNextWord();             // start + word "Hello" posted
//   QCoreApplication::processEvents();
//   FakeTTSEngine::Uninstall();

#include "speech/TTSEngine.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <deque>
#include <vector>

class FakeTTSEngine : public ITTSEngine {
public:
    // What new fakes start with (set before the TTTS is created).
    struct Config {
        std::vector<TTSModeInfo> Modes; // empty: the real engine's modes (same identifiers)
        bool Manual = false;            // false: a timer takes one step every WordIntervalMs
        int WordIntervalMs = 5;
        bool FailOpen = false;  // activation fails (no sound device)
        qint32 SpeakResult = 0; // result of every Speak (non-zero: ESpeechError)
        qint32 SpeedResult = 0; // result of SetSpeed for non-zero values
        qint32 PitchResult = 0; // result of SetPitch for non-zero values
    };
    static Config &Defaults();
    static void Install();        // makes every new TTTS use a fake configured by Defaults()
    static void Uninstall();      // back to espeak-ng; Defaults() reset
    static FakeTTSEngine *Last(); // the newest fake still alive, or null

    struct Spoken {
        QString Text;
        unsigned Speed; // speed in force when the text was handed over (0: the mode's own)
        int Pitch;      // pitch in force (0: the mode's own)
        QUuid ModeID;
    };

    FakeTTSEngine();
    ~FakeTTSEngine() override;

    // ITTSEngine
    std::vector<TTSModeInfo> Modes() override;
    qint32 Open(const TTSModeInfo &mode, ITTSEngineSink *sink, QObject *receiver) override;
    void Close() override;
    qint32 SetPitch(int hz) override;
    qint32 SetSpeed(unsigned wpm) override;
    qint32 Speak(quint64 generation, quint64 serial, const QString &text) override;
    void Reset(quint64 newGeneration) override;
    void SetPaused(bool paused) override;

    // Driving time. Each returns false when nothing could happen (idle, paused or closed).
    void SetManual(bool manual);
    void SetWordInterval(int ms);
    // One step: the next word of the current text (with the cycle's start first, when the
    // engine was idle); once the text has no word left, its end (and, when nothing else is
    // queued, the end of the cycle).
    bool Step();
    bool DeliverNextWord(); // steps up to and including the next word notice
    bool FinishUtterance(); // plays the rest of the current text, up to its end
    void FinishAll();       // plays everything queued (stops early while paused)

    // State and record.
    bool IsOpen() const { return FOpen; }
    bool IsPaused() const { return FPaused; }
    bool IsPlaying() const { return FPlaying; }
    int QueuedTexts() const { return int(FQueue.size()); }
    QString CurrentText() const; // text being played (or next to play), empty when none
    std::vector<Spoken> SpokenTexts;
    QStringList Log; // "open <mode name>", "close", "speak <text>", "reset", "pause", "resume",
                     // "speed <wpm>", "pitch <hz>"
    int ResetCount = 0;
    unsigned CurrentSpeed = 0;
    int CurrentPitch = 0;
    Config Settings;

private:
    struct Item {
        quint64 Generation;
        quint64 Serial;
        QString Text;
        std::vector<int> WordOffsets; // in UTF-16 units
        size_t NextWord = 0;
    };
    void Post(std::function<void(ITTSEngineSink *)> f);
    void Kick();

    bool FOpen = false;
    bool FPaused = false;
    bool FPlaying = false;
    ITTSEngineSink *FSink = nullptr;
    QPointer<QObject> FReceiver;
    TTSModeInfo FMode;
    std::deque<Item> FQueue;
    QTimer FTimer;
};
