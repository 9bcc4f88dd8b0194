// bench_speech [--no-pulse] [--trace]
// (a) time from Speak to the first sample handed to the sink, 40-word sentence (null sink);
// (b) for each word notice, the time it reaches its handler minus the moment its word's first
//     sample is heard: on the null sink at real-time pace, and on a PulseAudio null output
//     (a private server started with scripts/pulse-null.sh), where "heard" is the moment of
//     writing plus the stream latency PulseAudio reports;
// (c) how late this machine wakes a thread that sleeps 2 ms at a time: a notice needs two such
//     wake-ups (the player, then the event loop), so this is the floor under (b) on a busy
//     machine.
// --trace lists every notice beyond its target with the writes around its onset.
#include "speech/EspeakEngine.h"
#include "speech/TTS.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
static bool gTrace = false;

static const QString Sentence = QStringLiteral(
    "The reader speaks each sentence of the text aloud while the word that is heard is marked on "
    "the screen, so the listener can follow every word of a long document without losing the "
    "place, even when the speed changes.");

static void Pump(const std::function<bool()> &done, int ms)
{
    // As an application's event loop does: sleep until something is posted.
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(5);
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

static double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

struct Run {
    std::mutex m;
    struct W {
        qint64 first, count, pending;
        Clock::time_point when;
    };
    std::vector<W> writes;
    std::vector<std::pair<int, qint64>> wordPos; // byte offset -> sample position
    std::vector<Clock::time_point> posted;       // when each of wordPos was posted
};

static EspeakEngine *MakeTTS(std::unique_ptr<TTTS> &tts, std::unique_ptr<IAudioSink> sink, Run &run)
{
    EspeakEngine *engine = nullptr;
    TTTS::SetEngineFactory([&] {
        auto e = std::make_unique<EspeakEngine>(std::move(sink));
        EspeakEngine::Probe probe;
        probe.Written = [&run](qint64 first, qint64 count, qint64 pending, Clock::time_point when) {
            std::lock_guard lk(run.m);
            run.writes.push_back({first, count, pending, when});
        };
        probe.WordPosted = [&run](quint64, int off, qint64 pos) {
            std::lock_guard lk(run.m);
            run.wordPos.push_back({off, pos});
            run.posted.push_back(Clock::now());
        };
        e->SetProbe(probe);
        engine = e.get();
        return e;
    });
    tts = std::make_unique<TTTS>();
    TTTS::SetEngineFactory({});
    tts->SetActive(true);
    return tts->Active() ? engine : nullptr;
}

static void FirstSample()
{
    std::vector<double> ms;
    for (int i = 0; i < 25; ++i) {
        Run run;
        std::unique_ptr<TTTS> tts;
        EspeakEngine *engine = MakeTTS(tts, CreateNullSink(1), run);
        if (!engine)
            return;
        bool stopped = false;
        QObject::connect(tts.get(), &TTTS::OnAudioStopEvent, [&] { stopped = true; });
        const Clock::time_point t0 = Clock::now();
        tts->Speak(Sentence);
        Pump([&] { std::lock_guard lk(run.m); return !run.writes.empty(); }, 5000);
        {
            std::lock_guard lk(run.m);
            if (!run.writes.empty())
                ms.push_back(std::chrono::duration<double, std::milli>(run.writes.front().when - t0).count());
        }
        tts->AudioReset();
        Pump([&] { return stopped; }, 2000);
        if (i == 0)
            ms.clear(); // the first run loads the voice
    }
    std::printf("(a) Speak -> first sample handed to the sink, 40-word sentence, %zu runs:\n"
                "    median %.2f ms, 90th percentile %.2f ms, max %.2f ms   (target: median <= 20 ms)\n",
                ms.size(), Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 1.0));
}

