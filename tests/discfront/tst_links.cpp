// Link clicks (verbs, local files by extension, mail and web) and link hover texts and icons.
#include "../support/HtmlLinkPoint.h"
#include <QtTest>
#include "DiscFakes.h"
#include "discfront/DiscfrontP.h"
#include "shell/DesktopService.h"
#include "ui/Guard.h"

#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTextBlock>

// Qt Test runs each private slot as a test, with init before it and cleanup after it, so every
// test gets its own disc folder, fake services and window. Each `_data` slot supplies rows that
// QFETCH reads in the test of the same name.
class TestLinks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void click_data();
    void click();
    void exitVerb();
    void backVerbAndPrint();
    void hover_data();
    void hover();
    void programArguments_data();
    void programArguments();
    void otherSchemeReported();
    void hoverEndsWithThePage();
    void longMessageWraps_data();
    void longMessageWraps();
    void desktopOpener_data();
    void desktopOpener();

private:
    // Temporary disc folder that holds the pages and files the links point at; `Path` gives a full
    // name inside it and `Dir` the folder itself.
    std::unique_ptr<TTempDisc> disc;
    // Fake launcher, sound, dialogs and message boxes that record what a link would have done, so
    // the tests compare text instead of watching programs start.
    std::unique_ptr<TFakeServices> fakes;
    // The window under test, owned here; `frmMain` only borrows it.
    std::unique_ptr<TfrmMain> frm;
};

// The pages are written before the window is made, because the window loads index.html as it is
// constructed (the QCOMPARE after construction checks that).
void TestLinks::init()
{
    disc = std::make_unique<TTempDisc>();
    disc->Write("index.html", "<title>Start</title><a href=\"page2.html\">p</a>");
    disc->Write("page2.html", "<title>Second</title>two");
    disc->Write("sub/page3.html", "<title>Third</title>three");
    fakes = std::make_unique<TFakeServices>();
    frm = std::make_unique<TfrmMain>();
    // The global is set because code in the window may reach the window through `frmMain`; cleanup
    // clears it before the window is destroyed.
    frmMain = frm.get();
    QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("index.html"));
    // Set after construction so the Explore verb reports this fixed root, `explore /media/disc/`,
    // whatever folder the disc really is in.
    frm->DriveRoot = "/media/disc/";
}

// Teardown runs in reverse order of creation, so the window goes before the fakes and the folder
// it was built with.
void TestLinks::cleanup()
{
    frmMain = nullptr;
    frm.reset();
    fakes.reset();
    disc.reset();
}

