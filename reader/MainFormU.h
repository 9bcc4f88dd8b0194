#pragma once
// The reader's main window: the editor with its transport buttons, sliders, face and LED bar, and
// the reading loop that speaks the editor text sentence by sentence.
//
// The class is split over several files by concern; this header has one section per file, in the
// order of the files, each naming its file. Every field is private; tests reach the window's state
// through their friend TfrmMainTestAccess (tests/reader/MainFormTestAccess.h).

#include "desktopbar/AppBar.h"
#include "reader/DisplaySettings.h"
#include "reader/Edition.h"
#include "reader/ReaderSettings.h"
#include "reader/siLang.h"
#include "ui/Keys.h"
#include "ui/ElidedLabel.h"
#include "ui/WindowMessages.h"
#include "ui_MainFormU.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <utility>

class TTTS;
class TpmuSentences;
class TLQNPLanguage;
class TLQNPVoice;
class TTimer;
class TSmoothScroll;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TClipboardWatcher;
class QEvent;
class QCloseEvent;
class TOneInstance;
class TfrmOptions;
class TCoolTrayIcon;

// Private messages the main window posts to itself (lq::PostMessage(this, ...)).
constexpr quint32 WM_UPDATE_CONTROLS = WM_USER + 1;
constexpr quint32 WM_PASTE_AND_PLAY = WM_USER + 3;
constexpr quint32 WM_SPEAK_NEXT = WM_USER + 4;
constexpr quint32 WM_MINIMIZE_APP = WM_USER + 5;

class TfrmMain : public QMainWindow, private Ui::TfrmMain {
    Q_OBJECT
    friend class TfrmMainTestAccess;

    // ==== MainFormU.cpp: the form, its components and event bindings, the menu bar, Controls menu ===
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;
    // CreateMenus builds the bar's menus and the Controls menu; the files of the other concerns
    // add their items in their own hooks, called right after it: CreateMenusDocuments,
    // CreateMenusStartup, CreateMenusClipboard, CreateMenusEditing, CreateMenusHelp,
    // CreateMenusOptions.
    void CreateMenus();

protected:
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void CreateComponents();    // the form's non-visual components with their form values
    void BindEvents();          // the form's event bindings
    void FitPanelsToControls(); // the least size of the window: what its controls need
    // Non-visual components of the form (created with the form, owned by it).
    TTTS *TTS1 = nullptr;
    TTimer *TimerParDelay = nullptr;    // paragraph pause, one-shot
    TTimer *TimerAppBarDelay = nullptr; // unhide delay of the docked bar, one-shot
    // The main menu (built in code: items hold caption, shortcut, Enabled and Visible apart).
    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *mnuFile = nullptr;
    TMenuItem *mnuEdit = nullptr;
    TMenuItem *Controls1 = nullptr;
    TMenuItem *mainPlay = nullptr;
    TMenuItem *mainPause = nullptr;
    TMenuItem *mainStop = nullptr;
    TMenuItem *mainPasteandPlay = nullptr;
    TMenuItem *mainPlayfrombeginning = nullptr;
    TMenuItem *mainPlaySelection = nullptr;
    TMenuItem *mainFastforward = nullptr;
    TMenuItem *mainFastbackward = nullptr;
    TMenuItem *mnuDock = nullptr;
    TMenuItem *mnuHelp = nullptr;
    TMenuItem *mnuHelpUpgrade = nullptr;
    bool FCreated = false; // the form's creation has finished

