// The tag parser on tricky tags and texts, and the two string helpers.
#include <QtTest>
#include "discfront/HTMLPars.h"
#include "discfront/stringlib.h"

class TestHtmlPars : public QObject {
    Q_OBJECT
private slots:
    void tagParams_data();
    void tagParams();
    void textDecoding_data();
    void textDecoding();
    void parserItems_data();
    void parserItems();
    void leftRight();
};

// Params are written "NAME=Value|NAME2=Value2".
void TestHtmlPars::tagParams_data()
{
    QTest::addColumn<QString>("tagText");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("params");
    // Tag and param names come back upper-cased, while values keep their case.
    QTest::newRow("plain") << "meta width=600 height=400"
                           << "META"
                           << "WIDTH=600|HEIGHT=400";
    // Double quotes around a whole value are removed, and a blank inside them does not split the
    // param.
    QTest::newRow("quoted") << "META WIDTH=\"600\" Style=\"none\""
                            << "META"
                            << "WIDTH=600|STYLE=none";
    QTest::newRow("quoted blank") << "meta name=\"a b\" x=1"
                                  << "META"
                                  << "NAME=a b|X=1";
    // Single quotes are not treated as quoting and stay in the value.
    QTest::newRow("single quotes stay") << "meta width='600'"
                                        << "META"
                                        << "WIDTH='600'";
    // Only the blank separates params; runs of blanks and a trailing blank add no empty params.
    QTest::newRow("runs of blanks") << "meta   a=1    b=2 "
                                    << "META"
                                    << "A=1|B=2";
    // A name without '=' and a name with '=' and nothing after it both get an empty value.
    QTest::newRow("missing value") << "option selected value="
                                   << "OPTION"
                                   << "SELECTED=|VALUE=";
    QTest::newRow("no params") << "br"
                               << "BR"
                               << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // Since the tab does not separate, the whole text is taken as the upper-cased name and there
    // are no params.
    QTest::newRow("tab does not separate") << "meta\twidth=1"
                                           << "META\tWIDTH=1"
                                           << "";
    // A double quote that has no closing partner is not stripped and stays in the value.
    QTest::newRow("open quote runs to end") << "a href=\"x y z"
                                            << "A"
                                            << "HREF=\"x y z";
    QTest::newRow("lone quote value") << "a b=\""
                                      << "A"
                                      << "B=\"";
    // Only the first '=' splits name from value.
    QTest::newRow("value with equals") << "a b=c=d"
                                       << "A"
                                       << "B=c=d";
    // Quotes that do not wrap the whole value are kept as written.
    QTest::newRow("inner quotes kept") << "a b=x\"y\""
                                       << "A"
                                       << "B=x\"y\"";
}

void TestHtmlPars::tagParams()
{
    QFETCH(QString, tagText);
    QFETCH(QString, name);
    QFETCH(QString, params);
    THTMLTag tag;
    tag.SetTagText(tagText);
    QCOMPARE(tag.Name, name);
    // TagText keeps the text exactly as given; only Name and Params are normalised.
    QCOMPARE(tag.TagText, tagText);
    QStringList got;
    for (const auto &p : tag.Params)
        got << p->Name + "=" + p->Value;
    QCOMPARE(got.join('|'), params);
}

void TestHtmlPars::textDecoding_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("amp") << "a &amp; b"
                         << "a & b";
    // Numeric entities take decimal digits, or hex after x or X.
    QTest::newRow("decimal") << "&#65;"
                             << "A";
    QTest::newRow("hex") << "&#x41;"
                         << "A";
    QTest::newRow("hex upper") << "&#X4a;"
                               << "J";
    QTest::newRow("160 is blank") << "x&#160;y"
                                  << "x y";
    QTest::newRow("nbsp is blank") << "x&nbsp;y"
                                   << "x y";
    // A fourth digit stops decoding and the entity stays as typed, as does a code above 255 (row
    // 891); 255 itself decodes, as the yuml row shows.
    QTest::newRow("four digits stay") << "&#0065;"
                                      << "&#0065;";
    QTest::newRow("named ended by blank stays") << "&amp b"
                                                << "&amp b";
    // A numeric entity can also end at a blank, and that blank is consumed, so "&#65 b" gives
    // "Ab"; a named entity ended by a blank is left as typed.
    QTest::newRow("numeric ended by blank") << "&#65 b"
                                            << "Ab";
    // Runs of blanks collapse to one blank, and a line feed counts as a blank, so "x\n\ny\n"
    // becomes "x y " with a single trailing blank.
    QTest::newRow("blank runs") << "x  y"
                                << "x y";
    QTest::newRow("line feeds") << "x\n\ny\n"
                                << "x y ";
    // Named entities are matched case-sensitively: &Auml; and &auml; differ, and &AUML; is unknown
    // and stays as typed.
    QTest::newRow("case of names") << "&Auml;&auml;&AUML;" << QString::fromUtf8("Ää&AUML;");
    // A second '&' keeps what was begun so far as plain text and starts a new entity.
    QTest::newRow("second amp restarts") << "&&lt;"
                                         << "&<";
    QTest::newRow("unknown then known") << "&foo;&gt;"
                                        << "&foo;>";
    QTest::newRow("out of range stays") << "&#999;"
                                        << "&#999;";
    QTest::newRow("no digits stays") << "&#;"
                                     << "&#;";
    QTest::newRow("negative stays") << "&#-1;"
                                    << "&#-1;";
    QTest::newRow("hex mark only stays") << "&#x;"
                                         << "&#x;";
    // Control code 9 becomes a plain blank, as 160 and &nbsp; do.
    QTest::newRow("control code is blank") << "a&#9;b"
                                           << "a b";
    QTest::newRow("yuml") << "&yuml;" << QString(QChar(255));
    QTest::newRow("unterminated") << "a &amp"
                                  << "a &amp";
    QTest::newRow("quot") << "&quot;hi&quot;"
                          << "\"hi\"";
}

