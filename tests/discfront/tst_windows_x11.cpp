// The browser's windows as a user sees them: the real program on a private X desktop with a
// window manager, where a page's META WIDTH and HEIGHT give the outer size, frame included,
// through style changes and Back; the source window and the about box have their outer sizes.
#include "XSession.h"

#include <QtTest>
#include <functional>

namespace {

void WritePage(const QString &path, const QByteArray &title, const QByteArray &meta, const QByteArray &next)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write a page");
    // A large link at the top left, where the test clicks.
    f.write("<html><head><title>" + title + "</title>" + meta + "</head><body>"
                                                                "<p style=\"font-size:40px\"><a href=\""
            + next + "\">NEXTNEXTNEXT</a></p></body></html>");
}

// A page of a test's own folder: its file's name, title, META tags and the page its link leads to.
struct TPage {
    QByteArray File, Title, Meta, Next;
};

} // namespace

class TestWindowsX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageSizes_data();
    void pageSizes();
    void sourceAndAbout();
    void restyledSizes();
    void restyleKeepsPlace();
    void newFrameSizes_data();
    void newFrameSizes();
    void maximized();
    void metaExtremes_data();
    void metaExtremes();

private:
    std::unique_ptr<TXSession> x;
    QProcess *program = nullptr;
    TXWindow main;
    QString disc;
    // The program's window whose title ends so.
    TXWindow Find(const QString &title) const { return Find(program, title); }
    TXWindow Find(QProcess *p, const QString &title) const;
    // The window's outer size once it has reached the one expected and stayed there, else the
    // size it has when the wait gives up.
    QSize SettledOuterSize(TXWindow w, const QSize &expected) const;
    // The place of the window's own area, likewise.
    QPoint SettledPlace(TXWindow w, const QPoint &expected) const;
    // Chooses an item of the window's context menu by its keys ({"b"}: Back; {"f", "Return"}:
    // Forward, whose letter File shares).
    void ContextMenuKey(QProcess *p, TXWindow w, const QStringList &keys);
    // Writes the pages into a folder of the home and starts the program there on the first page;
    // none when the folder cannot be made.
    QProcess *LaunchOnPages(const QString &folder, const QList<TPage> &pages) const;
    // Double clicks the window's title bar, as a user does, until the window is maximized (or,
    // with `maximized` false, no longer is); what went wrong, or nothing.
    QString DoubleClickTitle(TXWindow w, bool maximized) const;
    // Clicks the page's link until the window titled so shows (a click given while the window
    // manager still places the window misses); that window, or none.
    TXWindow FollowLink(QProcess *p, TXWindow w, const QString &title) const;
};

void TestWindowsX11::initTestCase()
{
    x = std::make_unique<TXSession>();
    QVERIFY2(x->Start(), qPrintable(x->Error()));
    QVERIFY(x->UseProgram(QStringLiteral("Discfront")));
    disc = x->HomeDir() + QStringLiteral("/disc");
    QVERIFY(QDir().mkpath(disc));
    WritePage(disc + "/index.html", "Start", "<META WIDTH=640 HEIGHT=480>", "plain.html");
    WritePage(disc + "/plain.html", "Plain", "<meta name=keywords content=disc>", "none.html");
    WritePage(disc + "/none.html", "Borderless", "<META WIDTH=600 HEIGHT=400 WINDOWSTYLE=none>", "minmax.html");
    WritePage(disc + "/minmax.html", "MinMax", "<meta width=500 height=300 windowstyle=MinMax>", "keep.html");
    WritePage(disc + "/keep.html", "Kept", "<meta name=keywords content=disc>", "index.html");
    program = x->Launch(QStringLiteral("Discfront"), {}, disc);
}

void TestWindowsX11::cleanupTestCase()
{
    // Closing the main window ends the program, cleanly.
    if (main && program && program->state() == QProcess::Running) {
        QVERIFY2(x->CloseWindow(main, program), "the program did not end with its main window");
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
    }
    x.reset();
}

