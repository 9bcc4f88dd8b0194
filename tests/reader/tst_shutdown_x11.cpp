// The reader's end as a user meets it on a real desktop: the end of the session (SIGTERM) ends
// the program also while a start-up box is open; settings that cannot be written at exit are
// said in an error box of their own and on standard error, and a signal never waits on that box.
#include "XSession.h"

#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window of the process other than `except`, or none after the time.
TXWindow waitForOtherWindow(const TXSession &x, QProcess *p, TXWindow except, int timeoutMs = 30000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs && p->state() == QProcess::Running) {
        for (const TXWindow w : x.Windows(p))
            if (w.Id != except.Id && !x.IsOverrideRedirect(w) && x.IsViewable(w))
                return w;
        QTest::qWait(50);
    }
    return {};
}

// Whether a private mount namespace can be made here (as root, or in a user namespace).
QStringList unshareArgs()
{
    for (const QStringList &args : {QStringList{QStringLiteral("-m")}, QStringList{QStringLiteral("-rm")}}) {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), args + QStringList{QStringLiteral("true")});
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return args;
    }
    return {};
}

// The sanitizer build looks for leaks once the program has ended: a scan of the whole heap that
// on a loaded machine took up to 12 s after an end of under 3 s. A row that times the end at a
// signal leaves that scan out; the rows closed by the user check the same end for leaks.
void leaveOutLeakCheckAtExit(QProcessEnvironment &env)
{
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral(":detect_leaks=0"));
}

} // namespace

class TestShutdownX11 : public QObject {
    Q_OBJECT
private slots:
    void signalEndsStartupBox_data();
    void signalEndsStartupBox();
    void settingsNotWrittenAreSaid_data();
    void settingsNotWrittenAreSaid();
};

void TestShutdownX11::signalEndsStartupBox_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("Plus edition") << "LoquaversePlus2003";
    QTest::newRow("basic edition") << "Loquaverse2003";
}

// With no voice at all the reader says so in a box before its window exists; SIGTERM then ends
// it (within the grace, here with a hang guard), where the box used to swallow the signal.
void TestShutdownX11::signalEndsStartupBox()
{
    QFETCH(QString, program);
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(program));
    writeFile(x.ProgramDir() + QStringLiteral("/lqPlus.ini"), "[Startup]\nHomeKind=0\n");
    QDir language(x.ProgramDir() + QStringLiteral("/Language"));
    QVERIFY(language.removeRecursively());
    QVERIFY(QDir().mkpath(language.path()));

    QProcess *p = x.Launch(program);
    const TXWindow box = x.WaitForWindow(p);
    QVERIFY2(box, "no start-up box appeared");
    QVERIFY2(x.WindowTypes(box).contains(QStringLiteral("DIALOG")),
             qPrintable(QStringLiteral("the first window is \"%1\", not a box").arg(x.Title(box))));
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY2(x.WaitForExit(p, 7000), "the reader did not end at SIGTERM while its start-up box was open");
}

void TestShutdownX11::settingsNotWrittenAreSaid_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("how"); // "close": Alt+F4; "signal": SIGTERM; "signal at box": Alt+F4, SIGTERM at the box
    QTest::newRow("Plus, closed by the user") << "LoquaversePlus2003"
                                              << "close";
    QTest::newRow("basic, closed by the user") << "Loquaverse2003"
                                               << "close";
    QTest::newRow("Plus, ended by SIGTERM") << "LoquaversePlus2003"
                                            << "signal";
    QTest::newRow("Plus, SIGTERM at the exit box") << "LoquaversePlus2003"
                                                   << "signal at box";
}

// The program folder (named by LOQUAVERSE_HOME) is mounted read-only after the start: the
// settings cannot be written at exit. The user learns it from an error box that belongs to no
// window and from standard error; under SIGTERM from standard error only, and a box already open
// is closed by the signal.
void TestShutdownX11::settingsNotWrittenAreSaid()
{
    QFETCH(QString, program);
    QFETCH(QString, how);
    const QStringList unshare = unshareArgs();
    if (unshare.isEmpty())
        QSKIP("no private mount namespace can be made here (unshare -m and unshare -rm both fail)");
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(program));
    const QString folder = x.ProgramDir();
    writeFile(folder + QStringLiteral("/lqPlus.ini"), "[Startup]\nHomeKind=0\nState=0\n");
    const QString errors = x.HomeDir() + QStringLiteral("/stderr.txt");

    QProcessEnvironment env = x.Environment();
    env.insert(QStringLiteral("LOQUAVERSE_HOME"), folder);
    env.insert(QStringLiteral("LQ_RO"), folder);
    env.insert(QStringLiteral("LQ_ERR"), errors);
    if (how != QLatin1String("close"))
        leaveOutLeakCheckAtExit(env);
    // The folder becomes read-only for this process only, once it has started.
    const QString script = QStringLiteral("mount --bind \"$LQ_RO\" \"$LQ_RO\" && mount -o remount,bind,ro \"$LQ_RO\" && "
                                          "exec \"$0\" 2>\"$LQ_ERR\"");
    QProcess *p = x.Launch(QStringLiteral("/usr/bin/unshare"),
                           unshare + QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, folder + u'/' + program},
                           {}, env);
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("^Loquaverse"));
    QVERIFY2(w, "the main window did not appear");
    x.FrameExtents(w);

    if (how == QLatin1String("signal")) {
        ::kill(pid_t(p->processId()), SIGTERM);
        // No box holds the end: the program closes the usual way, by itself.
        QVERIFY2(x.WaitForExit(p, 7000), "the reader did not end at SIGTERM");
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    } else {
        x.Key(w, QStringLiteral("alt+F4"));
        const TXWindow box = waitForOtherWindow(x, p, w);
        QVERIFY2(box, qPrintable(QStringLiteral("no error box appeared at exit (the reader %1; it said: %2)")
                                     .arg(p->state() == QProcess::Running ? QStringLiteral("runs") : QStringLiteral("ended"),
                                          QString::fromLocal8Bit(readFile(errors)))));
        QVERIFY2(x.WindowTypes(box).contains(QStringLiteral("DIALOG")), qPrintable(x.Title(box)));
        // It belongs to no window of the reader: the main window is going.
        const QString owner = x.Property(box, QStringLiteral("WM_TRANSIENT_FOR"));
        QVERIFY2(!owner.contains(QStringLiteral("0x") + QString::number(w.Id, 16)), qPrintable(owner));
        if (how == QLatin1String("signal at box")) {
            ::kill(pid_t(p->processId()), SIGTERM);
            QVERIFY2(x.WaitForExit(p, 7000), "the box at exit held the end past the grace");
        } else {
            x.Key(box, QStringLiteral("Return"));
            QVERIFY2(x.WaitForExit(p), "the reader did not end once the box was closed");
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        }
    }
    const QByteArray said = readFile(errors);
    QVERIFY2(said.contains("lqPlus.ini"), said.constData());
}

QTEST_GUILESS_MAIN(TestShutdownX11)
#include "tst_shutdown_x11.moc"
