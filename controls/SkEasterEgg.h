#pragma once
// TSkEasterEgg: watches the keys pressed on its owner window and fires OnEgg when the user
// types the hidden word letter by letter while holding exactly the modifier set ControlKeys.
// It takes over the window's key-down event (TFormKeys::OnKeyDown) for its lifetime, calling
// the handler that was there before first, and puts that handler back when it is destroyed.
// The window should preview keys (TFormKeys::SetKeyPreview(true)) so that keys typed in its
// controls count too.
//     SkEasterEgg1 = new TSkEasterEgg(this);        // after the window's own OnKeyDown is set
//     SkEasterEgg1->SetControlKeys(ssAlt);
//     SkEasterEgg1->SetEggString("abcd");
//     SkEasterEgg1->SetActive(true);
//     SkEasterEgg1->OnEgg = lq::handler(this, &TfrmAbout::SkEasterEgg1Egg);

#include "ui/Events.h"
#include "ui/KeyRouter.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class TSkEasterEgg : public QObject {
    Q_OBJECT
public:
    explicit TSkEasterEgg(QWidget *owner);
    ~TSkEasterEgg() override;

    TShiftState ControlKeys() const { return FControlKeys; }
    void SetControlKeys(TShiftState s) { FControlKeys = s; }
    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    QString EggString() const { return FEggString; }
    void SetEggString(const QString &s);
    TNotifyEvent OnEgg;

    // The owner's key-down handler while the component lives.
    void OwnerKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);
    void CheckKey(quint16 Key);
    int MatchPosition() const { return FMatchPos; }

private:
    TShiftState FControlKeys = 0;
    TKeyEvent FSavedKeyDown;
    QString FEggString;
    QByteArray FUpper;
    int FMatchPos = 1;
    int FLength = 0;
    bool FActive = false;
    QPointer<QWidget> FOwner;
};
