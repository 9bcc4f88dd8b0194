// The editor widget: selection by code (signed length, no scrolling), colours, display lines,
// vertical origin, find and the word at the caret.

#include "editor/PlusMemoU.h"
#include "editor/PlusNavigatorU.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

class TestMemo : public QObject {
    Q_OBJECT
private slots:
    void selection_data();
    void selection();
    void selectionByCodeDoesNotScroll();
    void settingTheTextStartsAtItsTop_data();
    void settingTheTextStartsAtItsTop();
    void selColorsHoldWhenInactive();
    void displayLinesAndOrigin();
    void displayOnly();
    void findText();
    void wordAtCaret_data();
    void wordAtCaret();
    void navigatorsAfterMemoGoes();
    void contextClick();
    void longTextLoadsInSteps();
    void selectionWaitsForItsText_data();
    void selectionWaitsForItsText();
    void editWhileLongTextLoads();
    void undoOfEditWhileLongTextLoads_data();
    void undoOfEditWhileLongTextLoads();
    void longTextWithoutLaterBreak_data();
    void longTextWithoutLaterBreak();
    void longRunWrapsAnywhere_data();
    void longRunWrapsAnywhere();
    void keywordsShownFarDown();
    void farParagraphHighlightedWhileLoading();
    void extraSelectionsOfChangeNotices_data();
    void extraSelectionsOfChangeNotices();

private:
    static QString LongText(int lines)
    {
        QStringList l;
        for (int i = 0; i < lines; ++i)
            l << QString("Line number %1 of the text.").arg(i);
        return l.join("\r\n");
    }
};

void TestMemo::selection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expectLength");
    QTest::addColumn<QString>("selText");
    // "abc" CR LF "defg"
    QTest::newRow("forward") << 1 << 2 << 2 << QString("bc");
    QTest::newRow("across end") << 2 << 4 << 4 << QString("c\r\nd");
    QTest::newRow("backward onto LF") << 7 << -3 << -4 << QString("\r\nde");
    QTest::newRow("clamped") << 8 << 50 << 1 << QString("g");
    QTest::newRow("clamped back") << 2 << -9 << -2 << QString("ab");
}

void TestMemo::selection()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, expectLength);
    QFETCH(QString, selText);
    TPlusMemoU memo;
    memo.SetText("abc\r\ndefg");
    QCOMPARE(memo.GetTextLen(), 9);
    memo.SetSelStart(start);
    QCOMPARE(memo.GetSelStart(), start);
    QCOMPARE(memo.GetSelLength(), 0);
    memo.SetSelLength(length);
    QCOMPARE(memo.GetSelStart(), start);
    // An end between CR and LF takes the whole paragraph end.
    QCOMPARE(memo.GetSelLength(), expectLength);
    QCOMPARE(memo.GetSelText(), selText);
}

void TestMemo::selectionByCodeDoesNotScroll()
{
    TPlusMemoU memo;
    memo.resize(300, 200);
    memo.show();
    memo.SetText(LongText(400));
    QCOMPARE(memo.GetTopOrigin(), 0);
    QSignalSpy moved(&memo, &TPlusMemoU::OnSelMove);
    const int far = memo.GetTextLen() - 10;
    memo.SetSelStart(far);
    memo.SetSelLength(4);
    QCOMPARE(memo.GetTopOrigin(), 0);
    QCOMPARE(memo.GetSelStart(), far);
    QVERIFY(moved.count() >= 1);
    memo.ScrollInView();
    QVERIFY(memo.GetTopOrigin() > 0);
}

// Whatever the caret and the view were in the old text, a new whole text has the caret at its
// start with nothing selected, and shows its first line; also once a long text has arrived.
void TestMemo::settingTheTextStartsAtItsTop_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lines"); // set as a line list
    QTest::newRow("short text") << QString("First sentence. Second one.\r\nThird.") << false;
    QTest::newRow("long text, loaded in steps") << LongText(20000) << false;
    QTest::newRow("line list") << LongText(300) << true;
    QTest::newRow("empty text") << QString() << false;
}

