#pragma once
// The editor's document model: the text with positions in which every paragraph end counts as
// two characters (CR at the paragraph's end, LF one after), paragraph access, the highlighting
// with its change points, background formatting in short steps, and the registry of navigators.
// Free of widgets: it works on a QTextDocument that a TPlusMemoU shows, or on its own.

#include "editor/PlusHighlight.h"
#include "editor/PlusMemoTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

class QTextDocument;
class TPlusNavigatorU;
class TPlusParData;
class TPlusLoadUndoItem;

// What a navigator tells of its paragraph.
struct TPlusParRecord {
    QString Text;   // the paragraph's characters; the character after them reads as 0
    int Length = 0; // paragraph end excluded
    int Start = 0;  // position of its first character
};

class TPlusDocument : public QObject {
    Q_OBJECT
public:
    explicit TPlusDocument(QObject *parent = nullptr);
    // Works on doc, which must outlive this model.
    explicit TPlusDocument(QTextDocument *doc, QObject *parent = nullptr);
    ~TPlusDocument() override;

    QTextDocument *Document() const { return FDoc; }

    // Text. Line breaks of any kind (CR LF, LF, CR, U+2029) start a new paragraph.
    // With lazy loading on, a long text reaches the QTextDocument in steps from the event loop;
    // the model answers for the whole text at once, and whatever needs the document beyond the
    // part loaded so far (a position handed to it, the paragraph's block, the whole text)
    // loads up to there first. Loading is no edit: no undo step, the modified flag kept.
    void SetText(const QString &text);
    void SetLazyLoad(bool on) { FLazyLoad = on; }
    bool Loading() const { return !FPending.isEmpty(); }
    bool Appending() const { return FAppending; }
    // Appends the next parts for about budgetMs; true while more remains.
    bool LoadStep(int budgetMs);
    void FinishLoading();
    // Loads, in parts, until paragraph par is in the document.
    void LoadUpTo(int par);
    // Whether the document holds paragraph par already (parts end before a line break: every
    // paragraph in it is whole).
    bool ParLoaded(int par) const;
    // The block of a paragraph (loaded first if need be).
    QTextBlock ParBlock(int par) const { return Block(par); }
    // Lines wrap at word boundaries, or anywhere within a word too long for a line. Qt measures
    // such a word to its end for every line it fills, so that a run of n characters without a
    // break takes time in n squared; a text holding a run longer than kLongRun wraps anywhere
    // (in time proportional to its length). Checked when a text is set and before an insert.
    static constexpr qsizetype kLongRun = 2000;
    static bool HasLongRun(QStringView text);
    void PrepareInsert(QStringView text);
    bool WrapsAnywhere() const;
    static constexpr qsizetype kLazyTextSize = 256 * 1024; // characters
    static constexpr qsizetype kLoadChunk = 16 * 1024;
    static constexpr int kLoadPars = 512;
    // Where a part of a loading text that begins at FROM ends (before a line break), or -1: the
    // rest goes in whole.
    static qsizetype PartEnd(const QString &text, qsizetype from);
    QString GetText() const; // paragraph ends as CR LF
    QStringList GetLines() const;
    void SetLines(const QStringList &lines);

    // Positions (paragraph ends count two).
    int TextLength() const;
    int ParCount() const;
    int ParStart(int par) const; // par is clamped to the paragraphs
    int ParLength(int par) const;
    QString ParText(int par) const;
    // The paragraph's characters without a copy; valid until the text changes.
    const QChar *ParChars(int par, int &length) const;
    TPlusParRecord ParRecord(int par) const;
    int ClampPos(int pos) const
    {
        const int L = TextLength();
        return pos < 0 ? 0 : (pos > L ? L : pos);
    }
    // Paragraph and offset of a (clamped) position; the offset may be Length (CR) or Length + 1 (LF).
    void PosToPar(int pos, int &par, int &offset) const;
    int ParOfPos(int pos) const;
    // Qt's document position of a position; CR and LF map to the paragraph's end.
    int ToDocPos(int pos) const;
    int FromDocPos(int docPos) const;
    QChar CharAt(int pos) const; // 13 at a paragraph end, 10 one after, 0 at the text end
    // count characters from pos, CR LF at paragraph ends; nothing for count <= 0.
    QString CopyText(int pos, int count) const;
    void AppendText(int pos, int count, QString &out) const;
    // The same characters handed to `visit(const QChar *chars, int length)` in pieces, in order,
    // without a copy; stops at a piece for which it returns false (the result is then false).
    template <typename Visit>
    bool VisitText(int pos, int count, Visit &&visit) const;
    // First paragraph of the block of non-empty paragraphs that holds par (walking back over
    // non-empty predecessors).
    int BlockStartPar(int par) const;

