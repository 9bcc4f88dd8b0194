// The rules of clipboard reading on a clipboard of the test's own: the first notice, notices
// that come twice, the reader's own copies, the mode controls, manual Paste and Play, and a
// change while reading.

#include "ReaderWindowFixture.h"
#include "reader/ReaderServices.h"

#include "FakeClipboard.h"
#include "FakeTTSEngine.h"
#include "editor/PlusMemoU.h"
#include "ui/Menus.h"

#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <optional>

// Counts what is asked of the clipboard's owner: its text and its formats.
class TCountingClipboard : public TFakeClipboard {
public:
    using TFakeClipboard::TFakeClipboard;
    QString Text() const override
    {
        ++Reads;
        return TFakeClipboard::Text();
    }
    bool HoldsNothing() const override
    {
        ++Reads;
        return TFakeClipboard::HoldsNothing();
    }
    mutable int Reads = 0;
};

class TestClipboardRules : public QObject {
    Q_OBJECT

    TReaderServicesScope FServices; // the services this test program changes, put back at its end
    QPointer<TFakeClipboard> FClip;

    void SetMode(TReaderWindowFixture &f, int mode) { Inside(f.Form).cbClipboard()->setCurrentIndex(mode); }
    // Subscribes again, as the window does when it is created.
    void Rejoin(TReaderWindowFixture &f)
    {
        f.Form->DestroyWindowHandle();
        f.Form->CreateWnd();
    }

private slots:
    void initTestCase()
    {
        ReaderServices().Clipboard = [this](QObject *owner) -> TClipboardWatcher * {
            FClip = new TFakeClipboard(owner);
            return FClip.data();
        };
    }

    // The notice made at subscription only records what was on the clipboard.
    void firstNoticeOnlyRecords()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Old."));
        SetMode(f, 2);
        FClip->SetText(QStringLiteral("Before."));
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nBefore."));
        f.Form->btnResetClick(f.Form);