void TestMemo::settingTheTextStartsAtItsTop()
{
    QFETCH(QString, text);
    QFETCH(bool, lines);
    TPlusMemoU memo;
    memo.resize(300, 200);
    memo.show();
    memo.SetText(LongText(400));
    memo.SetSelStart(memo.GetTextLen() - 8);
    memo.SetSelLength(-5);
    memo.ScrollInView();
    QVERIFY(memo.GetTopOrigin() > 0);
    if (lines)
        memo.SetLines(text.split("\r\n"));
    else
        memo.SetText(text);
    QCOMPARE(memo.GetSelStart(), 0);
    QCOMPARE(memo.GetSelLength(), 0);
    QCOMPARE(memo.GetTopOrigin(), 0);
    memo.Model()->FinishLoading();
    QCoreApplication::processEvents();
    QCOMPARE(memo.GetSelStart(), 0);
    QCOMPARE(memo.GetSelLength(), 0);
    QCOMPARE(memo.GetTopOrigin(), 0);
    QCOMPARE(memo.GetText(), text);
}

void TestMemo::selColorsHoldWhenInactive()
{
    TPlusMemoU memo;
    memo.SetSelBackColor(QColor(255, 255, 0));
    memo.SetSelTextColor(QColor(0, 0, 0));
    memo.SetOptions(memo.GetOptions() | pmoWindowsSelColors);
    for (auto g : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(memo.palette().color(g, QPalette::Highlight), QColor(255, 255, 0));
        QCOMPARE(memo.palette().color(g, QPalette::HighlightedText), QColor(0, 0, 0));
    }
    memo.SetOptions(memo.GetOptions() & ~pmoWindowsSelColors);
    QVERIFY(memo.palette().color(QPalette::Inactive, QPalette::Highlight) != QColor(255, 255, 0));
    memo.SetFontColor(Qt::red);
    QCOMPARE(memo.GetFontColor(), QColor(Qt::red));
}

void TestMemo::displayLinesAndOrigin()
{
    TPlusMemoU memo;
    memo.resize(260, 200);
    memo.show();
    memo.SetText(LongText(100) + "\r\n" + QString("word ").repeated(60));
    const int h = memo.LineHeight();
    QVERIFY(h > 0);
    const int lines = memo.GetDisplayLineCount();
    QVERIFY2(lines > 101, qPrintable(QString::number(lines))); // the last paragraph wraps
    QCOMPARE(memo.GetDisplayLine(0), 0);
    TPlusNavigatorU nav(&memo);
    nav.SetPos(memo.Model()->ParStart(50));
    QCOMPARE(nav.GetDisplayLine(), memo.GetDisplayLine(nav.GetPos()));
    QCOMPARE(nav.GetDisplayLine(), 50);
    QCOMPARE(memo.GetDisplayLine(memo.GetTextLen()), lines - 1);
    memo.SetTopOrigin(20 * h);
    QCOMPARE(memo.GetTopOrigin(), 20 * h);
    memo.RepaintNow();
    memo.SetTopOrigin(-5);
    QCOMPARE(memo.GetTopOrigin(), 0);
}

void TestMemo::displayOnly()
{
    TPlusMemoU memo;
    memo.SetText("abc");
    memo.SetDisplayOnly(true);
    QVERIFY(memo.GetDisplayOnly());
    memo.SetSelStart(1);
    memo.SetSelLength(1);
    QCOMPARE(memo.GetSelText(), QString("b"));
    QTest::keyClick(memo.viewport(), Qt::Key_X);
    QCOMPARE(memo.GetText(), QString("abc"));
    memo.SetDisplayOnly(false);
    QVERIFY(!memo.GetDisplayOnly());
}

