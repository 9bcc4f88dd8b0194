// espeak-ng through the null sink and the WAV sink: word offsets, bounded look-ahead, speed
// changes, the WAV file, and the mode list.
#include "speech/EspeakEngine.h"
#include "NoticeLog.h"
#include "speech/EspeakText.h"
#include "speech/TTS.h"
#include "speech/TTSModes.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtEndian>

#include <condition_variable>
#include <memory>
#include <mutex>

class TestEspeak : public QObject {
    Q_OBJECT

private slots:
    void wordOffsets_data();
    void wordOffsets();
    void hugeTextKeepsLookaheadAndStopsAtOnce();
    void textsThatUpsetTheEngine_data();
    void textsThatUpsetTheEngine();
    void textHandedToEspeak_data();
    void textHandedToEspeak();
    void speedChangeRespeaksTheRest();
    void busyReceiverGetsTheLatestWord_data();
    void busyReceiverGetsTheLatestWord();
    void wavFileMatchesTheSamples();
    void modesAreStable();
    void everyEarlierVoiceKeepsItsModes();
    void defaultMode();
    void pitchAndSpeedMapping_data();
    void pitchAndSpeedMapping();
};

// A speech object on espeak-ng, active, playing to the null sink at `pace` times real time;
// `engine` is the engine it made.
static std::unique_ptr<TTTS> ActiveEspeak(double pace, EspeakEngine *&engine)
{
    engine = nullptr;
    TTTS::SetEngineFactory([&engine, pace] {
        auto e = std::make_unique<EspeakEngine>(CreateNullSink(pace));
        engine = e.get();
        return e;
    });
    auto tts = std::make_unique<TTTS>();
    TTTS::SetEngineFactory({});
    tts->SetActive(true);
    return tts;
}

static const TTSModeInfo *FindMode(const TTTS &tts, const QString &language, TTSGender gender)
{
    for (const TTSModeInfo &m : tts.Modes())
        if (m.Language == language && m.Gender == gender)
            return &m;
    for (const TTSModeInfo &m : tts.Modes())
        if (m.Language.startsWith(language + '-') && m.Gender == gender)
            return &m;
    return nullptr;
}

void TestEspeak::wordOffsets_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words"); // the words that must be reported, in order

    QTest::newRow("ascii") << "en"
                           << "The quick brown fox jumps over the dog."
                           << QStringList{"The", "quick", "brown", "fox", "jumps", "over", "the", "dog."};
    QTest::newRow("accented") << "fr"
                              << "Un café très chaud à Noël."
                              << QStringList{"Un", "café", "très", "chaud", "à", "Noël."};
    QTest::newRow("outside the BMP") << "en" << QString::fromUtf8("Clef \xF0\x9D\x84\x9E then music after it.")
                                     << QStringList{"Clef", "then", "music", "after", "it."};
    QTest::newRow("markup stays text") << "en"
                                       << "Say <break time=\"9s\"/> now."
                                       << QStringList{"Say", "break", "now."};
}

void TestEspeak::wordOffsets()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QStringList, words);

    TTTS tts;
    const TTSModeInfo *mode = FindMode(tts, language, TTSGender::Male);
    QVERIFY(mode);
    tts.SetModeID(mode->ModeID);
    tts.SetActive(true);
    QVERIFY(tts.Active());
    NoticeLog log(&tts);
    tts.Speak(text);
    QVERIFY(NoticeLog::WaitFor([&] { return !tts.CycleOpen(); }));

    // Every notice points into the text, in order; the words required are all among them,
    // each exactly at its first character (a tag is read as text: "break" follows "<").
    QStringList heard;
    int last = -1;
    for (const int at : log.Words()) {
        QVERIFY2(at > last, qPrintable(log.Text()));
        last = at;
        QVERIFY2(at < text.size() && !text[at].isSpace(),
                 qPrintable(QStringLiteral("offset %1 in \"%2\"").arg(at).arg(text)));
        heard << text.mid(at).section(QLatin1Char(' '), 0, 0);
        if (at > 0 && !text[at - 1].isSpace()) // inside a run of punctuation: only its word part
            heard.last() = heard.last().section(QRegularExpression(QStringLiteral("[^\\w]")), 0, 0);
    }
    for (const QString &w : words)
        QVERIFY2(heard.contains(w), qPrintable(heard.join('|')));
    QCOMPARE(log.Tokens.first(), QStringLiteral("S"));
    QCOMPARE(log.Tokens.last(), QStringLiteral("E"));
}

