// Highlighting and change points: keywords, web addresses, key pairs, the navigator's walk over
// change points, and background formatting that always makes progress.

#include "editor/PlusDocument.h"
#include "editor/PlusNavigatorU.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtTest>

namespace {

struct Span {
    int start;
    int length;
    int context;
};

QList<Span> Spans(const TPlusDocument &doc, int par)
{
    QList<Span> out;
    for (const TPlusRun &r : doc.Runs(par))
        out.append({r.Start, r.Length, r.Record.ContextValue()});
    return out;
}

QString Show(const QList<Span> &spans)
{
    QStringList l;
    for (const Span &s : spans)
        l << QString("%1+%2:%3").arg(s.start).arg(s.length).arg(s.context);
    return l.join(' ');
}

void AddWord(TPlusDocument &doc, const QString &w, int context, bool matchCase = false)
{
    // The reader's rule: whole words, unless the word ends in a separator.
    const QChar last = w.back();
    int options = doc.Separators().Contains(QChar(last.unicode() & 0xFF)) ? 0 : kwWholeWordsOnly;
    if (matchCase)
        options |= kwCaseSensitive;
    doc.Keywords().Add(w, options, QColor(), QColor(), 0, context, pmsBold);
}

} // namespace

class TestStyles : public QObject {
    Q_OBJECT
private slots:
    void keywords_data();
    void keywords();
    void addresses_data();
    void addresses();
    void changePointWalk();
    void styleAtChangePoint();
    void backgroundFormatProgress();
    void editsRenewHighlighting();
    void syntaxHighlighterCarriesState();
    void readingFarDownFormatsOnlyThatParagraph();
};

void TestStyles::keywords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expect");
    // Keywords: USA (0x4000), etc. (0x4001, ends in a separator), New York (0x4002), Usa
    // case-sensitive (0x4003).
    QTest::newRow("plain") << "The USA is big."
                           << "4+3:16384";
    QTest::newRow("bang") << "USA!"
                          << "0+3:16384";
    QTest::newRow("parens") << "(USA)"
                            << "1+3:16384";
    QTest::newRow("quotes") << "\"USA\" and 'usa'"
                            << "1+3:16384 11+3:16384";
    QTest::newRow("not inside word") << "USAF USAs"
                                     << "";
    QTest::newRow("anywhere when ending in separator") << "fetc. etc."
                                                       << "1+4:16385 6+4:16385";
    QTest::newRow("two words") << "in new york city"
                               << "3+8:16386";
    QTest::newRow("case-sensitive first") << "Usa usa"
                                          << "0+3:16387 4+3:16384";
    QTest::newRow("separators bound") << "x/USA-y"
                                      << "2+3:16384";
    QTest::newRow("non-latin boundary") << "\u00e9USA USA\u00e9"
                                        << "";
}

void TestStyles::keywords()
{
    QFETCH(QString, text);
    QFETCH(QString, expect);
    TPlusDocument doc;
    AddWord(doc, "USA", 0x4000);
    AddWord(doc, "etc.", 0x4001);
    AddWord(doc, "New York", 0x4002);
    AddWord(doc, "Usa", 0x4003, true);
    doc.UrlHighlighter().Enabled = false;
    doc.SetText(text);
    doc.FormatAll();
    QCOMPARE(Show(Spans(doc, 0)), expect);
}

void TestStyles::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expect");
    QTest::newRow("http") << "see http://x.org."
                          << "4+12:1024";
    QTest::newRow("https in parens") << "(https://a.b/c?d=1)"
                                     << "1+17:1024";
    QTest::newRow("www") << "www.example.org, then"
                         << "0+15:1024";
    QTest::newRow("ftp") << "FTP://host/file"
                         << "0+15:1024";
    QTest::newRow("mail") << "mail me@host.org now"
                          << "5+11:1025";
    QTest::newRow("mailto") << "mailto:me@host.org"
                            << "0+18:1025";
    QTest::newRow("news") << "news:comp.lang"
                          << "0+14:1026";
    QTest::newRow("file") << "file:///tmp/x"
                          << "0+13:1027";
    QTest::newRow("scheme alone") << "http:// nothing"
                                  << "";
    QTest::newRow("inside word") << "xhttp://a.b"
                                 << "";
}

void TestStyles::addresses()
{
    QFETCH(QString, text);
    QFETCH(QString, expect);
    TPlusDocument doc;
    doc.SetText(text);
    doc.FormatAll();
    QCOMPARE(Show(Spans(doc, 0)), expect);
}

