/*
 * Tests the language catalogue built from lqplusLanguage.ini in a temporary program folder: the
 * language names, reading sections and voices only when first asked, click phrases, dictionary
 * files, and saving languages and dictionaries, including saves that fail. Each test creates a
 * LanguageFolder, which resets the catalogue and points it at a new folder, so no state carries
 * over between tests. Files are written before or after GetLanguages() first builds the list, to
 * show when the catalogue reads them. FileSizeLimit makes writes fail part way, and FakeServices
 * supplies the engine's modes and the tick count.
 */
#include "LanguageTestKit.h"
#include "text/LqIniFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

namespace {

// The leading Current section is not a language. English has a FlagIndex and two voices, and only
// the first has a screen name. French has an empty Exclude value. German has neither key, so the
// tests can compare a missing key with an empty one.
const QByteArray kIni =
    "[Current]\n"
    "Exclude=ignored\n"
    "[English]\n"
    "FlagIndex=3\n"
    "NoVoices=2\n"
    "ModeId1={11111111-0000-0000-0000-000000000001}\n"
    "ScreenName1=Anna\n"
    "ModeId2={11111111-0000-0000-0000-000000000002}\n"
    "[French]\n"
    "Exclude=\n"
    "NoVoices=1\n"
    "ModeId1={22222222-0000-0000-0000-000000000001}\n"
    "[German]\n"
    "NoVoices=1\n"
    "ModeId1={33333333-0000-0000-0000-000000000001}\n";

// The language names in list order; Strings runs parallel to Objects.
QStringList names() { return GetLanguages()->Strings; }

// Each word gets its upper-case form as its pronunciation and no match-case flag. With an empty
// list the result is the empty dictionary's bytes, and the tests use its first 16 bytes as the
// start of a saved file.
QByteArray dictBytes(const QStringList &words)
{
    TLQDictionary d;
    for (const QString &w : words)
        d.SetEntry(w, w.toUpper(), false);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    d.SaveToStream(b);
    return b.data();
}

// The catalogue and an English dictionary of one word; the dictionary file's bytes.
QByteArray writeCatalogueWithEnglish(LanguageFolder &folder)
{
    // The dictionary's bytes are returned so a test can check that a failed save leaves the file
    // exactly as it was.
    folder.write("lqplusLanguage.ini", kIni);
    const QByteArray old = dictBytes({"one"});
    folder.write("English.lqdt", old);
    return old;
}

// While it lives, a file of this process cannot grow past `bytes` (SIGXFSZ ignored): a write
// past the limit fails, even for root.
class FileSizeLimit {
public:
    // The handler is set to ignore before the limit is lowered, so a write past the limit returns
    // an error instead of the signal ending the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit small = FOld;
        small.rlim_cur = bytes;
        FOldHandler = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // The old limit is restored first, so later writes in the same test run are not cut short.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        signal(SIGXFSZ, FOldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // The limits in force before construction; only rlim_cur is lowered, and the hard limit is
    // kept.
    rlimit FOld{};
    sighandler_t FOldHandler = SIG_DFL;
};

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void languageNames_data();
    void languageNames();
    void lazyLoading();
    void clickPhrases();
    void dictionaryFile();
    void dictionarySaveFailureKeepsOldFile();
    void unsafeNamesNameNoFile();
    void multipleLanguagesInstalled_data();
    void multipleLanguagesInstalled();
    void saveLanguagesWritesFromFirstChangedLanguage();
    void saveWritesThrough();
    void finalizeWritesDictionariesIntoTheLanguageFolder();
    void finalizeSaysWhatItCannotWrite();
};

// Current is skipped only when it is the first section and spelled exactly so. A missing or empty
// file still gives a list holding only Current; the row marked "-" writes no file at all.
void TestCatalogue::languageNames_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("languages");
    QTest::newRow("first Current skipped") << QByteArray("[Current]\n[English]\n[French]\n")
                                           << QStringList{"English", "French"};
    QTest::newRow("later Current is a language") << QByteArray("[English]\n[Current]\n")
                                                 << QStringList{"English", "Current"};
    QTest::newRow("only Current") << QByteArray("[Current]\nNoVoices=1\n") << QStringList{"Current"};
    QTest::newRow("lower-case current is a language") << QByteArray("[current]\n[A]\n")
                                                      << QStringList{"current", "A"};
    QTest::newRow("empty file") << QByteArray() << QStringList{"Current"};
    QTest::newRow("missing file") << QByteArray("-") << QStringList{"Current"};
}

