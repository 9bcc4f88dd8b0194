// The reader's tray icon on a real X desktop. With a notification area (Debian's trayer, an
// XEmbed tray; without a D-Bus session Qt embeds its icon there) the reader in the tray mode shows
// its icon and its balloon; minimized, the window goes into the tray, and a left click on the icon
// brings it back; the right button opens the tray menu. Without a notification area, a reader set
// to start in the tray starts minimized, and the task list shows it.
#include "XSession.h"

#include <QtTest>

#include <algorithm>

#include <signal.h>

namespace {

// The reader's main window, mapped or not (a minimized window is unmapped).
TXWindow readerWindow(const TXSession &x, QProcess *p)
{
    const QString ids = x.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"),
                                                           QString::number(p->processId()), QStringLiteral("--name"),
                                                           QStringLiteral("^Loquaverse Plus 2003$")});
    TXWindow best;
    int area = 0;
    for (const QString &line : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const TXWindow w{line.trimmed().toULongLong()};
        // Qt keeps small helper windows of the same title: the largest is the window.
        const QRect g = x.Geometry(w);
        if (w && g.width() * g.height() > area) {
            area = g.width() * g.height();
            best = w;
        }
    }
    return best;
}

// The reader's icon once the tray holds it: a window of the reader inside the tray's window.
TXWindow embeddedIcon(const TXSession &x, QProcess *p, const QRect &tray)
{
    for (const TXWindow &w : x.Windows(p))
        if (x.Parent(w) && tray.contains(x.Geometry(w)))
            return w;
    return {};
}

// The gap between two rectangles (0 when they touch or overlap).
int gap(const QRect &a, const QRect &b)
{
    const int dx = std::max({0, a.left() - b.right(), b.left() - a.right()});
    const int dy = std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
    return std::max(dx, dy);
}

bool inTaskList(const TXSession &x, TXWindow w)
{
    return x.Property({}, QStringLiteral("_NET_CLIENT_LIST")).contains(QStringLiteral("0x%1").arg(w.Id, 0, 16));
}

void writeSettings(const TXSession &x, const QByteArray &text)
{
    QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(text);
}

} // namespace

class TestTrayX11 : public QObject {
    Q_OBJECT
private slots:
    void iconInTheTray();
    void startInTrayWithoutATray();
};

