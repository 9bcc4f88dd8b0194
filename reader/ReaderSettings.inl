// Template bodies of ReaderSettings.h.
#pragma once

#include <algorithm>

namespace LqSettingsDetail {

// An integer key whose value must lie within [low, high]: any other value, like a value that is
// not a number, gives the default. Nothing is computed from a value before this check.
template <class Ini>
int ReadInRange(Ini &ini, const QString &section, const QString &key, int def, int low, int high)
{
    const int v = ini.ReadInteger(section, key, def);
    return v >= low && v <= high ? v : def;
}

} // namespace LqSettingsDetail

template <class Ini>
TReaderSettings ReadReaderSettings(Ini &ini, int screenWidth, int screenHeight)
{
    using LqSettingsDetail::ReadInRange;
    const QString program = QStringLiteral("Program"), current = QStringLiteral("Current"),
                  display = QStringLiteral("Display"), full = QStringLiteral("FullScreen"),
                  startup = QStringLiteral("Startup"), files = QStringLiteral("Files"),
                  history = QStringLiteral("History");
    TReaderSettings s;
    s.ProgramTitle = ini.ReadString(program, QStringLiteral("ProgramTitle"), s.ProgramTitle);
    s.LanguageUI = ReadInRange(ini, current, QStringLiteral("LanguageUI"), s.LanguageUI, 0, kLanguageUIMax);
    s.LanguageVoice = ReadInRange(ini, current, QStringLiteral("LanguageVoice"), s.LanguageVoice, 0, kListIndexMax);
    s.Voice = ReadInRange(ini, current, QStringLiteral("Voice"), s.Voice, 0, kListIndexMax);
    s.CustomPron = ReadInRange(ini, display, QStringLiteral("CustomPron"), s.CustomPron, 0, 2);
    s.ParDelay = std::max(1, ReadInRange(ini, current, QStringLiteral("ParDelay"), s.ParDelay, 0, kDelayMax));
    s.AppbarDelay = ReadInRange(ini, current, QStringLiteral("AppbarDelay"), s.AppbarDelay, 0, kDelayMax);
    s.TrayIcon = ini.ReadBool(display, QStringLiteral("TrayIcon"), s.TrayIcon);
    s.BackgroundColor = static_cast<uint32_t>(
        ini.ReadInteger(display, QStringLiteral("BackgroundColor"), static_cast<int>(s.BackgroundColor)));
    ReadDisplaySettings(ini, full, s.Display);
    s.StayOnTop = ini.ReadBool(full, QStringLiteral("StayOnTop"), s.StayOnTop);
    s.HomeKind = ini.ReadInteger(startup, QStringLiteral("HomeKind"), s.HomeKind);
    s.HomeFile = ini.ReadString(startup, QStringLiteral("HomeFile"), s.HomeFile);
    s.HomeInternet = ini.ReadString(startup, QStringLiteral("HomeInternet"), s.HomeInternet);
    s.ReadOnStartup = ini.ReadBool(startup, QStringLiteral("ReadOnStartup"), s.ReadOnStartup);
    s.ReadDropText = ini.ReadBool(current, QStringLiteral("ReadDropText"), s.ReadDropText);
    s.NoAutoHideMsg = ini.ReadBool(current, QStringLiteral("NoAutoHideMsg"), s.NoAutoHideMsg);
    s.State = ini.ReadInteger(startup, QStringLiteral("State"), s.State);
    s.PromptSave = ini.ReadBool(files, QStringLiteral("PromptSave"), s.PromptSave);
    s.FaceCount = ReadInRange(ini, startup, QStringLiteral("FaceCount"), s.FaceCount, 0, kFaceCountMax);
    for (int i = 0; i < 5; ++i)
        s.History[i] = ini.ReadString(history, QString::number(i), QString());
    // A mode that names no entry of the clipboard-mode menu is damage: the default mode.
    const int clipboardType = ini.ReadInteger(current, QStringLiteral("ClipboardType"), s.ClipboardType);
    if (clipboardType >= 0 && clipboardType <= 4)
        s.ClipboardType = clipboardType;
    s.Height = ReadInRange(ini, full, QStringLiteral("Height"), s.Height, 1, kWindowSizeMax);
    if constexpr (!BasicEdition) {
        s.DockHeight = ReadInRange(ini, display, QStringLiteral("DockHeight"), s.DockHeight, kDockHeightMin,
                                   kDockHeightMax);
        s.DockHide = ini.ReadBool(display, QStringLiteral("DockHide"), s.DockHide);
    }
    s.Width = ReadInRange(ini, full, QStringLiteral("Width"), s.Width, 1, kWindowSizeMax);
    // The centred place from sizes already in range (and a screen of any size).
    const int centreTop = int((qint64(screenHeight) - s.Height) / 2);
    const int centreLeft = int((qint64(screenWidth) - s.Width) / 2);
    s.Top = ReadInRange(ini, full, QStringLiteral("Top"), centreTop, -kWindowPlaceMax, kWindowPlaceMax);
    s.Left = ReadInRange(ini, full, QStringLiteral("Left"), centreLeft, -kWindowPlaceMax, kWindowPlaceMax);
    if constexpr (!BasicEdition) {
        s.Docked = ini.ReadBool(display, QStringLiteral("Docked"), s.Docked);
        s.LargeButtons = ini.ReadBool(full, QStringLiteral("LargeButtons"), s.LargeButtons);
    }
    return s;
}

