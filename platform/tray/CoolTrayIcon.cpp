/*
 * Puts the program's icon in the tray through a backend chosen by platform name: a QSystemTrayIcon
 * wrapper, or the recording fake on offscreen and minimal. TCoolTrayIcon keeps its own copies of
 * icon, hint and visibility, and forwards each change to the backend. Backend click signals become
 * OnClick and OnDblClick calls run through lq::guarded. A balloon tip is held by a 50 ms timer
 * until the backend reports a steady icon place or BalloonWaitMs passes. An event filter on the
 * main form hides the form after it is minimized, when tray mode is on and the icon can hold it.
 */
#include "tray/CoolTrayIcon.h"

#include "ui/Guard.h"
#include "ui/Menus.h"
#include "ui/TickCount.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {

class TQtTrayBackend : public TTrayBackend {
public:
    TQtTrayBackend()
    {
        // Only a single left click (Trigger) and a double click are passed on; other activation
        // reasons emit nothing.
        connect(&FIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                emit Clicked();
            else if (reason == QSystemTrayIcon::DoubleClick)
                emit DoubleClicked();
        });
    }
    bool Available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void SetVisible(bool visible) override { FIcon.setVisible(visible); }
    void SetIcon(const QIcon &icon) override { FIcon.setIcon(icon); }
    void SetToolTip(const QString &text) override { FIcon.setToolTip(text); }
    void SetMenu(QMenu *menu) override { FIcon.setContextMenu(menu); }
    void ShowMessage(const QString &title, const QString &text, TBalloonHintIcon icon, int timeoutMs) override
    {
        // Indexed by the enum value, in the order bitNone..bitError; ShowBalloonHint brings the
        // kind into that range before any call made here.
        static const QSystemTrayIcon::MessageIcon kinds[] = {QSystemTrayIcon::NoIcon, QSystemTrayIcon::Information,
                                                             QSystemTrayIcon::Warning, QSystemTrayIcon::Critical};
        FIcon.showMessage(title, text, kinds[icon], timeoutMs);
    }
    QRect Geometry() const override
    {
        // An icon that the tray has not taken in yet lies unmapped at the screen's origin.
        const QRect place = FIcon.geometry();
        return place.isEmpty() || place.topLeft().isNull() ? QRect() : place;
    }

private:
    QSystemTrayIcon FIcon;
};

} // namespace

std::unique_ptr<TTrayBackend> TTrayBackend::Create()
{
    const QString platform = QGuiApplication::platformName();
    // Both offscreen and minimal platforms get the fake.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return std::make_unique<TFakeTrayBackend>();
    return std::make_unique<TQtTrayBackend>();
}

// ---- TCoolTrayIcon -------------------------------------------------------------------------------

TCoolTrayIcon::TCoolTrayIcon(QWidget *owner)
    : QObject(owner), FMainForm(owner->window()), FBackend(TTrayBackend::Create())
{
    FIcon = QApplication::windowIcon();
    FBackend->SetIcon(FIcon);
    // The lambdas have this as their context, so the connections end when the tray object is
    // destroyed.
    connect(FBackend.get(), &TTrayBackend::Clicked, this, [this] {
        if (OnClick)
            lq::guarded([this] { OnClick(this); });
    });
    connect(FBackend.get(), &TTrayBackend::DoubleClicked, this, [this] {
        if (OnDblClick)
            lq::guarded([this] { OnDblClick(this); });
    });
    // Removed again in the destructor, but only while the QPointer still holds a live form.
    FMainForm->installEventFilter(this);
}

TCoolTrayIcon::~TCoolTrayIcon()
{
    if (FMainForm)
        FMainForm->removeEventFilter(this);
}

bool TCoolTrayIcon::IsAvailable() const
{
    return FBackend->Available();
}

void TCoolTrayIcon::SetIcon(const QIcon &icon)
{
    FIcon = icon;
    FBackend->SetIcon(icon);
}

void TCoolTrayIcon::SetHint(const QString &hint)
{
    FHint = hint;
    FBackend->SetToolTip(hint);
}

void TCoolTrayIcon::SetIconVisible(bool visible)
{
    // Repeated calls are no-ops, so the backend hears only changes; because FIconVisible starts
    // false, an early SetIconVisible(false) sends nothing.
    if (visible == FIconVisible)
        return;
    FIconVisible = visible;
    // A waiting balloon is dropped; the next timer tick finds none and stops the timer.
    if (!visible)
        FWaitingBalloon.reset();
    FBackend->SetVisible(visible);
}

void TCoolTrayIcon::SetPopupMenu(TPopupMenu *menu)
{
    FPopupMenu = menu;
    FBackend->SetMenu(menu ? menu->QtMenu() : nullptr);
}

