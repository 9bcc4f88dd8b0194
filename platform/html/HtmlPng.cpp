/*
 * Decodes PNG data into an ARGB32 picture, with zlib doing the inflation and the CRCs.
 * HtmlDecodePng walks the chunks, checks each CRC, and gathers the header, palette, transparency
 * and concatenated IDAT data. It then computes the exact size of the filtered scanlines, inflates
 * exactly that much, reverses each row's filter in place and converts the samples to pixels.
 * Interlaced pictures go through the seven Adam7 passes, each filling a grid of the output.
 * HtmlDecodeImage picks this decoder or the JPEG one by signature and leaves other formats to
 * QImageReader.
 */
#include "html/HtmlImageDecoders.h"

#include <QImageReader>
#include <QBuffer>
#include <cstring>
#include <zlib.h>

namespace {

// Reads a big-endian 32-bit value, the byte order of every PNG length, size and CRC.
quint32 Be32(const uchar *p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

struct Header {
    quint32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    // Samples per pixel for each colour type, and 0 for types not listed.
    int Channels() const
    {
        switch (colorType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        }
        return 0;
    }
    // Only the bit depths PNG allows for each colour type pass, and an unknown colour type fails.
    bool Valid() const
    {
        switch (colorType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        }
        return false;
    }
};

// An interlace pass: its first column and row, then the step between columns and between rows.
struct Pass {
    int x0, y0, dx, dy;
};
const Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
const Pass kWhole = {0, 0, 1, 1};

// Columns or rows a pass covers, rounded up. Width 10 with pass {4,0,8,8} gives (10-4+7)/8 = 1
// column, at x 4. A picture no wider than the start column gives 0.
qint64 PassCols(const Pass &p, qint64 w) { return w > p.x0 ? (w - p.x0 + p.dx - 1) / p.dx : 0; }
qint64 PassRows(const Pass &p, qint64 h) { return h > p.y0 ? (h - p.y0 + p.dy - 1) / p.dy : 0; }

// Inflates the whole stream, growing the output only as far as real data arrives, and never
// beyond Limit bytes.
bool Inflate(const QByteArray &In, qint64 Limit, QByteArray &Out)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(In.constData()));
    zs.avail_in = uInt(In.size());
    Out.clear();
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const qint64 have = Out.size();
        if (have >= Limit)
            break;
        // Each step doubles the output, by at least 64 KiB and never past Limit; for Limit 200000
        // the buffer grows to 65536, then 131072, then 200000.
        const qint64 step = std::min<qint64>(Limit - have, std::max<qint64>(65536, have));
        Out.resize(have + step);
        zs.next_out = reinterpret_cast<Bytef *>(Out.data() + have);
        zs.avail_out = uInt(step);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Trimmed to what inflate wrote, so unwritten bytes never count as data.
        Out.resize(have + step - zs.avail_out);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        // Input used up while output room is still free means the stream was cut short.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            break; // data ran out
    }
    inflateEnd(&zs);
    // Succeeds only when exactly Limit bytes came out; a short stream fails, and anything past
    // Limit is never inflated.
    return Out.size() == Limit;
}

// PNG's Paeth predictor picks the neighbour nearest to a + b - c, with ties going to a, then b.
// For a 10, b 20, c 15, p is 15, so c is chosen.
int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Reverses one row's filter in place. bpp is the byte distance to the same sample of the previous
// pixel. A null prev, on the first row of a pass, counts as zeros. Filter codes above 4 fail the
// decode.
bool Unfilter(uchar *row, const uchar *prev, qint64 len, int bpp, int filter)
{
    switch (filter) {
    case 0: return true;
    case 1:
        // The first bpp bytes have no left neighbour and keep their value.
        for (qint64 i = bpp; i < len; ++i)
            row[i] = uchar(row[i] + row[i - bpp]);
        return true;
    case 2:
        if (prev)
            for (qint64 i = 0; i < len; ++i)
                row[i] = uchar(row[i] + prev[i]);
        return true;
    case 3:
        for (qint64 i = 0; i < len; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = prev ? prev[i] : 0;
            row[i] = uchar(row[i] + ((a + b) >> 1));
        }
        return true;
    case 4:
        for (qint64 i = 0; i < len; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = prev ? prev[i] : 0;
            const int c = (prev && i >= bpp) ? prev[i - bpp] : 0;
            row[i] = uchar(row[i] + Paeth(a, b, c));
        }
        return true;
    }
    return false;
}

