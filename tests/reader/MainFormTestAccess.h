/*
 * Binds a reference to one TfrmMain and forwards to its members, so a test reads and writes the
 * live window through a short-lived object made by Inside. Nothing is copied or owned. Field
 * accessors return auto&, so assigning through them changes the window itself. Widget, component
 * and menu accessors return the window's pointer by value: a test can drive the widget, but it
 * cannot reseat the window's member. The wrapper keeps no state beyond the reference, so it must
 * not outlive the window it was made from.
 */
#pragma once
// The tests' way into the reader's main window: its state, child widgets, components and menu
// items, by the names the window's own code uses. Fields come back as references (a test may set
// up a state the way the window's code would); widgets, components and menu items read only.
//
//     Inside(f.Form).FSpeaking()      Inside(w).sbtnVCRPlay()

#include "reader/MainFormU.h"
#include "tray/CoolTrayIcon.h"

// Holds only a reference, so making one at each use costs nothing. Copying it copies the
// reference, not the window, and two wrappers over one form see the same state.
class TfrmMainTestAccess {
public:
    // Explicit, so a TfrmMain never turns into an access object by implicit conversion. The form
    // is bound by reference and must stay alive for as long as this object is used.
    explicit TfrmMainTestAccess(TfrmMain &Form) : F(Form) {}

    // ---- Fields --------------------------------------------------------------------------------
    auto &FActionCode() const { return F.FActionCode; }
    // The accessors are const yet hand back non-const references. The wrapper's constness covers
    // only the reference F, not the window's fields, so Inside(w).FAdvanceOnStop() = true writes
    // into the window.
    auto &FAdvanceOnStop() const { return F.FAdvanceOnStop; }
    auto &FAppBar() const { return F.FAppBar; }
    auto &FAudioStopSeen() const { return F.FAudioStopSeen; }
    auto &FCurrentFile() const { return F.FCurrentFile; }
    auto &FCustomPron() const { return F.FCustomPron; }
    auto &FDisplay() const { return F.FDisplay; }
    auto &FDockHeight() const { return F.FDockHeight; }
    auto &FDocDir() const { return F.FDocDir; }
    auto &FDocked() const { return F.FDocked; }
    auto &FDocumentCutAtLimit() const { return F.FDocumentCutAtLimit; }
    auto &FExeDir() const { return F.FExeDir; }
    auto &FFaceCount() const { return F.FFaceCount; }
    auto &FFaceTalking() const { return F.FFaceTalking; }
    auto &FHistory() const { return F.FHistory; }
    auto &FHistoryChanged() const { return F.FHistoryChanged; }
    auto &FKeepSelection() const { return F.FKeepSelection; }
    auto &FLanguage() const { return F.FLanguage; }
    auto &FLanguageUI() const { return F.FLanguageUI; }
    auto &FLanguageVoiceIndex() const { return F.FLanguageVoiceIndex; }
    auto &FLastClipboardText() const { return F.FLastClipboardText; }
    auto &FLargeButtons() const { return F.FLargeButtons; }
    auto &FLoading() const { return F.FLoading; }
    auto &FNavCursor() const { return F.FNavCursor; }
    auto &FOwnClipboardCopy() const { return F.FOwnClipboardCopy; }
    auto &FPanelColor() const { return F.FPanelColor; }
    auto &FPromptSave() const { return F.FPromptSave; }
    auto &FRangeEnd() const { return F.FRangeEnd; }
    auto &FRangeMode() const { return F.FRangeMode; }
    auto &FReadDropText() const { return F.FReadDropText; }
    auto &FScroll() const { return F.FScroll; }
    auto &FSettingsLoaded() const { return F.FSettingsLoaded; }
    auto &FShowMainForm() const { return F.FShowMainForm; }
    auto &FSpeakCursor() const { return F.FSpeakCursor; }
    // The fixture's destructor reads this to decide whether to reset a reading before it deletes
    // the window.
    auto &FSpeaking() const { return F.FSpeaking; }
    auto &FSpeakStart() const { return F.FSpeakStart; }
    auto &FStateArg() const { return F.FStateArg; }
    auto &FStateArgGiven() const { return F.FStateArgGiven; }
    auto &FStopWhilePaused() const { return F.FStopWhilePaused; }
    auto &FSuppressKeyPress() const { return F.FSuppressKeyPress; }
    // Unlike its neighbours, this is a copy and not a field reference. It asks the tray icon for
    // its hint at each call, so it cannot be assigned, and CoolTrayIcon1 must exist when it is
    // called.
    QString FTrayHint() const { return F.CoolTrayIcon1->Hint(); }
    auto &FVersion() const { return F.FVersion; }
    // Assignable like the other fields: the fixture sets FLanguage and then FVoice through these
    // references when the window starts without a voice.
    auto &FVoice() const { return F.FVoice; }
    auto &FVoiceIndex() const { return F.FVoiceIndex; }