        f.Form->DestroyWindowHandle();
        FClip->SetText(QStringLiteral("While away."));
        f.Form->CreateWnd();
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nBefore."));
        FClip->SetText(QStringLiteral("After."));
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nBefore.\r\n\r\nAfter."));
    }

    // Joined with the mode off: the first change after the mode is switched on is only recorded.
    void joinedWhileOff()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Old."));
        SetMode(f, 0);
        Rejoin(f);
        SetMode(f, 4);
        FClip->SetText(QStringLiteral("Recorded."));
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old."));
        FClip->SetText(QStringLiteral("Pasted."));
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nPasted."));
    }

    // With the mode off nothing is asked of a clipboard that another program holds (an owner that
    // never answers would hold the reader); once a mode is on, copies are pasted again.
    void modeOffAsksNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("copied text") << "text";
        QTest::newRow("copied picture") << "picture";
        QTest::newRow("announced again") << "announce";
        QTest::newRow("owner ended") << "vanish";
    }
    void modeOffAsksNothing()
    {
        QFETCH(QString, change);
        QPointer<TCountingClipboard> clip;
        std::optional<TReaderServicesScope> counting(std::in_place);
        ReaderServices().Clipboard = [&](QObject *owner) -> TClipboardWatcher * {
            clip = new TCountingClipboard(owner);
            FClip = clip.data();
            return clip.data();
        };
        TReaderWindowFixture f;
        counting.reset();
        QVERIFY(clip);
        f.SetText(QStringLiteral("Old."));
        SetMode(f, 0);
        clip->Reads = 0;
        if (change == "text")
            clip->SetText(QStringLiteral("Copied."));
        else if (change == "picture")
            clip->SetPicture();
        else if (change == "announce")
            clip->Announce();
        else
            clip->Vanish();
        f.Pump();
        QCOMPARE(clip->Reads, 0);
        QCOMPARE(f.Text(), QStringLiteral("Old."));
        SetMode(f, 4);
        clip->SetText(QStringLiteral("Pasted."));
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nPasted."));
    }

    // Several notices before the paste runs paste once, what the clipboard then holds.
    void noticesBeforeThePasteRuns_data()
    {
        QTest::addColumn<QStringList>("texts"); // "" : the same content announced again
        QTest::addColumn<QString>("after");
        QTest::newRow("announced twice") << QStringList{"Once.", ""} << "Old.\r\n\r\nOnce.";
        QTest::newRow("two copies") << QStringList{"First.", "Second."} << "Old.\r\n\r\nSecond.";
        QTest::newRow("back to the first") << QStringList{"First.", "Second.", "First."} << "Old.\r\n\r\nFirst.";
    }
    void noticesBeforeThePasteRuns()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, after);
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Old."));
        SetMode(f, 4);
        for (const QString &t : texts) {
            if (t.isEmpty())
                FClip->Announce();
            else
                FClip->SetText(t);
        }
        f.Pump();
        QCOMPARE(f.Text(), after);
        FClip->Announce();
        f.Pump();
        QCOMPARE(f.Text(), after);
    }

    // The reader's own copy stays out of every later notice of its text, in any mode, until the
    // clipboard holds something else; Paste and Play still pastes it.
    void ownCopy()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Old."));
        SetMode(f, 0);
        FClip->CopyHere(QStringLiteral("Mine."));
        SetMode(f, 4);
        FClip->Announce(); // a clipboard manager took it over
        f.Pump();
        FClip->Announce();
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old."));

        f.Form->PasteandPlay1Click(f.Form);
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nMine."));

        FClip->SetText(QStringLiteral("Other."));
        f.Pump();
        FClip->SetText(QStringLiteral("Mine."));
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nMine.\r\n\r\nOther.\r\n\r\nMine."));
    }

    // The mark set by Copy reaches the notice even when the platform reports the copy only later.
    void markedCopyReportedLate()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Copy me. Rest."));
        SetMode(f, 2);
        f.Select(0, 8);
        f.Form->Copy1Click(f.Form); // goes to the desktop clipboard, not to the test's
        QVERIFY(Inside(f.Form).FOwnClipboardCopy());
        FClip->SetText(QStringLiteral("Copy me."));
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Copy me. Rest."));
        QVERIFY(!Inside(f.Form).FSpeaking());
    }

    // Copy or Cut with nothing selected marks nothing.
    void copyOfNothing()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Text."));
        f.Select(2, 0);
        f.Form->Copy1Click(f.Form);
        f.Form->Cut1Click(f.Form);
        QVERIFY(!Inside(f.Form).FOwnClipboardCopy());
        QCOMPARE(f.Text(), QStringLiteral("Text."));
    }

    // A program that owned the clipboard ended: no copy.
    void ownerEnded()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Old."));
        SetMode(f, 3);
        FClip->SetText(QStringLiteral("Kept."));
        f.Pump();
        f.Form->btnResetClick(f.Form);
        FClip->Vanish();
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Kept."));
        QVERIFY(!Inside(f.Form).FSpeaking());
    }

    // A change while reading stops the reading and reads the new text.
    void changeWhileReading()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("A long first sentence. And a second one."));
        SetMode(f, 2);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        QVERIFY(Inside(f.Form).FSpeaking());
        FClip->SetText(QStringLiteral("Fresh."));
        QVERIFY(f.PumpUntil([&] { return Inside(f.Form).FRangeMode(); }));
        QVERIFY(Inside(f.Form).FSpeaking());
        QVERIFY(Inside(f.Form).sbtnVCRPastePlay()->Down());
        QVERIFY(!Inside(f.Form).sbtnVCRPlay()->Down());
        QCOMPARE(Inside(f.Form).FSpeakStart(), 44);
        QCOMPARE(f.Spoken().size(), 2);
    }

    // Paste and Play while a reading is in progress (a second start's /CLIP) stops it first.
    void pasteAndPlayStopsAReading()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Being read now. More."));
        SetMode(f, 3);
        FClip->SetText(QStringLiteral("Replacement."));
        f.Pump();
        f.Form->btnResetClick(f.Form);
        f.Click(Inside(f.Form).sbtnVCRPlayBegin());
        QVERIFY(Inside(f.Form).FSpeaking());
        f.Form->PasteandPlay1Click(f.Form);
        QVERIFY(f.PumpUntil([&] { return Inside(f.Form).FRangeMode(); }));
        QCOMPARE(f.Text(), QStringLiteral("Replacement."));
        QVERIFY(!Inside(f.Form).sbtnVCRPlayBegin()->Down());
        QCOMPARE(Inside(f.Form).FRangeEnd(), 12);
    }

    // Manual Paste and Play in mode 4 appends, reads nothing, and leaves ClipPlay up.
    void pasteAndPlayInMode4()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Old."));
        SetMode(f, 4);
        FClip->SetText(QStringLiteral("Appended."));
        f.Pump();
        f.Form->PasteandPlay1Click(f.Form);
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nAppended.\r\n\r\nAppended."));
        QVERIFY(!Inside(f.Form).sbtnVCRPastePlay()->Down());
        QVERIFY(!Inside(f.Form).FSpeaking());
    }

    // The menu, the combo and the stored setting show one mode; changing it forgets the text
    // seen last.
    void modeControls()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Old."));
        SetMode(f, 4);
        TMenuItem *items = Inside(f.Form).mnuPastePlayOptions()->Items();
        QVERIFY(items->Items(4)->Checked());
        items->Items(1)->Click();
        QCOMPARE(Inside(f.Form).cbClipboard()->currentIndex(), 1);
        QCOMPARE(f.Form->ClipboardMode(), 1);
        for (int m = 0; m < 5; ++m)
            QCOMPARE(items->Items(m)->Checked(), m == 1);

        SetMode(f, 4);
        FClip->SetText(QStringLiteral("Seen."));
        f.Pump();
        FClip->Announce();
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nSeen."));
        SetMode(f, 2);
        FClip->Announce();
        f.Pump();
        QCOMPARE(f.Text(), QStringLiteral("Old.\r\n\r\nSeen.\r\n\r\nSeen."));
    }
};

QTEST_MAIN(TestClipboardRules)
#include "tst_clipboard_rules.moc"
