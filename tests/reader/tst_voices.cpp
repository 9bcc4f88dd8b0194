// Voice selection across languages, the faces with their click phrases, and dictionary words
// marked as keywords and read with their pronunciations (fake engine, offscreen).

#include "FakeTTSEngine.h"
#include "language/LQNPLang.h"
#include "reader/MainFormU.h"
#include "editor/PlusMemoU.h"
#include "speech/TTSModes.h"
#include "TestHome.h"
#include "TestVoicesSupport.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "speech/TTS.h"
#include "FakeMessageService.h"

#include <QBuffer>
#include <QtTest>

using namespace TestVoicesSupport;

class TestVoices : public QObject {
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
    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TFakeMessageService> FBoxes;
    void setUpCatalogue(const QByteArray &ini, int installedModes);
};

void TestVoices::init()
{
    FHome = std::make_unique<TTestHome>(TTestHome::EmptyLanguage);
    FBoxes = std::make_unique<TFakeMessageService>();
    TfrmMain::CommandLineForTests = QStringList();
    Application().ResetTerminated();
}

void TestVoices::cleanup()
{
    FBoxes.reset();
    FakeTTSEngine::Uninstall();
    SetTTSEnumFactory(nullptr);
    FHome.reset();
}

void TestVoices::setUpCatalogue(const QByteArray &ini, int installedModes)
{
    SetUpCatalogue(*FHome, ini, installedModes);
}

void TestVoices::steppingAcrossLanguages()
{
    setUpCatalogue(kCatalogue, 3);
    TfrmMain w;
    QVERIFY(w.FSettingsLoaded);
    QCOMPARE(w.FVoice->GetScreenName(), QStringLiteral("Andrew"));
    QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("English - Andrew"));
    QCOMPARE(w.TTS1->ModeID(), modeId(1));
    QVERIFY(!w.TTS1->Active());            // the engine waits for the first reading
    QVERIFY(!w.imFlag->pixmap().isNull()); // two languages have installed voices

    const QList<Position> forward = {{0, 1}, {2, 0}, {0, 0}, {0, 1}};
    for (const Position &p : forward) {
        w.btnNextFaceClick(w.btnNextFace);
        QCOMPARE(w.FLanguageVoiceIndex, p.Language);
        QCOMPARE(w.FVoiceIndex, p.Voice);
        QCOMPARE(w.TTS1->ModeID(), w.FVoice->GetModeID());
    }
    const QList<Position> backward = {{0, 0}, {2, 0}, {0, 1}};
    for (const Position &p : backward) {
        w.btnPreviousFaceClick(w.btnPreviousFace);
        QCOMPARE(w.FLanguageVoiceIndex, p.Language);
        QCOMPARE(w.FVoiceIndex, p.Voice);
    }
    QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("English - Beth"));
    QVERIFY(FBoxes->Shown.isEmpty());
}

void TestVoices::keywordsFollowTheLanguage()
{
    setUpCatalogue(kCatalogue, 3);
    FHome->WriteSettings("[Display]\nCustomPron=3\n");
    TfrmMain w;
    QCOMPARE(w.FCustomPron, uint8_t(1)); // bold wins over italic
    TPlusKeywordList &kw = w.PlusMemo1->Keywords();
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
    w.btnNextFaceClick(w.btnNextFace);
    QCOMPARE(kw.Count(), 4);
    w.btnNextFaceClick(w.btnNextFace);
    QCOMPARE(w.FLanguage->Name, QStringLiteral("French"));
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
        QVERIFY(w.FSettingsLoaded);
        QCOMPARE(w.PlusMemo1->GetText(), QStringLiteral("Home text."));
        QVERIFY(w.FVoice == nullptr);
        QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("Voice error"));
        QCOMPARE(FBoxes->Shown.size(), 1);
        QCOMPARE(FBoxes->Shown[0].Text, QStringLiteral("Voice not installed"));
        // Stepping by hand ends too, and says why nothing changed.
        QVERIFY(!lq::guarded([&] { w.btnPreviousFaceClick(w.btnPreviousFace); }));
        QCOMPARE(FBoxes->Shown.size(), 2);
        QVERIFY(lq::guarded([&] { w.imgFaceClick(w.imgFace); })); // no voice: nothing spoken
    }
    QVERIFY(FHome->ReadSettings().contains("[Startup]"));
}

