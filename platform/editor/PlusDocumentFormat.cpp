// Highlighting: each paragraph's runs and change points, the syntax colours beneath them, and
// the background formatting that shows them, in short steps.
#include "editor/PlusDocument.h"
#include "editor/PlusDocumentData.h"

#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>

namespace {

// Empty results handed out by reference when a paragraph has no valid runs, so callers always get
// a reference that lives on and nothing is copied.
const TPlusRuns kNoRuns;
const std::vector<TPlusChangePoint> kNoPoints;

// Builds the character format for one run: each style bit set in Record.Style turns on its font
// attribute, and a colour is set only when valid, so an invalid colour leaves the colour of the
// syntax range laid beneath it (FormatPar puts runs after syntax ranges) in place.
QTextCharFormat RunFormat(const TPlusRun &r)
{
    QTextCharFormat f;
    const quint8 s = r.Record.Style;
    if (s & pmsBold)
        f.setFontWeight(QFont::Bold);
    if (s & pmsItalic)
        f.setFontItalic(true);
    if (s & pmsUnderline)
        f.setFontUnderline(true);
    if (s & pmsStrikeOut)
        f.setFontStrikeOut(true);
    if (r.Fore.isValid())
        f.setForeground(r.Fore);
    if (r.Back.isValid())
        f.setBackground(r.Back);
    return f;
}

} // namespace

void TPlusDocument::SetSeparators(const QString &chars)
{
    FSeparators.Set(chars);
    ReApplyKeywords();
}

void TPlusDocument::SetStartStopKeys(const std::vector<TPlusStartStopKey> &keys)
{
    FStartStop = keys;
    ReApplyKeywords();
}

// Raising FGeneration makes RunsValid fail for every record at once without visiting them;
// resetting FFirstUnformatted to 0 makes the background steps walk the whole text again.
void TPlusDocument::ReApplyKeywords()
{
    ++FGeneration;
    FFirstUnformatted = 0;
    // Every paragraph's highlighting may differ now.
    NoteStyleChange(0);
    ScheduleFormat();
}

void TPlusDocument::NoteStyleChange(int par)
{
    ++FStyleRevision;
    // A negative paragraph is logged as 0. StyleChangedFrom reads this log to tell a caller from
    // which paragraph its cached styles may be stale.
    FStyleLog.emplace_back(FStyleRevision, std::max(0, par));
    // When the log passes 256 entries the oldest 128 go; a caller whose revision is older than
    // every kept entry then gets 0 from StyleChangedFrom, meaning everything.
    if (FStyleLog.size() > 256)
        FStyleLog.erase(FStyleLog.begin(), FStyleLog.begin() + 128);
}

// Looks the record up lazily: kDataUnknown in the slot means no lookup yet, and the result
// (possibly null) is cached in the slot. While loading, paragraphs past blockCount are not blocks
// yet and their records live in FEarlyData; the first lookup of such a paragraph once it is a
// block moves its early record into the block and clears the early slot, so the block alone holds
// it.
TPlusParData *TPlusDocument::ParData(int par) const
{
    EnsureIndex();
    if (par < 0 || size_t(par) >= FParData.size())
        return nullptr;
    if (Loading() && par >= FDoc->blockCount())
        return EarlyData(par); // not in the document yet
    QTextBlockUserData *&slot = FParData[size_t(par)];
    if (slot == kDataUnknown) {
        QTextBlock block = BlockAt(par);
        if (!block.userData()) {
            if (TPlusParData *early = EarlyData(par)) {
                FEarlyData[size_t(par)] = nullptr;
                if (early->Shared) {
                    // The block gets a record of its own.
                    auto *own = new TPlusParData;
                    own->Generation = early->Generation;
                    own->Dirty = false;
                    early = own;
                }
                block.setUserData(early);
            }
        }
        slot = block.userData();
    }
    return static_cast<TPlusParData *>(slot);
}

TPlusParData *TPlusDocument::EarlyData(int par) const
{
    return par >= 0 && size_t(par) < FEarlyData.size() ? FEarlyData[size_t(par)] : nullptr;
}

// One shared empty record per generation: a new one is pushed only when FGeneration moved on.
// Older ones stay in FEarlyEmpty, and paragraphs still pointing at them fail RunsValid because
// their generation is stale.
TPlusParData *TPlusDocument::EarlyEmpty()
{
    if (FEarlyEmpty.empty() || FEarlyEmpty.back()->Generation != FGeneration) {
        auto *d = new TPlusParData;
        d->Shared = true;
        d->Generation = FGeneration;
        d->Dirty = false;
        FEarlyEmpty.push_back(d);
    }
    return FEarlyEmpty.back();
}

bool TPlusDocument::RunsValid(const TPlusParData *d) const
{
    return d && d->Generation == FGeneration && !d->Dirty;
}

bool TPlusDocument::ParFormatted(int par) const { return RunsValid(ParData(par)); }

