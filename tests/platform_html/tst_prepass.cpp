// The pass over a page's text: META tags, include comments and META refresh.
#include <QtTest>
#include "html/HtmlPrepass.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

class TestPrepass : public QObject {
    Q_OBJECT
private slots:
    void metaTags();
    void includes();
    void refresh_data();
    void refresh();
    void decoding();
    void manyIncludes();
    void includeLimits_data();
    void includeLimits();
    void quotedValues_data();
    void quotedValues();
    void nesting_data();
    void nesting();
    void deepPages_data();
    void deepPages();
    void samplePages();
};

// Each Meta event is logged as "http-equiv|name|content". The expected list shows that a META tag
// inside a comment or inside script text is not reported. A tag with none of those three
// attributes still gives one event, "||". Tag names match in any case, a tag written with "/>"
// counts, and content keeps its character references as written.
void TestPrepass::metaTags()
{
    QStringList seen;
    THtmlPrepassEvents ev;
    ev.Meta = [&](const QString &h, const QString &n, const QString &c) { seen << h + "|" + n + "|" + c; };
    // The Refresh tag is both reported to Meta and parsed into the result, so one tag checks both
    // paths.
    const auto r = HtmlPrepass(
        "<html><head><META WIDTH=600 height='400'><meta name=\"author\" content=\"Us &amp; co\">"
        "<!-- <meta name=hidden> --><script>var s='<meta name=script>';</script>"
        "<meta http-equiv=Refresh content=\"3; URL=next.html\"/></head><body>x</body></html>",
        ev);
    QCOMPARE(seen, QStringList({"||", "|author|Us &amp; co", "Refresh||3; URL=next.html"}));
    QVERIFY(r.HasRefresh);
    QCOMPARE(r.RefreshDelay, 3);
    QCOMPARE(r.RefreshURL, QString("next.html"));
}

// Include is asked once for each "<!--#" comment, with the command name and the remaining
// KEY=value words with their quotes stripped ("x='1 2'" arrives as "x=1 2"). An empty answer
// replaces the comment with nothing, as "c<!--#Unknown-->d" becoming "cd" shows, and a comment
// without "#" stays.
void TestPrepass::includes()
{
    QStringList calls;
    QStringList metas;
    THtmlPrepassEvents ev;
    ev.Meta = [&](const QString &, const QString &n, const QString &) { metas << n; };
    ev.Include = [&](const QString &cmd, const QStringList &params) -> QByteArray {
        calls << cmd + "(" + params.join(",") + ")";
        if (cmd == "Include")
            return "<b>in</b><!--#Date--><meta name=inner>";
        if (cmd == "Date")
            return "Monday";
        return QByteArray();
    };
    // Events run in page order, so the log lists the commands left to right.
    const auto r = HtmlPrepass("a<!--#Include FILE=\"menu.inc\" x='1 2'-->b<!--#Date-->c<!--#Unknown-->d<!-- plain -->", ev);
    QCOMPARE(calls, QStringList({"Include(FILE=menu.inc,x=1 2)", "Date()", "Unknown()"}));
    // The inserted text keeps its own include comment unexpanded, but its META tags are reported.
    QCOMPARE(r.Html, QString("a<b>in</b><!--#Date--><meta name=inner>bMondaycd<!-- plain -->"));
    // Only the inserted text holds a META tag, so "inner" alone shows that inserted text is
    // scanned for META tags.
    QCOMPARE(metas, QStringList({"inner"}));
    QVERIFY(!r.HasRefresh);
    // An include comment without its end runs to the end of the page.
    calls.clear();
    // calls is cleared but not checked again; this call only shows the unclosed comment being
    // answered.
    const auto open = HtmlPrepass("x<!--#Date", ev);
    QCOMPARE(open.Html, QString("xMonday"));
}

// Each row gives a refresh content value and the delay and target it must give.
void TestPrepass::refresh_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("url");
    // A zero delay is raised to one second.
    QTest::newRow("zero is one") << "0;url=a.html" << 1 << "a.html";
    // Blanks around the number, the separator and the equals sign are trimmed, and the quotes
    // around the target are removed.
    QTest::newRow("blanks") << " 5 ; URL = 'b c.html' " << 5 << "b c.html";
    QTest::newRow("no target") << "7" << 7 << "";
    // A delay that is not a number gives one second, and with no "url=" the target is empty.
    QTest::newRow("garbage") << "soon" << 1 << "";
    QTest::newRow("a day") << "86400;url=c.html" << 86400 << "c.html";
    // The delay is capped at 86400 seconds, one day.
    QTest::newRow("more than a day") << "86401" << 86400 << "";
    // The cap holds even for digits past the range of an int, and the target is still read after
    // them.
    QTest::newRow("more than a number holds") << "99999999999999999999; url=d.html" << 86400 << "d.html";
}

