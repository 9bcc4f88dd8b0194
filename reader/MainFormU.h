#pragma once
// The reader's main window: the editor with its transport buttons, sliders, face and LED bar, and
// the reading loop that speaks the editor text sentence by sentence.
//
// The class is split over several files by concern:
//   MainFormU.cpp            creation of the form and its non-visual components, message posting
//   MainFormU_Reading.cpp    the reading loop (engine notices, spoken word, smooth scroll)
//   MainFormU_Transport.cpp  play, pause, stop, skip, caret-move update, speed slider, Controls menu
//   other MainFormU_*.cpp    start-up and settings, voices and faces, documents, clipboard, command line

#include "reader/DisplaySettings.h"
#include "reader/ReaderSettings.h"
#include "reader/siLang.h"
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
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class TTTS;
class TpmuSentences;
class TLQNPLanguage;
class TLQNPVoice;
class TAppBar;
class TTimer;
class TSmoothScroll;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TClipboardWatcher;
class QEvent;
class QCloseEvent;
class TOneInstance;

// Private messages the main window posts to itself (lq::PostMessage(this, ...)).
constexpr quint32 WM_UPDATE_CONTROLS = WM_USER + 1;
constexpr quint32 WM_PASTE_AND_PLAY = WM_USER + 3;
constexpr quint32 WM_SPEAK_NEXT = WM_USER + 4;
constexpr quint32 WM_MINIMIZE_APP = WM_USER + 5;

class TfrmMain : public QMainWindow, public Ui::TfrmMain {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // ---- Non-visual components of the form (created with the form, owned by it) ----------------
    TTTS *TTS1 = nullptr;
    TTimer *TimerParDelay = nullptr;    // paragraph pause, one-shot
    TTimer *TimerAppBarDelay = nullptr; // unhide delay of the docked bar, one-shot

    // ---- Main menu (built in code: items hold caption, shortcut, Enabled and Visible apart) -----
    // CreateMenus builds the bar's menus and the Controls menu; the files of the other concerns
    // add their items in their own hooks, called right after it:
    //   CreateMenusDocuments (File menu), CreateMenusStartup (MainFormU_Startup.cpp).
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
    void CreateMenus();
    void CreateMenusDocuments();
    void CreateMenusStartup();

    // ---- Reading loop (MainFormU_Reading.cpp) --------------------------------------------------
    void StartSpeaking(int From, int To);
    void TTSold1WordPositionEvent(QObject *Sender, quint64 SpeechTimeStamp, int dwByteOffset);
    void TTS1AudioStartEvent(QObject *Sender, quint64 qTimeStamp);
    void TTS1AudioStopEvent(QObject *Sender, quint64 qTimeStamp);
    void WMSpeakNext(TMessage &Msg);
    void TimerParDelayTimer(QObject *Sender);
    void CenterSpokenWord();
    void SmoothScrollMemo(TPlusMemoU *Memo, int Target);

    // ---- Transport commands (MainFormU_Transport.cpp) ------------------------------------------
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

    // ---- Start-up and shutdown, settings (MainFormU_Startup.cpp, MainFormU_Settings.cpp) --------
    // The constructor calls Loaded() and then FormCreate(this) under the creation guard; the close
    // event runs FormCloseQuery and then FormClose; the destructor runs FormDestroy first.
    void Loaded();
    void FormCreate(QObject *Sender);
    void FormCloseQuery(QObject *Sender, bool &CanClose);
    void FormClose(QObject *Sender, int &Action);
    void FormDestroy(QObject *Sender);
    void ApplyDisplaySettings();
    void SetPanelColor(uint32_t Color);
    void WMMinimizeApp(TMessage &Msg);

    // ---- Documents, clipboard, command line ----------------------------------------------------
    void WMPasteAndPlay(TMessage &Msg);

