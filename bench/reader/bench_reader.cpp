// Times the main window's reading with real espeak-ng on the null sink at real-time pace:
//  1. from the Play click to the first sample handed to the sink;
//  2. from each word's audio onset (the moment its first sample is heard, taken from what the sink
//     holds when the samples are handed over) to the first repaint of the editor that shows its
//     mark, reported apart for words whose mark needed a scroll;
//  3. the whole of war-and-peace.txt as the editor's text, read from its first and from its last
//     paragraph: the Play click, Play to first sample, the onset-to-mark figures of the first
//     words, and Stop.
// Usage: bench_reader [--pulse] [corpus file] [words]   (default: ../shared/corpus/war-and-peace.txt, 150)
// LOQUAVERSE_AUDIO defaults to null (the null sink at real-time pace); --pulse plays to the null
// output of a private PulseAudio server (scripts/pulse-null.sh) instead, the onsets then placed
// by the stream latency that PulseAudio reports.

#include "reader/MainFormU.h"
#include "tests/reader/MainFormTestAccess.h"
#include "reader/MainFormU_Scroll.h"

#include "bench/BenchHome.h"

#include "speech/AudioSinks.h"
#include "speech/EspeakEngine.h"
#include "language/LQNPLang.h"
#include "editor/PlusMemoU.h"
#include "speech/TTS.h"
#include "ui/Application.h"

#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Target window of a mark around its word's onset: that of a word notice on the null sink
// (bench_speech), or on a PulseAudio output, whose reported latency places the onset less exactly.
double kEarlyLimitMs = 10;
double kLateLimitMs = 10;

struct TStats {
    std::vector<double> v;
    void Add(double x) { v.push_back(x); }
    QString Text() const
    {
        if (v.empty())
            return QStringLiteral("n=0");
        auto s = v;
        std::sort(s.begin(), s.end());
        auto at = [&](double q) { return s[std::min(s.size() - 1, size_t(q * double(s.size() - 1) + 0.5))]; };
        return QStringLiteral("n=%1 min %2 median %3 p95 %4 max %5 ms")
            .arg(s.size())
            .arg(s.front(), 0, 'f', 1)
            .arg(at(0.5), 0, 'f', 1)
            .arg(at(0.95), 0, 'f', 1)
            .arg(s.back(), 0, 'f', 1);
    }
    // Mark time minus onset: how many were shown too early or too late for the target.
    QString Outside() const
    {
        const auto early = std::count_if(v.begin(), v.end(), [](double d) { return d < -kEarlyLimitMs; });
        const auto late = std::count_if(v.begin(), v.end(), [](double d) { return d > kLateLimitMs; });
        return QStringLiteral("%1 more than %2 ms early, %3 more than %4 ms late")
            .arg(early)
            .arg(kEarlyLimitMs)
            .arg(late)
            .arg(kLateLimitMs);
    }
};

// What the engine's player thread reports: samples handed to the sink and words heard.
struct TEngineLog {
    struct TWrite {
        qint64 First, Count, Pending;
        Clock::time_point When;
    };
    struct TWord {
        int Offset;
        qint64 Pos;
        Clock::time_point Posted;
        bool Used = false;
    };
    std::mutex M;
    std::vector<TWrite> Writes;
    std::deque<TWord> Words;
    int Rate = 22050;

    std::optional<Clock::time_point> FirstWriteAfter(Clock::time_point t0)
    {
        std::lock_guard lk(M);
        for (const TWrite &w : Writes)
            if (w.When >= t0)
                return w.When;
        return std::nullopt;
    }

    // The audio onset of the word notice with this offset: the earliest unused word posted
    // with that offset (notices arrive in order; the player thread may note the word a moment
    // after posting its notice), placed by the write carrying its first sample.
    std::optional<Clock::time_point> Onset(int offset)
    {
        // A sentence's first word can be noted as heard when the audio before it ends, before its
        // own samples are handed over: wait for the write that carries it.
        for (int tries = 0; tries < 1000; ++tries) {
            if (auto t = TryOnset(offset))
                return t;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return std::nullopt;
    }

    // Forgets the words noted so far (those of a reading that was stopped never come).
    void ForgetWords()
    {
        std::lock_guard lk(M);
        Words.clear();
    }

private:
    std::optional<Clock::time_point> TryOnset(int offset)
    {
        std::lock_guard lk(M);
        TWord *word = nullptr;
        for (TWord &w : Words)
            if (!w.Used && w.Offset == offset) {
                word = &w;
                break;
            }
        if (!word)
            return std::nullopt;
        const TWrite *carrier = nullptr;
        for (auto it = Writes.rbegin(); it != Writes.rend(); ++it)
            if (it->First <= word->Pos && word->Pos < it->First + it->Count) {
                carrier = &*it;
                break;
            }
        if (!carrier)
            return std::nullopt;
        word->Used = true;
        // Samples still unheard after the write, minus those behind the word's first sample.
        const double heardAfter = double(carrier->Pending - (carrier->First + carrier->Count - word->Pos)) / Rate;
        return carrier->When + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(heardAfter));
    }
};

