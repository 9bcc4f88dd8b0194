/*
 * Turns the bytes of 8-bit text files into QString and back. A UTF-8 validity check decides, for
 * the whole buffer (Decode8Bit) or for each line (Decode8BitLines), whether bytes are decoded as
 * UTF-8 or byte by byte as Windows-1252. Both code-page directions share one 32-entry table for
 * 0x80..0x9F; every other byte is its own code point. Writing always produces UTF-8 through
 * Encode8Bit, and SplitLines cuts decoded text into lines.
 */
#include "text/TextCodec8.h"

#include <QStringDecoder>

namespace LqText {

namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes (81, 8D, 8F, 90, 9D) keep their C1 value.
constexpr char16_t kCp1252High[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace

// The lead byte's high bits give the sequence length, and the payload bits of the continuation
// bytes are shifted in. For example, C3 A9 gives extra 1 and cp 3, then (3 << 6) | 0x29 = 0xE9,
// which is at least 0x80, so it is accepted and i advances by 2.
bool IsValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t min;
        // Continuation bytes (80..BF) and F8..FF match none of the lead patterns and fall to the
        // final else.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // Fewer than extra bytes remain after the lead byte. With size 2, i 1 and extra 1, 1 <= 1
        // fails the check.
        if (size - i <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // min rejects overlong forms; for example, C0 80 decodes to 0, which is below 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

char16_t Cp1252ToUnicode(unsigned char byte)
{
    // Only 0x80..0x9F differ from Latin-1; every other byte keeps its value as its code point.
    if (byte >= 0x80 && byte < 0xA0)
        return kCp1252High[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(char16_t ch)
{
    // The reverse lookup is a linear search of the same table, so the five C1 values kept there
    // map back to their own bytes, while other C1 characters return -1.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == ch)
            return 0x80 + i;
    return -1;
}

QString DecodeCp1252(const QByteArray &bytes)
{
    // Exactly one character per byte, so the string can be sized once and filled.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(Cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray EncodeCp1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = UnicodeToCp1252(text[i].unicode());
        out[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

QString Decode8Bit(const QByteArray &bytes)
{
    if (IsValidUtf8(bytes)) {
        // One byte-order mark is dropped; QString::fromUtf8 would drop a second one too, and a
        // text that starts with U+FEFF would lose it on the way back.
        const qsizetype skip = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(bytes).sliced(skip));
    }
    return DecodeCp1252(bytes);
}

QString Decode8BitLines(const QByteArray &bytes)
{
    // Line-end bytes never occur inside a UTF-8 sequence, so each line can be judged alone.
    QByteArrayView rest(bytes);
    // Only a mark at the start of the whole buffer is dropped; a fresh decoder per line with
    // ConvertInitialBom keeps a U+FEFF that begins a later line.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QString out;
    out.reserve(rest.size());
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\r' && rest[end] != '\n')
            ++end;
        const QByteArrayView line = rest.first(end);
        if (IsValidUtf8(line.data(), line.size())) {
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
            out += utf8.decode(line);
        } else {
            out += DecodeCp1252(line.toByteArray());
        }
        qsizetype next = end;
        // Line-end bytes are ASCII, so they are copied as characters unchanged; a run such as
        // "\r\n\n" is copied whole, and the empty line between its bytes decodes to nothing.
        while (next < rest.size() && (rest[next] == '\r' || rest[next] == '\n'))
            out += QLatin1Char(rest[next++]);
        rest = rest.sliced(next);
    }
    return out;
}

QByteArray Encode8Bit(const QString &text)
{
    QByteArray out = text.toUtf8();
    if (text.startsWith(QChar(0xFEFF)))
        out.prepend("\xEF\xBB\xBF");
    return out;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // CR LF counts as one line end. "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "" and
        // "b".
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Only text after the last line end is added, so an empty text gives an empty list.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace LqText
