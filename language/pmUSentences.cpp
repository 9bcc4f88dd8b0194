#include "language/pmUSentences.h"

#include "language/LQNPLang.h"
#include "editor/PlusDocument.h"
#include "editor/PlusMemoU.h"

#include <QElapsedTimer>
#include <algorithm>
#include <climits>

namespace {

inline bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Scheme and "//" of a web address, which are not spoken; an address that begins with "www."
// is spoken whole.
int SpokenPrefixLength(const QString &address)
{
    for (const char *p : {"https://", "http://", "ftp://"}) {
        const QLatin1String prefix(p);
        if (address.startsWith(prefix, Qt::CaseInsensitive))
            return int(prefix.size());
    }
    return 0;
}

// The tokens of a text built for [a, b) as they are spoken: a token that begins before the range
// and reaches into it, or reaches beyond its end, is spoken whole for its part [s, e) inside the
// range; one that lies wholly before the range is not spoken. `visit(token, from, s, e)` gets
// each in order, with the start of the text before it (the end of the previous part, or a);
// returns the end of the last part (a when none), or -1 when `visit` returned false.
template <typename Tokens, typename Visit>
int WalkSpokenTokens(const Tokens &tokens, int a, int b, Visit &&visit)
{
    int cur = a;
    for (const auto &t : tokens) {
        if (t.End <= a)
            continue;
        const int s = std::max(t.Start, cur);
        const int e = std::min(t.End, b);
        if (e <= s)
            continue;
        if (!visit(t, cur, s, e))
            return -1;
        cur = e;
    }
    return cur;
}

} // namespace

TpmuSentences::TpmuSentences(TPlusMemoU *editor) : TpmuSentences(editor ? editor->Model() : nullptr) {}

TpmuSentences::TpmuSentences(TPlusDocument *doc) : Start(doc), Stop(doc), FDoc(doc)
{
    SetTerminators(QStringLiteral("!.?"));
}

TpmuSentences::~TpmuSentences() = default;

void TpmuSentences::SetTerminators(const QString &chars)
{
    Terminators.reset();
    for (QChar c : chars)
        if (c.unicode() < 256)
            Terminators.set(c.unicode());
}

int TpmuSentences::Length() const { return Start.Document() ? Start.Document()->TextLength() : 0; }

bool TpmuSentences::InFollowers(QChar c) const
{
    const char16_t u = c.unicode();
    return u == 0 || u == ' ' || (u < 256 && Terminators.test(u));
}

bool TpmuSentences::InWordStop(QChar c) const
{
    const char16_t u = c.unicode();
    if (u == 0 || u == 1 || u == 9 || u == 10 || u == 13 || u == ' ')
        return true;
    TPlusDocument *doc = Start.Document();
    return doc && doc->Separators().Contains(c);
}

// ---------------------------------------------------------------------------------------------
// Sentence bounds

bool TpmuSentences::ScanToTerminator(TPlusNavigatorU &n)
{
    TPlusDocument *doc = n.Document();
    if (!doc)
        return false;
    const int par = n.GetParNumber();
    const int off = n.GetParOffset();
    const int start = doc->ParStart(par);
    if (UseSentenceCache) {
        const auto [first, last] = TerminatorsOf(par);
        const int *hit = std::lower_bound(first, last, off);
        if (hit != last) {
            n.SetPos(start + *hit);
            return true;
        }
        n.SetPos(start + doc->ParLength(par));
        return false;
    }
    int len = 0;
    const QChar *p = doc->ParChars(par, len);
    for (int i = off; i < len; ++i) {
        const char16_t u = p[i].unicode();
        if (u < 256 && Terminators.test(u)) {
            FCharsScanned += i - off + 1;
            n.SetPos(start + i);
            return true;
        }
    }
    FCharsScanned += std::max(0, len - off);
    n.SetPos(start + len);
    return false;
}

