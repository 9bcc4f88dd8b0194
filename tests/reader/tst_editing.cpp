// Editing in the main window: the Edit menu and the editor's context menu as they open, their
// commands (undo and redo from the editor, paste, clear, select all, clear all), their keys,
// the buttons kept up to date after every change of the text, and edits made during a reading.

#include "ReaderWindowFixture.h"
#include "reader/ReaderServices.h"

#include "FakeClipboard.h"
#include "FakeTTSEngine.h"
#include "editor/PlusMemoU.h"
#include "ui/Menus.h"

#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <QTextCursor>

namespace {

// Three sentences over two paragraphs. Line breaks read back as "\r\n", as the commands rows show,
// so the first paragraph plus its break takes 53 positions and the offset 60 used in
// editDuringReading falls early in the second paragraph.
const QString kText = QStringLiteral("The first sentence is here. The second one follows.\n"
                                     "A new paragraph starts now. It ends here.");

// "1" per enabled item, in the order Cut, Copy, Undo, Redo.
QString States(const QList<TMenuItem *> &items)
{
    // Builds one character per item: '1' if enabled, '0' if not. For Cut and Copy enabled with
    // Undo and Redo disabled, the result is "1100".
    QString s;
    for (TMenuItem *i : items)
        s += i->Enabled() ? u'1' : u'0';
    return s;
}

} // namespace

// Each slot builds its own TReaderWindowFixture. Only the clipboard service is replaced, once for
// the whole program, and FServices puts it back when the test object is destroyed.
class TestEditing : public QObject {
    Q_OBJECT

    TReaderServicesScope FServices; // the services this test program changes, put back at its end
    // A QPointer, so it turns null once the owner given to the factory deletes the fake. Each
    // factory call overwrites it, so it always points at the fake made for the window built last.
    QPointer<TFakeClipboard> FClip;

private slots:
    // Runs before any slot. Each fixture built afterwards in this program therefore gets a
    // TFakeClipboard from the factory instead of the real service.
    void initTestCase()
    {
        ReaderServices().Clipboard = [this](QObject *owner) -> TClipboardWatcher * {
            FClip = new TFakeClipboard(owner);
            return FClip.data();
        };
    }

