// The program started with a text and /ACTION=CLOSE: it reads the text into the sound file and
// ends by itself with status 0.

#include "ProgramEnvironment.h"
#include "TestHome.h"

#include <QProcess>
#include <QtEndian>
#include <QtTest>

namespace {

// The loudest sample of a 16-bit WAV file's data chunk (-1 when the file is no such WAV).
int loudestSample(const QByteArray &wav)
{
    if (!wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return -1;
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        const quint32 len = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        pos += 8;
        if (id == "data") {
            int loudest = 0;
            const qsizetype end = qMin<qsizetype>(wav.size(), pos + qsizetype(len));
            for (qsizetype i = pos; i + 1 < end; i += 2)
                loudest = qMax(loudest, qAbs(int(qFromLittleEndian<qint16>(wav.constData() + i))));
            return loudest;
        }
        pos += len + (len & 1);
    }
    return -1;
}

// The program started with "/TEXT=<text>" and /ACTION=CLOSE in a private home, speaking into a
// WAV file there.
struct ReaderRun {
    QTemporaryDir home, runtime;
    QString wav;
    QProcess p;

    bool Start(const QString &text)
    {
        const QString program = QStringLiteral(LQ_APP_DIR "/LoquaversePlus2003");
        wav = home.filePath(QStringLiteral("speech.wav"));
        p.setProcessEnvironment(OffscreenProgramEnvironment(QStringLiteral("file:") + wav, runtime.path(), home.path()));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, {QStringLiteral("/TEXT=") + text, QStringLiteral("/ACTION=CLOSE")});
        return p.waitForStarted();
    }
};

} // namespace

class TestCommandLineProgram : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readsTheTextAndCloses();
    void textsThatUpsetTheEngine_data();
    void textsThatUpsetTheEngine();
};

void TestCommandLineProgram::init()
{
    if (!QFileInfo::exists(QStringLiteral(LQ_APP_DIR "/LoquaversePlus2003")))
        QSKIP("the program is not built");
    if (!QFileInfo::exists(QStringLiteral(LQ_APP_DIR "/Language/lqplusLanguage.ini")))
        QSKIP("no shipped language folder");
}

void TestCommandLineProgram::readsTheTextAndCloses()
{
    ReaderRun run;
    QVERIFY(run.Start(QStringLiteral("Hello from the command line. And a second sentence.")));
    QVERIFY2(run.p.waitForFinished(120000), "the program did not end by itself");
    QCOMPARE(run.p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.p.exitCode(), 0);

    // Two sentences of speech: well over a second of 22 kHz samples, and not silence.
    const QByteArray bytes = TTestHome::read(run.wav);
    QVERIFY2(bytes.size() > 44100, qPrintable(QStringLiteral("%1 bytes").arg(bytes.size())));
    QVERIFY(loudestSample(bytes) > 1000);
    // It exited through its window's close: the settings file was written.
    QVERIFY(QFileInfo::exists(run.home.filePath(QStringLiteral("lqPlus.ini"))));
}

// Texts that took the whole program down: with espeak-ng 1.51 ("stack smashing detected"), an
// initial right before a word of 167 letters or more; in the sanitizer build, a number of more
// than 32 thousands groups (undefined behaviour in espeak-ng).
void TestCommandLineProgram::textsThatUpsetTheEngine_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("initial, 167 letters") << "G." + QString(167, u'x');
    QTest::newRow("two initials, 400 letters") << "A.B." + QString(400, u'y');
    QTest::newRow("in a sentence") << "Mr. G." + QString(180, u'a') + " went home. Then he slept.";
    QTest::newRow("40 groups of thousands") << "It costs 1" + QStringLiteral(",234").repeated(39) + " euros.";
}

void TestCommandLineProgram::textsThatUpsetTheEngine()
{
    QFETCH(QString, text);
    ReaderRun run;
    QVERIFY(run.Start(text));
    QVERIFY2(run.p.waitForFinished(120000), "the program did not end by itself");
    QCOMPARE(run.p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.p.exitCode(), 0);
    const QByteArray bytes = TTestHome::read(run.wav);
    QVERIFY2(bytes.size() > 44100, qPrintable(QStringLiteral("%1 bytes").arg(bytes.size())));
    QVERIFY(loudestSample(bytes) > 1000);
}

QTEST_GUILESS_MAIN(TestCommandLineProgram)
#include "tst_commandline_program.moc"
