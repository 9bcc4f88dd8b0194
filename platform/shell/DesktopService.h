#pragma once
// What the reader hands to the desktop: web pages and files opened with the desktop's default
// program (never through a shell command). One service that tests replace with a recorder.
//
//     lq::DesktopService().OpenUrl(QUrl(LqShell::MakerSiteAddress()));
// Tests install the recorder of tests/support/FakeDesktopService.h.

#include <QList>
#include <QString>
#include <QUrl>

class TDesktopService {
public:
    virtual ~TDesktopService() = default;
    // Opens the address with the desktop's default program; whether that worked is not known.
    virtual void OpenUrl(const QUrl &url) = 0;
};

// The desktop's own (QDesktopServices).
class TQtDesktopService : public TDesktopService {
public:
    void OpenUrl(const QUrl &url) override;
};

namespace lq {

TDesktopService &DesktopService();
// Installs a service (not owned); nullptr goes back to the desktop's. Returns the previous one.
TDesktopService *SetDesktopService(TDesktopService *service);

} // namespace lq

namespace LqShell {

// The home page of the maker's web site: the one address every web item of the programs opens.
QString MakerSiteAddress();
// The same, as a menu shows it (host name only).
QString MakerSiteName();

// Whether the desktop would run the file rather than show it: anything with an execute bit, a
// program or shared library, a script (by type or a "#!" first line) or a desktop entry. Such a
// file is never handed to the desktop from a document's text.
bool RunsCode(const QString &path);

} // namespace LqShell