static void NoticeOffsets(const char *name, std::unique_ptr<IAudioSink> sink, double target)
{
    Run run;
    std::unique_ptr<TTTS> tts;
    EspeakEngine *engine = MakeTTS(tts, std::move(sink), run);
    if (!engine) {
        std::printf("(b) %s: no output\n", name);
        return;
    }
    const int rate = engine->SampleRate();
    std::vector<std::pair<int, Clock::time_point>> notices;
    bool stopped = false;
    QObject::connect(tts.get(), &TTTS::OnWordPositionEvent,
                     [&](QObject *, quint64, int off) { notices.push_back({off, Clock::now()}); });
    QObject::connect(tts.get(), &TTTS::OnAudioStopEvent, [&] { stopped = true; });
    tts->Speak(Sentence);
    Pump([&] { return stopped; }, 60000);

    std::vector<double> diffs, playerLate, loopLate;
    std::lock_guard lk(run.m);
    for (const auto &[off, when] : notices) {
        auto wp = std::find_if(run.wordPos.begin(), run.wordPos.end(), [&](auto &p) { return p.first == off; });
        if (wp == run.wordPos.end())
            continue;
        const qint64 pos = wp->second;
        // The last write that handed the word over before its first sample was heard: the
        // latency reported then places the onset most closely (a stream that stalled after an
        // earlier write shows it there). For a word at the very end of the audio: the last write.
        const Run::W *w = nullptr;
        for (const Run::W &x : run.writes)
            if (x.first + x.count > pos && x.first + x.count - x.pending <= pos)
                w = &x;
        if (!w) // not yet playing when it was handed over: the write that carried it
            for (const Run::W &x : run.writes)
                if (x.first <= pos && pos < x.first + x.count)
                    w = &x;
        if (!w && !run.writes.empty())
            w = &run.writes.back();
        if (!w)
            continue;
        const double heardAfterWrite = double(w->pending - (w->first + w->count - pos)) / rate;
        const Clock::time_point onset = w->when + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(heardAfterWrite));
        const double d = std::chrono::duration<double, std::milli>(when - onset).count();
        diffs.push_back(d);
        // Where the time went: the player noticing the word, or the event loop delivering it.
        const Clock::time_point post = run.posted[size_t(wp - run.wordPos.begin())];
        const double player = std::chrono::duration<double, std::milli>(post - onset).count();
        playerLate.push_back(player);
        if (gTrace && std::abs(d) > target) {
            auto rel = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - run.writes.front().when).count(); };
            std::printf("late word %d pos %lld onset %.2f posted %.2f notice %.2f (ref write first %lld)\n", off, (long long)pos, rel(onset), rel(post), rel(when), (long long)w->first);
            for (const Run::W &x : run.writes)
                if (std::abs(rel(x.when) - rel(onset)) < 40)
                    std::printf("   write at %.2f first %lld count %lld pending %lld heard %lld\n", rel(x.when), (long long)x.first, (long long)x.count, (long long)x.pending, (long long)(x.first + x.count - x.pending));
        }
        loopLate.push_back(d - player);
    }
    std::vector<double> absd;
    for (double d : diffs)
        absd.push_back(std::abs(d));
    const double mn = diffs.empty() ? 0 : *std::min_element(diffs.begin(), diffs.end());
    const double mx = diffs.empty() ? 0 : *std::max_element(diffs.begin(), diffs.end());
    const size_t late = size_t(std::count_if(absd.begin(), absd.end(), [&](double d) { return d > target; }));
    std::printf("(b) %s: %zu beyond the target\n", name, late);
    std::printf("(b) %s: %zu word notices; notice minus onset as heard: min %+.2f ms, median %+.2f ms, max %+.2f ms;\n"
                "    largest distance %.2f ms (target: within %.0f ms)\n",
                name, diffs.size(), mn, Percentile(diffs, 0.5), mx, Percentile(absd, 1.0), target);
    std::printf("    of which the player noticing the word: median %+.2f ms, max %+.2f ms;\n"
                "    the event loop delivering the notice: median %+.2f ms, max %+.2f ms\n",
                Percentile(playerLate, 0.5), Percentile(playerLate, 1.0), Percentile(loopLate, 0.5),
                Percentile(loopLate, 1.0));
}

static void WakeUps()
{
    std::vector<double> late;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
        const Clock::time_point due = Clock::now() + std::chrono::microseconds(2000);
        std::this_thread::sleep_until(due);
        late.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
    }
    const auto over = [&](double ms) { return std::count_if(late.begin(), late.end(), [&](double d) { return d > ms; }); };
    std::printf("(c) thread wake-up lateness on this machine, %zu sleeps of 2 ms: median %.2f ms, 99.9th percentile "
                "%.2f ms, max %.2f ms; %td beyond 5 ms, %td beyond 10 ms\n",
                late.size(), Percentile(late, 0.5), Percentile(late, 0.999), Percentile(late, 1.0), over(5), over(10));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool pulse = !app.arguments().contains(QStringLiteral("--no-pulse"));
    gTrace = app.arguments().contains(QStringLiteral("--trace"));
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (loadavg.open(QIODevice::ReadOnly))
        std::printf("load average: %s", loadavg.readLine().constData());
    std::fflush(stdout);
    WakeUps();
    FirstSample();
    NoticeOffsets("null sink, real-time pace", CreateNullSink(1), 10);
    if (!pulse)
        return 0;
    QTemporaryDir dir;
    const QString script = QStringLiteral(LQ_SOURCE_DIR "/scripts/pulse-null.sh");
    const QString rt = dir.path() + QStringLiteral("/pulse");
    if (QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("start"), rt}) != 0) {
        std::printf("(b) PulseAudio: the private server did not start\n");
        return 0;
    }
    qputenv("PULSE_SERVER", ("unix:" + rt + "/pulse/native").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", rt.toLocal8Bit());
    QString error;
    NoticeOffsets("PulseAudio null output", CreateDeviceSink(&error), 40);
    QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("stop"), rt});
    return 0;
}
