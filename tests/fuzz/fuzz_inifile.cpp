// fuzz-sources: platform/text/LqIniFile.cpp platform/text/TextCodec8.cpp platform/text/RegularFile.cpp platform/text/WholeFile.cpp
// fuzz-includes: platform/text
// fuzz-qt: Core
//
// The ini reader on arbitrary bytes: never crashes; what it writes reads back to the same
// content and, as a file, writes back byte for byte; a written value never creates keys or
// sections.
#include "text/LqIniFile.h"
#include "text/TextCodec8.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = LqText::Decode8Bit(bytes);
    if (LqText::Decode8Bit(LqText::Encode8Bit(text)) != text)
        std::abort();

    TLqIniFile ini;
    ini.SetText(LqText::Decode8BitLines(bytes));
    const QStringList sections = ini.ReadSections();
    for (const QString &s : sections) {
        for (const QString &k : ini.ReadSection(s)) {
            (void)ini.ReadInteger(s, k, 0);
            (void)ini.ReadBool(s, k, false);
            (void)ini.ReadString(s, k, QString());
        }
    }
    const QString written = ini.Text();
    TLqIniFile back;
    back.SetText(written);
    if (back.Text() != written || back.ReadSections() != sections)
        std::abort();
    const QByteArray file = LqText::Encode8Bit(written);
    TLqIniFile reread;
    reread.SetText(LqText::Decode8BitLines(file));
    if (LqText::Encode8Bit(reread.Text()) != file)
        std::abort();

    // The input itself as a value: one key more, nothing else.
    const QString section = sections.isEmpty() ? QStringLiteral("S") : sections.first();
    const qsizetype keysBefore = back.ReadSection(section).size();
    back.WriteString(section, QStringLiteral("FuzzKey"), text);
    TLqIniFile third;
    third.SetText(LqText::Decode8BitLines(LqText::Encode8Bit(back.Text())));
    const qsizetype expectedSections = sections.isEmpty() ? 1 : sections.size();
    if (third.ReadSections().size() != expectedSections)
        std::abort();
    if (third.ReadSection(section).size() != keysBefore + (ini.ValueExists(section, QStringLiteral("FuzzKey")) ? 0 : 1))
        std::abort();
    return 0;
}
