/*
 * Lays out a QTextDocument lazily: each paragraph has a height, estimated from its length and an
 * average character width until it is laid out, and a Fenwick tree over these heights maps y to
 * paragraph and gives the total height in logarithmic time. Paragraphs are laid out when drawn,
 * hit-tested or asked for a rectangle; a long wrapping paragraph is laid out in budgeted steps
 * across event loop turns, with the rest of its height estimated. documentChanged splices the
 * per-paragraph arrays FHeight, FState and FPartialLines to match the blocks and grows the tree in
 * place when text is appended. Size changes go out through documentSizeChanged, held back while
 * FInDraw is set and sent once painting or LayOutView ends.
 */
#include "editor/PlusDocumentLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace {

// Qt's widest line.
constexpr qreal kNoWrapWidth = qreal(INT_MAX / 256);
// Lines made beyond what a long paragraph's caller asked for, so that the caret can move on a
// little without another step.
constexpr int kSlackLines = 64;

} // namespace

TPlusDocumentLayout::TPlusDocumentLayout(QTextDocument *doc) : QAbstractTextDocumentLayout(doc)
{
    // Without aligned content the editor gives no page width when lines do not wrap.
    setProperty("contentHasAlignment", false);
    // Reset sizes the per-paragraph arrays from the document's current blocks and estimates every
    // height.
    Reset();
}

// ---------------------------------------------------------------------------------------------
// Metrics and estimates

void TPlusDocumentLayout::UpdateMetrics() const
{
    // Metrics are cached until Reset clears FMetricsValid, since the default font or paint device
    // may have changed.
    if (FMetricsValid)
        return;
    const QFont font = document()->defaultFont();
    // The height of one line as the paragraphs' lines will have it.
    QTextLayout probe(QStringLiteral("Xg"), font, paintDevice());
    // The probe line includes leading and has the no-wrap width, as Ensure sets for real lines, so
    // estimates and laid-out heights agree for single lines.
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(kNoWrapWidth);
    FLineH = std::max<qreal>(1, line.height());
    probe.endLayout();
    // The width of an average character of running text.
    const QString sample = QStringLiteral("The quick brown fox jumps over the lazy dog, and then it runs away. ");
    // Average width is the sample's advance divided by its character count, with a floor of 0.5 so
    // Estimate never divides by a width near zero.
    FCharW = std::max<qreal>(0.5, QFontMetricsF(font, paintDevice()).horizontalAdvance(sample) / sample.size());
    FMetricsValid = true;
}

qreal TPlusDocumentLayout::LineHeight() const
{
    UpdateMetrics();
    return FLineH;
}

bool TPlusDocumentLayout::Wraps() const
{
    // Lines wrap only with a wrap mode other than NoWrap and a positive page width; otherwise
    // every line gets kNoWrapWidth.
    return document()->defaultTextOption().wrapMode() != QTextOption::NoWrap && document()->pageSize().width() > 0;
}

qreal TPlusDocumentLayout::AvailableWidth() const
{
    if (!Wraps())
        return kNoWrapWidth;
    // Page width less the margin on both sides, at least 1.
    return std::max<qreal>(1, document()->pageSize().width() - 2 * document()->documentMargin());
}

// Example: length 200 at FCharW 8 is 1600 wide; with avail 700 that gives ceil(1600 * 1.05 / 700)
// = ceil(2.4) = 3 lines. Empty, unwrapped or fitting text is one line.
qreal TPlusDocumentLayout::Estimate(int length) const
{
    UpdateMetrics();
    if (length <= 0 || !Wraps())
        return FLineH;
    const qreal width = length * FCharW;
    const qreal avail = AvailableWidth();
    if (width <= avail)
        return FLineH;
    // Lines break at word ends: a little more than the bare width.
    return std::ceil(width * 1.05 / avail) * FLineH;
}

// ---------------------------------------------------------------------------------------------
// The sum tree over the paragraphs' heights (a Fenwick tree, indexes from 1)

