// The transport commands: the play buttons and their menu entries, Pause and Resume, Stop,
// Forward and Back, the upkeep of the buttons as the caret moves, the speed slider and its label,
// and the Controls menu's enabled states.

#include "reader/MainFormU.h"
#include "reader/MainFormU_Scroll.h"

#include "language/LQNPLang.h"
#include "speech/TTS.h"
#include "language/pmUSentences.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/TickCount.h"
#include "ui/Timer.h"

#include <algorithm>
#include <cstdlib>

std::array<TSpeedButton *, 4> TfrmMain::PlayButtons() const
{
    return {sbtnVCRPlay, sbtnVCRPlayBegin, sbtnVCRPlaySelection, sbtnVCRPastePlay};
}

bool TfrmMain::PlayButtonDown() const
{
    const auto buttons = PlayButtons();
    return std::any_of(buttons.begin(), buttons.end(), [](TSpeedButton *b) { return b->Down(); });
}

bool TfrmMain::SelectionPlayable() const
{
    return std::abs(PlusMemo1->GetSelLength()) > 2;
}

void TfrmMain::SetIdleButtons()
{
    for (TSpeedButton *b : PlayButtons())
        b->setEnabled(b != sbtnVCRPlaySelection || SelectionPlayable());
    sbtnVCRStop->setEnabled(false);
    sbtnVCRPause->setEnabled(false);
}

