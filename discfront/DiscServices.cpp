#include "discfront/DiscServices.h"
#include "html/HTMLView.h"
#include "ui/Application.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>
#include <QRegularExpression>

namespace {

QUrl ToUrl(const QString &PathOrUrl)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    if (scheme.match(PathOrUrl).hasMatch())
        return QUrl(PathOrUrl, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(PathOrUrl).absoluteFilePath());
}

void ReportOpenFailure(const QString &Text)
{
    Application().ShowException(Text);
}

// Openers still running when the program ends are stopped quietly: what they started goes on.
void StopOpenersAtQuit()
{
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        const auto openers = qApp->findChildren<QProcess *>(QStringLiteral("DiscOpener"), Qt::FindDirectChildrenOnly);
        for (QProcess *p : openers) {
            p->disconnect();
            p->kill();
            p->waitForFinished(1000);
            delete p;
        }
    });
}

// A local file opened by the desktop's opener (xdg-open, else gio), which picks the program
// associated with the file's type. The opener is watched, not waited for: when there is none,
// when it finds no program for the file or when the file is missing, a message box says so.
void OpenLocalFile(const QString &Path)
{
    if (!QFileInfo::exists(Path)) {
        ReportOpenFailure(QStringLiteral("Can't locate file: ") + Path);
        return;
    }
    QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QStringList arguments{Path};
    if (program.isEmpty()) {
        program = QStandardPaths::findExecutable(QStringLiteral("gio"));
        arguments.prepend(QStringLiteral("open"));
    }
    if (program.isEmpty() || !qApp) {
        ReportOpenFailure(QStringLiteral("Cannot open %1: this desktop has no program for opening files (xdg-open).").arg(Path));
        return;
    }
    StopOpenersAtQuit();
    auto *opener = new QProcess(qApp);
    opener->setObjectName(QStringLiteral("DiscOpener"));
    opener->setProgram(program);
    opener->setArguments(arguments);
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    const QString cannot = QStringLiteral("Cannot open %1: no program is set up to open this kind of file.").arg(Path);
    QObject::connect(opener, &QProcess::finished, opener, [opener, cannot](int Code, QProcess::ExitStatus Status) {
        opener->deleteLater();
        if (Status != QProcess::NormalExit || Code != 0)
            ReportOpenFailure(cannot);
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, cannot](QProcess::ProcessError Error) {
        if (Error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        ReportOpenFailure(cannot);
    });
    opener->start();
}

class TDesktopLauncher : public IDiscLauncher {
public:
    void OpenDocument(const QString &PathOrUrl) override
    {
        const QUrl url = ToUrl(PathOrUrl);
        if (url.isLocalFile())
            OpenLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath());
        else
            QDesktopServices::openUrl(url); // web and mail: the desktop's result is not looked at
    }
    void StartProgram(const QString &Program, const QStringList &Arguments) override
    {
        QProcess::startDetached(Program, Arguments);
    }
    void Explore(const QString &Folder) override { QDesktopServices::openUrl(QUrl::fromLocalFile(Folder)); }
};

class TWavePlayer : public ISoundPlayer {
public:
    void PlayWave(const QString &FileName) override
    {
        if (!IsSmallRegularFile(FileName, 64LL * 1024 * 1024))
            return;
        if (!FEffect)
            FEffect = std::make_unique<QSoundEffect>();
        FEffect->stop();
        FEffect->setSource(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
        FEffect->play();
    }

private:
    std::unique_ptr<QSoundEffect> FEffect;
};

class TQtDialogs : public IDiscDialogs {
public:
    bool Print(QWidget *Owner, QPrinter &Printer, bool &Range, int &FromPage, int &ToPage) override
    {
        QPrintDialog dlg(&Printer, Owner);
        dlg.setMinMax(1, 9999);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        Range = Printer.printRange() == QPrinter::PageRange;
        FromPage = Printer.fromPage();
        ToPage = Printer.toPage();
        return true;
    }
    QString OpenFile(QWidget *Owner, const QString &Folder, const QString &Filter, const QString &DefaultSuffix) override
    {
        QFileDialog dlg(Owner, QString(), Folder, Filter);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(DefaultSuffix);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return QString();
        return dlg.selectedFiles().first();
    }
};

} // namespace

TDiscServices &DiscServices()
{
    static TDiscServices services;
    return services;
}

TDiscServices DesktopDiscServices()
{
    return {MakeDesktopLauncher(), std::make_shared<TWavePlayer>(), MakeDesktopDialogs()};
}

void SetDiscServices(const TDiscServices &Services)
{
    DiscServices() = Services;
}

QStringList SplitWindowsArguments(const QString &Text)
{
    QStringList words;
    QString word;
    bool inWord = false; // a word has begun (an empty "" makes one)
    bool quoted = false;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = Text[i];
        if (c == QLatin1Char('\\')) {
            qsizetype k = i;
            while (k < n && Text[k] == QLatin1Char('\\'))
                ++k;
            const qsizetype count = k - i;
            inWord = true;
            if (k < n && Text[k] == QLatin1Char('"')) {
                word.append(QString(count / 2, QLatin1Char('\\')));
                if (count % 2 == 1) {
                    word.append(QLatin1Char('"'));
                    i = k + 1;
                } else {
                    i = k; // the quote groups
                }
            } else {
                word.append(QString(count, QLatin1Char('\\')));
                i = k;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inWord = true;
            if (quoted && i + 1 < n && Text[i + 1] == QLatin1Char('"')) {
                word.append(QLatin1Char('"'));
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        word.append(c);
        inWord = true;
        ++i;
    }
    if (inWord)
        words.append(word);
    return words;
}

bool IsSmallRegularFile(const QString &Path, qint64 MaxBytes)
{
    return HtmlIsRegularFile(Path) && QFileInfo(Path).size() <= MaxBytes;
}

std::shared_ptr<IDiscLauncher> MakeDesktopLauncher()
{
    return std::make_shared<TDesktopLauncher>();
}

std::shared_ptr<IDiscDialogs> MakeDesktopDialogs()
{
    return std::make_shared<TQtDialogs>();
}