void TestCatalogue::languageNames()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, languages);
    LanguageFolder folder;
    if (ini != "-")
        folder.write("lqplusLanguage.ini", ini);
    QCOMPARE(names(), languages);
    QCOMPARE(GetLanguages()->Count(), languages.size());
    // Objects and Strings must stay in step, so the last object carries the last name.
    QCOMPARE(GetLanguages()->Objects.back()->Name, languages.back());
    // The list is built once and the same pointer is returned on every call.
    QCOMPARE(GetLanguages(), GetLanguages());
}

// Nothing is read before it is needed, and nothing is read twice.
void TestCatalogue::lazyLoading()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    TLQNPLanguageList *list = GetLanguages();
    QCOMPARE(list->Strings, (QStringList{"English", "French", "German"}));
    TLQNPLanguage *en = list->Objects[0];
    TLQNPLanguage *fr = list->Objects[1];
    QVERIFY(!en->Loaded);

    // Sections changed after the list was built are read when first needed...
    folder.write("lqplusLanguage.ini", QByteArray(kIni).replace("FlagIndex=3", "FlagIndex=4"));
    // The file changed after the list was built, yet 4 is read: the section is read at the first
    // key access, not when the list is built.
    QCOMPARE(en->GetFlagIndex(), 4);
    QVERIFY(en->Loaded);
    // English has no Exclude key and gets "{}<>", while French's empty Exclude= gives an empty
    // string.
    QCOMPARE(en->GetExclude(), QStringLiteral("{}<>"));
    QCOMPARE(fr->GetExclude(), QString());
    QCOMPARE(fr->GetFlagIndex(), -1);
    QCOMPARE(en->Count(), 2);
    // Index 2 is past NoVoices=2, so the result is null.
    QVERIFY(en->GetVoice(2) == nullptr);
    TLQNPVoice *anna = en->GetVoice(0);
    QVERIFY(!anna->Loaded);
    // ...and not again afterwards.
    folder.write("lqplusLanguage.ini", QByteArray(kIni).replace("Anna", "Berta").replace("FlagIndex=3", "FlagIndex=9"));
    // The voice's keys are read here from the rewritten file. After that, neither the voice nor
    // the language reads the file again, as the next two checks show.
    QCOMPARE(anna->GetScreenName(), QStringLiteral("Berta"));
    folder.write("lqplusLanguage.ini", kIni);
    QCOMPARE(anna->GetScreenName(), QStringLiteral("Berta"));
    QCOMPARE(en->GetFlagIndex(), 4);
}

void TestCatalogue::clickPhrases()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    TLQNPLanguage *en = GetLanguages()->Objects[0];
    // A missing .mc file is not remembered as empty, so writing it afterwards is enough.
    QCOMPARE(en->GetClickMessage(0), QString()); // no file yet: tried again next time
    // CRLF, a lone CR and LF each end a line, and the byte \xE9 is decoded as an 8-bit character,
    // giving "été".
    folder.write("English.mc", "Hello!\r\nIt's me.\rSay \xE9t\xE9\n");
    const QStringList expected{"Hello!", "It's me.", "Say été", "Hello!", "It's me."};
    for (int k = 0; k < expected.size(); ++k)
        QCOMPARE(en->GetClickMessage(k), expected[k]);
    // Names differing only in letter case are found (folders copied from other systems).
    TLQNPLanguage *fr = GetLanguages()->Objects[1];
    folder.write("FRENCH.MC", "Bonjour\n");
    // One line, so index 7 wraps to 0; the upper-case file name is found for the language French.
    QCOMPARE(fr->GetClickMessage(7), QStringLiteral("Bonjour"));
}

void TestCatalogue::dictionaryFile()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    QByteArray damaged = dictBytes({"one", "two", "three", "four"});
    // Losing the last three bytes leaves the fourth entry incomplete; the loader keeps the three
    // complete entries and throws nothing here.
    damaged.chop(3); // inside the fourth entry
    folder.write("English.lqdt", damaged);
    TLQNPLanguage *en = GetLanguages()->Objects[0];
    TLQDictionary *d = en->GetDictionary();
    QCOMPARE(d->Count(), 3);
    QCOMPARE(d->GetWord(2), QStringLiteral("three"));
    // The dictionary is loaded once and returned on later calls.
    QCOMPARE(en->GetDictionary(), d);

    TLQNPLanguage *de = GetLanguages()->Objects[2];
    QCOMPARE(de->GetDictionary()->Count(), 0); // missing file
    de->GetDictionary()->SetEntry("Zug", "tsook", true);
    QVERIFY(de->SaveDictionary());
    QVERIFY(!de->GetDictionary()->Modified);
    // The saved file is the empty dictionary's first 16 bytes followed by the bytes of the one
    // entry, and Modified is cleared only after the save succeeds.
    QCOMPARE(folder.read("German.lqdt"), dictBytes({}).left(16) + QByteArray("\x02\x01\x06\x03Zug\x06\x05tsook\x09"));
}