void TestEspeak::hugeTextKeepsLookaheadAndStopsAtOnce()
{
    // About 2 MB of UTF-16 text as one utterance.
    const QString sentence = QStringLiteral("This sentence is repeated to make a very long text to read. ");
    QString text;
    while (text.size() * 2 < 2 * 1024 * 1024)
        text += sentence;

    EspeakEngine *engine = nullptr;
    const std::unique_ptr<TTTS> owner = ActiveEspeak(20, engine);
    TTTS &tts = *owner;
    QVERIFY(tts.Active() && engine);
    NoticeLog log(&tts);
    tts.Speak(text);
    QVERIFY(NoticeLog::WaitFor([&] { return log.Words().size() >= 60; }));
    const qint64 lookahead = engine->LookaheadSamples();
    // Never more than the look-ahead, plus what espeak hands over in one piece.
    QVERIFY2(engine->MaxHeldSamples() <= lookahead + engine->SampleRate() / 2,
             qPrintable(QStringLiteral("%1 > %2").arg(engine->MaxHeldSamples()).arg(lookahead)));
    QVERIFY(engine->KeptSamples() < 120 * engine->SampleRate()); // far from the whole text

    const int wordsBefore = log.Words().size();
    tts.AudioReset();
    QVERIFY(NoticeLog::WaitFor([&] { return log.Count("E") == 1; }, 1000));
    const qint64 kept = engine->KeptSamples();
    NoticeLog::Idle(300);
    QCOMPARE(engine->KeptSamples(), kept); // synthesis stopped too
    QVERIFY(log.Words().size() <= wordsBefore + 1);
    QCOMPARE(log.Tokens.last(), QStringLiteral("E"));
}

static QString Letters(int count, int step)
{
    QString w;
    for (int i = 0; i < count; ++i)
        w += QChar(u'a' + (i * step + i / 5) % 26);
    return w;
}

// A number of `groups` digit groups joined by `sep`.
static QString Grouped(int groups, const QString &sep)
{
    QString n = QStringLiteral("1");
    for (int i = 1; i < groups; ++i)
        n += sep + QStringLiteral("234");
    return n;
}

void TestEspeak::textsThatUpsetTheEngine_data()
{
    QTest::addColumn<QString>("text");
    // Initials right before a word of 167 letters or more aborted espeak-ng 1.51 ("stack
    // smashing detected"), and the whole program with it.
    QTest::newRow("initial, 167 letters") << "G." + QString(167, u'x');
    QTest::newRow("initial, 400 letters") << "G." + QString(400, u'a');
    QTest::newRow("two initials, 200 letters") << "A.B." + QString(200, u'y');
    QTest::newRow("title and initial in a sentence") << "Mr. G." + QString(180, u'a') + " went home.";
    QTest::newRow("spaced initials") << "G. H." + QString(170, u'k');
    QTest::newRow("three initials, 300 letters") << "Ask J.R.R." + QString(300, u't') + " now.";
    QTest::newRow("mixed letters") << "Dr. K." + Letters(230, 7) + " and more words after it.";
    // A number of more than 32 thousands groups is undefined behaviour in espeak-ng (an abort
    // in the sanitizer build).
    QTest::newRow("40 groups of thousands") << "It costs " + Grouped(40, ",") + " euros.";
}

void TestEspeak::textsThatUpsetTheEngine()
{
    QFETCH(QString, text);
    EspeakEngine *engine = nullptr;
    const std::unique_ptr<TTTS> owner = ActiveEspeak(50, engine);
    TTTS &tts = *owner;
    QVERIFY(tts.Active() && engine);
    NoticeLog log(&tts);
    tts.Speak(text);
    QVERIFY(NoticeLog::WaitFor([&] { return !tts.CycleOpen(); }, 120000));
    QVERIFY(!log.Words().isEmpty());
    QCOMPARE(log.Tokens.first(), QStringLiteral("S"));
    QCOMPARE(log.Tokens.last(), QStringLiteral("E"));
    QVERIFY(engine->KeptSamples() > engine->SampleRate()); // over a second of speech
}

