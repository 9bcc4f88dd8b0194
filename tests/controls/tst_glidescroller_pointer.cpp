// The slider on an X server, driven by the real pointer (xdotool's input through the server):
// a press held on the track pages until the pointer leaves the track, while the platform,
// holding the pointer for the pressed track, reports no leave.

#include "controls/GlideScroller.h"

#include <QProcess>
#include <QTimer>
#include <QtTest>

namespace {

// Runs xdotool on the test's display; false when it failed.
bool xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Moves the pointer and waits until the server has it there.
bool moveTo(QPoint at)
{
    if (!xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}))
        return false;
    return QTest::qWaitFor([&] { return QCursor::pos() == at; }, 5000);
}

// Handles events until a timer with the track's repeat interval has fired `ticks` times: had
// the track's own repetition run meanwhile, it would have fired too.
void pumpTicks(int ticks)
{
    QTimer reference;
    int fired = 0;
    QObject::connect(&reference, &QTimer::timeout, [&] { ++fired; });
    reference.start(50);
    while (fired < ticks)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

} // namespace

class TestGlideScrollerPointer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run through ctest)");
    }

    void cleanup()
    {
        // A failed row leaves no button held for the next.
        xdotool({"mouseup", "1"});
        moveTo(QPoint(0, 0));
    }

    void pointerOffTheTrackStopsPaging_data()
    {
        QTest::addColumn<QPoint>("away"); // where the pointer goes, from the press point
        QTest::newRow("below the track, on the slider") << QPoint(0, 12);
        QTest::newRow("off the window") << QPoint(0, 150);
        QTest::newRow("along beyond its end") << QPoint(120, 0);
    }
    void pointerOffTheTrackStopsPaging()
    {
        QFETCH(QPoint, away);
        TGlideScroller s;
        s.SetLargeChange(1); // slow paging: it runs on for seconds
        s.setGeometry(100, 100, 400, 40);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QList<int> changes;
        s.OnChange = [&](QObject *, int pos) { changes << pos; };

        TTraka *track = s.Scroller()->Track();
        const QPoint press = track->mapToGlobal(QPoint(300, track->height() / 2));
        QVERIFY(moveTo(press));
        QVERIFY(xdotool({"mousedown", "1"}));
        QTRY_VERIFY(changes.size() >= 3); // paging toward the press point
        QVERIFY(s.Position() < 50);       // far from covering it yet

        const QPoint off = press + away;
        QVERIFY(moveTo(off));
        pumpTicks(2); // the move arrives
        const int n = int(changes.size());
        const int position = s.Position();
        pumpTicks(6);
        QCOMPARE(int(changes.size()), n);
        QCOMPARE(s.Position(), position);

        QVERIFY(xdotool({"mouseup", "1"}));
        pumpTicks(2);
        QCOMPARE(s.Position(), position); // released away from the track: no click
    }
};

QTEST_MAIN(TestGlideScrollerPointer)
#include "tst_glidescroller_pointer.moc"