const TPlusRuns &TPlusDocument::Runs(int par) const
{
    const TPlusParData *d = ParData(par);
    return RunsValid(d) ? d->Runs : kNoRuns;
}

const std::vector<TPlusChangePoint> &TPlusDocument::ChangePoints(int par) const
{
    const TPlusParData *d = ParData(par);
    return RunsValid(d) ? d->Points : kNoPoints;
}

// Maps pos to paragraph and offset, then scans the runs for the half-open span holding the offset.
// Example: a run with Start 4, Length 3 covers offsets 4 to 6; off 5 in a paragraph starting at
// 100 returns it with runStart 104.
const TPlusRun *TPlusDocument::RunAt(int pos, int *runStart) const
{
    int par, off;
    PosToPar(pos, par, off);
    for (const TPlusRun &r : Runs(par))
        if (r.Start <= off && off < r.Start + r.Length) {
            if (runStart)
                *runStart = ParStart(par) + r.Start;
            return &r;
        }
    return nullptr;
}

// Clamped because paragraphs may have been removed after FFirstUnformatted was last advanced.
int TPlusDocument::FirstUnformattedPar() const { return std::min(FFirstUnformatted, ParCount()); }

TPlusParData *TPlusDocument::FormatRuns(int par)
{
    TPlusParData *d = ParData(par);
    if (RunsValid(d))
        return d;
    int len = 0;
    const QChar *chars = ParChars(par, len);
    // fromRawData wraps the paragraph's characters without copying them; the text is used only
    // within this call.
    const QString text = QString::fromRawData(chars, len);
    TPlusHighlightSetup setup;
    setup.Separators = &FSeparators;
    setup.Keywords = &FKeywords;
    setup.Url = &FUrl;
    setup.StartStopKeys = &FStartStop;
    TPlusRuns runs;
    PlusHighlightParagraph(text, setup, runs);
    // A paragraph counts as early while the text loads and it is not yet a block of the
    // QTextDocument.
    const bool early = Loading() && par >= FDoc->blockCount();
    // Sized at first use: the paragraphs do not change while the text loads (an edit drops
    // these records).
    if (early && FEarlyData.size() < size_t(ParCount()))
        FEarlyData.resize(size_t(ParCount()), nullptr);
    // An early paragraph with no runs points at the one shared empty record instead of getting a
    // record of its own.
    if (early && (!d || d->Shared) && runs.empty()) {
        d = EarlyEmpty();
        FEarlyData[size_t(par)] = d;
        return d;
    }
    // A fresh record replaces a missing or shared one; an early one waits in FEarlyData until
    // ParData moves it into its block, any other is attached to its block now and cached in the
    // slot.
    if (!d || d->Shared) {
        d = new TPlusParData;
        if (early) {
            FEarlyData[size_t(par)] = d;
        } else {
            BlockAt(par).setUserData(d);
            FParData[size_t(par)] = d;
        }
    }
    d->Runs = std::move(runs);
    PlusRunsToChangePoints(d->Runs, d->Points);
    d->Generation = FGeneration;
    d->Dirty = false;
    d->Shown = false;
    d->SyntaxGeneration = 0; // the text may have changed: its colours too
    return d;
}

void TPlusDocument::EnsureFormatted(int par)
{
    if (par >= 0 && par < ParCount())
        FormatRuns(par);
}

// Returns the syntax state at the paragraph's end, which the caller passes as previousState to the
// next paragraph. The syntax highlighter runs again only when the generation changed or the
// incoming state differs, and Shown is cleared only when its result differs. dirtyFrom and dirtyTo
// are widened to cover paragraphs already laid out whose formats changed.
int TPlusDocument::FormatPar(int par, int previousState, int &dirtyFrom, int &dirtyTo)
{
    TPlusParData *d = FormatRuns(par);
    if (FSyntax && (d->SyntaxGeneration != FGeneration || d->PreviousState != previousState)) {
        std::vector<TPlusFormatRun> syntax;
        int state = -1;
        FSyntax->HighlightParagraph(ParText(par), previousState, syntax, state);
        if (syntax != d->Syntax) {
            d->Syntax = std::move(syntax);
            d->Shown = false;
        }
        d->SyntaxGeneration = FGeneration;
        d->PreviousState = previousState;
        d->State = state;
    } else if (!FSyntax) {
        d->State = -1;
        if (!d->Syntax.empty()) {
            d->Syntax.clear();
            d->Shown = false;
        }
    }
    if (FDisplayFormats && !d->Shown) {
        d->Shown = true;
        // HasFormats makes a paragraph that had formats but now has no runs or syntax still get an
        // empty list, which clears the old formats.
        if (d->HasFormats || !d->Runs.empty() || !d->Syntax.empty()) {
            // Syntax colours first; the runs on top of them.
            QList<QTextLayout::FormatRange> ranges;
            for (const TPlusFormatRun &f : d->Syntax) {
                QTextLayout::FormatRange fr;
                fr.start = f.Start;
                fr.length = f.Length;
                fr.format = f.Format;
                ranges << fr;
            }
            for (const TPlusRun &r : d->Runs) {
                QTextLayout::FormatRange fr;
                fr.start = r.Start;
                fr.length = r.Length;
                fr.format = RunFormat(r);
                ranges << fr;
            }
            const QTextBlock block = BlockAt(par);
            if (QTextLayout *lay = block.layout()) {
                const bool laidOut = lay->lineCount() > 0;
                lay->setFormats(ranges);
                d->HasFormats = !ranges.isEmpty();
                // A paragraph not laid out yet takes its formats when it is; one already laid
                // out is laid out again, together with the others of this step.
                if (laidOut) {
                    dirtyFrom = std::min(dirtyFrom, block.position());
                    dirtyTo = std::max(dirtyTo, block.position() + block.length());
                }
            }
        }
    }
    return d->State;
}

