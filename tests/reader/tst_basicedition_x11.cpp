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
    x.Key(w, QStringLiteral("alt+F4"));
    QVERIFY2(x.WaitForExit(p), "the reader did not close");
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

    x.Key(w, QStringLiteral("alt+F4"));
    QVERIFY2(x.WaitForExit(first), "the reader did not close");
    QCOMPARE(first->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestBasicEditionX11)
#include "tst_basicedition_x11.moc"
