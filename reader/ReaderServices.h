#pragma once
// What the reader's window asks of the desktop and of the program around it, each a function
// that tests replace: the document dialogs, the print preview, the clipboard, the program's
// parameters and whether this is the program (which claims the single instance and keeps the
// file association), the options dialog's font dialog and pronunciation import dialog and the
// program file that start at login runs. The services in use are the real ones until a test
// installs its own.

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;
class QPrinter;
class QWidget;
class TClipboardWatcher;

struct TReaderServices {
    // The open dialog of Open and Insert File, with a preview of the file under the cursor: the
    // file chosen, empty when cancelled. Filter is a Qt name filter list.
    std::function<QString(QWidget *Parent, const QString &Dir, const QString &Filter)> OpenDialog;
    // The save dialog of Save As and of the save question: the name typed, empty when cancelled.
    // It does not ask before a file is replaced (the caller asks, about the name it will write).
    std::function<QString(QWidget *Parent, const QString &Start, const QString &Filter)> SaveDialog;
    // The open dialog of the pronunciation editor's Import (no preview: the files are not text):
    // the file chosen, empty when cancelled.
    std::function<QString(QWidget *Parent, const QString &Filter)> ImportDialog;
    // The face-picture dialog of the options' Pictures page, with a preview of the picture under
    // the cursor: the file chosen, empty when cancelled.
    std::function<QString(QWidget *Parent, const QString &Dir, const QString &Caption, const QString &Filter)> PictureDialog;
    // The print preview of a document Paint draws on the printer given.
    std::function<void(QWidget *Parent, QPrinter &Printer, const std::function<void(QPrinter *)> &Paint)> PrintPreview;
    // The clipboard the window watches, owned by Owner.
    std::function<TClipboardWatcher *(QObject *Owner)> Clipboard;
    // The program's parameters, without the program's name.
    std::function<QStringList()> CommandLine;
    // Whether windows claim the single instance and keep the file association: the program
    // does, a test program does not.
    std::function<bool()> IsProgramRun;
    // The font dialog of the options' Appearance page, starting at Start (no effects such as
    // underline offered): the font chosen, none when cancelled.
    std::function<std::optional<QFont>(QWidget *Parent, const QFont &Start)> FontDialog;
    // The program file that start at login runs.
    std::function<QString()> ProgramFile;
};

// The services in use (the desktop's own by default).
TReaderServices &ReaderServices();

// The desktop's own services.
TReaderServices DesktopReaderServices();

// Keeps the services in use and puts them back when it ends; a test changes them meanwhile.
class TReaderServicesScope {
public:
    TReaderServicesScope() : FPrevious(ReaderServices()) {}
    ~TReaderServicesScope() { ReaderServices() = FPrevious; }
    TReaderServicesScope(const TReaderServicesScope &) = delete;
    TReaderServicesScope &operator=(const TReaderServicesScope &) = delete;

private:
    TReaderServices FPrevious;
};
