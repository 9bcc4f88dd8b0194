// The program itself, started offscreen on a temporary program folder: it stays up, reads its
// home text at start-up when told to, and writes its settings file when it is closed.

#include "text/LqIniFile.h"
#include "ProgramEnvironment.h"
#include "TestHome.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void readsHomeTextAndWritesSettings_data();
    void readsHomeTextAndWritesSettings();
};

void TestProgram::readsHomeTextAndWritesSettings_data()
{
    // "null" is the silent sink at the pace of a sound device; a WAV file shows what was spoken.
    QTest::addColumn<QString>("audio");
    QTest::newRow("null sink") << QStringLiteral("null");
    QTest::newRow("wav file") << QStringLiteral("file:");
}

void TestProgram::readsHomeTextAndWritesSettings()
{
    QFETCH(QString, audio);
    const QString program = QStringLiteral(LQ_APP_DIR "/LoquaversePlus2003");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    if (!QFileInfo::exists(QStringLiteral(LQ_APP_DIR "/Language/lqplusLanguage.ini")))
        QSKIP("no shipped language folder");
    QTemporaryDir home;
    const QString wav = home.filePath(QStringLiteral("speech.wav"));
    const bool toFile = audio.startsWith(QLatin1String("file:"));
    if (toFile)
        audio += wav;
    TTestHome::write(home.filePath(QStringLiteral("lqPlus.ini")),
                     "; written by hand\n[Startup]\nHomeKind=1\nReadOnStartup=1\n");
    TTestHome::write(home.filePath(QStringLiteral("MyReadings/HomeStart.txt")),
                     "Good morning. This is the home text, read at start-up.");

    // A private runtime folder: another reader started meanwhile must not take this one's start.
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("LOQUAVERSE_HOME"), home.path());
    env.insert(QStringLiteral("LOQUAVERSE_AUDIO"), audio);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    QVERIFY(p.waitForStarted());

    if (toFile) {
        // The home text is spoken into the file (one second of speech is 44100 bytes and more).
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > 44100, 60000);
    }
    // A close asked for before the main window exists ends the program by the signal itself, so
    // the window is waited for first: once it answers a second start, it exists and its loop runs.
    QVERIFY2(WaitUntilAnswering(p, program, runtime.path()), "the main window did not answer a second start");
    // The program stays up, while it reads and afterwards.
    QVERIFY(!p.waitForFinished(3000));
    QCOMPARE(p.state(), QProcess::Running);

    p.terminate(); // closes the window the usual way
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    TLqIniFile ini(home.filePath(QStringLiteral("lqPlus.ini")));
    QCOMPARE(ini.ReadSections(),
             (QStringList{"Startup", "Current", "Program", "FullScreen", "Display", "Files", "History"}));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Startup"), QStringLiteral("ReadOnStartup"), 0), 1);
    QCOMPARE(ini.ReadString(QStringLiteral("Program"), QStringLiteral("Version"), QString()),
             QStringLiteral("2003.1.10"));
    QVERIFY(ini.ValueExists(QStringLiteral("Files"), QStringLiteral("PromptSave")));
    QVERIFY(ini.ReadString(QStringLiteral("History"), QStringLiteral("0"), QString()).endsWith(QLatin1String("HomeStart.txt")));
    QVERIFY(!TTestHome::read(home.filePath(QStringLiteral("lqPlus.ini"))).contains("by hand"));
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
