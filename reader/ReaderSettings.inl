// Template bodies of ReaderSettings.h.
#pragma once

#include <algorithm>

template <class Ini>
TReaderSettings ReadReaderSettings(Ini &ini, int screenWidth, int screenHeight)
{
    const QString program = QStringLiteral("Program"), current = QStringLiteral("Current"),
                  display = QStringLiteral("Display"), full = QStringLiteral("FullScreen"),
                  startup = QStringLiteral("Startup"), files = QStringLiteral("Files"),
                  history = QStringLiteral("History");
    TReaderSettings s;
    s.ProgramTitle = ini.ReadString(program, QStringLiteral("ProgramTitle"), s.ProgramTitle);
    s.LanguageUI = ini.ReadInteger(current, QStringLiteral("LanguageUI"), s.LanguageUI);
    s.LanguageVoice = ini.ReadInteger(current, QStringLiteral("LanguageVoice"), s.LanguageVoice);
    s.Voice = ini.ReadInteger(current, QStringLiteral("Voice"), s.Voice);
    s.CustomPron = ini.ReadInteger(display, QStringLiteral("CustomPron"), s.CustomPron);
    s.ParDelay = std::max(1, ini.ReadInteger(current, QStringLiteral("ParDelay"), s.ParDelay));
    s.AppbarDelay = ini.ReadInteger(current, QStringLiteral("AppbarDelay"), s.AppbarDelay);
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
    s.FaceCount = ini.ReadInteger(startup, QStringLiteral("FaceCount"), s.FaceCount);
    for (int i = 0; i < 5; ++i)
        s.History[i] = ini.ReadString(history, QString::number(i), QString());
    // A mode that names no entry of the clipboard-mode menu is damage: the default mode.
    const int clipboardType = ini.ReadInteger(current, QStringLiteral("ClipboardType"), s.ClipboardType);
    if (clipboardType >= 0 && clipboardType <= 4)
        s.ClipboardType = clipboardType;
    s.Height = ini.ReadInteger(full, QStringLiteral("Height"), s.Height);
    if constexpr (!BasicEdition) {
        s.DockHeight = ini.ReadInteger(display, QStringLiteral("DockHeight"), s.DockHeight);
        s.DockHide = ini.ReadBool(display, QStringLiteral("DockHide"), s.DockHide);
    }
    s.Width = ini.ReadInteger(full, QStringLiteral("Width"), s.Width);
    s.Top = ini.ReadInteger(full, QStringLiteral("Top"), (screenHeight - s.Height) / 2);
    s.Left = ini.ReadInteger(full, QStringLiteral("Left"), (screenWidth - s.Width) / 2);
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
