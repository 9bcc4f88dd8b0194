// A program that closes on SIGTERM the way the reader does.
// Usage: lq_terminate_probe idle|busy|box GRACE_SECONDS
// Prints "ready" once the handlers are in place and "closed" when the close ran; "busy" never
// gets back to its event loop after that (it waits in a system call, as a blocked open does);
// "box" waits in a nested loop, as a start-up message box does before any window can be closed.
#include "ui/TerminateSignal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const bool busy = qstrcmp(argv[1], "busy") == 0;
    const bool box = qstrcmp(argv[1], "box") == 0;
    lq::CloseOnTerminateSignal(
        &app, [&] {
            if (box) {
                std::printf("nothing to close\n");
                std::fflush(stdout);
                return;
            }
            lq::TerminateCloseBegun();
            std::printf("closed\n");
            std::fflush(stdout);
            app.quit();
        },
        unsigned(atoi(argv[2])));
    QTimer::singleShot(0, &app, [&] {
        std::printf("ready\n");
        std::fflush(stdout);
        if (busy)
            for (;;)
                ::pause();
        if (box) {
            QEventLoop nested;
            nested.exec();
        }
    });
    return app.exec();
}