std::pair<const int *, const int *> TpmuSentences::TerminatorsOf(int par)
{
    TPlusDocument *doc = Start.Document();
    const int n = doc->ParCount();
    ScanTables &t = *FScan;
    if (int(t.TermFirst.size()) != n) {
        t.TermFirst.assign(size_t(n), -1);
        t.TermCount.assign(size_t(n), 0);
        t.StopPar.assign(size_t(n), -1);
        t.TermPool.clear();
    }
    par = std::clamp(par, 0, n - 1);
    if (t.TermFirst[size_t(par)] < 0) {
        int len = 0;
        const QChar *p = doc->ParChars(par, len);
        const size_t first = t.TermPool.size();
        for (int i = 0; i < len; ++i) {
            const char16_t u = p[i].unicode();
            if (u < 256 && Terminators.test(u))
                t.TermPool.push_back(i);
        }
        FCharsScanned += len;
        t.TermFirst[size_t(par)] = int(first);
        t.TermCount[size_t(par)] = int(t.TermPool.size() - first);
    }
    const int *base = t.TermPool.data() + t.TermFirst[size_t(par)];
    return {base, base + t.TermCount[size_t(par)]};
}

// The paragraph-end rule of the sentence end, for a walk that found no terminator.
bool TpmuSentences::ParEndEndsSentence(int par) const
{
    TPlusDocument *doc = Start.Document();
    if (doc->ParStart(par) + doc->ParLength(par) >= doc->TextLength())
        return true;
    const int nlen = doc->ParLength(par + 1);
    if (nlen == 0)
        return true;
    if (nlen <= MinLength)
        return false;
    int unused = 0;
    const char16_t first = doc->ParChars(par + 1, unused)[0].unicode();
    return first >= 'A' && first <= 'Z';
}

int TpmuSentences::StopParFrom(int par)
{
    TerminatorsOf(par); // sizes the tables
    std::vector<int> &stopPar = FScan->StopPar;
    int j = par;
    while (true) {
        if (stopPar[size_t(j)] >= 0) {
            j = stopPar[size_t(j)];
            break;
        }
        const auto [first, last] = TerminatorsOf(j);
        if (first != last || ParEndEndsSentence(j))
            break;
        ++j; // the last paragraph always ends a sentence
    }
    // Every paragraph passed on the way leads to the same one.
    for (int k = par; k <= j && stopPar[size_t(k)] < 0; ++k)
        stopPar[size_t(k)] = j;
    return j;
}

int TpmuSentences::AbbreviationIndex(const QChar *par, int fullStop) const
{
    if (Abbreviations.isEmpty())
        return -1;
    int s = fullStop;
    while (s > 0 && IsAsciiLetter(par[s - 1]))
        --s;
    const QStringView word(par + s, fullStop - s);
    for (int i = 0; i < Abbreviations.size(); ++i)
        if (Abbreviations[i] == word)
            return i;
    return -1;
}

// Whether the terminator under the navigator lies in a highlighted run: the run that holds its
// character, or, where a run ends right before it, that run; so a full stop just after a
// dictionary word or a web address ends nothing. Its paragraph is formatted first, so that the
// bounds do not depend on how far background formatting has come.
bool TpmuSentences::TerminatorHighlighted(TPlusNavigatorU &n) const
{
    n.Document()->EnsureFormatted(n.GetParNumber());
    return n.GetStyleRecord().Highlighted();
}

bool TpmuSentences::TerminatorEnds(TPlusNavigatorU &n, const QChar *text, int len) const
{
    const int off = n.GetParOffset();
    const QChar after = off + 1 < len ? text[off + 1] : QChar(0);
    if (!InFollowers(after))
        return false;
    if (SkipHighlighted && TerminatorHighlighted(n))
        return false;
    return !(text[off] == QLatin1Char('.') && AbbreviationIndex(text, off) >= 0);
}

bool TpmuSentences::FindSentenceEnd(TPlusNavigatorU &n, int s, int m)
{
    TPlusDocument *doc = n.Document();
    if (!doc)
        return false;
    const int L = doc->TextLength();
    bool found = false;
    while (n.GetPos() < m && !found) {
        if (UseSentenceCache && n.GetParOffset() == 0) {
            // Paragraphs without a terminator whose ends end nothing are passed in one step, to
            // the first paragraph that starts at or after m if that comes first.
            const int par = n.GetParNumber();
            const int j = StopParFrom(par);
            if (j > par) {
                int k = doc->ParOfPos(m);
                if (doc->ParStart(k) < m)
                    ++k;
                n.SetPos(doc->ParStart(std::min(j, k)));
                continue;
            }
        }
        if (ScanToTerminator(n)) {
            const int t = n.GetPos();
            const int par = n.GetParNumber();
            int len = 0;
            const QChar *text = doc->ParChars(par, len);
            found = t - s >= MinLength && TerminatorEnds(n, text, len);
            n.SetPos(t + 1);
        } else {
            const int e = n.GetPos();
            if (e >= L) {
                found = true;
            } else {
                const int next = n.GetParNumber() + 1;
                const int nlen = doc->ParLength(next);
                if (nlen == 0) {
                    found = true;
                } else if (nlen > MinLength) {
                    int unused = 0;
                    const QChar first = doc->ParChars(next, unused)[0];
                    if (first.unicode() >= 'A' && first.unicode() <= 'Z')
                        found = true;
                }
                n.SetPos(e + 2);
            }
        }
    }
    return found && n.GetPos() <= m;
}

