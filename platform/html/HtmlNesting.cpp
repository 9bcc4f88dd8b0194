// How deep Qt's rich-text reader nests the elements of a page, and a bound on it. The reader
// below follows Qt's own over the same text: where a tag begins and ends, which open element a
// new one goes into (Qt closes some elements implicitly and lets some stand only in others), and
// which open element an end tag closes. What it cannot follow exactly (tag names written with
// character references, end tags of elements that never have children) is taken out of the
// text, so that what Qt reads never nests deeper than what is counted here.
#include "html/HtmlPrepass.h"

#include <QHash>
#include <QList>

namespace {

enum class TDisplay : quint8 { Inline,
                               Block,
                               Table,
                               None };

// The elements whose place Qt's reader decides by their kind; every other tag nests where it
// stands.
enum class TKind : quint8 { Other,
                            P,
                            Li,
                            Td,
                            Th,
                            Tr,
                            Table,
                            Section, // thead, tbody, tfoot
                            Caption,
                            Dd,
                            Dt,
                            Dl,
                            Body,
                            Head,
                            Void, // br, img, hr, meta: never hold anything
                            Option };

struct TElement {
    TKind Kind = TKind::Other;
    TDisplay Display = TDisplay::Inline;
};

TElement ElementOf(const QString &Tag)
{
    static const QHash<QString, TElement> known = [] {
        QHash<QString, TElement> h;
        for (const char *name : {"blockquote", "center", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ol", "pre", "ul"})
            h.insert(QLatin1String(name), {TKind::Other, TDisplay::Block});
        for (const char *name : {"link", "script", "style", "title"})
            h.insert(QLatin1String(name), {TKind::Other, TDisplay::None});
        h.insert(QStringLiteral("p"), {TKind::P, TDisplay::Block});
        h.insert(QStringLiteral("li"), {TKind::Li, TDisplay::Block});
        h.insert(QStringLiteral("td"), {TKind::Td, TDisplay::Block});
        h.insert(QStringLiteral("th"), {TKind::Th, TDisplay::Block});
        h.insert(QStringLiteral("tr"), {TKind::Tr, TDisplay::Table});
        h.insert(QStringLiteral("table"), {TKind::Table, TDisplay::Table});
        for (const char *name : {"thead", "tbody", "tfoot"})
            h.insert(QLatin1String(name), {TKind::Section, TDisplay::Table});
        h.insert(QStringLiteral("caption"), {TKind::Caption, TDisplay::Block});
        h.insert(QStringLiteral("dd"), {TKind::Dd, TDisplay::Block});
        h.insert(QStringLiteral("dt"), {TKind::Dt, TDisplay::Block});
        h.insert(QStringLiteral("dl"), {TKind::Dl, TDisplay::Block});
        h.insert(QStringLiteral("body"), {TKind::Body, TDisplay::Block});
        h.insert(QStringLiteral("qt"), {TKind::Body, TDisplay::Block});
        h.insert(QStringLiteral("head"), {TKind::Head, TDisplay::None});
        h.insert(QStringLiteral("br"), {TKind::Void, TDisplay::Inline});
        h.insert(QStringLiteral("img"), {TKind::Void, TDisplay::Inline});
        h.insert(QStringLiteral("hr"), {TKind::Void, TDisplay::Block});
        h.insert(QStringLiteral("meta"), {TKind::Void, TDisplay::None});
        h.insert(QStringLiteral("option"), {TKind::Option, TDisplay::Inline});
        return h;
    }();
    return known.value(Tag);
}

// Whether Qt lets an element of this kind stand inside one of that kind.
bool AllowedIn(TKind Kind, TKind Parent)
{
    switch (Kind) {
    case TKind::Dd:
        // Some versions of Qt let it stand inside a term too: counted so, it is never deeper
        // in Qt than counted.
        return Parent == TKind::Dl || Parent == TKind::Dt;
    case TKind::Dt:
        return Parent == TKind::Dl;
    case TKind::Tr:
        return Parent == TKind::Table || Parent == TKind::Section;
    case TKind::Td:
    case TKind::Th:
        return Parent == TKind::Tr;
    case TKind::Section:
    case TKind::Caption:
        return Parent == TKind::Table;
    case TKind::Body:
        return Parent != TKind::Head;
    default:
        return true;
    }
}

struct TOpen {
    QString Tag;
    TKind Kind = TKind::Other;
    TDisplay Display = TDisplay::Inline;
};

class TNesting {
public:
    TNesting(const QString &Text, int MaxDepth, int MaxTables)
        : T(Text), Len(Text.size()), Max(MaxDepth), MaxTables(MaxTables)
    {
        Open.append(TOpen{}); // the document
    }

    // Reads the text; the tags to take out of it, as [begin, end) ranges in order.
    void Run();
    QList<QPair<qsizetype, qsizetype>> Cut;
    QList<QPair<qsizetype, QString>> Insert; // end tags written before a position
    int Deepest = 0;
    int DeepestTables = 0;

private:
    const QString &T;
    qsizetype Pos = 0;
    const qsizetype Len;
    const int Max;
    const int MaxTables;
    int Tables = 0;    // tables among the open elements
    QList<TOpen> Open; // the open elements, [0] the document; its size less one is the depth
    // Start tags left out for depth, with the depth of the element they would have gone into:
    // their end tags are left out too while that element stays the innermost one.
    struct TLeftOut {
        QString Tag;
        qsizetype Owner;
    };
    QList<TLeftOut> LeftOut;
    QHash<QString, QList<qsizetype>> LeftOutAt; // places in LeftOut, by tag

    bool HasPrefix(QChar c, qsizetype Ahead = 0) const { return Pos + Ahead < Len && T[Pos + Ahead] == c; }
    void EatSpace()
    {
        while (Pos < Len && T[Pos].isSpace() && T[Pos] != QChar::ParagraphSeparator)
            ++Pos;
    }
    QStringView Word(bool &Reference);
    void Attributes();
    void StartTag(qsizetype Begin);
    void EndTag(qsizetype Begin);
    void CloseTo(qsizetype Size);
    void Push(const TOpen &Element)
    {
        Open.append(Element);
        Deepest = std::max(Deepest, int(Open.size() - 1));
        if (Element.Kind == TKind::Table)
            DeepestTables = std::max(DeepestTables, ++Tables);
    }
};

// One word of a tag as Qt reads it: in double quotes, in single quotes (a backslash keeps the
// closing quote in the word) or bare. Reference tells that it holds a character reference,
// which Qt decodes.
QStringView TNesting::Word(bool &Reference)
{
    qsizetype begin = Pos;
    qsizetype end = Pos;
    if (HasPrefix(QLatin1Char('"'))) {
        begin = ++Pos;
        while (Pos < Len && T[Pos] != QLatin1Char('"'))
            ++Pos;
        end = Pos;
        if (Pos < Len)
            ++Pos;
    } else if (HasPrefix(QLatin1Char('\''))) {
        begin = ++Pos;
        end = Len;
        while (Pos < Len) {
            const QChar c = T[Pos++];
            if (c == QLatin1Char('\'') && T.size() > 1 && T[Pos - 2] != QLatin1Char('\\')) {
                end = Pos - 1;
                break;
            }
        }
    } else {
        while (Pos < Len) {
            const QChar c = T[Pos];
            if (c == QLatin1Char('>') || (c == QLatin1Char('/') && Pos + 1 < Len && T[Pos + 1] == QLatin1Char('>'))
                || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace())
                break;
            ++Pos;
        }
        end = Pos;
    }
    const QStringView word = QStringView(T).mid(begin, end - begin);
    if (word.contains(QLatin1Char('&')))
        Reference = true;
    return word;
}

void TNesting::Attributes()
{
    bool ignored = false;
    while (Pos < Len) {
        EatSpace();
        if (HasPrefix(QLatin1Char('>')) || HasPrefix(QLatin1Char('/')))
            break;
        if (Word(ignored).isEmpty())
            break;
        EatSpace();
        if (HasPrefix(QLatin1Char('='))) {
            ++Pos;
            EatSpace();
            Word(ignored);
        }
    }
}

void TNesting::CloseTo(qsizetype Size)
{
    for (qsizetype n = Size; n < Open.size(); ++n)
        if (Open[n].Kind == TKind::Table)
            --Tables;
    Open.resize(Size);
    // The start tags left out inside the elements closed now are forgotten with them.
    while (!LeftOut.isEmpty() && LeftOut.last().Owner >= Size) {
        LeftOutAt[LeftOut.last().Tag].removeLast();
        LeftOut.removeLast();
    }
}

void TNesting::StartTag(qsizetype Begin)
{
    bool reference = false;
    const QString tag = Word(reference).toString().toLower();
    if (Pos < Len && T[Pos].isSpace())
        Attributes();
    bool closed = false; // written as <tag/>
    while (Pos < Len && T[Pos] != QLatin1Char('>')) {
        if (T[Pos] == QLatin1Char('/'))
            closed = true;
        ++Pos;
    }
    if (Pos < Len)
        ++Pos;
    if (tag.isEmpty())
        return; // Qt takes it for text
    if (reference) {
        // A tag name with a character reference: no page needs one, and the name Qt decodes
        // could be any element's.
        Cut.append({Begin, Pos});
        return;
    }
    const TElement element = ElementOf(tag);

    // The element Qt puts the new one into, as an index into Open, and the elements Qt makes
    // for a table cell or row that stands outside a table.
    qsizetype parent = Open.size() - 1;
    QList<TOpen> made;
    auto nearest = [&](TKind kind) {
        qsizetype n = parent;
        while (n > 0 && Open[n].Kind != kind)
            --n;
        return n;
    };
    if (element.Kind == TKind::Td && nearest(TKind::Tr) == 0) {
        made = {TOpen{QStringLiteral("table"), TKind::Table, TDisplay::Inline},
                TOpen{QStringLiteral("tr"), TKind::Tr, TDisplay::Inline}};
    } else if (element.Kind == TKind::Tr && nearest(TKind::Table) == 0) {
        made = {TOpen{QStringLiteral("table"), TKind::Table, TDisplay::Inline}};
    }
    if (made.isEmpty()) {
        if (element.Kind == TKind::P) {
            // A paragraph closes the one it stands in, through the inline elements between.
            qsizetype n = parent;
            while (n > 0 && Open[n].Display != TDisplay::Block)
                --n;
            if (n > 0 && Open[n].Kind == TKind::P)
                parent = n;
        }
        if ((element.Kind == TKind::P || element.Kind == TKind::Li) && Open[parent].Kind == element.Kind)
            --parent; // not inside one of its own kind
        while (parent > 0 && !AllowedIn(element.Kind, Open[parent].Kind))
            --parent;
    }
    // HTML closes an open option at the next; Qt does not know options, so it is told.
    QString closeOption;
    if (element.Kind == TKind::Option && Open[parent].Kind == TKind::Option) {
        closeOption = QStringLiteral("</option>");
        --parent;
    }

    // A br, img, hr or meta, or a tag written <tag/>, holds nothing: it adds no depth.
    const bool holds = element.Kind != TKind::Void && !closed;
    // A new table goes into the innermost open element, so no table closes before it.
    const int newTables = int(made.size() > 0) + int(holds && element.Kind == TKind::Table);
    if (parent + made.size() + (holds ? 1 : 0) > Max || (newTables > 0 && Tables + newTables > MaxTables)) {
        Cut.append({Begin, Pos});
        LeftOutAt[tag].append(LeftOut.size());
        LeftOut.append({tag, Open.size() - 1});
        return;
    }
    if (!closeOption.isEmpty())
        Insert.append({Begin, closeOption});
    const TDisplay parentDisplay = Open[parent].Display;
    CloseTo(parent + 1);
    for (const TOpen &m : std::as_const(made))
        Push(m);
    if (!holds)
        return;
    TOpen open{tag, element.Kind, element.Display};
    if (parentDisplay == TDisplay::None && made.isEmpty())
        open.Display = TDisplay::None; // inside the head, a title or a script
    Push(open);
}

void TNesting::EndTag(qsizetype Begin)
{
    ++Pos; // the "/"
    bool reference = false;
    const QString tag = Word(reference).toString().toLower().trimmed();
    while (Pos < Len && T[Pos++] != QLatin1Char('>')) {
    }
    if (tag.isEmpty())
        return; // closes nothing
    // Qt may take the end tag of a br, img, hr or meta for that of the element opened right
    // after it, or reopen the element it stood in; an end tag of a reference name may close
    // anything. None closes anything in HTML: they are left out.
    if (reference || ElementOf(tag).Kind == TKind::Void) {
        Cut.append({Begin, Pos});
        return;
    }
    const auto at = LeftOutAt.constFind(tag);
    if (at != LeftOutAt.cend() && !at->isEmpty() && LeftOut[at->last()].Owner == Open.size() - 1) {
        // Closes a start tag that was left out: left out too.
        Cut.append({Begin, Pos});
        const qsizetype k = at->last();
        while (LeftOut.size() > k) {
            LeftOutAt[LeftOut.last().Tag].removeLast();
            LeftOut.removeLast();
        }
        return;
    }
    for (qsizetype n = Open.size() - 1; n > 0; --n) {
        if (Open[n].Tag == tag) {
            CloseTo(n);
            return;
        }
    }
}

void TNesting::Run()
{
    while (Pos < Len) {
        Pos = T.indexOf(QLatin1Char('<'), Pos);
        if (Pos < 0)
            break;
        const qsizetype begin = Pos++;
        EatSpace();
        if (HasPrefix(QLatin1Char('!'))) {
            ++Pos;
            if (HasPrefix(QLatin1Char('-')) && HasPrefix(QLatin1Char('-'), 1)) {
                const qsizetype end = T.indexOf(QLatin1String("-->"), Pos + 2);
                Pos = end < 0 ? Len : end + 3;
            } else {
                while (Pos < Len && T[Pos++] != QLatin1Char('>')) {
                }
            }
        } else if (HasPrefix(QLatin1Char('/'))) {
            EndTag(begin);
        } else {
            StartTag(begin);
        }
    }
}

} // namespace

QString HtmlBoundNesting(const QString &Html, int MaxDepth, int MaxTables, int *Dropped)
{
    TNesting reader(Html, MaxDepth, MaxTables);
    reader.Run();
    if (Dropped)
        *Dropped = int(reader.Cut.size());
    if (reader.Cut.isEmpty() && reader.Insert.isEmpty())
        return Html;
    QString out;
    out.reserve(Html.size());
    qsizetype copied = 0;
    qsizetype c = 0, n = 0;
    while (c < reader.Cut.size() || n < reader.Insert.size()) {
        // Cuts and insertions come in text order; an insertion stands before a tag never cut.
        if (n < reader.Insert.size() && (c >= reader.Cut.size() || reader.Insert[n].first <= reader.Cut[c].first)) {
            out += QStringView(Html).mid(copied, reader.Insert[n].first - copied);
            out += reader.Insert[n].second;
            copied = reader.Insert[n].first;
            ++n;
        } else {
            out += QStringView(Html).mid(copied, reader.Cut[c].first - copied);
            copied = reader.Cut[c].second;
            ++c;
        }
    }
    out += QStringView(Html).mid(copied);
    return out;
}

int HtmlNestingDepth(const QString &Html, int *Tables)
{
    TNesting reader(Html, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    reader.Run();
    if (Tables)
        *Tables = reader.DeepestTables;
    return reader.Deepest;
}
