// A later start's parameters reaching the running window over its instance socket: the text and
// document arrive and are read, a reading in progress stops first, a modified text is protected
// by the save question, and a malformed message is refused while the window goes on.

#include "ReaderWindowFixture.h"
#include "reader/ReaderServices.h"

#include "FakeTTSEngine.h"
#include "instance/OneInstance.h"
#include "editor/PlusMemoU.h"
#include "ui/Menus.h"
#include "FakeMessageService.h"

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>

#include <sys/stat.h>

class TestHandover : public QObject {
    Q_OBJECT
    TReaderServicesScope FServices; // the services this test program changes, put back at its end
    QTemporaryDir FRuntime;
    QTemporaryDir FDir;

    // Sends one message as a second start does; true when it was acknowledged.
    static bool send(TfrmMain *w, const QByteArray &message)
    {
        QLocalSocket s;
        s.connectToServer(Inside(w).OneInstance1()->SocketPath());
        if (!s.waitForConnected(5000))
            return false;
        s.write(message);
        s.flush();
        // The window answers from its event loop.
        TReaderWindowFixture::PumpUntil([&] { return s.bytesAvailable() > 0 || s.state() != QLocalSocket::ConnectedState; },
                                        10000);
        s.waitForReadyRead(10);
        const QByteArray reply = s.readAll();
        if (reply == QByteArray(1, '\x06')) {
            // Taken: a second start confirms and ends.
            s.write(QByteArray(1, '\x04'));
            s.waitForBytesWritten(5000);
        }
        TReaderWindowFixture::Pump();
        return reply == QByteArray(1, '\x06');
    }
    static bool handOver(TfrmMain *w, const QStringList &params)
    {
        return send(w, TOneInstance::EncodeMessage(params, QString()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FRuntime.isValid() && FDir.isValid());
        ::chmod(QFile::encodeName(FRuntime.path()).constData(), 0700);
        // A private runtime folder: no hand-over reaches or leaves anything else on this machine.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()));
        ReaderServices().IsProgramRun = [] { return true; };
        ReaderServices().CommandLine = [] { return QStringList(); }; // not this test program's own arguments
        QFile f(FDir.filePath("handed.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("A handed over document.");
    }
    // The text stops the reading in progress and is read; a document then replaces it.
    void textAndDocumentAreRead()
    {
        TReaderWindowFixture f;
        Inside(f.Form).FPromptSave() = false;
        QVERIFY(Inside(f.Form).OneInstance1());
        QVERIFY(Inside(f.Form).OneInstance1()->SocketPath().startsWith(FRuntime.path()));
        f.SetText(QStringLiteral("A long reading is going on here. It has many sentences."));
        f.Form->Playfrombeginning1Click(nullptr);
        QVERIFY(Inside(f.Form).FSpeaking());

        QVERIFY(handOver(f.Form, {"/TEXT=Handed over text.", "/ACTION=CLOSE"}));
        QVERIFY(f.PumpUntil([&] { return f.Text() == QStringLiteral("Handed over text."); }));
        QVERIFY(Inside(f.Form).FSpeaking());
        QCOMPARE(f.Spoken().last().trimmed(), QStringLiteral("Handed over text."));
        QCOMPARE(int(Inside(f.Form).FActionCode()), 1);

        QVERIFY(handOver(f.Form, {FDir.filePath("handed.txt"), "/STATE=1"}));
        QVERIFY(f.PumpUntil([&] { return Inside(f.Form).FCurrentFile() == FDir.filePath("handed.txt"); }));
        QCOMPARE(f.Text(), QStringLiteral("A handed over document."));
        QCOMPARE(f.Spoken().last().trimmed(), QStringLiteral("A handed over document."));
        // The window state acts only at start-up; the new command line resets the action.
        QCOMPARE(int(Inside(f.Form).FActionCode()), 0);
        QVERIFY(f.Form->isVisible());
    }

    // A modified text that a hand-over would replace: the save question as for a recent
    // document, only with the option on; Cancel drops the text but keeps the switches.
    void modifiedTextIsProtected_data()
    {
        QTest::addColumn<bool>("promptSave");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<int>("answer");   // -1: no question expected
        QTest::addColumn<QString>("text"); // editor text afterwards
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("saved"); // the old text went to the save dialog's file

        const QString mine = "My unsaved words.";
        const QStringList handed{"/TEXT=Handed text.", "/ACTION=MINIMIZE"};
        QTest::newRow("cancel keeps the text, switches apply") << true << handed << int(mrCancel) << mine << 2 << false;
        QTest::newRow("no replaces it") << true << handed << int(mrNo) << "Handed text." << 2 << false;
        QTest::newRow("yes saves first") << true << handed << int(mrYes) << "Handed text." << 2 << true;
        QTest::newRow("option off: no question") << false << handed << -1 << "Handed text." << 2 << false;
        QTest::newRow("switches only: no question") << true << QStringList{"/ACTION=CLOSE", "/STATE=2"} << -1 << mine
                                                    << 1 << false;
        QTest::newRow("a document asks too") << true << QStringList{"/FILE=" + FDir.filePath("handed.txt")}
                                             << int(mrCancel) << mine << 0 << false;
    }
    void modifiedTextIsProtected()
    {
        QFETCH(bool, promptSave);
        QFETCH(QStringList, params);
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(int, action);
        QFETCH(bool, saved);
        const QString saveTo = FDir.filePath(QStringLiteral("saved-%1.txt").arg(QTest::currentDataTag()).replace(' ', '-'));
        const TReaderServicesScope services;
        ReaderServices().SaveDialog = [&](QWidget *, const QString &, const QString &) { return saveTo; };
        TReaderWindowFixture f;
        Inside(f.Form).FPromptSave() = promptSave;
        f.SetText(QStringLiteral("My unsaved words."));
        Inside(f.Form).PlusMemo1()->SetModified(true);
        if (answer >= 0)
            f.Boxes->Answers << answer;

        QVERIFY(handOver(f.Form, params));
        QVERIFY(f.PumpUntil([&] { return Inside(f.Form).FActionCode() == action && (answer < 0 || !f.Boxes->Shown.isEmpty()); }));
        f.Pump();

        QCOMPARE(f.Boxes->Shown.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0)
            QCOMPARE(f.Boxes->Shown[0].Text, QStringLiteral("Save changes before closing?"));
        QCOMPARE(f.Text(), text);
        QCOMPARE(int(Inside(f.Form).FActionCode()), action);
        QCOMPARE(QFile::exists(saveTo), saved);
        if (saved) {
            QFile s(saveTo);
            QVERIFY(s.open(QIODevice::ReadOnly));
            QCOMPARE(s.readAll(), QByteArray("My unsaved words."));
        }
    }

    // A long message in the status bar is cut to its panel, which neither runs into the voice's
    // panel nor widens the window; it is cut again when the window's width changes, and its
    // tooltip holds it whole.
    void statusTextFitsItsPanel()
    {
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        f.Pump();
        const int width = w->width();
        const QString message = "Cannot open file \"" + QString("/folder").repeated(150)
                                + "/x.txt\". No such file or directory";
        w->ShowHandOverFailure(message);
        f.Pump();
        TElidedLabel *panel = w->StatusPanel(0);
        TElidedLabel *voice = w->StatusPanel(1);
        QCOMPARE(w->width(), width);
        QVERIFY2(panel->geometry().right() < voice->geometry().left(),
                 qPrintable(QString("%1 %2").arg(panel->geometry().right()).arg(voice->geometry().left())));
        QCOMPARE(panel->text(), message);
        QCOMPARE(panel->toolTip(), message);
        auto fits = [](TElidedLabel *p) {
            return p->fontMetrics().horizontalAdvance(p->DisplayedText()) <= p->contentsRect().width();
        };
        const QString shown = panel->DisplayedText();
        QVERIFY2(shown != message && fits(panel), qPrintable(shown));
        QVERIFY2(shown.startsWith("Cannot open") && shown.endsWith("No such file or directory"), qPrintable(shown));
        w->resize(width + 300, w->height());
        QVERIFY(f.PumpUntil([&] { return panel->DisplayedText().size() > shown.size(); }));
        QVERIFY(fits(panel));
        QVERIFY(panel->geometry().right() < voice->geometry().left());
    }

    // A hand-over whose document cannot be loaded brings nothing: the text (here unsaved) and
    // the reading in progress stay, no question is asked, the status bar says why; its switches
    // apply as for a hand-over without a document, so /ACTION=CLOSE closes once that reading
    // ends. A later document or text of the same hand-over is still tried.
    void failedDocumentKeepsTheText_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("bad"); // "missing" or "fifo"
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QString>("text"); // editor text afterwards ("" = unchanged)
        QTest::newRow("missing, idle") << false << "missing" << QStringList{"/ACTION=CLOSE"} << "";
        QTest::newRow("fifo, while reading") << true << "fifo" << QStringList{"/ACTION=CLOSE"} << "";
        QTest::newRow("missing, then a document") << false << "missing" << QStringList{FDir.filePath("handed.txt")}
                                                  << "A handed over document.";
    }
    void failedDocumentKeepsTheText()
    {
        QFETCH(bool, reading);
        QFETCH(QString, bad);
        QFETCH(QStringList, more);
        QFETCH(QString, text);
        QString badPath = FDir.filePath(QStringLiteral("no-such-document.txt"));
        if (bad == "fifo") {
            badPath = FDir.filePath(QStringLiteral("a-fifo.txt"));
            if (!QFile::exists(badPath))
                QCOMPARE(::mkfifo(QFile::encodeName(badPath).constData(), 0600), 0);
        }
        const QString mine = QStringLiteral("My unsaved words. They go on for a while. And longer still.");
        TReaderWindowFixture f;
        Inside(f.Form).FPromptSave() = true;
        f.SetText(mine);
        Inside(f.Form).PlusMemo1()->SetModified(true);
        if (reading) {
            f.Form->Playfrombeginning1Click(nullptr);
            QVERIFY(Inside(f.Form).FSpeaking());
        }
        const int spokenBefore = int(f.Spoken().size());

        f.Boxes->Answers << mrNo; // the save question, when a document does replace the text
        QVERIFY(handOver(f.Form, QStringList{badPath} + more));
        f.Pump();
        if (!text.isEmpty()) {
            QVERIFY(f.PumpUntil([&] { return f.Text() == text; }));
            QCOMPARE(f.Boxes->Shown.size(), 1);
            QVERIFY(f.Form->StatusPanel(0)->text().isEmpty());
            return;
        }
        QCOMPARE(f.Boxes->Shown.size(), 0);
        QCOMPARE(f.Text(), mine);
        QVERIFY(Inside(f.Form).PlusMemo1()->GetModified());
        QCOMPARE(Inside(f.Form).FSpeaking(), reading);
        QCOMPARE(int(f.Spoken().size()), spokenBefore);
        QCOMPARE(int(Inside(f.Form).FActionCode()), 1);
        QVERIFY2(f.Form->StatusPanel(0)->toolTip().contains(badPath), qPrintable(f.Form->StatusPanel(0)->toolTip()));
        if (reading) {
            // The reading goes on to its end, and then the window closes as it was asked to.
            for (int i = 0; i < 20 && Inside(f.Form).FSpeaking(); ++i) {
                f.FinishUtterance();
                f.PumpUntil([&] { return !Inside(f.Form).FSpeaking() || int(f.Spoken().size()) > spokenBefore + i; }, 2000);
            }
            QVERIFY(!Inside(f.Form).FSpeaking());
            QVERIFY(f.PumpUntil([&] { return !f.Form->isVisible(); }));
        }
    }

    // Switches alone, or no arguments at all, only bring the window forward: the reading in
    // progress goes on ("/ACTION=" waits for its end; no arguments cancel an earlier request).
    void switchesLeaveTheReadingGoing_data()
    {
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<int>("action");
        QTest::newRow("no arguments") << QStringList{} << 0;
        QTest::newRow("/ACTION=CLOSE") << QStringList{"/ACTION=CLOSE"} << 1;
        QTest::newRow("/ACTION=MINIMIZE and /STATE=3") << QStringList{"/ACTION=MINIMIZE", "/STATE=3"} << 2;
    }
    void switchesLeaveTheReadingGoing()
    {
        QFETCH(QStringList, params);
        QFETCH(int, action);
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("A reading that goes on. Sentence two. Sentence three."));
        f.Form->Playfrombeginning1Click(nullptr);
        Inside(f.Form).FActionCode() = 2; // a request left by an earlier command line
        QVERIFY(Inside(f.Form).FSpeaking());
        const int spokenBefore = int(f.Spoken().size());
        QVERIFY(handOver(f.Form, params));
        QVERIFY(f.PumpUntil([&] { return int(Inside(f.Form).FActionCode()) == action; }));
        f.Pump();
        QVERIFY(Inside(f.Form).FSpeaking());
        QCOMPARE(int(f.Spoken().size()), spokenBefore);
        QCOMPARE(Inside(f.Form).FActionCode(), action);
        QCOMPARE(f.Boxes->Shown.size(), 0);
    }

    // A handed text did not come from the current document's file: Save asks for a name
    // instead of writing it over that file.
    void handedTextIsUntitled()
    {
        const QString file = FDir.filePath(QStringLiteral("mine.txt"));
        {
            QFile mine(file);
            QVERIFY(mine.open(QIODevice::WriteOnly));
            mine.write("My document.");
        }
        QStringList saveDialogs;
        const TReaderServicesScope services;
        ReaderServices().SaveDialog = [&](QWidget *, const QString &start, const QString &) {
            saveDialogs << start;
            return QString();
        };
        TReaderWindowFixture f;
        f.Form->SetDocument(file, true);
        QVERIFY(handOver(f.Form, {"/TEXT=Handed over text."}));
        QVERIFY(f.PumpUntil([&] { return f.Text() == QStringLiteral("Handed over text."); }));
        QCOMPARE(Inside(f.Form).FCurrentFile(), QString());
        Inside(f.Form).Save1()->Click();
        QCOMPARE(saveDialogs.size(), 1);
        QFile mine(file);
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("My document."));
    }

