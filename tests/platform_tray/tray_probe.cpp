// A program with a tray icon, for the tests of the real desktop. Its main window's title tells
// the test what reached it:
//     "Tray probe: clicks=1; doubles=0; menu=0; tray=yes"
// --start-in-tray starts with the window hidden into the tray (minimized when there is none);
// the icon's click and its menu's Show item bring the window back; Ctrl+Q ends it.
#include "tray/CoolTrayIcon.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QShortcut>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool startInTray = app.arguments().contains(QStringLiteral("--start-in-tray"));

    QMainWindow win;
    win.setGeometry(300, 300, 400, 200);
    int clicks = 0, doubles = 0, menu = 0;

    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setBrush(Qt::darkGreen);
        painter.drawEllipse(2, 2, 28, 28);
    }
    auto *tray = new TCoolTrayIcon(&win);
    auto showState = [&] {
        win.setWindowTitle(QStringLiteral("Tray probe: clicks=%1; doubles=%2; menu=%3; tray=%4")
                               .arg(clicks)
                               .arg(doubles)
                               .arg(menu)
                               .arg(tray->IsAvailable() ? QStringLiteral("yes") : QStringLiteral("no")));
    };
    auto *popup = new TPopupMenu(&win);
    popup->Items()->Add(QStringLiteral("mnuShow"), QStringLiteral("&Show"), {}, [&](QObject *) {
        ++menu;
        showState();
        tray->ShowMainForm();
    });
    tray->SetIcon(QIcon(picture));
    tray->SetHint(QStringLiteral("Tray probe - Right click for options"));
    tray->SetPopupMenu(popup);
    tray->SetMinimizeToTray(true);
    tray->OnClick = [&](QObject *) {
        ++clicks;
        showState();
        tray->ShowMainForm();
    };
    tray->OnDblClick = [&](QObject *) {
        ++doubles;
        showState();
    };
    tray->SetIconVisible(true);
    QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), &win), &QShortcut::activated, &app,
                     &QApplication::quit);
    showState();
    if (startInTray)
        tray->HideMainForm();
    else
        win.show();
    return app.exec();
}
