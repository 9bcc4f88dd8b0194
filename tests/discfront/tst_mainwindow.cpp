// The main window: start-up, META window size and style, intro sound, includes, META refresh,
// history through the menu, the hidden items' shortcuts and the context menu on a CD.
#include <QtTest>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <sys/stat.h>
#include "DiscFakes.h"
#include "discfront/DiscfrontP.h"
#include "html/HtmlPrepass.h"
#include "ui/Application.h"

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startUp();
    void missingStartPage();
    void metaWindow();
    void metaBadValue();
    void sameStyleKeepsTheWindow();
    void manyMetaTags();
    void introSoundOnce();
    void includes();
    void refusedIncludes();
    void includesWithinLimits();
    void refresh();
    void refreshDropped();
    void historyMenu();
    void hiddenShortcuts();
    void popupOnCd();

private:
    std::unique_ptr<TTempDisc> disc;
    std::unique_ptr<TFakeServices> fakes;
    std::unique_ptr<TfrmMain> frm;
    void Start();
};

void TestMainWindow::init()
{
    disc = std::make_unique<TTempDisc>();
    fakes = std::make_unique<TFakeServices>();
}

void TestMainWindow::cleanup()
{
    frmMain = nullptr;
    frm.reset();
    fakes.reset();
    disc.reset();
}

void TestMainWindow::Start()
{
    frm = std::make_unique<TfrmMain>();
    frmMain = frm.get();
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
}

void TestMainWindow::startUp()
{
    disc->Write("index.html", "<title>Disc One</title>hello");
    Start();
    QCOMPARE(frm->windowTitle(), QString(" Disc One"));
    QCOMPARE(frm->CurrentFileName, disc->Path("index.html"));
    QCOMPARE(frm->StatusBarPro1->Panels(1)->Text(), " " + MakerSiteName());
    QCOMPARE(frm->StatusBarPro1->Panels(1)->toolTip(), "Created with " + MakerSiteName());
    QCOMPARE(Application().Title(), MakerSiteName());
    QVERIFY(frm->ExeFolder.endsWith('/'));
    QVERIFY(!frm->IsCD);
    QVERIFY(fakes->Shown().isEmpty());
}

void TestMainWindow::missingStartPage()
{
    Start();
    QCOMPARE(fakes->Shown(), QStringList({"error: Can't locate file: index.html"}));
    QCOMPARE(frm->windowTitle(), QString(" Discfront"));
    QVERIFY(frm->isVisible());
    QCOMPARE(frm->StatusBarPro1->Panels(1)->Text(), " " + MakerSiteName());
}

