/*
 * Resolves the HTML view's links and image sources to files on disc, and tracks the pointer over
 * links. Hovering keeps the anchor under the pointer in FCovered, recolours its text through extra
 * selections and reports it to OnHotSpotCovered. A press remembers its anchor so that
 * LinkActivated can queue HotSpotClick, which lets OnHotSpotClick take the link before FollowLink
 * scrolls or loads a file. loadResource turns image sources into paths with HTMLExpandFilename,
 * decodes them with HtmlDecodeImage and keeps the decoded pictures in a bounded cache.
 */
#include "html/HTMLView.h"
#include "html/HtmlImageDecoders.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <sys/stat.h>

// Calls stat on the name in local encoding, so a directory, device or missing path gives false; an
// empty encoded name is refused before the call.
bool HtmlIsRegularFile(const QString &Path)
{
    struct stat st {};
    const QByteArray local = QFile::encodeName(Path);
    return !local.isEmpty() && ::stat(local.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString HtmlFindFileNoCase(const QString &Path)
{
    // Empty, existing and relative paths are returned as given, since there is no root to walk
    // from.
    if (Path.isEmpty() || QFileInfo::exists(Path) || !QDir::isAbsolutePath(Path))
        return Path;
    const QStringList parts = QDir::cleanPath(Path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString dir = QStringLiteral("/");
    for (const QString &part : parts) {
        QString next = QDir(dir).filePath(part);
        if (!QFileInfo::exists(next)) {
            bool matched = false;
            const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    next = QDir(dir).filePath(e);
                    matched = true;
                    break;
                }
            }
            if (!matched)
                return Path;
        }
        dir = next;
    }
    return dir;
}

namespace {

// The scheme of a link ("http", "mailto", "file"); empty for none and for a drive letter.
QString LinkScheme(const QString &Link)
{
    // The second character class needs at least one more character, so a one-letter prefix such as
    // C: is never taken for a scheme.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const auto m = re.match(Link);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool HasDriveLetter(const QString &Link)
{
    // Only an ASCII letter followed by a colon counts, as in C:/x.
    return Link.size() >= 2 && Link[1] == QLatin1Char(':') && Link[0].isLetter() && Link[0].unicode() < 128;
}

} // namespace

QString THTMLViewer::HTMLExpandFilename(const QString &Link) const
{
    const QString scheme = LinkScheme(Link);
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return Link;
    QString s = Link;
    if (scheme == QLatin1String("file")) {
        s = s.mid(5);
        if (s.startsWith(QLatin1String("//")))
            s = s.mid(2);
        if (!s.startsWith(QLatin1Char('/'))) {
            const qsizetype slash = s.indexOf(QLatin1Char('/'));
            s = (slash >= 0 && !HasDriveLetter(s)) ? s.mid(slash) : s; // "localhost/path"
        }
    }
    // The text is decoded as UTF-8, and only when a percent sign appears.
    if (s.contains(QLatin1Char('%')))
        s = QUrl::fromPercentEncoding(s.toUtf8());
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (HasDriveLetter(s))
        return s; // a Windows drive: looked up as written, so not found
    if (QDir::isRelativePath(s)) {
        const QString base = FCurrentFile.isEmpty() ? QDir::currentPath() : QFileInfo(FCurrentFile).absolutePath();
        s = QDir(base).absoluteFilePath(s);
    }
    s = QDir::cleanPath(s);
    return HtmlFindFileNoCase(s);
}

void THTMLViewer::mousePressEvent(QMouseEvent *Event)
{
    // Kept for LinkActivated, which prefers it to the anchor at the text cursor; it is empty when
    // the press is not on a link.
    FPressedAnchor = anchorAt(Event->position().toPoint());
    QTextBrowser::mousePressEvent(Event);
}

void THTMLViewer::mouseMoveEvent(QMouseEvent *Event)
{
    QTextBrowser::mouseMoveEvent(Event);
    const QString anchor = anchorAt(Event->position().toPoint());
    // Reported only on a change, so the document is not rescanned on every move.
    if (anchor != FCovered)
        HotSpotCovered(anchor);
}

void THTMLViewer::leaveEvent(QEvent *Event)
{
    QTextBrowser::leaveEvent(Event);
    // Leaving the widget clears the hover, since no later move event will report that the pointer
    // has left the link.
    if (!FCovered.isEmpty())
        HotSpotCovered(QString());
}

void THTMLViewer::HotSpotCovered(const QString &SRC)
{
    FCovered = SRC;
    MarkCovered();
    if (OnHotSpotCovered)
        OnHotSpotCovered(this, SRC);
}

// The link under the pointer is drawn in the over-link colour.
void THTMLViewer::MarkCovered()
{
    // Replaces all earlier extra selections; with nothing covered, the empty list removes the old
    // marks.
    QList<QTextEdit::ExtraSelection> marks;
    if (!FCovered.isEmpty()) {
        // Every fragment of the document is checked, so a link split across blocks or formats is
        // coloured in all its pieces.
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (!frag.isValid() || frag.charFormat().anchorHref() != FCovered)
                    continue;
                QTextEdit::ExtraSelection sel;
                sel.cursor = QTextCursor(document());
                sel.cursor.setPosition(frag.position());
                sel.cursor.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
                sel.format.setForeground(DefOverLinkColor);
                marks.append(sel);
            }
        }
    }
    setExtraSelections(marks);
}