TXWindow TestWindowsX11::Find(QProcess *p, const QString &title) const
{
    return x->WaitForWindow(p, QRegularExpression::escape(title) + QStringLiteral("$"));
}

// A reading of the window that reaches `expected` within 10 s, and still gives it 300 ms later
// (nothing changes it afterwards); else the last reading.
template <typename T>
static T Settled(const std::function<T()> &read, const T &expected)
{
    QDeadlineTimer deadline(10000);
    T value = read();
    while (value != expected && !deadline.hasExpired()) {
        QTest::qWait(50);
        value = read();
    }
    if (value != expected)
        return value;
    QTest::qWait(300);
    return read();
}

QSize TestWindowsX11::SettledOuterSize(TXWindow w, const QSize &expected) const
{
    return Settled<QSize>([&] { return x->OuterGeometry(w).size(); }, expected);
}

QPoint TestWindowsX11::SettledPlace(TXWindow w, const QPoint &expected) const
{
    return Settled<QPoint>([&] { return x->Geometry(w).topLeft(); }, expected);
}

void TestWindowsX11::ContextMenuKey(QProcess *p, TXWindow w, const QStringList &keys)
{
    // The window has the focus first: a new window made for a style change may not have it
    // yet, and a menu that could not take the keyboard gets its keys through its window.
    x->Activate(w);
    x->ClickIn(w, 200, 150, 3);
    const TXWindow menu = x->WaitForPopup(p);
    QVERIFY2(menu, "the context menu did not open");
    // A key typed before the menu holds the keyboard is lost: typed again while the menu stays open.
    for (int attempt = 0; attempt < 6 && x->IsViewable(menu); ++attempt) {
        for (const QString &key : keys)
            x->Key({}, key);
        (void)QTest::qWaitFor([&] { return !x->IsViewable(menu); }, 5000);
    }
    QVERIFY2(!x->IsViewable(menu), "the context menu took no key");
}

QProcess *TestWindowsX11::LaunchOnPages(const QString &folder, const QList<TPage> &pages) const
{
    const QString dir = x->HomeDir() + u'/' + folder;
    if (!QDir().mkpath(dir) || pages.isEmpty())
        return nullptr;
    for (const TPage &page : pages)
        WritePage(dir + u'/' + QString::fromUtf8(page.File), page.Title, page.Meta, page.Next);
    return x->Launch(QStringLiteral("Discfront"), {QString::fromUtf8(pages.first().File)}, dir);
}

QString TestWindowsX11::DoubleClickTitle(TXWindow w, bool maximized) const
{
    const auto reached = [&] { return x->WindowState(w).contains(QStringLiteral("MAXIMIZED_VERT")) == maximized; };
    QStringList attempts;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        // The window active, its place known, the pointer on the middle of its title bar.
        x->Activate(w);
        const QRect client = x->Geometry(w);
        const QMargins frame = x->FrameExtents(w);
        const QPoint title(client.x() + client.width() / 2, client.y() - frame.top() / 2);
        if (title.y() < 0)
            return QStringLiteral("the title bar lies above the screen (the window's own area at %1,%2)").arg(client.x()).arg(client.y());
        x->MouseMove(title.x(), title.y());
        const QString pointer = x->Tool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
        x->Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                            QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
        // Once the window manager has handled both clicks, the window's state tells whether
        // they made a double click.
        const bool synced = x->SyncWindowManager();
        if (QTest::qWaitFor(reached, 2000))
            return {};
        const QRect now = x->Geometry(w);
        attempts << QStringLiteral("attempt %1: title at %2,%3 (client %4,%5 %6x%7, frame top %8), pointer %9, frame window %10, "
                                   "window manager %11, now %12,%13 %14x%15, state %16")
                        .arg(attempt)
                        .arg(title.x())
                        .arg(title.y())
                        .arg(client.x())
                        .arg(client.y())
                        .arg(client.width())
                        .arg(client.height())
                        .arg(frame.top())
                        .arg(QString(pointer).replace(u'\n', u' ').trimmed())
                        .arg(x->Parent(w).Id)
                        .arg(synced ? QStringLiteral("synced") : QStringLiteral("did not answer"))
                        .arg(now.x())
                        .arg(now.y())
                        .arg(now.width())
                        .arg(now.height())
                        .arg(x->WindowState(w).join(u','));
        qWarning("%s", qPrintable(attempts.last()));
    }
    return attempts.join(QStringLiteral("; "));
}

