// fuzz-sources: platform/speech/EspeakText.cpp
// fuzz-includes: platform/speech
// fuzz-qt: Core
// fuzz-flags: -Ithird_party/espeak-ng/src/include
// fuzz-c-sources: @third_party/espeak-ng.sources
// fuzz-c-includes: third_party/espeak-ng-config third_party/espeak-ng/src/include/compat third_party/espeak-ng/src/include third_party/espeak-ng/src/ucd-tools/src/include
// fuzz-c-flags: -fwrapv -w
//
// The vendored espeak-ng on the texts a reader may hand it, through the engine's own calls
// (EspeakText: the text as UTF-8, the voice, the speed and pitch the reader sets, synthesis with
// word events): random and shaped texts (initials before long words, numbers of hundreds of
// digits, Roman numerals, mixed scripts, control characters, lone surrogates), and the rest of
// a text from one of its words at another speed, as a speed change does. Never crashes or hangs.
//
// The data is the build's program folder, ../app/espeak-ng-data beside the fuzz folder, or the
// folder named by LQ_ESPEAK_DATA.
#include "speech/EspeakText.h"

#include <espeak-ng/speak_lib.h>

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char *const Voices[] = {"gmw/en", "gmw/en+f2", "roa/fr", "gmw/de+m3", "roa/es", "zle/ru", "gmq/fo",
                              "sit/cmn", "sem/ar", "inc/hi", "trk/tr", "grk/el", "roa/it", "gmw/nl", "urj/fi",
                              "sem/he", "jpx/ja", "ko", "zls/hr", "gmw/en-US", "urj/hu", "roa/pt", "ira/fa",
                              "cau/ab", "myn/quc", "bnt/sw"};

struct Run {
    long samples = 0;
    int words = 0;
    int wordAt[64] = {}; // code point index (1-based) of the first words reported
};
Run *gRun = nullptr;

int Callback(short *, int count, espeak_EVENT *events)
{
    if (!gRun)
        return 1;
    for (espeak_EVENT *e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e)
        if (e->type == espeakEVENT_WORD && gRun->words < 64)
            gRun->wordAt[gRun->words++] = e->text_position;
    gRun->samples += count > 0 ? count : 0;
    // Like a reset, stops after a few seconds of speech: the text has been read in by then, and
    // the fuzzer stays quick.
    return gRun->samples > 5L * 22050 ? 1 : 0;
}

// Reads bytes from the input as the shapes need them.
struct Input {
    const uint8_t *p;
    size_t n;
    size_t at = 0;
    uint8_t Byte() { return at < n ? p[at++] : 0; }
    unsigned Number(unsigned max) { return max ? unsigned((Byte() << 8) | Byte()) % (max + 1) : 0; }
    bool More() const { return at < n; }
};

const char16_t *const Scripts[] = {
    u"abcxyzéüßñøå",                                  // Latin
    u"абвгджзийклмнопрыэюя",                          // Cyrillic
    u"αβγδεζηθλμξπσω",                                // Greek
    u"ابتثجحخدذرزسشصضطظعغفقكلمنهوي",                  // Arabic
    u"אבגדהוזחטיכלמנסעפצקרשת",                        // Hebrew
    u"अआइईउऊकखगघचछजझटठडढणतथदधनप्ािीु",                  // Devanagari
    u"的一是不了人我在有他这中大来上国",              // CJK
    u"가나다라마바사아자차카타파하",                  // Hangul
    u"กขคงจฉชซญดตถทนบปผพฟมยรลวสหอ",                   // Thai
    u"\u0301\u0308\u0327\u20DD\u200D\uFE0F",          // combining marks, joiners
    u"0123456789.,:;!?-'\"()[]{}#$%&*+/<=>@\\^_`|~ ", // digits and punctuation
};

