/*
 * Builds the Vision page, loads its large-buttons box the first time it is shown and writes that
 * box back on OK, and passes the low-vision preset to the Appearance page found among the same
 * parent widget's direct children.
 */
#include "reader/options/OptionsPageVision.h"

#include "reader/MainFormU.h"
#include "reader/options/OptionsPageAppearance.h"
#include "ui/Guard.h"
#include "ui_OptionsPageVision.h"

#include <QEvent>
#include <QStyle>

TOptionsPageVision::TOptionsPageVision(TfrmMain *Main, QWidget *Parent)
    : TOptionsPage(Main, Parent), ui(new Ui::TOptionsPageVision)
{
    ui->setupUi(this);
    ui->imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    lq::connect(ui->btnLowVision, &QPushButton::clicked, this, [this] { btnLowVisionClick(); });
    // The basic edition has no large buttons (nor the tip, which tells of them).
    if constexpr (BasicEdition)
        for (QWidget *w : std::initializer_list<QWidget *>{ui->cbLargeButtons, ui->imgTip, ui->lblTip})
            w->hide();
}

TOptionsPageVision::~TOptionsPageVision()
{
    delete ui;
}

void TOptionsPageVision::PageShow(bool)
{
    // The flag outlives showings, so ShownBefore is not needed: a later showing leaves the box as
    // the user left it.
    if (!FVisionLoaded) {
        ui->cbLargeButtons->setChecked(FMain->LargeButtons());
        FVisionLoaded = true;
    }
}

void TOptionsPageVision::Apply()
{
    // Before the first load the box does not hold the reader's state, and applying it could
    // overwrite that state.
    if (FVisionLoaded)
        FMain->SetLargeButtons(ui->cbLargeButtons->isChecked());
}

TOptionsPageAppearance *TOptionsPageVision::AppearancePage() const
{
    if (!parentWidget())
        return nullptr;
    // Only direct children are searched, under any object name; with none found the button does
    // nothing.
    return parentWidget()->findChild<TOptionsPageAppearance *>(QString(), Qt::FindDirectChildrenOnly);
}

void TOptionsPageVision::btnLowVisionClick()
{
    if (TOptionsPageAppearance *appearance = AppearancePage())
        appearance->SetLowVisionColors();
}

void TOptionsPageVision::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TOptionsPage::changeEvent(e);
}
