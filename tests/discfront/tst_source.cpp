// The source window (HTML colouring, save, exit, open, find) and the about box.
#include <QtTest>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include "DiscFakes.h"
#include "discfront/DiscfrontP.h"
#include "editor/HtmlHighlighterU.h"
#include "editor/PlusMemoU.h"
#include "discfront/ShowSourceP.h"
#include "discfront/frmAboutP.h"

class TestSource : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void colouring_data();
    void colouring();
    void editSaveExit();
    void saveKeepsEncoding();
    void saveFails();
    void openAndStatus();
    void unreadablePage();
    void find();
    void hiddenShortcuts();
    void addressClick();
    void aboutBox();

private:
    std::unique_ptr<TTempDisc> disc;
    std::unique_ptr<TFakeServices> fakes;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmShowSource> source;
    std::unique_ptr<TfrmAbout> about;
};

void TestSource::init()
{
    disc = std::make_unique<TTempDisc>();
    // Every line ends in CR LF; editSaveExit checks that a save keeps these endings at the start
    // and the end of the file.
    QByteArray page = "<html><title>Page</title><body>\r\n<p>first</p>\r\n";
    // The 80 extra lines make the page long enough for the viewer to scroll, so the scroll value
    // set in editSaveExit is not clamped to 0.
    for (int i = 0; i < 80; ++i)
        page += "<p>line " + QByteArray::number(i) + "</p>\r\n";
    page += "</body></html>\r\n";
    disc->Write("index.html", page);
    fakes = std::make_unique<TFakeServices>();
    // The main window is made after index.html exists, and the tests expect it to show that page
    // without loading it.
    main = std::make_unique<TfrmMain>();
    // The global form pointers are set to these instances so that code reaching the forms through
    // them finds the test's objects.
    frmMain = main.get();
    source = std::make_unique<TfrmShowSource>();
    frmShowSource = source.get();
    about = std::make_unique<TfrmAbout>(main.get());
    frmAbout = about.get();
    main->show();
}

void TestSource::cleanup()
{
    // The globals are cleared first so none points at a destroyed form, then the objects are reset
    // in reverse order of creation.
    frmAbout = nullptr;
    frmShowSource = nullptr;
    frmMain = nullptr;
    about.reset();
    source.reset();
    main.reset();
    fakes.reset();
    disc.reset();
}

// Elements written as one letter per character: B bracket, T tag, U unknown tag, A attribute,
// V value, C comment, K keyword, S script tag, s script content, & special, . default text.
void TestSource::colouring_data()
{
    QTest::addColumn<QString>("line");
    // The state to start from: -1 for a line with nothing carried over, or the value the previous
    // line returned.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("elements");
    // The state Classify returns for the next line: 0 when nothing is left open, 1 inside an
    // unclosed comment, 2 inside an unfinished tag, 3 inside a script.
    QTest::addColumn<int>("after");
    QTest::newRow("tag with value") << "<a href=\"x\">hi</a>" << -1 << "BT.AAAA.VVVB..BTTB" << 0;
    QTest::newRow("unknown tag") << "<blink>" << -1 << "BUUUUUB" << 0;
    QTest::newRow("reference") << "a &amp; b" << -1 << "..&&&&&.." << 0;
    QTest::newRow("doctype") << "<!DOCTYPE html>" << -1 << "BKKKKKKKK.AAAAB" << 0;
    QTest::newRow("comment opens") << "x<!-- y" << -1 << ".CCCCCC" << 1;
    QTest::newRow("comment closes") << "y -->z" << 1 << "CCCCC." << 0;
    QTest::newRow("script") << "<script>var a;" << -1 << "BSSSSSSBssssss" << 3;
    QTest::newRow("script ends") << "b;</script>" << 3 << "ssBSSSSSSSB" << 0;
    QTest::newRow("tag over two lines") << "<meta width=600" << -1 << "BTTTT.AAAAA.VVV" << 2;
}