void TestEspeak::textHandedToEspeak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("handed"); // what espeak gets, as text
    QTest::newRow("plain") << "Hello world."
                           << "Hello world.";
    QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << "a b";
    QTest::newRow("null") << QString::fromUtf16(u"a\0b", 3) << "a b";
    QTest::newRow("outside the BMP") << QString::fromUtf16(u"x\U0001D11E y") << QString::fromUtf16(u"x\U0001D11E y");
    QTest::newRow("16 groups: one number") << Grouped(16, ",") << Grouped(16, ",");
    QTest::newRow("40 groups, commas") << "It is " + Grouped(40, ",") + "."
                                       << "It is " + Grouped(40, "  ") + ".";
    QTest::newRow("40 groups, dots") << Grouped(40, ".") << Grouped(40, "  ");
    QTest::newRow("40 groups, blanks") << Grouped(40, " ") << Grouped(40, "  ");
    QTest::newRow("digits without separators") << QString(300, u'7') << QString(300, u'7');
    QTest::newRow("separators doubled: not a run") << "1,,234,,567"
                                                   << "1,,234,,567";
}

void TestEspeak::textHandedToEspeak()
{
    QFETCH(QString, text);
    QFETCH(QString, handed);
    std::vector<int> utf16Of;
    const QByteArray utf8 = EspeakText::ToUtf8(text, utf16Of);
    QCOMPARE(QString::fromUtf8(utf8), handed);
    // One index per code point handed over, in order, each pointing at the character of the
    // text it stands for (a word event maps back to the text).
    QCOMPARE(utf16Of.size(), size_t(handed.toUcs4().size()));
    int last = 0;
    for (const int at : utf16Of) {
        QVERIFY(at >= last && at < text.size());
        last = at;
    }
}

void TestEspeak::speedChangeRespeaksTheRest()
{
    const QString text = QStringLiteral(
        "alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november "
        "oscar papa quebec romeo sierra tango uniform victor whiskey yankee zulu.");
    struct Run {
        qint64 samples = 0;
        QList<int> words;
        qsizetype heardAtChange = 0;
    };
    auto speak = [&](bool change) {
        EspeakEngine *engine = nullptr;
        const std::unique_ptr<TTTS> owner = ActiveEspeak(10, engine);
        TTTS &tts = *owner;
        tts.SetSpeed(80);
        NoticeLog log(&tts);
        tts.Speak(text);
        NoticeLog::WaitFor([&] { return !log.Words().isEmpty(); });
        Run run;
        run.heardAtChange = log.Words().size();
        if (change)
            tts.SetSpeed(450);
        NoticeLog::WaitFor([&] { return !tts.CycleOpen(); });
        run.samples = engine->KeptSamples();
        run.words = log.Words();
        return run;
    };
    const Run slow = speak(false);
    QCOMPARE(slow.words, WordOffsets(text));
    // A starved test thread may see its first notice only when most of the text has been heard;
    // then the change has nothing left to change, so try again rather than judge that run.
    const qsizetype wordCount = WordOffsets(text).size();
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Run fast = speak(true);
        QCOMPARE(fast.words, WordOffsets(text)); // every word once, offsets of the original text
        if (fast.heardAtChange > wordCount / 4)
            continue;
        QVERIFY2(fast.samples < slow.samples * 2 / 3,
                 qPrintable(QStringLiteral("%1 vs %2 samples, changed after %3 words")
                                .arg(fast.samples)
                                .arg(slow.samples)
                                .arg(fast.heardAtChange)));
        return;
    }
    QSKIP("the machine is too busy: every speed change came after most words had been heard");
}

void TestEspeak::busyReceiverGetsTheLatestWord_data()
{
    QTest::addColumn<bool>("latestOnly");
    QTest::newRow("every word") << false;
    QTest::newRow("latest word only") << true;
}

