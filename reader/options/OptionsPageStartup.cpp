#include "reader/options/OptionsPageStartup.h"

#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "shell/Registry.h"
#include "ui/Guard.h"
#include "ui_OptionsPageStartup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QStyle>

TOptionsPageStartup::TOptionsPageStartup(TfrmMain *Main, QWidget *Parent)
    : TOptionsPage(Main, Parent), ui(new Ui::TOptionsPageStartup)
{
    ui->setupUi(this);
    ui->imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    FStates = new QButtonGroup(this);
    FStates->addButton(ui->rbStartLastPosition, 0);
    FStates->addButton(ui->rbStartMinimized, 1);
    FStates->addButton(ui->rbStartCentered, 2);
    // clicked, not toggled: only the user's click changes the entry, never the page's loading.
    lq::connect(ui->cbAutoRun, &QCheckBox::clicked, this, [this](bool Checked) { cbAutoRunClick(Checked); });
}

TOptionsPageStartup::~TOptionsPageStartup()
{
    delete ui;
}

void TOptionsPageStartup::PageShow(bool ShownBefore)
{
    if (ShownBefore)
        return;
    if (QAbstractButton *state = FStates->button(FMain->StartupState())) {
        state->setChecked(true);
    } else {
        // A stored state out of range shows no choice.
        FStates->setExclusive(false);
        for (QAbstractButton *b : FStates->buttons())
            b->setChecked(false);
        FStates->setExclusive(true);
    }
    ui->cbAutoRun->setChecked(AutostartEnabled());
}

void TOptionsPageStartup::Apply()
{
    if (FStates->checkedId() >= 0)
        FMain->SetStartupState(FStates->checkedId());
}

void TOptionsPageStartup::cbAutoRunClick(bool Checked)
{
    // At once, not on OK; a failure is reported and the box keeps the user's choice.
    SetAutostart(Checked, ReaderServices().ProgramFile());
}

void TOptionsPageStartup::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TOptionsPage::changeEvent(e);
}
