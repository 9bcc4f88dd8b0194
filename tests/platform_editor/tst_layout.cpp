// The editor's own document layout: it paints what Qt's layout paints, lays out only what is
// seen or asked for, keeps positions exact where it has laid out, and a change costs only the
// paragraphs it touched.

#include "editor/PlusDocumentLayout.h"
#include "editor/PlusMemoU.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void paintsAsQtDoes_data();
    void paintsAsQtDoes();
    void changeOfAMillionParagraphsLaysNothingOut_data();
    void changeOfAMillionParagraphsLaysNothingOut();
    void positionsFollowEdits_data();
    void positionsFollowEdits();
    void viewStaysWhenAParagraphAboveIsLaidOut();
    void hitTestAndCaretRoundTrip();
    void longParagraphInSteps_data();
    void longParagraphInSteps();
    void noWrap();

private:
    static QString Lines(int n, const QString &line = QStringLiteral("Line %1 of the text, long enough to wrap in a narrow window."))
    {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << line.arg(i);
        return l.join('\n');
    }
};

// The same text, window and selection in the editor and in a QTextEdit with Qt's own layout:
// the pictures are the same, pixel for pixel.
void TestLayout::paintsAsQtDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("scroll");
    QTest::newRow("short lines") << QString("One.\nTwo and three.\n\nFour, after an empty line.") << 0 << 0 << true << 0;
    QTest::newRow("wrapped paragraphs") << Lines(40) << 0 << 0 << true << 0;
    QTest::newRow("selection over paragraph ends") << Lines(40) << 30 << 150 << true << 0;
    QTest::newRow("scrolled") << Lines(200) << 2000 << 40 << true << 300;
    QTest::newRow("a word wider than the window") << (QString(300, 'x') + " end") << 10 << 5 << true << 0;
    QTest::newRow("no wrap") << Lines(30) << 12 << 80 << false << 0;
    QTest::newRow("right to left") << QString::fromUtf8("שלום עולם, זו שורה בעברית.\nAnd a line in English.") << 3 << 9 << true << 0;
}

void TestLayout::paintsAsQtDoes()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(bool, wrap);
    QFETCH(int, scroll);
    TPlusMemoU memo;
    QTextEdit qt;
    qt.setAcceptRichText(false);
    for (QTextEdit *e : {static_cast<QTextEdit *>(&memo), &qt}) {
        e->resize(260, 220);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->show();
    }
    memo.SetWordWrap(wrap);
    qt.setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    qt.setPalette(memo.palette());
    memo.SetText(text);
    qt.setPlainText(text);
    qt.document()->setDefaultTextOption(memo.document()->defaultTextOption());
    QTextCursor c(qt.document());
    c.setPosition(selStart);
    c.setPosition(selStart + selLength, QTextCursor::KeepAnchor);
    qt.setTextCursor(c);
    QTextCursor m(memo.document());
    m.setPosition(selStart);
    m.setPosition(selStart + selLength, QTextCursor::KeepAnchor);
    memo.setTextCursor(m);
    memo.verticalScrollBar()->setValue(scroll);
    qt.verticalScrollBar()->setValue(scroll);
    QCoreApplication::processEvents();
    QCOMPARE(memo.verticalScrollBar()->value(), qt.verticalScrollBar()->value());
    const QImage mine = memo.viewport()->grab().toImage();
    const QImage theirs = qt.viewport()->grab().toImage();
    QCOMPARE(mine.size(), theirs.size());
    QVERIFY(mine == theirs);
    // Everything laid out: the same heights as Qt's.
    QTextBlock last = memo.document()->lastBlock();
    const QRectF r = memo.document()->documentLayout()->blockBoundingRect(last);
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next())
        memo.document()->documentLayout()->blockBoundingRect(b);
    QCOMPARE(memo.document()->documentLayout()->blockBoundingRect(last).top(),
             qt.document()->documentLayout()->blockBoundingRect(qt.document()->lastBlock()).top());
    QVERIFY(r.isValid());
    QCOMPARE(memo.document()->documentLayout()->documentSize().height(),
             qt.document()->documentLayout()->documentSize().height());
}