void TpmuSentences::CheckCache()
{
    TPlusDocument *doc = Start.Document();
    if (!doc) {
        FChains.clear();
        FNextChains.clear();
        return;
    }
    ScanTables &scan = *FScan;
    if (scan.Doc != doc || scan.TextRev != doc->TextRevision() || scan.Terminators != Terminators
        || scan.MinLength != MinLength) {
        scan.TermFirst.clear();
        scan.TermCount.clear();
        scan.TermPool.clear();
        scan.StopPar.clear();
        scan.Doc = doc;
        scan.TextRev = doc->TextRevision();
        scan.Terminators = Terminators;
        scan.MinLength = MinLength;
    }
    if (FCacheTextRev != doc->TextRevision() || FCacheTerminators != Terminators
        || FCacheMinLength != MinLength || FCacheAbbreviations != Abbreviations
        || FCacheSkipHighlighted != SkipHighlighted) {
        FChains.clear();
        FNextChains.clear();
        FCacheTextRev = doc->TextRevision();
        FCacheStyleRev = doc->StyleRevision();
        FCacheTerminators = Terminators;
        FCacheMinLength = MinLength;
        FCacheAbbreviations = Abbreviations;
        FCacheSkipHighlighted = SkipHighlighted;
        return;
    }
    if (FCacheStyleRev != doc->StyleRevision()) {
        // Highlighting changed from some paragraph on: starts found by scanning only earlier
        // paragraphs stay good.
        const int low = doc->StyleChangedFrom(FCacheStyleRev);
        for (std::vector<Chain> *chains : {&FChains, &FNextChains})
            for (Chain &c : *chains) {
                auto keep = std::find_if(c.Starts.begin() + 1, c.Starts.end(),
                                         [&](int pos) { return doc->ParOfPos(pos) >= low; });
                if (keep != c.Starts.end()) {
                    c.Starts.erase(keep, c.Starts.end());
                    c.Exhausted = false;
                }
            }
        FCacheStyleRev = doc->StyleRevision();
    }
}

TpmuSentences::Chain &TpmuSentences::ChainOf(std::vector<Chain> &chains, int from)
{
    Chain *chain = nullptr;
    for (Chain &c : chains)
        if (c.BlockStart == from)
            chain = &c;
    if (!chain) {
        if (chains.size() >= 8) {
            auto oldest = std::min_element(chains.begin(), chains.end(),
                                           [](const Chain &a, const Chain &b) { return a.Used < b.Used; });
            chains.erase(oldest);
        }
        chains.push_back(Chain{from, {from}, false, 0});
        chain = &chains.back();
    }
    chain->Used = ++FUseClock;
    return *chain;
}

// The sentence chain of a block: each start is where the sentence end found from the previous
// start left the scan. The start of target is the last one not after it.
int TpmuSentences::CachedStart(int blockStart, int target)
{
    CheckCache();
    Chain *chain = &ChainOf(FChains, blockStart);
    if (!chain->Exhausted && chain->Starts.back() <= target) {
        TPlusNavigatorU n(Start.Document());
        const int L = Length();
        while (chain->Starts.back() <= target) {
            const int s = chain->Starts.back();
            n.SetPos(s);
            if (!FindSentenceEnd(n, s, L) || n.GetPos() <= s) {
                chain->Exhausted = true;
                break;
            }
            chain->Starts.push_back(n.GetPos());
        }
    }
    auto it = std::upper_bound(chain->Starts.begin(), chain->Starts.end(), target);
    return *(it - 1);
}

