#pragma once
// The ini file of our programs: read whole into memory, looked up and changed there, written
// back whole and atomically.
//
// Reading: empty lines, lines beginning with ";" and lines before the first section are dropped;
// "[name]" starts a section; in "key=value" lines key and value are trimmed of surrounding white
// space; a line without "=" stays in its section, trimmed. Section and key names are compared
// without regard to case. Repeated section headers continue the first section of that name;
// of repeated keys the first is the one read and written.
// Writing: existing sections and keys keep their places, values are replaced in place, new keys
// go to the end of their section, new sections to the end of the file; every section is followed
// by one empty line. A line break inside a value (or a name) is written as a space: the format
// has no way to hold it and writing it raw would create keys or sections; surrounding blanks of
// a value are dropped when it is written, as reading would drop them. So a file written here
// reads back to the same values and writes back byte for byte.
// Integers are written in decimal; read in decimal, or hexadecimal after "0x"/"0X" (value longer
// than two characters) or "$"; anything else reads as the caller's default.
// The file's bytes are 8-bit text (see TextCodec8.h), decided line by line, as such files are
// edited by hand; it is written as UTF-8.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A failure to write an ini file (or to overwrite one that could not be read).
class EIniFileError : public std::runtime_error {
public:
    explicit EIniFileError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

class TLqIniFile {
public:
    // Files larger than this are not read (they read as empty and are never overwritten).
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    TLqIniFile() = default;
    // Reads the file whole. A missing file reads as empty; an unreadable one too, and LoadError
    // tells why.
    explicit TLqIniFile(const QString &fileName);

    QString FileName() const { return m_fileName; }
    QString LoadError() const { return m_loadError; }
    // Reads the file again, dropping every change not yet written.
    void Reload();

    // Replaces the content by the parse of an ini text / gives the text that would be written.
    void SetText(const QString &text);
    QString Text() const;

    QStringList ReadSections() const;                      // section names, in file order
    QStringList ReadSection(const QString &section) const; // key names of a section, in order
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);
    void Clear();

    // Something was written or erased since the content was read or last written to the file.
    bool IsModified() const { return m_modified; }

    // Writes the whole content back to FileName, atomically: on failure the old file stays whole.
    // Raises EIniFileError on failure.
    void UpdateFile();
    // The same, reporting failure by result.
    bool TryUpdateFile(QString *error = nullptr);

    // Whether a value written now reads back exactly (no line break, no blank at either end,
    // nothing the UTF-8 of the file cannot hold).
    static bool HoldsExactly(const QString &value);

    // The integer of an ini value by the rules above; nothing when it is not a number.
    static std::optional<int> ParseInteger(const QString &value);

private:
    struct Line {
        QString key; // the trimmed line itself when it has no "="
        QString value;
        bool hasValue = true;
    };
    struct Section {
        QString name;
        QList<Line> lines;
        QHash<QString, qsizetype> keys; // folded key -> first line holding it
    };

    static QString fold(const QString &name) { return name.toCaseFolded(); }
    const Section *findSection(const QString &name) const;
    Section &sectionForWrite(const QString &name);
    const Line *findLine(const QString &section, const QString &key) const;
    static void reindex(Section &s);

    QString m_fileName;
    QString m_loadError;
    bool m_unreadable = false; // the file exists but could not be read: never overwrite it
    bool m_modified = false;
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // folded name -> index
};
