// Positions of the editor model: paragraph ends count two, offsets are clamped, navigators
// survive edits and the model's end.

#include "editor/PlusDocument.h"
#include "editor/PlusNavigatorU.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QtTest>

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name without it, which then runs once for each row.
class TestModel : public QObject {
    Q_OBJECT
private slots:
    void lengthAndParagraphs_data();
    void lengthAndParagraphs();
    void charAt();
    void copyText_data();
    void copyText();
    void clampingAndParOffsets();
    void blockStart();
    void navigatorAfterEdits();
    void navigatorOutlivesModel();
    void textFollowsEdits();
    void loadParts_data();
    void loadParts();
};

// A long text goes into the document in parts, each ending before a line break: after a number
// of characters, or sooner after a number of paragraphs (Qt's work for a part grows with both);
// loaded in such parts, the text and its paragraphs are the ones set.
void TestModel::loadParts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("end");
    // These are the document's limits for one part: a number of characters, and a number of
    // paragraph separators counted after the start position.
    const int chunk = int(TPlusDocument::kLoadChunk);
    const int pars = TPlusDocument::kLoadPars;
    // Lines of 201 characters with their break: the first break at or after the chunk's length.
    int longEnd = 200;
    while (longEnd < chunk)
        longEnd += 201;
    QTest::newRow("long lines") << QString(200, u'x') << 2000 << 0 << longEnd;
    // With "a" lines the separators are at odd indexes, so the pars-th separator after 0 is at
    // 2*pars-1.
    QTest::newRow("short lines") << QStringLiteral("a") << 5000 << 0 << 2 * pars - 1;
    // Starting on a separator does not count that separator. The next pars separators after
    // 2*pars-1 end at 2*pars-1 + 2*pars = 4*pars-1.
    QTest::newRow("short lines, from a break") << QStringLiteral("a") << 5000 << 2 * pars - 1 << 4 * pars - 1;
    // Every character is a separator. Counting only those after index 0 puts the pars-th one at
    // index pars.
    QTest::newRow("empty lines") << QString() << 5000 << 0 << pars;
    // When fewer separators than pars remain, the text is not split and -1 is returned.
    QTest::newRow("the rest shorter than a part") << QStringLiteral("a") << pars / 2 << 0 << -1;
}

void TestModel::loadParts()
{
    QFETCH(QString, line);
    QFETCH(int, lines);
    QFETCH(int, from);
    QFETCH(int, end);
    const QChar sep(QChar::ParagraphSeparator);
    QString raw;
    for (int i = 0; i < lines; ++i)
        raw += (i ? QString(sep) : QString()) + line;
    const qsizetype got = TPlusDocument::PartEnd(raw, from);
    QCOMPARE(int(got), end);
    // Only a real index is checked to hold a separator; -1 is skipped.
    if (got >= 0)
        QCOMPARE(raw.at(got), sep);

    // The same lines loaded in parts, as a long text (with the lines to make it long).
    QStringList all(int(TPlusDocument::kLazyTextSize / (line.size() + 1)) + lines, line);
    all << QStringLiteral("end");
    const QString text = all.join(u'\n');
    TPlusDocument doc;
    // With lazy loading, SetText leaves the load unfinished, so Loading() is true until
    // FinishLoading completes it.
    doc.SetLazyLoad(true);
    doc.SetText(text);
    QVERIFY(doc.Loading());
    doc.FinishLoading();
    QCOMPARE(doc.Document()->blockCount(), int(all.size()));
    // The "\n" joins come back as CR LF, because GetText ends every paragraph with CR LF.
    QCOMPARE(doc.GetText(), all.join(QStringLiteral("\r\n")));
}

void TestModel::lengthAndParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("starts");
    // Every paragraph end counts as two positions, whatever break it was read from. So "ab\ncd"
    // has its end at 2 and 3, "cd" starts at 4, and the length is 6.
    QTest::newRow("empty") << QString() << 0 << QList<int>{0};
    QTest::newRow("one") << QString("abc") << 3 << QList<int>{0};
    QTest::newRow("crlf") << QString("ab\r\ncd") << 6 << QList<int>{0, 4};
    QTest::newRow("lf") << QString("ab\ncd") << 6 << QList<int>{0, 4};
    QTest::newRow("cr") << QString("ab\rcd") << 6 << QList<int>{0, 4};
    QTest::newRow("empty pars") << QString("a\r\n\r\n\r\nb") << 8 << QList<int>{0, 3, 5, 7};
    // A break at the very end leaves a second, empty paragraph starting at 3.
    QTest::newRow("trailing end") << QString("a\r\n") << 3 << QList<int>{0, 3};
}

