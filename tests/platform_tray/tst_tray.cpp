// The tray icon's rules on the offscreen platform, through its fake notification area: what
// reaches the icon, the clicks, the balloon, and where the main window goes when it is hidden
// into the tray or minimized in the tray mode, with and without a notification area.
#include "FakeTickSource.h"
#include "tray/CoolTrayIcon.h"
#include "ui/Application.h"
#include "ui/Menus.h"

#include <QMainWindow>
#include <QtTest>

// Registers the type so the data rows can carry it in a column.
Q_DECLARE_METATYPE(TBalloonHintIcon)

namespace {

// Each test gets a window at a fixed geometry and a tray icon owned by it; fake is that icon's
// fake backend, which records the calls it gets in Calls and lets a test set whether a tray is
// there (Tray) and where the icon sits (Place).
struct Fixture {
    QMainWindow win;
    TCoolTrayIcon *tray;
    TFakeTrayBackend *fake;

    explicit Fixture(bool show = true)
    {
        win.setGeometry(100, 100, 400, 300);
        // Fixture(false) leaves the window never shown, for the cases that start with no window.
        if (show)
            win.show();
        tray = new TCoolTrayIcon(&win);
        fake = TFakeTrayBackend::Of(tray);
    }
};

} // namespace

class TestTray : public QObject {
    Q_OBJECT
private slots:
    void iconHintAndMenu();
    void clicks();
    void balloon_data();
    void balloon();
    void balloonWaitsForTheIconsPlace_data();
    void balloonWaitsForTheIconsPlace();
    void hideMainForm_data();
    void hideMainForm();
    void minimizeToTray_data();
    void minimizeToTray();
    void showMainForm_data();
    void showMainForm();
};

void TestTray::iconHintAndMenu()
{
    Fixture f;
    // The rest of the test drives the icon through this backend and cannot run without it.
    QVERIFY(f.fake);
    QVERIFY(!f.tray->IconVisible());
    QVERIFY(!f.fake->Visible); // created hidden
    // Cleared so that only the calls caused below are compared.
    f.fake->Calls.clear();
    f.tray->SetHint(QStringLiteral("Loquaverse Plus 2003 - Right click for options"));
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    f.tray->SetIcon(QIcon(pm));
    TPopupMenu popup(&f.win);
    int opened = 0;
    popup.OnPopup = [&](QObject *) { ++opened; };
    popup.Items()->Add(QStringLiteral("mnuTKStop"), QStringLiteral("&Stop"));
    f.tray->SetPopupMenu(&popup);
    f.tray->SetIconVisible(true);
    f.tray->SetIconVisible(true); // no change, nothing sent
    // The tool tip, icon and menu reach the backend while the icon is still hidden, before
    // SetVisible 1; the second SetIconVisible(true) sends nothing.
    QCOMPARE(f.fake->Calls, QStringList({"SetToolTip Loquaverse Plus 2003 - Right click for options", "SetIcon", "SetMenu",
                                         "SetVisible 1"}));
    // The right button shows the menu's own QMenu, which runs OnPopup and fills itself as it opens.
    QCOMPARE(f.fake->Menu.data(), popup.QtMenu());
    f.fake->Menu->popup(QPoint(10, 10));
    QTRY_VERIFY(f.fake->Menu->isVisible());
    // OnPopup ran once, when the menu opened, and the menu then held its single item.
    QCOMPARE(opened, 1);
    QCOMPARE(f.fake->Menu->actions().size(), 1);
    QCOMPARE(f.fake->Menu->actions().first()->text(), QStringLiteral("&Stop"));
    f.fake->Menu->hide();
    f.tray->SetPopupMenu(nullptr);
    // Taking the menu away is sent as "SetMenu none".
    QCOMPARE(f.fake->Calls.last(), QStringLiteral("SetMenu none"));
    f.tray->SetIconVisible(false);
    QCOMPARE(f.fake->Calls.last(), QStringLiteral("SetVisible 0"));
}

void TestTray::clicks()
{
    Fixture f;
    QStringList seen;
    f.tray->OnClick = [&](QObject *sender) {
        QCOMPARE(sender, f.tray);
        seen << QStringLiteral("click");
    };
    f.tray->OnDblClick = [&](QObject *sender) {
        QCOMPARE(sender, f.tray);
        seen << QStringLiteral("double");
    };
    f.fake->Click();
    f.fake->DoubleClick();
    // A double click arrives as a click followed by a double, so the two calls give three entries.
    QCOMPARE(seen, QStringList({"click", "click", "double"}));
    // A failing handler is reported, and the icon goes on.
    QString shown;
    // Catches the message of a handler's exception; it is set back to nullptr right after, so
    // later tests do not report into this lambda.
    Application().OnException = [&](const QString &m) { shown = m; };
    f.tray->OnClick = [](QObject *) { throw std::runtime_error("no luck"); };
    f.fake->Click();
    Application().OnException = nullptr;
    QCOMPARE(shown, QStringLiteral("no luck"));
}