void TPlusDocumentLayout::Rebuild() const
{
    // Builds the tree in O(n): each node adds itself to its parent i + lowbit(i), where i & (~i +
    // 1) is the lowest set bit. Example with heights h0..h3: tree[1] = h0, tree[2] = h0 + h1,
    // tree[3] = h2, tree[4] = h0 + h1 + h2 + h3.
    const size_t n = FHeight.size();
    FTree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        FTree[i] += FHeight[i - 1];
        const size_t j = i + (i & (~i + 1));
        if (j <= n)
            FTree[j] += FTree[i];
    }
    FTotal = Prefix(int(n));
}

qreal TPlusDocumentLayout::Prefix(int n) const
{
    // Sum of the heights of paragraphs 0 to n - 1, with n clamped to the leaves present and the
    // sum kept in double. Example: Prefix(3) = tree[3] + tree[2].
    double s = 0;
    const int leaves = FTree.empty() ? 0 : int(FTree.size()) - 1;
    for (size_t i = size_t(std::clamp(n, 0, leaves)); i > 0; i -= i & (~i + 1))
        s += FTree[i];
    return s;
}

void TPlusDocumentLayout::Add(int n, qreal delta) const
{
    // Adds delta to leaf n (0-based) and to each node covering it; FTotal moves with it so it
    // never needs recomputing.
    const size_t size = FTree.empty() ? 0 : FTree.size() - 1;
    for (size_t i = size_t(n) + 1; i <= size; i += i & (~i + 1))
        FTree[i] += delta;
    FTotal += delta;
}

int TPlusDocumentLayout::BlockAtY(qreal y) const
{
    // Descends by powers of two from bit_floor(n), keeping the largest count of paragraphs whose
    // heights sum to at most y; that count is the index of the paragraph holding y. Example with
    // heights 10, 20, 30 and y 25: tree[2] = 30 is too much, tree[1] = 10 fits, so paragraph 1
    // (spanning 10 to 30). A y at a boundary goes to the lower paragraph, and y past the end
    // clamps to the last.
    const size_t n = FHeight.size();
    if (n == 0)
        return 0;
    size_t pos = 0;
    double rest = y;
    for (size_t step = std::bit_floor(n); step > 0; step >>= 1)
        if (pos + step <= n && FTree[pos + step] <= rest) {
            pos += step;
            rest -= FTree[pos];
        }
    return int(std::min(pos, n - 1));
}

// BlockTop adds the margin that Prefix and BlockAtY leave out; callers converting a view y
// subtract the margin first.
qreal TPlusDocumentLayout::BlockTop(int blockNumber) const { return document()->documentMargin() + Prefix(blockNumber); }

bool TPlusDocumentLayout::BlockLaidOut(int blockNumber) const
{
    // Out-of-range numbers count as not laid out; kPartial counts as laid out here but not as
    // complete below.
    return blockNumber >= 0 && size_t(blockNumber) < FState.size() && FState[size_t(blockNumber)] != kEstimated;
}

bool TPlusDocumentLayout::BlockComplete(int blockNumber) const
{
    return blockNumber >= 0 && size_t(blockNumber) < FState.size() && FState[size_t(blockNumber)] == kComplete;
}

// ---------------------------------------------------------------------------------------------
// Changes

void TPlusDocumentLayout::Reset()
{
    // Everything goes back to estimated: the widest line is forgotten so an unwrapped width can
    // shrink, and metrics are measured again on the next estimate.
    FMetricsValid = false;
    FMaxWidth = 0;
    FLaidOut = 0;
    const int n = document()->blockCount();
    FHeight.assign(size_t(n), 0);
    FState.assign(size_t(n), kEstimated);
    FPartialLines.assign(size_t(n), 0);
    int i = 0;
    for (QTextBlock b = document()->begin(); b.isValid() && i < n; b = b.next(), ++i)
        FHeight[size_t(i)] = Estimate(b.length() - 1);
    Rebuild();
}

void TPlusDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const int nNew = doc->blockCount();
    const int nOld = int(FHeight.size());
    // The document tells of a new page width, font or text option with a change of the whole
    // text that removes nothing: everything is estimated anew.
    if (nOld == 0 || (from == 0 && charsRemoved == 0 && charsAdded >= doc->characterCount())) {
        Reset();
        NoteSize();
        emit update(QRectF(0, 0, kNoWrapWidth, kNoWrapWidth));
        return;
    }
    QTextBlock first = doc->findBlock(from);
    if (!first.isValid())
        first = doc->lastBlock();
    QTextBlock last = doc->findBlock(from + std::max(0, charsAdded));
    if (!last.isValid())
        last = doc->lastBlock();
    const int f = first.blockNumber();
    const int lastNew = last.blockNumber();
    const int delta = nNew - nOld;
    const int lastOld = lastNew - delta;
    // Ranges that do not fit the arrays fall back to a full reset.
    if (f < 0 || lastNew < f || lastOld < f - 1 || lastOld >= nOld) {
        Reset();
        NoteSize();
        emit update(QRectF(0, 0, kNoWrapWidth, kNoWrapWidth));
        return;
    }
    // The top is taken before heights change, so the repaint starts where the changed text was.
    const qreal top = BlockTop(f);
    // The paragraphs being replaced leave the laid-out count.
    for (int i = f; i <= lastOld; ++i)
        if (FState[size_t(i)] != kEstimated)
            --FLaidOut;
    if (delta == 0) {
        // Same paragraphs: their old heights are the best guess until they are laid out again
        // (a change of highlighting keeps them, and the view does not move).
        for (int i = f; i <= lastNew; ++i) {
            FState[size_t(i)] = kEstimated;
            FPartialLines[size_t(i)] = 0;
        }
    } else {
        const auto at = [f](auto &v) { return v.begin() + f; };
        const int oldCount = lastOld - f + 1;
        const int newCount = lastNew - f + 1;
        // An append is a change that starts in the old last paragraph and adds paragraphs after
        // it.
        const bool append = lastOld == nOld - 1 && f == nOld - 1 && delta > 0;
        FHeight.erase(at(FHeight), at(FHeight) + oldCount);
        FHeight.insert(at(FHeight), size_t(newCount), 0.0);
        FState.erase(at(FState), at(FState) + oldCount);
        FState.insert(at(FState), size_t(newCount), kEstimated);
        FPartialLines.erase(at(FPartialLines), at(FPartialLines) + oldCount);
        FPartialLines.insert(at(FPartialLines), size_t(newCount), 0);
        QTextBlock b = first;
        for (int i = f; i <= lastNew && b.isValid(); ++i, b = b.next())
            FHeight[size_t(i)] = Estimate(b.length() - 1);
        // The tree grows in place only when it matches the old paragraph count exactly; otherwise
        // Rebuild redoes it in O(n).
        if (append && FTree.size() == size_t(nOld) + 1) {
            // Text added at the end (a long text loading): the tree grows by its new leaves.
            // The changed last paragraph first (the tree still holds its old height).
            Add(f, FHeight[size_t(f)] - (Prefix(f + 1) - Prefix(f)));
            for (int i = nOld; i < nNew; ++i) {
                const size_t k = size_t(i) + 1;
                // A node covers (k - lowbit(k), k]: the sum of the leaves before k in its range
                // plus the new leaf.
                const size_t low = k & (~k + 1);
                // Example: i 5 gives k 6 and low 2, so the node covers 1-based leaves 5 and 6:
                // Prefix(5) - Prefix(4) plus the new height, read from the nodes pushed so far.
                FTree.push_back(Prefix(i) - Prefix(int(k - low)) + FHeight[size_t(i)]);
                FTotal += FHeight[size_t(i)];
            }
        } else {
            Rebuild();
        }
    }
    NoteSize();
    emit update(QRectF(0, top, kNoWrapWidth, kNoWrapWidth));
}

