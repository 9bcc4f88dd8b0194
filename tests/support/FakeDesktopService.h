#pragma once
// What the program hands to the desktop, recorded instead of opened:
//     TFakeDesktopService desktop;     // installs itself, puts the previous back on scope exit
//     ... run the code ...
//     QCOMPARE(desktop.Opened, QList<QUrl>{QUrl("https://www.loquaverse.example/")});

#include "shell/DesktopService.h"

#include <QList>
#include <QUrl>

class TFakeDesktopService : public TDesktopService {
public:
    TFakeDesktopService();
    ~TFakeDesktopService() override;
    void OpenUrl(const QUrl &url) override { Opened << url; }
    QList<QUrl> Opened;

private:
    TDesktopService *FPrevious;
};
