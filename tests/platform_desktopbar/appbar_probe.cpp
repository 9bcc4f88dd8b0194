// A window that docks as a desktop bar, for the tests of the real desktop: Ctrl+D or its button
// docks it at the top (with --autohide the bar hides itself) and floats it again; Ctrl+Q ends
// it. With --nomaximize its frame has no maximize box (the window's hints are its own). Its title (begun with --label NAME, else "AppBar probe") tells the test what it is doing and
// what was typed into its text field:
//     "AppBar probe: docked; text=hello"
#include "desktopbar/AppBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool autoHide = args.contains(QStringLiteral("--autohide"));
    const bool noMaximize = args.contains(QStringLiteral("--nomaximize"));
    const int titleAt = int(args.indexOf(QStringLiteral("--label")));
    const QString title = titleAt > 0 && titleAt + 1 < args.size() ? args.at(titleAt + 1) : QStringLiteral("AppBar probe");

    QMainWindow win;
    auto *central = new QWidget;
    // Fixed places, so that the test knows where to click in either form.
    auto *button = new QPushButton(QStringLiteral("Dock"), central);
    button->setGeometry(10, 10, 100, 30);
    auto *edit = new QLineEdit(central);
    edit->setGeometry(10, 60, 400, 30);
    win.setCentralWidget(central);
    win.setGeometry(200, 250, 600, 400);
    if (noMaximize)
        win.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    TAppBar *bar = nullptr;
    auto showState = [&] {
        win.setWindowTitle(QStringLiteral("%1: %2; text=%3")
                               .arg(title, bar ? QStringLiteral("docked") : QStringLiteral("floating"), edit->text()));
    };
    auto toggle = [&] {
        if (!bar) {
            bar = new TAppBar(&win);
            bar->Docking().SetHeight(150);
            bar->SetAutoHide(autoHide);
            bar->SetPlacement(bpTop);
            bar->ShowAutoHideBar();
        } else {
            bar->SetPlacement(bpFloat);
            delete bar;
            bar = nullptr;
        }
        button->setText(bar ? QStringLiteral("Float") : QStringLiteral("Dock"));
        showState();
    };
    QObject::connect(button, &QPushButton::clicked, &win, toggle);
    QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), &win), &QShortcut::activated, &win, toggle);
    QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), &win), &QShortcut::activated, &app, &QApplication::quit);
    QObject::connect(edit, &QLineEdit::textChanged, &win, showState);
    showState();
    win.show();
    return app.exec();
}
