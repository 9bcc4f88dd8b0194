#pragma once
// How a text reaches espeak-ng, shared by the engine and its fuzz target: the text as plain UTF-8
// (no SSML and no phoneme input, so a text can never become commands) and one synthesis with the
// voice, speed and pitch of the mode. espeak-ng calls must all come from one thread (EspeakHost).

#include <QByteArray>
#include <QString>
#include <vector>

namespace EspeakText {

// espeak-ng counts the thousands groups of a number (1,234,567,...) into the width of a shift:
// a number of 33 groups or more is undefined behaviour there (an abort in the sanitizer build).
// No language names numbers that long: a run of more than this many digit groups joined by
// single separators is handed over as separate numbers, each separator as two blanks.
constexpr int MaxDigitGroups = 16;

// The UTF-8 that espeak is given for `text`, and for each code point of it the UTF-16 index in
// `text` it stands for (espeak reports words by code point). Lone surrogates and nulls become
// blanks: they would cut or garble the text. Long digit runs are split as said above.
QByteArray ToUtf8(const QString &text, std::vector<int> &utf16Of);

// Selects `voice` (espeak's name, with "+variant"; kept selected for the next call), sets
// espeak's rate and pitch, and synthesises `utf8` (from ToUtf8) with word events through the
// synthesis callback that was set. False when the voice could not be selected (the voice
// selected before speaks).
bool Synthesise(const QByteArray &voice, int rate, int pitch, const QByteArray &utf8);

} // namespace EspeakText
