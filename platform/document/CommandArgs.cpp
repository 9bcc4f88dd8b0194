/*
 * Sorts command-line arguments into the kinds the header lists and takes out their values, turning
 * state and action values into codes. For a second start it makes document names absolute against
 * that start's working folder and bounds what is handed to the running instance. HandOverArgs runs
 * AbsoluteDocumentArgs first and then parses each result again, so both steps sort arguments the
 * same way.
 */
#include "document/CommandArgs.h"

#include <QDir>

namespace {

// Drops at most one quote from each end, and each end on its own: "a" gives a, a lone " gives an
// empty value.
QString Unquoted(QString v)
{
    if (v.startsWith(u'"'))
        v.remove(0, 1);
    if (v.endsWith(u'"'))
        v.chop(1);
    return v;
}

// Upper case of the letters a to z only: every other character, and so every position, stays.
QString AsciiUpper(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

} // namespace

TCommandArg ParseCommandArg(const QString &Arg)
{
    TCommandArg r;
    const QString u = AsciiUpper(Arg);
    // Prefixes are matched in upper case, but values are taken from the argument as given, so
    // "/file=Doc.txt" yields Doc.txt with its case kept.
    if (u.startsWith(QLatin1String("/FILE=")))
        r.Kind = 1;
    else if (u.startsWith(QLatin1String("/STATE=")))
        r.Kind = 2;
    else if (u.startsWith(QLatin1String("/ACTION=")))
        r.Kind = 3;
    else if (u.startsWith(QLatin1String("/CLIP")) && u.size() == 5)
        r.Kind = 4;
    else if (u.startsWith(QLatin1String("/TEXT=")))
        r.Kind = 5;
    switch (r.Kind) {
    case 1:
    case 5:
        // Both prefixes are six characters long; only the document and text values lose their
        // quotes.
        r.Value = Unquoted(Arg.mid(6));
        break;
    case 2:
        r.Value = Arg.mid(7);
        break;
    case 3:
        r.Value = Arg.mid(8);
        break;
    default:
        break;
    }
    return r;
}

int StateArgToCode(const QString &Value)
{
    if (Value.isEmpty())
        return 4;
    // Only the first character counts: "12" gives 0 and "x" gives 4.
    switch (Value.at(0).unicode()) {
    case u'1':
        return 0;
    case u'2':
        return 1;
    case u'3':
        return 2;
    default:
        return 4;
    }
}

int ActionArgToCode(const QString &Value)
{
    const QString u = AsciiUpper(Value);
    if (u == QLatin1String("CLOSE"))
        return 1;
    if (u == QLatin1String("MINIMIZE"))
        return 2;
    return 0;
}

QStringList AbsoluteDocumentArgs(const QStringList &Args, const QString &WorkingDir)
{
    const QDir dir(WorkingDir);
    QStringList out;
    for (const QString &arg : Args) {
        const TCommandArg parsed = ParseCommandArg(arg);
        // A relative "/FILE=" value keeps the prefix as typed: "/file=a.txt" in /home/u becomes
        // "/file=/home/u/a.txt", with its quotes gone.
        if (parsed.Kind == 0 && !arg.isEmpty() && QDir::isRelativePath(arg))
            out << QDir::cleanPath(dir.absoluteFilePath(arg));
        else if (parsed.Kind == 1 && !parsed.Value.isEmpty() && QDir::isRelativePath(parsed.Value))
            out << arg.left(6) + QDir::cleanPath(dir.absoluteFilePath(parsed.Value));
        else
            out << arg;
    }
    return out;
}

QStringList HandOverArgs(const QStringList &Args, const QString &WorkingDir)
{
    QStringList out;
    for (const QString &arg : AbsoluteDocumentArgs(Args.mid(0, MaxHandOverArgs), WorkingDir)) {
        const int kind = ParseCommandArg(arg).Kind;
        if (kind == 0 || kind == 1) {
            out << arg;
        } else {
            // Cuts by UTF-16 code units, so a high surrogate at position 300 is dropped with its
            // pair.
            QString cut = arg.left(MaxHandOverArgLength);
            // Not half of a character.
            if (cut.size() < arg.size() && !cut.isEmpty() && cut.back().isHighSurrogate())
                cut.chop(1);
            out << cut;
        }
    }
    return out;
}