// A change anywhere in a text of a million paragraphs lays out no paragraph: it only notes what
// changed (the view lays out what it shows when it paints).
void TestLayout::changeOfAMillionParagraphsLaysNothingOut_data()
{
    QTest::addColumn<int>("at"); // paragraph of the edit
    QTest::addColumn<QString>("insert");
    QTest::newRow("a line at the start") << 0 << QString("new line\n");
    QTest::newRow("lines in the middle") << 500000 << QString("a\nb\nc\n");
    QTest::newRow("a line at the end") << 999999 << QString("\nlast");
}

void TestLayout::changeOfAMillionParagraphsLaysNothingOut()
{
    QFETCH(int, at);
    QFETCH(QString, insert);
    TPlusMemoU memo;
    memo.Model()->SetLazyLoad(false);
    memo.SetText(QString("a\n").repeated(999999) + "a");
    TPlusDocumentLayout *layout = memo.Layout();
    QCOMPARE(memo.document()->blockCount(), 1000000);
    QVERIFY(layout->LaidOutBlocks() <= 2);
    const qreal height = layout->documentSize().height();
    QCOMPARE(height, 1000000 * layout->LineHeight() + 2 * memo.document()->documentMargin());
    QTextCursor c(memo.document()->findBlockByNumber(at));
    c.insertText(insert);
    // At most the paragraphs of the editor's caret and of the edit, whose rectangles the editor
    // asks for.
    QVERIFY2(layout->LaidOutBlocks() <= 4, qPrintable(QString::number(layout->LaidOutBlocks())));
    const int added = int(insert.count('\n'));
    QCOMPARE(layout->documentSize().height(), height + added * layout->LineHeight());
    QCOMPARE(layout->BlockTop(at + added), memo.document()->documentMargin() + (at + added) * layout->LineHeight());
    // Asking for one paragraph lays out that one alone.
    const int laidOut = layout->LaidOutBlocks();
    const int farPar = at > 1000 ? at - 1000 : at + 1000;
    const QTextBlock far = memo.document()->findBlockByNumber(farPar);
    memo.document()->documentLayout()->blockBoundingRect(far);
    QCOMPARE(layout->LaidOutBlocks(), laidOut + 1);
    QVERIFY(layout->BlockComplete(farPar));
}

// Every laid-out paragraph starts where the one before it ends, also after edits above, inside
// and below the laid-out part.
void TestLayout::positionsFollowEdits_data()
{
    QTest::addColumn<int>("editPar");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<int>("remove");
    QTest::newRow("lines added above") << 2 << QString("one\ntwo\nthree ") << 0;
    QTest::newRow("a paragraph grows inside") << 60 << QString("more words ").repeated(20) << 0;
    QTest::newRow("paragraphs joined inside") << 60 << QString() << 400;
    QTest::newRow("lines added below") << 290 << QString("\nbelow\n") << 0;
}

void TestLayout::positionsFollowEdits()
{
    QFETCH(int, editPar);
    QFETCH(QString, insert);
    QFETCH(int, remove);
    TPlusMemoU memo;
    memo.resize(300, 200);
    memo.show();
    memo.SetText(Lines(300));
    QTextEdit qt; // the reference: Qt's own layout of the same text, same width
    qt.setAcceptRichText(false);
    qt.resize(memo.size());
    qt.show();
    qt.setPlainText(memo.document()->toPlainText());
    memo.SetTopOrigin(1200);
    QCoreApplication::processEvents();
    QAbstractTextDocumentLayout *layout = memo.document()->documentLayout();
    for (QTextDocument *d : {memo.document(), qt.document()}) {
        QTextCursor c(d->findBlockByNumber(editPar));
        c.movePosition(QTextCursor::EndOfBlock);
        c.setPosition(c.position() + remove, QTextCursor::KeepAnchor);
        c.insertText(insert);
    }
    QCoreApplication::processEvents();
    QCOMPARE(memo.document()->toPlainText(), qt.document()->toPlainText());
    // Qt's layout of all of the edited text, in a document of its own.
    QTextDocument ref;
    ref.setDefaultFont(memo.document()->defaultFont());
    ref.setDefaultTextOption(memo.document()->defaultTextOption());
    ref.setPageSize(memo.document()->pageSize());
    ref.setPlainText(qt.document()->toPlainText());
    ref.pageCount();
    QTRY_VERIFY(ref.lastBlock().layout()->lineCount() > 0);
    QVERIFY(memo.Layout()->LaidOutBlocks() < memo.document()->blockCount());
    // Laid out one by one from the top: each top is the previous bottom, as in Qt's layout.
    qreal bottom = memo.document()->documentMargin();
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        QCOMPARE(r.top(), bottom);
        QCOMPARE(r, layout->blockBoundingRect(b));
        const QRectF q = ref.documentLayout()->blockBoundingRect(ref.findBlockByNumber(b.blockNumber()));
        QCOMPARE(r.top(), q.top());
        bottom = r.bottom();
    }
    QCOMPARE(layout->documentSize().height(), bottom + memo.document()->documentMargin());
    QCOMPARE(layout->documentSize().height(), ref.documentLayout()->documentSize().height());
}