void TestMainWindow::metaWindow()
{
    disc->Write("index.html", "<title>A</title><META WIDTH=\"600\" HEIGHT=400 WINDOWSTYLE=none><a href=b.html>b</a>");
    QByteArray longPage = "<title>B</title><meta name=x content=y>";
    for (int i = 0; i < 200; ++i)
        longPage += "<p>line " + QByteArray::number(i) + "</p>";
    longPage += "<p>THE END</p>";
    disc->Write("b.html", longPage);
    disc->Write("c.html", "<title>C</title><meta width=500 height=300 windowstyle=MinMax>c");
    disc->Write("d.html", "<title>D</title>no meta");
    Start();
    QCOMPARE(frm->BorderStyle(), TBorderStyle::bsNone);
    QVERIFY(frm->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(frm->isVisible()); // shown again after the window was made anew
    QCOMPARE(frm->frameGeometry().size(), QSize(600, 400));
    QVERIFY(!frm->StatusBarPro1->isVisible());
    QCOMPARE(frm->Viewer->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Another META tag without a style: a sizeable tool window with its status bar, and the
    // view's scroll bars back, so a long page can be read to its end.
    frm->Viewer->HotSpotClick("b.html");
    QCOMPARE(frm->BorderStyle(), TBorderStyle::bsSizeToolWin);
    QVERIFY(!(frm->windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(frm->StatusBarPro1->isVisible());
    QVERIFY(frm->isVisible());
    QTRY_VERIFY(frm->Viewer->verticalScrollBar()->isVisible());
    QVERIFY(frm->Viewer->verticalScrollBar()->maximum() > 0);
    frm->Viewer->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    const QTextCursor end = frm->Viewer->cursorForPosition(QPoint(10, frm->Viewer->viewport()->height() - 10));
    QVERIFY2(end.block().text().contains("THE END") || end.block().text().contains("line 199"), qPrintable(end.block().text()));
    QCOMPARE(frm->windowTitle(), QString(" B"));

    frm->Viewer->HotSpotClick("c.html");
    QCOMPARE(frm->BorderStyle(), TBorderStyle::bsSizeable);
    QTRY_COMPARE(frm->frameGeometry().size(), QSize(500, 300));
    QVERIFY(frm->windowFlags() & Qt::WindowMaximizeButtonHint);

    // A page without META tags leaves the window as it was.
    frm->Viewer->HotSpotClick("d.html");
    QCOMPARE(frm->BorderStyle(), TBorderStyle::bsSizeable);
    // ... but Back runs the tag pass again: back to a sizeable tool window.
    frm->Viewer->HotSpotClick("c.html");
    frm->popBack->Click();
    QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("d.html"));
    QCOMPARE(frm->BorderStyle(), TBorderStyle::bsSizeToolWin);
    QCOMPARE(frm->windowTitle(), QString(" D"));
}

namespace {
// Counts the times its window is hidden.
class THideCounter : public QObject {
public:
    int Hides = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            ++Hides;
        return false;
    }
};
} // namespace

// A page whose tags ask for the style the window has already leaves the window alone: hiding and
// showing it again (as a change of style must) can lose it on a busy desktop.
void TestMainWindow::sameStyleKeepsTheWindow()
{
    disc->Write("index.html", "<title>A</title><meta name=x content=y><a href=b.html>b</a>");
    disc->Write("b.html", "<title>B</title><meta name=x content=y>b");
    Start();
    QCOMPARE(frm->BorderStyle(), TBorderStyle::bsSizeToolWin);
    THideCounter counter;
    frm->installEventFilter(&counter);
    frm->Viewer->HotSpotClick("b.html");
    frm->popBack->Click();
    QCOMPARE(frm->windowTitle(), QString(" A"));
    QCOMPARE(frm->BorderStyle(), TBorderStyle::bsSizeToolWin);
    QCOMPARE(counter.Hides, 0);
    QVERIFY(frm->isVisible());
    frm->removeEventFilter(&counter);
}

void TestMainWindow::metaBadValue()
{
    disc->Write("index.html", "<title>A</title><meta height=300 width='600' windowstyle=none>"
                              "<!--#Date--><p>rest of the page</p>");
    Start();
    // The conversion error ends the tag pass (the style after it is not applied), not the page.
    QCOMPARE(frm->BorderStyle(), TBorderStyle::bsSizeToolWin);
    QTRY_COMPARE(frm->frameGeometry().height(), 300);
    QVERIFY(frm->Viewer->toPlainText().contains("rest of the page"));
    QVERIFY(fakes->Shown().isEmpty());
    // Through Back and Forward the error reaches the error box.
    disc->Write("b.html", "<title>B</title>b");
    frm->Viewer->HotSpotClick("b.html");
    frm->popBack->Click();
    QCOMPARE(fakes->Shown(), QStringList({"error: ''600'' is not a valid integer value"}));
}

void TestMainWindow::manyMetaTags()
{
    // Every META tag is reported, but the page is read for its window parameters once per load.
    QByteArray page = "<title>M</title><meta width=500 height=300 windowstyle=minmax>";
    for (int i = 0; i < 20000; ++i)
        page += "<meta name=k content=v><p>text</p>\n";
    disc->Write("index.html", page);
    Start();
    QCOMPARE(frm->BorderStyle(), TBorderStyle::bsSizeable);
    QTRY_COMPARE(frm->frameGeometry().size(), QSize(500, 300));
    QCOMPARE(frm->windowTitle(), QString(" M"));
}

void TestMainWindow::introSoundOnce()
{
    disc->Write("intro.wav", "RIFF");
    disc->Write("index.html", "<title>A</title><meta introsound=intro.wav><meta a=1><meta b=2><a href=b.html>b</a>");
    disc->Write("b.html", "<title>B</title><meta introsound=intro.wav>");
    Start();
    QCOMPARE(fakes->Sound->Played, QStringList({disc->Path("intro.wav")}));
    frm->Viewer->HotSpotClick("b.html");
    QCOMPARE(fakes->Sound->Played.size(), 1);
    // A missing sound is skipped and still counts as played.
    disc->Write("index.html", "<title>A</title><meta introsound=none.wav><meta introsound=intro.wav>");
    fakes->Sound->Played.clear();
    frm.reset();
    Start();
    QVERIFY(fakes->Sound->Played.isEmpty());
}

void TestMainWindow::includes()
{
    disc->Write("menu.inc", "<b>MENU</b><!--#Include FILE=\"other.inc\"--><meta width=700>");
    disc->Write("other.inc", "OTHER");
    disc->Write("sub/index.html", "<title>A</title>[<!--#date-->] [<!--#TIME-->] [<!--#Include FILE=\"menu.inc\"-->]"
                                  " [<!--#Include FILE=other.inc-->] [<!--#Include file=\"menu.inc\"-->] [<!--#Unknown-->]");
    disc->Write("index.html", "<title>root</title>");
    Start();
    // Include names are taken relative to the current folder, not the page's.
    frm->Viewer->HotSpotClick("sub/index.html");
    const QString text = frm->Viewer->toPlainText();
    const QString today = QLocale::system().toString(QDate::currentDate(), "dddd, MMMM d, yyyy");
    QVERIFY2(text.contains("[" + today + "]"), qPrintable(text));
    QVERIFY2(QRegularExpression("\\[(1[0-2]|[1-9]):[0-5][0-9] (am|pm)\\]").match(text).hasMatch(), qPrintable(text));
    // Two files on one page, each whole; the included file's own include is not expanded, and its
    // META tag is reported but not applied.
    QVERIFY2(text.contains("[MENU] [OTHER] [] []"), qPrintable(text));
    QVERIFY(frm->frameGeometry().width() != 700);
}

void TestMainWindow::refusedIncludes()
{
    disc->Write("big.inc", QByteArray(1024 * 1024 + 1, 'x'));
    disc->Write("limit.inc", QByteArray(1024 * 1024, 'y'));
    QDir().mkpath(disc->Path("folder.inc"));
    QVERIFY(::mkfifo(QFile::encodeName(disc->Path("pipe.inc")).constData(), 0600) == 0);
    disc->Write("index.html", "<title>A</title>[<!--#Include FILE=\"pipe.inc\"-->][<!--#Include FILE=\"/dev/zero\"-->]"
                              "[<!--#Include FILE=\"big.inc\"-->][<!--#Include FILE=\"folder.inc\"-->]"
                              "[<!--#Include FILE=\"missing.inc\"-->][<!--#Include FILE=\"\"-->]");
    Start();
    QVERIFY2(frm->Viewer->toPlainText().startsWith("[][][][][][]"), qPrintable(frm->Viewer->toPlainText().left(40)));
    // A file of exactly 1 MiB is still included.
    const char *buf = nullptr;
    int size = -1;
    frm->ViewerInclude(frm->Viewer, "Include", {"FILE=limit.inc"}, buf, size);
    QCOMPARE(size, 1024 * 1024);
    QCOMPARE(buf[0], 'y');
    frm->ViewerInclude(frm->Viewer, "include", {"FILE=limit.inc\" junk"}, buf, size);
    QCOMPARE(size, 1024 * 1024);
    frm->ViewerInclude(frm->Viewer, "Include", {}, buf, size);
    QCOMPARE(size, 0);
}

// A page of 20 includes of 1 MiB: the text the view gets for it, its includes answered by the
// window, stays within 8 MiB, keeps the page's own text after the includes, and says what was
// left out.
void TestMainWindow::includesWithinLimits()
{
    disc->Write("big.inc", QByteArray(1024 * 1024, 'x'));
    const QString page = "<title>Big</title>" + QString("<!--#Include FILE=\"big.inc\"-->").repeated(20) + "<p>MARKER</p>";
    disc->Write("index.html", "<title>A</title>");
    Start();
    // The view's own reading of a page, with the window's include handler.
    THtmlPrepassEvents events;
    int asked = 0;
    events.Include = [&](const QString &command, const QStringList &params) {
        ++asked;
        const char *buffer = nullptr;
        int size = 0;
        frm->ViewerInclude(frm->Viewer, command, params, buffer, size);
        return QByteArray(buffer, size);
    };
    const QString seen = HtmlPrepass(page, events).Html;
    QVERIFY2(seen.size() <= 8 * 1024 * 1024, qPrintable(QString::number(seen.size())));
    QVERIFY(seen.endsWith("<p>MARKER</p>"));
    QCOMPARE(seen.count('x'), 7 * 1024 * 1024);
    QCOMPARE(seen.count(kIncludeLeftOut), 13);
    QCOMPARE(asked, 20);
}

void TestMainWindow::refresh()
{
    disc->Write("index.html", "<title>Start</title><meta http-equiv=refresh content=\"0; url=next.html\">");
    disc->Write("next.html", "<title>Next</title><meta http-equiv=refresh content=\"1;url=missing.html\">n");
    Start();
    QVERIFY(frm->MetaTimer->isActive());
    QCOMPARE(frm->MetaTimer->interval(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(frm->Viewer->CurrentFile(), disc->Path("next.html"), 3000);
    QCOMPARE(frm->windowTitle(), QString("Next")); // no leading blank after a refresh
    QCOMPARE(frm->CurrentFileName, disc->Path("next.html"));
    // A target that does not exist arms nothing.
    QVERIFY(!frm->MetaTimer->isActive());
    frm->ViewerMetaRefresh(frm->Viewer, 1, "");
    QVERIFY(!frm->MetaTimer->isActive());
}

void TestMainWindow::refreshDropped()
{
    disc->Write("index.html", "<title>Start</title><meta http-equiv=refresh content=\"1; url=next.html\">");
    disc->Write("next.html", "<title>Next</title>n");
    disc->Write("other.html", "<title>Other</title>o");
    Start();
    QVERIFY(frm->MetaTimer->isActive());
    frm->Viewer->HotSpotClick("other.html");
    QTest::qWait(1300);
    QVERIFY(!frm->MetaTimer->isActive());
    QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("other.html"));
}

void TestMainWindow::historyMenu()
{
    disc->Write("index.html", "<title>P0</title>");
    for (int i = 1; i <= 7; ++i)
        disc->Write(QString("p%1.html").arg(i), QString("<title>P%1</title>").arg(i).toUtf8());
    Start();
    for (int i = 1; i <= 7; ++i)
        frm->Viewer->HotSpotClick(QString("p%1.html").arg(i));
    QCOMPARE(frm->Viewer->HistoryCount(), 6);
    for (int i = 0; i < 7; ++i)
        frm->popBack->Click();
    // The oldest kept page is p2; Back there keeps it and sets the caption again.
    QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("p2.html"));
    QCOMPARE(frm->windowTitle(), QString(" P2"));
    frm->popForward->Click();
    QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("p3.html"));
    QCOMPARE(frm->CurrentFileName, disc->Path("p3.html"));
    for (int i = 0; i < 6; ++i)
        frm->popForward->Click();
    QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("p7.html"));
    QVERIFY(fakes->Shown().isEmpty());
}