TXWindow TestWindowsX11::FollowLink(QProcess *p, TXWindow w, const QString &title) const
{
    const QString before = x->Title(w);
    for (int attempt = 0; attempt < 5; ++attempt) {
        x->Activate(w); // above the other programs' windows, where the click goes
        x->ClickIn(w, 40, 30);
        if (const TXWindow next = x->WaitForWindow(p, QRegularExpression::escape(title) + QStringLiteral("$"), 8000))
            return next;
        if (x->Title(w) != before) // the link was taken: no second click
            break;
    }
    return {};
}

// Steps taken in order on one running program: a click on the page's link, or Back from the
// context menu; the page shown and its window's outer size after each.
void TestWindowsX11::pageSizes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("outer");
    QTest::newRow("start page 640x480") << ""
                                        << "Start" << QSize(640, 480);
    QTest::newRow("a META tag without a size keeps it") << "link"
                                                        << "Plain" << QSize(640, 480);
    QTest::newRow("borderless 600x400") << "link"
                                        << "Borderless" << QSize(600, 400);
    QTest::newRow("sizeable 500x300 after a style change") << "link"
                                                           << "MinMax" << QSize(500, 300);
    QTest::newRow("back to a tool window, same size") << "link"
                                                      << "Kept" << QSize(500, 300);
    QTest::newRow("back to 500x300") << "back"
                                     << "MinMax" << QSize(500, 300);
    QTest::newRow("back to borderless 600x400") << "back"
                                                << "Borderless" << QSize(600, 400);
    QTest::newRow("back to a framed window, same size") << "back"
                                                        << "Plain" << QSize(600, 400);
    QTest::newRow("back to 640x480") << "back"
                                     << "Start" << QSize(640, 480);
}

void TestWindowsX11::pageSizes()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QSize, outer);
    QVERIFY(program && program->state() == QProcess::Running);
    if (action == QLatin1String("link")) {
        x->ClickIn(main, 40, 30);
    } else if (action == QLatin1String("back")) {
        ContextMenuKey(program, main, {QStringLiteral("b")});
        if (QTest::currentTestFailed())
            return;
    }
    main = Find(title);
    if (!main) {
        QStringList titles;
        for (const TXWindow &w : x->Windows(program))
            titles << x->Title(w);
        QFAIL(qPrintable("no window titled " + title + "; the program's windows: " + titles.join(QStringLiteral(", "))));
    }
    QCOMPARE(SettledOuterSize(main, outer), outer);
}

void TestWindowsX11::sourceAndAbout()
{
    QVERIFY(main);
    x->Key(main, QStringLiteral("ctrl+u"));
    const TXWindow source = Find(QStringLiteral("Discfront: View/Edit Source"));
    QVERIFY2(source, "the source window did not open");
    QCOMPARE(SettledOuterSize(source, QSize(600, 460)), QSize(600, 460));
    x->Key(source, QStringLiteral("alt+h"));
    QVERIFY2(x->WaitForPopup(program), "the Help menu did not open");
    x->Key({}, QStringLiteral("a"));
    const TXWindow about = Find(QStringLiteral("About: Discfront"));
    QVERIFY2(about, "the about box did not open");
    QCOMPARE(SettledOuterSize(about, QSize(325, 267)), QSize(325, 267));
    x->Key(about, QStringLiteral("Escape"));
    QVERIFY(x->WaitUntilGone(about));
}

