// Document links in the text (a click on "[name]") over a fixture folder, and text dropped on
// the editor from another program.

#include "ReaderWindowFixture.h"
#include "reader/ReaderServices.h"

#include "FakeDesktopService.h"
#include "FakeTTSEngine.h"
#include "editor/PlusMemoU.h"
#include "FakeMessageService.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace {

void Write(const QString &name, const QByteArray &bytes, QFileDevice::Permissions extra = {})
{
    // The parent folder is created first, so nested names such as sub/inner.txt can be written
    // straight into the fixture tree. A failed open ends only this helper: the test is marked
    // failed, but the caller keeps running.
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // Extra permissions are added to the ones the file already has, and only when some are given.
    // Here only the tool fixture gets any, ExeOwner, so only its mode marks it as executable.
    if (extra)
        f.setPermissions(f.permissions() | extra);
}

// Clicks the link token that holds `token` as a user does (press and release on it).
void ClickText(TReaderWindowFixture &f, const QString &token)
{
    // The whole model is formatted first so that link runs exist before positions are mapped. Only
    // the first occurrence of the token in the text is used, so each token must be unique in the
    // fixture text.
    TPlusMemoU *memo = Inside(f.Form).PlusMemo1();
    memo->Model()->FormatAll();
    const int at = f.Text().indexOf(token);
    QVERIFY2(at >= 0, qPrintable(token));
    QTextCursor c(memo->document());
    c.setPosition(memo->Model()->ToDocPos(at + 1));
    memo->ensureCursorVisible();
    memo->setTextCursor(c);
    // This scrolls once more after the caret has moved, so cursorRect gives a point inside the
    // visible viewport, where a mouse event can reach.
    memo->ensureCursorVisible();
    // The click is 2 pixels right of the caret centre, so it falls on the character after the
    // caret and not on the boundary before the token.
    const QPoint p = memo->cursorRect(c).center() + QPoint(2, 0);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, p);
}

// A drag from another program: enter, move and drop at a point of the editor.
bool Drop(TPlusMemoU *memo, const QString &text, Qt::DropActions actions, const QPoint &at,
          const QList<QUrl> &urls = {}, bool withText = true)
{
    // The drag data lives on this stack frame and is shared by all three events. With withText
    // false and urls set, the drag carries addresses but no text of its own, as a file manager's
    // drag does.
    QMimeData mime;
    if (!urls.isEmpty())
        mime.setUrls(urls); // also offers the addresses as text
    if (withText)
        mime.setText(text);
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(memo->viewport(), &enter);
    // A refused enter ends the drag as a real one would: no move or drop is sent, and false is the
    // result.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(memo->viewport(), &move);
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(memo->viewport(), &drop);
    // The return value is whether the editor accepted the drop itself, not whether it accepted the
    // enter.
    return drop.isAccepted();
}

} // namespace

// All test functions share one temporary tree of fixture documents, built once in initTestCase and
// removed with the object.
class TestLinks : public QObject {
    Q_OBJECT
    TReaderServicesScope FServices; // the services this test program changes, put back at its end
    // Deleted together with everything written under it when the test object is destroyed.
    QTemporaryDir FDir;
    // This ends in "/", so file names are appended to it directly.
    QString FDocs;

private slots:
    // Every file a clickLink row names is written here once. outside.txt goes one level above
    // docs/ so that "../" can be followed.
    void initTestCase()
    {
        FDocs = FDir.path() + "/docs/";
        Write(FDocs + "main.txt", "Main document.");
        Write(FDocs + "chapter2.txt", "Chapter two begins here.");
        // The extension is in capitals, to show that document types are matched whatever their
        // case.
        Write(FDocs + "Notes.LQPS", "Some notes.");
        Write(FDocs + "other.lqnp", "Another kind of document.");
        Write(FDocs + "sub/inner.txt", "Inside the sub folder.");
        Write(FDir.path() + "/outside.txt", "One folder up.");
        Write(FDocs + QString::fromUtf8("Ünïcödé ñame.txt"), "Non-ASCII name opened.");
        Write(FDocs + QString::fromUtf8("café menu.pdf"), "%PDF-1.4\n");
        Write(FDocs + "readme", "A file without an extension.");
        // The name looks like a scheme ("a:"), but the row expects it to open as a local text
        // file.
        Write(FDocs + "a:b.txt", "A colon in the name.");
        Write(FDocs + "picture.png", QByteArray::fromHex("89504e470d0a1a0a"));
        Write(FDocs + "run.sh", "#!/bin/sh\necho hello\n");
        Write(FDocs + "script.txt.py", "print('hello')\n");
        // This file has no extension, so only the owner-execute bit marks it.
        Write(FDocs + "tool", "binary", QFileDevice::ExeOwner);
        Write(FDocs + "starter.desktop", "[Desktop Entry]\nType=Application\nExec=true\n");
        Write(FDocs + "program.elf", QByteArray("\x7f"
                                                "ELF\x02\x01\x01",
                                                7)
                                         + QByteArray(64, '\0'));
        // Any save-name request that goes through ReaderServices gets an empty name back, so no
        // dialog waits for input. FServices puts the original back at the end.
        ReaderServices().SaveDialog = [](QWidget *, const QString &, const QString &) { return QString(); };
    }

