// The slider: code-set values stay silent, every user move fires OnChange.
#include "controls/GlideScroller.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Runs the event loop for at least ms milliseconds, waking at most every 5 ms so the control's
// repeat timers get to fire during the wait.
void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Builds a mouse event with matching local and global points and delivers it synchronously,
// bypassing the platform. A move with a held button therefore reaches the widget whether or not it
// holds a grab.
void send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Records each OnChange position and sender, and logs change, LT and RD in one list so their
// relative order can be compared; drops are only counted.
struct Recorder {
    QList<int> changes;
    QList<QObject *> senders;
    QStringList order;
    int drops = 0;
    void attach(TGlideScroller &s)
    {
        s.OnChange = [this](QObject *Sender, int pos) {
            changes << pos;
            senders << Sender;
            order << "change";
        };
        s.OnClickBtnLT = [this](QObject *) { order << "LT"; };
        s.OnClickBtnRD = [this](QObject *) { order << "RD"; };
        s.OnDropThumb = [this](QObject *, int) { ++drops; };
    }
};

// The speed slider of the reader: vertical, 26 x 96, thumb 12, -10..10, Max at the top.
void speedSlider(TGlideScroller &s)
{
    s.SetKind(tbVertical);
    s.SetThumbSize(12);
    s.SetMin(-10);
    s.SetMax(10);
    s.SetReverseDir(true);
    s.resize(26, 96);
    s.show();
}

} // namespace

class TestGlideScroller : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void codeSetValues_data();
    void codeSetValues();
    void codeNeverFiresChange();
    void samePositionDoesNotRefreshText();
    void thumbPlaces_data();
    void thumbPlaces();
    void dragTakesValueFromThumb();
    void arrowAndKeySteps_data();
    void arrowAndKeySteps();
    void quickClickStepsOnceOnRelease();
    void heldArrowRepeats();
    void heldTrackPagesTowardPress();
    void disabledThumbShowsNoText();
    void hintSecondLineAppends();
    void arrowImages();
};

// Default layout, 130 x 21: arrow buttons 13 wide at x 1 and x 116, the scroller between them at x
// 15 and 100 wide, the thumb 25 wide at x 0 for Position 0, and a 6-pixel track inset one pixel on
// each side.
void TestGlideScroller::defaults()
{
    TGlideScroller s;
    QCOMPARE(s.size(), QSize(130, 21));
    QCOMPARE(s.Min(), 0);
    QCOMPARE(s.Max(), 100);
    QCOMPARE(s.Position(), 0);
    QCOMPARE(s.SmallChange(), 1);
    QCOMPARE(s.LargeChange(), 1);
    QCOMPARE(s.ThumbSize(), 25);
    QVERIFY(s.ThumbShowText());
    QCOMPARE(s.ColorThumb(), clBtnFace);
    QCOMPARE(s.ColorBand(), clBtnHighlight);
    QCOMPARE(s.Kind(), tbHorizontal);
    QCOMPARE(s.focusPolicy(), Qt::StrongFocus);
    s.show();
    QCOMPARE(s.Scroller()->geometry(), QRect(15, 0, 100, 21));
    QCOMPARE(s.ButtonUp()->geometry(), QRect(1, 1, 13, 19));
    QCOMPARE(s.ButtonDown()->geometry(), QRect(116, 1, 13, 19));
    QCOMPARE(s.Scroller()->Thumb()->geometry(), QRect(0, 1, 25, 19));
    QCOMPARE(s.Scroller()->Track()->geometry(), QRect(1, 7, 98, 6));
}

// min, max, position, then one assignment; the values after it.
void TestGlideScroller::codeSetValues_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("pos");
    // start: 0..100 at 50
    QTest::newRow("position above Max becomes Max") << "Position" << 150 << 0 << 100 << 100;
    QTest::newRow("position below Min becomes Min") << "Position" << -5 << 0 << 100 << 0;
    // Start is 0..100 at 50: a Max of 20 lies below the position, so Max is raised to 50 and the
    // position stays.
    QTest::newRow("Max below position is raised to it") << "Max" << 20 << 0 << 50 << 50;
    QTest::newRow("Min above position moves it up") << "Min" << 70 << 70 << 100 << 70;
    // Min 120 goes above Max 100: Max stays 100, and the position is held to Max (100) even though
    // that is below Min.
    QTest::newRow("Min above Max: position not above Max") << "Min" << 120 << 120 << 100 << 100;
}

void TestGlideScroller::codeSetValues()
{
    QFETCH(QString, what);
    QFETCH(int, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, pos);
    TGlideScroller s;
    s.SetPosition(50);
    if (what == "Position")
        s.SetPosition(value);
    else if (what == "Max")
        s.SetMax(value);
    else
        s.SetMin(value);
    QCOMPARE(s.Min(), min);
    QCOMPARE(s.Max(), max);
    QCOMPARE(s.Position(), pos);
}

