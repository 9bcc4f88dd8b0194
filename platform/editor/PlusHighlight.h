#pragma once
// The editor's highlighting rules: keyword list, URL highlighter, start/stop key pairs, and the
// routine that turns one paragraph's text into its highlighted runs. Free of widgets.

#include "editor/PlusMemoTypes.h"

#include <QHash>
#include <QTextCharFormat>
#include <QString>
#include <bitset>
#include <functional>

// The characters that bound words: a character is a separator only when its code is below 256
// and that code is in the set.
class TPlusSeparators {
public:
    TPlusSeparators() = default;
    explicit TPlusSeparators(const QString &chars) { Set(chars); }
    void Set(const QString &chars);
    QString Get() const { return FChars; }
    bool Contains(QChar c) const { return c.unicode() < 256 && FBits.test(c.unicode()); }
    bool Contains(char16_t c) const { return c < 256 && FBits.test(c); }

private:
    QString FChars;
    std::bitset<256> FBits;
};

struct TPlusKeyword {
    QString Word;
    int Options = 0; // kwCaseSensitive | kwWholeWordsOnly
    QColor Fore;     // invalid: none of its own
    QColor Back;
    int Cursor = 0;   // Qt::CursorShape + 1, 0 for the default
    int Context = 0;  // stored as a signed 16-bit number
    quint8 Style = 0; // font style bits (pmsBold ...)
};

// The editor's keyword list. Changes outside an update, and the end of the outermost update,
// tell the owner (which then renews the highlighting).
class TPlusKeywordList {
public:
    void Add(const QString &word, int options, const QColor &fore, const QColor &back, int cursor,
             int context, quint8 style);
    void Add(const TPlusKeyword &kw);
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int Count() const { return int(FItems.size()); }
    const TPlusKeyword &Item(int i) const { return FItems[size_t(i)]; }

    std::function<void()> OnChange;

    // Longest keyword that matches text at i (whole-word rules with the given boundary test);
    // returns its index or -1 and its length in len. end bounds the match.
    int MatchAt(const QChar *text, int len, int i, int end, const std::function<bool(int)> &boundaryAt,
                int &matchLen) const;
    bool HasAnywhereKeywords() const
    {
        BuildIndex();
        return FHasAnywhere;
    }

private:
    void Changed();
    void BuildIndex() const;

    std::vector<TPlusKeyword> FItems;
    int FUpdateCount = 0;
    bool FPending = false;
    mutable bool FIndexValid = false;
    mutable bool FHasAnywhere = false;
    // Keyword indexes by the case-folded first two characters (one-character keywords by the
    // first alone), longest first.
    mutable QHash<quint32, std::vector<int>> FIndex;
    mutable std::vector<QString> FFolded;
};

// Link contexts given by the URL highlighter.
enum : int {
    urlWebContext = 1024,   // http://, https://, ftp://, www.
    urlEmailContext = 1025, // mailto: and name@host addresses
    urlNewsContext = 1026,  // news:
    urlFileContext = 1027,  // file://
};

// The URL highlighter: finds web, mail, news and file addresses.
class TUrlHighlighterU {
public:
    bool Enabled = true;
    QColor WebURL = QColor(0, 0, 255);     // foreground of web addresses
    QColor EmailURL = QColor(0, 128, 0);   // foreground of mail addresses
    QColor OtherURL = QColor(128, 0, 128); // news and file addresses
    bool Launch = true;                    // a click opens the address

    static int BaseContext() { return urlWebContext; }
};

// A start/stop key pair: the text from StartKey to the next StopKey (both included, within a
// paragraph) becomes one run.
struct TPlusStartStopKey {
    QString StartKey;
    QString StopKey;
    QColor Fore;
    QColor Back;
    int Cursor = 0;
    int Context = 0;
    quint8 Style = 0;
};

// A syntax highlighter (HTML colouring, for instance) colours paragraphs beneath the runs of
// keywords, addresses and key pairs, for the display only. state carries what spans paragraphs
// (a comment left open) from one paragraph to the next; -1 before the first.
struct TPlusFormatRun {
    int Start = 0;
    int Length = 0;
    QTextCharFormat Format;
    bool operator==(const TPlusFormatRun &o) const
    {
        return Start == o.Start && Length == o.Length && Format == o.Format;
    }
};

class IPlusSyntaxHighlighter {
public:
    virtual ~IPlusSyntaxHighlighter() = default;
    virtual void HighlightParagraph(const QString &text, int previousState,
                                    std::vector<TPlusFormatRun> &formats, int &state) = 0;
};

struct TPlusHighlightSetup {
    const TPlusSeparators *Separators = nullptr;
    const TPlusKeywordList *Keywords = nullptr;
    const TUrlHighlighterU *Url = nullptr;
    const std::vector<TPlusStartStopKey> *StartStopKeys = nullptr;
};

// Highlighted runs of one paragraph, sorted by start, not overlapping.
void PlusHighlightParagraph(const QString &text, const TPlusHighlightSetup &setup, TPlusRuns &runs);

// Change points of a paragraph from its runs: a point at each run's start and one at its end
// (where the next run does not begin at once).
void PlusRunsToChangePoints(const TPlusRuns &runs, std::vector<TPlusChangePoint> &points);

// What kind of address a URL run holds, by its context.
inline bool PlusIsWebContext(int context) { return context == urlWebContext; }