void TestEspeak::busyReceiverGetsTheLatestWord()
{
    // The receiver is held in its first word notice until the engine has heard four more words.
    QFETCH(bool, latestOnly);
    const QString text = QStringLiteral(
        "alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november "
        "oscar papa quebec romeo sierra tango uniform victor whiskey yankee zulu.");
    const QList<int> offsets = WordOffsets(text);
    std::mutex m;
    std::condition_variable cv;
    int heard = 0;
    TTTS::SetEngineFactory([&] {
        auto e = std::make_unique<EspeakEngine>(CreateNullSink(10));
        EspeakEngine::Probe probe;
        probe.WordPosted = [&](quint64, int, qint64) {
            std::lock_guard g(m);
            ++heard;
            cv.notify_all();
        };
        e->SetProbe(probe);
        return e;
    });
    TTTS tts;
    TTTS::SetEngineFactory({});
    tts.SetLatestWordOnly(latestOnly);
    tts.SetActive(true);
    QVERIFY(tts.Active());
    NoticeLog log(&tts);
    bool held = false;
    connect(&tts, &TTTS::OnWordPositionEvent, this, [&] {
        if (held)
            return;
        held = true;
        std::unique_lock g(m);
        cv.wait_for(g, std::chrono::seconds(30), [&] { return heard >= 5; });
    });
    tts.Speak(text);
    QVERIFY(NoticeLog::WaitFor([&] { return !tts.CycleOpen(); }, 60000));
    {
        std::lock_guard g(m);
        QVERIFY2(heard >= 5, "the engine did not go on while the receiver was busy");
    }
    const QList<int> words = log.Words();
    if (!latestOnly) {
        QCOMPARE(words, offsets);
        return;
    }
    // The words heard while the receiver was busy gave way to the latest; the rest follow, in
    // order, up to the last word, and the audio stop comes after them.
    QVERIFY2(words.size() >= 2 && words[0] == offsets[0] && words[1] >= offsets[4], qPrintable(log.Text()));
    for (qsizetype i = 1; i < words.size(); ++i)
        QVERIFY2(words[i] > words[i - 1] && offsets.contains(words[i]), qPrintable(log.Text()));
    QCOMPARE(words.last(), offsets.last());
    QCOMPARE(log.Tokens.last(), QStringLiteral("E"));
}

void TestEspeak::wavFileMatchesTheSamples()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    const QByteArray saved = qgetenv("LOQUAVERSE_AUDIO");
    qputenv("LOQUAVERSE_AUDIO", "file:" + path.toLocal8Bit());
    qint64 kept = 0;
    int rate = 0;
    {
        TTTS tts;
        tts.SetActive(true);
        qputenv("LOQUAVERSE_AUDIO", saved);
        QVERIFY(tts.Active());
        QCOMPARE(tts.OutputDest(), odAudioDevice);
        NoticeLog log(&tts);
        // The file takes samples as fast as espeak makes them, so the first text could be
        // written out before the second is handed over; held by a pause, both play as one.
        tts.SetAudioPaused(true);
        tts.Speak(QStringLiteral("A short text for the file."));
        tts.Speak(QStringLiteral("And a second one."));
        NoticeLog::Idle(100);
        QCOMPARE(log.Text(), QString());
        tts.SetAudioPaused(false);
        QVERIFY(NoticeLog::WaitFor([&] { return !tts.CycleOpen(); }));
        auto *engine = dynamic_cast<EspeakEngine *>(tts.Engine());
        kept = engine->KeptSamples();
        rate = engine->SampleRate();
        QCOMPARE(log.Count("S"), 1);
        QCOMPARE(log.Count("E"), 1);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray wav = f.readAll();
    QVERIFY(wav.size() > 44);
    const char *p = wav.constData();
    QCOMPARE(QByteArray(p, 4), QByteArray("RIFF"));
    QCOMPARE(QByteArray(p + 8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(qFromLittleEndian<quint32>(p + 4), quint32(wav.size() - 8));
    QCOMPARE(qFromLittleEndian<quint16>(p + 20), quint16(1));
    QCOMPARE(qFromLittleEndian<quint16>(p + 22), quint16(1));
    QCOMPARE(qFromLittleEndian<quint32>(p + 24), quint32(rate));
    QCOMPARE(qFromLittleEndian<quint16>(p + 34), quint16(16));
    QCOMPARE(QByteArray(p + 36, 4), QByteArray("data"));
    QCOMPARE(qint64(qFromLittleEndian<quint32>(p + 40)), kept * 2);
    QCOMPARE(qint64(wav.size()), 44 + kept * 2);
    QVERIFY(kept > rate / 2); // more than half a second of speech
}

// The mode list as the enumerator gives it, one line per mode.
static QStringList ModeLines()
{
    QStringList r;
    auto e = CreateTTSEnum();
    if (!e->Reset())
        return r;
    TTSModeInfo m;
    while (e->Next(m))
        r << TTSModeGuidText(m.ModeID) + ' ' + m.EngineVoice + '+' + m.Variant + ' ' + m.ModeName;
    return r;
}

void TestEspeak::modesAreStable()
{
    const QStringList first = ModeLines();
    QVERIFY(first.size() > 40);
    QCOMPARE(ModeLines(), first);
    // A second run of a program (its own espeak start-up) lists the same modes in the same order.
    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--list-modes")});
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), first);

    // The same identifiers on every machine and run: they derive from the voice's name only.
    QCOMPARE(TTSModeGuid("gmw/en", ""), QUuid::createUuidV5(QUuid("{6f1d3c52-8a4e-4b7e-9c0d-2e5b7a9f4c11}"),
                                                            QStringLiteral("espeak-ng:gmw/en")));
    QCOMPARE(TTSModeGuidText(TTSModeGuid("gmw/en", "")), QStringLiteral("{9E69D16C-51A5-58BB-AF6E-2C628D364D39}"));

    QSet<QUuid> ids;
    QSet<QString> male, female;
    auto e = CreateTTSEnum();
    QVERIFY(e->Reset());
    TTSModeInfo m;
    while (e->Next(m)) {
        QVERIFY(!m.EngineVoice.startsWith("mb/"));
        QVERIFY(!ids.contains(m.ModeID));
        ids.insert(m.ModeID);
        QCOMPARE(m.ModeID, TTSModeGuid(m.EngineVoice, m.Variant));
        QCOMPARE(m.MfgName, QStringLiteral("eSpeak NG"));
        QVERIFY(!m.ModeName.isEmpty() && !m.Language.isEmpty());
        (m.Gender == TTSGender::Female ? female : male).insert(m.Language);
    }
    QCOMPARE(male, female);
}

