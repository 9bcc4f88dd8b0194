/*
 * Registry-style calls are mapped onto XDG desktop entry files. OpenKey accepts only the document
 * open-command key under HKEY_CLASSES_ROOT, and only when that entry file already exists; it keeps
 * the file's path in FFile. ReadString and WriteString then parse that file line by line, looking
 * only at keys inside the [Desktop Entry] group, where an empty name means Exec. WriteString
 * replaces the first matching line or inserts one right after the group header, then rewrites the
 * whole file through WriteWholeFile. The free functions build quoted Exec values and write or
 * delete the separate autostart entry as a whole file.
 */
#include "shell/Registry.h"

#include "text/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// OpenKey compares this against a lowercased key with its leading backslashes removed, so it must
// stay all lowercase.
const QString kCommandKey = QStringLiteral("loquaverse\\shell\\open\\command");

QString ConfigHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored and ~/.config is used instead; DataHome
    // treats XDG_DATA_HOME the same way.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString DataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// Value escapes of the "string" type of desktop entries.
QString EscapeValue(const QString &v)
{
    QString out;
    // A space is escaped only in the first position, because only a leading space would be lost to
    // trimming. Example: " a\b" becomes "\sa\\b".
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString UnescapeValue(const QString &v)
{
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == v.size()) {
            out += c;
            continue;
        }
        const QChar n = v.at(++i);
        switch (n.unicode()) {
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u'\\': out += u'\\'; break;
        // Unknown escapes keep both characters, so the Exec-level escapes such as \" or \$ come
        // through unchanged. For example, "\$" stays "\$".
        default:
            out += c;
            out += n;
            break;
        }
    }
    return out;
}

bool IsGroupHeader(const QString &line) { return line.startsWith(u'['); }

// Key name of an entry line ("Exec" of "Exec = x"), empty for comments and others.
QString KeyOf(const QString &line, QString *value = nullptr)
{
    if (line.startsWith(u'#') || IsGroupHeader(line))
        return QString();
    const qsizetype eq = line.indexOf(u'=');
    // A line with no '=' or with '=' first has no key. For example, "=x" yields an empty key and
    // never matches.
    if (eq <= 0)
        return QString();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return line.left(eq).trimmed();
}

QString EntryKeyFor(const QString &name) { return name.isEmpty() ? QStringLiteral("Exec") : name; }

} // namespace

QString TRegistry::DocumentEntryPath()
{
    return DataHome() + QStringLiteral("/applications/loquaverse.desktop");
}

bool TRegistry::OpenKey(const QString &Key, bool CanCreate)
{
    FFile.clear();
    // Only reading an existing key of HKEY_CLASSES_ROOT is supported; any request to create a key
    // fails at once.
    if (CanCreate || RootKey != TRootKey::HKEY_CLASSES_ROOT)
        return false;
    // Matching ignores case and leading backslashes, so "Loquaverse\Shell\Open\Command" and
    // "\loquaverse\shell\open\command" open the same entry.
    QString k = Key.toLower();
    while (k.startsWith(u'\\'))
        k.remove(0, 1);
    if (k != kCommandKey)
        return false;
    const QString path = DocumentEntryPath();
    if (!QFileInfo(path).isFile())
        return false;
    FFile = path;
    return true;
}

void TRegistry::CloseKey()
{
    FFile.clear();
}

QString TRegistry::ReadString(const QString &Name) const
{
    if (FFile.isEmpty())
        return QString();
    QFile f(FFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString want = EntryKeyFor(Name);
    bool inMain = false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (IsGroupHeader(line)) {
            // The same key in another group, such as a desktop action, is ignored; the first match
            // inside [Desktop Entry] wins.
            inMain = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        QString value;
        if (inMain && KeyOf(line, &value) == want)
            return UnescapeValue(value);
    }
    return QString();
}

void TRegistry::WriteString(const QString &Name, const QString &Value)
{
    if (FFile.isEmpty())
        throw ERegistryException(QStringLiteral("No key is open"));
    QFile in(FFile);
    if (!in.open(QIODevice::ReadOnly))
        throw ERegistryException(QStringLiteral("Cannot read %1: %2").arg(FFile, in.errorString()));
    // Splitting and later joining on '\n' gives back the file's other lines unchanged, including a
    // final newline, which survives as an empty last element.
    QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    in.close();
    const QString key = EntryKeyFor(Name);
    const QString newLine = key + u'=' + EscapeValue(Value);
    bool inMain = false;
    qsizetype mainHeader = -1;
    bool done = false;
    // The loop stops at the first match, so any later duplicate of the key in the group keeps its
    // old value.
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        if (IsGroupHeader(lines[i])) {
            inMain = lines[i].trimmed() == QLatin1String("[Desktop Entry]");
            // Only the first [Desktop Entry] header is recorded; a new key is inserted there.
            if (inMain && mainHeader < 0)
                mainHeader = i;
            continue;
        }
        if (inMain && KeyOf(lines[i]) == key) {
            lines[i] = newLine;
            done = true;
        }
    }
    if (!done) {
        if (mainHeader < 0) {
            lines.prepend(QStringLiteral("[Desktop Entry]"));
            mainHeader = 0;
        }
        // Example: "[Desktop Entry]\nName=X" becomes "[Desktop Entry]\nExec=...\nName=X". Without
        // a header, one is prepended and the key becomes the second line.
        lines.insert(mainHeader + 1, newLine);
    }
    const LqText::TWholeFileResult written = LqText::WriteWholeFile(FFile, lines.join(u'\n').toUtf8());
    if (!written.Ok)
        throw ERegistryException(QStringLiteral("Cannot write %1: %2").arg(FFile, written.Error));
}

