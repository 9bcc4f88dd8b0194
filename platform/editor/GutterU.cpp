/*
 * Draws line numbers for a QTextEdit in a side widget. The constructor repaints the gutter on
 * scrolling and text changes, and resizes it when the paragraph count changes. Apply sets the
 * width. paintEvent walks the blocks from the top of the editor's viewport downward and places
 * each number at the block's laid-out position minus the scroll offset.
 */
#include "editor/GutterU.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

TPlusGutterU::TPlusGutterU(QTextEdit *Memo, QWidget *Parent)
    : QWidget(Parent), FMemo(Memo)
{
    connect(FMemo->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(FMemo->document(), &QTextDocument::blockCountChanged, this, [this] { Apply(); });
    connect(FMemo, &QTextEdit::textChanged, this, qOverload<>(&QWidget::update));
    Apply();
}

void TPlusGutterU::Apply()
{
    // The width fits the widest number: 1234 blocks give 4 digits, measured as "9999" plus 6
    // pixels, and never less than MinWidth.
    const int digits = QString::number(std::max(1, FMemo->document()->blockCount())).size();
    const int w = QFontMetrics(NumberFont).horizontalAdvance(QString(digits, QLatin1Char('9'))) + 6;
    setFixedWidth(std::max(MinWidth, w));
    update();
}

int TPlusGutterU::FirstVisibleLine() const
{
    return FMemo->cursorForPosition(QPoint(0, 0)).block().blockNumber();
}

void TPlusGutterU::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), BackColor);
    p.setFont(NumberFont);
    p.setPen(NumberColor);
    const int top = FMemo->viewport()->mapToGlobal(QPoint(0, 0)).y() - mapToGlobal(QPoint(0, 0)).y();
    const int scroll = FMemo->verticalScrollBar()->value();
    auto *layout = FMemo->document()->documentLayout();
    const int h = FMemo->viewport()->height();
    for (QTextBlock b = FMemo->cursorForPosition(QPoint(0, 0)).block(); b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        const int y = int(r.top()) - scroll;
        if (y > h)
            break;
        // This is the height of the block's first line, so a wrapped paragraph has its number
        // centred on that line rather than on the whole paragraph.
        const int lineH = b.layout() && b.layout()->lineCount() > 0 ? int(b.layout()->lineAt(0).height()) : int(r.height());
        p.drawText(QRect(0, top + y, width() - 3, lineH), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(b.blockNumber() + 1));
    }
}
