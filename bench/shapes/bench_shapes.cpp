// The main window over documents of every shape: for each, the time from setting the text until
// the window answers (a zero timer posted then runs), and the longest event-loop stall (how late
// a 10 ms timer ran) from then on through 50 caret moves, 50 words read and a Stop; beside it the
// same for Qt's QPlainTextEdit given the same text (caret moves and 50 word selections).
// The clipboard shape is a clipboard change in mode 2 (appended and read), the Paste shape the
// Edit menu's Paste; their open time is from the change or the command.
// Usage: bench_shapes [corpus file] [shape names...]   LOQUAVERSE_AUDIO defaults to null:4.
// LQ_BENCH_STALLS=N prints each stall above N ms with its time and the step it fell in.

#include "reader/MainFormU.h"
#include "tests/reader/MainFormTestAccess.h"

#include "bench/BenchHome.h"

#include "language/LQNPLang.h"
#include "editor/PlusMemoU.h"
#include "speech/TTS.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The lateness of a 10 ms timer: the longest gap between two runs, minus 10 ms.
class TStallProbe {
public:
    TStallProbe()
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(10);
        FReportAbove = qEnvironmentVariableIntValue("LQ_BENCH_STALLS", &FReport);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            const qint64 now = FClock.nsecsElapsed();
            Note((now - FLast) / 1e6 - 10.0);
            FLast = now;
        });
    }
    // The step the loop is in, for the stall report.
    void SetPhase(const QString &phase) { FPhase = phase; }
    void Start()
    {
        FMax = 0;
        FClock.start();
        FLast = 0;
        FTimer.start();
    }
    double Stop()
    {
        FTimer.stop();
        const qint64 now = FClock.nsecsElapsed();
        Note((now - FLast) / 1e6 - 10.0);
        return FMax;
    }

private:
    void Note(double late)
    {
        FMax = std::max(FMax, late);
        if (FReport && late > FReportAbove)
            // The clock's own time too (CLOCK_MONOTONIC, as `perf record -k CLOCK_MONOTONIC` stamps).
            std::fprintf(stderr, "  stall %6.0f ms from %7.0f ms (clock %.3f s), ending during %s\n", late, FLast / 1e6,
                         (FClock.msecsSinceReference() + FLast / 1000000) / 1e3, qPrintable(FPhase));
    }
    bool FReport = false;
    int FReportAbove = 0;
    QString FPhase;
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0;
    double FMax = 0;
};

// Runs until the event loop has answered a zero timer posted now; ms since t.
double AnswerAfter(const QElapsedTimer &t)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // A window that never answers shows as the whole wait.
    (void)bench::WaitFor([&] { return ran; }, 600000);
    return t.nsecsElapsed() / 1e6;
}

struct TShape {
    const char *Name;
    std::function<QString()> Make;
    int Kind = 0; // 0 document, 1 clipboard in mode 2, 2 Paste
};

constexpr int kPlainLimitMs = 60000;

struct TRow {
    QString Name;
    qint64 Chars = 0;
    double Open = 0, Stall = 0, QtOpen = 0, QtStall = 0;
};

int RunPlain(const QString &text);

} // namespace

