#pragma once
// Voice languages, their voices and pronunciation dictionaries.
//
// TLQDictionary: the pronunciation dictionary of one voice language and its ".lqdt" file format.
// The catalogue: the language folder "Language/" beside the program holds "lqplusLanguage.ini",
// one section per voice language (TLQNPLanguage) with its voices (TLQNPVoice), and per language
// a dictionary "<name>.lqdt", click phrases "<name>.mc" and the voices' face pictures. Everything
// is read lazily: the list on first use, a language's section on first access, a voice's keys on
// first access to the voice. Languages live until the process ends.

#include <QIODevice>
#include <QImage>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class TLqIniFile;
class ITTSEnum;
class TLQNPLanguage;

// A ".lqdt" stream that cannot be read.
class ELQDictException : public std::runtime_error {
public:
    explicit ELQDictException(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// Parallel lists of words, pronunciations and match-case flags. Entry order is insertion order;
// entry i is highlighted in the editor with the keyword context 0x4000 + i.
class TLQDictionary {
public:
    int Count() const { return static_cast<int>(m_words.size() - m_removedCount); }
    // Accessors give an empty word / pronunciation and False for an index out of range.
    QString GetWord(int index) const;
    QString GetPronunciation(int index) const;
    bool GetMatchCase(int index) const;

    // Adds, changes or removes the entry of a word (exact, case-sensitive match): an empty word
    // changes nothing; an empty pronunciation removes the word's entry; otherwise the entry is
    // appended when new and its pronunciation and flag stored. Modified is set on a real change.
    void SetEntry(const QString &word, const QString &pronunciation, bool matchCase);
    // Removes all entries; Modified is left as it was.
    void Clear();
    // Copies the entries of another dictionary and sets Modified.
    void Assign(const TLQDictionary &source);

    // Replaces the entries by those of a ".lqdt" stream. On a damaged stream the entries read in
    // full before the damage stay, Modified is left as it was and ELQDictException is raised
    // ("Invalid Pronunciation stream"). Data after the last entry is not read.
    void LoadFromStream(QIODevice &stream);
    // Writes all entries as a ".lqdt" stream and clears Modified (when there is an entry).
    // Raises ELQDictException when the stream does not take the bytes.
    void SaveToStream(QIODevice &stream);

    // Set by a change through Assign or SetEntry, cleared by a successful load and by saving.
    bool Modified = false;

    // The 16 header bytes of a ".lqdt" file.
    static const char FileHeader[16];

private:
    // Words are found through an index of their first places, so that entering a dictionary of
    // many entries one by one takes time in proportion to their number. A removal only marks its
    // place; the places close up when an entry is next asked for by its index.
    void ensureIndex();
    void closeUp() const;
    void invalidate();

    mutable std::vector<QString> m_words;
    mutable std::vector<QString> m_pronunciations;
    mutable std::vector<bool> m_matchCase;
    mutable std::vector<bool> m_removed; // empty while nothing is marked
    mutable size_t m_removedCount = 0;
    mutable QHash<QString, size_t> m_index; // word -> its first place not removed
    mutable bool m_indexValid = true;
    mutable bool m_duplicates = false; // a loaded file may hold a word more than once
};

// A failure of the catalogue reported to the caller: the engine's modes cannot be enumerated,
// a chosen face picture cannot be copied or loaded.
class ELQNPError : public std::runtime_error {
public:
    explicit ELQNPError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// A picture dialog: the file chosen, starting in InitialDir; empty when the user cancels.
using TPictureChooser = std::function<QString(const QString &InitialDir)>;

// One voice of a voice language: an engine mode named by its GUID, the name and face shown to the
// user, the speed range with its default and current value, and the pitch. Its keys in the
// language file carry the suffix N = index + 1. Getters and setters read the keys on first use.
class TLQNPVoice {
public:
    TLQNPVoice(TLQNPLanguage *language, int index);
    ~TLQNPVoice();

    TLQNPLanguage *Language() const { return m_language; }
    int Index() const { return m_index; }

    QString GetScreenName();
    void SetScreenName(const QString &name);
    QString GetScreenImage();
    void SetScreenImage(const QString &fileName);
    // The face picture, loaded from the language folder on first call; empty when the file is
    // missing or cannot be decoded. The same picture is returned until SetScreenImage drops it.
    const QImage &GetPicture();
    // Lets the user choose a new face picture with Choose (the caller's picture dialog, given the
    // folder to start in); a file from another folder is copied into the language folder (an
    // existing file of that name there is kept and used). True when one was chosen. Raises
    // ELQNPError when the file cannot be copied or loaded.
    bool BrowsePicture(const TPictureChooser &Choose = {});

    int GetSpeed();
    int GetDefSpeed();
    int GetMinSpeed();
    int GetMaxSpeed();
    void SetSpeed(int speed);
    int GetSpeedPosition();
    void SetSpeedPosition(int position);
    int GetPitch();

    // The engine mode's GUID, parsed from the ModeIdN text on first call.
    QUuid GetModeID();
    // Whether the voice's engine mode is installed (the engine's mode list, rebuilt at most every
    // 30 s for a voice not found). Raises ELQNPError when the modes cannot be enumerated.
    bool IsInstalled();
    bool IsATTVoice();

    // Writes CurrentSpeedN, CurrentPitchN, ScreenNameN, ScreenImageN when the voice was read and
    // has changed. With no file given it opens the language file and writes it back (raising
    // EIniFileError when that fails; the voice then stays marked changed).
    void Save(TLqIniFile *ini = nullptr);
    // Reads the voice's keys now (once).
    void LoadKeys(TLqIniFile *ini = nullptr);

    // Speed scale of the speed slider (positions -10..10): -10 is MinSpeed, 0 DefSpeed, 10
    // MaxSpeed, linear in between on each side; halves round to the even neighbour.
    static int SpeedFromPosition(int position, int minSpeed, int defSpeed, int maxSpeed);
    static int PositionFromSpeed(int speed, int minSpeed, int defSpeed, int maxSpeed);
    // GUID of a mode identifier text: 32 upper-case hexadecimal digits, other characters passed
    // over (so "{D67C0280-C743-11CD-80E5-00AA003E4B50}" and its bare digits give the same GUID).
    static QUuid ParseModeId(const QString &text);

    QString ScreenName;
    std::unique_ptr<QImage> Picture;
    QString ScreenImage;
    int MinSpeed = 0, MaxSpeed = 0;
    int MinPitch = 0, MaxPitch = 0;
    int CurrentSpeed = 0, CurrentPitch = 0;
    int DefSpeed = 0, DefPitch = 0;
    QString ModeIdText;
    QUuid ModeGuid;
    bool ModeGuidParsed = false;
    bool Loaded = false;
    bool Modified = false;
    bool Installed = false;
    bool IsATT = false;
    bool InstallChecked = false;

private:
    void ensureLoaded()
    {
        if (!Loaded)
            LoadKeys();
    }
    TLQNPLanguage *m_language;
    int m_index;
};

// One voice language: a section of the language file, its voices, exclude characters, flag
// index, click phrases and pronunciation dictionary. Getters and setters load the section first.
class TLQNPLanguage {
public:
    TLQNPLanguage();
    // Writes the dictionary when it is modified.
    ~TLQNPLanguage();
    TLQNPLanguage(const TLQNPLanguage &) = delete;
    TLQNPLanguage &operator=(const TLQNPLanguage &) = delete;

    // Reads the section once; with no file given, reads the language file itself.
    void Load(TLqIniFile *ini = nullptr);
    // Writes Exclude, NoVoices and every changed voice. With no file given it opens the language
    // file and writes it back; raises EIniFileError when that fails.
    void Save(TLqIniFile *ini = nullptr);

    TLQNPVoice *GetVoice(int index); // nullptr outside 0..Count()-1
    int Count();                     // number of voices
    QString GetExclude();
    void SetExclude(const QString &exclude);
    int GetFlagIndex();
    // Click phrase k (line k mod the line count of "<name>.mc"); empty when there is none.
    QString GetClickMessage(int index);
    // The dictionary, read from "<name>.lqdt" on first call (a missing or damaged file gives the
    // entries read in full, none for a missing file).
    TLQDictionary *GetDictionary();
    // Writes the dictionary to "<name>.lqdt" atomically. On failure the old file stays whole, the
    // dictionary stays marked modified and the result is false.
    bool SaveDictionary();

    // The file of this language with the given extension in the language folder; empty when the
    // name cannot name a file there (a path separator or "..").
    QString LanguageFile(const QString &extension) const;

    QString Name;
    bool Loaded = false;
    QString Exclude;
    int FlagIndex = -1;
    QStringList ClickMessages;
    std::unique_ptr<TLQDictionary> Dictionary;

    // A language section never makes more voices than this, whatever its NoVoices says.
    static constexpr int MaxVoices = 256;

private:
    void ensureLoaded()
    {
        if (!Loaded)
            Load();
    }
    void loadDictionary();
    std::vector<std::unique_ptr<TLQNPVoice>> m_voices;
};

// The languages in file order: Strings[i] is the name, Objects[i] the language (the list does
// not own them; they live until the process ends).
struct TLQNPLanguageList {
    QStringList Strings;
    std::vector<TLQNPLanguage *> Objects;
    int Count() const { return static_cast<int>(Objects.size()); }
};

// The language folder (with a trailing separator) and the language file. Fixed by
// LQNPLangInitialize, or on first use from the program's folder.
const QString &LanguageDir();
const QString &LanguageIni();
// Fixes the paths for the program folder given (default: the application's folder).
void LQNPLangInitialize(const QString &programDir = QString());
// At exit: saves the changed voices (SaveLanguages) and the changed dictionaries (into the
// language folder), releases the languages and the engine mode list, and clears the paths.
// Raises ELQNPError naming every file that could not be written, after the rest is done.
void LQNPLangFinalize();

// The language list, built on first call.
TLQNPLanguageList *GetLanguages();
// True when at least two languages have an installed voice; computed once.
bool MultipleLanguagesInstalled();
// Writes the changed voices of the loaded languages and releases the list.
void SaveLanguages();

// The engine's modes as the installed-voice check sees them.
extern std::vector<QUuid> EngineModes;
extern std::vector<bool> EngineModeIsATT;
extern quint32 EngineModesTick;
// Builds the mode list from the engine enumerator (raises ELQNPError "Speech engine error: can't
// enumerate" when the enumeration cannot start; the list keeps what was read).
void EnumerateEngineModes();
void FreeEngineModes();
bool EngineModesBuilt();

// Services the catalogue uses, replaceable (tests, other engines). A null function restores the
// default: the espeak-ng enumerator, the system's monotonic millisecond clock, the chooser that
// BrowsePicture is given.
void SetTTSEnumFactory(std::function<std::unique_ptr<ITTSEnum>()> factory);
void SetTickCountSource(std::function<quint32()> source);
// Takes the place of every picture dialog (tests).
void SetPictureChooser(std::function<QString(const QString &initialDir)> chooser);

// Decodes a picture file: JPEG through libjpeg, other formats through Qt's readers. Empty on
// failure.
QImage LoadPictureFile(const QString &path);

// Destroys the language list and its languages (a modified dictionary is written by its
// language) and forgets the cached results and the mode list: for tests that build several
// catalogues in one process.
void LQNPLangResetForTests();
