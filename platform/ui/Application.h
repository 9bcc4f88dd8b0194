#pragma once
// The application object of our programs: its title, its main form, its "terminating" state, its
// handler for failures that escape event handlers, and the message pumps that the programs use
// for their waits.
//
//     TApplication &app = Application();
//     app.SetTitle("Loquaverse");            // our own string; Qt's display name stays unset
//     app.SetMainForm(frmMain);              // closing it (close accepted) terminates
//     if (app.Terminated()) ...              // set by Terminate(), by closing the main form,
//                                            // by the last window closing and by Qt's quit
//     lq::PumpMessages(5000, [&] { return anyPlayButtonDown(); });   // Stop's wait
//
// Programs build their QApplication as LqApplication: besides the state above it catches a
// failure that escapes any event handler (a safety net behind lq::guarded / lq::connect).
// Tests may keep a plain QApplication (QTEST_MAIN): everything here works with it too.

#include "ui/Guard.h"

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class TApplication {
public:
    // Title of message boxes and of the application; an empty title falls back to the
    // program file's base name.
    QString Title() const;
    void SetTitle(const QString &title) { FTitle = title; }

    QWidget *MainForm() const { return FMainForm; }
    void SetMainForm(QWidget *form);

    // The application is ending: the waits of the programs stop pumping. Terminate() sets the
    // state and asks Qt's main loop to end once control returns to it. Closing the main form
    // (close accepted) and Qt's quit terminate too.
    bool Terminated() const { return FTerminated; }
    void Terminate();
    // Tests only: starts over with a live application.
    void ResetTerminated() { FTerminated = false; }

    // Shows a failure in the application's error message box (through the message service, so
    // tests see it) unless OnException is assigned, which then gets the message instead.
    void HandleException(std::exception_ptr e) noexcept;
    void ShowException(const QString &message);
    std::function<void(const QString &message)> OnException;
    // A failure while the program ends (its settings or voices not written): said on standard
    // error, and in the error box with no parent (its window is going or gone) unless a
    // terminating signal ends the program, which then asks the user nothing.
    void HandleExceptionAtExit(std::exception_ptr e) noexcept;

    // Minimizes the main form (every visible top-level window follows it), restores it, and
    // brings it to the front.
    void Minimize();
    void Restore();
    void BringToFront();

    static TApplication &instance();

private:
    TApplication() = default;
    QString FTitle;
    QPointer<QWidget> FMainForm;
    bool FTerminated = false;
    bool FWatching = false;
    void watch();
};

inline TApplication &Application() { return TApplication::instance(); }

class LqApplication : public QApplication {
public:
    LqApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

namespace lq {

// Handles every pending event once and returns; never waits.
void ProcessMessages();

enum class TPumpResult { Done,
                         TimedOut,
                         Terminating };

// Handles events, waiting for them as they come, while waitWhile() is true, for at most
// timeLimitMs milliseconds of the tick count (negative: no limit), and stops at once when the
// application is terminating. This is a plain processEvents loop, not a nested QEventLoop, so
// Qt's quit does not cut it short; our own terminating state does.
TPumpResult PumpMessages(int timeLimitMs, const std::function<bool()> &waitWhile);

} // namespace lq
