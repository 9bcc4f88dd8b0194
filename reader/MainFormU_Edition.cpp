// What the basic edition (Loquaverse2003) does differently: its reduced window and menus at
// start-up, its text limit, and the voices it refuses. The other differences sit where the
// behaviour lives, each behind the constant BasicEdition (reader/Edition.h).

#include "reader/MainFormU.h"

#include "editor/PlusMemoU.h"
#include "language/LQNPLang.h"
#include "reader/siLang.h"
#include "ui/Application.h"
#include "ui/Menus.h"

#include <QTextCursor>
#include <QTextDocument>

#include <stdexcept>

namespace {

class EVoiceRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

void TfrmMain::EditionStartupControls()
{
    if constexpr (!BasicEdition) {
        mnuHelpUpgrade->SetVisible(false);
        return;
    }
    // Play, Pause, Stop and Selection are the whole transport; Selection takes Forward's place.
    for (QWidget *w : {sbtnVCRFastForward, sbtnVCRFastBackward, sbtnVCRPlayBegin, sbtnVCRPastePlay})
        w->hide();
    sbtnVCRPlaySelection->move(sbtnVCRPlaySelection->x(), 153);
    for (TMenuItem *item : {mainPlayfrombeginning, mainFastforward, mainFastbackward, mainPasteandPlay,
                            mnuTKPlayBegin, mnuTKPastePlay, mnuTKFF, mnuTKFB})
        item->SetVisible(false);
    ClearEditionHints();
    panBottom->hide();
    setMaximumSize(640, 540);
    setWindowFlags((windowFlags() & ~Qt::WindowMaximizeButtonHint) | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // No visible docking command: the hidden menu item keeps its shortcut.
    btnDock->hide();
    mnuDock->SetVisible(false);
    // The side panel's controls take the room the Dock button leaves.
    for (QWidget *w : std::initializer_list<QWidget *>{sclSpeed, lblSpeed, sclFont, lblFontSize, panFace, KITTScanner1,
                                                       btnPreviousFace, btnNextFace, imFlag, lblSpeaker1, lblSpeaker2})
        w->move(w->x(), w->y() - 23);
    FitPanelsToControls();
}

void TfrmMain::ClearEditionHints()
{
    if constexpr (BasicEdition)
        for (QWidget *w : std::initializer_list<QWidget *>{sclSpeed, sclFont, sbtnVCRPlay, sbtnVCRPause})
            w->setToolTip(QString());
}

void TfrmMain::EditionMenuCaptions()
{
    // The basic edition has no key for Play and Pause to name: the items take the buttons'
    // captions (their hidden copies hold them in every layout), and the tray's copy those.
    if constexpr (BasicEdition) {
        mainPlay->SetCaption(btnVCRPlayCopy->text());
        mainPause->SetCaption(btnVCRPauseCopy->text());
        mnuTKPlay->SetCaption(mainPlay->Caption());
        mnuTKPause->SetCaption(mainPause->Caption());
    }
}

void TfrmMain::ApplyEditionTexts()
{
    // A language switch gives the form its hints and the menu items their captions again.
    ClearEditionHints();
    EditionMenuCaptions();
}

void TfrmMain::EditionStartupEnd()
{
    if constexpr (BasicEdition)
        StatusPanel(0)->SetText(Application().Title());
}

// The editor keeps at most BasicTextLimit characters: whatever a change put beyond them is cut
// from the end of the text, never inside a paragraph end (CR LF) or a surrogate pair.
void TfrmMain::LimitTextLength()
{
    TPlusDocument *model = PlusMemo1->Model();
    const int length = model->TextLength();
    if (FUndoingPastLimit || length <= LqEdition::BasicTextLimit)
        return;
    int cut = LqEdition::BasicTextLimit;
    const QChar at = model->CharAt(cut);
    if (at == QChar(10) || (at.isLowSurrogate() && model->CharAt(cut - 1).isHighSurrogate()))
        --cut;
    const int caret = PlusMemo1->GetSelStart();
    const int selection = PlusMemo1->GetSelLength();
    FTextCutAtLimit = true;
    PlusMemo1->BeginUpdate();
    struct UpdateGuard {
        TPlusMemoU *Memo;
        ~UpdateGuard() { Memo->EndUpdate(); }
    } updateGuard{PlusMemo1};
    QTextDocument *doc = PlusMemo1->document();
    QTextCursor c(doc);
    c.setPosition(model->ToDocPos(cut));
    c.setPosition(model->ToDocPos(length), QTextCursor::KeepAnchor);
    if (doc->isUndoAvailable()) {
        c.removeSelectedText();
    } else {
        // A text set whole (a document loaded) leaves nothing to undo, its cut neither.
        doc->setUndoRedoEnabled(false);
        c.removeSelectedText();
        doc->setUndoRedoEnabled(true);
    }
    PlusMemo1->SetSelStart(caret);
    PlusMemo1->SetSelLength(selection);
}

// Undo and Redo take the edit that made the text too long and its cut as one step: undone alone,
// the cut would only bring the cut text back, to be cut again, and Undo would never get past it.
void TfrmMain::UndoPastLimit(bool Redo)
{
    QTextDocument *doc = PlusMemo1->document();
    auto over = [this] { return PlusMemo1->GetTextLen() > LqEdition::BasicTextLimit; };
    {
        FUndoingPastLimit = true;
        struct Reset {
            bool &Flag;
            ~Reset() { Flag = false; }
        } reset{FUndoingPastLimit};
        if (Redo) {
            PlusMemo1->redo();
            while (over() && doc->isRedoAvailable())
                PlusMemo1->redo();
        } else {
            PlusMemo1->undo();
            while (over() && doc->isUndoAvailable())
                PlusMemo1->undo();
        }
    }
    LimitTextLength();
}

bool TfrmMain::RefuseVoice(TLQNPLanguage *Language, bool RaiseErrors)
{
    if constexpr (!BasicEdition)
        return false;
    TLQNPVoice *v = Language->GetVoice(FVoiceIndex);
    bool refused = false;
    try {
        refused = v && v->IsATTVoice();
    } catch (...) {
        // An engine that cannot be asked fails the selection's own guarded steps.
    }
    if (!refused)
        return false;
    // Refused before it becomes current (a refused voice must not be used by the next reading):
    // the current voice, if any, stays, with its positions.
    if (FLanguage && FVoice) {
        if (TLQNPLanguageList *list = GetLanguages()) {
            for (int i = 0; i < list->Count(); ++i)
                if (list->Objects[size_t(i)] == FLanguage)
                    FLanguageVoiceIndex = i;
        }
        for (int i = 0; i < FLanguage->Count(); ++i)
            if (FLanguage->GetVoice(i) == FVoice)
                FVoiceIndex = i;
    }
    const EVoiceRefused refusal(siLang1->GetText(QStringLiteral("CannotUseVoice")).toStdString());
    if (RaiseErrors)
        throw refusal;
    SetVoiceStatus(true);
    Application().HandleException(std::make_exception_ptr(refusal));
    return true;
}
