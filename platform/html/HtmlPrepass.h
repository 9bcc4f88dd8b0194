#pragma once
// The pass the HTML view makes over a page's text before Qt sees it: Qt's rich-text reader drops
// META tags and comments, so META tags (with a refresh among them) and include comments
// ("<!--#Command name=value ...-->") are found here and reported in document order.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct THtmlPrepassEvents {
    // One call per META tag, with its HTTP-EQUIV, NAME and CONTENT values (empty when absent).
    std::function<void(const QString &HttpEq, const QString &Name, const QString &Content)> Meta;
    // One call per include comment: the command as written and one "name=value" entry per
    // parameter (value without quotes); returns the bytes to insert in place of the comment.
    // Inserted text is not searched for include comments again.
    std::function<QByteArray(const QString &Command, const QStringList &Params)> Include;
};

// What one page may ask of the view. A disc is written by someone else: whatever its pages say,
// the view must not take all memory or hang.
struct THtmlPrepassLimits {
    // Include comments answered per page (of any command); later ones are left out.
    int MaxIncludes = 256;
    // Characters of the page with the text its includes insert: an include whose text would take
    // the page past it is left out. A page larger than this on its own gets no includes.
    qsizetype MaxPageChars = 8 * 1024 * 1024;
    // Elements that Qt's rich-text reader nests one inside the other: a start tag that would open
    // an element deeper is dropped (with its end tag) and its text kept. Qt matches styles along
    // every element's ancestors, so a page of tens of thousands of nested tags never shows.
    int MaxDepth = 256;
    // Tables inside one another: Qt lays a table out again for each table around it, so the
    // time doubles with each level (20 nested tables take most of a minute, and 8 around a
    // table of 20,000 rows two minutes and a half).
    int MaxTables = 4;
};

// What a left-out include is replaced by.
inline constexpr char kIncludeLeftOut[] = "<!-- include left out -->";

struct THtmlPrepassResult {
    QString Html;            // the page with includes spliced in, as Qt's reader is to get it
    bool HasRefresh = false; // a META refresh was found (the last one counts)
    int RefreshDelay = 0;    // seconds, 1 to 24 hours
    QString RefreshURL;      // the target as written, possibly empty
    int IncludesLeftOut = 0; // include comments not answered, over the limits
    int TagsDropped = 0;     // start and end tags left out, nested too deep
};

THtmlPrepassResult HtmlPrepass(const QString &Page, const THtmlPrepassEvents &Events,
                               const THtmlPrepassLimits &Limits = {});

// Html as Qt's rich-text reader is to get it with no element nested deeper than MaxDepth and no
// table inside more than MaxTables - 1 others: the start tags that would open one deeper are left
// out, with their end tags, and their text kept. Dropped, when given, gets the number of tags
// left out.
QString HtmlBoundNesting(const QString &Html, int MaxDepth, int MaxTables, int *Dropped = nullptr);
// The deepest nesting of elements (br, img, hr and meta and tags written <tag/> not counted)
// that Qt's rich-text reader builds from Html; Tables, when given, gets the deepest nesting of
// tables.
int HtmlNestingDepth(const QString &Html, int *Tables = nullptr);

// Page bytes as text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString HtmlDecodePageBytes(const QByteArray &Bytes);
