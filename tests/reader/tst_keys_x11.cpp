// The reader's keys as a user types them into the real program on a private X desktop: text typed
// into the editor, then Ctrl+Shift+Space, reads that text from the top. (X11 gives Ctrl+Space the
// character NUL, not a blank: the key must still play, and the blank that follows Space must not
// be typed.) The reader is told to close when its next reading ends; the sound goes to a file.
// Space typed in the editor while it reads pauses the reading and leaves the view as it is.
#include "XSession.h"

#include <QtTest>

class TestKeysX11 : public QObject {
    Q_OBJECT
private slots:
    void ctrlShiftSpaceReadsTheTypedText();
    void spaceThatPausesLeavesTheViewWhereItIs();
};

void TestKeysX11::ctrlShiftSpaceReadsTheTypedText()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The typed text is dropped at the end without a question.
    ini.write("[Startup]\nHomeKind=0\nState=0\n[Files]\nPromptSave=0\n");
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

namespace {

// Where the window shows the spoken word's colour (the default, yellow): the rectangle around
// those pixels, empty when there are none.
QRect spokenWordArea(const TXImage &image)
{
    QRect area;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (image.Pixel(x, y) == 0xFFFF00)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

// Space typed in the editor while it reads pauses the reading and does nothing else: the view
// stays on the spoken word, which stays marked. (The text has a long run of empty lines below its
// first lines, so that a page further down shows no word at all.)
void TestKeysX11::spaceThatPausesLeavesTheViewWhereItIs()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    QStringList lines;
    for (int i = 0; i < 4; ++i)
        lines << QStringLiteral("This sentence is read aloud slowly while the test waits for the mark, and then "
                                "another sentence follows it with many more words to read in line %1.")
                     .arg(i + 1);
    for (int i = 0; i < 300; ++i)
        lines << QString();
    lines << QStringLiteral("The end.");
    const QString doc = x.HomeDir() + QStringLiteral("/long.txt");
    QFile file(doc);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    file.close();
    QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Startup]\nHomeKind=2\nState=0\nHomeFile=" + doc.toUtf8() + "\n");
    ini.close();
    // No sound, at the pace of speech: the reading lasts while the test looks.
    QProcessEnvironment env = x.Environment();
    env.insert(QStringLiteral("LOQUAVERSE_AUDIO"), QStringLiteral("null"));

    QProcess *p = x.Launch(QStringLiteral("LoquaversePlus2003"), {}, {}, env);
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("^Loquaverse Plus 2003"));
    QVERIFY2(w, "the main window did not appear");
    x.FrameExtents(w);
    const QRect client = x.Geometry(w);
    x.ClickIn(w, client.width() / 2, client.height() / 2); // into the editor
    x.Key(w, QStringLiteral("ctrl+Home"));
    x.Key(w, QStringLiteral("ctrl+space")); // reads from the caret
    QDeadlineTimer reading(30000);
    QRect word;
    while (word.isEmpty() && !reading.hasExpired()) {
        word = spokenWordArea(x.Capture(w));
        QThread::msleep(50);
    }
    QVERIFY2(!word.isEmpty(), "no spoken word was marked");

    x.Key({}, QStringLiteral("space"));
    // Paused: the mark stays where it is (a word lasts well under a second while reading).
    QDeadlineTimer paused(30000);
    QRect last = spokenWordArea(x.Capture(w));
    QDeadlineTimer still(1500);
    while (!still.hasExpired() && !paused.hasExpired()) {
        QThread::msleep(100);
        const QRect now = spokenWordArea(x.Capture(w));
        if (now != last) {
            last = now;
            still.setRemainingTime(1500);
        }
    }
    QVERIFY2(still.hasExpired(), "the reading did not pause");
    QVERIFY2(!last.isEmpty(), "pausing moved the view away from the spoken word");
    QVERIFY2(last.top() < client.height() / 2,
             qPrintable(QStringLiteral("the spoken word is shown at %1, below the text's first lines").arg(last.top())));

    x.Key({}, QStringLiteral("Escape")); // stop
    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(TestKeysX11)
#include "tst_keys_x11.moc"
