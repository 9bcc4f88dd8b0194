#pragma once
#include "clipboard/ClipboardWatcher.h"

#include <QString>

// A clipboard of its own, for tests.
class TFakeClipboard : public TClipboardWatcher {
    Q_OBJECT
public:
    using TClipboardWatcher::TClipboardWatcher;
    QString Text() const override { return FText; }
    bool OwnedHere() const override { return FOwned; }
    bool HoldsNothing() const override { return FNothing; }
    // Another program copies text.
    void SetText(const QString &text) { Put(text, false, false); }
    // Another program copies a picture: no text.
    void SetPicture() { Put(QString(), false, false); }
    // This program copies text.
    void CopyHere(const QString &text) { Put(text, true, false); }
    // The program that owned the clipboard ended: nothing is left.
    void Vanish() { Put(QString(), false, true); }
    // The same content announced again, as a clipboard manager does when it takes it over
    // (then another program owns it).
    void Announce()
    {
        FOwned = false;
        Notify();
    }

private:
    void Put(const QString &text, bool owned, bool nothing)
    {
        FText = text;
        FOwned = owned;
        FNothing = nothing;
        Notify();
    }
    QString FText;
    bool FOwned = false;
    bool FNothing = false;
};
