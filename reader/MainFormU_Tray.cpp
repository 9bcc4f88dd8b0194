// The tray icon: its hint, its menu (the clipboard modes and the transport commands, enabled from
// the transport buttons each time it opens), its click that brings the reader back, the tray mode
// and the start-up steps that show the balloon or start in the tray.

#include "reader/MainFormU.h"

#include "desktopbar/AppBar.h"
#include "reader/siLang.h"
#include "reader/Edition.h"
#include "tray/CoolTrayIcon.h"
#include "ui/Application.h"
#include "ui/Glyphs.h"
#include "ui/Guard.h"
#include "ui/Menus.h"
#include "ui/WindowMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The program's icon: a speech bubble with sound bars on the button panel's blue.
QIcon ReaderIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal u = size / 16.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x13, 0x64, 0xCD));
        p.drawRoundedRect(QRectF(0.5 * u, 0.5 * u, 15 * u, 15 * u), 3 * u, 3 * u);
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(2.5 * u, 3 * u, 11 * u, 7.5 * u), 2 * u, 2 * u);
        QPolygonF tail;
        tail << QPointF(4.5 * u, 10 * u) << QPointF(4 * u, 13.5 * u) << QPointF(7.5 * u, 10 * u);
        bubble.addPolygon(tail);
        p.setBrush(Qt::white);
        p.drawPath(bubble.simplified());
        p.setBrush(QColor(0x13, 0x64, 0xCD));
        const qreal bars[] = {2.0, 4.5, 3.0, 5.0, 2.0};
        for (int i = 0; i < 5; ++i) {
            const qreal h = bars[i] * u * 0.9;
            p.drawRect(QRectF((4 + 1.7 * i) * u, 6.75 * u - h / 2, 1 * u, h));
        }
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

void TfrmMain::CreateMenusTray()
{
    CoolTrayIcon1 = new TCoolTrayIcon(this);
    CoolTrayIcon1->setObjectName(QStringLiteral("CoolTrayIcon1"));
    CoolTrayIcon1->SetIcon(ReaderIcon());
    CoolTrayIcon1->SetHint(tr("Right click for options"));
    CoolTrayIcon1->OnClick = lq::handler(this, &TfrmMain::CoolTrayIcon1Click);

    mnuTaskBarPopup = new TPopupMenu(this);
    mnuTaskBarPopup->setObjectName(QStringLiteral("mnuTaskBarPopup"));
    mnuTaskBarPopup->OnPopup = lq::handler(this, &TfrmMain::mnuTaskBarPopupPopup);
    TMenuItem *items = mnuTaskBarPopup->Items();

    // The clipboard modes, as the mode menu has them; the clipboard reading keeps the checks.
    mnuTaskbarClipboard = items->Add(QStringLiteral("mnuTaskbarClipboard"), tr("Clipboard option"));
    const TMenuItem *modes = mnuPastePlayOptions->Items();
    for (int m = 0; m < modes->Count(); ++m) {
        const TMenuItem *mode = modes->Items(m);
        TMenuItem *item = mnuTaskbarClipboard->Add(QStringLiteral("mnuTaskbarClipboard%1").arg(m), mode->Caption(), {},
                                                   lq::handler(this, &TfrmMain::MnuClipboardClick));
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        item->SetChecked(mode->Checked());
    }
    items->AddSeparator(QStringLiteral("N8"));

    // Play and Pause take the Controls menu's captions (and, through the language table, its
    // translations).
    auto add = [&](const char *name, const QString &caption, TTransportGlyph glyph, TNotifyEvent onClick) {
        TMenuItem *item = items->Add(QLatin1String(name), caption, {}, std::move(onClick));
        item->SetIcon(lq::TransportGlyph(glyph));
        return item;
    };
    mnuTKPlay = add("mnuTKPlay", mainPlay->Caption(), TTransportGlyph::Play, lq::handler(this, &TfrmMain::mnuTKPlayClick));
    mnuTKPause = add("mnuTKPause", mainPause->Caption(), TTransportGlyph::Pause,
                     lq::handler(this, &TfrmMain::mnuTKPauseClick));
    mnuTKStop = add("mnuTKStop", tr("&Stop"), TTransportGlyph::Stop, lq::handler(this, &TfrmMain::btnResetClick));
    mnuTKPastePlay = add("mnuTKPastePlay", tr("Paste and Pla&y"), TTransportGlyph::ClipPlay,
                         lq::handler(this, &TfrmMain::PasteandPlay1Click));
    mnuTKPlayBegin = add("mnuTKPlayBegin", tr("Play from &beginning"), TTransportGlyph::Top,
                         lq::handler(this, &TfrmMain::Playfrombeginning1Click));
    mnuTKPlaySelection = add("mnuTKPlaySelection", tr("P&lay selection"), TTransportGlyph::Selection,
                             lq::handler(this, &TfrmMain::mainPlaySelectionClick));
    items->AddSeparator(QStringLiteral("N6"));
    mnuTKFF = add("mnuTKFF", tr("&Fast forward"), TTransportGlyph::Forward,
                  lq::handler(this, &TfrmMain::btnFastForwardClick));
    mnuTKFB = add("mnuTKFB", tr("Fast back&ward"), TTransportGlyph::Back,
                  lq::handler(this, &TfrmMain::btnFastBackwardClick));

    CoolTrayIcon1->SetPopupMenu(mnuTaskBarPopup);
}

