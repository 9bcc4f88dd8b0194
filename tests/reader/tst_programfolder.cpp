// Where the reader keeps its files: the program folder, LOQUAVERSE_HOME, or the XDG folders.

#include "reader/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates any missing parent folders first, so nested paths such as Language/faces/a.jpg can be
// written in one call. If the open fails, QVERIFY records the failure and returns from this helper
// before anything is written.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array for a file that cannot be opened, so a missing file never equals a
// non-empty expected content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void resolution();
    void userFoldersSeededWithoutReplacing();
    void namedFolderSeededOnlyWhenEmpty();
    void writableProbe();
};

void TestProgramFolder::resolution()
{
    // With no named folder and the third argument true, home and settings stay in the program
    // folder. Every folder comes back with a trailing slash, so "/opt/lq" becomes "/opt/lq/".
    const TProgramFolder plain = ResolveProgramFolder("/opt/lq", "", true, "/c", "/d");
    QCOMPARE(plain.ProgramDir, QStringLiteral("/opt/lq/"));
    QCOMPARE(plain.HomeDir, QStringLiteral("/opt/lq/"));
    QCOMPARE(plain.SettingsFile, QStringLiteral("/opt/lq/lqPlus.ini"));
    QCOMPARE(plain.LanguageDir(), QStringLiteral("/opt/lq/Language/"));
    QCOMPARE(plain.DocDir(), QStringLiteral("/opt/lq/MyReadings/"));
    QVERIFY(!plain.UserFolders);

    // A named folder takes home and settings even with the third argument false, while ProgramDir
    // still points at the program folder.
    const TProgramFolder named = ResolveProgramFolder("/opt/lq", "/home/u/port/", false, "/c", "/d");
    QCOMPARE(named.HomeDir, QStringLiteral("/home/u/port/"));
    QCOMPARE(named.SettingsFile, QStringLiteral("/home/u/port/lqPlus.ini"));
    QCOMPARE(named.ProgramDir, QStringLiteral("/opt/lq/"));
    QVERIFY(named.Named && !named.UserFolders);

    // With neither a named folder nor the third argument, settings go under the config folder and
    // home under the data folder, each in a Loquaverse subfolder.
    const TProgramFolder user = ResolveProgramFolder("/usr/lib/lq", "", false, "/h/.config", "/h/.local/share");
    QVERIFY(user.UserFolders);
    QCOMPARE(user.HomeDir, QStringLiteral("/h/.local/share/Loquaverse/"));
    QCOMPARE(user.SettingsFile, QStringLiteral("/h/.config/Loquaverse/lqPlus.ini"));
    QCOMPARE(user.ProgramDir, QStringLiteral("/usr/lib/lq/"));
}

void TestProgramFolder::userFoldersSeededWithoutReplacing()
{
    QTemporaryDir app, config, data;
    writeFile(app.filePath("Language/lqplusLanguage.ini"), "[English]\n");
    writeFile(app.filePath("Language/faces/a.jpg"), "jpg");
    writeFile(app.filePath("MyReadings/HomeStart.txt"), "shipped home");
    writeFile(app.filePath("lqPlus.ini"), "[Current]\nVoice=1\n");
    const TProgramFolder f = ResolveProgramFolder(app.path(), "", false, config.path(), data.path());
    // This is written before seeding, so the check below shows that seeding keeps a file that
    // already exists.
    writeFile(f.DocDir() + "HomeStart.txt", "my own home"); // the user's edit stays

    SeedHomeFolder(f);
    QCOMPARE(readFile(f.LanguageDir() + "lqplusLanguage.ini"), QByteArray("[English]\n"));
    QCOMPARE(readFile(f.LanguageDir() + "faces/a.jpg"), QByteArray("jpg"));
    QCOMPARE(readFile(f.DocDir() + "HomeStart.txt"), QByteArray("my own home"));
    // The shipped settings file is copied once when none exists yet. The second round below shows
    // that a changed one is never put back.
    QCOMPARE(readFile(f.SettingsFile), QByteArray("[Current]\nVoice=1\n"));

    writeFile(f.SettingsFile, "[Current]\nVoice=3\n");
    SeedHomeFolder(f);
    QCOMPARE(readFile(f.SettingsFile), QByteArray("[Current]\nVoice=3\n"));
}

void TestProgramFolder::namedFolderSeededOnlyWhenEmpty()
{
    QTemporaryDir app, home, home2;
    writeFile(app.filePath("Language/lqplusLanguage.ini"), "[English]\n");
    writeFile(app.filePath("Language/English.mc"), "Hello\n");
    writeFile(app.filePath("MyReadings/HomeStart.txt"), "home");
    writeFile(app.filePath("lqPlus.ini"), "[Current]\n");

    // The config and data folders are empty strings because the named folder is used instead.
    const TProgramFolder f = ResolveProgramFolder(app.path(), home.path(), true, "", "");
    SeedHomeFolder(f);
    QCOMPARE(readFile(f.LanguageDir() + "English.mc"), QByteArray("Hello\n"));
    QCOMPARE(readFile(f.DocDir() + "HomeStart.txt"), QByteArray("home"));
    // Unlike the user-folder case, the program folder's lqPlus.ini is not copied into a named
    // folder.
    QVERIFY(!QFileInfo::exists(f.SettingsFile)); // a missing settings file stays missing

    // A language folder of its own is the folder's business: nothing is added to it.
    QDir(home2.path()).mkpath("Language");
    // home2 already has a Language folder. Seeding leaves it as it is, but MyReadings is still
    // filled.
    const TProgramFolder g = ResolveProgramFolder(app.path(), home2.path(), true, "", "");
    SeedHomeFolder(g);
    QVERIFY(!QFileInfo::exists(g.LanguageDir() + "English.mc"));
    QVERIFY(QFileInfo::exists(g.DocDir() + "HomeStart.txt"));
}

void TestProgramFolder::writableProbe()
{
    QTemporaryDir dir;
    QVERIFY(FolderIsWritable(dir.path()));
    // A path that does not exist counts as not writable.
    QVERIFY(!FolderIsWritable(dir.filePath("no/such/folder")));
}

QTEST_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