// Every setter, layout ones included, changes nothing the user did, so no handler may run;
// processEvents flushes any deferred work first.
void TestGlideScroller::codeNeverFiresChange()
{
    TGlideScroller s;
    Recorder r;
    r.attach(s);
    s.show();
    s.SetPosition(40);
    s.SetMin(10);
    s.SetMax(60);
    s.SetReverseDir(true);
    s.SetKind(tbVertical);
    s.resize(30, 120);
    s.SetThumbSize(20);
    s.SetThumbShowText(false);
    QCoreApplication::processEvents();
    QVERIFY(r.order.isEmpty());
}

void TestGlideScroller::samePositionDoesNotRefreshText()
{
    // Setting the unchanged position 0 leaves the caption unset, while a real change to 3 writes
    // it; turning text off clears it at once.
    TGlideScroller s; // not shown: no layout has set the text yet
    s.SetPosition(0);
    QCOMPARE(s.Scroller()->Thumb()->Caption(), QString());
    s.SetPosition(3);
    QCOMPARE(s.Scroller()->Thumb()->Caption(), QString("3"));
    s.SetThumbShowText(false);
    QCOMPARE(s.Scroller()->Thumb()->Caption(), QString());
}

// Scroller 66 high and thumb 12 give 54 pixels of travel; top = (10 - position) / 20 * 54.
// Position 5 gives 13.5, and 40.5 comes from -5, both rounded half to even.
void TestGlideScroller::thumbPlaces_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("top");
    QTest::newRow("10 at the top") << 10 << 0;
    QTest::newRow("0 in the middle") << 0 << 27;
    QTest::newRow("-10 at the bottom") << -10 << 54;
    QTest::newRow("5: 13.5 rounds to even") << 5 << 14;
    QTest::newRow("-5: 40.5 rounds to even") << -5 << 40;
}

void TestGlideScroller::thumbPlaces()
{
    QFETCH(int, position);
    QFETCH(int, top);
    TGlideScroller s;
    speedSlider(s);
    // The 96-pixel height leaves 66 for the scroller once both arrow areas take their 15 pixels.
    QCOMPARE(s.Scroller()->geometry(), QRect(0, 15, 26, 66));
    s.SetPosition(position);
    QCOMPARE(s.Scroller()->Thumb()->y(), top);
    QCOMPARE(s.Scroller()->Thumb()->geometry().size(), QSize(24, 12));
    QCOMPARE(s.Scroller()->ThumbPixel(), top);
}