    // ---- Child widgets, components and menu items ----------------------------------------------
    auto *About1() const { return F.About1; }
    // Each returns the window's own pointer by value. The widget can be clicked, read or resized
    // through it, while the member pointer keeps whatever value the window gave it.
    auto *btnClose() const { return F.btnClose; }
    auto *btnDock() const { return F.btnDock; }
    auto *btnDockHigh() const { return F.btnDockHigh; }
    auto *btnNextFace() const { return F.btnNextFace; }
    auto *btnPreviousFace() const { return F.btnPreviousFace; }
    auto *btnUndock() const { return F.btnUndock; }
    auto *btnVCRPauseCopy() const { return F.btnVCRPauseCopy; }
    auto *btnVCRPlayCopy() const { return F.btnVCRPlayCopy; }
    auto *cbAutoHide() const { return F.cbAutoHide; }
    auto *cbClipboard() const { return F.cbClipboard; }
    auto *Clear1() const { return F.Clear1; }
    auto *ClearAll1() const { return F.ClearAll1; }
    auto *Content1() const { return F.Content1; }
    auto *Controls1() const { return F.Controls1; }
    auto *CoolTrayIcon1() const { return F.CoolTrayIcon1; }
    auto *Copy1() const { return F.Copy1; }
    auto *Cut1() const { return F.Cut1; }
    auto *Find1() const { return F.Find1; }
    auto *FindDialog1() const { return F.FindDialog1; }
    auto *imFlag() const { return F.imFlag; }
    auto *imgFace() const { return F.imgFace; }
    auto *InsertFile1() const { return F.InsertFile1; }
    auto *KITTScanner1() const { return F.KITTScanner1; }
    auto *MainMenu1() const { return F.MainMenu1; }
    auto *lblFontSize() const { return F.lblFontSize; }
    auto *lblSpeed() const { return F.lblSpeed; }
    auto *lblVoiceLine1() const { return F.lblVoiceLine1; }
    auto *mainPasteandPlay() const { return F.mainPasteandPlay; }
    auto *mainPause() const { return F.mainPause; }
    auto *mainPlay() const { return F.mainPlay; }
    auto *mainPlayfrombeginning() const { return F.mainPlayfrombeginning; }
    auto *mainPlaySelection() const { return F.mainPlaySelection; }
    auto *mainStop() const { return F.mainStop; }
    auto *mnuDock() const { return F.mnuDock; }
    auto *mnuEdit() const { return F.mnuEdit; }
    auto *mnuFile() const { return F.mnuFile; }
    auto *mnuFileHistoryStart() const { return F.mnuFileHistoryStart; }
    auto *mnuFileHistoryStop() const { return F.mnuFileHistoryStop; }
    auto *mnuHelp() const { return F.mnuHelp; }
    auto *mnuHelpSamples() const { return F.mnuHelpSamples; }
    auto *mnuHelpUpgrade() const { return F.mnuHelpUpgrade; }
    auto *mnuPastePlayOptions() const { return F.mnuPastePlayOptions; }
    auto *mnuPopupCopy() const { return F.mnuPopupCopy; }
    auto *mnuPopupCut() const { return F.mnuPopupCut; }
    auto *mnuPopupRedo() const { return F.mnuPopupRedo; }
    auto *mnuPopupRepeatFind() const { return F.mnuPopupRepeatFind; }
    auto *mnuPopupUndo() const { return F.mnuPopupUndo; }
    auto *mnuTaskBarPopup() const { return F.mnuTaskBarPopup; }
    auto *mnuTKPastePlay() const { return F.mnuTKPastePlay; }
    auto *mnuTKPause() const { return F.mnuTKPause; }
    auto *mnuTKPlay() const { return F.mnuTKPlay; }
    auto *mnuTKPlayBegin() const { return F.mnuTKPlayBegin; }
    auto *mnuTKPlaySelection() const { return F.mnuTKPlaySelection; }
    auto *mnuTKStop() const { return F.mnuTKStop; }
    auto *MsgSaveConfirmation() const { return F.MsgSaveConfirmation; }
    auto *New1() const { return F.New1; }
    auto *OneInstance1() const { return F.OneInstance1; }
    auto *Open1() const { return F.Open1; }
    auto *Options1() const { return F.Options1; }
    auto *panBottom() const { return F.panBottom; }
    auto *panClipboardHost() const { return F.panClipboardHost; }
    auto *panFace() const { return F.panFace; }
    auto *panSliderFace() const { return F.panSliderFace; }
    auto *Paste1() const { return F.Paste1; }
    // The editor. Every text and selection helper of the window fixture goes through this pointer.
    auto *PlusMemo1() const { return F.PlusMemo1; }
    auto *pnlTop() const { return F.pnlTop; }
    auto *pnlVCRControls() const { return F.pnlVCRControls; }
    auto *PopupMenu1() const { return F.PopupMenu1; }
    auto *Print1() const { return F.Print1; }
    auto *Printselection1() const { return F.Printselection1; }
    auto *Redo1() const { return F.Redo1; }
    auto *RepeatFind1() const { return F.RepeatFind1; }
    auto *Replace1() const { return F.Replace1; }
    auto *ReplaceDialog1() const { return F.ReplaceDialog1; }
    auto *Save1() const { return F.Save1; }
    auto *SaveAs1() const { return F.SaveAs1; }
    auto *sbtnVCRFastBackward() const { return F.sbtnVCRFastBackward; }
    auto *sbtnVCRFastForward() const { return F.sbtnVCRFastForward; }
    auto *sbtnVCRPastePlay() const { return F.sbtnVCRPastePlay; }
    auto *sbtnVCRPause() const { return F.sbtnVCRPause; }
    auto *sbtnVCRPlay() const { return F.sbtnVCRPlay; }
    auto *sbtnVCRPlayBegin() const { return F.sbtnVCRPlayBegin; }
    auto *sbtnVCRPlaySelection() const { return F.sbtnVCRPlaySelection; }
    auto *sbtnVCRStop() const { return F.sbtnVCRStop; }
    auto *sclFont() const { return F.sclFont; }
    auto *sclSpeed() const { return F.sclSpeed; }
    auto *SelectAll1() const { return F.SelectAll1; }
    auto *siLang1() const { return F.siLang1; }
    auto *siLangDispatcher1() const { return F.siLangDispatcher1; }
    auto *TimerAppBarDelay() const { return F.TimerAppBarDelay; }
    // The fixture sets this timer's interval through this accessor before showing the window.
    auto *TimerParDelay() const { return F.TimerParDelay; }
    auto *Tools1() const { return F.Tools1; }
    // The window's speech object. The fixture takes its engine from it and connects to its
    // word-position signal.
    auto *TTS1() const { return F.TTS1; }
    auto *Undo1() const { return F.Undo1; }

private:
    // A reference member, so the wrapper cannot be empty or reseated. The language makes it
    // copy-constructible but not copy-assignable.
    TfrmMain &F;
};

// Returns the wrapper by value. It carries only the reference, so the window must outlive any
// wrapper a test keeps in a variable.
inline TfrmMainTestAccess Inside(TfrmMain &Form) { return TfrmMainTestAccess(Form); }
// The pointer form, for a TfrmMain * as the fixture holds it. It dereferences at once, so Form
// must not be null.
inline TfrmMainTestAccess Inside(TfrmMain *Form) { return TfrmMainTestAccess(*Form); }
