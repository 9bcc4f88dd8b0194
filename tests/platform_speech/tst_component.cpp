// The component's misuse texts, its engine errors, activation without a sound device, and the
// scripted fake engine's controls.
#include "FakeTTSEngine.h"
#include "NoticeLog.h"
#include "speech/TTS.h"

#include <QTest>

// Each test installs the fake engine itself before it makes a TTTS, so that TTTS is built on the
// fake; noSoundDeviceFailsSilently installs nothing and so gets the real engine.
class TestComponent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void misuseWhileInactive_data();
    void misuseWhileInactive();
    void modeNeedsInactive();
    void invalidMode();
    void engineErrors();
    void zeroPitchAndSpeedAreIgnored();
    void noSoundDeviceFailsSilently();
    void activationFailureIsSilent();
    void fakeManualSteps();
    void fakeRecordsWhatWasSpoken();
    void handlerExceptionsStayInside();
};

// Runs once before any test, so the unreachable sound server holds for every TTTS this process
// makes.
void TestComponent::initTestCase()
{
    // No sound server for this process: the device sink must find no device.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
}

void TestComponent::cleanup()
{
    // Runs after every test, pass or fail, so a test that installs nothing does not inherit the
    // fake engine left by the test before it.
    FakeTTSEngine::Uninstall();
}

void TestComponent::misuseWhileInactive_data()
{
    QTest::addColumn<QString>("what");
    // The row name is also the method name put into the expected message, e.g. "AudioPaused"
    // expects "...before the AudioPaused method can be called".
    for (const char *w : {"Speak", "Pitch", "Speed", "AudioPaused", "AudioReset"})
        QTest::newRow(w) << QString::fromLatin1(w);
}

void TestComponent::misuseWhileInactive()
{
    QFETCH(QString, what);
    FakeTTSEngine::Install();
    TTTS tts;
    // The object is never activated, so each call must throw before anything is spoken or set.
    try {
        if (what == "Speak")
            tts.Speak("Hello");
        else if (what == "Pitch")
            tts.SetPitch(120);
        else if (what == "Speed")
            tts.SetSpeed(150);
        else if (what == "AudioPaused")
            tts.SetAudioPaused(true);
        else
            tts.AudioReset();
        // Reached only if the call returned without throwing.
        QFAIL("no failure");
    } catch (const ESpeechError &) {
        // Misuse must come as EOleError and never as ESpeechError, which engineErrors shows is
        // used for failures reported by the engine.
        QFAIL("misuse is not an engine error");
    } catch (const EOleError &e) {
        QCOMPARE(e.Message(), QStringLiteral("The Active property must be TRUE before the %1 method can be called").arg(what));
        // what() must carry the same text as Message(), so a handler that reads only what() sees
        // the full message.
        QCOMPARE(QString::fromStdString(e.what()), e.Message());
    }
}

void TestComponent::modeNeedsInactive()
{
    FakeTTSEngine::Install();
    TTTS tts;
    tts.SetActive(true);
    const QUuid id = tts.ModeID();
    // SetModeID is given the mode already in use, so only the active state, not the value, can
    // make it throw; each setter puts its own property name into the message.
    for (QString what : {"ModeID", "ModeName"}) {
        try {
            if (what == "ModeID")
                tts.SetModeID(id);
            else
                tts.SetModeName("Default");
            QFAIL("no failure");
        } catch (const EOleError &e) {
            QCOMPARE(e.Message(), QStringLiteral("The Active property must be FALSE before you can set the %1 property").arg(what));
        }
    }
    tts.SetActive(false);
    tts.SetModeID(id); // allowed again
    QCOMPARE(tts.ModeID(), id);
}

void TestComponent::invalidMode()
{
    FakeTTSEngine::Install();
    TTTS tts;
    // The mode chosen at construction must be a real one, or the unchanged check below would prove
    // nothing.
    const QUuid before = tts.ModeID();
    QVERIFY(!before.isNull());
    for (int i = 0; i < 2; ++i) {
        try {
            // A fresh random UUID names no mode; both the bad identifier and the bad name report
            // the ModeName message.
            if (i == 0)
                tts.SetModeID(QUuid::createUuid());
            else
                tts.SetModeName("No such voice");
            QFAIL("no failure");
        } catch (const EOleError &e) {
            QCOMPARE(e.Message(), QStringLiteral("The value assigned to the ModeName property is invalid"));
        }
        // A refused assignment leaves the earlier mode in place, checked after each of the two
        // attempts.
        QCOMPARE(tts.ModeID(), before);
    }
}