void TestVoices::noInstalledVoiceComesBack()
{
    setUpCatalogue(kCatalogue, 0);
    FHome->WriteSettings("[Current]\nLanguageVoice=2\nVoice=0\n");
    TfrmMain w;
    // The configured voice failed, the walk came back to it and selected it all the same.
    QCOMPARE(w.FLanguageVoiceIndex, 2);
    QCOMPARE(w.FVoiceIndex, 0);
    QCOMPARE(w.FVoice->GetScreenName(), QStringLiteral("Claire"));
    QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("Voice error"));
    QCOMPARE(FBoxes->Shown.size(), 1);
    QCOMPARE(FBoxes->Shown[0].Text, QStringLiteral("Voice not installed"));
    QVERIFY(w.imFlag->pixmap().isNull()); // no language has an installed voice
}

void TestVoices::faceClickSpeaksPhrases()
{
    setUpCatalogue(kCatalogue, 3);
    FHome->WriteSettings("[Startup]\nFaceCount=1\n");
    TfrmMain w;
    w.imgFaceClick(w.imgFace);
    FakeTTSEngine *fake = FakeTTSEngine::Last();
    QVERIFY(fake);
    QCOMPARE(fake->SpokenTexts.size(), size_t(1));
    // Only the first placeholder of each kind is replaced.
    QCOMPARE(fake->SpokenTexts[0].Text, QStringLiteral("This is click 2, \"NumClick\"."));
    QCOMPARE(fake->SpokenTexts[0].Pitch, 100);
    QCOMPARE(w.FFaceCount, 2);
    QVERIFY(!w.FFaceTalking);
    QVERIFY(w.sbtnVCRPlay->isEnabled()); // the reply is over: buttons back to idle
    QVERIFY(!w.sbtnVCRStop->isEnabled());

    w.imgFaceClick(w.imgFace); // phrases wrap around
    QCOMPARE(fake->SpokenTexts.back().Text, QStringLiteral("Hello, I am Andrew."));
    QCOMPARE(w.FFaceCount, 3);
}

void TestVoices::faceClickWithFailingEngine()
{
    setUpCatalogue(kCatalogue, 3);
    FakeTTSEngine::Defaults().FailOpen = true;
    TfrmMain w;
    lq::guarded([&] { w.imgFaceClick(w.imgFace); }); // as the click's event binding calls it
    QVERIFY(!w.FFaceTalking);
    QVERIFY(w.sbtnVCRPlay->isEnabled());
    QVERIFY(w.sbtnVCRPlayBegin->isEnabled());
    QVERIFY(!w.sbtnVCRStop->isEnabled());
    QCOMPARE(w.FFaceCount, 1);
    QCOMPARE(FBoxes->Shown.size(), 1); // the engine's failure is shown
    // Stop works with the inactive engine.
    QVERIFY(lq::guarded([&] { w.btnResetClick(w.sbtnVCRStop); }));
    QCOMPARE(FBoxes->Shown.size(), 1);
    // A later click is not ignored as if a reply were still running.
    lq::guarded([&] { w.imgFaceClick(w.imgFace); });
    QCOMPARE(w.FFaceCount, 2);
}

void TestVoices::faceClickStopsReading()
{
    setUpCatalogue(kCatalogue, 3);
    FakeTTSEngine::Defaults().WordIntervalMs = 20;
    TfrmMain w;
    w.PlusMemo1->SetText(QStringLiteral("One long sentence with many words to read. Another one. And a third."));
    w.sbtnVCRPlay->SetDown(true);
    w.btnPlayClick(w.sbtnVCRPlay);
    QVERIFY(w.FSpeaking);
    w.imgFaceClick(w.imgFace);
    // The reading ended, the reply was spoken, and the reading does not go on afterwards.
    QVERIFY(!w.FSpeaking);
    FakeTTSEngine *fake = FakeTTSEngine::Last();
    QCOMPARE(fake->SpokenTexts.back().Text, QStringLiteral("Hello, I am Andrew."));
    const size_t spoken = fake->SpokenTexts.size();
    QTest::qWait(200);
    QCOMPARE(fake->SpokenTexts.size(), spoken);
    QVERIFY(!w.FSpeaking);
    QCOMPARE(w.FFaceCount, 1);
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
    w.PlusMemo1->SetText(QStringLiteral("One long sentence here. Another one. And a third."));
    w.PlusMemo1->SetSelStart(caret);
    w.PlusMemo1->SetSelLength(length);
    TSpeedButton *button = selection ? w.sbtnVCRPlaySelection : w.sbtnVCRPlay;
    button->SetDown(true);
    w.btnPlayClick(button);
    QVERIFY(w.FSpeaking);
    FakeTTSEngine *fake = FakeTTSEngine::Last();
    QVERIFY(fake);
    // Two words heard.
    QVERIFY(fake->DeliverNextWord());
    QVERIFY(fake->DeliverNextWord());
    QCoreApplication::processEvents();
    const size_t before = fake->SpokenTexts.size();
    w.btnNextFaceClick(w.btnNextFace);
    QCOMPARE(w.FVoice->GetScreenName(), QStringLiteral("Beth"));
    QVERIFY(w.FSpeaking);
    QVERIFY(button->Down());
    QCOMPARE(w.FRangeMode, selection);
    QCOMPARE(fake->SpokenTexts.size(), before + 1);
    QCOMPARE(fake->SpokenTexts.back().Text, restarted);
    QCOMPARE(fake->SpokenTexts.back().ModeID, modeId(2));
    w.btnResetClick(w.sbtnVCRStop);
}