void TestModel::lengthAndParagraphs()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QList<int>, starts);
    TPlusDocument doc;
    doc.SetText(text);
    QCOMPARE(doc.TextLength(), length);
    QCOMPARE(doc.ParCount(), starts.size());
    for (int i = 0; i < starts.size(); ++i) {
        QCOMPARE(doc.ParStart(i), starts[i]);
        QCOMPARE(doc.ParOfPos(starts[i]), i);
    }
    // CR LF is folded to LF before lone CRs are replaced, so the CR of a pair does not become a
    // second break.
    QCOMPARE(doc.GetText(), QString(text).replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n"));
}

void TestModel::charAt()
{
    TPlusDocument doc;
    // Each paragraph end reads as CR then LF, so the expected string is the text as given.
    doc.SetText("ab\r\n\r\nc\u0416");
    const QString expect = QString("ab\r\n\r\nc\u0416");
    for (int i = 0; i < expect.size(); ++i)
        QCOMPARE(doc.CharAt(i), expect[i]);
    // Positions at the end, before 0 or far past the end all read as QChar(0).
    QCOMPARE(doc.CharAt(expect.size()), QChar(0));
    QCOMPARE(doc.CharAt(-1), QChar(0));
    QCOMPARE(doc.CharAt(100), QChar(0));
}

void TestModel::copyText_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expect");
    // text: "ab" CR LF "" CR LF "cde"
    QTest::newRow("whole") << 0 << 100 << QString("ab\r\n\r\ncde");
    QTest::newRow("zero") << 2 << 0 << QString();
    QTest::newRow("negative") << 2 << -3 << QString();
    QTest::newRow("from CR") << 2 << 3 << QString("\r\n\r");
    QTest::newRow("from LF") << 3 << 4 << QString("\n\r\nc");
    // 7+5 runs past 9, so the count is cut to the two characters left.
    QTest::newRow("last chars") << 7 << 5 << QString("de");
    QTest::newRow("beyond end") << 50 << 5 << QString();
    // A start before 0 moves to 0, but the count is not shortened by the shift, so two characters
    // still come back.
    QTest::newRow("before start") << -5 << 2 << QString("ab");
}

void TestModel::copyText()
{
    QFETCH(int, pos);
    QFETCH(int, count);
    QFETCH(QString, expect);
    TPlusDocument doc;
    doc.SetText("ab\r\n\r\ncde");
    QCOMPARE(doc.CopyText(pos, count), expect);
}

void TestModel::clampingAndParOffsets()
{
    TPlusDocument doc;
    doc.SetText("hello\r\nworld");
    TPlusNavigatorU nav(&doc);
    nav.SetPos(5);
    QCOMPARE(nav.GetParNumber(), 0);
    QCOMPARE(nav.GetParOffset(), 5);
    // Positions 5 and 6 are the CR and LF of paragraph 0, and still belong to it.
    QCOMPARE(nav.GetCurrentChar(), QChar(13));
    nav.SetPos(6);
    QCOMPARE(nav.GetParNumber(), 0);
    QCOMPARE(nav.GetCurrentChar(), QChar(10));
    nav.SetPos(7);
    QCOMPARE(nav.GetParNumber(), 1);
    QCOMPARE(nav.GetParOffset(), 0);
    QCOMPARE(nav.GetParRecord().Text, QString("world"));
    QCOMPARE(nav.GetParRecord().Start, 7);
    // 1000 is clamped to the text length 12, which is 5+2+5, where the character reads as 0.
    nav.SetPos(1000);
    QCOMPARE(nav.GetPos(), 12);
    QCOMPARE(nav.GetCurrentChar(), QChar(0));
    nav.SetPos(-4);
    QCOMPARE(nav.GetPos(), 0);
    // Qt positions: a position on CR or LF maps to the paragraph's end.
    QCOMPARE(doc.ToDocPos(5), 5);
    QCOMPARE(doc.ToDocPos(6), 5);
    QCOMPARE(doc.ToDocPos(7), 6);
    QCOMPARE(doc.FromDocPos(6), 7);
}

