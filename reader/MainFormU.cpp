// Creation of the main window: the form from its .ui file, the non-visual components with the
// values the form gives them, and the event bindings.

#include "reader/MainFormU.h"
#include "reader/MainFormU_Scroll.h"

#include "speech/TTS.h"
#include "language/pmUSentences.h"
#include "ui/Application.h"
#include "ui/Glyphs.h"
#include "ui/Guard.h"
#include "ui/Menus.h"
#include "editor/PlusMemoU.h"
#include "ui/Timer.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

TfrmMain *frmMain = nullptr;

namespace {

// Clicks on a label reach the label's handler (labels have no click of their own in Qt).
class TLabelClick : public QObject {
public:
    TLabelClick(QWidget *label, std::function<void()> onClick) : QObject(label), FOnClick(std::move(onClick))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(e);
            auto *w = static_cast<QWidget *>(watched);
            if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()))
                lq::guarded(FOnClick);
        }
        return false;
    }

private:
    std::function<void()> FOnClick;
};

// The editor's mouse presses and releases (any button), seen before the editor handles them.
class TMouseWatch : public QObject {
public:
    TMouseWatch(QWidget *target, std::function<void()> onDown, std::function<void()> onUp)
        : QObject(target), FOnDown(std::move(onDown)), FOnUp(std::move(onUp))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            lq::guarded(FOnDown);
        else if (e->type() == QEvent::MouseButtonRelease)
            lq::guarded(FOnUp);
        return false;
    }

private:
    std::function<void()> FOnDown, FOnUp;
};

} // namespace

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    if (!frmMain)
        frmMain = this;
    setupUi(this);
    CreateComponents();
    CreateMenus();
    lq::guarded([&] { CreateMenusDocuments(); });
    lq::guarded([&] { CreateMenusStartup(); });
    lq::guarded([&] { CreateMenusClipboard(); });
    lq::guarded([&] { CreateMenusTray(); });
    lq::guarded([&] { CreateMenusEditing(); });
    lq::guarded([&] { CreateMenusHelp(); });
    lq::guarded([&] { CreateMenusOptions(); });
    lq::guarded([&] { CreateDocking(); });
    lq::guarded([&] { CreateKeys(); });
    FitPanelsToControls();
    BindEvents();
    // A second start hands its parameters to the running instance and goes no further.
    lq::guarded([&] { CreateOneInstance(); });
    if (FSecondInstance)
        return;
    lq::guarded([&] { CreateWnd(); });
    lq::guarded([&] { Loaded(); });
    lq::guarded([&] { FormCreate(this); });
    FCreated = true;
    lq::guarded([&] { CaretMoveUpdate(); });
}

TfrmMain::~TfrmMain()
{
    if (!FSecondInstance) {
        // Said with no parent: this window is going.
        try {
            FormDestroy(this);
        } catch (...) {
            Application().HandleExceptionAtExit(std::current_exception());
        }
    }
    lq::guarded([&] { DestroyWindowHandle(); });
    // The cursors hold navigators of the editor: they go before it.
    delete FSpeakCursor;
    FSpeakCursor = nullptr;
    delete FNavCursor;
    FNavCursor = nullptr;
    FScroll->Stop();
    if (TTS1) {
        // Notices of a reading still running must not reach a half-destroyed window.
        QObject::disconnect(TTS1, nullptr, this, nullptr);
    }
    if (frmMain == this)
        frmMain = nullptr;
}

// The side panels place their controls themselves, outside any layout: they ask the window's
// layout for the height their lowest control needs, so that the window cannot be made so small
// that buttons or the face vanish (nor that size be stored for the next start).
void TfrmMain::FitPanelsToControls()
{
    for (QWidget *panel : {static_cast<QWidget *>(pnlVCRControls), static_cast<QWidget *>(panSliderFace)}) {
        int bottom = 0;
        for (QWidget *c : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden() && c->x() < panel->maximumWidth())
                bottom = std::max(bottom, c->geometry().bottom() + 1);
        panel->setMinimumHeight(bottom + 4);
    }
}

