#pragma once
// The about box: the logo and a button that opens the maker's web site.

#include "ui_frmAboutP.h"
#include <QDialog>

class TfrmAbout : public QDialog, public Ui::TfrmAbout {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *Parent = nullptr);
    int ShowModal();
    void btnWebsiteClick();
    void btnOKClick();
    // The logo, drawn so that the program ships no picture file.
    static QPixmap MakeLogo();
};
