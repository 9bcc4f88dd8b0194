// Timers, tick count, message pumps, window messages, message boxes and the error model.
#include "ui/Application.h"
#include "FakeMessageService.h"
#include "ui/ScreenCursor.h"
#include "FakeTickSource.h"
#include "ui/Timer.h"
#include "ui/WindowMessages.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

namespace {

// Waits real time while handling events, without a nested event loop.
void pump(int ms)
{
    // Events are handled in short slices of up to 5 ms until the wall clock passes ms, so timers
    // and posted messages are delivered while the test waits.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// lq::guarded catches the exception from FormCreate, so the constructor still finishes and the
// form can be shown. Its error is reported the same way a handler's failure is.
class FailingForm : public QWidget {
public:
    bool before = false, after = false;
    FailingForm()
    {
        lq::guarded([&] { FormCreate(); });
    }
    void FormCreate()
    {
        before = true;
        throw std::runtime_error("Cannot read the settings file.");
        // This line is never reached because of the throw above; the test uses it to check that
        // the rest of a failed handler is skipped.
        after = true;
    }
};

// Both slot shapes add to calls, and only onClick records the sender it was given.
class Receiver : public QObject {
public:
    int calls = 0;
    QObject *lastSender = nullptr;
    void onClick(QObject *Sender)
    {
        ++calls;
        lastSender = Sender;
    }
    void noArgs() { ++calls; }
};

} // namespace

class TestCore : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. It clears the terminated flag, so a Terminate in one test cannot end
    // the pumps of the next.
    void init() { Application().ResetTerminated(); }

    void timerRules_data();
    void timerRules();
    void timerStopsAndRestarts();
    void tickCountAcrossWrap();
    void pumpEnds_data();
    void pumpEnds();
    void pumpLimitAcrossWrap();
    void postedMessagesInOrder();
    void messageToDestroyedWindowIsDropped();
    void sendMessageReturnsResult();
    void fakeMessageBoxes();
    void failureInHandlerIsShownAndProgramGoesOn();
    void failureInCreationHandlerStillShowsWindow();
    void handlersTakeSignalPrefix();
    void hourglassDoesNotStack();
};

// Each row: interval, then at about 120 ms one action on the running timer, and whether the
// period then runs on from the start ("keep"), starts again at the action with `period` ms
// ("restart"), or never fires ("never").
void TestCore::timerRules_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expect");
    QTest::addColumn<int>("period");
    QTest::newRow("interval 0 never fires") << 0 << "none"
                                            << "never" << 0;
    QTest::newRow("negative interval never fires") << -5 << "none"
                                                   << "never" << 0;
    // Periods long against the touch at 300 ms, so that a busy machine's late firing still tells
    // a kept period from a restarted one.
    QTest::newRow("plain period") << 600 << "none"
                                  << "keep" << 600;
    QTest::newRow("Enabled on a running timer keeps the period") << 600 << "enable"
                                                                 << "keep" << 600;
    QTest::newRow("same interval keeps the period") << 600 << "same"
                                                    << "keep" << 600;
    QTest::newRow("new interval restarts the period") << 600 << "new650"
                                                      << "restart" << 650;
    QTest::newRow("off and on starts a fresh period") << 600 << "offon"
                                                      << "restart" << 600;
}

void TestCore::timerRules()
{
    QFETCH(int, interval);
    QFETCH(QString, action);
    QFETCH(QString, expect);
    QFETCH(int, period);
    TTimer timer;
    // None of the rows enables the timer. With a positive interval it runs from SetInterval alone,
    // and with zero or less it never fires.
    timer.SetInterval(interval);
    QElapsedTimer clock;
    qint64 firstAt = -1;
    QObject *sender = nullptr;
    timer.OnTimer = [&](QObject *s) {
        if (firstAt < 0)
            firstAt = clock.elapsed();
        sender = s;
    };
    clock.start();
    // About 300 ms pass before the action on the timer, which is the touchAt recorded below.
    pump(300);
    if (action == "enable")
        timer.SetEnabled(true);
    else if (action == "same")
        timer.SetInterval(interval);
    else if (action == "new650")
        timer.SetInterval(650);
    else if (action == "offon") {
        timer.SetEnabled(false);
        timer.SetEnabled(true);
    }
    const qint64 touchAt = clock.elapsed();
    if (expect == "never") {
        pump(600);
        QCOMPARE(firstAt, qint64(-1));
        QVERIFY(!timer.Running());
        return;
    }
    // A firing before the action leaves nothing to tell a kept period from a restarted one, so the
    // row is skipped.
    if (firstAt >= 0)
        QSKIP("the machine was too busy to touch the timer in time");
    // Waits for the first firing, for at most 3 s from the start.
    while (firstAt < 0 && clock.elapsed() < 3000)
        pump(5);
    const QString got = QString("fired at %1, touched at %2").arg(firstAt).arg(touchAt);
    // Worked case with a touch at 300: a kept 600 ms period must fire in [595, 900). "new650" must
    // fire at 945 or later, and "offon" at 895 or later. The 5 ms allows for rounding to whole
    // milliseconds.
    if (expect == "keep") // before a restarted period could have run out
        QVERIFY2(firstAt >= period - 5 && firstAt < touchAt + period, qPrintable(got));
    else // never before the new period from the action
        QVERIFY2(firstAt >= touchAt + period - 5, qPrintable(got));
    QCOMPARE(sender, &timer);
}

