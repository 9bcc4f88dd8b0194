#pragma once
// The end of a desktop session (SIGTERM) or Ctrl+C in a terminal (SIGINT) closes the program the
// usual way, from its event loop, so that it can write its settings. A program that is busy and
// does not get back to its loop within GraceSeconds, or that gets the signal a second time before
// it did, ends at once by the signal's own action: a signal never waits on a blocked program.
//
//     lq::CloseOnTerminateSignal(&app, [] { mainWindow->close(); });

#include <QObject>
#include <functional>

namespace lq {

// Installs the handlers once per process; Close runs in the event loop of Context's thread.
void CloseOnTerminateSignal(QObject *Context, std::function<void()> Close, unsigned GraceSeconds = 5);

} // namespace lq
