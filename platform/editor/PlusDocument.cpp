#include "PlusDocument.h"
#include "PlusNavigatorU.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>

namespace {

// Highlighting of one paragraph, kept with its block so that it follows the block through edits.
class TParData : public QTextBlockUserData {
public:
    quint32 Generation = 0;
    size_t Hash = 0;
    int Length = -1;
    int PreviousState = -1;
    int State = -1;
    std::vector<TPlusFormatRun> Syntax;
    TPlusRuns Runs;
    std::vector<TPlusChangePoint> Points;
};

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
            if (BackgroundFormat(25))
                FTimer.start();
        } catch (...) {
        }
    });
    connect(FDoc, &QTextDocument::contentsChange, this, &TPlusDocument::OnContentsChange);
    ScheduleFormat();
}

TPlusDocument::~TPlusDocument()
{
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
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FDoc->setPlainText(t);
}

QString TPlusDocument::GetText() const
{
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
    return FDoc->findBlockByNumber(par);
}

// Marks a paragraph whose highlighting record has not been looked up yet.
static QTextBlockUserData *const kDataUnknown = reinterpret_cast<QTextBlockUserData *>(uintptr_t(1));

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
    ScheduleFormat();
}


const TPlusRuns &TPlusDocument::Runs(int par) const
{
    if (par < 0 || par >= FirstUnformattedPar())
        return kNoRuns;
    EnsureIndex();
    QTextBlockUserData *&slot = FParData[size_t(par)];
    if (slot == kDataUnknown)
        slot = BlockAt(par).userData();
    const auto *d = static_cast<const TParData *>(slot);
    return d ? d->Runs : kNoRuns;
}

const std::vector<TPlusChangePoint> &TPlusDocument::ChangePoints(int par) const
{
    if (par < 0 || par >= FirstUnformattedPar())
        return kNoPoints;
    EnsureIndex();
    QTextBlockUserData *&slot = FParData[size_t(par)];
    if (slot == kDataUnknown)
        slot = BlockAt(par).userData();
    const auto *d = static_cast<const TParData *>(slot);
    return d ? d->Points : kNoPoints;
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

int TPlusDocument::FormatPar(QTextBlock block, int par, int previousState)
{
    const QString text = block.text();
    const size_t hash = qHash(text);
    auto *d = static_cast<TParData *>(block.userData());
    if (d && d->Generation == FGeneration && d->Hash == hash && d->Length == int(text.size())
        && d->PreviousState == previousState)
        return d->State;
    TPlusHighlightSetup setup;
    setup.Separators = &FSeparators;
    setup.Keywords = &FKeywords;
    setup.Url = &FUrl;
    setup.StartStopKeys = &FStartStop;
    TPlusRuns runs;
    PlusHighlightParagraph(text, setup, runs);
    std::vector<TPlusFormatRun> syntax;
    int state = -1;
    if (FSyntax)
        FSyntax->HighlightParagraph(text, previousState, syntax, state);
    const bool hadFormats = d && (!d->Runs.empty() || !d->Syntax.empty());
    const bool changed = !d || d->Runs != runs;
    const bool syntaxChanged = !d || d->Syntax != syntax;
    if (!d) {
        d = new TParData;
        block.setUserData(d);
        if (FIndexRev == FTextRevision && size_t(par) < FParData.size())
            FParData[size_t(par)] = d;
    }
    d->Generation = FGeneration;
    d->Hash = hash;
    d->Length = int(text.size());
    d->PreviousState = previousState;
    d->State = state;
    if (syntaxChanged)
        d->Syntax = std::move(syntax);
    if (changed) {
        d->Runs = std::move(runs);
        PlusRunsToChangePoints(d->Runs, d->Points);
        ++FStyleRevision;
        FStyleLog.emplace_back(FStyleRevision, par);
        if (FStyleLog.size() > 256)
            FStyleLog.erase(FStyleLog.begin(), FStyleLog.begin() + 128);
    }
    if (FDisplayFormats && (changed || syntaxChanged || hadFormats)) {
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
        if (QTextLayout *lay = block.layout()) {
            if (changed || syntaxChanged || lay->formats() != ranges) {
                lay->setFormats(ranges);
                FDoc->markContentsDirty(block.position(), block.length());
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
    const int n = ParCount();
    if (FFirstUnformatted >= n) {
        FFirstUnformatted = n;
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    const int from = FFirstUnformatted;
    const quint64 rev0 = FStyleRevision;
    QTextBlock b = FDoc->findBlockByNumber(FFirstUnformatted);
    int state = -1;
    if (const QTextBlock prev = b.previous(); prev.isValid())
        if (auto *pd = static_cast<TParData *>(prev.userData()))
            state = pd->State;
    do {
        state = FormatPar(b, FFirstUnformatted, state);
        ++FFirstUnformatted;
        b = b.next();
    } while (b.isValid() && FFirstUnformatted < n && clock.elapsed() < budgetMs);
    if (FStyleRevision != rev0)
        emit HighlightChanged(from, FFirstUnformatted - 1);
    if (FFirstUnformatted >= n) {
        emit FormattingDone();
        return false;
    }
    return true;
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
    Q_UNUSED(removed);
    Q_UNUSED(added);
    try {
        InvalidateCaches();
        // Keep the text copy in step: the document's positions are its indexes.
        if (FRawValid) {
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
        const int par = FDoc->findBlock(from).blockNumber();
        if (par >= 0)
            FFirstUnformatted = std::min(FFirstUnformatted, par);
        FFirstUnformatted = std::min(FFirstUnformatted, ParCount());
        // Positions moved: the highlighting of everything after is suspect until formatted again.
        ++FStyleRevision;
        FStyleLog.emplace_back(FStyleRevision, std::max(0, par));
        if (FStyleLog.size() > 256)
            FStyleLog.erase(FStyleLog.begin(), FStyleLog.begin() + 128);
        ScheduleFormat();
    } catch (...) {
    }
}