void TfrmMain::CreateComponents()
{
    // The speech component as the form sets it: default wave-out device, default mode, audio
    // device output, inactive, plain text without control tags.
    TTS1 = new TTTS(this);
    TTS1->setObjectName(QStringLiteral("TTS1"));
    TTS1->SetAudioDeviceID(-1);
    lq::guarded([&] { TTS1->SetModeName(QStringLiteral("Default")); });
    TTS1->SetOutputDest(odAudioDevice);
    TTS1->SetCharacterSet(csText);
    TTS1->SetControlTags(ctNone);
    // Marks show the word being heard: a window busy past a word's time marks the latest one.
    TTS1->SetLatestWordOnly(true);

    TimerParDelay = new TTimer(this);
    TimerParDelay->setObjectName(QStringLiteral("TimerParDelay"));
    TimerParDelay->SetEnabled(false);
    TimerParDelay->SetInterval(300);

    TimerAppBarDelay = new TTimer(this);
    TimerAppBarDelay->setObjectName(QStringLiteral("TimerAppBarDelay"));
    TimerAppBarDelay->SetEnabled(false);
    TimerAppBarDelay->SetInterval(250);

    FScroll = new TSmoothScroll([this] { return PlusMemo1->GetTopOrigin(); },
                                [this](int y) {
                                    PlusMemo1->SetTopOrigin(y);
                                    PlusMemo1->RepaintNow();
                                },
                                this);
    connect(PlusMemo1->verticalScrollBar(), &QScrollBar::rangeChanged, this, lq::guard([this](int, int max) {
                if (FScrollWanted < 0 || !FSpeaking)
                    return;
                FScroll->ScrollTo(std::min(FScrollWanted, max));
                if (max >= FScrollWanted)
                    FScrollWanted = -1;
            }));

    // Transport pictures, with the captions under them.
    sbtnVCRPlay->SetGlyph(lq::TransportGlyph(TTransportGlyph::Play));
    sbtnVCRPause->SetGlyph(lq::TransportGlyph(TTransportGlyph::Pause));
    sbtnVCRStop->SetGlyph(lq::TransportGlyph(TTransportGlyph::Stop));
    sbtnVCRFastForward->SetGlyph(lq::TransportGlyph(TTransportGlyph::Forward));
    sbtnVCRFastBackward->SetGlyph(lq::TransportGlyph(TTransportGlyph::Back));
    sbtnVCRPlaySelection->SetGlyph(lq::TransportGlyph(TTransportGlyph::Selection));
    sbtnVCRPastePlay->SetGlyph(lq::TransportGlyph(TTransportGlyph::ClipPlay));
    sbtnVCRPlayBegin->SetGlyph(lq::TransportGlyph(TTransportGlyph::Top));
    btnClose->setIcon(lq::TransportGlyph(TTransportGlyph::Close));
}

void TfrmMain::BindEvents()
{
    connect(TTS1, &TTTS::OnWordPositionEvent, this, lq::guard(this, &TfrmMain::TTSold1WordPositionEvent));
    connect(TTS1, &TTTS::OnAudioStartEvent, this, lq::guard(this, &TfrmMain::TTS1AudioStartEvent));
    connect(TTS1, &TTTS::OnAudioStopEvent, this, lq::guard(this, &TfrmMain::TTS1AudioStopEvent));
    TimerParDelay->OnTimer = lq::handler(this, &TfrmMain::TimerParDelayTimer);

    lq::OnMessage(this, WM_SPEAK_NEXT, [this](TMessage &Msg) { WMSpeakNext(Msg); });
    lq::OnMessage(this, WM_UPDATE_CONTROLS, [this](TMessage &Msg) { WMUpdateControls(Msg); });
    lq::OnMessage(this, WM_PASTE_AND_PLAY, [this](TMessage &Msg) { WMPasteAndPlay(Msg); });
    lq::OnMessage(this, WM_MINIMIZE_APP, [this](TMessage &Msg) { WMMinimizeApp(Msg); });

    // Transport buttons: the four play buttons share one handler.
    for (TSpeedButton *b : PlayButtons())
        b->OnClick = lq::handler(this, &TfrmMain::btnPlayClick);
    sbtnVCRPause->OnClick = lq::handler(this, &TfrmMain::btnPauseResumeClick);
    sbtnVCRStop->OnClick = lq::handler(this, &TfrmMain::btnResetClick);
    sbtnVCRFastForward->OnClick = lq::handler(this, &TfrmMain::btnFastForwardClick);
    sbtnVCRFastBackward->OnClick = lq::handler(this, &TfrmMain::btnFastBackwardClick);

    // Speed slider and its label.
    sclSpeed->OnChange = [this](QObject *Sender, int ScrollPos) { sclSpeedChange(Sender, ScrollPos); };
    new TLabelClick(lblSpeed, [this] { lblSpeedClick(lblSpeed); });

    // Editor: caret moves, and the mouse (a press stops a reading, a release updates the buttons).
    connect(PlusMemo1, &TPlusMemoU::OnSelMove, this, lq::guard([this] { PlusMemo1SelMove(PlusMemo1); }));
    new TMouseWatch(
        PlusMemo1->viewport(), [this] { PlusMemo1MouseDown(PlusMemo1); },
        [this] { PlusMemo1MouseUp(PlusMemo1); });
}