QString Shaped(Input &in)
{
    QString t;
    switch (in.Byte() % 8) {
    case 0: // the bytes as UTF-8
        t = QString::fromUtf8(reinterpret_cast<const char *>(in.p + in.at), qsizetype(in.n - in.at));
        break;
    case 1: // the bytes as UTF-16: lone surrogates, nulls, anything
        t = QString(reinterpret_cast<const QChar *>(in.p + in.at), qsizetype((in.n - in.at) / 2));
        break;
    case 2: { // initials, then a long unbroken word
        const unsigned initials = 1 + in.Byte() % 4;
        for (unsigned i = 0; i < initials; ++i) {
            t += QChar(u'A' + in.Byte() % 26);
            t += in.Byte() % 3 ? QStringLiteral(".") : QStringLiteral(". ");
        }
        const unsigned length = 100 + in.Number(500);
        const uint8_t kind = in.Byte() % 4;
        for (unsigned i = 0; i < length; ++i) {
            const uint8_t b = in.Byte();
            t += kind == 0 ? QChar(u'x') : kind == 1 ? QChar(u'a' + b % 26)
                                                     : QChar("0123456789abcdef"[b % 16]);
            if (kind == 3 && b > 250)
                t += QChar(u'-');
        }
        t += QStringLiteral(" and the end.");
        break;
    }
    case 3: { // a number of hundreds of digits, grouped or not, perhaps with a fraction
        t = QStringLiteral("It costs ");
        const unsigned digits = 1 + in.Number(400);
        const uint8_t sep = in.Byte() % 5;
        for (unsigned i = 0; i < digits; ++i) {
            t += QChar(u'0' + in.Byte() % 10);
            if (sep && i % 3 == 2 && i + 1 < digits)
                t += QChar(" ,. '"[sep]);
        }
        if (in.Byte() % 2)
            t += QStringLiteral(".") + QString::number(in.Number(60000)) + QStringLiteral("th");
        t += QStringLiteral(" euros.");
        break;
    }
    case 4: { // Roman numerals, alone and after names
        const char16_t *const before[] = {u"Chapter ", u"Louis ", u"", u"Part ", u"Henry the "};
        while (in.More() && t.size() < 1000) {
            t += QString::fromUtf16(before[in.Byte() % 5]);
            const unsigned length = 1 + in.Byte() % 40;
            for (unsigned i = 0; i < length; ++i)
                t += QChar("IVXLCDMivxlcdm"[in.Byte() % 14]);
            t += in.Byte() % 2 ? QStringLiteral(". ") : QStringLiteral(" ");
        }
        break;
    }
    case 5: // mixed scripts
        while (in.More() && t.size() < 1000) {
            const char16_t *s = Scripts[in.Byte() % std::size(Scripts)];
            const QString chars = QString::fromUtf16(s);
            const unsigned length = 1 + in.Byte() % 30;
            for (unsigned i = 0; i < length; ++i)
                t += chars[in.Byte() % chars.size()];
            if (in.Byte() % 2)
                t += QChar(u' ');
        }
        break;
    case 6: // control and format characters among words
        while (in.More() && t.size() < 1000) {
            const uint8_t b = in.Byte();
            if (b < 0x40)
                t += QChar(char16_t(b < 0x20 ? b : 0x80 + b % 0x20));
            else if (b < 0x50)
                t += QChar(QString::fromUtf16(u"\u2028\u2029\uFEFF\u200B\u00AD\u202E\uFFFD\uFFFF\u0085\u007F")[b % 10]);
            else
                t += QStringLiteral("word ");
        }
        break;
    default: // abbreviations, punctuation runs and odd spacing
        while (in.More() && t.size() < 1000) {
            const char16_t *const parts[] = {u"Mr.", u"e.g.", u"...", u"!!!", u"?", u" ", u"\n\n", u"\t",
                                             u"U.S.A.", u"No.", u"§", u"%", u"&", u"@", u"http://a.b/c?d=e",
                                             u"x", u"-", u"—", u"'", u"\"", u"(", u")", u"1st", u"2.5"};
            t += QString::fromUtf16(parts[in.Byte() % std::size(parts)]);
        }
        break;
    }
    return t.left(1000);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QByteArray data = qgetenv("LQ_ESPEAK_DATA");
    if (data.isEmpty())
        data = QFile::encodeName(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path()
                                 + QStringLiteral("/../app/espeak-ng-data"));
    if (!QFileInfo(QFile::decodeName(data) + QStringLiteral("/phontab")).isFile()) {
        std::fprintf(stderr, "fuzz_espeak: no espeak-ng data at %s (build the project first)\n", data.constData());
        std::exit(1);
    }
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, data.constData(), espeakINITIALIZE_DONT_EXIT) <= 0)
        std::exit(1);
    espeak_SetSynthCallback(Callback);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    Input in{data, size};
    const char *voice = Voices[in.Byte() % std::size(Voices)];
    // The reader's speeds (words per minute, 80 to 450 for espeak) and pitches (0 to 99).
    const int rate = 80 + int(in.Byte()) * 370 / 255;
    const int pitch = in.Byte() % 100;
    const QString text = Shaped(in);

    std::vector<int> utf16Of;
    Run run;
    gRun = &run;
    EspeakText::Synthesise(voice, rate, pitch, EspeakText::ToUtf8(text, utf16Of));
    // A speed change: the rest of the text again, from one of its words, at another speed.
    if (run.words > 0) {
        const int cp = run.wordAt[(data[0] ^ data[size - 1]) % run.words] - 1;
        if (cp >= 0 && size_t(cp) < utf16Of.size()) {
            const QString rest = text.mid(utf16Of[size_t(cp)]);
            Run again;
            gRun = &again;
            EspeakText::Synthesise(voice, 530 - rate, pitch, EspeakText::ToUtf8(rest, utf16Of));
        }
    }
    gRun = nullptr;
    return 0;
}
