// The reader program: the application, its main window and its message loop.

#include "document/CommandArgs.h"
#include "instance/OneInstance.h"
#include "language/LQNPLang.h"
#include "reader/MainFormU.h"
#include "reader/ProgramFolder.h"
#include "ui/Application.h"
#include "ui/TerminateSignal.h"

#include <QDialog>
#include <QDir>

#include <csignal>

namespace {

// Set once the message loop has ended: a signal then closes nothing, it only hurries the end.
bool gEnding = false;
// Set while a close that a signal began runs (its save question may be open).
bool gClosing = false;

// The boxes open at the end (a failure said at exit): a signal closes them, the end goes on.
void CloseBoxes()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isModal())
            continue;
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }
}

// A second start hands its parameters to the running reader before the interface exists, so
// that the running reader gets them without this process starting a GUI first. Arguments meant
// for Qt itself (an option such as -style or -platform, which the application object takes out
// of the list) leave the hand-over to the main window, as the application object sees them.
bool HandedOverEarly(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
        if (args.back().startsWith(QLatin1Char('-')))
            return false;
    }
    const QStringList params = HandOverArgs(args, QDir::currentPath());
    return TOneInstance::HandOverEarly(TOneInstance::NameForProgram(TOneInstance::ProgramFile()), params)
           == TOneInstance::TStartResult::HandedOver;
}

} // namespace

int main(int argc, char *argv[])
{
    // Until the program's own handlers are installed, SIGTERM and Ctrl+C end it at once, also
    // when the process that started it ignored them.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    if (HandedOverEarly(argc, argv))
        return 0;

    // Under X11 the reader watches the clipboard and takes the focus as an X client; a desktop
    // that offers an X display gets the xcb platform unless the user chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    LqApplication app(argc, argv);
    // The end of the session closes the main window the usual way, so that the settings are
    // written. Before the main window exists (a start-up box is open) and once the program is
    // ending there is nothing to close: the signal's grace ends the program.
    lq::CloseOnTerminateSignal(&app, [] {
        if (gEnding) {
            CloseBoxes();
            return;
        }
        QWidget *form = Application().MainForm();
        if (!form || gClosing)
            return;
        gClosing = true;
        lq::TerminateCloseBegun();
        form->close();
        gClosing = false;
    });

    // Before the main window exists: the folders of this run and the language unit's paths.
    const TProgramFolder &folder = ProgramFolder();
    LQNPLangInitialize(folder.HomeDir);

    int result = 0;
    {
        auto *form = new TfrmMain;
        Application().SetMainForm(form);
        if (!form->SecondInstance()) {
            if (form->ShowMainForm())
                form->show();
            result = app.exec();
        }
        gEnding = true;
        // Destruction writes the settings file, then releases the engine.
        delete form;
    }
    // The voices and pronunciations changed in this run are saved last.
    try {
        LQNPLangFinalize();
    } catch (...) {
        Application().HandleExceptionAtExit(std::current_exception());
    }
    return result;
}
