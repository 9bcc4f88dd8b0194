// Documents and the recent-document list: open, save, save as, insert, close, the five recent
// entries and their File-menu items, unreadable and unwritable files, and documents cut at a
// zero byte.

#include "ReaderWindowFixture.h"
#include "reader/ReaderServices.h"

#include "FakeTTSEngine.h"
#include "editor/PlusMemoU.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "FakeMessageService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Answers the open and save dialogs with the names given, one per dialog; "" cancels.
struct TDialogs {
    QStringList Open, Save;
    QStringList SaveStarts;        // where each save dialog started
    TReaderServicesScope Services; // the dialogs go back to the real ones after
    TDialogs()
    {
        ReaderServices().OpenDialog = [this](QWidget *, const QString &, const QString &) {
            return Open.isEmpty() ? QString() : Open.takeFirst();
        };
        ReaderServices().SaveDialog = [this](QWidget *, const QString &start, const QString &) {
            SaveStarts << start;
            return Save.isEmpty() ? QString() : Save.takeFirst();
        };
    }
};

// Writes fail once a file would grow past this many bytes (the old file is smaller).
struct TFileSizeLimit {
    rlimit Old{};
    explicit TFileSizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &Old);
        rlimit l = Old;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~TFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &Old); }
};

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

    QString path(const QString &name) const { return FDir.filePath(name); }
    // A document file holding its own name as text.
    QString doc(const QString &name)
    {
        writeFile(path(name), name.toUtf8() + " text.");
        return path(name);
    }
    static QString caption(const QString &file)
    {
        return file.isEmpty() ? Application().Title() : Application().Title() + QStringLiteral(": ") + file;
    }
    // Captions of the File menu's recent items, in menu order.
    static QStringList historyCaptions(TfrmMain *w)
    {
        w->File1Click(Inside(w).mnuFile());
        QStringList out;
        const int start = Inside(w).mnuFile()->IndexOf(Inside(w).mnuFileHistoryStart());
        const int stop = Inside(w).mnuFile()->IndexOf(Inside(w).mnuFileHistoryStop());
        for (int i = start + 1; i < stop; ++i)
            out << Inside(w).mnuFile()->Items(i)->Caption();
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(FDir.isValid()); }

    // Each row opens the named files in turn (names, empty = untitled entry).
    void openKeepsFiveRecentDocuments_data()
    {
        QTest::addColumn<QStringList>("history"); // at start
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first open") << QStringList{"", "", "", "", ""} << QStringList{"a"}
                                    << QStringList{"a", "", "", "", ""};
        QTest::newRow("sixth file drops the oldest")
            << QStringList{"a", "b", "c", "d", "e"} << QStringList{"f"} << QStringList{"f", "a", "b", "c", "d"};
        QTest::newRow("known file moves to the front")
            << QStringList{"a", "b", "c", "", ""} << QStringList{"c"} << QStringList{"c", "a", "b", "", ""};
        QTest::newRow("names that differ in case are two documents")
            << QStringList{"Case", "b", "", "", ""} << QStringList{"case"}
            << QStringList{"case", "Case", "b", "", ""};
        QTest::newRow("several opens") << QStringList{"a", "b", "c", "d", "e"} << QStringList{"d", "x", "b"}
                                       << QStringList{"b", "x", "d", "a", "c"};
    }
    void openKeepsFiveRecentDocuments()
    {
        QFETCH(QStringList, history);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, expected);
        auto full = [&](QStringList names) {
            for (QString &n : names)
                if (!n.isEmpty())
                    n = doc(n);
            return names;
        };
        TReaderWindowFixture f;
        TDialogs dialogs;
        *Inside(f.Form).FHistory() = full(history);
        Inside(f.Form).FHistoryChanged() = false;
        dialogs.Open = full(opened);
        for (int i = 0; i < opened.size(); ++i)
            f.Form->Open1Click(Inside(f.Form).Open1());
        QCOMPARE(*Inside(f.Form).FHistory(), full(expected));
        QVERIFY(Inside(f.Form).FHistoryChanged());
        QCOMPARE(Inside(f.Form).FCurrentFile(), path(opened.last()));
        QCOMPARE(f.Form->windowTitle(), caption(path(opened.last())));
        QCOMPARE(f.Text(), opened.last() + " text.");
        QVERIFY(!Inside(f.Form).PlusMemo1()->GetModified());
    }

    // The recent list keeps names that find the same file at the next start: relative names
    // (as typed on the command line) are made absolute; a name the settings file cannot give
    // back as it is (a line break, blanks at either end) opens but stays out of the list.
    void recentListHoldsNamesThatFindTheFileAgain_data()
    {
        QTest::addColumn<QString>("name"); // as given, relative to the test folder
        QTest::addColumn<bool>("listed");
        QTest::newRow("relative name") << "relative.txt" << true;
        QTest::newRow("relative with dots") << "sub/../dotted.txt" << true;
        QTest::newRow("line break") << "two\nlines.txt" << false;
        QTest::newRow("carriage return") << "cr\rname.txt" << false;
        QTest::newRow("trailing blank") << "trailing.txt " << false;
        QTest::newRow("leading blank, inside once absolute") << " leading.txt" << true;
        QTest::newRow("blank inside") << "blank inside.txt" << true;
    }
    void recentListHoldsNamesThatFindTheFileAgain()
    {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QDir(FDir.path()).mkpath("sub");
        writeFile(path(QDir::cleanPath(name)), "Found it.");
        const QString absolute = QDir::cleanPath(FDir.path() + '/' + name);
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(FDir.path());
        TReaderWindowFixture f;
        *Inside(f.Form).FHistory() = QStringList{path("older.txt"), "", "", "", ""};
        Inside(f.Form).FHistoryChanged() = false;
        f.Form->OneInstance1InstanceStarted(f.Form, {name});
        QDir::setCurrent(oldCurrent);
        QCOMPARE(f.Text(), QStringLiteral("Found it."));
        QCOMPARE(Inside(f.Form).FCurrentFile(), absolute);
        if (listed) {
            QCOMPARE(*Inside(f.Form).FHistory(), (QStringList{absolute, path("older.txt"), "", "", ""}));
            QVERIFY(Inside(f.Form).FHistoryChanged());
        } else {
            QCOMPARE(*Inside(f.Form).FHistory(), (QStringList{path("older.txt"), "", "", "", ""}));
            QVERIFY(!Inside(f.Form).FHistoryChanged());
        }
    }

    // The current document's file is read again; caption and list order stay.
    void reopeningTheCurrentDocumentReloadsIt()
    {
        TReaderWindowFixture f;
        TDialogs dialogs;
        const QString a = doc("reopen-a"), b = doc("reopen-b");
        dialogs.Open = QStringList{b, a, a};
        f.Form->Open1Click(nullptr);
        f.Form->Open1Click(nullptr);
        writeFile(a, "Changed on disk.");
        Inside(f.Form).PlusMemo1()->SetText(QStringLiteral("unsaved"));
        Inside(f.Form).PlusMemo1()->SetModified(false);
        f.Form->Open1Click(nullptr);
        QCOMPARE(f.Text(), QStringLiteral("Changed on disk."));
        QCOMPARE(Inside(f.Form).FHistory()->mid(0, 2), (QStringList{a, b}));
        QCOMPARE(f.Form->windowTitle(), caption(a));
    }

    // The menu lists the entries in order, without empty ones and without the current document,
    // numbering only the items shown; a click opens that entry.
    void recentItemsInTheFileMenu()
    {
        TReaderWindowFixture f;
        const QString a = doc("menu-a"), b = doc("menu-b"), c = doc("menu & c");
        *Inside(f.Form).FHistory() = QStringList{a, "", b, c, ""};
        f.Form->SetDocument(b, true);
        QCOMPARE(*Inside(f.Form).FHistory(), (QStringList{b, a, "", c, ""}));
        QCOMPARE(historyCaptions(f.Form), (QStringList{"&1 " + a, "&2 " + QString(c).replace("&", "&&")}));
        // Built afresh each time the menu opens.
        QCOMPARE(historyCaptions(f.Form).size(), 2);

        const int start = Inside(f.Form).mnuFile()->IndexOf(Inside(f.Form).mnuFileHistoryStart());
        Inside(f.Form).mnuFile()->Items(start + 2)->Click();
        QCOMPARE(Inside(f.Form).FCurrentFile(), c);
        QCOMPARE(f.Text(), QStringLiteral("menu & c text."));
        QCOMPARE(historyCaptions(f.Form), (QStringList{"&1 " + b, "&2 " + a}));
    }

    // A file that cannot be read changes nothing and is reported, whichever command reads it.
    // Only a regular file is read: a FIFO (which would block the reader for good) or a device is
    // refused like a missing file.
    void unreadableFileChangesNothing_data()
    {
        QTest::addColumn<QString>("command"); // "open", "insert" or "recent"
        QTest::addColumn<QString>("kind");    // "missing", "folder", "fifo" or "device"
        for (const char *command : {"open", "insert", "recent"})
            for (const char *kind : {"missing", "folder", "fifo", "device"})
                QTest::addRow("%s %s", command, kind) << QString::fromLatin1(command) << QString::fromLatin1(kind);
    }
    void unreadableFileChangesNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QString bad;
        if (kind == "missing") {
            bad = path("no-such-file.txt");
        } else if (kind == "folder") {
            bad = FDir.path();
        } else if (kind == "fifo") {
            bad = path("a-fifo.txt");
            if (!QFile::exists(bad))
                QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
        } else {
            bad = QStringLiteral("/dev/zero");
        }
        TReaderWindowFixture f;
        TDialogs dialogs;
        const QString a = doc("kept");
        f.Form->SetDocument(a, true);
        if (command == "recent")
            (*Inside(f.Form).FHistory())[1] = bad;
        const QStringList history = *Inside(f.Form).FHistory();
        dialogs.Open = QStringList{bad};
        if (command == "open") {
            Inside(f.Form).Open1()->Click();
        } else if (command == "insert") {
            Inside(f.Form).InsertFile1()->Click();
        } else {
            f.Form->File1Click(Inside(f.Form).mnuFile());
            Inside(f.Form).mnuFile()->Items(Inside(f.Form).mnuFile()->IndexOf(Inside(f.Form).mnuFileHistoryStart()) + 1)->Click();
        }
        QCOMPARE(f.Boxes->Shown.size(), 1);
        QCOMPARE(f.Boxes->Shown[0].Type, mtError);
        QVERIFY(f.Boxes->Shown[0].Text.contains(QFileInfo(bad).fileName()));
        QCOMPARE(f.Text(), QStringLiteral("kept text."));
        QCOMPARE(Inside(f.Form).FCurrentFile(), a);
        QCOMPARE(f.Form->windowTitle(), caption(a));
        QCOMPARE(*Inside(f.Form).FHistory(), history);
    }

    void saveAsNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension gets .lqps") << "notes"
                                                 << "notes.lqps";
        QTest::newRow(".txt kept") << "notes.txt"
                                   << "notes.txt";
        QTest::newRow("other extension kept") << "notes.md"
                                              << "notes.md";
        QTest::newRow("dot in the folder only") << "dotted.dir/plain"
                                                << "dotted.dir/plain.lqps";
    }
    void saveAsNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QDir(FDir.path()).mkpath("dotted.dir");
        TReaderWindowFixture f;
        TDialogs dialogs;
        // The question is about the name written, also when the extension was added to it.
        writeFile(path(written), "old");
        f.SetText(QStringLiteral("First line.\nSecond line, caf\u00e9 \u2603."));
        dialogs.Save = QStringList{path(typed)};
        f.Boxes->Answers << mrYes;
        f.Form->Save1Click(Inside(f.Form).Save1()); // untitled: Save is Save As
        QCOMPARE(f.Boxes->Shown.size(), 1);
        QCOMPARE(f.Boxes->Shown[0].Type, mtConfirmation);
        QVERIFY(f.Boxes->Shown[0].Text.contains(path(written)));
        QCOMPARE(dialogs.SaveStarts, QStringList{Inside(f.Form).FDocDir()});
        QCOMPARE(readFile(path(written)), QStringLiteral("First line.\r\nSecond line, caf\u00e9 \u2603.").toUtf8());
        QCOMPARE(Inside(f.Form).FCurrentFile(), path(written));
        QCOMPARE(f.Form->windowTitle(), caption(path(written)));
        QCOMPARE(Inside(f.Form).FHistory()->first(), path(written));
        QVERIFY(!Inside(f.Form).PlusMemo1()->GetModified());

        // Save As again starts on the current name; a cancelled dialog changes nothing.
        f.Form->SaveAs1Click(nullptr);
        QCOMPARE(dialogs.SaveStarts.last(), path(written));
        QCOMPARE(Inside(f.Form).FCurrentFile(), path(written));
    }

    // Save As onto an existing file asks first; No goes back to the dialog.
    void saveAsAsksBeforeReplacing_data()
    {
        QTest::addColumn<QStringList>("chosen"); // names the dialog gives, in turn
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("written"); // "" = nothing written
        QTest::newRow("yes replaces it") << QStringList{"exists.txt"} << QList<int>{mrYes} << "exists.txt";
        QTest::newRow("no, then another name")
            << QStringList{"exists.txt", "fresh.txt"} << QList<int>{mrNo} << "fresh.txt";
        QTest::newRow("no, then cancel") << QStringList{"exists.txt"} << QList<int>{mrNo} << "";
        QTest::newRow("new name: no question") << QStringList{"brand-new.txt"} << QList<int>{} << "brand-new.txt";
    }
    void saveAsAsksBeforeReplacing()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QList<int>, answers);
        QFETCH(QString, written);
        const QString dir = path(QStringLiteral("replace-%1").arg(QTest::currentDataTag()).replace(' ', '-').remove(','));
        QVERIFY(QDir().mkpath(dir));
        writeFile(dir + "/exists.txt", "old");
        TReaderWindowFixture f;
        TDialogs dialogs;
        f.SetText(QStringLiteral("New words."));
        for (const QString &c : chosen)
            dialogs.Save << dir + '/' + c;
        f.Boxes->Answers = answers;
        f.Form->SaveAs1Click(Inside(f.Form).SaveAs1());
        QCOMPARE(f.Boxes->Shown.size(), answers.size());
        for (const TMessageBoxRequest &box : std::as_const(f.Boxes->Shown))
            QVERIFY(box.Text.contains(dir + "/exists.txt"));
        QCOMPARE(readFile(dir + "/exists.txt"), written == "exists.txt" ? QByteArray("New words.") : QByteArray("old"));
        if (written.isEmpty()) {
            QCOMPARE(Inside(f.Form).FCurrentFile(), QString());
            QVERIFY(Inside(f.Form).PlusMemo1()->GetModified());
        } else {
            QCOMPARE(Inside(f.Form).FCurrentFile(), dir + '/' + written);
            QCOMPARE(readFile(dir + '/' + written), QByteArray("New words."));
        }
    }

    // The save question's own save dialog shows the dialog's filter until Save As has given it
    // the document filter, which it keeps from then on.
    void saveQuestionDialogFilter()
    {
        TReaderWindowFixture f;
        QStringList filters;
        std::optional<TReaderServicesScope> services(std::in_place);
        ReaderServices().SaveDialog = [&](QWidget *, const QString &, const QString &filter) {
            filters << filter;
            return QString(); // cancelled
        };
        Inside(f.Form).FPromptSave() = true;
        f.SetText(QStringLiteral("Unsaved."));
        Inside(f.Form).PlusMemo1()->SetModified(true);
        f.Boxes->Answers << mrYes;
        f.Form->New1Click(nullptr);
        f.Form->SaveAs1Click(nullptr);
        f.Boxes->Answers << mrYes;
        f.Form->New1Click(nullptr);
        services.reset();
        QCOMPARE(filters.size(), 3);
        QVERIFY2(filters[0].contains("*.txt") && !filters[0].contains("*.lqps"), qPrintable(filters[0]));
        QVERIFY2(filters[1].contains("*.lqnp") && filters[1].contains("*.lqps"), qPrintable(filters[1]));
        QCOMPARE(filters[2], filters[1]);
        QCOMPARE(f.Text(), QStringLiteral("Unsaved."));
    }

    // Save writes without a question; after Close it writes the new text over the same file.
    void saveAfterClose()
    {
        TReaderWindowFixture f;
        const QString a = doc("closed");
        f.Form->SetDocument(a, true);
        f.Form->Close1Click(nullptr);
        QCOMPARE(f.Text(), QString());
        QCOMPARE(f.Form->windowTitle(), caption(a));
        f.SetText(QStringLiteral("New words."));
        Inside(f.Form).Save1()->Click();
        QCOMPARE(f.Boxes->Shown.size(), 0);
        QCOMPARE(readFile(a), QByteArray("New words."));
        QVERIFY(!Inside(f.Form).PlusMemo1()->GetModified());
    }

    // A save that fails leaves the old file whole and says so; Save keeps the text modified,
    // Save As leaves the text untitled.
    void failedSaveKeepsTheOldFile()
    {
        TReaderWindowFixture f;
        TDialogs dialogs;
        const QString a = path("whole.txt");
        writeFile(a, "The old text.");
        f.Form->SetDocument(a, true);
        f.SetText(QString(20000, QLatin1Char('x')));
        Inside(f.Form).PlusMemo1()->SetModified(true);
        {
            TFileSizeLimit limit(4096);
            Inside(f.Form).Save1()->Click();
        }
        QCOMPARE(f.Boxes->Shown.size(), 1);
        QCOMPARE(f.Boxes->Shown[0].Type, mtError);
        QCOMPARE(readFile(a), QByteArray("The old text."));
        QVERIFY(Inside(f.Form).PlusMemo1()->GetModified());
        QCOMPARE(QDir(FDir.path()).entryList({"whole.txt*"}, QDir::Files | QDir::Hidden), QStringList{"whole.txt"});

        dialogs.Save = QStringList{path("missing-folder/copy.txt")};
        Inside(f.Form).SaveAs1()->Click();
        QCOMPARE(f.Boxes->Shown.size(), 2);
        QCOMPARE(Inside(f.Form).FCurrentFile(), QString());
        QCOMPARE(f.Form->windowTitle(), caption(QString()));
    }

    // A file with a zero byte is read up to it; saving over it asks first.
    void documentCutAtZeroByte()
    {
        TReaderWindowFixture f;
        TDialogs dialogs;
        const QString a = path("nul.lqps");
        const QByteArray bytes("Before the zero.\0After the zero.", 32);
        writeFile(a, bytes);
        f.Form->SetDocument(a, true);
        QCOMPARE(f.Text(), QStringLiteral("Before the zero."));

        f.Boxes->Answers << mrNo;
        Inside(f.Form).Save1()->Click();
        QCOMPARE(f.Boxes->Shown.size(), 1);
        QCOMPARE(readFile(a), bytes);

        f.Boxes->Answers << mrYes;
        Inside(f.Form).Save1()->Click();
        QCOMPARE(f.Boxes->Shown.size(), 2);
        QCOMPARE(readFile(a), QByteArray("Before the zero."));
        // Once written whole, the next save asks nothing.
        Inside(f.Form).Save1()->Click();
        QCOMPARE(f.Boxes->Shown.size(), 2);

        // Insert File stops at the zero byte too.
        writeFile(a, bytes);
        f.SetText(QString());
        dialogs.Open = QStringList{a};
        f.Form->InsertFile1Click(nullptr);
        QCOMPARE(f.Text(), QStringLiteral("Before the zero.\r\n"));
    }

    void insertFile_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("modified");
        QTest::newRow("empty editor stays unmodified") << QString() << false << 0 << QByteArray("One\nTwo")
                                                       << QStringLiteral("One\r\nTwo\r\n") << false;
        QTest::newRow("one line at the caret") << QStringLiteral("Hello world") << true << 6
                                               << QByteArray("there") << QStringLiteral("Hello there\r\nworld") << true;
        QTest::newRow("line ends of every kind") << QStringLiteral("Hi") << true << 2 << QByteArray("a\rb\r\nc\n")
                                                 << QStringLiteral("Hia\r\nb\r\nc\r\n") << true;
        QTest::newRow("without focus: a new last line") << QStringLiteral("Hello world") << false << 0
                                                        << QByteArray("End") << QStringLiteral("Hello world\r\nEnd\r\n")
                                                        << true;
    }
    void insertFile()
    {
        QFETCH(QString, before);
        QFETCH(bool, focus);
        QFETCH(int, caret);
        QFETCH(QByteArray, file);
        QFETCH(QString, after);
        QFETCH(bool, modified);
        TReaderWindowFixture f;
        TDialogs dialogs;
        writeFile(path("insert.txt"), file);
        f.SetText(before);
        Inside(f.Form).PlusMemo1()->SetModified(false);
        f.Form->activateWindow();
        if (focus) {
            Inside(f.Form).PlusMemo1()->setFocus();
            QTRY_VERIFY(Inside(f.Form).PlusMemo1()->hasFocus());
        } else {
            Inside(f.Form).btnClose()->setFocus();
            QTRY_VERIFY(!Inside(f.Form).PlusMemo1()->hasFocus());
        }
        Inside(f.Form).PlusMemo1()->SetSelStart(caret);
        dialogs.Open = QStringList{path("insert.txt")};
        Inside(f.Form).InsertFile1()->Click();
        QCOMPARE(f.Text(), after);
        QCOMPARE(Inside(f.Form).PlusMemo1()->GetModified(), modified);
        QCOMPARE(Inside(f.Form).FCurrentFile(), QString());
        // One edit: a single undo takes it back.
        Inside(f.Form).PlusMemo1()->undo();
        QCOMPARE(f.Text(), before);
    }

    // New, Open, Close and a recent item ask to save a modified text when asked to; Cancel
    // changes nothing, and going on stops a reading first.
    void saveQueryBeforeReplacingText_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("New") << "New1";
        QTest::newRow("Open") << "Open1";
        QTest::newRow("Close") << "Close1";
        QTest::newRow("recent item") << "history";
    }
    void saveQueryBeforeReplacingText()
    {
        QFETCH(QString, command);
        TReaderWindowFixture f;
        TDialogs dialogs;
        const QString other = doc("query-other");
        *Inside(f.Form).FHistory() = QStringList{other, "", "", "", ""};
        auto run = [&] {
            dialogs.Open = QStringList{other};
            if (command == "history") {
                historyCaptions(f.Form);
                Inside(f.Form).mnuFile()->Items(Inside(f.Form).mnuFile()->IndexOf(Inside(f.Form).mnuFileHistoryStart()) + 1)->Click();
            } else {
                Inside(f.Form).mnuFile()->FindItem(command)->Click();
            }
        };
        Inside(f.Form).FPromptSave() = true;
        f.SetText(QStringLiteral("My own words. And more of them."));
        Inside(f.Form).PlusMemo1()->SetModified(true);
        f.Form->Playfrombeginning1Click(nullptr);
        QVERIFY(Inside(f.Form).FSpeaking());

        f.Boxes->Answers << mrCancel;
        run();
        QCOMPARE(f.Boxes->Shown.size(), 1);
        QCOMPARE(f.Boxes->Shown[0].Text, QStringLiteral("Save changes before closing?"));
        QCOMPARE(f.Text(), QStringLiteral("My own words. And more of them."));
        QVERIFY(Inside(f.Form).FSpeaking());

        f.Boxes->Answers << mrNo;
        run();
        QVERIFY(!Inside(f.Form).FSpeaking());
        QVERIFY(f.Text() != QStringLiteral("My own words. And more of them."));
        QVERIFY(!Inside(f.Form).PlusMemo1()->GetModified());
    }

    void newMakesAnUntitledText()
    {
        TReaderWindowFixture f;
        Inside(f.Form).FPromptSave() = false;
        const QString a = doc("new-from");
        f.Form->SetDocument(a, true);
        Inside(f.Form).New1()->Click();
        QCOMPARE(f.Text(), QString());
        QCOMPARE(Inside(f.Form).FCurrentFile(), QString());
        QCOMPARE(f.Form->windowTitle(), caption(QString()));
        QCOMPARE(Inside(f.Form).FHistory()->first(), a);
    }

    // Texts of the 8-bit code page are read as such; saving keeps every character.
    void encodings()
    {
        TReaderWindowFixture f;
        const QString a = path("cp1252.txt");
        writeFile(a, "Caf\xe9 \x80 na\xefve");
        f.Form->SetDocument(a, true);
        QCOMPARE(f.Text(), QStringLiteral("Caf\u00e9 \u20ac na\u00efve"));
        f.SetText(QStringLiteral("\u00c7a va \u2192 \u6771\u4eac"));
        f.Form->Save1Click(nullptr);
        f.Form->SetDocument(QString(), false);
        f.Form->SetDocument(a, true);
        QCOMPARE(f.Text(), QStringLiteral("\u00c7a va \u2192 \u6771\u4eac"));
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
