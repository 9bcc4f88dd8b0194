#pragma once
// What the programs hand to the desktop: web pages, mail addresses, files and folders opened with
// the desktop's default program (never through a shell command). One service that tests replace
// with a recorder.
//
//     lq::DesktopService().OpenUrl(QUrl(LqShell::MakerSiteAddress()));
// Tests install the recorder of tests/support/FakeDesktopService.h.

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// Why the desktop did not open an address.
enum class TOpenFailure {
    NoOpener, // neither xdg-open nor gio is there, or it could not be started
    Refused,  // the opener gave up on it: no such file, no program for it, or the program failed
};

class TDesktopService {
public:
    virtual ~TDesktopService() = default;
    // Opens the address with the desktop's default program; a failure the opener tells of goes
    // to the program's report (lq::SetOpenFailureReport).
    virtual void OpenUrl(const QUrl &url) = 0;
};

// The desktop's own: the watched opener of LqShell::OpenWatched.
class TQtDesktopService : public TDesktopService {
public:
    void OpenUrl(const QUrl &url) override;
};

namespace lq {

TDesktopService &DesktopService();
// Installs a service (not owned); nullptr goes back to the desktop's. Returns the previous one.
TDesktopService *SetDesktopService(TDesktopService *service);

// How the program tells the user that the desktop's own service could not open an address (a
// message box in the program's language). None installed: failures go unsaid.
using TOpenFailureReport = std::function<void(const QUrl &url, TOpenFailure failure)>;
// Returns the previous report.
TOpenFailureReport SetOpenFailureReport(TOpenFailureReport report);

} // namespace lq

namespace LqShell {

// The home page of the maker's web site: the one address every web item of the programs opens.
QString MakerSiteAddress();
// The same, as a menu shows it (host name only).
QString MakerSiteName();

// Opens the address with the desktop's opener (xdg-open, else "gio open"), without a shell, and
// watches it for its first seconds (OpenerWatchMs): OnFailure runs when no opener can be started,
// or when the opener ends within that time with the codes 2 to 4 (no such file, no program for
// it, the program failed). An opener still running then has started a program: a success, and
// whatever it does later is not looked at. Openers still running when the program ends are
// stopped; what they started goes on.
void OpenWatched(const QUrl &Url, std::function<void(TOpenFailure)> OnFailure);
int OpenerWatchMs();
void SetOpenerWatchMs(int Ms);
// Openers started and still within their watched time.
int WatchedOpeners();
// The name of the opener processes (QProcess objects, children of the application).
inline constexpr const char *OpenerObjectName = "DesktopOpener";

// Whether the desktop would run the file rather than show it: anything with an execute bit, a
// program or shared library, a script (by type or a "#!" first line) or a desktop entry. Such a
// file is never handed to the desktop from a document's text.
bool RunsCode(const QString &path);

} // namespace LqShell
