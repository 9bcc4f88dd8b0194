#include "ClipboardWatcher.h"

#include <QClipboard>
#include <QGuiApplication>

void TClipboardWatcher::Subscribe()
{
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
    connect(cb, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            Notify();
    });
}

QString TQtClipboardWatcher::Text() const
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}
