#pragma once
// What the disc browser asks of the desktop, each behind a small interface that tests replace:
// starting programs and opening documents, playing sounds, and the print and open dialogs.
// Message boxes, the application's title and the error box for failures that escape a handler
// are platform/ui's (ui/MessageService.h, ui/Application.h, ui/Guard.h). Nothing here goes
// through a shell command string.

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QWidget;

class IDiscLauncher {
public:
    virtual ~IDiscLauncher() = default;
    // A document, a local file or a web or mail address, opened by the desktop's default program.
    // A local file that the desktop cannot open (no opener, no program for its type, no such
    // file) is reported in the application's error box.
    virtual void OpenDocument(const QString &PathOrUrl) = 0;
    // A program started with its own argument list, without a shell.
    virtual void StartProgram(const QString &Program, const QStringList &Arguments) = 0;
    // The file manager showing a folder.
    virtual void Explore(const QString &Folder) = 0;
};

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays a wave file asynchronously; a missing or unreadable file plays nothing.
    virtual void PlayWave(const QString &FileName) = 0;
};

class IDiscDialogs {
public:
    virtual ~IDiscDialogs() = default;
    // The print dialog: false when cancelled; Range tells whether a page range was chosen.
    virtual bool Print(QWidget *Owner, QPrinter &Printer, bool &Range, int &FromPage, int &ToPage) = 0;
    // The open dialog: the chosen file, or empty when cancelled.
    virtual QString OpenFile(QWidget *Owner, const QString &Folder, const QString &Filter,
                             const QString &DefaultSuffix) = 0;
};

struct TDiscServices {
    std::shared_ptr<IDiscLauncher> Launcher;
    std::shared_ptr<ISoundPlayer> Sound;
    std::shared_ptr<IDiscDialogs> Dialogs;
};

// The services in use: none until the program (or a test) installs them.
TDiscServices &DiscServices();
void SetDiscServices(const TDiscServices &Services);

// The desktop's own services. The sound player holds Qt objects that need the application, so
// they are made after it and dropped before it ends (TDiscServicesScope in the main block), never
// left to the destruction of statics after main returns.
TDiscServices DesktopDiscServices();

// Installs services for its own life and puts the previous ones back after.
class TDiscServicesScope {
public:
    explicit TDiscServicesScope(const TDiscServices &Services)
        : FPrevious(DiscServices()) { SetDiscServices(Services); }
    ~TDiscServicesScope() { SetDiscServices(FPrevious); }
    TDiscServicesScope(const TDiscServicesScope &) = delete;
    TDiscServicesScope &operator=(const TDiscServicesScope &) = delete;

private:
    TDiscServices FPrevious;
};

// A link's parameter text split into program arguments by the Windows command-line rules the
// disc's links are written for: blanks and tabs separate; double quotes group (and "" inside a
// quoted part is one quote); backslashes are kept unless they stand before a double quote, where
// 2n backslashes give n and the quote groups, 2n+1 give n and a literal quote; an apostrophe is
// an ordinary character. Nothing is expanded.
QStringList SplitWindowsArguments(const QString &Text);
// A regular file of at most MaxBytes (no folder, device or FIFO).
bool IsSmallRegularFile(const QString &Path, qint64 MaxBytes);

// The desktop's own launcher and dialogs.
std::shared_ptr<IDiscLauncher> MakeDesktopLauncher();
std::shared_ptr<IDiscDialogs> MakeDesktopDialogs();
