#pragma once
// Document files (".lqnp", ".lqps", ".txt"): plain text, always read and written whole.
// Read as UTF-8 when the bytes are valid UTF-8, else as Windows-1252; written as UTF-8 with
// CR LF paragraph ends and no line end after the last paragraph. Saves are atomic: a failed
// save leaves the old file whole.

#include <QString>
#include <QStringList>
#include <exception>

namespace LqDocument {

// A file that cannot be read or written; What() is the text shown to the user.
class EDocumentError : public std::exception {
public:
    explicit EDocumentError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const char *what() const noexcept override { return FUtf8.constData(); }
    const QString &Message() const { return FMessage; }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Larger files are refused rather than read into memory.
constexpr qint64 MaxDocumentBytes = 256ll * 1024 * 1024;

struct TDocumentText {
    QString Text;          // paragraph ends as the file has them
    bool CutAtNul = false; // the file holds a zero byte; only the text before it was read
};

// Reads the whole file; a zero byte ends the text. Throws EDocumentError.
TDocumentText ReadDocument(const QString &fileName);
// Throws the EDocumentError that ReadDocument would throw on opening the file (missing, not a
// regular file, not readable, too large), without reading it.
void CheckDocument(const QString &fileName);
// The file's text split into lines (CR LF, CR or LF end a line). Throws EDocumentError.
QStringList ReadDocumentLines(const QString &fileName, bool *cutAtNul = nullptr);
// Writes Text whole, every line end as CR LF. Throws EDocumentError; the old file then stays.
// A writable file in a folder that cannot be written is written in place (not atomically).
void WriteDocument(const QString &fileName, const QString &text);

// Every kind of line end (CR LF, CR, LF, paragraph and line separators) as CR LF.
QString WithCrLf(const QString &text);

} // namespace LqDocument