void TestMemo::findText()
{
    TPlusMemoU memo;
    memo.SetText("one two\r\nTwo twofold two");
    memo.SetSelStart(0);
    QVERIFY(memo.FindText("two", true, false, true));
    QCOMPARE(memo.GetSelStart(), 7);
    QCOMPARE(memo.GetSelLength(), -3);
    QVERIFY(memo.FindText("two", true, true, true)); // whole word: skips "twofold"
    QCOMPARE(memo.GetSelStart(), 24);
    QVERIFY(!memo.FindText("two", true, true, true));
    QVERIFY(memo.FindText("TWO", false, true, false));
    QCOMPARE(memo.GetSelStart(), 21);
    QCOMPARE(memo.GetSelLength(), 3);
}

void TestMemo::wordAtCaret_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("word");
    // "hello big-world" CR LF "x"
    QTest::newRow("inside") << 2 << QString("hello");
    QTest::newRow("start") << 0 << QString("hello");
    QTest::newRow("between") << 5 << QString("hello");
    QTest::newRow("after separator") << 6 << QString("big");
    QTest::newRow("hyphen") << 9 << QString("big");
    QTest::newRow("last") << 15 << QString("world");
}

void TestMemo::wordAtCaret()
{
    QFETCH(int, caret);
    QFETCH(QString, word);
    TPlusMemoU memo;
    memo.SetSeparators(" #*,-./:;=[]_{}");
    memo.SetText("hello big-world\r\nx");
    memo.SetSelStart(caret);
    QCOMPARE(memo.GetWordAtCaret(), word);
}

void TestMemo::navigatorsAfterMemoGoes()
{
    auto *memo = new TPlusMemoU;
    memo->SetText("text");
    TPlusNavigatorU nav(memo);
    nav.SetPos(2);
    delete memo;
    QCOMPARE(nav.GetPos(), 0);
    QVERIFY(!nav.ForwardToStyleChange());
}

void TestMemo::contextClick()
{
    TPlusMemoU memo;
    memo.UrlHighlighter().Launch = false;
    memo.resize(400, 200);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.SetStartStopKeys({TPlusStartStopKey{"[", "]", QColor(Qt::blue), QColor(), int(Qt::PointingHandCursor) + 1, 1, 0}});
    memo.SetText("open [doc.txt] now");
    memo.Model()->FormatAll();
    QSignalSpy ctx(&memo, &TPlusMemoU::OnContext);
    QTextCursor c(memo.document());
    c.setPosition(8);
    const QPoint p = memo.cursorRect(c).center();
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(ctx.count(), 1);
    QCOMPARE(ctx[0][0].toInt(), 1);
    QCOMPARE(ctx[0][1].toInt(), 5);
    QCOMPARE(ctx[0][2].toInt(), 14);
}

void TestMemo::longTextLoadsInSteps()
{
    TPlusMemoU memo;
    memo.resize(400, 300);
    memo.show();
    const QString text = LongText(20000) + "\r\nThe end.";
    QSignalSpy changes(&memo, &TPlusMemoU::OnChange);
    memo.SetText(text);
    memo.SetModified(false);
    // The model answers for the whole text while the document still fills.
    QVERIFY(memo.Model()->Loading());
    QVERIFY(memo.document()->characterCount() < text.size());
    QCOMPARE(memo.GetTextLen(), int(text.size()));
    QCOMPARE(memo.Model()->CopyText(int(text.size()) - 10, 10), QString("\r\nThe end."));
    TPlusNavigatorU nav(&memo);
    nav.SetPos(int(text.size()) - 1);
    QCOMPARE(nav.GetParNumber(), 20000);
    QCOMPARE(nav.GetCurrentChar(), QChar('.'));
    QVERIFY(!memo.GetModified());
    // Loading goes on by itself; it is no edit.
    QTRY_VERIFY_WITH_TIMEOUT(!memo.Model()->Loading(), 30000);
    QCOMPARE(changes.count(), 1);
    QVERIFY(!memo.GetModified());
    QVERIFY(!memo.document()->isUndoAvailable());
    QCOMPARE(memo.GetText(), text);
    QCOMPARE(memo.document()->blockCount(), 20001);
    // Every kind of break the document knows, and the positions agree with it.
    const QString mixed = QString::fromUtf16(u"a\rb\r\nc\u2029d\ufdd0e\ufdd1f\nThe end.") + text;
    memo.SetText(mixed);
    QVERIFY(memo.Model()->Loading());
    QCOMPARE(memo.GetTextLen(), int(text.size()) + 26);
    QCOMPARE(memo.Model()->CopyText(0, 12), QString("a\r\nb\r\nc\r\nd\r\n"));
    memo.SetSelStart(memo.GetTextLen() - 3);
    QCOMPARE(memo.GetSelStart(), memo.GetTextLen() - 3);
    QCOMPARE(memo.GetText(), QString("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\nThe end.") + text);
    QCOMPARE(memo.document()->blockCount(), 20001 + 6);
    QCOMPARE(memo.textCursor().position(), memo.Model()->ToDocPos(memo.GetTextLen() - 3));
    // A short text set meanwhile replaces a long one still loading.
    memo.SetText(text);
    memo.SetText("short");
    QVERIFY(!memo.Model()->Loading());
    QCOMPARE(memo.GetText(), QString("short"));
}