void TestVoices::dictionaryWordsReadWithPronunciation()
{
    setUpCatalogue(kCatalogue, 3);
    TfrmMain w;
    w.PlusMemo1->SetText(QStringLiteral("The USA and the usa, e.g. a colour."));
    while (w.PlusMemo1->BackgroundFormat(25)) {
    }
    w.PlusMemo1->SetSelStart(0);
    w.sbtnVCRPlay->SetDown(true);
    w.btnPlayClick(w.sbtnVCRPlay);
    FakeTTSEngine *fake = FakeTTSEngine::Last();
    QVERIFY(fake);
    QTRY_VERIFY(!fake->SpokenTexts.empty());
    const QString spoken = fake->SpokenTexts[0].Text;
    QVERIFY2(spoken.contains(QLatin1String("United States")), qPrintable(spoken));
    QVERIFY2(spoken.contains(QLatin1String("usa")), qPrintable(spoken)); // matches case only
    QVERIFY2(spoken.contains(QLatin1String("for example")), qPrintable(spoken));
    QVERIFY2(spoken.contains(QLatin1String("color")), qPrintable(spoken));
    w.btnResetClick(w.sbtnVCRStop);
}

void TestVoices::shippedVoicesWithEspeak()
{
    // The shipped language folder against espeak-ng's own voices, through the null sink.
    FHome.reset(); // before the new one: a home's end resets the language unit
    FHome = std::make_unique<TTestHome>(TTestHome::ShippedLanguage);
    FHome->WriteSettings("[Current]\nLanguageVoice=1\nVoice=0\n");
    TfrmMain w;
    QVERIFY(w.FVoice);
    if (!w.FVoice->IsInstalled())
        QSKIP("espeak-ng has no French voice here");
    QCOMPARE(w.FLanguage->Name, QStringLiteral("French"));
    QCOMPARE(w.TTS1->ModeID(), w.FVoice->GetModeID());
    QVERIFY(!w.imgFace->pixmap().isNull());
    QVERIFY(!w.imFlag->pixmap().isNull());
    QVERIFY(w.PlusMemo1->Keywords().Count() > 0); // the French dictionary's words

    // One step back leads to the last English voice; the English keywords replace the French.
    const QString frenchFirst = w.PlusMemo1->Keywords().Item(0).Word;
    w.btnPreviousFaceClick(w.btnPreviousFace);
    QCOMPARE(w.FLanguage->Name, QStringLiteral("English"));
    QCOMPARE(w.FVoiceIndex, w.FLanguage->Count() - 1);
    QCOMPARE(w.TTS1->ModeID(), w.FVoice->GetModeID());
    QVERIFY(w.PlusMemo1->Keywords().Count() == 0
            || w.PlusMemo1->Keywords().Item(0).Word != frenchFirst);
    w.btnNextFaceClick(w.btnNextFace);
    QCOMPARE(w.FLanguage->Name, QStringLiteral("French"));
    QCOMPARE(w.FVoiceIndex, 0);

    // The face speaks its phrase with the real engine and the click returns once it is heard.
    w.imgFaceClick(w.imgFace);
    QVERIFY(!w.FFaceTalking);
    QCOMPARE(w.FFaceCount, 1);
    QVERIFY(w.TTS1->Active());
    QVERIFY(w.sbtnVCRPlay->isEnabled());
    QVERIFY(FBoxes->Shown.isEmpty());
}

QTEST_MAIN(TestVoices)
#include "tst_voices.moc"
