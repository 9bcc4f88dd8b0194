#include "reader/TextSearch.h"

#include "editor/PlusDocument.h"

#include <QStringView>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace LqSearch {
namespace {

bool isWordChar(char32_t c)
{
    return c != 0 && (QChar::isLetterOrNumber(c) || QChar::isMark(c));
}

// The code point ending just before index i of v (0 at the start).
char32_t pointBefore(QStringView v, qsizetype i)
{
    if (i <= 0)
        return 0;
    const QChar c = v[i - 1];
    if (c.isLowSurrogate() && i >= 2 && v[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(v[i - 2], c);
    return c.unicode();
}

// The code point starting at index i of v (0 at the end).
char32_t pointAt(QStringView v, qsizetype i)
{
    if (i >= v.size())
        return 0;
    const QChar c = v[i];
    if (c.isHighSurrogate() && i + 1 < v.size() && v[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, v[i + 1]);
    return c.unicode();
}

// A text without line breaks: a find text holding one could never match within a paragraph.
bool searchable(const QString &text)
{
    return !text.isEmpty() && !text.contains(u'\r') && !text.contains(u'\n')
           && !text.contains(QChar(QChar::ParagraphSeparator));
}

// Where the char before a position of the text differs from the document's (Replace All: text
// already replaced in front of it).
struct TBefore {
    int At = -1;
    char32_t Char = 0;
};

TTextHit findDown(const TPlusDocument &doc, int caret, const QString &text, const TFindOptions &o,
                  const TBefore &override = {}, char32_t *beforeHit = nullptr)
{
    const Qt::CaseSensitivity cs = o.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype n = text.size();
    int par = 0, off = 0;
    doc.PosToPar(doc.ClampPos(caret), par, off);
    const int pars = doc.ParCount();
    for (int p = par; p < pars; ++p) {
        int len = 0;
        const QChar *chars = doc.ParChars(p, len);
        const QStringView v(chars, len);
        qsizetype from = p == par ? std::min(off, len) : 0;
        const int start = doc.ParStart(p);
        while (from + n <= len) {
            const qsizetype i = v.indexOf(text, from, cs);
            if (i < 0)
                break;
            const char32_t before = start + i == override.At ? override.Char : pointBefore(v, i);
            if (!o.WholeWord || (!isWordChar(before) && !isWordChar(pointAt(v, i + n)))) {
                if (beforeHit)
                    *beforeHit = before;
                return {start + int(i), start + int(i + n)};
            }
            from = i + 1;
        }
    }
    return {};
}

TTextHit findUp(const TPlusDocument &doc, int caret, const QString &text, const TFindOptions &o)
{
    const Qt::CaseSensitivity cs = o.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype n = text.size();
    int par = 0, off = 0;
    doc.PosToPar(doc.ClampPos(caret), par, off);
    for (int p = par; p >= 0; --p) {
        int len = 0;
        const QChar *chars = doc.ParChars(p, len);
        const QStringView v(chars, len);
        // The last start whose hit still ends at or before the caret.
        qsizetype from = (p == par ? std::min(off, len) : len) - n;
        while (from >= 0) { // a negative start would count from the end
            const qsizetype i = v.lastIndexOf(text, from, cs);
            if (i < 0)
                break;
            if (!o.WholeWord || (!isWordChar(pointBefore(v, i)) && !isWordChar(pointAt(v, i + n)))) {
                const int start = doc.ParStart(p);
                return {start + int(i), start + int(i + n)};
            }
            from = i - 1;
        }
    }
    return {};
}

// The replacement as the document takes it (one line break per paragraph end), and its length
// in model positions.
QString documentText(const QString &text, int *modelLength)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QChar(QChar::ParagraphSeparator), u'\n');
    if (modelLength)
        *modelLength = int(t.size() + t.count(u'\n'));
    return t;
}

} // namespace

TTextHit FindNext(const TPlusDocument &doc, int caret, const QString &text, const TFindOptions &options)
{
    if (!searchable(text))
        return {};
    return options.Down ? findDown(doc, caret, text, options) : findUp(doc, caret, text, options);
}

bool IsHit(const TPlusDocument &doc, int start, int end, const QString &text, const TFindOptions &options)
{
    if (!searchable(text) || start < 0 || end <= start)
        return false;
    // The first hit from its start downward is the range itself when the range is one.
    TFindOptions down = options;
    down.Down = true;
    const TTextHit hit = findDown(doc, start, text, down);
    return hit.Start == start && hit.End == end;
}

int ReplaceAll(TPlusDocument &doc, int caret, const QString &text, const QString &replacement,
               const TFindOptions &options, int *count)
{
    if (count)
        *count = 0;
    if (!searchable(text))
        return caret;
    int replLength = 0;
    const QString repl = documentText(replacement, &replLength);
    const char32_t replLast = repl.isEmpty() ? 0 : pointBefore(repl, repl.size());
    TFindOptions down = options;
    down.Down = true;

    // The hits as the one-by-one replacement would meet them: each search starts after the text
    // inserted for the previous hit, and a hit right behind it sees that text before it.
    std::vector<TTextHit> hits;
    TBefore before;
    int pos = doc.ClampPos(caret);
    for (;;) {
        char32_t charBefore = 0;
        const TTextHit hit = findDown(doc, pos, text, down, before, &charBefore);
        if (!hit)
            break;
        hits.push_back(hit);
        before.At = hit.End;
        before.Char = repl.isEmpty() ? charBefore : replLast;
        pos = hit.End;
    }
    if (hits.empty())
        return caret;

    // Document positions first: the model's map of positions changes with the first edit.
    std::vector<std::pair<int, int>> docRanges;
    docRanges.reserve(hits.size());
    for (const TTextHit &h : hits)
        docRanges.emplace_back(doc.ToDocPos(h.Start), doc.ToDocPos(h.End));
    QTextCursor c(doc.Document());
    c.beginEditBlock();
    for (auto it = docRanges.rbegin(); it != docRanges.rend(); ++it) {
        c.setPosition(it->first);
        c.setPosition(it->second, QTextCursor::KeepAnchor);
        c.insertText(repl);
    }
    c.endEditBlock();

    qint64 shift = 0;
    for (size_t i = 0; i + 1 < hits.size(); ++i)
        shift += replLength - (hits[i].End - hits[i].Start);
    if (count)
        *count = int(hits.size());
    return doc.ClampPos(int(hits.back().Start + shift + replLength));
}

} // namespace LqSearch