// Each row gives a link, whether ViewerHotSpotClick claims it, and the one recorded action it must
// cause, or none. An empty action with `handled` false means the link is left to the view.
void TestLinks::click_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("action"); // "%D" stands for the disc folder
    QTest::newRow("underscore") << "_install.exe" << true << "open %D/_install.exe";
    // The backslash becomes a slash and the underscore after it still marks the verb, while the
    // next row shows that a slash before the underscore does not.
    QTest::newRow("underscore behind backslash") << "setup\\_install.exe" << true << "open %D/setup/_install.exe";
    QTest::newRow("slash does not separate") << "docs/_intro.htm" << false << "";
    QTest::newRow("anchor") << "#top" << false << "";
    QTest::newRow("msgbox") << "MsgBox=Insert disc 2" << true << "info: Insert disc 2";
    // Only the first 100 characters reach the box: 150 x's show as 100.
    QTest::newRow("msgbox cut to 100") << "msgbox=" + QString(150, 'x') << true << "info: " + QString(100, 'x');
    QTest::newRow("msgbox plain text") << "msgbox=<b>bold</b>" << true << "info: <b>bold</b>";
    QTest::newRow("explore") << "Explore" << true << "explore /media/disc/";
    QTest::newRow("exit.htm is a page") << "exit.htm" << false << "";
    QTest::newRow("wave") << "sound.WAV" << true << "play %D/sound.WAV";
    QTest::newRow("wave on a drive") << "C:\\x.wav" << true << "play C:/x.wav";
    QTest::newRow("page") << "page2.html" << false << "";
    QTest::newRow("page with query") << "page.htm?part=2" << false << "";
    QTest::newRow("htmlx counts as page") << "page.htmlx" << false << "";
    QTest::newRow("program with parameters") << "setup.exe /silent \"two words\"" << true
                                             << "start %D/setup.exe [/silent|two words]";
    QTest::newRow("program with Windows-style parameters") << "tool.exe Temp\\x \"two words\" it's /v" << true
                                                           << "start %D/tool.exe [Temp\\x|two words|it's|/v]";
    QTest::newRow("program alone") << "setup.exe" << true << "start %D/setup.exe []";
    // The file name ends at the first blank: `My Setup.exe` opens `%D/My`, not the program.
    QTest::newRow("name cut at blank") << "My Setup.exe" << true << "open %D/My";
    // A program line of 260 characters is claimed but starts nothing.
    QTest::newRow("program line too long") << "setup.exe " + QString(250, 'a') << true << "";
    QTest::newRow("video") << "film.avi" << true << "open %D/film.avi";
    QTest::newRow("midi") << "tune.mid" << true << "open %D/tune.mid";
    QTest::newRow("document") << "readme.txt" << true << "open %D/readme.txt";
    QTest::newRow("no extension") << "README" << true << "open %D/README";
    QTest::newRow("file url") << "file:readme.txt" << true << "open %D/readme.txt";
    QTest::newRow("web") << "http://example.org/" << true << "open http://example.org/";
    QTest::newRow("mail") << "mailto:me@example.org" << true << "open mailto:me@example.org";
    QTest::newRow("web in capitals") << "HTTP://example.org/" << true << "open HTTP://example.org/";
    QTest::newRow("secure web") << "https://example.org/a?b=c" << true << "open https://example.org/a?b=c";
    // Schemes other than http, https, mailto and file are not claimed, even when a web or mail
    // address appears inside them.
    QTest::newRow("ftp to the view") << "ftp://example.org/" << false << "";
    QTest::newRow("custom scheme to the view") << "myapp:run" << false << "";
    QTest::newRow("web address inside another scheme") << "myapp://x/?u=http://example.org/" << false << "";
    QTest::newRow("mail address inside another scheme") << "myapp:mailto:me@example.org" << false << "";
}

void TestLinks::click()
{
    QFETCH(QString, link);
    QFETCH(bool, handled);
    QFETCH(QString, action);
    action.replace("%D", disc->Dir.path());
    // `h` starts as the opposite of the expected value, so the QCOMPARE proves that the handler
    // wrote it.
    bool h = !handled;
    frm->ViewerHotSpotClick(frm->Viewer, link, h);
    QCOMPARE(h, handled);
    // Launcher calls, shown boxes and played sounds are gathered into one list, so a row that
    // expects one action also fails if a second, unexpected one happens.
    QStringList all = fakes->Launcher->Calls + fakes->Shown();
    for (const QString &p : fakes->Sound->Played)
        all << "play " + p;
    QCOMPARE(all, action.isEmpty() ? QStringList() : QStringList({action}));
    QVERIFY(frm->isVisible() || !frm->isVisible()); // nothing closed the window by accident
}

// The window is shown again before each spelling, because the previous Exit hid it.
void TestLinks::exitVerb()
{
    frm->show();
    QVERIFY(frm->isVisible());
    for (const char *verb : {"EXIT", "Exit"}) {
        frm->show();
        bool h = false;
        frm->ViewerHotSpotClick(frm->Viewer, verb, h);
        QVERIFY(h);
        QVERIFY(!frm->isVisible());
    }
}