void TestComponent::engineErrors()
{
    FakeTTSEngine::Install();
    // Set before the TTTS is made, so the fake it creates fails Speak and SetSpeed with these
    // codes.
    FakeTTSEngine::Defaults().SpeakResult = qint32(0x80004005u);
    FakeTTSEngine::Defaults().SpeedResult = qint32(0x80040299u);
    TTTS tts;
    tts.SetActive(true);
    NoticeLog log(&tts);
    try {
        tts.Speak("Hello");
        QFAIL("no failure");
    } catch (const ESpeechError &e) {
        QCOMPARE(e.ErrorCode(), qint32(0x80004005u));
        // The message is the engine's text for the code, a newline, then "OLE error" and the code
        // as eight hex digits.
        QCOMPARE(e.Message(), QStringLiteral("Unspecified error.\nOLE error 80004005"));
    }
    try {
        tts.SetSpeed(200);
        QFAIL("no failure");
    } catch (const ESpeechError &e) {
        // This code gets the generic "Speech engine error" text in place of a specific one.
        QCOMPARE(e.Message(), QStringLiteral("Speech engine error\nOLE error 80040299"));
    }
    // A failed Speak opens no cycle: a reset gives no stop.
    tts.AudioReset();
    // Gives any posted notice time to arrive before the log is checked to be empty.
    NoticeLog::Idle(50);
    QCOMPARE(log.Text(), QString());
}

void TestComponent::zeroPitchAndSpeedAreIgnored()
{
    FakeTTSEngine::Install();
    TTTS tts;
    tts.SetActive(true);
    tts.SetPitch(130);
    tts.SetSpeed(210);
    tts.SetPitch(0);
    tts.SetSpeed(0);
    // A zero pitch or speed is dropped: the getters and the values the fake engine holds both keep
    // 130 and 210.
    QCOMPARE(tts.Pitch(), 130);
    QCOMPARE(tts.Speed(), 210u);
    auto *fake = FakeTTSEngine::Last();
    QCOMPARE(fake->CurrentPitch, 130);
    QCOMPARE(fake->CurrentSpeed, 210u);
}

void TestComponent::noSoundDeviceFailsSilently()
{
    // The real engine with the sound device (no LOQUAVERSE_AUDIO) and no sound server.
    const QByteArray saved = qgetenv("LOQUAVERSE_AUDIO");
    // With the variable unset and PULSE_SERVER pointing nowhere, activation finds no device;
    // SetActive must not throw and Active stays false.
    qunsetenv("LOQUAVERSE_AUDIO");
    TTTS tts;
    tts.SetActive(true);
    // Restored straight after activation, as only SetActive needs it here.
    qputenv("LOQUAVERSE_AUDIO", saved);
    QVERIFY(!tts.Active());
    // The still-inactive object answers Speak with the misuse error.
    QVERIFY_THROWS_EXCEPTION(EOleError, tts.Speak("Hello"));
    // A malformed value is no sound device either.
    qputenv("LOQUAVERSE_AUDIO", "null:abc");
    tts.SetActive(true);
    qputenv("LOQUAVERSE_AUDIO", saved);
    QVERIFY(!tts.Active());
}

void TestComponent::activationFailureIsSilent()
{
    FakeTTSEngine::Install();
    // Makes the first open fail; SetActive swallows the failure and leaves the object inactive.
    FakeTTSEngine::Defaults().FailOpen = true;
    TTTS tts;
    tts.SetActive(true);
    QVERIFY(!tts.Active());
    // Cleared on this engine's own settings, not Defaults, so the second SetActive on the same
    // object succeeds.
    FakeTTSEngine::Last()->Settings.FailOpen = false;
    tts.SetActive(true);
    QVERIFY(tts.Active());
    tts.SetActive(true); // same value: nothing
    QVERIFY(tts.Active());
}

