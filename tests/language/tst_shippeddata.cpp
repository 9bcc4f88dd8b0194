// The language folder of the program folder, as built: every shipped voice is installed on the
// real engine, with its face, click phrases and dictionary.
#include "language/LQNPLang.h"
#include "speech/TTSModes.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

class TestShippedData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void languages();
    void everyVoiceInstalledWithItsFace();
    void dictionariesAndPhrases();
};

void TestShippedData::initTestCase()
{
    // Clears any state left in the language layer so that initialisation reads the built program
    // folder named by LQ_APP_DIR.
    LQNPLangResetForTests();
    LQNPLangInitialize(QStringLiteral(LQ_APP_DIR));
    QVERIFY2(QFile::exists(LanguageIni()), qPrintable(LanguageIni()));
}

void TestShippedData::cleanupTestCase()
{
    LQNPLangResetForTests();
}

void TestShippedData::languages()
{
    // These four names must be among the language names; other languages may be present as well.
    const QStringList names = GetLanguages()->Strings;
    for (const char *n : {"English", "French", "German", "Spanish"})
        QVERIFY2(names.contains(QLatin1String(n)), n);
    QList<int> flags;
    for (TLQNPLanguage *lang : GetLanguages()->Objects) {
        // At least two voices each, which the gender check in everyVoiceInstalledWithItsFace needs
        // to find one male and one female voice.
        QVERIFY(lang->Count() >= 2);
        QVERIFY(lang->GetFlagIndex() >= 0);
        // Flag indexes are collected as they go, so any two languages sharing a flag fail here.
        QVERIFY(!flags.contains(lang->GetFlagIndex()));
        flags << lang->GetFlagIndex();
        QVERIFY(lang->GetExclude().contains(u'{'));
    }
    QVERIFY(MultipleLanguagesInstalled());
}

void TestShippedData::everyVoiceInstalledWithItsFace()
{
    // The engine's own modes, to see each voice's language and gender.
    std::vector<TTSModeInfo> modes;
    // The engine's modes are listed once up front; each voice is then matched to its mode by
    // ModeID.
    auto e = CreateTTSEnum();
    QVERIFY(e->Reset());
    TTSModeInfo info;
    while (e->Next(info))
        modes.push_back(info);

    // Maps a language name to the prefix of the engine's language code; a name missing from this
    // table gives "?", which no code starts with, so it fails.
    const QHash<QString, QString> tags{{"English", "en"}, {"French", "fr"}, {"German", "de"}, {"Spanish", "es"}};
    for (TLQNPLanguage *lang : GetLanguages()->Objects) {
        bool male = false, female = false;
        for (int i = 0; i < lang->Count(); ++i) {
            TLQNPVoice *v = lang->GetVoice(i);
            const QString what = lang->Name + QLatin1Char('/') + v->GetScreenName();
            QVERIFY2(v->IsInstalled(), qPrintable(what));
            // None of the shipped voices may be flagged by the maker check.
            QVERIFY(!v->IsATTVoice());
            const auto mode = std::find_if(modes.begin(), modes.end(),
                                           [&](const TTSModeInfo &m) { return m.ModeID == v->GetModeID(); });
            QVERIFY(mode != modes.end());
            QVERIFY2(mode->Language.startsWith(tags.value(lang->Name, "?")), qPrintable(what + " " + mode->Language));
            male |= mode->Gender == TTSGender::Male;
            female |= mode->Gender == TTSGender::Female;
            // The identifier is written as the speech layer writes it.
            QCOMPARE(v->ModeIdText, TTSModeGuidText(mode->ModeID));

            // The default speed lies strictly inside the range, so both halves of the slider have
            // width, and position 0 below means the stored speed is the default.
            QVERIFY(v->GetMinSpeed() < v->GetDefSpeed() && v->GetDefSpeed() < v->GetMaxSpeed());
            QCOMPARE(v->GetSpeedPosition(), 0);
            QVERIFY(v->GetPitch() > 0);
            QVERIFY2(!v->GetScreenName().isEmpty(), qPrintable(what));
            const QImage &face = v->GetPicture();
            QVERIFY2(!face.isNull(), qPrintable(what + " " + v->GetScreenImage()));
            QVERIFY(face.width() >= 64 && face.height() >= 64);
            // Reading the keys and loading the face must not mark the voice as changed.
            QVERIFY(!v->Modified);
        }
        QVERIFY2(male && female, qPrintable(lang->Name));
    }
}

// Each language's dictionary file is read twice over: once directly into a fresh TLQDictionary
// through a memory buffer, and once by the language itself, whose copy must agree in entry count
// and stay unmodified.
void TestShippedData::dictionariesAndPhrases()
{
    for (TLQNPLanguage *lang : GetLanguages()->Objects) {
        // Read in full: the file holds no damage, and writing it again gives the same bytes.
        QFile f(lang->LanguageFile(QStringLiteral(".lqdt")));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(lang->Name));
        const QByteArray bytes = f.readAll();
        TLQDictionary d;
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        d.LoadFromStream(in);
        QVERIFY(d.Count() >= 3);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        d.SaveToStream(out);
        QCOMPARE(out.data(), bytes);
        // The language's own dictionary holds as many entries as the one loaded here from the same
        // file.
        QCOMPARE(lang->GetDictionary()->Count(), d.Count());
        QVERIFY(!lang->GetDictionary()->Modified);

        // Click phrases are read with the language; index 0 must give a non-empty phrase.
        QVERIFY(!lang->GetClickMessage(0).isEmpty());
        QVERIFY(lang->ClickMessages.size() >= 3);
        // A replacement character would show a phrase whose bytes did not decode in the encoding
        // the file is read with.
        for (const QString &phrase : std::as_const(lang->ClickMessages))
            QVERIFY(!phrase.contains(QChar::ReplacementCharacter));
    }
}

QTEST_GUILESS_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