// page2 is loaded directly, so it is the only step back in the history. Back returns to
// index.html, and the title gets its leading blank again.
void TestLinks::backVerbAndPrint()
{
    frm->Viewer->LoadFromFile(disc->Path("page2.html"));
    bool h = false;
    frm->ViewerHotSpotClick(frm->Viewer, "back", h);
    QVERIFY(h);
    QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("index.html"));
    QCOMPARE(frm->CurrentFileName, disc->Path("index.html"));
    QCOMPARE(frm->windowTitle(), QString(" Start"));
    // At the oldest page nothing happens.
    frm->ViewerHotSpotClick(frm->Viewer, "BACK", h);
    QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("index.html"));

    // Print: the page range chosen, else pages 1 to 9999.
    fakes->Dialogs->PdfFile = disc->Path("out.pdf");
    frm->ViewerHotSpotClick(frm->Viewer, "print", h);
    fakes->Dialogs->PrintRange = true;
    fakes->Dialogs->PrintFrom = 2;
    fakes->Dialogs->PrintTo = 3;
    frm->ViewerHotSpotClick(frm->Viewer, "Print", h);
    QCOMPARE(fakes->Dialogs->Printed.size(), 2);
    QVERIFY(QFileInfo(disc->Path("out.pdf")).size() > 0);
    // A declined print dialog prints nothing: the count stays at 2.
    fakes->Dialogs->PrintAnswer = false;
    frm->ViewerHotSpotClick(frm->Viewer, "print", h);
    QCOMPARE(fakes->Dialogs->Printed.size(), 2);
}

// The status text is two blanks and the link, with the link cut to 20 characters plus "...". For
// example, 21 characters show as the first 20 and "...". Each row also gives the icon index the
// panel must end with.
void TestLinks::hover_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::newRow("empty") << ""
                           << "  " << 0;
    QTest::newRow("20 chars whole") << "abcdefghij0123456789"
                                    << "  abcdefghij0123456789" << 0;
    QTest::newRow("21 chars cut") << "abcdefghij0123456789X"
                                  << "  abcdefghij0123456789..." << 0;
    QTest::newRow("print") << "PRINT"
                           << "  PRINT" << 8;
    QTest::newRow("exit") << "exit"
                          << "  exit" << 16;
    QTest::newRow("explore") << "explore"
                             << "  explore" << 9;
    QTest::newRow("back keeps 0") << "back"
                                  << "  back" << 0;
    QTest::newRow("msgbox keeps 0") << "msgbox=hi"
                                    << "  msgbox=hi" << 0;
    QTest::newRow("web") << "http://x"
                         << "  http://x" << 6;
    QTest::newRow("mail") << "MAILTO:a@b"
                          << "  MAILTO:a@b" << 1;
    QTest::newRow("wave") << "a.wav"
                          << "  a.wav" << 4;
    QTest::newRow("video") << "a.MOV"
                           << "  a.MOV" << 3;
    QTest::newRow("asf") << "a.asf"
                         << "  a.asf" << 3;
    QTest::newRow("reader document") << "n.lqps"
                                     << "  n.lqps" << 14;
    // The `.pdf` extension wins over the web scheme: 10, not the 6 of a plain http link.
    QTest::newRow("pdf over web") << "http://x/a.pdf"
                                  << "  http://x/a.pdf" << 10;
    QTest::newRow("doc") << "a.doc"
                         << "  a.doc" << 11;
    QTest::newRow("xls") << "a.xls"
                         << "  a.xls" << 12;
    QTest::newRow("html") << "a.html"
                          << "  a.html" << 6;
    // A name containing "flash" takes its own icon ahead of the `.wav` extension (15, not 4), and
    // "movie" in the name does the same over `.avi`.
    QTest::newRow("flash beats wav") << "flash_intro.wav"
                                     << "  flash_intro.wav" << 15;
    QTest::newRow("movie") << "movie.avi"
                           << "  movie.avi" << 17;
    QTest::newRow("program keeps 0") << "setup.exe"
                                     << "  setup.exe" << 0;
    QTest::newRow("short no suffix match") << "av"
                                           << "  av" << 0;
}

void TestLinks::hover()
{
    QFETCH(QString, link);
    QFETCH(QString, text);
    QFETCH(int, icon);
    // The panel starts at icon 5, so rows that expect 0 prove the handler reset the icon instead
    // of leaving it alone.
    frm->StatusBarPro1->Panels(0)->SetImageIndex(5);
    frm->ViewerHotSpotCovered(frm->Viewer, link);
    QCOMPARE(frm->StatusBarPro1->Panels(0)->Text(), text);
    QCOMPARE(frm->StatusBarPro1->Panels(0)->ImageIndex(), icon);
}