    // Documents and the recent-document list (MainFormU_Documents.cpp).
    TMenuItem *New1 = nullptr;
    TMenuItem *Open1 = nullptr;
    TMenuItem *Close1 = nullptr;
    TMenuItem *Save1 = nullptr;
    TMenuItem *SaveAs1 = nullptr;
    TMenuItem *InsertFile1 = nullptr;
    TMenuItem *mnuFileHistoryStart = nullptr;
    TMenuItem *mnuFileHistoryStop = nullptr;
    TMenuItem *Exit1 = nullptr;
    void File1Click(QObject *Sender);
    void New1Click(QObject *Sender);
    void Open1Click(QObject *Sender);
    void Close1Click(QObject *Sender);
    void Save1Click(QObject *Sender);
    void SaveAs1Click(QObject *Sender);
    void InsertFile1Click(QObject *Sender);
    void Exit1Click(QObject *Sender);
    void HistoryItemClick(QObject *Sender);
    void PBOpenPreviewDialog1Preview(QObject *Sender, const QString &Ext);
    // The open dialog of Open and Insert File (tests answer it here; empty result: cancelled).
    static std::function<QString(QWidget *Parent, const QString &Dir, const QString &Filter)> OpenDialogForTests;
    bool FDocumentCutAtNul = false;           // the current document's file goes on past a zero byte
    QList<QPointer<TMenuItem>> FHistoryItems; // the recent entries' menu items, by entry

    // Command line and second-start hand-over (MainFormU_CommandLine.cpp, MainFormU_Handover.cpp).
    TOneInstance *OneInstance1 = nullptr;
    void OneInstance1InstanceStarted(QObject *Sender, const QStringList &Params);
    void OneInstanceHandOver(const QStringList &Params, const QString &ActivationToken);
    bool FApplyingHandOver = false; // the handler applies a second start's parameters
    // Status panel 0: why a hand-over's document was not loaded (empty: clears it).
    void ShowHandOverFailure(const QString &Message);
    // Claims the single instance or hands this start's parameters over (sets FSecondInstance).
    void CreateOneInstance();
    // Whether windows claim the single instance and keep the file association: set for the
    // program; a test sets it to try them.
    static std::optional<bool> OneInstanceForTests;
    static bool IsProgramRun();

    // ---- Clipboard reading (MainFormU_Clipboard.cpp) -------------------------------------------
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
    // Posts WM_PASTE_AND_PLAY unless one is pending; a manual request clears the own-copy mark.
    void RequestPasteAndPlay(bool Manual);
    int ClipboardMode() const; // 0..4: the checked item of mnuPastePlayOptions
    TClipboardWatcher *Clipboard() const { return FClipboard; }
    // Tests give the window a clipboard of their own (made when the window starts watching).
    static std::function<TClipboardWatcher *(QObject *Owner)> ClipboardForTests;
    TPopupMenu *mnuPastePlayOptions = nullptr; // the five modes, radio items, Tag = mode
    TMenuItem *mnuTaskbarClipboard = nullptr;  // the tray's copy of them, once the tray exists
    TMenuItem *Cut1 = nullptr;
    TMenuItem *Copy1 = nullptr;
    TPopupMenu *PopupMenu1 = nullptr; // the editor's context menu
    TMenuItem *mnuPopupCut = nullptr;
    TMenuItem *mnuPopupCopy = nullptr;

    // ---- Editing, find and replace, printing (MainFormU_Editing.cpp) ---------------------------
    // The constructor calls CreateMenusEditing and CreateMenusHelp after CreateMenusClipboard.
    void CreateMenusEditing(); // the Edit menu and the editor's context menu around Cut and Copy, Print
    TMenuItem *Undo1 = nullptr, *Redo1 = nullptr, *Paste1 = nullptr, *Clear1 = nullptr;
    TMenuItem *SelectAll1 = nullptr, *ClearAll1 = nullptr;
    TMenuItem *Find1 = nullptr, *RepeatFind1 = nullptr, *Replace1 = nullptr;
    TMenuItem *mnuPopupUndo = nullptr, *mnuPopupRedo = nullptr, *mnuPopupPaste = nullptr;
    TMenuItem *mnuPopupClear = nullptr, *mnuPopupSelectAll = nullptr, *mnuPopupClearAll = nullptr;
    TMenuItem *mnuPopupFind = nullptr, *mnuPopupRepeatFind = nullptr, *mnuPopupReplace = nullptr;
    TMenuItem *Print1 = nullptr, *Printselection1 = nullptr;
    class TFindDialog *FindDialog1 = nullptr;       // modeless, made on first use
    class TReplaceDialog *ReplaceDialog1 = nullptr; // modeless, made on first use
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
    // The print preview (tests print here instead; the printer holds the document to print).
    static std::function<void(QWidget *Parent, class QPrinter &Printer,
                              const std::function<void(class QPrinter *)> &Paint)>
        PrintPreviewForTests;

