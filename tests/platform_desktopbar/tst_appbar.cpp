// The desktop bar's rules on the offscreen platform, through its fake window system: where it
// docks and floats again, that OnDocked comes before the move, the docked height's limits, the
// slide, the auto-hide decisions, the focus taken on a click, on docking and back from a dialog,
// and the bar held in view after docking.
#include "desktopbar/AppBar.h"
#include "desktopbar/AppBarBackend.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QtTest>

Q_DECLARE_METATYPE(TAppBarPlacement)

namespace {

const QRect FloatRect(100, 120, 600, 525);
const QRect Area(0, 0, 1280, 1024);

struct Fixture {
    QMainWindow win;
    QLineEdit *edit;
    TAppBar *bar = nullptr;
    TFakeAppBarBackend *fake = nullptr;
    QStringList docked; // what OnDocked saw: placement and the window's rectangle then

    Fixture()
    {
        auto *central = new QWidget;
        auto *lay = new QVBoxLayout(central);
        edit = new QLineEdit(central);
        lay->addWidget(edit);
        win.setCentralWidget(central);
        win.setGeometry(FloatRect);
        win.show();
        bar = new TAppBar(&win);
        fake = TFakeAppBarBackend::Of(bar);
        fake->Area = Area;
        bar->OnDocked = [this](QObject *, TAppBarPlacement p) {
            const QString at = TFakeAppBarBackend::Text(win.geometry());
            fake->Calls << QStringLiteral("OnDocked %1").arg(int(p));
            docked << QStringLiteral("%1 at %2").arg(int(p)).arg(at);
        };
    }

    void waitSlide() { QTRY_VERIFY_WITH_TIMEOUT(!bar->Sliding(), 5000); }
};

QString rectText(const QRect &r) { return TFakeAppBarBackend::Text(r); }

} // namespace

class TestAppBar : public QObject {
    Q_OBJECT
private slots:
    void dockAndFloat_data();
    void dockAndFloat();
    void onDockedEveryTime();
    void dockedHeight_data();
    void dockedHeight();
    void slide_data();
    void slide();
    void autoHide_data();
    void autoHide();
    void unhidingOncePerVisit();
    void autoHideSwitchedWhileDocked();
    void stayOnTop();
    void clickTakesFocus_data();
    void clickTakesFocus();
    void focusOnDocking_data();
    void focusOnDocking();
    void heldInViewAfterDocking_data();
    void heldInViewAfterDocking();
    void focusBackFromADialog_data();
    void focusBackFromADialog();
    void activation();
};

void TestAppBar::dockAndFloat_data()
{
    QTest::addColumn<TAppBarPlacement>("edge");
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<QString>("state");
    QTest::newRow("top, reserved") << bpTop << false << QRect(0, 0, 1280, 150) << "docked above reserve 0,0 1280x150";
    QTest::newRow("top, auto-hide: nothing reserved") << bpTop << true << QRect(0, 0, 1280, 150) << "docked above";
    QTest::newRow("bottom, reserved") << bpBottom << false << QRect(0, 874, 1280, 150) << "docked above reserve 0,874 1280x150";
}