    // ==== MainFormU_Clipboard.cpp: clipboard reading =============================================
public:
    // The constructor calls CreateMenusClipboard after the other menu hooks and CreateWnd before
    // Loaded; the destructor calls DestroyWindowHandle after FormDestroy.
    void CreateMenusClipboard(); // Cut and Copy (Edit menu, editor's context menu), mode menu and combo
    void CreateWnd();            // starts watching the clipboard
    void DestroyWindowHandle();  // stops watching it
    void WMDrawClipboard();      // the clipboard changed
    void MnuClipboardClick(QObject *Sender);
    void cbClipboardChange(QObject *Sender);
    void Copy1Click(QObject *Sender);
    void Cut1Click(QObject *Sender);
    void PasteandPlay1Click(QObject *Sender);
    void WMPasteAndPlay(TMessage &Msg);
    // Posts WM_PASTE_AND_PLAY unless one is pending; a manual request clears the own-copy mark.
    void RequestPasteAndPlay(bool Manual);
    int ClipboardMode() const; // 0..4: the checked item of mnuPastePlayOptions
    TClipboardWatcher *Clipboard() const { return FClipboard; }

private:
    // Start-up steps that act through the clipboard modes.
    void ApplyClipboardSetting(int ClipboardType);
    int ClipboardSetting() const;
    void MarkOwnCopy(bool Cut);
    TPopupMenu *mnuPastePlayOptions = nullptr; // the five modes, radio items, Tag = mode
    TMenuItem *mnuTaskbarClipboard = nullptr;  // the tray's copy of them, once the tray exists
    TMenuItem *Cut1 = nullptr;
    TMenuItem *Copy1 = nullptr;
    TPopupMenu *PopupMenu1 = nullptr; // the editor's context menu
    TMenuItem *mnuPopupCut = nullptr;
    TMenuItem *mnuPopupCopy = nullptr;
    TClipboardWatcher *FClipboard = nullptr;
    bool FSyncingClipboardCombo = false;
    QString FLastClipboardText;
    bool FOwnClipboardCopy = false;
    bool FFirstClipboardChange = false;
    bool FPasteAndPlayPending = false; // a WM_PASTE_AND_PLAY of ours waits in the queue
    bool FManualPaste = false;         // ... and the user asked for it
    bool FInPasteAndPlay = false;
    bool FPasteAndPlayAgain = false;
    bool FHasOwnClipboardText = false; // the clipboard still holds the reader's own copy
    QString FOwnClipboardText;

    // ==== MainFormU_CommandLine.cpp: the command line and the file association ===================
public:
    void OneInstance1InstanceStarted(QObject *Sender, const QStringList &Params);
    // Status panel 0: why a hand-over's document was not loaded (empty: clears it).
    void ShowHandOverFailure(const QString &Message);

private:
    void ApplyCommandLine(const QStringList &Params);
    void UpdateFileAssociation();
    uint8_t FActionCode = 0; // /ACTION=: what the end of the reading does
    int FStateArg = 0;
    bool FStateArgGiven = false;
    bool FApplyingHandOver = false; // the handler applies a second start's parameters

    // ==== MainFormU_Dock.cpp: the docked bar and the window modes ===============================
public:
    // The window docks at the top of the screen as a desktop bar (FAppBar) and floats again;
    // docked, it drops its menu and bottom panel and lays its controls out in a row. The
    // constructor calls CreateDocking after the menu hooks; start-up calls DockAtStart and
    // ShowDockedBarAtStart, the exit TakeBoundsAtExit, a language switch DockLanguageChanged.
    void CreateDocking(); // binds the bar's controls, the Dock menu item and the unhide timer
    void btnDockClick(QObject *Sender);
    void btnUndockClick(QObject *Sender);
    void mnuDockClick(QObject *Sender);
    void AppBar1Docked(QObject *Sender, TAppBarPlacement NewPlacement);
    void btnDockHighClick(QObject *Sender);
    void FormResize(QObject *Sender);
    void AppBar1Unhiding(QObject *Sender, bool &AllowOperation);
    void TimerAppBarDelayTimer(QObject *Sender);
    void AppBar1Activate(QObject *Sender);
    void cbAutoHideClick(QObject *Sender);
    void btnCloseClick(QObject *Sender);
    // Large transport buttons and stay-on-top, set at start-up from the settings and by the
    // options dialog; while docked both wait for the undocking.
    void SetLargeButtons(bool Value);
    void SetStayOnTop(bool Value);
    // The tray click's action while docked (also a second start's): the bar slides into view
    // when hidden, and the application comes to the front.
    void ShowDockedBar();
    TAppBar *AppBar() const { return FAppBar; }
    bool IsDocked() const { return FDocked; }
    int DockHeight() const { return FDockHeight; }
    QRect FloatBounds() const { return FFloatBounds; }
    bool NoAutoHideMsg() const { return FNoAutoHideMsg; }

protected:
    void resizeEvent(QResizeEvent *e) override; // runs FormResize

private:
    void DockAtStart();
    void ShowDockedBarAtStart();
    void TakeBoundsAtExit();
    void DockLanguageChanged(); // texts the code sets while docked, after a language switch
    void ApplyFloatingLayout();
    void ApplyDockedLayout();
    void MoveClipboardCombo(QWidget *Panel, const QRect &Place);
    void SizeTransportButton(TSpeedButton *Button, bool Large);
    void SetWindowStayOnTop(bool On); // the window's own style, floating
    static void SetPanelWidth(QWidget *Panel, int Width);
    TAppBar *FAppBar = nullptr; // owned; the desktop bar while docked
    bool FDocked = false;       // the docked layout is in force
    int FDockHeight = 0;
    QRect FFloatBounds; // the floating window's bounds, taken when docking and at exit
    bool FStayOnTop = false;
    bool FLargeButtons = false;
    bool FLargeButtonsShown = false; // the buttons carry the large size (not so while docked)
    bool FNoAutoHideMsg = false;
    bool FDockedUnshown = false;               // docked before the window was first shown: it had no frame
    void PlaceFrameWhenFramed();               // floating again after that: the frame goes to the bounds
    void KeepFocusedControl(QWidget *Control); // the keys stay with it across docking
    class QTimer *FFramePlacer = nullptr;
    int FFramePlacerTicks = 0;
    int FFramePlacerSettled = 0; // looks that found the frame in place

