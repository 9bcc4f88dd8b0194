#pragma once
// Voice languages, their voices and pronunciation dictionaries.
//
// TLQDictionary: the pronunciation dictionary of one voice language and its ".lqdt" file format.

#include <QIODevice>
#include <QString>
#include <stdexcept>
#include <vector>

// A ".lqdt" stream that cannot be read.
class ELQDictException : public std::runtime_error {
public:
    explicit ELQDictException(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// Parallel lists of words, pronunciations and match-case flags. Entry order is insertion order;
// entry i is highlighted in the editor with the keyword context 0x4000 + i.
class TLQDictionary {
public:
    int Count() const { return static_cast<int>(m_words.size()); }
    // Accessors give an empty word / pronunciation and False for an index out of range.
    QString GetWord(int index) const;
    QString GetPronunciation(int index) const;
    bool GetMatchCase(int index) const;

    // Adds, changes or removes the entry of a word (exact, case-sensitive match): an empty word
    // changes nothing; an empty pronunciation removes the word's entry; otherwise the entry is
    // appended when new and its pronunciation and flag stored. Modified is set on a real change.
    void SetEntry(const QString &word, const QString &pronunciation, bool matchCase);
    // Removes all entries; Modified is left as it was.
    void Clear();
    // Copies the entries of another dictionary and sets Modified.
    void Assign(const TLQDictionary &source);

    // Replaces the entries by those of a ".lqdt" stream. On a damaged stream the entries read in
    // full before the damage stay, Modified is left as it was and ELQDictException is raised
    // ("Invalid Pronunciation stream"). Data after the last entry is not read.
    void LoadFromStream(QIODevice &stream);
    // Writes all entries as a ".lqdt" stream and clears Modified (when there is an entry).
    // Raises ELQDictException when the stream does not take the bytes.
    void SaveToStream(QIODevice &stream);

    // Set by a change through Assign or SetEntry, cleared by a successful load and by saving.
    bool Modified = false;

    // The 16 header bytes of a ".lqdt" file.
    static const char FileHeader[16];

private:
    std::vector<QString> m_words;
    std::vector<QString> m_pronunciations;
    std::vector<bool> m_matchCase;
};
