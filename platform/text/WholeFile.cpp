#include "text/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace LqText {

namespace {

bool MayWrite(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

TWholeFileResult WriteWholeFile(const QString &FileName, const QByteArray &Bytes, TWholeFileMode Mode)
{
    TWholeFileResult result;
    QSaveFile file(FileName);
    // A file that may be written in a folder that may not: the new text cannot be put beside it
    // and moved over it, so it is written into the file itself, the only way to save it.
    if (Mode == TWholeFileMode::InPlaceIfLocked) {
        const QFileInfo info(FileName);
        if (info.isFile() && MayWrite(FileName) && !MayWrite(info.absolutePath())) {
            file.setDirectWriteFallback(true);
            result.InPlace = true;
        }
    }
    auto reason = [&file] {
        const QString why = file.errorString();
        return why.isEmpty() || file.error() == QFileDevice::NoError ? QStringLiteral("The disk may be full.") : why;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.Error = file.errorString();
        result.InPlace = false; // nothing was written
        return result;
    }
    result.Opened = true;
    if (file.write(Bytes) != Bytes.size()) {
        result.Error = reason();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.Error = reason();
        return result;
    }
    result.Ok = true;
    return result;
}

} // namespace LqText