// The outer size a page asks for is the one the window gets also when the page changes the
// window's style, so that the window manager frames it anew: from a tool window to a sizeable
// one and back.
void TestWindowsX11::restyledSizes()
{
    QProcess *p = LaunchOnPages(QStringLiteral("restyled"),
                                {{"tool.html", "Tool", "<meta width=420 height=320>", "sizeable.html"},
                                 {"sizeable.html", "Sizeable", "<meta width=560 height=380 windowstyle=minmax>", "tool2.html"},
                                 {"tool2.html", "Tool again", "<meta width=460 height=340>", "sizeable.html"}});
    QVERIFY(p);
    const QList<std::pair<QString, QSize>> steps = {
        {"Tool", {420, 320}}, {"Sizeable", {560, 380}}, {"Tool again", {460, 340}}, {"Sizeable", {560, 380}}};
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const TXWindow w = Find(p, steps[i].first);
        QVERIFY2(w, qPrintable("no window titled " + steps[i].first));
        QCOMPARE(SettledOuterSize(w, steps[i].second), steps[i].second);
        if (i + 1 < steps.size()) {
            x->Activate(w); // above the other program's window, where the click goes
            x->ClickIn(w, 40, 30);
        }
    }
}

// A page that changes the window's style leaves the window where it is: its own area keeps its
// place and its frame, title bar included, stays within the available area, through one style
// change after another (each time the window manager frames the window anew). Run it beside
// other real-window suites: on a busy machine the window used to end up elsewhere, at times with
// its title bar above the screen.
void TestWindowsX11::restyleKeepsPlace()
{
    // The first window is placed by its frame's corner and has no page size yet; then each
    // page changes the style, or only the size.
    const QList<TPage> pages = {{"start.html", "Start", "", "none.html"},
                                {"none.html", "Borderless", "<meta width=500 height=300 windowstyle=none>", "plain.html"},
                                {"plain.html", "Plain", "<meta name=keywords content=disc>", "sizeable.html"},
                                {"sizeable.html", "Sizeable", "<meta width=560 height=380 windowstyle=minmax>", "tool.html"},
                                {"tool.html", "Tool", "<meta width=460 height=340>", "none.html"}};
    const QList<QSize> outers = {{}, {500, 300}, {500, 300}, {560, 380}, {460, 340}};
    QProcess *p = LaunchOnPages(QStringLiteral("place"), pages);
    QVERIFY(p);
    const auto end = qScopeGuard([p] {
        p->kill(); // the next test's program starts alone
        p->waitForFinished();
    });
    const QRect area = x->WorkArea();
    QVERIFY(area.isValid());
    TXWindow w = Find(p, QStringLiteral("Start"));
    QVERIFY2(w, "the first page did not show");
    x->FrameExtents(w); // framed by the window manager
    const QPoint place = x->Geometry(w).topLeft();
    for (int step = 1; step <= 12; ++step) {
        const qsizetype page = 1 + (step - 1) % (pages.size() - 1);
        const QString title = QString::fromUtf8(pages[page].Title);
        w = FollowLink(p, w, title);
        QVERIFY2(w, qPrintable(QStringLiteral("no window titled %1 after step %2").arg(title).arg(step)));
        QCOMPARE(SettledOuterSize(w, outers[page]), outers[page]);
        const QPoint now = SettledPlace(w, place);
        const QRect outer = x->OuterGeometry(w);
        const QString where = QStringLiteral("step %1 (%2): the window's own area at %3,%4 (was at %5,%6), its frame at %7,%8 %9x%10")
                                  .arg(step)
                                  .arg(title)
                                  .arg(now.x())
                                  .arg(now.y())
                                  .arg(place.x())
                                  .arg(place.y())
                                  .arg(outer.x())
                                  .arg(outer.y())
                                  .arg(outer.width())
                                  .arg(outer.height());
        QVERIFY2(now == place, qPrintable(where));
        QVERIFY2(area.contains(outer), qPrintable(where));
    }
}

