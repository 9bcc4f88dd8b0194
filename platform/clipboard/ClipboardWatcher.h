#pragma once
// Clipboard watcher: tells its subscriber that the clipboard's content changed and serves the
// clipboard's text.
//
// Only the CLIPBOARD selection is watched: X11's PRIMARY selection changes whenever the user
// selects text anywhere. Subscribing sends one notice at once, before Subscribe returns, so a
// subscriber can record what is on the clipboard before it joined.

#include <QObject>
#include <QString>

class TClipboardWatcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The clipboard's text; empty when it holds no text (a picture, nothing).
    virtual QString Text() const = 0;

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
class TQtClipboardWatcher : public TClipboardWatcher
{
    Q_OBJECT
public:
    explicit TQtClipboardWatcher(QObject *parent = nullptr);
    QString Text() const override;
};

// A clipboard of its own, for tests.
class TFakeClipboard : public TClipboardWatcher
{
    Q_OBJECT
public:
    using TClipboardWatcher::TClipboardWatcher;
    QString Text() const override { return FText; }
    // Another program copies text.
    void SetText(const QString &text)
    {
        FText = text;
        Notify();
    }
    // Another program copies a picture: no text.
    void SetPicture() { SetText(QString()); }
    // The same content announced again, as a clipboard manager does when it takes it over.
    void Announce() { Notify(); }

private:
    QString FText;
};
