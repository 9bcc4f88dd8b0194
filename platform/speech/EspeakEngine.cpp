#include "speech/EspeakEngine.h"

#include "speech/EspeakHost.h"
#include "speech/EspeakText.h"

#include <espeak-ng/speak_lib.h>

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct Marker {
    qint64 pos; // first sample of the word (or, for an end, just past the text's audio)
    bool end;   // end of a text
    quint64 gen;
    quint64 serial;
    int utf16; // word start in UTF-16 units of the text
};

// The word notice posted and not yet delivered, while the latest-word-only mode is on.
struct WordSlot {
    std::mutex m;
    bool waiting = false;
    Marker word{};
};

struct Utt {
    quint64 gen;
    quint64 serial;
    QString text;
};

} // namespace

struct EspeakEngine::State {
    std::mutex m;
    std::condition_variable cv;

    int rate = 22050;
    qint64 lookahead = 0;
    QByteArray voice; // espeak voice name, with "+variant"
    int naturalPitch = 100;
    int espeakRate = espeakRATE_NORMAL;
    int espeakPitch = 50;

    // Audio queue: samples from `base` (absolute position) to end(); everything below
    // heardPos has been heard, everything below readPos has been handed to the sink.
    std::deque<qint16> samples;
    qint64 base = 0;
    qint64 readPos = 0;
    qint64 heardPos = 0;
    qint64 inflightEnd = 0; // end of the chunk the player is handing over right now
    std::deque<Marker> markers;
    std::deque<Utt> utts; // texts not completely heard, in order

    // Synthesis: the next text to synthesise and where in it to start.
    quint64 synthSerial = 0;
    int synthFrom = 0;
    bool synthRunning = false;
    quint64 synthEpoch = 0; // raised to abort the synthesis in progress
    quint64 playEpoch = 0;  // raised by a reset: a chunk being handed over is void

    bool paused = false;
    bool pauseApplied = false;
    bool flushRequested = false;
    bool playing = false;
    qint64 idleWriteStart = -1;
    bool quit = false;

    qint64 maxHeld = 0;
    qint64 kept = 0;

    // Notices.
    bool latestWordOnly = false;
    quint64 posts = 0;      // notices posted
    quint64 wordPostAt = 0; // `posts` just after the waiting word notice was posted
    std::shared_ptr<WordSlot> word = std::make_shared<WordSlot>();
    ITTSEngineSink *sink = nullptr;
    QObject *receiver = nullptr;
    IAudioSink *audio = nullptr;
    Probe probe;
    std::thread player;

    qint64 End() const { return base + qint64(samples.size()); }

    void Post(std::function<void(ITTSEngineSink *)> f)
    {
        ITTSEngineSink *s = sink;
        if (!receiver || !s)
            return;
        ++posts;
        QMetaObject::invokeMethod(
            receiver, [s, f] { f(s); }, Qt::QueuedConnection);
    }
    void PostWord(const Marker &mk);
    void StartSynthesis(const std::shared_ptr<State> &self);

    // The player thread: hands the samples to the sink and reports what has been heard. The
    // steps run with `m` held and release it around every call into the sink.
    void PlayerLoop();
    void FlushDevice(std::unique_lock<std::mutex> &lk);
    void HoldPaused(std::unique_lock<std::mutex> &lk); // takes back what the device holds, once
    // The device's account of what it still holds (pend); false when a reset, flush, pause or
    // quit came meanwhile.
    bool UpdateHeard(std::unique_lock<std::mutex> &lk, quint64 ep, qint64 &pend);
    void NoticeStart(quint64 gen);
    void ReportHeard(); // start, word and drain notices of what has been heard
    void DropHeardSamples();
    void HandOverChunk(std::unique_lock<std::mutex> &lk, quint64 ep, std::vector<qint16> &buf);
    void WaitForDevice(std::unique_lock<std::mutex> &lk, qint64 pend);
};