    // ==== MainFormU_Documents.cpp: documents and the recent-document list ========================
public:
    void CreateMenusDocuments();
    void File1Click(QObject *Sender);
    void New1Click(QObject *Sender);
    void Open1Click(QObject *Sender);
    void Close1Click(QObject *Sender);
    void Save1Click(QObject *Sender);
    void SaveAs1Click(QObject *Sender);
    void InsertFile1Click(QObject *Sender);
    void Exit1Click(QObject *Sender);
    void HistoryItemClick(QObject *Sender);
    // Makes FileName the current document, loading it when Load is set. The name is kept absolute.
    void SetDocument(const QString &FileName, bool Load);

private:
    QString RunOpenDialog();
    // The save dialog of Save As and of the save question: the name chosen (with ".lqps" added
    // to a name without extension when AddExtension is set), after asking before an existing
    // file is replaced; empty when cancelled.
    QString RunSaveDialog(const QString &Start, bool AddExtension);
    void SaveTextAs(const QString &FileName);
    bool ConfirmSaveOverCutDocument();
    TMenuItem *New1 = nullptr;
    TMenuItem *Open1 = nullptr;
    TMenuItem *Close1 = nullptr;
    TMenuItem *Save1 = nullptr;
    TMenuItem *SaveAs1 = nullptr;
    TMenuItem *InsertFile1 = nullptr;
    TMenuItem *mnuFileHistoryStart = nullptr;
    TMenuItem *mnuFileHistoryStop = nullptr;
    TMenuItem *Exit1 = nullptr;
    QString FCurrentFile;
    bool FDocumentCutAtNul = false;  // the current document's file goes on past a zero byte
    QStringList *FHistory = nullptr; // owned; the five recent-document names, most recent first
    bool FHistoryChanged = false;
    QList<QPointer<TMenuItem>> FHistoryItems; // the recent entries' menu items, by entry
    QString FDocumentFilter;
    bool FSaveDialogHasDocumentFilter = false; // Save As gave the save dialog the document filter