// Sample number I of a row, scaled to 0..255 (or the raw index for palette pictures).
int Sample(const uchar *row, qint64 i, int depth, bool raw, int *wide = nullptr)
{
    // A 16-bit sample returns its high byte for display, while wide gets the full value for
    // comparing with transparency keys.
    switch (depth) {
    case 16: {
        const int v = (row[2 * i] << 8) | row[2 * i + 1];
        if (wide)
            *wide = v;
        return row[2 * i];
    }
    case 8:
        if (wide)
            *wide = row[i];
        return row[i];
    default: {
        // Samples under 8 bits are packed from the high bit. At depth 2, sample 5 sits at bit 10,
        // which is byte 1 shifted right by 4. A value of 2 scales to 2*255/3 = 170.
        const qint64 bit = i * depth;
        const int v = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
        if (wide)
            *wide = v;
        return raw ? v : v * 255 / ((1 << depth) - 1);
    }
    }
}

} // namespace

bool HtmlDecodePng(const QByteArray &Data, QImage &Image)
{
    static const uchar sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto *p = reinterpret_cast<const uchar *>(Data.constData());
    const qint64 n = Data.size();
    // All eight signature bytes must match before any chunk is read.
    if (n < 8 || std::memcmp(p, sig, 8) != 0)
        return false;
    Header hdr;
    bool haveHeader = false;
    QRgb palette[256];
    int paletteSize = 0;
    bool haveKey = false;
    int keyGray = -1, keyR = -1, keyG = -1, keyB = -1;
    QByteArray idat;
    qint64 pos = 8;
    bool ended = false;
    // Each chunk needs 12 bytes of length, type and CRC besides its body; fewer remaining ends the
    // walk, as IEND does.
    while (pos + 12 <= n && !ended) {
        const quint32 len = Be32(p + pos);
        // The body and CRC must fit in what remains, or the data is refused.
        if (len > quint32(n - pos - 12))
            return false;
        const uchar *type = p + pos + 4;
        const uchar *body = p + pos + 8;
        const quint32 crc = Be32(body + len);
        // The CRC covers the type and the body.
        if (crc32(crc32(0L, Z_NULL, 0), type, len + 4) != crc)
            return false;
        if (!std::memcmp(type, "IHDR", 4)) {
            // The header may appear only once and must be 13 bytes; any chunk before it fails at
            // the next branch.
            if (len != 13 || haveHeader)
                return false;
            hdr.width = Be32(body);
            hdr.height = Be32(body + 4);
            hdr.depth = body[8];
            hdr.colorType = body[9];
            hdr.interlace = body[12];
            // The compression and filter methods must be 0, and interlace 0 or 1.
            if (body[10] != 0 || body[11] != 0 || hdr.interlace > 1 || !hdr.Valid())
                return false;
            if (hdr.width < 1 || hdr.height < 1 || hdr.width > HtmlMaxImageSide || hdr.height > HtmlMaxImageSide
                || qint64(hdr.width) * hdr.height > HtmlMaxImagePixels)
                return false;
            haveHeader = true;
        } else if (!haveHeader) {
            return false;
        } else if (!std::memcmp(type, "PLTE", 4)) {
            // A palette holds 1 to 256 three-byte entries.
            if (len % 3 || len / 3 > 256 || len == 0)
                return false;
            paletteSize = int(len / 3);
            for (int i = 0; i < paletteSize; ++i)
                palette[i] = qRgb(body[3 * i], body[3 * i + 1], body[3 * i + 2]);
        } else if (!std::memcmp(type, "tRNS", 4)) {
            if (hdr.colorType == 3) {
                // Palette alpha applies only to the entries it lists; the rest stay opaque.
                for (quint32 i = 0; i < len && int(i) < paletteSize; ++i)
                    palette[i] = qRgba(qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), body[i]);
            } else if (hdr.colorType == 0 && len >= 2) {
                // Gray and RGB keys keep their full 16-bit values and are matched against the wide
                // sample values.
                haveKey = true;
                keyGray = (body[0] << 8) | body[1];
            } else if (hdr.colorType == 2 && len >= 6) {
                haveKey = true;
                keyR = (body[0] << 8) | body[1];
                keyG = (body[2] << 8) | body[3];
                keyB = (body[4] << 8) | body[5];
            }
        } else if (!std::memcmp(type, "IDAT", 4)) {
            idat.append(reinterpret_cast<const char *>(body), len);
        } else if (!std::memcmp(type, "IEND", 4)) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            return false; // an unknown critical chunk
        }
        pos += 12 + qint64(len);
    }
    // A palette picture cannot be drawn without a palette.
    if (!haveHeader || idat.isEmpty() || (hdr.colorType == 3 && paletteSize == 0))
        return false;

    const int channels = hdr.Channels();
    const int bitsPerPixel = channels * hdr.depth;
    // Bytes per complete pixel, at least 1 for depths under 8.
    const int bpp = std::max(1, bitsPerPixel / 8);
    const qint64 w = hdr.width, h = hdr.height;
    const Pass *passes = hdr.interlace ? kAdam7 : &kWhole;
    const int passCount = hdr.interlace ? 7 : 1;
    qint64 rawSize = 0;
    for (int i = 0; i < passCount; ++i) {
        const qint64 cols = PassCols(passes[i], w), rows = PassRows(passes[i], h);
        // Each row carries one filter byte plus its packed samples, so a 10 by 5 RGB picture at
        // depth 8 needs 5 * (1 + 30) = 155 bytes. A pass with no columns or rows holds no data at
        // all.
        if (cols && rows)
            rawSize += rows * (1 + (cols * bitsPerPixel + 7) / 8);
    }
    QByteArray raw;
    if (!Inflate(idat, rawSize, raw))
        return false;
    // The compressed data is freed before the picture is built.
    idat.clear();

    QImage img(int(w), int(h), QImage::Format_ARGB32);
    if (img.isNull())
        return false;
    img.fill(Qt::transparent);
    auto *data = reinterpret_cast<uchar *>(raw.data());
    qint64 off = 0;
    for (int pi = 0; pi < passCount; ++pi) {
        const Pass &ps = passes[pi];
        const qint64 cols = PassCols(ps, w), rows = PassRows(ps, h);
        if (!cols || !rows)
            continue;
        const qint64 rowBytes = (cols * bitsPerPixel + 7) / 8;
        const uchar *prev = nullptr;
        for (qint64 r = 0; r < rows; ++r) {
            const int filter = data[off];
            uchar *row = data + off + 1;
            // prev points to the previous row of the same pass, already unfiltered in place, so
            // Up, Average and Paeth see reconstructed bytes.
            if (!Unfilter(row, prev, rowBytes, bpp, filter))
                return false;
            // Row r of a pass lands on y0 + r*dy, and its column c on x0 + c*dx.
            auto *out = reinterpret_cast<QRgb *>(img.scanLine(int(ps.y0 + r * ps.dy)));
            for (qint64 c = 0; c < cols; ++c) {
                QRgb px;
                // Index of the pixel's first sample within the row.
                const qint64 s = c * channels;
                int wide0 = 0, wide1 = 0, wide2 = 0;
                switch (hdr.colorType) {
                case 0: {
                    const int g = Sample(row, s, hdr.depth, false, &wide0);
                    px = qRgba(g, g, g, haveKey && wide0 == keyGray ? 0 : 255);
                    break;
                }
                case 2: {
                    const int r8 = Sample(row, s, hdr.depth, false, &wide0);
                    const int g8 = Sample(row, s + 1, hdr.depth, false, &wide1);
                    const int b8 = Sample(row, s + 2, hdr.depth, false, &wide2);
                    const bool key = haveKey && wide0 == keyR && wide1 == keyG && wide2 == keyB;
                    px = qRgba(r8, g8, b8, key ? 0 : 255);
                    break;
                }
                case 3: {
                    const int idx = Sample(row, s, hdr.depth, true);
                    // An index past the palette gives opaque black.
                    px = idx < paletteSize ? palette[idx] : qRgb(0, 0, 0);
                    break;
                }
                case 4: {
                    const int g = Sample(row, s, hdr.depth, false);
                    px = qRgba(g, g, g, Sample(row, s + 1, hdr.depth, false));
                    break;
                }
                // Colour type 6, RGB with alpha, which is the only one left that Valid accepts.
                default:
                    px = qRgba(Sample(row, s, hdr.depth, false), Sample(row, s + 1, hdr.depth, false),
                               Sample(row, s + 2, hdr.depth, false), Sample(row, s + 3, hdr.depth, false));
                }
                out[ps.x0 + c * ps.dx] = px;
            }
            prev = row;
            off += 1 + rowBytes;
        }
    }
    Image = img;
    return true;
}

// JPEG and PNG are recognised by their first bytes. For any other format QImageReader reads the
// size from the header first and refuses a picture over HtmlMaxImagePixels; when the size is
// unknown, the read goes ahead.
bool HtmlDecodeImage(const QByteArray &Data, QImage &Image)
{
    if (Data.startsWith("\xFF\xD8"))
        return HtmlDecodeJpeg(Data, Image);
    if (Data.startsWith("\x89PNG"))
        return HtmlDecodePng(Data, Image);
    QBuffer buf;
    buf.setData(Data);
    QImageReader reader(&buf);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > HtmlMaxImagePixels)
        return false;
    return reader.read(&Image);
}