// A selection set by code in the part of a long text still loading waits for its text: the
// loading goes on in its steps, the selection reads back as set at once and becomes Qt's when its
// paragraph arrives. What the user does next acts on it.
void TestMemo::selectionWaitsForItsText_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("applied when its paragraph arrives") << "";
    QTest::newRow("scrolled into view once there") << "scroll";
    QTest::newRow("a key moves from it") << "shift right";
    QTest::newRow("typing replaces it") << "type";
    QTest::newRow("a paste by code replaces it") << "paste";
    QTest::newRow("shift+click extends it") << "shift click";
    QTest::newRow("a click places a new caret") << "click";
    QTest::newRow("brought in for a command") << "load";
    QTest::newRow("find searches on from it") << "find";
}

void TestMemo::selectionWaitsForItsText()
{
    QFETCH(QString, action);
    TPlusMemoU memo;
    memo.resize(400, 300);
    memo.show();
    const QString tail = "The end. Line number 5 of the text.";
    const QString text = LongText(15000) + "\r\n" + tail + "\r\n" + LongText(5000);
    memo.SetText(text);
    const int caret = int(text.indexOf(tail));
    QSignalSpy moves(&memo, &TPlusMemoU::OnSelMove);
    memo.SetSelStart(caret);
    memo.SetSelLength(3);
    if (action == "scroll")
        memo.ScrollInView();
    // Answered at once, without loading the rest.
    QVERIFY(memo.Model()->Loading());
    QVERIFY(memo.document()->characterCount() < text.size() / 2);
    QCOMPARE(memo.GetSelStart(), caret);
    QCOMPARE(memo.GetSelLength(), 3);
    QCOMPARE(memo.GetSelText(), QString("The"));
    QCOMPARE(moves.count(), 2);
    QCOMPARE(memo.GetTopOrigin(), 0);
    int start = caret;
    int length = 3;
    if (action.isEmpty() || action == "scroll") {
        QTRY_VERIFY_WITH_TIMEOUT(!memo.Model()->Loading(), 60000);
        QCOMPARE(memo.textCursor().selectedText(), QString("The"));
        QCOMPARE(moves.count(), 2); // applied as it was read back: no move
        QCOMPARE(memo.GetTopOrigin() > 0, action == "scroll");
    } else if (action == "shift right") {
        QTest::keyClick(&memo, Qt::Key_Right, Qt::ShiftModifier);
        start = caret + 1;
        length = 2;
    } else if (action == "type") {
        QTest::keyClicks(&memo, "Z");
        QCOMPARE(memo.Model()->CopyText(caret, 6), QString("Z end."));
        start = caret + 1;
        length = 0;
    } else if (action == "paste") {
        memo.SetSelTextBuf("A");
        QCOMPARE(memo.Model()->CopyText(caret - 2, 8), QString("\r\nA end."));
        start = caret + 1;
        length = 0;
    } else if (action == "shift click") {
        QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
        start = 0;
        length = caret + 3;
    } else if (action == "click") {
        QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        // Nothing waits any more: the end of the loading leaves the caret alone.
        QTRY_VERIFY_WITH_TIMEOUT(!memo.Model()->Loading(), 60000);
        start = 0;
        length = 0;
    } else if (action == "load") {
        // Up to its paragraph, not further.
        memo.LoadSelection();
        QVERIFY(memo.Model()->Loading());
        QCOMPARE(memo.textCursor().selectedText(), QString("The"));
    } else if (action == "find") {
        QVERIFY(memo.FindText("Line number 5 ", true, false, true));
        start = caret + 23;
        length = -14;
    }
    QCOMPARE(memo.GetSelStart(), start);
    QCOMPARE(memo.GetSelLength(), length);
    // Qt's selection is the one read back.
    const QTextCursor c = memo.textCursor();
    QCOMPARE(memo.Model()->FromDocPos(c.position()), start);
    QCOMPARE(memo.Model()->FromDocPos(c.anchor()) - start, length);
}

