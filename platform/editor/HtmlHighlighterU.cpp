#include "HtmlHighlighterU.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>

namespace {

enum State { Normal = 0, InComment = 1, InTag = 2, InScript = 3, InScriptTag = 4 };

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

QColor C(int r, int g, int b) { return QColor(r, g, b); }

} // namespace

THtmlHighlighterU::THtmlHighlighterU(QTextDocument *Document)
    : QSyntaxHighlighter(Document)
{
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
    set(THtmlElement::HtmlKeyword, C(0, 0, 128));
    set(THtmlElement::HtmlTag, C(0, 128, 0));
    set(THtmlElement::HtmlComment, C(0, 0, 0xA0), false, true, C(0xFF, 0xFF, 0x80));
    set(THtmlElement::HtmlAttribute, C(0, 128, 0));
    set(THtmlElement::HtmlAttributeValue, Qt::red);
    set(THtmlElement::ScriptTag, C(128, 0, 128), true, false, QGuiApplication::palette().color(QPalette::Base));
    set(THtmlElement::ScriptContent, windowText);
    Styles[int(THtmlElement::ScriptContent)].setFontFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    Styles[int(THtmlElement::ScriptContent)].setFontPointSize(8);
    set(THtmlElement::SpecialChars, Qt::magenta);
    set(THtmlElement::UnknownTag, Qt::red);

    auto url = [this](THtmlUrlKind k, const QColor &fore, bool italic = false, const QColor &back = QColor()) {
        QTextCharFormat f;
        f.setForeground(fore);
        if (italic)
            f.setFontItalic(true);
        else
            f.setFontUnderline(true);
        if (back.isValid())
            f.setBackground(back);
        UrlStyles[int(k)] = f;
    };
    url(THtmlUrlKind::Web, Qt::blue);
    url(THtmlUrlKind::Mail, C(0, 128, 0));
    url(THtmlUrlKind::News, Qt::red);
    url(THtmlUrlKind::File, Qt::magenta);
    url(THtmlUrlKind::Other, C(192, 192, 192), true, QGuiApplication::palette().color(QPalette::ToolTipBase));
}

void THtmlHighlighterU::Mark(int Start, int Length, THtmlElement Element)
{
    if (Length <= 0)
        return;
    setFormat(Start, Length, Styles[int(Element)]);
    for (int i = Start; i < Start + Length && i < FLast.size(); ++i)
        FLast[i] = Element;
}