void TfrmMain::CreateMenus()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->SetMenuBar(menuBar());
    TMenuItem *items = MainMenu1->Items();
    mnuFile = items->Add(QStringLiteral("mnuFile"), tr("&File"));
    mnuEdit = items->Add(QStringLiteral("mnuEdit"), tr("&Edit"));

    Controls1 = items->Add(QStringLiteral("Controls1"), tr("&Controls"));
    Controls1->OnClick = lq::handler(this, &TfrmMain::Controls1Click); // runs as the menu opens
    mainPlay = Controls1->Add(QStringLiteral("mainPlay"), tr("&Play    [Ctrl-Space]"), {},
                              lq::handler(this, &TfrmMain::mnuTKPlayClick));
    mainPause = Controls1->Add(QStringLiteral("mainPause"), tr("P&ause [Ctrl-Space]"), {},
                               lq::handler(this, &TfrmMain::mnuTKPauseClick));
    mainStop = Controls1->Add(QStringLiteral("mainStop"), tr("&Stop"), {}, lq::handler(this, &TfrmMain::btnResetClick));
    // Its handler is bound with the clipboard reading (CreateMenusClipboard).
    mainPasteandPlay = Controls1->Add(QStringLiteral("mainPasteandPlay"), tr("Paste and Pla&y"));
    mainPlayfrombeginning = Controls1->Add(QStringLiteral("mainPlayfrombeginning"), tr("Play from &beginning"), {},
                                           lq::handler(this, &TfrmMain::Playfrombeginning1Click));
    mainPlaySelection = Controls1->Add(QStringLiteral("mainPlaySelection"), tr("Pla&y selection"), {},
                                       lq::handler(this, &TfrmMain::mainPlaySelectionClick));
    Controls1->AddSeparator(QStringLiteral("N2"));
    mainFastforward = Controls1->Add(QStringLiteral("mainFastforward"), tr("&Fast forward"), {},
                                     lq::handler(this, &TfrmMain::btnFastForwardClick));
    mainFastbackward = Controls1->Add(QStringLiteral("mainFastbackward"), tr("Fast back&ward"), {},
                                      lq::handler(this, &TfrmMain::btnFastBackwardClick));
    Controls1->AddSeparator(QStringLiteral("N3"));
    // Docking binds its handler.
    mnuDock = Controls1->Add(QStringLiteral("mnuDock"), tr("&Dock"), QKeySequence(QStringLiteral("Ctrl+Alt+D")));

    mnuHelp = items->Add(QStringLiteral("mnuHelp"), tr("&Help"));
    mnuHelpUpgrade = mnuHelp->Add(QStringLiteral("mnuHelpUpgrade"), tr("&Upgrading to PLUS version"));
}

void TfrmMain::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        lq::guarded([&] { retranslateUi(this); });
        lq::guarded([&] { DockLanguageChanged(); });
    }
    QMainWindow::changeEvent(e);
}

void TfrmMain::closeEvent(QCloseEvent *e)
{
    bool CanClose = true;
    lq::guarded([&] { FormCloseQuery(this, CanClose); });
    if (!CanClose) {
        e->ignore();
        return;
    }
    int Action = 0;
    lq::guarded([&] { FormClose(this, Action); });
    e->accept();
}
