// The LED bar: its geometry, its light sequences and its timer.
#include "controls/UKITScan.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Handles events for at least ms milliseconds of wall time, waiting up to 5 ms at a time for new
// ones, so a running scan timer gets the chance to fire in between.
void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Calls TimerTick directly n times, with no timer involved, and records LitLed after each call,
// which makes the light sequence independent of timing.
QList<int> ticks(TKITTScanner &k, int n)
{
    QList<int> lit;
    for (int i = 0; i < n; ++i) {
        k.TimerTick();
        lit << k.LitLed();
    }
    return lit;
}

} // namespace

class TestKITTScanner : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void howManyLedsClamped_data();
    void howManyLedsClamped();
    void geometry_data();
    void geometry();
    void sequences_data();
    void sequences();
    void stopKeepsLightUntilFullPaint();
    void restartContinues();
    void fewerLedsWhileBeyond();
    void timerDrivesAndSpeedChangesAtOnce();
    void paints();
};

// A new bar sits on LED 1 going forward, so its first tick lights LED 2, as the sequence rows
// below expect.
void TestKITTScanner::defaults()
{
    TKITTScanner k;
    QCOMPARE(k.size(), QSize(82, 12));
    QCOMPARE(k.HowManyLeds(), 7);
    QCOMPARE(k.ScanColor(), scRed);
    QCOMPARE(k.ScanMode(), smBoth);
    QCOMPARE(k.ScanSpeed(), 100);
    QVERIFY(!k.Scanning());
    QCOMPARE(k.BevelOuter(), bvRaised);
    QCOMPARE(k.BevelInner(), bvNone);
    QCOMPARE(k.BevelWidth(), 1);
    QCOMPARE(k.CurrentLed(), 1);
    QVERIFY(k.Forward());
}

void TestKITTScanner::howManyLedsClamped_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("stored");
    QTest::newRow("0 stores 1") << 0 << 1;
    QTest::newRow("150 stores 100") << 150 << 100;
    QTest::newRow("5 stays") << 5 << 5;
}

void TestKITTScanner::howManyLedsClamped()
{
    QFETCH(int, set);
    QFETCH(int, stored);
    TKITTScanner k;
    k.SetHowManyLeds(set);
    QCOMPARE(k.HowManyLeds(), stored);
}

void TestKITTScanner::geometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("leds");
    QTest::addColumn<int>("align");
    QTest::addColumn<QSize>("after");
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("ledWidth");
    QTest::addColumn<int>("ledHeight");
    QTest::addColumn<QList<int>>("lefts");
    // The rows bear out a layout where LED i starts at t + 1 + (i - 1) * (ledWidth + 1), ledHeight
    // is height - 2t - 2, and an unaligned bar is resized to 2t + 1 + n * (ledWidth + 1) wide: 82
    // wide with t 1 and 7 LEDs gives ledWidth 10 and a width of 2 + 1 + 7 * 11 = 80.
    QTest::newRow("new bar shrinks to 80") << QSize(82, 12) << int(bvRaised) << 7 << int(alNone) << QSize(80, 12) << 1 << 10 << 8
                                           << QList<int>{2, 13, 24, 35, 46, 57, 68};
    // With alTop the expected width stays 82 while the LEDs are laid out as in the row above.
    QTest::newRow("aligned top keeps its width") << QSize(82, 12) << int(bvRaised) << 7 << int(alTop) << QSize(82, 12) << 1 << 10 << 8
                                                 << QList<int>{2, 13, 24, 35, 46, 57, 68};
    QTest::newRow("no bevels, 5 LEDs, exact") << QSize(36, 5) << int(bvNone) << 5 << int(alNone) << QSize(36, 5) << 0 << 6 << 3
                                              << QList<int>{1, 8, 15, 22, 29};
    // A height of 2 is below the minimum 2t + 3, so it grows to 3 and leaves LEDs one pixel high.
    QTest::newRow("too low grows to 2t+3") << QSize(36, 2) << int(bvNone) << 5 << int(alNone) << QSize(36, 3) << 0 << 6 << 1
                                           << QList<int>{1, 8, 15, 22, 29};
    // A width of 5 is below 2t + 1 + 2n = 17, the width at which each LED and each gap is one
    // pixel.
    QTest::newRow("too narrow grows to 2t+1+2n") << QSize(5, 12) << int(bvRaised) << 7 << int(alNone) << QSize(17, 12) << 1 << 1 << 8
                                                 << QList<int>{2, 4, 6, 8, 10, 12, 14};
}

void TestKITTScanner::geometry()
{
    QFETCH(QSize, size);
    QFETCH(int, outer);
    QFETCH(int, leds);
    QFETCH(int, align);
    QFETCH(QSize, after);
    QFETCH(int, t);
    QFETCH(int, ledWidth);
    QFETCH(int, ledHeight);
    QFETCH(QList<int>, lefts);
    QWidget parent;
    auto *k = new TKITTScanner(&parent);
    k->SetAlign(TAlign(align));
    k->SetBevelOuter(TBevelCut(outer));
    k->SetHowManyLeds(leds);
    k->resize(size);
    parent.show();
    k->PaintAll();
    QCOMPARE(k->size(), after);
    QCOMPARE(k->BevelTotal(), t);
    QCOMPARE(k->LedWidth(), ledWidth);
    QCOMPARE(k->LedHeight(), ledHeight);
    for (int i = 0; i < lefts.size(); ++i)
        QCOMPARE(k->LedLeft(i + 1), lefts[i]);
}

