/*
 * Loads pages into the viewer. Each page is read from a regular file of at most 32 MiB, passed
 * through the prepass (which reports META tags and answers include comments through the handlers),
 * and handed to Qt. The viewer keeps its own history, newest page at index 0, and stores each
 * entry's scroll position when leaving it. The OnProcessing handler brackets each load, and META
 * refresh is reported after the page is shown.
 */
#include "html/HTMLView.h"
#include "html/HtmlPrepass.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QScrollBar>
#include <QTextDocument>

namespace {
// A file larger than this counts as not found, and the read is capped at the same size.
constexpr qint64 kMaxPageBytes = 32LL * 1024 * 1024;
}

THTMLViewer::THTMLViewer(QWidget *Parent)
    : QTextBrowser(Parent)
{
    // QTextBrowser never follows links itself; every click goes to LinkActivated.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setMouseTracking(true);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &) { LinkActivated(); });
    ApplySettings();
}

void THTMLViewer::ApplySettings()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, DefBackground);
    pal.setColor(QPalette::Text, DefFontColor);
    setPalette(pal);
    QFont f(DefFontName);
    f.setPointSize(DefFontSize);
    document()->setDefaultFont(f);
    document()->setDefaultStyleSheet(
        QStringLiteral("pre, code, tt, kbd, samp { font-family: '%1', monospace; }").arg(DefPreFontName));
    // With NoSelect set, text cannot be selected, but links still work by mouse and keyboard.
    setTextInteractionFlags(NoSelect ? Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                                     : Qt::TextBrowserInteraction);
}

QString THTMLViewer::HistoryFile(int Index) const
{
    return Index >= 0 && Index < FHistory.size() ? FHistory[Index].File : QString();
}

// The name is split at its first '#': "a.htm#top" loads "a.htm" and scrolls to "top". Without a
// '#', the page opens at the top.
void THTMLViewer::LoadFromFile(const QString &FileName)
{
    QString name = FileName;
    QString anchor;
    const qsizetype hash = name.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        anchor = name.mid(hash + 1);
        name = name.left(hash);
    }
    DoLoad(name, anchor, true, 0);
}

void THTMLViewer::DoLoad(const QString &FileName, const QString &Anchor, bool ToHistory, int Scroll)
{
    if (OnProcessing)
        OnProcessing(this, true);
    const QString full = FileName.isEmpty() ? QString() : QFileInfo(FileName).absoluteFilePath();
    QByteArray bytes;
    bool found = !full.isEmpty() && HtmlIsRegularFile(full);
    if (found) {
        QFile f(full);
        // A failure to open the file also counts as not found.
        found = f.size() <= kMaxPageBytes && f.open(QIODevice::ReadOnly);
        if (found)
            bytes = f.read(kMaxPageBytes);
    }
    if (!found) {
        if (OnProcessing)
            OnProcessing(this, false);
        // Nothing has changed yet, so the current file, history and shown page all stay as they
        // were. OnProcessing has already been reported false.
        throw EHTMLViewerError(QStringLiteral("Can't locate file: ") + FileName);
    }

    const QString previous = FCurrentFile;
    // Stores the scroll position of the page being left, so returning to it restores the view.
    if (!FHistory.isEmpty() && FHistoryIndex < FHistory.size())
        FHistory[FHistoryIndex].Scroll = verticalScrollBar()->value();
    FCurrentFile = full;

    THtmlPrepassEvents events;
    events.Meta = [this](const QString &httpEq, const QString &name, const QString &content) {
        if (!OnMeta)
            return;
        // A handler's failure ends that handler only; the page is still built.
        try {
            OnMeta(this, httpEq, name, content);
        } catch (const std::exception &) {
        }
    };
    FIncludeKeep.clear();
    // The handler's bytes are copied at once, since they only have to stay valid until the next
    // include. A throwing handler, a null buffer or a non-positive size inserts nothing.
    events.Include = [this](const QString &command, const QStringList &params) -> QByteArray {
        if (!OnInclude)
            return QByteArray();
        const char *buffer = nullptr;
        int size = 0;
        try {
            OnInclude(this, command, params, buffer, size);
        } catch (const std::exception &) {
            return QByteArray();
        }
        if (!buffer || size <= 0)
            return QByteArray();
        return QByteArray(buffer, size); // read before the next include is asked for
    };
    const THtmlPrepassResult page = HtmlPrepass(HtmlDecodePageBytes(bytes), events);

    document()->clear();
    document()->setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(full).toString());
    if (OnPageText)
        OnPageText(page.Html);
    setHtml(page.Html);
    FTitle = document()->metaInformation(QTextDocument::DocumentTitle);
    // The link under the pointer went with the page it was on.
    const bool wasCovered = !FCovered.isEmpty();
    FCovered.clear();
    setExtraSelections({});
    if (wasCovered && OnHotSpotCovered)
        OnHotSpotCovered(this, QString());

    // Loading the same file again adds no entry. Example: with [C,B,A] at index 1 (B), loading D
    // drops C and gives [D,B,A]. The list is then cut to HistoryMaxCount, never below one entry.
    if (ToHistory && full != previous) {
        if (FHistoryIndex > 0 && FHistoryIndex <= FHistory.size())
            FHistory.erase(FHistory.begin(), FHistory.begin() + FHistoryIndex);
        FHistory.prepend({full, 0});
        FHistoryIndex = 0;
        while (FHistory.size() > std::max(1, HistoryMaxCount))
            FHistory.removeLast();
    }

    document()->documentLayout(); // make sure the layout exists before scrolling
    if (!Anchor.isEmpty())
        scrollToAnchor(Anchor);
    else
        verticalScrollBar()->setValue(Scroll);

    if (OnProcessing)
        OnProcessing(this, false);
    // The refresh is reported after processing has been reported as finished.
    if (page.HasRefresh && OnMetaRefresh)
        OnMetaRefresh(this, page.RefreshDelay, page.RefreshURL);
}