void TestComponent::fakeManualSteps()
{
    FakeTTSEngine::Install();
    // In manual mode the fake moves only when the test calls its step methods, so each notice can
    // be checked one at a time.
    FakeTTSEngine::Defaults().Manual = true;
    TTTS tts;
    // The cast checks that the engine the TTTS made is the fake that Last() reports.
    auto *fake = dynamic_cast<FakeTTSEngine *>(tts.Engine());
    QVERIFY(fake && fake == FakeTTSEngine::Last());
    tts.SetActive(true);
    NoticeLog log(&tts);
    tts.Speak("One two three.");
    tts.Speak("Four.");
    NoticeLog::Idle(30);
    QCOMPARE(log.Text(), QString()); // nothing moves by itself
    // The notices are posted, so they reach the log only when events are processed.
    QVERIFY(fake->DeliverNextWord());
    QCOMPARE(log.Text(), QString()); // posted, not called
    QCoreApplication::processEvents();
    QCOMPARE(log.Text(), QStringLiteral("S W0"));
    QVERIFY(fake->FinishUtterance());
    QCoreApplication::processEvents();
    // FinishUtterance gives the rest of "One two three." (W4, W8) and moves to "Four."; no E
    // comes, because a second utterance is still queued.
    QCOMPARE(log.Text(), QStringLiteral("S W0 W4 W8"));
    QCOMPARE(fake->CurrentText(), QStringLiteral("Four."));
    tts.SetAudioPaused(true);
    // While paused, Step refuses to move the fake on.
    QVERIFY(!fake->Step());
    tts.SetAudioPaused(false);
    fake->FinishAll();
    QCoreApplication::processEvents();
    // "Four." starts again at W0, and a single E closes the cycle for both utterances.
    QCOMPARE(log.Text(), QStringLiteral("S W0 W4 W8 W0 E"));
    QVERIFY(!fake->Step());
}

void TestComponent::fakeRecordsWhatWasSpoken()
{
    FakeTTSEngine::Install();
    FakeTTSEngine::Defaults().Manual = true;
    TTTS tts;
    auto *fake = FakeTTSEngine::Last();
    tts.SetActive(true);
    tts.SetPitch(110);
    tts.SetSpeed(180);
    tts.Speak("First.");
    tts.SetSpeed(220);
    tts.Speak("Second.");
    tts.AudioReset();
    // Each Speak is recorded with the speed, pitch and mode in force at the time it was called, so
    // the later SetSpeed changes only the second entry.
    QCOMPARE(fake->SpokenTexts.size(), size_t(2));
    QCOMPARE(fake->SpokenTexts[0].Text, QStringLiteral("First."));
    QCOMPARE(fake->SpokenTexts[0].Speed, 180u);
    QCOMPARE(fake->SpokenTexts[0].Pitch, 110);
    QCOMPARE(fake->SpokenTexts[1].Speed, 220u);
    QCOMPARE(fake->SpokenTexts[1].ModeID, tts.ModeID());
    QCOMPARE(fake->ResetCount, 1);
    QCOMPARE(fake->Log.last(), QStringLiteral("reset"));
    // The fake's log starts with the open done at activation and ends with the reset.
    QVERIFY(fake->Log.first().startsWith("open "));
}

void TestComponent::handlerExceptionsStayInside()
{
    FakeTTSEngine::Install();
    TTTS tts;
    tts.SetActive(true);
    int caught = 0;
    TTTS::SetUncaughtHandler([&](std::exception_ptr) { ++caught; });
    // This slot throws on every audio start; the exception must go to the uncaught handler and not
    // out of the event loop.
    connect(&tts, &TTTS::OnAudioStartEvent, this, [] { throw std::runtime_error("handler failed"); });
    NoticeLog log(&tts);
    tts.Speak("One.");
    // The stop still arrives, so the throwing slot did not break off the cycle.
    QVERIFY(NoticeLog::WaitFor([&] { return log.Count("E") == 1; }));
    // Cleared before the captured counter goes out of scope.
    TTTS::SetUncaughtHandler({});
    QCOMPARE(caught, 1);
}

QTEST_GUILESS_MAIN(TestComponent)
#include "tst_component.moc"