void TPlusDocumentLayout::NoteSize() const
{
    // Sends a notice only when the size differs from the last one reported. While drawing, at most
    // one zero-delay timer is pending, and it reports the size as it is when it fires.
    const QSizeF size = documentSize();
    if (size == FLastSize)
        return;
    FLastSize = size;
    auto *self = const_cast<TPlusDocumentLayout *>(this);
    if (FInDraw) {
        // Not while the editor paints: its scroll bars would change under the painter.
        if (!FSizePending) {
            FSizePending = true;
            QTimer::singleShot(0, self, [self] {
                self->FSizePending = false;
                emit self->documentSizeChanged(self->documentSize());
            });
        }
        return;
    }
    emit self->documentSizeChanged(size);
}

QSizeF TPlusDocumentLayout::documentSize() const
{
    // Width is the page width, or without wrapping at least the widest line seen plus both
    // margins; height is the tree's total plus both margins.
    const qreal margin = document()->documentMargin();
    qreal width = document()->pageSize().width();
    if (!Wraps())
        width = std::max(width, FMaxWidth + 2 * margin);
    return QSizeF(std::max<qreal>(0, width), FTotal + 2 * margin);
}

QRectF TPlusDocumentLayout::frameBoundingRect(QTextFrame *) const { return QRectF(QPointF(0, 0), documentSize()); }

// ---------------------------------------------------------------------------------------------
// Laying out

void TPlusDocumentLayout::SetHeight(int n, qreal h) const
{
    // An unchanged height does nothing; otherwise the tree and size are updated and, outside
    // drawing, the paragraph's top with its old and new heights is reported.
    const qreal old = FHeight[size_t(n)];
    if (old == h)
        return;
    FHeight[size_t(n)] = h;
    Add(n, h - old);
    NoteSize();
    if (!FInDraw)
        emit const_cast<TPlusDocumentLayout *>(this)->BlockHeightChanged(BlockTop(n), old, h);
}

