/*
 * Routes every address through one replaceable service whose default starts xdg-open (or "gio
 * open") as a child process of the application, without a shell. Each opener is counted as watched
 * until its timer fires or it ends, whichever comes first, and exit codes 2 to 4 or a failed start
 * within that time go to the installed failure report. Openers still running at quit are killed
 * and deleted. RunsCode separately decides, by execute bits, suffix, a "#!" start and MIME types,
 * whether a file would be run.
 */
#include "shell/DesktopService.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// Used whenever no service is installed; an installed g_service is not owned here.
TQtDesktopService g_real;
TDesktopService *g_service = nullptr;
lq::TOpenFailureReport g_report;
// Read when each opener starts, so a change affects only later openers.
int g_watchMs = 5000;
int g_watched = 0;

// Openers still running when the program ends are stopped quietly: what they started goes on.
void StopOpenersAtQuit()
{
    // Connects at most once; with no application object nothing is connected and a later call
    // tries again.
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        const auto openers =
            qApp->findChildren<QProcess *>(QLatin1String(LqShell::OpenerObjectName), Qt::FindDirectChildrenOnly);
        for (QProcess *p : openers) {
            // Disconnecting first keeps the finished and error handlers from reporting or calling
            // deleteLater on an opener deleted just below.
            p->disconnect();
            p->kill();
            p->waitForFinished(1000);
            delete p;
        }
        // The deleted openers' timers go with them, so their endWatch never runs; the count is
        // reset here instead.
        g_watched = 0;
    });
}

} // namespace

void TQtDesktopService::OpenUrl(const QUrl &url)
{
    LqShell::OpenWatched(url, [url](TOpenFailure failure) {
        if (g_report)
            g_report(url, failure);
    });
}

namespace lq {

TDesktopService &DesktopService()
{
    // With nothing installed, or after SetDesktopService(nullptr), the desktop's own service
    // answers.
    return g_service ? *g_service : g_real;
}

TDesktopService *SetDesktopService(TDesktopService *service)
{
    TDesktopService *previous = g_service;
    g_service = service;
    return previous;
}

TOpenFailureReport SetOpenFailureReport(TOpenFailureReport report)
{
    // The old report is moved out before the new one is stored, so the caller gets it back intact.
    TOpenFailureReport previous = std::move(g_report);
    g_report = std::move(report);
    return previous;
}

} // namespace lq

namespace LqShell {

QString MakerSiteAddress()
{
    return QStringLiteral("https://www.loquaverse.example/");
}

QString MakerSiteName()
{
    return QStringLiteral("www.loquaverse.example");
}

int OpenerWatchMs()
{
    return g_watchMs;
}

void SetOpenerWatchMs(int Ms)
{
    g_watchMs = Ms;
}

int WatchedOpeners()
{
    return g_watched;
}

void OpenWatched(const QUrl &Url, std::function<void(TOpenFailure)> OnFailure)
{
    auto fail = [OnFailure](TOpenFailure failure) {
        if (OnFailure)
            OnFailure(failure);
    };
    QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QStringList arguments;
    // Unlike xdg-open, gio needs its "open" subcommand before the address.
    if (program.isEmpty()) {
        program = QStandardPaths::findExecutable(QStringLiteral("gio"));
        arguments << QStringLiteral("open");
    }
    // A local file by its path, which every opener takes; anything else as its address.
    arguments << (Url.isLocalFile() ? Url.toLocalFile() : Url.toString(QUrl::FullyEncoded));
    // The application object is needed as the opener's parent and for StopOpenersAtQuit.
    if (program.isEmpty() || !qApp) {
        fail(TOpenFailure::NoOpener);
        return;
    }
    StopOpenersAtQuit();
    auto *opener = new QProcess(qApp);
    opener->setObjectName(QLatin1String(OpenerObjectName));
    opener->setProgram(program);
    opener->setArguments(arguments);
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    // Watched until it ends or its time is up, whichever comes first.
    auto watched = std::make_shared<bool>(true);
    ++g_watched;
    auto endWatch = [watched] {
        const bool was = *watched;
        if (was) {
            *watched = false;
            --g_watched;
        }
        return was;
    };
    QTimer::singleShot(g_watchMs, opener, [endWatch] { endWatch(); });
    QObject::connect(opener, &QProcess::finished, opener, [opener, endWatch, fail](int Code, QProcess::ExitStatus Status) {
        // Exits outside 2 to 4 and crashes are not reported; only the object is released.
        opener->deleteLater();
        if (endWatch() && Status == QProcess::NormalExit && Code >= 2 && Code <= 4)
            fail(TOpenFailure::Refused);
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, endWatch, fail](QProcess::ProcessError Error) {
        // Other errors are left alone here.
        if (Error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        if (endWatch())
            fail(TOpenFailure::NoOpener);
    });
    opener->start();
}

} // namespace LqShell

namespace LqShell {

bool RunsCode(const QString &path)
{
    const QFileInfo info(path);
    // Any one of the three execute bits is enough.
    if (info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther))
        return true;
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    QFile f(path);
    // Only the first two bytes are read; a file that cannot be opened falls through to the type
    // checks.
    if (f.open(QIODevice::ReadOnly) && f.read(2) == "#!")
        return true;
    // The type as the desktop sees it, by content and by name.
    static const char *const kRunnable[] = {
        "application/x-executable",
        "application/x-sharedlib",
        "application/x-pie-executable",
        "application/x-shellscript",
        "application/x-desktop",
        "application/x-ms-dos-executable",
        "application/vnd.microsoft.portable-executable",
        "application/x-msdownload",
        "application/x-msi",
        "application/x-perl",
        "application/x-ruby",
        "application/x-php",
        "application/x-csh",
        "application/x-executable-script",
        "application/javascript",
        "text/javascript",
        "text/x-python",
        "text/x-python3",
        "text/x-tcl",
        "application/x-java-archive",
        "application/x-java-jnlp-file",
        "application/x-bat",
        "application/x-ms-shortcut",
        "application/x-appimage",
        "application/vnd.flatpak.ref",
        "application/x-deb",
        "application/x-rpm",
    };
    const QMimeDatabase db;
    // A file is checked by its content and by its name; inherits also matches subtypes of each
    // listed type.
    for (const QMimeType &type : {db.mimeTypeForFile(info, QMimeDatabase::MatchContent),
                                  db.mimeTypeForFile(info, QMimeDatabase::MatchExtension)}) {
        for (const char *name : kRunnable)
            if (type.inherits(QLatin1String(name)))
                return true;
    }
    return false;
}

} // namespace LqShell
