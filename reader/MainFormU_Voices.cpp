// Voice selection, the faces with their click phrases, and the dictionary words marked in the
// editor as keywords (their contexts tell the speaking cursor which pronunciation to use).

#include "reader/MainFormU.h"

#include "language/LQNPLang.h"
#include "editor/PlusMemoU.h"
#include "editor/PlusPronunciationKeywords.h"
#include "speech/TTS.h"
#include "language/pmUSentences.h"
#include "reader/siLang.h"
#include "ui/Application.h"
#include "ui/ScreenCursor.h"

#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// The failure of a position outside its list, as the list class reports it.
[[noreturn]] void listIndexError(int index)
{
    throw std::out_of_range(
        QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
}

TLQNPLanguage *languageAt(int index)
{
    TLQNPLanguageList *list = GetLanguages();
    if (!list || index < 0 || index >= list->Count())
        return nullptr;
    return list->Objects[size_t(index)];
}

int languageCount()
{
    TLQNPLanguageList *list = GetLanguages();
    return list ? list->Count() : 0;
}

} // namespace

class EVoiceNotInstalled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void TfrmMain::SetVoiceStatus(bool Error)
{
    FVoiceStatusError = Error;
    ShowVoiceStatus();
}

void TfrmMain::ShowVoiceStatus()
{
    QString text;
    if (FVoiceStatusError)
        text = siLang1->GetText(QStringLiteral("VoiceError"));
    else if (FLanguage && FVoice)
        text = FLanguage->Name + QStringLiteral(" - ") + FVoice->GetScreenName();
    StatusPanel(1)->SetText(text);
}

void TfrmMain::ApplyVoice(bool RaiseErrors)
{
    lq::SetScreenCursor(crHourGlass);
    struct CursorBack {
        ~CursorBack() { lq::SetScreenCursor(crDefault); }
    } cursorBack;

    // A reading in progress stops now and goes on with the new voice afterwards, in the mode of
    // the play button that was down.
    const bool wasSpeaking = FSpeaking;
    TSpeedButton *noted = nullptr;
    // Where the reading goes on: the caret, or, for a selection whose caret stands at its end,
    // the selection's start (the end of the stopped reading collapses the selection).
    const int restartFrom = std::min(PlusMemo1->GetSelStart(), PlusMemo1->GetSelStart() + PlusMemo1->GetSelLength());
    if (FSpeaking) {
        for (TSpeedButton *b : PlayButtons())
            if (b->Down())
                noted = b;
        btnResetClick(sbtnVCRStop);
    }
    lq::PumpMessages(-1, [this] { return sbtnVCRPause->isEnabled(); });

    TLQNPLanguage *L = languageAt(FLanguageVoiceIndex);
    if (!L)
        listIndexError(FLanguageVoiceIndex);
    // The basic edition refuses some voices before anything of them becomes current.
    if (RefuseVoice(L, RaiseErrors)) {
        if (wasSpeaking && FVoice) {
            if (noted)
                noted->SetDown(true);
            StartSpeaking(restartFrom, FRangeEnd);
        }
        return;
    }
    if (L != FLanguage) {
        FLanguage = L;
        RebuildPronunciationKeywords();
    }
    TLQNPVoice *v = FLanguage->GetVoice(FVoiceIndex);
    if (!v)
        listIndexError(FVoiceIndex);
    FVoice = v;

    TTS1->SetActive(false);
    try {
        if (!FVoice->IsInstalled())
            throw EVoiceNotInstalled(siLang1->GetText(QStringLiteral("VoiceNotInstalled")).toStdString());
        TTS1->SetModeID(FVoice->GetModeID());
        SetVoiceStatus(false);
    } catch (...) {
        if (RaiseErrors)
            throw;
        SetVoiceStatus(true);
        Application().HandleException(std::current_exception());
    }

    sclSpeed->SetPosition(FVoice->GetSpeedPosition());
    imgFace->setPixmap(QPixmap::fromImage(FVoice->GetPicture()));
    for (TpmuSentences *c : {FSpeakCursor, FNavCursor}) {
        if (!c)
            continue;
        // The basic edition keeps the cursors' own exclude characters.
        if (!BasicEdition)
            c->ExcludeChars = FLanguage->GetExclude();
        c->Dictionary = FLanguage->GetDictionary();
    }
    imFlag->clear();
    imFlag16->clear();
    const int flag = FLanguage->GetFlagIndex();
    if (MultipleLanguagesInstalled() && flag >= 0) {
        imFlag->setPixmap(FlagPicture(flag, 32));
        imFlag16->setPixmap(FlagPicture(flag, 16));
    }
    const bool att = FVoice->IsATTVoice();
    lblVoiceLine1->setVisible(att);
    lblVoiceLine2->setVisible(att);
    lq::SetScreenCursor(crDefault);

    if (wasSpeaking) {
        if (noted)
            noted->SetDown(true);
        StartSpeaking(restartFrom, FRangeEnd);
    }
}