void TestStyles::changePointWalk()
{
    TPlusDocument doc;
    AddWord(doc, "ab", 0x4000);
    AddWord(doc, "cd", 0x4001);
    // par 0: "ab x cd" (0..7), par 1 at 9: "plain", par 2 at 16: "cd"
    doc.SetText("ab x cd\r\nplain\r\ncd");
    doc.FormatAll();
    TPlusNavigatorU nav(&doc);
    QList<int> seen;
    QList<int> contexts;
    while (nav.ForwardToStyleChange()) {
        seen << nav.GetPos();
        nav.SkipStyleChanges();
        contexts << nav.GetStyleAtPos();
    }
    QCOMPARE(seen, (QList<int>{0, 2, 5, 7, 16, 18}));
    QCOMPARE(contexts, (QList<int>{0x4000, 0, 0x4001, 0, 0x4001, 0}));
    // A limit stops the walk; a paragraph is left only when its end lies before the limit.
    nav.SetPos(3);
    QVERIFY(!nav.ForwardToStyleChange(4));
    QCOMPARE(nav.GetPos(), 3);
    QVERIFY(nav.ForwardToStyleChange(5));
    QCOMPARE(nav.GetPos(), 5);
    nav.SetPos(8);
    QVERIFY(!nav.ForwardToStyleChange(15));
    QCOMPARE(nav.GetPos(), 8);
    QVERIFY(nav.ForwardToStyleChange(16));
    QCOMPARE(nav.GetPos(), 16);
    // Back: the last change point before the position, not before the limit.
    QVERIFY(nav.BackToStyleChange(0));
    QCOMPARE(nav.GetPos(), 7);
    nav.SetPos(6);
    QVERIFY(nav.BackToStyleChange(0));
    QCOMPARE(nav.GetPos(), 5);
    QVERIFY(!nav.BackToStyleChange(3));
    QCOMPARE(nav.GetPos(), 5);
    nav.SetPos(1);
    QVERIFY(nav.BackToStyleChange(0));
    QCOMPARE(nav.GetPos(), 0);
    QVERIFY(!nav.BackToStyleChange(0));
}

void TestStyles::styleAtChangePoint()
{
    TPlusDocument doc;
    AddWord(doc, "ab", 0x4000);
    doc.SetText("x ab y");
    doc.FormatAll();
    TPlusNavigatorU nav(&doc);
    // At a change point the run in force is the one that ends there ...
    nav.SetPos(2);
    QCOMPARE(nav.GetStyleAtPos(), 0);
    QCOMPARE(nav.GetStyleRecord().Style, quint8(0));
    nav.SetPos(4);
    QCOMPARE(nav.GetStyleAtPos(), 0x4000);
    QVERIFY(nav.GetStyleRecord().Highlighted());
    // ... unless the navigator has just stepped past the change points there.
    nav.SkipStyleChanges();
    QCOMPARE(nav.GetStyleAtPos(), 0);
    nav.SetPos(2);
    nav.SkipStyleChanges();
    QCOMPARE(nav.GetStyleAtPos(), 0x4000);
    QCOMPARE(nav.GetStyleRecord().Style, quint8(pmsBold | pmsHighlight));
    // Right after skipping, Forward goes to the next later change point.
    QVERIFY(nav.ForwardToStyleChange());
    QCOMPARE(nav.GetPos(), 4);
    nav.SetPos(3);
    QCOMPARE(nav.GetStyleAtPos(), 0x4000);
    // Contexts beyond 32767 read as negative numbers.
    TPlusDocument big;
    AddWord(big, "zz", 0x4000 + 0x4000);
    big.SetText("zz");
    big.FormatAll();
    TPlusNavigatorU n2(&big);
    n2.SetPos(1);
    QCOMPARE(n2.GetStyleAtPos(), -32768);
}

void TestStyles::backgroundFormatProgress()
{
    TPlusDocument doc;
    doc.SetAutoFormat(false);
    for (int i = 0; i < 200; ++i)
        AddWord(doc, QString("w%1").arg(i), 0x4000 + i);
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QString("line %1 with w%2 and w%3 www.example.org").arg(i).arg(i % 200).arg((i * 7) % 200);
    doc.SetLines(lines);
    QCOMPARE(doc.FirstUnformattedPar(), 0);
    QVERIFY(doc.ChangePoints(0).empty());
    doc.BeginUpdate();
    int steps = 0;
    int last = doc.FirstUnformattedPar();
    while (doc.BackgroundFormat(0)) {
        // Each step formats at least one paragraph, locked or not.
        QVERIFY(doc.FirstUnformattedPar() > last);
        last = doc.FirstUnformattedPar();
        ++steps;
        QVERIFY(steps <= 3000);
    }
    doc.EndUpdate();
    QCOMPARE(doc.FirstUnformattedPar(), doc.ParCount());
    QCOMPARE(Show(Spans(doc, 7)), QString("12+2:16391 19+3:16433 23+15:1024"));
    // Changing the keyword list starts over from the first paragraph.
    doc.Keywords().Clear();
    QCOMPARE(doc.FirstUnformattedPar(), 0);
    doc.FormatAll();
    QCOMPARE(Show(Spans(doc, 7)), QString("23+15:1024"));
}