// A paragraph above the view laid out later (the caret moved there by code) changes its height
// from the estimate: the text in view stays where it is.
void TestLayout::viewStaysWhenAParagraphAboveIsLaidOut()
{
    TPlusMemoU memo;
    memo.resize(300, 200);
    memo.show();
    memo.SetText(Lines(400, QString("Paragraph %1. ") + QString("Some words that wrap. ").repeated(12)));
    memo.SetTopOrigin(20000);
    QCoreApplication::processEvents();
    const int top = memo.GetTopOrigin();
    QVERIFY(top > 10000);
    const int pos = memo.cursorForPosition(QPoint(20, 20)).position();
    const QRect before = memo.cursorRect(QTextCursor(memo.document()));
    Q_UNUSED(before);
    const QRect seen = [&] {
        QTextCursor c(memo.document());
        c.setPosition(pos);
        return memo.cursorRect(c);
    }();
    // Lay out paragraphs far above the view.
    for (int par = 10; par < 40; ++par)
        memo.document()->documentLayout()->blockBoundingRect(memo.document()->findBlockByNumber(par));
    QCoreApplication::processEvents();
    QTextCursor c(memo.document());
    c.setPosition(pos);
    QCOMPARE(memo.cursorRect(c), seen);
    QCOMPARE(memo.cursorForPosition(QPoint(20, 20)).position(), pos);
}

// A point on a character hits it, and the caret rectangle of a position is where a click finds
// that position again: near the top, deep in the text, and in a wrapped line.
void TestLayout::hitTestAndCaretRoundTrip()
{
    TPlusMemoU memo;
    memo.resize(300, 200);
    memo.show();
    memo.SetText(Lines(3000));
    QAbstractTextDocumentLayout *layout = memo.document()->documentLayout();
    for (int pos : {0, 5, 70, 1000, 40000, 150000, memo.document()->characterCount() - 2}) {
        QTextCursor c(memo.document());
        c.setPosition(pos);
        memo.setTextCursor(c);
        memo.ensureCursorVisible();
        QCoreApplication::processEvents();
        const QRect r = memo.cursorRect();
        QVERIFY(memo.viewport()->rect().contains(r.center()));
        QCOMPARE(memo.cursorForPosition(r.center()).position(), pos);
        const QPointF docPoint(r.center().x() + memo.horizontalScrollBar()->value(),
                               r.center().y() + memo.verticalScrollBar()->value());
        QCOMPARE(layout->hitTest(docPoint, Qt::FuzzyHit), pos);
    }
    // Exact hits: beside the text, nothing.
    QCOMPARE(layout->hitTest(QPointF(5000, 10), Qt::ExactHit), -1);
}

// A paragraph of megabytes gets the lines that are shown, not all, and a view deep in it gets them
// in steps; a position deep in it is where a layout of the whole paragraph puts it.
void TestLayout::longParagraphInSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::newRow("words") << QString("word ").repeated(200000) << false;
    QTest::newRow("one word") << QString(600000, 'x') << true;
    QTest::newRow("words after a title") << ("A title\n" + QString("word ").repeated(200000)) << false;
}

