// Two starts of the program: while the first reads a long text, a second start hands over its
// parameters and ends at once with status 0; the first stops, reads what it was handed and,
// told so by /ACTION=CLOSE, ends when that reading is over. A start that finds a dead socket
// file, or an instance that never answers, starts as a reader of its own.

#include "instance/OneInstance.h"
#include "text/LqIniFile.h"
#include "ProgramEnvironment.h"
#include "TestHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class TestHandoverProgram : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsOver_data();
    void secondStartHandsOver();
    void startsWhenNobodyAnswers_data();
    void startsWhenNobodyAnswers();
};

void TestHandoverProgram::secondStartHandsOver_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("document"); // the document the first instance must have opened
    QTest::addColumn<QString>("platform"); // the second start's QT_QPA_PLATFORM
    QTest::addColumn<QString>("edition");
    const QString offscreen = QStringLiteral("offscreen");
    const QString plus = QStringLiteral("LoquaversePlus2003");
    QTest::newRow("text") << QStringList{"/TEXT=Handed over text.", "/ACTION=CLOSE"} << QString() << offscreen << plus;
    QTest::newRow("text, basic edition") << QStringList{"/TEXT=Handed over text.", "/ACTION=CLOSE"} << QString()
                                         << offscreen << QStringLiteral("Loquaverse2003");
    // A relative name is resolved in the second start's working folder.
    QTest::newRow("relative document") << QStringList{"handed.txt", "/ACTION=CLOSE"} << QStringLiteral("handed.txt")
                                       << offscreen << plus;
    // Options of the interface are the second start's own, never document names: "fusion" exists
    // in the working folder and must not be opened.
    QTest::newRow("interface options") << QStringList{"-style", "fusion", "handed.txt", "/ACTION=CLOSE"}
                                       << QStringLiteral("handed.txt") << offscreen << plus;
    // The second start hands over before it makes any window: it needs no display for that.
    QTest::newRow("no display for the second start") << QStringList{"handed.txt", "/ACTION=CLOSE"}
                                                     << QStringLiteral("handed.txt") << QStringLiteral("xcb") << plus;
}

void TestHandoverProgram::secondStartHandsOver()
{
    QFETCH(QStringList, params);
    QFETCH(QString, document);
    QFETCH(QString, platform);
    QFETCH(QString, edition);
    const QString program = QStringLiteral(LQ_APP_DIR "/") + edition;
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    if (!QFileInfo::exists(QStringLiteral(LQ_APP_DIR "/Language/lqplusLanguage.ini")))
        QSKIP("no shipped language folder");

    QTemporaryDir home, secondHome, runtime, work;
    // Hours of speech at the pace of real time: the first instance cannot end on its own.
    QByteArray longText;
    for (int i = 0; i < 3000; ++i)
        longText += "This is sentence number " + QByteArray::number(i) + " of a very long home text. ";
    TTestHome::write(home.filePath(QStringLiteral("lqPlus.ini")), "[Startup]\nHomeKind=1\nReadOnStartup=1\n");
    TTestHome::write(home.filePath(QStringLiteral("MyReadings/HomeStart.txt")), longText);
    TTestHome::write(work.filePath(QStringLiteral("handed.txt")), "A short handed over document.");
    TTestHome::write(work.filePath(QStringLiteral("fusion")), "Not to be opened.");

    const QProcessEnvironment env = OffscreenProgramEnvironment(QStringLiteral("null"), runtime.path());

    QProcess first;
    first.setProcessEnvironment(OffscreenProgramEnvironment(QStringLiteral("null"), runtime.path(), home.path()));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, {});
    QVERIFY(first.waitForStarted());
    // It takes hand-overs once its window is made and its loop runs (its reading starts with
    // it); a start-up that takes longer than a second start waits would make that start run
    // alone.
    QVERIFY2(WaitUntilAnswering(first, program, runtime.path()), "the first instance did not answer a second start");
    QVERIFY(!first.waitForFinished(1000));

    // The second start has a program folder of its own: it must leave no settings there.
    QProcess second;
    QProcessEnvironment secondEnv = env;
    secondEnv.insert(QStringLiteral("LOQUAVERSE_HOME"), secondHome.path());
    secondEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    second.setProcessEnvironment(secondEnv);
    second.setWorkingDirectory(work.path());
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    second.start(program, params);
    QVERIFY(second.waitForFinished(120000)); // a hang guard: it ends as soon as it has handed over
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

void TestHandoverProgram::startsWhenNobodyAnswers_data()
{
    QTest::addColumn<bool>("listening"); // the socket file's owner listens, and never answers
    QTest::newRow("dead socket file") << false;
    QTest::newRow("instance that never answers") << true;
}

void TestHandoverProgram::startsWhenNobodyAnswers()
{
    QFETCH(bool, listening);
    // The Plus edition: the basic edition ignores its own command line.
    const QString program = QStringLiteral(LQ_APP_DIR "/LoquaversePlus2003");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    if (!QFileInfo::exists(QStringLiteral(LQ_APP_DIR "/Language/lqplusLanguage.ini")))
        QSKIP("no shipped language folder");
    QTemporaryDir home, runtime;
    const QProcessEnvironment env = OffscreenProgramEnvironment(QStringLiteral("null:8"), runtime.path(), home.path());
    const QString socket = runtime.filePath(TOneInstance::NameForProgram(program) + QStringLiteral(".instance"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, QFile::encodeName(socket).constData(), sizeof addr.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    if (listening)
        QCOMPARE(::listen(fd, 8), 0);
    else
        ::close(fd); // what a crashed instance leaves

    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {QStringLiteral("/TEXT=Nobody took this text."), QStringLiteral("/ACTION=CLOSE")});
    QVERIFY(p.waitForStarted());
    if (!listening) {
        // It claims the instance in place of the dead one: its own socket answers.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QLocalSocket probe;
                probe.connectToServer(socket);
                return probe.waitForConnected(100);
            }(),
            60000);
    }
    // It reads the text itself and ends (the silent instance's wait is 10 s; this is a hang guard).
    QVERIFY2(p.waitForFinished(120000), "the start did not read its text and end");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("lqPlus.ini"))));
    if (listening) {
        // It asked the silent instance once, and left its socket alone.
        int connections = 0;
        for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0; ++connections)
            ::close(c);
        ::close(fd);
        QCOMPARE(connections, 1);
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(socket).constData(), &st) == 0 && S_ISSOCK(st.st_mode));
    } else {
        QVERIFY(!QFileInfo::exists(socket)); // its own socket went with it
    }
}

QTEST_MAIN(TestHandoverProgram)
#include "tst_handover_program.moc"
