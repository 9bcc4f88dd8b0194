#pragma once
// A small registry-like layer over the desktop's own settings files.
//
// Keys known here:
//   HKEY_CLASSES_ROOT "Loquaverse\Shell\Open\Command": the open command of the reader's documents,
//   kept as the Exec= line of the desktop entry "loquaverse.desktop" in the user's XDG data
//   folder ($XDG_DATA_HOME/applications, by default ~/.local/share/applications). Its default
//   value ("") is the Exec= value. The entry is never created here; it belongs to whoever
//   installed the program.
//   HKEY_LOCAL_MACHINE "Software\Microsoft\Windows\CurrentVersion\Run", value "Loquaverse2003":
//   the reader's start at login, kept as the XDG autostart entry "Loquaverse2003.desktop" in
//   $XDG_CONFIG_HOME/autostart (by default ~/.config/autostart), one entry for both editions.

#include <QString>
#include <exception>

enum class TRootKey { HKEY_CLASSES_ROOT };

class ERegistryException : public std::exception {
public:
    explicit ERegistryException(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const char *what() const noexcept override { return FUtf8.constData(); }
    const QString &Message() const { return FMessage; }

private:
    QString FMessage;
    QByteArray FUtf8;
};

class TRegistry {
public:
    TRootKey RootKey = TRootKey::HKEY_CLASSES_ROOT;

    // Opens an existing key. Keys are never created: CanCreate only exists for the shape of
    // the calls and must be false. False when the key does not exist or is unknown.
    bool OpenKey(const QString &Key, bool CanCreate);
    void CloseKey();
    // Reads a value of the open key; "" is the key's default value. Empty when missing.
    QString ReadString(const QString &Name) const;
    // Writes a value of the open key atomically. Throws ERegistryException.
    void WriteString(const QString &Name, const QString &Value);

    // File that holds the document type's open command.
    static QString DocumentEntryPath();

private:
    QString FFile; // desktop entry of the open key, empty when none is open
};

// An argument of a desktop entry's Exec= value, quoted by the Desktop Entry rules so that no
// character of it can change the command (a folder name with blanks, quotes, '$' or '%').
QString DesktopExecQuote(const QString &Arg);
// The program part of an Exec= value that starts ProgramPath and that desktops load: the quoted
// path, or for a path holding "%" the quoted path after "env".
QString DesktopExecProgram(const QString &ProgramPath);
// The open command of the reader's documents for the program file ProgramPath.
QString DocumentOpenCommand(const QString &ProgramPath);
// Rewrites the document type's open command when its entry exists and holds another command.
// Failures are ignored; a missing entry is never created. True when the entry was rewritten.
bool UpdateDocumentAssociation(const QString &ProgramPath);

// Start at login: the autostart entry's file, whether it is there and not turned off by the
// desktop (Hidden=true, X-GNOME-Autostart-enabled=false), and writing or removing it.
// The entry starts ProgramPath (quoted by the Desktop Entry rules); it is written atomically.
// SetAutostart throws ERegistryException when the entry cannot be written or removed.
QString AutostartEntryPath();
bool AutostartEnabled();
void SetAutostart(bool On, const QString &ProgramPath);
