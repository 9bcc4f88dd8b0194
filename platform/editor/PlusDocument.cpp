#include "editor/PlusDocument.h"
#include "editor/PlusNavigatorU.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <climits>

// Highlighting of one paragraph, kept with its block so that it follows the block through edits.
class TPlusParData : public QTextBlockUserData {
public:
    // Runs and change points hold for the paragraph's text while Generation is current and no
    // edit touched the paragraph since.
    quint32 Generation = 0;
    bool Dirty = true;
    // Syntax colours hold for PreviousState while SyntaxGeneration is current.
    quint32 SyntaxGeneration = 0;
    int PreviousState = -1;
    int State = -1;
    // The layout shows the current runs and syntax colours.
    bool Shown = false;
    bool HasFormats = false; // the layout carries formats of ours
    std::vector<TPlusFormatRun> Syntax;
    TPlusRuns Runs;
    std::vector<TPlusChangePoint> Points;
};

// Marks a paragraph whose highlighting record has not been looked up yet.
static QTextBlockUserData *const kDataUnknown = reinterpret_cast<QTextBlockUserData *>(uintptr_t(1));

namespace {

const TPlusRuns kNoRuns;

// A document shown nowhere needs no layout work, but Qt reports changes only to documents
// that have a layout: this one does nothing.
class TNullLayout : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};
const std::vector<TPlusChangePoint> kNoPoints;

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

TPlusDocument::TPlusDocument(QObject *parent)
    : QObject(parent), FDoc(new QTextDocument(this)), FOwnDoc(true)
{
    FDoc->setDocumentLayout(new TNullLayout(FDoc));
    Init();
}

TPlusDocument::TPlusDocument(QTextDocument *doc, QObject *parent)
    : QObject(parent), FDoc(doc), FOwnDoc(false)
{
    FDoc->documentLayout();
    Init();
}

void TPlusDocument::Init()
{
    FSeparators.Set(QStringLiteral(" #*,-./:;=[]_{}"));
    FKeywords.OnChange = [this] { ReApplyKeywords(); };
    FTimer.setSingleShot(true);
    FTimer.setInterval(0);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        try {
            if (FUpdateLock > 0 || !FAutoFormat)
                return;
            // The sweep waits for text that is still being loaded; the loading resumes it.
            if (Loading() && FFirstUnformatted >= FDoc->blockCount())
                return;
            if (BackgroundFormat(25))
                FTimer.start();
        } catch (...) {
        }
    });
    connect(FDoc, &QTextDocument::contentsChange, this, &TPlusDocument::OnContentsChange);
    FLoadTimer.setSingleShot(true);
    FLoadTimer.setInterval(0);
    connect(&FLoadTimer, &QTimer::timeout, this, [this] {
        try {
            LoadStep(10);
        } catch (...) {
        }
    });
    ScheduleFormat();
}

TPlusDocument::~TPlusDocument()
{
    DropEarlyData();
    for (TPlusNavigatorU *nav : FNavigators)
        nav->Detach();
    FNavigators.clear();
    if (!FOwnDoc && FDoc)
        disconnect(FDoc, nullptr, this, nullptr);
}

void TPlusDocument::RegisterNavigator(TPlusNavigatorU *nav) { FNavigators.push_back(nav); }

void TPlusDocument::UnregisterNavigator(TPlusNavigatorU *nav)
{
    FNavigators.erase(std::remove(FNavigators.begin(), FNavigators.end(), nav), FNavigators.end());
}

// ---------------------------------------------------------------------------------------------
// Text

void TPlusDocument::SetText(const QString &text)
{
    CancelLoading();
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
    const qsizetype cut = FRawText.indexOf(QChar(QChar::ParagraphSeparator), kLoadChunk);
    if (cut < 0) {
        FDoc->setPlainText(FRawText);
        return;
    }
    FPending = FRawText;
    FPendingAt = cut;
    FQuiet = true;
    try {
        FDoc->setPlainText(FRawText.left(cut));
    } catch (...) {
        FQuiet = false;
        CancelLoading();
        throw;
    }
    FQuiet = false;
    // What the document's change notice would have done for the new text.
    FFirstUnformatted = 0;
    ScheduleFormat();
    FLoadTimer.start();
}

