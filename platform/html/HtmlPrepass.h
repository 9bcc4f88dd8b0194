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

struct THtmlPrepassResult {
    QString Html;            // the page with includes spliced in
    bool HasRefresh = false; // a META refresh was found (the last one counts)
    int RefreshDelay = 0;    // seconds, at least 1
    QString RefreshURL;      // the target as written, possibly empty
};

THtmlPrepassResult HtmlPrepass(const QString &Page, const THtmlPrepassEvents &Events);

// Page bytes as text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString HtmlDecodePageBytes(const QByteArray &Bytes);