bool TpmuSentences::NextFrom(int pos, int &next)
{
    TPlusDocument *doc = Start.Document();
    TPlusNavigatorU stop(doc);
    stop.SetPos(pos);
    FindSentenceEnd(stop, pos, doc->TextLength());
    next = AfterStop(stop.GetPos());
    return next < doc->TextLength();
}

int TpmuSentences::AfterStop(int stopPos)
{
    TPlusDocument *doc = Start.Document();
    const int L = doc->TextLength();
    TPlusNavigatorU stop(doc);
    stop.SetPos(stopPos);
    auto atParEnd = [&] { return stop.GetParOffset() >= doc->ParLength(stop.GetParNumber()); };
    if (stop.GetPos() < L)
        stop.SetPos(stop.GetPos() + (atParEnd() ? 2 : 1));
    while (stop.GetPos() < L && atParEnd())
        stop.SetPos(stop.GetPos() + 2);
    return stop.GetPos();
}

// Every walk from before a paragraph's start meets the others at certain places: after a
// terminator that ends a sentence wherever the walk began, as long as it began more than the
// least length before it, with no other terminator in that stretch, so that no walk can begin a
// sentence there; and at the start of a paragraph after whose predecessor any sentence ends
// (long enough and beginning with a capital; not for NextSentence's walk, which goes on from
// its first character). The nearest such place at or before target (before it, for
// NextSentence's walk: where that walk goes on from) and in firstPar or after; -1 if there is
// none near.
int TpmuSentences::MeetingPlace(int firstPar, int target, bool nextWalk)
{
    TPlusDocument *doc = Start.Document();
    const int least = std::max(MinLength, 0);
    int looks = 4096; // paragraphs and terminators looked at, then the walk from firstPar
    TPlusNavigatorU n(doc);
    for (int par = doc->ParOfPos(target); par >= firstPar && looks > 0; --par, --looks) {
        const int start = doc->ParStart(par);
        const auto [first, last] = TerminatorsOf(par);
        int len = 0;
        const QChar *text = doc->ParChars(par, len);
        // From the last terminator before target.
        for (const int *t = std::upper_bound(first, last, target - start - 1); t != first && looks > 0; --looks) {
            const int off = *--t;
            if (off <= least || (t != first && t[-1] >= off - least - 1))
                continue;
            const int at = nextWalk ? AfterStop(start + off + 1) : start + off + 1;
            if (nextWalk ? at >= target : at > target)
                continue;
            n.SetPos(start + off);
            if (TerminatorEnds(n, text, len))
                return at;
        }
        if (!nextWalk && par > firstPar && start <= target && len > least) {
            const char16_t c = text[0].unicode();
            if (c >= 'A' && c <= 'Z')
                return start;
        }
    }
    return -1;
}

// The walk of PreviousSentence: NextSentence from a paragraph start, again and again, while it
// stays before target; the last place before target (or the paragraph start).
int TpmuSentences::CachedPrevious(int from, int target)
{
    Chain &chain = ChainOf(FNextChains, from);
    while (!chain.Exhausted && chain.Starts.back() < target) {
        int next = 0;
        if (!NextFrom(chain.Starts.back(), next)) {
            chain.Exhausted = true;
            break;
        }
        chain.Starts.push_back(next);
    }
    auto it = std::lower_bound(chain.Starts.begin(), chain.Starts.end(), target);
    return it == chain.Starts.begin() ? chain.Starts.front() : *(it - 1);
}

int TpmuSentences::LocateStart(int target)
{
    TPlusDocument *doc = Start.Document();
    const int blockPar = doc->BlockStartPar(doc->ParOfPos(target));
    const int blockStart = doc->ParStart(blockPar);
    if (UseSentenceCache) {
        // The walk from the block's start passes there: from there on, it finds the same.
        const int meet = MeetingPlace(blockPar, target, false);
        return CachedStart(meet >= 0 ? meet : blockStart, target);
    }
    TPlusNavigatorU n(doc);
    n.SetPos(blockStart);
    int s = blockStart;
    while (true) {
        s = n.GetPos();
        if (!FindSentenceEnd(n, s, target))
            break;
    }
    return s;
}

