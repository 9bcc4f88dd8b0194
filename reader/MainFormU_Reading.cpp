// The reading loop: hands one utterance at a time to TTS1, marks and centres the word being
// heard, and on each audio stop moves on to the next sentence (at once, or after the paragraph
// pause) until the text or the range is exhausted.

#include "reader/MainFormU.h"
#include "reader/MainFormU_Scroll.h"

#include "language/LQNPLang.h"
#include "speech/TTS.h"
#include "editor/PlusNavigatorU.h"
#include "language/pmUSentences.h"
#include "ui/Application.h"
#include "ui/ScreenCursor.h"
#include "ui/Timer.h"

#include <QColor>

#include <algorithm>
#include <climits>
#include <cstdlib>

void TfrmMain::StartSpeaking(int From, int To)
{
    try {
        TTS1->SetActive(true);
        if (FVoice) {
            try {
                TTS1->SetPitch(FVoice->GetPitch());
            } catch (...) {
                // the engine keeps its previous pitch
            }
            // Fails when the engine could not be activated: nothing of the reading state is set yet.
            TTS1->SetSpeed(unsigned(FVoice->GetSpeed()));
        } else if (!TTS1->Active()) {
            // Without a voice nothing above asks the engine; the inactive engine must still fail here.
            TTS1->SetSpeed(0);
        }
    } catch (...) {
        // A reading that could not start (no sound device) must not leave its button down: a down
        // play button can never start a reading again.
        if (!FSpeaking)
            for (TSpeedButton *b : PlayButtons())
                b->SetDown(false);
        throw;
    }
    // The basic edition keeps the cursors' own exclude characters.
    if (FLanguage && !BasicEdition)
        FSpeakCursor->ExcludeChars = FLanguage->GetExclude();

    const uint32_t c = FDisplay.SpokenWordColor; // 0x00BBGGRR
    PlusMemo1->SetSelBackColor(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    PlusMemo1->SetSelTextColor(PlusMemo1->GetFontColor());
    PlusMemo1->SetOptions(PlusMemo1->GetOptions() | pmoWindowsSelColors);
    PlusMemo1->SetDisplayOnly(true);

    if (From > To)
        std::swap(From, To);
    FRangeEnd = To;
    FSpeakCursor->SetPosition(From);
    FSpeaking = true;

    sbtnVCRPause->setEnabled(true);
    sbtnVCRStop->setEnabled(true);
    for (TSpeedButton *b : PlayButtons())
        b->setEnabled(b->Down());
    FRangeMode = sbtnVCRPlaySelection->Down() || sbtnVCRPastePlay->Down();

    KITTScanner1->SetScanning(true);
    KITTScanner1->SetScanColor(scRed);
    if (TTS1->OutputDest() == odFile) {
        lq::SetScreenCursor(crHourGlass);
        FHourGlass = true;
    }
    FAdvanceOnStop = true;
    FCursorAhead = false;
    // Kept for the late audio stop of a reading stopped before; this reading's end is its own.
    FKeepSelection = false;

    ++FSpeakChain; // a step of a reading before is not this reading's
    JoinFaceTalkingCycle();
    if (FRangeMode) {
        FSpeakStart = From;
        TTS1->Speak(FSpeakCursor->TextOfRange(From, To));
    } else if (SentenceReady()) {
        TTS1->Speak(FSpeakCursor->GetSentenceText());
        FSpeakStart = FSpeakCursor->GetSentenceStart();
    }
}

bool TfrmMain::SentenceReady()
{
    // A sentence over a long text that is still loading may span a million paragraphs that the
    // background formatting has not reached: formatted in steps of their own first, so that the
    // window keeps answering, and read by WMSpeakNext when done.
    constexpr int kStepMs = 20;
    if (FSpeakCursor->FormatAhead(kStepMs))
        return true;
    lq::PostMessage(this, WM_SPEAK_NEXT, ++FSpeakChain);
    return false;
}

void TfrmMain::TTSold1WordPositionEvent(QObject *, quint64, int Offset)
{
    // A reading of the selection shows no word marking.
    if (!FSpeaking || sbtnVCRPlaySelection->Down())
        return;
    int p = 0, n = 0;
    FSpeakCursor->MapSpokenOffset(Offset, p, n);
    p += FSpeakStart;
    if (PlusMemo1->GetSelStart() != p)
        PlusMemo1->SetSelStart(p);
    PlusMemo1->SetSelLength(n);
    CenterSpokenWord();
}

void TfrmMain::CenterSpokenWord()
{
    const int selStart = PlusMemo1->GetSelStart();
    const int selEnd = selStart + PlusMemo1->GetSelLength();
    const int firstLine = PlusMemo1->GetDisplayLine(selStart);
    const int lastLine = PlusMemo1->GetDisplayLine(selEnd);
    const int m = (firstLine + lastLine) / 2;
    const int lineHeight = PlusMemo1->LineHeight();
    const int clientHeight = PlusMemo1->ClientHeight();
    const qint64 target = std::max<qint64>(0, qint64(m) * lineHeight - clientHeight / 2);
    // The limit of what is laid out so far: a long text is still loading or being laid out, and
    // the mark must not wait for that. The scroll goes on when the range grows (see FScrollWanted).
    const qint64 limit = std::max(0, PlusMemo1->GetScrollLimit());
    FScrollWanted = target > limit ? int(std::min<qint64>(target, INT_MAX)) : -1;
    // A word outside the view would be seen only once the slide reaches it, up to half a second
    // after it is heard: the view first jumps to show it at its nearer edge, and slides on from there.
    const qint64 origin = PlusMemo1->GetTopOrigin();
    const qint64 top = qint64(firstLine) * lineHeight;
    const qint64 bottom = (qint64(lastLine) + 1) * lineHeight;
    qint64 edge = -1;
    if (top < origin)
        edge = top;
    else if (bottom > origin + clientHeight)
        edge = std::min(top, bottom - clientHeight);
    if (edge >= 0 && (edge = std::clamp<qint64>(edge, 0, limit)) != origin) {
        FScroll->Stop();
        PlusMemo1->SetTopOrigin(int(std::min<qint64>(edge, INT_MAX)));
    }
    SmoothScrollMemo(PlusMemo1, int(std::min(target, limit)));
}

void TfrmMain::SmoothScrollMemo(TPlusMemoU *, int Target)
{
    FScroll->ScrollTo(Target);
}

void TfrmMain::TTS1AudioStartEvent(QObject *, quint64)
{
    FCursorAhead = false;
}

void TfrmMain::TTS1AudioStopEvent(QObject *, quint64)
{
    FAudioStopSeen = true;
    if (sbtnVCRPause->Down()) {
        FStopWhilePaused = true;
        return;
    }
    if (FFaceTalking) {
        FFaceTalking = false;
        return;
    }
    const int q = FSpeakCursor->Stop.GetParNumber();
    // After Forward or Back the cursor's sentence is read when it begins before the range end
    // (also the last sentence, which ends there).
    const bool cont = FSpeaking && !FRangeMode && !Application().Terminated()
                      && (FAdvanceOnStop ? FSpeakCursor->NextSentence() : FSpeakCursor->GetSentenceStart() < FRangeEnd);
    if (!cont) {
        EndOfReading();
        return;
    }
    TTS1->SetActive(true);
    if (q < FSpeakCursor->Start.GetParNumber())
        TimerParDelay->SetEnabled(true);
    else
        lq::PostMessage(this, WM_SPEAK_NEXT);
    FSpeakStart = FSpeakCursor->GetSentenceStart();
    FCursorAhead = FAdvanceOnStop;
    FAdvanceOnStop = true;
}

void TfrmMain::EndOfReading()
{
    for (TSpeedButton *b : PlayButtons())
        b->SetDown(false);
    sbtnVCRPause->SetDown(false);
    SetIdleButtons();

    KITTScanner1->SetScanning(false);
    KITTScanner1->SetScanColor(scGreen);
    if (FHourGlass) {
        lq::SetScreenCursor(crDefault);
        FHourGlass = false;
    }

    FSpeaking = false;
    FCursorAhead = false;
    PlusMemo1->SetOptions(PlusMemo1->GetOptions() & ~TPlusMemoOptions(pmoWindowsSelColors));
    PlusMemo1->SetDisplayOnly(false);
    if (!FKeepSelection)
        PlusMemo1->SetSelLength(0);
    FKeepSelection = false;
    CaretMoveUpdate();

    const uint8_t action = FActionCode;
    FActionCode = 0;
    if (action == 1) {
        PlusMemo1->SetModified(false);
        close();
    } else if (action == 2) {
        Application().Minimize();
    }
}

void TfrmMain::WMSpeakNext(TMessage &Msg)
{
    if (Msg.WParam != 0 && Msg.WParam != FSpeakChain)
        return; // a formatting step that a later request replaced
    if (Msg.WParam == 0)
        ++FSpeakChain;
    // A Stop that came after this message was posted: the window is idle, nothing more is read.
    if (!FSpeaking)
        return;
    if (!SentenceReady())
        return;
    // A Forward or Back that moved the cursor after this message was posted: the utterance is
    // the cursor's sentence, so its marks and its end are measured from there.
    const QString text = FSpeakCursor->GetSentenceText();
    FSpeakStart = FSpeakCursor->GetSentenceStart();
    FAdvanceOnStop = true;
    JoinFaceTalkingCycle();
    TTS1->Speak(text);
}

void TfrmMain::JoinFaceTalkingCycle()
{
    // Spoken into the open cycle of a pronunciation test, the reading makes that cycle's one
    // audio stop its own.
    if (FFaceTalking && TTS1->CycleOpen())
        FFaceTalking = false;
}

void TfrmMain::TimerParDelayTimer(QObject *)
{
    if (FSpeaking && !Application().Terminated())
        lq::PostMessage(this, WM_SPEAK_NEXT);
    TimerParDelay->SetEnabled(false);
}
