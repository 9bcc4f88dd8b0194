// Draws the sample disc's pictures: a JPEG photo-like scene and a PNG banner with transparency.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

// Writes the two pictures into one folder and exits; it needs no window.
int main(int argc, char **argv)
{
    // The QGuiApplication is created first so that drawText can use fonts.
    QGuiApplication app(argc, argv);
    // The first argument is the output folder, else the current folder.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    // An opaque format, as JPEG stores no alpha.
    QImage scene(240, 150, QImage::Format_RGB32);
    {
        QPainter p(&scene);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 150);
        sky.setColorAt(0, QColor(70, 130, 200));
        // Stops at 0.6 and 0.61 make a near-hard edge at y 90 (0.6 x 150), where sky turns to
        // ground.
        sky.setColorAt(0.6, QColor(190, 220, 245));
        sky.setColorAt(0.61, QColor(90, 150, 80));
        sky.setColorAt(1, QColor(50, 100, 50));
        p.fillRect(scene.rect(), sky);
        QRadialGradient sun(QPointF(190, 35), 22);
        sun.setColorAt(0, QColor(255, 250, 200));
        sun.setColorAt(1, QColor(255, 200, 60));
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        p.drawEllipse(QPointF(190, 35), 20, 20);
        p.setBrush(QColor(60, 90, 130));
        QPainterPath hills;
        // The hills rise from the baseline at y 95, just under the horizon at 90, and the path
        // closes along it.
        hills.moveTo(0, 95);
        hills.cubicTo(50, 50, 90, 60, 130, 92);
        hills.cubicTo(160, 70, 200, 65, 240, 90);
        hills.lineTo(240, 95);
        hills.closeSubpath();
        p.drawPath(hills);
    }
    scene.save(dir + QStringLiteral("/landscape.jpg"), "JPEG", 88);

    QImage banner(300, 48, QImage::Format_ARGB32);
    // A new QImage is uninitialised, so it is cleared to transparent before drawing.
    banner.fill(Qt::transparent);
    {
        QPainter p(&banner);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 300, 0);
        g.setColorAt(0, QColor(20, 60, 120, 255));
        // Alpha falls from 255 to 0 across the 300-pixel width, so the banner fades out to the
        // right.
        g.setColorAt(1, QColor(40, 130, 200, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // A radius of 20 on a 40-pixel height gives fully round ends.
        p.drawRoundedRect(QRectF(0, 4, 300, 40), 20, 20);
        QRadialGradient disc(QPointF(26, 24), 18);
        disc.setColorAt(0, Qt::white);
        disc.setColorAt(1, QColor(170, 190, 220));
        p.setBrush(disc);
        p.drawEllipse(QPointF(26, 24), 17, 17);
        p.setBrush(QColor(20, 60, 120));
        p.drawEllipse(QPointF(26, 24), 4, 4);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(52, 4, 240, 40), Qt::AlignVCenter, QStringLiteral("Loquaverse 2003"));
    }
    banner.save(dir + QStringLiteral("/banner.png"), "PNG");
    return 0;
}
