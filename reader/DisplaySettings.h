#pragma once
// The editor's look as the reader keeps it: colours are 32-bit Windows colour values 0x00BBGGRR,
// as the settings file holds them.

#include <QFont>
#include <cstdint>

struct TDisplaySettings {
    uint32_t Background = 13434879; // $CCFFFF
    QFont Font = QFont(QStringLiteral("Arial"), 10);
    uint32_t FontColor = 0;           // the font's colour (black)
    uint32_t EmailColor = 32768;      // $8000
    uint32_t UrlColor = 16711680;     // $FF0000
    uint32_t SpokenWordColor = 65535; // $FFFF
};

// Reading and writing of the display group in a section of an ini file (the reader uses
// "FullScreen"). Only the font's colour, name and size are stored; its style is not.
// Ini is the program's ini class (ReadInteger/ReadString/WriteInteger/WriteString).
template <class Ini>
void ReadDisplaySettings(Ini &ini, const QString &section, TDisplaySettings &d);
template <class Ini>
void WriteDisplaySettings(Ini &ini, const QString &section, const TDisplaySettings &d);

// A font size read from a file that the editor cannot show is taken as the default.
int SaneFontSize(int points);

#include "DisplaySettings.inl"