void TestMemo::editWhileLongTextLoads()
{
    TPlusMemoU memo;
    const QString text = LongText(20000);
    memo.SetText(text);
    QVERIFY(memo.Model()->Loading());
    // The user types at the top before the rest has arrived.
    QTextCursor c(memo.document());
    c.setPosition(5);
    c.insertText("XY");
    const QString edited = text.left(5) + "XY" + text.mid(5);
    QCOMPARE(memo.GetTextLen(), int(edited.size()));
    QCOMPARE(memo.Model()->CopyText(0, 12), edited.left(12));
    QVERIFY(memo.GetModified());
    QTRY_VERIFY_WITH_TIMEOUT(!memo.Model()->Loading(), 30000);
    QVERIFY(memo.GetModified());
    QCOMPARE(memo.GetText(), edited);
    QCOMPARE(memo.document()->toPlainText(), QString(edited).replace("\r\n", "\n"));
}

// An edit made while the rest of a long text still arrives stays one undoable edit, whatever
// the loading does meanwhile; the loading itself is never an undo step and leaves the modified
// flag alone. Undoing back to the text as loaded leaves it unmodified, as for any text.
void TestMemo::undoOfEditWhileLongTextLoads_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("undoWhileLoading"); // undone before the rest arrives, redone after
    const QStringList places{"start", "middle", "loaded end"};
    for (const QString &place : places) {
        for (const char *action : {"type", "paste", "delete"})
            QTest::newRow(qPrintable(QString("%1 at the %2").arg(action, place))) << QString(action) << place << false;
        QTest::newRow(qPrintable(QString("type at the %1, undone while loading").arg(place)))
            << QString("type") << place << true;
    }
    QTest::newRow("paste in the middle, undone while loading") << QString("paste") << QString("middle") << true;
}

