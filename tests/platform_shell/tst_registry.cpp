/*
 * Tests the Linux desktop-entry side of the shell registry, using files in a temporary data and
 * config home. Document association only rewrites the Exec line of an entry that already exists,
 * and TRegistry reads that command back through a registry-style key. Autostart writes or removes
 * a separate entry in the autostart folder. Two helpers split the written Exec values as a
 * launcher would, so each odd program path can be checked to come back whole, and one test hands
 * both entries to gio to start a stub program.
 */
#include "shell/Registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Splits an Exec= value (already unescaped as a string) into arguments, as a desktop launching
// a document would: quoting, the four backslash escapes, %% and %f.
QStringList LaunchArgs(const QString &exec, const QString &document)
{
    QStringList args;
    QString cur;
    // inArg records that an argument has begun even if it is still empty, and quoted records
    // whether the scan is between double quotes.
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                cur += exec.at(++i);
            } else if (c == u'"') {
                quoted = false;
            } else if (c == u'%' && i + 1 < exec.size() && exec.at(i + 1) == u'%') {
                cur += u'%';
                ++i;
            } else {
                cur += c;
            }
        } else if (c == u' ') {
            if (inArg)
                args << cur;
            cur.clear();
            inArg = false;
        } else if (c == u'"') {
            // An opening quote also starts an argument, so "" alone still yields one empty
            // argument.
            quoted = inArg = true;
        } else if (c == u'%' && i + 1 < exec.size()) {
            const QChar f = exec.at(++i);
            cur += f == u'f' ? document : QString(f);
            inArg = true;
        } else {
            cur += c;
            inArg = true;
        }
    }
    // The last argument has no blank after it, so it is added here.
    if (inArg)
        args << cur;
    // env runs its first argument: the command a path holding "%" is written with.
    if (args.value(0) == QLatin1String("env"))
        args.removeFirst();
    return args;
}