void TestTrayX11::iconInTheTray()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    writeSettings(x, "[Display]\nTrayIcon=1\n[Startup]\nHomeKind=0\nState=0\n");
    // The session has no D-Bus (Environment()), so Qt's icon goes to the XEmbed tray.
    QVERIFY(!x.Environment().contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
    // trayer now and then takes the tray selection but never maps its panel; a new one is started then.
    QList<TXWindow> panels;
    QProcess *trayerProcess = nullptr;
    for (int attempt = 0; attempt < 3 && panels.isEmpty(); ++attempt) {
        QProcess *trayer = trayerProcess = x.Launch(QStringLiteral("/usr/bin/trayer"), {QStringLiteral("--SetPartialStrut"), QStringLiteral("false")});
        if (QTest::qWaitFor(
                [&] { return x.SelectionOwner(QStringLiteral("_NET_SYSTEM_TRAY_S0")) && !(panels = x.Windows(trayer)).isEmpty(); },
                20000))
            break;
        trayer->kill();
        trayer->waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(!x.SelectionOwner(QStringLiteral("_NET_SYSTEM_TRAY_S0")), 20000);
    }
    QVERIFY2(!panels.isEmpty(), "trayer showed no panel");

    // The tray is held still until the reader's window is up, so the icon is taken in late, as
    // on a busy desktop: the balloon must still come up beside the icon, not where the icon
    // stood before the tray took it.
    ::kill(static_cast<pid_t>(trayerProcess->processId()), SIGSTOP);
    bool trayHeld = true;
    QProcess *p = x.Launch(QStringLiteral("LoquaversePlus2003"));
    // The balloon shows for a few seconds from the start: it is looked for from the start, while
    // the window and the icon are waited for (by real time: each look is slow under load), and
    // its place is taken where it is first seen: beside the icon, pointing at it (shown before the
    // tray had placed the icon, it stood at the screen's top-left corner).
    TXWindow w;
    TXWindow icon;
    TXWindow balloon;
    QRect balloonPlace;
    // The panel is read again each time: trayer moves and resizes it while it settles.
    QTest::qWaitFor(
        [&] {
            for (const TXWindow &t : x.Windows(p)) {
                const QStringList types = x.WindowTypes(t);
                if (types.contains(QStringLiteral("TOOLTIP"))) {
                    if (!balloon) {
                        balloon = t;
                        balloonPlace = x.Geometry(t);
                    }
                } else if (!w && types.contains(QStringLiteral("NORMAL")) && x.Title(t) == QStringLiteral("Loquaverse Plus 2003"))
                    w = t;
            }
            if (w && trayHeld) {
                ::kill(static_cast<pid_t>(trayerProcess->processId()), SIGCONT);
                trayHeld = false;
            }
            if (!icon)
                icon = embeddedIcon(x, p, x.Geometry(panels.first()));
            return (w && icon && balloon) || p->state() == QProcess::NotRunning;
        },
        120000);
    QVERIFY2(w, "the main window did not appear");
    QVERIFY2(icon, "the tray holds no icon of the reader");
    QVERIFY2(balloon, "no balloon was shown");
    const QRect iconPlace = x.Geometry(icon);
    QVERIFY2(gap(iconPlace, balloonPlace) <= 64,
             qPrintable(QStringLiteral("the icon at %1,%2, the balloon at %3,%4 %5x%6")
                            .arg(iconPlace.x())
                            .arg(iconPlace.y())
                            .arg(balloonPlace.x())
                            .arg(balloonPlace.y())
                            .arg(balloonPlace.width())
                            .arg(balloonPlace.height())));

    // Minimized in the tray mode: hidden, off the task list; the icon stays.
    x.FrameExtents(w);
    x.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(w.Id)});
    QVERIFY(x.WaitUntilGone(w, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!inTaskList(x, w), 30000);
    QVERIFY(x.IsViewable(icon));

    // The icon's left click brings the window back.
    const QPoint at = x.Geometry(icon).center();
    x.Click(at.x(), at.y());
    QTRY_VERIFY_WITH_TIMEOUT(x.IsViewable(w) && inTaskList(x, w), 30000);
    QVERIFY(!x.WindowState(w).contains(QStringLiteral("HIDDEN")));

    // The right button opens the tray menu; Escape closes it.
    // The icon is found where it is now (the tray may have laid itself out again), and clicked
    // again should a click made while it moved open nothing.
    TXWindow menu;
    for (int attempt = 0; attempt < 4 && !menu; ++attempt) {
        const QPoint now = x.Geometry(icon).center();
        x.Click(now.x(), now.y(), 3);
        menu = x.WaitForPopup(p, 10000);
    }
    QVERIFY2(menu, "the right button opened no menu");
    // A key typed before the menu holds the keyboard is lost: typed again while the menu stays open.
    for (int attempt = 0; attempt < 6 && x.IsViewable(menu); ++attempt) {
        x.Key({}, QStringLiteral("Escape"));
        x.WaitUntilGone(menu, 10000);
    }
    QVERIFY(x.WaitUntilGone(menu));

    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
}

void TestTrayX11::startInTrayWithoutATray()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    QVERIFY(!x.SelectionOwner(QStringLiteral("_NET_SYSTEM_TRAY_S0")));
    writeSettings(x, "[Display]\nTrayIcon=1\n[Startup]\nHomeKind=0\nState=1\n");
    QProcess *p = x.Launch(QStringLiteral("LoquaversePlus2003"));
    // Minimized, and in the task list: never a window that vanished with nothing to click.
    TXWindow w;
    QTRY_VERIFY_WITH_TIMEOUT((w = readerWindow(x, p)) && inTaskList(x, w), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(x.WindowState(w).contains(QStringLiteral("HIDDEN")), 30000);

    // Restored from the task list as any window is, it shows.
    x.Activate(w);
    QTRY_VERIFY_WITH_TIMEOUT(x.IsViewable(w), 30000);
    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestTrayX11)
#include "tst_tray_x11.moc"
