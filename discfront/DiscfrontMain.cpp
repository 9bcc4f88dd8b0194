// The main block of the disc browser: the main window (which loads the start page), then the
// source window and the about box; the program ends when the main window closes.
#include "discfront/DiscServices.h"
#include "discfront/DiscfrontP.h"
#include "discfront/ShowSourceP.h"
#include "discfront/frmAboutP.h"

#include "ui/Application.h"

int main(int argc, char **argv)
{
    // A failure that escapes any handler still reaches the error box, and the program goes on.
    LqApplication app(argc, argv);
    // Declared after the application, so the sound effect goes before it.
    const TDiscServicesScope services(DesktopDiscServices());
    app.setQuitOnLastWindowClosed(false);
    Application().SetTitle(QStringLiteral("Discfront"));
    TfrmMain main;
    frmMain = &main;
    TfrmShowSource source;
    frmShowSource = &source;
    TfrmAbout about(&main);
    frmAbout = &about;
    main.show();
    const int rc = app.exec();
    frmAbout = nullptr;
    frmShowSource = nullptr;
    frmMain = nullptr;
    return rc;
}
