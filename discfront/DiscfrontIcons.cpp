// The link-kind icons of the status bar, drawn here so that the program ships no picture files.
#include "discfront/DiscfrontP.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The base of every icon, 16x16 and transparent. On its own it fills the unused indices 2, 5, 7
// and 13, so each later icon keeps the index that ViewerHotSpotCovered gives its link kind.
QPixmap Blank()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    return pm;
}

// A white page whose top right corner is cut from (10.5,1.5) to (13.5,4.5), with a coloured band
// over rows 7 to 13 and the label centred in it in 6-pixel bold white.
QPixmap Document(const QColor &band, const QString &letter)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10.5, 1.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.fillRect(QRectF(2, 7, 12, 6), band);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(6);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 7, 12, 6), Qt::AlignCenter, letter);
    return pm;
}

// Hands a fresh antialiased painter on a blank icon to the drawing callback.
QPixmap Draw(const std::function<void(QPainter &)> &paint)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pm;
}

} // namespace

// The position in Images is the icon's index. The status bar uses 0, 1, 3, 4, 6, 8 to 12 and 14 to
// 17, so an icon inserted or removed in the middle shifts every later kind.
TImageList MakeLinkIcons()
{
    TImageList list;
    const QColor ink(60, 60, 60);
    // 0: a link
    list.Images << Draw([&](QPainter &p) {
        p.setPen(QPen(QColor(40, 90, 180), 2));
        p.setBrush(Qt::NoBrush);
        // Two rounded rectangles spanning x 1.5 to 9.5 and 6.5 to 14.5 overlap by three pixels,
        // like chain links.
        p.drawRoundedRect(QRectF(1.5, 5.5, 8, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(6.5, 5.5, 8, 5), 2.5, 2.5);
    });
    // 1: mail
    list.Images << Draw([&](QPainter &p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(255, 250, 220));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        // Both lines run from the top corners to (8,9) and draw the flap.
        p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
        p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
    });
    list.Images << Blank(); // 2: not used
    // 3: video
    list.Images << Draw([&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 50, 60));
        p.drawRect(QRectF(1, 3, 14, 10));
        p.setBrush(Qt::white);
        // x takes 2, 5, 8, 11 and 14: five holes along the top strip at y 4 and five along the
        // bottom at y 10.5.
        for (int x = 2; x < 15; x += 3) {
            p.drawRect(QRectF(x, 4, 1.5, 1.5));
            p.drawRect(QRectF(x, 10.5, 1.5, 1.5));
        }
        p.setBrush(QColor(120, 180, 255));
        p.drawRect(QRectF(3, 6, 10, 4));
    });
    // 4: sound
    list.Images << Draw([&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 130, 60));
        QPolygonF cone({QPointF(2, 6), QPointF(5, 6), QPointF(9, 2.5), QPointF(9, 13.5), QPointF(5, 10), QPointF(2, 10)});
        p.drawPolygon(cone);
        p.setPen(QPen(QColor(40, 130, 60), 1.3));
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree. Each arc starts at -60 degrees and spans 120,
        // so it opens to the right around the horizontal, and the second, larger arc is the outer
        // wave.
        p.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
        p.drawArc(QRectF(7, 2.5, 8, 11), -60 * 16, 120 * 16);
    });
    list.Images << Blank(); // 5: not used
    // 6: a page or a web address
    list.Images << Draw([&](QPainter &p) {
        p.setPen(QPen(QColor(30, 80, 160), 1));
        p.setBrush(QColor(170, 210, 250));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        // A narrower ellipse inside the circle is the meridian, and the three lines are the
        // equator and two parallels.
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
        p.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
    });
    list.Images << Blank(); // 7: not used
    // 8: print
    list.Images << Draw([&](QPainter &p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        // Paper in, printer body, then paper out over the body's lower edge.
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(150, 150, 160));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
    });
    // 9: explore (a folder)
    list.Images << Draw([&](QPainter &p) {
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 80));
        // The tab above the folder body overlaps it by one pixel row.
        p.drawRect(QRectF(1.5, 3.5, 6, 3));
        p.drawRect(QRectF(1.5, 5.5, 13, 8));
    });
    list.Images << Document(QColor(200, 30, 30), QStringLiteral("PDF")); // 10
    list.Images << Document(QColor(40, 90, 180), QStringLiteral("DOC")); // 11
    list.Images << Document(QColor(30, 130, 60), QStringLiteral("XLS")); // 12
    list.Images << Blank();                                              // 13: not used
    list.Images << Document(QColor(120, 60, 160), QStringLiteral("LQ")); // 14: the reader's document
    // 15: flash
    list.Images << Draw([&](QPainter &p) {
        p.setPen(QPen(QColor(170, 90, 0), 1));
        p.setBrush(QColor(255, 190, 30));
        // A lightning bolt with six corners, outlined in dark orange.
        p.drawPolygon(QPolygonF({QPointF(9, 1), QPointF(3, 9), QPointF(7.5, 9), QPointF(6, 15), QPointF(13, 6), QPointF(8.5, 6)}));
    });
    // 16: exit
    list.Images << Draw([&](QPainter &p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(190, 140, 90));
        // A door with a red arrow pointing out of it to the right.
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawLine(QPointF(7, 8), QPointF(14, 8));
        p.drawLine(QPointF(11.5, 5.5), QPointF(14, 8));
        p.drawLine(QPointF(11.5, 10.5), QPointF(14, 8));
    });
    // 17: movie (a clapper board)
    list.Images << Draw([&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(1.5, 6, 13, 8.5));
        p.setBrush(QColor(230, 230, 230));
        // The clapper is a slanted stick above the board, with two dark stripes across it.
        p.drawPolygon(QPolygonF({QPointF(1.5, 3), QPointF(13.5, 1), QPointF(14, 4), QPointF(2, 6)}));
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.drawLine(QPointF(5, 2.5), QPointF(6, 5.5));
        p.drawLine(QPointF(9, 1.8), QPointF(10, 4.8));
    });
    return list;
}