// The window manager frames a window the user cannot size without the resize handle along its
// bottom edge: the program's first window, a tool window of fixed size while its first page has
// no META tag, has a thinner frame than the sizeable windows that pages ask for. The next page's
// outer size is the one asked for all the same, through later pages, Back and Forward.
// Each row is one program's path: its pages in order, each linking to the next ("" for no META
// tag), then the steps ("link", "back" or "forward") with the page shown after each and its
// window's outer size.
void TestWindowsX11::newFrameSizes_data()
{
    QTest::addColumn<QList<QByteArray>>("pages");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<QSize>>("outers");
    QTest::addColumn<bool>("frameChanges"); // the first step's window gets a frame of another size

    QTest::newRow("fixed tool window, then sizeable; back and forward")
        << QList<QByteArray>{"", "<meta width=560 height=380 windowstyle=minmax>"}
        << QStringList{"link", "back", "forward"}
        << QStringList{"Page 1", "Page 0", "Page 1"}
        << QList<QSize>{{560, 380}, {560, 380}, {560, 380}} << true;
    QTest::newRow("fixed tool window, then a sized tool window")
        << QList<QByteArray>{"", "<meta width=460 height=340>"}
        << QStringList{"link"} << QStringList{"Page 1"} << QList<QSize>{{460, 340}} << true;
    QTest::newRow("fixed tool window, then borderless, then sizeable")
        << QList<QByteArray>{"", "<meta width=500 height=300 windowstyle=none>", "<meta width=520 height=360 windowstyle=minmax>"}
        << QStringList{"link", "link", "back", "back", "forward", "forward"}
        << QStringList{"Page 1", "Page 2", "Page 1", "Page 0", "Page 1", "Page 2"}
        << QList<QSize>{{500, 300}, {520, 360}, {500, 300}, {500, 300}, {500, 300}, {520, 360}} << true;
    QTest::newRow("sizeable, tool window, sizeable; back and forward")
        << QList<QByteArray>{"<meta width=560 height=380 windowstyle=minmax>", "<meta width=460 height=340>",
                             "<meta width=520 height=360 windowstyle=minmax>"}
        << QStringList{"link", "link", "back", "back", "forward"}
        << QStringList{"Page 1", "Page 2", "Page 1", "Page 0", "Page 1"}
        << QList<QSize>{{460, 340}, {520, 360}, {460, 340}, {560, 380}, {460, 340}} << false;
}

void TestWindowsX11::newFrameSizes()
{
    QFETCH(QList<QByteArray>, pages);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, titles);
    QFETCH(QList<QSize>, outers);
    QFETCH(bool, frameChanges);
    QList<TPage> files;
    for (qsizetype i = 0; i < pages.size(); ++i)
        files.append({"page" + QByteArray::number(i) + ".html", "Page " + QByteArray::number(i), pages[i],
                      "page" + QByteArray::number((i + 1) % pages.size()) + ".html"});
    QProcess *p = LaunchOnPages(QStringLiteral("frames/") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'), files);
    QVERIFY(p);
    const auto end = qScopeGuard([p] {
        p->kill(); // the next row's program starts alone
        p->waitForFinished();
    });
    TXWindow w = Find(p, QStringLiteral("Page 0"));
    QVERIFY2(w, "the first page did not show");
    const QMargins firstFrame = x->FrameExtents(w);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps[i] == QLatin1String("link")) {
            w = FollowLink(p, w, titles[i]);
        } else {
            ContextMenuKey(p, w, steps[i] == QLatin1String("back") ? QStringList{"b"} : QStringList{"f", "Return"});
            if (QTest::currentTestFailed())
                return;
            w = Find(p, titles[i]);
        }
        QVERIFY2(w, qPrintable(QStringLiteral("no window titled %1 after step %2").arg(titles[i]).arg(i + 1)));
        QCOMPARE(SettledOuterSize(w, outers[i]), outers[i]);
        if (i == 0 && frameChanges)
            QVERIFY2(x->FrameExtents(w) != firstFrame, "both windows have frames of one size: the row shows nothing");
    }
}

