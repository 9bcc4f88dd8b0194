#include "instance/OneInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#define QTRY_VERIFY_WITH_TIMEOUT_NORET(expr, timeout) \
    do {                                              \
        QDeadlineTimer d_(timeout);                   \
        while (!(expr) && !d_.hasExpired())           \
            QTest::qWait(10);                         \
    } while (0)

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

static bool IsSocketFile(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

class TestOneInstance : public QObject {
    Q_OBJECT
    QTemporaryDir FRuntime;
    QString FName;
    int FCounter = 0;

    QString NextName() { return QStringLiteral("LqProbe%1").arg(++FCounter); }

    static QString RunProbe(const QString &name, const QStringList &args, int stayMs = 0,
                            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                            const QString &program = QStringLiteral(LQ_INSTANCE_PROBE))
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel); // sanitizer reports reach the log
        p.start(program, QStringList{name, QString::number(stayMs)} + args);
        // Keep this process's event loop running: it may be the instance the probe talks to.
        QTRY_VERIFY_WITH_TIMEOUT_NORET(p.state() == QProcess::NotRunning, 20000);
        if (p.state() != QProcess::NotRunning)
            return QStringLiteral("timeout");
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FRuntime.isValid());
        ::chmod(QFile::encodeName(FRuntime.path()).constData(), 0700);
        // A private runtime folder: no hand-over to or from anything else on this machine.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()));
    }

    void handOverToRunningInstance_data()
    {
        QTest::addColumn<bool>("early"); // handed over before the application object exists
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        QStringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve << QString::number(i);
        // The message is limited, not the length of a path: a long path arrives whole.
        const QString longPath = QStringLiteral("/home/u/") + QString(600, QLatin1Char('p')) + QStringLiteral(".txt");
        for (const bool early : {false, true}) {
            const char *how = early ? ", early" : "";
            QTest::addRow("text and document%s", how) << early << QStringList{"/TEXT=Hello there", "/home/u/a b.txt"}
                                                      << QStringList{"/TEXT=Hello there", "/home/u/a b.txt"};
            QTest::addRow("no arguments%s", how) << early << QStringList{} << QStringList{};
            QTest::addRow("twelve arguments%s", how) << early << twelve << twelve.mid(0, 10);
            QTest::addRow("long path whole%s", how) << early << QStringList{longPath, "/ACTION=CLOSE"}
                                                    << QStringList{longPath, "/ACTION=CLOSE"};
            QTest::addRow("over the limit cut%s", how)
                << early << QStringList{QString(TOneInstance::MaxParamLength + 100, QLatin1Char('x'))}
                << QStringList{QString(TOneInstance::MaxParamLength, QLatin1Char('x'))};
            QTest::addRow("non-latin%s", how) << early << QStringList{QString::fromUtf8("/TEXT=Ça va, 東京")}
                                              << QStringList{QString::fromUtf8("/TEXT=Ça va, 東京")};
        }
    }

    void handOverToRunningInstance()
    {
        QFETCH(bool, early);
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        TOneInstance first;
        first.SetInstanceName(NextName());
        QCOMPARE(first.Start({}), TOneInstance::TStartResult::FirstInstance);
        QVERIFY(first.SocketPath().startsWith(FRuntime.path() + '/'));
        QSignalSpy spy(&first, &TOneInstance::InstanceStarted);

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-42"));
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(QStringLiteral(LQ_INSTANCE_PROBE),
                     (early ? QStringList{"--early"} : QStringList{}) + QStringList{first.InstanceName(), "0"} + args);
        // Generous waits: under load a new process may take seconds to start.
        QVERIFY(spy.size() > 0 || spy.wait(30000));
        // It may have ended while the spy waited (waitForFinished is false then).
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), QStringLiteral("handed"));
        QCOMPARE(spy.at(0).at(0).toStringList(), expected);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("token-42"));
    }

    // A start that finds only a socket file left by a crash, or an instance that never answers,
    // before its application object exists: it starts all the same; it claims the instance in
    // place of the dead one, and runs alone beside the silent one without asking it again.
    void earlyStartWithoutAnswer_data()
    {
        QTest::addColumn<bool>("listening"); // the socket file's owner listens (and never answers)
        QTest::addColumn<QString>("expected");
        QTest::newRow("dead socket file") << false << QStringLiteral("first");
        QTest::newRow("instance that never answers") << true << QStringLiteral("early alone");
    }

    void earlyStartWithoutAnswer()
    {
        QFETCH(bool, listening);
        QFETCH(QString, expected);
        const QString name = NextName();
        const QString path = FRuntime.path() + '/' + name + ".instance";
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        if (listening)
            QCOMPARE(::listen(fd, 8), 0); // connections queue up; nobody reads them
        else
            ::close(fd);

        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(LQ_INSTANCE_PROBE), {"--early", name, "0", "/TEXT=Anybody?"});
        // The silent instance's wait is 10 s; this is a hang guard.
        QVERIFY(p.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(!lines.isEmpty() && lines.first().startsWith(expected), qPrintable(lines.join('|')));
        if (!listening)
            return;
        // It went on alone (no second wait for the same instance) and took nothing over.
        QVERIFY2(lines.size() == 2 && lines.at(1).startsWith("alone"), qPrintable(lines.join('|')));
        int connections = 0;
        for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0; ++connections)
            ::close(c);
        ::close(fd);
        QCOMPARE(connections, 1);
        QVERIFY(IsSocketFile(path));
    }

    // A second start that gave up waiting (its message sent, the answer never taken) ends on
    // its own: its parameters must not be applied as well when the instance gets to them.
    void gaveUpStartIsNotApplied()
    {
        TOneInstance first;
        first.SetInstanceName(NextName());
        QCOMPARE(first.Start({}), TOneInstance::TStartResult::FirstInstance);
        QSignalSpy spy(&first, &TOneInstance::InstanceStarted);
        {
            QLocalSocket gaveUp;
            gaveUp.connectToServer(first.SocketPath());
            QVERIFY(gaveUp.waitForConnected(2000));
            gaveUp.write(TOneInstance::EncodeMessage({"/TEXT=Too late."}, QString()));
            QVERIFY(gaveUp.waitForBytesWritten(2000));
            gaveUp.abort(); // as a start whose wait ran out, before the instance read a byte
        }
        // The instance goes on serving; only the start that waited is applied.
        QCOMPARE(RunProbe(first.InstanceName(), {"/TEXT=On time."}), QStringLiteral("handed"));
        QTRY_COMPARE(spy.size(), 1);
        QTest::qWait(100);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{"/TEXT=On time."});
    }

    // Hand-overs are applied one at a time, in the order they came: while the handler of one
    // waits in an event loop of its own (a save question), the next is not applied inside it.
    void handOversAreAppliedOneAtATime()
    {
        TOneInstance first;
        first.SetInstanceName(NextName());
        QCOMPARE(first.Start({}), TOneInstance::TStartResult::FirstInstance);
        QStringList events;
        int depth = 0, deepest = 0;
        QString secondResult;
        connect(&first, &TOneInstance::InstanceStarted, this, [&](const QStringList &p) {
            ++depth;
            deepest = qMax(deepest, depth);
            events << "begin " + p.value(0);
            if (p.value(0) == "A") // a second start arrives while this one is being handled
                secondResult = RunProbe(first.InstanceName(), {"B"});
            events << "end " + p.value(0);
            --depth;
        });
        QCOMPARE(RunProbe(first.InstanceName(), {"A"}), QStringLiteral("handed"));
        QTRY_COMPARE(events.size(), 4);
        QCOMPARE(secondResult, QStringLiteral("handed"));
        QCOMPARE(events, (QStringList{"begin A", "end A", "begin B", "end B"}));
        QCOMPARE(deepest, 1);
    }

    // Each program file keeps its own instance.
    void instancesAreNamedAfterTheProgram()
    {
        TOneInstance plus, basic;
        plus.SetInstanceName(NextName());
        basic.SetInstanceName(NextName());
        QCOMPARE(plus.Start({}), TOneInstance::TStartResult::FirstInstance);
        QCOMPARE(basic.Start({}), TOneInstance::TStartResult::FirstInstance);
        QVERIFY(plus.SocketPath() != basic.SocketPath());
    }

    // Two copies of a program in different folders are two programs (a portable copy keeps its
    // own settings): neither hands over to the other. A link to a copy starts that copy.
    void copiesInOtherFoldersKeepTheirOwnInstance()
    {
        QTemporaryDir a, b;
        QVERIFY(a.isValid() && b.isValid());
        const QString name = QFileInfo(QStringLiteral(LQ_INSTANCE_PROBE)).fileName();
        const QString progA = a.filePath(name), progB = b.filePath(name), link = b.filePath("link");
        QVERIFY(QFile::copy(QStringLiteral(LQ_INSTANCE_PROBE), progA));
        QVERIFY(QFile::copy(QStringLiteral(LQ_INSTANCE_PROBE), progB));
        QVERIFY(QFile::link(progA, link));
        QVERIFY(TOneInstance::NameForProgram(progA) != TOneInstance::NameForProgram(progB));
        QCOMPARE(TOneInstance::NameForProgram(link), TOneInstance::NameForProgram(progA));

        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(progA, {"-", "60000"});
        QVERIFY(first.waitForReadyRead(20000));
        QCOMPARE(QString::fromUtf8(first.readLine()).trimmed(), QStringLiteral("first"));

        QCOMPARE(RunProbe("-", {"/TEXT=Other copy."}, 0, QProcessEnvironment::systemEnvironment(), progB),
                 QStringLiteral("first"));
        QCOMPARE(RunProbe("-", {"/TEXT=Same copy."}, 0, QProcessEnvironment::systemEnvironment(), link),
                 QStringLiteral("handed"));
        QTRY_VERIFY_WITH_TIMEOUT(first.canReadLine(), 20000);
        QVERIFY(first.readLine().startsWith("got 1 /TEXT=Same copy. token="));
        first.kill();
        first.waitForFinished();
    }

    void malformedMessagesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("raw");
        auto withBody = [](const QByteArray &body) {
            QByteArray m("LQIH\x01", 5);
            const quint32 n = quint32(body.size());
            m.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
            return m + body;
        };
        auto u32 = [](quint32 n) {
            return QByteArray() + char(n >> 24) + char(n >> 16) + char(n >> 8) + char(n);
        };
        QTest::newRow("garbage") << QByteArray("hello, anybody there?\n");
        QTest::newRow("huge length") << (QByteArray("LQIH\x01", 5) + u32(0x7fffffff));
        QTest::newRow("eleven params") << withBody(u32(0) + u32(11) + QByteArray(11, '\0').replace('\0', "\0\0\0\0"));
        QTest::newRow("param too long")
            << withBody(u32(0) + u32(1) + u32(TOneInstance::MaxParamLength + 1)
                        + QByteArray(TOneInstance::MaxParamLength + 1, 'a'));
        QTest::newRow("param past end") << withBody(u32(0) + u32(1) + u32(50) + QByteArray("abc"));
        QTest::newRow("trailing bytes") << withBody(u32(0) + u32(0) + QByteArray("x"));
        QTest::newRow("bad utf-8") << withBody(u32(0) + u32(1) + u32(2) + QByteArray("\xC3\x28", 2));
        QTest::newRow("nul inside") << withBody(u32(0) + u32(1) + u32(3) + QByteArray("a\0b", 3));
    }

    void malformedMessagesAreRefused()
    {
        QFETCH(QByteArray, raw);
        TOneInstance first;
        first.SetInstanceName(NextName());
        QCOMPARE(first.Start({}), TOneInstance::TStartResult::FirstInstance);
        QSignalSpy spy(&first, &TOneInstance::InstanceStarted);

        QLocalSocket client;
        client.connectToServer(first.SocketPath());
        QVERIFY(client.waitForConnected(2000));
        client.write(raw);
        client.flush();
        QTRY_VERIFY_WITH_TIMEOUT(client.bytesAvailable() > 0 || client.state() != QLocalSocket::ConnectedState, 5000);
        const QByteArray reply = client.readAll();
        QVERIFY(!reply.contains('\x06'));
        QCOMPARE(spy.size(), 0);

        // The instance goes on serving well-formed hand-overs.
        QCOMPARE(RunProbe(first.InstanceName(), {"/CLIP"}), QStringLiteral("handed"));
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{"/CLIP"});
    }

    // A socket file left by a crash is replaced; anything that is not our socket is left alone.
    void staleSocketIsReplaced()
    {
        const QString name = NextName();
        const QString path = FRuntime.path() + '/' + name + ".instance";
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd); // bound, never listened: a dead socket file

        TOneInstance first;
        first.SetInstanceName(name);
        QCOMPARE(first.Start({}), TOneInstance::TStartResult::FirstInstance);
        QCOMPARE(RunProbe(name, {"x"}), QStringLiteral("handed"));
    }

    void foreignFileIsNotRemoved()
    {
        const QString name = NextName();
        const QString path = FRuntime.path() + '/' + name + ".instance";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
        f.close();
        TOneInstance one;
        one.SetInstanceName(name);
        QCOMPARE(one.Start({}), TOneInstance::TStartResult::RunAlone);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
    }

    // Several first starts at the same moment end with exactly one instance.
    void simultaneousFirstStarts()
    {
        const QString name = NextName();
        QList<QProcess *> procs;
        for (int i = 0; i < 4; ++i) {
            auto *p = new QProcess(this);
            // The first one stays long enough for the others to start even on a busy machine.
            p->start(QStringLiteral(LQ_INSTANCE_PROBE), QStringList{name, "10000", QString::number(i)});
            procs << p;
        }
        int firsts = 0, handed = 0, got = 0;
        for (QProcess *p : procs) {
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(40000));
            const QString out = QString::fromUtf8(p->readAllStandardOutput());
            firsts += out.startsWith("first");
            handed += out.startsWith("handed");
            got += int(out.count(QStringLiteral("\ngot ")));
            delete p;
        }
        QCOMPARE(firsts, 1);
        QCOMPARE(handed, 3);
        QCOMPARE(got, 3);
    }

    // Without a runtime folder the socket goes into a folder only this user can enter.
    void privateFolderWithoutRuntimeDir()
    {
        QTemporaryDir tmp;
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        QString error;
        const QString folder = TOneInstance::SocketFolder(&error);
        // A runtime folder that others can enter is not used either.
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
        const QString folder2 = TOneInstance::SocketFolder(&error);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);

        QCOMPARE(folder, QDir::cleanPath(tmp.path()) + QStringLiteral("/loquaverse-%1").arg(::getuid()));
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QCOMPARE(folder2, folder);
    }
};

QTEST_GUILESS_MAIN(TestOneInstance)
#include "tst_oneinstance.moc"
