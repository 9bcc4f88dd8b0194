#pragma once
// The HTML view of the disc browser: a page viewer on QTextBrowser that reports processing,
// META tags, include comments and META refresh while it loads a page, hands clicked and covered
// links over exactly as written in the page, keeps its own history (index 0 the newest) and
// decodes JPEG and PNG pictures itself.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QTextBrowser>
#include <functional>
#include <stdexcept>

class QPrinter;

// A failure of the view (a page that cannot be found); the message is shown to the user.
class EHTMLViewerError : public std::runtime_error {
public:
    explicit EHTMLViewerError(const QString &Message)
        : std::runtime_error(Message.toStdString()), FMessage(Message) {}
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

enum class TScrollStyle { ssNone,
                          ssHorizontal,
                          ssVertical,
                          ssBoth };

using THotSpotClickEvent = std::function<void(QObject *Sender, const QString &SRC, bool &Handled)>;
using THotSpotEvent = std::function<void(QObject *Sender, const QString &SRC)>;
using TProcessingEvent = std::function<void(QObject *Sender, bool ProcessingOn)>;
// Buffer and BuffSize are set by the handler; the bytes must stay valid until the next include.
using TIncludeType = std::function<void(QObject *Sender, const QString &Command, const QStringList &Params,
                                        const char *&Buffer, int &BuffSize)>;
using TMetaType = std::function<void(QObject *Sender, const QString &HttpEq, const QString &Name,
                                     const QString &Content)>;
using TMetaRefreshType = std::function<void(QObject *Sender, int Delay, const QString &URL)>;

class THTMLViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit THTMLViewer(QWidget *Parent = nullptr);

    // Settings (apply with ApplySettings after changing them).
    QColor DefBackground = Qt::white;
    QColor DefFontColor = Qt::black;
    QColor DefOverLinkColor = Qt::red;
    QString DefFontName = QStringLiteral("Arial");
    QString DefPreFontName = QStringLiteral("Courier New");
    int DefFontSize = 10;
    int HistoryMaxCount = 6;
    bool NoSelect = false;
    double PrintMarginLeft = 2.0, PrintMarginRight = 2.0, PrintMarginTop = 2.0, PrintMarginBottom = 2.0; // cm
    void ApplySettings();

    // Events.
    THotSpotClickEvent OnHotSpotClick;
    THotSpotEvent OnHotSpotCovered;
    TProcessingEvent OnProcessing;
    TIncludeType OnInclude;
    TMetaType OnMeta;
    TMetaRefreshType OnMetaRefresh;
    // Failures inside the view's own input handling (following a clicked link).
    std::function<void(const std::exception &Error)> OnError;
    // The page's text as it goes to Qt's rich-text reader at each load (includes answered,
    // nesting bounded); for tests and diagnostics.
    std::function<void(const QString &Html)> OnPageText;

    // Loads a page file, optionally followed by "#" and an anchor. Throws EHTMLViewerError
    // "Can't locate file: <name>" when it is missing; the page shown before then stays.
    void LoadFromFile(const QString &FileName);
    QString DocumentTitle() const { return FTitle; }
    QString CurrentFile() const { return FCurrentFile; }

    int HistoryIndex() const { return FHistoryIndex; }
    void SetHistoryIndex(int Index);
    int HistoryCount() const { return int(FHistory.size()); }
    QString HistoryFile(int Index) const;

    void Print(int FromPage, int ToPage, QPrinter &Printer);
    void SelectAll();
    void CopyToClipboard();
    void Reload(); // loads the current file again and keeps the scroll position
    QString HTMLExpandFilename(const QString &Link) const;
    void SetImageCacheCount(int Count);
    int ImageCacheCount() const { return FImageCacheCount; }
    void SetScrollBars(TScrollStyle Style);

    // What a click on a link and a pointer over a link do; public so the program can be driven.
    void HotSpotClick(const QString &SRC);
    void HotSpotCovered(const QString &SRC);
    QString CoveredLink() const { return FCovered; }
    int ImagesDecoded() const { return FImagesDecoded; }

protected:
    QVariant loadResource(int Type, const QUrl &Name) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;

private:
    struct THistoryEntry {
        QString File;
        int Scroll = 0;
    };
    QList<THistoryEntry> FHistory;
    int FHistoryIndex = 0;
    QString FCurrentFile;
    QString FTitle;
    QString FCovered;
    QString FPressedAnchor;
    QHash<QString, QImage> FImageCache;
    int FImageCacheCount = 60;
    int FImagesDecoded = 0;
    QList<QByteArray> FIncludeKeep;

    void DoLoad(const QString &FileName, const QString &Anchor, bool ToHistory, int Scroll);
    void LinkActivated();
    void FollowLink(const QString &SRC);
    void MarkCovered();
};

// A local path with every component looked up without regard to case when the exact name does
// not exist; the path unchanged when nothing matches.
QString HtmlFindFileNoCase(const QString &Path);
// True for a readable regular file (no folder, device or FIFO).
bool HtmlIsRegularFile(const QString &Path);
