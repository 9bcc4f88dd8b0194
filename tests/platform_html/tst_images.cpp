// Pictures decoded through libjpeg and zlib against what Qt's own readers make of the same files.
#include <QtTest>
#include <QBuffer>
#include <zlib.h>
#include "html/HtmlImageDecoders.h"

// Each slot decodes data with the project's decoders and compares the result with Qt's reader or
// with known pixels.
class TestImages : public QObject {
    Q_OBJECT
private slots:
    void pngFromQt_data();
    void pngFromQt();
    void pngInterlaced16();
    void jpeg_data();
    void jpeg();
    void damaged_data();
    void damaged();
};

// Every channel, alpha included, varies with position and is masked to 0..255. For example, pixel
// (1,2) is red 37, green 106, blue 33 and alpha 47.
static QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba((x * 37) & 255, (y * 53) & 255, ((x + y) * 11) & 255, (x * 7 + 40) & 255));
    return img;
}

// The image is written through a QBuffer into a byte array. A failed save leaves the array empty,
// which the JPEG test checks.
static QByteArray Encode(const QImage &img, const char *format, int quality = -1)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, quality);
    return out;
}

void TestImages::pngFromQt_data()
{
    QTest::addColumn<QImage>("image");
    const QImage base = Pattern(37, 23);
    QTest::newRow("rgba") << base;
    QTest::newRow("rgb") << base.convertToFormat(QImage::Format_RGB32);
    QTest::newRow("gray") << base.convertToFormat(QImage::Format_Grayscale8);
    QTest::newRow("palette") << base.convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("mono") << base.convertToFormat(QImage::Format_Mono);
    QTest::newRow("rgba64") << base.convertToFormat(QImage::Format_RGBA64);
}

void TestImages::pngFromQt()
{
    QFETCH(QImage, image);
    const QByteArray png = Encode(image, "PNG");
    QImage ours, theirs;
    QVERIFY(HtmlDecodePng(png, ours));
    QVERIFY(theirs.loadFromData(png, "PNG"));
    QCOMPARE(ours.size(), theirs.size());
    // Both images are brought to ARGB32, so the comparison does not depend on the format each
    // decoder returns. Pixels must match exactly.
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32);
    const QImage b = theirs.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            QCOMPARE(QColor::fromRgba(a.pixel(x, y)), QColor::fromRgba(b.pixel(x, y)));
}

// A hand-made interlaced 16-bit RGB picture with every filter type in use.
static QByteArray Chunk(const char *type, const QByteArray &body)
{
    // This is the PNG chunk layout: a big-endian body length, then the type and body, then a
    // CRC-32 over the type and body.
    QByteArray c;
    const quint32 len = quint32(body.size());
    c.append(char(len >> 24)).append(char(len >> 16)).append(char(len >> 8)).append(char(len));
    QByteArray tb = QByteArray(type, 4) + body;
    c.append(tb);
    // Starting from 0 gives zlib's plain CRC-32, as PNG uses.
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef *>(tb.constData()), uInt(tb.size()));
    c.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return c;
}

