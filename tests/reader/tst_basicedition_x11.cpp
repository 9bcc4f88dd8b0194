// The basic edition's real program on a private X desktop with a window manager: its window and
// its title, and a long document handed to it by a second start, which it cuts to its limit and
// saves only after asking.
#include "XSession.h"

#include <QtTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The process's docked bar, once it is one.
TXWindow dockWindow(const TXSession &x, QProcess *p)
{
    for (const TXWindow &w : x.Windows(p))
        if (x.WindowTypes(w).contains(QStringLiteral("DOCK")))
            return w;
    return {};
}

// A window of the process other than `except` (a dialog it opened), or none after the time.
TXWindow waitForOtherWindow(const TXSession &x, QProcess *p, TXWindow except, int timeoutMs = 30000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        for (const TXWindow w : x.Windows(p))
            if (w.Id != except.Id && !x.IsOverrideRedirect(w) && x.IsViewable(w))
                return w;
        QTest::qWait(50);
    }
    return {};
}

} // namespace

class TestBasicEditionX11 : public QObject {
    Q_OBJECT
private slots:
    void windowAndTitle();
    void handedOverDocumentIsCut();
    void dockedByTheHiddenKeyOnly();
};

void TestBasicEditionX11::windowAndTitle()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("Loquaverse2003")));
    writeFile(x.ProgramDir() + QStringLiteral("/lqPlus.ini"), "[Startup]\nHomeKind=0\n");
    QProcess *p = x.Launch(QStringLiteral("Loquaverse2003"));
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("^Loquaverse 2003$"));
    QVERIFY2(w, "no window titled \"Loquaverse 2003\" appeared");
    x.FrameExtents(w);
    QCOMPARE(x.Title(w), QStringLiteral("Loquaverse 2003"));
    // The default height of the basic edition, within its size limit.
    QCOMPARE(x.Geometry(w).size(), QSize(600, 500));
    const QString hints = x.Property(w, QStringLiteral("WM_NORMAL_HINTS"));
    QVERIFY2(hints.contains(QStringLiteral("maximum size: 640 by 540")), qPrintable(hints));
    // No maximize box: the window asks for a minimize box and none to maximize (Motif hints:
    // flags, functions, decorations; 0x10 the maximize function, 0x40 its box, 0x20 minimize's).
    const QString motifText = x.Property(w, QStringLiteral("_MOTIF_WM_HINTS"));
    QList<qint64> motif; // xprop shows them in hexadecimal
    for (const QString &v : motifText.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
        motif << v.trimmed().toLongLong(nullptr, 0);
    QVERIFY2(motif.size() >= 3, qPrintable(motifText));
    QCOMPARE(motif[0] & 3, 3);
    QCOMPARE(motif[1] & 0x10, 0);
    QCOMPARE(motif[2] & 0x40, 0);
    QCOMPARE(motif[2] & 0x20, 0x20);
    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
    QCOMPARE(p->exitCode(), 0);
}

void TestBasicEditionX11::handedOverDocumentIsCut()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("Loquaverse2003")));
    writeFile(x.ProgramDir() + QStringLiteral("/lqPlus.ini"), "[Startup]\nHomeKind=0\n");
    // 20,000 characters without a line break: "word " again and again.
    const QString doc = x.HomeDir() + QStringLiteral("/long.txt");
    writeFile(doc, QByteArray("word ").repeated(4000));

    QProcess *first = x.Launch(QStringLiteral("Loquaverse2003"));
    const TXWindow w = x.WaitForWindow(first, QStringLiteral("^Loquaverse 2003$"));
    QVERIFY2(w, "the main window did not appear");
    QProcess *second = x.Launch(QStringLiteral("Loquaverse2003"), {doc});
    QVERIFY2(x.WaitForExit(second), "the second start did not hand over and end");
    QCOMPARE(second->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(x.Title(w), QStringLiteral("Loquaverse 2003: ") + doc, 30000);

    // Save asks before it writes the cut text over the longer file; Yes writes it.
    x.Key(w, QStringLiteral("ctrl+s"));
    const TXWindow box = waitForOtherWindow(x, first, w);
    QVERIFY2(box, "Save did not ask");
    x.Key(box, QStringLiteral("Return"));
    QVERIFY(x.WaitUntilGone(box));
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(doc).size(), qint64(16384), 30000);
    QFile f(doc);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("word ").repeated(4000).left(16384));

    QVERIFY2(x.CloseWindow(w, first), "the reader did not close");
    QCOMPARE(first->exitCode(), 0);
}

// The hidden Dock item's Ctrl+Alt+D docks the basic edition's window as a bar across the screen;
// docked, no key undocks it, only the Un Dock button, after which the window is again held to
// its width limit, at its start-up size. The dock keys of the settings are neither read nor written.
void TestBasicEditionX11::dockedByTheHiddenKeyOnly()
{
    const QRect screen(0, 0, 1280, 1024);
    TXSession x;
    QVERIFY2(x.Start(screen.width(), screen.height()), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("Loquaverse2003")));
    QTRY_COMPARE_WITH_TIMEOUT(x.WorkArea(), screen, 10000);
    const QString settings = x.ProgramDir() + QStringLiteral("/lqPlus.ini");
    writeFile(settings, "[Startup]\nHomeKind=0\nState=0\n[Display]\nDockHide=0\n[FullScreen]\nLeft=200\nTop=250\n");
    QProcess *p = x.Launch(QStringLiteral("Loquaverse2003"));
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("^Loquaverse 2003$"));
    QVERIFY2(w, "the main window did not appear");
    x.FrameExtents(w);

    x.Key(w, QStringLiteral("ctrl+alt+d"));
    TXWindow bar;
    QTRY_VERIFY_WITH_TIMEOUT((bar = dockWindow(x, p)), 10000);
    // DockHeight is not read: the bar's own height. (DockHide is not read either: the bar hides
    // itself as the form's box says, once the pointer leaves it.)
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(bar).size(), QSize(screen.width(), 150), 10000);

    // No key undocks it.
    x.Key(bar, QStringLiteral("ctrl+alt+d"));
    x.Key(bar, QStringLiteral("ctrl+d"));
    QTest::qWait(1500);
    QVERIFY(dockWindow(x, p));

    // The bar hides itself (its auto-hide box keeps the form's state): the pointer at the top
    // edge brings it back, then Un Dock, at the top of the right-hand column.
    x.MouseMove(600, 0);
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(bar).top(), 0, 10000);
    x.ClickIn(bar, screen.width() - 209 + 140, 15);
    TXWindow back;
    QTRY_VERIFY_WITH_TIMEOUT((back = x.WaitForWindow(p, QStringLiteral("Loquaverse"), 500))
                                 && x.WindowTypes(back) == QStringList{QStringLiteral("NORMAL")},
                             15000);
    // Floating again it has its start-up size: without the bottom panel and the Dock button it
    // has nothing more to make room for.
    QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(back).size(), QSize(600, 500), 10000);
    const QString hints = x.Property(back, QStringLiteral("WM_NORMAL_HINTS"));
    QVERIFY2(hints.contains(QStringLiteral("maximum size: 640 by 540")), qPrintable(hints));

    QVERIFY2(x.CloseWindow(back, p), "the reader did not close");
    QCOMPARE(p->exitCode(), 0);
    QFile written(settings);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY(!text.contains("Docked=") && !text.contains("DockHeight="));
    QVERIFY(text.contains("DockHide=0"));
}

QTEST_GUILESS_MAIN(TestBasicEditionX11)
#include "tst_basicedition_x11.moc"
