// Voice selection across languages, the faces with their click phrases, and dictionary words
// marked as keywords and read with their pronunciations (fake engine, offscreen).

#include "FakeTTSEngine.h"
#include "language/LQNPLang.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "editor/PlusMemoU.h"
#include "speech/TTSModes.h"
#include "MainFormTestAccess.h"
#include "ReaderTestEnv.h"
#include "TestVoicesSupport.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "speech/TTS.h"
#include "FakeMessageService.h"

#include <QBuffer>
#include <QtTest>
#include <optional>

using namespace TestVoicesSupport;

class TestVoices : public QObject, protected TReaderTestEnv {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void steppingAcrossLanguages();
    void keywordsFollowTheLanguage();
    void startWithoutAnyVoice_data();
    void startWithoutAnyVoice();
    void noInstalledVoiceComesBack();
    void faceClickSpeaksPhrases();
    void faceClickWithFailingEngine();
    void faceClickStopsReading();
    void voiceChangeGoesOnReading_data();
    void voiceChangeGoesOnReading();
    void dictionaryWordsReadWithPronunciation();
    void shippedVoicesWithEspeak();

private:
    void setUpCatalogue(const QByteArray &ini, int installedModes);
};

void TestVoices::init()
{
    SetUpReaderTest(NoCatalogue); // each test chooses its catalogue and installed modes
}

void TestVoices::cleanup()
{
    TearDownReaderTest();
}

void TestVoices::setUpCatalogue(const QByteArray &ini, int installedModes)
{
    SetUpCatalogue(*FHome, ini, installedModes);
}

void TestVoices::steppingAcrossLanguages()
{
    setUpCatalogue(kCatalogue, 3);
    TfrmMain w;
    QVERIFY(Inside(w).FSettingsLoaded());
    QCOMPARE(Inside(w).FVoice()->GetScreenName(), QStringLiteral("Andrew"));
    QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("English - Andrew"));
    QCOMPARE(Inside(w).TTS1()->ModeID(), modeId(1));
    QVERIFY(!Inside(w).TTS1()->Active());            // the engine waits for the first reading
    QVERIFY(!Inside(w).imFlag()->pixmap().isNull()); // two languages have installed voices

    const QList<Position> forward = {{0, 1}, {2, 0}, {0, 0}, {0, 1}};
    for (const Position &p : forward) {
        w.btnNextFaceClick(Inside(w).btnNextFace());
        QCOMPARE(Inside(w).FLanguageVoiceIndex(), p.Language);
        QCOMPARE(Inside(w).FVoiceIndex(), p.Voice);
        QCOMPARE(Inside(w).TTS1()->ModeID(), Inside(w).FVoice()->GetModeID());
    }
    const QList<Position> backward = {{0, 0}, {2, 0}, {0, 1}};
    for (const Position &p : backward) {
        w.btnPreviousFaceClick(Inside(w).btnPreviousFace());
        QCOMPARE(Inside(w).FLanguageVoiceIndex(), p.Language);
        QCOMPARE(Inside(w).FVoiceIndex(), p.Voice);
    }
    QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("English - Beth"));
    QVERIFY(FBoxes->Shown.isEmpty());
}

void TestVoices::keywordsFollowTheLanguage()
{
    setUpCatalogue(kCatalogue, 3);
    FHome->WriteSettings("[Display]\nCustomPron=3\n");
    TfrmMain w;
    QCOMPARE(Inside(w).FCustomPron(), uint8_t(1)); // bold wins over italic
    TPlusKeywordList &kw = Inside(w).PlusMemo1()->Keywords();
    QCOMPARE(kw.Count(), 3);
    QCOMPARE(kw.Item(0).Word, QStringLiteral("USA"));
    QCOMPARE(kw.Item(0).Context, 0x4000);
    QCOMPARE(kw.Item(0).Options, kwWholeWordsOnly | kwCaseSensitive);
    QCOMPARE(kw.Item(1).Context, 0x4001);
    QCOMPARE(kw.Item(1).Options, 0); // ends in a separator: found anywhere
    QCOMPARE(kw.Item(2).Context, 0x4002);
    QCOMPARE(kw.Item(2).Options, int(kwWholeWordsOnly));
    QCOMPARE(int(kw.Item(2).Style), 1);

    // Another voice of the same language keeps the list; another language rebuilds it.
    kw.Add(QStringLiteral("marker"), 0, QColor(), QColor(), 0, 7, 0);
    w.btnNextFaceClick(Inside(w).btnNextFace());
    QCOMPARE(kw.Count(), 4);
    w.btnNextFaceClick(Inside(w).btnNextFace());
    QCOMPARE(Inside(w).FLanguage()->Name, QStringLiteral("French"));
    QCOMPARE(kw.Count(), 0);
}

