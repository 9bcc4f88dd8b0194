// The reader program: the application, its main window and its message loop.

#include "language/LQNPLang.h"
#include "reader/MainFormU.h"
#include "reader/ProgramFolder.h"
#include "ui/Application.h"
#include "ui/TerminateSignal.h"

int main(int argc, char *argv[])
{
    // Under X11 the reader watches the clipboard and takes the focus as an X client; a desktop
    // that offers an X display gets the xcb platform unless the user chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    LqApplication app(argc, argv);
    // The end of the session closes the main window the usual way, so that the settings are
    // written; a reader too busy to answer in time ends at once.
    lq::CloseOnTerminateSignal(&app, [] {
        if (QWidget *form = Application().MainForm())
            form->close();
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
        // Destruction writes the settings file, then releases the engine.
        delete form;
    }
    // The voices changed in this run are saved last.
    lq::guarded([] { LQNPLangFinalize(); });
    return result;
}