void TestKITTScanner::sequences_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("leds");
    QTest::addColumn<QList<int>>("lit"); // 0: a tick with no LED lit
    // With n LEDs the cycle is the LEDs in order followed by two ticks with none lit, and the
    // first tick after PaintAll lights LED 2.
    QTest::newRow("left to right: n + 2 ticks") << int(smLeftToRight) << 3 << QList<int>{2, 3, 0, 0, 1, 2, 3, 0, 0, 1};
    QTest::newRow("right to left from creation") << int(smRightToLeft) << 3 << QList<int>{0, 0, 3, 2, 1, 0, 0, 3};
    // With 5 LEDs the bar runs up to 5, has two dark ticks, runs back down to 1 and has two more,
    // a cycle of 2 * 5 + 4 = 14 ticks.
    QTest::newRow("both ways: 2n + 4 ticks") << int(smBoth) << 5
                                             << QList<int>{2, 3, 4, 5, 0, 0, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 5, 0, 0};
}

void TestKITTScanner::sequences()
{
    QFETCH(int, mode);
    QFETCH(int, leds);
    QFETCH(QList<int>, lit);
    TKITTScanner k;
    k.SetHowManyLeds(leds);
    k.SetScanMode(TScanMode(mode));
    k.PaintAll();
    QCOMPARE(ticks(k, int(lit.size())), lit);
}

void TestKITTScanner::stopKeepsLightUntilFullPaint()
{
    TKITTScanner k;
    k.SetScanning(true);
    ticks(k, 2);
    QCOMPARE(k.LitLed(), 3);
    // Turning scanning off does not repaint, so the last lit LED keeps its bright colour.
    k.SetScanning(false);
    QCOMPARE(k.LitLed(), 3); // stays bright
    QCOMPARE(k.BrightColor(), clRed);
    // The colour change repaints every LED, which is what finally dims the one left lit.
    k.SetScanColor(scGreen);
    QCOMPARE(k.LitLed(), 0); // all dim, in the new colour
    QCOMPARE(k.DimColor(), clGreen);
    QCOMPARE(k.BrightColor(), clLime);
}

void TestKITTScanner::restartContinues()
{
    TKITTScanner k;
    // TimerTick advances the bar even with scanning off, and turning scanning on and off keeps
    // CurrentLed at 4 instead of resetting it.
    ticks(k, 3);
    k.SetScanning(true);
    k.SetScanning(false);
    QCOMPARE(k.CurrentLed(), 4);
    QCOMPARE(ticks(k, 1), QList<int>{5});
}

void TestKITTScanner::fewerLedsWhileBeyond()
{
    TKITTScanner both;
    ticks(both, 5); // LED 6, going forward
    QCOMPARE(both.CurrentLed(), 6);
    both.SetHowManyLeds(3);
    QCOMPARE(ticks(both, 4), (QList<int>{0, 0, 0, 3})); // turns, walks back through dark places

    TKITTScanner ltr;
    ltr.SetScanMode(smLeftToRight);
    ticks(ltr, 5);
    // In left-to-right mode, a position beyond the new last LED leads the next tick to CurrentLed
    // 0 rather than to a walk back.
    ltr.SetHowManyLeds(3);
    ticks(ltr, 1);
    QCOMPARE(ltr.CurrentLed(), 0);
}

void TestKITTScanner::timerDrivesAndSpeedChangesAtOnce()
{
    TKITTScanner k;
    // ScanSpeed acts as the tick period: 5000 cannot run out within the 100 ms pumped, while 20
    // has to tick within the 2 s wait, so a new speed applies without waiting out the old period.
    k.SetScanSpeed(5000);
    k.SetScanning(true);
    pump(100);
    QCOMPARE(k.CurrentLed(), 1); // the slow period has not run out
    k.SetScanSpeed(20);
    QTRY_VERIFY_WITH_TIMEOUT(k.CurrentLed() != 1, 2000);
    k.SetScanSpeed(0); // a period of 0 never ticks
    const int at = k.CurrentLed();
    pump(100);
    QCOMPARE(k.CurrentLed(), at);
    k.SetScanning(false);
}

void TestKITTScanner::paints()
{
    QWidget parent;
    auto *k = new TKITTScanner(&parent);
    k->SetBevelInner(bvLowered);
    k->SetBevelWidth(2);
    parent.resize(200, 50);
    parent.show();
    k->PaintAll();
    // A single tick after PaintAll lights LED 2 and leaves LED 1 dim.
    k->TimerTick();
    const QImage img = k->grab().toImage();
    QCOMPARE(img.size(), k->size());
    // The raised outer and lowered inner bevels, each 2 wide, give a total of 4; LEDs start on row
    // t + 1, so the sampled pixels are the top-left corners of LEDs 2 and 1.
    const int t = k->BevelTotal();
    QCOMPARE(t, 4);
    // LED 2 lit bright red, LED 1 dim maroon.
    QCOMPARE(QColor(img.pixel(k->LedLeft(2), t + 1)), QColor(Qt::red));
    QCOMPARE(QColor(img.pixel(k->LedLeft(1), t + 1)), lq::ToQColor(clMaroon));
}

QTEST_MAIN(TestKITTScanner)
#include "tst_kittscanner.moc"