void TestMemo::undoOfEditWhileLongTextLoads()
{
    QFETCH(QString, action);
    QFETCH(QString, place);
    QFETCH(bool, undoWhileLoading);
    TPlusMemoU memo;
    memo.resize(400, 300);
    memo.show();
    const QString text = LongText(40000);
    memo.SetText(text);
    memo.SetModified(false);
    QVERIFY(memo.Model()->Loading());
    QTextDocument *doc = memo.document();
    // Let some of the loading happen first.
    const int firstPart = doc->characterCount();
    QTRY_VERIFY(doc->characterCount() > firstPart);
    QVERIFY(memo.Model()->Loading());
    const int loadedEnd = memo.Model()->FromDocPos(doc->characterCount() - 1);
    TPlusDocument *model = memo.Model();
    int pos = place == "start" ? 3 : place == "middle" ? model->ParStart(model->ParOfPos(loadedEnd / 2)) + 2
                                                       : loadedEnd;
    QString edited;
    if (action == "type") {
        memo.SetSelStart(pos);
        QTest::keyClicks(&memo, "XYZ");
        edited = text.left(pos) + "XYZ" + text.mid(pos);
    } else if (action == "paste") {
        memo.SetSelStart(pos);
        memo.SetSelTextBuf("pasted\r\ntext");
        edited = text.left(pos) + "pasted\r\ntext" + text.mid(pos);
    } else {
        if (place == "loaded end")
            pos -= 4;
        memo.SetSelStart(pos);
        memo.SetSelLength(4);
        QTest::keyClick(&memo, Qt::Key_Delete);
        edited = text.left(pos) + text.mid(pos + 4);
    }
    QVERIFY(memo.Model()->Loading());
    QVERIFY(memo.GetModified());
    QCOMPARE(memo.GetTextLen(), int(edited.size()));
    QCOMPARE(memo.Model()->CopyText(pos - 3, 20), edited.mid(pos - 3, 20));
    if (undoWhileLoading) {
        memo.undo();
        QVERIFY(memo.Model()->Loading());
        QVERIFY(!memo.GetModified());
        QCOMPARE(memo.Model()->CopyText(pos - 3, 20), text.mid(pos - 3, 20));
        // Some more arrives while the edit waits to be redone; redone and undone again meanwhile.
        for (int round = 0; round < 3; ++round) {
            const int loaded = doc->characterCount();
            QTRY_VERIFY(doc->characterCount() > loaded || !memo.Model()->Loading());
            if (round == 2)
                break;
            if (round == 0)
                memo.redo();
            else
                memo.undo();
            QCOMPARE(memo.GetTextLen(), int((round == 0 ? edited : text).size()));
            QCOMPARE(memo.Model()->CopyText(pos - 3, 20), (round == 0 ? edited : text).mid(pos - 3, 20));
            QCOMPARE(memo.GetModified(), round == 0);
        }
    } else {
        // Some more arrives after the edit.
        const int loaded = doc->characterCount();
        QTRY_VERIFY(doc->characterCount() > loaded);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!memo.Model()->Loading(), 60000);
    if (undoWhileLoading) {
        QVERIFY(!memo.GetModified());
        QCOMPARE(memo.GetText(), text);
        QVERIFY(doc->isRedoAvailable());
        memo.redo();
        QCOMPARE(memo.GetText(), edited);
        QVERIFY(memo.GetModified());
    } else {
        QVERIFY(memo.GetModified());
        QCOMPARE(memo.GetText(), edited);
    }
    // One undo step: the edit; the loading made none.
    memo.undo();
    QCOMPARE(memo.GetText(), text);
    QVERIFY(!memo.GetModified());
    QVERIFY(!doc->isUndoAvailable());
    memo.redo();
    QCOMPARE(memo.GetText(), edited);
    QVERIFY(memo.GetModified());
}

// A long text with no line break after its first part is set whole at once: every character of
// it arrives (its first one was lost).
void TestMemo::longTextWithoutLaterBreak_data()
{
    QTest::addColumn<QString>("text");
    QString one(300000, u'w');
    one[0] = u'A';
    one[299999] = u'Z';
    QTest::newRow("one paragraph") << one;
    QTest::newRow("a break near the start") << QStringLiteral("First.\r\n") + one;
}

void TestMemo::longTextWithoutLaterBreak()
{
    QFETCH(QString, text);
    TPlusMemoU memo;
    memo.SetText(text);
    QCOMPARE(memo.GetTextLen(), int(text.size()));
    QCOMPARE(memo.GetText().size(), text.size());
    QCOMPARE(memo.GetText(), text);
    QCOMPARE(memo.document()->toPlainText(), QString(text).replace("\r\n", "\n"));
    QCOMPARE(memo.Model()->CharAt(memo.GetTextLen() - 1), QChar(u'Z'));
}

