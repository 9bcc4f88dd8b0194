// The Tools menu with its Options command, and what the options dialog's pages reach of the
// window: the paragraph pause, the speaking cursor's excluded characters, the pronunciation
// test and the face of the current voice.

#include "reader/MainFormU.h"

#include "language/LQNPLang.h"
#include "language/pmUSentences.h"
#include "reader/options/OptionsUnit.h"
#include "speech/TTS.h"
#include "ui/Menus.h"
#include "ui/ScreenCursor.h"
#include "ui/Timer.h"

#include <QPixmap>

void TfrmMain::CreateMenusOptions()
{
    TMenuItem *items = MainMenu1->Items();
    Tools1 = new TMenuItem;
    Tools1->setObjectName(QStringLiteral("Tools1"));
    Tools1->SetCaption(tr("&Tools"));
    const int at = mnuHelp && mnuHelp->Parent() == items ? items->IndexOf(mnuHelp) : items->Count();
    items->Insert(at, Tools1);
    Options1 = Tools1->Add(QStringLiteral("Options1"), tr("&Options"), {}, lq::handler(this, &TfrmMain::Options1Click));
}

TfrmOptions *TfrmMain::OptionsDialog()
{
    if (!FOptions) {
        FOptions = new TfrmOptions(this, this);
        FOptions->setObjectName(QStringLiteral("frmOptions"));
    }
    return FOptions;
}

void TfrmMain::Options1Click(QObject *)
{
    // Modal: the window goes on reading meanwhile (its notices arrive through the dialog's loop).
    OptionsDialog()->exec();
}

int TfrmMain::ParDelayInterval() const
{
    return TimerParDelay->Interval();
}

void TfrmMain::SetParDelayInterval(int Ms)
{
    TimerParDelay->SetInterval(Ms);
}

void TfrmMain::SetSpeakExcludeChars(const QString &Chars)
{
    if (FSpeakCursor)
        FSpeakCursor->ExcludeChars = Chars;
}

void TfrmMain::SpeakTest(const QString &Text)
{
    lq::SetScreenCursor(crHourGlass);
    try {
        TTS1->SetActive(true);
        // A test spoken into an idle engine ends with an audio stop of its own, which must
        // neither end nor advance a reading: the flag stays until that stop clears it. Spoken
        // beside a reading, it joins the reading's open cycle, whose one stop is the reading's.
        if (!TTS1->CycleOpen())
            FFaceTalking = true;
        TTS1->Speak(Text);
    } catch (...) {
        // No stop will come for a test the engine did not take.
        if (!TTS1->CycleOpen())
            FFaceTalking = false;
    }
    lq::SetScreenCursor(crDefault);
}

void TfrmMain::VoiceFaceChanged(TLQNPVoice *Voice)
{
    if (!Voice || Voice != FVoice)
        return;
    imgFace->setPixmap(QPixmap::fromImage(Voice->GetPicture()));
    imgFace->setToolTip(Voice->GetScreenName());
    // The status bar names the voice too.
    ShowVoiceStatus();
}
