// Voices: keys, speed scale, face pictures and the installed-voice check.
#include "language/LQNPLang.h"
#include "text/LqIniFile.h"
#include "speech/TTSModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cmath>

// Reads and writes a voice's keys in the language file and converts between speed and slider
// position. It also lets the user pick and copy a face picture and checks whether the voice's
// engine mode is installed. Every getter and setter first loads the voice's keys once. The
// installed check shares a process-wide list of engine modes with a timestamp; while a mode is
// missing, the list is rebuilt at most once per 30 s. The enumerator factory, the tick source and
// the picture chooser are global hooks that replace the defaults.
QString LanguageFolderFile(const QString &fileName); // LQNPLang.cpp

std::vector<QUuid> EngineModes;
std::vector<bool> EngineModeIsATT;
quint32 EngineModesTick = 0;

namespace {

bool g_modesBuilt = false;
std::function<std::unique_ptr<ITTSEnum>()> g_enumFactory;
std::function<quint32()> g_tickSource;
std::function<QString(const QString &)> g_pictureChooser;
QString g_lastPictureDir;

// The minimum age of the mode list before a voice that is not found triggers a new enumeration.
constexpr quint32 kRecheckMs = 30000;

quint32 tickCount()
{
    if (g_tickSource)
        return g_tickSource();
    using namespace std::chrono;
    // The 32-bit value wraps around. Callers compare differences of ticks as quint32, which stay
    // correct across the wrap.
    return static_cast<quint32>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::unique_ptr<ITTSEnum> createEnum()
{
    if (g_enumFactory)
        return g_enumFactory();
    return CreateTTSEnum();
}

QString key(const char *name, int n)
{
    // key("DefSpeed", 1) gives "DefSpeed1", because keys are numbered from 1.
    return QLatin1String(name) + QString::number(n);
}

int roundHalfEven(double v)
{
    // In the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4. Results outside int are
    // clamped, and NaN fails the first test and gives INT_MIN.
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0))
        return std::numeric_limits<int>::min();
    if (r > 2147483647.0)
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Engine modes

void SetTTSEnumFactory(std::function<std::unique_ptr<ITTSEnum>()> factory)
{
    g_enumFactory = std::move(factory);
}

void SetTickCountSource(std::function<quint32()> source)
{
    g_tickSource = std::move(source);
}

void SetPictureChooser(std::function<QString(const QString &)> chooser)
{
    g_pictureChooser = std::move(chooser);
}

bool EngineModesBuilt()
{
    return g_modesBuilt;
}

void EnumerateEngineModes()
{
    // The time and the built flag are set before anything can throw, so a failed enumeration still
    // counts as built and keeps the modes read so far.
    EngineModesTick = tickCount();
    EngineModes.clear();
    EngineModeIsATT.clear();
    g_modesBuilt = true;
    std::unique_ptr<ITTSEnum> e = createEnum();
    if (!e)
        throw ELQNPError(QStringLiteral("Speech engine error: no text-to-speech engine"));
    if (!e->Reset())
        throw ELQNPError(QStringLiteral("Speech engine error: can't enumerate"));
    TTSModeInfo info;
    while (e->Next(info)) {
        EngineModes.push_back(info.ModeID);
        EngineModeIsATT.push_back(info.MfgName == QLatin1String("AT&T Labs"));
        // Resets the record, so a field that Next does not fill is not carried over from the
        // previous mode.
        info = TTSModeInfo();
    }
}

void FreeEngineModes()
{
    EngineModes.clear();
    EngineModeIsATT.clear();
    g_modesBuilt = false;
}

// ---------------------------------------------------------------------------------------------
// Voice

TLQNPVoice::TLQNPVoice(TLQNPLanguage *language, int index) : m_language(language), m_index(index) {}

TLQNPVoice::~TLQNPVoice() = default;

void TLQNPVoice::LoadKeys(TLqIniFile *ini)
{
    if (Loaded)
        return;
    std::unique_ptr<TLqIniFile> own;
    if (!ini) {
        own = std::make_unique<TLqIniFile>(LanguageIni());
        ini = own.get();
    }
    const QString &s = m_language->Name;
    const int n = m_index + 1;
    DefSpeed = ini->ReadInteger(s, key("DefSpeed", n), 0);
    DefPitch = ini->ReadInteger(s, key("DefPitch", n), 0);
    CurrentSpeed = ini->ReadInteger(s, key("CurrentSpeed", n), 0);
    // A stored 0, or no key at all, means the default applies.
    if (CurrentSpeed == 0)
        CurrentSpeed = DefSpeed;
    CurrentPitch = ini->ReadInteger(s, key("CurrentPitch", n), 0);
    if (CurrentPitch == 0)
        CurrentPitch = DefPitch;
    MinSpeed = ini->ReadInteger(s, key("MinSpeed", n), 0);
    MaxSpeed = ini->ReadInteger(s, key("MaxSpeed", n), 0);
    MinPitch = ini->ReadInteger(s, key("MinPitch", n), 0);
    MaxPitch = ini->ReadInteger(s, key("MaxPitch", n), 0);
    ScreenName = ini->ReadString(s, key("ScreenName", n), QString());
    ModeIdText = ini->ReadString(s, key("ModeId", n), QString());
    ScreenImage = ini->ReadString(s, key("ScreenImage", n), QString());
    // Minimum, maximum and default values are only read here; Save writes back just the current
    // values, the name and the picture.
    Loaded = true;
    Modified = false;
}

void TLQNPVoice::Save(TLqIniFile *ini)
{
    if (!Loaded || !Modified)
        return;
    std::unique_ptr<TLqIniFile> own;
    if (!ini) {
        own = std::make_unique<TLqIniFile>(LanguageIni());
        ini = own.get();
    }
    const QString &s = m_language->Name;
    const int n = m_index + 1;
    ini->WriteInteger(s, key("CurrentSpeed", n), CurrentSpeed);
    ini->WriteInteger(s, key("CurrentPitch", n), CurrentPitch);
    ini->WriteString(s, key("ScreenName", n), ScreenName);
    ini->WriteString(s, key("ScreenImage", n), ScreenImage);
    if (own)
        own->UpdateFile(); // raises before Modified is cleared
    Modified = false;
}

QString TLQNPVoice::GetScreenName()
{
    ensureLoaded();
    return ScreenName;
}

void TLQNPVoice::SetScreenName(const QString &name)
{
    // Loading first keeps the later lazy load from overwriting the new name.
    ensureLoaded(); // a later first read would overwrite the new value
    if (name != ScreenName) {
        ScreenName = name;
        Modified = true;
    }
}

QString TLQNPVoice::GetScreenImage()
{
    ensureLoaded();
    return ScreenImage;
}

void TLQNPVoice::SetScreenImage(const QString &fileName)
{
    ensureLoaded(); // a later first read would overwrite the new value
    if (fileName != ScreenImage) {
        ScreenImage = fileName;
        Modified = true;
        // Drops the cached picture, so the next GetPicture reads the new file.
        Picture.reset();
    }
}

const QImage &TLQNPVoice::GetPicture()
{
    ensureLoaded();
    if (!Picture) {
        Picture = std::make_unique<QImage>();
        if (!ScreenImage.isEmpty())
            *Picture = LoadPictureFile(LanguageFolderFile(ScreenImage));
    }
    return *Picture;
}

bool TLQNPVoice::BrowsePicture(const TPictureChooser &Choose)
{
    ensureLoaded();
    const QString langDir = QDir::cleanPath(LanguageDir());
    // A chooser set with SetPictureChooser takes precedence over the one passed in.
    const TPictureChooser &choose = g_pictureChooser ? g_pictureChooser : Choose;
    if (!choose)
        return false;
    const QString chosen = choose(g_lastPictureDir.isEmpty() ? langDir : g_lastPictureDir);
    // The next dialog opens in the last folder chosen from, or in the language folder after a
    // cancel.
    g_lastPictureDir = chosen.isEmpty() ? QString() : QFileInfo(chosen).absolutePath();
    if (chosen.isEmpty())
        return false;
    const QFileInfo fi(chosen);
    const QString name = fi.fileName();
    const QString target = LanguageDir() + name;
    // cleanPath has removed the trailing separator, so this compares like with like. A file
    // outside the language folder is copied only when no file of that name is already there; an
    // existing file is kept and used.
    if (fi.absolutePath() != langDir && !QFile::exists(target)) {
        if (!QFile::copy(chosen, target))
            throw ELQNPError(QStringLiteral("Cannot copy %1 to %2").arg(chosen, LanguageDir()));
    }
    // The picture is reloaded now only if one is already cached; otherwise GetPicture loads the
    // new file when it is first asked for.
    if (Picture) {
        QImage img = LoadPictureFile(target);
        if (img.isNull())
            throw ELQNPError(QStringLiteral("%1 is not a picture that can be shown").arg(target));
        *Picture = std::move(img);
    }
    // Set directly rather than through SetScreenImage, so the cached picture just loaded is kept.
    ScreenImage = name;
    Modified = true;
    return true;
}

int TLQNPVoice::GetSpeed()
{
    ensureLoaded();
    return CurrentSpeed;
}
int TLQNPVoice::GetDefSpeed()
{
    ensureLoaded();
    return DefSpeed;
}
int TLQNPVoice::GetMinSpeed()
{
    ensureLoaded();
    return MinSpeed;
}
int TLQNPVoice::GetMaxSpeed()
{
    ensureLoaded();
    return MaxSpeed;
}
int TLQNPVoice::GetPitch()
{
    ensureLoaded();
    return CurrentPitch;
}

void TLQNPVoice::SetSpeed(int speed)
{
    ensureLoaded(); // a later first read would overwrite the new value
    if (speed != CurrentSpeed) {
        CurrentSpeed = speed;
        Modified = true;
    }
}

int TLQNPVoice::GetSpeedPosition()
{
    ensureLoaded();
    return PositionFromSpeed(CurrentSpeed, MinSpeed, DefSpeed, MaxSpeed);
}

void TLQNPVoice::SetSpeedPosition(int position)
{
    ensureLoaded();
    SetSpeed(SpeedFromPosition(position, MinSpeed, DefSpeed, MaxSpeed));
}

int TLQNPVoice::SpeedFromPosition(int p, int minSpeed, int defSpeed, int maxSpeed)
{
    const double span = p < 0 ? double(defSpeed) - minSpeed : double(maxSpeed) - defSpeed;
    // With min 50, def 150 and max 250, position 5 gives 150 + 100*5/10 = 200 and position -3
    // gives 150 - 100*3/10 = 120. With def 0 and max 5, position 5 gives 2.5, which rounds to 2.
    return roundHalfEven(defSpeed + span * p / 10.0);
}

int TLQNPVoice::PositionFromSpeed(int v, int minSpeed, int defSpeed, int maxSpeed)
{
    // This is 64-bit so that speeds near the int limits cannot overflow. With min 50, def 150 and
    // max 250, speed 200 gives 500/100 = 5.
    const qint64 diff = (qint64(v) - defSpeed) * 10;
    const qint64 span = v < defSpeed ? qint64(defSpeed) - minSpeed : qint64(maxSpeed) - defSpeed;
    if (span == 0) // a side of the scale without width: its end position
        return diff == 0 ? 0 : (diff < 0 ? -10 : 10);
    return roundHalfEven(double(diff) / double(span));
}

QUuid TLQNPVoice::ParseModeId(const QString &text)
{
    auto digit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    };
    uchar b[16] = {};
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Non-digits are skipped before each pair. The character after a first digit is taken as the
    // low digit even when it is not one, and then counts as 0. Lower-case letters count as
    // non-digits. "AB" gives the byte 0xAB.
    for (uchar &byte : b) {
        while (i < n && digit(text[i]) < 0)
            ++i;
        // Fewer than two characters left: this byte and all later ones stay 0.
        if (n - i < 2) {
            byte = 0;
            i = n;
            continue;
        }
        const int hi = digit(text[i]);
        const int lo = digit(text[i + 1]);
        byte = static_cast<uchar>((std::max(hi, 0) << 4) | std::max(lo, 0));
        i += 2;
    }
    // The first eight bytes are assembled big-endian into the three leading GUID fields.
    const uint d1 = (uint(b[0]) << 24) | (uint(b[1]) << 16) | (uint(b[2]) << 8) | b[3];
    const ushort d2 = static_cast<ushort>((b[4] << 8) | b[5]);
    const ushort d3 = static_cast<ushort>((b[6] << 8) | b[7]);
    return QUuid(d1, d2, d3, b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

QUuid TLQNPVoice::GetModeID()
{
    ensureLoaded();
    if (!ModeGuidParsed) {
        ModeGuid = ParseModeId(ModeIdText);
        ModeGuidParsed = true;
    }
    return ModeGuid;
}

bool TLQNPVoice::IsInstalled()
{
    // A positive result is kept for good. A negative one is returned from the cache until the mode
    // list is 30 s old.
    if (InstallChecked) {
        if (Installed)
            return true;
        if (quint32(tickCount() - EngineModesTick) < kRecheckMs)
            return false;
    }
    const QUuid id = GetModeID();
    if (!g_modesBuilt)
        EnumerateEngineModes();
    Installed = false;
    auto find = [&id]() -> int {
        for (size_t k = 0; k < EngineModes.size(); ++k)
            if (EngineModes[k] == id)
                return static_cast<int>(k);
        return -1;
    };
    int at = find();
    // A missing mode triggers one new enumeration, but only when the list is over 30 s old.
    if (at < 0 && quint32(tickCount() - EngineModesTick) > kRecheckMs) {
        FreeEngineModes();
        EnumerateEngineModes();
        at = find();
    }
    InstallChecked = true;
    Installed = at >= 0;
    if (Installed)
        IsATT = at < static_cast<int>(EngineModeIsATT.size()) && EngineModeIsATT[at];
    return Installed;
}

bool TLQNPVoice::IsATTVoice()
{
    return IsInstalled() && IsATT;
}