void TestAppBar::dockAndFloat()
{
    QFETCH(TAppBarPlacement, edge);
    QFETCH(bool, autoHide);
    QFETCH(QRect, expected);
    QFETCH(QString, state);
    Fixture f;
    const Qt::WindowFlags floatFlags = f.win.windowFlags();
    f.bar->SetAutoHide(autoHide);

    f.bar->SetPlacement(edge);
    // OnDocked ran first, with the window still floating; then the desktop was told, then the move.
    QCOMPARE(f.fake->Calls, QStringList({QStringLiteral("OnDocked %1").arg(int(edge)),
                                         QStringLiteral("SetDockState ") + state,
                                         QStringLiteral("SetGeometry ") + rectText(expected)}));
    QCOMPARE(f.docked, QStringList{QStringLiteral("%1 at %2").arg(int(edge)).arg(rectText(FloatRect))});
    QCOMPARE(f.win.geometry(), expected);
    QVERIFY(f.win.isVisible());
    QVERIFY(f.win.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(f.win.windowFlags() & Qt::WindowStaysOnTopHint);
    // Its size is the bar's: neither the layout nor the user changes it.
    QCOMPARE(f.win.minimumSize(), expected.size());
    QCOMPARE(f.win.maximumSize(), expected.size());

    f.fake->Calls.clear();
    f.docked.clear();
    f.bar->SetPlacement(bpFloat);
    QCOMPARE(f.fake->Calls, QStringList({QStringLiteral("OnDocked %1").arg(int(bpFloat)), QStringLiteral("SetDockState float"),
                                         QStringLiteral("SetGeometry ") + rectText(FloatRect)}));
    QCOMPARE(f.docked, QStringList{QStringLiteral("%1 at %2").arg(int(bpFloat)).arg(rectText(expected))});
    QCOMPARE(f.win.geometry(), FloatRect);
    QCOMPARE(f.win.windowFlags(), floatFlags);
    QVERIFY(f.win.isVisible());
    QVERIFY(f.win.maximumSize().width() > 10000);
    QVERIFY(f.win.minimumSize().height() < FloatRect.height());
}

void TestAppBar::onDockedEveryTime()
{
    Fixture f;
    f.bar->SetPlacement(bpFloat); // already floating: raised all the same
    f.bar->SetPlacement(bpTop);
    f.bar->SetPlacement(bpTop);
    f.bar->SetPlacement(bpFloat);
    f.bar->SetPlacement(bpFloat);
    QCOMPARE(f.docked.size(), 5);
    QStringList onDocked;
    for (const QString &c : std::as_const(f.fake->Calls))
        if (c.startsWith(QLatin1String("OnDocked")))
            onDocked << c;
    QCOMPARE(onDocked, QStringList({"OnDocked 4", "OnDocked 1", "OnDocked 1", "OnDocked 4", "OnDocked 4"}));
    QCOMPARE(f.win.geometry(), FloatRect);
}

void TestAppBar::dockedHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("whileDocked");
    QTest::addColumn<int>("applied");
    // From the settings file, before docking.
    QTest::newRow("0") << 0 << false << 150;
    QTest::newRow("-1") << -1 << false << 150;
    QTest::newRow("200") << 200 << false << 200;
    QTest::newRow("1000") << 1000 << false << 300;
    QTest::newRow("79") << 79 << false << 80;
    QTest::newRow("65536") << 65536 << false << 300;
    // Expand and Contract on the docked bar.
    QTest::newRow("docked, 300") << 300 << true << 300;
    QTest::newRow("docked, 80") << 80 << true << 80;
    QTest::newRow("docked, 0") << 0 << true << 150;
}

void TestAppBar::dockedHeight()
{
    QFETCH(int, height);
    QFETCH(bool, whileDocked);
    QFETCH(int, applied);
    Fixture f;
    if (whileDocked) {
        f.bar->Docking().SetHeight(120);
        f.bar->SetPlacement(bpTop);
        f.fake->Calls.clear();
    }
    f.bar->Docking().SetHeight(height);
    QCOMPARE(f.bar->Docking().Height(), applied);
    if (!whileDocked) {
        QVERIFY(f.fake->Calls.isEmpty()); // floating: nothing moves
        f.bar->SetPlacement(bpTop);
    } else {
        QCOMPARE(f.fake->Calls, QStringList({QStringLiteral("SetGeometry 0,0 1280x%1").arg(applied),
                                             QStringLiteral("SetDockState docked above reserve 0,0 1280x%1").arg(applied)}));
    }
    QCOMPARE(f.win.geometry(), QRect(0, 0, 1280, applied));
    QCOMPARE(f.bar->Docking().Height(), applied);
}

void TestAppBar::slide_data()
{
    QTest::addColumn<TAppBarPlacement>("edge");
    QTest::addColumn<QPoint>("hiddenAt");
    // Two pixels stay in view at the edge.
    QTest::newRow("top") << bpTop << QPoint(0, -148);
    QTest::newRow("bottom") << bpBottom << QPoint(0, 1022);
    QTest::newRow("left") << bpLeft << QPoint(-148, 0);
    QTest::newRow("right") << bpRight << QPoint(1278, 0);
}

