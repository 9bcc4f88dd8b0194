// Draws the voices' face pictures shipped in data/Language: simple friendly faces, one per voice,
// written as JPEG. Built and run by make-faces.sh; the pictures are committed, this is how they
// were made.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// One face: the output file name, the hair style, the fill colours and two optional features.
struct Face {
    const char *file;
    bool longHair;
    QColor background, skin, hair, eyes, shirt;
    bool glasses;
    bool beard;
};

// Paints one 120 by 150 face in order from back to front, so each later shape covers the earlier
// ones, then saves it in folder as JPEG.
void draw(const Face &f, const QString &folder)
{
    const int w = 120, h = 150;
    // RGB32 has no alpha channel, which JPEG cannot store; the gradient below covers every pixel.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Background: a soft vertical gradient.
    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0, f.background.lighter(135));
    bg.setColorAt(1, f.background);
    p.fillRect(img.rect(), bg);

    // Long hair behind the head.
    if (f.longHair) {
        p.setPen(Qt::NoPen);
        p.setBrush(f.hair);
        QPainterPath back;
        // Drawn before the head and shoulders, so only the parts outside them show, around the
        // sides of the face.
        back.addRoundedRect(QRectF(22, 30, 76, 98), 30, 30);
        p.drawPath(back);
    }

    // Shoulders and shirt.
    p.setPen(Qt::NoPen);
    p.setBrush(f.shirt);
    // This ellipse reaches to y 188, below the 150-pixel image, so only its upper half shows, as
    // shoulders.
    p.drawEllipse(QRectF(10, 118, 100, 70));
    p.setBrush(f.skin.darker(108));
    // The neck, slightly darker than the face, is drawn before the head, which covers its top.
    p.drawRect(QRectF(50, 100, 20, 22));

    // Head and ears.
    p.setBrush(f.skin);
    // The ears come before the head (x 30 to 90), so the head hides their inner parts.
    p.drawEllipse(QRectF(24, 62, 10, 18));
    p.drawEllipse(QRectF(86, 62, 10, 18));
    p.drawEllipse(QRectF(30, 28, 60, 78));

    // Hair on top.
    p.setBrush(f.hair);
    QPainterPath top;
    // The first curve goes over the head and the next two come back lower, closing a cap whose
    // lower edge forms the hairline.
    if (f.longHair) {
        top.moveTo(28, 70);
        top.cubicTo(22, 12, 98, 12, 92, 70);
        top.cubicTo(86, 44, 60, 40, 46, 46);
        top.cubicTo(38, 50, 32, 58, 28, 70);
    } else {
        top.moveTo(30, 58);
        top.cubicTo(27, 14, 93, 14, 90, 58);
        top.cubicTo(84, 40, 70, 38, 60, 42);
        top.cubicTo(48, 38, 36, 42, 30, 58);
    }
    p.drawPath(top);

    if (f.beard) {
        // Still drawn with the hair brush and no pen, which were set above.
        QPainterPath beard;
        beard.moveTo(34, 76);
        beard.cubicTo(36, 112, 84, 112, 86, 76);
        beard.cubicTo(78, 94, 42, 94, 34, 76);
        p.drawPath(beard);
    }

    // Eyes with a highlight.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(42, 58, 14, 10));
    p.drawEllipse(QRectF(64, 58, 14, 10));
    p.setBrush(f.eyes);
    p.drawEllipse(QRectF(46, 59, 7, 8));
    p.drawEllipse(QRectF(68, 59, 7, 8));
    p.setBrush(Qt::white);
    // Small white dots on the pupils as light reflections.
    p.drawEllipse(QRectF(49, 60, 2.5, 2.5));
    p.drawEllipse(QRectF(71, 60, 2.5, 2.5));

    // Eyebrows.
    QPen brow(f.hair.darker(120), 2.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(brow);
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: starting at 30° with a span of 120° keeps the
    // upper part of the ellipse.
    p.drawArc(QRectF(41, 51, 16, 8), 30 * 16, 120 * 16);
    p.drawArc(QRectF(63, 51, 16, 8), 30 * 16, 120 * 16);

    if (f.glasses) {
        // The brush is still NoBrush, so the lenses are outlines only.
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawEllipse(QRectF(39, 54, 20, 17));
        p.drawEllipse(QRectF(61, 54, 20, 17));
        p.drawLine(QPointF(59, 62), QPointF(61, 62));
    }

    // Nose, cheeks and smile.
    p.setPen(QPen(f.skin.darker(135), 2, Qt::SolidLine, Qt::RoundCap));
    // Starting at 200° with a span of 140° draws the lower part of the ellipse, a curve that opens
    // upward.
    p.drawArc(QRectF(55, 66, 10, 14), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    // Alpha 70 makes the cheeks a light tint over the skin.
    QColor blush(240, 120, 120, 70);
    p.setBrush(blush);
    p.drawEllipse(QRectF(38, 76, 12, 8));
    p.drawEllipse(QRectF(70, 76, 12, 8));
    p.setPen(QPen(QColor(150, 50, 50), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(46, 74, 28, 18), 200 * 16, 140 * 16);
    // Painting is ended so that the image is complete before it is saved.
    p.end();

    const QString path = folder + QLatin1Char('/') + QLatin1String(f.file);
    // A failed write is reported on stderr; the other faces are still drawn.
    if (!img.save(path, "JPEG", 90))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication exists before any painting is done.
    QGuiApplication app(argc, argv);
    // The output folder is the first argument, else the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Fields in Face order: file, long hair, background, skin, hair, eyes, shirt, glasses, beard.
    const Face faces[] = {
        {"English-male.jpg", false, QColor(120, 160, 210), QColor(245, 205, 170), QColor(110, 70, 40), QColor(60, 100, 160), QColor(40, 70, 130), false, false},
        {"English-female.jpg", true, QColor(200, 150, 190), QColor(250, 215, 185), QColor(225, 180, 90), QColor(70, 130, 90), QColor(160, 40, 80), false, false},
        {"French-male.jpg", false, QColor(110, 170, 160), QColor(225, 185, 150), QColor(40, 30, 25), QColor(90, 60, 30), QColor(30, 50, 90), true, true},
        {"French-female.jpg", true, QColor(230, 180, 120), QColor(240, 200, 165), QColor(60, 35, 25), QColor(80, 50, 30), QColor(40, 110, 150), false, false},
        {"German-male.jpg", false, QColor(170, 190, 120), QColor(250, 210, 180), QColor(200, 160, 90), QColor(50, 110, 170), QColor(90, 90, 90), false, false},
        {"German-female.jpg", true, QColor(150, 140, 210), QColor(245, 210, 190), QColor(150, 60, 30), QColor(60, 120, 60), QColor(200, 120, 40), true, false},
        {"Spanish-male.jpg", false, QColor(220, 150, 110), QColor(200, 150, 110), QColor(30, 25, 20), QColor(60, 40, 20), QColor(180, 40, 40), false, true},
        {"Spanish-female.jpg", true, QColor(120, 190, 200), QColor(215, 165, 125), QColor(25, 20, 20), QColor(70, 45, 25), QColor(230, 180, 40), false, false},
    };
    for (const Face &f : faces)
        draw(f, folder);
    return 0;
}