void TestPrepass::refresh()
{
    QFETCH(QString, content);
    QFETCH(int, delay);
    QFETCH(QString, url);
    // The events are default-constructed with no handlers, yet the refresh result is still filled
    // in.
    const auto r = HtmlPrepass("<meta http-equiv=\"refresh\" content=\"" + content + "\">", {});
    QVERIFY(r.HasRefresh);
    QCOMPARE(r.RefreshDelay, delay);
    QCOMPARE(r.RefreshURL, url);
}

void TestPrepass::decoding()
{
    // UTF-8 bytes are read as UTF-8.
    QCOMPARE(HtmlDecodePageBytes("caf\xC3\xA9"), QString::fromUtf8("café"));
    // Bytes that are not valid UTF-8 fall back to a single-byte reading, as the expected é and €
    // show.
    QCOMPARE(HtmlDecodePageBytes("caf\xE9 \x80"), QString::fromUtf8("café €"));
    // A leading UTF-8 byte order mark is dropped from the text.
    QCOMPARE(HtmlDecodePageBytes("\xEF\xBB\xBFok"), QString("ok"));
}

void TestPrepass::manyIncludes()
{
    // A page of very many include comments is read in one pass; the first 256 are answered and
    // each of the others is replaced by a comment saying it was left out.
    const int count = 300000;
    QString page;
    // Twelve characters per comment is exactly the length of "<!--#Date-->", so the page is built
    // without reallocating.
    page.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        page += QLatin1String("<!--#Date-->");
    int asked = 0;
    THtmlPrepassEvents ev;
    ev.Include = [&](const QString &, const QStringList &) -> QByteArray {
        ++asked;
        return "d";
    };
    const auto r = HtmlPrepass(page, ev);
    // With 300000 comments, answers 1 to 256 are each "d", and the other 299744 comments each
    // become kIncludeLeftOut.
    QCOMPARE(asked, 256);
    QCOMPARE(r.IncludesLeftOut, count - 256);
    QCOMPARE(r.Html, QString(256, 'd') + QString(kIncludeLeftOut).repeated(count - 256));
}

// What include comments may add to a page: at most 256 answers and 8 MiB of page with them; what
// does not fit is left out, said so by a comment, and the page's own text stays whole.
void TestPrepass::includeLimits_data()
{
    // Number of include comments on the page.
    QTest::addColumn<int>("includes");
    QTest::addColumn<int>("answer");  // characters each
    QTest::addColumn<int>("padding"); // characters of page text before the includes
    // How many times Include must be called.
    QTest::addColumn<int>("asked");
    // How many answers must end up in the page.
    QTest::addColumn<int>("inserted");
    const int mib = 1024 * 1024;
    // Twenty answers of 1 MiB are all asked for, but only 7 fit. The page's own text is well under
    // 1 MiB, so an eighth answer would take the page past 8 MiB. The other 13 are left out.
    QTest::newRow("20 includes of 1 MiB") << 20 << mib << 0 << 20 << 7;
    // Small answers stop at the count limit: 256 are asked and inserted, and 44 are left out.
    QTest::newRow("300 dates") << 300 << 30 << 0 << 256 << 256;
    // 256 answers of 32 KiB total exactly 8 MiB. Together with the page's own text the last one
    // would not fit, so all 256 are asked but 255 are inserted.
    QTest::newRow("256 includes of 32 KiB") << 256 << 32 * 1024 << 0 << 256 << 255;
    // A page that already fills the limit on its own gets no Include calls, and all 3 comments are
    // left out.
    QTest::newRow("a page of 8 MiB on its own") << 3 << 10 << 8 * mib << 0 << 0;
}

