// The voice-language catalogue: paths, the language list, languages, click phrases and the
// language's dictionary file.
#include "language/LQNPLang.h"
#include "text/LqIniFile.h"
#include "text/RegularFile.h"
#include "text/TextCodec8.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Set by LQNPLangInitialize, called lazily by LanguageDir and LanguageIni; cleared by
// LQNPLangFinalize.
QString g_languageDir;
QString g_languageIni;
bool g_pathsSet = false;

// Cached by GetLanguages; SaveLanguages takes it away, so the next GetLanguages rereads the ini.
std::unique_ptr<TLQNPLanguageList> g_languageList;
// Every language ever made; they outlive the list, as the program's voices point into them,
// until LQNPLangFinalize.
std::vector<std::unique_ptr<TLQNPLanguage>> g_allLanguages;

// Cache for MultipleLanguagesInstalled; GetLanguages resets it whenever it rebuilds the list.
bool g_multipleKnown = false;
bool g_multipleResult = false;

// Keys within each language's section; kCurrent is also the name a lone default language gets.
const QString kNoVoices = QStringLiteral("NoVoices");
const QString kExclude = QStringLiteral("Exclude");
const QString kFlagIndex = QStringLiteral("FlagIndex");
const QString kCurrent = QStringLiteral("Current");

// The most bytes read from a click-phrase file: 4 MiB.
constexpr qint64 kMaxPhraseFileSize = 4 * 1024 * 1024;

} // namespace

void LQNPLangInitialize(const QString &programDir)
{
    // An empty programDir means the application folder; the slash is added so that "/opt/x" gives
    // "/opt/x/Language/lqplusLanguage.ini".
    QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    g_languageDir = dir + QStringLiteral("Language/");
    g_languageIni = g_languageDir + QStringLiteral("lqplusLanguage.ini");
    g_pathsSet = true;
}

const QString &LanguageDir()
{
    // The first call to either getter sets the default paths.
    if (!g_pathsSet)
        LQNPLangInitialize();
    return g_languageDir;
}

const QString &LanguageIni()
{
    if (!g_pathsSet)
        LQNPLangInitialize();
    return g_languageIni;
}

void LQNPLangFinalize()
{
    // Failures are gathered so that every save is tried, and all of them are reported in one
    // error.
    QStringList failures;
    {
        // Rest's destructor runs on leaving the block, after the saves below, and also if
        // something in the block throws.
        struct Rest {
            ~Rest()
            {
                // The languages go while their folder is still known.
                g_allLanguages.clear();
                FreeEngineModes();
                g_languageDir.clear();
                g_languageIni.clear();
                g_pathsSet = false;
            }
        } rest;
        try {
            // A failure here is recorded, and the dictionaries are still saved.
            SaveLanguages();
        } catch (const std::exception &e) {
            failures << QString::fromUtf8(e.what());
        }
        // The changed dictionaries are written here, where a failure can still be said; a
        // language released with its dictionary unsaved would lose it without a word.
        for (const auto &lang : g_allLanguages) {
            if (!lang || !lang->Dictionary || !lang->Dictionary->Modified)
                continue;
            if (!lang->SaveDictionary()) {
                failures << QStringLiteral("Cannot write %1: the pronunciations changed in this run are lost.")
                                .arg(lang->LanguageFile(QStringLiteral(".lqdt")));
                // Clearing the flag keeps the language's destructor from calling SaveDictionary
                // again.
                lang->Dictionary->Modified = false; // not tried again as the language goes
            }
        }
    }
    // Thrown only after Rest has released everything; the messages are joined by newlines.
    if (!failures.isEmpty())
        throw ELQNPError(failures.join(u'\n'));
}

// A name-based file in the language folder. A file that differs only in letter case is found
// too, as language folders are often copied from systems that ignore case.
QString LanguageFolderFile(const QString &fileName)
{
    // The exact name wins. Otherwise the first case-insensitive match among the files is used.
    // Otherwise the exact path is returned, though it does not exist, so opening it fails.
    const QString exact = LanguageDir() + fileName;
    if (QFile::exists(exact))
        return exact;
    const QDir dir(LanguageDir());
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return LanguageDir() + e;
    return exact;
}

