#include "html/HtmlPrepass.h"

#include <QStringDecoder>

namespace {

constexpr int kMaxRefreshDelay = 24 * 3600; // seconds

bool StartsWithCI(const QString &s, qsizetype at, QLatin1String what)
{
    return s.size() - at >= what.size() && QStringView(s).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

bool IsSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\f'); }

// Attributes of a tag from just after its name up to its ">" (quotes respected).
// Returns the position after the ">" (or the end of the text).
qsizetype ReadAttributes(const QString &s, qsizetype i, QList<QPair<QString, QString>> &attrs)
{
    const qsizetype n = s.size();
    while (i < n) {
        while (i < n && (IsSpace(s[i]) || s[i] == QLatin1Char('/')))
            ++i;
        if (i >= n)
            break;
        if (s[i] == QLatin1Char('>'))
            return i + 1;
        qsizetype start = i;
        while (i < n && !IsSpace(s[i]) && s[i] != QLatin1Char('=') && s[i] != QLatin1Char('>'))
            ++i;
        QString name = s.mid(start, i - start);
        while (i < n && IsSpace(s[i]))
            ++i;
        QString value;
        if (i < n && s[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && IsSpace(s[i]))
                ++i;
            if (i < n && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\''))) {
                const QChar q = s[i++];
                start = i;
                while (i < n && s[i] != q)
                    ++i;
                value = s.mid(start, i - start);
                if (i < n)
                    ++i;
            } else {
                start = i;
                while (i < n && !IsSpace(s[i]) && s[i] != QLatin1Char('>'))
                    ++i;
                value = s.mid(start, i - start);
            }
        }
        if (!name.isEmpty())
            attrs.append({name, value});
    }
    return n;
}

QString Attr(const QList<QPair<QString, QString>> &attrs, QLatin1String name)
{
    for (const auto &a : attrs)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return a.second;
    return QString();
}

// "name=value" words of an include comment; quotes around a value are dropped.
QStringList IncludeParams(const QString &s)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        while (i < n && IsSpace(s[i]))
            ++i;
        if (i >= n)
            break;
        QString word;
        while (i < n && !IsSpace(s[i])) {
            if (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\'')) {
                const QChar q = s[i++];
                while (i < n && s[i] != q)
                    word.append(s[i++]);
                if (i < n)
                    ++i;
            } else {
                word.append(s[i++]);
            }
        }
        out.append(word);
    }
    return out;
}

void ParseRefresh(const QString &content, THtmlPrepassResult &r)
{
    QString c = content.trimmed();
    qsizetype i = 0;
    while (i < c.size() && c[i] >= QLatin1Char('0') && c[i] <= QLatin1Char('9'))
        ++i;
    // No digits count as 0 (a refresh after the least delay); more digits than a number holds
    // count as the largest delay, not as none.
    bool ok = false;
    const qint64 digits = c.left(i).toLongLong(&ok);
    const int delay = i == 0 ? 0 : !ok ? kMaxRefreshDelay
                                       : int(std::min<qint64>(digits, kMaxRefreshDelay));
    QString url;
    qsizetype semi = c.indexOf(QLatin1Char(';'), i);
    if (semi < 0)
        semi = c.indexOf(QLatin1Char(','), i);
    if (semi >= 0) {
        QString rest = c.mid(semi + 1).trimmed();
        if (StartsWithCI(rest, 0, QLatin1String("url"))) {
            rest = rest.mid(3).trimmed();
            if (rest.startsWith(QLatin1Char('=')))
                rest = rest.mid(1).trimmed();
        }
        if (rest.size() >= 2 && (rest.front() == QLatin1Char('"') || rest.front() == QLatin1Char('\''))
            && rest.back() == rest.front())
            rest = rest.mid(1, rest.size() - 2);
        url = rest;
    }
    r.HasRefresh = true;
    r.RefreshDelay = std::clamp(delay, 1, kMaxRefreshDelay);
    r.RefreshURL = url;
}

} // namespace

