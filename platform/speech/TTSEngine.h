#pragma once
// The engine behind the speech component TTTS. The component keeps the rules a user of it sees
// (misuse texts, one audio start and one audio stop per cycle, pause across Speak, reset clears
// the pause); an engine only plays what it is given and reports what is heard. Two engines
// exist: espeak-ng (EspeakEngine.h) and a scripted fake for tests (tests/support/FakeTTSEngine.h).

#include "speech/TTSModes.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Engine result codes (COM-style: 0 is success, negative values are failures).
namespace TTSResult {
constexpr qint32 Ok = 0;
constexpr qint32 NotImplemented = qint32(0x80004001u);
constexpr qint32 Fail = qint32(0x80004005u);
constexpr qint32 InvalidArg = qint32(0x80070057u);
constexpr qint32 OutOfMemory = qint32(0x8007000Eu);
constexpr qint32 NoAudioDevice = qint32(0x80040205u);
constexpr qint32 EngineInit = qint32(0x80040201u);
constexpr qint32 ModeNotFound = qint32(0x80040202u);
constexpr qint32 AudioOutput = qint32(0x80040206u);
// The engine's own text for a code, or an empty string when it has none.
QString Text(qint32 code);
}

// What an engine reports. Called only on the thread that owns the TTTS (the user-interface
// thread), always from the event loop, never inside the engine call that caused it.
// `generation` is the value given with the text the notice belongs to; `serial` identifies
// that text (one Speak).
class ITTSEngineSink {
public:
    virtual ~ITTSEngineSink() = default;
    // The first sample after the engine was idle is heard (for an empty text: it was reached).
    virtual void EngineAudioStarted(quint64 generation) = 0;
    // Playback reaches the word that starts `offset` UTF-16 units into the text of `serial`.
    virtual void EngineWordPosition(quint64 generation, quint64 serial, int offset) = 0;
    // Everything handed over has been heard; the engine is idle again. `lastSerial` is the last
    // text that was played.
    virtual void EngineAudioDrained(quint64 generation, quint64 lastSerial) = 0;
};

class ITTSEngine {
public:
    virtual ~ITTSEngine() = default;
    // The modes this engine offers, in a stable order.
    virtual std::vector<TTSModeInfo> Modes() = 0;
    // Selects the mode and opens the audio destination. Notices go to `sink`, delivered through
    // the event loop of `receiver`'s thread. Result 0 on success.
    virtual qint32 Open(const TTSModeInfo &mode, ITTSEngineSink *sink, QObject *receiver) = 0;
    // Discards everything, closes the audio destination. No notice follows.
    virtual void Close() = 0;
    // Pitch in hertz, speed in words per minute; 0 answers TTSResult::NotImplemented.
    virtual qint32 SetPitch(int hz) = 0;
    virtual qint32 SetSpeed(unsigned wpm) = 0;
    // Queues a text behind what the engine holds; returns at once.
    virtual qint32 Speak(quint64 generation, quint64 serial, const QString &text) = 0;
    // Stops the audio at once, discards everything queued and clears the pause. Notices of
    // generations below `newGeneration` must not be delivered any more.
    virtual void Reset(quint64 newGeneration) = 0;
    // Pauses at the sample / resumes where it stopped. Texts queued meanwhile wait.
    virtual void SetPaused(bool paused) = 0;
    // On: a word notice not yet delivered when the next word is heard gives way to that word's,
    // so a receiver slower than the words sees the latest word and never falls further behind.
    // Off (the default), and for a destination without a pace (a file): every word gets its notice.
    virtual void SetLatestWordOnly(bool) {}
};

// Makes the engine that a new TTTS uses. Tests replace it (TTTS::SetEngineFactory).
using TTSEngineFactory = std::function<std::unique_ptr<ITTSEngine>()>;

// The espeak-ng engine with the audio destination named by LOQUAVERSE_AUDIO.
std::unique_ptr<ITTSEngine> CreateEspeakEngine();