namespace {

// The synthesis in progress on the espeak thread (espeak's callback is global).
struct SynthContext {
    EspeakEngine::State *st;
    quint64 epoch;
    quint64 gen;
    quint64 serial;
    int from;                 // UTF-16 index of the first character handed to espeak
    std::vector<int> utf16Of; // code point index -> UTF-16 index (relative to `from`)
    qint64 startPos;          // queue position of the first sample of this synthesis
    qint64 produced = 0;
    qint64 lastMarker = 0;
    int lastWord = -1;  // code point index of the last word reported
    int espeakRate = 0; // the speed this synthesis runs at
};
SynthContext *gSynth = nullptr; // touched only on the espeak thread

int SynthCallback(short *wav, int count, espeak_EVENT *events)
{
    SynthContext *c = gSynth;
    if (!c)
        return 1;
    EspeakEngine::State *st = c->st;
    std::unique_lock lk(st->m);
    if (st->synthEpoch != c->epoch || st->quit)
        return 1;
    for (espeak_EVENT *e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        // espeak counts 1-based code points; a word at position 0 is not one of the text.
        if (e->type != espeakEVENT_WORD || e->text_position <= 0)
            continue;
        const size_t cp = size_t(e->text_position - 1);
        // espeak may report one word several times (for example around a clause boundary).
        if (cp >= c->utf16Of.size() || int(cp) <= c->lastWord)
            continue;
        c->lastWord = int(cp);
        qint64 pos = c->startPos + qint64(e->audio_position) * st->rate / 1000;
        pos = std::max(pos, c->lastMarker);
        c->lastMarker = pos;
        if (st->espeakRate != c->espeakRate) {
            // The speed changed before synthesis reached this word: keep the audio before it
            // and synthesise again from here at the new speed.
            const qint64 keep = std::clamp<qint64>(pos - st->End(), 0, wav ? count : 0);
            if (keep > 0) {
                st->samples.insert(st->samples.end(), wav, wav + keep);
                st->kept += keep;
            }
            st->synthSerial = c->serial;
            st->synthFrom = c->from + c->utf16Of[cp];
            ++st->synthEpoch;
            st->cv.notify_all();
            return 1;
        }
        st->markers.push_back({pos, false, c->gen, c->serial, c->from + c->utf16Of[cp]});
    }
    if (wav && count > 0) {
        st->samples.insert(st->samples.end(), wav, wav + count);
        c->produced += count;
        st->kept += count;
        st->maxHeld = std::max(st->maxHeld, st->End() - st->heardPos);
        st->cv.notify_all();
    }
    // Bounded look-ahead: wait until playback has caught up.
    st->cv.wait(lk, [&] {
        return st->synthEpoch != c->epoch || st->quit || st->End() - st->heardPos < st->lookahead;
    });
    return (st->synthEpoch != c->epoch || st->quit) ? 1 : 0;
}

void SynthesiseAll(const std::shared_ptr<EspeakEngine::State> &st)
{
    static bool callbackSet = false;
    if (!callbackSet) {
        espeak_SetSynthCallback(SynthCallback);
        callbackSet = true;
    }
    for (;;) {
        SynthContext ctx;
        QString text;
        QByteArray voice;
        int rate, pitch;
        {
            std::lock_guard lk(st->m);
            const Utt *next = nullptr;
            for (const Utt &u : st->utts)
                if (u.serial >= st->synthSerial) {
                    next = &u;
                    break;
                }
            if (!next || st->quit) {
                st->synthRunning = false;
                return;
            }
            if (next->serial != st->synthSerial) {
                st->synthSerial = next->serial;
                st->synthFrom = 0;
            }
            ctx.st = st.get();
            ctx.epoch = st->synthEpoch;
            ctx.gen = next->gen;
            ctx.serial = next->serial;
            ctx.from = std::clamp(st->synthFrom, 0, int(next->text.size()));
            ctx.startPos = st->End();
            ctx.lastMarker = ctx.startPos;
            text = next->text.mid(ctx.from);
            voice = st->voice;
            rate = st->espeakRate;
            ctx.espeakRate = rate;
            pitch = st->espeakPitch;
        }
        const QByteArray utf8 = EspeakText::ToUtf8(text, ctx.utf16Of);
        gSynth = &ctx;
        EspeakText::Synthesise(voice, rate, pitch, utf8);
        gSynth = nullptr;
        std::lock_guard lk(st->m);
        if (st->synthEpoch == ctx.epoch && !st->quit) {
            const qint64 end = st->End();
            for (Marker &mk : st->markers)
                if (mk.pos > end)
                    mk.pos = end;
            st->markers.push_back({end, true, ctx.gen, ctx.serial, 0});
            st->synthSerial = ctx.serial + 1;
            st->synthFrom = 0;
            st->cv.notify_all();
        }
    }
}

} // namespace

