#pragma once
// Writing a file whole. The bytes go through a QSaveFile opened unbuffered: every write reaches
// the file system at once, so a short write (disk full, file size limit) shows in the write's
// own result. Through Qt's buffer the last flush could fail inside commit() unseen, and the cut
// file would replace the old one as if the save had worked.

#include <QByteArray>
#include <QString>

namespace LqText {

enum class TWholeFileMode {
    Atomic,          // the old file stays whole unless the new one is complete
    InPlaceIfLocked, // a writable file in a folder that cannot be written is written in place
};

struct TWholeFileResult {
    bool Ok = false;
    bool Opened = false;  // the file (or its temporary beside it) could be created
    bool InPlace = false; // written into the file itself: after a failure it may be cut short
    QString Error;        // why it failed, in the file system's words
};

TWholeFileResult WriteWholeFile(const QString &FileName, const QByteArray &Bytes,
                                TWholeFileMode Mode = TWholeFileMode::Atomic);

} // namespace LqText