TLQNPLanguageList *GetLanguages()
{
    if (g_languageList)
        return g_languageList.get();
    // A rebuilt list can differ, so the cached answer is dropped.
    g_multipleKnown = false;
    auto list = std::make_unique<TLQNPLanguageList>();
    {
        // The ini object is scoped so that it is released before the languages are made.
        const TLqIniFile ini(LanguageIni());
        list->Strings = ini.ReadSections();
    }
    // A "Current" section is dropped only when it comes first. With no sections at all, one
    // language named "Current" is made.
    if (!list->Strings.isEmpty() && list->Strings.first() == kCurrent)
        list->Strings.removeFirst();
    if (list->Strings.isEmpty())
        list->Strings.append(kCurrent);
    // g_allLanguages owns each language; the list only points at them.
    for (const QString &name : std::as_const(list->Strings)) {
        auto lang = std::make_unique<TLQNPLanguage>();
        lang->Name = name;
        list->Objects.push_back(lang.get());
        g_allLanguages.push_back(std::move(lang));
    }
    g_languageList = std::move(list);
    return g_languageList.get();
}

bool MultipleLanguagesInstalled()
{
    if (g_multipleKnown)
        return g_multipleResult;
    // Loads languages until two have an installed voice: for A with none, B with one and C with
    // one, the loop stops after C and the answer is true.
    TLQNPLanguageList *list = GetLanguages();
    int withVoice = 0;
    for (TLQNPLanguage *lang : list->Objects) {
        lang->Load();
        for (int i = 0; i < lang->Count(); ++i) {
            if (lang->GetVoice(i)->IsInstalled()) {
                ++withVoice;
                break;
            }
        }
        if (withVoice >= 2)
            break;
    }
    g_multipleResult = withVoice >= 2;
    g_multipleKnown = true;
    return g_multipleResult;
}

void SaveLanguages()
{
    if (!g_languageList)
        return;
    // The list is taken out here, so it is gone afterwards even if writing fails; its languages
    // stay alive in g_allLanguages.
    std::unique_ptr<TLQNPLanguageList> list = std::move(g_languageList);
    std::unique_ptr<TLqIniFile> ini;
    std::vector<TLQNPVoice *> changed; // marked changed again when the file cannot be written
    for (TLQNPLanguage *lang : list->Objects) {
        // Languages never loaded have nothing changed and are skipped.
        if (!lang->Loaded)
            continue;
        // The ini is opened at the first loaded language with a modified voice. Loaded languages
        // before it are skipped; every loaded one after it is saved, changed or not.
        if (!ini) {
            bool any = false;
            for (int i = 0; i < lang->Count() && !any; ++i)
                any = lang->GetVoice(i)->Modified;
            if (!any)
                continue;
            ini = std::make_unique<TLqIniFile>(LanguageIni());
        }
        for (int i = 0; i < lang->Count(); ++i)
            if (lang->GetVoice(i)->Loaded && lang->GetVoice(i)->Modified)
                changed.push_back(lang->GetVoice(i));
        // With an ini passed in, Save only fills it; the file is written once, at UpdateFile
        // below.
        lang->Save(ini.get());
    }
    if (!ini)
        return;
    try {
        ini->UpdateFile();
    } catch (...) {
        // The voices gathered above are marked modified again so that a later save retries them,
        // and the error is rethrown.
        for (TLQNPVoice *v : changed)
            v->Modified = true;
        throw;
    }
}

void LQNPLangResetForTests()
{
    // Drops the list, the languages and the cached answer; the paths are kept.
    g_languageList.reset();
    g_allLanguages.clear();
    g_multipleKnown = false;
    g_multipleResult = false;
    FreeEngineModes();
}

// ---------------------------------------------------------------------------------------------

TLQNPLanguage::TLQNPLanguage() = default;

TLQNPLanguage::~TLQNPLanguage()
{
    // A modified dictionary is saved here as a last resort, and the result is dropped;
    // LQNPLangFinalize saves first so that failures can be reported.
    ClickMessages.clear();
    if (Dictionary && Dictionary->Modified)
        SaveDictionary();
}

void TLQNPLanguage::Load(TLqIniFile *ini)
{
    // Reads only once; later changes to the ini are not reread.
    if (Loaded)
        return;
    std::unique_ptr<TLqIniFile> own;
    if (!ini) {
        own = std::make_unique<TLqIniFile>(LanguageIni());
        ini = own.get();
    }
    // Defaults when a key is absent: Exclude "{}<>" and FlagIndex -1.
    Exclude = ini->ReadString(Name, kExclude, QStringLiteral("{}<>"));
    FlagIndex = ini->ReadInteger(Name, kFlagIndex, -1);
    ClickMessages.clear();
    // NoVoices is clamped to 0..MaxVoices: -3 gives 0, MaxVoices + 5 gives MaxVoices.
    const int n = std::clamp(ini->ReadInteger(Name, kNoVoices, 0), 0, MaxVoices);
    m_voices.clear();
    for (int i = 0; i < n; ++i)
        m_voices.push_back(std::make_unique<TLQNPVoice>(this, i));
    Loaded = true;
}

