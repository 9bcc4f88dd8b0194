#pragma once
// Fills the editor's keyword list from a pronunciation dictionary: entry i becomes the keyword
// of context baseContext + i; whole words only, unless the word's last character (its low 8
// bits) is a word separator; case-sensitive when the entry matches case. An entry with an
// empty word adds nothing but keeps its number. The editor keeps a context in 16 signed bits:
// an entry whose context would pass 32767 gets no keyword, as its number would wrap onto
// another entry's (or onto a web address's) and the word be read as something else.

#include "editor/PlusHighlight.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// How many entries, from entry 0, can have a keyword of their own.
inline int PlusMaxPronunciationKeywords(int baseContext = 0x4000)
{
    return std::max(0, int(std::numeric_limits<int16_t>::max()) - baseContext + 1);
}

template <class Dictionary>
void PlusFillPronunciationKeywords(TPlusKeywordList &keywords, const Dictionary &dict,
                                   const TPlusSeparators &separators, quint8 fontStyle,
                                   int baseContext = 0x4000)
{
    keywords.BeginUpdate();
    keywords.Clear();
    const int count = std::min(PlusMaxPronunciationKeywords(baseContext), dict.Count());
    for (int i = 0; i < count; ++i) {
        const QString word = dict.GetWord(i);
        if (word.isEmpty())
            continue;
        const QChar low(char16_t(word.back().unicode() & 0xFF));
        int options = separators.Contains(low) ? 0 : kwWholeWordsOnly;
        if (dict.GetMatchCase(i))
            options |= kwCaseSensitive;
        keywords.Add(word, options, QColor(), QColor(), 0, baseContext + i, fontStyle);
    }
    keywords.EndUpdate();
}
