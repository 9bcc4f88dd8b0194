#pragma once
// Fakes for what the disc browser asks of the desktop, and a temporary disc that is the current
// folder while a test runs.
#include "discfront/DiscServices.h"
#include "FakeMessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

struct TFakeLauncher : IDiscLauncher {
    QStringList Calls;
    QStringList Arguments; // of the last program started
    void OpenDocument(const QString &p) override { Calls << "open " + p; }
    void StartProgram(const QString &p, const QStringList &a) override
    {
        Calls << "start " + p + " [" + a.join('|') + "]";
        Arguments = a;
    }
    void Explore(const QString &f) override { Calls << "explore " + f; }
};

struct TFakeSound : ISoundPlayer {
    QStringList Played;
    void PlayWave(const QString &f) override { Played << f; }
};

struct TFakeDialogs : IDiscDialogs {
    bool PrintAnswer = true, PrintRange = false;
    int PrintFrom = 1, PrintTo = 1;
    QString PdfFile;
    QList<QPair<int, int>> Printed;
    QString OpenAnswer;
    QString OpenFolder;
    bool Print(QWidget *, QPrinter &printer, bool &range, int &from, int &to) override
    {
        if (!PrintAnswer)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfFile);
        range = PrintRange;
        from = PrintFrom;
        to = PrintTo;
        Printed << qMakePair(from, to);
        return true;
    }
    QString OpenFile(QWidget *, const QString &folder, const QString &, const QString &) override
    {
        OpenFolder = folder;
        return OpenAnswer;
    }
};

// Installs the fakes, and fake message boxes, for the life of the object.
struct TFakeServices {
    std::shared_ptr<TFakeLauncher> Launcher = std::make_shared<TFakeLauncher>();
    std::shared_ptr<TFakeSound> Sound = std::make_shared<TFakeSound>();
    std::shared_ptr<TFakeDialogs> Dialogs = std::make_shared<TFakeDialogs>();
    TFakeMessageService Boxes;
    TDiscServices Previous = DiscServices();
    TFakeServices() { SetDiscServices({Launcher, Sound, Dialogs}); }
    ~TFakeServices() { SetDiscServices(Previous); }
    // The boxes shown, as "info: text" (information) and "error: text" (the error box).
    QStringList Shown() const
    {
        QStringList shown;
        for (const TMessageBoxRequest &r : Boxes.Shown)
            shown << (r.Type == mtError ? "error: " : r.Type == mtInformation ? "info: "
                                                                              : "other: ")
                         + r.Text;
        return shown;
    }
};

// A disc in a temporary folder, made the current folder.
struct TTempDisc {
    QTemporaryDir Dir;
    QString Previous = QDir::currentPath();
    TTempDisc() { QDir::setCurrent(Dir.path()); }
    ~TTempDisc() { QDir::setCurrent(Previous); }
    QString Path(const QString &name) const { return QDir(Dir.path()).filePath(name); }
    QString Write(const QString &name, const QByteArray &text) const
    {
        const QString p = Path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        f.write(text);
        return p;
    }
};
