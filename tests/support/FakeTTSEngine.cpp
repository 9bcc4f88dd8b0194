/*
 * Implements the engine interface without sound, keeping a queue of texts and posting start, word
 * and end notices to the sink through the receiver's event loop. Speak splits each text into word
 * offsets and queues it, and Step walks the front text one notice at a time. Step is called either
 * by the internal timer, which Kick starts and which stops itself once Step has nothing to do, or
 * by the test's manual drivers. Settings is copied from the shared Defaults when a fake is built,
 * and Last points at the newest live fake.
 */
#include "FakeTTSEngine.h"

#include "speech/TTS.h"

#include <QMetaObject>

namespace {
// Set by each constructor and cleared only by the destructor of the fake it points to, so an older
// fake dying leaves a newer one reachable.
FakeTTSEngine *gLast = nullptr;
}

FakeTTSEngine::Config &FakeTTSEngine::Defaults()
{
    // One shared configuration, read only when a fake is constructed; later changes do not reach
    // fakes already built.
    static Config c;
    return c;
}

void FakeTTSEngine::Install()
{
    TTTS::SetEngineFactory([] { return std::make_unique<FakeTTSEngine>(); });
}

void FakeTTSEngine::Uninstall()
{
    TTTS::SetEngineFactory({});
    // Resetting here keeps one test's configuration from leaking into the next fake built after a
    // later Install.
    Defaults() = Config();
}

FakeTTSEngine *FakeTTSEngine::Last()
{
    return gLast;
}

// Settings is a copy, so SetManual and SetWordInterval change only this fake.
FakeTTSEngine::FakeTTSEngine() : Settings(Defaults())
{
    gLast = this;
    FTimer.setInterval(Settings.WordIntervalMs);
    // The timer keeps stepping until Step reports that nothing could happen, then stops; Kick
    // restarts it.
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        if (!Step())
            FTimer.stop();
    });
}

FakeTTSEngine::~FakeTTSEngine()
{
    if (gLast == this)
        gLast = nullptr;
}

std::vector<TTSModeInfo> FakeTTSEngine::Modes()
{
    // Scripted modes win; otherwise whatever CreateTTSEnum's enumerator yields, or nothing when
    // its Reset fails.
    if (!Settings.Modes.empty())
        return Settings.Modes;
    std::vector<TTSModeInfo> modes;
    auto e = CreateTTSEnum();
    if (e->Reset()) {
        TTSModeInfo info;
        while (e->Next(info))
            modes.push_back(info);
    }
    return modes;
}

qint32 FakeTTSEngine::Open(const TTSModeInfo &mode, ITTSEngineSink *sink, QObject *receiver)
{
    // A failed open leaves every earlier state untouched.
    if (Settings.FailOpen)
        return TTSResult::NoAudioDevice;
    FOpen = true;
    FPaused = false;
    FPlaying = false;
    FSink = sink;
    FReceiver = receiver;
    FMode = mode;
    // Reopening drops texts queued under the previous open, without an end notice.
    FQueue.clear();
    Log << QStringLiteral("open ") + mode.ModeName;
    return TTSResult::Ok;
}

void FakeTTSEngine::Close()
{
    if (FOpen)
        Log << QStringLiteral("close");
    FOpen = false;
    FPaused = false;
    FPlaying = false;
    FQueue.clear();
    FTimer.stop();
    FSink = nullptr;
}

qint32 FakeTTSEngine::SetPitch(int hz)
{
    // Zero is checked before the scripted result, so it always gives NotImplemented and never
    // changes the pitch in force.
    if (hz == 0)
        return TTSResult::NotImplemented;
    if (Settings.PitchResult != 0)
        return Settings.PitchResult;
    CurrentPitch = hz;
    Log << QStringLiteral("pitch %1").arg(hz);
    return TTSResult::Ok;
}

qint32 FakeTTSEngine::SetSpeed(unsigned wpm)
{
    if (wpm == 0)
        return TTSResult::NotImplemented;
    if (Settings.SpeedResult != 0)
        return Settings.SpeedResult;
    CurrentSpeed = wpm;
    Log << QStringLiteral("speed %1").arg(wpm);
    return TTSResult::Ok;
}