void TfrmMain::ApplyTrayHint()
{
    siLang1->AddStrings({{"Resume", QT_TRANSLATE_NOOP("TfrmMain", "Resume")}});
    auto hint = [this] { CoolTrayIcon1->SetHint(QString::fromLatin1(LqEdition::TrayHintPrefix) + tr("Right click for options")); };
    hint();
    // The hint follows the interface language, as the form's texts do.
    std::function<void()> before = siLang1->OnChangeLanguage;
    siLang1->OnChangeLanguage = [before, hint] {
        if (before)
            before();
        hint();
    };
}

bool TfrmMain::MinimizeToTray() const
{
    return CoolTrayIcon1->MinimizeToTray();
}

void TfrmMain::SetMinimizeToTray(bool Value)
{
    CoolTrayIcon1->SetMinimizeToTray(Value);
    // A docked bar always has its icon (undocking hides it again unless the tray mode is on).
    CoolTrayIcon1->SetIconVisible(Value || FDocked);
}

bool TfrmMain::TrayCanHold() const
{
    return CoolTrayIcon1->IconVisible() && CoolTrayIcon1->IsAvailable();
}

void TfrmMain::ShowTrayBalloon()
{
    // The labels in the language that start-up has just chosen: its change reaches the window as
    // a posted event.
    QCoreApplication::sendPostedEvents(this, QEvent::LanguageChange);
    // The two hints on two lines.
    CoolTrayIcon1->ShowBalloonHint(QString::fromLatin1(LqEdition::Title),
                                   lblBalloonHint1->text() + QLatin1Char('\n') + lblBalloonHint2->text(), bitInfo, 12);
}

void TfrmMain::TrayStartupSteps(bool NoParams)
{
    if (NoParams && CoolTrayIcon1->IconVisible())
        ShowTrayBalloon();
    // Started minimized: into the tray when the icon is on and a notification area holds it;
    // else (no tray on this desktop) minimized, never a window that vanishes with nothing to
    // click.
    if (!FStateArgGiven && FStartupState == 1) {
        if (TrayCanHold())
            FShowMainForm = false;
        else
            lq::PostMessage(this, WM_MINIMIZE_APP);
    }
}

void TfrmMain::CoolTrayIcon1Click(QObject *)
{
    if (FDocked) {
        if (FAppBar)
            FAppBar->ShowAutoHideBar();
    } else {
        CoolTrayIcon1->ShowMainForm();
    }
    Application().BringToFront();
}

void TfrmMain::mnuTaskBarPopupPopup(QObject *)
{
    mnuTKPlay->SetEnabled(sbtnVCRPlay->isEnabled() && !sbtnVCRPlay->Down());
    mnuTKPlayBegin->SetEnabled(sbtnVCRPlayBegin->isEnabled() && !sbtnVCRPlayBegin->Down());
    mnuTKStop->SetEnabled(sbtnVCRStop->isEnabled());
    mnuTKPastePlay->SetEnabled(sbtnVCRPastePlay->isEnabled() && !sbtnVCRPastePlay->Down());
    mnuTKPause->SetEnabled(sbtnVCRPause->isEnabled());
    // The basic edition has no key to name.
    if (sbtnVCRPause->Down())
        mnuTKPause->SetCaption(siLang1->GetText(QStringLiteral("Resume"))
                               + (BasicEdition ? QString() : QStringLiteral("  [Ctrl-Space]")));
    else
        mnuTKPause->SetCaption(mainPause->Caption());
    mnuTKPlaySelection->SetEnabled(sbtnVCRPlaySelection->isEnabled() && !sbtnVCRPlaySelection->Down());
    // The basic edition reads the clipboard only when a second start asks: no modes to choose.
    if constexpr (BasicEdition)
        mnuTaskbarClipboard->SetVisible(false);
}