void TestLayout::longParagraphInSteps()
{
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    TPlusMemoU memo;
    memo.resize(400, 300);
    memo.show();
    memo.SetText(text);
    QCOMPARE(memo.Model()->WrapsAnywhere(), anywhere);
    const QTextBlock block = memo.document()->lastBlock();
    const int number = block.blockNumber();
    const int deep = text.size() * 3 / 4;
    // Before anything is shown, a display line deep in it lays out only the paragraph's start.
    memo.GetDisplayLine(deep);
    QVERIFY(block.layout()->lineCount() < 1000);
    QCoreApplication::processEvents();
    memo.RepaintNow();
    TPlusDocumentLayout *layout = memo.Layout();
    QVERIFY(layout->BlockLaidOut(number));
    QVERIFY(!layout->BlockComplete(number));
    const int made = block.layout()->lineCount();
    QVERIFY(made > 0);
    QVERIFY(made < 1000);
    // The whole paragraph laid out on its own, at the same width and in the same way.
    const qreal width = memo.document()->pageSize().width() - 2 * memo.document()->documentMargin();
    QTextLayout whole(block.text(), memo.document()->defaultFont());
    whole.setTextOption(memo.document()->defaultTextOption());
    whole.beginLayout();
    qreal y = 0;
    for (QTextLine l = whole.createLine(); l.isValid(); l = whole.createLine()) {
        l.setLeadingIncluded(true);
        l.setLineWidth(width);
        l.setPosition(QPointF(0, y));
        y += l.height();
    }
    whole.endLayout();
    const int docDeep = memo.Model()->ToDocPos(deep);
    const int inBlock = docDeep - block.position();
    const int exact = whole.lineForTextPosition(inBlock).lineNumber() + number;
    // Far beyond the lines made, the display line is estimated (the word mark asks it of every
    // word) without laying out up to it, and near the exact one.
    const int estimated = memo.GetDisplayLine(deep);
    QCOMPARE(block.layout()->lineCount(), made);
    QVERIFY2(qAbs(estimated - exact) <= exact / 20, qPrintable(QString("%1 for %2").arg(estimated).arg(exact)));
    // Scrolled there, the view gets its lines in steps, one per turn of the event loop, until
    // they cover it.
    memo.SetTopOrigin(estimated * memo.LineHeight());
    memo.RepaintNow();
    const auto lastLine = [&] { return block.layout()->lineAt(block.layout()->lineCount() - 1); };
    QVERIFY(lastLine().textStart() < inBlock - TPlusDocumentLayout::kStepChars);
    const auto viewBottom = [&] { return memo.GetTopOrigin() + memo.ClientHeight() - layout->BlockTop(number); };
    QTRY_VERIFY(lastLine().y() + lastLine().height() >= viewBottom());
    QVERIFY(!layout->BlockComplete(number));
    // Asked for, the place is where the whole layout puts it.
    layout->BlockRectFor(block, inBlock);
    QCOMPARE(block.layout()->lineForTextPosition(inBlock).lineNumber() + number, exact);
    QCOMPARE(memo.GetDisplayLine(deep), exact);
    QVERIFY(!layout->BlockComplete(number));
    // The caret there: its rectangle is on its line.
    QTextCursor c(memo.document());
    c.setPosition(docDeep);
    memo.setTextCursor(c);
    const QRect r = memo.cursorRect();
    const qreal lineTop = whole.lineForTextPosition(inBlock).y() + layout->BlockTop(number);
    QCOMPARE(r.top() + memo.verticalScrollBar()->value(), qRound(lineTop));
    QCOMPARE(memo.GetText(), QString(text).replace('\n', "\r\n"));
}

// Without wrapping a line is as wide as its text, and the document as wide as its widest line.
void TestLayout::noWrap()
{
    TPlusMemoU memo;
    memo.resize(300, 200);
    memo.show();
    memo.SetWordWrap(false);
    memo.SetText(QString("short\n") + QString("long words ").repeated(100) + "\nshort");
    QCoreApplication::processEvents();
    const QTextBlock wide = memo.document()->findBlockByNumber(1);
    memo.document()->documentLayout()->blockBoundingRect(wide);
    QCOMPARE(wide.layout()->lineCount(), 1);
    QVERIFY(memo.document()->documentLayout()->documentSize().width() > wide.layout()->lineAt(0).naturalTextWidth());
    QTRY_VERIFY(memo.horizontalScrollBar()->maximum() > 0);
    QTextCursor c(memo.document());
    c.setPosition(wide.position() + 900);
    memo.setTextCursor(c);
    memo.ensureCursorVisible();
    QCoreApplication::processEvents();
    QVERIFY(memo.horizontalScrollBar()->value() > 0);
    QCOMPARE(memo.cursorForPosition(memo.cursorRect().center()).position(), wide.position() + 900);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