    // Display lines (wrapped lines counted): the showing editor tells them; without one every
    // paragraph is one line.
    int DisplayLineOf(int pos) const;
    std::function<int(int)> DisplayLineProvider;

    // Highlighting.
    void SetSeparators(const QString &chars);
    QString GetSeparators() const { return FSeparators.Get(); }
    const TPlusSeparators &Separators() const { return FSeparators; }
    TPlusKeywordList &Keywords() { return FKeywords; }
    TUrlHighlighterU &UrlHighlighter() { return FUrl; }
    void SetStartStopKeys(const std::vector<TPlusStartStopKey> &keys);
    const std::vector<TPlusStartStopKey> &StartStopKeys() const { return FStartStop; }
    // Colours beneath the highlighting (not owned; none by default).
    void SetSyntaxHighlighter(IPlusSyntaxHighlighter *highlighter);
    IPlusSyntaxHighlighter *SyntaxHighlighter() const { return FSyntax; }
    // Renews the highlighting of the whole text (keywords, addresses and key pairs changed).
    void ReApplyKeywords();

    // Runs and change points of a formatted paragraph; empty for one not yet formatted.
    // EnsureFormatted formats one paragraph at once (its highlighting; it is shown when the
    // background formatting reaches it), also while updates are locked.
    const TPlusRuns &Runs(int par) const;
    const std::vector<TPlusChangePoint> &ChangePoints(int par) const;
    // The run covering pos, or none.
    const TPlusRun *RunAt(int pos, int *runStart = nullptr) const;

    void EnsureFormatted(int par);
    bool ParFormatted(int par) const;

    // Background formatting: paragraphs before FirstUnformattedPar() carry valid highlighting
    // and show it; it runs from the top, in steps.
    int FirstUnformattedPar() const;
    // One step: formats at least one paragraph (when any is left), then more until budgetMs has
    // passed. Runs also while updates are locked. True while paragraphs remain.
    bool BackgroundFormat(int budgetMs = 25);
    void FormatAll();
    // Formatting on its own through the event loop (a zero timer), on by default.
    void SetAutoFormat(bool on);
    bool AutoFormat() const { return FAutoFormat; }

    // Update lock: while locked the automatic formatting pauses (explicit steps still run).
    void BeginUpdate();
    void EndUpdate();
    bool UpdatesLocked() const { return FUpdateLock > 0; }

    // Counters that grow with each change of the text, or of the highlighting.
    quint64 TextRevision() const { return FTextRevision; }
    quint64 StyleRevision() const { return FStyleRevision; }
    // Lowest paragraph whose highlighting changed after revision rev (of StyleRevision);
    // 0 when that is no longer known, ParCount() when nothing changed.
    int StyleChangedFrom(quint64 rev) const;

    // Show highlighting in the document's layout (set by the editor widget).
    void SetDisplayFormats(bool on) { FDisplayFormats = on; }

    // Navigators register themselves; they are detached when the model goes.
    void RegisterNavigator(TPlusNavigatorU *nav);
    void UnregisterNavigator(TPlusNavigatorU *nav);

signals:
    // Paragraphs [fromPar, toPar] got new highlighting.
    void HighlightChanged(int fromPar, int toPar);
    void FormattingDone();
    void LoadingDone();
    // More of a text being loaded has reached the document (its last part too).
    void LoadedMore();

private:
    void Init();
    void OnContentsChange(int from, int removed, int added);
    void ScheduleFormat();
    // Formats one paragraph and shows it; returns its syntax state for the next. The document
    // range whose layout must be redone grows to cover it where needed.
    int FormatPar(int par, int previousState, int &dirtyFrom, int &dirtyTo);
    // Formats from the first unformatted paragraph up to toPar (excluded), at least one, for
    // about budgetMs (negative: no limit), and tells the layout once.
    void FormatSteps(int toPar, int budgetMs);
    TPlusParData *FormatRuns(int par);
    TPlusParData *ParData(int par) const;
    bool RunsValid(const TPlusParData *d) const;
    void NoteStyleChange(int par);
    void InvalidateCaches();
    void AppendPending(qsizetype end);
    void InsertPending(qsizetype end);
    void AppendKeepingUndo(qsizetype end);
    bool RedoStepsOurs();
    int RedoCommands() const;
    int RedoEditCommands() const;
    void NoteUndoStep(int from, int removed, int added, const QString &head);
    void AppendNextPart();
    void CancelLoading();
    void BuildIndexFromText(const QString &t);
    void NeedLoadedPar(int par) const;
    void SetWrapAnywhere(bool on);
    static constexpr int kKeepLayoutSize = 64 * 1024;
    void KeepLongLayouts(int from, int added);
    QTextBlock Block(int par) const;

