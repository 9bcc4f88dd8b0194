// Hang guard of the real program over documents of unusual shapes: started with such a
// document it reads it (words come fast on the quickened null sink, each moving the caret),
// and while it reads, second starts hand over to it within their time-out; a last second start
// hands over a short text that closes it when read. A frozen window fails the hand-over.

#include "ProgramEnvironment.h"
#include "TestHome.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

class TestShapesProgram : public QObject {
    Q_OBJECT
private slots:
    void answersWhileReading_data();
    void answersWhileReading();
};

void TestShapesProgram::answersWhileReading_data()
{
    // Each shape at the least size measured at which the window stayed frozen for minutes, far
    // past the hand-over time-out and the wait for the first answer: the scroll limit of the
    // first word laid out every line (20,000 lines: the second ping went unanswered), each caret
    // move read the whole paragraph (3.5 MB; at 2 MB a ping waited 4 s), the layout of a long
    // word took time in its length squared (2 MB; at 1 MB the window answered after 80 s).
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("short lines") << QByteArray("a\n").repeated(20000);
    QTest::newRow("one paragraph without sentence ends") << QByteArray("word ").repeated(700000);
    QTest::newRow("one word") << QByteArray(2000000, 'x');
}

void TestShapesProgram::answersWhileReading()
{
    QFETCH(QByteArray, document);
    const QString program = QStringLiteral(LQ_APP_DIR "/LoquaversePlus2003");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    if (!QFileInfo::exists(QStringLiteral(LQ_APP_DIR "/Language/lqplusLanguage.ini")))
        QSKIP("no shipped language folder");

    QTemporaryDir home, secondHome, runtime, work;
    const QString path = work.filePath(QStringLiteral("shape.txt"));
    TTestHome::write(path, document);

    const QProcessEnvironment env = OffscreenProgramEnvironment(QStringLiteral("null:20"), runtime.path());

    QProcess first;
    QProcessEnvironment firstEnv = env;
    firstEnv.insert(QStringLiteral("LOQUAVERSE_HOME"), home.path());
    first.setProcessEnvironment(firstEnv);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, {path});
    QVERIFY(first.waitForStarted());
    auto cleanup = qScopeGuard([&] {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(10000);
        }
    });
    const QString socket = runtime.filePath(TOneInstance::NameForProgram(program) + QStringLiteral(".instance"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 60000);
    // The instance is claimed before the window is made: the pings below test the reading, and
    // a start-up that never ends with the document fails here, after a generous wait.
    QVERIFY2(WaitUntilAnswering(first, program, runtime.path()), "the reader did not answer after its start");

    // A second start that the first does not answer within the time-out runs on its own: it is
    // ended here, and the hand-over counts as failed.
    auto secondStart = [&](const QStringList &params) {
        QProcess second;
        QProcessEnvironment secondEnv = env;
        secondEnv.insert(QStringLiteral("LOQUAVERSE_HOME"), secondHome.path());
        second.setProcessEnvironment(secondEnv);
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(program, params);
        const bool ended = second.waitForFinished(40000);
        if (!ended) {
            second.kill();
            second.waitForFinished(10000);
        }
        return ended && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    };
    for (int ping = 0; ping < 3; ++ping) {
        QVERIFY2(first.state() == QProcess::Running, "the program ended while reading");
        QVERIFY2(secondStart({QStringLiteral("/STATE=2")}), qPrintable(QStringLiteral("ping %1 not handed over").arg(ping)));
    }
    QVERIFY(secondStart({QStringLiteral("/TEXT=Done."), QStringLiteral("/ACTION=CLOSE")}));
    QVERIFY2(first.waitForFinished(90000), "the program did not read the handed-over text to its end");
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
}

QTEST_MAIN(TestShapesProgram)
#include "tst_shapes_program.moc"