void TestCore::timerStopsAndRestarts()
{
    TTimer timer;
    int n = 0;
    timer.OnTimer = [&](QObject *) { ++n; };
    timer.SetInterval(30);
    QVERIFY(QTest::qWaitFor([&] { return n >= 3; }, 5000));
    timer.SetEnabled(false);
    const int stopped = n;
    pump(150);
    QCOMPARE(n, stopped);
    QVERIFY(!timer.Running());
    // An enabled timer whose interval is 0 stays silent. A positive interval afterwards starts it
    // again without another SetEnabled.
    timer.SetInterval(0);
    timer.SetEnabled(true);
    pump(100);
    QCOMPARE(n, stopped);
    timer.SetInterval(20);
    QVERIFY(QTest::qWaitFor([&] { return n > stopped; }, 5000));
}

void TestCore::tickCountAcrossWrap()
{
    // The clock starts 41 ms below the 32-bit wrap, so the 100 ms pump below crosses it.
    TOffsetTickSource nearWrap(0xFFFFFFFFu - 40);
    TTickSource *old = lq::SetTickSource(&nearWrap);
    const quint32 t0 = lq::GetTickCount();
    QVERIFY(t0 > 0xFFFFFF00u);
    pump(100);
    const quint32 now = lq::GetTickCount();
    QVERIFY(now < t0); // wrapped
    // TicksSince takes the unsigned difference, so it stays small across the wrap where a plain
    // comparison of now and t0 would not.
    QVERIFY(lq::TicksSince(t0) >= 100 && lq::TicksSince(t0) < 1000);

    TFakeTickSource fake(0xFFFFFFF0u);
    lq::SetTickSource(&fake);
    const quint32 f0 = lq::GetTickCount();
    fake.Advance(0x20);
    // 0xFFFFFFF0 plus 0x20 wraps to 0x10, and the difference from f0 is still 0x20.
    QCOMPARE(lq::GetTickCount(), quint32(0x10));
    QCOMPARE(lq::TicksSince(f0), quint32(0x20));
    // The earlier source is put back so the tests that follow use the real clock.
    lq::SetTickSource(old);
}

void TestCore::pumpEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    QTest::newRow("condition met by a posted message") << "message" << 5000 << int(lq::TPumpResult::Done) << 0 << 1000;
    QTest::newRow("condition met by a timer") << "timer" << 5000 << int(lq::TPumpResult::Done) << 80 << 3000;
    QTest::newRow("time limit") << "never" << 300 << int(lq::TPumpResult::TimedOut) << 295 << 3000;
    // A limit of -1 means no time limit, so only termination can end this row's wait.
    QTest::newRow("terminating stops an unlimited wait") << "terminate" << -1 << int(lq::TPumpResult::Terminating) << 80 << 3000;
    QTest::newRow("Qt's quit is seen as terminating") << "quit" << -1 << int(lq::TPumpResult::Terminating) << 80 << 3000;
    // The condition is false from the start, so the pump must return Done at once, within 50 ms.
    QTest::newRow("false at once") << "already" << 5000 << int(lq::TPumpResult::Done) << 0 << 50;
}