void TpmuSentences::Locate(bool findStart, bool findStop)
{
    TPlusDocument *doc = Start.Document();
    if (!doc || !Collapsed())
        return;
    if (UseSentenceCache)
        CheckCache();
    const int L = doc->TextLength();
    if (findStart) {
        // At the text's end this is the empty sentence after the last one.
        Start.SetPos(LocateStart(Start.GetPos()));
        while (Start.GetPos() < L && Start.GetParOffset() >= doc->ParLength(Start.GetParNumber())) {
            Start.SetPos(Start.GetPos() + 2);
            if (Stop.GetPos() < Start.GetPos())
                Stop.Assign(Start);
        }
    }
    if (findStop)
        FindSentenceEnd(Stop, Start.GetPos(), L);
}

QString TpmuSentences::GetSentenceText()
{
    if (Collapsed())
        Locate(true, true);
    return TextOfRange(Start.GetPos(), Stop.GetPos());
}

bool TpmuSentences::FormatAhead(int budgetMs)
{
    if (Collapsed())
        Locate(true, true);
    TPlusDocument *doc = Start.Document();
    const int a = Start.GetPos();
    const int b = Stop.GetPos();
    if (!doc || b <= a)
        return true;
    const int last = doc->ParOfPos(b - 1);
    if (FAhead.Doc != doc || FAhead.Revision != doc->TextRevision() || FAhead.From != a || FAhead.To != b)
        FAhead = {doc, doc->TextRevision(), a, b, doc->ParOfPos(a)};
    if (last - FAhead.Par < kAheadPars)
        return true;
    // A step formats, the next one builds: not both in one.
    QElapsedTimer clock;
    clock.start();
    while (FAhead.Par <= last) {
        doc->EnsureFormatted(FAhead.Par++);
        if (FAhead.Par % 1024 == 0 && clock.elapsed() >= budgetMs)
            break;
    }
    return false;
}

int TpmuSentences::GetSentenceStart()
{
    if (Collapsed())
        Locate(true, true);
    return Start.GetPos();
}

int TpmuSentences::GetSentenceEnd()
{
    if (Collapsed())
        Locate(true, true);
    return Stop.GetPos();
}

void TpmuSentences::SetPosition(int pos)
{
    Start.SetPos(pos);
    Stop.Assign(Start);
}

bool TpmuSentences::NextSentence()
{
    TPlusDocument *doc = Start.Document();
    if (!doc)
        return false;
    if (UseSentenceCache)
        CheckCache();
    if (Collapsed())
        Locate(false, true);
    const int L = doc->TextLength();
    auto atParEnd = [&] { return Stop.GetParOffset() >= doc->ParLength(Stop.GetParNumber()); };
    if (Stop.GetPos() < L)
        Stop.SetPos(Stop.GetPos() + (atParEnd() ? 2 : 1));
    while (Stop.GetPos() < L && atParEnd())
        Stop.SetPos(Stop.GetPos() + 2);
    if (Stop.GetPos() < L) {
        Start.Assign(Stop);
        return true;
    }
    Stop.Assign(Start);
    return false;
}

bool TpmuSentences::PreviousSentence()
{
    TPlusDocument *doc = Start.Document();
    if (!doc)
        return false;
    if (UseSentenceCache)
        CheckCache();
    if (Collapsed())
        Locate(true, false);
    const int s0 = Start.GetPos();
    if (UseSentenceCache) {
        // The same walk, over whole blocks and the remembered sentences.
        int par = Start.GetParNumber();
        while (par != 0 && doc->ParLength(par) != 0) {
            const int block = doc->BlockStartPar(par);
            par = block == 0 ? 0 : block - 1;
        }
        while (par != 0 && doc->ParLength(par) == 0)
            --par;
        const int meet = MeetingPlace(par, s0, true);
        const int p = CachedPrevious(meet >= 0 ? meet : doc->ParStart(par), s0);
        Start.SetPos(p);
        Stop.Assign(Start);
        return s0 > p;
    }
    auto toPrevParEnd = [&] {
        const int prev = Start.GetParNumber() - 1;
        Start.SetPos(doc->ParStart(prev) + doc->ParLength(prev));
    };
    while (Start.GetParNumber() != 0 && doc->ParLength(Start.GetParNumber()) != 0)
        toPrevParEnd();
    while (Start.GetParNumber() != 0 && doc->ParLength(Start.GetParNumber()) == 0)
        toPrevParEnd();
    Start.SetPos(doc->ParStart(Start.GetParNumber()));
    Stop.Assign(Start);
    int p;
    do {
        p = Start.GetPos();
    } while (NextSentence() && Start.GetPos() < s0);
    Start.SetPos(p);
    Stop.Assign(Start);
    return s0 > p;
}