namespace {

// One pass over a text, copied to Out as it goes (a page's text is never spliced in place, so
// the pass stays linear however many include comments a page holds).
struct TPrepassScan {
    const THtmlPrepassEvents &Events;
    const THtmlPrepassLimits &Limits;
    THtmlPrepassResult &Result;
    qsizetype PageChars = 0;
    QString Out;
    qsizetype Inserted = 0;
    int Asked = 0;

    void Run(const QString &s, bool Includes);
    void LeaveOut()
    {
        Out += QLatin1String(kIncludeLeftOut);
        ++Result.IncludesLeftOut;
    }
    qsizetype RequoteTag(const QString &s, qsizetype At, qsizetype &Copied);
    qsizetype Word(const QString &s, qsizetype At, qsizetype &Copied, bool &Empty);
};

// Blanks between the parts of a tag, as Qt's rich-text reader skips them.
bool IsTagSpace(QChar c) { return c.isSpace() && c != QChar::ParagraphSeparator; }

// One word of a tag (its name, a parameter name or a value) from At, read the way Qt's rich-text
// reader reads it; returns the position after it. Qt decodes character references in double-
// quoted and bare values only, and lets a backslash escape the closing single quote, so a value
// in single quotes is written out in double quotes (its double quotes as "&quot;"), ending at
// the first single quote as in HTML.
qsizetype TPrepassScan::Word(const QString &s, qsizetype At, qsizetype &Copied, bool &Empty)
{
    const qsizetype n = s.size();
    qsizetype i = At;
    if (i < n && s[i] == QLatin1Char('"')) {
        const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
        Empty = close == i + 1 || (close < 0 && i + 1 >= n);
        return close < 0 ? n : close + 1;
    }
    if (i < n && s[i] == QLatin1Char('\'')) {
        const qsizetype close = s.indexOf(QLatin1Char('\''), i + 1);
        const qsizetype end = close < 0 ? n : close;
        QString value = s.mid(i + 1, end - i - 1);
        Empty = value.isEmpty();
        value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        Out += QStringView(s).mid(Copied, i - Copied);
        Out += QLatin1Char('"') + value + QLatin1Char('"');
        Copied = close < 0 ? n : close + 1;
        return Copied;
    }
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace()
            || (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('>')))
            break;
        ++i;
    }
    Empty = i == At;
    return i;
}

// A start tag at At (its "<"), its single-quoted words written in double quotes; returns the
// position after the tag.
qsizetype TPrepassScan::RequoteTag(const QString &s, qsizetype At, qsizetype &Copied)
{
    const qsizetype n = s.size();
    qsizetype i = At + 1;
    while (i < n && IsTagSpace(s[i]))
        ++i;
    if (i >= n || s[i] == QLatin1Char('!') || s[i] == QLatin1Char('/'))
        return At + 1;
    bool empty = false;
    i = Word(s, i, Copied, empty); // the tag's name
    if (i < n && s[i].isSpace()) {
        while (i < n) {
            while (i < n && IsTagSpace(s[i]))
                ++i;
            if (i >= n || s[i] == QLatin1Char('>') || s[i] == QLatin1Char('/'))
                break;
            i = Word(s, i, Copied, empty);
            if (empty)
                break;
            while (i < n && IsTagSpace(s[i]))
                ++i;
            if (i < n && s[i] == QLatin1Char('=')) {
                ++i;
                while (i < n && IsTagSpace(s[i]))
                    ++i;
                i = Word(s, i, Copied, empty);
            }
        }
    }
    const qsizetype close = s.indexOf(QLatin1Char('>'), i);
    return close < 0 ? n : close + 1;
}

