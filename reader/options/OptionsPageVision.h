#pragma once
// Appearance > Vision Impaired: the low-vision preset (into the Appearance page, applied with it)
// and large buttons. The check box loads once in the dialog's life and keeps what the user left
// in it, also across Cancel. The dialog loads the Appearance page before this one (and so applies
// it on OK), and applies this page on every OK once it has been shown.

#include "reader/options/OptionsPage.h"

namespace Ui {
class TOptionsPageVision;
}
class TOptionsPageAppearance;

class TOptionsPageVision : public TOptionsPage {
    Q_OBJECT
public:
    TOptionsPageVision(TfrmMain *Main, QWidget *Parent);
    ~TOptionsPageVision() override;

    // The first time only: the check box from the reader's large-buttons state.
    void PageShow(bool ShownBefore) override;
    // Once loaded: the large-buttons state from the check box.
    void Apply() override;

protected:
    void changeEvent(QEvent *e) override;

private:
    void btnLowVisionClick();
    // The Appearance > General page beside this one in the dialog: the preset goes there.
    TOptionsPageAppearance *AppearancePage() const;

    Ui::TOptionsPageVision *ui;
    bool FVisionLoaded = false; // the check box was loaded (once in the dialog's life)
};
