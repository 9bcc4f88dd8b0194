/*
 * Colours HTML one line at a time. Classify splits a line into runs of element kinds. It carries a
 * state (normal, comment, tag, script content, script tag) from one line to the next, so comments,
 * tags and scripts can span lines. HighlightParagraph turns those runs into formats taken from
 * Styles, which the constructor fills with one format per element kind.
 */
#include "editor/HtmlHighlighterU.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSet>

namespace {

enum State { Normal = 0,
             InComment = 1,
             InTag = 2,
             InScript = 3,
             InScriptTag = 4 };

// Built once on first use. The name looked up is lower-cased, so matching ignores case.
const QSet<QString> &KnownTags()
{
    static const QSet<QString> tags = [] {
        QSet<QString> s;
        for (const char *t : {"a", "abbr", "acronym", "address", "applet", "area", "b", "base", "basefont", "bdo", "big",
                              "blockquote", "body", "br", "button", "caption", "center", "cite", "code", "col",
                              "colgroup", "dd", "del", "dfn", "dir", "div", "dl", "dt", "em", "embed", "fieldset",
                              "font", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr",
                              "html", "i", "iframe", "img", "input", "ins", "isindex", "kbd", "label", "legend", "li",
                              "link", "map", "menu", "meta", "noframes", "noscript", "object", "ol", "optgroup",
                              "option", "p", "param", "pre", "q", "s", "samp", "script", "select", "small", "span",
                              "strike", "strong", "style", "sub", "sup", "table", "tbody", "td", "textarea", "tfoot",
                              "th", "thead", "title", "tr", "tt", "u", "ul", "var", "bgsound", "marquee", "nobr"})
            s.insert(QString::fromLatin1(t));
        return s;
    }();
    return tags;
}

} // namespace

THtmlHighlighterU::THtmlHighlighterU()
{
    // Foreground is always set. Bold, italic and background are set only when asked for, and an
    // invalid back colour means no background.
    auto set = [this](THtmlElement e, const QColor &fore, bool bold = false, bool italic = false,
                      const QColor &back = QColor()) {
        QTextCharFormat f;
        f.setForeground(fore);
        if (bold)
            f.setFontWeight(QFont::Bold);
        if (italic)
            f.setFontItalic(true);
        if (back.isValid())
            f.setBackground(back);
        Styles[int(e)] = f;
    };
    const QColor windowText = QGuiApplication::palette().color(QPalette::WindowText);
    set(THtmlElement::Bracket, Qt::blue, true);
    set(THtmlElement::DefaultText, windowText);
    set(THtmlElement::HtmlKeyword, QColor(0, 0, 128));
    set(THtmlElement::HtmlTag, QColor(0, 128, 0));
    set(THtmlElement::HtmlComment, QColor(0, 0, 0xA0), false, true, QColor(0xFF, 0xFF, 0x80));
    set(THtmlElement::HtmlAttribute, QColor(0, 128, 0));
    set(THtmlElement::HtmlAttributeValue, Qt::red);
    set(THtmlElement::ScriptTag, QColor(128, 0, 128), true, false, QGuiApplication::palette().color(QPalette::Base));
    set(THtmlElement::ScriptContent, windowText);
    // Script content in the alternative font.
    Styles[int(THtmlElement::ScriptContent)].setFontFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    Styles[int(THtmlElement::ScriptContent)].setFontPointSize(8);
    set(THtmlElement::SpecialChars, Qt::magenta);
    set(THtmlElement::UnknownTag, Qt::red);
}

void THtmlHighlighterU::HighlightParagraph(const QString &text, int previousState, std::vector<TPlusFormatRun> &formats,
                                           int &state)
{
    std::vector<THtmlElementRun> runs;
    // The returned state is what this line leaves behind, and the caller passes it back as
    // previousState for the next line.
    state = Classify(text, previousState, runs);
    formats.clear();
    for (const THtmlElementRun &r : runs) {
        // Default text gets no run, so it keeps the editor's own format.
        if (r.Element == THtmlElement::DefaultText)
            continue;
        TPlusFormatRun f;
        f.Start = r.Start;
        f.Length = r.Length;
        f.Format = Styles[int(r.Element)];
        formats.push_back(f);
    }
}

