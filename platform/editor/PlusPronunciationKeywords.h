#pragma once
// Fills the editor's keyword list from a pronunciation dictionary: entry i becomes the keyword
// of context baseContext + i; whole words only, unless the word's last character (its low 8
// bits) is a word separator; case-sensitive when the entry matches case. An entry with an
// empty word adds nothing but keeps its number.

#include "editor/PlusHighlight.h"

template <class Dictionary>
void PlusFillPronunciationKeywords(TPlusKeywordList &keywords, const Dictionary &dict,
                                   const TPlusSeparators &separators, quint8 fontStyle,
                                   int baseContext = 0x4000)
{
    keywords.BeginUpdate();
    keywords.Clear();
    for (int i = 0; i < dict.Count(); ++i) {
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
