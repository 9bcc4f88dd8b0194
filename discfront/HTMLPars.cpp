/*
 * Turns page text into a flat list of tag and text items. SetLinesFromText splits file content
 * into Lines, and Execute walks them one character at a time: a "<" flushes any collected text and
 * a ">" closes a tag. Each tag splits into an upper-case name and blank-separated parameters, with
 * blanks inside double quotes kept. Each text item collapses its blanks and decodes character
 * references; a named reference is first rewritten to its numeric form through the table, then
 * decoded in turn. Lines must be filled before Execute, and items pile up in Tags across runs.
 */
#include "discfront/HTMLPars.h"

// Each numeric form here is decoded by NumericValue, so each must keep at most three digits after
// "&#" and a value of at most 255.
const THTMLEntity NamedEntities[100] = {
    {"&quot;", "&#34;"},
    {"&amp;", "&#38;"},
    {"&lt;", "&#60;"},
    {"&gt;", "&#62;"},
    {"&nbsp;", "&#160;"},
    {"&iexcl;", "&#161;"},
    {"&cent;", "&#162;"},
    {"&pound;", "&#163;"},
    {"&curren;", "&#164;"},
    {"&yen;", "&#165;"},
    {"&brvbar;", "&#166;"},
    {"&sect;", "&#167;"},
    {"&uml;", "&#168;"},
    {"&copy;", "&#169;"},
    {"&ordf;", "&#170;"},
    {"&laquo;", "&#171;"},
    {"&not;", "&#172;"},
    {"&shy;", "&#173;"},
    {"&reg;", "&#174;"},
    {"&macr;", "&#175;"},
    {"&deg;", "&#176;"},
    {"&plusmn;", "&#177;"},
    {"&sup2;", "&#178;"},
    {"&sup3;", "&#179;"},
    {"&acute;", "&#180;"},
    {"&micro;", "&#181;"},
    {"&para;", "&#182;"},
    {"&middot;", "&#183;"},
    {"&cedil;", "&#184;"},
    {"&sup1;", "&#185;"},
    {"&ordm;", "&#186;"},
    {"&raquo;", "&#187;"},
    {"&frac14;", "&#188;"},
    {"&frac12;", "&#189;"},
    {"&frac34;", "&#190;"},
    {"&iquest;", "&#191;"},
    {"&Agrave;", "&#192;"},
    {"&Aacute;", "&#193;"},
    {"&Acirc;", "&#194;"},
    {"&Atilde;", "&#195;"},
    {"&Auml;", "&#196;"},
    {"&Aring;", "&#197;"},
    {"&AElig;", "&#198;"},
    {"&Ccedil;", "&#199;"},
    {"&Egrave;", "&#200;"},
    {"&Eacute;", "&#201;"},
    {"&Ecirc;", "&#202;"},
    {"&Euml;", "&#203;"},
    {"&Igrave;", "&#204;"},
    {"&Iacute;", "&#205;"},
    {"&Icirc;", "&#206;"},
    {"&Iuml;", "&#207;"},
    {"&ETH;", "&#208;"},
    {"&Ntilde;", "&#209;"},
    {"&Ograve;", "&#210;"},
    {"&Oacute;", "&#211;"},
    {"&Ocirc;", "&#212;"},
    {"&Otilde;", "&#213;"},
    {"&Ouml;", "&#214;"},
    {"&times;", "&#215;"},
    {"&Oslash;", "&#216;"},
    {"&Ugrave;", "&#217;"},
    {"&Uacute;", "&#218;"},
    {"&Ucirc;", "&#219;"},
    {"&Uuml;", "&#220;"},
    {"&Yacute;", "&#221;"},
    {"&THORN;", "&#222;"},
    {"&szlig;", "&#223;"},
    {"&agrave;", "&#224;"},
    {"&aacute;", "&#225;"},
    {"&acirc;", "&#226;"},
    {"&atilde;", "&#227;"},
    {"&auml;", "&#228;"},
    {"&aring;", "&#229;"},
    {"&aelig;", "&#230;"},
    {"&ccedil;", "&#231;"},
    {"&egrave;", "&#232;"},
    {"&eacute;", "&#233;"},
    {"&ecirc;", "&#234;"},
    {"&euml;", "&#235;"},
    {"&igrave;", "&#236;"},
    {"&iacute;", "&#237;"},
    {"&icirc;", "&#238;"},
    {"&iuml;", "&#239;"},
    {"&eth;", "&#240;"},
    {"&ntilde;", "&#241;"},
    {"&ograve;", "&#242;"},
    {"&oacute;", "&#243;"},
    {"&ocirc;", "&#244;"},
    {"&otilde;", "&#245;"},
    {"&ouml;", "&#246;"},
    {"&divide;", "&#247;"},
    {"&oslash;", "&#248;"},
    {"&ugrave;", "&#249;"},
    {"&uacute;", "&#250;"},
    {"&ucirc;", "&#251;"},
    {"&uuml;", "&#252;"},
    {"&yacute;", "&#253;"},
    {"&thorn;", "&#254;"},
    {"&yuml;", "&#255;"},
};

