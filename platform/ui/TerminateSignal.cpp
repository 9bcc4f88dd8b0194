#include "ui/TerminateSignal.h"

#include "ui/Guard.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};
unsigned gGraceSeconds = 5;
// The signal whose close has not begun yet (0: none); its grace runs.
volatile sig_atomic_t gPendingSignal = 0;
// A terminating signal came at all.
volatile sig_atomic_t gReceived = 0;

// Async-signal-safe: the signal's default action, now.
void endBySignal(int sig)
{
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

void onTerminateSignal(int sig)
{
    if (gPendingSignal != 0)
        endBySignal(sig); // asked twice before the close began
    gReceived = 1;
    gPendingSignal = sig;
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(gSignalPipe[1], &c, 1);
    ::alarm(gGraceSeconds);
}

void onGraceOver(int)
{
    const int sig = gPendingSignal;
    if (sig != 0)
        endBySignal(sig);
}

} // namespace

namespace lq {

void CloseOnTerminateSignal(QObject *Context, std::function<void()> Close, unsigned GraceSeconds)
{
    if (gSignalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0)
        return;
    gGraceSeconds = GraceSeconds > 0 ? GraceSeconds : 1;
    auto *notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, Context);
    QObject::connect(notifier, &QSocketNotifier::activated, Context, [Close = std::move(Close)] {
        char c;
        [[maybe_unused]] const auto n = ::read(gSignalPipe[0], &c, 1);
        // The loop answered; the grace runs on until Close says that the close has begun
        // (TerminateCloseBegun): a loop that cannot close the program, such as a box's before
        // the main window exists, does not hold the end.
        if (gPendingSignal != 0)
            lq::guarded(Close);
    });
    // No SA_RESTART: a call the program is blocked in is not restarted for the signal's sake.
    struct sigaction sa = {};
    sa.sa_handler = onTerminateSignal;
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGTERM);
    sigaddset(&sa.sa_mask, SIGINT);
    sigaddset(&sa.sa_mask, SIGALRM);
    sa.sa_flags = 0;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    struct sigaction alarmAction = sa;
    alarmAction.sa_handler = onGraceOver;
    ::sigaction(SIGALRM, &alarmAction, nullptr);
}

void TerminateCloseBegun()
{
    // The close goes the usual way from here, however long it takes.
    ::alarm(0);
    gPendingSignal = 0;
}

bool TerminateSignalReceived() { return gReceived != 0; }

} // namespace lq
