/*
 * Holds an INI-style settings file in memory as ordered sections of lines, with fold-keyed indexes
 * from section name to position and, per section, from key to the first line holding it. Reload
 * reads and decodes the file and SetText parses it. Reads go through findSection and findLine, and
 * writes go through sectionForWrite and WriteString. Text serialises everything back, and
 * TryUpdateFile writes that in one piece. m_modified tracks unsaved changes, and m_unreadable
 * blocks overwriting a file that exists but could not be read. Blank lines, ';' comments and lines
 * before the first header are lost on load.
 */
#include "text/LqIniFile.h"
#include "text/RegularFile.h"
#include "text/TextCodec8.h"
#include "text/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool isBlank(QChar c) { return c.unicode() <= 0x20; }

// Trims every control character and space, as the files' writers did.
QString trimmed(QStringView s)
{
    // For example, " \tkey " gives "key".
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

// One line of output: line breaks become spaces.
QString oneLine(const QString &s)
{
    if (!s.contains(u'\r') && !s.contains(u'\n'))
        return s;
    QString out = s;
    for (QChar &c : out)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return out;
}

// Digits only, with no sign. Empty input or any other character gives nullopt. Stopping once the
// value passes 0xFFFFFFFF keeps v*base+d far inside qint64.
std::optional<qint64> parseDigits(QStringView s, int base)
{
    if (s.isEmpty())
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : s) {
        int d;
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else
            return std::nullopt;
        v = v * base + d;
        if (v > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    return v;
}

} // namespace

TLqIniFile::TLqIniFile(const QString &fileName) : m_fileName(fileName)
{
    Reload();
}

void TLqIniFile::Reload()
{
    m_loadError.clear();
    m_unreadable = false;
    QFile f(m_fileName);
    // A missing file or an empty name is not an error: the settings start empty and m_unreadable
    // stays false, so writing creates the file.
    if (m_fileName.isEmpty() || !f.exists()) {
        SetText(QString());
        return;
    }
    QString why;
    // m_unreadable makes TryUpdateFile refuse to replace a file whose contents were never seen.
    if (!LqText::OpenRegularFile(f, &why)) {
        m_loadError = QStringLiteral("Cannot read %1: %2").arg(m_fileName, why);
        m_unreadable = true;
        SetText(QString());
        return;
    }
    if (f.size() > MaxFileSize) {
        m_loadError = QStringLiteral("The file %1 is too large to be a settings file.").arg(m_fileName);
        m_unreadable = true;
        SetText(QString());
        return;
    }
    // The size is checked again on what was read: reading one byte past the limit catches a file
    // that gives more than its reported size.
    const QByteArray bytes = f.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize) {
        m_loadError = QStringLiteral("The file %1 is too large to be a settings file.").arg(m_fileName);
        m_unreadable = true;
        SetText(QString());
        return;
    }
    // Decided line by line: one line typed in the 8-bit code page must not garble the UTF-8
    // of every other value when the file is written back.
    SetText(LqText::Decode8BitLines(bytes));
}

// Parsing replaces all sections and clears m_modified, since the text now matches what was loaded.
void TLqIniFile::SetText(const QString &text)
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_modified = false;
    Section *cur = nullptr;
    const QStringList lines = LqText::SplitLines(text);
    for (const QString &raw : lines) {
        const QString line = trimmed(raw);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A repeated header, compared folded, continues the earlier section, so "[A]" and later
        // "[a]" merge under the name "A".
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = trimmed(QStringView(line).mid(1, line.size() - 2));
            const auto it = m_sectionIndex.constFind(fold(name));
            if (it != m_sectionIndex.constEnd()) {
                cur = &m_sections[*it];
            } else {
                m_sectionIndex.insert(fold(name), m_sections.size());
                m_sections.append(Section{name, {}, {}});
                cur = &m_sections.last();
            }
            continue;
        }
        if (!cur)
            continue;
        Line l;
        const qsizetype eq = line.indexOf(u'=');
        // A line without '=' is kept and written back, but it is not indexed, so reads never see
        // it.
        if (eq < 0) {
            l.key = line;
            l.hasValue = false;
        } else {
            l.key = trimmed(QStringView(line).left(eq));
            l.value = trimmed(QStringView(line).mid(eq + 1));
            const QString k = fold(l.key);
            // Only the first of duplicate keys is indexed. Later ones are kept and written back,
            // but reads and writes reach the first.
            if (!cur->keys.contains(k))
                cur->keys.insert(k, cur->lines.size());
        }
        cur->lines.append(l);
    }
}

