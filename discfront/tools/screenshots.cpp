// Shows the sample disc in Discfront and its source window, and saves a picture of each
// (run under a real or virtual X server: see screenshots.sh).
#include "DiscServices.h"
#include "DiscfrontP.h"
#include "ShowSourceP.h"
#include "frmAboutP.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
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

QImage Framed(QWidget *w)
{
    const QPixmap content = w->grab();
    const int title = 26, border = 1;
    QImage img(content.width() + 2 * border, content.height() + title + border, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(60, 60, 64));
    QLinearGradient g(0, 0, 0, title);
    g.setColorAt(0, QColor(72, 76, 82));
    g.setColorAt(1, QColor(52, 55, 60));
    p.fillRect(QRect(0, 0, img.width(), title), g);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(235, 235, 235));
    p.drawText(QRect(0, 0, img.width(), title), Qt::AlignCenter, w->windowTitle().trimmed());
    p.setPen(QPen(QColor(235, 235, 235), 2));
    const int x = img.width() - 18, y = title / 2;
    p.drawLine(x - 5, y - 5, x + 5, y + 5);
    p.drawLine(x - 5, y + 5, x + 5, y - 5);
    p.drawPixmap(border, title, content);
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // The start page comes from the command line as in the program; the folder from the environment.
    const QString out = qEnvironmentVariable("DISCFRONT_SHOTS", QDir::currentPath());
    TDiscServices services = DiscServices();
    services.Sound = std::make_shared<TQuietSound>();
    SetDiscServices(services);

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
    Framed(&main).save(out + QStringLiteral("/discfront-main.png"));

    main.popViewsourceClick();
    source.move(main.pos() + QPoint(60, 40));
    QTest::qWaitForWindowExposed(&source);
    QTest::qWait(600);
    Framed(&source).save(out + QStringLiteral("/discfront-source.png"));

    about.show();
    QTest::qWaitForWindowExposed(&about);
    QTest::qWait(300);
    Framed(&about).save(out + QStringLiteral("/discfront-about.png"));
    about.hide();
    frmAbout = nullptr;
    frmShowSource = nullptr;
    frmMain = nullptr;
    return 0;
}
