// The command line as the window applies it: every switch, plain document paths, the first
// document or text that can be applied, and which reading starts.

#include "ReaderWindowFixture.h"
#include "reader/ReaderServices.h"

#include "FakeTTSEngine.h"
#include "editor/PlusMemoU.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

// Builds three documents in a temporary folder once, then for each row expands the placeholders in
// the arguments, opens a fixture window with current.txt as its document and a stale action and
// state, and passes the arguments to the handler a second start calls. Each row then checks the
// editor text, the current document, the state and action codes, and whether the top Play or the
// clipboard Paste and Play reading started. A second test sets the command line through the reader
// services before the window exists, so the start-up path takes it.
class TestCommandLine : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

    // %A, %B, %C name documents of the test folder, %D the folder itself.
    QString expand(QString s) const
    {
        // Plain text replacement; %D/missing.txt becomes a path in the folder that is never
        // written, so that document always fails to open.
        s.replace("%A", FDir.filePath("alpha.txt"));
        s.replace("%B", FDir.filePath("beta doc.lqps"));
        s.replace("%C", FDir.filePath("current.txt"));
        s.replace("%D", FDir.path());
        return s;
    }
    // A failed open is not reported here; rows that read these documents would then fail on their
    // text instead.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

private slots:
    // Runs once before all rows, which only read these documents; the space in "beta doc.lqps" is
    // there for the quoted and plain path rows.
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        write(FDir.filePath("alpha.txt"), "Alpha text is here.");
        write(FDir.filePath("beta doc.lqps"), "Beta text is here.");
        write(FDir.filePath("current.txt"), "Current text.");
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");   // editor text afterwards
        QTest::addColumn<QString>("file");   // current document afterwards (a text leaves it untitled)
        QTest::addColumn<QString>("button"); // "top", "clip" or "" (no reading asked)
        QTest::addColumn<int>("state");      // FStateArg, -1: no /STATE= given
        QTest::addColumn<int>("action");     // FActionCode

        // The text of current.txt, which arguments() loads before the handler runs; rows expecting
        // it show that nothing replaced the editor text.
        const QString cur = "Current text.";
        QTest::newRow("/FILE=") << QStringList{"/FILE=%A"} << "Alpha text is here."
                                << "%A"
                                << "top" << -1 << 0;
        QTest::newRow("/FILE= quoted") << QStringList{"/file=\"%B\""} << "Beta text is here."
                                       << "%B"
                                       << "top" << -1 << 0;
        QTest::newRow("plain path") << QStringList{"%B"} << "Beta text is here."
                                    << "%B"
                                    << "top" << -1 << 0;
        QTest::newRow("/TEXT=") << QStringList{"/TEXT=Hello there."} << "Hello there."
                                << ""
                                << "top" << -1 << 0;
        QTest::newRow("/TEXT= quoted, inner quote kept")
            << QStringList{"/Text=\"Say \"hi\" now\""} << "Say \"hi\" now"
            << ""
            << "top" << -1 << 0;
        QTest::newRow("/TEXT= empty") << QStringList{"/TEXT="} << ""
                                      << ""
                                      << "top" << -1 << 0;
        QTest::newRow("/FILE= empty: untitled, text kept") << QStringList{"/FILE="} << cur << ""
                                                           << "top" << -1 << 0;
        // A lone quote strips to an empty name and so acts like an empty /FILE=: untitled, with
        // the text kept.
        QTest::newRow("/FILE= lone quote") << QStringList{"/FILE=\""} << cur << ""
                                           << "top" << -1 << 0;
        QTest::newRow("/clip lower case") << QStringList{"/clip"} << cur << "%C"
                                          << "clip" << -1 << 0;
        // Only /CLIP is a switch; /CLIPBOARD and /X are tried as paths that do not open, which
        // leaves the editor empty but current.txt still the current document.
        QTest::newRow("/CLIPBOARD is a document name")
            << QStringList{"/CLIPBOARD"} << ""
            << "%C"
            << "top" << -1 << 0;
        QTest::newRow("unknown switch is a document name") << QStringList{"/X"} << ""
                                                           << "%C"
                                                           << "top" << -1 << 0;
        QTest::newRow("missing file") << QStringList{"%D/missing.txt"} << ""
                                      << "%C"
                                      << "top" << -1 << 0;
        QTest::newRow("two documents: the first") << QStringList{"%A", "%B"} << "Alpha text is here."
                                                  << "%A"
                                                  << "top" << -1 << 0;
        // A document that fails to open does not end the search; the next argument is tried.
        QTest::newRow("first fails: the second")
            << QStringList{"%D/missing.txt", "/FILE=%B"} << "Beta text is here."
            << "%B"
            << "top" << -1 << 0;
        // The first argument that applies wins: the text is used and the later document is never
        // opened.
        QTest::newRow("text then document") << QStringList{"/TEXT=First.", "%A"} << "First."
                                            << ""
                                            << "top" << -1 << 0;
        // /CLIP after a text still starts the clipboard reading, while /CLIP before a text gives
        // way to the text's reading from the top.
        QTest::newRow("/TEXT then /CLIP reads the clipboard")
            << QStringList{"/TEXT=Hello", "/CLIP"} << "Hello"
            << ""
            << "clip" << -1 << 0;
        QTest::newRow("/CLIP then /TEXT reads the text")
            << QStringList{"/CLIP", "/TEXT=Hello"} << "Hello"
            << ""
            << "top" << -1 << 0;
        QTest::newRow("/STATE=1") << QStringList{"/STATE=1"} << cur << "%C"
                                  << "" << 0 << 0;
        // Only the first character counts, and the stored code is one less: 1 gives 0, 2 gives 1,
        // 3 gives 2; an empty value or 9 gives 4.
        QTest::newRow("/STATE=2x: first character") << QStringList{"/STATE=2x"} << cur << "%C"
                                                    << "" << 1 << 0;
        QTest::newRow("/STATE=3") << QStringList{"/state=3"} << cur << "%C"
                                  << "" << 2 << 0;
        QTest::newRow("/STATE= empty") << QStringList{"/STATE="} << cur << "%C"
                                       << "" << 4 << 0;
        QTest::newRow("/STATE=9") << QStringList{"/STATE=9"} << cur << "%C"
                                  << "" << 4 << 0;
        QTest::newRow("last /STATE= wins") << QStringList{"/STATE=3", "/STATE=1"} << cur << "%C"
                                           << "" << 0 << 0;
        QTest::newRow("/ACTION=CLOSE") << QStringList{"/ACTION=CLOSE"} << cur << "%C"
                                       << "" << -1 << 1;
        QTest::newRow("/ACTION=minimize") << QStringList{"/ACTION=minimize"} << cur << "%C"
                                          << "" << -1 << 2;
        // The value must match CLOSE or MINIMIZE in any case and nothing more; "CLOSE NOW" gives
        // 0.
        QTest::newRow("/ACTION= other") << QStringList{"/ACTION=CLOSE NOW"} << cur << "%C"
                                        << "" << -1 << 0;
        // Even an empty list resets the preset action 1 to 0 and clears the given flag on the
        // preset state.
        QTest::newRow("no arguments cancel a pending action") << QStringList{} << cur << "%C"
                                                              << "" << -1 << 0;
        QTest::newRow("everything") << QStringList{"/STATE=2", "/ACTION=Close", "/TEXT=\"All of it.\"", "%A"}
                                    << "All of it."
                                    << ""
                                    << "top" << 1 << 1;
    }
    void arguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        QFETCH(QString, file);
        QFETCH(QString, button);
        QFETCH(int, state);
        QFETCH(int, action);
        for (QString &a : args)
            a = expand(a);

        TReaderWindowFixture f;
        // Gives the rows that apply no document a current file, %C, to keep.
        f.Form->SetDocument(expand("%C"), true);
        // Preset values the handler must overwrite or clear, so each row shows that it resets them
        // rather than leaving them unchanged.
        Inside(f.Form).FActionCode() = 1; // a request left from before
        Inside(f.Form).FStateArg() = 3;
        Inside(f.Form).FStateArgGiven() = true;

        // Called synchronously; all the checks below rely on its work having been done on return.
        f.Form->OneInstance1InstanceStarted(f.Form, args);

        QCOMPARE(f.Text(), text);
        QCOMPARE(Inside(f.Form).FCurrentFile(), expand(file));
        QCOMPARE(Inside(f.Form).FStateArgGiven(), state >= 0);
        if (state >= 0)
            QCOMPARE(Inside(f.Form).FStateArg(), state);
        QCOMPARE(int(Inside(f.Form).FActionCode()), action);
        QCOMPARE(Inside(f.Form).sbtnVCRPastePlay()->Down(), button == "clip");
        // An empty text leaves nothing to read, so only rows with text check the spoken output.
        if (button == "top" && !text.isEmpty()) {
            // The whole text is read from the top.
            QVERIFY(Inside(f.Form).FSpeaking());
            QVERIFY(!f.Spoken().isEmpty());
            // Compares up to five characters of the first spoken chunk, trimmed, with the start of
            // the expected text.
            QVERIFY(text.startsWith(f.Spoken().first().trimmed().left(5)));
        }
        if (button.isEmpty()) {
            QVERIFY(!Inside(f.Form).FSpeaking());
            QVERIFY(f.Spoken().isEmpty());
        }
        // A text given on the command line is a change; a document read is not.
        const bool textArg = args.value(0).startsWith("/TEXT=", Qt::CaseInsensitive)
                             || args.value(0).startsWith("/Text=", Qt::CaseInsensitive);
        // Only checked when the first argument is the text switch and the top reading started; a
        // document loaded by an earlier or later argument leaves the flag unchecked.
        if (textArg && button == "top")
            QVERIFY(Inside(f.Form).PlusMemo1()->GetModified());
    }

    // The command line goes through the same handler at start-up, after the home document.
    void startupAppliesTheCommandLine()
    {
        // The override must exist while the fixture builds its window, which reads the command
        // line at start-up; it is removed right after, before the checks.
        std::optional<TReaderServicesScope> services(std::in_place);
        const QStringList params{expand("/FILE=%B"), "/ACTION=MINIMIZE"};
        // The list is copied into the lambda, so it outlives this statement.
        ReaderServices().CommandLine = [params] { return params; };
        TReaderWindowFixture f;
        // Puts the services back to what they were, so later tests see the normal command line.
        services.reset();
        QCOMPARE(Inside(f.Form).FCurrentFile(), expand("%B"));
        QCOMPARE(f.Text(), QStringLiteral("Beta text is here."));
        QCOMPARE(int(Inside(f.Form).FActionCode()), 2);
        QVERIFY(Inside(f.Form).FSpeaking());
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
