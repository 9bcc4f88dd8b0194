// The main block of the disc browser: the main window (which loads the start page), then the
// source window and the about box; the program ends when the main window closes.
#include "DiscServices.h"
#include "DiscfrontP.h"
#include "ShowSourceP.h"
#include "frmAboutP.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ApplicationTitle() = QStringLiteral("Discfront");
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
