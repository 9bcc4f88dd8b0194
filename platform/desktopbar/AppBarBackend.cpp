#include "desktopbar/AppBarBackend.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

TAppBarBackend::TAppBarBackend(QWidget *window) : FWindow(window) {}

TAppBarBackend::~TAppBarBackend() = default;

QRect TAppBarBackend::WorkArea() const
{
    QScreen *screen = FWindow ? FWindow->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint TAppBarBackend::CursorPos() const
{
    return QCursor::pos();
}

bool TAppBarBackend::Active() const
{
    return FWindow && FWindow->isActiveWindow();
}

quint64 TAppBarBackend::ActiveWindowId() const
{
    // Only this program's own windows are known here.
    const QWindow *w = QGuiApplication::focusWindow();
    return w ? quint64(w->winId()) : 0;
}

Qt::WindowFlags TAppBarBackend::DockedFlags(Qt::WindowFlags floatFlags, bool above) const
{
    Qt::WindowFlags f = FramelessFlags(floatFlags) & ~(Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint);
    if (above)
        f |= Qt::WindowStaysOnTopHint;
    return f;
}

Qt::WindowFlags TAppBarBackend::FramelessFlags(Qt::WindowFlags floatFlags)
{
    // Qt drops the frameless hint of a window with its own hints that still asks for a minimize or
    // maximize box: a bar has no frame and so none of its boxes.
    return (floatFlags & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)) | Qt::FramelessWindowHint;
}

bool TAppBarBackend::CanHide() const
{
    // A Wayland client cannot place its window, so a bar moved "out of view" would stay where
    // it is, and the pointer is not known outside our own windows.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TAppBarBackend::SetGeometry(const QRect &r)
{
    if (FWindow)
        FWindow->setGeometry(r);
}

void TAppBarBackend::Move(const QPoint &p)
{
    // The window's own area, as SetGeometry places it: a docked bar has no frame.
    if (FWindow)
        FWindow->setGeometry(QRect(p, FWindow->size()));
}

void TAppBarBackend::SetDockState(const TAppBarDockState &state)
{
    FState = state;
}

void TAppBarBackend::TakeFocus()
{
    if (FWindow)
        FWindow->activateWindow();
}

std::unique_ptr<TAppBarBackend> TAppBarBackend::Create(QWidget *window)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return CreateX11AppBarBackend(window);
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return std::make_unique<TFakeAppBarBackend>(window);
    return std::make_unique<TAppBarBackend>(window);
}

// ---- The fake ------------------------------------------------------------------------------------

TFakeAppBarBackend::TFakeAppBarBackend(QWidget *window) : TAppBarBackend(window) {}

TFakeAppBarBackend *TFakeAppBarBackend::Of(const TAppBar *bar)
{
    return bar ? qobject_cast<TFakeAppBarBackend *>(bar->Backend()) : nullptr;
}

QString TFakeAppBarBackend::Text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void TFakeAppBarBackend::SetGeometry(const QRect &r)
{
    Calls << QStringLiteral("SetGeometry ") + Text(r);
    TAppBarBackend::SetGeometry(r);
}

void TFakeAppBarBackend::Move(const QPoint &p)
{
    Calls << QStringLiteral("Move %1,%2").arg(p.x()).arg(p.y());
    TAppBarBackend::Move(p);
}

void TFakeAppBarBackend::SetDockState(const TAppBarDockState &state)
{
    QString text = QStringLiteral("SetDockState ");
    text += state.Docked ? QStringLiteral("docked") : QStringLiteral("float");
    if (state.Above)
        text += QStringLiteral(" above");
    if (!state.Reserved.isEmpty())
        text += QStringLiteral(" reserve ") + Text(state.Reserved);
    Calls << text;
    TAppBarBackend::SetDockState(state);
}

void TFakeAppBarBackend::TakeFocus()
{
    Calls << QStringLiteral("TakeFocus");
    IsActive = true;
}
