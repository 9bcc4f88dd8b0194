// Server-side includes and META refresh.
#include "discfront/DiscfrontP.h"
#include "discfront/DiscServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace {
constexpr qint64 kMaxIncludeBytes = 1024 * 1024;
constexpr int kMaxIncludeText = 255;
} // namespace

void TfrmMain::ViewerInclude(QObject *, const QString &Command, const QStringList &Params, const char *&Buffer,
                             int &BuffSize)
{
    BuffSize = 0;
    if (Command.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
        const QString text = QLocale::system().toString(QDate::currentDate(), QStringLiteral("dddd, MMMM d, yyyy"));
        FIncludeTextBuffer = text.left(kMaxIncludeText).toUtf8();
        Buffer = FIncludeTextBuffer.constData();
        BuffSize = int(FIncludeTextBuffer.size());
    } else if (Command.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) {
        const QTime now = QTime::currentTime();
        const int h12 = now.hour() % 12 == 0 ? 12 : now.hour() % 12;
        // "am" and "pm" stay lower case whatever the locale's own texts are.
        const QString text = QStringLiteral("%1:%2 %3")
                                 .arg(h12)
                                 .arg(now.minute(), 2, 10, QLatin1Char('0'))
                                 .arg(now.hour() < 12 ? QLatin1String("am") : QLatin1String("pm"));
        FIncludeTextBuffer = text.toUtf8();
        Buffer = FIncludeTextBuffer.constData();
        BuffSize = int(FIncludeTextBuffer.size());
    } else if (Command.compare(QLatin1String("Include"), Qt::CaseInsensitive) == 0 && !Params.isEmpty()) {
        const QString p = Params.first();
        if (!p.contains(QLatin1String("FILE=")))
            return;
        QString name = p.mid(5).left(255);
        const qsizetype quote = name.indexOf(QLatin1Char('"'));
        if (quote >= 0)
            name = name.left(quote);
        if (!IncludeStream)
            IncludeStream = std::make_unique<QByteArray>();
        IncludeStream->clear();
        // Relative to the current folder; a disc written on Windows may use backslashes.
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString path = HtmlFindFileNoCase(QDir::current().absoluteFilePath(name));
        // Only a regular file of at most 1 MiB: a FIFO would hang the page, a device never end.
        if (name.isEmpty() || !IsSmallRegularFile(path, kMaxIncludeBytes))
            return;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        *IncludeStream = f.read(kMaxIncludeBytes);
        Buffer = IncludeStream->constData();
        BuffSize = int(IncludeStream->size());
    }
}

void TfrmMain::ViewerMetaRefresh(QObject *, int Delay, const QString &URL)
{
    RefreshFileName = Viewer->HTMLExpandFilename(URL);
    if (URL.isEmpty() || !IsSmallRegularFile(RefreshFileName, 1LL << 40))
        return;
    RefreshRequester = Viewer->CurrentFile();
    const qint64 ms = std::clamp<qint64>(qint64(Delay) * 1000, 1000, 24LL * 3600 * 1000);
    MetaTimer->setInterval(int(ms));
    MetaTimer->start(); // a pending refresh is replaced and its time starts anew
}

void TfrmMain::MetaTimerTimer()
{
    MetaTimer->stop();
    if (Viewer->CurrentFile() != RefreshRequester)
        return; // the user moved on: the refresh is dropped
    CurrentFileName = RefreshFileName;
    Viewer->LoadFromFile(RefreshFileName);
    SetCaption(Viewer->DocumentTitle());
}