    // A click on a link in a named document: what opens in the reader (its text), what the
    // desktop gets, or the message shown.
    void clickLink_data()
    {
        // Each row expects at most one outcome: loaded text, a target handed to the desktop, or
        // the start of a message. The other two columns are empty.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("loaded");  // text now in the editor ("" : unchanged)
        QTest::addColumn<QString>("desktop"); // file handed to the desktop, relative to docs/
        QTest::addColumn<QString>("message"); // start of the message shown
        QTest::newRow(".txt beside the document") << "[chapter2.txt]"
                                                  << "Chapter two begins here."
                                                  << ""
                                                  << "";
        QTest::newRow(".LQPS, extension in capitals") << "[Notes.LQPS]"
                                                      << "Some notes."
                                                      << ""
                                                      << "";
        QTest::newRow("relative folder") << "[sub/inner.txt]"
                                         << "Inside the sub folder."
                                         << ""
                                         << "";
        QTest::newRow("relative folder with backslashes") << "[sub\\inner.txt]"
                                                          << "Inside the sub folder."
                                                          << ""
                                                          << "";
        QTest::newRow("parent folder") << "[../outside.txt]"
                                       << "One folder up."
                                       << ""
                                       << "";
        QTest::newRow("non-ASCII name") << QString::fromUtf8("[Ünïcödé ñame.txt]") << "Non-ASCII name opened."
                                        << ""
                                        << "";
        QTest::newRow("another document type goes to the desktop") << "[other.lqnp]"
                                                                   << ""
                                                                   << "other.lqnp"
                                                                   << "";
        QTest::newRow("no extension goes to the desktop") << "[readme]"
                                                          << ""
                                                          << "readme"
                                                          << "";
        QTest::newRow("a picture") << "[picture.png]"
                                   << ""
                                   << "picture.png"
                                   << "";
        QTest::newRow("non-ASCII name to the desktop") << QString::fromUtf8("[café menu.pdf]") << ""
                                                       << QString::fromUtf8("café menu.pdf") << "";
        QTest::newRow("a colon in a file name") << "[a:b.txt]"
                                                << "A colon in the name."
                                                << ""
                                                << "";
        // Web and mail addresses, whatever they end in, go to the desktop as they are.
        QTest::newRow("web page") << "[http://host.example/page.html]"
                                  << ""
                                  << "http://host.example/page.html"
                                  << "";
        // QUrl lowers the case of the scheme when it parses, so the expected URL is written in
        // lower case while the link is in capitals.
        QTest::newRow("secure web page ending in .txt") << "[HTTPS://host.example/notes.txt]"
                                                        << ""
                                                        << "https://host.example/notes.txt"
                                                        << "";
        QTest::newRow("file server") << "[ftp://files.example/pub/a.lqps]"
                                     << ""
                                     << "ftp://files.example/pub/a.lqps"
                                     << "";
        QTest::newRow("mail") << "[mailto:a@b.org]"
                              << ""
                              << "mailto:a@b.org"
                              << "";
        // A scheme outside the forwarded ones is not handed to the desktop. The link is looked up
        // as a file, none exists, and the missing-file message appears.
        QTest::newRow("another scheme stays a file link") << "[news:comp.txt]"
                                                          << ""
                                                          << ""
                                                          << "The linked file";
        QTest::newRow("missing file") << "[missing.txt]"
                                      << ""
                                      << ""
                                      << "The linked file";
        QTest::newRow("missing file of another type") << "[missing.pdf]"
                                                      << ""
                                                      << ""
                                                      << "The linked file";
        // The folder exists, but the row still expects the missing-file message, because only a
        // file counts.
        QTest::newRow("a folder is no file") << "[sub]"
                                             << ""
                                             << ""
                                             << "The linked file";
        // For refused files, the only check is that the message starts with a double quote.
        QTest::newRow("script refused") << "[run.sh]"
                                        << ""
                                        << ""
                                        << "\"";
        QTest::newRow("script by its type refused") << "[script.txt.py]"
                                                    << ""
                                                    << ""
                                                    << "\"";
        QTest::newRow("execute bit refused") << "[tool]"
                                             << ""
                                             << ""
                                             << "\"";
        QTest::newRow("desktop entry refused") << "[starter.desktop]"
                                               << ""
                                               << ""
                                               << "\"";
        QTest::newRow("program refused") << "[program.elf]"
                                         << ""
                                         << ""
                                         << "\"";
        QTest::newRow("empty link does nothing") << "[]"
                                                 << ""
                                                 << ""
                                                 << "";
    }
    // main.txt is the current document, so links without a folder resolve against docs/. The text
    // is marked unmodified so that following a link shows no save question. Any box in Shown is
    // therefore the link's own message.
    void clickLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, loaded);
        QFETCH(QString, desktop);
        QFETCH(QString, message);
        TReaderWindowFixture f;
        TFakeDesktopService shell;
        TfrmMain *w = f.Form;
        w->SetDocument(FDocs + "main.txt", true);
        const QString text = "See " + link + " for more.";
        f.SetText(text);
        Inside(w).PlusMemo1()->SetModified(false);
        ClickText(f, link);
        // When loaded is empty, both the whole sentence and the current file must be as they were
        // before the click.
        if (loaded.isEmpty()) {
            QCOMPARE(f.Text(), text);
            QCOMPARE(Inside(w).FCurrentFile(), FDocs + "main.txt");
        } else {
            QCOMPARE(f.Text(), loaded);
            // Both sides are made canonical, so "../" and slash differences compare equal. For
            // "[sub\\inner.txt]", mid(1).chopped(1) removes the brackets and the replace gives
            // "sub/inner.txt". Both files exist, so neither canonical path is empty.
            QCOMPARE(QFileInfo(Inside(w).FCurrentFile()).canonicalFilePath(),
                     QFileInfo(FDocs + (link.contains("outside") ? "../outside.txt" : QString(link).mid(1).chopped(1).replace('\\', '/'))).canonicalFilePath());
            QCOMPARE(f.SelStart(), 0);
        }
        // A target with a colon is a full address, compared as written. Any other target is a file
        // under docs/, e.g. "readme" becomes the file URL of FDocs + "readme". The colon-named
        // file row expects no desktop target, so it never reaches this case.
        const QUrl expected = desktop.contains(u':') ? QUrl(desktop) : QUrl::fromLocalFile(FDocs + desktop);
        // The desktop must get exactly this one address, or nothing when no target is expected.
        QCOMPARE(shell.Opened, desktop.isEmpty() ? QList<QUrl>() : QList<QUrl>{expected});
        if (message.isEmpty()) {
            QVERIFY(f.Boxes->Shown.isEmpty());
        } else {
            QCOMPARE(f.Boxes->Shown.size(), 1);
            QVERIFY2(f.Boxes->Shown[0].Text.startsWith(message), qPrintable(f.Boxes->Shown[0].Text));
        }
    }

    // A "[" and a "]" far apart make one long link: the real box names it shortened in the
    // middle and stays within the screen.
    void longLinkMessageFitsTheScreen()
    {
        // The link holds 180 copies of a 38-character phrase, 6840 characters in all. That is far
        // wider than any screen unless the box shortens it.
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        w->SetDocument(FDocs + "main.txt", true);
        const QString words = QString("Many words here, one after the other; ").repeated(180);
        f.SetText("Start [" + words + "] end.");
        Inside(w).PlusMemo1()->SetModified(false);
        // The window is shown so the message box gets a real screen and a real layout to measure.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // SetMessageService returns the service it replaces, here the fake. The guard puts the
        // fake back when the function leaves. Until then a real QMessageBox comes up, and the
        // timer below reads it.
        const auto realBoxes = qScopeGuard([fake = lq::SetMessageService(nullptr)] { lq::SetMessageService(fake); });
        QString text;
        QRect box, screen;
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
            auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QTest::qWait(50); // laid out for its text
            shown = true;
            // Zero-width spaces (U+200B) are removed, so the length check counts only visible
            // characters.
            text = mb->findChild<QLabel *>("qt_msgbox_label")->text().remove(QChar(0x200B));
            box = mb->frameGeometry();
            screen = mb->screen()->availableGeometry();
            mb->accept();
        });
        ClickText(f, "[Many");
        QVERIFY(shown);
        // U+2026 is the ellipsis that marks where the long name was cut.
        QVERIFY2(text.startsWith("The linked file") && text.contains(QChar(0x2026)), qPrintable(text));
        // Under 300 characters, against the 6840 characters of the link itself.
        QVERIFY2(text.size() < 300, qPrintable(text));
        // The whole frame, title bar included, must lie inside the screen's available area.
        QVERIFY2(screen.contains(box), qPrintable(QString("%1x%2 on %3x%4").arg(box.width()).arg(box.height()).arg(screen.width()).arg(screen.height())));
    }

    // An address in the text itself goes to the desktop through the same service as the links.
    void addressInTheTextGoesToTheDesktop()
    {
        TReaderWindowFixture f;
        TFakeDesktopService shell;
        f.SetText("Visit www.loquaverse.example today.");
        Inside(f.Form).PlusMemo1()->SetModified(false);
        ClickText(f, "www.");
        QCOMPARE(shell.Opened, QList<QUrl>{QUrl("http://www.loquaverse.example")});
        QVERIFY(f.Boxes->Shown.isEmpty());
    }

    // What happens to the text a link replaces.
    void linkReplacesText_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer"); // to the save question; mrNone: none expected
        QTest::addColumn<bool>("followed");
        QTest::addColumn<bool>("saved"); // the named document's file holds the edited text
        // With mrNone no box may appear. Any other answer is queued for the fake box, which must
        // be asked exactly once.
        QTest::newRow("named, modified: saved first, no question") << true << true << int(mrNone) << true << true;
        QTest::newRow("named, unmodified: nothing saved") << true << false << int(mrNone) << true << false;
        QTest::newRow("untitled, modified: the question, No") << false << true << int(mrNo) << true << false;
        // With Cancel the link is not followed and nothing is saved, so both the text and the file
        // stay as they were.
        QTest::newRow("untitled, modified: the question, Cancel") << false << true << int(mrCancel) << false << false;
        QTest::newRow("untitled, unmodified: no question") << false << false << int(mrNone) << true << false;
    }
    void linkReplacesText()
    {
        QFETCH(bool, named);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, followed);
        QFETCH(bool, saved);
        // A separate folder keeps the save of mine.txt away from the shared fixtures. The link
        // uses an absolute path, so it resolves the same way whether the document is named or
        // untitled.
        QTemporaryDir dir;
        const QString mine = dir.path() + "/mine.txt";
        Write(mine, "Original file text.");
        Write(dir.path() + "/next.txt", "The next document.");
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        // Prompting is on, so the untitled rows can ask. A named, modified document is still
        // expected to be saved without a question.
        Inside(w).FPromptSave() = true;
        const QString text = "Edited text, see [" + dir.path() + "/next.txt].";
        if (named)
            w->SetDocument(mine, true);
        f.SetText(text);
        Inside(w).PlusMemo1()->SetModified(modified);
        if (answer != mrNone)
            f.Boxes->Answers << answer;
        // The text holds only one "[", the link's opening bracket.
        ClickText(f, "[");
        QCOMPARE(f.Boxes->Shown.size(), answer != mrNone ? 1 : 0);
        QCOMPARE(f.Text(), followed ? QStringLiteral("The next document.") : text);
        QFile file(mine);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // When saved, the file must hold the edited text exactly, read back as UTF-8. Otherwise it
        // keeps its original contents.
        QCOMPARE(QString::fromUtf8(file.readAll()), saved ? text : QStringLiteral("Original file text."));
        Inside(w).FPromptSave() = false; // the settings outlive the window
    }

    // An untitled text: a name without a folder is looked for in the program folder.
    void untitledLinkResolvesInTheProgramFolder()
    {
        // The file goes into the shared program folder and is removed at the end. FExeDir is
        // joined without a separator, so it ends with one.
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        Write(Inside(w).FExeDir() + "fromprogram.txt", "Found in the program folder.");
        // An empty name with false makes the text untitled. The link then has no document folder
        // to resolve against.
        w->SetDocument(QString(), false);
        f.SetText("Untitled, see [fromprogram.txt] here.");
        Inside(w).PlusMemo1()->SetModified(false);
        ClickText(f, "[fromprogram");
        QCOMPARE(f.Text(), QStringLiteral("Found in the program folder."));
        QFile::remove(Inside(w).FExeDir() + "fromprogram.txt");
    }

    // The model's runs mark link tokens with ContextValue 1.
    void linksAreBlueTokens()
    {
        TReaderWindowFixture f;
        f.SetText("A [link.txt] and [another] one.");
        TPlusDocument *m = Inside(f.Form).PlusMemo1()->Model();
        m->FormatAll();
        int start = 0;
        // "A [link.txt] and [another] one." holds "[link.txt]" at positions 2 to 11, 10 characters
        // long. Position 4 falls inside it.
        const TPlusRun *run = m->RunAt(4, &start);
        QVERIFY(run);
        QCOMPARE(start, 2);
        QCOMPARE(run->Length, 10);
        QCOMPARE(run->Record.ContextValue(), 1);
        // Position 14 is the "n" of " and ", between the two links. It may have no run at all, but
        // any run there must not carry the link mark.
        QVERIFY(!m->RunAt(14, &start) || m->RunAt(14, &start)->Record.ContextValue() != 1);
    }

    // Text dropped from another program: at the caret, selected, read as a selection.
    void dropText_data()
    {
        // The rows cover the read-the-drop option, a running reading, the drag's allowed actions,
        // and drags that carry addresses.
        QTest::addColumn<bool>("reading");
        QTest::addColumn<bool>("readDrop");
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QList<QUrl>>("urls"); // addresses the drag also holds
        QTest::addColumn<bool>("withText");    // whether it offers text of its own
        const QList<QUrl> none;
        QTest::newRow("dropped and read") << false << true << int(Qt::CopyAction | Qt::MoveAction) << true << none << true;
        QTest::newRow("dropped while reading: stopped, then read") << true << true << int(Qt::CopyAction) << true << none << true;
        QTest::newRow("dropped, not read when the option is off") << false << false << int(Qt::CopyAction) << true << none << true;
        QTest::newRow("a link drag is taken") << false << true << int(Qt::LinkAction) << true << none << true;
        // Only Move is allowed here, and the editor refuses it. Copy or Link on their own are
        // taken.
        QTest::newRow("a move-only drag is refused") << false << true << int(Qt::MoveAction) << false << none << true;
        // A file manager's drag: its addresses are offered as text too, but it holds no text.
        const QList<QUrl> files{QUrl::fromLocalFile("/tmp/a file.txt"), QUrl::fromLocalFile("/tmp/b.txt")};
        // Whenever a drag carries local file addresses it is refused, whether or not it also has
        // text. A web address with text is taken.
        QTest::newRow("files, as addresses only, are refused") << false << true << int(Qt::CopyAction) << false << files << false;
        QTest::newRow("files with text are refused") << false << true << int(Qt::CopyAction | Qt::LinkAction) << false << files << true;
        QTest::newRow("a web link with its text is taken") << false << true << int(Qt::CopyAction) << true
                                                           << QList<QUrl>{QUrl("https://host.example/")} << true;
    }
    void dropText()
    {
        QFETCH(bool, reading);
        QFETCH(bool, readDrop);
        QFETCH(int, actions);
        QFETCH(bool, taken);
        QFETCH(QList<QUrl>, urls);
        QFETCH(bool, withText);
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        // This option decides whether dropped text is read aloud, as a selection, once it is
        // inserted.
        Inside(w).FReadDropText() = readDrop;
        const QString base = "First line of text. Second sentence here.\nAnother paragraph at the end.";
        f.SetText(base);
        // Caret at 20, just after "First line of text. ". The drop is released over the last
        // paragraph, but the text is still expected at this caret.
        f.Select(20, 0);
        if (reading) {
            f.Click(Inside(w).sbtnVCRPlay());
            QVERIFY(Inside(w).FSpeaking());
            // The caret is set again after reading starts, so the insertion point is 20 in both
            // cases.
            f.Select(20, 0);
        }
        const int spokenBefore = f.Spoken().size();
        // Non-ASCII letters and an emoji: the emoji takes two UTF-16 units, so lengths below use
        // dropped.size() and not a count of characters.
        const QString dropped = QString::fromUtf8("Déposé: Ωμέγα 🙂. ");
        // Released far from the caret: over the last paragraph.
        const QPoint at = Inside(w).PlusMemo1()->cursorRect(QTextCursor(Inside(w).PlusMemo1()->document()->lastBlock())).center();
        QCOMPARE(Drop(Inside(w).PlusMemo1(), dropped, Qt::DropActions(actions), at, urls, withText), taken);
        if (!taken) {
            // Text() gives line ends as CR LF, so base's "\n" is compared as "\r\n".
            QCOMPARE(f.Text(), QString(base).replace("\n", "\r\n"));
            return;
        }
        // The dropped text sits at 20, before "Second", even though it was released over the last
        // paragraph.
        QCOMPARE(f.Text(), QString(base).insert(20, dropped).replace("\n", "\r\n"));
        if (readDrop) {
            QVERIFY(Inside(w).FSpeaking());
            // The reading is of the selection, and the last thing spoken is the dropped text
            // exactly, one new utterance.
            QVERIFY(Inside(w).sbtnVCRPlaySelection()->Down());
            QCOMPARE(f.Spoken().size(), spokenBefore + 1);
            QCOMPARE(f.Spoken().constLast(), dropped);
        } else {
            QVERIFY(!Inside(w).FSpeaking());
            QCOMPARE(f.Spoken().size(), spokenBefore);
            QCOMPARE(f.SelText(), dropped);
            QCOMPARE(f.SelStart(), 20 + int(dropped.size())); // caret at the end of the dropped text
            // The selection runs backwards: it starts at the end of the dropped text, and its
            // negative length reaches back over all of it.
            QCOMPARE(f.SelLength(), -int(dropped.size()));
        }
    }

    // Reading puts the editor in display-only mode, yet a drop is still taken. With read-drop off,
    // the drop stops the reading and inserts the text at caret 0.
    void dropsOnAReadingEditor()
    {
        // While reading the editor only shows the text; drops are still taken.
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        Inside(w).FReadDropText() = false;
        f.SetText("Reading this. And this.");
        f.Click(Inside(w).sbtnVCRPlay());
        QVERIFY(Inside(w).PlusMemo1()->GetDisplayOnly());
        f.Select(0, 0);
        QVERIFY(Drop(Inside(w).PlusMemo1(), "New. ", Qt::CopyAction, QPoint(5, 5)));
        QVERIFY(!Inside(w).FSpeaking());
        QCOMPARE(f.Text(), QStringLiteral("New. Reading this. And this."));
    }
};

// QTEST_MAIN builds a widget application, which the window, message box and drag events need.
QTEST_MAIN(TestLinks)
#include "tst_links.moc"
