/*
 * Turns one paragraph's text into highlighted runs that are sorted by start and never overlap,
 * then turns those runs into change points. PlusHighlightParagraph fills the runs in order of
 * priority: start/stop key pairs first, then web, mail, news and file addresses in the text the
 * pairs leave free, then keywords in the remaining gaps. A run laid earlier is never overwritten.
 * The keyword list builds its lookup index lazily: any change clears FIndexValid, and the next
 * lookup rebuilds it. Changes made between BeginUpdate and EndUpdate notify OnChange only once, at
 * the outermost EndUpdate.
 */
#include "editor/PlusHighlight.h"

#include <algorithm>

void TPlusSeparators::Set(const QString &chars)
{
    FChars = chars;
    // Clears the old set first, so Set replaces the separators rather than adding to them.
    // Characters at 256 or above stay in FChars but set no bit.
    FBits.reset();
    for (QChar c : chars)
        if (c.unicode() < 256)
            FBits.set(c.unicode());
}

// ---------------------------------------------------------------------------------------------
// Keyword list

void TPlusKeywordList::Add(const QString &word, int options, const QColor &fore, const QColor &back,
                           int cursor, int context, quint8 style)
{
    TPlusKeyword kw;
    kw.Word = word;
    kw.Options = options;
    kw.Fore = fore;
    kw.Back = back;
    kw.Cursor = cursor;
    kw.Context = context;
    kw.Style = style;
    Add(kw);
}

void TPlusKeywordList::Add(const TPlusKeyword &kw)
{
    // Empty words are dropped silently; IndexKey reads the first character, so every stored word
    // must have one.
    if (kw.Word.isEmpty())
        return;
    FItems.push_back(kw);
    Changed();
}

void TPlusKeywordList::Clear()
{
    // Clearing an already empty list does not notify.
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

void TPlusKeywordList::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate does nothing. Only the outermost one notifies,
    // and only if something changed during the update.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FPending) {
        FPending = false;
        if (OnChange)
            OnChange();
    }
}

void TPlusKeywordList::Changed()
{
    // The index is invalidated even inside an update, so a lookup made during a batch sees the new
    // words.
    FIndexValid = false;
    if (FUpdateCount > 0) {
        FPending = true;
        return;
    }
    if (OnChange)
        OnChange();
}

// Folds one UTF-16 unit at a time, so a folded word has the same length as its original and can be
// compared character by character.
static inline char16_t Fold(QChar c) { return c.toCaseFolded().unicode(); }

static inline quint32 IndexKey(const QString &folded)
{
    // The first folded character goes in the high 16 bits and the second in the low 16. Example:
    // "if" gives 0x00690066, while a one-character word "x" gives 0x0078FFFF.
    return folded.size() >= 2 ? (quint32(folded[0].unicode()) << 16 | folded[1].unicode())
                              : (quint32(folded[0].unicode()) << 16 | 0xFFFFu);
}

void TPlusKeywordList::BuildIndex() const
{
    if (FIndexValid)
        return;
    FIndex.clear();
    // FFolded runs parallel to FItems: entry i holds the folded form of keyword i.
    FFolded.assign(FItems.size(), QString());
    FHasAnywhere = false;
    for (size_t i = 0; i < FItems.size(); ++i) {
        QString f;
        f.reserve(FItems[i].Word.size());
        for (QChar c : FItems[i].Word)
            f.append(QChar(Fold(c)));
        FFolded[i] = f;
        FIndex[IndexKey(f)].push_back(int(i));
        // Set when any keyword may start inside a word; PlusHighlightParagraph then has to try
        // every position, not just word starts.
        if (!(FItems[i].Options & kwWholeWordsOnly))
            FHasAnywhere = true;
    }
    for (auto it = FIndex.begin(); it != FIndex.end(); ++it)
        // Longest first; of equal length a case-sensitive keyword (an exact match) first.
        std::stable_sort(it->begin(), it->end(), [this](int a, int b) {
            const TPlusKeyword &ka = FItems[size_t(a)], &kb = FItems[size_t(b)];
            if (ka.Word.size() != kb.Word.size())
                return ka.Word.size() > kb.Word.size();
            // The kwCaseSensitive bit is 1 or 0, so a case-sensitive keyword sorts first.
            // stable_sort keeps the order of addition among equal entries.
            return (ka.Options & kwCaseSensitive) > (kb.Options & kwCaseSensitive);
        });
    FIndexValid = true;
}