void TestAppBar::slide()
{
    QFETCH(TAppBarPlacement, edge);
    QFETCH(QPoint, hiddenAt);
    Fixture f;
    f.fake->IsActive = true; // the bar's timer leaves it alone
    f.bar->SetAutoHide(true);
    f.bar->SetPlacement(edge);
    QTRY_VERIFY(f.fake->Calls.contains(QStringLiteral("TakeFocus")));
    const QRect shown = f.win.geometry();
    QCOMPARE(shown, f.bar->DockedRect());

    int resizes = 0;
    struct Counter : QObject {
        int *n;
        explicit Counter(int *c) : n(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Resize)
                ++*n;
            return false;
        }
    } counter(&resizes);
    f.win.installEventFilter(&counter);

    f.fake->Calls.clear();
    f.bar->HideAutoHideBar();
    QVERIFY(f.bar->Hidden());
    QVERIFY(f.bar->Sliding());
    f.waitSlide();
    QCOMPARE(f.win.geometry().topLeft(), hiddenAt);
    QCOMPARE(f.win.size(), shown.size());
    QCOMPARE(f.bar->HiddenRect().intersected(Area).size().width() * f.bar->HiddenRect().intersected(Area).size().height(),
             2 * (edge == bpTop || edge == bpBottom ? Area.width() : Area.height()));
    // Only moves, ending where the hidden bar lies, passing through at least one step between.
    QVERIFY(f.fake->Calls.size() >= 2);
    for (const QString &c : std::as_const(f.fake->Calls))
        QVERIFY2(c.startsWith(QLatin1String("Move ")), qPrintable(c));
    QCOMPARE(f.fake->Calls.last(), QStringLiteral("Move %1,%2").arg(hiddenAt.x()).arg(hiddenAt.y()));

    f.fake->Calls.clear();
    f.bar->ShowAutoHideBar();
    QVERIFY(!f.bar->Hidden());
    f.waitSlide();
    QCOMPARE(f.win.geometry(), shown);
    QCOMPARE(f.fake->Calls.last(), QStringLiteral("Move %1,%2").arg(shown.x()).arg(shown.y()));
    QCOMPARE(resizes, 0);
}

void TestAppBar::autoHide_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("hidden"); // before the look
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("allow");    // what OnUnhiding answers
    QTest::addColumn<bool>("hideable"); // the window system can move it out of view
    QTest::addColumn<int>("unhiding");  // OnUnhiding raised
    QTest::addColumn<bool>("hiddenAfter");

    // A bar in view (0,0 1280x150): the mouse counts as over it up to 8 px away.
    QTest::newRow("in view, mouse far, not active: hides") << true << false << QPoint(600, 500) << false << true << true << 0 << true;
    QTest::newRow("in view, mouse far, active: stays") << true << false << QPoint(600, 500) << true << true << true << 0 << false;
    QTest::newRow("in view, mouse on it: stays") << true << false << QPoint(600, 100) << false << true << true << 0 << false;
    QTest::newRow("in view, mouse 8 px below: stays") << true << false << QPoint(600, 157) << false << true << true << 0 << false;
    QTest::newRow("in view, mouse 9 px below: hides") << true << false << QPoint(600, 158) << false << true << true << 0 << true;
    QTest::newRow("in view, auto-hide off: stays") << false << false << QPoint(600, 500) << false << true << true << 0 << false;
    QTest::newRow("in view, cannot move out of view: stays") << true << false << QPoint(600, 500) << false << true << false << 0 << false;
    // A hidden bar (0,-148 1280x150): only its two rows in view.
    QTest::newRow("hidden, mouse at the edge, allowed: shows") << true << true << QPoint(600, 0) << false << true << true << 1 << false;
    QTest::newRow("hidden, mouse on the last row, refused: stays") << true << true << QPoint(600, 1) << false << false << true << 1 << true;
    QTest::newRow("hidden, mouse just below: nothing") << true << true << QPoint(600, 2) << false << true << true << 0 << true;
    QTest::newRow("hidden, active, mouse far: stays hidden") << true << true << QPoint(600, 500) << true << true << true << 0 << true;
}