// A run without a break longer than kLongRun wraps at the window's edge anywhere (Qt's word
// wrap would take time in its length squared); the text and its positions are unchanged.
void TestMemo::longRunWrapsAnywhere_data()
{
    QTest::addColumn<QString>("before"); // set first
    QTest::addColumn<QString>("text");   // set (or, with paste, pasted at the end)
    QTest::addColumn<bool>("paste");
    QTest::addColumn<bool>("anywhere");
    const QString word(3000, u'x');
    QTest::newRow("ordinary words") << QString() << QString("Some words to wrap. ").repeated(400) << false << false;
    QTest::newRow("one long word") << QString() << word << false << true;
    QTest::newRow("joined by no-break spaces") << QString() << QString::fromUtf16(u"ab ").repeated(1000) << false << true;
    QTest::newRow("long word pasted") << QString("Short text. ") << word << true << true;
    QTest::newRow("ordinary text after a long word") << word << QString("Some words to wrap. ").repeated(400) << false << false;
}

void TestMemo::longRunWrapsAnywhere()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(bool, paste);
    QFETCH(bool, anywhere);
    TPlusMemoU memo;
    memo.resize(400, 300);
    memo.show();
    memo.SetText(before);
    QString expected = text;
    if (paste) {
        memo.SetSelStart(memo.GetTextLen());
        memo.SetSelTextBuf(text);
        expected = before + text;
    } else {
        memo.SetText(text);
    }
    QCOMPARE(memo.Model()->WrapsAnywhere(), anywhere);
    QCOMPARE(memo.GetText(), expected);
    QCOMPARE(memo.GetTextLen(), int(expected.size()));
    // Wrapped at the window's edge.
    const QTextBlock last = memo.document()->lastBlock();
    memo.document()->documentLayout()->blockBoundingRect(last);
    QVERIFY(last.layout()->lineCount() > 1);
}

void TestMemo::keywordsShownFarDown()
{
    TPlusMemoU memo;
    memo.resize(400, 300);
    memo.show();
    memo.Keywords().Add("USA", kwWholeWordsOnly, QColor(Qt::red), QColor(), 0, 0x4000, pmsBold);
    memo.SetText(LongText(20000) + "\r\nThe USA.");
    QTRY_VERIFY_WITH_TIMEOUT(memo.FirstUnformattedPar() == memo.Model()->ParCount(), 60000);
    // The last paragraph was laid out long after its highlighting was set.
    const QTextBlock last = memo.document()->lastBlock();
    QCOMPARE(memo.GetDisplayLine(memo.GetTextLen() - 1), memo.GetDisplayLineCount() - 1);
    QVERIFY(last.layout()->lineCount() > 0);
    const QList<QTextLayout::FormatRange> formats = last.layout()->formats();
    QCOMPARE(formats.size(), 1);
    QCOMPARE(formats[0].start, 4);
    QCOMPARE(formats[0].length, 3);
    QCOMPARE(formats[0].format.foreground().color(), QColor(Qt::red));
    QCOMPARE(formats[0].format.fontWeight(), int(QFont::Bold));
}