// For example, CharCode(9) gives a blank, so "&#9;" shows as a space, and CharCode(65) gives "A".
QChar CharCode(int Code)
{
    if ((Code >= 0 && Code <= 31) || Code == 160)
        return QLatin1Char(' ');
    return QChar(static_cast<char16_t>(Code));
}

namespace {

// A numeric reference body ("65", "x41") as a character code 0..255, or -1. At most three
// characters (the hexadecimal mark counted); anything out of the table's range stays as written.
int NumericValue(const QString &Body)
{
    // A body longer than three characters, such as "1234" or "x100", is refused before any
    // arithmetic, so v stays small.
    if (Body.isEmpty() || Body.size() > 3)
        return -1;
    bool hex = Body[0] == QLatin1Char('x') || Body[0] == QLatin1Char('X');
    QString digits = hex ? Body.mid(1) : Body;
    if (digits.isEmpty())
        return -1;
    int v = 0;
    for (QChar c : digits) {
        int d;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (hex && c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            d = c.unicode() - 'a' + 10;
        else if (hex && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        else
            return -1;
        // Worked: "x41" gives 4*16+1 = 65, and "999" gives 999, which is refused below.
        v = v * (hex ? 16 : 10) + d;
    }
    return v <= 255 ? v : -1;
}

// The match is exact and case-sensitive on the whole reference, "&" and ";" included, so "&AMP;"
// or a reference ended by a blank finds nothing.
const char *LookupEntity(const QString &Ref)
{
    for (const THTMLEntity &e : NamedEntities)
        if (Ref == QLatin1String(e.Entity))
            return e.Numeric;
    return nullptr;
}

} // namespace

// Only the first "=" splits, so "a=b=c" gives name A and value "b=c". Text with no "=" gives a
// name and an empty value. The quotes come off only when the value has at least two characters and
// both ends are quotes.
void THTMLParam::SetParamText(const QString &Text)
{
    Value.clear();
    ParamText = Text;
    QString name = Text;
    int eq = Text.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        Value = Text.mid(eq + 1);
        name = Text.left(eq);
        if (Value.size() > 1 && Value.front() == QLatin1Char('"') && Value.back() == QLatin1Char('"'))
            Value = Value.mid(1, Value.size() - 2);
    }
    Name = name.toUpper();
}

THTMLTag::~THTMLTag()
{
    // Parameters go last first.
    while (!Params.empty())
        Params.pop_back();
}

// The rest of the text keeps its leading blank, so the first pass of the loop below yields an
// empty parameter, which is then dropped.
void THTMLTag::SetTagText(const QString &Text)
{
    TagText = Text;
    Params.clear();
    QString rest = Text;
    int blank = rest.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        Name = rest.toUpper();
        rest.clear();
    } else {
        Name = rest.left(blank).toUpper();
        rest = rest.mid(blank);
    }
    int pos = 0;
    const int n = rest.size();
    while (pos < n) {
        int start = pos;
        bool quoted = false;
        // A quote toggles quoted, so `content="a b"` stays one parameter. An unbalanced quote
        // keeps the rest of the tag in one parameter.
        while (pos < n && (rest[pos] != QLatin1Char(' ') || quoted)) {
            if (rest[pos] == QLatin1Char('"'))
                quoted = !quoted;
            ++pos;
        }
        QString param = rest.mid(start, pos - start);
        if (pos < n && rest[pos] == QLatin1Char(' '))
            ++pos;
        // Runs of blanks produce empty parameters, which are skipped here.
        if (!param.isEmpty()) {
            auto p = std::make_unique<THTMLParam>();
            p->SetParamText(param);
            Params.push_back(std::move(p));
        }
    }
}