void EspeakEngine::State::StartSynthesis(const std::shared_ptr<State> &self)
{
    // Called with the lock held.
    if (synthRunning)
        return;
    synthRunning = true;
    EspeakHost::Instance().Post([self] { SynthesiseAll(self); });
}

void EspeakEngine::State::PlayerLoop()
{
    std::vector<qint16> buf;
    std::unique_lock lk(m);
    while (!quit) {
        if (flushRequested) {
            FlushDevice(lk);
            continue;
        }
        if (paused) {
            HoldPaused(lk);
            continue;
        }
        pauseApplied = false;

        const quint64 ep = playEpoch;
        qint64 pend = 0;
        if (!UpdateHeard(lk, ep, pend))
            continue;
        ReportHeard();
        DropHeardSamples();
        if (readPos < End()) {
            HandOverChunk(lk, ep, buf);
            continue;
        }
        WaitForDevice(lk, pend);
    }
}

void EspeakEngine::State::FlushDevice(std::unique_lock<std::mutex> &lk)
{
    flushRequested = false;
    lk.unlock();
    audio->Flush();
    lk.lock();
}

void EspeakEngine::State::HoldPaused(std::unique_lock<std::mutex> &lk)
{
    if (pauseApplied) {
        cv.wait(lk);
        return;
    }
    // Hold at the sample: what the device has not played yet is taken back and handed over
    // again on resume.
    const quint64 ep = playEpoch;
    lk.unlock();
    const qint64 pend = audio->Pending();
    audio->Flush();
    lk.lock();
    if (ep == playEpoch) {
        heardPos = std::clamp(readPos - pend, heardPos, readPos);
        readPos = heardPos;
        inflightEnd = readPos;
    }
    pauseApplied = true;
}

bool EspeakEngine::State::UpdateHeard(std::unique_lock<std::mutex> &lk, quint64 ep, qint64 &pend)
{
    lk.unlock();
    pend = audio->Pending();
    lk.lock();
    if (ep != playEpoch || flushRequested || paused || quit)
        return false;
    heardPos = std::clamp(readPos - pend, heardPos, readPos);
    return true;
}

void EspeakEngine::State::NoticeStart(quint64 gen)
{
    playing = true;
    Post([gen](ITTSEngineSink *s) { s->EngineAudioStarted(gen); });
}

void EspeakEngine::State::ReportHeard()
{
    if (!playing && idleWriteStart >= 0 && heardPos > idleWriteStart && !utts.empty())
        NoticeStart(utts.front().gen);
    while (!markers.empty() && markers.front().pos <= heardPos) {
        const Marker mk = markers.front();
        markers.pop_front();
        if (!playing)
            NoticeStart(mk.gen);
        if (!mk.end) {
            PostWord(mk);
            if (probe.WordPosted)
                probe.WordPosted(mk.serial, mk.utf16, mk.pos);
            continue;
        }
        while (!utts.empty() && utts.front().serial <= mk.serial)
            utts.pop_front();
        if (utts.empty()) {
            playing = false;
            idleWriteStart = -1;
            Post([mk](ITTSEngineSink *s) { s->EngineAudioDrained(mk.gen, mk.serial); });
            audio->Idle();
        }
    }
}

void EspeakEngine::State::PostWord(const Marker &mk)
{
    // A destination without a pace (a file) has no listener for a mark to be late for.
    if (!latestWordOnly || audio->Pace() <= 0) {
        Post([mk](ITTSEngineSink *s) { s->EngineWordPosition(mk.gen, mk.serial, mk.utf16); });
        return;
    }
    {
        // The waiting notice takes this word when nothing was posted after it (notices keep
        // their order).
        std::lock_guard g(word->m);
        if (word->waiting && wordPostAt == posts) {
            word->word = mk;
            return;
        }
        word->waiting = true;
        word->word = mk;
    }
    std::shared_ptr<WordSlot> slot = word;
    Post([slot](ITTSEngineSink *s) {
        Marker latest;
        {
            std::lock_guard g(slot->m);
            latest = slot->word;
            slot->waiting = false;
        }
        s->EngineWordPosition(latest.gen, latest.serial, latest.utf16);
    });
    wordPostAt = posts;
}

void EspeakEngine::State::DropHeardSamples()
{
    if (heardPos <= base)
        return;
    const qint64 n = std::min<qint64>(heardPos - base, qint64(samples.size()));
    samples.erase(samples.begin(), samples.begin() + n);
    base += n;
    cv.notify_all();
}

