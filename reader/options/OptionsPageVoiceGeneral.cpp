#include "reader/options/OptionsPageVoiceGeneral.h"

#include "language/LQNPLang.h"
#include "reader/MainFormU.h"
#include "reader/siLang.h"
#include "text/LqIniFile.h"
#include "ui/Guard.h"
#include "ui/MessageService.h"

#include <QStyle>

#include <algorithm>

TOptionsPageVoiceGeneral::TOptionsPageVoiceGeneral(TfrmMain *Main, QWidget *Parent) : TOptionsPage(Main, Parent)
{
    setupUi(this);
    imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    siLangRTSE1 = new TsiLang(
        this, "TOptionsPageVoiceGeneral",
        {{"ExcludeNotSaved", QT_TRANSLATE_NOOP("TOptionsPageVoiceGeneral",
                                               "The excluded characters could not be saved in the language file; "
                                               "the reader uses them until it ends.\n\n%1")}});
    connect(tbParDelay, &QSlider::valueChanged, this, lq::guard([this] { tbParDelayChange(); }));
    // The field shows the current language's characters from the start. The basic edition keeps
    // the reading's own excluded characters: no field, and the settings below take its place
    // (nor the tip, which tells of the excluded characters).
    if constexpr (BasicEdition) {
        for (QWidget *w : std::initializer_list<QWidget *>{lblOptionsExcludeCharacters, edtOptionsExcludeCharacters, imgTip, lblTip})
            w->hide();
    } else if (TLQNPLanguage *language = FMain->Language()) {
        edtOptionsExcludeCharacters->setText(language->GetExclude());
    }
}

void TOptionsPageVoiceGeneral::DialogShow()
{
    FParDelayChanged = false;
}

void TOptionsPageVoiceGeneral::PageShow(bool)
{
    TLQNPLanguage *language = FMain->Language();
    // Set by code, the field counts as unedited.
    if constexpr (!BasicEdition)
        edtOptionsExcludeCharacters->setText(language ? language->GetExclude() : QString());
    FLoadingParDelay = true;
    tbParDelay->setValue(ParDelayPosition(FMain->ParDelayInterval()));
    FLoadingParDelay = false;
}

void TOptionsPageVoiceGeneral::tbParDelayChange()
{
    if (!FLoadingParDelay)
        FParDelayChanged = true;
}

int TOptionsPageVoiceGeneral::ParDelayPosition(int IntervalMs)
{
    // Max - round(I / 3000 x Max): I / 250 rounded to the nearest whole number, halves to the
    // even neighbour. The track bar holds a position beyond its ends at the end.
    const qint64 i = std::max(IntervalMs, 0);
    qint64 steps = i / 250;
    const qint64 rest = i % 250;
    if (rest > 125 || (rest == 125 && steps % 2 != 0))
        ++steps;
    return int(std::clamp<qint64>(ParDelayMax - steps, 0, ParDelayMax));
}

int TOptionsPageVoiceGeneral::ParDelayInterval(int Position)
{
    const int ms = (ParDelayMax - std::clamp(Position, 0, ParDelayMax)) * 3000 / ParDelayMax;
    return ms == 0 ? 1 : ms;
}

void TOptionsPageVoiceGeneral::Apply()
{
    if (FParDelayChanged)
        FMain->SetParDelayInterval(ParDelayInterval(tbParDelay->value()));
    if (edtOptionsExcludeCharacters->isModified()) {
        const QString chars = edtOptionsExcludeCharacters->text();
        FMain->SetSpeakExcludeChars(chars);
        edtOptionsExcludeCharacters->setModified(false);
        if (TLQNPLanguage *language = FMain->Language()) {
            language->SetExclude(chars);
            try {
                language->Save();
            } catch (const EIniFileError &e) {
                // The old file stays whole; the user learns that the change lasts this run only.
                lq::MessageDlg(siLangRTSE1->GetText(QStringLiteral("ExcludeNotSaved")).arg(e.Message),
                               mtError, mbOK, this);
            }
        }
    }
}

void TOptionsPageVoiceGeneral::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        lq::guarded([&] { retranslateUi(this); });
    TOptionsPage::changeEvent(e);
}
