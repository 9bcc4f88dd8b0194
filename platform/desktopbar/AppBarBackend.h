#pragma once
// The window system's side of the desktop bar (AppBar.h): where the desktop's free area is, where
// the mouse is, whether the bar's window is active, moving the window, telling the desktop that
// the window is a docked bar and which strip it reserves, and giving it the keyboard focus.
//
// TAppBarBackend itself serves any Qt platform with plain window calls (Wayland among them: it
// never hides a bar there, as the compositor alone places windows). The X11 backend
// (AppBarX11.cpp) adds the dock window type, the stay-above state and the strut. The fake, used
// on the offscreen platform, records every call in order and answers with what a test sets.

#include "desktopbar/AppBar.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <memory>

// What the desktop is told about the bar.
struct TAppBarDockState {
    bool Docked = false; // a docked bar: no taskbar entry, a dock window
    bool Above = false;  // stays above other windows (floating: as its flags say)
    QRect Reserved;      // the strip kept free for it; empty: none
    TAppBarPlacement Edge = bpFloat;
    bool operator==(const TAppBarDockState &) const = default;
};

class TAppBarBackend : public QObject {
    Q_OBJECT
public:
    explicit TAppBarBackend(QWidget *window);
    ~TAppBarBackend() override;
    QWidget *Window() const { return FWindow; }

    // The desktop area of the window's screen that docked bars lie in, as it is now.
    virtual QRect WorkArea() const;
    virtual QPoint CursorPos() const;
    virtual bool Active() const;
    // The window the desktop has made active, as the window system names it (0: none, or not
    // known). Only compared with itself: a change says that another window was activated.
    virtual quint64 ActiveWindowId() const;
    // The window flags of the docked window: no frame, and the stay-on-top hint when `above`.
    virtual Qt::WindowFlags DockedFlags(Qt::WindowFlags floatFlags, bool above) const;
    // The floating flags without a frame, in a form Qt keeps.
    static Qt::WindowFlags FramelessFlags(Qt::WindowFlags floatFlags);
    // Whether a docked bar can be moved out of view (not on Wayland).
    virtual bool CanHide() const;
    virtual void SetGeometry(const QRect &r);
    virtual void Move(const QPoint &p);
    // Kept, and applied again whenever the window is shown or its native window is made again.
    virtual void SetDockState(const TAppBarDockState &state);
    TAppBarDockState DockState() const { return FState; }
    // The docked bar takes the keyboard focus (a click on it, or docking a window that had it).
    virtual void TakeFocus();

    // The backend for the running platform: X11 on xcb, the fake on offscreen, else this one.
    static std::unique_ptr<TAppBarBackend> Create(QWidget *window);

protected:
    QPointer<QWidget> FWindow;
    TAppBarDockState FState;
};

std::unique_ptr<TAppBarBackend> CreateX11AppBarBackend(QWidget *window);

// For tests: records the calls in order ("SetGeometry 0,0 1280x150", "Move 0,-148",
// "SetDockState docked above reserve 0,0 1280x150", "SetDockState float", "TakeFocus"),
// moves the window as asked, and answers with the area, cursor and activation set here.
class TFakeAppBarBackend : public TAppBarBackend {
    Q_OBJECT
public:
    explicit TFakeAppBarBackend(QWidget *window);
    static TFakeAppBarBackend *Of(const TAppBar *bar);

    // The desktop area every new fake starts with (a test sets it before docking).
    static inline QRect DefaultArea{0, 0, 1280, 1024};

    QStringList Calls;
    QRect Area = DefaultArea;
    QPoint Cursor{-10000, -10000};
    bool IsActive = false;
    quint64 ActiveId = 0;
    bool Hideable = true;

    QRect WorkArea() const override { return Area; }
    QPoint CursorPos() const override { return Cursor; }
    bool Active() const override { return IsActive; }
    quint64 ActiveWindowId() const override { return ActiveId; }
    bool CanHide() const override { return Hideable; }
    void SetGeometry(const QRect &r) override;
    void Move(const QPoint &p) override;
    void SetDockState(const TAppBarDockState &state) override;
    void TakeFocus() override;

    // "0,0 1280x150"
    static QString Text(const QRect &r);
};
