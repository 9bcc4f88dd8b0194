#include "document/DocumentFile.h"
#include "text/ShortName.h"

#include "text/RegularFile.h"
#include "text/TextCodec8.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            throw EDocumentError(QStringLiteral("Cannot read file \"%1\". %2").arg(lq::ShortenMiddle(fileName), file.errorString()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > MaxDocumentBytes)
            throw EDocumentError(QStringLiteral("Cannot open file \"%1\". The file is too large.").arg(lq::ShortenMiddle(fileName)));
    }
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
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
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
    QSaveFile file(fileName);
    // A file that may be written in a folder that may not: the new text cannot be put beside it
    // and moved over it, so it is written into the file itself (not atomically), the only way to
    // save it. Everywhere else the save stays atomic.
    const QFileInfo info(fileName);
    auto mayWrite = [](const QString &path) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
    };
    if (info.isFile() && mayWrite(fileName) && !mayWrite(info.absolutePath()))
        file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw EDocumentError(QStringLiteral("Cannot create file \"%1\". %2").arg(lq::ShortenMiddle(fileName), file.errorString()));
    const QByteArray bytes = LqText::Encode8Bit(WithCrLf(text));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EDocumentError(QStringLiteral("Cannot write file \"%1\". %2").arg(lq::ShortenMiddle(fileName), file.errorString()));
}

} // namespace LqDocument
