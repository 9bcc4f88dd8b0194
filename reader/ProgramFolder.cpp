/*
 * Decides, once per process, where the settings, language files and documents live, and fills a
 * separate home folder from the shipped copies. ProgramFolder reads LOQUAVERSE_HOME, probes
 * whether the program's folder can be written, asks QStandardPaths for the user's config and data
 * folders, hands these to the pure ResolveProgramFolder, seeds the result and caches it.
 * SetProgramFolder replaces the cache; if it runs before the first ProgramFolder call, the
 * environment is never read and nothing is seeded.
 */
#include "reader/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <optional>

namespace {

QString withSlash(QString dir)
{
    // cleanPath drops a trailing slash (except for the root), so one is always added back:
    // "/opt/lq/" gives "/opt/lq", then "/opt/lq/".
    dir = QDir::cleanPath(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

const QString kSettingsName = QStringLiteral("lqPlus.ini");
const QString kUserSub = QStringLiteral("Loquaverse");

std::optional<TProgramFolder> &current()
{
    // A function-local static, built on the first call and shared by every later call.
    static std::optional<TProgramFolder> folder;
    return folder;
}

// Copies the files of src that dst lacks, keeping the folder structure.
void copyMissing(const QString &src, const QString &dst)
{
    // A missing source copies nothing and does not create dst.
    if (!QFileInfo(src).isDir())
        return;
    QDir().mkpath(dst);
    QDirIterator it(src, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = QDir(src).relativeFilePath(from);
        const QString to = QDir(dst).filePath(rel);
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
        // The owner-write bit is added, so the user's copy can be changed even when the shipped
        // file is read-only.
        QFile(to).setPermissions(QFile(to).permissions() | QFileDevice::WriteOwner);
    }
}

} // namespace

TProgramFolder ResolveProgramFolder(const QString &appDir, const QString &homeEnv,
                                    bool appDirWritable, const QString &xdgConfig,
                                    const QString &xdgData)
{
    TProgramFolder f;
    f.ProgramDir = withSlash(QDir(appDir).absolutePath());
    // A named folder wins even when it cannot be written.
    if (!homeEnv.isEmpty()) {
        // A named program folder holds everything, whatever its rights.
        f.Named = true;
        f.HomeDir = withSlash(QDir(homeEnv).absolutePath());
        f.SettingsFile = f.HomeDir + kSettingsName;
        return f;
    }
    if (appDirWritable) {
        f.HomeDir = f.ProgramDir;
        f.SettingsFile = f.HomeDir + kSettingsName;
        return f;
    }
    f.UserFolders = true;
    // Example: with xdgData "/home/u/.local/share", HomeDir becomes
    // "/home/u/.local/share/Loquaverse/", while the settings go to the Loquaverse folder under the
    // config location.
    f.HomeDir = withSlash(QDir(xdgData).absoluteFilePath(kUserSub));
    f.SettingsFile = withSlash(QDir(xdgConfig).absoluteFilePath(kUserSub)) + kSettingsName;
    return f;
}

void SeedHomeFolder(const TProgramFolder &folder)
{
    // Covers the writable program folder and a named folder that is the program folder: nothing to
    // copy.
    if (folder.HomeDir == folder.ProgramDir)
        return;
    if (folder.Named) {
        QDir().mkpath(folder.HomeDir);
        if (!QFileInfo::exists(folder.LanguageDir()))
            copyMissing(folder.ProgramDir + QStringLiteral("Language"), folder.LanguageDir());
        if (!QFileInfo::exists(folder.DocDir()))
            copyMissing(folder.ProgramDir + QStringLiteral("MyReadings"), folder.DocDir());
        return;
    }
    if (!folder.UserFolders)
        return;
    copyMissing(folder.ProgramDir + QStringLiteral("Language"), folder.LanguageDir());
    copyMissing(folder.ProgramDir + QStringLiteral("MyReadings"), folder.DocDir());
    // Created after the copy, so the documents folder exists even when nothing was shipped.
    QDir().mkpath(folder.DocDir());
    QDir().mkpath(QFileInfo(folder.SettingsFile).absolutePath());
    const QString shippedIni = folder.ProgramDir + kSettingsName;
    // The shipped settings are copied only once; later runs keep the user's file.
    if (!QFileInfo::exists(folder.SettingsFile) && QFileInfo::exists(shippedIni))
        QFile::copy(shippedIni, folder.SettingsFile);
}

bool FolderIsWritable(const QString &dir)
{
    // Permission bits alone mislead (root, read-only mounts): try to create a file.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".lqwrite-XXXXXX")));
    // Opening creates the probe file; QTemporaryFile removes it again when the probe goes out of
    // scope.
    if (!probe.open())
        return false;
    const QFileInfo ini(QDir(dir).filePath(kSettingsName));
    return !ini.exists() || ini.isWritable();
}

const TProgramFolder &ProgramFolder()
{
    auto &folder = current();
    if (!folder) {
        // Without an application object, applicationDirPath cannot be used, so the current folder
        // stands in.
        const QString appDir = QCoreApplication::instance()
                                   ? QCoreApplication::applicationDirPath()
                                   : QDir::currentPath();
        const QString homeEnv = qEnvironmentVariable("LOQUAVERSE_HOME");
        // A named folder skips the probe, as resolution never consults it.
        const bool writable = homeEnv.isEmpty() ? FolderIsWritable(appDir) : true;
        folder = ResolveProgramFolder(
            appDir, homeEnv, writable,
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        SeedHomeFolder(*folder);
    }
    return *folder;
}

void SetProgramFolder(const TProgramFolder &folder)
{
    // Replaces even an already resolved folder, without seeding.
    current() = folder;
}
