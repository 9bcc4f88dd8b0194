// Clipboard reading against a real X server: copies made by another program in each clipboard
// mode, the reader's own copies (also when a clipboard manager announces them again), a picture
// on the clipboard, and a copying program that ends.

#include "ReaderWindowFixture.h"

#include "FakeTTSEngine.h"
#include "editor/PlusMemoU.h"
#include "ui/Menus.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

namespace {

// Another program that copies: it keeps the clipboard until it is told to end.
class TCopier {
public:
    explicit TCopier(const QStringList &args)
    {
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel); // sanitizer reports reach the log
        FProcess.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lq_clipboard_owner"), args);
    }
    ~TCopier() { End(); }
    // Waits until it owns the clipboard.
    bool Ready()
    {
        return TReaderWindowFixture::PumpUntil([this] { return Output().contains("ready"); }, 15000);
    }
    // Waits until another program (the reader) has read what it holds.
    bool Served()
    {
        return TReaderWindowFixture::PumpUntil([this] { return Output().contains("served"); }, 15000);
    }
    void End()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.closeWriteChannel();
        if (!FProcess.waitForFinished(5000))
            FProcess.kill();
        FProcess.waitForFinished(1000);
    }

private:
    QByteArray Output()
    {
        FOut += FProcess.readAllStandardOutput();
        return FOut;
    }
    QProcess FProcess;
    QByteArray FOut;
};

void SetMode(TReaderWindowFixture &f, int mode)
{
    Inside(f.Form).cbClipboard()->setCurrentIndex(mode); // as the user picks it
}