// Notes, for each word mark, the first paint of the editor that shows the marked word in view.
class TMarkProbe : public QObject {
public:
    TMarkProbe(TfrmMain *form, TEngineLog *log) : FForm(form), FLog(log)
    {
        qApp->installEventFilter(this);
        // Connected after the window's own handler: the mark is set and the scroll chosen.
        QObject::connect(Inside(form).TTS1(), &TTTS::OnWordPositionEvent, form,
                         [this](QObject *, quint64, int off) { Mark(off); });
    }
    bool Active = true;
    TStats Plain, Scrolled;
    TStats Notices;                   // the word notice reaching the window, minus the onset
    std::optional<double> FirstShown; // the first mark of the reading
    int Unshown = 0, Unmatched = 0;
    int Marks = 0;

    void Reset()
    {
        FLog->ForgetWords();
        Plain = {};
        Notices = {};
        FirstShown.reset();
        Scrolled = {};
        Unshown = Unmatched = Marks = 0;
        FPending.reset();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Every queued call (the word notice among them) is seen as its delivery begins: the
        // window's handler may paint the mark before this probe's own slot runs.
        if (e->type() == QEvent::MetaCall) {
            FDelivery = Clock::now();
            return false;
        }
        if (e->type() != QEvent::Paint || o != Inside(FForm).PlusMemo1()->viewport())
            return false;
        // Painted after this event returns; the paint itself is a few ms at most.
        TPlusMemoU *memo = Inside(FForm).PlusMemo1();
        if (!memo->viewport()->rect().intersects(memo->cursorRect()))
            return false;
        FLastPaint = Clock::now();
        if (FPending) {
            Shown(*FPending, *FLastPaint);
            FPending.reset();
        }
        return false;
    }

private:
    struct TPending {
        Clock::time_point Onset;
        bool NeededScroll;
    };

    void Mark(int offset)
    {
        if (!Active)
            return;
        const Clock::time_point notice = FDelivery ? *FDelivery : Clock::now();
        FDelivery.reset();
        ++Marks;
        if (FPending)
            ++Unshown; // the previous mark never reached the screen
        FPending.reset();
        const auto onset = FLog->Onset(offset);
        if (onset)
            Notices.Add(Ms(notice - *onset));
        TSmoothScroll *s = Inside(FForm).FScroll();
        const bool scroll = s->Running() && s->Target() != FLastTarget;
        if (s->Running())
            FLastTarget = s->Target();
        if (!onset) {
            ++Unmatched;
            return;
        }
        // Already painted while the window handled the notice.
        if (FLastPaint && *FLastPaint >= notice)
            Shown({*onset, scroll}, *FLastPaint);
        else
            FPending = TPending{*onset, scroll};
    }

    void Shown(const TPending &p, Clock::time_point when)
    {
        const double d = Ms(when - p.Onset);
        (p.NeededScroll ? Scrolled : Plain).Add(d);
        if (!FirstShown)
            FirstShown = d;
    }

    TfrmMain *FForm;
    TEngineLog *FLog;
    std::optional<TPending> FPending;
    std::optional<Clock::time_point> FDelivery, FLastPaint;
    int FLastTarget = -1;
};

void PrintLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (f.open(QIODevice::ReadOnly))
        std::printf("machine load (1, 5, 15 min): %s", f.readLine().constData());
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> positional{argv[0]};
    bool pulse = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--pulse")
            pulse = true;
        else
            positional.push_back(argv[i]);
    }
    bench::TBenchHome home(pulse ? nullptr : "null");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString corpus = positional.size() > 1 ? QString::fromLocal8Bit(positional[1])
                                                 : QStringLiteral(LQ_SOURCE_DIR "/../shared/corpus/war-and-peace.txt");
    const int words = positional.size() > 2 ? std::max(10, atoi(positional[2])) : 150;
    PrintLoad();
    const QString pulseScript = QStringLiteral(LQ_SOURCE_DIR "/scripts/pulse-null.sh");
    const QString pulseRuntime = home.Path() + QStringLiteral("/pulse");
    struct TPulseStop {
        QString Script, Runtime;
        ~TPulseStop()
        {
            if (!Runtime.isEmpty())
                QProcess::execute(QStringLiteral("bash"), {Script, QStringLiteral("stop"), Runtime});
        }
    } pulseStop;
    if (pulse) {
        if (QProcess::execute(QStringLiteral("bash"), {pulseScript, QStringLiteral("start"), pulseRuntime}) != 0) {
            std::printf("the private PulseAudio server did not start\n");
            return 1;
        }
        pulseStop.Script = pulseScript;
        pulseStop.Runtime = pulseRuntime;
        kEarlyLimitMs = 80;
        kLateLimitMs = 40;
        qputenv("PULSE_SERVER", ("unix:" + pulseRuntime + "/pulse/native").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", pulseRuntime.toLocal8Bit());
        QString error;
        if (!CreateDeviceSink(&error)) {
            std::printf("no PulseAudio output: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("sound: the null output of a private PulseAudio server (targets -%.0f/+%.0f ms)\n",
                    kEarlyLimitMs, kLateLimitMs);
    } else {
        std::printf("sound: LOQUAVERSE_AUDIO=%s (targets -%.0f/+%.0f ms)\n", qgetenv("LOQUAVERSE_AUDIO").constData(),
                    kEarlyLimitMs, kLateLimitMs);
    }
    home.UseEngineVoice();
    // A failure is said here: no box waits for an answer that never comes.
    Application().OnException = [](const QString &message) { std::printf("error: %s\n", qPrintable(message)); };

    // The window's engine reports what it hands to the sink and when each word is heard.
    TEngineLog log;
    EspeakEngine *engine = nullptr;
    TTTS::SetEngineFactory([&] {
        auto e = std::make_unique<EspeakEngine>();
        EspeakEngine::Probe p;
        p.Written = [&log](qint64 first, qint64 count, qint64 pending, Clock::time_point when) {
            std::lock_guard lk(log.M);
            log.Writes.push_back({first, count, pending, when});
        };
        p.WordPosted = [&log](quint64, int off, qint64 pos) {
            std::lock_guard lk(log.M);
            log.Words.push_back({off, pos, Clock::now()});
        };
        e->SetProbe(p);
        engine = e.get();
        return e;
    });
    auto *form = new TfrmMain;
    TTTS::SetEngineFactory({});
    bench::ShowWindow(form);
    if (!engine) {
        std::printf("no espeak-ng engine\n");
        return 1;
    }
    TMarkProbe marks(form, &log);

    // 1: Play to the first sample handed to the sink, a reading from the top, stopped each time.
    QStringList paras;
    for (int i = 0; i < 40; ++i)
        paras << QStringLiteral("This is paragraph number %1. It holds a few words to read aloud, and then a "
                                "second sentence that wraps over the end of its line in the window.")
                     .arg(i + 1);
    Inside(form).PlusMemo1()->SetText(paras.join('\n'));
    engine->SampleRate(); // opened with the first reading
    TStats playToSample;
    for (int round = 0; round < 11; ++round) {
        Inside(form).PlusMemo1()->SetSelStart(0);
        const Clock::time_point t0 = Clock::now();
        Inside(form).sbtnVCRPlayBegin()->Click();
        log.Rate = engine->SampleRate();
        bench::WaitFor([&] { return log.FirstWriteAfter(t0).has_value(); }, 5000);
        if (auto w = log.FirstWriteAfter(t0); w && round > 0) // the first round loads the voice
            playToSample.Add(Ms(*w - t0));
        Inside(form).sbtnVCRStop()->Click();
        bench::Wait(30);
    }
    std::printf("Play -> first sample handed to the sink:       %s\n", qPrintable(playToSample.Text()));

    // 2: a reading from the eighth paragraph on, where every new line scrolls the view.
    Inside(form).sbtnVCRStop()->Click();
    bench::Wait(30);
    Inside(form).PlusMemo1()->SetSelStart(Inside(form).PlusMemo1()->GetText().indexOf(QStringLiteral("paragraph number 8.")));
    form->PlusMemo1SelMove(Inside(form).PlusMemo1());
    marks.Reset();
    Inside(form).sbtnVCRPlay()->Click();
    bench::WaitFor([&] { return marks.Marks >= words || !Inside(form).FSpeaking(); }, 600000);
    if (Inside(form).FSpeaking())
        Inside(form).sbtnVCRStop()->Click();
    std::printf("word onset -> mark shown, no scroll:            %s\n", qPrintable(marks.Plain.Text()));
    std::printf("                                                %s\n", qPrintable(marks.Plain.Outside()));
    std::printf("word onset -> mark shown, needing a scroll:     %s\n", qPrintable(marks.Scrolled.Text()));
    std::printf("                                                %s\n", qPrintable(marks.Scrolled.Outside()));
    std::printf("word onset -> its notice in the window:         %s\n", qPrintable(marks.Notices.Text()));
    std::printf("                                                %s\n", qPrintable(marks.Notices.Outside()));
    std::printf("marks never shown before the next: %d, without an onset: %d\n", marks.Unshown, marks.Unmatched);

    // 3: the whole novel as the editor's text.
    QFile f(corpus);
    if (!f.open(QIODevice::ReadOnly)) {
        std::printf("corpus not found: %s\n", qPrintable(corpus));
        Inside(form).PlusMemo1()->SetModified(false);
        delete form;
        return 0;
    }
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QChar(0xFEFF));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Clock::time_point t = Clock::now();
    Inside(form).PlusMemo1()->SetText(text);
    std::printf("war-and-peace.txt (%lld characters) set as the text: %.0f ms\n", qlonglong(text.size()),
                Ms(Clock::now() - t));
    bench::Wait(200);

    const int len = Inside(form).PlusMemo1()->GetTextLen();
    const int lastPar = len - std::min(len, 200); // inside the last paragraph
    for (const auto &[name, pos] : {std::pair<const char *, int>{"first paragraph", std::min(len, 1000)},
                                    std::pair<const char *, int>{"last paragraph", lastPar},
                                    std::pair<const char *, int>{"first paragraph", std::min(len, 1000)},
                                    std::pair<const char *, int>{"last paragraph", lastPar}}) {
        t = Clock::now();
        Inside(form).PlusMemo1()->SetSelStart(pos);
        form->PlusMemo1SelMove(Inside(form).PlusMemo1());
        std::printf("war-and-peace, %-15s: caret placed and buttons updated %.1f ms\n", name, Ms(Clock::now() - t));
        bench::Wait(50);
        marks.Reset();
        const Clock::time_point t0 = Clock::now();
        Inside(form).sbtnVCRPlay()->Click();
        const double click = Ms(Clock::now() - t0);
        bench::WaitFor([&] { return log.FirstWriteAfter(t0).has_value(); }, 60000);
        const auto w = log.FirstWriteAfter(t0);
        bench::WaitFor([&] { return marks.Marks >= 12 || !Inside(form).FSpeaking(); }, 60000);
        bench::Wait(50);
        std::printf("war-and-peace, %-15s: Play click %.1f ms, Play -> first sample %.1f ms\n", name, click,
                    w ? Ms(*w - t0) : -1.0);
        TStats all = marks.Plain;
        for (double d : marks.Scrolled.v)
            all.Add(d);
        std::printf("war-and-peace, %-15s: word onset -> mark shown: %s (%s)\n", name, qPrintable(all.Text()),
                    qPrintable(all.Outside()));
        std::printf("war-and-peace, %-15s: word onset -> notice: %s (%s)\n", name, qPrintable(marks.Notices.Text()),
                    qPrintable(marks.Notices.Outside()));
        if (marks.FirstShown && !marks.Notices.v.empty())
            std::printf("war-and-peace, %-15s: first mark shown %+.1f ms, its notice %+.1f ms\n", name,
                        *marks.FirstShown, marks.Notices.v.front());
        t = Clock::now();
        Inside(form).sbtnVCRStop()->Click();
        std::printf("war-and-peace, %-15s: Stop %.1f ms\n", name, Ms(Clock::now() - t));
    }
    PrintLoad();
    Inside(form).PlusMemo1()->SetModified(false);
    delete form;
    return 0;
}
