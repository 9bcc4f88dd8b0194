// Template bodies of DisplaySettings.h.
#pragma once

template <class Ini>
void ReadDisplaySettings(Ini &ini, const QString &section, TDisplaySettings &d)
{
    d.Background = static_cast<uint32_t>(ini.ReadInteger(section, QStringLiteral("HomeBackground"), 13434879));
    d.FontColor = static_cast<uint32_t>(ini.ReadInteger(section, QStringLiteral("HomeText"), 0));
    d.Font = QFont(ini.ReadString(section, QStringLiteral("HomeFont"), QStringLiteral("Arial")));
    d.Font.setPointSize(SaneFontSize(ini.ReadInteger(section, QStringLiteral("HomeSize"), 10)));
    d.EmailColor = static_cast<uint32_t>(ini.ReadInteger(section, QStringLiteral("Links"), 32768));
    d.UrlColor = static_cast<uint32_t>(ini.ReadInteger(section, QStringLiteral("Urls"), 16711680));
    d.SpokenWordColor = static_cast<uint32_t>(ini.ReadInteger(section, QStringLiteral("SpokenWord"), 65535));
}

template <class Ini>
void WriteDisplaySettings(Ini &ini, const QString &section, const TDisplaySettings &d)
{
    ini.WriteInteger(section, QStringLiteral("HomeBackground"), static_cast<int>(d.Background));
    ini.WriteInteger(section, QStringLiteral("HomeText"), static_cast<int>(d.FontColor));
    ini.WriteInteger(section, QStringLiteral("Links"), static_cast<int>(d.EmailColor));
    ini.WriteInteger(section, QStringLiteral("Urls"), static_cast<int>(d.UrlColor));
    ini.WriteString(section, QStringLiteral("HomeFont"), d.Font.family());
    ini.WriteInteger(section, QStringLiteral("HomeSize"), d.Font.pointSize());
    ini.WriteInteger(section, QStringLiteral("SpokenWord"), static_cast<int>(d.SpokenWordColor));
}
