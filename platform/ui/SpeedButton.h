#pragma once
// A speed button: a flat-able button that never takes the focus, with the group rules of the
// class library the forms were designed on.
// - GroupIndex 0: a plain button; Down is always false; a click only runs OnClick.
// - GroupIndex n > 0: a click toggles Down BEFORE OnClick runs: an up button goes down (every
//   other button of group n with the same parent goes up); a down button goes up only when
//   AllowAllUp is on, else it stays down. OnClick runs in either case.
// - SetDown(true) by code puts the others of the group up; SetDown(false) on the down button
//   of a group without AllowAllUp is refused. SetDown never fires OnClick.
// - Click() acts as a user's click: the group toggle, then OnClick (nothing while disabled).
//   Callers that want OnClick alone call their handler directly.
// - A disabled button takes no clicks.
// Designer: promote a QToolButton to TSpeedButton (header "ui/SpeedButton.h") and set the
// dynamic properties GroupIndex / AllowAllUp / Down, or call the setters in code.
//     sbtnVCRPlay->SetGroupIndex(1); sbtnVCRPlay->SetAllowAllUp(true);
//     sbtnVCRPlay->OnClick = lq::handler(this, &TfrmMain::btnPlayClick);   // Sender: the button

#include "ui/Events.h"

#include <QToolButton>

class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int v);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool v);
    bool Down() const { return FDown; }
    void SetDown(bool v);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool v) { setAutoRaise(v); }
    QString Caption() const { return text(); }
    void SetCaption(const QString &c) { setText(c); }
    QIcon Glyph() const { return icon(); }
    void SetGlyph(const QIcon &g) { setIcon(g); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v) { setEnabled(v); }

    TNotifyEvent OnClick;
    void Click();

signals:
    void DownChanged(bool down);

protected:
    void nextCheckState() override;
    void checkStateSet() override;
    void paintEvent(QPaintEvent *e) override;

private:
    void applyDown(bool v);
    void runOnClick();
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FSyncing = false;
};