void EspeakEngine::State::HandOverChunk(std::unique_lock<std::mutex> &lk, quint64 ep, std::vector<qint16> &buf)
{
    const qint64 n = std::min(audio->ChunkSamples(), End() - readPos);
    // A full device would hold the player in Write past the next word's onset: wait for that
    // onset instead, so the word is reported when it is heard.
    if (!markers.empty() && markers.front().pos < readPos && audio->Pace() > 0) {
        const double due = double(markers.front().pos - heardPos) / (rate * audio->Pace());
        lk.unlock();
        const double room = audio->RoomDelay(n);
        lk.lock();
        if (ep != playEpoch)
            return;
        if (room > 0 && due < room) {
            cv.wait_for(lk, std::chrono::duration<double>(std::max(due, 0.0)));
            return;
        }
    }
    buf.resize(size_t(n));
    std::copy(samples.begin() + (readPos - base), samples.begin() + (readPos - base + n), buf.begin());
    if (!playing && idleWriteStart < 0)
        idleWriteStart = readPos;
    const qint64 first = readPos;
    inflightEnd = readPos + n;
    lk.unlock();
    const qint64 got = audio->Write(buf.data(), n);
    if (probe.Written)
        probe.Written(first, got, audio->Pending(), Clock::now());
    lk.lock();
    if (ep == playEpoch && !flushRequested)
        readPos += got;
    inflightEnd = readPos;
}

void EspeakEngine::State::WaitForDevice(std::unique_lock<std::mutex> &lk, qint64 pend)
{
    // Nothing to hand over: wait for samples, or for the device to play what it holds.
    if (pend <= 0 && markers.empty()) {
        cv.wait(lk);
        return;
    }
    if (pend > 0) {
        lk.unlock();
        audio->Tail();
        lk.lock();
    }
    double wait = 0.002;
    const double pace = audio->Pace();
    if (pace > 0 && !markers.empty())
        wait = std::min(wait, std::max(0.0002, double(markers.front().pos - heardPos) / (rate * pace)));
    cv.wait_for(lk, std::chrono::duration<double>(wait));
}

EspeakEngine::EspeakEngine(std::unique_ptr<IAudioSink> sink) : FGivenSink(std::move(sink)) {}

EspeakEngine::~EspeakEngine()
{
    Close();
}

std::vector<TTSModeInfo> EspeakEngine::Modes()
{
    return EspeakHost::Instance().Modes();
}

int EspeakEngine::EspeakRate(unsigned wpm)
{
    return int(std::clamp<unsigned>(wpm, espeakRATE_MINIMUM, espeakRATE_MAXIMUM));
}

int EspeakEngine::EspeakPitch(int hz, int naturalPitch)
{
    if (naturalPitch <= 0)
        naturalPitch = 100;
    return std::clamp(int(std::lround(50.0 * hz / naturalPitch)), 0, 99);
}

void EspeakEngine::SetProbe(Probe probe)
{
    FProbe = std::move(probe);
}

qint32 EspeakEngine::Open(const TTSModeInfo &mode, ITTSEngineSink *sink, QObject *receiver)
{
    Close();
    const int rate = EspeakHost::Instance().SampleRate();
    if (rate <= 0)
        return TTSResult::EngineInit;
    std::unique_ptr<IAudioSink> audio = FGivenSink ? std::move(FGivenSink) : CreateAudioSink(nullptr);
    if (!audio)
        return TTSResult::NoAudioDevice;
    if (!audio->Open(rate, nullptr))
        return TTSResult::AudioOutput;
    auto st = std::make_shared<State>();
    st->rate = rate;
    st->lookahead = qint64(LookaheadSeconds * rate);
    st->voice = (mode.EngineVoice + (mode.Variant.isEmpty() ? QString() : QLatin1Char('+') + mode.Variant)).toUtf8();
    st->naturalPitch = mode.NaturalPitch;
    st->sink = sink;
    st->receiver = receiver;
    st->audio = audio.release();
    st->probe = FProbe;
    st->latestWordOnly = FLatestWordOnly;
    State *raw = st.get();
    st->player = std::thread([raw] { raw->PlayerLoop(); });
    FState = std::move(st);
    return TTSResult::Ok;
}

