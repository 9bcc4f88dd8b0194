#pragma once
// Where the reader finds and keeps its files. The program folder normally holds everything:
// the settings file "lqPlus.ini", the language folder "Language/" and the documents folder
// "MyReadings/". LOQUAVERSE_HOME names another program folder (tests, portable copies). When
// the program folder cannot be written (an installed copy), the writable files live in the
// user's XDG folders instead, seeded once from the shipped ones.

#include <QString>

struct TProgramFolder {
    QString ProgramDir;       // folder of the program and its read-only files (Help/), trailing '/'
    QString HomeDir;          // folder holding Language/ and MyReadings/, trailing '/'
    QString SettingsFile;     // full path of "lqPlus.ini"
    bool UserFolders = false; // the XDG folders are in use
    bool Named = false;       // named by LOQUAVERSE_HOME

    QString LanguageDir() const { return HomeDir + QStringLiteral("Language/"); }
    QString DocDir() const { return HomeDir + QStringLiteral("MyReadings/"); }
};

// Pure resolution, for tests: appDir is the program's folder; homeEnv the value of
// LOQUAVERSE_HOME (empty when unset); appDirWritable whether appDir may be written;
// xdgConfig and xdgData the user's XDG config and data folders.
TProgramFolder ResolveProgramFolder(const QString &appDir, const QString &homeEnv,
                                    bool appDirWritable, const QString &xdgConfig,
                                    const QString &xdgData);

// Gives a home folder that is not the program folder its files from the shipped ones of
// ProgramDir. User folders get every file they lack (Language/, MyReadings/, lqPlus.ini);
// a named folder gets Language/ and MyReadings/ only when it has no such folder at all.
// Existing files are never replaced.
void SeedHomeFolder(const TProgramFolder &folder);

// The folder of this process: resolved from the environment on first use (and seeded),
// unless SetProgramFolder gave one before.
const TProgramFolder &ProgramFolder();
void SetProgramFolder(const TProgramFolder &folder);

// Whether a folder (and the settings file in it, when present) can be written by this process.
bool FolderIsWritable(const QString &dir);