void TestSource::colouring()
{
    QFETCH(QString, line);
    QFETCH(int, state);
    QFETCH(QString, elements);
    QFETCH(int, after);
    std::vector<THtmlElementRun> runs;
    QCOMPARE(THtmlHighlighterU::Classify(line, state, runs), after);
    // Each character starts as '?', so any character that no run covers shows up as a mismatch.
    QString got(line.size(), QLatin1Char('?'));
    // The position of each letter must follow the integer value of THtmlElement, because a run's
    // element indexes this string.
    const char letters[] = "B.KTCAVSs&U";
    for (const auto &r : runs)
        for (int i = r.Start; i < r.Start + r.Length; ++i)
            got[i] = QLatin1Char(letters[int(r.Element)]);
    QCOMPARE(got, elements);
    // The window colours its editor with the highlighter's styles.
    THtmlHighlighterU h;
    QCOMPARE(h.Style(THtmlElement::HtmlComment).background().color(), QColor(0xFF, 0xFF, 0x80));
    QCOMPARE(h.Style(THtmlElement::HtmlComment).fontItalic(), true);
    QCOMPARE(h.Style(THtmlElement::ScriptTag).foreground().color(), QColor(128, 0, 128));
}

void TestSource::editSaveExit()
{
    main->Viewer->verticalScrollBar()->setValue(200);
    main->popViewsource->Click();
    QVERIFY(source->isVisible());
    // The editor's model colours with the window's own highlighter instance.
    QCOMPARE(source->PlusMemoU1->Model()->SyntaxHighlighter(), source->HtmlHighlighterU1.get());
    QVERIFY(source->PlusMemoU1->GetText().contains("<p>first</p>"));
    QString text = source->PlusMemoU1->GetText();
    text.replace("<p>first</p>", "<p>changed</p>");
    source->PlusMemoU1->SetText(text);
    source->mnuSave->Click();
    QFile f(disc->Path("index.html"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    QVERIFY(saved.startsWith("<html><title>Page</title><body>\r\n<p>changed</p>\r\n"));
    QVERIFY(saved.endsWith("</body></html>\r\n"));
    source->mnuExit->Click();
    QVERIFY(!source->isVisible());
    QVERIFY(main->Viewer->toPlainText().contains("changed"));
    QCOMPARE(main->Viewer->verticalScrollBar()->value(), 0);
    // Shown records every message box the program raises; an empty list means no error was
    // reported.
    QVERIFY(fakes->Shown().isEmpty());
}

void TestSource::saveKeepsEncoding()
{
    // Byte E9 is é in Latin-1, so the file is not valid UTF-8. The editor must show "café", and a
    // save must write the same bytes back.
    disc->Write("latin.html", "<title>Caf\xE9</title>caf\xE9\n");
    main->Viewer->LoadFromFile(disc->Path("latin.html"));
    // The handler is called directly, not through the menu item, and it opens the window just as
    // Click does.
    main->popViewsourceClick();
    QVERIFY(source->PlusMemoU1->GetText().contains(QString::fromUtf8("café")));
    source->mnuSaveClick();
    QFile f(disc->Path("latin.html"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("<title>Caf\xE9</title>caf\xE9\n"));
}

void TestSource::saveFails()
{
    // The page's folder has gone (a disc taken out, say): the save fails and the text stays.
    disc->Write("sub/p.html", "<title>P</title>p");
    main->Viewer->LoadFromFile(disc->Path("sub/p.html"));
    main->popViewsourceClick();
    const QString before = source->PlusMemoU1->GetText();
    // The folder is removed only after the source has opened, so only the save meets the missing
    // folder.
    QVERIFY(QDir(disc->Path("sub")).removeRecursively());
    source->mnuSave->Click();
    // Messages are recorded as "kind: text"; a failed save yields exactly one error naming the
    // file.
    QCOMPARE(fakes->Shown(), QStringList({"error: Cannot create file " + disc->Path("sub/p.html")}));
    QCOMPARE(source->PlusMemoU1->GetText(), before);
}

void TestSource::openAndStatus()
{
    disc->Write("menu.inc", "<b>menu</b>\n");
    main->popViewsourceClick();
    // The status shows the site name and the path of the viewer's page once the window activates.
    source->FormActivate();
    QCOMPARE(source->StatusBar1->currentMessage(), " " + MakerSiteName() + " : " + disc->Path("index.html"));
    // The fake open dialog returns this path without asking.
    fakes->Dialogs->OpenAnswer = disc->Path("menu.inc");
    source->activateWindow();
    source->mnuFileOpenClick();
    QCOMPARE(source->PlusMemoU1->GetText().trimmed(), QString("<b>menu</b>"));
    QCOMPARE(source->StatusBar1->currentMessage(), " " + MakerSiteName() + " : " + disc->Path("menu.inc"));
    // Opening a file in the source window leaves the viewer on its own page.
    QCOMPARE(main->Viewer->CurrentFile(), disc->Path("index.html"));
    // Activating again puts the viewer's page back in the status bar, although the editor still
    // holds menu.inc, as the save below shows.
    source->FormActivate();
    QCOMPARE(source->StatusBar1->currentMessage(), " " + MakerSiteName() + " : " + disc->Path("index.html"));
    // Save writes the file the text came from, not the page shown.
    source->PlusMemoU1->SetText("<i>new menu</i>");
    source->mnuSaveClick();
    QFile inc(disc->Path("menu.inc"));
    QVERIFY(inc.open(QIODevice::ReadOnly));
    QCOMPARE(inc.readAll(), QByteArray("<i>new menu</i>"));
    QFile idx(disc->Path("index.html"));
    QVERIFY(idx.open(QIODevice::ReadOnly));
    QVERIFY(idx.readAll().contains("<p>first</p>"));
}

void TestSource::unreadablePage()
{
    // The name points at a file that was never written, so opening the source fails and its window
    // stays hidden.
    main->CurrentFileName = disc->Path("gone.html");
    main->popViewsource->Click();
    QCOMPARE(fakes->Shown(), QStringList({"error: Cannot open file " + disc->Path("gone.html")}));
    QVERIFY(!source->isVisible());
}

void TestSource::find()
{
    main->popViewsourceClick();
    TPlusMemoU *memo = source->PlusMemoU1;
    // Adding 2 puts the caret inside "first", between "fi" and "rst"; Find takes the word around
    // the caret.
    const int at = memo->GetText().indexOf("first") + 2;
    memo->SetSelStart(at);
    source->mnuFindClick();
    QCOMPARE(source->FindText->text(), QString("first"));
    QVERIFY(source->FindDialog1->isVisible());
    memo->SetSelStart(at + 3);
    // The negative length selects backwards. Starting 5 past the word's start and going back 5
    // characters covers "first" exactly, and Find takes that selection.
    memo->SetSelLength(-5);
    source->mnuFindClick();
    QCOMPARE(source->FindText->text(), memo->GetSelText());
    QCOMPARE(source->FindText->text().size(), 5);
    const QString kept = source->FindText->text();
    memo->SetSelStart(0);
    // A 64-character selection from the text's start runs over several lines, and the find text
    // stays the one kept before.
    memo->SetSelLength(64);
    source->mnuFindClick();
    QCOMPARE(source->FindText->text(), kept);
}

void TestSource::hiddenShortcuts()
{
    disc->Write("menu.inc", "<b>menu</b>\n");
    main->popViewsourceClick();
    // Key clicks go to the focused widget, so the window must be exposed and active and the editor
    // focused before the shortcuts are typed.
    QVERIFY(QTest::qWaitForWindowExposed(source.get()));
    source->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(source.get()));
    source->PlusMemoU1->setFocus();
    QTRY_VERIFY(source->PlusMemoU1->hasFocus());
    // Open and Find are not shown in the menus ...
    auto shown = [](TMenuItem *parent) {
        QMenu menu;
        TMenu::Fill(&menu, parent);
        QStringList out;
        for (QAction *a : menu.actions())
            out << a->text().section('\t', 0, 0);
        return out.join(',');
    };
    QCOMPARE(shown(source->mnuFile), QString("&Save,E&xit"));
    QCOMPARE(shown(source->mnuEdit), QString("&Copy,&Paste,Cu&t,Select &all"));
    // ... but their keys reach them.
    fakes->Dialogs->OpenAnswer = disc->Path("menu.inc");
    QTest::keyClick(source->PlusMemoU1, Qt::Key_O, Qt::ControlModifier);
    // The open dialog is asked to start in the application's folder.
    QCOMPARE(fakes->Dialogs->OpenFolder, QCoreApplication::applicationDirPath());
    QCOMPARE(source->PlusMemoU1->GetText().trimmed(), QString("<b>menu</b>"));
    // The caret at 5 lies inside "menu" in "<b>menu</b>", so Find is filled with that word.
    source->PlusMemoU1->SetSelStart(5);
    QTest::keyClick(source->PlusMemoU1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(source->FindDialog1->isVisible());
    QCOMPARE(source->FindText->text(), QString("menu"));
    // Ctrl+S saves the opened file.
    source->FindDialog1->hide();
    source->activateWindow();
    source->PlusMemoU1->setFocus();
    QTRY_VERIFY(source->PlusMemoU1->hasFocus());
    source->PlusMemoU1->SetText("<i>saved by key</i>");
    QTest::keyClick(source->PlusMemoU1, Qt::Key_S, Qt::ControlModifier);
    QFile inc(disc->Path("menu.inc"));
    QVERIFY(inc.open(QIODevice::ReadOnly));
    QCOMPARE(inc.readAll(), QByteArray("<i>saved by key</i>"));
    QVERIFY(fakes->Shown().isEmpty());
}

void TestSource::addressClick()
{
    disc->Write("index.html", "<p>Visit http://www.example.org/disc or write to help@example.org</p>\n");
    main->Viewer->LoadFromFile(disc->Path("index.html"));
    main->popViewsourceClick();
    QVERIFY(QTest::qWaitForWindowExposed(source.get()));
    TPlusMemoU *memo = source->PlusMemoU1;
    // A click on an address in the source opens it through the desktop.
    for (const char *word : {"www.example", "help@"}) {
        // Adding 4 puts the caret inside the address; the centre of the cursor rectangle gives the
        // point to click in the viewport.
        memo->SetSelStart(memo->GetText().indexOf(word) + 4);
        const QPoint at = memo->cursorRect().center();
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(fakes->Launcher->Calls,
             QStringList({"open http://www.example.org/disc", "open mailto:help@example.org"}));
}

void TestSource::aboutBox()
{
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Click returns only once the box has closed, so the key is sent from a zero-delay timer
        // that runs while the box is shown. Both Return and Escape must close it.
        QTimer::singleShot(0, this, [&, key] {
            QTRY_VERIFY(about->isVisible());
            QTest::keyClick(about.get(), Qt::Key(key));
        });
        main->popAboutDiscfront1->Click();
        QVERIFY(!about->isVisible());
    }
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(about->isVisible());
        // The website button goes through the fake launcher, which records the site's address.
        about->btnWebsite->click();
        about->btnOK->click();
    });
    source->mnuHelpAbout->Click();
    QCOMPARE(fakes->Launcher->Calls, QStringList({"open " + MakerSiteAddress()}));
    QCOMPARE(about->windowTitle(), QString("About: Discfront"));
    // A click on status panel 1 opens it too.
    QTimer::singleShot(0, this, [&] { QTRY_VERIFY(about->isVisible()); about->btnOK->click(); });
    // Panel 1's click handler opens the same about box from the main window's status bar.
    main->StatusBarPro1->Panels(1)->OnClick();
    QVERIFY(!about->isVisible());
}

QTEST_MAIN(TestSource)
#include "tst_source.moc"
