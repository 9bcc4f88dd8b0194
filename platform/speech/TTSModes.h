#pragma once
// What the engine tells about each of its text-to-speech modes, and the enumerator that lists
// them one at a time (reset, then fetch one description per call until none is left).
// The speech component and the installed-voice check both use it; tests substitute their own.

#include <QString>
#include <QUuid>
#include <memory>

enum class TTSGender { Neutral = 0,
                       Female = 1,
                       Male = 2 };

struct TTSModeInfo {
    QUuid ModeID;     // stable: derived by name from the espeak identifier, same on every machine
    QString ModeName; // e.g. "English (Great Britain) male"
    QString Language; // espeak language tag, e.g. "en-gb"
    TTSGender Gender = TTSGender::Neutral;
    QString MfgName;      // maker name
    QString EngineVoice;  // espeak voice identifier, e.g. "gmw/en"
    QString Variant;      // espeak variant name ("" for the voice's own)
    bool Default = false; // the engine's default mode (the male mode of its default voice)
    int NaturalPitch = 0; // base pitch in hertz the mode speaks with by itself (0: unknown)
};

// The identifier of a mode: QUuid::createUuidV5 with the namespace below and the name
// "espeak-ng:" + espeak voice identifier, followed by "+" + variant when there is one
// (for example "espeak-ng:gmw/en" and "espeak-ng:gmw/en+f2").
QUuid TTSModeGuid(const QString &engineVoice, const QString &variant);
// Upper-case text form with braces, as files hold it: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
QString TTSModeGuidText(const QUuid &id);

class ITTSEnum {
public:
    virtual ~ITTSEnum() = default;
    // Starts the enumeration again from the first mode; false when the engine cannot enumerate.
    virtual bool Reset() = 0;
    // Fetches the next mode description; false when none is left.
    virtual bool Next(TTSModeInfo &info) = 0;
};

// The enumerator of the real engine (espeak-ng). Never null; an engine that cannot be
// initialised gives an enumerator whose Reset fails.
std::unique_ptr<ITTSEnum> CreateTTSEnum();
