/*
 * Reads and writes documents as whole 8-bit files. OpenDocument lets only a regular file within
 * MaxDocumentBytes through. ReadBytes reads through it, cuts the text at the first NUL and reports
 * the cut, and the read functions decode the bytes or split them into lines. WriteDocument turns
 * every line break into CRLF, encodes the text and writes the whole file, naming in its error
 * whether the file was created, written in place or not written. Every failure is thrown as
 * EDocumentError with the file name shortened in the middle.
 */
#include "document/DocumentFile.h"
#include "text/ShortName.h"

#include "text/RegularFile.h"
#include "text/TextCodec8.h"
#include "text/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace LqDocument {

namespace {

void OpenDocument(QFile &file)
{
    // Only a regular file is a document: a FIFO or a device would hold the reader for good.
    const QString fileName = file.fileName();
    QString why;
    if (!LqText::OpenRegularFile(file, &why))
        throw EDocumentError(QStringLiteral("Cannot open file \"%1\". %2").arg(lq::ShortenMiddle(fileName), why));
    // A size of 0 passes here, so ReadBytes checks the limit again as it reads.
    if (file.size() > MaxDocumentBytes)
        throw EDocumentError(QStringLiteral("Cannot open file \"%1\". The file is too large.").arg(lq::ShortenMiddle(fileName)));
}

QByteArray ReadBytes(const QString &fileName, bool *cutAtNul)
{
    QFile file(fileName);
    OpenDocument(file);
    // Read to the end rather than trusting the size (files in /proc report 0).
    QByteArray bytes;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        // An empty chunk with no error ends the loop rather than spinning.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            throw EDocumentError(QStringLiteral("Cannot read file \"%1\". %2").arg(lq::ShortenMiddle(fileName), file.errorString()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > MaxDocumentBytes)
            throw EDocumentError(QStringLiteral("Cannot open file \"%1\". The file is too large.").arg(lq::ShortenMiddle(fileName)));
    }
    // Everything from the first NUL on is dropped, and the caller is told.
    const qsizetype nul = bytes.indexOf('\0');
    if (cutAtNul)
        *cutAtNul = nul >= 0;
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

} // namespace

void CheckDocument(const QString &fileName)
{
    QFile file(fileName);
    // Opens only to check; the file closes when it goes out of scope.
    OpenDocument(file);
}

TDocumentText ReadDocument(const QString &fileName)
{
    TDocumentText result;
    result.Text = LqText::Decode8Bit(ReadBytes(fileName, &result.CutAtNul));
    return result;
}

QStringList ReadDocumentLines(const QString &fileName, bool *cutAtNul)
{
    return LqText::SplitLines(LqText::Decode8Bit(ReadBytes(fileName, cutAtNul)));
}

QString WithCrLf(const QString &text)
{
    QString out;
    // The extra 1/32 leaves room for line breaks that grow by a character.
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // "\r\n" becomes one CRLF and a lone "\r" becomes its own: "a\rb\n" gives
            // "a\r\nb\r\n".
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("\r\n");
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

void WriteDocument(const QString &fileName, const QString &text)
{
    const QByteArray bytes = LqText::Encode8Bit(WithCrLf(text));
    const LqText::TWholeFileResult written = LqText::WriteWholeFile(fileName, bytes, LqText::TWholeFileMode::InPlaceIfLocked);
    if (written.Ok)
        return;
    // The three messages tell apart a file that could not be opened, one written in place and
    // perhaps cut short, and any other failed write.
    if (!written.Opened)
        throw EDocumentError(QStringLiteral("Cannot create file \"%1\". %2").arg(lq::ShortenMiddle(fileName), written.Error));
    if (written.InPlace)
        throw EDocumentError(QStringLiteral("Cannot write file \"%1\". %2\nThe file was written in place and may now be cut short.")
                                 .arg(lq::ShortenMiddle(fileName), written.Error));
    throw EDocumentError(QStringLiteral("Cannot write file \"%1\". %2").arg(lq::ShortenMiddle(fileName), written.Error));
}

} // namespace LqDocument
