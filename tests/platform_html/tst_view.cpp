// The HTML view: load notifications in order, missing pages, history, link names, clicks and
// hover with the raw link text, pictures through our decoders, reload in place.
#include "../support/HtmlLinkPoint.h"
#include <QtTest>
#include <QScrollBar>
#include <QTextBlock>
#include <QTemporaryDir>
#include "html/HTMLView.h"
#include "html/HtmlPrepass.h"

// QtTest calls init before each test slot, so every test writes its pages into a new empty folder.
class TestView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loadNotifications();
    void missingPage();
    void history();
    void expandLinkName_data();
    void expandLinkName();
    void clickAndHover();
    void followLinks();
    void picturesAndReload();
    void deepPages_data();
    void deepPages();

private:
    // Replaced in init. The QTemporaryDir it held is destroyed, and with it the previous test's
    // folder.
    std::unique_ptr<QTemporaryDir> dir;
    // Writes text to name in the folder, creating the folders it needs. It ends the whole run with
    // qFatal when it cannot write, and returns the full path.
    QString Write(const QString &name, const QByteArray &text);
    // Full path of name in the folder; nothing is written.
    QString P(const QString &name) const { return dir->filePath(name); }
};

QString TestView::Write(const QString &name, const QByteArray &text)
{
    const QString path = dir->filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    f.write(text);
    return path;
}

void TestView::init()
{
    dir = std::make_unique<QTemporaryDir>();
}

void TestView::loadNotifications()
{
    // The page mixes META tags, an include comment and a refresh with delay 0, so one load covers
    // every notification and their order.
    Write("a.html", "<html><head><title>Page A</title><meta name=x content=1>"
                    "<meta http-equiv=refresh content=\"0;url=b.html\"></head>"
                    "<body>before <!--#Date--> after<meta name=y></body></html>");
    Write("b.html", "<title>B</title>b");
    THTMLViewer v;
    QStringList log;
    v.OnProcessing = [&](QObject *s, bool on) {
        QCOMPARE(s, &v);
        log << QString("proc %1 %2").arg(on).arg(QFileInfo(v.CurrentFile()).fileName());
    };
    v.OnMeta = [&](QObject *, const QString &h, const QString &n, const QString &) {
        log << "meta " + h + n + " " + QFileInfo(v.CurrentFile()).fileName();
        // A throwing Meta handler must not stop the page: the log still shows the later include
        // and META y.
        if (n == "x")
            throw std::runtime_error("bad value"); // must not stop the page
    };
    v.OnInclude = [&](QObject *, const QString &c, const QStringList &, const char *&buf, int &size) {
        log << "include " + c;
        // The array is static so that buf still points to valid text after the lambda returns.
        static const char text[] = "TODAY";
        buf = text;
        size = 5;
    };
    v.OnMetaRefresh = [&](QObject *, int delay, const QString &url) { log << QString("refresh %1 %2").arg(delay).arg(url); };
    // b.html is loaded first and its log cleared, so "proc 1 b.html" shows that processing starts
    // while the previous file is still current.
    v.LoadFromFile(P("b.html"));
    log.clear();
    v.LoadFromFile(P("a.html"));
    // OnProcessing(false) comes after CurrentFile has changed to a.html. The refresh is reported
    // last, with its zero delay raised to one second.
    QCOMPARE(log, QStringList({"proc 1 b.html", "meta x a.html", "meta refresh a.html", "include Date",
                               "meta y a.html", "proc 0 a.html", "refresh 1 b.html"}));
    QCOMPARE(v.DocumentTitle(), QString("Page A"));
    QCOMPARE(v.CurrentFile(), P("a.html"));
    QVERIFY(v.toPlainText().contains("before TODAY after"));
}

void TestView::missingPage()
{
    Write("a.html", "<title>A</title>shown");
    THTMLViewer v;
    QStringList log;
    v.OnProcessing = [&](QObject *, bool on) { log << QString::number(on); };
    QCOMPARE(v.CurrentFile(), QString());
    v.LoadFromFile(P("a.html"));
    log.clear();
    try {
        // The "#top" fragment is not part of the file looked for, as the message shows.
        v.LoadFromFile(P("gone.html#top"));
        QFAIL("no error");
    } catch (const EHTMLViewerError &e) {
        QCOMPARE(e.Message(), "Can't locate file: " + P("gone.html"));
    }
    // A failed load still sends processing on and then off.
    QCOMPARE(log, QStringList({"1", "0"}));
    // The page shown before stays current and visible, and history gets no entry.
    QCOMPARE(v.CurrentFile(), P("a.html"));
    QVERIFY(v.toPlainText().contains("shown"));
    QCOMPARE(v.HistoryCount(), 1);
    // A folder or a device is no page.
    QVERIFY_THROWS_EXCEPTION(EHTMLViewerError, v.LoadFromFile(dir->path()));
    // Both a folder and a device such as /dev/zero are refused.
    QVERIFY_THROWS_EXCEPTION(EHTMLViewerError, v.LoadFromFile("/dev/zero"));
}

