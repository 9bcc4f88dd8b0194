#pragma once
// The reader's command-line arguments: switches, text and document names.
//
// Kinds: 1 "/FILE=" document, 2 "/STATE=" window state, 3 "/ACTION=" end of reading,
// 4 "/CLIP" (exactly), 5 "/TEXT=" text, 0 anything else (the whole argument names a document).

#include <QString>
#include <QStringList>

struct TCommandArg {
    int Kind = 0;
    QString Value;
};

TCommandArg ParseCommandArg(const QString &Arg);
// Code of a "/STATE=" value: '1', '2', '3' as first character give 0, 1, 2; else 4.
int StateArgToCode(const QString &Value);
// Code of an "/ACTION=" value, letters a to z compared in upper case: "CLOSE" 1, "MINIMIZE" 2,
// else 0.
int ActionArgToCode(const QString &Value);

// Document names of a second start made absolute against WorkingDir, so the running instance
// (which has another working folder) opens the same files. Other arguments stay as they are.
QStringList AbsoluteDocumentArgs(const QStringList &Args, const QString &WorkingDir);

// The arguments a second start hands to the running instance: at most 10; document names made
// absolute (AbsoluteDocumentArgs) and kept whole, as a path may be far longer than 300
// characters; every other argument cut to 300 characters.
constexpr int MaxHandOverArgs = 10;
constexpr int MaxHandOverArgLength = 300;
QStringList HandOverArgs(const QStringList &Args, const QString &WorkingDir);
