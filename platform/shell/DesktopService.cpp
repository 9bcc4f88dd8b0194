#include "DesktopService.h"

#include <QDesktopServices>

namespace {

TQtDesktopService g_real;
TDesktopService *g_service = nullptr;

} // namespace

void TQtDesktopService::OpenUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

TFakeDesktopService::TFakeDesktopService() : FPrevious(lq::SetDesktopService(this)) {}

TFakeDesktopService::~TFakeDesktopService()
{
    lq::SetDesktopService(FPrevious);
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