void TestPrepass::includeLimits()
{
    QFETCH(int, includes);
    QFETCH(int, answer);
    QFETCH(int, padding);
    QFETCH(int, asked);
    QFETCH(int, inserted);
    const QString marker = QStringLiteral("<p>THE END OF THE PAGE</p>");
    // The padding sits before the includes and the marker after them, so the checks below can tell
    // that neither end of the page's own text was cut.
    const QString page = QString(padding, 'p') + QString("<!--#Include FILE=\"big.inc\"-->").repeated(includes) + marker;
    int calls = 0;
    THtmlPrepassEvents ev;
    ev.Include = [&](const QString &, const QStringList &) -> QByteArray {
        ++calls;
        return QByteArray(answer, 'x');
    };
    // Default limits, the same ones HtmlPrepass uses for its checks here.
    const THtmlPrepassLimits limits;
    const auto r = HtmlPrepass(page, ev, limits);
    QCOMPARE(calls, asked);
    // Includes never take the page past the limit; a page beyond it on its own keeps its text.
    QVERIFY2(r.Html.size() <= std::max(limits.MaxPageChars, page.size()), qPrintable(QString::number(r.Html.size())));
    QVERIFY(r.Html.endsWith(marker));
    QVERIFY(r.Html.startsWith(QString(padding, 'p')));
    // Each answer is made only of 'x', so counting 'x' measures how many answers were inserted.
    QCOMPARE(r.Html.count('x'), qsizetype(inserted) * answer);
    QCOMPARE(r.IncludesLeftOut, includes - inserted);
    QCOMPARE(r.Html.count(kIncludeLeftOut), qsizetype(includes - inserted));
}

// Character references in a link's target are decoded whichever quotes the page puts around it,
// and the text outside tags is left as written.
void TestPrepass::quotedValues_data()
{
    // Page text given to HtmlPrepass.
    QTest::addColumn<QString>("html");
    // href that Qt's reader must find on the first link.
    QTest::addColumn<QString>("href");
    // Trimmed plain text of the page.
    QTest::addColumn<QString>("text");
    QTest::newRow("single quotes") << "<a href='a&amp;b.html'>x</a>"
                                   << "a&b.html"
                                   << "x";
    QTest::newRow("double quotes") << "<a href=\"a&amp;b.html\">x</a>"
                                   << "a&b.html"
                                   << "x";
    QTest::newRow("no quotes") << "<a href=a&amp;b.html>x</a>"
                               << "a&b.html"
                               << "x";
    QTest::newRow("numeric and named references") << "<A HREF='msgbox=Tom&#39;s &quot;disc&quot; &#x41;'>x</A>"
                                                  << "msgbox=Tom's \"disc\" A"
                                                  << "x";
    QTest::newRow("a double quote inside single quotes") << "<a href='msgbox=say \"hi\"'>x</a>"
                                                         << "msgbox=say \"hi\""
                                                         << "x";
    QTest::newRow("an apostrophe inside double quotes") << "<a href=\"it's.html\">x</a>"
                                                        << "it's.html"
                                                        << "x";
    QTest::newRow("an apostrophe in a bare value") << "<a href=it's.html>x</a>"
                                                   << "it's.html"
                                                   << "x";
    // A backslash does not escape the quote after it. The value ends there, so " after" stays
    // text.
    QTest::newRow("a backslash before the closing quote") << "<a href='docs\\'>docs</a> after"
                                                          << "docs\\"
                                                          << "docs after";
    // A ">" inside another quoted attribute does not end the tag early.
    QTest::newRow("other single-quoted parameters") << "<a name='top' title='a > b' href='x&amp;y.htm' >x</a>"
                                                    << "x&y.htm"
                                                    << "x";
    QTest::newRow("blanks around the equals sign") << "<a href = 'x&amp;y.htm'>x</a>"
                                                   << "x&y.htm"
                                                   << "x";
    // Character references in text outside tags are still decoded by Qt's reader, so "&amp;" shows
    // as "&". Apostrophes in the text are left alone.
    QTest::newRow("apostrophes in the text stay") << "<p>it's <a href='a&amp;b'>Tom's</a> 'q' &amp;</p>"
                                                  << "a&b"
                                                  << "it's Tom's 'q' &";
    // The Include handler in quotedValues answers with a single-quoted link, so inserted text gets
    // the same treatment as the page's own.
    QTest::newRow("within an include") << "<!--#Include FILE=x.inc-->"
                                       << "c&d.htm"
                                       << "inc";
}

