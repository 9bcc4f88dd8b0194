#pragma once
// A private program folder for one test: the reader's settings file, language folder and
// documents live in a temporary folder, so that tests running side by side never share them.
//
//     TTestHome home;                      // shipped Language/ and MyReadings/ copied in
//     home.WriteSettings("[Current]\nVoice=1\n");
//     TfrmMain w;                          // reads home.SettingsFile()
//
// TTestHome home(TTestHome::EmptyLanguage) starts with an empty language folder, for tests
// that write their own language file (WriteLanguageFile).

#include "language/LQNPLang.h"
#include "reader/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TTestHome {
public:
    enum Kind { ShippedLanguage,
                EmptyLanguage };

    explicit TTestHome(Kind kind = ShippedLanguage)
    {
        FFolder = ResolveProgramFolder(QStringLiteral(LQ_APP_DIR), FDir.path(), true, QString(), QString());
        if (kind == EmptyLanguage)
            QDir().mkpath(FFolder.LanguageDir());
        SeedHomeFolder(FFolder);
        QDir().mkpath(FFolder.DocDir());
        SetProgramFolder(FFolder);
        LQNPLangResetForTests();
        LQNPLangInitialize(FFolder.HomeDir);
    }
    ~TTestHome() { LQNPLangResetForTests(); }

    const TProgramFolder &Folder() const { return FFolder; }
    QString Path() const { return FFolder.HomeDir; }
    QString SettingsFile() const { return FFolder.SettingsFile; }

    void WriteSettings(const QByteArray &text) const { write(FFolder.SettingsFile, text); }
    QByteArray ReadSettings() const { return read(FFolder.SettingsFile); }
    void WriteLanguageFile(const QString &name, const QByteArray &bytes) const
    {
        write(FFolder.LanguageDir() + name, bytes);
    }
    void WriteDocument(const QString &name, const QByteArray &bytes) const
    {
        write(FFolder.DocDir() + name, bytes);
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir FDir;
    TProgramFolder FFolder;
};
