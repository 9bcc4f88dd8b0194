// The keyboard around docking, on a real X desktop (Xvfb + openbox, which never focuses a dock
// window by itself): the docked bar keeps the keyboard the floating window had, so text typed
// right after docking arrives without a click; Ctrl+D docks, undocks and docks again without
// touching the text; an auto-hidden bar that has just docked stays in view until another
// window is activated; a dialog opened from the bar gives the keyboard back to it; and with
// Always On Top on, docking and undocking bring the window back exactly where it was.
#include "XReaderStart.h"

#include <QtTest>

namespace {

const QRect Screen(0, 0, 1280, 1024);
const int BarHeight = 150;

// The process's floating main window, once it is one again.
TXWindow floatingWindow(TXSession &x, QProcess *p)
{
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("Loquaverse"), 500);
    return w && x.WindowTypes(w) == QStringList{QStringLiteral("NORMAL")} ? w : TXWindow{};
}

bool fileHas(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
}

QByteArray fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window that has the X input focus.
quint64 focused(const TXSession &x)
{
    return x.Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed().toULongLong();
}

// Waits until the process's bar lies docked across the top of the screen and, with `keyboard`,
// has the keyboard; `bar` is it then. A failure is the test's.
void waitForBar(TXSession &x, QProcess *p, TXWindow &bar, bool keyboard)
{
    QTRY_VERIFY_WITH_TIMEOUT((bar = DockWindow(x, p)), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(bar), QRect(0, 0, Screen.width(), BarHeight), 10000);
    if (keyboard)
        QTRY_COMPARE_WITH_TIMEOUT(focused(x), bar.Id, 10000);
}

} // namespace

class TestDockKeysX11 : public QObject {
    Q_OBJECT
private slots:
    void typedRightAfterDocking_data();
    void typedRightAfterDocking();
    void autoHiddenBarStaysUntilAnotherWindow();
    void dialogOfTheBarGivesTheKeysBack();
    void alwaysOnTopKeepsTheFloatingPlace();
};

void TestDockKeysX11::typedRightAfterDocking_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+D") << "ctrl+d";
    QTest::newRow("Ctrl+Alt+D") << "ctrl+alt+d";
    QTest::newRow("the Dock button") << "button";
}

// Docked with the keyboard, the text typed next goes to the docked editor (the keys are sent to
// whatever window has the focus, as a user's are); Ctrl+D then undocks and docks again, and the
// character after the caret is still there.
void TestDockKeysX11::typedRightAfterDocking()
{
    QFETCH(QString, how);
    TReaderDesk d;
    QVERIFY2(d.Start("DockHide=1"), qPrintable(d.Error));
    TXSession &x = d.X;
    QProcess *p = d.Reader;
    const TXWindow w = d.Window;
    if (how == QLatin1String("button"))
        x.ClickIn(w, x.Geometry(w).width() - 30, 40); // the Dock button, atop the right-hand column
    else
        x.Key(w, how);
    // The bar has the keyboard, without a click.
    TXWindow bar;
    waitForBar(x, p, bar, true);
    if (QTest::currentTestFailed())
        return;

    // To whatever has the keyboard: the caret is at the start of the text.
    x.Type({}, QStringLiteral("hello"));
    x.Key({}, QStringLiteral("ctrl+s"));
    QTRY_VERIFY2_WITH_TIMEOUT(fileHas(d.Doc, "helloA letter."), fileText(d.Doc).constData(), 10000);
    // Auto-hidden, yet still in view: the bar has the keyboard.
    QCOMPARE(x.Geometry(bar).top(), 0);

    // Ctrl+D undocks, and again docks.
    x.Key({}, QStringLiteral("ctrl+d"));
    TXWindow floating;
    QTRY_VERIFY_WITH_TIMEOUT((floating = floatingWindow(x, p)), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(x.WorkArea(), Screen, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(focused(x), floating.Id, 10000);
    x.Key({}, QStringLiteral("ctrl+d"));
    waitForBar(x, p, bar, true);
    if (QTest::currentTestFailed())
        return;
    // The keys still reach the editor, and none of them took the "A" after the caret.
    x.Type({}, QStringLiteral(" again"));
    x.Key({}, QStringLiteral("ctrl+s"));
    QTRY_VERIFY2_WITH_TIMEOUT(fileHas(d.Doc, "hello againA letter."), fileText(d.Doc).constData(), 10000);

    x.Key({}, QStringLiteral("ctrl+d"));
    TXWindow back;
    QTRY_VERIFY_WITH_TIMEOUT((back = floatingWindow(x, p)), 15000);
    QVERIFY2(x.CloseWindow(back, p), "the reader did not close");
    QCOMPARE(p->exitCode(), 0);
}

// With auto-hide on (the default), a bar that has just docked stays in view while it has the
// keyboard; once another window is activated it slides away to its edge.
void TestDockKeysX11::autoHiddenBarStaysUntilAnotherWindow()
{
    TReaderDesk d;
    QVERIFY2(d.Start("DockHide=1"), qPrintable(d.Error));
    TXSession &x = d.X;
    QProcess *p = d.Reader;
    const TXWindow w = d.Window;
    x.MouseMove(640, 900); // well away from the bar
    x.Key(w, QStringLiteral("ctrl+d"));
    TXWindow bar;
    waitForBar(x, p, bar, true);
    if (QTest::currentTestFailed())
        return;
    // Keys round trip through the reader (a save): meanwhile the bar looked at the pointer.
    x.Type({}, QStringLiteral("shown"));
    x.Key({}, QStringLiteral("ctrl+s"));
    QTRY_VERIFY_WITH_TIMEOUT(fileHas(d.Doc, "shownA letter."), 10000);
    QCOMPARE(x.Geometry(bar).top(), 0);

    // Another program's window takes the keyboard: the bar hides.
    x.Launch(QStringLiteral("/usr/bin/xmessage"), {QStringLiteral("another window")});
    TXWindow o;
    QTRY_VERIFY_WITH_TIMEOUT((o = TXWindow{x.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                              QStringLiteral("--name"), QStringLiteral("^xmessage$")})
                                               .trimmed()
                                               .section(QLatin1Char('\n'), 0, 0)
                                               .toULongLong()}),
                             15000);
    x.Activate(o);
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(bar).top(), 2 - BarHeight, 10000);
}

