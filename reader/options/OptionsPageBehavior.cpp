/*
 * Runs the Appearance > Behavior page. PageShow copies the minimize target, stay-on-top,
 * drop-reading and unhide-delay settings from the main window into the controls. Apply writes them
 * back. The delay slider counts quarter seconds, and two static helpers convert between
 * milliseconds, slider positions and label text.
 */
#include "reader/options/OptionsPageBehavior.h"

#include "reader/MainFormU.h"
#include "ui/Guard.h"
#include "ui_OptionsPageBehavior.h"

#include <QEvent>
#include <QLocale>
#include <QStyle>
#include <cmath>

TOptionsPageBehavior::TOptionsPageBehavior(TfrmMain *Main, QWidget *Parent)
    : TOptionsPage(Main, Parent), ui(new Ui::TOptionsPageBehavior)
{
    ui->setupUi(this);
    ui->imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    // The label is filled once here because valueChanged only fires when the value changes, so a
    // slider left at its starting value would otherwise leave the label blank.
    ui->lblUnhideDelay->setText(DelayText(ui->tbAppBarDelay->value()));
    lq::connect(ui->tbAppBarDelay, &QSlider::valueChanged, this,
                [this](int Position) { ui->lblUnhideDelay->setText(DelayText(Position)); });
    // The basic edition offers neither stay-on-top nor a docking command whose bar would unhide
    // (nor the tip, which tells of the unhide delay).
    if constexpr (BasicEdition)
        for (QWidget *w : std::initializer_list<QWidget *>{ui->cbStayOnTop, ui->panUnhideDelay, ui->imgTip, ui->lblTip})
            w->hide();
}

TOptionsPageBehavior::~TOptionsPageBehavior()
{
    delete ui;
}

// For example, 1001 ms gives 4.004, which rounds to 4. 375 ms gives 1.5, which rounds to 2; 125 ms
// gives 0.5, which rounds to 0.
int TOptionsPageBehavior::DelayPosition(int IntervalMs)
{
    // nearbyint rounds in the default mode, to nearest with halves to the even neighbour.
    return int(std::nearbyint(IntervalMs / 250.0));
}

QString TOptionsPageBehavior::DelayText(int Position)
{
    // For example, position 6 gives 1.5 seconds, shown as "1.5s" (or "1,5s" where the locale uses
    // a comma).
    return QLocale().toString(Position / 4.0) + u's';
}

void TOptionsPageBehavior::PageShow(bool)
{
    (FMain->MinimizeToTray() ? ui->rbMinimizeTray : ui->rbMinimizeTaskbar)->setChecked(true);
    ui->cbStayOnTop->setChecked(FMain->StayOnTop());
    ui->tbAppBarDelay->setValue(DelayPosition(FMain->UnhideDelay()));
    ui->cbReadDropText->setChecked(FMain->ReadDropText());
}

void TOptionsPageBehavior::Apply()
{
    FMain->SetStayOnTop(ui->cbStayOnTop->isChecked());
    FMain->SetMinimizeToTray(ui->rbMinimizeTray->isChecked());
    FMain->SetReadDropText(ui->cbReadDropText->isChecked());
    // For example, position 4 is stored as 1001 ms, and DelayPosition turns 1001 back into 4 on
    // the next load.
    FMain->SetUnhideDelay(ui->tbAppBarDelay->value() * 250 + 1);
}

void TOptionsPageBehavior::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TOptionsPage::changeEvent(e);
}
