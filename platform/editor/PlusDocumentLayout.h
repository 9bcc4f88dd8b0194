#pragma once
// The editor's document layout: plain paragraphs one below the other, each laid out only when
// it is painted, hit or asked for. A change only marks the paragraphs it touched; a paragraph
// never laid out counts with an estimated height. Vertical positions come from a sum tree over
// the paragraphs' heights, so that finding a paragraph's top or the paragraph at a height takes
// logarithmic time whatever the length of the text. A very long paragraph gets its lines only as
// far as they are needed, the rest of it estimated.

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <cstdint>
#include <functional>
#include <vector>

class TPlusDocumentLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    explicit TPlusDocumentLayout(QTextDocument *doc);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    // Lays the paragraph out (a long one as far as the view and the caret need).
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // The paragraph's rectangle with its lines made at least through the character at offset.
    QRectF BlockRectFor(const QTextBlock &block, int offset) const;
    // Lays out the paragraphs seen from top for height pixels. A paragraph that starts above top
    // keeps its bottom where it was (what is below it stays in view); the returned amount is how
    // far the content at top moved.
    qreal LayOutView(qreal top, qreal height);

    // Exact layout state, for the tests: paragraphs with lines, and whether a paragraph has all
    // its lines.
    int LaidOutBlocks() const { return FLaidOut; }
    bool BlockLaidOut(int blockNumber) const;
    bool BlockComplete(int blockNumber) const;
    qreal BlockTop(int blockNumber) const; // from the document's top, margin included
    qreal LineHeight() const;

    // The vertical centre of the line that holds the character at offset, relative to the
    // paragraph's top. In a paragraph of megabytes a place far beyond the lines made so far is
    // not laid out for this: it answers with the estimate the paragraph's height is made of.
    qreal LineCenterFor(const QTextBlock &block, int offset) const;

    // Paragraphs longer than this get their lines in steps.
    static constexpr int kLongBlock = 64 * 1024;
    // What painting or scrolling lays out of such a paragraph in one turn of the event loop (in
    // characters): the rest follows in the next turns, so that a jump deep into it never holds
    // the window. Also how far beyond its lines a place is still laid out to be measured exactly.
    static constexpr int kStepChars = 64 * 1024;

signals:
    // A paragraph's height went from oldHeight to newHeight; it started at top.
    void BlockHeightChanged(qreal top, qreal oldHeight, qreal newHeight);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    enum : std::uint8_t { kEstimated = 0,
                          kPartial = 1,
                          kComplete = 2 };
    void Reset();
    void UpdateMetrics() const;
    qreal Estimate(int length) const;
    qreal AvailableWidth() const;
    bool Wraps() const;
    // Lays the block out so that it covers relative height wantY and offset wantOffset; a long
    // block by at most budget characters more when budget is not negative. Answers whether it
    // covers them.
    bool Ensure(const QTextBlock &block, qreal wantY, int wantOffset, int budget = -1) const;
    // Ensure for the view: in steps, the next one from the event loop.
    void EnsureForView(const QTextBlock &block, qreal wantY) const;
    qreal RestEstimate(const QTextBlock &block, int made, int lastEnd) const;
    void SetHeight(int n, qreal h) const;
    int BlockAtY(qreal y) const; // y from the top of the first paragraph
    qreal Prefix(int n) const;   // sum of the heights of the paragraphs before n
    void Add(int n, qreal delta) const;
    void Rebuild() const;
    void NoteSize() const;
    QTextLine LineAtY(const QTextLayout *tl, qreal y) const;

    // Per paragraph: height (exact or estimated), layout state, and the sum tree.
    mutable std::vector<double> FHeight;
    mutable std::vector<std::uint8_t> FState;
    mutable std::vector<double> FTree;
    mutable std::vector<int> FPartialLines; // lines made, for partial paragraphs (else 0)
    mutable int FLaidOut = 0;
    mutable double FTotal = 0;
    mutable qreal FMaxWidth = 0;
    mutable qreal FLineH = 0;
    mutable qreal FCharW = 0;
    mutable bool FMetricsValid = false;
    mutable QSizeF FLastSize;
    mutable bool FInDraw = false;
    mutable bool FSizePending = false;
    mutable qreal FViewBottom = 0;
    mutable bool FStepPending = false;
};
