#pragma once
// A small voice catalogue for window tests: four languages (English with two voices, Klingon
// with none, French with one, German with one whose mode is not installed), click phrases and
// an English dictionary; the engine's modes are chosen by the test.

#include "FakeTTSEngine.h"
#include "language/LQNPLang.h"
#include "speech/TTSModes.h"
#include "TestHome.h"

#include <QBuffer>
#include <QUuid>
#include <tuple>
#include <vector>

namespace TestVoicesSupport {

inline QUuid modeId(int n)
{
    return QUuid(QStringLiteral("{11111111-2222-3333-4444-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

inline QByteArray modeText(int n)
{
    return modeId(n).toString(QUuid::WithBraces).toUpper().toLatin1();
}

// The engine's modes as a test chooses them: modes 1 to `installed`.
inline std::vector<TTSModeInfo> testModes(int installed)
{
    std::vector<TTSModeInfo> modes;
    for (int i = 1; i <= installed; ++i) {
        TTSModeInfo m;
        m.ModeID = modeId(i);
        m.ModeName = QStringLiteral("Test voice %1").arg(i);
        m.MfgName = QStringLiteral("Tests");
        modes.push_back(m);
    }
    return modes;
}

class TListEnum : public ITTSEnum {
public:
    explicit TListEnum(std::vector<TTSModeInfo> modes) : FModes(std::move(modes)) {}
    bool Reset() override
    {
        FNext = 0;
        return true;
    }
    bool Next(TTSModeInfo &info) override
    {
        if (FNext >= FModes.size())
            return false;
        info = FModes[FNext++];
        return true;
    }

private:
    std::vector<TTSModeInfo> FModes;
    size_t FNext = 0;
};

inline QByteArray dictionaryBytes(const QList<std::tuple<QString, QString, bool>> &entries)
{
    TLQDictionary d;
    for (const auto &[w, p, mc] : entries)
        d.SetEntry(w, p, mc);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    d.SaveToStream(b);
    return b.data();
}

// English (two voices), Klingon (none), French (one), German (one, not installed).
inline const QByteArray kCatalogue =
    "[English]\nFlagIndex=0\nExclude={}\nNoVoices=2\n"
    "ScreenName1=Andrew\nModeId1="
    + modeText(1) + "\nDefSpeed1=150\nMinSpeed1=80\nMaxSpeed1=300\nDefPitch1=100\n"
                    "ScreenName2=Beth\nModeId2="
    + modeText(2) + "\nDefSpeed2=150\nMinSpeed2=80\nMaxSpeed2=300\nDefPitch2=200\n"
                    "[Klingon]\nNoVoices=0\n"
                    "[French]\nFlagIndex=1\nNoVoices=1\n"
                    "ScreenName1=Claire\nModeId1="
    + modeText(3) + "\nDefSpeed1=150\nMinSpeed1=80\nMaxSpeed1=300\n"
                    "[German]\nFlagIndex=2\nNoVoices=1\n"
                    "ScreenName1=Dieter\nModeId1="
    + modeText(9) + "\nDefSpeed1=150\nMinSpeed1=80\nMaxSpeed1=300\n";

struct Position {
    int Language;
    int Voice;
};

// Writes the catalogue (none when ini is null), English click phrases and dictionary, and makes
// modes 1 to installedModes the installed ones; every TTTS created afterwards runs on a fake.
inline void SetUpCatalogue(TTestHome &home, const QByteArray &ini, int installedModes)
{
    if (!ini.isNull())
        home.WriteLanguageFile(QStringLiteral("lqplusLanguage.ini"), ini);
    home.WriteLanguageFile(QStringLiteral("English.mc"),
                           "Hello, I am \"Voice\".\nThis is click \"NumClick\", \"NumClick\".\n");
    home.WriteLanguageFile(QStringLiteral("English.lqdt"),
                           dictionaryBytes({{"USA", "United States", true},
                                            {"e.g.", "for example", false},
                                            {"colour", "color", false}}));
    const auto modes = testModes(installedModes);
    SetTTSEnumFactory([modes] { return std::make_unique<TListEnum>(modes); });
    FakeTTSEngine::Install();
    FakeTTSEngine::Defaults().Modes = testModes(9); // every mode can be selected into TTS1
}

} // namespace TestVoicesSupport
