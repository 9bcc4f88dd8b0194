/*
 * Turns a QString into the UTF-8 handed to espeak-ng and runs one synthesis with it. ToUtf8 first
 * asks SplitSeparators which separators sit inside over-long digit runs. It then encodes each code
 * point by hand and records the UTF-16 index each one came from, so code-point positions reported
 * by espeak map back into the caller's text. Synthesise keeps the last selected voice in a static
 * and reselects only when the name changes.
 */
#include "speech/EspeakText.h"

#include <espeak-ng/speak_lib.h>

namespace {

// The marks that may join digit groups: comma, period, apostrophe, any whitespace and two further
// code points.
bool IsGroupSeparator(QChar c)
{
    return c == u',' || c == u'.' || c == u'\'' || c.isSpace() || c == QChar(0x066B) || c == QChar(0x066C);
}

// The separators of every run of more than MaxDigitGroups digit groups joined by single
// separators (1,234,567,...).
std::vector<bool> SplitSeparators(const QString &text)
{
    std::vector<bool> split(size_t(text.size()), false);
    const int n = int(text.size());
    // Each run starts at a digit. j walks over the groups, and a separator counts only when a
    // digit follows it directly, so "1,,2" and "1, 2" end the run there. Example: "12 34" gives 2
    // groups and seps {2}, below the limit, so nothing is split; i then resumes at j.
    for (int i = 0; i < n;) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        int j = i, groups = 0;
        std::vector<int> seps;
        for (;;) {
            while (j < n && text[j].isDigit())
                ++j;
            ++groups;
            if (j + 1 < n && IsGroupSeparator(text[j]) && text[j + 1].isDigit()) {
                seps.push_back(j++);
                continue;
            }
            break;
        }
        if (groups > EspeakText::MaxDigitGroups)
            for (int sep : seps)
                split[size_t(sep)] = true;
        i = j;
    }
    return split;
}

} // namespace

namespace EspeakText {

QByteArray ToUtf8(const QString &text, std::vector<int> &utf16Of)
{
    const std::vector<bool> split = SplitSeparators(text);
    QByteArray utf8;
    utf8.reserve(text.size() * 3 / 2 + 1);
    utf16Of.clear();
    utf16Of.reserve(size_t(text.size()));
    for (int i = 0; i < text.size();) {
        char32_t cp = text[i].unicode();
        int units = 1;
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        } else if (QChar::isSurrogate(cp) || cp == 0) {
            cp = ' ';
        } else if (split[size_t(i)]) {
            // Two blanks end a number in every language, also where one blank groups thousands.
            utf8 += ' ';
            // The extra blank gets its own entry pointing at the separator, so utf16Of keeps
            // exactly one entry per code point written.
            utf16Of.push_back(i);
            cp = ' ';
        }
        utf16Of.push_back(i);
        // Standard UTF-8 by code point range (1 to 4 bytes), e.g. U+00E9 gives 0xC3 0xA9.
        if (cp < 0x80) {
            utf8 += char(cp);
        } else if (cp < 0x800) {
            utf8 += char(0xC0 | (cp >> 6));
            utf8 += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            utf8 += char(0xE0 | (cp >> 12));
            utf8 += char(0x80 | ((cp >> 6) & 0x3F));
            utf8 += char(0x80 | (cp & 0x3F));
        } else {
            utf8 += char(0xF0 | (cp >> 18));
            utf8 += char(0x80 | ((cp >> 12) & 0x3F));
            utf8 += char(0x80 | ((cp >> 6) & 0x3F));
            utf8 += char(0x80 | (cp & 0x3F));
        }
        i += units;
    }
    return utf8;
}

bool Synthesise(const QByteArray &voice, int rate, int pitch, const QByteArray &utf8)
{
    // Persists across calls; it only matches espeak's real state because every call comes from the
    // one espeak thread.
    static QByteArray selected; // the voice selected in espeak now
    bool ok = true;
    if (voice != selected) {
        if (espeak_SetVoiceByName(voice.constData()) == EE_OK)
            selected = voice;
        else
            ok = false; // speaks with the voice selected before
    }
    // Rate and pitch are set on every call, so each synthesis uses the caller's values whatever an
    // earlier call left.
    espeak_SetParameter(espeakRATE, rate, 0);
    espeak_SetParameter(espeakPITCH, pitch, 0);
    // The size passed includes QByteArray's terminating null; position 0 with POS_CHARACTER starts
    // at the first character.
    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakENDPAUSE,
                 nullptr, nullptr);
    return ok;
}

} // namespace EspeakText