void TPrepassScan::Run(const QString &s, bool Includes)
{
    qsizetype i = 0;
    qsizetype copied = 0;
    while (i < s.size()) {
        i = s.indexOf(QLatin1Char('<'), i);
        if (i < 0)
            break;
        if (StartsWithCI(s, i, QLatin1String("<!--"))) {
            const qsizetype end = s.indexOf(QLatin1String("-->"), i + 4);
            const qsizetype stop = end < 0 ? s.size() : end + 3;
            if (Includes && i + 4 < s.size() && s[i + 4] == QLatin1Char('#')) {
                const QString body = s.mid(i + 5, (end < 0 ? s.size() : end) - (i + 5));
                qsizetype k = 0;
                while (k < body.size() && !IsSpace(body[k]))
                    ++k;
                Out += QStringView(s).mid(copied, i - copied);
                i = copied = stop;
                // Within the limits the answer takes the comment's place; beyond them the
                // handler is not asked (a page of a million include comments must not read a
                // million files) and a comment tells what was left out.
                const qsizetype room = Limits.MaxPageChars - PageChars - Inserted;
                if (Asked >= Limits.MaxIncludes || room <= 0) {
                    LeaveOut();
                    continue;
                }
                ++Asked;
                QString inserted;
                if (Events.Include)
                    inserted = HtmlDecodePageBytes(Events.Include(body.left(k), IncludeParams(body.mid(k))));
                if (inserted.size() > room) {
                    LeaveOut();
                    continue;
                }
                Inserted += inserted.size();
                // Inserted text is read as part of the page (its META tags are reported) but is
                // not searched for include comments again.
                Run(inserted, false);
                continue;
            }
            i = stop;
            continue;
        }
        if (StartsWithCI(s, i, QLatin1String("<meta"))
            && (i + 5 >= s.size() || IsSpace(s[i + 5]) || s[i + 5] == QLatin1Char('>') || s[i + 5] == QLatin1Char('/'))) {
            QList<QPair<QString, QString>> attrs;
            const qsizetype next = ReadAttributes(s, i + 5, attrs);
            const QString httpEq = Attr(attrs, QLatin1String("http-equiv"));
            const QString name = Attr(attrs, QLatin1String("name"));
            const QString content = Attr(attrs, QLatin1String("content"));
            if (Events.Meta)
                Events.Meta(httpEq, name, content);
            if (httpEq.compare(QLatin1String("refresh"), Qt::CaseInsensitive) == 0)
                ParseRefresh(content, Result);
            i = next;
            continue;
        }
        bool raw = false;
        for (QLatin1String name : {QLatin1String("script"), QLatin1String("style")}) {
            if (StartsWithCI(s, i + 1, name)) {
                const qsizetype close = s.indexOf(QLatin1String("</") + name, i + 1, Qt::CaseInsensitive);
                i = close < 0 ? s.size() - 1 : close;
                raw = true;
                break;
            }
        }
        if (raw) {
            ++i;
            continue;
        }
        i = RequoteTag(s, i, copied);
    }
    Out += QStringView(s).mid(copied);
}

} // namespace

THtmlPrepassResult HtmlPrepass(const QString &Page, const THtmlPrepassEvents &Events, const THtmlPrepassLimits &Limits)
{
    THtmlPrepassResult r;
    TPrepassScan scan{Events, Limits, r, Page.size(), QString()};
    scan.Out.reserve(Page.size());
    scan.Run(Page, true);
    r.Html = HtmlBoundNesting(scan.Out, Limits.MaxDepth, Limits.MaxTables, &r.TagsDropped);
    return r;
}

QString HtmlDecodePageBytes(const QByteArray &Bytes)
{
    QByteArray b = Bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.mid(3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(b);
    if (!utf8.hasError())
        return text;
    static const char16_t cp1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    text.clear();
    text.reserve(b.size());
    for (char ch : std::as_const(b)) {
        const uchar c = uchar(ch);
        text.append(c >= 0x80 && c < 0xA0 ? QChar(cp1252[c - 0x80]) : QChar(c));
    }
    return text;
}
