// The pronunciation dictionary and its ".lqdt" stream format.
#include "language/LQNPLang.h"
#include "text/TextCodec8.h"

#include <QByteArray>
#include <cstring>
#include <QtEndian>

// Keeps the dictionary in three parallel vectors, with a word-to-place hash built on demand and
// removal marks that are applied later, and reads and writes it as a tagged binary stream. The
// stream holds the 16 header bytes, the entry count as a tagged integer, and then for each entry a
// tagged word, a tagged pronunciation and a true/false tag byte. Reader turns short or malformed
// input into StreamFailure, which LoadFromStream rethrows as ELQDictException. putInteger and
// putText choose the smallest tag that fits each value. Removals only leave marks; closeUp
// compacts them before entries are read by index, saved or indexed again.
const char TLQDictionary::FileHeader[16] = {
    '\x46',
    '\xAB',
    '\xE3',
    '\x86',
    '\x16',
    '\x27',
    '\xFC',
    '\x4F',
    '\x94',
    '\xB3',
    '\xF1',
    '\xEB',
    '\x3E',
    '\x4C',
    '\x3C',
    '\x29',
};

namespace {

// Tag bytes that come before each value in the stream. Reader::integer and putInteger pick the
// integer width, and Reader::text and putText pick the string encoding.
enum : unsigned char {
    TagFalse = 0x08,
    TagTrue = 0x09,
    TagInt8 = 0x02,
    TagInt16 = 0x03,
    TagInt32 = 0x04,
    TagString = 0x06,
    TagLString = 0x0C,
    TagWString = 0x12,
    TagUtf8String = 0x14,
};

// Every parse failure during loading ends in this one message, whatever the cause.
const QString kInvalidStream = QStringLiteral("Invalid Pronunciation stream");

// An internal signal that stays inside this file; LoadFromStream catches it so that callers only
// ever see ELQDictException.
struct StreamFailure {};

// Reads exact byte counts from a stream. A length read from the file never sizes an allocation
// by itself: long values are read in chunks, so memory grows only with bytes really there.
class Reader {
public:
    explicit Reader(QIODevice &d) : m_dev(d) {}

    QByteArray bytes(qint64 n)
    {
        // A negative length taken from the stream is malformed input and is not an empty read.
        if (n < 0)
            throw StreamFailure{};
        QByteArray out;
        while (out.size() < n) {
            // Reads at most 64 KiB per pass, so a claimed length of 2 GB against a 10-byte stream
            // fails after the first short read, not after allocating 2 GB.
            const qint64 want = std::min<qint64>(n - out.size(), 64 * 1024);
            const qsizetype old = out.size();
            out.resize(old + want);
            const qint64 got = m_dev.read(out.data() + old, want);
            // A zero or failed read before n bytes have arrived means the stream was cut short.
            if (got <= 0)
                throw StreamFailure{};
            out.resize(old + got);
        }
        return out;
    }
    unsigned char byte()
    {
        char c;
        if (m_dev.read(&c, 1) != 1)
            throw StreamFailure{};
        return static_cast<unsigned char>(c);
    }
    qint32 int32()
    {
        const QByteArray b = bytes(4);
        return qFromLittleEndian<qint32>(b.constData());
    }
    qint32 integer()
    {
        switch (byte()) {
        case TagInt8:
            // The byte is sign-extended, so 0xFF reads as -1.
            return static_cast<qint8>(byte());
        case TagInt16: {
            const QByteArray b = bytes(2);
            return qFromLittleEndian<qint16>(b.constData());
        }
        case TagInt32:
            return int32();
        default:
            throw StreamFailure{};
        }
    }
    QString text()
    {
        switch (byte()) {
        case TagString:
            // The short form carries a one-byte unsigned length, 0..255, before its CP1252 bytes.
            return LqText::DecodeCp1252(bytes(byte()));
        case TagLString:
            return LqText::DecodeCp1252(bytes(int32()));
        case TagUtf8String:
            return QString::fromUtf8(bytes(int32()));
        case TagWString: {
            // The count is in UTF-16 units. A negative count doubles to a negative length, which
            // bytes() rejects.
            const qint32 n = int32();
            const QByteArray b = bytes(qint64(n) * 2);
            QString s(n, Qt::Uninitialized);
            for (qint32 i = 0; i < n; ++i)
                s[i] = QChar(qFromLittleEndian<quint16>(b.constData() + 2 * i));
            return s;
        }
        default:
            throw StreamFailure{};
        }
    }
    // Any byte other than TagTrue reads as false without error; only a missing byte fails.
    bool boolean() { return byte() == TagTrue; }

private:
    QIODevice &m_dev;
};

bool allAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 128)
            return false;
    return true;
}