void EspeakEngine::Close()
{
    if (!FState)
        return;
    std::shared_ptr<State> st = std::move(FState);
    {
        std::lock_guard lk(st->m);
        st->quit = true;
        ++st->synthEpoch;
        ++st->playEpoch;
        st->cv.notify_all();
    }
    st->audio->Interrupt();
    if (st->player.joinable())
        st->player.join();
    st->audio->Close();
    delete st->audio;
    st->audio = nullptr;
    st->sink = nullptr;
    st->receiver = nullptr;
    // A synthesis still running on the espeak thread sees `quit` and ends; it holds its own
    // reference to the state.
}

qint32 EspeakEngine::SetPitch(int hz)
{
    if (hz == 0)
        return TTSResult::NotImplemented;
    if (!FState)
        return TTSResult::Fail;
    std::lock_guard lk(FState->m);
    FState->espeakPitch = EspeakPitch(hz, FState->naturalPitch);
    return TTSResult::Ok;
}

qint32 EspeakEngine::SetSpeed(unsigned wpm)
{
    if (wpm == 0)
        return TTSResult::NotImplemented;
    if (!FState)
        return TTSResult::Fail;
    State &st = *FState;
    std::lock_guard lk(st.m);
    const int rate = EspeakRate(wpm);
    if (rate == st.espeakRate)
        return TTSResult::Ok;
    st.espeakRate = rate;
    // From the next word not yet handed to the device, synthesise the rest again at the new
    // speed; word offsets stay those of the original text.
    const qint64 from = std::max(st.readPos, st.inflightEnd);
    for (size_t i = 0; i < st.markers.size(); ++i) {
        const Marker &mk = st.markers[i];
        if (mk.end || mk.pos < from)
            continue;
        const qint64 cut = mk.pos;
        st.synthSerial = mk.serial;
        st.synthFrom = mk.utf16;
        st.markers.erase(st.markers.begin() + qint64(i), st.markers.end());
        if (cut < st.End()) {
            st.kept -= st.End() - cut;
            st.samples.erase(st.samples.begin() + (cut - st.base), st.samples.end());
        }
        ++st.synthEpoch;
        st.cv.notify_all();
        st.StartSynthesis(FState);
        break;
    }
    return TTSResult::Ok;
}

qint32 EspeakEngine::Speak(quint64 generation, quint64 serial, const QString &text)
{
    if (!FState)
        return TTSResult::Fail;
    std::lock_guard lk(FState->m);
    FState->utts.push_back({generation, serial, text});
    FState->StartSynthesis(FState);
    FState->cv.notify_all();
    return TTSResult::Ok;
}

void EspeakEngine::Reset(quint64)
{
    if (!FState)
        return;
    State &st = *FState;
    {
        std::lock_guard lk(st.m);
        ++st.synthEpoch;
        ++st.playEpoch;
        st.kept -= st.End() - st.heardPos;
        st.samples.clear();
        st.markers.clear();
        st.utts.clear();
        st.heardPos = st.readPos;
        st.base = st.readPos;
        st.inflightEnd = st.readPos;
        st.synthFrom = 0;
        st.playing = false;
        st.idleWriteStart = -1;
        st.paused = false;
        st.pauseApplied = false;
        st.flushRequested = true;
        st.cv.notify_all();
    }
    st.audio->Interrupt();
}

void EspeakEngine::SetPaused(bool paused)
{
    if (!FState)
        return;
    {
        std::lock_guard lk(FState->m);
        if (FState->paused == paused)
            return;
        FState->paused = paused;
        FState->pauseApplied = false;
        FState->cv.notify_all();
    }
    if (paused)
        FState->audio->Interrupt();
}

void EspeakEngine::SetLatestWordOnly(bool on)
{
    FLatestWordOnly = on;
    if (!FState)
        return;
    std::lock_guard lk(FState->m);
    FState->latestWordOnly = on;
}

int EspeakEngine::SampleRate() const
{
    return FState ? FState->rate : EspeakHost::Instance().SampleRate();
}

qint64 EspeakEngine::LookaheadSamples() const
{
    return FState ? FState->lookahead : 0;
}

qint64 EspeakEngine::MaxHeldSamples() const
{
    if (!FState)
        return 0;
    std::lock_guard lk(FState->m);
    return FState->maxHeld;
}

qint64 EspeakEngine::KeptSamples() const
{
    if (!FState)
        return 0;
    std::lock_guard lk(FState->m);
    return FState->kept;
}

std::unique_ptr<ITTSEngine> CreateEspeakEngine()
{
    return std::make_unique<EspeakEngine>();
}
