// The options dialog as a user opens it: the real program on a private X desktop with a window
// manager; Tools > Options by its keys, Escape and Enter leave it open, its close box closes it,
// and it opens again; Enter on a focused OK or Cancel presses it.
#include "XReaderStart.h"

#include <QtTest>

class TestOptionsX11 : public QObject {
    Q_OBJECT
private slots:
    void toolsOptionsOpensTheDialog();
    void enterOnAFocusedButtonPressesIt();
};

void TestOptionsX11::toolsOptionsOpensTheDialog()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    const TXReader reader = StartReaderWithSettings(x, "[Startup]\nHomeKind=0\n");
    QVERIFY2(reader.Window, qPrintable(reader.Error));
    QProcess *p = reader.Process;
    const TXWindow w = reader.Window;

    for (int round = 0; round < 2; ++round) {
        x.Key(w, QStringLiteral("alt+t"));
        const TXWindow menu = x.WaitForPopup(p);
        QVERIFY2(menu, "Alt+T opened no Tools menu");
        x.Key({}, QStringLiteral("o"));
        const TXWindow dlg = x.WaitForWindow(p, QStringLiteral("^Options - "));
        QVERIFY2(dlg, "Tools > Options opened no window");
        QCOMPARE(x.Title(dlg), QStringLiteral("Options - Loquaverse Plus 2003"));
        x.FrameExtents(dlg);

        // Neither key closes it.
        x.Key(dlg, QStringLiteral("Escape"));
        x.Key(dlg, QStringLiteral("Return"));
        QTest::qWait(500);
        QVERIFY2(x.IsViewable(dlg), "Escape or Enter closed the options dialog");

        // Its close box (here, the window manager's close key) closes it.
        x.Key(dlg, QStringLiteral("alt+F4"));
        QVERIFY(x.WaitUntilGone(dlg));
        QVERIFY(x.IsViewable(w));
    }

    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
}

// Enter on a focused OK or Cancel presses it, as Space does: Tab from the page tree reaches OK,
// and Cancel after it. The "Use large buttons" box (Vision Impaired) shows which one was
// pressed: OK applies it, Cancel does not; the settings file says so at exit.
void TestOptionsX11::enterOnAFocusedButtonPressesIt()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    const TXReader reader = StartReaderWithSettings(x, "[Startup]\nHomeKind=0\n");
    QVERIFY2(reader.Window, qPrintable(reader.Error));
    QProcess *p = reader.Process;
    const TXWindow w = reader.Window;
    const QString settings = x.ProgramDir() + QStringLiteral("/lqPlus.ini");
    auto keys = [&](TXWindow d, const QStringList &names) {
        for (const QString &k : names)
            x.Key(d, k);
    };
    auto openOptions = [&] {
        x.Key(w, QStringLiteral("alt+t"));
        if (!x.WaitForPopup(p))
            return TXWindow{};
        x.Key({}, QStringLiteral("o"));
        const TXWindow dlg = x.WaitForWindow(p, QStringLiteral("^Options - "));
        if (dlg)
            x.FrameExtents(dlg);
        return dlg;
    };

    // The box ticked, then Tab back to OK and Enter: the dialog closes and applies it.
    TXWindow dlg = openOptions();
    QVERIFY2(dlg, "Tools > Options opened no window");
    // From Voices > General down the tree to Vision Impaired.
    keys(dlg, {"Down", "Down", "Down", "Down", "Down", "Down"});
    // Tab goes from the tree to OK, Cancel, then the page's button and its box.
    keys(dlg, {"Tab", "Tab", "Tab", "Tab", "space", "shift+Tab", "shift+Tab", "shift+Tab", "Return"});
    QVERIFY2(x.WaitUntilGone(dlg), "Enter on OK did not close the options dialog");

    // Opened again on that page: the box cleared, then Tab to Cancel and Enter: nothing applied.
    dlg = openOptions();
    QVERIFY2(dlg, "Tools > Options opened no window the second time");
    keys(dlg, {"Tab", "Tab", "Tab", "Tab", "space", "shift+Tab", "shift+Tab", "Return"});
    QVERIFY2(x.WaitUntilGone(dlg), "Enter on Cancel did not close the options dialog");

    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QFile ini(settings);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray written = ini.readAll();
    QVERIFY2(written.contains("LargeButtons=1"), written.constData());
}

QTEST_GUILESS_MAIN(TestOptionsX11)
#include "tst_options_x11.moc"