void TestView::history()
{
    for (int i = 1; i <= 9; ++i)
        Write(QString("p%1.html").arg(i), QString("<title>T%1</title>page %1").arg(i).toUtf8());
    THTMLViewer v;
    QStringList shown;
    v.OnProcessing = [&](QObject *, bool on) { if (!on) shown << QFileInfo(v.CurrentFile()).baseName(); };
    auto files = [&] {
        QStringList out;
        for (int i = 0; i < v.HistoryCount(); ++i)
            out << QFileInfo(v.HistoryFile(i)).baseName();
        return out.join(',');
    };
    for (int i = 1; i <= 8; ++i)
        v.LoadFromFile(P(QString("p%1.html").arg(i)));
    // History keeps six entries, newest first, so after p1 to p8 it holds p8 down to p3, with
    // index 0 on the newest.
    QCOMPARE(files(), QString("p8,p7,p6,p5,p4,p3"));
    QCOMPARE(v.HistoryIndex(), 0);
    // The page shown again makes no new entry.
    v.LoadFromFile(P("p8.html"));
    QCOMPARE(files(), QString("p8,p7,p6,p5,p4,p3"));
    shown.clear();
    // Index 2 counts from p8: 0 is p8, 1 is p7, 2 is p6.
    v.SetHistoryIndex(2);
    QCOMPARE(shown, QStringList({"p6"}));
    QCOMPARE(v.DocumentTitle(), QString("T6"));
    // Out of range and the present index are ignored.
    for (int bad : {-1, 6, 2}) {
        v.SetHistoryIndex(bad);
        QCOMPARE(v.HistoryIndex(), 2);
    }
    QCOMPARE(shown.size(), 1);
    // A new page drops the entries ahead of the present one.
    v.LoadFromFile(P("p9.html"));
    // At index 2, p8 and p7 were ahead. Loading p9 drops them and puts p9 in front of p6.
    QCOMPARE(files(), QString("p9,p6,p5,p4,p3"));
    v.SetHistoryIndex(4);
    QCOMPARE(QFileInfo(v.CurrentFile()).baseName(), QString("p3"));
    // A vanished history page reports the error and the index stays.
    QFile::remove(P("p4.html"));
    // p4 is at index 3 and its file is gone, so the load throws.
    QVERIFY_THROWS_EXCEPTION(EHTMLViewerError, v.SetHistoryIndex(3));
    QCOMPARE(v.HistoryIndex(), 4);
}

void TestView::expandLinkName_data()
{
    // Link as written in a page.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected"); // "@" stands for the page folder
    // A relative link resolves against the folder of the page shown.
    QTest::newRow("relative") << "sub/Page.html"
                              << "@/sub/Page.html";
    QTest::newRow("backslash") << "sub\\Page.html"
                               << "@/sub/Page.html";
    // Case differences are resolved to the case of the file on disk.
    QTest::newRow("other case") << "SUB\\page.HTML"
                                << "@/sub/Page.html";
    QTest::newRow("percent") << "my%20file.txt"
                             << "@/my file.txt";
    // ".." is collapsed.
    QTest::newRow("dot dot") << "sub/../top.html"
                             << "@/top.html";
    QTest::newRow("drive letter") << "D:\\setup.exe"
                                  << "D:/setup.exe";
    // Links of other schemes come back unchanged.
    QTest::newRow("web") << "http://example.org/a"
                         << "http://example.org/a";
    QTest::newRow("mail") << "mailto:x@y"
                          << "mailto:x@y";
    // A file URL loses its scheme and becomes a plain path.
    QTest::newRow("file url") << "file://@/top.html"
                              << "@/top.html";
    // A link to no existing file keeps its own case, with backslashes turned into slashes.
    QTest::newRow("missing keeps case") << "Nothing\\Here.txt"
                                        << "@/Nothing/Here.txt";
}

void TestView::expandLinkName()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    Write("sub/Page.html", "x");
    Write("top.html", "<title>top</title>");
    Write("my file.txt", "x");
    THTMLViewer v;
    v.LoadFromFile(P("top.html"));
    // "@" is replaced in both columns only now, because the temporary folder exists only while the
    // test runs.
    link.replace("@", dir->path());
    expected.replace("@", dir->path());
    QCOMPARE(v.HTMLExpandFilename(link), expected);
}