void TestAppBar::autoHide()
{
    QFETCH(bool, autoHide);
    QFETCH(bool, hidden);
    QFETCH(QPoint, cursor);
    QFETCH(bool, active);
    QFETCH(bool, allow);
    QFETCH(bool, hideable);
    QFETCH(int, unhiding);
    QFETCH(bool, hiddenAfter);
    Fixture f;
    f.fake->Hideable = hideable;
    f.fake->Cursor = QPoint(600, 50);
    f.fake->IsActive = true;
    f.bar->SetAutoHide(autoHide);
    f.bar->SetPlacement(bpTop);
    // Past its first moments: the bar had the keyboard, and the desktop has activated another
    // window since (a bar that has just docked stays in view).
    QTRY_VERIFY(f.fake->Calls.contains(QStringLiteral("TakeFocus")));
    f.fake->ActiveId = 99;
    if (hidden) {
        f.bar->HideAutoHideBar();
        f.waitSlide();
        QCOMPARE(f.win.geometry().topLeft(), QPoint(0, -148));
    }
    int raised = 0;
    f.bar->OnUnhiding = [&](QObject *, bool &allowOperation) {
        ++raised;
        QVERIFY(allowOperation); // true unless the handler clears it
        allowOperation = allow;
    };
    f.fake->Cursor = cursor;
    f.fake->IsActive = active;
    f.bar->CheckAutoHide();
    QCOMPARE(raised, unhiding);
    QCOMPARE(f.bar->Hidden(), hiddenAfter);
    f.waitSlide();
    QCOMPARE(f.win.geometry().topLeft(), hiddenAfter ? QPoint(0, -148) : QPoint(0, 0));
}

void TestAppBar::unhidingOncePerVisit()
{
    Fixture f;
    f.bar->SetAutoHide(true);
    f.bar->SetPlacement(bpTop);
    f.bar->HideAutoHideBar();
    f.waitSlide();
    int raised = 0;
    f.bar->OnUnhiding = [&](QObject *, bool &allowOperation) {
        ++raised;
        allowOperation = false;
    };
    f.fake->Cursor = QPoint(10, 0);
    f.bar->CheckAutoHide();
    f.bar->CheckAutoHide(); // still there: not again
    QCOMPARE(raised, 1);
    // The reader's delayed unhiding asks whether the mouse is still at the bar.
    QVERIFY(f.bar->CursorOverBar());
    f.fake->Cursor = QPoint(10, 10);
    QVERIFY(!f.bar->CursorOverBar());
    f.bar->CheckAutoHide();
    f.fake->Cursor = QPoint(10, 1);
    f.bar->CheckAutoHide(); // a new visit
    QCOMPARE(raised, 2);
    QVERIFY(f.bar->Hidden());
}

void TestAppBar::autoHideSwitchedWhileDocked()
{
    Fixture f;
    f.bar->SetAutoHide(true);
    f.bar->SetPlacement(bpTop);
    f.bar->HideAutoHideBar();
    f.waitSlide();
    f.fake->Calls.clear();
    // Off: the bar comes back and reserves its strip.
    f.bar->SetAutoHide(false);
    QVERIFY(!f.bar->Hidden());
    QCOMPARE(f.fake->Calls, QStringList{"SetDockState docked above reserve 0,0 1280x150"});
    f.waitSlide();
    QCOMPARE(f.win.geometry(), QRect(0, 0, 1280, 150));
    // It never hides now.
    f.fake->Cursor = QPoint(600, 600);
    f.fake->IsActive = false;
    f.bar->CheckAutoHide();
    QVERIFY(!f.bar->Hidden());
    // On again: the strip is given back.
    f.fake->Calls.clear();
    f.bar->SetAutoHide(true);
    QCOMPARE(f.fake->Calls, QStringList{"SetDockState docked above"});
}

