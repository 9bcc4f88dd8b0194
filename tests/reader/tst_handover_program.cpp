// Two starts of the program: while the first reads a long text, a second start hands over its
// parameters and ends at once with status 0; the first stops, reads what it was handed and,
// told so by /ACTION=CLOSE, ends when that reading is over.

#include "instance/OneInstance.h"
#include "text/LqIniFile.h"
#include "TestHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

class TestHandoverProgram : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsOver_data();
    void secondStartHandsOver();
};

void TestHandoverProgram::secondStartHandsOver_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("document"); // the document the first instance must have opened
    QTest::newRow("text") << QStringList{"/TEXT=Handed over text.", "/ACTION=CLOSE"} << QString();
    // A relative name is resolved in the second start's working folder.
    QTest::newRow("relative document") << QStringList{"handed.txt", "/ACTION=CLOSE"} << QStringLiteral("handed.txt");
}

void TestHandoverProgram::secondStartHandsOver()
{
    QFETCH(QStringList, params);
    QFETCH(QString, document);
    const QString program = QStringLiteral(LQ_APP_DIR "/LoquaversePlus2003");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    if (!QFileInfo::exists(QStringLiteral(LQ_APP_DIR "/Language/lqplusLanguage.ini")))
        QSKIP("no shipped language folder");

    QTemporaryDir home, secondHome, runtime, work;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    // Hours of speech at the pace of real time: the first instance cannot end on its own.
    QByteArray longText;
    for (int i = 0; i < 3000; ++i)
        longText += "This is sentence number " + QByteArray::number(i) + " of a very long home text. ";
    TTestHome::write(home.filePath(QStringLiteral("lqPlus.ini")), "[Startup]\nHomeKind=1\nReadOnStartup=1\n");
    TTestHome::write(home.filePath(QStringLiteral("MyReadings/HomeStart.txt")), longText);
    TTestHome::write(work.filePath(QStringLiteral("handed.txt")), "A short handed over document.");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOQUAVERSE_AUDIO"), QStringLiteral("null"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    QProcess first;
    QProcessEnvironment firstEnv = env;
    firstEnv.insert(QStringLiteral("LOQUAVERSE_HOME"), home.path());
    first.setProcessEnvironment(firstEnv);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, {});
    QVERIFY(first.waitForStarted());
    // Its instance socket exists once its window is being made; its reading starts with it.
    const QString socket = runtime.filePath(TOneInstance::NameForProgram(program) + QStringLiteral(".instance"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 60000);
    QVERIFY(!first.waitForFinished(1000));

    // The second start has a program folder of its own: it must leave no settings there.
    QProcess second;
    QProcessEnvironment secondEnv = env;
    secondEnv.insert(QStringLiteral("LOQUAVERSE_HOME"), secondHome.path());
    second.setProcessEnvironment(secondEnv);
    second.setWorkingDirectory(work.path());
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    second.start(program, params);
    QVERIFY(second.waitForFinished(30000));
    qInfo("second start ended after %lld ms", t.elapsed());
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(secondHome.filePath(QStringLiteral("lqPlus.ini"))));

    // The first instance reads the short text it was handed and then closes itself.
    QVERIFY2(first.state() == QProcess::NotRunning || first.waitForFinished(90000),
             "the first instance did not read the handed-over text to its end");
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    if (!document.isEmpty()) {
        TLqIniFile ini(home.filePath(QStringLiteral("lqPlus.ini")));
        QCOMPARE(ini.ReadString(QStringLiteral("History"), QStringLiteral("0"), QString()),
                 QDir(QFileInfo(work.path()).canonicalFilePath()).absoluteFilePath(document));
    }
}

QTEST_MAIN(TestHandoverProgram)
#include "tst_handover_program.moc"