void TestStyles::editsRenewHighlighting()
{
    TPlusDocument doc;
    AddWord(doc, "USA", 0x4000);
    doc.SetText("one\r\ntwo\r\nthree USA");
    doc.FormatAll();
    QCOMPARE(Show(Spans(doc, 2)), QString("6+3:16384"));
    const quint64 rev = doc.StyleRevision();
    QTextCursor c(doc.Document());
    c.setPosition(doc.ToDocPos(9)); // end of "two"
    c.insertText(" USA");
    QCOMPARE(doc.FirstUnformattedPar(), 1);
    QVERIFY(doc.StyleChangedFrom(rev) <= 1);
    doc.FormatAll();
    QCOMPARE(Show(Spans(doc, 1)), QString("4+3:16384"));
    QCOMPARE(Show(Spans(doc, 2)), QString("6+3:16384"));
    // Auto formatting runs through the event loop.
    doc.SetText("USA again");
    QTRY_COMPARE(doc.FirstUnformattedPar(), 1);
    QCOMPARE(Show(Spans(doc, 0)), QString("0+3:16384"));
}

namespace {
// Colours text between "/*" and "*/", also across paragraphs.
class CommentColours : public IPlusSyntaxHighlighter {
public:
    int Calls = 0;
    void HighlightParagraph(const QString &text, int previousState, std::vector<TPlusFormatRun> &formats,
                            int &state) override
    {
        ++Calls;
        QTextCharFormat f;
        f.setForeground(Qt::darkGreen);
        int i = 0;
        bool open = previousState == 1;
        int from = 0;
        while (i <= text.size()) {
            if (open) {
                const int e = int(text.indexOf("*/", i));
                const int end = e < 0 ? int(text.size()) : e + 2;
                formats.push_back({from, end - from, f});
                if (e < 0)
                    break;
                open = false;
                i = end;
            } else {
                const int s = int(text.indexOf("/*", i));
                if (s < 0)
                    break;
                open = true;
                from = s;
                i = s + 2;
            }
        }
        state = open ? 1 : 0;
    }
};
} // namespace

void TestStyles::syntaxHighlighterCarriesState()
{
    TPlusDocument doc;
    doc.SetDisplayFormats(true);
    CommentColours colours;
    doc.SetSyntaxHighlighter(&colours);
    doc.SetText("a /* b\r\nc http://x.org\r\nd */ e\r\nf");
    doc.FormatAll();
    auto syntaxOf = [&](int par) {
        QStringList l;
        for (const QTextLayout::FormatRange &r : doc.Document()->findBlockByNumber(par).layout()->formats())
            l << QString("%1+%2").arg(r.start).arg(r.length);
        return l.join(' ');
    };
    QCOMPARE(syntaxOf(0), QString("2+4"));
    QCOMPARE(syntaxOf(1), QString("0+14 2+12")); // comment colour, address on top
    QCOMPARE(syntaxOf(2), QString("0+4"));
    QCOMPARE(syntaxOf(3), QString(""));
    // Addresses inside coloured text still carry their context.
    QCOMPARE(Show(Spans(doc, 1)), QString("2+12:1024"));
    // Closing the comment early changes the state handed on: later paragraphs follow.
    QTextCursor c(doc.Document());
    c.setPosition(4);
    c.insertText("*/");
    doc.FormatAll();
    QCOMPARE(syntaxOf(0), QString("2+4"));
    QCOMPARE(syntaxOf(1), QString("2+12"));
    QCOMPARE(syntaxOf(2), QString(""));
    doc.SetSyntaxHighlighter(nullptr);
}

void TestStyles::readingFarDownFormatsOnlyThatParagraph()
{
    TPlusDocument doc;
    doc.SetAutoFormat(false);
    AddWord(doc, "USA", 0x4000);
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << QString("line %1 of the text").arg(i);
    lines << "the USA at the end";
    doc.SetLines(lines);
    // Locked, and the background formatting has not begun: a navigator on the last paragraph
    // still reads its highlighting, and the paragraphs before stay as they were.
    doc.BeginUpdate();
    TPlusNavigatorU n(&doc);
    n.SetPos(doc.ParStart(5000) + 5);
    QCOMPARE(n.GetStyleAtPos(), 0x4000);
    QVERIFY(n.BackToStyleChange(doc.ParStart(5000)));
    QCOMPARE(n.GetPos(), doc.ParStart(5000) + 4);
    QCOMPARE(doc.FirstUnformattedPar(), 0);
    QVERIFY(!doc.ParFormatted(4999));
    // An edit of that paragraph renews it when it is read again.
    QTextCursor c(doc.Document());
    c.setPosition(doc.ToDocPos(doc.ParStart(5000)));
    c.insertText("UK, ");
    n.SetPos(doc.ParStart(5000) + 9);
    QCOMPARE(n.GetStyleAtPos(), 0x4000);
    n.SetPos(doc.ParStart(5000) + 5);
    QCOMPARE(n.GetStyleAtPos(), 0);
    doc.EndUpdate();
    // The background formatting later shows the same runs.
    doc.FormatAll();
    QCOMPARE(Show(Spans(doc, 5000)), QString("8+3:16384"));
}

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