QString DesktopExecQuote(const QString &Arg)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : Arg) {
        // Inside double quotes these four characters need a backslash and '%' is doubled. Example:
        // a"b%c becomes "a\"b%%c".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        if (c == u'%')
            out += u'%'; // a literal percent sign is written twice
        out += c;
    }
    out += u'"';
    return out;
}

QString DesktopExecProgram(const QString &ProgramPath)
{
    // A literal "%" is written "%%", which GLib does not undo when it looks for the program of
    // an entry: it would find no such file and refuse the whole entry. Such a path goes as an
    // argument of env, which GLib finds, and launchers undo "%%" in arguments.
    if (ProgramPath.contains(u'%'))
        return QStringLiteral("env ") + DesktopExecQuote(ProgramPath);
    return DesktopExecQuote(ProgramPath);
}

QString DocumentOpenCommand(const QString &ProgramPath)
{
    // %f is the field code that a launcher replaces with the path of one file.
    return DesktopExecProgram(ProgramPath) + QStringLiteral(" %f");
}

bool UpdateDocumentAssociation(const QString &ProgramPath)
{
    try {
        TRegistry reg;
        if (!reg.OpenKey(QStringLiteral("Loquaverse\\Shell\\Open\\Command"), false))
            return false;
        const QString command = DocumentOpenCommand(ProgramPath);
        // ReadString returns the unescaped value, so it can be compared directly. An entry that
        // already holds this command is not rewritten.
        if (reg.ReadString(QString()) == command)
            return false;
        reg.WriteString(QString(), command);
        return true;
    } catch (...) {
        return false;
    }
}

QString AutostartEntryPath()
{
    return ConfigHome() + QStringLiteral("/autostart/Loquaverse2003.desktop");
}

bool AutostartEnabled()
{
    QFile f(AutostartEntryPath());
    // A missing entry means start at login is off.
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        return true; // there, though unreadable here: the desktop may still start it
    // The desktop turns an entry off without removing it: Hidden=true, or GNOME's own key.
    bool inMain = false;
    // At most 1 MiB is read; keys beyond that are not seen.
    const QStringList lines = QString::fromUtf8(f.read(1 << 20)).split(u'\n');
    for (const QString &line : lines) {
        if (IsGroupHeader(line)) {
            inMain = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain)
            continue;
        QString value;
        const QString key = KeyOf(line, &value);
        // Values are compared without regard to case, and the first key that turns the entry off
        // ends the scan.
        if (key == QLatin1String("Hidden") && value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return false;
        if (key == QLatin1String("X-GNOME-Autostart-enabled")
            && value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void SetAutostart(bool On, const QString &ProgramPath)
{
    const QString path = AutostartEntryPath();
    if (!On) {
        QFile entry(path);
        // Removing an entry that is not there counts as success.
        if (entry.exists() && !entry.remove())
            throw ERegistryException(QStringLiteral("Cannot remove %1: %2").arg(path, entry.errorString()));
        return;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw ERegistryException(QStringLiteral("Cannot create the folder %1").arg(folder));
    // The Exec value is escaped twice: first quoted for Exec, then escaped as a string value.
    // Example: the path /a\b gives Exec="/a\\\\b".
    const QByteArray bytes = QStringLiteral("[Desktop Entry]\nType=Application\nName=Loquaverse\nExec=%1\n"
                                            "Terminal=false\n")
                                 .arg(EscapeValue(DesktopExecProgram(ProgramPath)))
                                 .toUtf8();
    const LqText::TWholeFileResult written = LqText::WriteWholeFile(path, bytes);
    if (!written.Ok)
        throw ERegistryException(QStringLiteral("Cannot write %1: %2").arg(path, written.Error));
}