void TestMainWindow::hiddenShortcuts()
{
    disc->Write("index.html", "<title>A</title>a");
    disc->Write("b.html", "<title>B</title>b");
    Start();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm.get()));
    // Ctrl+E reaches the hidden editor command.
    QVERIFY(!frm->popEditwithHomeSite->Visible());
    frm->ExeFolder = disc->Dir.path() + "/";
    disc->Write("Discfront.ini", "[HomeSite]\nHSPath=/opt/homesite/hs\n");
    QTest::keyClick(frm->Viewer, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(fakes->Shown(), QStringList({"info: " + disc->Path("Discfront.ini"), "info: /opt/homesite/hs"}));
    QCOMPARE(fakes->Launcher->Calls, QStringList({"start /opt/homesite/hs [" + disc->Path("index.html") + "]"}));
    // On a CD the File submenu is hidden once the menu has opened; Ctrl+O still opens a page.
    frm->IsCD = true;
    frm->PopupMenu1Popup();
    QVERIFY(!frm->popFile->Visible());
    fakes->Dialogs->OpenAnswer = disc->Path("b.html");
    QTest::keyClick(frm->Viewer, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(fakes->Dialogs->OpenFolder, disc->Dir.path());
    QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("b.html"));
    QCOMPARE(frm->windowTitle(), QString("B")); // no leading blank after Open
    // F5 reloads and reads pictures from disc again.
    QTest::keyClick(frm->Viewer, Qt::Key_F5);
    QCOMPARE(frm->Viewer->ImageCacheCount(), 0);
}

void TestMainWindow::popupOnCd()
{
    disc->Write("index.html", "<title>A</title>a");
    Start();
    // What the menu shows as it opens.
    QMenu shown;
    auto captions = [&] {
        frm->PopupMenu1->OnPopup(frm->PopupMenu1);
        TMenu::Fill(&shown, frm->PopupMenu1->Items());
        QStringList out;
        for (QAction *a : shown.actions())
            out << (a->isSeparator() ? "-" : a->text().section('\t', 0, 0));
        return out.join(',');
    };
    QCOMPARE(captions(), QString("&Back,&Forward,&Copy,Select &all,&Refresh,-,&File,&Print,&View/Edit source,About..."));
    QCOMPARE(frm->popFileName->Caption(), disc->Path("index.html"));
    frm->IsCD = true;
    QCOMPARE(captions(), QString("&Back,&Forward,&Copy,Select &all,&Refresh,-,&Print,&View source,About..."));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