namespace {

bool IsBlankChar(QChar c)
{
    switch (c.unicode()) {
    case 9:
    case 10:
    case 13:
    case 32:
    case 34:
    case 39:
    case 44:
    case 46:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TfrmMain::IsBlankSentence(const QString &Text)
{
    return std::all_of(Text.begin(), Text.end(), IsBlankChar);
}

void TfrmMain::btnPlayClick(QObject *Sender)
{
    auto *button = dynamic_cast<TSpeedButton *>(Sender);
    if (!button)
        return;
    if (!button->Down()) {
        // The click toggled a down button up: a running reading's button stays down.
        button->SetDown(true);
        return;
    }
    if (button == sbtnVCRPlaySelection) {
        const int caret = PlusMemo1->GetSelStart();
        StartSpeaking(caret, caret + PlusMemo1->GetSelLength());
    } else if (button == sbtnVCRPlayBegin || (BasicEdition && button == sbtnVCRPlay)) {
        // The basic edition's Play always reads from the top.
        StartSpeaking(0, PlusMemo1->GetTextLen());
    } else if (button == sbtnVCRPastePlay) {
        FOwnClipboardCopy = false;
        lq::PostMessage(this, WM_PASTE_AND_PLAY);
    } else {
        FNavCursor->SetPosition(PlusMemo1->GetSelStart());
        // Whether the sentence's spoken text is blank, answered at its first spoken character
        // that is not: a sentence of megabytes is built once, for the engine.
        auto blank = [this] {
            const int start = FNavCursor->GetSentenceStart(); // locates the sentence
            return FNavCursor->SpokenTextAll(start, FNavCursor->Stop.GetPos(), IsBlankChar);
        };
        if (blank() && !FNavCursor->NextSentence()) {
            // A blank last sentence: read from the nearest earlier sentence that is not blank.
            while (FNavCursor->PreviousSentence() && blank()) {
            }
            PlusMemo1->SetSelStart(FNavCursor->GetSentenceStart());
        }
        StartSpeaking(PlusMemo1->GetSelStart(), PlusMemo1->GetTextLen());
    }
}

void TfrmMain::mnuTKPlayClick(QObject *)
{
    sbtnVCRPlay->SetDown(true);
    btnPlayClick(sbtnVCRPlay);
}

void TfrmMain::Playfrombeginning1Click(QObject *)
{
    sbtnVCRPlayBegin->SetDown(true);
    btnPlayClick(sbtnVCRPlayBegin);
}

void TfrmMain::mainPlaySelectionClick(QObject *)
{
    sbtnVCRPlaySelection->SetDown(true);
    btnPlayClick(sbtnVCRPlaySelection);
}

void TfrmMain::btnPauseResumeClick(QObject *)
{
    const bool pausing = sbtnVCRPause->Down();
    if (pausing)
        FStopWhilePaused = false;
    TTS1->SetAudioPaused(pausing);
    KITTScanner1->SetScanning(!pausing);
    // Resuming lets the paused utterance play on; its own audio stop continues the reading. Only
    // an audio stop that arrived during the pause (and so was held back) is handled now.
    if (!pausing && FSpeaking && FStopWhilePaused) {
        FStopWhilePaused = false;
        TTS1AudioStopEvent(sbtnVCRPause, 0);
    }
}

void TfrmMain::mnuTKPauseClick(QObject *)
{
    sbtnVCRPause->SetDown(!sbtnVCRPause->Down());
    btnPauseResumeClick(sbtnVCRPause);
}

void TfrmMain::btnResetClick(QObject *Sender)
{
    // Only an engine with something queued answers the reset with an audio stop. With nothing
    // playing (the paragraph pause, or the next sentence posted but not yet handed over) there
    // is nothing to wait for.
    const bool playing = TTS1->Active() && TTS1->CycleOpen();
    FSpeaking = false;
    if (TTS1->Active())
        TTS1->AudioReset();
    TimerParDelay->SetEnabled(false);
    const quint32 t0 = lq::GetTickCount();
    FAudioStopSeen = false;
    if (sbtnVCRPause->Down()) {
        sbtnVCRPause->SetDown(false);
        TTS1AudioStopEvent(sbtnVCRPause, 0);
    } else if (playing) {
        const int left = int(5000 - std::min<quint32>(5000, lq::TicksSince(t0)));
        lq::PumpMessages(left, [this] { return PlayButtonDown(); });
    }
    if (!FAudioStopSeen)
        TTS1AudioStopEvent(Sender, 0);
}

void TfrmMain::SkipSentence(QObject *Sender, bool Forward)
{
    if (!FSpeaking)
        FSpeakCursor->SetPosition(PlusMemo1->GetSelStart());
    bool moved;
    if (FSpeaking && FCursorAhead) {
        // The audio stop already moved the cursor past the sentence heard last (the paragraph
        // pause, or the next sentence not yet begun): skip from the sentence heard.
        if (Forward) {
            moved = true;
        } else {
            const int ahead = FSpeakCursor->GetSentenceStart();
            moved = FSpeakCursor->PreviousSentence() && FSpeakCursor->PreviousSentence();
            if (!moved)
                FSpeakCursor->SetPosition(ahead);
        }
    } else {
        moved = Forward ? FSpeakCursor->NextSentence() : FSpeakCursor->PreviousSentence();
    }
    if (!moved)
        return;
    FCursorAhead = false;
    if (FSpeaking && !sbtnVCRPause->Down()) {
        FAdvanceOnStop = false;
        if (TimerParDelay->Running()) {
            // In the paragraph pause nothing is playing, so no audio stop would come: go on at the
            // cursor's sentence at once.
            TimerParDelay->SetEnabled(false);
            TTS1AudioStopEvent(Sender, 0);
        } else {
            TTS1->AudioReset();
            TimerParDelay->SetEnabled(false);
        }
        return;
    }
    if (sbtnVCRPause->Down()) {
        const bool lateStop = TTS1->Active() && TTS1->CycleOpen();
        btnResetClick(Sender);
        // The engine's late audio stop (if anything was queued) must not collapse the selection
        // made next.
        FKeepSelection = lateStop;
    }
    const int start = FSpeakCursor->GetSentenceStart();
    const int end = FSpeakCursor->GetSentenceEnd();
    PlusMemo1->SetSelStart(start);
    PlusMemo1->SetSelLength(end - start);
    CenterSpokenWord();
    PlusMemo1SelMove(PlusMemo1);
}

void TfrmMain::btnFastForwardClick(QObject *Sender)
{
    SkipSentence(Sender, true);
}

void TfrmMain::btnFastBackwardClick(QObject *Sender)
{
    SkipSentence(Sender, false);
}

void TfrmMain::PlusMemo1SelMove(QObject *)
{
    if (!FCreated || !FNavCursor)
        return;
    const int caret = PlusMemo1->GetSelStart();
    FNavCursor->SetPosition(caret);
    sbtnVCRFastForward->setEnabled(FNavCursor->NextSentence());
    FNavCursor->SetPosition(caret);
    sbtnVCRFastBackward->setEnabled(FNavCursor->PreviousSentence());
    if (!FSpeaking)
        sbtnVCRPlaySelection->setEnabled(SelectionPlayable());
}

void TfrmMain::WMUpdateControls(TMessage &Msg)
{
    if (Msg.LParam == lq::toLParam(PlusMemo1))
        PlusMemo1SelMove(PlusMemo1);
}

void TfrmMain::PlusMemo1MouseDown(QObject *Sender)
{
    if (FSpeaking)
        btnResetClick(Sender);
}

void TfrmMain::PlusMemo1MouseUp(QObject *)
{
    // Posted, so that the update sees the caret after the editor has handled the mouse.
    lq::PostMessage(this, WM_UPDATE_CONTROLS, 0, lq::toLParam(PlusMemo1));
}

void TfrmMain::sclSpeedChange(QObject *, int)
{
    if (!FVoice)
        return;
    FVoice->SetSpeedPosition(sclSpeed->Position());
    if (FSpeaking)
        TTS1->SetSpeed(unsigned(FVoice->GetSpeed()));
}

void TfrmMain::lblSpeedClick(QObject *)
{
    if (!FVoice)
        return;
    FVoice->SetSpeed(FVoice->GetDefSpeed());
    sclSpeed->SetPosition(FVoice->GetSpeedPosition());
    sclSpeedChange(sclSpeed, sclSpeed->Position());
}

void TfrmMain::Controls1Click(QObject *)
{
    mainPlay->SetEnabled(sbtnVCRPlay->isEnabled() && !sbtnVCRPlay->Down());
    mainPause->SetEnabled(sbtnVCRPause->isEnabled());
    mainStop->SetEnabled(sbtnVCRStop->isEnabled());
    mainPasteandPlay->SetEnabled(sbtnVCRPastePlay->isEnabled() && !sbtnVCRPastePlay->Down());
    mainPlayfrombeginning->SetEnabled(sbtnVCRPlayBegin->isEnabled() && !sbtnVCRPlayBegin->Down());
    mainPlaySelection->SetEnabled(sbtnVCRPlaySelection->isEnabled() && !sbtnVCRPlaySelection->Down());
}