// Loads the prepass output into a QTextDocument and compares the first link target found and the
// plain text.
void TestPrepass::quotedValues()
{
    QFETCH(QString, html);
    QFETCH(QString, href);
    QFETCH(QString, text);
    THtmlPrepassEvents ev;
    ev.Include = [](const QString &, const QStringList &) -> QByteArray { return "<a href='c&amp;d.htm'>inc</a>"; };
    QTextDocument doc;
    doc.setHtml(HtmlPrepass(html, ev).Html);
    QString found;
    // Both loops stop at the first fragment whose anchorHref is not empty.
    for (QTextBlock b = doc.begin(); b.isValid() && found.isEmpty(); b = b.next())
        for (auto it = b.begin(); !it.atEnd() && found.isEmpty(); ++it)
            found = it.fragment().charFormat().anchorHref();
    QCOMPARE(found, href);
    QCOMPARE(doc.toPlainText().trimmed(), text);
}

// How deep Qt's rich-text reader nests a page's elements: void tags hold nothing, and the tags
// HTML closes implicitly close their open sibling.
void TestPrepass::nesting_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("seen"); // what reaches the view
    // A null seen means the row expects HtmlPrepass to return the page unchanged. A few rows pass
    // the text the prepass must produce instead.
    auto row = [](const char *name, const QString &html, int depth, const QString &seen = QString()) {
        QTest::newRow(name) << html << depth << (seen.isNull() ? html : seen);
    };
    row("plain text", "just text", 0);
    row("elements in elements", "<b><i><u>x</u></i></b>", 3);
    // Closed siblings do not add up: each is one level deep.
    row("closed elements", "<b>x</b><i>y</i><u>z</u>", 1);
    row("void tags hold nothing", "<div><br>a<img src=x.png>b<hr>c<meta name=a>d</div>", 1);
    row("tags written closed", "<b/><i/><span />x", 0);
    row("paragraphs", "<p>a<p>b<p>c", 1);
    // Each new <p> closes the one before and its <b>, so depth stays at p>b, which is 2.
    row("a paragraph closes the inline elements of the one before", "<p><b>a<p><b>b<p><b>c", 2);
    row("list items", "<ul><li>a<li>b<li>c</ul>", 2);
    // A <li> inside an open <b> is not closed by the next <li>, so ul>li>b>li>b gives 5.
    row("a list item inside another's bold text nests", "<ul><li><b>a<li><b>b</ul>", 5);
    row("cells and rows", "<table><tr><td>a<td>b<tr><td>c<th>d</table>", 3);
    // Cells outside a table are given a table and a row: table>tr>td, which is 3.
    row("a cell outside a table is given one", "<td>a<td>b", 3);
    row("a row outside a table is given one", "<tr><td>a</td></tr>", 3);
    // Two full table>tr>td chains give 6.
    row("tables in tables", "<table><tr><td><table><tr><td>x</table></table>", 6);
    row("definition terms", "<dl><dt>a<dt>b<dt>c</dl>", 2);
    // </div> closes the <b> and <i> inside it, so the second <b> starts again at depth 1.
    row("an end tag closes what it holds", "<div><b><i>x</div><b>y", 3);
    row("a stray end tag closes nothing", "<b>x</i></u><b>y", 2);
    row("unknown tags nest", "<x><y><z>w", 3);
    row("comments and declarations", "<!DOCTYPE html><!-- <b><b><b> --><! <b> >x", 0);
    row("a > in a quoted value", "<a title=\"x > y\"><b>z", 2);
    row("a page", "<html><head><title>T</title></head><body><p>a <b>b</b></p></body></html>", 4);
    // Qt nests options inside each other: it is told where each ends.
    row("options", "<select><option>a<option>b<option selected>c</select>", 2,
        "<select><option>a</option><option>b</option><option selected>c</select>");
    // Qt can take these end tags for another element's, or reopen an element closed before.
    row("end tags of void tags", "<b><br></b></br><hr><i>x</hr>", 1, "<b><br></b><hr><i>x");
    // A tag whose name holds a character reference is removed together with its end tag.
    row("tag names with references", "<&#98;>x</&#98;><b>y", 1, "x<b>y");
}

