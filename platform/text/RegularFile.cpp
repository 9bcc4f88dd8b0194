#include "text/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LqText {

bool OpenRegularFile(QFile &File, QString *Error)
{
    auto fail = [&](const QString &why) {
        if (Error)
            *Error = why;
        return false;
    };
    const QByteArray path = QFile::encodeName(File.fileName());
    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    // Opened without waiting, so that a FIFO without a writer cannot hold the open; the kind of
    // file is then taken from what was opened, not from the name, which may change meanwhile.
    int fd;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? QStringLiteral("It is a folder.")
                                        : QStringLiteral("It is not a regular file."));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!File.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString why = File.errorString();
        ::close(fd);
        return fail(why);
    }
    return true;
}

} // namespace LqText