    // ---- Links, dropped text, samples and help (MainFormU_Links.cpp) ---------------------------
    void CreateMenusHelp();
    TMenuItem *Content1 = nullptr, *mnuHelpSamples = nullptr, *Loquaversecom1 = nullptr, *About1 = nullptr;
    void PlusMemo1Context(QObject *Sender, int Context, int StartOffset, int StopOffset);
    void DropTextTarget1Drop(QObject *Sender, const QString &Text);
    void mnuSamplesClick(QObject *Sender);
    void Content1Click(QObject *Sender);
    void Loquaversecom1Click(QObject *Sender);
    void mnuHelpUpgradeClick(QObject *Sender);
    void About1Click(QObject *Sender);
    QString SampleFileName(int Tag) const;

    // ---- Test access ---------------------------------------------------------------------------
    // The reading state as tests and the other commands see it.
    bool Speaking() const { return FSpeaking; }
    bool RangeMode() const { return FRangeMode; }
    TSmoothScroll *Scroller() const { return FScroll; }

protected:
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void CreateComponents();    // the form's non-visual components with their form values
    void BindEvents();          // the form's event bindings
    void FitPanelsToControls(); // the least size of the window: what its controls need
    void EndOfReading();        // end of reading, run by the audio-stop handler
    void CaretMoveUpdate() { PlusMemo1SelMove(PlusMemo1); }
    bool PlayButtonDown() const;
    void SkipSentence(QObject *Sender, bool Forward);

    // ---- Smooth scroll state (the animation runs from the event loop) ---------------------------
    TSmoothScroll *FScroll = nullptr;
    bool FCreated = false;   // the form's creation has finished
    bool FHourGlass = false; // the reading turned the hourglass on
    // The audio stop moved the speaking cursor on to a sentence whose audio has not begun: the
    // sentence heard last is the one before it.
    bool FCursorAhead = false;

public:
    // Private state of the main window, in declaration order. Public only so that every file of
    // the window and the tests can reach it by name; nothing outside the window writes it.
    bool FStayOnTop = false;
    bool FLargeButtons = false;
    bool FAudioStopSeen = false;
    bool FSyncingClipboardCombo = false;
    QStringList *FHistory = nullptr; // owned; the five recent-document names, most recent first
    bool FHistoryChanged = false;
    bool FStopWhilePaused = false;
    TAppBar *FAppBar = nullptr; // owned; the desktop bar while docked
    QString FExeDir;            // program folder, with a trailing separator
    QString FDocDir;            // FExeDir + "MyReadings/"
    QString FHomeDir;           // equal to FDocDir
    bool FLoading = false;
    QString FVersion;
    int FStartupState = 0;
    int FHomeKind = 0;
    QString FHomeFile;
    QString FHomeInternet;
    int FStateArg = 0;
    bool FStateArgGiven = false;
    bool FReadOnStartup = false;
    TDisplaySettings FDisplay;
    uint8_t FCustomPron = 0;
    QRect FFloatBounds; // the floating window's bounds
    int FDockHeight = 0;
    bool FDocked = false;
    QString FDocumentFilter;
    bool FPromptSave = false;
    bool FSettingsLoaded = false;
    int FFaceCount = 0;
    bool FReadDropText = false;
    bool FNoAutoHideMsg = false;
    int FVoiceIndex = 0;
    int FLanguageVoiceIndex = 0;
    int FLanguageUI = 0;
    TLQNPLanguage *FLanguage = nullptr; // not owned: the current voice language
    TLQNPVoice *FVoice = nullptr;       // not owned: the current voice
    QString FCurrentFile;
    bool FSpeaking = false;
    bool FFaceTalking = false;
    QString FLastClipboardText;
    int FSpeakStart = 0;
    bool FAdvanceOnStop = false;
    bool FKeepSelection = false;
    bool FRangeMode = false;
    int FRangeEnd = 0;
    uint8_t FActionCode = 0;
    bool FSuppressKeyPress = false;
    bool FOwnClipboardCopy = false;
    bool FFirstClipboardChange = false;
    TpmuSentences *FSpeakCursor = nullptr; // owned; follows the speaking
    TpmuSentences *FNavCursor = nullptr;   // owned; navigation and button states