// ---------------------------------------------------------------------------------------------
// Spoken text

QString TpmuSentences::TextOfRange(int a, int b)
{
    Start.SetPos(a);
    Stop.SetPos(b);
    return ApplyExclusions(BuildSpokenText(UrlContext));
}

std::vector<TpmuSentences::Token> TpmuSentences::CollectTokens(int a, int b, int urlContext)
{
    std::vector<Token> tokens;
    TPlusDocument *doc = Start.Document();
    if (!doc || b <= a)
        return tokens;

    // Highlighting is valid only where formatting has been: the paragraphs of the range are
    // formatted now if the background formatting has not reached them (only these, so that a
    // range far down a long text costs no more than one at its top; locked or not). The walk
    // over the runs below formats each paragraph it passes, the whole range.
    if (!Dictionary) {
        const int lastPar = doc->ParOfPos(b - 1);
        for (int par = doc->ParOfPos(a); par <= lastPar; ++par)
            doc->EnsureFormatted(par);
        return tokens;
    }
    const int L = doc->TextLength();
    TPlusNavigatorU n(doc);
    n.SetPos(a);
    // Step back to the start of a run of positive context, so that the walk below sees
    // runs in the same order whatever the range start.
    if (n.GetStyleAtPos() > 0)
        n.BackToStyleChange(0);
    while (n.ForwardToStyleChange(b - 1)) {
        n.SkipStyleChanges();
        const int c = n.GetStyleAtPos();
        if (c < DictContext && c != urlContext) {
            // Past this run; a change point beyond the range ends the walk anyway.
            n.ForwardToStyleChange(b);
        } else {
            const int s = n.GetPos();
            if (!n.ForwardToStyleChange())
                n.SetPos(L);
            tokens.push_back({s, n.GetPos(), c - DictContext});
        }
        n.SkipStyleChanges();
    }
    return tokens;
}

QString TpmuSentences::Replacement(const Token &t) const
{
    TPlusDocument *doc = Start.Document();
    if (t.Entry < 0) {
        const QString address = doc->CopyText(t.Start, t.End - t.Start);
        return address.mid(SpokenPrefixLength(address));
    }
    if (Dictionary && t.Entry < Dictionary->Count())
        return Dictionary->GetPronunciation(t.Entry);
    return doc->CopyText(t.Start, t.End - t.Start);
}

QString TpmuSentences::BuildSpokenText(int urlContext)
{
    Map.clear();
    TPlusDocument *doc = Start.Document();
    const int a = Start.GetPos();
    const int b = Stop.GetPos();
    if (!doc || b <= a)
        return QString();
    const std::vector<Token> tokens = CollectTokens(a, b, urlContext);

    // The text is built by appending, each token's replacement mapped to its part inside the range.
    QString out;
    out.reserve(b - a + 16);
    const int cur = WalkSpokenTokens(tokens, a, b, [&](const Token &t, int from, int s, int e) {
        doc->AppendText(from, s - from, out);
        const QString replacement = Replacement(t);
        TSpokenMapRecord r;
        r.SourceOffset = s - a;
        r.SourceLength = e - s;
        r.SpokenOffset = qint32(out.size());
        r.SpokenLength = qint32(replacement.size());
        r.EntryIndex = t.Entry;
        out += replacement;
        Map.push_back(r);
        return true;
    });
    doc->AppendText(cur, b - cur, out);
    FCharsBuilt += out.size();
    return out;
}