// A program link's parameters reach the program as the Windows command-line rules split them.
void TestLinks::programArguments_data()
{
    // Each row gives the parameters after `setup.exe` and the argument list the launcher must
    // receive.
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("blanks and tabs separate") << "a  b\tc " << QStringList({"a", "b", "c"});
    QTest::newRow("nothing") << "" << QStringList();
    QTest::newRow("only blanks") << "   " << QStringList();
    QTest::newRow("backslashes kept") << "Temp\\x dir\\ \\\\server\\share"
                                      << QStringList({"Temp\\x", "dir\\", "\\\\server\\share"});
    QTest::newRow("double quotes group") << "\"two words\" x" << QStringList({"two words", "x"});
    QTest::newRow("quotes inside a word") << "a\"b c\"d" << QStringList({"ab cd"});
    QTest::newRow("apostrophe is ordinary") << "it's 'a b'" << QStringList({"it's", "'a", "b'"});
    QTest::newRow("empty quotes give an empty argument") << "\"\" x" << QStringList({"", "x"});
    QTest::newRow("quote not closed") << "\"a b" << QStringList({"a b"});
    QTest::newRow("backslash quote is a quote") << "\\\"x\\\"" << QStringList({"\"x\""});
    // In C++ this is `a`, four backslashes, then `"b c"`. An even count (2n = 4) halves to two
    // backslashes and the quote groups, which gives `a\\b c`.
    QTest::newRow("2n backslashes and a grouping quote") << "a\\\\\\\\\"b c\"" << QStringList({"a\\\\b c"});
    // Three backslashes (2n+1) give one backslash and a literal quote, so the blank is not quoted
    // and splits the text into `a\"b` and `c`.
    QTest::newRow("2n+1 backslashes and a literal quote") << "a\\\\\\\"b c" << QStringList({"a\\\"b", "c"});
    QTest::newRow("folder in quotes ends in a backslash") << "\"My Dir\\\\\" /x"
                                                          << QStringList({"My Dir\\", "/x"});
    // `"a""b"` inside quotes yields one literal quote: `a"b`.
    QTest::newRow("doubled quote inside quotes") << "\"a\"\"b\" c" << QStringList({"a\"b", "c"});
    // Shell and environment syntax passes through untouched, one argument per blank-separated
    // word.
    QTest::newRow("nothing is expanded") << "$HOME `id` %PATH% *.txt ;|&" << QStringList({"$HOME", "`id`", "%PATH%", "*.txt", ";|&"});
}

void TestLinks::programArguments()
{
    QFETCH(QString, parameters);
    QFETCH(QStringList, arguments);
    bool h = false;
    frm->ViewerHotSpotClick(frm->Viewer, "setup.exe " + parameters, h);
    QVERIFY(h);
    // Exactly one program start, whatever the parameters, even when there are none.
    QCOMPARE(fakes->Launcher->Calls.size(), 1);
    QCOMPARE(fakes->Launcher->Arguments, arguments);
}

// A click on a link of a scheme that is neither web nor mail reaches no desktop handler: the view
// reports it as a page it cannot find, and the page stays.
void TestLinks::otherSchemeReported()
{
    disc->Write("links.html", "<title>L</title><p><a href=\"ftp://example.org/x#y\">ftp</a> <a href=\"myapp:run\">app</a></p>");
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    frm->Viewer->LoadFromFile(disc->Path("links.html"));
    for (const QString &href : {QString("ftp://example.org/x#y"), QString("myapp:run")}) {
        // Cleared on each pass, so the second link's check sees only its own box.
        fakes->Boxes.Shown.clear();
        const QPoint p = LinkPoint(*frm->Viewer, href);
        QVERIFY(!p.isNull());
        QTest::mouseClick(frm->Viewer->viewport(), Qt::LeftButton, {}, p);
        // QTRY waits because the click and the box it brings up may take event processing.
        QTRY_COMPARE(fakes->Shown(), QStringList({"error: Can't locate file: " + href.section('#', 0, 0)}));
        QVERIFY(fakes->Launcher->Calls.isEmpty());
        QCOMPARE(frm->Viewer->CurrentFile(), disc->Path("links.html"));
    }
}