void TestAppBar::stayOnTop()
{
    Fixture f;
    // Set inside OnDocked, as the layout switch does: taken with the new placement.
    f.bar->OnDocked = [&](QObject *, TAppBarPlacement p) { f.bar->SetAlwaysOnTop(p != bpFloat); };
    f.bar->SetAlwaysOnTop(false);
    f.bar->SetPlacement(bpTop);
    QVERIFY(f.win.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(f.fake->DockState().Above, true);
    f.bar->OnDocked = nullptr;
    f.bar->SetAlwaysOnTop(false);
    QVERIFY(!(f.win.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(f.win.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(f.fake->DockState().Above, false);
    QVERIFY(f.win.isVisible());
    QCOMPARE(f.win.geometry(), QRect(0, 0, 1280, 150));
}

void TestAppBar::clickTakesFocus_data()
{
    QTest::addColumn<bool>("dock");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("takes");
    QTest::newRow("docked, not active") << true << false << true;
    QTest::newRow("docked, active already") << true << true << false;
    QTest::newRow("floating") << false << false << false;
}

void TestAppBar::clickTakesFocus()
{
    QFETCH(bool, dock);
    QFETCH(bool, active);
    QFETCH(bool, takes);
    Fixture f;
    if (dock)
        f.bar->SetPlacement(bpTop);
    QVERIFY(QTest::qWaitForWindowExposed(&f.win));
    f.fake->IsActive = active;
    f.fake->Calls.clear();
    // As the window system delivers it: to the window, then to the control under the mouse.
    QTest::mouseClick(f.win.windowHandle(), Qt::LeftButton, {}, f.edit->mapTo(&f.win, f.edit->rect().center()));
    QCOMPARE(f.fake->Calls.contains(QStringLiteral("TakeFocus")), takes);
}

void TestAppBar::focusOnDocking_data()
{
    QTest::addColumn<bool>("active");
    QTest::newRow("the window had the keyboard: the bar takes it") << true;
    QTest::newRow("it had not: the bar leaves it where it is") << false;
}

void TestAppBar::focusOnDocking()
{
    QFETCH(bool, active);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.win));
    f.fake->IsActive = active;
    f.fake->Calls.clear();
    f.bar->SetPlacement(bpTop);
    // Asked for once the bar's window is in view at its place, not before.
    QVERIFY(!f.fake->Calls.contains(QStringLiteral("TakeFocus")));
    QVERIFY(QTest::qWaitForWindowExposed(&f.win));
    QTRY_COMPARE(f.fake->Calls.count(QStringLiteral("TakeFocus")), active ? 1 : 0);
    QTest::qWait(50);
    QCOMPARE(f.fake->Calls.count(QStringLiteral("TakeFocus")), active ? 1 : 0);
    if (active)
        QVERIFY(f.fake->Calls.indexOf(QStringLiteral("TakeFocus"))
                > f.fake->Calls.indexOf(QStringLiteral("SetGeometry 0,0 1280x150")));
}

void TestAppBar::heldInViewAfterDocking_data()
{
    QTest::addColumn<bool>("active");     // the window had the keyboard as it docked
    QTest::addColumn<qint64>("idAtDock"); // the desktop's active window then
    QTest::addColumn<qint64>("idAfter");  // and later (-1: the bar's own window)
    QTest::addColumn<bool>("losesFocus"); // the bar had the keyboard and lost it
    QTest::addColumn<bool>("hidden");

    QTest::newRow("not active, nothing else happens: stays") << false << qint64(0) << qint64(0) << false << false;
    QTest::newRow("not active, the same window active still: stays") << false << qint64(7) << qint64(7) << false << false;
    QTest::newRow("not active, the bar itself named active: stays") << false << qint64(7) << qint64(-1) << false << false;
    QTest::newRow("not active, another window activated: hides") << false << qint64(7) << qint64(9) << false << true;
    QTest::newRow("not active, a window activated where none was: hides") << false << qint64(0) << qint64(9) << false << true;
    QTest::newRow("active, keeps the keyboard: stays") << true << qint64(7) << qint64(7) << false << false;
    QTest::newRow("active, then loses the keyboard: hides") << true << qint64(7) << qint64(7) << true << true;
}

void TestAppBar::heldInViewAfterDocking()
{
    QFETCH(bool, active);
    QFETCH(qint64, idAtDock);
    QFETCH(qint64, idAfter);
    QFETCH(bool, losesFocus);
    QFETCH(bool, hidden);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.win));
    f.fake->IsActive = active;
    f.fake->ActiveId = quint64(idAtDock);
    f.fake->Cursor = QPoint(600, 500); // off the bar
    f.bar->SetAutoHide(true);
    f.bar->SetPlacement(bpTop);
    if (active)
        QTRY_VERIFY(f.fake->Calls.contains(QStringLiteral("TakeFocus")));
    QVERIFY(f.bar->HeldInView());
    f.bar->CheckAutoHide();
    QVERIFY(!f.bar->Hidden());
    f.fake->ActiveId = idAfter < 0 ? quint64(f.win.internalWinId()) : quint64(idAfter);
    f.bar->CheckAutoHide();
    if (losesFocus) {
        f.fake->IsActive = false;
        f.bar->CheckAutoHide();
    }
    QCOMPARE(f.bar->Hidden(), hidden);
    QCOMPARE(f.bar->HeldInView(), !hidden);
    // Held or not, the mouse over the bar keeps it; once free, the bar goes as before.
    if (!hidden) {
        f.fake->ActiveId = 12345;
        f.fake->IsActive = false;
        f.fake->Cursor = QPoint(600, 100);
        f.bar->CheckAutoHide();
        QVERIFY(!f.bar->Hidden());
        f.fake->Cursor = QPoint(600, 500);
        f.bar->CheckAutoHide();
        QVERIFY(f.bar->Hidden());
    }
}