    void malformedHandOverIsRefused_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QByteArray eleven = TOneInstance::EncodeMessage({}, QString());
        eleven[eleven.size() - 1] = 11; // claims eleven parameters
        QTest::newRow("garbage") << QByteArray("/TEXT=not a message\n");
        QTest::newRow("eleven parameters") << eleven;
        QTest::newRow("cut short") << TOneInstance::EncodeMessage({"/TEXT=Never read."}, QString()).chopped(3);
    }
    void malformedHandOverIsRefused()
    {
        QFETCH(QByteArray, raw);
        TReaderWindowFixture f;
        Inside(f.Form).FPromptSave() = false;
        f.SetText(QStringLiteral("Untouched."));
        QLocalSocket s;
        s.connectToServer(Inside(f.Form).OneInstance1()->SocketPath());
        QVERIFY(s.waitForConnected(5000));
        s.write(raw);
        s.flush();
        if (QTest::currentDataTag() == QByteArrayLiteral("cut short"))
            s.disconnectFromServer(); // the rest never comes
        f.PumpUntil([&] { return s.bytesAvailable() > 0 || s.state() != QLocalSocket::ConnectedState; }, 10000);
        QVERIFY(!s.readAll().contains('\x06'));
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Untouched."));
        QVERIFY(!Inside(f.Form).FSpeaking());
        QCOMPARE(f.Boxes->Shown.size(), 0);
        // The window goes on taking hand-overs.
        QVERIFY(handOver(f.Form, {"/TEXT=Still listening."}));
        QVERIFY(f.PumpUntil([&] { return f.Text() == QStringLiteral("Still listening."); }));
    }
};

QTEST_MAIN(TestHandover)
#include "tst_handover.moc"
