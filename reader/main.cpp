// The reader program: the application, its main window and its message loop.

#include "LQNPLang.h"
#include "MainFormU.h"
#include "ProgramFolder.h"
#include "ui/Application.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The end of a desktop session (SIGTERM) or Ctrl+C in a terminal closes the main window the
// usual way, so that the settings are written; the signal handler only wakes the loop.
int gSignalPipe[2] = {-1, -1};

void onTerminateSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(gSignalPipe[1], &c, 1);
}

void closeOnTerminateSignal(QObject *context)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(gSignalPipe[0], &c, 1);
        lq::guarded([] {
            if (QWidget *form = Application().MainForm())
                form->close();
        });
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminateSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    // Under X11 the reader watches the clipboard and takes the focus as an X client; a desktop
    // that offers an X display gets the xcb platform unless the user chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    LqApplication app(argc, argv);
    closeOnTerminateSignal(&app);

    // Before the main window exists: the folders of this run and the language unit's paths.
    const TProgramFolder &folder = ProgramFolder();
    LQNPLangInitialize(folder.HomeDir);

    int result = 0;
    {
        auto *form = new TfrmMain;
        Application().SetMainForm(form);
        if (!form->FSecondInstance) {
            if (form->FShowMainForm)
                form->show();
            result = app.exec();
        }
        // Destruction writes the settings file, then releases the engine.
        delete form;
    }
    // The voices changed in this run are saved last.
    lq::guarded([] { LQNPLangFinalize(); });
    return result;
}
