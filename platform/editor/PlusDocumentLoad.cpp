// Setting the text: a long text reaches the document in steps from the event loop while the
// model answers for all of it at once.
#include "editor/PlusDocument.h"
#include "editor/PlusDocumentData.h"

#include <QAbstractUndoItem>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <utility>

bool TPlusDocument::HasLongRun(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Places where a line may break for certain: white space (not the no-break spaces) and
        // the zero-width space. Anything else counts as part of the run, so that the check errs
        // towards wrapping anywhere.
        const bool breaks = u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == 0x2029 || u == 0x200B
                            || (u > 0x7F && c.isSpace() && u != 0xA0 && u != 0x2007 && u != 0x202F);
        if (breaks)
            run = 0;
        else if (++run > kLongRun)
            return true;
    }
    return false;
}

bool TPlusDocument::WrapsAnywhere() const
{
    return FDoc->defaultTextOption().wrapMode() == QTextOption::WrapAnywhere;
}

void TPlusDocument::SetWrapAnywhere(bool on)
{
    if (on == WrapsAnywhere())
        return;
    QTextOption o = FDoc->defaultTextOption();
    o.setWrapMode(on ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    FDoc->setDefaultTextOption(o);
}

void TPlusDocument::PrepareInsert(QStringView text)
{
    if (!WrapsAnywhere() && HasLongRun(text))
        SetWrapAnywhere(true);
}

void TPlusDocument::SetText(const QString &text)
{
    CancelLoading();
    const bool anywhere = HasLongRun(text);
    if (anywhere != WrapsAnywhere()) {
        // Emptied first, so that the old text is not laid out again in the new way. Within an
        // edit block (setPlainText's): QTextDocument::clear() alone tells of the change while it
        // empties itself, and cursors that notice handlers make or drop then are lost to it (a
        // dropped one was read after it was freed).
        FDoc->setPlainText(QString());
        SetWrapAnywhere(anywhere);
    }
    if (!FLazyLoad || text.size() <= kLazyTextSize) {
        QString t = text;
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        FDoc->setPlainText(t);
        return;
    }
    // A long text: the document gets its first part now and the rest in steps from the event
    // loop, so that the window answers at once. The model knows the whole text from here on.
    BuildIndexFromText(text);
    // No break after the first part: the text goes in whole, at once.
    const qsizetype cut = PartEnd(FRawText, 0);
    if (cut >= 0) {
        FPending = FRawText;
        FPendingAt = cut;
    }
    // The change notices must leave the text copy alone: the model knows the new text already
    // (and the copy is what is being set, when it goes in whole).
    FQuiet = true;
    try {
        FDoc->setPlainText(cut >= 0 ? FRawText.left(cut) : FRawText);
    } catch (...) {
        FQuiet = false;
        CancelLoading();
        throw;
    }
    FQuiet = false;
    // What the document's change notice would have done for the new text.
    FFirstUnformatted = 0;
    ScheduleFormat();
    if (Loading())
        FLoadTimer.start();
}

bool TPlusDocument::LoadStep(int budgetMs)
{
    if (!Loading())
        return false;
    QElapsedTimer clock;
    clock.start();
    do {
        AppendNextPart();
    } while (Loading() && clock.elapsed() < budgetMs);
    if (Loading())
        FLoadTimer.start();
    emit LoadedMore();
    return Loading();
}

qsizetype TPlusDocument::PartEnd(const QString &text, qsizetype from)
{
    // Parts end before a line break, so that every paragraph arrives whole. Qt's work for a part
    // grows with its paragraphs too: a part of short lines ends after fewer characters.
    const qsizetype far = text.indexOf(QChar(QChar::ParagraphSeparator), from + kLoadChunk);
    const qsizetype scanEnd = far < 0 ? text.size() : far;
    const QChar *t = text.constData();
    int breaks = 0;
    for (qsizetype i = from + 1; i < scanEnd; ++i)
        if (t[i] == QChar(QChar::ParagraphSeparator) && ++breaks == kLoadPars)
            return i;
    return far;
}

void TPlusDocument::AppendNextPart()
{
    qsizetype end = PartEnd(FPending, FPendingAt);
    if (end < 0)
        end = FPending.size();
    AppendPending(end);
}

void TPlusDocument::LoadUpTo(int par)
{
    if (ParLoaded(par))
        return;
    // In parts, as the steps do: Qt takes far longer over one huge insert.
    while (!ParLoaded(par))
        AppendNextPart();
    emit LoadedMore();
}

bool TPlusDocument::ParLoaded(int par) const { return !Loading() || par < FDoc->blockCount(); }

// An undo step of ours in Qt's document (see AppendKeepingUndo).
class TPlusLoadUndoItem : public QAbstractUndoItem {
public:
    TPlusLoadUndoItem(TPlusDocument *model, TPlusDocument::TLoadEdit edit) : FModel(model), FEdit(std::move(edit))
    {
    }
    void undo() override { Run(false); }
    void redo() override { Run(true); }

private:
    void Run(bool redo)
    {
        try {
            if (FModel)
                FModel->RunUndoItem(FEdit, redo);
        } catch (...) {
        }
    }
    QPointer<TPlusDocument> FModel;
    TPlusDocument::TLoadEdit FEdit;
};

void TPlusDocument::AppendPending(qsizetype end)
{
    if (!Loading())
        return;
    const bool modified = FDoc->isModified();
    FAppending = true;
    try {
        // Loading is no edit: nothing to undo, and the modified flag stays as it was.
        if (FDoc->isUndoRedoEnabled() && (FDoc->isUndoAvailable() || FDoc->isRedoAvailable())) {
            AppendKeepingUndo(end);
        } else {
            const bool undo = FDoc->isUndoRedoEnabled();
            FDoc->setUndoRedoEnabled(false); // nothing to lose
            InsertPending(end);
            FDoc->setUndoRedoEnabled(undo);
        }
        FDoc->setModified(modified);
    } catch (...) {
        FAppending = false;
        FItemMode = TItemMode::Apply;
        throw;
    }
    FAppending = false;
    FPendingAt = end;
    if (FPendingAt >= FPending.size()) {
        FPending.clear();
        FPendingAt = 0;
        FRedoEdits.clear();
        FLoadTimer.stop();
        emit LoadingDone();
        ScheduleFormat();
    }
}

void TPlusDocument::InsertPending(qsizetype end)
{
    QTextCursor c(FDoc);
    c.movePosition(QTextCursor::End);
    c.insertText(QStringView(FPending).mid(FPendingAt, end - FPendingAt).toString());
}

void TPlusDocument::AppendKeepingUndo(qsizetype end)
{
    // Qt runs an undo step with its recording off: the part goes in from within one of ours,
    // and the stacks are as they were.
    FAppendEnd = end;
    struct Reset {
        TPlusDocument *M;
        ~Reset()
        {
            M->FItemMode = TItemMode::Apply;
            M->FAppendEnd = -1;
        }
    } reset{this};
    if (FDoc->isRedoAvailable() && !RedoStepsOurs()) {
        // Not known well enough to be kept: the redo steps go, the undo steps stay.
        FDoc->clearUndoRedoStacks(QTextDocument::RedoStack);
        FRedoEdits.clear();
        FRedoKnown = true;
        FUndoTotal = FDoc->availableUndoSteps();
    }
    if (FDoc->isRedoAvailable()) {
        // Redone and undone again, the part going in meanwhile.
        FItemMode = TItemMode::Append;
        FDoc->redo();
        FItemMode = TItemMode::Silent;
        FDoc->undo();
    } else {
        FDoc->appendUndoItem(new TPlusLoadUndoItem(this, {}));
        FItemMode = TItemMode::Append;
        FDoc->undo();
        FDoc->clearUndoRedoStacks(QTextDocument::RedoStack);
    }
    if (FAppendEnd >= 0) {
        // Our step did not run (never expected): the part goes in as it always could.
        FDoc->clearUndoRedoStacks(QTextDocument::UndoAndRedoStacks);
        FRedoEdits.clear();
        FUndoTotal = 0;
        const bool undo = FDoc->isUndoRedoEnabled();
        FDoc->setUndoRedoEnabled(false);
        InsertPending(end);
        FDoc->setUndoRedoEnabled(undo);
    }
}

void TPlusDocument::RunUndoItem(const TLoadEdit &edit, bool redo)
{
    if (FItemMode == TItemMode::Append) {
        if (FAppendEnd >= 0)
            InsertPending(std::exchange(FAppendEnd, -1));
        return;
    }
    if (FItemMode == TItemMode::Silent)
        return;
    // The text from edit.From is as the step left it, or as it was before, whatever was appended
    // after it meanwhile.
    const QString &now = redo ? edit.Undone : edit.Done;
    const QString &then = redo ? edit.Done : edit.Undone;
    QTextCursor c(FDoc);
    c.setPosition(edit.From);
    c.setPosition(edit.From + int(now.size()), QTextCursor::KeepAnchor);
    if (c.hasSelection())
        c.removeSelectedText();
    if (!then.isEmpty())
        c.insertText(then);
    if (Loading()) {
        FItemRan = true;
        if (redo) {
            if (!FRedoEdits.empty())
                FRedoEdits.pop_back();
        } else {
            FRedoEdits.push_back(edit);
        }
    }
}

int TPlusDocument::RedoCommands() const
{
    // Qt's own count of redo steps is not to be trusted (Qt 6.4 tells one less); its undo
    // count and the stack's size known from the edits tell it.
    return FDoc->isRedoAvailable() ? FUndoTotal - FDoc->availableUndoSteps() : 0;
}

int TPlusDocument::RedoEditCommands() const
{
    int n = 0;
    for (const TLoadEdit &e : FRedoEdits)
        n += e.Commands;
    return n;
}

bool TPlusDocument::RedoStepsOurs()
{
    if (!FRedoKnown || RedoCommands() != RedoEditCommands())
        return false;
    if (std::none_of(FRedoEdits.begin(), FRedoEdits.end(), [](const TLoadEdit &e) { return e.Native; }))
        return true;
    // Qt's own steps are replaced by ours that do the same: pushed as made, then undone without
    // touching the text (it is without them already).
    FDoc->clearUndoRedoStacks(QTextDocument::RedoStack);
    const int undoSteps = FDoc->availableUndoSteps();
    for (auto it = FRedoEdits.rbegin(); it != FRedoEdits.rend(); ++it) {
        it->Native = false;
        it->Commands = 1;
        FDoc->appendUndoItem(new TPlusLoadUndoItem(this, *it));
    }
    FItemMode = TItemMode::Silent;
    for (size_t i = 0; i < FRedoEdits.size(); ++i)
        FDoc->undo();
    FItemMode = TItemMode::Apply;
    FUndoTotal = undoSteps + int(FRedoEdits.size());
    return FDoc->availableUndoSteps() == undoSteps;
}

void TPlusDocument::NoteUndoStep(int from, int removed, int added, const QString &head)
{
    // A change of the part loaded: an edit (the redo side is empty then), or a step undone or
    // redone. A step of Qt's undone is kept with the text it changed, for the redo side.
    const bool ours = std::exchange(FItemRan, false);
    if (!FDoc->isRedoAvailable()) {
        FRedoEdits.clear();
        FRedoKnown = true;
        FUndoTotal = FDoc->availableUndoSteps();
        return;
    }
    const int now = RedoCommands();
    const int known = RedoEditCommands();
    if (ours) {
        FRedoKnown = FRedoKnown && now == known;
        return;
    }
    if (now < known) {
        FRedoKnown = FRedoKnown && known - now == FRedoEdits.back().Commands;
        FRedoEdits.pop_back();
        return;
    }
    // Qt counts the document's last paragraph end in a change that reaches it.
    const qsizetype oldHead = FPendingAt;
    if (from + added > head.size() && from + removed > oldHead) {
        --added;
        --removed;
    }
    if (now == known || !FRawValid || from < 0 || removed < 0 || added < 0 || from + removed > oldHead
        || from + added > head.size()) {
        FRedoKnown = false;
        return;
    }
    TLoadEdit e;
    e.Done = FRawText.mid(from, removed);
    e.Undone = head.mid(from, added);
    e.Native = true;
    e.Commands = now - known;
    // Only what differs.
    qsizetype a = 0;
    while (a < e.Done.size() && a < e.Undone.size() && e.Done[a] == e.Undone[a])
        ++a;
    qsizetype b = 0;
    while (b < e.Done.size() - a && b < e.Undone.size() - a
           && e.Done[e.Done.size() - 1 - b] == e.Undone[e.Undone.size() - 1 - b])
        ++b;
    e.From = from + int(a);
    e.Done = e.Done.mid(a, e.Done.size() - a - b);
    e.Undone = e.Undone.mid(a, e.Undone.size() - a - b);
    FRedoEdits.push_back(std::move(e));
}

void TPlusDocument::FinishLoading()
{
    // In parts: Qt lays out an inserted text at once, and one huge insert takes far longer
    // than the same text in parts.
    while (Loading())
        LoadStep(1000);
}

void TPlusDocument::DropEarlyData()
{
    for (TPlusParData *d : FEarlyData)
        if (d && !d->Shared)
            delete d;
    FEarlyData.clear();
    FEarlyData.shrink_to_fit();
    for (TPlusParData *d : FEarlyEmpty)
        delete d;
    FEarlyEmpty.clear();
}

void TPlusDocument::CancelLoading()
{
    DropEarlyData();
    FRedoEdits.clear();
    FRedoKnown = true;
    FItemRan = false;
    FUndoTotal = 0;
    FPending.clear();
    FPendingAt = 0;
    FLoadTimer.stop();
}

void TPlusDocument::BuildIndexFromText(const QString &t)
{
    DropEarlyData(); // paragraph numbers change
    // One pass: line breaks of every kind become the paragraph separator the document uses in
    // its own text copy, and the paragraphs are indexed.
    ++FTextRevision;
    const QChar *p = t.constData();
    const qsizetype n = t.size();
    FRawText = QString(n, Qt::Uninitialized);
    QChar *out = FRawText.data();
    qsizetype w = 0;
    std::vector<int> starts, lens;
    starts.reserve(size_t(n / 40 + 16));
    lens.reserve(starts.capacity());
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        // The breaks that Qt's document turns into new blocks.
        if (u == '\n' || u == '\r' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1) {
            if (u == '\r' && i + 1 < n && p[i + 1] == QLatin1Char('\n'))
                ++i;
            // Positions count two per paragraph end, the text copy one.
            starts.push_back(int(lineStart + qsizetype(starts.size())));
            lens.push_back(int(w - lineStart));
            out[w++] = QChar(QChar::ParagraphSeparator);
            lineStart = w;
        } else {
            out[w++] = p[i];
        }
    }
    starts.push_back(int(lineStart + qsizetype(starts.size())));
    lens.push_back(int(w - lineStart));
    FRawText.truncate(w);
    FParStarts = std::move(starts);
    FParLens = std::move(lens);
    FParData.assign(FParStarts.size(), kDataUnknown);
    FTextLen = FParStarts.back() + FParLens.back();
    FRawValid = true;
    FSeqPar = -1;
    FSeqBlock = QTextBlock();
    FLastPar = 0;
    FIndexRev = FTextRevision;
    NoteStyleChange(0);
}

void TPlusDocument::NeedLoadedPar(int par) const { const_cast<TPlusDocument *>(this)->LoadUpTo(par); }

void TPlusDocument::SetLines(const QStringList &lines) { SetText(lines.join(QLatin1Char('\n'))); }
