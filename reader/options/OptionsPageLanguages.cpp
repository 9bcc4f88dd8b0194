/*
 * Runs the Languages page. On the first activation, PageShow lists every voice language that has
 * at least one installed voice, and the FLanguagesFilled flag keeps that list for later
 * activations. The download button opens the language page under the maker's site address in the
 * browser.
 */
#include "reader/options/OptionsPageLanguages.h"

#include "language/LQNPLang.h"
#include "shell/DesktopService.h"
#include "ui/Guard.h"
#include "ui_OptionsPageLanguages.h"

#include <QEvent>
#include <QStyle>

TOptionsPageLanguages::TOptionsPageLanguages(TfrmMain *Main, QWidget *Parent)
    : TOptionsPage(Main, Parent), ui(new Ui::TOptionsPageLanguages)
{
    ui->setupUi(this);
    ui->imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    lq::connect(ui->btnDownload, &QPushButton::clicked, this, [this] { btnDownloadClick(); });
}

TOptionsPageLanguages::~TOptionsPageLanguages()
{
    delete ui;
}

void TOptionsPageLanguages::PageShow(bool)
{
    if (FLanguagesFilled)
        return;
    // Gathered first: a failure (the engine's voices cannot be listed) leaves the list empty, to
    // be filled at the next showing.
    QStringList names;
    if (TLQNPLanguageList *languages = GetLanguages()) {
        for (int i = 0; i < languages->Count(); ++i) {
            TLQNPLanguage *language = languages->Objects[i];
            // The language is loaded before its voice count is read.
            language->Load();
            for (int v = 0; v < language->Count(); ++v) {
                TLQNPVoice *voice = language->GetVoice(v);
                if (voice && voice->IsInstalled()) {
                    names << language->Name;
                    // One installed voice is enough to list the language, so the scan stops there
                    // and each language appears at most once.
                    break;
                }
            }
        }
    }
    ui->lbLangVoices->addItems(names);
    FLanguagesFilled = true;
}

QString TOptionsPageLanguages::DownloadAddress()
{
    // A slash is added only when the site address lacks one, so "languages" always follows exactly
    // one slash.
    QString address = LqShell::MakerSiteAddress();
    if (!address.endsWith(u'/'))
        address += u'/';
    return address + QStringLiteral("languages");
}

void TOptionsPageLanguages::btnDownloadClick()
{
    // Shown in the browser only: nothing is downloaded or run by the reader.
    lq::DesktopService().OpenUrl(QUrl(DownloadAddress()));
}

void TOptionsPageLanguages::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TOptionsPage::changeEvent(e);
}