// A desktop entry's value with the escapes of the "string" type undone (before the Exec quoting).
QString UnescapeString(const QString &v)
{
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        // A lone backslash at the very end is copied as it is.
        if (v.at(i) != u'\\' || i + 1 == v.size()) {
            out += v.at(i);
            continue;
        }
        const QChar n = v.at(++i);
        out += n == u's' ? QChar(u' ') : n == u'n' ? QChar(u'\n')
                                     : n == u't'   ? QChar(u'\t')
                                     : n == u'r'   ? QChar(u'\r')
                                                   : n;
    }
    return out;
}

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT
    QTemporaryDir FHome;
    // Path of the document-open entry under the temporary data home; set once in initTestCase.
    QString FEntry;

    // Creates the applications folder first, since the temporary home starts empty.
    void WriteEntry(const QByteArray &bytes)
    {
        QDir().mkpath(FHome.filePath("applications"));
        QFile f(FEntry);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // An absent or unreadable entry reads as an empty array.
    QByteArray Entry()
    {
        QFile f(FEntry);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // Both variables must be set before any path is asked for: the document entry lies under
        // XDG_DATA_HOME and the autostart entry under XDG_CONFIG_HOME.
        qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHome.filePath("config")));
        FEntry = FHome.filePath("applications/loquaverse.desktop");
        QCOMPARE(TRegistry::DocumentEntryPath(), FEntry);
    }
    // Every test starts with no document entry, which missingEntryIsNeverCreated depends on.
    void init() { QFile::remove(FEntry); }

    void missingEntryIsNeverCreated()
    {
        // False means nothing was written; neither this call nor OpenKey with its create flag may
        // create a missing entry.
        QVERIFY(!UpdateDocumentAssociation("/opt/lq/LoquaversePlus2003"));
        QVERIFY(!QFile::exists(FEntry));
        TRegistry reg;
        QVERIFY(!reg.OpenKey("Loquaverse\\Shell\\Open\\Command", true));
        QVERIFY(!QFile::exists(FEntry));
    }

    void rewrittenOnlyWhenDifferent()
    {
        const QByteArray before = "[Desktop Entry]\nType=Application\nName=Loquaverse\n"
                                  "Exec=/old/place/LoquaversePlus2003 %f\nMimeType=text/plain;\n"
                                  "[Desktop Action x]\nExec=other\n";
        WriteEntry(before);
        // Only the Exec line of the main group changes, and the path gets quoted; the action
        // group's Exec and every other line are kept byte for byte.
        QVERIFY(UpdateDocumentAssociation("/opt/lq/LoquaversePlus2003"));
        const QByteArray after = Entry();
        QCOMPARE(after, QByteArray("[Desktop Entry]\nType=Application\nName=Loquaverse\n"
                                   "Exec=\"/opt/lq/LoquaversePlus2003\" %f\nMimeType=text/plain;\n"
                                   "[Desktop Action x]\nExec=other\n"));
        // Same command: nothing is written.
        QVERIFY(!UpdateDocumentAssociation("/opt/lq/LoquaversePlus2003"));
        QCOMPARE(Entry(), after);
    }

    // No folder name can change the command: the launcher gets the program path back whole.
    void programPathIsQuoted_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "/opt/lq/LoquaversePlus2003";
        QTest::newRow("blanks") << "/home/u/My Programs/Loquaverse Plus/LoquaversePlus2003";
        QTest::newRow("shell characters") << "/tmp/a\"b`c$(rm -rf x);d\\e/LoquaversePlus2003";
        QTest::newRow("percent field code") << "/tmp/100%f %u %%/LoquaversePlus2003";
        QTest::newRow("line break") << "/tmp/two\nlines\\n/LoquaversePlus2003";
        QTest::newRow("leading blank folder") << "/ x/LoquaversePlus2003";
    }
    void programPathIsQuoted()
    {
        QFETCH(QString, program);
        WriteEntry("[Desktop Entry]\nType=Application\nExec=x\n");
        QVERIFY(UpdateDocumentAssociation(program));
        // One Exec line in the file, whatever the path holds.
        QCOMPARE(Entry().count("\nExec="), 1);
        TRegistry reg;
        QVERIFY(reg.OpenKey("Loquaverse\\Shell\\Open\\Command", false));
        // The key's unnamed value is the command, which must equal DocumentOpenCommand for the
        // same path.
        const QString exec = reg.ReadString("");
        QCOMPARE(exec, DocumentOpenCommand(program));
        // Splitting the command with a document that holds a blank must give back the path and the
        // document unchanged, whatever quotes, backslashes, % signs or line breaks the path holds.
        QCOMPARE(LaunchArgs(exec, "/docs/a b.txt"), (QStringList{program, "/docs/a b.txt"}));
        QVERIFY(!UpdateDocumentAssociation(program));
    }

    // Start at login: one entry in the autostart folder that starts the program whatever its path
    // holds, gone again when switched off.
    void autostartEntry_data() { programPathIsQuoted_data(); }
    void autostartEntry()
    {
        QFETCH(QString, program);
        const QString entry = FHome.filePath("config/autostart/Loquaverse2003.desktop");
        QCOMPARE(AutostartEntryPath(), entry);
        QVERIFY(!AutostartEnabled());
        SetAutostart(true, program);
        QVERIFY(AutostartEnabled());
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        f.close();
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        const QStringList exec = lines.filter(QRegularExpression("^Exec="));
        QCOMPARE(exec.size(), 1);
        // The stored value is first unescaped as a string, then split as Exec; with no document
        // the result is the program path alone.
        QCOMPARE(LaunchArgs(UnescapeString(exec[0].mid(5)), QString()), QStringList{program});
        // Written again over itself, then removed; removing an absent entry is no failure.
        SetAutostart(true, program);
        // Hidden files are listed too, so any extra file in the folder, hidden or not, fails this
        // comparison.
        QCOMPARE(QDir(FHome.filePath("config/autostart")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Loquaverse2003.desktop"});
        SetAutostart(false, program);
        QVERIFY(!AutostartEnabled());
        QVERIFY(!QFile::exists(entry));
        // Switching off when the entry is already gone must not throw.
        SetAutostart(false, program);
    }

    void autostartEntryThatCannotBeWrittenThrows()
    {
        // A file where the autostart folder should be.
        QDir(FHome.filePath("config/autostart")).removeRecursively();
        QDir().mkpath(FHome.filePath("config"));
        {
            QFile blocker(FHome.filePath("config/autostart"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        // The folder cannot be created over a file, so SetAutostart throws and autostart stays
        // off.
        QVERIFY_THROWS_EXCEPTION(ERegistryException, SetAutostart(true, "/opt/lq/LoquaversePlus2003"));
        QVERIFY(!AutostartEnabled());
        // Removing the blocker lets later tests create the autostart folder.
        QVERIFY(QFile::remove(FHome.filePath("config/autostart")));
    }

    // The desktop turns an entry off without removing it; only the main group counts.
    void autostartTurnedOffByTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("enabled");
        const QByteArray head = "[Desktop Entry]\nType=Application\nExec=/opt/lq/LoquaversePlus2003\n";
        QTest::newRow("plain") << head << true;
        QTest::newRow("Hidden=true") << head + "Hidden=true\n"
                                     << false;
        QTest::newRow("Hidden = true, blanks") << head + "Hidden = true\n"
                                               << false;
        QTest::newRow("Hidden=false") << head + "Hidden=false\n"
                                      << true;
        QTest::newRow("GNOME: disabled") << head + "X-GNOME-Autostart-enabled=false\n"
                                         << false;
        QTest::newRow("GNOME: enabled") << head + "X-GNOME-Autostart-enabled=true\n"
                                        << true;
        QTest::newRow("in another group") << head + "[Desktop Action x]\nHidden=true\n"
                                          << true;
        QTest::newRow("a comment") << head + "#Hidden=true\n"
                                   << true;
    }
    void autostartTurnedOffByTheDesktop()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, enabled);
        // The entry is written directly rather than through SetAutostart, as a desktop would leave
        // it.
        QDir().mkpath(QFileInfo(AutostartEntryPath()).absolutePath());
        {
            QFile f(AutostartEntryPath());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(entry);
        }
        QCOMPARE(AutostartEnabled(), enabled);
        // Removing the entry gives the next data row an empty folder; an empty program path is
        // enough for switching off.
        SetAutostart(false, QString());
    }

    // GLib loads both entries and starts the program, also from a folder named "100% done".
    void entriesLoadInGio_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "programs";
        QTest::newRow("percent") << "100% done";
        QTest::newRow("percent field code") << "50%f %u";
    }
    void entriesLoadInGio()
    {
        QFETCH(QString, folder);
        const QString gio = QStandardPaths::findExecutable("gio");
        QVERIFY2(!gio.isEmpty(), "gio (libglib2.0-bin) is needed: scripts/install-deps.sh installs it");
        QTemporaryDir dir;
        const QString out = dir.filePath("args");
        const QString program = dir.filePath(folder + "/LoquaversePlus2003");
        QDir().mkpath(QFileInfo(program).absolutePath());
        {
            QFile stub(program);
            QVERIFY(stub.open(QIODevice::WriteOnly));
            // The stub writes "started" and then each argument on its own line to a .part file and
            // renames it at the end, so the polling below never reads a half-written file.
            stub.write("#!/bin/sh\nprintf '%s\\n' started \"$@\" > '" + QFile::encodeName(out) + ".part'\nmv '"
                       + QFile::encodeName(out) + ".part' '" + QFile::encodeName(out) + "'\n");
            stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
        }
        // Returns what the stub recorded, or gio's error text when gio fails, or a marker when the
        // stub never ran, so a failed QCOMPARE shows the reason.
        auto launch = [&](const QString &entry, const QStringList &files) -> QByteArray {
            QFile::remove(out);
            QProcess p;
            p.start(gio, QStringList{"launch", entry} + files);
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                return "gio: " + p.readAllStandardError();
            // The stub may still be running when gio returns, so this waits up to 600 × 100 ms,
            // that is 60 s, for the file to appear.
            for (int i = 0; i < 600 && !QFile::exists(out); ++i)
                QThread::msleep(100);
            QFile f(out);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not started>");
        };
        SetAutostart(true, program);
        // The autostart entry is launched with no files, so only "started" is expected.
        QCOMPARE(launch(AutostartEntryPath(), {}), QByteArray("started\n"));
        SetAutostart(false, program);

        WriteEntry("[Desktop Entry]\nType=Application\nName=Loquaverse\nExec=x\n");
        QVERIFY(UpdateDocumentAssociation(program));
        // The % in the document name checks that the substituted document is passed whole and not
        // read as a field code itself.
        const QString document = dir.filePath("a 100% document.txt");
        {
            QFile d(document);
            QVERIFY(d.open(QIODevice::WriteOnly));
        }
        QCOMPARE(launch(FEntry, {document}), "started\n" + QFile::encodeName(document) + "\n");
    }

    void unknownKeysAreNotOpened()
    {
        WriteEntry("[Desktop Entry]\nExec=x\n");
        TRegistry reg;
        // A key outside those the registry maps is not opened, even though the entry exists.
        QVERIFY(!reg.OpenKey("Software\\Microsoft\\Windows", false));
        // Writing with no key open throws.
        QVERIFY_THROWS_EXCEPTION(ERegistryException, reg.WriteString("", "y"));
    }
};

// Runs on a core application object; none of these tests needs a display.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
