// The notice rules of the speech component, run against espeak-ng (through the null sink) and
// against the scripted fake engine with the same table, so the fake cannot drift from them.
#include "FakeTTSEngine.h"
#include "NoticeLog.h"
#include "speech/TTS.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// Long enough that speech is still going on after the first word notice, so the steps after a
// "waitword" land while the engine is speaking.
const QString LongText = QStringLiteral(
    "alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november "
    "oscar papa quebec romeo sierra tango uniform victor whiskey yankee zulu.");
}

class TestRules : public QObject {
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
};

void TestRules::rules_data()
{
    // Every row runs twice, once on espeak and once on the fake engine, with "espeak: " or "fake:
    // " in front of its name.
    QTest::addColumn<bool>("fake");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected"); // regular expression over the whole log

    // The word notices expected for all of LongText; rows where a pause or a speed change comes
    // mid-speech put them between "S " and " E", so no word may be lost.
    const QString all = Tokenise(WordOffsets(LongText));
    struct Row {
        const char *name;
        QStringList steps;
        QString expected;
    };
    // In the log, S opens a cycle, W<n> is a word at character offset n in its own text, and E
    // closes the cycle. "One two three." gives W0 W4 W8, and a second text given before the stop
    // starts again at W0 inside the same S and E.
    const QList<Row> rows = {
        {"one text", {"speak:One two three.", "waitstop"}, "^S W0 W4 W8 E$"},
        {"texts join the open cycle", {"speak:One two.", "speak:Three four.", "waitstop"}, "^S W0 W4 W0 W6 E$"},
        {"empty text", {"speak:", "waitstop"}, "^S E$"},
        {"reset while idle", {"reset", "idle:300"}, "^$"},
        {"reset before the audio started", {"speak:One two three.", "reset", "idle:300"}, "^E$"},
        {"reset while speaking", {"speak:" + LongText, "waitword", "reset", "idle:300"}, "^S( W\\d+)+ E$"},
        {"pause holds across speak",
         {"pause", "speak:One two.", "idle:300", "expect:^$", "resume", "waitstop"},
         "^S W0 W4 E$"},
        {"pause gives no stop",
         {"speak:" + LongText, "waitword", "pause", "idle:300", "expect:^S( W\\d+)+$", "resume", "waitstop"},
         "^S " + all + " E$"},
        {"reset clears the pause",
         {"speak:One two.", "pause", "reset", "idle:200", "expect:^E$", "speak:Three four.", "waitstop"},
         "^E S W0 W6 E$"},
        {"a stop on its way ends its cycle",
         {"speak:One.", "block", "speak:Two.", "waitstop"},
         "^S W0 E S W0 E$"},
        {"a stop on its way answers the reset", {"speak:One.", "block", "reset", "idle:300"}, "^E$"},
        {"speed change while speaking",
         {"speak:" + LongText, "waitword", "speed:300", "waitstop"},
         "^S " + all + " E$"},
    };
    for (bool fake : {false, true})
        for (const Row &r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(fake ? "fake" : "espeak", r.name)))
                << fake << r.steps << r.expected;
}

void TestRules::rules()
{
    QFETCH(bool, fake);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);

    // The fake is installed only around the construction of tts, and the cast below confirms that
    // tts got it exactly when the row asks for it.
    if (fake) {
        FakeTTSEngine::Install();
        // Three milliseconds between the fake's word notices keeps LongText quick in the fake
        // rows.
        FakeTTSEngine::Defaults().WordIntervalMs = 3;
    }
    TTTS tts;
    if (fake)
        FakeTTSEngine::Uninstall();
    FakeTTSEngine *fakeEngine = dynamic_cast<FakeTTSEngine *>(tts.Engine());
    QCOMPARE(fakeEngine != nullptr, fake);
    tts.SetActive(true);
    QVERIFY(tts.Active());
    // log turns the notices of tts into the text that the rows match.
    NoticeLog log(&tts);

    for (const QString &step : steps) {
        // Kept for the check after the step that no notice arrived inside the step's own call;
        // only the wait and idle steps run the event loop that delivers notices.
        const QString before = log.Text();
        // Everything after the first colon, later colons included; "speak:" alone gives the empty
        // text.
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("speak:")))
            tts.Speak(arg);
        else if (step == QLatin1String("pause"))
            tts.SetAudioPaused(true);
        else if (step == QLatin1String("resume"))
            tts.SetAudioPaused(false);
        else if (step == QLatin1String("reset")) {
            tts.AudioReset();
            // A reset also ends a pause, which "reset clears the pause" relies on when it speaks
            // again.
            QVERIFY(!tts.AudioPaused());
        } else if (step.startsWith(QLatin1String("speed:")))
            tts.SetSpeed(arg.toUInt());
        else if (step == QLatin1String("waitstop"))
            QVERIFY2(NoticeLog::WaitFor([&] { return !tts.CycleOpen(); }), qPrintable(log.Text()));
        else if (step == QLatin1String("waitword"))
            QVERIFY2(NoticeLog::WaitFor([&] { return !log.Words().isEmpty(); }), qPrintable(log.Text()));
        else if (step.startsWith(QLatin1String("idle:")))
            NoticeLog::Idle(arg.toInt());
        else if (step == QLatin1String("block")) {
            // Time passes on the engine's side while this thread handles no events.
            if (fakeEngine)
                fakeEngine->FinishAll();
            else
                QThread::msleep(500);
        } else if (step.startsWith(QLatin1String("expect:"))) {
            // Seven characters skip "expect:"; the pattern is matched against the log as it stands
            // between steps, not only at the end.
            const QString re = step.mid(7);
            QVERIFY2(QRegularExpression(re).match(log.Text()).hasMatch(),
                     qPrintable(QStringLiteral("log \"%1\" does not match %2").arg(log.Text(), re)));
        } else
            QFAIL(qPrintable("unknown step " + step));
        // Nothing is delivered inside the call that caused it.
        if (!step.startsWith(QLatin1String("wait")) && !step.startsWith(QLatin1String("idle")))
            QCOMPARE(log.Text(), before);
    }
    // Gives late notices time to arrive, so the anchored pattern fails on any extra one.
    NoticeLog::Idle(200); // nothing more may follow
    QVERIFY2(QRegularExpression(expected).match(log.Text()).hasMatch(),
             qPrintable(QStringLiteral("log \"%1\" does not match %2").arg(log.Text(), expected)));
    // Each row ends with no cycle open, the reset rows included.
    QVERIFY(!tts.CycleOpen());
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
