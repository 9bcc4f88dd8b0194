// How soon a second start of the reader with a text is heard while the reader runs, beside
// espeak-ng's command line and a tone, all on a private PulseAudio server with a null output:
//  - the time from the start of the process (its exec) to the first non-silent sample that the
//    null output's monitor delivers (read in fragments of 2 ms);
//  - the output is kept awake by a stream of silence with a latency of 20 ms, as a desktop that
//    plays anything keeps its sound device running;
//  - contenders, taken in turn in every round so that the machine's load falls on all alike:
//      tone:     pacat playing 200 ms of a 440 Hz tone (40 ms latency);
//      espeak:   espeak-ng --stdout TEXT | pacat --file-format=wav (40 ms latency);
//      reader:   LoquaversePlus2003 "/TEXT=TEXT", handed over to the running reader, which reads it.
// Target: the reader's median within twice espeak-ng's.
// Usage: bench_second_start [--runs N] [--program PATH] [--text TEXT]
//   --program: another build of the reader to measure (its first instance is that build too).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A sample louder than this (of 32767) is sound.
constexpr int kSilence = 16;

// Reads the null output's monitor and notes when each fragment holding sound arrived.
class TMonitor {
public:
    bool Start(const std::string &server)
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 2};
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(-1);
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = kFragmentBytes;
        int error = 0;
        FStream = pa_simple_new(server.c_str(), "bench_second_start", PA_STREAM_RECORD, "null.monitor", "monitor",
                                &spec, nullptr, &attr, &error);
        if (!FStream) {
            std::printf("monitor: %s\n", pa_strerror(error));
            return false;
        }
        FThread = std::thread([this] { Run(); });
        return true;
    }
    void Stop()
    {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
        if (FStream)
            pa_simple_free(FStream);
        FStream = nullptr;
    }
    // The arrival of the first sound at or after t0.
    bool FirstSoundAfter(Clock::time_point t0, Clock::time_point *when)
    {
        std::lock_guard lk(FMutex);
        auto it = std::lower_bound(FSound.begin(), FSound.end(), t0);
        if (it == FSound.end())
            return false;
        *when = *it;
        return true;
    }
    bool SilentFor(Clock::duration d)
    {
        std::lock_guard lk(FMutex);
        return FSound.empty() || Clock::now() - FSound.back() >= d;
    }

private:
    static constexpr size_t kFragmentBytes = 44100 * 4 * 2 / 1000; // 2 ms

    void Run()
    {
        std::vector<int16_t> buf(kFragmentBytes / 2);
        while (!FStop) {
            int error = 0;
            if (pa_simple_read(FStream, buf.data(), kFragmentBytes, &error) < 0) {
                std::printf("monitor: %s\n", pa_strerror(error));
                return;
            }
            const Clock::time_point t = Clock::now();
            if (std::any_of(buf.begin(), buf.end(), [](int16_t s) { return std::abs(int(s)) > kSilence; })) {
                std::lock_guard lk(FMutex);
                FSound.push_back(t);
            }
        }
    }

    pa_simple *FStream = nullptr;
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::mutex FMutex;
    std::vector<Clock::time_point> FSound;
};

struct TSpawn {
    std::vector<std::string> Argv;
    int In = -1, Out = -1; // descriptors for standard input and output
    bool Quiet = true;     // standard error to /dev/null
};

pid_t Spawn(const TSpawn &s, const std::vector<int> &closeInChild = {})
{
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (s.In >= 0)
        posix_spawn_file_actions_adddup2(&fa, s.In, 0);
    if (s.Out >= 0)
        posix_spawn_file_actions_adddup2(&fa, s.Out, 1);
    else
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    if (s.Quiet)
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : closeInChild)
        posix_spawn_file_actions_addclose(&fa, fd);
    std::vector<char *> argv;
    for (const std::string &a : s.Argv)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Waits for a child to end; ends it after the time given.
void Reap(pid_t pid, int ms)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

std::string LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    return f.readLine().trimmed().toStdString();
}

struct TStats {
    std::vector<double> V;
    int Failed = 0;
    double At(double q) const
    {
        auto s = V;
        std::sort(s.begin(), s.end());
        return s.empty() ? NAN : s[std::min(s.size() - 1, size_t(q * double(s.size() - 1) + 0.5))];
    }
};

} // namespace