int TPlusKeywordList::MatchAt(const QChar *text, int len, int i, int end,
                              const std::function<bool(int)> &boundaryAt, int &matchLen) const
{
    BuildIndex();
    if (FItems.empty() || i >= end)
        return -1;
    // Every candidate starts at i, so the boundary before the match is tested once here.
    const bool startsWord = boundaryAt(i);
    const char16_t f0 = Fold(text[i]);
    int best = -1;
    int bestLen = 0;
    auto tryBucket = [&](quint32 key) {
        auto it = FIndex.constFind(key);
        if (it == FIndex.constEnd())
            return;
        for (int k : *it) {
            const TPlusKeyword &kw = FItems[size_t(k)];
            const int n = int(kw.Word.size());
            // Entries that follow are no longer than this one, so none can beat the match already
            // found. This is why one-character words are skipped once a two-character bucket has
            // matched.
            if (n <= bestLen)
                break; // sorted longest first
            // end is the start of the next existing run or the paragraph's end, so a keyword never
            // reaches into another run.
            if (i + n > end)
                continue;
            const bool whole = kw.Options & kwWholeWordsOnly;
            if (whole && !startsWord)
                continue;
            bool ok = true;
            if (kw.Options & kwCaseSensitive) {
                for (int j = 0; j < n && ok; ++j)
                    ok = text[i + j] == kw.Word[j];
            } else {
                const QString &f = FFolded[size_t(k)];
                for (int j = 0; j < n && ok; ++j)
                    ok = Fold(text[i + j]) == f[j].unicode();
            }
            if (!ok)
                continue;
            // A whole-word keyword also needs a boundary right after it.
            if (whole && !boundaryAt(i + n))
                continue;
            best = k;
            bestLen = n;
            break;
        }
    };
    // The two-character bucket is tried first, and only when a second character exists. Example:
    // on "ifx" with keywords "if" and "i", "if" matches with length 2, and "i" in bucket
    // 0x0069FFFF then breaks the loop at once.
    if (i + 1 < len)
        tryBucket(quint32(f0) << 16 | Fold(text[i + 1]));
    tryBucket(quint32(f0) << 16 | 0xFFFFu);
    matchLen = bestLen;
    return best;
}

// ---------------------------------------------------------------------------------------------
// Paragraph highlighting

namespace {

bool StartsWithCI(const QChar *p, int avail, const char *prefix)
{
    int n = 0;
    for (; prefix[n]; ++n) {
        if (n >= avail)
            return false;
        // The prefixes are lower-case ASCII. Text that ends before the prefix does fails the test.
        if (p[n].toLower().unicode() != char16_t(prefix[n]))
            return false;
    }
    return true;
}

inline bool UrlStop(QChar c)
{
    if (c.isSpace())
        return true;
    switch (c.unicode()) {
    case '<':
    case '>':
    case '"':
    case '\'':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case 0:
        return true;
    default:
        return false;
    }
}

inline bool UrlTrailing(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case ',':
    case ';':
    case ':':
    case '!':
    case '?':
        return true;
    default:
        return false;
    }
}

inline bool MailLocalChar(QChar c)
{
    const char16_t u = c.unicode();
    // The local part accepts ASCII characters only.
    return (u < 128 && (c.isLetterOrNumber() || u == '.' || u == '_' || u == '%' || u == '+' || u == '-'));
}

inline bool MailDomainChar(QChar c)
{
    const char16_t u = c.unicode();
    return u < 128 && (c.isLetterOrNumber() || u == '.' || u == '-');
}

// next starts from the index the previous call returned, so one left-to-right pass costs time
// linear in the number of runs. It needs runs sorted by start and not overlapping.
struct Covered {
    const TPlusRuns &runs;
    // Index of the first run that ends after i.
    size_t next(int i, size_t from) const
    {
        while (from < runs.size() && runs[from].Start + runs[from].Length <= i)
            ++from;
        return from;
    }
};

bool Overlaps(const TPlusRuns &runs, int s, int e)
{
    for (const TPlusRun &r : runs)
        if (r.Start < e && s < r.Start + r.Length)
            return true;
    return false;
}

