// The watcher against a real X server, with copies made by another process.
#include "clipboard/ClipboardWatcher.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// Checks the clipboard watcher against a live X server by counting its Changed signals while a
// separate owner process takes the clipboard or PRIMARY. Each test builds its own watcher.
// StartOwner blocks until the owner prints "ready", so a notice comes after ownership is taken.
// StopOwner closes the owner's input and waits up to 5 s before killing it. Tests that expect
// silence wait 300 ms and require zero signals.
class TestClipboardX11 : public QObject {
    Q_OBJECT

    // Starts the owner and waits until it holds the clipboard.
    static bool StartOwner(QProcess &owner, const QStringList &args)
    {
        owner.setProcessChannelMode(QProcess::ForwardedErrorChannel); // sanitizer reports reach the log
        owner.start(QStringLiteral(LQ_CLIPBOARD_OWNER), args);
        QDeadlineTimer d(10000);
        // Polls every 10 ms and gives up after 10 s, or as soon as the owner exits without
        // printing "ready".
        while (!owner.readAllStandardOutput().contains("ready")) {
            if (d.hasExpired() || owner.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    static void StopOwner(QProcess &owner)
    {
        owner.closeWriteChannel();
        if (!owner.waitForFinished(5000))
            owner.kill();
    }

private slots:
    void subscribingGivesOneNotice()
    {
        TQtClipboardWatcher w;
        QSignalSpy spy(&w, &TClipboardWatcher::Changed);
        w.Subscribe();
        // Subscribe itself raises one Changed before returning; the 100 ms wait shows no second
        // one follows.
        QCOMPARE(spy.size(), 1);
        QTest::qWait(100);
        QCOMPARE(spy.size(), 1);
    }

    void copyByAnotherProgram_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QStringList{"--text", "Copied elsewhere.\nSecond line."}
                              << "Copied elsewhere.\nSecond line.";
        QTest::newRow("unicode") << QStringList{"--text", QString::fromUtf8("Ça coûte 5 € — 東京")}
                                 << QString::fromUtf8("Ça coûte 5 € — 東京");
        // An image carries no text, so Text() is expected to be an empty string.
        QTest::newRow("picture") << QStringList{"--image"} << QString();
    }
    void copyByAnotherProgram()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        TQtClipboardWatcher w;
        w.Subscribe();
        // The spy is attached after Subscribe, so the notice from subscribing is not counted.
        QSignalSpy spy(&w, &TClipboardWatcher::Changed);
        QProcess owner;
        QVERIFY(StartOwner(owner, args));
        QTRY_VERIFY_WITH_TIMEOUT(spy.size() >= 1, 5000);
        QCOMPARE(w.Text(), text);
        StopOwner(owner);
    }

    // Selecting text elsewhere (PRIMARY) is not a clipboard change.
    void primarySelectionIsIgnored()
    {
        TQtClipboardWatcher w;
        w.Subscribe();
        QTest::qWait(300); // notices of the previous owner's exit
        // Attached only after the wait, so just notices caused by the new owner are counted.
        QSignalSpy spy(&w, &TClipboardWatcher::Changed);
        QProcess owner;
        QVERIFY(StartOwner(owner, {"--primary", "--text", "selected"}));
        QTest::qWait(300);
        QCOMPARE(spy.size(), 0);
        StopOwner(owner);
    }

    void unsubscribedWatcherIsSilent()
    {
        TQtClipboardWatcher w;
        w.Subscribe();
        w.Unsubscribe();
        // Any Changed signal from here on would mean Unsubscribe left the watcher listening.
        QSignalSpy spy(&w, &TClipboardWatcher::Changed);
        QProcess owner;
        QVERIFY(StartOwner(owner, {"--text", "quiet"}));
        QTest::qWait(300);
        QCOMPARE(spy.size(), 0);
        StopOwner(owner);
    }
};

QTEST_MAIN(TestClipboardX11)
#include "tst_clipboard_x11.moc"
