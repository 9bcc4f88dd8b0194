#pragma once
// Appearance > General: the editor's colours and font with a live preview, and the colour of the
// button panels. Loads once per showing of the dialog; OK applies it to the reader's display
// settings. The dialog loads it before the Vision Impaired page, whose low-vision preset it holds.

#include "reader/options/OptionsPage.h"

namespace Ui {
class TOptionsPageAppearance;
}

class TOptionsPageAppearance : public TOptionsPage {
    Q_OBJECT
public:
    TOptionsPageAppearance(TfrmMain *Main, QWidget *Parent);
    ~TOptionsPageAppearance() override;

    // Every time: the preview shows its sample text; once per showing: the preview and the
    // pickers load from the reader's display settings and panel colour.
    void PageShow(bool ShownBefore) override;
    // When loaded in this showing: the display settings and the panel colour from the page.
    void Apply() override;

    // The low-vision preset into the preview and the pickers: Arial 36 (style kept), white text on
    // black, red behind the spoken word. Applied with the rest by OK.
    void SetLowVisionColors();

protected:
    void changeEvent(QEvent *e) override;

private:
    void SetSampleText();
    void ShowSpokenWordColor();
    void btnFullFontClick();

    Ui::TOptionsPageAppearance *ui;
};
