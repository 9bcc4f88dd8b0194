// SIGTERM closes a program from its event loop; a program too busy to get back to its loop, or
// whose loop has nothing to close yet, still ends, after its grace time or at a second signal.
#include <QProcess>
#include <QtTest>

#include <csignal>

class TestTerminate : public QObject {
    Q_OBJECT
private slots:
    void terminate_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("grace");   // seconds
        QTest::addColumn<bool>("repeat"); // SIGTERM sent again until the program ends
        QTest::addColumn<bool>("closed"); // the close ran and the program ended normally
        QTest::newRow("idle: closed the usual way") << "idle" << 600 << false << true;
        QTest::newRow("busy: ends when the grace time is over") << "busy" << 1 << false << false;
        QTest::newRow("busy: a second signal ends it at once") << "busy" << 600 << true << false;
        QTest::newRow("box with nothing to close: ends when the grace time is over") << "box" << 1 << false << false;
        QTest::newRow("box with nothing to close: a second signal ends it at once") << "box" << 600 << true << false;
    }
    void terminate()
    {
        QFETCH(QString, mode);
        QFETCH(int, grace);
        QFETCH(bool, repeat);
        QFETCH(bool, closed);
        QProcess p;
        p.start(QStringLiteral(LQ_TERMINATE_PROBE), {mode, QString::number(grace)});
        QVERIFY(p.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += p.readAllStandardOutput()).contains("ready"), 30000);
        ::kill(pid_t(p.processId()), SIGTERM);
        // A signal sent again before the first was handled would merge with it: it is sent
        // until the program has ended.
        for (int i = 1; repeat && i < 600 && !p.waitForFinished(100); ++i)
            ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY2(p.state() == QProcess::NotRunning || p.waitForFinished(60000), "the program did not end");
        if (closed) {
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
            QVERIFY((out + p.readAllStandardOutput()).contains("closed"));
        } else {
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            QCOMPARE(p.exitCode(), SIGTERM);
        }
    }
};

QTEST_GUILESS_MAIN(TestTerminate)
#include "tst_terminate.moc"