int THtmlHighlighterU::Classify(const QString &Text, int PreviousState, std::vector<THtmlElementRun> &Runs)
{
    Runs.clear();
    const int n = int(Text.size());
    // -1, the state before the first line, becomes Normal.
    int state = std::max(0, PreviousState);
    int i = 0;
    // A run is merged into the previous one when it has the same kind and starts where that one
    // ends, so runs of single characters join up. A run of zero length is dropped.
    auto mark = [&](int start, int length, THtmlElement e) {
        if (length <= 0)
            return;
        if (!Runs.empty() && Runs.back().Element == e && Runs.back().Start + Runs.back().Length == start)
            Runs.back().Length += length;
        else
            Runs.push_back({start, length, e});
    };
    // Text outside tags is scanned for character references: '&', then 1 to 11 letters, digits or
    // '#', then ';' within the range. For example, "&amp;" at k becomes a SpecialChars run of
    // length 5. An '&' that does not match this pattern stays plain text.
    auto markText = [&](int from, int to) {
        int k = from;
        int plain = from;
        while (k < to) {
            if (Text[k] == QLatin1Char('&')) {
                int e = k + 1;
                while (e < to && e - k < 12 && (Text[e].isLetterOrNumber() || Text[e] == QLatin1Char('#')))
                    ++e;
                if (e < to && Text[e] == QLatin1Char(';') && e > k + 1) {
                    mark(plain, k - plain, THtmlElement::DefaultText);
                    mark(k, e - k + 1, THtmlElement::SpecialChars);
                    k = e + 1;
                    plain = k;
                    continue;
                }
            }
            ++k;
        }
        mark(plain, to - plain, THtmlElement::DefaultText);
    };
    while (i < n) {
        // The comment runs through "-->" inclusive. Without "-->" it runs to the line end, and
        // InComment passes on to the next line.
        if (state == InComment) {
            const int end = int(Text.indexOf(QLatin1String("-->"), i));
            const int stop = end < 0 ? n : end + 3;
            mark(i, stop - i, THtmlElement::HtmlComment);
            i = stop;
            if (end >= 0)
                state = Normal;
            continue;
        }
        // Script content stops just before "</script" (matched in any case), which the normal
        // branch then scans as a closing tag.
        if (state == InScript) {
            const int end = int(Text.indexOf(QLatin1String("</script"), i, Qt::CaseInsensitive));
            const int stop = end < 0 ? n : end;
            mark(i, stop - i, THtmlElement::ScriptContent);
            i = stop;
            if (end >= 0)
                state = Normal;
            continue;
        }
        // Inside a tag, spaces are default text. '=' is followed by a value: either quoted, up to
        // the matching quote, or unquoted, up to a space or '>'. Any other word is an attribute
        // name, coloured as ScriptTag inside a script tag. A quote not closed on this line ends
        // its value at the line end.
        if (state == InTag || state == InScriptTag) {
            while (i < n && Text[i] != QLatin1Char('>')) {
                if (Text[i].isSpace()) {
                    mark(i, 1, THtmlElement::DefaultText);
                    ++i;
                    continue;
                }
                if (Text[i] == QLatin1Char('=')) {
                    mark(i, 1, THtmlElement::DefaultText);
                    ++i;
                    const int s = i;
                    if (i < n && (Text[i] == QLatin1Char('"') || Text[i] == QLatin1Char('\''))) {
                        const int e = int(Text.indexOf(Text[i], i + 1));
                        i = e < 0 ? n : e + 1;
                    } else {
                        while (i < n && !Text[i].isSpace() && Text[i] != QLatin1Char('>'))
                            ++i;
                    }
                    mark(s, i - s, THtmlElement::HtmlAttributeValue);
                    continue;
                }
                const int s = i;
                while (i < n && !Text[i].isSpace() && Text[i] != QLatin1Char('=') && Text[i] != QLatin1Char('>'))
                    ++i;
                mark(s, i - s, state == InScriptTag ? THtmlElement::ScriptTag : THtmlElement::HtmlAttribute);
            }
            // '>' ends the tag. After an opening script tag the scan moves into script content,
            // and otherwise back to normal. With no '>' on this line, the tag state carries on to
            // the next line.
            if (i < n) {
                mark(i, 1, THtmlElement::Bracket);
                ++i;
                state = state == InScriptTag ? InScript : Normal;
            }
            continue;
        }
        const int lt = int(Text.indexOf(QLatin1Char('<'), i));
        if (lt < 0) {
            markText(i, n);
            break;
        }
        markText(i, lt);
        i = lt;
        // The '<' is not marked as a bracket here: the comment branch colours the whole "<!--"
        // from i onward.
        if (QStringView(Text).mid(i, 4) == QLatin1String("<!--")) {
            state = InComment;
            continue;
        }
        mark(i, 1, THtmlElement::Bracket);
        ++i;
        const int s = i;
        // A leading '/', '!' or '?' belongs to the name run, followed by letters, digits, '-' and
        // ':'. For example, "</Script" gives raw "/Script", name "script" and closing set to true.
        if (i < n && (Text[i] == QLatin1Char('/') || Text[i] == QLatin1Char('!') || Text[i] == QLatin1Char('?')))
            ++i;
        while (i < n && (Text[i].isLetterOrNumber() || Text[i] == QLatin1Char('-') || Text[i] == QLatin1Char(':')))
            ++i;
        const QString raw = Text.mid(s, i - s);
        QString name = raw.toLower();
        const bool closing = name.startsWith(QLatin1Char('/'));
        if (closing)
            name = name.mid(1);
        THtmlElement el;
        // The script check comes first, so "<script" and "</SCRIPT" both get ScriptTag. Names
        // starting with '!' or '?', such as "<!DOCTYPE", are keywords.
        if (name == QLatin1String("script"))
            el = THtmlElement::ScriptTag;
        else if (raw.startsWith(QLatin1Char('!')) || raw.startsWith(QLatin1Char('?')))
            el = THtmlElement::HtmlKeyword;
        else if (KnownTags().contains(name))
            el = THtmlElement::HtmlTag;
        else
            el = THtmlElement::UnknownTag;
        mark(s, i - s, el);
        // Only an opening script tag leads into script content once its '>' is reached. Every
        // other tag, closing script included, goes back to normal after '>'.
        state = (name == QLatin1String("script") && !closing) ? InScriptTag : InTag;
    }
    return state;
}
