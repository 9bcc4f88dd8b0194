#pragma once
// Clipboard watcher: tells its subscriber that the clipboard's content changed and serves the
// clipboard's text.
//
// Only the CLIPBOARD selection is watched: X11's PRIMARY selection changes whenever the user
// selects text anywhere. Subscribing sends one notice at once, before Subscribe returns, so a
// subscriber can record what is on the clipboard before it joined.

#include <QObject>
#include <QString>

class TClipboardWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The clipboard's text; empty when it holds no text (a picture, nothing).
    virtual QString Text() const = 0;
    // This program put the current content there itself.
    virtual bool OwnedHere() const = 0;
    // The clipboard holds nothing at all: under X11 its content goes when the program that
    // copied it ends (unless a clipboard manager kept it); no copy was made.
    virtual bool HoldsNothing() const = 0;

    void Subscribe();
    void Unsubscribe();
    bool Subscribed() const { return FSubscribed; }

signals:
    void Changed();

protected:
    // Called by implementations on every change notice of the platform.
    void Notify()
    {
        if (FSubscribed)
            emit Changed();
    }

private:
    bool FSubscribed = false;
};

// The desktop's clipboard through QClipboard (CLIPBOARD mode).
class TQtClipboardWatcher : public TClipboardWatcher {
    Q_OBJECT
public:
    explicit TQtClipboardWatcher(QObject *parent = nullptr);
    QString Text() const override;
    bool OwnedHere() const override;
    bool HoldsNothing() const override;
};
