// The reader's keys as a user types them into the real program on a private X desktop: text typed
// into the editor, then Ctrl+Shift+Space, reads that text from the top. (X11 gives Ctrl+Space the
// character NUL, not a blank: the key must still play, and the blank that follows Space must not
// be typed.) The reader is told to close when its next reading ends; the sound goes to a file.
#include "XSession.h"

#include <QtTest>

class TestKeysX11 : public QObject {
    Q_OBJECT
private slots:
    void ctrlShiftSpaceReadsTheTypedText();
};

void TestKeysX11::ctrlShiftSpaceReadsTheTypedText()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Startup]\nHomeKind=0\nState=0\n");
    ini.close();
    const QString wav = x.HomeDir() + QStringLiteral("/heard.wav");
    QProcessEnvironment env = x.Environment();
    env.insert(QStringLiteral("LOQUAVERSE_AUDIO"), QStringLiteral("file:") + wav);

    QProcess *p = x.Launch(QStringLiteral("LoquaversePlus2003"), {QStringLiteral("/ACTION=CLOSE")}, {}, env);
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("^Loquaverse Plus 2003$"));
    QVERIFY2(w, "the main window did not appear");
    x.FrameExtents(w); // placed by the window manager
    const QRect client = x.Geometry(w);
    // Into the editor, in the middle of the window.
    x.ClickIn(w, client.width() / 2, client.height() / 2);
    x.Type(w, QStringLiteral("Typed here."));
    QTest::qWait(300);
    QVERIFY2(p->state() == QProcess::Running, "the reader ended before it was asked to read");
    QVERIFY(!QFileInfo::exists(wav) || QFileInfo(wav).size() <= 44);

    x.Key(w, QStringLiteral("ctrl+shift+space"));
    // The reading of the typed text ends, and with it the reader (/ACTION=CLOSE).
    QVERIFY2(x.WaitForExit(p), "the reader did not read the typed text to its end");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    QVERIFY2(QFileInfo(wav).size() > 44 + 8000, "no speech was written");
}

QTEST_GUILESS_MAIN(TestKeysX11)
#include "tst_keys_x11.moc"