void TestCore::pumpEnds()
{
    QFETCH(QString, how);
    QFETCH(int, limit);
    QFETCH(int, expected);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    // The pump keeps going while this flag is true. The message handler and the "timer" row clear
    // it.
    bool waiting = how != "already";
    QObject window;
    lq::OnMessage(&window, WM_USER + 4, [&](TMessage &) { waiting = false; });
    TTimer t;
    t.SetInterval(100);
    // The timer fires once, about 100 ms into the pump, which is why the rows driven by the timer
    // expect at least 80 ms.
    t.OnTimer = [&](QObject *) {
        t.SetEnabled(false);
        if (how == "timer")
            waiting = false;
        else if (how == "terminate")
            Application().Terminate();
        else if (how == "quit")
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); // what quit() sends to a running program
    };
    // The message is posted before the pump starts, so it is handled inside PumpMessages.
    if (how == "message")
        lq::PostMessage(&window, WM_USER + 4);
    QElapsedTimer clock;
    clock.start();
    const lq::TPumpResult r = lq::PumpMessages(limit, [&] { return waiting; });
    const qint64 took = clock.elapsed();
    QCOMPARE(int(r), expected);
    QVERIFY2(took >= minMs && took <= maxMs, qPrintable(QString::number(took)));
    if (how == "terminate" || how == "quit")
        QVERIFY(Application().Terminated());
    Application().ResetTerminated();
}

void TestCore::pumpLimitAcrossWrap()
{
    // The 300 ms limit starts 101 ms before the wrap, so the deadline lies past it. A TimedOut
    // result after about 300 ms shows the limit was worked out across the wrap.
    TOffsetTickSource nearWrap(0xFFFFFFFFu - 100);
    TTickSource *old = lq::SetTickSource(&nearWrap);
    QElapsedTimer clock;
    clock.start();
    const lq::TPumpResult r = lq::PumpMessages(300, [] { return true; });
    // The tick source is restored before the checks, so a failed check cannot leave the offset
    // clock in place.
    lq::SetTickSource(old);
    QCOMPARE(r, lq::TPumpResult::TimedOut);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 295 && took < 3000, qPrintable(QString::number(took))); // whole ms on two clocks
}

void TestCore::postedMessagesInOrder()
{
    QObject window;
    QList<QPair<quint32, qintptr>> seen;
    for (quint32 m : {WM_USER + 1, WM_USER + 3, WM_USER + 4})
        lq::OnMessage(&window, m, [&](TMessage &msg) { seen << qMakePair(msg.Msg, msg.LParam); });
    lq::PostMessage(&window, WM_USER + 4);
    // The window's own pointer travels as LParam, and the handler must get it back unchanged.
    lq::PostMessage(&window, WM_USER + 1, 0, lq::toLParam(&window));
    lq::PostMessage(&window, WM_USER + 9); // no handler: ignored
    lq::PostMessage(&window, WM_USER + 3);
    QVERIFY(seen.isEmpty()); // posted, not handled inside the post
    QCoreApplication::sendPostedEvents();
    // Messages arrive in the order they were posted, not in the order of their numbers. The
    // message with no handler simply leaves no entry.
    const QList<QPair<quint32, qintptr>> want = {
        {WM_USER + 4, 0}, {WM_USER + 1, lq::toLParam(&window)}, {WM_USER + 3, 0}};
    QCOMPARE(seen, want);
}

void TestCore::messageToDestroyedWindowIsDropped()
{
    int n = 0;
    auto *window = new QObject;
    lq::OnMessage(window, WM_USER + 4, [&](TMessage &) { ++n; });
    lq::PostMessage(window, WM_USER + 4);
    // The window is deleted while its message is still queued, so the handler must never run.
    delete window;
    QCoreApplication::sendPostedEvents();
    QCOMPARE(n, 0);
}

void TestCore::sendMessageReturnsResult()
{
    QObject window;
    lq::OnMessage(&window, WM_USER + 7, [](TMessage &m) { m.Result = qintptr(m.WParam) * 2; });
    // SendMessage runs the handler at once and returns its Result: 21 times 2 gives 42. A message
    // with no handler gives 0.
    QCOMPARE(lq::SendMessage(&window, WM_USER + 7, 21), qintptr(42));
    QCOMPARE(lq::SendMessage(&window, WM_USER + 8, 21), qintptr(0));
}