// An index out of range, or equal to the current one, does nothing. An entry for the page already
// shown only restores its scroll position.
void THTMLViewer::SetHistoryIndex(int Index)
{
    if (Index < 0 || Index >= FHistory.size() || Index == FHistoryIndex)
        return;
    if (FHistoryIndex < FHistory.size())
        FHistory[FHistoryIndex].Scroll = verticalScrollBar()->value();
    const THistoryEntry target = FHistory[Index];
    if (target.File != FCurrentFile) {
        const int old = FHistoryIndex;
        FHistoryIndex = Index;
        try {
            DoLoad(target.File, QString(), false, target.Scroll);
        } catch (...) {
            // Restores the index, so it still matches the page left on screen when the load
            // throws.
            FHistoryIndex = old;
            throw;
        }
    } else {
        FHistoryIndex = Index;
        verticalScrollBar()->setValue(target.Scroll);
    }
}

void THTMLViewer::Print(int FromPage, int ToPage, QPrinter &Printer)
{
    // The margins are held in centimetres, and times ten gives millimetres: 2.0 cm becomes 20 mm.
    Printer.setPageMargins(QMarginsF(PrintMarginLeft * 10, PrintMarginTop * 10, PrintMarginRight * 10,
                                     PrintMarginBottom * 10),
                           QPageLayout::Millimeter);
    Printer.setPrintRange(QPrinter::PageRange);
    Printer.setFromTo(FromPage, ToPage);
    document()->print(&Printer);
}

void THTMLViewer::SelectAll()
{
    selectAll();
}

void THTMLViewer::CopyToClipboard()
{
    copy();
}

void THTMLViewer::Reload()
{
    // With nothing loaded, nothing happens. A reload never adds a history entry.
    if (FCurrentFile.isEmpty())
        return;
    DoLoad(FCurrentFile, QString(), false, verticalScrollBar()->value());
}

void THTMLViewer::SetImageCacheCount(int Count)
{
    FImageCacheCount = std::max(0, Count);
    if (FImageCacheCount == 0)
        FImageCache.clear();
    // Entries are dropped in the hash's iteration order, not by age.
    while (FImageCache.size() > FImageCacheCount)
        FImageCache.erase(FImageCache.begin());
}

// ssNone turns both scroll bars off.
void THTMLViewer::SetScrollBars(TScrollStyle Style)
{
    const bool h = Style == TScrollStyle::ssHorizontal || Style == TScrollStyle::ssBoth;
    const bool v = Style == TScrollStyle::ssVertical || Style == TScrollStyle::ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