// Each section is written as its header, its lines and one blank line, e.g. "[A]\nk=v\n\n". Names
// and values were trimmed and flattened on load or write, so a file we wrote parses back the same.
QString TLqIniFile::Text() const
{
    QString out;
    for (const Section &s : m_sections) {
        out += u'[';
        out += s.name;
        out += QStringLiteral("]\n");
        for (const Line &l : s.lines) {
            out += l.key;
            if (l.hasValue) {
                out += u'=';
                out += l.value;
            }
            out += u'\n';
        }
        out += u'\n';
    }
    return out;
}

const TLqIniFile::Section *TLqIniFile::findSection(const QString &name) const
{
    // The name is trimmed before lookup, so " A " finds section "A".
    const auto it = m_sectionIndex.constFind(fold(trimmed(name)));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

TLqIniFile::Section &TLqIniFile::sectionForWrite(const QString &name)
{
    const QString clean = trimmed(oneLine(name));
    const QString k = fold(clean);
    const auto it = m_sectionIndex.constFind(k);
    if (it != m_sectionIndex.constEnd())
        return m_sections[*it];
    m_sectionIndex.insert(k, m_sections.size());
    m_sections.append(Section{clean, {}, {}});
    return m_sections.last();
}

const TLqIniFile::Line *TLqIniFile::findLine(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keys.constFind(fold(trimmed(key)));
    return it == s->keys.constEnd() ? nullptr : &s->lines[*it];
}

// Removing lines shifts positions, so the key index is rebuilt, and the first occurrence wins as
// in SetText.
void TLqIniFile::reindex(Section &s)
{
    s.keys.clear();
    for (qsizetype i = 0; i < s.lines.size(); ++i) {
        if (!s.lines[i].hasValue)
            continue;
        const QString k = fold(s.lines[i].key);
        if (!s.keys.contains(k))
            s.keys.insert(k, i);
    }
}

QStringList TLqIniFile::ReadSections() const
{
    QStringList names;
    names.reserve(m_sections.size());
    for (const Section &s : m_sections)
        names.append(s.name);
    return names;
}

// Lists every key line in file order, duplicates included; lines without '=' are left out.
QStringList TLqIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (l.hasValue)
                keys.append(l.key);
    return keys;
}

bool TLqIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TLqIniFile::ValueExists(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

QString TLqIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Line *l = findLine(section, key);
    return l ? l->value : def;
}

// True when WriteString would store the value unchanged: no leading or trailing blanks, no line
// breaks, and an unchanged UTF-8 round trip, which a lone surrogate fails.
bool TLqIniFile::HoldsExactly(const QString &value)
{
    return trimmed(oneLine(value)) == value && QString::fromUtf8(value.toUtf8()) == value;
}

