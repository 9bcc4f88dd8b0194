#include "document/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace LqDocument;

class TestDocumentFile : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = FDir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return path;
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9\r\nna\xC3\xAFve") << QString::fromUtf8("café\r\nnaïve") << false;
        QTest::newRow("utf-8 bom dropped") << QByteArray("\xEF\xBB\xBFHi") << "Hi" << false;
        QTest::newRow("windows-1252") << QByteArray("caf\xE9 \x93q\x94 \x80") << QString::fromUtf8("café “q” €") << false;
        QTest::newRow("zero byte ends the text") << QByteArray("before\0after", 12) << "before" << true;
        QTest::newRow("empty") << QByteArray() << "" << false;
    }
    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, cut);
        const TDocumentText doc = ReadDocument(Write(QStringLiteral("r.txt"), bytes));
        QCOMPARE(doc.Text, text);
        QCOMPARE(doc.CutAtNul, cut);
    }

    void readLines()
    {
        CheckDocument(Write("c.txt", "a readable document")); // does not throw
        bool cut = true;
        const QStringList lines = ReadDocumentLines(Write("l.txt", "one\r\ntwo\rthree\nfour\n"), &cut);
        QCOMPARE(lines, (QStringList{"one", "two", "three", "four"}));
        QVERIFY(!cut);
        ReadDocumentLines(Write("l0.txt", QByteArray("one\ntw\0o", 8)), &cut);
        QVERIFY(cut);
    }

    // Only regular files are read; a FIFO without a writer must not block the reading.
    void unreadableFileThrows_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << FDir.filePath("nope.txt");
        QTest::newRow("folder") << FDir.path();
        const QString fifo = FDir.filePath("fifo.txt");
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QTest::newRow("fifo") << fifo;
        QTest::newRow("device") << QStringLiteral("/dev/zero");
    }
    void unreadableFileThrows()
    {
        QFETCH(QString, path);
        QVERIFY_THROWS_EXCEPTION(EDocumentError, ReadDocument(path));
        QVERIFY_THROWS_EXCEPTION(EDocumentError, ReadDocumentLines(path));
        QVERIFY_THROWS_EXCEPTION(EDocumentError, CheckDocument(path));
        try {
            ReadDocument(path);
        } catch (const EDocumentError &e) {
            QVERIFY(e.Message().startsWith(QStringLiteral("Cannot open file \"%1\".").arg(path)));
        }
    }

    void writeRoundTrip()
    {
        const QString path = FDir.filePath("w.lqps");
        const QString text = QString::fromUtf8("Ça\nva\r\n\u2029東京 ok");
        WriteDocument(path, text);
        QCOMPARE(Bytes(path), QByteArray("\xC3\x87"
                                         "a\r\nva\r\n\r\n\xE6\x9D\xB1\xE4\xBA\xAC ok"));
        QCOMPARE(ReadDocument(path).Text, QString::fromUtf8("Ça\r\nva\r\n\r\n東京 ok"));
    }

    // A save that cannot complete (the file size limit, as a full disk, is hit half-way) is
    // reported; the old file stays whole, except a file written in place (its folder cannot be
    // written), whose failure says that it may be cut. Each save runs in a child process, the
    // only one under the limit; a size below Qt's write buffer shows a failure that surfaces
    // only at the last flush.
    void failedWriteIsReported_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("tail within the buffer") << 10000 << false;
        QTest::newRow("larger than the buffer") << 100000 << false;
        QTest::newRow("in place, tail within the buffer") << 10000 << true;
        QTest::newRow("in place, larger than the buffer") << 100000 << true;
    }
    void failedWriteIsReported()
    {
        QFETCH(int, size);
        QFETCH(bool, inPlace);
        QTemporaryDir top;
        ::chmod(QFile::encodeName(top.path()).constData(), 0755);
        const QString folder = top.filePath("docs");
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + "/keep.txt";
        WriteDocument(path, "old text");
        if (inPlace) {
            ::chmod(QFile::encodeName(path).constData(), 0666);
            ::chmod(QFile::encodeName(folder).constData(), 0555);
        }
        enum { Saved = 10,
               Failed,
               FailedMayBeCut,
               Other };
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The super-user may write anywhere: the in-place save runs as an ordinary user.
            if (inPlace && ::geteuid() == 0 && ::setuid(65534) != 0)
                ::_exit(Other);
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small {};
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 4096;
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
                ::_exit(Other);
            try {
                WriteDocument(path, QString(size, QLatin1Char('n')));
            } catch (const EDocumentError &e) {
                ::_exit(e.Message().contains("may now be cut short") ? FailedMayBeCut : Failed);
            } catch (...) {
                ::_exit(Other);
            }
            ::_exit(Saved);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QVERIFY2(WIFEXITED(status), "the saving process did not end by itself");
        QCOMPARE(WEXITSTATUS(status), inPlace ? int(FailedMayBeCut) : int(Failed));
        if (!inPlace)
            QCOMPARE(Bytes(path), QByteArray("old text"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
    }

    // A file the user may write in a folder that the user may not: it is saved (in place), with
    // no "cannot create" failure; a file that may not be written is still refused.
    void writableFileInLockedFolder_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("saved");
        QTest::newRow("writable file") << 0666 << true;
        QTest::newRow("read-only file") << 0444 << false;
    }
    void writableFileInLockedFolder()
    {
        QFETCH(int, fileMode);
        QFETCH(bool, saved);
        QTemporaryDir top;
        ::chmod(QFile::encodeName(top.path()).constData(), 0755);
        const QString folder = top.filePath("locked");
        QVERIFY(QDir().mkdir(folder));
        const QString file = folder + "/doc.txt";
        WriteDocument(file, "old text");
        ::chmod(QFile::encodeName(file).constData(), mode_t(fileMode));
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        // The super-user may write anywhere: the save runs as an ordinary user then.
        const bool root = ::geteuid() == 0;
        if (root)
            QCOMPARE(::seteuid(65534), 0);
        bool threw = false;
        try {
            WriteDocument(file, "new text");
        } catch (const EDocumentError &) {
            threw = true;
        }
        if (root)
            QCOMPARE(::seteuid(0), 0);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QCOMPARE(!threw, saved);
        QCOMPARE(Bytes(file), saved ? QByteArray("new text") : QByteArray("old text"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});
    }

    void writeIntoMissingFolderThrows()
    {
        QVERIFY_THROWS_EXCEPTION(EDocumentError, WriteDocument(FDir.filePath("no/such/dir/x.txt"), "x"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
