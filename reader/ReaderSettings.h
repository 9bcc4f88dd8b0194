#pragma once
// The reader's settings file "lqPlus.ini": every key with its default, read in one go at
// start-up and written in one go at exit, in the file's own key order. The main window copies
// the values into its fields and controls in the order of its start-up steps and fills the
// record from them again at exit.

#include "reader/DisplaySettings.h"
#include "reader/Edition.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

struct TReaderSettings {
    // [Program]
    QString ProgramTitle = QString::fromLatin1(LqEdition::Title);
    // [Current]
    int LanguageUI = 0;
    int LanguageVoice = 0;
    int Voice = 0;
    int ParDelay = 300;
    int AppbarDelay = 250;
    bool ReadDropText = true;
    bool NoAutoHideMsg = false;
    int ClipboardType = 0;
    // [Display]
    int CustomPron = 1;
    bool TrayIcon = false;
    uint32_t BackgroundColor = 13460499;     // $CD6413
    int DockHeight = BasicEdition ? 0 : 150; // the basic edition never reads it: 0 asks the bar
    bool DockHide = true;
    bool Docked = false;
    // [FullScreen]
    TDisplaySettings Display;
    bool StayOnTop = false;
    int Height = BasicEdition ? 500 : 525;
    int Width = 600;
    int Top = 0; // default: centred on the screen
    int Left = 0;
    bool LargeButtons = false;
    // [Startup]
    int HomeKind = 2;
    QString HomeFile;
    QString HomeInternet;
    bool ReadOnStartup = false;
    int State = 2;
    int FaceCount = 0;
    // [Files]
    bool PromptSave = true; // a changed text is never dropped without a question
    // [History]: always five entries, most recent first
    QStringList History = QStringList(5, QString());
    bool HistoryChanged = false; // written at exit only when set
};

// The ranges of the integer keys. A value outside its key's range is damage and reads as the
// default, like a value that is not a number. State and HomeKind take any value (a negative
// State centres the window, a HomeKind other than 1 or 2 means no home document); colours take
// any value. ParDelay 0 means no pause and reads as 1 ms (a timer of 0 would never fire).
inline constexpr int kLanguageUIMax = 6;    // seven user-interface languages
inline constexpr int kListIndexMax = 65535; // LanguageVoice, Voice: positions in the lists
inline constexpr int kDelayMax = 60000;     // ParDelay, AppbarDelay: a minute at most
inline constexpr int kFaceCountMax = 999999999;
inline constexpr int kWindowSizeMax = 32767;  // Width, Height: what a window can be
inline constexpr int kWindowPlaceMax = 32767; // Left, Top: within the window system's coordinates
inline constexpr int kDockHeightMin = 80;     // DockHeight: the docked bar's own limits
inline constexpr int kDockHeightMax = 300;

// Where a floating window goes at start: its frame's place and its own area's size, fitted to
// the desktop's available area. The size is held to the area less the frame; a window whose
// least size is larger than that is as large as the area allows (Squeezed: its least size must
// give way). The frame's place is then moved so that the whole frame, title bar first, lies in
// the area.
struct TWindowFit {
    QPoint Pos;
    QSize Size;
    bool Squeezed = false;
};
TWindowFit FitWindowToArea(const QPoint &Pos, const QSize &Size, const QMargins &Frame, const QSize &Least,
                           const QRect &Area);

// The values the exit writes into [Program] besides the settings.
inline const QString kReaderVersion = QStringLiteral("2003.1.10");
inline const QString kReaderName = QString::fromLatin1(LqEdition::Title);
inline const QString kReaderExtension = QStringLiteral(".lqps");

// Reads every key with its default; the basic edition leaves the dock keys and LargeButtons
// alone (it never docks at start-up and never has large buttons) and keeps their defaults.
// screenWidth and screenHeight give the default window position (centred). A clipboard mode
// outside 0 to 4 takes the default mode; every other integer key is held to its range above.
template <class Ini>
TReaderSettings ReadReaderSettings(Ini &ini, int screenWidth, int screenHeight);

// Writes the keys the exit writes, in their order: NoAutoHideMsg only when set, [History]
// only when HistoryChanged; ProgramTitle never; the dock keys only in the Plus edition, so that
// the basic edition leaves the Plus edition's dock settings as they were.
template <class Ini>
void WriteReaderSettings(Ini &ini, const TReaderSettings &s);

#include "ReaderSettings.inl"