bool TPlusDocument::LoadStep(int budgetMs)
{
    if (!Loading())
        return false;
    QElapsedTimer clock;
    clock.start();
    do {
        // Chunks end before a line break, so that every paragraph arrives whole.
        qsizetype end = FPending.indexOf(QChar(QChar::ParagraphSeparator), FPendingAt + kLoadChunk);
        if (end < 0)
            end = FPending.size();
        AppendPending(end);
    } while (Loading() && clock.elapsed() < budgetMs);
    if (Loading()) {
        FLoadTimer.start();
        return true;
    }
    return false;
}

void TPlusDocument::AppendPending(qsizetype end)
{
    if (!Loading())
        return;
    const bool modified = FDoc->isModified();
    const bool undo = FDoc->isUndoRedoEnabled();
    FAppending = true;
    try {
        // Loading is no edit: nothing to undo, and the modified flag stays as it was.
        FDoc->setUndoRedoEnabled(false);
        QTextCursor c(FDoc);
        c.movePosition(QTextCursor::End);
        c.insertText(QStringView(FPending).mid(FPendingAt, end - FPendingAt).toString());
        FDoc->setUndoRedoEnabled(undo);
        FDoc->setModified(modified);
    } catch (...) {
        FAppending = false;
        throw;
    }
    FAppending = false;
    FPendingAt = end;
    if (FPendingAt >= FPending.size()) {
        FPending.clear();
        FPendingAt = 0;
        FLoadTimer.stop();
        emit LoadingDone();
        ScheduleFormat();
    }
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
    for (auto &entry : FEarlyData)
        delete entry.second;
    FEarlyData.clear();
}