// The auto-hide notice, opened by the bar's own check box, closes by its Ok key: the bar has the
// keyboard again, and its keys work.
void TestDockKeysX11::dialogOfTheBarGivesTheKeysBack()
{
    TReaderDesk d;
    QVERIFY2(d.Start("DockHide=0"), qPrintable(d.Error));
    TXSession &x = d.X;
    QProcess *p = d.Reader;
    const TXWindow w = d.Window;
    x.Key(w, QStringLiteral("ctrl+d"));
    TXWindow bar;
    waitForBar(x, p, bar, false);
    if (QTest::currentTestFailed())
        return;

    // The Auto-hide box, below Un Dock and Expand in the right-hand column.
    x.ClickIn(bar, Screen.width() - 209 + 112, 59);
    const TXWindow notice = x.WaitForWindow(p, QStringLiteral("Auto Hide"));
    QVERIFY2(notice, "the auto-hide notice did not appear");
    x.Key(notice, QStringLiteral("alt+o")); // its Ok button
    QVERIFY(x.WaitUntilGone(notice));
    QTRY_COMPARE_WITH_TIMEOUT(focused(x), bar.Id, 10000);

    // The bar's own key reaches it: Ctrl+D undocks.
    x.Key({}, QStringLiteral("ctrl+d"));
    QTRY_VERIFY_WITH_TIMEOUT(floatingWindow(x, p), 15000);
}

// Always On Top: four docks and undocks, each by its button, and the window's frame is back on
// the very place it had each time.
void TestDockKeysX11::alwaysOnTopKeepsTheFloatingPlace()
{
    TReaderDesk d;
    QVERIFY2(d.Start("DockHide=0", "StayOnTop=1\n"), qPrintable(d.Error));
    TXSession &x = d.X;
    QProcess *p = d.Reader;
    TXWindow w = d.Window;
    QTRY_VERIFY_WITH_TIMEOUT(x.WindowState(w).contains(QLatin1String("ABOVE")), 10000);
    const QRect floating = x.OuterGeometry(w);
    QCOMPARE(floating.topLeft(), QPoint(200, 250));
    for (int cycle = 1; cycle <= 4; ++cycle) {
        x.ClickIn(w, x.Geometry(w).width() - 30, 40); // Dock
        TXWindow bar;
        waitForBar(x, p, bar, false);
        if (QTest::currentTestFailed())
            return;
        auto floatingOnTop = [&] {
            return (w = floatingWindow(x, p)) && x.WindowState(w).contains(QLatin1String("ABOVE"))
                   && x.FrameExtents(w, 1000).top() > 0;
        };
        x.ClickIn(bar, Screen.width() - 209 + 140, 15); // Un Dock
        // A click sent while the window manager still settles the bar can be lost under load:
        // it is sent once more while the bar is still there.
        if (!QTest::qWaitFor(floatingOnTop, 15000) && DockWindow(x, p))
            x.ClickIn(bar, Screen.width() - 209 + 140, 15);
        if (!QTest::qWaitFor(floatingOnTop, 30000)) {
            const TXWindow any = x.WaitForWindow(p, QStringLiteral("Loquaverse"), 500);
            QFAIL(qPrintable(QStringLiteral("cycle %1: window %2 types %3 state %4 frame top %5 bar %6")
                                 .arg(cycle)
                                 .arg(any.Id)
                                 .arg(any ? x.WindowTypes(any).join(u',') : QString())
                                 .arg(any ? x.WindowState(any).join(u',') : QString())
                                 .arg(any ? x.FrameExtents(any, 1000).top() : -1)
                                 .arg(DockWindow(x, p).Id)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(x.OuterGeometry(w), floating, 10000);
    }
    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
    QFile written(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY2(text.contains("Left=200") && text.contains("Top=250"), text.constData());
}

QTEST_GUILESS_MAIN(TestDockKeysX11)
#include "tst_dockkeys_x11.moc"