// Steps from the current voice to the next (Forward) or previous installed voice, across
// languages, passing over languages without voices. The walk ends at an installed voice, back
// at its start, or after one full round of every position, so that it ends also when the start
// lies outside the lists or no language has any voice.
void TfrmMain::StepVoice(bool Forward)
{
    if (FFaceTalking)
        return;
    const int n = languageCount();
    int lang = FLanguageVoiceIndex;
    int voice = FVoiceIndex;
    TLQNPLanguage *L = FLanguage;
    bool checkStart = false;
    if (!L && BasicEdition && languageAt(lang)) {
        // No current voice because the basic edition refused the one at these positions: the
        // search goes on from there.
        L = languageAt(lang);
        L->Load();
    } else if (!L) {
        // No current language yet (the first selection failed): from voice 0 of the first one.
        lang = 0;
        voice = 0;
        L = languageAt(0);
        checkStart = true;
    }
    const int startLang = lang, startVoice = voice;

    int total = 0;
    for (int i = 0; i < n; ++i)
        if (TLQNPLanguage *x = languageAt(i))
            total += x->Count();
    const int limit = total + n + 1;

    // The basic edition also passes over the voices it refuses.
    auto installedAt = [&](TLQNPLanguage *lg, int vi) {
        TLQNPVoice *v = lg ? lg->GetVoice(vi) : nullptr;
        return v && v->IsInstalled() && !(BasicEdition && v->IsATTVoice());
    };

    if (!(checkStart && installedAt(L, voice)) && n > 0) {
        for (int step = 0; step < limit; ++step) {
            const int count = L ? L->Count() : 0;
            if (Forward) {
                if (voice < count - 1 && voice >= 0) {
                    ++voice;
                } else if (voice < 0 && count > 0) {
                    voice = 0;
                } else {
                    voice = 0;
                    lang = (lang + 1) % n;
                    if (lang < 0)
                        lang = 0;
                    L = languageAt(lang);
                    if (L)
                        L->Load();
                }
            } else {
                if (voice <= 0) {
                    lang = lang <= 0 || lang > n ? n - 1 : lang - 1;
                    L = languageAt(lang);
                    if (L)
                        L->Load();
                    voice = L ? L->Count() - 1 : -1;
                } else {
                    voice = std::min(voice, count) - 1;
                }
            }
            if (installedAt(L, voice))
                break;
            if (voice == startVoice && lang == startLang)
                break;
        }
    }
    FLanguageVoiceIndex = lang;
    FVoiceIndex = voice;

    if (!L || voice < 0 || voice >= L->Count()) {
        // No language has any voice: nothing to select.
        SetVoiceStatus(true);
        throw EVoiceNotInstalled(siLang1->GetText(QStringLiteral("VoiceNotInstalled")).toStdString());
    }
    ApplyVoice(false);
}

void TfrmMain::btnNextFaceClick(QObject *)
{
    StepVoice(true);
}

void TfrmMain::btnPreviousFaceClick(QObject *)
{
    StepVoice(false);
}

void TfrmMain::imgFaceClick(QObject *)
{
    if (FFaceTalking)
        return;
    if (FSpeaking) {
        btnResetClick(sbtnVCRStop);
        lq::PumpMessages(-1, [this] { return sbtnVCRPause->isEnabled(); });
    }
    if (!FLanguage || !FVoice) {
        ++FFaceCount;
        return;
    }
    QString P = FLanguage->GetClickMessage(FFaceCount);
    const QString voiceMark = QStringLiteral("\"Voice\"");
    const QString clickMark = QStringLiteral("\"NumClick\"");
    int at = P.indexOf(voiceMark);
    if (at >= 0)
        P.replace(at, voiceMark.size(), FVoice->GetScreenName());
    at = P.indexOf(clickMark);
    if (at >= 0)
        P.replace(at, clickMark.size(), QString::number(FFaceCount + 1));

    if (!P.isEmpty()) {
        FFaceTalking = true;
        sbtnVCRStop->setEnabled(true);
        for (TSpeedButton *b : PlayButtons())
            b->setEnabled(false);
        try {
            TTS1->SetActive(true);
            TTS1->SetPitch(FVoice->GetPitch());
            TTS1->SetSpeed(static_cast<unsigned>(FVoice->GetSpeed()));
            TTS1->Speak(P);
        } catch (...) {
            // The engine could not take the reply: no audio stop will end it.
            FFaceTalking = false;
            ++FFaceCount;
            SetIdleButtons();
            throw;
        }
        lq::PumpMessages(-1, [this] { return FFaceTalking; });
        // The reply is over: the buttons return to their idle state at once.
        if (!FSpeaking)
            SetIdleButtons();
    }
    ++FFaceCount;
}

void TfrmMain::RebuildPronunciationKeywords()
{
    if (FCustomPron & 1)
        FCustomPron = 1;
    if (FCustomPron & 2)
        FCustomPron = 2;
    TPlusKeywordList &kw = PlusMemo1->Keywords();
    if (TLQDictionary *D = FLanguage ? FLanguage->GetDictionary() : nullptr)
        PlusFillPronunciationKeywords(kw, *D, PlusMemo1->Model()->Separators(), FCustomPron);
    else
        kw.Clear();
    PlusMemo1->ReApplyKeywords();
}