void TestTray::balloon_data()
{
    QTest::addColumn<TBalloonHintIcon>("icon");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("sent");
    // The backend receives "icon kind|milliseconds"; 12 seconds become 12000.
    QTest::newRow("information, 12 s") << bitInfo << 12 << "1|12000";
    QTest::newRow("none") << bitNone << 5 << "0|5000";
    QTest::newRow("warning") << bitWarning << 1 << "2|1000";
    QTest::newRow("error") << bitError << 3 << "3|3000";
    // A kind with no known icon is sent as 0, no icon.
    QTest::newRow("an unknown kind: no icon") << TBalloonHintIcon(9) << 3 << "0|3000";
    // A negative time-out is sent as 0 milliseconds.
    QTest::newRow("negative time-out") << bitInfo << -4 << "1|0";
}

void TestTray::balloon()
{
    QFETCH(TBalloonHintIcon, icon);
    QFETCH(int, seconds);
    QFETCH(QString, sent);
    Fixture f;
    f.tray->SetIconVisible(true);
    f.fake->Calls.clear();
    // The CR inside the text reaches the backend unchanged.
    const QString text = QStringLiteral("Click on icon to show Loquaverse.\rRight-click on icon to control Loquaverse.");
    f.tray->ShowBalloonHint(QStringLiteral("Loquaverse Plus 2003"), text, icon, seconds);
    QCOMPARE(f.fake->Calls, QStringList{QStringLiteral("ShowMessage Loquaverse Plus 2003|") + text + QLatin1Char('|') + sent});
}

void TestTray::balloonWaitsForTheIconsPlace_data()
{
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("placedAtCall"); // the tray has placed the icon when the balloon is asked for
    QTest::addColumn<bool>("placedLater");  // ... or places it while the balloon waits
    QTest::addColumn<bool>("hiddenMeanwhile");
    QTest::addColumn<bool>("shown");
    QTest::newRow("icon in place: at once") << true << true << false << false << true;
    QTest::newRow("icon placed later: then") << true << false << true << false << true;
    QTest::newRow("a tray that never tells: after the wait") << true << false << false << false << true;
    QTest::newRow("no notification area: at once") << false << false << false << false << true;
    QTest::newRow("icon hidden while the balloon waits: none") << true << false << false << true << false;
}

void TestTray::balloonWaitsForTheIconsPlace()
{
    QFETCH(bool, tray);
    QFETCH(bool, placedAtCall);
    QFETCH(bool, placedLater);
    QFETCH(bool, hiddenMeanwhile);
    QFETCH(bool, shown);
    TFakeTickSource clock(0xFFFFFF00u); // the wait holds across the tick count's wrap
    // The tick source is replaced for this test; the destructor of reset restores it on each way
    // out, the early return and failed checks included.
    lq::SetTickSource(&clock);
    struct Reset {
        ~Reset() { lq::SetTickSource(nullptr); }
    } reset;
    Fixture f;
    f.fake->Tray = tray;
    if (!placedAtCall)
        f.fake->Place = QRect();
    f.tray->SetIconVisible(true);
    f.fake->Calls.clear();
    f.tray->ShowBalloonHint(QStringLiteral("Loquaverse Plus 2003"), QStringLiteral("Hello"), bitInfo, 12);
    const QStringList balloon{QStringLiteral("ShowMessage Loquaverse Plus 2003|Hello|1|12000")};
    // The icon is looked for a few times; with no place and time short of the wait, no balloon.
    auto looksFurther = [&](int n) {
        // Waits for n more looks for the icon, or for the wait to end; the 30 s cap only keeps a
        // broken case from hanging.
        const int until = f.fake->Looks + n;
        QVERIFY(QTest::qWaitFor([&] { return f.fake->Looks >= until || !f.tray->BalloonWaiting(); }, 30000));
    };
    // With the place known, or with no notification area, the balloon is sent inside the call and
    // nothing waits.
    if (placedAtCall || !tray) {
        QCOMPARE(f.fake->Calls, balloon);
        QVERIFY(!f.tray->BalloonWaiting());
        return;
    }
    looksFurther(5);
    // One tick short of BalloonWaitMs, so the balloon must still be waiting with nothing sent.
    clock.Advance(quint32(TCoolTrayIcon::BalloonWaitMs) - 1);
    looksFurther(5);
    QVERIFY(f.fake->Calls.isEmpty());
    QVERIFY(f.tray->BalloonWaiting());
    // Three ways to end the wait: the icon gets its place and the balloon is sent, the icon is
    // hidden and the balloon is dropped, or the last tick passes and the balloon is sent without a
    // place.
    if (placedLater)
        f.fake->Place = QRect(1240, 1000, 22, 22);
    else if (hiddenMeanwhile)
        f.tray->SetIconVisible(false);
    else
        clock.Advance(1);
    looksFurther(5);
    QVERIFY(!f.tray->BalloonWaiting());
    QCOMPARE(f.fake->Calls.filter(QStringLiteral("ShowMessage")), shown ? balloon : QStringList());
    // Nothing more comes of it.
    clock.Advance(10000);
    QTest::qWait(0);
    QCOMPARE(f.fake->Calls.filter(QStringLiteral("ShowMessage")).size(), shown ? 1 : 0);
}

