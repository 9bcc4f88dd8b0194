// The options dialog as a user opens it: the real program on a private X desktop with a window
// manager; Tools > Options by its keys, Escape and Enter leave it open, its close box closes it,
// and it opens again.
#include "XSession.h"

#include <QtTest>

class TestOptionsX11 : public QObject {
    Q_OBJECT
private slots:
    void toolsOptionsOpensTheDialog();
};

void TestOptionsX11::toolsOptionsOpensTheDialog()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Startup]\nHomeKind=0\n");
    ini.close();

    QProcess *p = x.Launch(QStringLiteral("LoquaversePlus2003"));
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("^Loquaverse"));
    QVERIFY2(w, "the main window did not appear");
    x.FrameExtents(w);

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

QTEST_GUILESS_MAIN(TestOptionsX11)
#include "tst_options_x11.moc"
