/*
 * Subscribing toggles whether platform notices reach Changed; the Qt watcher forwards only
 * CLIPBOARD-mode notices to Notify and answers from QGuiApplication's clipboard.
 */
#include "clipboard/ClipboardWatcher.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void TClipboardWatcher::Subscribe()
{
    // Set before the emit, so a handler of that first notice already sees Subscribed() as true.
    FSubscribed = true;
    // The platform says nothing when we start listening; this is the first notice.
    emit Changed();
}

void TClipboardWatcher::Unsubscribe()
{
    FSubscribed = false;
}

TQtClipboardWatcher::TQtClipboardWatcher(QObject *parent) : TClipboardWatcher(parent)
{
    QClipboard *cb = QGuiApplication::clipboard();
    // QClipboard also reports Selection and FindBuffer changes; those are dropped here.
    connect(cb, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            Notify();
    });
}

QString TQtClipboardWatcher::Text() const
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

bool TQtClipboardWatcher::OwnedHere() const
{
    return QGuiApplication::clipboard()->ownsClipboard();
}

bool TQtClipboardWatcher::HoldsNothing() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // No mime data at all counts as holding nothing, like data with no formats.
    return !data || data->formats().isEmpty();
}