// True for a high surrogate with no low surrogate after it, or for a low surrogate on its own.
// Such strings cannot round-trip through UTF-8, so putText stores them as UTF-16 units.
bool hasLoneSurrogate(const QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= s.size() || !s[i + 1].isLowSurrogate())
                return true;
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

void putInt32(QByteArray &out, qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out.append(b, 4);
}

void putInteger(QByteArray &out, qint32 v)
{
    // Uses the narrowest tag: 100 takes two bytes, 1000 takes three and 100000 takes five.
    if (v >= -128 && v <= 127) {
        out.append(char(TagInt8));
        out.append(char(static_cast<qint8>(v)));
    } else if (v >= -32768 && v <= 32767) {
        out.append(char(TagInt16));
        char b[2];
        qToLittleEndian<qint16>(static_cast<qint16>(v), b);
        out.append(b, 2);
    } else {
        out.append(char(TagInt32));
        putInt32(out, v);
    }
}

void putText(QByteArray &out, const QString &s)
{
    // Non-empty ASCII is stored as single bytes, which read back unchanged through the CP1252
    // decoder.
    if (!s.isEmpty() && allAscii(s)) {
        const QByteArray a = s.toLatin1();
        if (a.size() <= 255) {
            out.append(char(TagString));
            out.append(char(a.size()));
        } else {
            out.append(char(TagLString));
            putInt32(out, static_cast<qint32>(a.size()));
        }
        out.append(a);
        return;
    }
    if (!s.isEmpty() && !hasLoneSurrogate(s)) {
        const QByteArray u = s.toUtf8();
        // UTF-8 is used only when it is smaller than UTF-16. "aé" is 3 UTF-8 bytes against 4, so
        // it goes as UTF-8. "é" alone is 2 against 2, so it goes as UTF-16.
        if (u.size() < 2 * s.size()) {
            out.append(char(TagUtf8String));
            putInt32(out, static_cast<qint32>(u.size()));
            out.append(u);
            return;
        }
    }
    // Also reached by the empty string, which is written as a UTF-16 string of length 0.
    out.append(char(TagWString));
    putInt32(out, static_cast<qint32>(s.size()));
    for (QChar c : s) {
        char b[2];
        qToLittleEndian<quint16>(c.unicode(), b);
        out.append(b, 2);
    }
}

} // namespace

QString TLQDictionary::GetWord(int index) const
{
    // Index-based access needs compacted vectors; otherwise index i could point at an entry marked
    // removed.
    closeUp();
    return index >= 0 && index < Count() ? m_words[index] : QString();
}

QString TLQDictionary::GetPronunciation(int index) const
{
    closeUp();
    return index >= 0 && index < Count() ? m_pronunciations[index] : QString();
}

bool TLQDictionary::GetMatchCase(int index) const
{
    closeUp();
    return index >= 0 && index < Count() && m_matchCase[index];
}

// Shifts the surviving entries forward in order and drops the marks. The places change, so the
// hash is rebuilt on the next lookup.
void TLQDictionary::closeUp() const
{
    if (m_removedCount == 0)
        return;
    size_t to = 0;
    for (size_t from = 0; from < m_words.size(); ++from) {
        if (m_removed[from])
            continue;
        if (to != from) {
            m_words[to] = std::move(m_words[from]);
            m_pronunciations[to] = std::move(m_pronunciations[from]);
            m_matchCase[to] = m_matchCase[from];
        }
        ++to;
    }
    m_words.resize(to);
    m_pronunciations.resize(to);
    m_matchCase.resize(to);
    m_removed.clear();
    m_removedCount = 0;
    m_indexValid = false;
}

void TLQDictionary::invalidate()
{
    m_indexValid = false;
}

void TLQDictionary::ensureIndex()
{
    if (m_indexValid)
        return;
    // The hash stores places, so it is built only after the vectors are compacted.
    closeUp();
    m_index.clear();
    m_index.reserve(static_cast<qsizetype>(m_words.size()));
    m_duplicates = false;
    for (size_t i = 0; i < m_words.size(); ++i) {
        // A repeated word keeps its first place, and the flag tells SetEntry that a later copy
        // exists.
        if (m_index.contains(m_words[i]))
            m_duplicates = true;
        else
            m_index.insert(m_words[i], i);
    }
    m_indexValid = true;
}