void TestAppBar::focusBackFromADialog_data()
{
    QTest::addColumn<bool>("dock");
    QTest::addColumn<bool>("fromBar"); // the bar had the keyboard when the dialog took it
    QTest::addColumn<int>("takes");
    QTest::newRow("docked, the dialog took it from the bar: back") << true << true << 1;
    QTest::newRow("docked, the dialog took it from another window: left") << true << false << 0;
    QTest::newRow("floating: left to the window manager") << false << true << 0;
}

void TestAppBar::focusBackFromADialog()
{
    QFETCH(bool, dock);
    QFETCH(bool, fromBar);
    QFETCH(int, takes);
    Fixture f;
    if (dock)
        f.bar->SetPlacement(bpTop);
    QVERIFY(QTest::qWaitForWindowExposed(&f.win));
    // The windows as the window system focuses them, one after the other.
    auto focusOn = [](QWidget *w) {
        w->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), w->windowHandle());
    };
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    focusOn(fromBar ? &other : &f.win);
    focusOn(fromBar ? &f.win : &other);
    QDialog dialog(&f.win);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    focusOn(&dialog);
    f.fake->Calls.clear();
    dialog.hide();
    // Asked for as the dialog goes, before the window manager hands the keyboard elsewhere.
    QCOMPARE(f.fake->Calls.count(QStringLiteral("TakeFocus")), takes);
    QTest::qWait(50);
    QCOMPARE(f.fake->Calls.count(QStringLiteral("TakeFocus")), takes);
}

void TestAppBar::activation()
{
    Fixture f;
    f.bar->SetAutoHide(true);
    f.bar->SetPlacement(bpTop);
    int activated = 0;
    f.bar->OnActivate = [&](QObject *sender) {
        QCOMPARE(sender, f.bar);
        ++activated;
        f.bar->ShowAutoHideBar();
    };
    f.bar->HideAutoHideBar();
    f.waitSlide();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(&f.win);
    QTRY_VERIFY(activated >= 1);
    QVERIFY(!f.bar->Hidden());
}

QTEST_MAIN(TestAppBar)
#include "tst_appbar.moc"