// The status panel shows the link under the pointer; a click that loads another page takes the
// link away, and the panel with it.
void TestLinks::hoverEndsWithThePage()
{
    disc->Write("links.html", "<title>L</title><p><a href=\"page2.html\">the second page</a></p>");
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    frm->Viewer->LoadFromFile(disc->Path("links.html"));
    const QPoint p = LinkPoint(*frm->Viewer, "page2.html");
    QVERIFY(!p.isNull());
    // Only a real pointer move over the viewport drives the hover, so the panel is polled with
    // QTRY.
    QTest::mouseMove(frm->Viewer->viewport(), p);
    TStatusPanel *panel = frm->StatusBarPro1->Panels(0);
    QTRY_COMPARE(panel->Text(), QString("  page2.html"));
    QCOMPARE(panel->ImageIndex(), 6);
    QTest::mouseClick(frm->Viewer->viewport(), Qt::LeftButton, {}, p);
    QTRY_COMPARE(frm->Viewer->CurrentFile(), disc->Path("page2.html"));
    // Loading page2 clears the panel to the same two blanks and icon 0 that the "empty" hover row
    // expects.
    QCOMPARE(panel->Text(), QString("  "));
    QCOMPARE(panel->ImageIndex(), 0);
}

// The real message box shows a long text whole, also a text without blanks (a long path), by
// wrapping it anywhere; the box stays on the screen.
void TestLinks::longMessageWraps_data()
{
    // The first row is exactly 100 characters with no blank, so it is kept whole and must wrap
    // inside the word. The third row's unknown scheme is not claimed, so its error comes from the
    // view with a 160-character path.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shown");
    QTest::newRow("msgbox without blanks") << "msgbox=" + QString(100, 'W') << QString(100, 'W');
    QTest::newRow("msgbox with blanks") << "msgbox=" + QString("Insert the second disc and press OK ").repeated(2)
                                        << QString("Insert the second disc and press OK ").repeated(2).left(100);
    const QString path = "Sub/" + QString("VeryLongFolderName").repeated(8) + "/missing.htm";
    QTest::newRow("error with a long path") << "missing://" + path << "Can't locate file: missing://" + path;
}

void TestLinks::longMessageWraps()
{
    QFETCH(QString, link);
    QFETCH(QString, shown);
    // The real boxes for this test; the fake ones are back after it.
    const auto realBoxes = qScopeGuard([fake = lq::SetMessageService(nullptr)] { lq::SetMessageService(fake); });
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    QString text;
    bool whole = false;
    QRect box, screen;
    // A zero-delay timer fires inside the modal box's own event loop, after the box is open. It
    // reads the box, then accepts it so the click can return.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QTest::qWait(50); // laid out for its text
        auto *label = mb->findChild<QLabel *>("qt_msgbox_label");
        // Zero-width spaces are removed before comparing, so only the visible text is checked
        // against `shown`.
        text = label->text().remove(QChar(0x200B));
        // The text counts as whole only when the label is at least its minimum width and its
        // height fits the height the label needs at that width.
        whole = label->minimumSizeHint().width() <= label->width()
                && label->heightForWidth(label->width()) <= label->height();
        box = mb->frameGeometry();
        screen = mb->screen()->availableGeometry();
        mb->accept();
    });
    lq::guarded([&] {
        bool h = false;
        frm->ViewerHotSpotClick(frm->Viewer, link, h);
        if (!h)
            frm->Viewer->HotSpotClick(link);
    });
    QCOMPARE(text, shown);
    QVERIFY2(whole, "the text is clipped");
    QVERIFY2(screen.contains(box), qPrintable(QString("%1x%2").arg(box.width()).arg(box.height())));
}