// Lets late clipboard notices and posted messages arrive.
void Settle()
{
    QTest::qWait(300);
    TReaderWindowFixture::Pump();
}

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Nothing left on the clipboard from an earlier test.
        QGuiApplication::clipboard()->clear();
        Settle();
    }

    void copyInAnotherProgram_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("from"); // the range read; -1: nothing is read
        QTest::addColumn<int>("to");
        const QString two = QStringLiteral("Copied here.\nSecond line.");
        const QString twoPars = QStringLiteral("Copied here.\r\nSecond line."); // 26 positions
        QTest::newRow("1 beginning") << 1 << "Old text." << two << twoPars + "\r\n\r\nOld text." << 0 << 26;
        QTest::newRow("1 empty document") << 1 << "" << two << twoPars + "\r\n"
                                          << 0 << 26;
        QTest::newRow("2 end") << 2 << "Old text." << two << "Old text.\r\n\r\n" + twoPars << 13 << 39;
        QTest::newRow("2 last paragraph empty") << 2 << "Old text.\n"
                                                << two << "Old text.\r\n\r\n" + twoPars << 13
                                                << 39;
        QTest::newRow("3 clear") << 3 << "Old text." << two << twoPars << 0 << 26;
        QTest::newRow("4 end, not read") << 4 << "Old text." << two << "Old text.\r\n\r\n" + twoPars << -1 << -1;
        // Unicode stays Unicode; a character outside the basic plane counts two positions.
        const QString uni = QString::fromUtf8("Ça coûte 5 € — 東京 \U0001F600.");
        QTest::newRow("2 unicode") << 2 << "Old." << uni << "Old.\r\n\r\n" + uni << 8 << 8 + int(uni.size());
        QTest::newRow("2 CR line ends") << 2 << "Old." << QStringLiteral("One.\r\nTwo.\rThree.")
                                        << "Old.\r\n\r\nOne.\r\nTwo.\r\nThree." << 8 << 26;
    }
    void copyInAnotherProgram()
    {
        QFETCH(int, mode);
        QFETCH(QString, before);
        QFETCH(QString, copied);
        QFETCH(QString, after);
        QFETCH(int, from);
        QFETCH(int, to);
        TReaderWindowFixture f;
        f.SetText(before);
        SetMode(f, mode);
        QCOMPARE(f.Form->ClipboardMode(), mode);

        TCopier copier({QStringLiteral("--text"), copied});
        QVERIFY(copier.Ready());
        QVERIFY(f.PumpUntil([&] { return f.Text() == after; }));
        copier.End(); // the clipboard is empty again: that is no copy
        Settle();
        QCOMPARE(f.Text(), after);
        if (from < 0) {
            QVERIFY(!Inside(f.Form).FSpeaking());
            QVERIFY(!Inside(f.Form).sbtnVCRPastePlay()->Down());
            QVERIFY(f.Spoken().isEmpty());
        } else {
            QVERIFY(Inside(f.Form).FSpeaking());
            QVERIFY(Inside(f.Form).FRangeMode());
            QVERIFY(Inside(f.Form).sbtnVCRPastePlay()->Down());
            QCOMPARE(Inside(f.Form).FSpeakStart(), from);
            QCOMPARE(Inside(f.Form).FRangeEnd(), to);
            QCOMPARE(f.Spoken().size(), 1);
        }
    }

    // Mode off: copies elsewhere are not pasted; Paste and Play replaces the selection and reads
    // exactly the inserted text.
    void modeOffPastesOnlyOnRequest()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Keep this. Replace me. Keep that."));
        SetMode(f, 0);
        TCopier copier({QStringLiteral("--text"), QStringLiteral("New words.")});
        QVERIFY(copier.Ready());
        Settle();
        QCOMPARE(f.Text(), QStringLiteral("Keep this. Replace me. Keep that."));

        f.Select(11, 11);
        Inside(f.Form).mainPasteandPlay()->Click();
        QVERIFY(f.PumpUntil([&] { return Inside(f.Form).FSpeaking(); }));
        QCOMPARE(f.Text(), QStringLiteral("Keep this. New words. Keep that."));
        QCOMPARE(Inside(f.Form).FSpeakStart(), 11);
        QCOMPARE(Inside(f.Form).FRangeEnd(), 21);
    }

    // Every way the editor copies marks the copy as the reader's own; a clipboard manager that
    // takes the copy over announces the same text again, which is not pasted either. A copy made
    // elsewhere afterwards is.
    void ownCopyIsNotReadBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("cut");
        QTest::newRow("Edit menu Copy") << "Copy1" << false;
        QTest::newRow("Edit menu Cut") << "Cut1" << true;
        QTest::newRow("context menu Copy") << "mnuPopupCopy" << false;
        QTest::newRow("Ctrl+C") << "Ctrl+C" << false;
        QTest::newRow("Ctrl+X") << "Ctrl+X" << true;
        QTest::newRow("Ctrl+Insert") << "Ctrl+Ins" << false;
        QTest::newRow("Shift+Delete") << "Shift+Del" << true;
        QTest::newRow("editor's own copy") << "copy()" << false;
    }
    void ownCopyIsNotReadBack()
    {
        QFETCH(QString, how);
        QFETCH(bool, cut);
        TReaderWindowFixture f;
        const QString text = QStringLiteral("Copy these words. The rest stays.");
        f.SetText(text);
        SetMode(f, 2);
        f.Form->activateWindow();
        Inside(f.Form).PlusMemo1()->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(f.Form));
        f.Select(0, 17);
        if (how == QLatin1String("Copy1"))
            Inside(f.Form).Copy1()->Click();
        else if (how == QLatin1String("Cut1"))
            Inside(f.Form).Cut1()->Click();
        else if (how == QLatin1String("mnuPopupCopy"))
            Inside(f.Form).mnuPopupCopy()->Click();
        else if (how == QLatin1String("copy()"))
            Inside(f.Form).PlusMemo1()->copy();
        else
            QTest::keySequence(Inside(f.Form).PlusMemo1(), QKeySequence(how));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("Copy these words."), 5000);
        Settle();
        const QString afterCopy = cut ? QStringLiteral(" The rest stays.") : text;
        QCOMPARE(f.Text(), afterCopy);
        QVERIFY(!Inside(f.Form).FSpeaking());

        {
            // The clipboard manager takes it over.
            TCopier manager({QStringLiteral("--text"), QStringLiteral("Copy these words.")});
            QVERIFY(manager.Ready());
            QVERIFY(manager.Served());
            Settle();
            QCOMPARE(f.Text(), afterCopy);
            QVERIFY(!Inside(f.Form).FSpeaking());
        }
        Settle();
        TCopier other({QStringLiteral("--text"), QStringLiteral("Other words.")});
        QVERIFY(other.Ready());
        QVERIFY(f.PumpUntil([&] { return f.Text() == afterCopy + QStringLiteral("\r\n\r\nOther words."); }));
        QVERIFY(Inside(f.Form).FSpeaking());
    }

    // Copying from the editor while it reads stops the reading; nothing is pasted.
    void copyWhileReadingStops()
    {
        TReaderWindowFixture f;
        const QString text = QStringLiteral("A first sentence is read. Then a second one.");
        f.SetText(text);
        SetMode(f, 2);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        QVERIFY(Inside(f.Form).FSpeaking());
        f.Select(2, 5);
        Inside(f.Form).Copy1()->Click();
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("first"), 5000);
        Settle();
        QVERIFY(!Inside(f.Form).FSpeaking());
        QCOMPARE(f.Text(), text);
    }

    // A picture is a change to the empty text: mode 2 adds the separating paragraph breaks and
    // reads the empty range, mode 3 clears the document.
    void pictureOnTheClipboard_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("after");
        QTest::newRow("2") << 2 << "Old text.\r\n\r\nFirst.\r\n\r\n";
        QTest::newRow("3") << 3 << "";
    }
    void pictureOnTheClipboard()
    {
        QFETCH(int, mode);
        QFETCH(QString, after);
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Old text."));
        SetMode(f, mode);
        {
            TCopier text({QStringLiteral("--text"), QStringLiteral("First.")});
            QVERIFY(text.Ready());
            QVERIFY(f.PumpUntil([&] { return f.Text().endsWith(QStringLiteral("First.")); }));
        }
        TCopier picture({QStringLiteral("--image")});
        QVERIFY(picture.Ready());
        QVERIFY(f.PumpUntil([&] { return f.Text() == after; }));
        Settle();
        QCOMPARE(f.Text(), after);
        QVERIFY(!Inside(f.Form).FSpeaking() || Inside(f.Form).FRangeEnd() == Inside(f.Form).FSpeakStart());
    }

    // The same text copied again elsewhere changes nothing; after a change of mode it counts.
    void sameTextAgain()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Old."));
        SetMode(f, 4);
        {
            TCopier first({QStringLiteral("--text"), QStringLiteral("Same.")});
            QVERIFY(first.Ready());
            QVERIFY(f.PumpUntil([&] { return f.Text() == QStringLiteral("Old.\r\n\r\nSame."); }));
        }
        Settle();
        {
            TCopier again({QStringLiteral("--text"), QStringLiteral("Same.")});
            QVERIFY(again.Ready());
            QVERIFY(again.Served());
            Settle();
            QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nSame."));
        }
        Settle();
        SetMode(f, 2);
        TCopier third({QStringLiteral("--text"), QStringLiteral("Same.")});
        QVERIFY(third.Ready());
        QVERIFY(f.PumpUntil([&] { return f.Text() == QStringLiteral("Old.\r\n\r\nSame.\r\n\r\nSame."); }));
        QVERIFY(Inside(f.Form).FSpeaking());
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
