#pragma once
// The program's icon in the desktop's notification area (system tray), with its hint, its menu on
// the right button, a click and a double-click event, balloon tips, and the tray mode in which
// minimizing the main window hides it and leaves only the icon.
//
//     CoolTrayIcon1 = new TCoolTrayIcon(this);          // this window is the main form
//     CoolTrayIcon1->SetHint("Loquaverse Plus 2003 - Right click for options");
//     CoolTrayIcon1->SetPopupMenu(mnuTaskBarPopup);      // its QtMenu(): OnPopup runs as it opens
//     CoolTrayIcon1->OnClick = lq::handler(this, &TfrmMain::CoolTrayIcon1Click);
//     CoolTrayIcon1->SetMinimizeToTray(true);
//     CoolTrayIcon1->SetIconVisible(true);
//     CoolTrayIcon1->ShowBalloonHint("Loquaverse Plus 2003", text, bitInfo, 12);
//                                                        // beside the icon once the tray placed it
//     CoolTrayIcon1->HideMainForm();                     // start in the tray
//     CoolTrayIcon1->ShowMainForm();                     // back from the tray or from minimized
//
// Without a notification area (IsAvailable() false) nothing may vanish into it: HideMainForm and
// the tray mode minimize the window instead, so that the task list still shows it. The same
// holds while the icon is not visible.
//
// On the desktop this is QSystemTrayIcon (StatusNotifierItem over D-Bus, else an XEmbed icon);
// on the offscreen platform (tests) it is a fake that records what it is asked to show and lets
// a test click the icon and take the tray away. Events are called guarded.

#include "ui/Events.h"
#include "ui/Menus.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QMenu;
class QTimer;

// A fixed underlying type: a kind read from elsewhere may be out of range and is shown as bitNone.
enum TBalloonHintIcon : int { bitNone,
                              bitInfo,
                              bitWarning,
                              bitError };

// The notification area's side of the icon.
class TTrayBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool Available() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetIcon(const QIcon &icon) = 0;
    virtual void SetToolTip(const QString &text) = 0;
    virtual void SetMenu(QMenu *menu) = 0;
    virtual void ShowMessage(const QString &title, const QString &text, TBalloonHintIcon icon, int timeoutMs) = 0;
    // The icon's place on the screen; empty while the notification area has not taken the icon
    // in, or when it never says (a StatusNotifierItem tray).
    virtual QRect Geometry() const = 0;

    // The backend for the running platform: QSystemTrayIcon, or the fake on offscreen.
    static std::unique_ptr<TTrayBackend> Create();

signals:
    void Clicked();
    void DoubleClicked();
};

class TCoolTrayIcon : public QObject {
    Q_OBJECT
public:
    // The owner's window is the main form that the icon hides and shows.
    explicit TCoolTrayIcon(QWidget *owner);
    ~TCoolTrayIcon() override;

    TTrayBackend *Backend() const { return FBackend.get(); }
    QWidget *MainForm() const { return FMainForm; }

    // A notification area is there to hold the icon.
    bool IsAvailable() const;

    QIcon Icon() const { return FIcon; }
    void SetIcon(const QIcon &icon); // default: the application's window icon
    QString Hint() const { return FHint; }
    void SetHint(const QString &hint);
    bool IconVisible() const { return FIconVisible; }
    void SetIconVisible(bool visible);
    TPopupMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu *menu); // shown on the right button
    // Minimizing the main form hides it; only the icon is left.
    bool MinimizeToTray() const { return FMinimizeToTray; }
    void SetMinimizeToTray(bool value) { FMinimizeToTray = value; }

    // The left button; a double click raises OnClick for its first click, then OnDblClick.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // The balloon points at the icon: it waits until the icon has a place that holds still, for
    // at most BalloonWaitMs (a tray that never tells the place gets it then). Without a
    // notification area it goes out at once; hiding the icon drops a waiting one.
    void ShowBalloonHint(const QString &title, const QString &text, TBalloonHintIcon icon, int timeoutSeconds);
    static constexpr int BalloonWaitMs = 2000;
    bool BalloonWaiting() const;

    // Restores the main form from minimized or from the tray and shows it.
    void ShowMainForm();
    // Hides the main form into the tray: minimized instead when there is no tray or no icon.
    void HideMainForm();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool canHideInTray() const;
    void lookForIconPlace();
    QPointer<QWidget> FMainForm;
    std::unique_ptr<TTrayBackend> FBackend;
    QPointer<TPopupMenu> FPopupMenu;
    QIcon FIcon;
    QString FHint;
    bool FIconVisible = false;
    bool FMinimizeToTray = false;
    // The balloon waiting for the icon's place.
    struct TWaitingBalloon {
        QString Title, Text;
        TBalloonHintIcon Icon = bitNone;
        int TimeoutMs = 0;
        quint32 Since = 0;
        QRect LastPlace;
        int StillLooks = 0;
    };
    std::unique_ptr<TWaitingBalloon> FWaitingBalloon;
    QTimer *FBalloonTimer = nullptr;
};

// For tests: records "SetVisible 1", "SetIcon", "SetToolTip <text>", "SetMenu", "SetMenu none",
// "ShowMessage <title>|<text>|<icon kind>|<ms>" in order; Click() and DoubleClick() act as the
// user's left button; Tray says whether there is a notification area (DefaultTray for the fakes
// made from now on: a test of a window that makes its icon as it is created sets it first).
// Place is where the tray shows the visible icon (empty: not taken in yet, or never told);
// Looks counts the questions for it.
class TFakeTrayBackend : public TTrayBackend {
    Q_OBJECT
public:
    using TTrayBackend::TTrayBackend;
    static TFakeTrayBackend *Of(const TCoolTrayIcon *tray);
    static inline bool DefaultTray = true;

    QStringList Calls;
    bool Tray = DefaultTray;
    bool Visible = false;
    QPointer<QMenu> Menu;
    QRect Place{1240, 1000, 22, 22};
    mutable int Looks = 0;

    bool Available() const override { return Tray; }
    void SetVisible(bool visible) override;
    void SetIcon(const QIcon &icon) override;
    void SetToolTip(const QString &text) override;
    void SetMenu(QMenu *menu) override;
    void ShowMessage(const QString &title, const QString &text, TBalloonHintIcon icon, int timeoutMs) override;
    QRect Geometry() const override;

    void Click() { emit Clicked(); }
    void DoubleClick()
    {
        emit Clicked();
        emit DoubleClicked();
    }
};