void TLQDictionary::SetEntry(const QString &word, const QString &pronunciation, bool matchCase)
{
    if (word.isEmpty())
        return;
    // The first entry of the word, as a search from the start would find it.
    ensureIndex();
    const auto it = m_index.constFind(word);
    const bool found = it != m_index.constEnd();
    if (pronunciation.isEmpty()) {
        if (found) {
            const size_t at = *it;
            // The mark vector is created only at the first removal and then kept parallel to
            // m_words.
            if (m_removed.empty())
                m_removed.assign(m_words.size(), false);
            m_removed[at] = true;
            ++m_removedCount;
            // The entry stays in the vectors until closeUp. Erasing its hash key stops later
            // lookups from reaching the marked place.
            m_index.erase(it);
            // A word a loaded file held twice: its next entry is now the first.
            if (m_duplicates)
                for (size_t j = at + 1; j < m_words.size(); ++j)
                    if (!m_removed[j] && m_words[j] == word) {
                        m_index.insert(word, j);
                        break;
                    }
            Modified = true;
        }
        return;
    }
    size_t i;
    if (found) {
        i = *it;
    } else {
        i = m_words.size();
        m_words.push_back(word);
        m_pronunciations.emplace_back();
        m_matchCase.push_back(false);
        // Extends the marks only when they exist, so that m_removed stays empty or as long as
        // m_words.
        if (!m_removed.empty())
            m_removed.push_back(false);
        m_index.insert(word, i);
    }
    // A new entry starts with an empty pronunciation, and the pronunciation here is non-empty, so
    // an append always sets Modified.
    if (m_pronunciations[i] != pronunciation || m_matchCase[i] != matchCase) {
        m_pronunciations[i] = pronunciation;
        m_matchCase[i] = matchCase;
        Modified = true;
    }
}

void TLQDictionary::Clear()
{
    m_words.clear();
    m_pronunciations.clear();
    m_matchCase.clear();
    m_removed.clear();
    m_removedCount = 0;
    m_index.clear();
    // An empty hash correctly indexes an empty dictionary.
    m_indexValid = true;
    m_duplicates = false;
}

void TLQDictionary::Assign(const TLQDictionary &source)
{
    if (&source != this) {
        // Copies compacted vectors, so no removal marks come across; the hash is rebuilt on first
        // use.
        source.closeUp();
        Clear();
        m_words = source.m_words;
        m_pronunciations = source.m_pronunciations;
        m_matchCase = source.m_matchCase;
        invalidate();
    }
    // Set even when the dictionary is assigned to itself.
    Modified = true;
}

void TLQDictionary::LoadFromStream(QIODevice &stream)
{
    Clear();
    // A loaded file may repeat words, so the hash is rebuilt, and m_duplicates set, at the next
    // SetEntry.
    invalidate();
    Reader r(stream);
    try {
        const QByteArray header = r.bytes(16);
        // Only the first 8 of the 16 header bytes are compared; the other 8 must be present but
        // may hold anything.
        if (std::memcmp(header.constData(), FileHeader, 8) != 0)
            throw StreamFailure{};
        const qint32 count = r.integer();
        if (count < 0)
            throw StreamFailure{};
        // Entries are appended one by one, so a count larger than the data fails at the first
        // missing entry and keeps those read before it.
        for (qint32 i = 0; i < count; ++i) {
            QString word = r.text();
            QString pron = r.text();
            const bool mc = r.boolean();
            m_words.push_back(std::move(word));
            m_pronunciations.push_back(std::move(pron));
            m_matchCase.push_back(mc);
        }
    } catch (const StreamFailure &) {
        throw ELQDictException(kInvalidStream);
    }
    // Skipped when an exception is raised, which leaves Modified unchanged on failure.
    Modified = false;
}

void TLQDictionary::SaveToStream(QIODevice &stream)
{
    closeUp();
    // The whole stream is built in memory and written with a single call, so a short write is
    // detected as a size mismatch.
    QByteArray out(FileHeader, 16);
    putInteger(out, Count());
    for (int i = 0; i < Count(); ++i) {
        putText(out, m_words[i]);
        putText(out, m_pronunciations[i]);
        out.append(char(m_matchCase[i] ? TagTrue : TagFalse));
    }
    if (stream.write(out) != out.size())
        throw ELQDictException(QStringLiteral("Cannot write the pronunciation stream: %1")
                                   .arg(stream.errorString()));
    if (Count() > 0)
        Modified = false;
}