    QTextDocument *FDoc = nullptr;
    bool FOwnDoc = false;
    TPlusSeparators FSeparators;
    TPlusKeywordList FKeywords;
    TUrlHighlighterU FUrl;
    std::vector<TPlusStartStopKey> FStartStop;
    IPlusSyntaxHighlighter *FSyntax = nullptr;
    int FFirstUnformatted = 0;
    quint32 FGeneration = 1; // grows when the highlighting rules change
    int FUpdateLock = 0;
    bool FAutoFormat = true;
    bool FDisplayFormats = false;
    QTimer FTimer;
    QTimer FLoadTimer;
    bool FLazyLoad = false;
    bool FAppending = false; // a part of the text being loaded goes in
    bool FQuiet = false;     // the model has taken the change into account already
    // Undo while loading: Qt's document empties its undo stack when its undo is turned off, so
    // that a part appended while the user has undo steps goes in from within an undo step of
    // ours, which Qt runs unrecorded. Its redo side must be ours for that: the steps undone
    // while loading are kept here (the last undone last), Qt's own replaced by ours when needed.
    friend class TPlusLoadUndoItem;
    struct TLoadEdit {
        int From = 0;
        QString Done;        // the text from From with the step made
        QString Undone;      // and without it
        bool Native = false; // Qt's own step still
        int Commands = 1;    // entries in Qt's stack
    };
    enum class TItemMode { Apply,
                           Silent,
                           Append };
    void RunUndoItem(const TLoadEdit &edit, bool redo);
    TItemMode FItemMode = TItemMode::Apply;
    qsizetype FAppendEnd = -1;
    bool FItemRan = false;
    bool FRedoKnown = true;
    int FUndoTotal = 0; // entries in Qt's undo stack, both sides
    std::vector<TLoadEdit> FRedoEdits;
    QString FPending;         // the whole text while it is being loaded
    qsizetype FPendingAt = 0; // how much of it the document holds
    quint64 FTextRevision = 0;
    quint64 FStyleRevision = 0;
    std::vector<std::pair<quint64, int>> FStyleLog; // recent (revision, paragraph)
    // Paragraph index of the current text, rebuilt on first use after a change.
    void EnsureIndex() const;
    mutable quint64 FIndexRev = ~0ull;
    mutable int FTextLen = 0;
    mutable QTextBlock FSeqBlock; // last block looked up, for walks in paragraph order
    mutable int FSeqPar = -1;
    QTextBlock BlockAt(int par) const;
    mutable std::vector<int> FParStarts;
    mutable std::vector<int> FParLens;
    mutable QString FRawText; // the whole text, paragraphs separated by one character
    mutable bool FRawValid = false;
    void EnsureRaw() const;
    mutable std::vector<QTextBlockUserData *> FParData;
    // Runs of paragraphs not in Qt's document yet (a long text still loading); each moves to its
    // block when the block arrives, so reading far ahead never waits for the loading.
    // Indexed by paragraph; those without runs share one record (a sentence may run through a
    // million short lines, which are highlighted before it is spoken).
    mutable std::vector<TPlusParData *> FEarlyData;
    std::vector<TPlusParData *> FEarlyEmpty; // the shared records, the current one last
    TPlusParData *EarlyEmpty();
    TPlusParData *EarlyData(int par) const;
    void DropEarlyData();
    mutable int FLastPar = 0;
    mutable quint64 FBlockStartRev = ~0ull;
    mutable std::vector<int> FBlockStart;
    std::vector<TPlusNavigatorU *> FNavigators;
};

template <typename Visit>
bool TPlusDocument::VisitText(int pos, int count, Visit &&visit) const
{
    static constexpr QChar kBreak[2] = {QChar(u'\r'), QChar(u'\n')};
    pos = ClampPos(pos);
    count = std::min(count, TextLength() - pos);
    if (count <= 0)
        return true;
    int par, off;
    PosToPar(pos, par, off);
    const int n = ParCount();
    while (count > 0 && par < n) {
        int len = 0;
        const QChar *t = ParChars(par, len);
        if (off < len) {
            const int take = std::min(count, len - off);
            if (!visit(t + off, take))
                return false;
            count -= take;
            off += take;
        }
        if (count <= 0 || par + 1 >= n)
            break;
        // The paragraph end, CR LF, or its LF alone when the range begins there.
        const int ends = std::min(count, 2 - (off - len));
        if (!visit(kBreak + (off - len), ends))
            return false;
        count -= ends;
        ++par;
        off = 0;
    }
    return true;
}