// Checks both the text HtmlPrepass returns and the depth HtmlNestingDepth measures in it.
void TestPrepass::nesting()
{
    QFETCH(QString, html);
    QFETCH(int, depth);
    QFETCH(QString, seen);
    const auto r = HtmlPrepass(html, {});
    QCOMPARE(r.Html, seen);
    QCOMPARE(HtmlNestingDepth(r.Html), depth);
}

// Pages nested far deeper than the limit: the nesting that reaches the view stays within it,
// every word of text is kept, and the tags left out leave the rest of the page as it was.
void TestPrepass::deepPages_data()
{
    // Markup repeated once per level.
    QTest::addColumn<QString>("open");
    // Closing markup repeated after all the opens. When it is empty, every level stays open.
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("levels");
    QTest::newRow("20,000 nested tables") << "<table><tr><td>w"
                                          << "</td></tr></table>" << 20000;
    QTest::newRow("50,000 nested list items") << "<ul><li>w"
                                              << "</li></ul>" << 50000;
    // <li> inside an open <b> nests (see the nesting rows), so this page grows deeper with no end
    // tags at all.
    QTest::newRow("50,000 list items in bold text") << "<li><b>w"
                                                    << "" << 50000;
    QTest::newRow("200,000 nested font tags") << "<font color=red>w"
                                              << "</font>" << 200000;
    QTest::newRow("100,000 cells whose rows end, without tables") << "<td>w</tr>"
                                                                  << "" << 100000;
}

void TestPrepass::deepPages()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(int, levels);
    // All opens come first and then all closes, so the page's depth equals levels times the depth
    // of one open piece.
    const QString page = "<html><body>" + open.repeated(levels) + close.repeated(levels) + "THE END</body></html>";
    const THtmlPrepassLimits limits;
    const auto r = HtmlPrepass(page, {}, limits);
    // Checks that the page goes past the depth limit before the prepass, so the checks below test
    // the limit.
    QVERIFY(HtmlNestingDepth(page) > limits.MaxDepth);
    int tables = 0;
    // tables receives the number of nested tables counted by HtmlNestingDepth.
    const int depth = HtmlNestingDepth(r.Html, &tables);
    QVERIFY2(depth <= limits.MaxDepth, qPrintable(QString::number(depth)));
    QVERIFY2(tables <= limits.MaxTables, qPrintable(QString::number(tables)));
    QVERIFY(r.TagsDropped > 0);
    // Each open piece holds one 'w', so the count shows that no text was lost while tags were
    // dropped.
    QCOMPARE(r.Html.count('w'), qsizetype(levels));
    QVERIFY(r.Html.endsWith("THE END</body></html>"));
    // The first levels stand as written.
    QVERIFY(r.Html.startsWith("<html><body>" + open.repeated(limits.MaxTables - 1)));
}

// The sample disc's pages reach the view exactly as written, their includes answered.
void TestPrepass::samplePages()
{
    // The folder path comes from the LQ_SOURCE_DIR macro, fixed when the test is built.
    const QDir disc(QStringLiteral(LQ_SOURCE_DIR "/data/SampleDisc"));
    QStringList pages;
    QDirIterator it(disc.path(), {"*.html", "*.htm", "*.inc"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    // Without this, an empty or wrong folder would let the loop pass having checked nothing.
    QVERIFY(pages.size() >= 5);
    THtmlPrepassEvents ev;
    ev.Include = [](const QString &cmd, const QStringList &) -> QByteArray { return "[" + cmd.toUtf8() + "]"; };
    // The lazy ".*?" ends each match at the first "-->" after it. The capture is the command name,
    // which the handler above also puts in brackets.
    const QRegularExpression include(QStringLiteral("<!--#(\\w*).*?-->"));
    for (const QString &path : std::as_const(pages)) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString page = HtmlDecodePageBytes(f.readAll());
        QString expected = page;
        // Each include comment becomes "[command]", the same text the Include handler returns, so
        // any other change HtmlPrepass made would fail the comparison.
        expected.replace(include, QStringLiteral("[\\1]"));
        const auto r = HtmlPrepass(page, ev);
        QCOMPARE(r.Html, expected);
        QCOMPARE(r.IncludesLeftOut, 0);
        QCOMPARE(r.TagsDropped, 0);
    }
}

// Creates the application and runs every private slot of TestPrepass.
QTEST_MAIN(TestPrepass)
#include "tst_prepass.moc"