    // ==== MainFormU_Editing.cpp: editing, find and replace, printing =============================
public:
    // The constructor calls CreateMenusEditing and CreateMenusHelp after CreateMenusClipboard.
    void CreateMenusEditing(); // the Edit menu and the editor's context menu around Cut and Copy, Print
    void Edit1Click(QObject *Sender);
    void Undo1Click(QObject *Sender);
    void Redo1Click(QObject *Sender);
    void Paste1Click(QObject *Sender);
    void Clear1Click(QObject *Sender);
    void Selectall1Click(QObject *Sender);
    void ClearAll1Click(QObject *Sender);
    void PlusMemo1Change(QObject *Sender);
    void Find1Click(QObject *Sender);
    void FindDialog1Find(QObject *Sender);
    void RepeatFind1Click(QObject *Sender);
    void ReplaceDialog1Replace(QObject *Sender);
    void Print1Click(QObject *Sender);
    void CloseFindDialogs(); // Escape in the editor, and the window closing

private:
    TMenuItem *Undo1 = nullptr, *Redo1 = nullptr, *Paste1 = nullptr, *Clear1 = nullptr;
    TMenuItem *SelectAll1 = nullptr, *ClearAll1 = nullptr;
    TMenuItem *Find1 = nullptr, *RepeatFind1 = nullptr, *Replace1 = nullptr;
    TMenuItem *mnuPopupUndo = nullptr, *mnuPopupRedo = nullptr, *mnuPopupPaste = nullptr;
    TMenuItem *mnuPopupClear = nullptr, *mnuPopupSelectAll = nullptr, *mnuPopupClearAll = nullptr;
    TMenuItem *mnuPopupFind = nullptr, *mnuPopupRepeatFind = nullptr, *mnuPopupReplace = nullptr;
    TMenuItem *Print1 = nullptr, *Printselection1 = nullptr;
    class TFindDialog *FindDialog1 = nullptr;       // modeless, made on first use
    class TReplaceDialog *ReplaceDialog1 = nullptr; // modeless, made on first use

    // ==== MainFormU_Edition.cpp: what the basic edition does differently ========================
    // Each does nothing in the Plus edition unless it says otherwise.
private:
    // First step of the creation: the basic edition's reduced window and menus (the Plus
    // edition hides the upgrade item instead).
    void EditionStartupControls();
    void ClearEditionHints();
    // The Controls menu's Play and Pause take the buttons' captions.
    void EditionMenuCaptions();
    // Both again after a language switch, with the cleared hints.
    void ApplyEditionTexts();
    // Last step of the creation: the status bar shows the title.
    void EditionStartupEnd();
    // After each change of the text: cuts it to LqEdition::BasicTextLimit characters.
    void LimitTextLength();
    // Refuses a voice of the maker "AT&T Labs" at FVoiceIndex of Language, before it becomes
    // current: throws to a caller that asks for errors, else reports it and answers true.
    bool RefuseVoice(TLQNPLanguage *Language, bool RaiseErrors);
    // Undo (or Redo) of the editor, past the text limit's cuts.
    void UndoPastLimit(bool Redo);
    bool FTextCutAtLimit = false;     // the text limit has cut the text (since it was cleared)
    bool FDocumentCutAtLimit = false; // the current document's file is longer than the text shown
    bool FUndoingPastLimit = false;

    // ==== MainFormU_Handover.cpp: the single instance and the second start's hand-over ===========
public:
    void OneInstanceHandOver(const QStringList &Params, const QString &ActivationToken);
    // Claims the single instance or hands this start's parameters over (sets SecondInstance()).
    void CreateOneInstance();
    // This process handed its parameters to a running reader (the main block ends then).
    bool SecondInstance() const { return FSecondInstance; }

private:
    TOneInstance *OneInstance1 = nullptr;
    bool FSecondInstance = false;

    // ==== MainFormU_Keys.cpp: keyboard commands and the font size ================================
public:
    // The constructor calls CreateKeys after the menus: the window's and the editor's key
    // events, the font slider and its label.
    void CreateKeys();
    void FormKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);
    void FormKeyPress(QObject *Sender, QChar &Key);
    void PlusMemo1KeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);
    void PlusMemo1KeyPress(QObject *Sender, QChar &Key);
    void sclFontChange(QObject *Sender, int ScrollPos);
    void lblFontSizeClick(QObject *Sender);

private:
    void DockOrUndock();            // Ctrl+D, and Ctrl+Alt+D while docked
    bool FSuppressKeyPress = false; // the character of a Space taken by FormKeyDown is dropped

    // ==== MainFormU_Links.cpp: links, dropped text, samples and help =============================
public:
    void CreateMenusHelp();
    void PlusMemo1Context(QObject *Sender, int Context, int StartOffset, int StopOffset);
    void DropTextTarget1Drop(QObject *Sender, const QString &Text);
    void mnuSamplesClick(QObject *Sender);
    void Content1Click(QObject *Sender);
    void Loquaversecom1Click(QObject *Sender);
    void mnuHelpUpgradeClick(QObject *Sender);
    void About1Click(QObject *Sender);
    QString SampleFileName(int Tag) const;