void TLQNPLanguage::Save(TLqIniFile *ini)
{
    std::unique_ptr<TLqIniFile> own;
    if (!ini) {
        own = std::make_unique<TLqIniFile>(LanguageIni());
        ini = own.get();
    }
    Load(ini); // a language never read would otherwise write NoVoices=0
    ini->WriteString(Name, kExclude, Exclude);
    // The count written is the number of voice objects, whether or not each voice was written.
    ini->WriteInteger(Name, kNoVoices, static_cast<int>(m_voices.size()));
    std::vector<TLQNPVoice *> written;
    for (auto &v : m_voices) {
        // Only voices both loaded and modified are written.
        if (v->Loaded && v->Modified) {
            v->Save(ini);
            written.push_back(v.get());
        }
    }
    // The file is written here only when this call opened the ini itself; otherwise the caller
    // writes it.
    if (own) {
        try {
            own->UpdateFile();
        } catch (...) {
            for (TLQNPVoice *v : written)
                v->Modified = true;
            throw;
        }
    }
}

TLQNPVoice *TLQNPLanguage::GetVoice(int index)
{
    ensureLoaded();
    // Out of range gives nullptr; callers looping below Count never get one.
    if (index < 0 || index >= static_cast<int>(m_voices.size()))
        return nullptr;
    return m_voices[index].get();
}

int TLQNPLanguage::Count()
{
    ensureLoaded();
    return static_cast<int>(m_voices.size());
}

QString TLQNPLanguage::GetExclude()
{
    ensureLoaded();
    return Exclude;
}

void TLQNPLanguage::SetExclude(const QString &exclude)
{
    ensureLoaded(); // a later first read would overwrite the new value
    Exclude = exclude;
}

int TLQNPLanguage::GetFlagIndex()
{
    ensureLoaded();
    return FlagIndex;
}

QString TLQNPLanguage::LanguageFile(const QString &extension) const
{
    // An empty name, or one with a slash, backslash, NUL or "..", gives no path, so no file
    // outside the language folder is named.
    if (Name.isEmpty() || Name.contains(u'/') || Name.contains(u'\\') || Name.contains(u'\0')
        || Name.contains(QStringLiteral("..")))
        return QString();
    return LanguageFolderFile(Name + extension);
}

QString TLQNPLanguage::GetClickMessage(int index)
{
    ensureLoaded();
    // Read on the first call; a missing or empty file leaves the list empty, so it is tried again
    // on each call.
    if (ClickMessages.isEmpty()) {
        const QString path = LanguageFile(QStringLiteral(".mc"));
        QFile f(path);
        if (!path.isEmpty() && LqText::OpenRegularFile(f))
            ClickMessages = LqText::SplitLines(LqText::Decode8Bit(f.read(kMaxPhraseFileSize)));
    }
    const int n = static_cast<int>(ClickMessages.size());
    if (n == 0)
        return QString();
    // Wraps any index, negatives included: with n 3, index -1 gives ((-1 % 3) + 3) % 3 = 2, and
    // index 7 gives 1.
    return ClickMessages[((index % n) + n) % n];
}

TLQDictionary *TLQNPLanguage::GetDictionary()
{
    if (!Dictionary)
        loadDictionary();
    return Dictionary.get();
}

void TLQNPLanguage::loadDictionary()
{
    // The dictionary is made before the file is opened, so a missing file gives an empty
    // dictionary that GetDictionary does not try to load again.
    Dictionary = std::make_unique<TLQDictionary>();
    const QString path = LanguageFile(QStringLiteral(".lqdt"));
    QFile f(path);
    if (path.isEmpty() || !LqText::OpenRegularFile(f))
        return;
    try {
        // A damaged file throws partway; the entries read before that are kept.
        Dictionary->LoadFromStream(f);
    } catch (const ELQDictException &) {
        // A damaged file keeps the entries read in full.
    }
}

bool TLQNPLanguage::SaveDictionary()
{
    // A dictionary never loaded has nothing to save.
    if (!Dictionary)
        return false;
    const QString path = LanguageFile(QStringLiteral(".lqdt"));
    if (path.isEmpty())
        return false;
    // Unbuffered: a short write (disk full, size limit) shows in the write's result; through
    // the buffer it would be lost and the cut file committed.
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok) {
        try {
            Dictionary->SaveToStream(f);
            // QSaveFile replaces the target only on commit; cancelWriting leaves the old file
            // untouched.
            ok = f.commit();
        } catch (const ELQDictException &) {
            f.cancelWriting();
            ok = false;
        }
    }
    // The flag is cleared only when the file was really written.
    Dictionary->Modified = !ok;
    return ok;
}
