// The reader's life from the creation of its main window to its end: the settings applied at
// creation (voice, home document, command line, window placement), reading at start-up, the
// close query, and the settings written at exit.

#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"

#include "language/LQNPLang.h"
#include "text/LqIniFile.h"
#include "editor/PlusMemoU.h"
#include "reader/ProgramFolder.h"
#include "reader/ReaderSettings.h"
#include "language/pmUSentences.h"
#include "reader/siLang.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/MessageService.h"
#include "ui/ScreenCursor.h"
#include "ui/TerminateSignal.h"
#include "ui/Timer.h"
#include "ui/WindowMessages.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// Clicks on the face picture (a label has no click of its own).
class TFaceClick : public QObject {
public:
    TFaceClick(QWidget *face, std::function<void()> onClick)
        : QObject(face), FOnClick(std::move(onClick))
    {
        face->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(e);
            if (me->button() == Qt::LeftButton
                && static_cast<QWidget *>(watched)->rect().contains(me->position().toPoint()))
                lq::guarded(FOnClick);
        }
        return false;
    }

private:
    std::function<void()> FOnClick;
};

QSize screenSize(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

// The desktop less the strips panels reserve.
QRect availableArea(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void TfrmMain::Loaded()
{
    // The components of this unit, created with the form before its creation handler runs.
    if (!TsiLangDispatcher::Instance())
        siLangDispatcher1 = new TsiLangDispatcher(this);
    else
        siLangDispatcher1 = TsiLangDispatcher::Instance();
    CreateLanguageTable();
    StatusPanel(1);
    connect(btnNextFace, &QAbstractButton::clicked, this, lq::guard([this] { btnNextFaceClick(btnNextFace); }));
    connect(btnPreviousFace, &QAbstractButton::clicked, this,
            lq::guard([this] { btnPreviousFaceClick(btnPreviousFace); }));
    new TFaceClick(imgFace, [this] { imgFaceClick(imgFace); });
}

void TfrmMain::FormCreate(QObject *)
{
    FCustomPron = 1;
    EditionStartupControls();
    ApplyTrayHint();
    EditionMenuCaptions();
    TakeProgramFolder();

    FLoading = true;
    FDisplay = TDisplaySettings();
    {
        TLqIniFile ini(FSettingsFile);
        struct LoadingGuard {
            bool &flag;
            ~LoadingGuard() { flag = false; }
        } loadingGuard{FLoading};
        const QSize screen = screenSize(this);
        const TReaderSettings s = ReadReaderSettings(ini, screen.width(), screen.height());

        PrepareEditorForReading();
        ApplyTitleAndLanguages(s);
        StartWithVoice();
        ApplyStartupSettings(s);
        LoadHomeDocument();

        // From here on a step that fails is reported and the next ones still run: a reading of
        // the command line that cannot start must not cost the window its place, nor the run
        // its settings.
        lq::guarded([&] { ApplyClipboardSetting(s.ClipboardType); });
        const QStringList params = ReaderServices().CommandLine();
        if (!params.isEmpty())
            lq::guarded([&] { ApplyCommandLine(params); });
        PlaceWindow(s, screen);
        ApplyStateArgument();
        FSettingsLoaded = true;
    }

    lq::guarded([&] { ApplyDisplaySettings(); });
    FinishStartup();
}

void TfrmMain::TakeProgramFolder()
{
    const TProgramFolder &folder = ProgramFolder();
    FExeDir = folder.HomeDir;
    FDocDir = FExeDir + QStringLiteral("MyReadings/");
    FHomeDir = FDocDir;
    FSettingsFile = folder.SettingsFile;
}

void TfrmMain::PrepareEditorForReading()
{
    if (!FSpeakCursor)
        FSpeakCursor = new TpmuSentences(PlusMemo1);
    if (!FNavCursor)
        FNavCursor = new TpmuSentences(PlusMemo1);
    // The text the caret moves have scanned for sentence ends is not scanned again for Play.
    FSpeakCursor->ShareScansWith(*FNavCursor);
    FSpeakCursor->DictContext = 0x4000;
    FNavCursor->DictContext = 0x4000;

    PlusMemo1->SetModified(false);
    PlusMemo1->SetSelTextColor(WinColor(0));
    PlusMemo1->SetSelBackColor(WinColor(0xFFFF));
}

void TfrmMain::ApplyTitleAndLanguages(const TReaderSettings &s)
{
    Application().SetTitle(s.ProgramTitle);
    setWindowTitle(s.ProgramTitle);
    FVersion = kReaderVersion;

    FLanguageUI = s.LanguageUI;
    FLanguageVoiceIndex = s.LanguageVoice;
    FVoiceIndex = s.Voice;
    siLangDispatcher1->SetActiveLanguage(FLanguageUI + 1);
    FCustomPron = static_cast<uint8_t>(s.CustomPron);
}

void TfrmMain::StartWithVoice()
{
    // The configured voice; when it fails, the next installed one. When there is none at all
    // the start goes on without a voice.
    try {
        ApplyVoice(true);
    } catch (...) {
        try {
            btnNextFaceClick(this);
        } catch (...) {
            lq::SetScreenCursor(crDefault);
            Application().HandleException(std::current_exception());
        }
    }
}

void TfrmMain::ApplyStartupSettings(const TReaderSettings &s)
{
    TimerParDelay->SetInterval(s.ParDelay);
    TimerAppBarDelay->SetInterval(s.AppbarDelay);
    SetMinimizeToTray(s.TrayIcon);
    SetPanelColor(s.BackgroundColor);
    FDisplay = s.Display;
    SetStayOnTop(s.StayOnTop);
    FHomeKind = s.HomeKind;
    FHomeFile = s.HomeFile;
    FHomeInternet = s.HomeInternet;
    FReadOnStartup = s.ReadOnStartup;
    FReadDropText = s.ReadDropText;
    FNoAutoHideMsg = s.NoAutoHideMsg;
    FStartupState = s.State;
    FDocumentFilter = QStringLiteral("Loquaverse files (*.lqnp, *.lqps, *.txt)|*.lqnp;*.lqps;*.txt|All files|*.*");
    FPromptSave = s.PromptSave;
    FFaceCount = s.FaceCount;
    delete FHistory;
    FHistory = new QStringList(s.History);
}

void TfrmMain::LoadHomeDocument()
{
    // A failure is not shown.
    QString home;
    if (FHomeKind == 1)
        home = FHomeDir + QStringLiteral("HomeStart.txt");
    else if (FHomeKind == 2)
        home = FHomeFile;
    if (home.isEmpty())
        return;
    try {
        SetDocument(home, true);
    } catch (...) {
        PlusMemo1->SetText(QString());
        if (FHomeKind == 2)
            PlusMemo1->SetText(siLang1->GetText(QStringLiteral("ErrorLoading")) + home);
        PlusMemo1->SetModified(false);
    }
}

void TfrmMain::PlaceWindow(const TReaderSettings &s, const QSize &screen)
{
    resize(width(), s.Height);
    FDockHeight = s.DockHeight;
    cbAutoHide->setChecked(s.DockHide);
    resize(s.Width, height());

    const bool centred = (FStateArgGiven && FStateArg == 1) || static_cast<unsigned>(FStartupState) >= 2;
    const QPoint place = centred ? QPoint((screen.width() - width()) / 2, (screen.height() - height()) / 2)
                                 : QPoint(s.Left, s.Top);
    // Whatever the file said, the window starts on the desktop, its title bar in view; the
    // frame is not known yet and is fitted again once the window manager has framed it.
    FitToDesktop(place, QMargins());
    if (!centred && FStartupState == 0 && s.Docked)
        lq::guarded([&] { DockAtStart(); });
    if (!FDocked) {
        FFloatBounds = QRect(pos(), size());
        FitFrameWhenFramed();
    }
    SetLargeButtons(s.LargeButtons);
}

void TfrmMain::FitToDesktop(const QPoint &Place, const QMargins &Frame)
{
    const TWindowFit fit = FitWindowToArea(Place, size(), Frame, minimumSizeHint(), availableArea(this));
    // A desktop smaller than the window's least size: the window takes the whole of it.
    setMinimumSize(fit.Squeezed ? fit.Size : QSize(0, 0));
    resize(fit.Size);
    move(fit.Pos);
}

void TfrmMain::FitFrameWhenFramed()
{
    if (!FStartFitter) {
        FStartFitter = new QTimer(this);
        FStartFitter->setInterval(20);
        connect(FStartFitter, &QTimer::timeout, this, lq::guard([this] {
                    const QWindow *handle = windowHandle();
                    const QMargins frame = handle ? handle->frameMargins() : QMargins();
                    if (FDocked || FAppBar || ++FStartFitterTicks > 3000) {
                        FStartFitter->stop();
                    } else if (isVisible() && !frame.isNull()) {
                        FStartFitter->stop();
                        FitToDesktop(pos(), frame);
                    }
                }));
    }
    FStartFitterTicks = 0;
    FStartFitter->start();
}

void TfrmMain::ApplyStateArgument()
{
    if (!FStateArgGiven)
        return;
    if (FStateArg == 0) {
        FShowMainForm = false;
        lq::PostMessage(this, WM_MINIMIZE_APP);
    } else if (FStateArg == 2) {
        lq::guarded([&] { DockAtStart(); });
    }
}

void TfrmMain::FinishStartup()
{
    const bool noParams = ReaderServices().CommandLine().isEmpty();
    TrayStartupSteps(noParams);

    if (noParams && FReadOnStartup && PlusMemo1->GetTextLen() > 0) {
        lq::guarded([&] {
            sbtnVCRPlayBegin->SetDown(true);
            btnPlayClick(sbtnVCRPlayBegin);
        });
    }

    // Failures here are ignored; a missing association is never created.
    try {
        UpdateFileAssociation();
    } catch (...) {
    }

    lq::guarded([&] { ShowDockedBarAtStart(); });
    EditionStartupEnd();
}

void TfrmMain::WMMinimizeApp(TMessage &)
{
    Application().Minimize();
}

// The start-up file adds no menu items of its own yet.
void TfrmMain::CreateMenusStartup()
{
}

void TfrmMain::FormCloseQuery(QObject *, bool &CanClose)
{
    CanClose = true;
    // A close asked for by a terminating signal must end within its grace: nobody is there to
    // answer a question.
    if (PlusMemo1->GetModified() && PlusMemo1->GetTextLen() > 0 && FPromptSave && !lq::TerminateSignalReceived()) {
        const int answer = lq::MessageDlg(MsgSaveConfirmation->text(), mtConfirmation,
                                          mbYes | mbNo | mbCancel);
        if (answer == mrCancel) {
            CanClose = false;
        } else if (answer == mrYes) {
            const QString name = RunSaveDialog(FDocDir, false);
            if (name.isEmpty()) {
                CanClose = false;
            } else {
                try {
                    SaveTextAs(name);
                } catch (...) {
                    CanClose = false;
                    throw;
                }
            }
        }
    }
    if (CanClose && FSpeaking)
        btnResetClick(sbtnVCRStop);
}

void TfrmMain::FormClose(QObject *, int &)
{
}

void TfrmMain::FormDestroy(QObject *)
{
    delete FSpeakCursor;
    FSpeakCursor = nullptr;
    delete FNavCursor;
    FNavCursor = nullptr;
    TakeBoundsAtExit();

    TLqIniFile ini(FSettingsFile);
    if (FSettingsLoaded)
        WriteReaderSettings(ini, CurrentSettings());
    struct Release {
        TfrmMain *w;
        ~Release()
        {
            delete w->FHistory;
            w->FHistory = nullptr;
        }
    } release{this};
    ini.UpdateFile();
}

TReaderSettings TfrmMain::CurrentSettings() const
{
    TReaderSettings s;
    s.LanguageUI = FLanguageUI;
    s.LanguageVoice = FLanguageVoiceIndex;
    s.Voice = FVoiceIndex;
    s.ParDelay = TimerParDelay->Interval();
    s.AppbarDelay = TimerAppBarDelay->Interval();
    s.ClipboardType = ClipboardSetting();
    s.ReadDropText = FReadDropText;
    s.NoAutoHideMsg = FNoAutoHideMsg;
    s.Display = FDisplay;
    s.StayOnTop = FStayOnTop;
    s.TrayIcon = MinimizeToTray();
    s.BackgroundColor = FPanelColor;
    s.CustomPron = FCustomPron;
    s.Docked = FDocked;
    s.DockHeight = FDockHeight;
    s.DockHide = cbAutoHide->isChecked();
    s.HomeKind = FHomeKind;
    s.HomeFile = FHomeFile;
    s.HomeInternet = FHomeInternet;
    s.State = FStartupState;
    s.FaceCount = FFaceCount;
    s.ReadOnStartup = FReadOnStartup;
    s.PromptSave = FPromptSave;
    s.Height = FFloatBounds.height();
    s.Width = FFloatBounds.width();
    s.Left = FFloatBounds.left();
    s.Top = FFloatBounds.top();
    s.LargeButtons = FLargeButtons;
    s.HistoryChanged = FHistoryChanged;
    if (FHistory)
        s.History = *FHistory;
    return s;
}