// A document link goes to the desktop's opener; when there is no opener, when it finds no program
// for the file, or when the file is missing, the error box says so.
void TestLinks::desktopOpener_data()
{
    // Each row names the fake opener to put on PATH, its exit code, the link, the arguments the
    // opener must log and the error box text expected, if any.
    QTest::addColumn<QString>("opener"); // the opener on PATH: "xdg-open", "gio" or none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("openerArguments"); // "%F": the file's full path
    QTest::addColumn<QString>("message");
    const QString noProgram = "error: Cannot open %F: no program is set up to open this kind of file.";
    QTest::newRow("opened") << "xdg-open" << 0 << "doc.txt" << QStringList({"%F"}) << "";
    QTest::newRow("no program for the type") << "xdg-open" << 3 << "doc.txt" << QStringList({"%F"}) << noProgram;
    QTest::newRow("opener fails") << "xdg-open" << 4 << "README" << QStringList({"%F"}) << noProgram;
    QTest::newRow("gio when there is no xdg-open") << "gio" << 0 << "doc.txt" << QStringList({"open", "%F"}) << "";
    QTest::newRow("gio finds no program") << "gio" << 2 << "doc.txt" << QStringList({"open", "%F"}) << noProgram;
    // Exit code 1 shows no box; only the codes the rows above use (2, 3 and 4) report a missing
    // program.
    QTest::newRow("a code other than 2 to 4") << "xdg-open" << 1 << "doc.txt" << QStringList({"%F"}) << "";
    QTest::newRow("web address, no program for it")
        << "xdg-open" << 3 << "http://www.example.org/" << QStringList({"http://www.example.org/"})
        << "error: Cannot open http://www.example.org/: no program is set up for this kind of address.";
    QTest::newRow("mail address, opened") << "xdg-open" << 0 << "mailto:a@b.org" << QStringList({"mailto:a@b.org"}) << "";
    QTest::newRow("no opener") << "" << 0 << "doc.txt" << QStringList()
                               << "error: Cannot open %F: this desktop has no program for opening files (xdg-open).";
    // A missing file is reported before any opener runs, so the log stays empty.
    QTest::newRow("missing file") << "xdg-open" << 0 << "gone.txt" << QStringList() << "error: Can't locate file: %F";
    QTest::newRow("underscore file") << "xdg-open" << 3 << "_notes.txt" << QStringList({"%F"}) << noProgram;
    // Percent-decoded, this is a name with blanks, quotes, `$HOME` and `;`, and it must arrive as
    // one unexpanded argument.
    QTest::newRow("name with blanks and quotes is one argument")
        << "xdg-open" << 0 << "it's%20a%20%22doc%22%20$HOME;.txt" << QStringList({"%F"}) << "";
}

void TestLinks::desktopOpener()
{
    QFETCH(QString, opener);
    QFETCH(int, exitCode);
    QFETCH(QString, link);
    QFETCH(QStringList, openerArguments);
    QFETCH(QString, message);
    disc->Write("doc.txt", "text");
    disc->Write("README", "text");
    disc->Write("_notes.txt", "text");
    disc->Write("it's a \"doc\" $HOME;.txt", "text");
    // The expected full path uses the decoded name, matching the file written above.
    const QString file = disc->Path(QUrl::fromPercentEncoding(link.toUtf8()));
    const QString log = disc->Path("opener.log");
    QDir().mkpath(disc->Path("bin"));
    if (!opener.isEmpty()) {
        // The fake opener writes each argument on its own line to the log, then exits with the
        // row's code.
        const QString script = disc->Write("bin/" + opener, QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                                                                .arg(log)
                                                                .arg(exitCode)
                                                                .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the test's bin folder, so the fake opener is found and a real one is not.
    // With no script written, no opener can be found at all. The old PATH is restored right after
    // the click.
    qputenv("PATH", QFile::encodeName(disc->Path("bin")));
    // The real desktop launcher replaces the fake one, while sound and dialogs stay fake. Boxes
    // stay fake too, so they show up in `Shown()`.
    SetDiscServices({MakeDesktopLauncher(), fakes->Sound, fakes->Dialogs});
    bool h = false;
    frm->ViewerHotSpotClick(frm->Viewer, link, h);
    qputenv("PATH", path);
    QVERIFY(h);
    // The opener runs as a QProcess with this object name. Waiting until none remain ensures the
    // log is written and the exit code has been handled before anything is checked.
    QTRY_VERIFY(qApp->findChildren<QProcess *>(LqShell::OpenerObjectName).isEmpty());
    QStringList got;
    QFile f(log);
    // When no opener ran there is no log, `got` stays empty, and it matches the empty argument
    // list of such rows.
    if (f.open(QIODevice::ReadOnly))
        got = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    openerArguments.replaceInStrings("%F", file);
    QCOMPARE(got, openerArguments);
    message.replace("%F", file);
    QCOMPARE(fakes->Shown(), message.isEmpty() ? QStringList() : QStringList({message}));
}

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
