#include "DiscServices.h"
#include "HTMLView.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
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
    return QUrl::fromLocalFile(QFileInfo(PathOrUrl).absoluteFilePath());
}

class TDesktopLauncher : public IDiscLauncher {
public:
    void OpenDocument(const QString &PathOrUrl) override { QDesktopServices::openUrl(ToUrl(PathOrUrl)); }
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
    void Information(QWidget *Owner, const QString &Text) override
    {
        QMessageBox box(QMessageBox::Information, ApplicationTitle(), Text, QMessageBox::Ok, Owner);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    void Error(QWidget *Owner, const QString &Text) override
    {
        QMessageBox box(QMessageBox::Critical, ApplicationTitle(), Text, QMessageBox::Ok, Owner);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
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
    static TDiscServices services {std::make_shared<TDesktopLauncher>(), std::make_shared<TWavePlayer>(),
                                   std::make_shared<TQtDialogs>()};
    return services;
}

void SetDiscServices(const TDiscServices &Services)
{
    DiscServices() = Services;
}

QString &ApplicationTitle()
{
    static QString title = QStringLiteral("Discfront");
    return title;
}

void DiscReportException(std::exception_ptr Error) noexcept
{
    try {
        QString text;
        try {
            std::rethrow_exception(Error);
        } catch (const EHTMLViewerError &e) {
            text = e.Message();
        } catch (const std::exception &e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
            text = QStringLiteral("Unknown error");
        }
        if (auto dialogs = DiscServices().Dialogs)
            dialogs->Error(nullptr, text);
    } catch (...) {
    }
}

QStringList SplitWindowsArguments(const QString &Text)
{
    QStringList words;
    QString word;
    bool inWord = false;   // a word has begun (an empty "" makes one)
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