private:
    TMenuItem *Content1 = nullptr, *mnuHelpSamples = nullptr, *Loquaversecom1 = nullptr, *About1 = nullptr;
    bool FReadDropText = false;

    // ==== MainFormU_Options.cpp: the Tools menu, the options dialog and what its pages reach =====
public:
    // The constructor calls CreateMenusOptions after CreateMenusHelp: the Tools menu goes before
    // Help. The dialog is made on first use and kept for the window's life.
    void CreateMenusOptions();
    void Options1Click(QObject *Sender);
    TfrmOptions *OptionsDialog(); // made on first call
    // The live state the options pages load and apply.
    TLQNPLanguage *Language() const { return FLanguage; }
    TLQNPVoice *Voice() const { return FVoice; }
    uint8_t CustomPron() const { return FCustomPron; }
    void SetCustomPron(uint8_t Style) { FCustomPron = Style; }
    int ParDelayInterval() const; // the paragraph pause, in milliseconds
    void SetParDelayInterval(int Ms);
    // The characters the speaking cursor leaves out (the current reading's too).
    void SetSpeakExcludeChars(const QString &Chars);
    // Speaks a pronunciation test with the engine as it stands, beside a reading in progress.
    void SpeakTest(const QString &Text);
    // A voice's picture or name changed: the face shows it when it is the current voice.
    void VoiceFaceChanged(TLQNPVoice *Voice);

private:
    TMenuItem *Tools1 = nullptr, *Options1 = nullptr;
    TfrmOptions *FOptions = nullptr; // the options dialog once made (a child of the window)

    // ==== MainFormU_OptionsState.cpp: the state the options dialog's pages load and apply ========
public:
    const TDisplaySettings &DisplaySettings() const;
    void SetDisplaySettings(const TDisplaySettings &Display); // stored; ApplyDisplaySettings shows it
    uint32_t PanelColor() const;                              // as SetPanelColor set it
    bool StayOnTop() const;
    bool LargeButtons() const; // SetStayOnTop and SetLargeButtons: MainFormU_Dock.cpp
    // The tray mode: MinimizeToTray and SetMinimizeToTray, with the tray (MainFormU_Tray.cpp).
    int UnhideDelay() const; // the docked bar's unhide delay in milliseconds
    void SetUnhideDelay(int Ms);
    bool ReadDropText() const;
    void SetReadDropText(bool On);
    int StartupState() const; // 0 last position, 1 minimized, 2 centred
    void SetStartupState(int State);
    int HomeKind() const; // 0 blank document, 1 the home text, 2 the home file
    void SetHomeKind(int Kind);
    QString HomeFile() const;
    void SetHomeFile(const QString &FileName);
    QString HomeTextFile() const; // "HomeStart.txt" in the documents folder

    // ==== MainFormU_Reading.cpp: the reading loop (engine notices, spoken word, scroll) ==========
public:
    void StartSpeaking(int From, int To);
    // Offset: where the word starts in the text spoken, in UTF-16 units.
    void TTSold1WordPositionEvent(QObject *Sender, quint64 SpeechTimeStamp, int Offset);
    void TTS1AudioStartEvent(QObject *Sender, quint64 qTimeStamp);
    void TTS1AudioStopEvent(QObject *Sender, quint64 qTimeStamp);
    void WMSpeakNext(TMessage &Msg);
    void TimerParDelayTimer(QObject *Sender);
    void CenterSpokenWord();
    void SmoothScrollMemo(TPlusMemoU *Memo, int Target);

private:
    void EndOfReading();         // end of reading, run by the audio-stop handler
    void JoinFaceTalkingCycle(); // before the reading speaks into an open cycle
    bool SentenceReady();        // or its formatting goes on in a step of its own
    // The step of a sentence's formatting that WMSpeakNext goes on with; a later request to
    // read on, or a new reading, replaces it.
    quintptr FSpeakChain = 0;
    bool FSpeaking = false;
    bool FAudioStopSeen = false;
    int FSpeakStart = 0;
    bool FAdvanceOnStop = false;
    bool FKeepSelection = false;
    bool FRangeMode = false;
    int FRangeEnd = 0;
    bool FHourGlass = false; // the reading turned the hourglass on
    // The audio stop moved the speaking cursor on to a sentence whose audio has not begun: the
    // sentence heard last is the one before it.
    bool FCursorAhead = false;
    TpmuSentences *FSpeakCursor = nullptr; // owned; follows the speaking

    // ==== MainFormU_Scroll.cpp: the smooth scroll toward the spoken word (MainFormU_Scroll.h) ====
