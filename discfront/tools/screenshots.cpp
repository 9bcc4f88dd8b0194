// Shows the sample disc in Discfront and its source window, and saves a picture of each
// (run under a real or virtual X server: see screenshots.sh).
#include "discfront/DiscServices.h"
#include "discfront/DiscfrontP.h"
#include "discfront/ShowSourceP.h"
#include "discfront/frmAboutP.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// No sound or desktop programs while pictures are taken.
class TQuietSound : public ISoundPlayer {
public:
    void PlayWave(const QString &) override {}
};

// The window as the desktop shows it, with the window manager's frame: the screen area of its
// frame, taken once the window has settled.
QImage Shot(QWidget *w)
{
    w->raise();
    w->activateWindow();
    QTest::qWait(400);
    const QRect frame = w->frameGeometry();
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // The start page comes from the command line as in the program; the folder from the environment.
    const QString out = qEnvironmentVariable("DISCFRONT_SHOTS", QDir::currentPath());
    TDiscServices desktop = DesktopDiscServices();
    desktop.Sound = std::make_shared<TQuietSound>();
    const TDiscServicesScope services(desktop);

    TfrmMain main;
    frmMain = &main;
    TfrmShowSource source;
    frmShowSource = &source;
    TfrmAbout about(&main);
    frmAbout = &about;
    main.show();
    QTest::qWaitForWindowExposed(&main);
    QTest::qWait(600);
    // Point at a link so the status bar shows what it does.
    main.Viewer->HotSpotCovered(QStringLiteral("welcome.wav"));
    QTest::qWait(200);
    Shot(&main).save(out + QStringLiteral("/discfront-main.png"));

    main.popViewsourceClick();
    source.move(main.pos() + QPoint(60, 40));
    QTest::qWaitForWindowExposed(&source);
    QTest::qWait(600);
    Shot(&source).save(out + QStringLiteral("/discfront-source.png"));

    about.show();
    QTest::qWaitForWindowExposed(&about);
    QTest::qWait(300);
    Shot(&about).save(out + QStringLiteral("/discfront-about.png"));
    about.hide();
    frmAbout = nullptr;
    frmShowSource = nullptr;
    frmMain = nullptr;
    return 0;
}
