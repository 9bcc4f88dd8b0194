/*
 * Keeps one application cursor: entering crHourGlass pushes one Qt override cursor, and leaving it
 * pops that override.
 */
#include "ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
TCursor g_cursor = crDefault;
}

namespace lq {

TCursor ScreenCursor() { return g_cursor; }

void SetScreenCursor(TCursor cursor)
{
    if (cursor == g_cursor)
        return;
    // Only the hourglass pushes an override, so one restore undoes it.
    if (g_cursor != crDefault)
        QGuiApplication::restoreOverrideCursor();
    g_cursor = cursor;
    if (cursor == crHourGlass)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

} // namespace lq
