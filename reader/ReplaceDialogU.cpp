#include "ReplaceDialogU.h"

#include "ui/Guard.h"
#include "ui_ReplaceDialogU.h"

#include <QEvent>

TReplaceDialog::TReplaceDialog(QWidget *parent) : TFindReplaceDialog(parent), ui(new Ui::TReplaceDialog)
{
    ui->setupUi(this);
    Bind(ui->edtFindText, ui->edtReplaceText, ui->chkWholeWord, ui->chkMatchCase, nullptr, ui->btnFindNext,
         ui->btnReplace, ui->btnReplaceAll, ui->btnCancel);
    setFixedSize(sizeHint());
}

TReplaceDialog::~TReplaceDialog() { delete ui; }

void TReplaceDialog::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        lq::guarded([&] { ui->retranslateUi(this); });
    TFindReplaceDialog::changeEvent(e);
}