private:
    TSmoothScroll *FScroll = nullptr; // the animation runs from the event loop
    // Where the spoken word wanted the origin beyond the range laid out so far (-1: nowhere);
    // the scroll follows as the range grows.
    int FScrollWanted = -1;

    // ==== MainFormU_Settings.cpp: display settings, colours, status panels, interface language ===
public:
    void ApplyDisplaySettings();
    void SetPanelColor(uint32_t Color);
    // The status bar's panels (created on first use); panel 1 shows the voice.
    TElidedLabel *StatusPanel(int Index);
    // Windows colour values (0x00BBGGRR, system colours 0x80000000 + index) and Qt colours.
    static QColor WinColor(uint32_t Color);
    static uint32_t ColorToWin(const QColor &Color);
    // Flag picture FlagIndex of the flag image lists, Size 32 or 16 pixels wide.
    static QPixmap FlagPicture(int FlagIndex, int Size);

private:
    void CreateLanguageTable();
    TsiLang *siLang1 = nullptr; // this form's translation table
    TDisplaySettings FDisplay;
    uint32_t FPanelColor = 13460499; // the button panel's colour as the settings hold it
    bool FLoading = false;
    QList<TElidedLabel *> FStatusPanels;
    QList<std::pair<QPointer<TMenuItem>, QString>> FMenuSources; // menu items and their English captions

    // ==== MainFormU_Startup.cpp: start-up and shutdown ===========================================
public:
    // The constructor calls Loaded() and then FormCreate(this) under the creation guard; the close
    // event runs FormCloseQuery and then FormClose; the destructor runs FormDestroy first.
    void Loaded();
    void FormCreate(QObject *Sender);
    void FormCloseQuery(QObject *Sender, bool &CanClose);
    void FormClose(QObject *Sender, int &Action);
    void FormDestroy(QObject *Sender);
    void WMMinimizeApp(TMessage &Msg);
    void CreateMenusStartup();
    // The settings as the exit writes them.
    TReaderSettings CurrentSettings() const;
    // The main block shows the window when the loop starts.
    bool ShowMainForm() const { return FShowMainForm; }

private:
    // The steps of FormCreate, in their order.
    void TakeProgramFolder();       // the program's folders and settings file
    void PrepareEditorForReading(); // the sentence cursors and the editor's selection colours
    void ApplyTitleAndLanguages(const TReaderSettings &s);
    void StartWithVoice(); // the configured voice, else the next installed one, else none
    void ApplyStartupSettings(const TReaderSettings &s);
    void LoadHomeDocument();
    void PlaceWindow(const TReaderSettings &s, const QSize &Screen); // size, place, docking
    void FitToDesktop(const QPoint &Place, const QMargins &Frame);   // size and place in the available area
    void FitFrameWhenFramed();                                       // again once the frame is known
    class QTimer *FStartFitter = nullptr;
    int FStartFitterTicks = 0;
    void ApplyStateArgument();                      // /STATE= of the command line
    void FinishStartup();                           // tray balloon, start state, reading at start-up, file association
    TsiLangDispatcher *siLangDispatcher1 = nullptr; // the program's user-interface language
    QString FSettingsFile;                          // the settings file of this run ("lqPlus.ini")
    bool FSettingsLoaded = false;
    bool FShowMainForm = true;
    QString FExeDir;  // program folder, with a trailing separator
    QString FDocDir;  // FExeDir + "MyReadings/"
    QString FHomeDir; // equal to FDocDir
    QString FVersion;
    int FStartupState = 0;
    int FHomeKind = 0;
    QString FHomeFile;
    QString FHomeInternet;
    bool FReadOnStartup = false;
    bool FPromptSave = true;
    int FLanguageUI = 0;

    // ==== MainFormU_Transport.cpp: play, pause, stop, skip, caret moves, speed, Controls menu ====