int main(int argc, char **argv)
{
    int runs = 15;
    std::string program = LQ_PROGRAM;
    std::string text = "Hello.";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--runs")
            runs = std::max(1, atoi(argv[i + 1]));
        else if (a == "--program")
            program = argv[i + 1];
        else if (a == "--text")
            text = argv[i + 1];
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("machine load (1, 5, 15 min) at the start: %s\n", LoadAverage().c_str());
    std::printf("program: %s\n", program.c_str());

    QTemporaryDir dir;
    const QString rt = dir.path() + QStringLiteral("/rt");
    const QString script = QStringLiteral(LQ_SOURCE_DIR "/scripts/pulse-null.sh");
    if (QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("start"), rt}) != 0) {
        std::printf("the private PulseAudio server did not start\n");
        return 1;
    }
    const std::string server = "unix:" + rt.toStdString() + "/pulse/native";
    ::setenv("PULSE_SERVER", server.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", rt.toLocal8Bit().constData(), 1);
    ::unsetenv("LOQUAVERSE_AUDIO");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::printf("display: %s\n", qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                                     ? ("X " + qEnvironmentVariable("DISPLAY")).toLocal8Bit().constData()
                                     : qgetenv("QT_QPA_PLATFORM").constData());

    // The reader's own folder: nothing read at start, no save question when a text replaces a text.
    const QString home = dir.path() + QStringLiteral("/home");
    QDir().mkpath(home);
    {
        QFile ini(home + QStringLiteral("/lqPlus.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Startup]\nHomeKind=0\nReadOnStartup=0\n[Files]\nPromptSave=0\n");
    }
    ::setenv("LOQUAVERSE_HOME", home.toLocal8Bit().constData(), 1);

    // 200 ms of a 440 Hz tone, 22050 Hz mono.
    const std::string tone = (dir.path() + QStringLiteral("/tone.raw")).toStdString();
    {
        QFile f(QString::fromStdString(tone));
        if (f.open(QIODevice::WriteOnly))
            for (int i = 0; i < 22050 / 5; ++i) {
                const int16_t s = int16_t(8000 * std::sin(2 * M_PI * 440 * i / 22050.0));
                f.write(reinterpret_cast<const char *>(&s), 2);
            }
    }

    const pid_t awake = Spawn({{"/usr/bin/pacat", "--playback", "--raw", "--latency-msec=20", "/dev/zero"}});
    TMonitor monitor;
    if (awake < 0 || !monitor.Start(server)) {
        std::printf("no keep-awake stream or monitor\n");
        return 1;
    }

    // The running reader.
    const pid_t first = Spawn({{program}});
    bool listening = false;
    for (int i = 0; i < 1200 && !listening; ++i) {
        listening = !QDir(rt).entryList({QStringLiteral("*.instance")}, QDir::System).isEmpty();
        if (!listening)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (first < 0 || !listening) {
        std::printf("the first instance did not start listening\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));

    const std::string pacat = "/usr/bin/pacat";
    auto runTone = [&] {
        return std::vector<pid_t>{Spawn({{pacat, "--playback", "--raw", "--format=s16le", "--rate=22050",
                                          "--channels=1", "--latency-msec=40", tone}})};
    };
    auto runEspeak = [&] {
        int fds[2];
        if (::pipe(fds) != 0)
            return std::vector<pid_t>{};
        const pid_t e = Spawn({{LQ_ESPEAK_CLI, "--stdout", text}, -1, fds[1]}, {fds[0]});
        const pid_t p = Spawn({{pacat, "--playback", "--file-format=wav", "--latency-msec=40"}, fds[0]}, {fds[1]});
        ::close(fds[0]);
        ::close(fds[1]);
        return std::vector<pid_t>{e, p};
    };
    auto runReader = [&] { return std::vector<pid_t>{Spawn({{program, "/TEXT=" + text}})}; };

    struct TContender {
        const char *Name;
        std::function<std::vector<pid_t>()> Run;
        TStats Stats;
    };
    std::vector<TContender> contenders{{"pacat tone", runTone, {}},
                                       {"espeak-ng | pacat", runEspeak, {}},
                                       {"reader, second start", runReader, {}}};
    // Round 0 warms up: the reader's first reading opens its voice and its stream.
    for (int round = 0; round <= runs; ++round) {
        for (TContender &c : contenders) {
            for (int i = 0; i < 500 && !monitor.SilentFor(std::chrono::milliseconds(300)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const Clock::time_point t0 = Clock::now();
            const std::vector<pid_t> pids = c.Run();
            Clock::time_point heard;
            bool ok = false;
            while (!(ok = monitor.FirstSoundAfter(t0, &heard)) && Clock::now() - t0 < std::chrono::seconds(15))
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            for (pid_t pid : pids)
                Reap(pid, 15000);
            if (round == 0)
                continue;
            if (ok)
                c.Stats.V.push_back(Ms(heard - t0));
            else
                ++c.Stats.Failed;
        }
    }

    std::printf("\nexec -> first sound on the monitor, %d runs each:\n", runs);
    std::printf("  %-22s %8s %8s %8s %8s %8s\n", "", "min", "median", "p90", "max", "unheard");
    for (const TContender &c : contenders)
        std::printf("  %-22s %8.1f %8.1f %8.1f %8.1f %8d\n", c.Name, c.Stats.At(0), c.Stats.At(0.5), c.Stats.At(0.9),
                    c.Stats.At(1), c.Stats.Failed);
    const double ratio = contenders[2].Stats.At(0.5) / contenders[1].Stats.At(0.5);
    std::printf("reader / espeak-ng median: %.2f (target: within 2)\n", ratio);
    std::printf("machine load (1, 5, 15 min) at the end: %s\n", LoadAverage().c_str());

    ::kill(first, SIGTERM);
    Reap(first, 10000);
    monitor.Stop();
    ::kill(awake, SIGTERM);
    Reap(awake, 5000);
    QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("stop"), rt});
    return 0;
}
