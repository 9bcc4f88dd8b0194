// The real sound-device path against the private PulseAudio server with a null output.
#include "speech/EspeakEngine.h"
#include "NoticeLog.h"
#include "speech/TTS.h"

#include <QElapsedTimer>
#include <QTest>

class TestDevice : public QObject {
    Q_OBJECT

private slots:
    // With the variable unset, the engine plays to the sound device, here the private PulseAudio
    // server.
    void initTestCase() { qunsetenv("LOQUAVERSE_AUDIO"); }
    void playsAtDevicePace();
    void pauseResumeAndReset();
};

void TestDevice::playsAtDevicePace()
{
    TTTS tts;
    tts.SetActive(true);
    // Activation fails silently, so this is where a missing server shows up.
    QVERIFY2(tts.Active(), "no sound device: is the private PulseAudio server running?");
    auto *engine = dynamic_cast<EspeakEngine *>(tts.Engine());
    QVERIFY(engine);
    NoticeLog log(&tts);
    QList<qint64> at;
    QElapsedTimer clock;
    clock.start();
    // Records, on the test's own clock, when each word notice arrives.
    connect(&tts, &TTTS::OnWordPositionEvent, this, [&] { at << clock.elapsed(); });
    const QString text = QStringLiteral("One two three four five six.");
    tts.Speak(text);
    QVERIFY2(NoticeLog::WaitFor([&] { return !tts.CycleOpen(); }), qPrintable(log.Text()));
    QCOMPARE(log.Text(), "S " + Tokenise(WordOffsets(text)) + " E");
    // The words come as the audio is heard, spread over the utterance, not all at once.
    const double seconds = double(engine->KeptSamples()) / engine->SampleRate();
    QVERIFY2(at.last() - at.first() > seconds * 1000 * 0.5,
             qPrintable(QStringLiteral("%1 ms for %2 s of audio").arg(at.last() - at.first()).arg(seconds)));
}

void TestDevice::pauseResumeAndReset()
{
    TTTS tts;
    tts.SetActive(true);
    QVERIFY(tts.Active());
    NoticeLog log(&tts);
    const QString text = QStringLiteral("alpha bravo charlie delta echo foxtrot golf hotel india.");
    tts.Speak(text);
    // Pauses only once two words are heard, so the pause lands in the middle of the utterance.
    QVERIFY(NoticeLog::WaitFor([&] { return log.Words().size() >= 2; }));
    tts.SetAudioPaused(true);
    NoticeLog::Idle(100);
    const QString paused = log.Text();
    // The first 100 ms let notices already posted arrive; during these 400 ms nothing new may
    // come.
    NoticeLog::Idle(400);
    QCOMPARE(log.Text(), paused); // held
    tts.SetAudioPaused(false);
    QVERIFY2(NoticeLog::WaitFor([&] { return !tts.CycleOpen(); }), qPrintable(log.Text()));
    // After resuming, every word comes exactly once, in order, then the stop.
    QCOMPARE(log.Text(), "S " + Tokenise(WordOffsets(text)) + " E");

    log.Tokens.clear();
    tts.Speak(text);
    QVERIFY(NoticeLog::WaitFor([&] { return log.Words().size() >= 2; }));
    QElapsedTimer t;
    t.start();
    tts.AudioReset();
    // The reset must bring its stop within 2 s; the idle time that follows checks that no word or
    // second stop comes after it.
    QVERIFY(NoticeLog::WaitFor([&] { return log.Count("E") == 1; }, 2000));
    NoticeLog::Idle(300);
    QCOMPARE(log.Tokens.last(), QStringLiteral("E"));
    QCOMPARE(log.Count("E"), 1);
}

QTEST_GUILESS_MAIN(TestDevice)
#include "tst_device.moc"