public:
    void btnPlayClick(QObject *Sender);
    void mnuTKPlayClick(QObject *Sender);
    void Playfrombeginning1Click(QObject *Sender);
    void mainPlaySelectionClick(QObject *Sender);
    void btnPauseResumeClick(QObject *Sender);
    void mnuTKPauseClick(QObject *Sender);
    void btnResetClick(QObject *Sender);
    void btnFastForwardClick(QObject *Sender);
    void btnFastBackwardClick(QObject *Sender);
    void PlusMemo1SelMove(QObject *Sender);
    void WMUpdateControls(TMessage &Msg);
    void PlusMemo1MouseDown(QObject *Sender);
    void PlusMemo1MouseUp(QObject *Sender);
    void sclSpeedChange(QObject *Sender, int ScrollPos);
    void lblSpeedClick(QObject *Sender);
    static bool IsBlankSentence(const QString &Text);
    void Controls1Click(QObject *Sender);

private:
    void CaretMoveUpdate() { PlusMemo1SelMove(PlusMemo1); }
    // The four play buttons: Play, Play from beginning, Play selection, Paste and play.
    std::array<TSpeedButton *, 4> PlayButtons() const;
    bool PlayButtonDown() const;
    // Play selection has something to read: a selection of more than two characters.
    bool SelectionPlayable() const;
    // The buttons of a window that does not read: the play buttons enabled (Play selection when
    // the selection is playable), Stop and Pause disabled.
    void SetIdleButtons();
    void SkipSentence(QObject *Sender, bool Forward);
    bool FStopWhilePaused = false;
    TpmuSentences *FNavCursor = nullptr; // owned; navigation and button states

    // ==== MainFormU_Tray.cpp: the tray icon and its menu ==========================================
public:
    // The constructor calls CreateMenusTray after CreateMenusClipboard (the icon and its menu,
    // before the language table records the menus' captions).
    void CreateMenusTray();
    void CoolTrayIcon1Click(QObject *Sender); // also the hand-over's action for a docked window
    void mnuTaskBarPopupPopup(QObject *Sender);
    // The tray mode: minimizing hides the window and leaves the icon, which shows while the mode
    // is on (and always while docked). Start-up and the options dialog set it.
    bool MinimizeToTray() const;
    void SetMinimizeToTray(bool Value);
    // Whether a window sent to the tray can go there: the icon shows in a notification area.
    // Otherwise it is minimized instead, so that the task list still shows it.
    bool TrayCanHold() const;

private:
    void ApplyTrayHint();                 // start-up: the hint (title, " - ", the form's) and "Resume"
    void TrayStartupSteps(bool NoParams); // start-up: the balloon, then the start in the tray
    void ShowTrayBalloon();
    TCoolTrayIcon *CoolTrayIcon1 = nullptr;
    TPopupMenu *mnuTaskBarPopup = nullptr; // clipboard modes (mnuTaskbarClipboard), transport
    TMenuItem *mnuTKPlay = nullptr, *mnuTKPause = nullptr, *mnuTKStop = nullptr, *mnuTKPastePlay = nullptr;
    TMenuItem *mnuTKPlayBegin = nullptr, *mnuTKPlaySelection = nullptr, *mnuTKFF = nullptr, *mnuTKFB = nullptr;

    // ==== MainFormU_Voices.cpp: voices and faces =================================================
public:
    // Voice selection (RaiseErrors: a failure goes to the caller instead of a message box).
    void ApplyVoice(bool RaiseErrors);
    void btnNextFaceClick(QObject *Sender);
    void btnPreviousFaceClick(QObject *Sender);
    void imgFaceClick(QObject *Sender);
    void RebuildPronunciationKeywords();

private:
    void StepVoice(bool Forward);
    void SetVoiceStatus(bool Error);
    void ShowVoiceStatus();
    TLQNPLanguage *FLanguage = nullptr; // not owned: the current voice language
    TLQNPVoice *FVoice = nullptr;       // not owned: the current voice
    int FVoiceIndex = 0;
    int FLanguageVoiceIndex = 0;
    int FFaceCount = 0;
    bool FFaceTalking = false;
    uint8_t FCustomPron = 0;
    bool FVoiceStatusError = false; // the voice panel shows "Voice error"
};

extern TfrmMain *frmMain;
