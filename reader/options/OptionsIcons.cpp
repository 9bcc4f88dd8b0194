/*
 * Draws the option pages' icons in code instead of loading picture files. Icon picks a drawing
 * routine by index and scales the painter so that each routine draws on a 32 by 32 grid,
 * antialiased, on a transparent square of the size asked for. The routines keep no state, and each
 * one sets its own pen and brush before drawing.
 */
#include "reader/options/OptionsIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Every icon is drawn on a 32 x 32 grid and scaled to the size asked for.

void drawGlobe(QPainter &p)
{
    QRadialGradient sea(QPointF(12, 11), 20);
    sea.setColorAt(0, QColor(120, 190, 250));
    sea.setColorAt(1, QColor(25, 95, 190));
    p.setPen(QPen(QColor(15, 60, 130), 1.6));
    p.setBrush(sea);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 245, 255), 1.3));
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
    p.drawLine(QPointF(3.5, 16), QPointF(28.5, 16));
    // Qt counts arc angles in sixteenths of a degree. The arc from 200 to 340 degrees is the lower
    // half of an ellipse lying mostly above the globe, and the arc from 20 to 160 degrees is the
    // upper half of one below it, so both parallels bow toward the equator.
    p.drawArc(QRectF(5, -2, 22, 14), 200 * 16, 140 * 16);
    p.drawArc(QRectF(5, 20, 22, 14), 20 * 16, 140 * 16);
}

void drawFolder(QPainter &p)
{
    p.setPen(QPen(QColor(150, 110, 20), 1.4));
    p.setBrush(QColor(250, 210, 90));
    QPainterPath f;
    f.moveTo(3, 8);
    f.lineTo(12, 8);
    f.lineTo(15, 11);
    f.lineTo(29, 11);
    f.lineTo(29, 27);
    f.lineTo(3, 27);
    f.closeSubpath();
    p.drawPath(f);
}

void drawPage(QPainter &p, bool open)
{
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(QPen(open ? QColor(20, 70, 160) : QColor(90, 90, 90), 1.6));
    p.setBrush(open ? QColor(225, 238, 255) : QColor(Qt::white));
    p.drawPath(page);
    p.setBrush(Qt::NoBrush);
    // The brush is cleared first so that the fold's corner line is not filled.
    p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
    p.setPen(QPen(open ? QColor(40, 110, 220) : QColor(150, 150, 150), 2));
    // The text lines fall at y 13, 17, 21 and 25, and the last one stops at x 18 instead of 23.
    for (int y = 13; y <= 25; y += 4)
        p.drawLine(QPointF(10, y), QPointF(y == 25 ? 18 : 23, y));
}

void drawStartup(QPainter &p)
{
    QLinearGradient g(0, 3, 0, 29);
    g.setColorAt(0, QColor(110, 200, 90));
    g.setColorAt(1, QColor(30, 130, 40));
    p.setPen(QPen(QColor(20, 90, 30), 1.6));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(12, 9), QPointF(23, 16), QPointF(12, 23)}));
}

void drawVoices(QPainter &p)
{
    // A speaker with sound waves.
    p.setPen(QPen(QColor(40, 40, 80), 1.5));
    p.setBrush(QColor(70, 110, 200));
    p.drawPolygon(QPolygonF({QPointF(4, 12), QPointF(10, 12), QPointF(17, 5), QPointF(17, 27), QPointF(10, 20),
                             QPointF(4, 20)}));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const qreal r = 4 + i * 4;
        // The arcs have radius 4, 8 and 12 around the cone's tip at (17, 16). Each sweeps a
        // quarter turn from -45 to 45 degrees, and their alpha falls from 255 to 195 to 135 going
        // outward.
        p.setPen(QPen(QColor(70, 110, 200, 255 - i * 60), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(17 - r, 16 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

void drawPalette(QPainter &p)
{
    QPainterPath pal;
    pal.addEllipse(QRectF(3, 5, 26, 22));
    QPainterPath hole;
    hole.addEllipse(QRectF(18, 17, 6, 5));
    p.setPen(QPen(QColor(120, 85, 40), 1.5));
    p.setBrush(QColor(235, 200, 150));
    // Subtracting the hole leaves it unpainted, so the transparent pixmap shows through it.
    p.drawPath(pal.subtracted(hole));
    const QColor dots[] = {QColor(220, 40, 40), QColor(40, 160, 40), QColor(40, 80, 220), QColor(240, 200, 30)};
    const QPointF at[] = {QPointF(10, 11), QPointF(17, 9.5), QPointF(23.5, 12), QPointF(9, 19)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(at[i], 2.8, 2.8);
    }
}

void drawGear(QPainter &p)
{
    QPainterPath gear;
    const QPointF c(16, 16);
    const int teeth = 8;
    // Sixteen segments of pi/8 each alternate between radius 14 and radius 10.5. Segment 0 spans
    // -11.25 to 11.25 degrees at radius 14, and each lineTo to the next segment's start draws the
    // radial flank.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const qreal r = i % 2 == 0 ? 14 : 10.5;
        const QPointF p0 = c + QPointF(r * qCos(a0), r * qSin(a0));
        const QPointF p1 = c + QPointF(r * qCos(a1), r * qSin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 4.5, 4.5);
    QLinearGradient g(0, 2, 0, 30);
    g.setColorAt(0, QColor(190, 195, 205));
    g.setColorAt(1, QColor(100, 105, 120));
    p.setPen(QPen(QColor(60, 62, 70), 1.3));
    p.setBrush(g);
    p.drawPath(gear.subtracted(hole));
}

} // namespace

namespace LqOptions {

QPixmap Icon(int Index, int Size)
{
    // An index outside 0 to IconCount - 1, or a size of zero or less, gives a null pixmap.
    if (Index < 0 || Index >= IconCount || Size <= 0)
        return QPixmap();
    QPixmap pm(Size, Size);
    // A new pixmap's content is undefined, so it is filled with transparent before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // For example, Size 16 gives a scale of 0.5, so the grid corner (32, 32) lands on (16, 16).
    p.scale(Size / 32.0, Size / 32.0);
    switch (Index) {
    case 0: drawGlobe(p); break;
    case 1: drawFolder(p); break;
    case 2: drawPage(p, false); break;
    case 3: drawStartup(p); break;
    case 4: drawVoices(p); break;
    case 5: drawPage(p, true); break;
    case 6: drawPalette(p); break;
    case 7: drawGear(p); break;
    }
    return pm;
}

} // namespace LqOptions
