/*
 * Provides the desktop versions of the disc front end's services: opening documents, addresses and
 * folders, starting programs, playing wave sounds, and the print and open-file dialogs.
 * DiscServices() returns one process-wide TDiscServices, SetDiscServices replaces it as a whole,
 * and DesktopDiscServices builds the desktop set from the three implementations. It also splits a
 * command line by Windows quoting rules and checks files for being regular and small enough, a
 * check the wave player relies on.
 */
#include "discfront/DiscServices.h"
#include "html/HTMLView.h"
#include "shell/DesktopService.h"
#include "ui/Application.h"
#include "ui/MessageService.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSoundEffect>
#include <QUrl>
#include <QRegularExpression>

namespace {

QUrl ToUrl(const QString &PathOrUrl)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    if (scheme.match(PathOrUrl).hasMatch())
        return QUrl(PathOrUrl, QUrl::TolerantMode);
    // A relative path is resolved against the current working directory.
    return QUrl::fromLocalFile(QFileInfo(PathOrUrl).absoluteFilePath());
}

void ReportOpenFailure(const QString &Text)
{
    Application().ShowException(Text);
}

// An address or a local file opened by the desktop's watched opener (xdg-open, else gio), which
// picks the program for it; when there is none, or it finds no program or no such file, the
// error box says so.
void OpenWatched(const QUrl &Url)
{
    // The shortened name is captured for whichever failure message is shown.
    const QString name = lq::ShortenMiddle(Url.isLocalFile() ? Url.toLocalFile() : Url.toString());
    LqShell::OpenWatched(Url, [Url, name](TOpenFailure Failure) {
        if (Failure == TOpenFailure::NoOpener)
            ReportOpenFailure(QStringLiteral("Cannot open %1: this desktop has no program for opening files (xdg-open).").arg(name));
        else if (Url.isLocalFile())
            ReportOpenFailure(QStringLiteral("Cannot open %1: no program is set up to open this kind of file.").arg(name));
        else
            ReportOpenFailure(QStringLiteral("Cannot open %1: no program is set up for this kind of address.").arg(name));
    });
}

class TDesktopLauncher : public IDiscLauncher {
public:
    void OpenDocument(const QString &PathOrUrl) override
    {
        const QUrl url = ToUrl(PathOrUrl);
        if (url.isLocalFile()) {
            const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
            // A missing file is reported here, before any opener is asked.
            if (!QFileInfo::exists(path)) {
                ReportOpenFailure(QStringLiteral("Can't locate file: ") + lq::ShortenMiddle(path));
                return;
            }
            OpenWatched(QUrl::fromLocalFile(path));
        } else {
            OpenWatched(url);
        }
    }
    void StartProgram(const QString &Program, const QStringList &Arguments) override
    {
        // The program is started detached; nothing waits for it.
        QProcess::startDetached(Program, Arguments);
    }
    // The folder goes straight to the opener, with no existence check.
    void Explore(const QString &Folder) override { OpenWatched(QUrl::fromLocalFile(Folder)); }
};

class TWavePlayer : public ISoundPlayer {
public:
    void PlayWave(const QString &FileName) override
    {
        // Anything not a regular file or larger than 64 MiB is ignored without a message.
        if (!IsSmallRegularFile(FileName, 64LL * 1024 * 1024))
            return;
        // One sound effect is created on first use and reused; stopping it first lets a new sound
        // replace one still playing.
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
        // Page numbers from 1 to 9999 can be chosen.
        dlg.setMinMax(1, 9999);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        // Range is true only when the user picked a page range; the page numbers are returned in
        // every case.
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
        // Cancelling, or a dialog with no selected file, gives an empty string.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return QString();
        return dlg.selectedFiles().first();
    }
};

} // namespace

TDiscServices &DiscServices()
{
    // Built once, on the first call.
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

// Splits on spaces and tabs outside quotes. Backslashes are literal unless a quote follows: 2k
// backslashes then a quote give k backslashes and the quote opens or closes quoting; 2k+1 give k
// backslashes and a literal quote. Inside quotes, "" gives one quote. Example: a\\\"b "c d" ""
// gives a\"b, then c d, then an empty word.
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
                    // An even count leaves the quote for the next pass, which switches quoting.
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
            // Two quotes in a row inside quoting give one literal quote and keep quoting on.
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
            // Empty words are kept only when a quote began them; runs of separators add nothing.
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
    // Both checks must pass; a file of exactly MaxBytes is accepted.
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
