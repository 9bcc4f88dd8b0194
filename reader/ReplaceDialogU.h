#pragma once
// The replace dialog (see FindDialogU.h): find text, replace text, whole word and match case;
// Find Next searches downward.

#include "reader/FindDialogU.h"

class TReplaceDialog : public TFindReplaceDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget *parent);
    ~TReplaceDialog() override;

protected:
    void changeEvent(QEvent *e) override;

private:
    Ui::TReplaceDialog *ui;
};
