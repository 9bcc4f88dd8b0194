#pragma once
// Opening a file for reading only when it is a regular file. A FIFO, a device or a socket given
// where a file is expected would block the opening (a FIFO without a writer) or the reading for
// good; such a name is refused at once instead.

#include <QFile>
#include <QString>

namespace LqText {

// Opens File (its file name set) read-only when it names a regular file. On failure File stays
// closed and *Error (when given) says why, in the words of QFile::errorString.
bool OpenRegularFile(QFile &File, QString *Error = nullptr);

} // namespace LqText