// Highlighting a paragraph that has not reached Qt's document yet must not wait for the loading
// (opening a long document asks about sentences far ahead), and the runs it made stay with the
// paragraph once its block arrives.
void TestMemo::farParagraphHighlightedWhileLoading()
{
    TPlusMemoU memo;
    memo.SetText(LongText(20000) + "\r\nThe USA.");
    TPlusDocument *doc = memo.Model();
    QVERIFY(doc->Loading());
    const int last = doc->ParCount() - 1;
    // Far paragraphs without highlighting, formatted as a sentence running through them is:
    // formatted, and found again when the rules change.
    const int plain = last - 3;
    for (int par = plain - 50; par <= plain; ++par)
        doc->EnsureFormatted(par);
    QVERIFY(doc->Loading());
    QVERIFY(doc->ParFormatted(plain));
    QVERIFY(doc->Runs(plain).empty());
    memo.Keywords().Add("number", kwWholeWordsOnly, QColor(Qt::blue), QColor(), 0, 0x4000, pmsBold);
    memo.Keywords().Add("USA", kwWholeWordsOnly, QColor(Qt::red), QColor(), 0, 0x4000, pmsBold);
    QVERIFY(!doc->ParFormatted(plain));
    doc->EnsureFormatted(plain);
    QCOMPARE(doc->Runs(plain).size(), size_t(1));
    QCOMPARE(doc->Runs(plain - 1).size(), size_t(0)); // not formatted again yet
    doc->EnsureFormatted(plain - 1);
    QCOMPARE(doc->Runs(plain - 1).size(), size_t(1));
    doc->EnsureFormatted(last);
    QVERIFY(doc->Loading());
    QCOMPARE(doc->Runs(last).size(), size_t(1));
    QCOMPARE(doc->Runs(last)[0].Start, 4);
    doc->FinishLoading();
    QVERIFY(doc->ParFormatted(last));
    QCOMPARE(doc->Runs(last).size(), size_t(1));
    QCOMPARE(doc->Runs(last)[0].Length, 3);
    QVERIFY(doc->ParFormatted(plain));
    QCOMPARE(doc->Runs(plain).size(), size_t(1));
    QCOMPARE(doc->Runs(plain)[0].Start, 5);
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"

// A handler of the change and caret notices that marks the caret's line (the pronunciations
// page does) while a whole new text is set, also when the new text wraps another way than the
// old: every cursor it makes follows the text from then on (Qt's document forgot cursors made or
// dropped while it emptied itself, and later read the dropped ones after they were freed).
void TestMemo::extraSelectionsOfChangeNotices_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("lines"); // set as line lists
    QTest::newRow("short texts") << QStringList{"First.\r\nSecond.", "Third.", "Fourth.\r\nFifth."} << false;
    QTest::newRow("line lists") << QStringList{"a=b\r\nc=d", "e=f\r\ng=h\r\ni=j", "k=l"} << true;
    QTest::newRow("wrapping changes")
        << QStringList{LongText(20000), QString(3000, QLatin1Char('x')) + "\r\nA run, then lines.", "Short."}
        << false;
}

void TestMemo::extraSelectionsOfChangeNotices()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, lines);
    TPlusMemoU memo;
    memo.resize(300, 200);
    memo.show();
    QList<QTextCursor> made; // the first cursor each notice handler made during a setting
    bool setting = false;
    const auto mark = [&] {
        QTextEdit::ExtraSelection line;
        line.cursor = QTextCursor(memo.textCursor().block());
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        memo.setExtraSelections({});
        memo.setExtraSelections({line});
        if (setting && made.size() < 1)
            made << QTextCursor(memo.document());
    };
    connect(&memo, &TPlusMemoU::OnChange, &memo, mark);
    connect(&memo, &TPlusMemoU::OnSelMove, &memo, mark);
    for (int round = 0; round < 2; ++round) {
        for (const QString &text : std::as_const(texts)) {
            made.clear();
            setting = true;
            if (lines)
                memo.SetLines(text.split("\r\n"));
            else
                memo.SetText(text);
            setting = false;
            memo.SetSelStart(memo.GetTextLen());
            memo.SetSelStart(0);
            memo.Model()->FinishLoading();
            QCoreApplication::processEvents();
            QCOMPARE(memo.GetText(), text);
            mark();
            QCOMPARE(memo.extraSelections().size(), 1);
            QCOMPARE(memo.extraSelections().first().cursor.blockNumber(), 0);
            // A cursor that follows the text moves with an insert before it.
            for (QTextCursor &c : made)
                c.setPosition(1);
            QTextCursor(memo.document()).insertText(QStringLiteral("ab"));
            for (const QTextCursor &c : std::as_const(made))
                QCOMPARE(c.position(), 3);
            memo.SetText(text);
        }
    }
}