void AddRun(TPlusRuns &runs, int s, int e, quint8 style, int context, const QColor &fore,
            const QColor &back, int cursor)
{
    TPlusRun r;
    r.Start = s;
    r.Length = e - s;
    // The pmsHighlight bit makes the style byte nonzero, so ContextValue returns the stored
    // Context.
    r.Record.Style = quint8(style | pmsHighlight);
    r.Record.Context = qint16(context);
    r.Fore = fore;
    r.Back = back;
    r.Cursor = cursor;
    // Inserting at the lower bound keeps runs sorted by start.
    auto it = std::lower_bound(runs.begin(), runs.end(), s,
                               [](const TPlusRun &a, int v) { return a.Start < v; });
    runs.insert(it, r);
}

void FindUrls(const QString &text, const TUrlHighlighterU &url, TPlusRuns &runs)
{
    const QChar *p = text.constData();
    const int n = int(text.size());
    // Addresses are collected apart from runs and merged at the end. The scheme scan skips past
    // every address it finds, so those addresses cannot overlap one another.
    TPlusRuns found;
    static const struct {
        const char *prefix;
        int context;
    } schemes[] = {
        {"http://", urlWebContext},
        {"https://", urlWebContext},
        {"ftp://", urlWebContext},
        {"www.", urlWebContext},
        {"mailto:", urlEmailContext},
        {"news:", urlNewsContext},
        {"file://", urlFileContext},
    };
    int i = 0;
    while (i < n) {
        const char16_t c = p[i].toLower().unicode();
        const bool candidate = c == 'h' || c == 'f' || c == 'w' || c == 'm' || c == 'n';
        if (candidate && (i == 0 || !p[i - 1].isLetterOrNumber())) {
            int hit = -1;
            int plen = 0;
            for (const auto &s : schemes)
                if (StartsWithCI(p + i, n - i, s.prefix)) {
                    hit = s.context;
                    plen = int(strlen(s.prefix));
                    break;
                }
            if (hit >= 0) {
                int e = i + plen;
                while (e < n && !UrlStop(p[e]))
                    ++e;
                while (e > i + plen && UrlTrailing(p[e - 1]))
                    --e;
                if (e > i + plen && !Overlaps(runs, i, e)) {
                    const QColor fore = hit == urlWebContext     ? url.WebURL
                                        : hit == urlEmailContext ? url.EmailURL
                                                                 : url.OtherURL;
                    // The cursor is stored as shape + 1, so that 0 means the default cursor.
                    AddRun(found, i, e, pmsUnderline, hit, fore, QColor(), int(Qt::PointingHandCursor) + 1);
                    i = e;
                    continue;
                }
            }
        }
        ++i;
    }
    // Bare mail addresses: name@host.domain.
    for (int k = 0; k < n; ++k) {
        if (p[k] != QLatin1Char('@'))
            continue;
        int s = k;
        while (s > 0 && MailLocalChar(p[s - 1]))
            --s;
        int e = k + 1;
        while (e < n && MailDomainChar(p[e]))
            ++e;
        while (e > k + 1 && (p[e - 1] == QLatin1Char('.') || p[e - 1] == QLatin1Char('-')))
            --e;
        if (s == k || e == k + 1)
            continue;
        const QString domain = text.mid(k + 1, e - k - 1);
        const int dot = int(domain.indexOf(QLatin1Char('.')));
        if (dot <= 0 || dot == domain.size() - 1)
            continue;
        // found is checked as well, so an address already covered by a mailto: run is not added
        // twice.
        if (!Overlaps(runs, s, e) && !Overlaps(found, s, e))
            AddRun(found, s, e, pmsUnderline, urlEmailContext, url.EmailURL, QColor(),
                   int(Qt::PointingHandCursor) + 1);
        // Continues after the domain, so an '@' inside it is not considered again.
        k = e - 1;
    }
    for (const TPlusRun &r : found) {
        auto it = std::lower_bound(runs.begin(), runs.end(), r.Start,
                                   [](const TPlusRun &a, int v) { return a.Start < v; });
        runs.insert(it, r);
    }
}

} // namespace

