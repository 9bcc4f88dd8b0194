// Discfront ends cleanly as a user ends it, after a page that played its intro sound: by the
// page's exit link and by the window's close button, on a private X desktop with a window
// manager. The sound goes to the default device, which does not exist here, or to a private
// sound server when the test set-up gives one.
#include "XSession.h"

#include <QtEndian>
#include <QtTest>

namespace {

// A short sound of silence: what is played does not matter, that it was played does.
QByteArray wave()
{
    const quint32 rate = 22050, samples = rate / 5;
    QByteArray w;
    auto u32 = [&](quint32 v) { v = qToLittleEndian(v); w.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](quint16 v) { v = qToLittleEndian(v); w.append(reinterpret_cast<const char *>(&v), 2); };
    w += "RIFF";
    u32(36 + samples * 2);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(samples * 2);
    w += QByteArray(int(samples * 2), '\0');
    return w;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestExitX11 : public QObject {
    Q_OBJECT
private slots:
    void exitsCleanlyAfterIntroSound_data();
    void exitsCleanlyAfterIntroSound();
};

void TestExitX11::exitsCleanlyAfterIntroSound_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit link") << "link";
    QTest::newRow("close button") << "close";
}

void TestExitX11::exitsCleanlyAfterIntroSound()
{
    QFETCH(QString, how);
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("Discfront")));
    const QString disc = x.HomeDir() + QStringLiteral("/disc");
    QVERIFY(QDir().mkpath(disc));
    write(disc + QStringLiteral("/intro.wav"), wave());
    // The exit link fills the top of the page, so a click near the top left finds it.
    QByteArray page = "<html><head><title>Exit test</title>"
                      "<META WIDTH=500 HEIGHT=400 WINDOWSTYLE=minmax INTROSOUND=\"intro.wav\"></head><body>";
    for (int i = 0; i < 4; ++i)
        page += "<a href=\"exit\"><font size=7>EXIT EXIT EXIT</font></a><br>";
    page += "</body></html>";
    write(disc + QStringLiteral("/index.html"), page);

    QProcess *p = x.Launch(x.ProgramDir() + QStringLiteral("/Discfront"), {}, disc);
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("Exit test|Discfront"));
    QVERIFY2(w, "the browser's window did not appear");
    const QMargins frame = x.FrameExtents(w);
    QVERIFY2(frame.top() > 0, "the window manager gave the window no title bar");
    QTest::qWait(500); // the intro sound (0.2 s) has played

    if (how == "link") {
        x.ClickIn(w, 60, 40);
    } else {
        // openbox puts the close button at the right end of the title bar.
        const QRect outer = x.OuterGeometry(w);
        x.Click(outer.right() - frame.top() / 2 - 2, outer.top() + frame.top() / 2);
    }
    QVERIFY2(x.WaitForExit(p, 20000), "the browser did not end");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestExitX11)
#include "tst_exit_x11.moc"