qint32 FakeTTSEngine::Speak(quint64 generation, quint64 serial, const QString &text)
{
    if (!FOpen)
        return TTSResult::Fail;
    if (Settings.SpeakResult != 0)
        return Settings.SpeakResult;
    // Word offsets mark each non-space character that starts the text or follows a space: "Hello
    // there." gives 0 and 6, "  a b" gives 2 and 4, and an empty text gives none.
    Item item{generation, serial, text, {}, 0};
    for (int i = 0; i < text.size(); ++i)
        if (!text[i].isSpace() && (i == 0 || text[i - 1].isSpace()))
            item.WordOffsets.push_back(i);
    FQueue.push_back(std::move(item));
    // Recorded with the speed, pitch and mode in force now, even while paused, when the text
    // cannot play yet.
    SpokenTexts.push_back({text, CurrentSpeed, CurrentPitch, FMode.ModeID});
    Log << QStringLiteral("speak ") + text;
    Kick();
    return TTSResult::Ok;
}

// The new generation is not kept; no end notice is posted for the discarded texts.
void FakeTTSEngine::Reset(quint64)
{
    ++ResetCount;
    Log << QStringLiteral("reset");
    FQueue.clear();
    FPlaying = false;
    FPaused = false;
    FTimer.stop();
}

void FakeTTSEngine::SetPaused(bool paused)
{
    // Repeating the current state logs nothing, so the log shows only real changes.
    if (paused == FPaused)
        return;
    FPaused = paused;
    Log << (paused ? QStringLiteral("pause") : QStringLiteral("resume"));
    if (paused)
        FTimer.stop();
    else
        Kick();
}

void FakeTTSEngine::SetManual(bool manual)
{
    Settings.Manual = manual;
    if (manual)
        FTimer.stop();
    else
        Kick();
}

void FakeTTSEngine::SetWordInterval(int ms)
{
    Settings.WordIntervalMs = ms;
    // Also changes the interval of a running timer, not just the next start.
    FTimer.setInterval(ms);
}

void FakeTTSEngine::Kick()
{
    // The isActive check keeps a running timer from being restarted, which would put off its next
    // step.
    if (!Settings.Manual && FOpen && !FPaused && !FQueue.empty() && !FTimer.isActive())
        FTimer.start(Settings.WordIntervalMs);
}

QString FakeTTSEngine::CurrentText() const
{
    return FQueue.empty() ? QString() : FQueue.front().Text;
}

void FakeTTSEngine::Post(std::function<void(ITTSEngineSink *)> f)
{
    // Without a receiver or sink nothing is posted, so stepping a closed fake only changes the
    // queue.
    if (!FReceiver || !FSink)
        return;
    // The sink is captured now: a Close that clears FSink afterwards does not change where an
    // already posted notice goes.
    ITTSEngineSink *sink = FSink;
    QMetaObject::invokeMethod(
        FReceiver.data(), [sink, f] { f(sink); }, Qt::QueuedConnection);
}

bool FakeTTSEngine::Step()
{
    if (!FOpen || FPaused || FQueue.empty())
        return false;
    Item &cur = FQueue.front();
    // Only the first step of a cycle posts the start; FPlaying stays set across texts until the
    // queue drains.
    if (!FPlaying) {
        FPlaying = true;
        const quint64 g = cur.Generation;
        Post([g](ITTSEngineSink *s) { s->EngineAudioStarted(g); });
    }
    if (cur.NextWord < cur.WordOffsets.size()) {
        const quint64 g = cur.Generation, serial = cur.Serial;
        const int off = cur.WordOffsets[cur.NextWord++];
        Post([g, serial, off](ITTSEngineSink *s) { s->EngineWordPosition(g, serial, off); });
        return true;
    }
    // A text with no word left is removed; an end notice follows only when it was the last queued.
    // For "Hello there." alone: step one posts start and word 0, step two word 6, step three the
    // end, and a fourth returns false.
    const quint64 g = cur.Generation, serial = cur.Serial;
    FQueue.pop_front();
    if (FQueue.empty()) {
        FPlaying = false;
        Post([g, serial](ITTSEngineSink *s) { s->EngineAudioDrained(g, serial); });
    }
    return true;
}

bool FakeTTSEngine::DeliverNextWord()
{
    while (!FQueue.empty()) {
        Item &cur = FQueue.front();
        // Checked before stepping, because Step may pop this item; items without words are passed
        // over until a word notice is posted.
        const bool hasWord = cur.NextWord < cur.WordOffsets.size();
        if (!Step())
            return false;
        if (hasWord)
            return true;
    }
    return false;
}

bool FakeTTSEngine::FinishUtterance()
{
    if (!FOpen || FPaused || FQueue.empty())
        return false;
    const quint64 serial = FQueue.front().Serial;
    // Texts that share the front's serial are played through together, ending once a different
    // serial reaches the front.
    while (!FQueue.empty() && FQueue.front().Serial == serial)
        if (!Step())
            return false;
    return true;
}

void FakeTTSEngine::FinishAll()
{
    // Ends when paused, closed or empty, since Step then returns false.
    while (Step()) {
    }
}