void TPlusDocument::CancelLoading()
{
    DropEarlyData();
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

void TPlusDocument::NeedLoadedPar(int par) const
{
    if (Loading() && par >= FDoc->blockCount())
        const_cast<TPlusDocument *>(this)->FinishLoading();
}

QString TPlusDocument::GetText() const
{
    NeedLoadedPar(INT_MAX);
    QString out;
    out.reserve(TextLength());
    for (QTextBlock b = FDoc->begin(); b.isValid(); b = b.next()) {
        if (b != FDoc->begin())
            out += QLatin1String("\r\n");
        out += b.text();
    }
    return out;
}

QStringList TPlusDocument::GetLines() const
{
    NeedLoadedPar(INT_MAX);
    QStringList lines;
    for (QTextBlock b = FDoc->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void TPlusDocument::SetLines(const QStringList &lines) { SetText(lines.join(QLatin1Char('\n'))); }

int TPlusDocument::TextLength() const
{
    EnsureIndex();
    return FTextLen;
}

int TPlusDocument::ParCount() const
{
    EnsureIndex();
    return int(FParStarts.size());
}

QTextBlock TPlusDocument::Block(int par) const
{
    par = std::clamp(par, 0, ParCount() - 1);
    NeedLoadedPar(par);
    return FDoc->findBlockByNumber(par);
}

void TPlusDocument::EnsureIndex() const
{
    if (FIndexRev == FTextRevision && !FParStarts.empty())
        return;
    const int n = std::max(1, FDoc->blockCount());
    FParStarts.assign(size_t(n), 0);
    FParLens.assign(size_t(n), 0);
    FParData.assign(size_t(n), kDataUnknown);
    int docPos = 0;
    int i = 0;
    for (QTextBlock b = FDoc->begin(); b.isValid() && i < n; b = b.next(), ++i) {
        FParStarts[size_t(i)] = docPos + i;
        FParLens[size_t(i)] = b.length() - 1;
        docPos += b.length();
    }
    FTextLen = n > 0 ? FParStarts[size_t(n - 1)] + FParLens[size_t(n - 1)] : 0;
    FSeqPar = -1;
    FSeqBlock = QTextBlock();
    FIndexRev = FTextRevision;
}

QTextBlock TPlusDocument::BlockAt(int par) const
{
    NeedLoadedPar(par);
    if (FSeqPar >= 0 && FSeqBlock.isValid()) {
        if (par == FSeqPar)
            return FSeqBlock;
        if (par == FSeqPar + 1) {
            FSeqBlock = FSeqBlock.next();
            FSeqPar = par;
            return FSeqBlock;
        }
    }
    FSeqBlock = FDoc->findBlockByNumber(par);
    FSeqPar = par;
    return FSeqBlock;
}

int TPlusDocument::ParStart(int par) const
{
    EnsureIndex();
    par = std::clamp(par, 0, int(FParStarts.size()) - 1);
    return FParStarts[size_t(par)];
}

int TPlusDocument::ParLength(int par) const
{
    EnsureIndex();
    par = std::clamp(par, 0, int(FParLens.size()) - 1);
    return FParLens[size_t(par)];
}

// The text is read out of the document in one piece on first use after a change: far cheaper
// than asking each block for its text.
void TPlusDocument::EnsureRaw() const
{
    EnsureIndex();
    if (FRawValid)
        return;
    FRawText = FDoc->toRawText();
    const size_t n = FParStarts.size();
    const qsizetype need = qsizetype(FParStarts[n - 1]) - qsizetype(n - 1) + FParLens[n - 1];
    if (FRawText.size() < need) {
        // Not laid out as expected: build it block by block.
        FRawText.clear();
        FRawText.reserve(need + qsizetype(n));
        for (QTextBlock b = FDoc->begin(); b.isValid(); b = b.next()) {
            FRawText += b.text();
            FRawText += QChar(QChar::ParagraphSeparator);
        }
    }
    FRawValid = true;
}

const QChar *TPlusDocument::ParChars(int par, int &length) const
{
    EnsureRaw();
    par = std::clamp(par, 0, int(FParStarts.size()) - 1);
    length = FParLens[size_t(par)];
    return FRawText.constData() + (FParStarts[size_t(par)] - par);
}

QString TPlusDocument::ParText(int par) const
{
    int len = 0;
    const QChar *p = ParChars(par, len);
    return QString(p, len);
}

TPlusParRecord TPlusDocument::ParRecord(int par) const
{
    par = std::clamp(par, 0, ParCount() - 1);
    TPlusParRecord r;
    r.Text = ParText(par);
    r.Length = int(r.Text.size());
    r.Start = ParStart(par);
    return r;
}

void TPlusDocument::PosToPar(int pos, int &par, int &offset) const
{
    EnsureIndex();
    pos = ClampPos(pos);
    const int n = int(FParStarts.size());
    int p = std::clamp(FLastPar, 0, n - 1);
    if (!(FParStarts[size_t(p)] <= pos && (p + 1 >= n || pos < FParStarts[size_t(p + 1)]))) {
        if (p + 2 < n && FParStarts[size_t(p + 1)] <= pos && pos < FParStarts[size_t(p + 2)]) {
            ++p;
        } else {
            auto it = std::upper_bound(FParStarts.begin(), FParStarts.end(), pos);
            p = int(it - FParStarts.begin()) - 1;
        }
        FLastPar = p;
    }
    par = p;
    offset = pos - FParStarts[size_t(p)];
}

int TPlusDocument::ParOfPos(int pos) const
{
    int par, off;
    PosToPar(pos, par, off);
    return par;
}

int TPlusDocument::ToDocPos(int pos) const
{
    int par, off;
    PosToPar(pos, par, off);
    // A position handed to the document must be in it.
    NeedLoadedPar(par);
    return FParStarts[size_t(par)] - par + std::min(off, FParLens[size_t(par)]);
}

int TPlusDocument::FromDocPos(int docPos) const
{
    docPos = std::clamp(docPos, 0, FDoc->characterCount() - 1);
    const QTextBlock b = FDoc->findBlock(docPos);
    return docPos + b.blockNumber();
}

QChar TPlusDocument::CharAt(int pos) const
{
    if (pos < 0 || pos >= TextLength())
        return QChar(0);
    int par, off;
    PosToPar(pos, par, off);
    int len = 0;
    const QChar *t = ParChars(par, len);
    if (off < len)
        return t[off];
    return off == len ? QChar(13) : QChar(10);
}

void TPlusDocument::AppendText(int pos, int count, QString &out) const
{
    if (count <= 0)
        return;
    pos = ClampPos(pos);
    int par, off;
    PosToPar(pos, par, off);
    const int n = ParCount();
    while (count > 0 && par < n) {
        int len = 0;
        const QChar *t = ParChars(par, len);
        if (off < len) {
            const int take = std::min(count, len - off);
            out.append(t + off, take);
            count -= take;
            off += take;
        }
        if (count <= 0 || par + 1 >= n)
            break;
        if (off == len) {
            out.append(QChar(13));
            --count;
            ++off;
        }
        if (count > 0 && off == len + 1) {
            out.append(QChar(10));
            --count;
        }
        ++par;
        off = 0;
    }
}

QString TPlusDocument::CopyText(int pos, int count) const
{
    QString out;
    if (count > 0)
        out.reserve(std::min(count, TextLength() + 1));
    AppendText(pos, count, out);
    return out;
}

int TPlusDocument::BlockStartPar(int par) const
{
    EnsureIndex();
    const int n = int(FParLens.size());
    par = std::clamp(par, 0, n - 1);
    if (FBlockStartRev != FTextRevision || int(FBlockStart.size()) != n) {
        FBlockStart.assign(size_t(n), 0);
        int start = 0;
        for (int i = 0; i < n; ++i) {
            // The walk back stops at paragraph 0 or when the previous paragraph is empty.
            if (i > 0 && FParLens[size_t(i - 1)] == 0)
                start = i;
            FBlockStart[size_t(i)] = start;
        }
        FBlockStartRev = FTextRevision;
    }
    return FBlockStart[size_t(par)];
}

int TPlusDocument::DisplayLineOf(int pos) const
{
    if (DisplayLineProvider)
        return DisplayLineProvider(pos);
    return ParOfPos(pos);
}

// ---------------------------------------------------------------------------------------------
// Highlighting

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
    FStyleLog.emplace_back(FStyleRevision, std::max(0, par));
    if (FStyleLog.size() > 256)
        FStyleLog.erase(FStyleLog.begin(), FStyleLog.begin() + 128);
}

TPlusParData *TPlusDocument::ParData(int par) const
{
    EnsureIndex();
    if (par < 0 || size_t(par) >= FParData.size())
        return nullptr;
    if (Loading() && par >= FDoc->blockCount()) {
        const auto early = FEarlyData.find(par); // not in the document yet
        return early == FEarlyData.end() ? nullptr : early->second;
    }
    QTextBlockUserData *&slot = FParData[size_t(par)];
    if (slot == kDataUnknown) {
        QTextBlock block = BlockAt(par);
        if (!block.userData()) {
            const auto early = FEarlyData.find(par);
            if (early != FEarlyData.end()) {
                block.setUserData(early->second);
                FEarlyData.erase(early);
            }
        }
        slot = block.userData();
    }
    return static_cast<TPlusParData *>(slot);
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

int TPlusDocument::FirstUnformattedPar() const { return std::min(FFirstUnformatted, ParCount()); }

TPlusParData *TPlusDocument::FormatRuns(int par)
{
    TPlusParData *d = ParData(par);
    if (RunsValid(d))
        return d;
    if (!d) {
        d = new TPlusParData;
        if (Loading() && par >= FDoc->blockCount()) {
            FEarlyData[par] = d;
        } else {
            BlockAt(par).setUserData(d);
            FParData[size_t(par)] = d;
        }
    }
    int len = 0;
    const QChar *chars = ParChars(par, len);
    const QString text = QString::fromRawData(chars, len);
    TPlusHighlightSetup setup;
    setup.Separators = &FSeparators;
    setup.Keywords = &FKeywords;
    setup.Url = &FUrl;
    setup.StartStopKeys = &FStartStop;
    TPlusRuns runs;
    PlusHighlightParagraph(text, setup, runs);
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
        return Loading();
    }
    const int from = FFirstUnformatted;
    FormatSteps(n, budgetMs);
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
    int state = -1;
    if (FFirstUnformatted > 0)
        if (const TPlusParData *pd = ParData(FFirstUnformatted - 1))
            state = pd->State;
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
    if (FUpdateLock > 0 && --FUpdateLock == 0)
        ScheduleFormat();
}

void TPlusDocument::ScheduleFormat()
{
    if (FAutoFormat && FUpdateLock == 0 && !FTimer.isActive())
        FTimer.start();
}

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

void TPlusDocument::InvalidateCaches()
{
    ++FTextRevision;
}

void TPlusDocument::OnContentsChange(int from, int removed, int added)
{
    if (FQuiet)
        return; // the model knew the new text already
    if (FAppending) {
        // Qt lays the new paragraphs out after this notice: when the background formatting has
        // caught up, they get their formats now and are laid out once, with them.
        if (FAutoFormat && FUpdateLock == 0 && FFirstUnformatted >= FDoc->findBlock(from).blockNumber() + 1)
            FormatSteps(FDoc->blockCount(), -1);
        return;
    }
    try {
        if (Loading()) {
            // An edit while the rest of the text is still to come: the edited part that the
            // document holds, then the part not loaded yet.
            QString head = FDoc->toRawText();
            if (head.size() >= FDoc->characterCount() && head.endsWith(QChar(QChar::ParagraphSeparator)))
                head.chop(1);
            const qsizetype loaded = head.size();
            head.append(QStringView(FPending).mid(FPendingAt));
            BuildIndexFromText(head);
            FPending = FRawText;
            FPendingAt = loaded;
        } else {
            InvalidateCaches();
        }
        // Keep the text copy in step: the document's positions are its indexes.
        if (FRawValid && !Loading()) {
            const int docLen = FDoc->characterCount();
            if (from >= 0 && removed >= 0 && added >= 0 && from + removed <= FRawText.size()
                && from + added <= docLen) {
                QTextCursor c(FDoc);
                c.setPosition(from);
                c.setPosition(std::min(from + added, docLen - 1), QTextCursor::KeepAnchor);
                QString inserted = c.selectedText();
                inserted.resize(std::min<qsizetype>(inserted.size(), added));
                FRawText.replace(from, removed, inserted);
                if (FRawText.size() != docLen - 1 && FRawText.size() != docLen)
                    FRawValid = false;
            } else {
                FRawValid = false;
            }
        }
        // The paragraphs the change touched need new highlighting; the others keep theirs
        // (runs are measured within their paragraph).
        const QTextBlock first = FDoc->findBlock(from);
        const int par = first.blockNumber();
        const int changeEnd = from + std::max(added, 0);
        for (QTextBlock b = first; b.isValid() && b.position() <= changeEnd; b = b.next())
            if (auto *d = static_cast<TPlusParData *>(b.userData()))
                d->Dirty = true;
        if (par >= 0)
            FFirstUnformatted = std::min(FFirstUnformatted, par);
        FFirstUnformatted = std::min(FFirstUnformatted, ParCount());
        // Positions moved: the highlighting of everything after is suspect until formatted again.
        NoteStyleChange(par);
        ScheduleFormat();
    } catch (...) {
    }
}
