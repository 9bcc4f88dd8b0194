#pragma once
// 8-bit text files (ini files, click phrases, plain documents): read as UTF-8 when the bytes are
// valid UTF-8 (a leading UTF-8 byte-order mark is dropped), otherwise as Windows-1252, the code
// page such files come from. Written as UTF-8. Decoding the encoded form of any text gives the
// same text back.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace LqText {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF, no cut sequence).
bool IsValidUtf8(const char *data, qsizetype size);
inline bool IsValidUtf8(const QByteArray &bytes) { return IsValidUtf8(bytes.constData(), bytes.size()); }

// Windows-1252 byte to character. The five bytes the code page leaves undefined map to the C1
// control of the same value, so every byte has a character and back.
char16_t Cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a character, or -1 when the code page has none.
int UnicodeToCp1252(char16_t ch);

QString DecodeCp1252(const QByteArray &bytes);
// Characters outside the code page become '?'.
QByteArray EncodeCp1252(const QString &text);

// The text of an 8-bit file's bytes (see above).
QString Decode8Bit(const QByteArray &bytes);
// The same, decided line by line (CR and LF end a line and are kept): for files that people
// edit by hand, where one line typed in the 8-bit code page must not change how the other lines
// read. A leading UTF-8 byte-order mark is dropped.
QString Decode8BitLines(const QByteArray &bytes);
// The bytes written for a text: UTF-8; a text that itself begins with U+FEFF gets a byte-order
// mark in front so that reading it back keeps that character.
QByteArray Encode8Bit(const QString &text);

// Splits text into lines: CR LF, CR or LF ends a line; a final line end adds no empty line.
QStringList SplitLines(const QString &text);

} // namespace LqText