THtmlUrlKind THtmlHighlighterU::UrlAt(const QString &Line, int Pos, QString *Url, int *Start, int *Length)
{
    static const QRegularExpression re(QStringLiteral(
        "((?:https?|ftp)://[^\\s\"'<>]+|www\\.[^\\s\"'<>]+|mailto:[^\\s\"'<>]+|[\\w.+-]+@[\\w-]+\\.[\\w.-]+"
        "|news:[^\\s\"'<>]+|file:[^\\s\"'<>]+|(?:gopher|telnet|wais)://[^\\s\"'<>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    auto it = re.globalMatch(Line);
    while (it.hasNext()) {
        const auto m = it.next();
        if (Pos < m.capturedStart() || Pos >= m.capturedEnd())
            continue;
        const QString u = m.captured(1);
        if (Url)
            *Url = u;
        if (Start)
            *Start = int(m.capturedStart());
        if (Length)
            *Length = int(m.capturedLength());
        const QString l = u.toLower();
        if (l.startsWith(QLatin1String("http")) || l.startsWith(QLatin1String("ftp")) || l.startsWith(QLatin1String("www.")))
            return THtmlUrlKind::Web;
        if (l.startsWith(QLatin1String("mailto:")) || l.contains(QLatin1Char('@')))
            return THtmlUrlKind::Mail;
        if (l.startsWith(QLatin1String("news:")))
            return THtmlUrlKind::News;
        if (l.startsWith(QLatin1String("file:")))
            return THtmlUrlKind::File;
        return THtmlUrlKind::Other;
    }
    return THtmlUrlKind::None;
}

void THtmlHighlighterU::MarkUrls(const QString &Text, int From, int To)
{
    int pos = From;
    while (pos < To) {
        int start = 0, len = 0;
        const THtmlUrlKind kind = UrlAt(Text, pos, nullptr, &start, &len);
        if (kind == THtmlUrlKind::None) {
            ++pos;
            continue;
        }
        const int end = std::min(To, start + len);
        QTextCharFormat f = format(start);
        f.merge(UrlStyles[int(kind)]);
        setFormat(start, end - start, f);
        pos = end;
    }
}

THtmlElement THtmlHighlighterU::ElementAt(const QTextBlock &Block, int Pos) const
{
    auto *data = Block.userData();
    Q_UNUSED(data);
    // Re-run the rules on the block's text to answer.
    auto *self = const_cast<THtmlHighlighterU *>(this);
    self->rehighlightBlock(Block);
    return Pos >= 0 && Pos < FLast.size() ? FLast[Pos] : THtmlElement::DefaultText;
}

void THtmlHighlighterU::highlightBlock(const QString &Text)
{
    const int n = int(Text.size());
    FLast = QVector<THtmlElement>(n, THtmlElement::DefaultText);
    int state = std::max(0, previousBlockState());
    int i = 0;
    auto markText = [&](int from, int to) {
        // Plain text: character references and addresses.
        Mark(from, to - from, THtmlElement::DefaultText);
        for (int k = from; k < to; ++k) {
            if (Text[k] != QLatin1Char('&'))
                continue;
            int e = k + 1;
            while (e < to && e - k < 12 && (Text[e].isLetterOrNumber() || Text[e] == QLatin1Char('#')))
                ++e;
            if (e < to && Text[e] == QLatin1Char(';') && e > k + 1) {
                Mark(k, e - k + 1, THtmlElement::SpecialChars);
                k = e;
            }
        }
        MarkUrls(Text, from, to);
    };
    while (i < n) {
        if (state == InComment) {
            const int end = int(Text.indexOf(QLatin1String("-->"), i));
            const int stop = end < 0 ? n : end + 3;
            Mark(i, stop - i, THtmlElement::HtmlComment);
            i = stop;
            if (end >= 0)
                state = Normal;
            continue;
        }
        if (state == InScript) {
            const int end = int(Text.indexOf(QLatin1String("</script"), i, Qt::CaseInsensitive));
            const int stop = end < 0 ? n : end;
            Mark(i, stop - i, THtmlElement::ScriptContent);
            i = stop;
            if (end >= 0)
                state = Normal;
            continue;
        }
        if (state == InTag || state == InScriptTag) {
            // Attributes up to the closing bracket.
            while (i < n && Text[i] != QLatin1Char('>')) {
                if (Text[i].isSpace()) {
                    ++i;
                    continue;
                }
                if (Text[i] == QLatin1Char('=')) {
                    ++i;
                    int s = i;
                    if (i < n && (Text[i] == QLatin1Char('"') || Text[i] == QLatin1Char('\''))) {
                        const QChar q = Text[i];
                        const int e = int(Text.indexOf(q, i + 1));
                        i = e < 0 ? n : e + 1;
                    } else {
                        while (i < n && !Text[i].isSpace() && Text[i] != QLatin1Char('>'))
                            ++i;
                    }
                    Mark(s, i - s, THtmlElement::HtmlAttributeValue);
                    MarkUrls(Text, s, i);
                    continue;
                }
                int s = i;
                while (i < n && !Text[i].isSpace() && Text[i] != QLatin1Char('=') && Text[i] != QLatin1Char('>'))
                    ++i;
                Mark(s, i - s, state == InScriptTag ? THtmlElement::ScriptTag : THtmlElement::HtmlAttribute);
            }
            if (i < n) {
                Mark(i, 1, THtmlElement::Bracket);
                ++i;
                state = state == InScriptTag ? InScript : Normal;
            }
            continue;
        }
        // Normal text up to the next tag.
        const int lt = int(Text.indexOf(QLatin1Char('<'), i));
        if (lt < 0) {
            markText(i, n);
            break;
        }
        markText(i, lt);
        i = lt;
        if (Text.mid(i, 4) == QLatin1String("<!--")) {
            state = InComment;
            continue;
        }
        Mark(i, 1, THtmlElement::Bracket);
        ++i;
        int s = i;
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
        if (name == QLatin1String("script"))
            el = THtmlElement::ScriptTag;
        else if (raw.startsWith(QLatin1Char('!')) || raw.startsWith(QLatin1Char('?')))
            el = THtmlElement::HtmlKeyword;
        else if (KnownTags().contains(name))
            el = THtmlElement::HtmlTag;
        else
            el = THtmlElement::UnknownTag;
        Mark(s, i - s, el);
        state = (name == QLatin1String("script") && !closing) ? InScriptTag : InTag;
    }
    setCurrentBlockState(state);
}
