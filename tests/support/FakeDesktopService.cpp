/*
 * Installs itself as the desktop service; destruction restores the previous one.
 */
#include "FakeDesktopService.h"

TFakeDesktopService::TFakeDesktopService() : FPrevious(lq::SetDesktopService(this)) {}

TFakeDesktopService::~TFakeDesktopService()
{
    lq::SetDesktopService(FPrevious);
}