template <class Ini>
void WriteReaderSettings(Ini &ini, const TReaderSettings &s)
{
    const QString program = QStringLiteral("Program"), current = QStringLiteral("Current"),
                  display = QStringLiteral("Display"), full = QStringLiteral("FullScreen"),
                  startup = QStringLiteral("Startup"), files = QStringLiteral("Files"),
                  history = QStringLiteral("History");
    ini.WriteInteger(current, QStringLiteral("LanguageUI"), s.LanguageUI);
    ini.WriteInteger(current, QStringLiteral("LanguageVoice"), s.LanguageVoice);
    ini.WriteInteger(current, QStringLiteral("Voice"), s.Voice);
    ini.WriteInteger(current, QStringLiteral("ParDelay"), s.ParDelay);
    ini.WriteInteger(current, QStringLiteral("AppbarDelay"), s.AppbarDelay);
    ini.WriteString(program, QStringLiteral("Version"), kReaderVersion);
    ini.WriteString(program, QStringLiteral("Name"), kReaderName);
    ini.WriteString(program, QStringLiteral("Extension"), kReaderExtension);
    ini.WriteInteger(current, QStringLiteral("ClipboardType"), s.ClipboardType);
    ini.WriteBool(current, QStringLiteral("ReadDropText"), s.ReadDropText);
    if (s.NoAutoHideMsg)
        ini.WriteBool(current, QStringLiteral("NoAutoHideMsg"), true);
    WriteDisplaySettings(ini, full, s.Display);
    ini.WriteBool(full, QStringLiteral("StayOnTop"), s.StayOnTop);
    ini.WriteBool(display, QStringLiteral("TrayIcon"), s.TrayIcon);
    ini.WriteInteger(display, QStringLiteral("BackgroundColor"), static_cast<int>(s.BackgroundColor));
    ini.WriteInteger(display, QStringLiteral("CustomPron"), s.CustomPron);
    if constexpr (!BasicEdition) {
        ini.WriteBool(display, QStringLiteral("Docked"), s.Docked);
        ini.WriteInteger(display, QStringLiteral("DockHeight"), s.DockHeight);
        ini.WriteBool(display, QStringLiteral("DockHide"), s.DockHide);
    }
    ini.WriteInteger(startup, QStringLiteral("HomeKind"), s.HomeKind);
    ini.WriteString(startup, QStringLiteral("HomeFile"), s.HomeFile);
    ini.WriteString(startup, QStringLiteral("HomeInternet"), s.HomeInternet);
    ini.WriteInteger(startup, QStringLiteral("State"), s.State);
    ini.WriteInteger(startup, QStringLiteral("FaceCount"), s.FaceCount);
    ini.WriteBool(startup, QStringLiteral("ReadOnStartup"), s.ReadOnStartup);
    ini.WriteBool(files, QStringLiteral("PromptSave"), s.PromptSave);
    ini.WriteInteger(full, QStringLiteral("Height"), s.Height);
    ini.WriteInteger(full, QStringLiteral("Width"), s.Width);
    ini.WriteInteger(full, QStringLiteral("Left"), s.Left);
    ini.WriteInteger(full, QStringLiteral("Top"), s.Top);
    ini.WriteBool(full, QStringLiteral("LargeButtons"), s.LargeButtons);
    if (s.HistoryChanged)
        for (int i = 0; i < 5; ++i)
            ini.WriteString(history, QString::number(i), i < s.History.size() ? s.History[i] : QString());
}
