// The tray icon on a real X desktop. With a notification area (Debian's trayer, an XEmbed tray;
// without a D-Bus session Qt embeds its icon there) a program started in the tray shows only its
// icon; a left click on it brings the window back, a double click reaches the program, the right
// button opens the icon's menu, and minimizing in the tray mode hides the window again. Without
// a notification area the program knows it, and starting in the tray gives a minimized window
// that the task list shows.
#include "XSession.h"

#include <QtTest>

namespace {

const QString TitleRe = QStringLiteral("^Tray probe: ");

// The probe's windows with its title, mapped or not (a minimized window is unmapped).
TXWindow probeWindow(const TXSession &x, QProcess *p)
{
    const QString ids = x.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"),
                                                           QString::number(p->processId()), QStringLiteral("--name"), TitleRe});
    for (const QString &line : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint64 id = line.trimmed().toULongLong(&ok);
        // xdotool also matches the icon's window, whose other name is the hint.
        if (ok && QRegularExpression(TitleRe).match(x.Title(TXWindow{id})).hasMatch())
            return TXWindow{id};
    }
    return {};
}

// The program's icon once the tray holds it: a window of the program inside the tray's window.
TXWindow embeddedIcon(const TXSession &x, QProcess *p, const QRect &tray)
{
    for (const TXWindow &w : x.Windows(p))
        if (x.Parent(w) && tray.contains(x.Geometry(w)))
            return w;
    return {};
}

QPoint centre(const QRect &r) { return r.center(); }

} // namespace

class TestTrayX11 : public QObject {
    Q_OBJECT
private slots:
    void withTray();
    void withoutTray();
};

void TestTrayX11::withTray()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(!x.SelectionOwner(QStringLiteral("_NET_SYSTEM_TRAY_S0")));
    // The session has no D-Bus (Environment()), so Qt's icon goes to the XEmbed tray.
    QVERIFY(!x.Environment().contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
    // trayer now and then takes the tray selection but never maps its panel; a new one is started then.
    QList<TXWindow> panels;
    for (int attempt = 0; attempt < 3 && panels.isEmpty(); ++attempt) {
        QProcess *trayer = x.Launch(QStringLiteral("/usr/bin/trayer"), {QStringLiteral("--SetPartialStrut"), QStringLiteral("false")});
        if (QTest::qWaitFor([&] { return x.SelectionOwner(QStringLiteral("_NET_SYSTEM_TRAY_S0")) && !(panels = x.Windows(trayer)).isEmpty(); }, 20000))
            break;
        trayer->kill();
        trayer->waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(!x.SelectionOwner(QStringLiteral("_NET_SYSTEM_TRAY_S0")), 20000);
    }
    QVERIFY2(!panels.isEmpty(), "trayer showed no panel");

    QProcess *p = x.Launch(QStringLiteral(LQ_TRAY_PROBE), {QStringLiteral("--start-in-tray")});
    TXWindow icon;
    // The panel is read again each time: trayer moves and resizes it while it settles.
    QTRY_VERIFY_WITH_TIMEOUT((icon = embeddedIcon(x, p, x.Geometry(panels.first()))), 60000);
    const TXWindow early = probeWindow(x, p);
    QVERIFY(!early || !x.IsViewable(early)); // only the icon

    // Its left click reaches the program, which shows its window.
    const QPoint at = centre(x.Geometry(icon));
    x.Click(at.x(), at.y());
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("^Tray probe: clicks=1; doubles=0; menu=0; tray=yes$"));
    QVERIFY2(w, "the click did not bring the window");

    // A double click.
    x.MouseMove(at.x(), at.y());
    x.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                       QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    QTRY_VERIFY_WITH_TIMEOUT(x.Title(w).contains(QLatin1String("doubles=1;")), 60000);

    // Minimized in the tray mode: hidden, the icon left.
    x.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(w.Id)});
    QVERIFY(x.WaitUntilGone(w, 10000));
    // Iconified first, by the window manager; hidden (off the task list) once the program saw it.
    QTRY_VERIFY_WITH_TIMEOUT(!x.Property({}, QStringLiteral("_NET_CLIENT_LIST")).contains(QStringLiteral("0x%1").arg(w.Id, 0, 16)),
                             15000);
    QVERIFY(x.IsViewable(icon));

    // The right button opens the icon's menu; its Show item brings the window back.
    // The icon is found where it is now (the tray may have laid itself out again), and clicked
    // again should a click made while it moved open nothing.
    TXWindow menu;
    for (int attempt = 0; attempt < 4 && !menu; ++attempt) {
        const QPoint now = centre(x.Geometry(icon));
        x.Click(now.x(), now.y(), 3);
        menu = x.WaitForPopup(p, 10000);
    }
    if (!menu) {
        QStringList seen;
        for (const TXWindow &o : x.Windows(p))
            seen << QStringLiteral("%1 \"%2\" parent %3 override %4").arg(o.Id).arg(x.Title(o)).arg(x.Parent(o).Id).arg(x.IsOverrideRedirect(o));
        QFAIL(qPrintable(QStringLiteral("the right button opened no menu; the program's windows: ") + seen.join(QStringLiteral(", "))));
    }
    // A key typed before the menu holds the keyboard is lost: typed again while the menu stays open.
    const auto shown = [&] { return x.IsViewable(w) && x.Title(w).contains(QLatin1String("menu=1;")); };
    for (int attempt = 0; attempt < 6 && !shown() && x.IsViewable(menu); ++attempt) {
        x.Key({}, QStringLiteral("s"));
        QTest::qWaitFor(shown, 10000);
    }
    if (!QTest::qWaitFor(shown, 30000)) {
        QStringList seen;
        for (const TXWindow &o : x.Windows(p))
            seen << QStringLiteral("%1 \"%2\"%3").arg(o.Id).arg(x.Title(o), x.IsViewable(o) ? QString() : QStringLiteral(" (unmapped)"));
        QFAIL(qPrintable(QStringLiteral("the menu's Show brought no window back; menu %1 %2; window %3 \"%4\"; the program's windows: %5")
                             .arg(menu.Id)
                             .arg(x.IsViewable(menu) ? QStringLiteral("open") : QStringLiteral("closed"))
                             .arg(w.Id)
                             .arg(x.Title(w), seen.join(QStringLiteral(", ")))));
    }

    x.Key(w, QStringLiteral("ctrl+q"));
    QVERIFY2(x.WaitForExit(p), "the probe did not end");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
}

void TestTrayX11::withoutTray()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(!x.SelectionOwner(QStringLiteral("_NET_SYSTEM_TRAY_S0")));
    QProcess *p = x.Launch(QStringLiteral(LQ_TRAY_PROBE), {QStringLiteral("--start-in-tray")});
    TXWindow w;
    QTRY_VERIFY_WITH_TIMEOUT((w = probeWindow(x, p)), 60000);
    QCOMPARE(x.Title(w), QStringLiteral("Tray probe: clicks=0; doubles=0; menu=0; tray=no"));
    // Minimized, and in the task list.
    QTRY_VERIFY_WITH_TIMEOUT(x.WindowState(w).contains(QLatin1String("HIDDEN")), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(x.Property({}, QStringLiteral("_NET_CLIENT_LIST")).contains(QStringLiteral("0x%1").arg(w.Id, 0, 16)),
                             5000);

    x.Key(w, QStringLiteral("ctrl+q"));
    QVERIFY2(x.WaitForExit(p), "the probe did not end");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestTrayX11)
#include "tst_tray_x11.moc"
