#include "ui/TerminateSignal.h"

#include "ui/Guard.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};
unsigned gGraceSeconds = 5;
// The signal that asked for the close and has not reached the event loop yet (0: none).
volatile sig_atomic_t gPendingSignal = 0;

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
        endBySignal(sig); // asked twice: the loop did not answer the first time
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
        // The loop answered: the close goes the usual way, however long it takes.
        ::alarm(0);
        gPendingSignal = 0;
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

} // namespace lq