void THTMLText::SetRawText(const QString &Text)
{
    RawText = Text;
    QString s = Text;
    // Line breaks become blanks before the collapse, so "a\n  b" becomes "a b".
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Every run of blanks becomes one blank.
    QString collapsed;
    collapsed.reserve(s.size());
    for (QChar c : s) {
        if (c == QLatin1Char(' ') && !collapsed.isEmpty() && collapsed.back() == QLatin1Char(' '))
            continue;
        collapsed.append(c);
    }
    s = collapsed;

    // Only the latest "&" is remembered, so a second "&" restarts the reference. A reference ends
    // at ";" or a blank, and that ending character is part of ref.
    qsizetype i = 0;
    qsizetype refStart = -1;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == QLatin1Char('&')) {
            refStart = i++;
            continue;
        }
        if (refStart >= 0 && (c == QLatin1Char(';') || c == QLatin1Char(' '))) {
            const QString ref = s.mid(refStart, i - refStart + 1);
            const qsizetype at = refStart;
            refStart = -1;
            // For "&#65;" the body is "65". On success the ending character goes too, so "&#65 b"
            // becomes "Ab". A body that cannot be decoded is left as written, and the scan steps
            // past the ending character.
            if (ref.size() > 2 && ref[1] == QLatin1Char('#')) {
                int v = NumericValue(ref.mid(2, ref.size() - 3));
                if (v >= 0) {
                    s.replace(at, ref.size(), CharCode(v));
                    i = at + 1;
                } else {
                    ++i;
                }
                continue;
            }
            if (const char *num = LookupEntity(ref)) {
                s.replace(at, ref.size(), QLatin1String(num));
                // For example, "&amp;" becomes "&#38;". The next pass then decodes "&#38;" to "&"
                // and moves on by one, so that "&" is not read again as the start of a reference.
                i = at; // decode the numeric reference in turn
            } else {
                i = at + 1;
            }
            continue;
        }
        ++i;
    }
    this->Text = s;
}

// "a\r\n\r\nb" gives "a", "" and "b". A line break at the very end adds no empty entry, while a
// last line without a break is still kept.
void THTMLParser::SetLinesFromText(const QString &Text)
{
    Lines.clear();
    QString line;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        QChar c = Text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            Lines.append(line);
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            line.append(c);
        }
    }
    if (!line.isEmpty())
        Lines.append(line);
}

void THTMLParser::Execute()
{
    PendingText.clear();
    PendingTag.clear();
    InTag = false;
    for (const QString &line : std::as_const(Lines)) {
        for (QChar c : line) {
            if (c == QLatin1Char('<')) {
                AddText();
                InTag = true;
            } else if (c == QLatin1Char('>')) {
                AddTag();
            } else if (InTag) {
                PendingTag.append(c);
            } else {
                PendingText.append(c);
            }
        }
        // The "\n" appended to text outside a tag is later turned into a blank by SetRawText.
        if (!InTag && !PendingText.isEmpty())
            PendingText.append(QLatin1Char('\n'));
    }
    // A tag still open at the end becomes an item, while a bare "<" at the end is dropped.
    if (InTag && !PendingTag.isEmpty())
        AddTag();
    if (!InTag && !PendingText.isEmpty())
        AddText();
}

void THTMLParser::AddText()
{
    // This is called on every "<", including one inside an open tag, where it does nothing.
    if (InTag || PendingText.isEmpty())
        return;
    auto t = std::make_unique<THTMLText>();
    t->SetRawText(PendingText);
    PendingText.clear();
    Tags.push_back(std::move(t));
}

void THTMLParser::AddTag()
{
    // A ">" with no open tag still adds a tag item, with an empty name, while the text collected
    // so far stays pending.
    InTag = false;
    auto t = std::make_unique<THTMLTag>();
    t->SetTagText(PendingTag);
    PendingTag.clear();
    Tags.push_back(std::move(t));
}
