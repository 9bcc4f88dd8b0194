#pragma once
// The sentence cursor over the editor text: where sentences begin and end, moving to the next
// and previous sentence, the text handed to the speech engine for a sentence or any range
// (pronunciations and web addresses substituted, excluded characters removed), and the mapping
// of the engine's offsets in that text back to editor positions.

#include "editor/PlusNavigatorU.h"

#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TPlusMemoU;
class TPlusDocument;
class TLQDictionary;

// One substituted token of the last text built.
struct TSpokenMapRecord {
    qint32 SourceOffset = 0; // token start in the editor, relative to the range start
    qint32 SpokenOffset = 0; // start of its replacement in the substituted text
    qint32 SourceLength = 0;
    qint32 SpokenLength = 0;
    qint32 EntryIndex = 0; // dictionary entry, or negative for a web address
};

class TpmuSentences {
public:
    explicit TpmuSentences(TPlusMemoU *editor);
    explicit TpmuSentences(TPlusDocument *doc);
    ~TpmuSentences();
    TpmuSentences(const TpmuSentences &) = delete;
    TpmuSentences &operator=(const TpmuSentences &) = delete;

    TPlusNavigatorU Start;        // start of the current sentence or range
    TPlusNavigatorU Stop;         // its end (exclusive)
    std::bitset<256> Terminators; // characters that can end a sentence
    int MinLength = 4;
    QStringList Abbreviations; // letters-only words after which "." ends nothing
    QString ExcludeChars = QStringLiteral("<>");
    bool SkipHighlighted = true;
    QString CharMap;                     // last substituted text, excluded characters as 1
    TLQDictionary *Dictionary = nullptr; // not owned
    std::vector<TSpokenMapRecord> Map;
    int DictContext = 0x4000;
    int UrlContext = 1024;
    // Sentence starts found in a block, and where each paragraph's terminators lie, are
    // remembered until the text or its highlighting changes, so that each paragraph is scanned
    // once per change of the text however often the caret moves; the results are those of a
    // scan from the block's start every time.
    bool UseSentenceCache = true;
    // Characters read while looking for terminators, over the cursor's life.
    qint64 CharsScanned() const { return FCharsScanned; }
    // Characters of the spoken texts built, over the cursor's life.
    qint64 CharsBuilt() const { return FCharsBuilt; }

    void SetTerminators(const QString &chars);
    // This cursor uses the other's record of where the terminators of the text lie (both over
    // one text): what one of them has scanned, the other does not scan again.
    void ShareScansWith(TpmuSentences &other) { FScan = other.FScan; }

    QString GetSentenceText();
    // Formats the paragraphs of the current sentence ahead of GetSentenceText, for about
    // budgetMs at a time; true when its text can be built without formatting many paragraphs
    // (a sentence of fewer than kAheadPars paragraphs at once). A sentence over a long text still
    // loading is formatted this way in steps, the window answering between them.
    static constexpr int kAheadPars = 4096;
    bool FormatAhead(int budgetMs);
    int GetSentenceStart();
    int GetSentenceEnd();
    bool NextSentence();
    bool PreviousSentence();
    void SetPosition(int pos);
    QString TextOfRange(int a, int b);
    // Whether every character of the text TextOfRange(a, b) gives satisfies `pred`, answered
    // without building that text: at the first one that does not. Start, Stop, the map and
    // CharMap are left as they are.
    bool SpokenTextAll(int a, int b, const std::function<bool(QChar)> &pred);
    // Maps an offset of the last spoken text to an editor offset relative to the range start
    // and the length of the word there.
    void MapSpokenOffset(int spokenOffset, int &editorOffset, int &wordLength) const;

    bool Collapsed() const { return Start.GetPos() == Stop.GetPos(); }

private:
    struct Token {
        int Start, End, Entry;
    };
    struct Chain {
        int BlockStart = 0;
        std::vector<int> Starts;
        bool Exhausted = false;
        unsigned Used = 0;
    };

    bool ScanToTerminator(TPlusNavigatorU &n);
    // Offsets of the paragraph's terminators, found by one scan per change of the text.
    std::pair<const int *, const int *> TerminatorsOf(int par);
    // The first paragraph from par on where a walk to the sentence end, entering at its start,
    // stops: one holding a terminator, or whose end ends a sentence.
    int StopParFrom(int par);
    bool ParEndEndsSentence(int par) const;
    // Where NextSentence of a cursor collapsed at pos leaves it; false at the text's end.
    bool NextFrom(int pos, int &next);
    int CachedPrevious(int from, int target);
    // Where NextSentence's walk goes on from after a sentence end found at stopPos.
    int AfterStop(int stopPos);
    int MeetingPlace(int firstPar, int target, bool nextWalk);
    bool FindSentenceEnd(TPlusNavigatorU &n, int s, int m);
    // Whether the terminator under n ends a sentence, apart from the sentence's length.
    bool TerminatorEnds(TPlusNavigatorU &n, const QChar *text, int len) const;
    bool TerminatorHighlighted(TPlusNavigatorU &n) const;
    int AbbreviationIndex(const QChar *par, int fullStop) const;
    void Locate(bool findStart, bool findStop);
    int LocateStart(int target);
    int CachedStart(int blockStart, int target);
    Chain &ChainOf(std::vector<Chain> &chains, int from);
    // The substituted tokens of [a, b) in text order; formats the range's paragraphs first.
    std::vector<Token> CollectTokens(int a, int b, int urlContext);
    QString Replacement(const Token &t) const;
    bool Excluded(QChar c) const;
    QString BuildSpokenText(int urlContext);
    QString ApplyExclusions(const QString &text);
    bool InFollowers(QChar c) const;
    bool InWordStop(QChar c) const;
    int Length() const;
    void CheckCache();

    TPlusDocument *FDoc = nullptr;
    std::vector<Chain> FChains;
    std::vector<Chain> FNextChains; // sentences as NextSentence walks them from a paragraph start
    // Per paragraph, valid for the text revision, terminators and least length they were made
    // for: where its terminators lie in TermPool (first -1: not scanned yet), and the paragraph a
    // walk entering it stops at (-1: not known yet).
    struct ScanTables {
        const TPlusDocument *Doc = nullptr;
        quint64 TextRev = ~0ull;
        std::bitset<256> Terminators;
        int MinLength = -1;
        std::vector<int> TermFirst;
        std::vector<int> TermCount;
        std::vector<int> TermPool;
        std::vector<int> StopPar;
    };
    std::shared_ptr<ScanTables> FScan = std::make_shared<ScanTables>();
    // Per character 1 of CharMap (an excluded character, or a character 1 of the text), in
    // order: how many other characters come before it, so MapSpokenOffset needs no walk.
    std::vector<int> FKeptBeforeExcluded;
    qint64 FCharsScanned = 0;
    qint64 FCharsBuilt = 0;
    // How far FormatAhead came, and over which sentence of which text.
    struct TAhead {
        const TPlusDocument *Doc = nullptr;
        quint64 Revision = 0;
        int From = -1, To = -1, Par = -1;
    } FAhead;
    unsigned FUseClock = 0;
    quint64 FCacheTextRev = ~0ull;
    quint64 FCacheStyleRev = ~0ull;
    std::bitset<256> FCacheTerminators;
    int FCacheMinLength = -1;
    QStringList FCacheAbbreviations;
    bool FCacheSkipHighlighted = true;
};