void TestView::clickAndHover()
{
    Write("a.html", "<title>A</title><p><a href=\"docs\\Intro.HTM\">intro</a> and <a href=\"b.html\">bee</a></p>");
    Write("b.html", "<title>B</title>b");
    THTMLViewer v;
    // The view is shown and waited for until exposed, so the page is laid out and link positions
    // can be computed.
    v.resize(400, 300);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.LoadFromFile(P("a.html"));
    QStringList covered, clicked;
    v.OnHotSpotCovered = [&](QObject *, const QString &s) { covered << s; };
    v.OnHotSpotClick = [&](QObject *, const QString &s, bool &handled) { clicked << s; handled = true; };
    // The raw link text is used, backslash and all. The test needs a non-null point where the link
    // lies.
    const QPoint p = LinkPoint(v, "docs\\Intro.HTM");
    QVERIFY(!p.isNull());
    QTest::mouseMove(v.viewport(), p);
    // Hovering reports the link text exactly as written in the page.
    QTRY_COMPARE(covered, QStringList({"docs\\Intro.HTM"}));
    // The hovered link is marked by a single extra selection drawn in red.
    QCOMPARE(v.extraSelections().size(), 1);
    QCOMPARE(v.extraSelections().first().format.foreground().color(), QColor(Qt::red));
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, p);
    QTRY_COMPARE(clicked, QStringList({"docs\\Intro.HTM"}));
    // handled is set to true in OnHotSpotClick, so the view stays on a.html.
    QCOMPARE(v.CurrentFile(), P("a.html")); // handled: the view does not follow
    // The lower right corner, away from both links. Leaving a link reports an empty string and
    // clears the highlight.
    QTest::mouseMove(v.viewport(), QPoint(390, 290));
    QTRY_COMPARE(covered.last(), QString());
    QVERIFY(v.extraSelections().isEmpty());
}

void TestView::followLinks()
{
    Write("a.html", "<title>A</title><a name=top></a>a");
    Write("Sub/B.html", "<title>B</title>b");
    THTMLViewer v;
    v.LoadFromFile(P("a.html"));
    // A link holding only a fragment stays on the present file.
    v.HotSpotClick("#top");
    QCOMPARE(v.CurrentFile(), P("a.html"));
    // Backslashes, a different case, a query and a fragment still lead to Sub/B.html.
    v.HotSpotClick("sub\\b.html?part=2#x");
    QCOMPARE(v.CurrentFile(), P("Sub/B.html"));
    // The view shows files only: a link of any other scheme is a page it cannot find.
    for (const QString &link : {QString("https://example.org/#top"), QString("ftp://example.org/"), QString("myapp:run")}) {
        try {
            v.HotSpotClick(link);
            QFAIL(qPrintable("no error for " + link));
        } catch (const EHTMLViewerError &e) {
            // The message names the link without its fragment.
            QCOMPARE(e.Message(), "Can't locate file: " + link.section('#', 0, 0));
        }
        QCOMPARE(v.CurrentFile(), P("Sub/B.html"));
    }
    QVERIFY_THROWS_EXCEPTION(EHTMLViewerError, v.HotSpotClick("missing.html"));
    QCOMPARE(v.CurrentFile(), P("Sub/B.html"));
}

