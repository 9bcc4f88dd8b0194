#pragma once
// Where a link of an HTML view is drawn, for tests that click or hover it.

#include "html/HTMLView.h"

#include <QPoint>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

inline QPoint LinkPoint(THTMLViewer &v, const QString &href)
{
    for (QTextBlock b = v.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href) {
                QTextCursor c(v.document());
                c.setPosition(it.fragment().position() + 1);
                return v.cursorRect(c).center();
            }
    return {};
}