void TestVoices::startWithoutAnyVoice_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("no language file") << QByteArray() << QByteArray("[Current]\nLanguageVoice=0\nVoice=0\n");
    QTest::newRow("voiceless languages, start outside")
        << QByteArray("[A]\nNoVoices=0\n[B]\nNoVoices=0\n") << QByteArray("[Current]\nLanguageVoice=5\nVoice=3\n");
    QTest::newRow("voiceless languages, start inside")
        << QByteArray("[A]\nNoVoices=0\n[B]\nNoVoices=0\n") << QByteArray("[Current]\nLanguageVoice=1\nVoice=0\n");
    QTest::newRow("negative positions")
        << QByteArray("[A]\nNoVoices=0\n") << QByteArray("[Current]\nLanguageVoice=-4\nVoice=-2\n");
}

void TestVoices::startWithoutAnyVoice()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QByteArray, settings);
    setUpCatalogue(catalogue, 3);
    FHome->WriteSettings(settings + "[Startup]\nHomeKind=1\n");
    FHome->WriteDocument(QStringLiteral("HomeStart.txt"), "Home text.");
    {
        TfrmMain w;
        // Start-up went on: home text loaded, settings taken.
        QVERIFY(Inside(w).FSettingsLoaded());
        QCOMPARE(Inside(w).PlusMemo1()->GetText(), QStringLiteral("Home text."));
        QVERIFY(Inside(w).FVoice() == nullptr);
        QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("Voice error"));
        QCOMPARE(FBoxes->Shown.size(), 1);
        QCOMPARE(FBoxes->Shown[0].Text, QStringLiteral("Voice not installed"));
        // Stepping by hand ends too, and says why nothing changed.
        QVERIFY(!lq::guarded([&] { w.btnPreviousFaceClick(Inside(w).btnPreviousFace()); }));
        QCOMPARE(FBoxes->Shown.size(), 2);
        QVERIFY(lq::guarded([&] { w.imgFaceClick(Inside(w).imgFace()); })); // no voice: nothing spoken
    }
    QVERIFY(FHome->ReadSettings().contains("[Startup]"));
}

void TestVoices::noInstalledVoiceComesBack()
{
    setUpCatalogue(kCatalogue, 0);
    FHome->WriteSettings("[Current]\nLanguageVoice=2\nVoice=0\n");
    TfrmMain w;
    // The configured voice failed, the walk came back to it and selected it all the same.
    QCOMPARE(Inside(w).FLanguageVoiceIndex(), 2);
    QCOMPARE(Inside(w).FVoiceIndex(), 0);
    QCOMPARE(Inside(w).FVoice()->GetScreenName(), QStringLiteral("Claire"));
    QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("Voice error"));
    QCOMPARE(FBoxes->Shown.size(), 1);
    QCOMPARE(FBoxes->Shown[0].Text, QStringLiteral("Voice not installed"));
    QVERIFY(Inside(w).imFlag()->pixmap().isNull()); // no language has an installed voice
}

void TestVoices::faceClickSpeaksPhrases()
{
    setUpCatalogue(kCatalogue, 3);
    FHome->WriteSettings("[Startup]\nFaceCount=1\n");
    TfrmMain w;
    w.imgFaceClick(Inside(w).imgFace());
    FakeTTSEngine *fake = FakeTTSEngine::Last();
    QVERIFY(fake);
    QCOMPARE(fake->SpokenTexts.size(), size_t(1));
    // Only the first placeholder of each kind is replaced.
    QCOMPARE(fake->SpokenTexts[0].Text, QStringLiteral("This is click 2, \"NumClick\"."));
    QCOMPARE(fake->SpokenTexts[0].Pitch, 100);
    QCOMPARE(Inside(w).FFaceCount(), 2);
    QVERIFY(!Inside(w).FFaceTalking());
    QVERIFY(Inside(w).sbtnVCRPlay()->isEnabled()); // the reply is over: buttons back to idle
    QVERIFY(!Inside(w).sbtnVCRStop()->isEnabled());

    w.imgFaceClick(Inside(w).imgFace()); // phrases wrap around
    QCOMPARE(fake->SpokenTexts.back().Text, QStringLiteral("Hello, I am Andrew."));
    QCOMPARE(Inside(w).FFaceCount(), 3);
}