// Accepts decimal, "0x"/"0X" hexadecimal and "$" hexadecimal, each with an optional sign.
// Hexadecimal is read as 32 bits, so "0xFFFFFFFF" gives -1 and "$10" gives 16.
std::optional<int> TLqIniFile::ParseInteger(const QString &value)
{
    QStringView s(value);
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        negative = s[0] == u'-';
        s = s.mid(1);
    }
    std::optional<qint64> v;
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        v = parseDigits(s.mid(2), 16);
        if (v) // hexadecimal takes all 32 bits, as the files' writers did
            v = static_cast<qint32>(static_cast<quint32>(*v));
    } else if (s.size() > 1 && s[0] == u'$') {
        v = parseDigits(s.mid(1), 16);
        if (v)
            v = static_cast<qint32>(static_cast<quint32>(*v));
    } else {
        v = parseDigits(s, 10);
        // The bound depends on the sign, so "-2147483648" is accepted and "2147483648" is not.
        if (v && *v > (negative ? 2147483648LL : 2147483647LL))
            return std::nullopt;
    }
    if (!v)
        return std::nullopt;
    const qint64 r = negative ? -*v : *v;
    if (r < -2147483648LL || r > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(r);
}

int TLqIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const Line *l = findLine(section, key);
    if (!l)
        return def;
    // A value that is present but not a number also gives def.
    return ParseInteger(l->value).value_or(def);
}

bool TLqIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Any nonzero integer is true, and a non-number falls back to def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TLqIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section &s = sectionForWrite(section);
    // Kept as the file will give it back: what is written reads back the same, and a file
    // written by us reads and writes back byte for byte.
    const QString cleanKey = trimmed(oneLine(key));
    const QString cleanValue = trimmed(oneLine(value));
    const QString k = fold(cleanKey);
    const auto it = s.keys.constFind(k);
    // An existing key is changed in place at its first line, keeping its position. A new key is
    // appended at the end of the section.
    if (it != s.keys.constEnd()) {
        s.lines[*it].value = cleanValue;
    } else {
        s.keys.insert(k, s.lines.size());
        s.lines.append(Line{cleanKey, cleanValue, true});
    }
    // Set even when the value is unchanged.
    m_modified = true;
}

void TLqIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TLqIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TLqIniFile::DeleteKey(const QString &section, const QString &key)
{
    const auto it = m_sectionIndex.constFind(fold(trimmed(section)));
    if (it == m_sectionIndex.constEnd())
        return;
    Section &s = m_sections[*it];
    const QString k = fold(trimmed(key));
    const qsizetype before = s.lines.size();
    // Removes every line carrying the key, duplicates included, but leaves lines without '='.
    s.lines.removeIf([&](const Line &l) { return l.hasValue && fold(l.key) == k; });
    if (s.lines.size() != before) {
        reindex(s);
        m_modified = true;
    }
}

void TLqIniFile::EraseSection(const QString &section)
{
    const auto it = m_sectionIndex.constFind(fold(trimmed(section)));
    if (it == m_sectionIndex.constEnd())
        return;
    // Later sections shift down by one, so the whole name index is rebuilt.
    m_sections.removeAt(*it);
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(fold(m_sections[i].name), i);
    m_modified = true;
}

void TLqIniFile::Clear()
{
    m_sections.clear();
    m_sectionIndex.clear();
    // Marked modified, so an update writes an empty file.
    m_modified = true;
}

bool TLqIniFile::TryUpdateFile(QString *error)
{
    auto fail = [&](const QString &msg) {
        if (error)
            *error = msg;
        return false;
    };
    if (m_fileName.isEmpty())
        return fail(QStringLiteral("The settings have no file name."));
    if (m_unreadable)
        return fail(QStringLiteral("%1 could not be read and is not overwritten.").arg(m_fileName));
    // The whole text is encoded at once and handed to WriteWholeFile. On failure m_modified stays
    // set.
    const LqText::TWholeFileResult written = LqText::WriteWholeFile(m_fileName, LqText::Encode8Bit(Text()));
    if (!written.Ok)
        return fail(QStringLiteral("Cannot write %1: %2").arg(m_fileName, written.Error));
    m_modified = false;
    return true;
}

// Same as TryUpdateFile, but a failure is thrown as EIniFileError carrying the message.
void TLqIniFile::UpdateFile()
{
    QString error;
    if (!TryUpdateFile(&error))
        throw EIniFileError(error);
}