// The frame of a maximized window is another one (openbox drops its borders): the window
// stays maximized all the same, gets its size back when the user restores it, and the next
// page's size applies. The user's double click on the title bar maximizes it.
void TestWindowsX11::maximized()
{
    QProcess *p = LaunchOnPages(QStringLiteral("maximized"),
                                {{"first.html", "First", "", "sizeable.html"},
                                 {"sizeable.html", "Sizeable", "<meta width=560 height=380 windowstyle=minmax>", "tool.html"},
                                 {"tool.html", "Tool", "<meta width=460 height=340>", "first.html"}});
    QVERIFY(p);
    const auto end = qScopeGuard([p] {
        p->kill(); // the next test's program starts alone
        p->waitForFinished();
    });
    TXWindow w = Find(p, QStringLiteral("First"));
    QVERIFY(w);
    w = FollowLink(p, w, QStringLiteral("Sizeable"));
    QVERIFY(w);
    QCOMPARE(SettledOuterSize(w, QSize(560, 380)), QSize(560, 380));
    // A double click on the title bar maximizes the window, another restores it.
    const QSize area = x->WorkArea().size();
    QVERIFY(area.isValid());
    const QString notMaximized = DoubleClickTitle(w, true);
    QVERIFY2(notMaximized.isEmpty(), qPrintable("the window was not maximized: " + notMaximized));
    QCOMPARE(SettledOuterSize(w, area), area);
    const QString notRestored = DoubleClickTitle(w, false);
    QVERIFY2(notRestored.isEmpty(), qPrintable("the window was not restored: " + notRestored));
    QCOMPARE(SettledOuterSize(w, QSize(560, 380)), QSize(560, 380));
    w = FollowLink(p, w, QStringLiteral("Tool"));
    QVERIFY(w);
    QCOMPARE(SettledOuterSize(w, QSize(460, 340)), QSize(460, 340));
}

// Window sizes no page should get: the window keeps a least size of 240 x 180 pixels and lies
// within the available area of the screen, whatever the page asks and in every style.
void TestWindowsX11::metaExtremes_data()
{
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<int>("width"); // 0: the available area's
    QTest::addColumn<int>("height");
    QTest::newRow("2147483647 square, sizeable") << QByteArray("<meta width=2147483647 height=2147483647 windowstyle=minmax>") << 0 << 0;
    QTest::newRow("2147483647 square, borderless") << QByteArray("<meta width=2147483647 height=2147483647 windowstyle=none>") << 0 << 0;
    QTest::newRow("2147483647 square, tool window") << QByteArray("<meta width=2147483647 height=2147483647>") << 0 << 0;
    QTest::newRow("0 x 0, borderless") << QByteArray("<meta width=0 height=0 windowstyle=none>") << 240 << 180;
    QTest::newRow("below zero, sizeable") << QByteArray("<meta width=-500 height=-1 windowstyle=minmax>") << 240 << 180;
    QTest::newRow("only too wide") << QByteArray("<meta width=5000 height=300>") << 0 << 300;
    QByteArray many;
    for (int i = 0; i < 3000; ++i)
        many += "<meta width=" + QByteArray::number(100 + i) + " height=" + QByteArray::number(100 + i) + ">";
    QTest::newRow("3,000 META tags, the last 3099 square") << many << 0 << 0;
}

void TestWindowsX11::metaExtremes()
{
    QFETCH(QByteArray, meta);
    QFETCH(int, width);
    QFETCH(int, height);
    const QRect area = x->WorkArea();
    QVERIFY(area.isValid());
    const QSize expected(width ? width : area.width(), height ? height : area.height());
    QProcess *p = LaunchOnPages(QStringLiteral("extremes"), {{"page.html", "Extreme", meta, "page.html"}});
    QVERIFY(p);
    const TXWindow w = Find(p, QStringLiteral("Extreme"));
    QVERIFY2(w, "the window did not show");
    QCOMPARE(SettledOuterSize(w, expected), expected);
    const QRect outer = x->OuterGeometry(w);
    QVERIFY2(area.contains(outer), qPrintable(QString("%1,%2 %3x%4").arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())));
    p->kill(); // the next row's program starts alone
    p->waitForFinished();
}

QTEST_MAIN(TestWindowsX11)
#include "tst_windows_x11.moc"
