// fuzz-sources: language/LQNPLangDictionary.cpp platform/text/TextCodec8.cpp
// fuzz-includes: language platform/text platform/speech
// fuzz-qt: Core Gui
//
// The pronunciation dictionary loader on arbitrary bytes: never crashes, and whatever it reads
// in full is written and read back unchanged.
#include "language/LQNPLang.h"

#include <QBuffer>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TLQDictionary d;
    try {
        d.LoadFromStream(in);
    } catch (const ELQDictException &) {
        // damaged: the complete entries stay
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    d.SaveToStream(out);
    QByteArray written = out.data();
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    TLQDictionary back;
    back.LoadFromStream(again); // a stream of our own writing always loads
    if (back.Count() != d.Count())
        std::abort();
    for (int i = 0; i < d.Count(); ++i)
        if (back.GetWord(i) != d.GetWord(i) || back.GetPronunciation(i) != d.GetPronunciation(i)
            || back.GetMatchCase(i) != d.GetMatchCase(i))
            std::abort();
    return 0;
}