void TCoolTrayIcon::ShowBalloonHint(const QString &title, const QString &text, TBalloonHintIcon icon, int timeoutSeconds)
{
    if (icon < bitNone || icon > bitError)
        icon = bitNone;
    // Seconds are clamped to 0..3600, then converted: 12 gives 12000, -5 gives 0, and 5000 gives
    // 3600000.
    const int timeoutMs = qBound(0, timeoutSeconds, 3600) * 1000;
    // A new balloon replaces one that is still waiting.
    FWaitingBalloon.reset();
    // Shown before the tray has placed the icon, the balloon would point at the screen's corner.
    if (!FBackend->Available() || !FBackend->Geometry().isEmpty()) {
        FBackend->ShowMessage(title, text, icon, timeoutMs);
        return;
    }
    FWaitingBalloon.reset(new TWaitingBalloon{title, text, icon, timeoutMs, lq::GetTickCount(), QRect(), 0});
    // The timer is created once, owned by this object, and restarted for every waiting balloon.
    if (!FBalloonTimer) {
        FBalloonTimer = new QTimer(this);
        FBalloonTimer->setInterval(50);
        connect(FBalloonTimer, &QTimer::timeout, this, [this] { lookForIconPlace(); });
    }
    FBalloonTimer->start();
}

bool TCoolTrayIcon::BalloonWaiting() const
{
    return FWaitingBalloon != nullptr;
}

void TCoolTrayIcon::lookForIconPlace()
{
    if (!FWaitingBalloon) {
        FBalloonTimer->stop();
        return;
    }
    TWaitingBalloon &b = *FWaitingBalloon;
    // The place must hold for a few looks: a tray moves its icons while it lays itself out.
    const QRect place = FBackend->Geometry();
    // Counts consecutive ticks with the same non-empty place. Looks P, P, P give 0, 1, 2, so the
    // balloon is shown on the third equal look, about 100 ms after the first; an empty or moved
    // place resets the count.
    b.StillLooks = !place.isEmpty() && place == b.LastPlace ? b.StillLooks + 1 : 0;
    b.LastPlace = place;
    // Otherwise the balloon is shown anyway once 2000 ms have passed since it was queued, even if
    // the place is still empty.
    if (b.StillLooks < 2 && lq::TicksSince(b.Since) < quint32(BalloonWaitMs))
        return;
    FBalloonTimer->stop();
    // Ownership is moved out first, so BalloonWaiting is already false when ShowMessage runs.
    const std::unique_ptr<TWaitingBalloon> shown = std::move(FWaitingBalloon);
    FBackend->ShowMessage(shown->Title, shown->Text, shown->Icon, shown->TimeoutMs);
}

bool TCoolTrayIcon::canHideInTray() const
{
    return FIconVisible && FBackend->Available();
}

void TCoolTrayIcon::ShowMainForm()
{
    if (!FMainForm)
        return;
    // Only the minimized bit is cleared, so a maximized or full-screen state returns with the
    // window.
    FMainForm->setWindowState(FMainForm->windowState() & ~Qt::WindowMinimized);
    FMainForm->show();
}

void TCoolTrayIcon::HideMainForm()
{
    if (!FMainForm)
        return;
    if (canHideInTray())
        FMainForm->hide();
    else
        FMainForm->showMinimized();
}

bool TCoolTrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FMainForm && event->type() == QEvent::WindowStateChange && FMinimizeToTray
        && FMainForm->isMinimized() && canHideInTray()) {
        // Hidden once the window system is done minimizing it.
        QTimer::singleShot(0, this, [this] {
            // Checked again, because before the deferred call the form may be restored or
            // destroyed, tray mode may be turned off, or the icon may become unable to hold it.
            if (FMainForm && FMainForm->isMinimized() && FMinimizeToTray && canHideInTray())
                FMainForm->hide();
        });
    }
    // The event is never consumed; the form still handles its own state change.
    return QObject::eventFilter(watched, event);
}

// ---- The fake ------------------------------------------------------------------------------------

TFakeTrayBackend *TFakeTrayBackend::Of(const TCoolTrayIcon *tray)
{
    // Null when the backend is the real one, since qobject_cast then fails.
    return tray ? qobject_cast<TFakeTrayBackend *>(tray->Backend()) : nullptr;
}

void TFakeTrayBackend::SetVisible(bool visible)
{
    Visible = visible;
    Calls << QStringLiteral("SetVisible %1").arg(int(visible));
}

void TFakeTrayBackend::SetIcon(const QIcon &)
{
    Calls << QStringLiteral("SetIcon");
}

void TFakeTrayBackend::SetToolTip(const QString &text)
{
    Calls << QStringLiteral("SetToolTip ") + text;
}

void TFakeTrayBackend::SetMenu(QMenu *menu)
{
    Menu = menu;
    Calls << (menu ? QStringLiteral("SetMenu") : QStringLiteral("SetMenu none"));
}

QRect TFakeTrayBackend::Geometry() const
{
    ++Looks;
    // Every call is counted in Looks, even though the method is const; the place is empty unless a
    // tray exists and the icon is visible.
    return Tray && Visible ? Place : QRect();
}

void TFakeTrayBackend::ShowMessage(const QString &title, const QString &text, TBalloonHintIcon icon, int timeoutMs)
{
    Calls << QStringLiteral("ShowMessage %1|%2|%3|%4").arg(title, text).arg(int(icon)).arg(timeoutMs);
}