    void menusHoldTheCommandsInOrder()
    {
        TReaderWindowFixture f;
        // Lists item names in menu order, separators included (N1, MenuItem3 and the like), so the
        // comparisons below check both content and position.
        auto names = [](TMenuItem *menu) {
            QStringList n;
            for (int i = 0; i < menu->Count(); ++i)
                n << menu->Items(i)->Name();
            return n;
        };
        QCOMPARE(names(Inside(f.Form).mnuEdit()),
                 (QStringList{"Undo1", "Redo1", "N1", "Cut1", "Copy1", "Paste1", "N2", "Clear1", "SelectAll1",
                              "ClearAll1", "N3", "Find1", "RepeatFind1", "Replace1"}));
        QCOMPARE(names(Inside(f.Form).PopupMenu1()->Items()),
                 (QStringList{"mnuPopupUndo", "mnuPopupRedo", "MenuItem3", "mnuPopupCut", "mnuPopupCopy",
                              "mnuPopupPaste", "MenuItem7", "mnuPopupClear", "mnuPopupSelectAll",
                              "mnuPopupClearAll", "MenuItem9", "mnuPopupFind", "mnuPopupRepeatFind",
                              "mnuPopupReplace"}));
        // Twins share caption and shortcut.
        for (int i = 0; i < Inside(f.Form).mnuEdit()->Count(); ++i) {
            TMenuItem *a = Inside(f.Form).mnuEdit()->Items(i);
            TMenuItem *b = Inside(f.Form).PopupMenu1()->Items()->Items(i);
            // Indexing the context menu by the Edit menu's count is only reached after both name
            // lists compared equal, which means both hold the same fourteen entries.
            QCOMPARE(b->Caption(), a->Caption());
            QCOMPARE(b->ShortCut(), a->ShortCut());
        }
        QCOMPARE(Inside(f.Form).Redo1()->Caption(), QStringLiteral("&Redo (Ctrl+Shift+Z)"));
        QCOMPARE(Inside(f.Form).ClearAll1()->ShortCut(), QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_A));
        QVERIFY(!Inside(f.Form).RepeatFind1()->Enabled()); // until the first find
    }

    // Cut, Copy, Undo, Redo as the Edit menu and the context menu open.
    void menuStates_data()
    {
        // A space-separated list of actions applied in order; "" applies none. The expected value
        // is the States string for Cut, Copy, Undo and Redo.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text just set") << ""
                                       << "0000";
        QTest::newRow("a selection") << "select"
                                     << "1100";
        QTest::newRow("a backward selection") << "selectback"
                                              << "1100";
        QTest::newRow("after typing") << "type"
                                      << "0010";
        QTest::newRow("after typing and undo") << "type undo"
                                               << "0001";
        QTest::newRow("after undo and redo") << "type undo redo"
                                             << "0010";
        QTest::newRow("a document loaded after typing") << "type load"
                                                        << "0000";
        QTest::newRow("clear all") << "clearall"
                                   << "0010";
    }
    void menuStates()
    {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        TReaderWindowFixture f;
        f.SetText(kText);
        TfrmMain *w = f.Form;
        Inside(w).PlusMemo1()->setFocus();
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == "select")
                f.Select(4, 5);
            else if (step == "selectback")
                f.Select(9, -5);
            else if (step == "type")
                QTest::keyClicks(Inside(w).PlusMemo1(), "Hello ");
            else if (step == "undo")
                w->Undo1Click(Inside(w).Undo1());
            else if (step == "redo")
                w->Redo1Click(Inside(w).Redo1());
            else if (step == "clearall")
                w->ClearAll1Click(Inside(w).ClearAll1());
            else if (step == "load") {
                // Writes a real file under the fixture's home folder and loads it. The "0000"
                // expected for this row shows that loading a document drops the undo step left by
                // the typing.
                const QString name = TReaderWindowFixture::HomeDir() + "/MyReadings/load.txt";
                QFile file(name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("Loaded text.");
                file.close();
                w->SetDocument(name, true);
            }
        }
        // Opening the Edit menu is what sets these items' states. The check reads them right after
        // that click, not from any earlier state.
        Inside(w).mnuEdit()->Click(); // the Edit menu opens
        QCOMPARE(States({Inside(w).Cut1(), Inside(w).Copy1(), Inside(w).Undo1(), Inside(w).Redo1()}), expected);
        // The context menu's own opening sets its twins the same way.
        for (TMenuItem *i : {Inside(w).mnuPopupCut(), Inside(w).mnuPopupCopy(), Inside(w).mnuPopupUndo(), Inside(w).mnuPopupRedo()})
            i->SetEnabled(expected == "1111" ? false : true);
        // No data row expects "1111", so the loop above enables all four popup items first. A '0'
        // after OnPopup can therefore only come from the popup handler disabling the item itself.
        Inside(w).PopupMenu1()->OnPopup(Inside(w).PopupMenu1());
        QCOMPARE(States({Inside(w).mnuPopupCut(), Inside(w).mnuPopupCopy(), Inside(w).mnuPopupUndo(), Inside(w).mnuPopupRedo()}), expected);
        // Everything else is always enabled (Repeat Find aside).
        for (TMenuItem *i : {Inside(w).Paste1(), Inside(w).Clear1(), Inside(w).SelectAll1(), Inside(w).ClearAll1(), Inside(w).Find1(), Inside(w).Replace1()})
            QVERIFY2(i->Enabled(), qPrintable(i->Name()));
    }

    // The commands on a text: initial selection (start, length), command, text after, selection after.
    void commands_data()
    {
        // Selection before the command, as start and signed length. A negative length is a
        // backward selection: 8 with -3 covers positions 5 to 8, with the caret at 5.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        // Expected selection after the command; selStart -1 skips the selection check. With paste,
        // "Abc\r\ndef" has "def" at 5 to 8. The pasted text is 12 UTF-16 units long, because the
        // emoji is a surrogate pair, so the caret ends at 5 + 12 = 17.
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::newRow("paste at the caret") << 5 << 0 << "paste"
                                            << "Abc\r\nΩμέγα дом 🙂def" << 17 << 0;
        QTest::newRow("paste over the selection") << 5 << 3 << "paste"
                                                  << "Abc\r\nΩμέγα дом 🙂" << 17 << 0;
        QTest::newRow("paste over a backward selection") << 8 << -3 << "paste"
                                                         << "Abc\r\nΩμέγα дом 🙂" << 17 << 0;
        QTest::newRow("clear deletes the next character") << 1 << 0 << "clear"
                                                          << "Ac\r\ndef" << 1 << 0;
        QTest::newRow("clear deletes the selection") << 1 << 4 << "clear"
                                                     << "Adef" << 1 << 0;
        QTest::newRow("clear at a paragraph end joins") << 3 << 0 << "clear"
                                                        << "Abcdef" << 3 << 0;
        QTest::newRow("clear at the end does nothing") << 8 << 0 << "clear"
                                                       << "Abc\r\ndef" << 8 << 0;
        // Select All leaves the caret at the end with the anchor at 0, hence start 8 with length
        // -8.
        QTest::newRow("select all") << 2 << 0 << "selectall"
                                    << "Abc\r\ndef" << 8 << -8;
        QTest::newRow("clear all") << 2 << 1 << "clearall"
                                   << "" << 0 << 0;
        QTest::newRow("clear all, then undo") << 2 << 0 << "clearall undo"
                                              << "Abc\r\ndef" << -1 << 0;
        QTest::newRow("paste, then undo") << 4 << 3 << "paste undo"
                                          << "Abc\r\ndef" << -1 << 0;
        QTest::newRow("clear, undo, redo") << 1 << 4 << "clear undo redo"
                                           << "Adef" << -1 << 0;
    }
    void commands()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        // The "\n" here reads back as "\r\n", so the text is 8 positions long and position 3 is
        // the paragraph end.
        f.SetText("Abc\ndef");
        // Set after the fixture is built, because FClip only points at the fake once this window's
        // factory call has made it.
        FClip->SetText(QStringLiteral("Ωμέγα дом 🙂"));
        f.Select(start, length);
        for (const QString &c : command.split(u' ')) {
            if (c == "paste")
                w->Paste1Click(Inside(w).Paste1());
            else if (c == "clear")
                w->Clear1Click(Inside(w).Clear1());
            else if (c == "selectall")
                w->Selectall1Click(Inside(w).SelectAll1());
            else if (c == "clearall")
                w->ClearAll1Click(Inside(w).ClearAll1());
            else if (c == "undo")
                w->Undo1Click(Inside(w).Undo1());
            else if (c == "redo")
                w->Redo1Click(Inside(w).Redo1());
        }
        QCOMPARE(f.Text(), text);
        // Undo rows pass -1: after undo or redo, only the text is checked.
        if (selStart >= 0) {
            QCOMPARE(f.SelStart(), selStart);
            QCOMPARE(f.SelLength(), selLength);
        }
    }

    // Keys reach the commands through the menus, as they would be enabled in the opened menu.
    void keysFindItemsAsTheirMenusOpen_data()
    {
        // Key is the command pressed. Focus is "editor" or "combo", the control that receives the
        // key. Text is the editor's text afterwards, starting from "Abc def ghi".
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ctrl+C after the context menu opened with nothing selected") << "copy"
                                                                                    << "editor"
                                                                                    << "Abc def ghi";
        QTest::newRow("Ctrl+X likewise") << "cut"
                                         << "editor"
                                         << "Abc  ghi";
        QTest::newRow("Ctrl+Z after typing, Edit menu never opened") << "undo"
                                                                     << "editor"
                                                                     << "Abc def ghi";
        QTest::newRow("Del with the focus on another control") << "del"
                                                               << "combo"
                                                               << "Abc ef ghi";
        QTest::newRow("Ctrl+Alt+A clears all") << "clearall"
                                               << "editor"
                                               << "";
        QTest::newRow("Ctrl+V pastes") << "paste"
                                       << "editor"
                                       << "Abc Pasted.def ghi";
    }
    void keysFindItemsAsTheirMenusOpen()
    {
        QFETCH(QString, key);
        QFETCH(QString, focus);
        QFETCH(QString, text);
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        f.SetText("Abc def ghi");
        FClip->SetText("Pasted.");
        // For the Del row the key goes to the clipboard combo box, yet the expected text shows the
        // editor losing the character at its caret.
        QWidget *target = focus == "combo" ? static_cast<QWidget *>(Inside(w).cbClipboard()) : Inside(w).PlusMemo1();
        w->activateWindow();
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // The menus were opened while nothing was selected and nothing typed: all dead then.
        Inside(w).PopupMenu1()->OnPopup(Inside(w).PopupMenu1());
        Inside(w).mnuEdit()->Click();
        QVERIFY(!Inside(w).mnuPopupCopy()->Enabled());
        QVERIFY(!Inside(w).Undo1()->Enabled());
        if (key == "undo") {
            f.Select(4, 0);
            QTest::keyClicks(Inside(w).PlusMemo1(), "xyz");
            QCOMPARE(f.Text(), QStringLiteral("Abc xyzdef ghi"));
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        } else if (key == "copy" || key == "cut") {
            f.Select(4, 3);
            // Copy and cut are checked on the application clipboard, cleared first so that "def"
            // can only come from this key press. Paste, by contrast, reads the fake's "Pasted.".
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(target, key == "copy" ? Qt::Key_C : Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("def"));
        } else if (key == "del") {
            f.Select(4, 0);
            QTest::keyClick(target, Qt::Key_Delete);
        } else if (key == "clearall") {
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        } else if (key == "paste") {
            f.Select(4, 0);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(f.Text(), text);
    }

    // Every change of the text refreshes the transport buttons, also one that leaves the caret.
    void changeRefreshesButtons()
    {
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        f.SetText("One sentence.");
        f.Select(0, 0);
        QVERIFY(!Inside(w).sbtnVCRFastForward()->isEnabled());
        // A cursor of its own on the document edits the text without moving the editor's caret, as
        // the check on SelStart confirms. The button must therefore follow the text change, not a
        // caret move.
        QTextCursor c(Inside(w).PlusMemo1()->document());
        c.movePosition(QTextCursor::End);
        c.insertText(" Another one.");
        QCOMPARE(f.SelStart(), 0);
        // As these checks show, Fast Forward is enabled only while a second sentence follows the
        // caret. It turns on with " Another one." and off again once the text is just "Only.".
        QVERIFY(Inside(w).sbtnVCRFastForward()->isEnabled());
        c.select(QTextCursor::Document);
        c.insertText("Only.");
        QVERIFY(!Inside(w).sbtnVCRFastForward()->isEnabled());
    }

    // The menus work during a reading: the reading goes on or ends within the text it has left.
    void editDuringReading_data()
    {
        // Command is a space-separated list of actions applied in order. Button is "play",
        // "selection" (read the selection) or "top" (read from the beginning).
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("button");
        QTest::newRow("clear all while reading") << "clearall"
                                                 << "play";
        QTest::newRow("clear all while reading the selection") << "clearall"
                                                               << "selection";
        QTest::newRow("paste over the spoken word") << "paste"
                                                    << "play";
        QTest::newRow("clear all, then undo") << "clearall undo"
                                              << "play";
        QTest::newRow("clear all while reading from the top") << "clearall"
                                                              << "top";
    }
    void editDuringReading()
    {
        QFETCH(QString, command);
        QFETCH(QString, button);
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        f.SetText(kText + "\nA third paragraph is the longest of them all, by far the longest.");
        FClip->SetText("Pasted words.");
        if (button == "selection") {
            // Eighty positions from offset 60 reach past the second paragraph into the third.
            f.Select(60, 80);
            f.Click(Inside(w).sbtnVCRPlaySelection());
        } else {
            f.Select(60, 0);
            f.Click(button == "top" ? Inside(w).sbtnVCRPlayBegin() : Inside(w).sbtnVCRPlay());
        }
        QVERIFY(Inside(w).FSpeaking());
        // Delivers one word and pumps events, so the reading is under way before the text changes
        // beneath it.
        f.Engine->DeliverNextWord();
        f.Pump();
        for (const QString &c : command.split(u' ')) {
            if (c == "clearall")
                w->ClearAll1Click(Inside(w).ClearAll1());
            else if (c == "paste")
                w->Paste1Click(Inside(w).Paste1());
            else if (c == "undo")
                w->Undo1Click(Inside(w).Undo1());
        }
        // Both the reading's start and its range end must lie inside the text that is left. After
        // a Clear All the length is 0, so both must be 0.
        const int length = Inside(w).PlusMemo1()->GetTextLen();
        QVERIFY(Inside(w).FSpeakStart() <= length);
        QVERIFY(Inside(w).FRangeEnd() <= length);
        // The reading runs to its end within what is left.
        for (int i = 0; i < 20 && Inside(w).FSpeaking(); ++i) {
            const qsizetype spoken = f.Spoken().size();
            f.FinishUtterance();
            TReaderWindowFixture::PumpUntil([&] { return !Inside(w).FSpeaking() || f.Spoken().size() > spoken; });
        }
        QVERIFY(!Inside(w).FSpeaking());
        QVERIFY(Inside(w).sbtnVCRPlay()->isEnabled());
        // Once the reading ends, the editor must accept typing again and the Play button must be
        // usable.
        QVERIFY(!Inside(w).PlusMemo1()->GetDisplayOnly());
    }
};

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