void TestEspeak::everyEarlierVoiceKeepsItsModes()
{
    // A stored Voice or language file names a mode by its identifier: every voice of the engine
    // the programs were built with before (espeak-ng 1.51) is still there, as both modes.
    QFile f(QStringLiteral(LQ_SOURCE_DIR "/tests/platform_speech/earlier-voices.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QUuid> ids;
    auto e = CreateTTSEnum();
    QVERIFY(e->Reset());
    TTSModeInfo m;
    while (e->Next(m))
        ids.insert(m.ModeID);
    QStringList missing;
    int voices = 0;
    while (!f.atEnd()) {
        const QString id = QString::fromUtf8(f.readLine()).trimmed();
        if (id.isEmpty() || id.startsWith(QLatin1Char('#')))
            continue;
        ++voices;
        const bool female = !ids.contains(TTSModeGuid(id, QStringLiteral("m3")));
        if (!ids.contains(TTSModeGuid(id, QString())) || !ids.contains(TTSModeGuid(id, female ? "f2" : "m3")))
            missing << id;
    }
    QCOMPARE(voices, 131);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void TestEspeak::defaultMode()
{
    TTTS tts;
    QVERIFY(tts.Mode());
    QCOMPARE(tts.Mode()->EngineVoice, QStringLiteral("gmw/en"));
    QCOMPARE(tts.Mode()->Gender, TTSGender::Male);
    QVERIFY(tts.Mode()->Default);
    const QUuid def = tts.ModeID();
    const TTSModeInfo *fr = FindMode(tts, "fr", TTSGender::Female);
    QVERIFY(fr);
    tts.SetModeName(fr->ModeName);
    QCOMPARE(tts.ModeID(), fr->ModeID);
    tts.SetModeName(QStringLiteral("Default"));
    QCOMPARE(tts.ModeID(), def);
    QCOMPARE(tts.ModeName(), QStringLiteral("English (Great Britain) male"));
}

void TestEspeak::pitchAndSpeedMapping_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("natural");
    QTest::addColumn<int>("espeakPitch");
    QTest::newRow("natural") << 100 << 100 << 50;
    QTest::newRow("higher") << 150 << 100 << 75;
    QTest::newRow("clamped high") << 400 << 100 << 99;
    QTest::newRow("female natural") << 180 << 180 << 50;
    QTest::newRow("negative") << -5 << 100 << 0;
}

void TestEspeak::pitchAndSpeedMapping()
{
    QFETCH(int, hz);
    QFETCH(int, natural);
    QFETCH(int, espeakPitch);
    QCOMPARE(EspeakEngine::EspeakPitch(hz, natural), espeakPitch);
    QCOMPARE(EspeakEngine::EspeakRate(40), 80);
    QCOMPARE(EspeakEngine::EspeakRate(200), 200);
    QCOMPARE(EspeakEngine::EspeakRate(2000), 450);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--list-modes") == 0) {
        // The second run of modesAreStable.
        QTextStream out(stdout);
        for (const QString &line : ModeLines())
            out << line << '\n';
        return 0;
    }
    TestEspeak test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_espeak.moc"