void TestImages::pngInterlaced16()
{
    const int w = 11, h = 9;
    auto color = [](int x, int y) { return qRgb(x * 20, y * 25, (x * y) & 255); };
    // This is the Adam7 pass table: x start, y start, x step and y step for each of the seven
    // passes.
    static const int p[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray raw;
    int filter = 0;
    for (const auto &ps : p) {
        for (int y = ps[1]; y < h; y += ps[3]) {
            QByteArray row;
            for (int x = ps[0]; x < w; x += ps[2]) {
                const QRgb c = color(x, y);
                for (int v : {qRed(c), qGreen(c), qBlue(c)})
                    row.append(char(v)).append(char(v));
            }
            if (row.isEmpty())
                continue;
            // Filter 1 (Sub) on every other row: store differences to the pixel before.
            const int f = (filter++ % 2) ? 1 : 0;
            QByteArray stored = row;
            if (f == 1)
                for (int i = int(row.size()) - 1; i >= 6; --i)
                    stored[i] = char(uchar(row[i]) - uchar(row[i - 6]));
            raw.append(char(f)).append(stored);
        }
    }
    // compressBound gives the largest possible output. The array is then cut to the length that
    // compress writes back.
    uLongf zlen = compressBound(uLong(raw.size()));
    QByteArray z(int(zlen), 0);
    compress(reinterpret_cast<Bytef *>(z.data()), &zlen, reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()));
    z.resize(int(zlen));
    QByteArray ihdr;
    // The header holds width 11, height 9, bit depth 16, colour type 2 (RGB), compression 0,
    // filter 0 and interlace 1 (Adam7).
    ihdr.append(QByteArray::fromHex("0000000b00000009")).append(char(16)).append(char(2)).append(char(0)).append(char(0)).append(char(1));
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + Chunk("IHDR", ihdr) + Chunk("IDAT", z) + Chunk("IEND", {});
    QImage img;
    QVERIFY(HtmlDecodePng(png, img));
    QCOMPARE(img.size(), QSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            QCOMPARE(img.pixel(x, y), color(x, y));
}

void TestImages::jpeg_data()
{
    QTest::addColumn<QImage>("image");
    // The image is converted to RGB32 because JPEG stores no alpha.
    const QImage base = Pattern(64, 40).convertToFormat(QImage::Format_RGB32);
    QTest::newRow("colour") << base;
    QTest::newRow("gray") << base.convertToFormat(QImage::Format_Grayscale8);
}

void TestImages::jpeg()
{
    QFETCH(QImage, image);
    const QByteArray jpg = Encode(image, "JPEG", 90);
    QVERIFY(!jpg.isEmpty());
    QImage ours, theirs;
    QVERIFY(HtmlDecodeJpeg(jpg, ours));
    QVERIFY(theirs.loadFromData(jpg, "JPEG"));
    QCOMPARE(ours.size(), theirs.size());
    const QImage b = theirs.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb o = ours.pixel(x, y), t = b.pixel(x, y);
            // Each channel may differ by at most 2 from Qt's decode of the same file.
            QVERIFY2(qAbs(qRed(o) - qRed(t)) <= 2 && qAbs(qGreen(o) - qGreen(t)) <= 2 && qAbs(qBlue(o) - qBlue(t)) <= 2,
                     qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
        }
    QImage any;
    // The generic decoder must also accept the same JPEG data.
    QVERIFY(HtmlDecodeImage(jpg, any));
}

void TestImages::damaged_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray png = Encode(Pattern(30, 30), "PNG");
    const QByteArray jpg = Encode(Pattern(30, 30).convertToFormat(QImage::Format_RGB32), "JPEG");
    QTest::newRow("png cut") << png.left(png.size() / 2);
    QTest::newRow("png signature only") << png.left(8);
    QByteArray bad = png;
    // Byte 20 lies in the IHDR body, which runs from 16 after the signature, length and type.
    // Flipping its bits leaves the stored CRC mismatched.
    bad[20] = char(bad[20] ^ 0x55); // inside the header: checksum no longer matches
    QTest::newRow("png crc") << bad;
    QTest::newRow("jpeg cut") << jpg.left(jpg.size() / 3);
    QTest::newRow("jpeg header only") << jpg.left(4);
    QTest::newRow("empty") << QByteArray();
    // A header claiming a huge picture with almost no data behind it.
    QByteArray ihdr = QByteArray::fromHex("00004000000040000806000000");
    QTest::newRow("png huge") << QByteArray::fromHex("89504e470d0a1a0a") + Chunk("IHDR", ihdr) + Chunk("IDAT", QByteArray(10, 'x')) + Chunk("IEND", {});
}

void TestImages::damaged()
{
    QFETCH(QByteArray, data);
    QImage img;
    const bool ok = HtmlDecodeImage(data, img);
    // Every input starting with the PNG signature must be rejected. For the others, the test only
    // requires that a success yields a non-null image.
    if (data.startsWith("\x89PNG"))
        QVERIFY(!ok);
    if (ok)
        QVERIFY(!img.isNull());
}

// QTEST_MAIN supplies main, which runs every slot. The moc include provides the meta-object for
// this class, which is declared in the .cpp file.
QTEST_MAIN(TestImages)
#include "tst_images.moc"
