#pragma once
// The end of a desktop session (SIGTERM) or Ctrl+C in a terminal (SIGINT) closes the program the
// usual way, from its event loop, so that it can write its settings. The grace of GraceSeconds
// runs from the signal until the close has really begun: a program that is busy, that has no
// window to close yet (a start-up box), or that is already ending, is ended by the signal's own
// action when the grace is over; a second signal before the close began ends it at once. A
// signal never waits on a blocked program.
//
//     lq::CloseOnTerminateSignal(&app, [] {
//         if (!mainWindow)
//             return;                    // the grace ends the program
//         lq::TerminateCloseBegun();     // from here the close may take its time (questions)
//         mainWindow->close();
//     });

#include <QObject>
#include <functional>

namespace lq {

// Installs the handlers once per process; Close runs in the event loop of Context's thread (a
// box's own loop included) after each signal.
void CloseOnTerminateSignal(QObject *Context, std::function<void()> Close, unsigned GraceSeconds = 5);
// Called by Close as the close begins: the grace is cancelled; a later signal starts a new one.
void TerminateCloseBegun();
// A terminating signal came in this run: the program is ending, and asks the user nothing more.
bool TerminateSignalReceived();

} // namespace lq