int main(int argc, char **argv)
{
    bench::TBenchHome home("null:4");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(LQ_SOURCE_DIR "/../shared/corpus/war-and-peace.txt");
    QStringList only;
    for (int i = 2; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    home.UseEngineVoice();

    auto novel = [&] {
        QFile f(corpus);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        QString t = QString::fromUtf8(f.readAll());
        t.remove(QChar(0xFEFF));
        return t;
    };
    const int MB = 1024 * 1024;
    const std::vector<TShape> shapes{
        {"20 MB of ordinary lines",
         [] {
             return QStringLiteral("An ordinary line of a book, with a few words and a full stop at its end.\n")
                 .repeated(20 * MB / 74);
         }},
        {"1,000,000 short lines", [] { return QStringLiteral("a\n").repeated(1000000); }},
        {"20 MB one paragraph without sentence ends", [] { return QStringLiteral("word ").repeated(4 * MB); }},
        {"5 MB one word", [] { return QString(5 * MB, QLatin1Char('x')); }},
        {"1 MB one paragraph of short sentences", [] { return QStringLiteral("Go on. ").repeated(MB / 7); }},
        {"War and Peace", novel},
        {"5 MB clipboard text, mode 2", [] { return QStringLiteral("Some words of a long clipboard text ").repeated(5 * MB / 36); }, 1},
        {"3 MB Paste", [] { return QStringLiteral("A pasted line of text, read later.\n").repeated(3 * MB / 35); }, 2},
    };

    if (only.size() == 2 && only[0] == QLatin1String("--plain")) {
        for (const TShape &shape : shapes)
            if (QString::fromLatin1(shape.Name) == only[1])
                return RunPlain(shape.Make());
        return 1;
    }

    auto *form = new TfrmMain;
    bench::ShowWindow(form);
    TPlusMemoU *memo = Inside(form).PlusMemo1();
    int words = 0;
    QObject::connect(Inside(form).TTS1(), &TTTS::OnWordPositionEvent, form, [&](QObject *, quint64, int) { ++words; });
    // Waits for 50 words, or the end of the reading; says so when they did not come in time.
    auto ReadFifty = [&] {
        if (!bench::WaitFor([&] { return words >= 50 || !Inside(form).FSpeaking(); }, 20000))
            std::printf("  (%d words read within 20 s, not 50)\n", words);
    };

    std::vector<TRow> rows;
    TStallProbe probe;
    for (const TShape &shape : shapes) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(shape.Name)))
            continue;
        const QString text = shape.Make();
        if (text.isEmpty())
            continue;
        TRow row;
        row.Name = QString::fromLatin1(shape.Name);
        row.Chars = text.size();

        // The reader.
        memo->SetText(QString());
        memo->SetModified(false);
        bench::Wait(50);
        QElapsedTimer t;
        if (shape.Kind == 0) {
            t.start();
            memo->SetText(text);
            row.Open = AnswerAfter(t);
        } else if (shape.Kind == 1) {
            form->MnuClipboardClick(Inside(form).mnuPastePlayOptions()->Items()->Items(2));
            QGuiApplication::clipboard()->setText(QStringLiteral("first"));
            bench::Wait(100);
            t.start();
            QGuiApplication::clipboard()->setText(text);
            row.Open = AnswerAfter(t);
        } else {
            memo->SetText(QStringLiteral("Text before.\nText after."));
            memo->SetSelStart(13);
            QGuiApplication::clipboard()->setText(text);
            t.start();
            form->Paste1Click(form);
            row.Open = AnswerAfter(t);
        }
        probe.SetPhase(QStringLiteral("the wait after opening"));
        probe.Start();
        if (Inside(form).FSpeaking()) {
            // The clipboard's reading: its words first.
            probe.SetPhase(QStringLiteral("a reading under way after opening"));
            words = 0;
            ReadFifty();
            probe.SetPhase(QStringLiteral("the Stop of that reading"));
            Inside(form).sbtnVCRStop()->Click();
        }
        const int L = memo->GetTextLen();
        for (int i = 0; i < 50; ++i) {
            const int at = int(qint64(L) * ((i * 37) % 50) / 50);
            probe.SetPhase(QStringLiteral("caret move %1 to %2").arg(i).arg(at));
            memo->SetSelStart(at);
            bench::Wait(10);
        }
        probe.SetPhase(QStringLiteral("caret to the start"));
        memo->SetSelStart(0);
        words = 0;
        probe.SetPhase(QStringLiteral("Play"));
        Inside(form).sbtnVCRPlay()->Click();
        probe.SetPhase(QStringLiteral("the reading"));
        ReadFifty();
        probe.SetPhase(QStringLiteral("Stop"));
        Inside(form).sbtnVCRStop()->Click();
        probe.SetPhase(QStringLiteral("the wait after Stop"));
        bench::Wait(50);
        row.Stall = probe.Stop();
        memo->SetModified(false);

        std::printf("%-45s %9lld chars: open %8.0f ms, stall %7.0f ms\n", qPrintable(row.Name), qlonglong(row.Chars),
                    row.Open, row.Stall);
        // Qt's own editor, in a child process: its layout of a long word may never end.
        {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {corpus, QStringLiteral("--plain"), row.Name});
            const bool ended = child.waitForStarted() && child.waitForFinished(kPlainLimitMs);
            if (!ended) {
                child.kill();
                child.waitForFinished();
                row.QtOpen = row.QtStall = -1;
            } else {
                const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
                row.QtOpen = f.value(0).toDouble();
                row.QtStall = f.value(1).toDouble();
            }
        }
        auto figure = [](double v) { return v < 0 ? QStringLiteral("> %1").arg(kPlainLimitMs) : QString::number(v, 'f', 0); };
        std::printf("%-45s QPlainTextEdit open %s ms, stall %s ms\n", qPrintable(row.Name), qPrintable(figure(row.QtOpen)),
                    qPrintable(figure(row.QtStall)));
        rows.push_back(row);
    }
    auto figure = [](double v) { return v < 0 ? QStringLiteral("> %1").arg(kPlainLimitMs) : QString::number(v, 'f', 0); };
    std::printf("\n| shape | characters | open (ms) | longest stall (ms) | QPlainTextEdit open (ms) | QPlainTextEdit longest stall (ms) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const TRow &r : rows)
        std::printf("| %s | %lld | %.0f | %.0f | %s | %s |\n", qPrintable(r.Name), qlonglong(r.Chars), r.Open, r.Stall,
                    qPrintable(figure(r.QtOpen)), qPrintable(figure(r.QtStall)));
    memo->SetModified(false);
    delete form;
    return 0;
}

// The QPlainTextEdit figures of one shape: "open stall" in ms on standard output.
namespace {

int RunPlain(const QString &text)
{
    TStallProbe probe;
    probe.SetPhase(QStringLiteral("QPlainTextEdit's caret moves and words"));
    TRow row;
    QElapsedTimer t;
    {
        QPlainTextEdit plain;
        plain.resize(600, 400);
        plain.show();
        bench::Wait(50);
        t.start();
        plain.setPlainText(text);
        row.QtOpen = AnswerAfter(t);
        probe.Start();
        const int n = int(text.size());
        for (int i = 0; i < 50; ++i) {
            QTextCursor c = plain.textCursor();
            c.setPosition(int(qint64(n) * ((i * 37) % 50) / 50));
            plain.setTextCursor(c);
            bench::Wait(10);
        }
        // 50 words selected one after another from the top, as marks are.
        QTextCursor c(plain.document());
        for (int i = 0; i < 50; ++i) {
            c.movePosition(QTextCursor::NextWord);
            c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
            plain.setTextCursor(c);
            plain.ensureCursorVisible();
            bench::Wait(10);
            c.clearSelection();
        }
        bench::Wait(50);
        row.QtStall = probe.Stop();
    }
    std::printf("%.0f %.0f\n", row.QtOpen, row.QtStall);
    return 0;
}

} // namespace