void THTMLViewer::LinkActivated()
{
    QString raw = FPressedAnchor;
    if (raw.isEmpty())
        raw = textCursor().charFormat().anchorHref();
    // Cleared before queuing so that a later activation without a press does not reuse this
    // anchor.
    FPressedAnchor.clear();
    if (raw.isEmpty())
        return;
    // Carried out from the event loop: the click may load another page or close the window.
    QMetaObject::invokeMethod(
        this, [this, raw] {
            // Exceptions derived from std::exception go to OnError, and with no handler they are
            // dropped. The link is captured by value because FPressedAnchor is already cleared.
            try {
                HotSpotClick(raw);
            } catch (const std::exception &e) {
                if (OnError)
                    OnError(e);
            }
        },
        Qt::QueuedConnection);
}

void THTMLViewer::HotSpotClick(const QString &SRC)
{
    // A handler that sets handled takes the link over and stops FollowLink.
    bool handled = false;
    if (OnHotSpotClick)
        OnHotSpotClick(this, SRC, handled);
    if (!handled)
        FollowLink(SRC);
}

void THTMLViewer::FollowLink(const QString &SRC)
{
    // A bare fragment only scrolls within the page shown.
    if (SRC.startsWith(QLatin1Char('#'))) {
        scrollToAnchor(SRC.mid(1));
        return;
    }
    QString name = SRC;
    QString anchor;
    const qsizetype hash = name.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        anchor = name.mid(hash + 1);
        name = name.left(hash);
    }
    // The view shows files only: a link of another scheme is a page it cannot find.
    const QString scheme = LinkScheme(SRC);
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        throw EHTMLViewerError(QStringLiteral("Can't locate file: ") + name);
    const qsizetype query = name.indexOf(QLatin1Char('?'));
    if (query >= 0)
        name = name.left(query);
    // For example, a.htm#s splits into name a.htm and anchor s. For ?x#s the query cut leaves an
    // empty name, which means the current file, so only a scroll happens.
    const QString full = name.isEmpty() ? FCurrentFile : HTMLExpandFilename(name);
    if (full == FCurrentFile && !anchor.isEmpty()) {
        scrollToAnchor(anchor);
        return;
    }
    LoadFromFile(anchor.isEmpty() ? full : full + QLatin1Char('#') + anchor);
}

QVariant THTMLViewer::loadResource(int Type, const QUrl &Name)
{
    // Only pictures are handled here; other resources use QTextBrowser's loader.
    if (Type != QTextDocument::ImageResource)
        return QTextBrowser::loadResource(Type, Name);
    QString src = Name.toString();
    if (src.isEmpty())
        return QVariant();
    const QString path = HTMLExpandFilename(src);
    // A link of a scheme other than file comes back from HTMLExpandFilename unchanged and gets an
    // empty picture.
    if (LinkScheme(path).size() > 1)
        return QImage(); // pictures come from the disc only
    // A cache size of zero or less turns caching off.
    if (FImageCacheCount > 0) {
        auto it = FImageCache.constFind(path);
        if (it != FImageCache.constEnd())
            return it.value();
    }
    QImage image;
    if (HtmlIsRegularFile(path)) {
        QFile f(path);
        // Files over 64 MiB are not read. FImagesDecoded counts each file handed to the decoder.
        if (f.size() <= 64LL * 1024 * 1024 && f.open(QIODevice::ReadOnly)) {
            ++FImagesDecoded;
            HtmlDecodeImage(f.readAll(), image);
        }
    }
    if (FImageCacheCount > 0 && !image.isNull()) {
        // Entries are erased from the container's first position until there is room, so the cache
        // never holds more than FImageCacheCount pictures. Failed decodes are not cached and are
        // read again the next time.
        while (FImageCache.size() >= FImageCacheCount)
            FImageCache.erase(FImageCache.begin());
        FImageCache.insert(path, image);
    }
    return image;
}
