// The reader's main menu as a user opens it: the real program on a private X desktop with a
// window manager, its menus opened by mouse and by Alt+letter, with and without a recent
// document in the File menu (whose opening handler rebuilds the recent list each time).
#include "XSession.h"

#include <QtTest>

namespace {

struct Title {
    const char *name;
    const char *letter;
};
// The titles whose menus have items to show in this edition.
const Title Titles[] = {{"File", "f"}, {"Edit", "e"}, {"Controls", "c"}, {"Tools", "t"}};

} // namespace

class TestMenuBarX11 : public QObject {
    Q_OBJECT
private slots:
    void everyMenuOpens_data();
    void everyMenuOpens();
};

void TestMenuBarX11::everyMenuOpens_data()
{
    QTest::addColumn<bool>("recent");
    QTest::newRow("no recent document") << false;
    QTest::newRow("a recent document listed") << true;
}

void TestMenuBarX11::everyMenuOpens()
{
    QFETCH(bool, recent);
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    const QString doc = x.HomeDir() + QStringLiteral("/letter.txt");
    QFile d(doc);
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write("A letter.\r\n");
    d.close();
    QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Startup]\nHomeKind=0\n");
    if (recent)
        ini.write("[History]\n0=" + doc.toUtf8() + "\n");
    ini.close();

    QProcess *p = x.Launch(QStringLiteral("LoquaversePlus2003"));
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("Loquaverse"));
    QVERIFY2(w, "the main window did not appear");
    x.FrameExtents(w); // placed by the window manager
    const QRect client = x.Geometry(w);

    // By keyboard: each menu opens and stays open until Escape closes it. Where it opened tells
    // where its title is, for the mouse below.
    QList<QRect> opened;
    for (const Title &t : Titles) {
        x.Key(w, QStringLiteral("alt+") + QLatin1String(t.letter));
        const TXWindow menu = x.WaitForPopup(p);
        QVERIFY2(menu, qPrintable(QStringLiteral("Alt+%1 opened no %2 menu").arg(t.letter, t.name)));
        QTest::qWait(300); // a menu deleted behind the user's back goes within an event-loop turn
        QVERIFY2(x.IsViewable(menu), qPrintable(QStringLiteral("the %1 menu closed by itself").arg(t.name)));
        opened << x.Geometry(menu);
        x.Key({}, QStringLiteral("Escape"));
        QVERIFY(x.WaitUntilGone(menu));
    }
    // By mouse: a click on each title opens that menu, below the title, and it stays open.
    for (int i = 0; i < opened.size(); ++i) {
        const int titleY = (client.top() + opened[i].top()) / 2;
        x.Click(opened[i].left() + 6, titleY);
        const TXWindow menu = x.WaitForPopup(p);
        QVERIFY2(menu, qPrintable(QStringLiteral("a click on %1 opened nothing").arg(Titles[i].name)));
        QTest::qWait(300);
        QVERIFY2(x.IsViewable(menu), qPrintable(QStringLiteral("the %1 menu closed by itself").arg(Titles[i].name)));
        QCOMPARE(x.Geometry(menu).topLeft(), opened[i].topLeft());
        x.Key({}, QStringLiteral("Escape"));
        QVERIFY(x.WaitUntilGone(menu));
    }

    // The recent document is an item of the File menu: choosing it (its accelerator, 1) opens it.
    if (recent) {
        x.Key(w, QStringLiteral("alt+f"));
        const TXWindow menu = x.WaitForPopup(p);
        QVERIFY(menu);
        x.Key({}, QStringLiteral("1"));
        QVERIFY(x.WaitUntilGone(menu));
        QTRY_VERIFY_WITH_TIMEOUT(x.Title(w).contains(QStringLiteral("letter.txt")), 60000);
    }

    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestMenuBarX11)
#include "tst_menubar_x11.moc"