void TestView::picturesAndReload()
{
    // A 12x7 picture filled with red, saved as both PNG and JPEG.
    QImage red(12, 7, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(P("pic.png"), "PNG");
    red.save(P("photo.jpg"), "JPEG");
    // The first src reaches the page as ".\\pic.png" with backslashes. The second differs in case
    // from the file photo.jpg.
    QByteArray body = "<title>P</title><img src=\".\\\\pic.png\"><img src=\"Photo.JPG\">";
    // Two hundred paragraphs make the page tall enough to scroll.
    for (int i = 0; i < 200; ++i)
        body += "<p>line " + QByteArray::number(i) + "</p>";
    Write("p.html", body);
    THTMLViewer v;
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.LoadFromFile(P("p.html"));
    // Polls until both pictures are decoded, because decoding may finish after LoadFromFile
    // returns.
    QTRY_COMPARE(v.ImagesDecoded(), 2);
    // The resource is looked up by the src text exactly as written in the page.
    const QVariant png = v.document()->resource(QTextDocument::ImageResource, QUrl(".\\\\pic.png"));
    QCOMPARE(png.value<QImage>().size(), QSize(12, 7));
    QCOMPARE(QColor(png.value<QImage>().pixel(3, 3)), QColor(Qt::red));
    const QVariant jpg = v.document()->resource(QTextDocument::ImageResource, QUrl("Photo.JPG"));
    QCOMPARE(jpg.value<QImage>().size(), QSize(12, 7));

    // Scroll partway down, so Reload can be checked for keeping the position.
    v.verticalScrollBar()->setValue(250);
    const int pos = v.verticalScrollBar()->value();
    QVERIFY(pos > 0);
    v.Reload();
    QCOMPARE(v.verticalScrollBar()->value(), pos);
    // Reloading shows the same page again, so history gets no new entry.
    QCOMPARE(v.HistoryCount(), 1);
    v.viewport()->repaint();
    // With the cache in use, a repaint after Reload decodes nothing more.
    QCOMPARE(v.ImagesDecoded(), 2); // from the cache
    // With a cache count of zero, each reload decodes both pictures again: 2, then 4, then 6.
    v.SetImageCacheCount(0);
    v.Reload();
    v.viewport()->repaint();
    QTRY_COMPARE(v.ImagesDecoded(), 4);
    v.Reload();
    v.viewport()->repaint();
    QTRY_COMPARE(v.ImagesDecoded(), 6);
}

namespace {

// A page nested far deeper than any page needs.
QByteArray DeepPage(const QByteArray &Kind)
{
    // open holds one level; close ends it and stays empty for "options", whose levels are left
    // open.
    QByteArray open, close;
    int levels = 0;
    if (Kind == "tables") {
        open = "<table><tr><td>w", close = "</td></tr></table>", levels = 20000;
    } else if (Kind == "lists") {
        open = "<ul><li>w", close = "</li></ul>", levels = 50000;
    } else if (Kind == "fonts") {
        open = "<font color=red>w", close = "</font>", levels = 200000;
    } else if (Kind == "options") {
        open = "<option>w", levels = 100000;
    }
    // Everything sits inside a <select>, and "THE END" follows so the end of the page can be
    // checked.
    return "<html><title>Deep</title><body><select>" + open.repeated(levels) + close.repeated(levels)
           + "</select><p>THE END</p></body></html>";
}

// The child process of deepPages: shows the page in a view and tells how deep the text that
// reached Qt's reader was nested, and what the page shows.
int ShowDeepPage(const QByteArray &Kind)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("deep.html")));
    // Exit code 2 tells the parent the page could not be written.
    if (!f.open(QIODevice::WriteOnly) || f.write(DeepPage(Kind)) < 0)
        return 2;
    f.close();
    THTMLViewer v;
    int depth = -1;
    // OnPageText receives the text handed to Qt's reader, so the depth is measured after the
    // prepass.
    v.OnPageText = [&](const QString &html) { depth = HtmlNestingDepth(html); };
    v.resize(400, 300);
    v.show();
    v.LoadFromFile(f.fileName());
    v.viewport()->repaint();
    const QString text = v.toPlainText();
    // Prints one line, "depth N words M end B", with B printed as 0 or 1. The parent splits it
    // into six words.
    QTextStream(stdout) << "depth " << depth << " words " << text.count(QLatin1Char('w')) << " end "
                        << text.contains(QLatin1String("THE END")) << Qt::endl;
    return 0;
}

} // namespace

// A page of tens of thousands of nested elements is shown, its nesting bounded before it reaches
// Qt, whose style matching would otherwise take minutes or hours (in a child process: a view
// that hangs fails the test instead of stopping it).
void TestView::deepPages_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("words");
    QTest::newRow("20,000 nested tables") << QByteArray("tables") << 20000;
    QTest::newRow("50,000 nested list items") << QByteArray("lists") << 50000;
    QTest::newRow("200,000 nested font tags") << QByteArray("fonts") << 200000;
    QTest::newRow("100,000 unclosed options") << QByteArray("options") << 100000;
}

// Runs this executable again with --show-deep and the kind, so a view that hangs can be killed
// after three minutes.
void TestView::deepPages()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, words);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show-deep"), QString::fromLatin1(kind)});
    QVERIFY(child.waitForStarted());
    if (!child.waitForFinished(180000)) {
        child.kill();
        child.waitForFinished();
        QFAIL("the page did not show within three minutes");
    }
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QStringList out = QString::fromUtf8(child.readAllStandardOutput()).simplified().split(' ');
    // Six words: "depth", its value, "words", its value, "end" and its flag.
    QCOMPARE(out.size(), 6);
    // The measured depth is at least 1 and no more than the prepass depth limit.
    QVERIFY2(out[1].toInt() >= 1 && out[1].toInt() <= THtmlPrepassLimits().MaxDepth, qPrintable(out[1]));
    QCOMPARE(out[3].toInt(), words); // every word of the page's text is kept
    QCOMPARE(out[5], QString("1"));
}

// A main of its own, so the child mode runs before any test starts. QApplication is needed because
// the view is a widget.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Child mode, as started by deepPages.
    if (argc == 3 && qstrcmp(argv[1], "--show-deep") == 0)
        return ShowDeepPage(argv[2]);
    TestView test;
    // Records this source's folder for the QtTest helpers that locate test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_view.moc"
