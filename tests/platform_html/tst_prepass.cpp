// The pass over a page's text: META tags, include comments and META refresh.
#include <QtTest>
#include "html/HtmlPrepass.h"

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
    void quotedValues_data();
    void quotedValues();
};

void TestPrepass::metaTags()
{
    QStringList seen;
    THtmlPrepassEvents ev;
    ev.Meta = [&](const QString &h, const QString &n, const QString &c) { seen << h + "|" + n + "|" + c; };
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
    const auto r = HtmlPrepass("a<!--#Include FILE=\"menu.inc\" x='1 2'-->b<!--#Date-->c<!--#Unknown-->d<!-- plain -->", ev);
    QCOMPARE(calls, QStringList({"Include(FILE=menu.inc,x=1 2)", "Date()", "Unknown()"}));
    // The inserted text keeps its own include comment unexpanded, but its META tags are reported.
    QCOMPARE(r.Html, QString("a<b>in</b><!--#Date--><meta name=inner>bMondaycd<!-- plain -->"));
    QCOMPARE(metas, QStringList({"inner"}));
    QVERIFY(!r.HasRefresh);
    // An include comment without its end runs to the end of the page.
    calls.clear();
    const auto open = HtmlPrepass("x<!--#Date", ev);
    QCOMPARE(open.Html, QString("xMonday"));
}

void TestPrepass::refresh_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("url");
    QTest::newRow("zero is one") << "0;url=a.html" << 1 << "a.html";
    QTest::newRow("blanks") << " 5 ; URL = 'b c.html' " << 5 << "b c.html";
    QTest::newRow("no target") << "7" << 7 << "";
    QTest::newRow("garbage") << "soon" << 1 << "";
}

void TestPrepass::refresh()
{
    QFETCH(QString, content);
    QFETCH(int, delay);
    QFETCH(QString, url);
    const auto r = HtmlPrepass("<meta http-equiv=\"refresh\" content=\"" + content + "\">", {});
    QVERIFY(r.HasRefresh);
    QCOMPARE(r.RefreshDelay, delay);
    QCOMPARE(r.RefreshURL, url);
}

void TestPrepass::decoding()
{
    QCOMPARE(HtmlDecodePageBytes("caf\xC3\xA9"), QString::fromUtf8("café"));
    QCOMPARE(HtmlDecodePageBytes("caf\xE9 \x80"), QString::fromUtf8("café €"));
    QCOMPARE(HtmlDecodePageBytes("\xEF\xBB\xBFok"), QString("ok"));
}

void TestPrepass::manyIncludes()
{
    // A page of very many include comments is read in one pass; each is answered.
    const int count = 300000;
    QString page;
    page.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        page += QLatin1String("<!--#Date-->");
    THtmlPrepassEvents ev;
    ev.Include = [](const QString &, const QStringList &) -> QByteArray { return "d"; };
    QCOMPARE(HtmlPrepass(page, ev).Html, QString(count, 'd'));

    // Large answers are no longer asked for once the page has grown by 32 MiB.
    int asked = 0;
    ev.Include = [&](const QString &, const QStringList &) -> QByteArray {
        ++asked;
        return QByteArray(1024 * 1024, 'x');
    };
    const auto r = HtmlPrepass(QString("<!--#Include FILE=big.inc-->").repeated(100) + "end", ev);
    QVERIFY(r.Html.size() <= 32 * 1024 * 1024 + 3);
    QVERIFY(r.Html.endsWith("xend"));
    QVERIFY(asked < 100);
}

// Character references in a link's target are decoded whichever quotes the page puts around it,
// and the text outside tags is left as written.
void TestPrepass::quotedValues_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("href");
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
    QTest::newRow("a backslash before the closing quote") << "<a href='docs\\'>docs</a> after"
                                                          << "docs\\"
                                                          << "docs after";
    QTest::newRow("other single-quoted parameters") << "<a name='top' title='a > b' href='x&amp;y.htm' >x</a>"
                                                    << "x&y.htm"
                                                    << "x";
    QTest::newRow("blanks around the equals sign") << "<a href = 'x&amp;y.htm'>x</a>"
                                                   << "x&y.htm"
                                                   << "x";
    QTest::newRow("apostrophes in the text stay") << "<p>it's <a href='a&amp;b'>Tom's</a> 'q' &amp;</p>"
                                                  << "a&b"
                                                  << "it's Tom's 'q' &";
    QTest::newRow("within an include") << "<!--#Include FILE=x.inc-->"
                                       << "c&d.htm"
                                       << "inc";
}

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
    for (QTextBlock b = doc.begin(); b.isValid() && found.isEmpty(); b = b.next())
        for (auto it = b.begin(); !it.atEnd() && found.isEmpty(); ++it)
            found = it.fragment().charFormat().anchorHref();
    QCOMPARE(found, href);
    QCOMPARE(doc.toPlainText().trimmed(), text);
}

QTEST_MAIN(TestPrepass)
#include "tst_prepass.moc"
