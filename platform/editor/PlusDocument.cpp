// The document model: construction, the paragraph index and positions, reading the text, and
// keeping the index in step with edits. Loading is in PlusDocumentLoad.cpp, highlighting in
// PlusDocumentFormat.cpp.
#include "editor/PlusDocument.h"
#include "editor/PlusDocumentData.h"
#include "editor/PlusNavigatorU.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>

namespace {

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
    // Written in place: a range may cross a million short paragraphs.
    const qsizetype base = out.size();
    out.resize(base + std::max(0, std::min(count, TextLength() - ClampPos(pos))));
    QChar *w = out.data() + base;
    VisitText(pos, count, [&w](const QChar *chars, int length) {
        w = std::copy_n(chars, length, w);
        return true;
    });
    out.resize(w - out.constData());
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
void TPlusDocument::InvalidateCaches()
{
    ++FTextRevision;
}

void TPlusDocument::KeepLongLayouts(int from, int added)
{
    // Qt drops a paragraph's shaping after each paint and builds it again, for the whole
    // paragraph, at the next one: a long paragraph keeps it instead.
    QTextBlock b = FDoc->findBlock(from);
    for (; b.isValid() && b.position() <= from + added; b = b.next())
        if (b.length() > kKeepLayoutSize && b.layout() && !b.layout()->cacheEnabled())
            b.layout()->setCacheEnabled(true);
}

void TPlusDocument::OnContentsChange(int from, int removed, int added)
{
    KeepLongLayouts(from, added);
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
            NoteUndoStep(from, removed, added, head);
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