bool TPlusDocumentLayout::Ensure(const QTextBlock &block, qreal wantY, int wantOffset, int budget) const
{
    // Lays out a paragraph until the place wantY below its top and the character wantOffset are
    // covered; returns true when it is complete or covered. Short or unwrapped paragraphs are laid
    // out whole in one call; long wrapping ones make lines within budget characters per call and
    // leave the layout open without endLayout, so a later call continues with createLine.
    const int n = block.blockNumber();
    if (n < 0 || size_t(n) >= FState.size())
        return true;
    QTextLayout *tl = block.layout();
    if (!tl)
        return true;
    std::uint8_t state = FState[size_t(n)];
    if (state == kComplete && tl->lineCount() > 0)
        return true;
    const bool stepwise = block.length() > kLongBlock && Wraps();
    // A partial paragraph whose line count no longer matches the count recorded starts over from
    // scratch.
    if (state == kPartial && (tl->lineCount() != FPartialLines[size_t(n)] || tl->lineCount() == 0))
        state = kEstimated; // Qt dropped the lines
    const auto lineEnd = [](const QTextLine &l) { return l.textStart() + l.textLength(); };
    if (state == kPartial) {
        const QTextLine l = tl->lineAt(tl->lineCount() - 1);
        // The lines already made reach far enough.
        if (l.y() + l.height() >= wantY && lineEnd(l) > wantOffset)
            return true;
    }
    UpdateMetrics();
    qreal y = 0;
    if (state != kPartial) {
        QTextOption option = document()->defaultTextOption();
        const Qt::LayoutDirection dir = block.textDirection();
        option.setTextDirection(dir);
        Qt::Alignment align = option.alignment();
        if (dir == Qt::RightToLeft && !(align & Qt::AlignAbsolute)) {
            // Left and right swap for a right-to-left paragraph.
            if (align & Qt::AlignLeft)
                align = (align & ~Qt::AlignLeft) | Qt::AlignRight;
            else if (align & Qt::AlignRight)
                align = (align & ~Qt::AlignRight) | Qt::AlignLeft;
        }
        option.setAlignment(align);
        tl->setTextOption(option);
        if (stepwise)
            tl->setCacheEnabled(true); // the lines go on from the shaping done so far
        tl->beginLayout();
        // The laid-out count rises only when FState leaves kEstimated; a partial paragraph
        // restarted here is still counted.
        if (FState[size_t(n)] == kEstimated)
            ++FLaidOut;
    } else {
        const QTextLine l = tl->lineAt(tl->lineCount() - 1);
        y = l.y() + l.height();
    }
    const qreal avail = AvailableWidth();
    int made = tl->lineCount();
    int lastEnd = made > 0 ? lineEnd(tl->lineAt(made - 1)) : 0;
    // A negative budget has no limit. Example: lastEnd 30000 with budget 5000 stops once a line
    // ends at or past 35000.
    const int budgetEnd = budget < 0 ? INT_MAX : lastEnd + budget;
    bool done = false;
    bool covered = false;
    qreal stopY = -1; // set once the wanted place is covered: the slack ends there
    for (;;) {
        // The stop checks apply only to stepwise layout and after at least one line exists, so
        // every call makes progress.
        if (stepwise && made > 0) {
            // Once the wanted place is reached, layout goes on for kSlackLines more lines before
            // stopping.
            if (stopY < 0 && y >= wantY && lastEnd > wantOffset) {
                stopY = y + kSlackLines * FLineH;
                covered = true;
            }
            if (stopY >= 0 && y >= stopY)
                break;
            if (lastEnd >= budgetEnd)
                break;
        }
        QTextLine line = tl->createLine();
        // An invalid line means all the text has been placed.
        if (!line.isValid()) {
            done = true;
            break;
        }
        line.setLeadingIncluded(true);
        line.setLineWidth(avail);
        line.setPosition(QPointF(0, y));
        y += line.height();
        FMaxWidth = std::max(FMaxWidth, line.naturalTextWidth());
        lastEnd = lineEnd(line);
        ++made;
    }
    qreal h = y;
    if (done) {
        tl->endLayout();
        FState[size_t(n)] = kComplete;
        FPartialLines[size_t(n)] = 0;
    } else {
        FState[size_t(n)] = kPartial;
        FPartialLines[size_t(n)] = made;
        // A partial paragraph's height is its lines made plus an estimate for the rest.
        h += RestEstimate(block, made, lastEnd);
    }
    // At least 1 keeps every paragraph with a span that BlockAtY can land on.
    SetHeight(n, std::max<qreal>(h, 1));
    NoteSize(); // also a new widest line
    return done || covered;
}

qreal TPlusDocumentLayout::RestEstimate(const QTextBlock &block, int made, int lastEnd) const
{
    // The rest at the characters per line seen so far.
    const int rest = std::max(0, block.length() - 1 - lastEnd);
    const qreal perLine = std::max<qreal>(1, qreal(lastEnd) / std::max(1, made));
    return std::ceil(rest / perLine) * FLineH;
}

void TPlusDocumentLayout::EnsureForView(const QTextBlock &block, qreal wantY) const
{
    // One budgeted step; when the view is not covered yet, a single zero-delay repaint request is
    // queued (FStepPending stops more piling up), and that repaint comes back here for the next
    // step.
    if (Ensure(block, wantY, 0, kStepChars) || FStepPending)
        return;
    // The next step when the event loop has answered what waits: the view asks again.
    FStepPending = true;
    auto *self = const_cast<TPlusDocumentLayout *>(this);
    QTimer::singleShot(0, self, [self] {
        self->FStepPending = false;
        emit self->update(QRectF(0, 0, kNoWrapWidth, kNoWrapWidth));
    });
}

