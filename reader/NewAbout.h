#pragma once
// The about box: the program's logo, title and version, a notice; typing the hidden word with
// Alt held shows the credits instead of the notice until the box closes. Made for each showing.

#include "ui_NewAbout.h"

#include <QDialog>
#include <QPixmap>

class TSkEasterEgg;

class TfrmAbout : public QDialog, public Ui::TfrmAbout {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *Owner);

    TSkEasterEgg *SkEasterEgg1 = nullptr;
    void FormShow(QObject *Sender);
    void OKButtonClick(QObject *Sender);
    void SkEasterEgg1Egg(QObject *Sender);

    // The program's logo as the box shows it (182 x 66).
    static QPixmap LogoPicture();

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void CentreMemos();
};