// A paragraph starts a block when it is the first one or the paragraph before it is empty. An
// empty paragraph that follows text stays in the block of that text.
void TestModel::blockStart()
{
    TPlusDocument doc;
    doc.SetText("a\r\nb\r\n\r\nc\r\nd\r\n\r\n\r\ne");
    // paragraphs: 0 a, 1 b, 2 "", 3 c, 4 d, 5 "", 6 "", 7 e
    const QList<int> expect{0, 0, 0, 3, 3, 3, 6, 7};
    for (int i = 0; i < expect.size(); ++i)
        QCOMPARE(doc.BlockStartPar(i), expect[i]);
    doc.SetText("x\r\ny");
    // Without an empty paragraph, both paragraphs belong to block 0.
    QCOMPARE(doc.BlockStartPar(1), 0);
}

void TestModel::navigatorAfterEdits()
{
    TPlusDocument doc;
    doc.SetText("first line\r\nsecond line\r\nthird");
    TPlusNavigatorU nav(&doc);
    nav.SetPos(doc.TextLength());
    QTextCursor c(doc.Document());
    c.movePosition(QTextCursor::End);
    // Selecting from end to start and typing replaces the whole text with "x", leaving the
    // navigator at the old end.
    c.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    c.insertText("x");
    // Stale position: clamped to the new text, every query is safe.
    QCOMPARE(nav.GetPos(), 1);
    QCOMPARE(nav.GetParNumber(), 0);
    QCOMPARE(nav.GetCurrentChar(), QChar(0));
    QVERIFY(!nav.ForwardToStyleChange());
    QVERIFY(!nav.BackToStyleChange());
    nav.SkipStyleChanges();
    QCOMPARE(nav.GetStyleAtPos(), 0);
}

void TestModel::navigatorOutlivesModel()
{
    auto *doc = new TPlusDocument;
    doc->SetText("some text");
    TPlusNavigatorU nav(doc);
    nav.SetPos(4);
    // Deleting the model clears the navigator's document pointer, and every query then returns its
    // empty default.
    delete doc;
    QCOMPARE(nav.Document(), nullptr);
    QCOMPARE(nav.GetPos(), 0);
    QCOMPARE(nav.GetCurrentChar(), QChar(0));
    QVERIFY(!nav.ForwardToStyleChange());
    QCOMPARE(nav.GetParRecord().Length, 0);
}

void TestModel::textFollowsEdits()
{
    TPlusDocument doc;
    doc.SetText("alpha beta\r\ngamma\r\n\r\ndelta epsilon");
    // The fixed seed makes the 200 random edits the same on every run.
    QRandomGenerator rng(7);
    auto check = [&] {
        QCOMPARE(doc.ParCount(), doc.Document()->blockCount());
        int i = 0;
        for (QTextBlock b = doc.Document()->begin(); b.isValid(); b = b.next(), ++i) {
            QCOMPARE(doc.ParText(i), b.text());
            // A model start is Qt's block position plus one for each earlier paragraph end,
            // because the model counts two where Qt counts one.
            QCOMPARE(doc.ParStart(i), b.position() + i);
        }
        QCOMPARE(doc.GetText(), doc.CopyText(0, doc.TextLength()));
    };
    check();
    const QStringList inserts{"x", "\n", "two\nlines", "", "\u00e9\u2028z", "\n\n"};
    for (int k = 0; k < 200; ++k) {
        QTextCursor c(doc.Document());
        // characterCount includes the final block separator, so n is the last cursor position and
        // bounded(n+1) yields 0..n.
        const int n = doc.Document()->characterCount() - 1;
        c.setPosition(int(rng.bounded(n + 1)));
        c.setPosition(int(rng.bounded(n + 1)), QTextCursor::KeepAnchor);
        // Every third step deletes the selection. The others replace it with an insert, which may
        // be empty or contain breaks.
        if (k % 3 == 0)
            c.removeSelectedText();
        else
            c.insertText(inserts[int(rng.bounded(inserts.size()))]);
        check();
        // At steps 0, 50, 100 and 150, an undo checks that the model also follows Qt's undo.
        if (k % 50 == 0) {
            doc.Document()->undo();
            check();
        }
    }
}

QTEST_MAIN(TestModel)
#include "tst_model.moc"
