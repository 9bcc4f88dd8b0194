// The floating window after a dock and an undock on a real X desktop (Xvfb + openbox): both
// editions show again exactly what they showed at start. The Plus edition keeps ClipPlay above
// Top and its clipboard combo whole; the basic edition comes back without the bottom panel
// (clipboard controls, status bar) and without a Dock button. Compared on the screen's pixels,
// all but the editor, whose caret blinks.
//
// With LQ_TEST_SHOTS set to a folder, the window after the undock is also saved there as
// <program>-after-undock.png, beside <program>-at-start.png.
#include "XReaderStart.h"

#include <QImage>
#include <QtTest>

#include <cstdlib>

namespace {

const QRect Screen(0, 0, 1280, 1024);

// The editor: between the two columns of controls (72 and 60 wide), below the menu and above
// the bottom panel's room (72 high; the basic edition's editor reaches into it, and shows
// nothing there when empty).
QRect editorArea(const TXImage &image)
{
    return QRect(QPoint(72, 24), QPoint(image.Width - 61, image.Height - 73));
}

// Two pixels alike but for the smoothing of a picture's edge (the glyphs' edges come out a shade
// apart once the buttons were drawn small; a control in another place differs by far more).
bool alike(quint32 a, quint32 b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 48)
            return false;
    return true;
}

// What differs between two pictures of the window outside the editor; empty when nothing does.
QString controlsDiffer(const TXImage &a, const TXImage &b)
{
    if (a.IsNull() || b.IsNull())
        return QStringLiteral("no picture");
    if (a.Width != b.Width || a.Height != b.Height)
        return QStringLiteral("%1x%2 against %3x%4").arg(a.Width).arg(a.Height).arg(b.Width).arg(b.Height);
    const QRect editor = editorArea(a);
    int count = 0;
    QRect where;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x)
            if (!editor.contains(x, y) && !alike(a.Pixel(x, y), b.Pixel(x, y))) {
                ++count;
                where |= QRect(x, y, 1, 1);
            }
    return count ? QStringLiteral("%1 pixels differ, within %2,%3 %4x%5")
                       .arg(count)
                       .arg(where.x())
                       .arg(where.y())
                       .arg(where.width())
                       .arg(where.height())
                 : QString();
}

QImage toImage(const TXImage &shot)
{
    QImage image(shot.Width, shot.Height, QImage::Format_RGB32);
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x)
            image.setPixel(x, y, 0xFF000000u | shot.Pixel(x, y));
    return image;
}

// The window at rest: the editor has the keyboard (no control shows a focus frame) and the
// pointer is off the window (no button is lit).
void settle(const TXSession &x, TXWindow w)
{
    const QRect g = x.Geometry(w);
    x.ClickIn(w, g.width() / 2, g.height() / 2);
    x.MouseMove(Screen.width() - 1, Screen.height() - 1);
}

} // namespace

class TestFloatingLayoutX11 : public QObject {
    Q_OBJECT
private slots:
    void afterUndockAsAtStart_data();
    void afterUndockAsAtStart();
};

void TestFloatingLayoutX11::afterUndockAsAtStart_data()
{
    AddEditionRows();
}

void TestFloatingLayoutX11::afterUndockAsAtStart()
{
    QFETCH(QString, program);
    QFETCH(QString, title);
    TXSession x;
    QVERIFY2(x.Start(Screen.width(), Screen.height()), qPrintable(x.Error()));
    const TXReader reader = StartReaderWithSettings(
        x, "[Startup]\nHomeKind=0\nState=0\n[Display]\nDockHide=0\n[FullScreen]\nLeft=200\nTop=250\n", program, title);
    QVERIFY2(reader.Window, qPrintable(reader.Error));
    QProcess *p = reader.Process;
    const TXWindow w = reader.Window;

    // The window as it started, once it is painted and holds still.
    settle(x, w);
    TXImage atStart;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const TXImage now = x.Capture(w);
            const bool still = !now.IsNull() && controlsDiffer(now, atStart).isEmpty();
            atStart = now;
            return still;
        }(),
        30000);

    // Docked by Ctrl+Alt+D (both editions have it), then the bar's Un Dock button, at the top of
    // its right-hand column. The basic edition's bar hides itself: the pointer at the top edge
    // brings it back.
    x.Key(w, QStringLiteral("ctrl+alt+d"));
    TXWindow bar;
    QTRY_VERIFY_WITH_TIMEOUT((bar = DockWindow(x, p)), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(bar).width(), Screen.width(), 15000);
    x.MouseMove(600, 0);
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(bar).top(), 0, 15000);
    x.ClickIn(bar, Screen.width() - 209 + 140, 15);
    TXWindow back;
    QTRY_VERIFY_WITH_TIMEOUT((back = x.WaitForWindow(p, title, 500))
                                 && x.WindowTypes(back) == QStringList{QStringLiteral("NORMAL")},
                             15000);
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(back).size(), QSize(atStart.Width, atStart.Height), 15000);

    // The same picture, controls for controls.
    settle(x, back);
    TXImage after;
    QString differ;
    (void)QTest::qWaitFor(
        [&] {
            after = x.Capture(back);
            differ = controlsDiffer(atStart, after);
            return differ.isEmpty();
        },
        15000);
    const QString shots = qEnvironmentVariable("LQ_TEST_SHOTS");
    if (!shots.isEmpty() && !after.IsNull()) {
        toImage(atStart).save(shots + u'/' + program + QStringLiteral("-at-start.png"));
        toImage(after).save(shots + u'/' + program + QStringLiteral("-after-undock.png"));
    }
    QVERIFY2(differ.isEmpty(), qPrintable(differ));

    QVERIFY2(x.CloseWindow(back, p), "the reader did not close");
    QCOMPARE(p->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestFloatingLayoutX11)
#include "tst_floatinglayout_x11.moc"