void TestVoices::faceClickWithFailingEngine()
{
    setUpCatalogue(kCatalogue, 3);
    FakeTTSEngine::Defaults().FailOpen = true;
    TfrmMain w;
    lq::guarded([&] { w.imgFaceClick(Inside(w).imgFace()); }); // as the click's event binding calls it
    QVERIFY(!Inside(w).FFaceTalking());
    QVERIFY(Inside(w).sbtnVCRPlay()->isEnabled());
    QVERIFY(Inside(w).sbtnVCRPlayBegin()->isEnabled());
    QVERIFY(!Inside(w).sbtnVCRStop()->isEnabled());
    QCOMPARE(Inside(w).FFaceCount(), 1);
    QCOMPARE(FBoxes->Shown.size(), 1); // the engine's failure is shown
    // Stop works with the inactive engine.
    QVERIFY(lq::guarded([&] { w.btnResetClick(Inside(w).sbtnVCRStop()); }));
    QCOMPARE(FBoxes->Shown.size(), 1);
    // A later click is not ignored as if a reply were still running.
    lq::guarded([&] { w.imgFaceClick(Inside(w).imgFace()); });
    QCOMPARE(Inside(w).FFaceCount(), 2);
}

void TestVoices::faceClickStopsReading()
{
    setUpCatalogue(kCatalogue, 3);
    FakeTTSEngine::Defaults().WordIntervalMs = 20;
    TfrmMain w;
    Inside(w).PlusMemo1()->SetText(QStringLiteral("One long sentence with many words to read. Another one. And a third."));
    Inside(w).sbtnVCRPlay()->SetDown(true);
    w.btnPlayClick(Inside(w).sbtnVCRPlay());
    QVERIFY(Inside(w).FSpeaking());
    w.imgFaceClick(Inside(w).imgFace());
    // The reading ended, the reply was spoken, and the reading does not go on afterwards.
    QVERIFY(!Inside(w).FSpeaking());
    FakeTTSEngine *fake = FakeTTSEngine::Last();
    QCOMPARE(fake->SpokenTexts.back().Text, QStringLiteral("Hello, I am Andrew."));
    const size_t spoken = fake->SpokenTexts.size();
    QTest::qWait(200);
    QCOMPARE(fake->SpokenTexts.size(), spoken);
    QVERIFY(!Inside(w).FSpeaking());
    QCOMPARE(Inside(w).FFaceCount(), 1);
}

void TestVoices::voiceChangeGoesOnReading_data()
{
    QTest::addColumn<bool>("selection");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("length"); // signed, from the caret
    QTest::addColumn<QString>("restarted");
    // "One long sentence here. Another one. And a third."
    QTest::newRow("selection anchored at its start") << true << 30 << -26 << QStringLiteral("long sentence here. Anothe");
    QTest::newRow("selection anchored at its end") << true << 4 << 26 << QStringLiteral("long sentence here. Anothe");
    // Read from the caret: on from the sentence of the word last spoken.
    QTest::newRow("play") << false << 0 << 0 << QStringLiteral("One long sentence here.");
}

void TestVoices::voiceChangeGoesOnReading()
{
    // Another voice while reading: a selection is read again from its start, as one range; a
    // reading from the caret goes on sentence by sentence.
    QFETCH(bool, selection);
    QFETCH(int, caret);
    QFETCH(int, length);
    QFETCH(QString, restarted);
    setUpCatalogue(kCatalogue, 3);
    FakeTTSEngine::Defaults().Manual = true;
    TfrmMain w;
    Inside(w).PlusMemo1()->SetText(QStringLiteral("One long sentence here. Another one. And a third."));
    Inside(w).PlusMemo1()->SetSelStart(caret);
    Inside(w).PlusMemo1()->SetSelLength(length);
    TSpeedButton *button = selection ? Inside(w).sbtnVCRPlaySelection() : Inside(w).sbtnVCRPlay();
    button->SetDown(true);
    w.btnPlayClick(button);
    QVERIFY(Inside(w).FSpeaking());
    FakeTTSEngine *fake = FakeTTSEngine::Last();
    QVERIFY(fake);
    // Two words heard.
    QVERIFY(fake->DeliverNextWord());
    QVERIFY(fake->DeliverNextWord());
    QCoreApplication::processEvents();
    const size_t before = fake->SpokenTexts.size();
    w.btnNextFaceClick(Inside(w).btnNextFace());
    QCOMPARE(Inside(w).FVoice()->GetScreenName(), QStringLiteral("Beth"));
    QVERIFY(Inside(w).FSpeaking());
    QVERIFY(button->Down());
    QCOMPARE(Inside(w).FRangeMode(), selection);
    QCOMPARE(fake->SpokenTexts.size(), before + 1);
    QCOMPARE(fake->SpokenTexts.back().Text, restarted);
    QCOMPARE(fake->SpokenTexts.back().ModeID, modeId(2));
    w.btnResetClick(Inside(w).sbtnVCRStop());
}

