// What a click on a link and the pointer over a link do.
#include "discfront/DiscfrontP.h"
#include "discfront/DiscServices.h"
#include "discfront/stringlib.h"
#include "ui/MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kMaxName = 255;    // file name and parameters, each
constexpr int kMaxCommand = 255; // a program's whole command line

// The extension from the last dot after the last path separator, dot included.
QString ExtractExtension(const QString &Name)
{
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    const qsizetype sep = std::max(Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\')));
    if (dot < 0 || dot < sep)
        return QString();
    return Name.mid(dot);
}

// The scheme a link begins with, in lower case; empty when it has none.
QString LinkScheme(const QString &Link)
{
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const QRegularExpressionMatch m = re.match(Link);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

} // namespace

void TfrmMain::ViewerHotSpotClick(QObject *, const QString &SRC, bool &Handled)
{
    auto &services = DiscServices();

    // 1. Files whose name begins with "_" go to the desktop unchanged (a slash does not separate).
    const qsizetype sep = std::max(SRC.lastIndexOf(QLatin1Char('\\')), SRC.lastIndexOf(QLatin1Char(':')));
    if (SRC.mid(sep + 1).startsWith(QLatin1Char('_'))) {
        QString local = SRC;
        local.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (QDir::isRelativePath(local) && !(local.size() > 1 && local[1] == QLatin1Char(':')))
            local = HtmlFindFileNoCase(QDir::current().absoluteFilePath(local));
        services.Launcher->OpenDocument(local);
        Handled = true;
        return;
    }

    // 2. Anchors go back to the view.
    if (SRC.startsWith(QLatin1Char('#'))) {
        Handled = false;
        return;
    }

    // 3. Verbs.
    auto is = [&](QLatin1String verb) { return SRC.compare(verb, Qt::CaseInsensitive) == 0; };
    if (is(QLatin1String("exit"))) {
        Handled = true;
        close();
        return;
    }
    if (is(QLatin1String("print"))) {
        Handled = true;
        popPrintClick();
        return;
    }
    if (is(QLatin1String("back"))) {
        Handled = true;
        Viewer->SetHistoryIndex(Viewer->HistoryIndex() + 1);
        return;
    }
    if (SRC.left(7).compare(QLatin1String("msgbox="), Qt::CaseInsensitive) == 0) {
        Handled = true;
        lq::ShowMessage(SRC.mid(7).left(100), this);
        return;
    }
    if (is(QLatin1String("explore"))) {
        Handled = true;
        services.Launcher->Explore(DriveRoot);
        return;
    }

    // 4.-5. Local files: no colon, a drive letter, or "FILE:" anywhere.
    Handled = false;
    const qsizetype p1 = SRC.indexOf(QLatin1Char(':')) + 1;
    const qsizetype p2 = SRC.toUpper().indexOf(QLatin1String("FILE:")) + 1;
    if (p1 <= 2 || p2 > 0) {
        QString name = SRC.left(kMaxName);
        QString parameters;
        qsizetype i = name.indexOf(QLatin1Char(' '));
        if (i < 0)
            i = name.indexOf(QLatin1Char('?'));
        if (i >= 0) {
            parameters = name.mid(i + 1).left(kMaxName);
            name = name.left(i);
        }
        name = Viewer->HTMLExpandFilename(name).left(kMaxName);
        const QString ext = ExtractExtension(name).toUpper().left(5);
        if (ext == QLatin1String(".WAV")) {
            services.Sound->PlayWave(name);
            Handled = true;
        } else if (ext == QLatin1String(".HTM") || ext == QLatin1String(".HTML")) {
            Handled = false; // the view loads the page itself
        } else if (ext == QLatin1String(".EXE")) {
            // Too long a command line is refused rather than cut into another command.
            if (name.size() + 1 + parameters.size() <= kMaxCommand)
                services.Launcher->StartProgram(name, SplitWindowsArguments(parameters));
            Handled = true;
        } else if (ext == QLatin1String(".MID")) {
            static const QLatin1String player("MPlayer.exe /play /close ");
            if (player.size() + name.size() <= kMaxCommand)
                services.Launcher->OpenDocument(name);
            Handled = true;
        } else {
            services.Launcher->OpenDocument(name); // ".AVI" and every other document
            Handled = true;
        }
        return;
    }

    // 7. Web and mail links go to the desktop. Any other scheme goes back to the view (which
    //    cannot load it), so a page cannot start whatever handler the desktop has for a scheme.
    const QString scheme = LinkScheme(SRC);
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        services.Launcher->OpenDocument(SRC);
        Handled = true;
    }
}

void TfrmMain::ViewerHotSpotCovered(QObject *, const QString &SRC)
{
    TStatusPanel *panel = StatusBarPro1->Panels(0);
    int image = 0;
    panel->SetText(SRC.size() <= 20 ? QStringLiteral("  ") + SRC : QStringLiteral("  ") + SRC.left(20) + QStringLiteral("..."));
    auto eq = [&](const char *s) { return SRC.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
    auto first = [&](int n, const char *s) { return Left(SRC, n).compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
    auto last = [&](int n, const char *s) { return Right(SRC, n).compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
    if (eq("print"))
        image = 8;
    if (eq("exit"))
        image = 16;
    if (eq("explore"))
        image = 9;
    if (first(7, "http://"))
        image = 6;
    if (first(7, "mailto:"))
        image = 1;
    if (last(3, "wav"))
        image = 4;
    if (last(3, "avi"))
        image = 3;
    if (last(3, "mov"))
        image = 3;
    if (last(3, "asf"))
        image = 3;
    if (last(4, "lqps"))
        image = 14;
    if (last(3, "pdf"))
        image = 10;
    if (last(3, "doc"))
        image = 11;
    if (last(3, "xls"))
        image = 12;
    if (last(4, "html"))
        image = 6;
    if (last(3, "htm"))
        image = 6;
    if (first(5, "flash"))
        image = 15;
    if (first(5, "movie"))
        image = 17;
    panel->SetImageIndex(image);
}
