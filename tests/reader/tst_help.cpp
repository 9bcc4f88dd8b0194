// The Help menu: its items, what each opens on the desktop (recorded by a fake desktop), the
// samples shipped in Help/ (each loads and is read), the help pages, and the about box with its
// hidden credits.

#include "ReaderWindowFixture.h"
#include "reader/ReaderServices.h"

#include "FakeDesktopService.h"
#include "FakeTTSEngine.h"
#include "reader/NewAbout.h"
#include "editor/PlusMemoU.h"
#include "reader/ProgramFolder.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "FakeMessageService.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

const QString kHelp = QStringLiteral(LQ_APP_DIR "/Help/");

const char *const kSampleFiles[] = {"lqInstructions.txt", "lqChallenge.txt", "lqOration.txt", "lqChildren.txt",
                                    "lqProofRead.txt", "lqQuiz.txt", "lqWarWorlds.txt",
                                    "lqHowSmartIsLoquaverse.txt"};

// The program folder of the tests, with the shipped files of the build's program folder.
void UseShippedHelp(const QString &programDir = QStringLiteral(LQ_APP_DIR "/"))
{
    TReaderWindowFixture::HomeDir(); // the private home is named first
    TProgramFolder folder = ProgramFolder();
    folder.ProgramDir = programDir;
    SetProgramFolder(folder);
}

QString ReadFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs f on the about box once it shows (modally) from inside About1Click.
void WhenAboutShows(const std::function<void(TfrmAbout *)> &f)
{
    QTimer::singleShot(0, [f] {
        auto *about = qobject_cast<TfrmAbout *>(QApplication::activeModalWidget());
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        f(about);
        if (about->isVisible()) // never leave the test stuck in the box's loop
            about->reject();
    });
}