    // ==== Start-up and shutdown, settings, voices and faces, interface language (startup) ====
    // MainFormU_Startup.cpp, MainFormU_Settings.cpp, MainFormU_Voices.cpp
public:
    // Voice selection (RaiseErrors: a failure goes to the caller instead of a message box).
    void ApplyVoice(bool RaiseErrors);
    void btnNextFaceClick(QObject *Sender);
    void btnPreviousFaceClick(QObject *Sender);
    void imgFaceClick(QObject *Sender);
    void RebuildPronunciationKeywords();
    // Makes FileName the current document, loading it when Load is set (documents unit). The name
    // is kept absolute.
    void SetDocument(const QString &FileName, bool Load);

    // The status bar's panels (created on first use); panel 1 shows the voice.
    QLabel *StatusPanel(int Index);
    // Windows colour values (0x00BBGGRR, system colours 0x80000000 + index) and Qt colours.
    static QColor WinColor(uint32_t Color);
    static uint32_t ColorToWin(const QColor &Color);
    // Flag picture FlagIndex of the flag image lists, Size 32 or 16 pixels wide.
    static QPixmap FlagPicture(int FlagIndex, int Size);
    // The settings as the exit writes them.
    TReaderSettings CurrentSettings() const;
    // The program's parameters (tests set CommandLineForTests).
    QStringList CommandLineParams() const;
    static std::optional<QStringList> CommandLineForTests;
    // The save dialog of the close query (tests answer it here; empty result: cancelled).
    static std::function<QString(QWidget *Parent, const QString &Dir, const QString &Filter)> SaveDialogForTests;

    TsiLangDispatcher *siLangDispatcher1 = nullptr; // the program's user-interface language
    TsiLang *siLang1 = nullptr;                     // this form's translation table
    QString FSettingsFile;                          // the settings file of this run ("lqPlus.ini")
    uint32_t FPanelColor = 13460499;                // the button panel's colour as the settings hold it
    bool FShowMainForm = true;                      // the main block shows the window when the loop starts
    bool FSecondInstance = false;                   // this process handed its parameters to a running one
    QString FTrayHint;                              // tray icon: hint, flags and balloon request
    bool FTrayMinimizeToTray = false;
    bool FTrayVisible = false;
    bool FTrayStartMinimized = false;
    bool FBalloonShown = false;

private:
    void StepVoice(bool Forward);
    void SetVoiceStatus(bool Error);
    void ShowVoiceStatus();
    void SetIdleButtons();
    void CreateLanguageTable();
    // The save dialog of Save As and of the save question: the name chosen (with ".lqps" added
    // to a name without extension when AddExtension is set), after asking before an existing
    // file is replaced; empty when cancelled.
    QString RunSaveDialog(const QString &Start, bool AddExtension);
    void SaveTextAs(const QString &FileName);
    bool FSaveDialogHasDocumentFilter = false; // Save As gave the save dialog the document filter
    // Start-up steps that act through the clipboard modes, the command line and docking.
    void ApplyClipboardSetting(int ClipboardType);
    int ClipboardSetting() const;
    void ApplyCommandLine(const QStringList &Params);
    void UpdateFileAssociation();
    void DockAtStart();
    QString RunOpenDialog();
    bool ConfirmSaveOverCutDocument();

    // Clipboard reading
    void MarkOwnCopy(bool Cut);
    TClipboardWatcher *FClipboard = nullptr;
    bool FPasteAndPlayPending = false; // a WM_PASTE_AND_PLAY of ours waits in the queue
    bool FManualPaste = false;         // ... and the user asked for it
    bool FInPasteAndPlay = false;
    bool FPasteAndPlayAgain = false;
    bool FHasOwnClipboardText = false; // the clipboard still holds the reader's own copy
    QString FOwnClipboardText;
    bool FDockPending = false;      // docking asked at start-up, kept for the settings
    bool FVoiceStatusError = false; // the voice panel shows "Voice error"
    QList<QLabel *> FStatusPanels;
    QList<std::pair<QPointer<TMenuItem>, QString>> FMenuSources; // menu items and their English captions
};

extern TfrmMain *frmMain;
