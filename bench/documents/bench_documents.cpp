// Times opening war-and-peace.txt through File > Open (the dialog answered at once) until the
// window answers again:
//  1. Open: from the menu command to its return (file read, text set, caption, history);
//  2. answer: from the command to the first event handled afterwards and the editor repainted;
//  3. while the text is laid out afterwards: the longest gap between two 5 ms timer ticks, over
//     the following seconds (how long input would wait at worst).
// Usage: bench_documents [corpus file] [runs]   (default: ../shared/corpus/war-and-peace.txt, 5)

#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "tests/reader/MainFormTestAccess.h"

#include "document/DocumentFile.h"
#include "editor/PlusMemoU.h"
#include "FakeMessageService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QElapsedTimer gClock;
double Now() { return gClock.nsecsElapsed() / 1e6; }

QString Summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return QStringLiteral("median %1 ms, min %2, max %3")
        .arg(v[v.size() / 2], 0, 'f', 1)
        .arg(v.front(), 0, 'f', 1)
        .arg(v.back(), 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("LOQUAVERSE_AUDIO"))
        qputenv("LOQUAVERSE_AUDIO", "null:2");
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Language"));
    QDir(home.path()).mkpath(QStringLiteral("MyReadings"));
    qputenv("LOQUAVERSE_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    gClock.start();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(LQ_SOURCE_DIR "/../shared/corpus/war-and-peace.txt");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    if (!QFile::exists(corpus)) {
        std::fprintf(stderr, "no corpus file %s\n", qPrintable(corpus));
        return 1;
    }

    // No voice is needed here: message boxes (such as "no voice") are answered at once.
    TFakeMessageService boxes;
    ReaderServices().CommandLine = [] { return QStringList(); }; // the benchmark's arguments are not documents
    auto *form = new TfrmMain;
    form->resize(600, 525);
    form->show();
    QTest::qWait(200);
    ReaderServices().OpenDialog = [&](QWidget *, const QString &, const QString &) { return corpus; };

    std::vector<double> open, answer, gaps;
    for (int run = 0; run < runs; ++run) {
        // Start from an empty, laid-out editor each time.
        form->New1Click(nullptr);
        QTest::qWait(300);

        const double t0 = Now();
        form->Open1Click(nullptr);
        const double t1 = Now();
        double t2 = -1;
        QTimer::singleShot(0, form, [&] {
            Inside(form).PlusMemo1()->viewport()->repaint();
            t2 = Now();
        });
        while (t2 < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        open.push_back(t1 - t0);
        answer.push_back(t2 - t0);

        // The event loop's longest wait while the layout goes on.
        double last = Now(), worst = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double n = Now();
            worst = std::max(worst, n - last);
            last = n;
        });
        tick.start();
        const double until = Now() + 4000;
        while (Now() < until)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        tick.stop();
        gaps.push_back(worst);
        std::printf("run %d: %lld chars, Open %.1f ms, window answers after %.1f ms, "
                    "longest event-loop gap in the next 4 s %.1f ms\n",
                    run + 1, qlonglong(Inside(form).PlusMemo1()->GetTextLen()), t1 - t0, t2 - t0, worst);
    }
    // The parts of Open: the file read and decoded, and the text handed to the editor.
    {
        const double r0 = Now();
        const LqDocument::TDocumentText doc = LqDocument::ReadDocument(corpus);
        const double r1 = Now();
        Inside(form).PlusMemo1()->SetText(doc.Text);
        const double r2 = Now();
        std::printf("parts: file read and decoded %.1f ms, editor SetText %.1f ms\n", r1 - r0, r2 - r1);
    }
    std::printf("Open: %s\n", qPrintable(Summary(open)));
    std::printf("window answers: %s\n", qPrintable(Summary(answer)));
    std::printf("longest gap while laying out: %s\n", qPrintable(Summary(gaps)));
    Inside(form).PlusMemo1()->SetModified(false);
    delete form;
    return 0;
}
