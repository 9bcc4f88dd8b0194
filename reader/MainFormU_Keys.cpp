// Keyboard commands: the window's key handlers (they see every key before the focused control),
// the editor's own, and the font-size slider with its keys and its label. The menus' shortcuts
// come first (ui/KeyRouter.h); what they leave reaches the handlers here.

#include "reader/MainFormU.h"

#include "editor/PlusMemoU.h"
#include "ui/Guard.h"
#include "ui/KeyRouter.h"
#include "ui/Menus.h"

#include <QMouseEvent>

namespace {

// A click on the font-size label (a label has no click of its own).
class TFontLabelClick : public QObject {
public:
    TFontLabelClick(QWidget *label, std::function<void()> onClick) : QObject(label), FOnClick(std::move(onClick))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(e);
            if (me->button() == Qt::LeftButton && static_cast<QWidget *>(watched)->rect().contains(me->position().toPoint()))
                lq::guarded(FOnClick);
        }
        return false;
    }

private:
    std::function<void()> FOnClick;
};

} // namespace

void TfrmMain::CreateKeys()
{
    TFormKeys *keys = TFormKeys::For(this);
    keys->SetKeyPreview(true);
    keys->OnKeyDown = [this](QObject *Sender, quint16 &Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    keys->OnKeyPress = [this](QObject *Sender, QChar &Key) { FormKeyPress(Sender, Key); };
    TControlKeys *memo = TControlKeys::For(PlusMemo1);
    memo->OnKeyDown = [this](QObject *Sender, quint16 &Key, TShiftState Shift) { PlusMemo1KeyDown(Sender, Key, Shift); };
    memo->OnKeyPress = [this](QObject *Sender, QChar &Key) { PlusMemo1KeyPress(Sender, Key); };

    sclFont->OnChange = [this](QObject *Sender, int ScrollPos) { sclFontChange(Sender, ScrollPos); };
    new TFontLabelClick(lblFontSize, [this] { lblFontSizeClick(lblFontSize); });
}

void TfrmMain::FormKeyDown(QObject *, quint16 &Key, TShiftState Shift)
{
    // The basic edition has no keyboard commands of its own; its menu shortcuts work all the same.
    if constexpr (BasicEdition)
        return;
    // The window's own focus: Qt's may be empty while a window made again gets the keys.
    const bool editorFocused = focusWidget() == PlusMemo1;
    if (Key == VK_SPACE && (!editorFocused || (Shift & ssCtrl))
        && (sbtnVCRPause->isEnabled() || sbtnVCRPlay->isEnabled())) {
        FSuppressKeyPress = true;
        if (FFaceTalking)
            return; // refused; its character is dropped all the same
        Key = 0;
        if (sbtnVCRPause->isEnabled()) {
            sbtnVCRPause->SetDown(!sbtnVCRPause->Down());
            btnPauseResumeClick(sbtnVCRPause);
        } else {
            TSpeedButton *button = (Shift & ssShift) ? sbtnVCRPlayBegin : sbtnVCRPlay;
            button->SetDown(true);
            btnPlayClick(button);
        }
    }
    if (Key == VK_ESCAPE && Shift == 0 && sbtnVCRPause->isEnabled()) {
        Key = 0;
        btnResetClick(sbtnVCRStop);
    }
    if (Key == VK_F3 && Shift == 0 && RepeatFind1->Enabled()) {
        Key = 0;
        RepeatFind1Click(RepeatFind1);
    }
    // The key goes no further: docking takes the focus away, and an unused key would travel on
    // to the window and dock or undock it a second time.
    if (Key == 'D' && Shift == (ssCtrl | ssAlt) && FAppBar) {
        Key = 0;
        DockOrUndock();
    }
    if (Key == 'F' && Shift == ssCtrl && Find1->Enabled()) {
        Key = 0;
        Find1Click(Find1);
    }
    if (Key == 'S' && Shift == ssCtrl && Save1->Enabled()) {
        Key = 0;
        Save1Click(Save1);
    }
    if ((Key == VK_OEM_COMMA || Key == VK_OEM_PERIOD) && Shift == ssCtrl) {
        sclFont->SetPosition(sclFont->Position() + (Key == VK_OEM_COMMA ? -1 : 1));
        sclFontChange(sclFont, sclFont->Position());
        Key = 0;
    }
    if (Key == 'D' && Shift == ssCtrl) {
        Key = 0;
        DockOrUndock();
    }
}

void TfrmMain::FormKeyPress(QObject *, QChar &Key)
{
    if (FSuppressKeyPress)
        Key = QChar();
    FSuppressKeyPress = false;
}

void TfrmMain::PlusMemo1KeyDown(QObject *, quint16 &Key, TShiftState Shift)
{
    // The basic edition keeps only the Ctrl keys below.
    if (FSpeaking && !BasicEdition) {
        switch (Key) {
        case VK_LEFT:
            btnFastBackwardClick(PlusMemo1);
            Key = 0;
            break;
        case VK_RIGHT:
            btnFastForwardClick(PlusMemo1);
            Key = 0;
            break;
        case VK_UP:
        case VK_DOWN:
            sclSpeed->SetPosition(sclSpeed->Position() + (Key == VK_UP ? 1 : -1));
            Key = 0;
            sclSpeedChange(sclSpeed, sclSpeed->Position());
            break;
        default:
            break;
        }
    }
    // Ctrl+C and Ctrl+X mark the reader's own copy where the clipboard reading watches the
    // editor's copy keys (MainFormU_Clipboard.cpp).
    if (Shift == ssCtrl) {
        if (Key == 'N') {
            New1Click(PlusMemo1);
        } else if (Key == 'O') {
            Open1Click(PlusMemo1);
        } else if (Key == 'P') {
            Print1Click(PlusMemo1);
            Key = 0;
        }
    }
}

void TfrmMain::PlusMemo1KeyPress(QObject *, QChar &Key)
{
    if constexpr (BasicEdition)
        return;
    if (Key == QChar(27)) {
        CloseFindDialogs();
        if (FSpeaking)
            btnResetClick(sbtnVCRStop);
    } else if (Key == QLatin1Char(' ') && FSpeaking) {
        Key = QChar();
        sbtnVCRPause->SetDown(!sbtnVCRPause->Down());
        btnPauseResumeClick(sbtnVCRPause);
    }
}

// Ctrl+D docks or undocks; Ctrl+Alt+D undocks a docked window, whose menu (with the Dock item
// that takes the key while floating) is detached. Both run what the Dock item runs.
void TfrmMain::DockOrUndock()
{
    if (mnuDock && mnuDock->OnClick) {
        TNotifyEvent dock = mnuDock->OnClick;
        dock(mnuDock);
    }
}

void TfrmMain::sclFontChange(QObject *, int)
{
    if (FLoading)
        return;
    // The slider's position, not the event's argument: the key handler moves it by code.
    const int size = sclFont->Position();
    QFont font = PlusMemo1->font();
    font.setPointSize(size);
    PlusMemo1->setFont(font);
    FDisplay.Font.setPointSize(size);
}

void TfrmMain::lblFontSizeClick(QObject *)
{
    sclFont->SetPosition(10);
    sclFontChange(sclFont, 10);
}
