#pragma once
// The auto-hide notice: shown when the user turns the docked bar's auto-hide on, it tells how to
// bring the hidden bar back, and its check box turns the notice off for good. Made for each
// showing. Only its button and its close box close it: Escape and Enter do nothing here.

#include "ui_AutoHideUnit.h"

#include <QDialog>

class TfrmAutoHide : public QDialog, public Ui::TfrmAutoHide {
    Q_OBJECT
public:
    explicit TfrmAutoHide(QWidget *Owner);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void SetNoticeText();
};
