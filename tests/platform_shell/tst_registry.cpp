#include "shell/Registry.h"

#include <QDir>
#include <QFile>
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
    if (inArg)
        args << cur;
    return args;
}

// A desktop entry's value with the escapes of the "string" type undone (before the Exec quoting).
QString UnescapeString(const QString &v)
{
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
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
    QString FEntry;

    void WriteEntry(const QByteArray &bytes)
    {
        QDir().mkpath(FHome.filePath("applications"));
        QFile f(FEntry);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray Entry()
    {
        QFile f(FEntry);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHome.filePath("config")));
        FEntry = FHome.filePath("applications/loquaverse.desktop");
        QCOMPARE(TRegistry::DocumentEntryPath(), FEntry);
    }
    void init() { QFile::remove(FEntry); }

    void missingEntryIsNeverCreated()
    {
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
        const QString exec = reg.ReadString("");
        QCOMPARE(exec, DocumentOpenCommand(program));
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
        QCOMPARE(LaunchArgs(UnescapeString(exec[0].mid(5)), QString()), QStringList{program});
        // Written again over itself, then removed; removing an absent entry is no failure.
        SetAutostart(true, program);
        QCOMPARE(QDir(FHome.filePath("config/autostart")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Loquaverse2003.desktop"});
        SetAutostart(false, program);
        QVERIFY(!AutostartEnabled());
        QVERIFY(!QFile::exists(entry));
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
        QVERIFY_THROWS_EXCEPTION(ERegistryException, SetAutostart(true, "/opt/lq/LoquaversePlus2003"));
        QVERIFY(!AutostartEnabled());
        QVERIFY(QFile::remove(FHome.filePath("config/autostart")));
    }

    void unknownKeysAreNotOpened()
    {
        WriteEntry("[Desktop Entry]\nExec=x\n");
        TRegistry reg;
        QVERIFY(!reg.OpenKey("Software\\Microsoft\\Windows", false));
        QVERIFY_THROWS_EXCEPTION(ERegistryException, reg.WriteString("", "y"));
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