bool TpmuSentences::SpokenTextAll(int a, int b, const std::function<bool(QChar)> &pred)
{
    TPlusDocument *doc = Start.Document();
    if (!doc || b <= a)
        return true;
    auto passes = [&](QChar c) { return Excluded(c) || pred(c); };
    // The editor characters of [pos, pos + count), as AppendText gives them.
    auto editorAll = [&](int pos, int count) {
        return doc->VisitText(pos, count,
                              [&](const QChar *chars, int length) { return std::all_of(chars, chars + length, passes); });
    };
    // The walk over the runs from a finds the same tokens before any position m whatever the
    // range end beyond it: the range is checked in growing pieces, so that a long sentence is
    // answered at its first character that fails without collecting its tokens to its end.
    for (int m = std::min(b, a + 4096);; m = int(std::min<qint64>(b, a + 2 * qint64(m - a)))) {
        const int cur = WalkSpokenTokens(CollectTokens(a, m, UrlContext), a, b, [&](const Token &t, int from, int s, int) {
            if (!editorAll(from, s - from))
                return false;
            const QString replacement = Replacement(t);
            return std::all_of(replacement.begin(), replacement.end(), passes);
        });
        if (cur < 0)
            return false;
        if (cur < m && !editorAll(cur, m - cur))
            return false;
        if (m >= b)
            return true;
    }
}

bool TpmuSentences::Excluded(QChar c) const
{
    return ExcludeChars.contains(c);
}

QString TpmuSentences::ApplyExclusions(const QString &text)
{
    CharMap = text;
    FKeptBeforeExcluded.clear();
    const QChar *ex = ExcludeChars.constData();
    const qsizetype nex = ExcludeChars.size();
    // Characters below 256 are looked up in a table, so that a text of megabytes is one quick pass.
    std::bitset<256> low;
    bool high = false;
    for (qsizetype k = 0; k < nex; ++k) {
        if (ex[k].unicode() < 256)
            low.set(ex[k].unicode());
        else
            high = true;
    }
    auto excluded = [&](QChar c) {
        const char16_t u = c.unicode();
        if (u < 256)
            return low.test(u);
        if (!high)
            return false;
        for (qsizetype k = 0; k < nex; ++k)
            if (ex[k] == c)
                return true;
        return false;
    };
    // Every character 1 of CharMap is passed over when offsets are mapped back, one of the text
    // as well as one that marks an excluded character.
    std::bitset<256> notable = low;
    notable.set(1);
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype first = 0;
    for (; first < n; ++first) {
        const char16_t u = p[first].unicode();
        if (u < 256 ? !notable.test(u) : !high)
            continue;
        if (excluded(p[first]))
            break;
        if (u == 1)
            FKeptBeforeExcluded.push_back(int(first - qsizetype(FKeptBeforeExcluded.size())));
    }
    if (first == n)
        return text;
    QString result;
    result.reserve(n);
    result.append(p, first);
    QChar *map = CharMap.data();
    for (qsizetype i = first; i < n; ++i) {
        const bool gone = excluded(p[i]);
        if (gone)
            map[i] = QChar(1);
        else
            result.append(p[i]);
        if (gone || p[i].unicode() == 1)
            FKeptBeforeExcluded.push_back(int(i - qsizetype(FKeptBeforeExcluded.size())));
    }
    return result;
}

void TpmuSentences::MapSpokenOffset(int spokenOffset, int &editorOffset, int &wordLength) const
{
    const int n = int(CharMap.size());
    const QChar *m = CharMap.constData();
    // o: index in the substituted text of the character the engine reported, the characters 1
    // before it passed over: those with no more kept characters before them than the offset.
    const int want = std::max(0, spokenOffset);
    const auto passed = std::upper_bound(FKeptBeforeExcluded.begin(), FKeptBeforeExcluded.end(), want);
    int o = want + int(passed - FKeptBeforeExcluded.begin());

    auto it = std::upper_bound(Map.begin(), Map.end(), o,
                               [](int v, const TSpokenMapRecord &r) { return v < r.SpokenOffset; });
    if (it != Map.begin()) {
        const TSpokenMapRecord &r = *(it - 1);
        if (o > r.SpokenOffset + r.SpokenLength) {
            editorOffset = r.SourceOffset + r.SourceLength + (o - r.SpokenOffset - r.SpokenLength);
        } else {
            editorOffset = r.SourceOffset;
            wordLength = r.SourceLength;
            return;
        }
    } else {
        editorOffset = o;
    }
    auto at = [&](int i) { return i < n ? m[i] : QChar(0); };
    if (InWordStop(at(o))) {
        wordLength = 1;
        return;
    }
    int len = 1;
    while (!InWordStop(at(o + len)))
        ++len;
    wordLength = len;
}
