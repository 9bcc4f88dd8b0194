// The reader docked as a bar on a real X desktop (Xvfb + openbox, which keeps struts free): by
// Ctrl+Alt+D, by its Dock button and at start-up the window goes to the top of the screen across
// its whole width and the work area loses the bar's height; a click in the docked editor gives
// it the keyboard and typed text arrives; the Un Dock button brings back the window, where it
// was (or where the settings place it), and the work area.
#include "XReaderStart.h"

#include <QtTest>

namespace {

const QRect Screen(0, 0, 1280, 1024);
const int BarHeight = 150;

} // namespace

class TestDockX11 : public QObject {
    Q_OBJECT
private slots:
    void dockTypeAndUndock_data();
    void dockTypeAndUndock();
};

void TestDockX11::dockTypeAndUndock_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("docked by Ctrl+Alt+D") << "key";
    QTest::newRow("docked by the Dock button") << "button";
    QTest::newRow("docked at start-up") << "settings";
}

void TestDockX11::dockTypeAndUndock()
{
    QFETCH(QString, how);
    const bool atStart = how == QLatin1String("settings");
    TReaderDesk d;
    QVERIFY2(d.Start(QByteArray("DockHide=0\nDocked=") + (atStart ? "1" : "0"), {}, !atStart), qPrintable(d.Error));
    TXSession &x = d.X;
    QProcess *p = d.Reader;
    const QString doc = d.Doc;
    QMargins frame;
    QRect floating; // the frame's place comes from the settings, the size is the window's own
    if (!atStart) {
        const TXWindow w = d.Window;
        frame = x.FrameExtents(w);
        floating = x.OuterGeometry(w);
        QCOMPARE(floating.topLeft(), QPoint(200, 250));
        if (how == QLatin1String("key"))
            x.Key(w, QStringLiteral("ctrl+alt+d"));
        else
            x.ClickIn(w, x.Geometry(w).width() - 30, 40); // the Dock button, atop the right-hand column
    }
    TXWindow bar;
    QTRY_VERIFY_WITH_TIMEOUT((bar = DockWindow(x, p)), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(bar), QRect(0, 0, Screen.width(), BarHeight), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(x.WorkArea(), QRect(0, BarHeight, Screen.width(), Screen.height() - BarHeight), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(x.WindowState(bar).contains(QLatin1String("ABOVE")), 5000);

    // A click in the editor, between the button row and the bar's own controls, then typing.
    x.ClickIn(bar, 600, 100);
    x.Type({}, QStringLiteral(" hello"));

    // Un Dock, at the top of the right-hand column.
    x.ClickIn(bar, Screen.width() - 209 + 140, 15);
    QTRY_COMPARE_WITH_TIMEOUT(x.WorkArea(), Screen, 10000);
    TXWindow back;
    QTRY_VERIFY_WITH_TIMEOUT((back = x.WaitForWindow(p, QStringLiteral("Loquaverse"), 1000))
                                 && x.WindowTypes(back) == QStringList{QStringLiteral("NORMAL")},
                             10000);
    if (atStart) {
        // Floating for the first time: framed, at the place the settings gave it.
        QTRY_VERIFY_WITH_TIMEOUT(x.FrameExtents(back).top() > 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(x.OuterGeometry(back).topLeft(), QPoint(200, 250), 10000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(x.FrameExtents(back), frame, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(x.OuterGeometry(back), floating, 10000);
    }

    // The text typed while docked is in the document: File > Save writes it.
    x.Key(back, QStringLiteral("ctrl+s"));
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile f(doc);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("hello");
        }(),
        10000);

    QVERIFY2(x.CloseWindow(back, p), "the reader did not close");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    QFile written(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("Docked=0"));
}

QTEST_GUILESS_MAIN(TestDockX11)
#include "tst_dock_x11.moc"