void TestCatalogue::dictionarySaveFailureKeepsOldFile()
{
    LanguageFolder folder;
    const QByteArray old = writeCatalogueWithEnglish(folder);
    TLQNPLanguage *en = GetLanguages()->Objects[0];
    en->GetDictionary()->SetEntry("two", "2", false);
    // The 500-character word makes the new file larger than the 200-byte limit below.
    en->GetDictionary()->SetEntry(QString(500, u'x'), "long", false);
    // A file-size limit below the new file's size makes the write fail.
    bool saved = false;
    {
        // The limit lasts only for this save and is lifted at the closing brace, before the
        // checks.
        const FileSizeLimit limit(200);
        saved = en->SaveDictionary();
    }
    QVERIFY(!saved);
    // A failed save leaves the dictionary marked as changed and the old file byte for byte as it
    // was.
    QVERIFY(en->GetDictionary()->Modified);
    QCOMPARE(folder.read("English.lqdt"), old);
}

void TestCatalogue::unsafeNamesNameNoFile()
{
    LanguageFolder folder;
    // Names containing ".." or "/" are still listed as languages, but no file name is made from
    // them.
    folder.write("lqplusLanguage.ini", "[../evil]\nNoVoices=0\n[a/b]\n[ok]\n");
    QCOMPARE(names(), (QStringList{"../evil", "a/b", "ok"}));
    for (TLQNPLanguage *lang : GetLanguages()->Objects) {
        lang->GetDictionary()->SetEntry("w", "p", false);
        const bool safe = lang->Name == QLatin1String("ok");
        QCOMPARE(lang->SaveDictionary(), safe);
        // LanguageFile returns an empty path for an unsafe name, and SaveDictionary then returns
        // false without writing.
        QCOMPARE(lang->LanguageFile(".lqdt").isEmpty(), !safe);
    }
    QVERIFY(!QFile::exists(folder.file("../evil.lqdt")));
    QVERIFY(QFile::exists(folder.file("ok.lqdt")));
}

void TestCatalogue::multipleLanguagesInstalled_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<bool>("multiple");
    // Both GUIDs are English voices, so this counts as one language. The next row has an English
    // voice and a German one, so it counts as two.
    QTest::newRow("one language, two voices")
        << QStringList{"{11111111-0000-0000-0000-000000000001}", "{11111111-0000-0000-0000-000000000002}"}
        << false;
    QTest::newRow("two languages, one voice each")
        << QStringList{"{11111111-0000-0000-0000-000000000002}", "{33333333-0000-0000-0000-000000000001}"}
        << true;
    QTest::newRow("none") << QStringList{} << false;
}

void TestCatalogue::multipleLanguagesInstalled()
{
    QFETCH(QStringList, installed);
    QFETCH(bool, multiple);
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    FakeServices services;
    for (const QString &g : installed)
        services.engine.add(g);
    QCOMPARE(MultipleLanguagesInstalled(), multiple);
    // Later installs change nothing in the same run.
    services.engine.add("{22222222-0000-0000-0000-000000000001}");
    services.engine.add("{33333333-0000-0000-0000-000000000001}");
    // New modes and a later tick do not change the answer, so it is worked out once per run.
    services.tick += 60000;
    QCOMPARE(MultipleLanguagesInstalled(), multiple);
}

