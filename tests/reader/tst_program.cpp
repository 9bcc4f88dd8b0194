// lq-test: TIMEOUT 120
// The program itself, started offscreen on a temporary program folder: it stays up, reads its
// home text at start-up when told to, and writes its settings file when it is closed.

#include "LqIniFile.h"
#include "TestHome.h"

#include <QProcess>
#include <QtTest>

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void readsHomeTextAndWritesSettings();
};

void TestProgram::readsHomeTextAndWritesSettings()
{
    const QString program = QStringLiteral(LQ_APP_DIR "/LoquaversePlus2003");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    if (!QFileInfo::exists(QStringLiteral(LQ_APP_DIR "/Language/lqplusLanguage.ini")))
        QSKIP("no shipped language folder");
    QTemporaryDir home;
    const QString wav = home.filePath(QStringLiteral("speech.wav"));
    TTestHome::write(home.filePath(QStringLiteral("lqPlus.ini")),
                     "; written by hand\n[Startup]\nHomeKind=1\nReadOnStartup=1\n");
    TTestHome::write(home.filePath(QStringLiteral("MyReadings/HomeStart.txt")),
                     "Good morning. This is the home text, read at start-up.");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOQUAVERSE_HOME"), home.path());
    env.insert(QStringLiteral("LOQUAVERSE_AUDIO"), QStringLiteral("file:") + wav);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    QVERIFY(p.waitForStarted());

    // The home text is spoken into the file; the program stays up afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > 20000, 30000);
    QVERIFY(!p.waitForFinished(1500));
    QCOMPARE(p.state(), QProcess::Running);

    p.terminate(); // closes the window the usual way
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    TLqIniFile ini(home.filePath(QStringLiteral("lqPlus.ini")));
    QCOMPARE(ini.ReadSections(),
             (QStringList{"Startup", "Current", "Program", "FullScreen", "Display", "Files", "History"}));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Startup"), QStringLiteral("ReadOnStartup"), 0), 1);
    QVERIFY(ini.ReadString(QStringLiteral("History"), QStringLiteral("0"), QString()).endsWith(QLatin1String("HomeStart.txt")));
    QVERIFY(!TTestHome::read(home.filePath(QStringLiteral("lqPlus.ini"))).contains("by hand"));
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