qreal TPlusDocumentLayout::LineCenterFor(const QTextBlock &block, int offset) const
{
    // Returns the y of the middle of the line holding offset, relative to the paragraph's top; the
    // offset is clamped to the text.
    const int n = block.blockNumber();
    if (n < 0 || size_t(n) >= FState.size())
        return 0;
    offset = std::clamp(offset, 0, std::max(0, block.length() - 1));
    const QTextLayout *tl = block.layout();
    const bool stepwise = block.length() > kLongBlock && Wraps();
    // A long paragraph gets its first step so that characters per line can be measured.
    if (stepwise && offset >= kStepChars)
        Ensure(block, 0, 0, kStepChars); // its first lines, for the characters per line
    if (stepwise && tl && FState[size_t(n)] == kPartial && tl->lineCount() == FPartialLines[size_t(n)]
        && tl->lineCount() > 0) {
        const int made = tl->lineCount();
        const QTextLine last = tl->lineAt(made - 1);
        const int lastEnd = last.textStart() + last.textLength();
        // Example: lastEnd 8000 over 100 lines gives 80 per line; offset 16080 lies floor(8080 /
        // 80) = 101 lines below the last line's bottom, plus half a line.
        if (offset >= lastEnd + kStepChars) {
            // Far beyond the lines made: where the estimate puts it.
            UpdateMetrics();
            const qreal perLine = std::max<qreal>(1, qreal(lastEnd) / made);
            return last.y() + last.height() + std::floor((offset - lastEnd) / perLine) * FLineH + FLineH / 2;
        }
    }
    // Otherwise the paragraph is laid out as far as offset and the real line is used, or the last
    // line when the offset is past the lines.
    BlockRectFor(block, offset);
    if (tl && tl->lineCount() > 0) {
        QTextLine l = tl->lineForTextPosition(offset);
        if (!l.isValid())
            l = tl->lineAt(tl->lineCount() - 1);
        return l.y() + l.height() / 2;
    }
    return LineHeight() / 2;
}

QRectF TPlusDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || !block.layout())
        return {};
    const int n = block.blockNumber();
    if (n < 0 || size_t(n) >= FState.size())
        return {};
    // A long paragraph: the lines as far as the view reaches. Not as far as the caret: a caret
    // set by code deep in a paragraph of megabytes is shown only when asked for (BlockRectFor).
    EnsureForView(block, std::max<qreal>(0, FViewBottom - BlockTop(n)));
    // Wrapped paragraphs span the available width, unwrapped ones the widest line seen; the height
    // may include a partial paragraph's estimate.
    const qreal width = Wraps() ? AvailableWidth() : FMaxWidth;
    return QRectF(document()->documentMargin(), BlockTop(n), width, FHeight[size_t(n)]);
}

QRectF TPlusDocumentLayout::BlockRectFor(const QTextBlock &block, int offset) const
{
    if (!block.isValid())
        return {};
    const int n = block.blockNumber();
    if (n < 0 || size_t(n) >= FState.size())
        return {};
    // Lays out as far as offset first, then gives the usual rectangle.
    Ensure(block, 0, offset);
    return blockBoundingRect(block);
}

qreal TPlusDocumentLayout::LayOutView(qreal top, qreal height)
{
    if (FHeight.empty())
        return 0;
    const qreal margin = document()->documentMargin();
    const qreal y0 = top - margin;
    int n = BlockAtY(y0);
    QTextBlock b = document()->findBlockByNumber(n);
    if (!b.isValid())
        return 0;
    // Heights found here move the view by themselves (returned), not through the notice.
    FInDraw = true;
    qreal shift = 0;
    const qreal blockTop = Prefix(n);
    const qreal old = FHeight[size_t(n)];
    EnsureForView(b, y0 - blockTop + height);
    if (blockTop < y0)
        shift = FHeight[size_t(n)] - old;
    qreal y = blockTop + FHeight[size_t(n)];
    for (b = b.next(); b.isValid() && y < y0 + shift + height; b = b.next()) {
        EnsureForView(b, y0 + shift + height - y);
        y += FHeight[size_t(b.blockNumber())];
    }
    FInDraw = false;
    // The size held back during this pass goes out once here.
    if (FSizePending || documentSize() != FLastSize) {
        FLastSize = documentSize();
        emit documentSizeChanged(FLastSize);
    }
    return shift;
}

QTextLine TPlusDocumentLayout::LineAtY(const QTextLayout *tl, qreal y) const
{
    int lo = 0, hi = tl->lineCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (tl->lineAt(mid).y() <= y)
            lo = mid;
        else
            hi = mid - 1;
    }
    return tl->lineAt(lo);
}

int TPlusDocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    // Finds the paragraph under the point, lays it out just past that point, then turns x into a
    // character on the line found.
    if (FHeight.empty())
        return -1;
    const qreal margin = document()->documentMargin();
    const int n = BlockAtY(point.y() - margin);
    const QTextBlock b = document()->findBlockByNumber(n);
    if (!b.isValid())
        return -1;
    const qreal top = BlockTop(n);
    Ensure(b, point.y() - top + 1, 0);
    const QTextLayout *tl = b.layout();
    if (!tl || tl->lineCount() == 0)
        return accuracy == Qt::ExactHit ? -1 : b.position();
    const QPointF rel = point - QPointF(margin, top);
    const QTextLine line = LineAtY(tl, rel.y());
    // An exact hit must fall inside the line's height and its text width.
    if (accuracy == Qt::ExactHit) {
        if (rel.y() < line.y() || rel.y() > line.y() + line.height())
            return -1;
        if (rel.x() < line.x() || rel.x() > line.x() + line.naturalTextWidth())
            return -1;
    }
    return b.position() + line.xToCursor(rel.x());
}

// ---------------------------------------------------------------------------------------------
// Painting

void TPlusDocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    // Paints paragraphs from the one at the clip's top until a paragraph's top passes the clip's
    // bottom, laying each out as far as the clip reaches. FViewBottom keeps that bottom for
    // blockBoundingRect.
    if (FHeight.empty())
        return;
    QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    FInDraw = true;
    FViewBottom = clip.bottom();
    int n = BlockAtY(clip.top() - margin);
    QTextBlock b = doc->findBlockByNumber(n);
    qreal top = BlockTop(n);
    const qreal cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toReal() : 1;
    for (; b.isValid() && top <= clip.bottom(); b = b.next()) {
        n = b.blockNumber();
        EnsureForView(b, clip.bottom() - top);
        QTextLayout *tl = b.layout();
        const QPointF offset(margin, top);
        // The selections that touch this paragraph (a selection over its end includes the end).
        QList<QTextLayout::FormatRange> selections;
        const int blpos = b.position();
        const int bllen = b.length();
        for (const Selection &range : context.selections) {
            const int selStart = range.cursor.selectionStart() - blpos;
            const int selEnd = range.cursor.selectionEnd() - blpos;
            // Selection ends are made relative to the paragraph; only a non-empty overlap with the
            // paragraph, separator included, is drawn.
            if (selStart < bllen && selEnd > 0 && selEnd > selStart) {
                QTextLayout::FormatRange o;
                o.start = selStart;
                o.length = selEnd - selStart;
                o.format = range.format;
                selections.append(o);
            } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection)
                       && b.contains(range.cursor.position()) && tl->lineCount() > 0) {
                const QTextLine l = tl->lineForTextPosition(range.cursor.position() - blpos);
                if (l.isValid()) {
                    QTextLayout::FormatRange o;
                    o.start = l.textStart();
                    o.length = l.textLength();
                    // A line ending at the paragraph's last character is extended over the
                    // separator so the full-width highlight reaches it.
                    if (o.start + o.length == bllen - 1)
                        ++o.length;
                    o.format = range.format;
                    selections.append(o);
                }
            }
        }
        const QPen oldPen = painter->pen();
        painter->setPen(context.palette.color(QPalette::Text));
        tl->draw(painter, offset, selections, clip);
        const int cursor = context.cursorPosition;
        if ((cursor >= blpos && cursor < blpos + bllen) || (cursor < -1 && !tl->preeditAreaText().isEmpty())) {
            // A cursor below -1 stands for a place in the preedit text: -2 is its start and -3 one
            // character in, added to preeditAreaPosition.
            const int cpos = cursor < -1 ? tl->preeditAreaPosition() - (cursor + 2) : cursor - blpos;
            tl->drawCursor(painter, offset, cpos, int(cursorWidth));
        }
        painter->setPen(oldPen);
        top += FHeight[size_t(n)];
    }
    FInDraw = false;
}