void TestCatalogue::saveLanguagesWritesFromFirstChangedLanguage()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    TLQNPLanguageList *list = GetLanguages();
    for (TLQNPLanguage *lang : list->Objects) {
        // Exclude is changed on every language, but only French's voice changes. The checks show
        // that English, before French, is not written, while French and German are, and that
        // German's unchanged voice adds no CurrentSpeed1.
        lang->GetVoice(0)->LoadKeys();
        lang->SetExclude("#");
    }
    TLQNPVoice *changed = list->Objects[1]->GetVoice(0);
    changed->SetSpeed(222);
    SaveLanguages(); // releases the list, not the languages
    TLqIniFile ini(folder.file("lqplusLanguage.ini"));
    QCOMPARE(ini.ReadString("English", "Exclude", "none"), QStringLiteral("none"));
    QCOMPARE(ini.ReadString("French", "Exclude", "none"), QStringLiteral("#"));
    QCOMPARE(ini.ReadInteger("French", "CurrentSpeed1", 0), 222);
    QCOMPARE(ini.ReadString("German", "Exclude", "none"), QStringLiteral("#"));
    QCOMPARE(ini.ReadInteger("German", "NoVoices", 0), 1);
    QVERIFY(!ini.ValueExists("German", "CurrentSpeed1")); // unchanged voice
    QVERIFY(!changed->Modified);

    // A file that cannot be written: raised, and the voice is still marked changed.
    LQNPLangResetForTests();
    folder.write("lqplusLanguage.ini", kIni);
    TLQNPVoice *pending = GetLanguages()->Objects[0]->GetVoice(0);
    pending->SetSpeed(300);
    QFile::remove(folder.file("lqplusLanguage.ini"));
    // A folder in the place of the ini file makes the save throw EIniFileError; the voice stays
    // marked as changed.
    QDir().mkdir(folder.file("lqplusLanguage.ini"));
    QVERIFY_THROWS_EXCEPTION(EIniFileError, SaveLanguages());
    QVERIFY(pending->Modified);
    // The folder is removed so the next reset can write the file again.
    QDir().rmdir(folder.file("lqplusLanguage.ini"));

    // Nothing changed: the file is not touched at all.
    LQNPLangResetForTests();
    folder.write("lqplusLanguage.ini", kIni);
    GetLanguages()->Objects[0]->GetVoice(0)->LoadKeys();
    // The keys are loaded but nothing is changed, and the file must match kIni byte for byte
    // afterwards.
    SaveLanguages();
    QCOMPARE(folder.read("lqplusLanguage.ini"), kIni);
}

void TestCatalogue::saveWritesThrough()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    TLQNPLanguage *en = GetLanguages()->Objects[0];
    en->SetExclude("<>");
    TLQNPVoice *v = en->GetVoice(1);
    v->SetScreenName("Bob");
    // Save writes this language's section: the changed Exclude, the second voice's new name, the
    // first voice's old name, and the sections in their order, Current included.
    en->Save();
    TLqIniFile ini(folder.file("lqplusLanguage.ini"));
    QCOMPARE(ini.ReadString("English", "Exclude", ""), QStringLiteral("<>"));
    QCOMPARE(ini.ReadString("English", "ScreenName2", ""), QStringLiteral("Bob"));
    QCOMPARE(ini.ReadString("English", "ScreenName1", ""), QStringLiteral("Anna"));
    QCOMPARE(ini.ReadSections(), (QStringList{"Current", "English", "French", "German"}));
    // A language section written for a never-read language keeps its voices.
    TLQNPLanguage *de = GetLanguages()->Objects[2];
    // German was never read, and saving it still keeps its NoVoices=1.
    de->Save();
    QCOMPARE(TLqIniFile(folder.file("lqplusLanguage.ini")).ReadInteger("German", "NoVoices", 0), 1);
}

// At exit the languages go while their folder is still known: a dictionary changed and not
// saved is written into the language folder, not into a folder made up after the paths were
// cleared.
void TestCatalogue::finalizeWritesDictionariesIntoTheLanguageFolder()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    TLQNPLanguage *de = GetLanguages()->Objects[2];
    de->GetDictionary()->SetEntry("Zug", "tsook", true);
    QVERIFY(de->GetDictionary()->Modified);
    // LQNPLangFinalize saves the changed German dictionary as German.lqdt in this folder, with the
    // same bytes SaveDictionary writes.
    LQNPLangFinalize();
    QCOMPARE(folder.read("German.lqdt"), dictBytes({}).left(16) + QByteArray("\x02\x01\x06\x03Zug\x06\x05tsook\x09"));
}

// A changed dictionary that cannot be written at exit is named in the failure, after the rest is
// done; the old file stays whole and the languages are released all the same.
void TestCatalogue::finalizeSaysWhatItCannotWrite()
{
    LanguageFolder folder;
    const QByteArray old = writeCatalogueWithEnglish(folder);
    TLQNPLanguage *en = GetLanguages()->Objects[0];
    en->GetDictionary()->SetEntry(QString(500, u'x'), "long", false);
    QString failure;
    {
        const FileSizeLimit limit(200);
        try {
            // Finalize throws ELQNPError after the rest of its work, and the message names the
            // file it could not write.
            LQNPLangFinalize();
        } catch (const ELQNPError &e) {
            failure = e.Message;
        }
    }
    QVERIFY2(failure.contains(folder.file("English.lqdt")), qPrintable(failure));
    QCOMPARE(folder.read("English.lqdt"), old);
    // After the throw EngineModesBuilt() reports false, and the old English.lqdt is unchanged.
    QVERIFY(!EngineModesBuilt());
}

// Runs the slots with a QCoreApplication and no GUI; each *_data slot supplies the rows of the
// test of the same name.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
