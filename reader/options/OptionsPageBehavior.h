#pragma once
// Appearance > Behavior: where minimizing goes (task bar or tray), stay on top, reading dropped
// text at once, and the docked bar's unhide delay. Loads every time the page becomes active, so
// leaving it and coming back drops its unapplied changes; OK applies it when it was shown.

#include "reader/options/OptionsPage.h"

namespace Ui {
class TOptionsPageBehavior;
}

class TOptionsPageBehavior : public TOptionsPage {
    Q_OBJECT
public:
    TOptionsPageBehavior(TfrmMain *Main, QWidget *Parent);
    ~TOptionsPageBehavior() override;

    void PageShow(bool ShownBefore) override;
    // Stay on top, minimize to tray (the tray icon shown with it), read dropped text, and the
    // unhide delay: position x 250 + 1 ms.
    void Apply() override;

    // The unhide-delay position of an interval in milliseconds: I / 250, halves to the even.
    static int DelayPosition(int IntervalMs);
    // The value label of a position: position / 4 seconds with the user's decimal separator.
    static QString DelayText(int Position);

protected:
    void changeEvent(QEvent *e) override;

private:
    Ui::TOptionsPageBehavior *ui;
};
