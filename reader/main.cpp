// The reader program: the application, its main window and its message loop.

#include "language/LQNPLang.h"
#include "reader/MainFormU.h"
#include "reader/ProgramFolder.h"
#include "ui/Application.h"
#include "ui/TerminateSignal.h"

#include <QDialog>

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

} // namespace

int main(int argc, char *argv[])
{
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