void TPlusDocument::SetSyntaxHighlighter(IPlusSyntaxHighlighter *highlighter)
{
    FSyntax = highlighter;
    ReApplyKeywords();
}

// One timer step; returns true while work remains. During loading, more text is loaded only once
// formatting has caught up with the blocks present, and formatting goes no further than those
// blocks.
bool TPlusDocument::BackgroundFormat(int budgetMs)
{
    int n = ParCount();
    if (Loading()) {
        // Formatting follows the loading and never forces the rest of the text in at once.
        if (FFirstUnformatted >= FDoc->blockCount())
            LoadStep(budgetMs);
        n = FDoc->blockCount();
        if (!Loading())
            n = ParCount();
    }
    if (FFirstUnformatted >= n) {
        FFirstUnformatted = n;
        // Nothing to format now, but while text is still loading more will come, so the timer
        // keeps running.
        return Loading();
    }
    const int from = FFirstUnformatted;
    FormatSteps(n, budgetMs);
    // The range just formatted: from the first paragraph of this step to the last one reached.
    emit HighlightChanged(from, FFirstUnformatted - 1);
    if (FFirstUnformatted >= n && !Loading()) {
        emit FormattingDone();
        return false;
    }
    return true;
}

void TPlusDocument::FormatSteps(int toPar, int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    // The state is seeded from the previous paragraph's end state so syntax highlighting carries
    // on across step boundaries.
    int state = -1;
    if (FFirstUnformatted > 0)
        if (const TPlusParData *pd = ParData(FFirstUnformatted - 1))
            state = pd->State;
    // INT_MAX and -1 stand for no laid-out paragraph touched; the check below then sends no
    // notice.
    int dirtyFrom = INT_MAX;
    int dirtyTo = -1;
    // At least one paragraph, then more while the budget lasts (no budget: all).
    while (FFirstUnformatted < toPar) {
        state = FormatPar(FFirstUnformatted, state, dirtyFrom, dirtyTo);
        ++FFirstUnformatted;
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
            break;
    }
    // One notice for them all: the layout redoes only what it had laid out already.
    if (dirtyTo > dirtyFrom)
        FDoc->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
}

// Blocks the caller with one-second steps until BackgroundFormat reports nothing left, which while
// loading also loads the whole text.
void TPlusDocument::FormatAll()
{
    while (BackgroundFormat(1000)) {
    }
}

void TPlusDocument::SetAutoFormat(bool on)
{
    FAutoFormat = on;
    if (on)
        ScheduleFormat();
    else
        FTimer.stop();
}

void TPlusDocument::BeginUpdate() { ++FUpdateLock; }

void TPlusDocument::EndUpdate()
{
    // Updates nest: only the outermost EndUpdate schedules formatting, and an EndUpdate with no
    // open update is ignored.
    if (FUpdateLock > 0 && --FUpdateLock == 0)
        ScheduleFormat();
}

void TPlusDocument::ScheduleFormat()
{
    // Starts the timer only when auto formatting is on, no update is open and it is not running
    // already, so repeated calls do not restart it.
    if (FAutoFormat && FUpdateLock == 0 && !FTimer.isActive())
        FTimer.start();
}

// Returns the first paragraph whose styles may have changed since revision rev; ParCount means
// none. Example: log (6,3), (7,20) and rev 5 scans both entries and returns 3. If the oldest kept
// entry is beyond rev + 1, entries were dropped and 0 is returned.
int TPlusDocument::StyleChangedFrom(quint64 rev) const
{
    if (rev == FStyleRevision)
        return ParCount();
    if (FStyleLog.empty() || FStyleLog.front().first > rev + 1)
        return 0;
    int low = ParCount();
    for (auto it = FStyleLog.rbegin(); it != FStyleLog.rend() && it->first > rev; ++it)
        low = std::min(low, it->second);
    return low;
}
