// The program itself, started offscreen on a page with an intro sound and ended by its Exit link:
// it exits cleanly (status 0), with and without a sound server. Under the sanitizer build any
// report at exit fails it too.
#include <QDataStream>
#include <QProcess>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

namespace {

// A short tone as a 16-bit mono PCM wave file.
QByteArray ToneWave()
{
    // 22050 samples per second for a quarter second gives 5512 samples of a 440 Hz sine at
    // amplitude 8000, written as little-endian 16-bit values.
    const int rate = 22050, samples = rate / 4;
    QByteArray data;
    QDataStream pcm(&data, QIODevice::WriteOnly);
    pcm.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < samples; ++i)
        pcm << qint16(8000 * qSin(2 * M_PI * 440 * i / rate));
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The RIFF size is 36 (the WAVE tag, the 24-byte fmt chunk and the 8-byte data header) plus
    // the sample bytes; fmt declares PCM, one channel, the rate, rate * 2 bytes per second, 2-byte
    // frames and 16 bits.
    out.writeRawData("RIFF", 4);
    out << quint32(36 + data.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
    return wav;
}

bool Write(const QString &Path, const QByteArray &Bytes)
{
    QFile f(Path);
    // A short write also returns false, so a fixture written only in part fails the test.
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

} // namespace

class TestExit : public QObject {
    Q_OBJECT
private slots:
    void exitLinkAfterIntroSound_data();
    void exitLinkAfterIntroSound();
};

void TestExit::exitLinkAfterIntroSound_data()
{
    QTest::addColumn<bool>("soundServer");
    QTest::newRow("no sound server") << false;
    QTest::newRow("sound server") << true;
}

void TestExit::exitLinkAfterIntroSound()
{
    QFETCH(bool, soundServer);
    QTemporaryDir disc;
    QVERIFY(Write(disc.filePath(QStringLiteral("intro.wav")), ToneWave()));
    QVERIFY(Write(disc.filePath(QStringLiteral("index.html")),
                  "<title>Intro</title><meta width=400 height=300 introsound=intro.wav>\n"
                  "<p><a href=\"exit\">Exit</a></p>\n"));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), disc.path());
    // Without a sound server, PULSE_SERVER names a socket path in the temporary folder that is
    // never created, so no server can be reached there.
    if (!soundServer)
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + disc.filePath(QStringLiteral("no-server")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(disc.path());
    // Forwarded channels pass the program's own output, including any sanitizer report, into the
    // test's log.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // The probe binary sits next to the test; it follows the page's first link, here Exit, by
    // keyboard.
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/discfront_exit_probe"), {});
    QVERIFY(p.waitForStarted());
    // The program is killed and reaped before the row fails, so a hung run does not outlive the
    // test.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        QFAIL("the program did not end through its Exit link");
    }
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestExit)
#include "tst_exit.moc"
