#pragma once
// Languages: the voice languages that have an installed voice, listed the first time the page is
// shown and kept for the dialog's life, and a button that opens the maker's language page in the
// browser. The page offers no choice; OK applies nothing for it.

#include "reader/options/OptionsPage.h"

namespace Ui {
class TOptionsPageLanguages;
}

class TOptionsPageLanguages : public TOptionsPage {
    Q_OBJECT
public:
    TOptionsPageLanguages(TfrmMain *Main, QWidget *Parent);
    ~TOptionsPageLanguages() override;

    void PageShow(bool ShownBefore) override;

    // The address the download button opens.
    static QString DownloadAddress();

protected:
    void changeEvent(QEvent *e) override;

private:
    void btnDownloadClick();

    Ui::TOptionsPageLanguages *ui;
    bool FLanguagesFilled = false; // the list was filled (once in the dialog's life)
};