void TestHtmlPars::textDecoding()
{
    QFETCH(QString, raw);
    QFETCH(QString, text);
    THTMLText t;
    t.SetRawText(raw);
    QCOMPARE(t.RawText, raw);
    QCOMPARE(t.Text, text);
}

// Items are written T:<Text> or G:<Name>{params}.
static QString Describe(const THTMLParser &p)
{
    // Each tag is listed with its params joined by commas; an item that is neither a tag nor a
    // text is left out.
    QStringList out;
    for (const auto &item : p.Tags) {
        if (auto *tag = dynamic_cast<THTMLTag *>(item.get())) {
            QStringList ps;
            for (const auto &prm : tag->Params)
                ps << prm->Name + "=" + prm->Value;
            out << "G:" + tag->Name + "{" + ps.join(',') + "}";
        } else if (auto *text = dynamic_cast<THTMLText *>(item.get())) {
            out << "T:" + text->Text;
        }
    }
    return out.join(" | ");
}

void TestHtmlPars::parserItems_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("items");
    QTest::newRow("simple") << "<p>Hi</p>"
                            << "G:P{} | T:Hi | G:/P{}";
    // Each line end adds a blank to the text, so text ending a line carries a trailing blank.
    QTest::newRow("text lines") << "a\nb"
                                << "T:a b ";
    // Inside a tag a line break joins the two lines with nothing between them, which fuses the
    // name with the next param here and 600 with height in the row below.
    QTest::newRow("break inside tag joins") << "<META\nWIDTH=600>"
                                            << "G:METAWIDTH=600{}";
    QTest::newRow("break between params joins")
        << "<meta width=600\nheight=400>"
        << "G:META{WIDTH=600height=400}";
    // '>' ends a tag even inside quotes; what follows becomes text, and the '>' after it makes an
    // empty tag.
    QTest::newRow("gt in quoted value ends tag")
        << "<a title=\"x>y\">"
        << "G:A{TITLE=\"x} | G:{} | T:y\" ";
    // A '>' outside a tag gives an empty tag, stored ahead of the pending text, and the text on
    // both sides of it joins into one item.
    QTest::newRow("stray gt makes empty tag first") << "a>b"
                                                    << "G:{} | T:ab ";
    // A tag still open at the end of the input is stored all the same, and text ended by '<' gets
    // no trailing blank.
    QTest::newRow("unclosed tag at end") << "x<meta a=1"
                                         << "T:x | G:META{A=1}";
    // Carriage returns are dropped, so CR LF counts as one line end.
    QTest::newRow("crlf") << "<b>\r\nx\r\n"
                          << "G:B{} | T:x ";
}

void TestHtmlPars::parserItems()
{
    QFETCH(QString, input);
    QFETCH(QString, items);
    THTMLParser p;
    p.SetLinesFromText(input);
    p.Execute();
    QCOMPARE(Describe(p), items);
    // A second run appends rather than replaces.
    const size_t first = p.Tags.size();
    p.Execute();
    QCOMPARE(p.Tags.size(), first * 2);
}

void TestHtmlPars::leftRight()
{
    // Left and Right return the first or last n characters; a count above the length, zero or
    // negative gives an empty string, and a count equal to the length gives the whole string.
    QCOMPARE(Left("flash_intro.wav", 5), QString("flash"));
    QCOMPARE(Right("flash_intro.wav", 3), QString("wav"));
    QCOMPARE(Left("ab", 3), QString());
    QCOMPARE(Right("ab", 3), QString());
    QCOMPARE(Left("ab", 0), QString());
    QCOMPARE(Right("ab", -1), QString());
    QCOMPARE(Left("ab", 2), QString("ab"));
}

QTEST_APPLESS_MAIN(TestHtmlPars)
#include "tst_htmlpars.moc"