void TestGlideScroller::dragTakesValueFromThumb()
{
    TGlideScroller s;
    speedSlider(s);
    Recorder r;
    r.attach(s);
    TSetac *thumb = s.Scroller()->Thumb();
    QCOMPARE(thumb->y(), 27);
    send(thumb, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    // Move points are in the thumb's own coordinates, so each move shifts it by the offset from
    // the press point. A move of -13 takes top 27 to 14, and 14 / 54 * 20 = 5.2 below Max gives
    // position 5.
    send(thumb, QEvent::MouseMove, QPoint(5, 5 - 13), Qt::NoButton, Qt::LeftButton); // to top 14
    QCOMPARE(thumb->y(), 14);
    QCOMPARE(s.Position(), 5);
    // The thumb now sits under the pointer, so the offset is zero and the thumb does not move, yet
    // OnChange still fires with 5 again.
    send(thumb, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::LeftButton);      // +0: same value
    send(thumb, QEvent::MouseMove, QPoint(5, 5 + 13), Qt::NoButton, Qt::LeftButton); // back to 27
    QCOMPARE(s.Position(), 0);
    send(thumb, QEvent::MouseMove, QPoint(5, 400), Qt::NoButton, Qt::LeftButton); // stops at 54
    QCOMPARE(thumb->y(), 54);
    QCOMPARE(s.Position(), -10);
    send(thumb, QEvent::MouseMove, QPoint(5, -400), Qt::NoButton, Qt::LeftButton); // stops at 0
    QCOMPARE(thumb->y(), 0);
    QCOMPARE(s.Position(), 10);
    // Every drag move fires OnChange, repeated values included, and the sender is the inner
    // scroller, not the slider.
    QCOMPARE(r.changes, (QList<int>{5, 5, 0, -10, 10}));
    QCOMPARE(r.senders.value(0), s.Scroller());
    QCOMPARE(r.drops, 0);
    send(thumb, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(r.drops, 1);
    // A press and release without a move still drops; a move without the button does nothing.
    send(thumb, QEvent::MouseMove, QPoint(5, 30), Qt::NoButton, Qt::NoButton);
    send(thumb, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    send(thumb, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(r.drops, 2);
    QCOMPARE(r.changes.size(), 5);
}

// reverse, start, the input, the position after it and the events in order.
void TestGlideScroller::arrowAndKeySteps_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("events");
    const QStringList lt{"change", "LT"}, rd{"change", "RD"}, ch{"change"};
    // Min is 0 for unreversed button rows and -10 otherwise, Max 10, LargeChange 3. OnChange
    // always fires before the button's own handler, even when the step is held at an end.
    QTest::newRow("up button decreases") << false << 5 << "btnUp" << 4 << lt;
    QTest::newRow("down button increases") << false << 5 << "btnDown" << 6 << rd;
    QTest::newRow("reversed up button increases") << true << 5 << "btnUp" << 6 << lt;
    QTest::newRow("step at the end still fires") << false << 0 << "btnUp" << 0 << lt;
    QTest::newRow("reversed down at Min still fires") << true << -10 << "btnDown" << -10 << rd;
    QTest::newRow("Up key as the up button") << false << 5 << "Up" << 4 << lt;
    QTest::newRow("Left key reversed") << true << 5 << "Left" << 6 << lt;
    QTest::newRow("Right key") << false << 5 << "Right" << 6 << rd;
    QTest::newRow("Home goes to Min") << true << 5 << "Home" << -10 << ch;
    QTest::newRow("End goes to Max") << true << 5 << "End" << 10 << ch;
    // Page keys and Home/End ignore reversal: Page Up goes 5 - 3 = 2 and Home goes to Min. They
    // fire only OnChange.
    QTest::newRow("Page Up decreases, reversed or not") << true << 5 << "PageUp" << 2 << ch;
    QTest::newRow("Page Down increases") << true << 5 << "PageDown" << 8 << ch;
    QTest::newRow("Page Down at Max still fires") << false << 10 << "PageDown" << 10 << ch;
}

void TestGlideScroller::arrowAndKeySteps()
{
    QFETCH(bool, reverse);
    QFETCH(int, start);
    QFETCH(QString, input);
    QFETCH(int, after);
    QFETCH(QStringList, events);
    TGlideScroller s;
    s.SetMin(input.startsWith("btn") && !reverse ? 0 : -10);
    s.SetMax(10);
    s.SetReverseDir(reverse);
    s.SetLargeChange(3);
    s.SetPosition(start);
    s.show();
    Recorder r;
    r.attach(s);
    int keysPassedOn = 0;
    s.OnKeyDown = [&](QObject *, quint16 &, TShiftState) { ++keysPassedOn; };
    const QMap<QString, Qt::Key> keys{{"Up", Qt::Key_Up}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}};
    if (input == "btnUp")
        QTest::mouseClick(s.ButtonUp(), Qt::LeftButton);
    else if (input == "btnDown")
        QTest::mouseClick(s.ButtonDown(), Qt::LeftButton);
    else {
        QTest::keyClick(&s, keys.value(input));
        // Each key is also passed on to OnKeyDown exactly once.
        QCOMPARE(keysPassedOn, 1);
    }
    QCOMPARE(s.Position(), after);
    QCOMPARE(r.order, events);
    QCOMPARE(r.changes, QList<int>{after});
    QCOMPARE(s.Scroller()->Thumb()->Caption(), QString::number(after));
}

void TestGlideScroller::quickClickStepsOnceOnRelease()
{
    TGlideScroller s;
    s.show();
    Recorder r;
    r.attach(s);
    // An arrow click steps on release, not on press: 0 + SmallChange 1 = 1. It needs the left
    // button released inside the button.
    QTest::mousePress(s.ButtonDown(), Qt::LeftButton);
    QCOMPARE(r.changes.size(), 0); // nothing on the press
    QTest::mouseRelease(s.ButtonDown(), Qt::LeftButton);
    QCOMPARE(r.changes, QList<int>{1});
    // A release outside the button makes no step.
    QTest::mousePress(s.ButtonDown(), Qt::LeftButton);
    QTest::mouseRelease(s.ButtonDown(), Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(r.changes, QList<int>{1});
    // Another mouse button does nothing.
    QTest::mouseClick(s.ButtonDown(), Qt::RightButton);
    QCOMPARE(r.changes, QList<int>{1});
}

void TestGlideScroller::heldArrowRepeats()
{
    TGlideScroller s;
    s.show();
    Recorder r;
    r.attach(s);
    QTest::mousePress(s.ButtonDown(), Qt::LeftButton);
    pump(70);
    // Held, the first repeat comes 100 ms after the press and then one every 50 ms; with 70 ms
    // gone, none has fired yet.
    QCOMPARE(r.changes.size(), 0); // the first repeat comes 100 ms after the press
    pump(430);
    const int held = int(r.changes.size());
    // 500 ms held: repeats at 100, 150, ..., 500 ms (9), fewer when the machine is busy.
    QVERIFY2(held >= 3 && held <= 9, qPrintable(QString::number(held)));
    QTest::mouseRelease(s.ButtonDown(), Qt::LeftButton);
    // The release adds one more step of its own.
    QCOMPARE(int(r.changes.size()), held + 1);
    pump(150);
    QCOMPARE(int(r.changes.size()), held + 1); // released: no more
    // Starting at 0 with a step of 1, the position equals the number of steps, well below Max 100.
    QCOMPARE(s.Position(), held + 1);
}

void TestGlideScroller::heldTrackPagesTowardPress()
{
    TGlideScroller s;
    s.SetLargeChange(10);
    // With 0..100 over 75 pixels, the thumb's left edge is about position * 0.75. Paging by 10
    // toward x 60 reaches 50, near 37.5, where the 25-pixel thumb spans 60. From then on it keeps
    // firing 50.
    s.show(); // scroller 100 wide, thumb 25: free travel 75
    Recorder r;
    r.attach(s);
    TTraka *track = s.Scroller()->Track();
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(60, 3));
    pump(700);
    // Paged until the thumb covers x 60, then keeps firing with the same value.
    QVERIFY(r.changes.size() >= 6);
    const int last = r.changes.last();
    QVERIFY(r.changes.count(last) >= 2);
    const QRect th = s.Scroller()->Thumb()->geometry();
    QVERIFY2(th.left() <= 60 && th.left() + th.width() >= 60, qPrintable(QString::number(th.left())));
    // Moving off the track ends the repetition. With the button held the platform sends the
    // track its moves, not a leave (the real pointer: controls_glidescroller_pointer).
    send(track, QEvent::MouseMove, QPoint(60, 30), Qt::NoButton, Qt::LeftButton);
    const int n = int(r.changes.size());
    pump(150);
    // Once left, the repetition stays ended, and returning over the track does not restart it.
    QCOMPARE(int(r.changes.size()), n);
    // Back on the track the repetition does not come back.
    send(track, QEvent::MouseMove, QPoint(60, 3), Qt::NoButton, Qt::LeftButton);
    pump(150);
    QCOMPARE(int(r.changes.size()), n);
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(60, 3));
}

void TestGlideScroller::disabledThumbShowsNoText()
{
    TGlideScroller s;
    s.show();
    // Disabling hides the caption and disables the arrows, but code still moves the thumb;
    // enabling again shows the current position.
    s.SetPosition(7);
    QCOMPARE(s.Scroller()->Thumb()->Caption(), QString("7"));
    s.SetEnabled(false);
    QCOMPARE(s.Scroller()->Thumb()->Caption(), QString());
    QVERIFY(!s.ButtonUp()->isEnabled());
    const int before = s.Scroller()->Thumb()->x();
    s.SetPosition(50);
    QVERIFY(s.Scroller()->Thumb()->x() > before);
    QCOMPARE(s.Scroller()->Thumb()->Caption(), QString());
    s.SetEnabled(true);
    QCOMPARE(s.Scroller()->Thumb()->Caption(), QString("50"));
}

void TestGlideScroller::hintSecondLineAppends()
{
    TGlideScroller s;
    // A second line is appended with a carriage return only when a hint exists; each call adds
    // another line, and a new hint drops them all.
    s.SetHintSecondLine("ignored without a hint");
    QCOMPARE(s.Hint(), QString());
    s.SetHint("Speed");
    s.SetHintSecondLine("Ctrl+Up");
    s.SetHintSecondLine("Ctrl+Down");
    QCOMPARE(s.Hint(), QString("Speed\rCtrl+Up\rCtrl+Down"));
    s.SetHint("Font size");
    QCOMPARE(s.Hint(), QString("Font size"));
}

void TestGlideScroller::arrowImages()
{
    // Arrow bitmaps come by name: black strokes on a magenta background, and a name with no image
    // gives a null QImage.
    const QImage left = TGlideScroller::ArrowImage("LEVOSCROLLER");
    QCOMPARE(left.size(), QSize(7, 9));
    const QRgb black = qRgb(0, 0, 0), magenta = qRgb(255, 0, 255);
    QCOMPARE(left.pixel(4, 0), black);
    QCOMPARE(left.pixel(3, 0), magenta);
    QCOMPARE(left.pixel(1, 4), black);
    QCOMPARE(left.pixel(0, 8), magenta);
    const QImage down = TGlideScroller::ArrowImage("doleScroller");
    QCOMPARE(down.size(), QSize(11, 5));
    QCOMPARE(down.pixel(1, 0), black);
    QCOMPARE(down.pixel(8, 0), black);
    QCOMPARE(down.pixel(3, 3), magenta);
    QVERIFY(TGlideScroller::ArrowImage("nothing").isNull());
}

QTEST_MAIN(TestGlideScroller)
#include "tst_glidescroller.moc"