// Letters typed while the modifiers are held (pressed once before), as the keyboard gives them:
// to the focused control, else to the box.
void AltKeys(QWidget *box, const QString &letters, Qt::KeyboardModifiers mods = Qt::AltModifier)
{
    for (const QChar c : letters) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        const int key = Qt::Key_A + (c.toLatin1() - 'a');
        QKeyEvent press(QEvent::KeyPress, key, mods, mods == Qt::NoModifier ? QString(c) : QString());
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
    TReaderServicesScope FServices; // the services this test program changes, put back at its end

private slots:
    void initTestCase()
    {
        UseShippedHelp();
        // A save question answered Yes never waits for a real dialog.
        ReaderServices().SaveDialog = [](QWidget *, const QString &, const QString &) { return QString(); };
    }

    void helpMenuListsItsItems()
    {
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        QStringList names, captions;
        for (int i = 0; i < Inside(w).mnuHelp()->Count(); ++i) {
            names << Inside(w).mnuHelp()->Items(i)->Name();
            captions << Inside(w).mnuHelp()->Items(i)->Caption();
        }
        QCOMPARE(names, (QStringList{"Content1", "N13", "mnuHelpSamples", "N7", "mnuHelpUpgrade", "N14",
                                     "Loquaversecom1", "N15", "About1"}));
        QCOMPARE(captions, (QStringList{"&Contents", "-", "Samples", "-", "&Upgrading to PLUS version", "-",
                                        LqShell::MakerSiteName(), "-", "&About Loquaverse..."}));
        QCOMPARE(Inside(w).Content1()->ShortCut(), QKeyCombination(Qt::Key_F1));
        QVERIFY(!Inside(w).mnuHelpUpgrade()->Visible()); // the PLUS edition has no upgrade
        QStringList samples;
        for (int i = 0; i < Inside(w).mnuHelpSamples()->Count(); ++i) {
            samples << Inside(w).mnuHelpSamples()->Items(i)->Caption();
            QCOMPARE(Inside(w).mnuHelpSamples()->Items(i)->property("Tag").toInt(), i);
        }
        QCOMPARE(samples, (QStringList{"Instructions", "Take the Loquaverse challenge", "Read long documents",
                                       "Children can learn...", "Proofread documents", "Take a Quiz",
                                       "Read books for free", "How smart is Loquaverse"}));
    }

    // Each Help item hands the desktop what it should, and nothing else.
    void helpItemsOpen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("Contents") << "Content1" << QUrl::fromLocalFile(kHelp + "Loquaverse.html");
        QTest::newRow("F1") << "F1" << QUrl::fromLocalFile(kHelp + "Loquaverse.html");
        QTest::newRow("web site") << "Loquaversecom1" << QUrl(LqShell::MakerSiteAddress());
        QTest::newRow("upgrade") << "mnuHelpUpgrade" << QUrl(LqShell::MakerSiteAddress());
    }
    void helpItemsOpen()
    {
        QFETCH(QString, item);
        QFETCH(QUrl, url);
        TReaderWindowFixture f;
        TFakeDesktopService desktop;
        TfrmMain *w = f.Form;
        if (item == "F1") {
            w->activateWindow();
            Inside(w).PlusMemo1()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), Inside(w).PlusMemo1());
            QTest::keyClick(Inside(w).PlusMemo1(), Qt::Key_F1);
        } else {
            Inside(w).mnuHelp()->FindItem(item)->Click();
        }
        QCOMPARE(desktop.Opened, QList<QUrl>{url});
        if (url.isLocalFile())
            QVERIFY(QFileInfo(url.toLocalFile()).isFile());
        QVERIFY(url.isValid());
    }

    // What the desktop's opener does with the web site item, with a stub opener on PATH: a
    // failure to start one, or its codes 2 to 4 within its first seconds, are told in a box in
    // the reader's language; an opener still running after that time has opened it.
    void openerFailuresAreTold_data()
    {
        QTest::addColumn<QString>("opener"); // on PATH: "xdg-open", "gio", "broken" (cannot start) or none
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("message"); // start of the box's text; empty: no box
        const QString refused = "The desktop could not open \"" + LqShell::MakerSiteAddress() + "\"";
        const QString noOpener = "\"" + LqShell::MakerSiteAddress() + "\" could not be opened";
        QTest::newRow("opened") << "xdg-open" << 0 << false << "";
        QTest::newRow("a code other than 2 to 4") << "xdg-open" << 1 << false << "";
        QTest::newRow("no such file") << "xdg-open" << 2 << false << refused;
        QTest::newRow("no program for it") << "xdg-open" << 3 << false << refused;
        QTest::newRow("the program failed") << "xdg-open" << 4 << false << refused;
        QTest::newRow("gio when there is no xdg-open") << "gio" << 0 << false << "";
        QTest::newRow("gio finds no program") << "gio" << 2 << false << refused;
        QTest::newRow("no opener") << "" << 0 << false << noOpener;
        QTest::newRow("an opener that cannot start") << "broken" << 0 << false << noOpener;
        QTest::newRow("in French") << "xdg-open" << 3 << true
                                   << "Le bureau n'a pas pu ouvrir \u00ab " + LqShell::MakerSiteAddress() + " \u00bb";
    }
    void openerFailuresAreTold()
    {
        QFETCH(QString, opener);
        QFETCH(int, exitCode);
        QFETCH(bool, french);
        QFETCH(QString, message);
        QTemporaryDir bin;
        const QString log = bin.filePath("opener.log");
        if (!opener.isEmpty()) {
            const QByteArray name = opener == "broken" ? "xdg-open" : opener.toUtf8();
            const QByteArray shell = opener == "broken" ? "#!/no/such/shell\n" : "#!/bin/sh\n";
            QFile script(bin.filePath(name));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(shell + "printf '%s\\n' \"$@\" > '" + QFile::encodeName(log) + "'\nexit "
                         + QByteArray::number(exitCode) + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        if (french)
            Inside(w).siLangDispatcher1()->SetActiveLanguage(2);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        Inside(w).mnuHelp()->FindItem("Loquaversecom1")->Click();
        qputenv("PATH", path);
        QVERIFY(f.PumpUntil([] { return LqShell::WatchedOpeners() == 0; }, 60000));
        f.Pump();
        if (opener == "xdg-open" || opener == "gio") {
            QFile l(log);
            QVERIFY(l.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(l.readAll()),
                     (opener == "gio" ? QStringLiteral("open\n") : QString()) + LqShell::MakerSiteAddress() + "\n");
        }
        if (message.isEmpty()) {
            QVERIFY(f.Boxes->Shown.isEmpty());
        } else {
            QCOMPARE(f.Boxes->Shown.size(), 1);
            QVERIFY2(f.Boxes->Shown[0].Text.startsWith(message), qPrintable(f.Boxes->Shown[0].Text));
            QCOMPARE(f.Boxes->Shown[0].Type, mtWarning);
        }
        if (french)
            Inside(w).siLangDispatcher1()->SetActiveLanguage(1);
    }

    // An opener still running when its watched time is up has opened the address: whatever it
    // does after is not told, also a code that would have been a failure.
    void runningOpenerIsASuccess()
    {
        QTemporaryDir bin;
        const QString release = bin.filePath("release");
        const QString done = bin.filePath("done");
        QFile script(bin.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nPATH=/usr/bin:/bin\nwhile [ ! -e '" + QFile::encodeName(release) + "' ]; do sleep 0.05; done\ntouch '"
                     + QFile::encodeName(done) + "'\nexit 4\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TReaderWindowFixture f;
        const int watch = LqShell::OpenerWatchMs();
        LqShell::SetOpenerWatchMs(200);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        Inside(f.Form).mnuHelp()->FindItem("Loquaversecom1")->Click();
        qputenv("PATH", path);
        LqShell::SetOpenerWatchMs(watch);
        QVERIFY(f.PumpUntil([] { return LqShell::WatchedOpeners() == 0; }, 60000));
        QVERIFY(!QFile::exists(done)); // still running when its time was up
        QFile(release).open(QIODevice::WriteOnly);
        QVERIFY(f.PumpUntil([] { return qApp->findChildren<QProcess *>(LqShell::OpenerObjectName).isEmpty(); }, 60000));
        QVERIFY(QFile::exists(done));
        f.Pump();
        QVERIFY(f.Boxes->Shown.isEmpty());
    }

    // Every sample loads from Help/ and is read from its start.
    void samplesLoadAndPlay_data()
    {
        QTest::addColumn<int>("tag");
        for (int tag = 0; tag < int(std::size(kSampleFiles)); ++tag)
            QTest::newRow(kSampleFiles[tag]) << tag;
    }
    void samplesLoadAndPlay()
    {
        QFETCH(int, tag);
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        const QString file = kHelp + QLatin1String(kSampleFiles[tag]);
        QCOMPARE(w->SampleFileName(tag), file);
        const QString expected = ReadFile(file);
        QVERIFY(expected.size() > 200);
        f.SetText("Something else to read. And more.");
        Inside(w).PlusMemo1()->SetModified(false); // as loaded: no save question
        f.Select(10, 0);
        Inside(w).mnuHelpSamples()->Items(tag)->Click();
        QCOMPARE(f.Text(), QString(expected).replace("\n", "\r\n"));
        QCOMPARE(Inside(w).FCurrentFile(), file);
        QVERIFY(!Inside(w).PlusMemo1()->GetModified());
        QVERIFY(Inside(w).FSpeaking());
        QVERIFY(Inside(w).sbtnVCRPlay()->Down());
        QVERIFY(f.Boxes->Shown.isEmpty());
        // From the top: the first sentence of the sample is what the voice got.
        const QString first = f.Spoken().value(0);
        QVERIFY2(!first.trimmed().isEmpty(), qPrintable(first));
        QVERIFY2(QString(expected).replace("\n", "\r\n").startsWith(first), qPrintable(first));
    }

    void sampleTagsOutsideTheTable()
    {
        TReaderWindowFixture f;
        QCOMPARE(f.Form->SampleFileName(-1), QString());
        QCOMPARE(f.Form->SampleFileName(8), QString());
    }

    // What a sample does to the text already there: the reading stops; a modified text, named
    // or not, asks the save question first.
    void sampleOverAText_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<int>("answer"); // to the save question; mrNone: no question expected
        QTest::addColumn<bool>("loaded");
        QTest::newRow("modified untitled, No") << false << false << int(mrNo) << true;
        QTest::newRow("modified untitled, Cancel") << false << false << int(mrCancel) << false;
        QTest::newRow("modified untitled while reading, Cancel") << false << true << int(mrCancel) << false;
        QTest::newRow("modified named document, No") << true << false << int(mrNo) << true;
        QTest::newRow("modified named document, Cancel") << true << false << int(mrCancel) << false;
        QTest::newRow("reading: stopped, then the sample is read") << true << true << int(mrNo) << true;
    }
    void sampleOverAText()
    {
        QFETCH(bool, named);
        QFETCH(bool, reading);
        QFETCH(int, answer);
        QFETCH(bool, loaded);
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        Inside(w).FPromptSave() = true;
        if (named) {
            const QString name = TReaderWindowFixture::HomeDir() + "/MyReadings/mine.txt";
            TTestWrite(name, "My own text. It goes on.");
            w->SetDocument(name, true);
        } else {
            f.SetText("My own text. It goes on.");
        }
        QTest::keyClicks(Inside(w).PlusMemo1(), "Typed ");
        QVERIFY(Inside(w).PlusMemo1()->GetModified());
        if (reading) {
            f.Click(Inside(w).sbtnVCRPlay());
            QVERIFY(Inside(w).FSpeaking());
        }
        if (answer != mrNone)
            f.Boxes->Answers << answer;
        Inside(w).mnuHelpSamples()->Items(5)->Click();
        QCOMPARE(f.Boxes->Shown.size(), answer != mrNone ? 1 : 0);
        QCOMPARE(f.Text().startsWith("Take a Quiz"), loaded);
        QCOMPARE(Inside(w).FSpeaking(), loaded);
        if (loaded)
            QVERIFY(f.Spoken().constLast().startsWith("Take a Quiz"));
        Inside(w).FPromptSave() = false; // the settings outlive the window
    }

    void missingSampleIsReported()
    {
        QTemporaryDir empty;
        UseShippedHelp(empty.path() + "/");
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        Inside(w).FPromptSave() = false;
        f.SetText("Reading this now. And then this.");
        f.Click(Inside(w).sbtnVCRPlay());
        QVERIFY(Inside(w).FSpeaking());
        Inside(w).mnuHelpSamples()->Items(0)->Click();
        UseShippedHelp();
        QVERIFY(!Inside(w).FSpeaking());    // stopped first
        QCOMPARE(f.Boxes->Shown.size(), 1); // the load error
        QVERIFY(f.Boxes->Shown[0].Text.contains("lqInstructions.txt"));
        QCOMPARE(f.Text(), QStringLiteral("Reading this now. And then this."));
        QCOMPARE(f.Spoken().size(), 1); // no new reading
    }

    // The help pages: the English one links to the French one and back, every local link works.
    void helpPagesLinkEachOther()
    {
        for (const char *page : {"Loquaverse.html", "Loquaverse-fr.html"}) {
            const QString html = ReadFile(kHelp + page);
            QVERIFY2(html.contains("<html"), page);
            const QString other = QString(page) == "Loquaverse.html" ? "Loquaverse-fr.html" : "Loquaverse.html";
            QVERIFY2(html.contains("href=\"" + other + "\""), page);
            // Every fragment link has its anchor.
            QRegularExpression href("href=\"#([^\"]+)\"");
            for (auto it = href.globalMatch(html); it.hasNext();) {
                const QString id = it.next().captured(1);
                QVERIFY2(html.contains("id=\"" + id + "\""), qPrintable(page + (" #" + id)));
            }
        }
    }

    void aboutBox()
    {
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        bool checked = false;
        WhenAboutShows([&](TfrmAbout *about) {
            QCOMPARE(about->windowTitle(), QStringLiteral("About -Loquaverse Plus 2003"));
            QCOMPARE(about->lblVersion->text(), QStringLiteral("Loquaverse Plus 2003 2003.1.10"));
            QCOMPARE(about->size(), QSize(293, 301));
            QCOMPARE(about->Image1->pixmap().size(), QSize(182, 66));
            QVERIFY(about->memCopyright->isVisible());
            QVERIFY(!about->memCredits->isVisible());
            QVERIFY(about->memCopyright->toPlainText().contains("eSpeak NG"));
            // The word without Alt, or with Ctrl and Alt, does nothing.
            AltKeys(about, "yolk", Qt::NoModifier);
            AltKeys(about, "yolk", Qt::AltModifier | Qt::ControlModifier);
            QVERIFY(!about->memCredits->isVisible());
            AltKeys(about, "yolk");
            QVERIFY(about->memCredits->isVisible());
            QVERIFY(!about->memCopyright->isVisible());
            checked = true;
        });
        Inside(w).About1()->Click();
        QVERIFY(checked);
        QVERIFY(!QApplication::activeModalWidget());
        // A new showing starts with the notice again.
        checked = false;
        WhenAboutShows([&](TfrmAbout *about) {
            QVERIFY(about->memCopyright->isVisible());
            QVERIFY(!about->memCredits->isVisible());
            checked = true;
        });
        w->About1Click(Inside(w).About1());
        QVERIFY(checked);
    }

    void aboutBoxClosesByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void aboutBoxClosesByKey()
    {
        QFETCH(int, key);
        TReaderWindowFixture f;
        bool closed = false;
        WhenAboutShows([&](TfrmAbout *about) {
            QTest::keyClick(about->OKButton, Qt::Key(key));
            closed = !about->isVisible();
        });
        f.Form->About1Click(Inside(f.Form).About1());
        QVERIFY(closed);
    }

private:
    static void TTestWrite(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
