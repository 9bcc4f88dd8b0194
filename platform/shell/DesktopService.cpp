#include "shell/DesktopService.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

TQtDesktopService g_real;
TDesktopService *g_service = nullptr;

} // namespace

void TQtDesktopService::OpenUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

namespace lq {

TDesktopService &DesktopService()
{
    return g_service ? *g_service : g_real;
}

TDesktopService *SetDesktopService(TDesktopService *service)
{
    TDesktopService *previous = g_service;
    g_service = service;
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

} // namespace LqShell

namespace LqShell {

bool RunsCode(const QString &path)
{
    const QFileInfo info(path);
    if (info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther))
        return true;
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    QFile f(path);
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
    for (const QMimeType &type : {db.mimeTypeForFile(info, QMimeDatabase::MatchContent),
                                  db.mimeTypeForFile(info, QMimeDatabase::MatchExtension)}) {
        for (const char *name : kRunnable)
            if (type.inherits(QLatin1String(name)))
                return true;
    }
    return false;
}

} // namespace LqShell
