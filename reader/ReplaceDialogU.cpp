/*
 * Builds the replace dialog from its designer form, hands the find and replace controls to
 * TFindReplaceDialog's Bind, and retranslates its texts whenever the language changes.
 */
#include "reader/ReplaceDialogU.h"

#include "ui/Guard.h"
#include "ui_ReplaceDialogU.h"

#include <QEvent>
#include <QLayout>

TReplaceDialog::TReplaceDialog(QWidget *parent) : TFindReplaceDialog(parent), ui(new Ui::TReplaceDialog)
{
    ui->setupUi(this);
    Bind(ui->edtFindText, ui->edtReplaceText, ui->chkWholeWord, ui->chkMatchCase, nullptr, ui->btnFindNext,
         ui->btnReplace, ui->btnReplaceAll, ui->btnCancel);
    // Its size follows its texts, also after a switch of language.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TReplaceDialog::~TReplaceDialog() { delete ui; }

void TReplaceDialog::changeEvent(QEvent *e)
{
    // Retranslation runs under lq::guarded, and the base class still receives every change event.
    if (e->type() == QEvent::LanguageChange)
        lq::guarded([&] { ui->retranslateUi(this); });
    TFindReplaceDialog::changeEvent(e);
}