void PlusHighlightParagraph(const QString &text, const TPlusHighlightSetup &setup, TPlusRuns &runs)
{
    runs.clear();
    const int n = int(text.size());
    if (n == 0)
        return;
    const QChar *p = text.constData();

    // Start/stop key pairs first: they take the whole text between their keys.
    if (setup.StartStopKeys) {
        for (const TPlusStartStopKey &k : *setup.StartStopKeys) {
            if (k.StartKey.isEmpty() || k.StopKey.isEmpty())
                continue;
            int from = 0;
            while (from < n) {
                // The search is case-sensitive. A start key with no stop key after it ends the
                // search for that pair. Among overlapping pairs, the one listed first wins.
                const int s = int(text.indexOf(k.StartKey, from));
                if (s < 0)
                    break;
                const int stop = int(text.indexOf(k.StopKey, s + k.StartKey.size()));
                if (stop < 0)
                    break;
                const int e = stop + int(k.StopKey.size());
                if (!Overlaps(runs, s, e))
                    AddRun(runs, s, e, k.Style, k.Context, k.Fore, k.Back, k.Cursor);
                // Scanning resumes after the stop key, even when the pair was skipped for
                // overlapping.
                from = e;
            }
        }
    }

    if (setup.Url && setup.Url->Enabled)
        FindUrls(text, *setup.Url, runs);

    const TPlusKeywordList *kws = setup.Keywords;
    if (!kws || kws->Count() == 0)
        return;
    const TPlusSeparators *seps = setup.Separators;
    auto boundaryChar = [seps](QChar c) {
        if (c.isSpace())
            return true;
        const char16_t u = c.unicode();
        if (u == '!' || u == '?' || u == '"' || u == '\'' || u == '(' || u == ')')
            return true;
        return seps && seps->Contains(c);
    };
    // A word boundary lies before position i when i is the paragraph's start or end or the
    // character before i bounds words; after a match ending at i when i is the end or text[i]
    // bounds words.
    std::vector<char> isBoundary(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        isBoundary[size_t(i)] = boundaryChar(p[i]) ? 1 : 0;
    // boundaryAt(i): there is a word boundary at position i (between i-1 and i).
    auto boundaryAt = [&](int i) {
        // Example: in "a if b", boundaryAt(2) is true because isBoundary[1] marks the space.
        return i <= 0 || i >= n || isBoundary[size_t(i - 1)] || isBoundary[size_t(i)];
    };
    const bool anywhere = kws->HasAnywhereKeywords();
    TPlusRuns added;
    Covered cov{runs};
    size_t ci = 0;
    int i = 0;
    while (i < n) {
        ci = cov.next(i, ci);
        // Position i lies inside an existing run, so the scan jumps to that run's end.
        if (ci < runs.size() && runs[ci].Start <= i) {
            i = runs[ci].Start + runs[ci].Length;
            continue;
        }
        const int end = ci < runs.size() ? runs[ci].Start : n;
        // Whole-word keywords can begin only where a word begins; the others anywhere.
        if (anywhere || i == 0 || isBoundary[size_t(i - 1)] || isBoundary[size_t(i)]) {
            int mlen = 0;
            const int k = kws->MatchAt(p, n, i, end, boundaryAt, mlen);
            if (k >= 0) {
                const TPlusKeyword &kw = kws->Item(k);
                TPlusRun r;
                r.Start = i;
                r.Length = mlen;
                r.Record.Style = quint8(kw.Style | pmsHighlight);
                r.Record.Context = qint16(kw.Context);
                r.Fore = kw.Fore;
                r.Back = kw.Back;
                r.Cursor = kw.Cursor;
                // Keyword runs go into added, not runs: inserting into runs here would shift the
                // indexes that cov and ci walk. Because i jumps past each match, keyword runs
                // never overlap.
                added.push_back(r);
                i += mlen;
                continue;
            }
        }
        ++i;
    }
    if (!added.empty()) {
        runs.insert(runs.end(), added.begin(), added.end());
        // The runs are disjoint, so sorting by start gives a total order.
        std::sort(runs.begin(), runs.end(),
                  [](const TPlusRun &a, const TPlusRun &b) { return a.Start < b.Start; });
    }
}

void PlusRunsToChangePoints(const TPlusRuns &runs, std::vector<TPlusChangePoint> &points)
{
    points.clear();
    for (size_t k = 0; k < runs.size(); ++k) {
        const TPlusRun &r = runs[k];
        points.push_back({r.Start, r.Record});
        const int e = r.Start + r.Length;
        // No reset point is added where the next run starts exactly at this run's end. Example:
        // runs [0,3) and [3,5) give points 0, 3, 5, while [0,3) and [4,5) give 0, 3, 4, 5. A reset
        // point carries a default record with style 0, meaning no highlighting.
        if (k + 1 < runs.size() && runs[k + 1].Start == e)
            continue;
        points.push_back({e, TPlusStyleRecord{}});
    }
}