void TestVoices::dictionaryWordsReadWithPronunciation()
{
    setUpCatalogue(kCatalogue, 3);
    TfrmMain w;
    Inside(w).PlusMemo1()->SetText(QStringLiteral("The USA and the usa, e.g. a colour."));
    while (Inside(w).PlusMemo1()->BackgroundFormat(25)) {
    }
    Inside(w).PlusMemo1()->SetSelStart(0);
    Inside(w).sbtnVCRPlay()->SetDown(true);
    w.btnPlayClick(Inside(w).sbtnVCRPlay());
    FakeTTSEngine *fake = FakeTTSEngine::Last();
    QVERIFY(fake);
    QTRY_VERIFY(!fake->SpokenTexts.empty());
    const QString spoken = fake->SpokenTexts[0].Text;
    QVERIFY2(spoken.contains(QLatin1String("United States")), qPrintable(spoken));
    QVERIFY2(spoken.contains(QLatin1String("usa")), qPrintable(spoken)); // matches case only
    QVERIFY2(spoken.contains(QLatin1String("for example")), qPrintable(spoken));
    QVERIFY2(spoken.contains(QLatin1String("color")), qPrintable(spoken));
    w.btnResetClick(Inside(w).sbtnVCRStop());
}

void TestVoices::shippedVoicesWithEspeak()
{
    // The shipped language folder against espeak-ng's own voices, through the null sink.
    FHome.reset(); // before the new one: a home's end resets the language unit
    FHome = std::make_unique<TTestHome>(TTestHome::ShippedLanguage);
    FHome->WriteSettings("[Current]\nLanguageVoice=1\nVoice=0\n");
    TfrmMain w;
    QVERIFY(Inside(w).FVoice());
    if (!Inside(w).FVoice()->IsInstalled())
        QSKIP("espeak-ng has no French voice here");
    QCOMPARE(Inside(w).FLanguage()->Name, QStringLiteral("French"));
    QCOMPARE(Inside(w).TTS1()->ModeID(), Inside(w).FVoice()->GetModeID());
    QVERIFY(!Inside(w).imgFace()->pixmap().isNull());
    QVERIFY(!Inside(w).imFlag()->pixmap().isNull());
    QVERIFY(Inside(w).PlusMemo1()->Keywords().Count() > 0); // the French dictionary's words

    // One step back leads to the last English voice; the English keywords replace the French.
    const QString frenchFirst = Inside(w).PlusMemo1()->Keywords().Item(0).Word;
    w.btnPreviousFaceClick(Inside(w).btnPreviousFace());
    QCOMPARE(Inside(w).FLanguage()->Name, QStringLiteral("English"));
    QCOMPARE(Inside(w).FVoiceIndex(), Inside(w).FLanguage()->Count() - 1);
    QCOMPARE(Inside(w).TTS1()->ModeID(), Inside(w).FVoice()->GetModeID());
    QVERIFY(Inside(w).PlusMemo1()->Keywords().Count() == 0
            || Inside(w).PlusMemo1()->Keywords().Item(0).Word != frenchFirst);
    w.btnNextFaceClick(Inside(w).btnNextFace());
    QCOMPARE(Inside(w).FLanguage()->Name, QStringLiteral("French"));
    QCOMPARE(Inside(w).FVoiceIndex(), 0);

    // The face speaks its phrase with the real engine and the click returns once it is heard.
    w.imgFaceClick(Inside(w).imgFace());
    QVERIFY(!Inside(w).FFaceTalking());
    QCOMPARE(Inside(w).FFaceCount(), 1);
    QVERIFY(Inside(w).TTS1()->Active());
    QVERIFY(Inside(w).sbtnVCRPlay()->isEnabled());
    QVERIFY(FBoxes->Shown.isEmpty());
}

QTEST_MAIN(TestVoices)
#include "tst_voices.moc"
