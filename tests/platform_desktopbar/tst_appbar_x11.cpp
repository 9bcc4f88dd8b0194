// The desktop bar on a real X desktop (Xvfb + openbox, which keeps struts free): docked, the
// window lies at the top across the whole screen as a dock window, and, unless it auto-hides,
// the work area loses its height; a click in it gives it the keyboard and typed text arrives;
// floating again, the window, its frame and the work area are as before. An auto-hidden bar
// slides away when the mouse leaves it and comes back at the screen's edge.
#include "XSession.h"

#include <QtTest>

namespace {

const QRect Screen(0, 0, 1280, 1024);
const QRect Bar(0, 0, 1280, 150);

} // namespace

class TestAppBarX11 : public QObject {
    Q_OBJECT
private slots:
    void dockAndFloat_data();
    void dockAndFloat();
};

void TestAppBarX11::dockAndFloat_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("noMaximize");
    QTest::newRow("reserved, docked by key") << false << true << false;
    QTest::newRow("reserved, docked by the button") << false << false << false;
    QTest::newRow("auto-hide") << true << true << false;
    // A window whose hints are its own: it floats again as a normal window, not a dock.
    QTest::newRow("without a maximize box") << false << true << true;
    QTest::newRow("auto-hide without a maximize box") << true << true << true;
}

void TestAppBarX11::dockAndFloat()
{
    QFETCH(bool, autoHide);
    QFETCH(bool, byKey);
    QFETCH(bool, noMaximize);
    TXSession x;
    QVERIFY2(x.Start(Screen.width(), Screen.height()), qPrintable(x.Error()));
    QTRY_COMPARE_WITH_TIMEOUT(x.WorkArea(), Screen, 60000);

    // Another window, to take the keyboard away from the bar.
    QProcess *other = x.Launch(QStringLiteral(LQ_APPBAR_PROBE), {QStringLiteral("--label"), QStringLiteral("Other")});
    const TXWindow o = x.WaitForWindow(other, QStringLiteral("^Other"));
    QVERIFY2(o, "the other window did not appear");

    QStringList args;
    if (autoHide)
        args << QStringLiteral("--autohide");
    if (noMaximize)
        args << QStringLiteral("--nomaximize");
    QProcess *p = x.Launch(QStringLiteral(LQ_APPBAR_PROBE), args);
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("^AppBar probe: floating"));
    QVERIFY2(w, "the window did not appear");
    const QMargins frame = x.FrameExtents(w);
    QVERIFY(frame.top() > 0);
    const QRect floating = x.Geometry(w);

    // The bar loses the keyboard as it docks and an auto-hidden one slides away at once unless
    // the mouse is where it docks: the mouse waits there, so the docked place can be seen.
    if (autoHide)
        x.MouseMove(Screen.width() / 2, 0);
    if (byKey)
        x.Key(w, QStringLiteral("ctrl+d"));
    else
        x.ClickIn(w, 50, 25); // the Dock button
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(w), Bar, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(x.Title(w).startsWith(QLatin1String("AppBar probe: docked")), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(x.WindowTypes(w), QStringList{QStringLiteral("DOCK")}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(x.WindowState(w).contains(QLatin1String("ABOVE")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(x.WindowState(w).contains(QLatin1String("SKIP_TASKBAR")), 5000);
    QCOMPARE(x.Cardinals(w, QStringLiteral("_NET_FRAME_EXTENTS")), QList<qint64>({0, 0, 0, 0}));
    if (autoHide) {
        QTest::qWait(300);
        QCOMPARE(x.WorkArea(), Screen); // an auto-hidden bar reserves nothing
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(x.WorkArea(), QRect(0, Bar.height(), Screen.width(), Screen.height() - Bar.height()), 60000);
    }

    // The user turns to the other window; the mouse leaves the bar.
    x.Activate(o);
    x.MouseMove(640, 600);
    if (autoHide) {
        // It slides up, two rows left in view, and comes back when the mouse is at the edge.
        QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(w), Bar.translated(0, -148), 60000);
        x.MouseMove(640, 0);
        QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(w), Bar, 60000);
    }

    // A click in the docked window's text field gives it the keyboard.
    x.ClickIn(w, 60, 75);
    x.Type({}, QStringLiteral("hello"));
    QTRY_COMPARE_WITH_TIMEOUT(x.Title(w), QStringLiteral("AppBar probe: docked; text=hello"), 60000);
    QCOMPARE(x.Title(o), QStringLiteral("Other: floating; text="));

    if (byKey)
        x.Key({}, QStringLiteral("ctrl+d"));
    else
        x.ClickIn(w, 50, 25); // now the Float button
    QTRY_COMPARE_WITH_TIMEOUT(x.Title(w), QStringLiteral("AppBar probe: floating; text=hello"), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(x.WorkArea(), Screen, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(x.FrameExtents(w), frame, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(w), floating, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(x.WindowTypes(w), QStringList{QStringLiteral("NORMAL")}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!x.WindowState(w).contains(QLatin1String("SKIP_TASKBAR")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!x.WindowState(w).contains(QLatin1String("ABOVE")), 5000);

    for (QProcess *probe : {p, other}) {
        x.Key(probe == p ? w : o, QStringLiteral("ctrl+q"));
        QVERIFY2(x.WaitForExit(probe), "a probe did not end");
        QCOMPARE(probe->exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe->exitCode(), 0);
    }
}

QTEST_GUILESS_MAIN(TestAppBarX11)
#include "tst_appbar_x11.moc"