void TestTray::hideMainForm_data()
{
    QTest::addColumn<bool>("shown"); // the window was shown before (else: the start)
    QTest::addColumn<bool>("tray");  // a notification area is there
    QTest::addColumn<bool>("iconVisible");
    QTest::addColumn<bool>("hidden"); // into the tray; else minimized and in the task list
    QTest::newRow("tray: hidden") << true << true << true << true;
    QTest::newRow("start in the tray") << false << true << true << true;
    QTest::newRow("no tray: minimized") << true << false << true << false;
    QTest::newRow("start, no tray: minimized") << false << false << true << false;
    QTest::newRow("icon not shown: minimized") << true << true << false << false;
}

void TestTray::hideMainForm()
{
    QFETCH(bool, shown);
    QFETCH(bool, tray);
    QFETCH(bool, iconVisible);
    QFETCH(bool, hidden);
    Fixture f(shown);
    f.fake->Tray = tray;
    f.tray->SetIconVisible(iconVisible);
    // IsAvailable follows whether a notification area is there, whatever the icon shows.
    QCOMPARE(f.tray->IsAvailable(), tray);
    f.tray->HideMainForm();
    // Hidden into the tray means neither visible nor minimized; otherwise the window stays visible
    // and minimized.
    QCOMPARE(f.win.isVisible(), !hidden);
    QCOMPARE(f.win.isMinimized(), !hidden);
}

void TestTray::minimizeToTray_data()
{
    QTest::addColumn<bool>("mode");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("iconVisible");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("tray mode: only the icon left") << true << true << true << true;
    QTest::newRow("tray mode, no tray: minimized") << true << false << true << false;
    QTest::newRow("tray mode, icon hidden: minimized") << true << true << false << false;
    QTest::newRow("task bar mode: minimized") << false << true << true << false;
}

void TestTray::minimizeToTray()
{
    QFETCH(bool, mode);
    QFETCH(bool, tray);
    QFETCH(bool, iconVisible);
    QFETCH(bool, hidden);
    Fixture f;
    // The window must be on screen first, so that minimizing is a real change of state.
    QVERIFY(QTest::qWaitForWindowExposed(&f.win));
    f.fake->Tray = tray;
    f.tray->SetIconVisible(iconVisible);
    f.tray->SetMinimizeToTray(mode);
    f.win.showMinimized();
    QVERIFY(f.win.isMinimized());
    if (hidden) {
        // In tray mode the window is hidden later, from the event loop, so the check waits for it.
        QTRY_VERIFY(!f.win.isVisible());
    } else {
        // The hiding would come from the event loop.
        QCoreApplication::processEvents();
        // Two rounds of events give a hiding posted in response to the minimize its chance to run
        // before the window is found still visible.
        QCoreApplication::processEvents();
        QVERIFY(f.win.isVisible());
        QVERIFY(f.win.isMinimized());
    }
}

void TestTray::showMainForm_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("hidden in the tray") << "tray";
    QTest::newRow("minimized") << "minimized";
    QTest::newRow("never shown") << "start";
    QTest::newRow("shown") << "shown";
}

void TestTray::showMainForm()
{
    QFETCH(QString, from);
    // Only "start" builds the window without showing it.
    Fixture f(from != QLatin1String("start"));
    f.tray->SetIconVisible(true);
    if (from == QLatin1String("tray"))
        f.tray->HideMainForm();
    else if (from == QLatin1String("minimized"))
        f.win.showMinimized();
    f.tray->ShowMainForm();
    QVERIFY(f.win.isVisible());
    QVERIFY(!f.win.isMinimized());
    // From any of the states, the window comes back at its size of 400 by 300.
    QCOMPARE(f.win.geometry().size(), QSize(400, 300));
}

// The full application main is used because the tests show windows and menus.
QTEST_MAIN(TestTray)
#include "tst_tray.moc"