void TestCore::fakeMessageBoxes()
{
    Application().SetTitle("Loquaverse");
    TFakeMessageService boxes;
    // Only one answer is queued. The second MessageDlg finds the queue empty and gets mrYes.
    boxes.Answers << mrNo;
    QCOMPARE(lq::MessageDlg("Save changes?", mtConfirmation, mbYes | mbNo | mbCancel), int(mrNo));
    QCOMPARE(lq::MessageDlg("Save changes?", mtConfirmation, mbYes | mbNo | mbCancel), int(mrYes));
    lq::ShowMessage("Search string not found");
    QCOMPARE(lq::MessageBox(nullptr, "x", "Own caption", mbOK | mbCancel, mtWarning, mrCancel), int(mrCancel));
    // Four boxes were shown: two confirmations, one ShowMessage and one MessageBox with its own
    // caption.
    QCOMPARE(boxes.Shown.size(), 4);
    QCOMPARE(boxes.Shown[0].Caption, QString("Loquaverse"));
    QCOMPARE(boxes.Shown[2].Text, QString("Search string not found"));
    QCOMPARE(boxes.Shown[2].Type, mtInformation);
    QCOMPARE(boxes.Shown[3].Caption, QString("Own caption"));
    {
        // The inner fake takes the boxes while it exists. Once it is gone the outer fake collects
        // again, so it reaches 5 and never counts "inner".
        TFakeMessageService inner;
        lq::ShowMessage("inner");
        QCOMPARE(inner.Shown.size(), 1);
    }
    lq::ShowMessage("outer again");
    QCOMPARE(boxes.Shown.size(), 5);
}

void TestCore::failureInHandlerIsShownAndProgramGoesOn()
{
    Application().SetTitle("Discfront");
    TFakeMessageService boxes;
    QPushButton button;
    QObject context;
    int after = 0;
    // The first handler throws on every click, yet the second handler still runs each time.
    lq::connect(&button, &QPushButton::clicked, &context, [] { throw std::runtime_error("Can't locate file: x.html"); });
    lq::connect(&button, &QPushButton::clicked, &context, [&] { ++after; });
    button.click();
    button.click();
    QCOMPARE(boxes.Shown.size(), 2);
    QCOMPARE(boxes.Shown[0].Text, QString("Can't locate file: x.html"));
    QCOMPARE(boxes.Shown[0].Caption, QString("Discfront"));
    QCOMPARE(boxes.Shown[0].Type, mtError);
    QCOMPARE(after, 2); // the next handler and the next event still run

    // A timer handler, a window message handler and a non-standard exception take the same path.
    TTimer timer;
    timer.SetInterval(10);
    timer.OnTimer = [&](QObject *) {
        timer.SetEnabled(false);
        // An exception that is not a std::exception is shown as "Unexpected failure.".
        throw 42;
    };
    QObject window;
    lq::OnMessage(&window, WM_USER + 4, [](TMessage &) { throw std::runtime_error("speak failed"); });
    lq::PostMessage(&window, WM_USER + 4);
    // The two earlier boxes plus one from the timer and one from the window message make four.
    QTRY_COMPARE(boxes.Shown.size(), 4);
    QStringList texts;
    for (const auto &b : boxes.Shown)
        texts << b.Text;
    QVERIFY(texts.contains("speak failed"));
    QVERIFY(texts.contains("Unexpected failure."));

    // OnException takes the place of the box.
    QString seen;
    // While OnException is set, it gets the failure text and no box is shown, so the count stays
    // at 4.
    Application().OnException = [&](const QString &m) { seen = m; };
    button.click();
    Application().OnException = nullptr;
    QCOMPARE(seen, QString("Can't locate file: x.html"));
    QCOMPARE(boxes.Shown.size(), 4);
}

void TestCore::failureInCreationHandlerStillShowsWindow()
{
    TFakeMessageService boxes;
    // The form is created and shown even though FormCreate threw. Exactly one box reports that
    // failure.
    FailingForm form;
    form.show();
    QVERIFY(form.before);
    QVERIFY(!form.after);
    QVERIFY(form.isVisible());
    QCOMPARE(boxes.Shown.size(), 1);
    QCOMPARE(boxes.Shown[0].Text, QString("Cannot read the settings file."));
}

void TestCore::handlersTakeSignalPrefix()
{
    QPushButton button;
    Receiver r;
    // A slot with no arguments can be connected to clicked(bool); bindSender then passes &button
    // on to a handler that takes a sender.
    lq::connect(&button, &QPushButton::clicked, &r, &Receiver::noArgs);
    lq::connect(&button, &QPushButton::clicked, &r, lq::bindSender(&button, &r, &Receiver::onClick));
    button.click();
    QCOMPARE(r.calls, 2);
    QCOMPARE(r.lastSender, &button);
}

void TestCore::hourglassDoesNotStack()
{
    // Asking twice for the hourglass installs only one override, so the single crDefault below
    // removes it completely.
    lq::SetScreenCursor(crHourGlass);
    lq::SetScreenCursor(crHourGlass);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    lq::SetScreenCursor(crDefault);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(lq::ScreenCursor(), crDefault);
}

QTEST_MAIN(TestCore)
#include "tst_core.moc"
