// Find, Repeat Find and Replace: the search on the editor's model (directions, case, whole
// words, paragraphs, Replace All and its rules), and the main window's commands with their
// dialogs (the preset find text, the message when nothing is found, Repeat Find's enabling,
// Escape and the window closing them).

#include "ReaderWindowFixture.h"

#include "reader/FindDialogU.h"
#include "editor/PlusDocument.h"
#include "editor/PlusMemoU.h"
#include "reader/ReplaceDialogU.h"
#include "reader/TextSearch.h"
#include "ui/Menus.h"
#include "FakeMessageService.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using LqSearch::TFindOptions;

// The search functions are tested on a bare TPlusDocument; the window tests go through the
// fixture, its dialogs and the fake message boxes.
class TestFindReplace : public QObject {
    Q_OBJECT

private slots:
    // The search itself: text ('\n' between paragraphs), caret, find text, options -> hit start
    // (-1: none). Positions count a paragraph end as two.
    void findNext_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("options"); // u: upward, w: whole word, c: match case
        QTest::addColumn<int>("start");
        // Positions in "one two one two": one 0, two 4, one 8, two 12; from caret 0 the first hit
        // is at 4.
        QTest::newRow("down from the caret") << "one two one two" << 0 << "two"
                                             << "" << 4;
        // Caret 5 lies inside the "two" that starts at 4, so that hit starts before the caret and
        // the next one, at 12, is found.
        QTest::newRow("down: hits before the caret are skipped") << "one two one two" << 5 << "two"
                                                                 << "" << 12;
        QTest::newRow("down: a hit at the caret") << "one two one two" << 4 << "two"
                                                  << "" << 4;
        // Caret 15 is the text's end; the hit 12..15 ends exactly there, so upward search takes
        // it.
        QTest::newRow("up: the hit ending at the caret") << "one two one two" << 15 << "two"
                                                         << "u" << 12;
        // Caret 14: the hit 12..15 ends past it, so the one at 4 is found.
        QTest::newRow("up: a hit ending after the caret is skipped") << "one two one two" << 14 << "two"
                                                                     << "u" << 4;
        // "two" starts at 4, after caret 3, so nothing lies above.
        QTest::newRow("up: nothing before") << "one two" << 3 << "two"
                                            << "u" << -1;
        // Caret 1 is inside "one", so the hit at 0 is skipped and "One" at 4 matches with case
        // ignored.
        QTest::newRow("case ignored") << "one One" << 1 << "ONE"
                                      << "" << 4;
        QTest::newRow("case matched") << "one One ONE" << 0 << "ONE"
                                      << "c" << 8;
        // Case folding covers accented Greek capitals; "ΩΜΈΓΑ" starts after "λέξη " at 5.
        QTest::newRow("case ignored, Greek") << "λέξη ΩΜΈΓΑ" << 0 << "ωμέγα"
                                             << "" << 5;
        QTest::newRow("case matched, Greek") << "ΩΜΈΓΑ ωμέγα" << 0 << "ωμέγα"
                                             << "c" << 6;
        // "on" inside "one" is not a whole word; the one at 4 is.
        QTest::newRow("whole word") << "one on" << 0 << "on"
                                    << "w" << 4;
        // "ones" is skipped; "on," at 5 counts, since the comma bounds the word.
        QTest::newRow("whole word before punctuation") << "ones on, on" << 0 << "on"
                                                       << "w" << 5;
        QTest::newRow("whole word, Cyrillic") << "домик дом" << 0 << "дом"
                                              << "w" << 6;
        // Both "caf" spans are followed by a letter ('e', then 'é'), so an accented letter counts
        // as part of a word and nothing is found.
        QTest::newRow("whole word, accented letter after") << "cafe café" << 0 << "caf"
                                                           << "w" << -1;
        // Upward from 9: "on" at 7 ends at the caret.
        QTest::newRow("whole word, upward") << "on one on" << 9 << "on"
                                            << "uw" << 7;
        // "abc" 0..3, the paragraph end 3..5, "xyz" 5, "abc" 9; caret 2 is inside the first "abc",
        // so the hit is at 9.
        QTest::newRow("down into the next paragraph") << "abc\nxyz abc" << 2 << "abc"
                                                      << "" << 9;
        QTest::newRow("up into the previous paragraph") << "abc\nxyz abc" << 8 << "abc"
                                                        << "u" << 0;
        // Caret 4 sits between the two positions of the paragraph end at 3..5; the next
        // paragraph's "abc" starts at 5.
        QTest::newRow("caret on a paragraph end") << "abc\nabc" << 4 << "abc"
                                                  << "" << 5;
        QTest::newRow("no hit") << "abc" << 0 << "x"
                                << "" << -1;
        QTest::newRow("empty find text") << "abc" << 0 << ""
                                         << "" << -1;
        QTest::newRow("a line break never matches") << "abc\nxyz" << 0 << "c\nx"
                                                    << "" << -1;
        // Each emoji is two UTF-16 positions: a 0, emoji 2..4, b 5, emoji 7; caret 3 is inside the
        // first emoji, so the hit is the second.
        QTest::newRow("outside the basic plane") << "a 🙂 b 🙂" << 3 << "🙂"
                                                 << "" << 7;
    }
    void findNext()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, find);
        QFETCH(QString, options);
        QFETCH(int, start);
        TPlusDocument doc;
        doc.SetText(text);
        // Option order is down, whole word, match case; 'u' turns off down.
        const TFindOptions o{!options.contains('u'), options.contains('w'), options.contains('c')};
        const LqSearch::TTextHit hit = LqSearch::FindNext(doc, caret, find, o);
        QCOMPARE(hit.Start, start);
        // The span Start..End holds exactly the find text under the row's case rule.
        if (hit)
            QCOMPARE(doc.CopyText(hit.Start, hit.End - hit.Start).compare(find, o.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive), 0);
    }

    // Replace All from the caret: text after, caret after, replacements.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        QTest::addColumn<int>("count");
        // The "a" at 0 lies before caret 3 and stays; those at 4 and 8 are replaced, and the caret
        // ends after the last replacement, at 9.
        QTest::newRow("only after the caret") << "a b a b a" << 3 << "a"
                                              << "c"
                                              << ""
                                              << "a b c b c" << 9 << 2;
        // The search goes on after each inserted text, so a replacement that holds the find text
        // is not found again.
        QTest::newRow("replacement holds the find text") << "cat cat" << 0 << "cat"
                                                         << "cats"
                                                         << ""
                                                         << "cats cats" << 9 << 2;
        QTest::newRow("replacement doubles it") << "aa" << 0 << "a"
                                                << "aa"
                                                << ""
                                                << "aaaa" << 4 << 2;
        QTest::newRow("whole words only") << "a ab a" << 0 << "a"
                                          << "x"
                                          << "w"
                                          << "x ab x" << 6 << 2;
        // After the '-' at 1 becomes 'z', the '-' at 2 has a letter before it and is no longer a
        // whole word: one replacement, caret 2.
        QTest::newRow("whole word right behind a replaced one sees the new text") << " --" << 0 << "-"
                                                                                  << "z"
                                                                                  << "w"
                                                                                  << " z-" << 2 << 1;
        // An empty replacement deletes each hit; the caret ends at the text's end, 3.
        QTest::newRow("deleting") << "a b a" << 0 << "a"
                                  << ""
                                  << ""
                                  << " b " << 3 << 2;
        QTest::newRow("case matched") << "A a A" << 0 << "a"
                                      << "b"
                                      << "c"
                                      << "A b A" << 3 << 1;
        QTest::newRow("case ignored") << "A a" << 0 << "a"
                                      << "b"
                                      << ""
                                      << "b b" << 3 << 2;
        // GetText gives "\r\n" between paragraphs; the caret counts the break as two, so "bb",
        // break, "bb" ends at 6.
        QTest::newRow("over paragraphs") << "a\na" << 0 << "a"
                                         << "bb"
                                         << ""
                                         << "bb\r\nbb" << 6 << 2;
        // Replacing three letters with five shifts every later hit; the result is 13 long and the
        // caret is at its end.
        QTest::newRow("Unicode both ways") << "дом и дом" << 0 << "дом"
                                           << "σπίτι"
                                           << ""
                                           << "σπίτι и σπίτι" << 13 << 2;
        QTest::newRow("nothing found: caret stays") << "abc" << 1 << "z"
                                                    << "y"
                                                    << ""
                                                    << "abc" << 1 << 0;
        QTest::newRow("empty find text: nothing") << "abc" << 0 << ""
                                                  << "y"
                                                  << ""
                                                  << "abc" << 0 << 0;
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, options);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        QFETCH(int, count);
        TPlusDocument doc;
        doc.SetText(text);
        // Taken after SetText, so the undo check compares against the model's own form of the
        // text, with its paragraph breaks.
        const QString before = doc.GetText();
        // Starts at -1, so the check also shows that a count of 0 was written.
        int n = -1;
        const int c = LqSearch::ReplaceAll(doc, caret, find, replacement,
                                           TFindOptions{true, options.contains('w'), options.contains('c')}, &n);
        QCOMPARE(doc.GetText(), after);
        QCOMPARE(c, caretAfter);
        QCOMPARE(n, count);
        if (count > 0) { // one edit: one undo takes it all back
            doc.Document()->undo();
            QCOMPARE(doc.GetText(), before);
        }
    }

    // The find text the dialogs open with: selection (start, length), the text they had.
    void presetFindText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("preset");
        // kLong's first 63 characters, the longest selection still taken as the find text.
        const QString s63 = QString(kLong).mid(0, 63);
        // Caret 6 is inside "quick" (4..9), so the whole word is the preset.
        QTest::newRow("caret inside a word") << QString(kLong) << 6 << 0 << "old"
                                             << "quick";
        QTest::newRow("caret at a word's start") << QString(kLong) << 4 << 0 << "old"
                                                 << "quick";
        // kLong has two blanks at 9 and 10; caret 10 touches no word, and the preset is empty
        // rather than the old text.
        QTest::newRow("caret between two blanks") << QString(kLong) << 10 << 0 << "old"
                                                  << "";
        // Caret 14 is right after "fox" (11..14); the '.' ends the word and the preset is "fox".
        QTest::newRow("separators bound the word") << QString(kLong) << 14 << 0 << "old"
                                                   << "fox";
        // A selection is taken as it stands, part words and the double blank included.
        QTest::newRow("a short selection") << QString(kLong) << 4 << 9 << "old"
                                           << "quick  fo";
        // Start 13 with length -9 covers the same span 4..13.
        QTest::newRow("a backward selection") << QString(kLong) << 13 << -9 << "old"
                                              << "quick  fo";
        QTest::newRow("63 characters") << QString(kLong) << 0 << 63 << "old" << s63;
        QTest::newRow("63 characters backward") << QString(kLong) << 63 << -63 << "old" << s63;
        QTest::newRow("64 characters keep the old text") << QString(kLong) << 0 << 64 << "old"
                                                         << "old";
        // A search never matches over a paragraph end: the selection's first line with text.
        QTest::newRow("over a paragraph end") << "Red fish\nblue fish" << 4 << 8 << "old"
                                              << "fish";
        QTest::newRow("over a paragraph end, backward") << "Red fish\nblue fish" << 12 << -8 << "old"
                                                        << "fish";
        // 8..16 starts on two paragraph ends (8..12) and reaches "blue" at 12, so the first text
        // in the selection is "blue".
        QTest::newRow("from an empty line on") << "Red fish\n\nblue fish" << 8 << 8 << "old"
                                               << "blue";
        // "a" 0, paragraph ends at 1, 3 and 5, "b" 7; 1..5 holds only breaks, so the old text
        // stays.
        QTest::newRow("only paragraph ends keep the old text") << "a\n\n\nb" << 1 << 4 << "old"
                                                               << "old";
    }
    void presetFindText()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, previous);
        QFETCH(QString, preset);
        // Find and Replace from the Edit menu and from the popup menu, each on a new fixture so no
        // dialog stays open from the pass before.
        for (const char *item : {"Find1", "mnuPopupFind", "Replace1", "mnuPopupReplace"}) {
            TReaderWindowFixture f;
            TfrmMain *w = f.Form;
            f.SetText(text);
            // Names containing "Find" must open the Find dialog, the others the Replace dialog.
            const bool find = QByteArray(item).contains("Find");
            TFindReplaceDialog *dialog = find ? static_cast<TFindReplaceDialog *>(Inside(w).FindDialog1())
                                              : static_cast<TFindReplaceDialog *>(Inside(w).ReplaceDialog1());
            TFindReplaceDialog *other = !find ? static_cast<TFindReplaceDialog *>(Inside(w).FindDialog1())
                                              : static_cast<TFindReplaceDialog *>(Inside(w).ReplaceDialog1());
            // The old text is set first, so the rows expecting "old" show it was kept.
            dialog->SetFindText(previous);
            f.Select(start, length);
            // Looked up in the Edit menu, then in the popup menu.
            TMenuItem *menuItem = Inside(w).mnuEdit()->FindItem(item) ? Inside(w).mnuEdit()->FindItem(item)
                                                                      : Inside(w).PopupMenu1()->FindItem(item);
            menuItem->Click();
            QVERIFY2(dialog->isVisible(), item);
            QVERIFY2(!other->isVisible(), item);
            QCOMPARE(dialog->FindText(), preset);
            QCOMPARE(f.SelStart(), start); // the selection stays
        }
    }

    // Find Next through the Find dialog, in both directions, and Repeat Find (F3).
    void findThroughTheDialog()
    {
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        // Hits of "fish" case ignored: 4, 15, 26 and "FISH" at 36; the paragraph end takes 20..22.
        f.SetText("Red fish, blue fish.\nOne fish, two FISH.");
        f.Select(0, 0);
        // Repeat Find stays disabled until a search has run.
        QVERIFY(!Inside(w).RepeatFind1()->Enabled());
        w->Find1Click(Inside(w).Find1());
        // Caret 0 is at the start of "Red", which becomes the preset.
        QCOMPARE(Inside(w).FindDialog1()->FindText(), QStringLiteral("Red"));
        Inside(w).FindDialog1()->SetFindText("fish");
        Inside(w).FindDialog1()->ClickFindNext();
        QCOMPARE(f.SelText(), QStringLiteral("fish"));
        QCOMPARE(f.SelStart(), 8); // the caret at the hit's end, so the next search goes on
        // A downward hit is selected from its start with the caret at its end: start 8, length -4.
        QCOMPARE(f.SelLength(), -4);
        QVERIFY(Inside(w).RepeatFind1()->Enabled());
        QVERIFY(Inside(w).mnuPopupRepeatFind()->Enabled());
        QVERIFY(Inside(w).FindDialog1()->isVisible()); // a hit leaves the dialog open
        QVERIFY(f.Boxes->Shown.isEmpty());
        // F3, with the editor focused.
        w->activateWindow();
        Inside(w).PlusMemo1()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Inside(w).PlusMemo1());
        // F3 in the editor searches on from 8 and selects 15..19.
        QTest::keyClick(Inside(w).PlusMemo1(), Qt::Key_F3);
        QCOMPARE(f.SelStart(), 19);
        w->RepeatFind1Click(Inside(w).RepeatFind1());
        QCOMPARE(f.SelStart(), 30);
        w->RepeatFind1Click(Inside(w).RepeatFind1());
        QCOMPARE(f.SelText(), QStringLiteral("FISH"));
        QCOMPARE(f.SelStart(), 40);
        // Upward from the caret: the hit ending there first, the caret at the hit's start.
        Inside(w).FindDialog1()->SetDown(false);
        Inside(w).FindDialog1()->ClickFindNext();
        QCOMPARE(f.SelStart(), 36);
        QCOMPARE(f.SelLength(), 4);
        Inside(w).FindDialog1()->ClickFindNext();
        QCOMPARE(f.SelStart(), 26);
        QCOMPARE(f.SelText(), QStringLiteral("fish"));
        // With case matched and the caret back at 0, only "FISH" at 36 is a hit.
        Inside(w).FindDialog1()->SetMatchCase(true);
        Inside(w).FindDialog1()->SetDown(true);
        f.Select(0, 0);
        Inside(w).FindDialog1()->SetFindText("FISH");
        Inside(w).FindDialog1()->ClickFindNext();
        QCOMPARE(f.SelStart(), 40);
        // Nothing more: the message, the dialog closed, the selection as it was.
        Inside(w).FindDialog1()->ClickFindNext();
        QCOMPARE(f.Boxes->Shown.size(), 1);
        QCOMPARE(f.Boxes->Shown[0].Text, QStringLiteral("Search string not found"));
        QVERIFY(!Inside(w).FindDialog1()->isVisible());
        QCOMPARE(f.SelStart(), 40);
        QCOMPARE(f.SelLength(), -4);
        // Repeat Find goes on with the closed dialog's text and options.
        f.Select(0, 0);
        w->RepeatFind1Click(Inside(w).RepeatFind1());
        QCOMPARE(f.SelStart(), 40);
    }

    void repeatFindDisabledBeforeAnyFind()
    {
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        f.SetText("one one");
        f.Select(0, 0);
        // Setting the find text is not a search, so F3 still finds nothing.
        Inside(w).FindDialog1()->SetFindText("one");
        w->activateWindow();
        Inside(w).PlusMemo1()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Inside(w).PlusMemo1());
        QTest::keyClick(Inside(w).PlusMemo1(), Qt::Key_F3);
        QCOMPARE(f.SelLength(), 0);
        QCOMPARE(f.Text(), QStringLiteral("one one")); // and the key typed nothing
    }

    // The Replace dialog's buttons: what they do to the text and the selection, whether they
    // enable Repeat Find, and "not found" (which closes the dialog). Replace replaces only a
    // selection that is a hit of the find text under the dialog's options, then selects the
    // next hit; anything else selected, or nothing, only finds the next hit.
    void replaceDialog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("options"); // w: whole word, c: match case
        QTest::addColumn<QString>("button");  // next, replace, all
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("notFound");
        QTest::addColumn<bool>("repeatFind");
        // Find Next in the Replace dialog selects 0..3 with the caret at 3, and unlike Replace it
        // leaves Repeat Find disabled.
        QTest::newRow("Find Next searches down, Repeat Find stays off")
            << "cat dog cat"
            << "cat"
            << ""
            << "next" << 0 << 0 << "cat dog cat" << 3 << -3 << false << false;
        // The selection 0..3 is a hit: "bird" replaces it, then the second "cat", now at 9..12, is
        // selected with the caret at 12.
        QTest::newRow("Replace replaces a selected hit and selects the next")
            << "cat dog cat"
            << "cat"
            << ""
            << "replace" << 0 << 3 << "bird dog cat" << 12 << -3 << false << true;
        QTest::newRow("Replace of a hit selected backwards")
            << "cat dog cat"
            << "cat"
            << ""
            << "replace" << 3 << -3 << "bird dog cat" << 12 << -3 << false << true;
        // After "cat" at 8..11 becomes "bird", no hit is left: the caret stays after the
        // insertion, at 12, and the message shows.
        QTest::newRow("Replace of the last hit, then not found")
            << "cat dog cat"
            << "cat"
            << ""
            << "replace" << 8 << 3 << "cat dog bird" << 12 << 0 << true << true;
        // No selection: the next hit from caret 4, "cat" at 8..11, is selected and nothing is
        // replaced.
        QTest::newRow("Replace with nothing selected selects the next hit, replaces nothing")
            << "cat dog cat"
            << "cat"
            << ""
            << "replace" << 4 << 0 << "cat dog cat" << 11 << -3 << false << true;
        QTest::newRow("Replace when nothing is found inserts nothing")
            << "cat dog cat"
            << "zebra"
            << ""
            << "replace" << 4 << 0 << "cat dog cat" << 4 << 0 << true << true;
        // The selection 4..7 is "dog", no hit, so the text stays and "cat" at 8 is selected.
        QTest::newRow("Replace with a selection that is no hit only finds")
            << "cat dog cat"
            << "cat"
            << ""
            << "replace" << 4 << 3 << "cat dog cat" << 11 << -3 << false << true;
        // "Cat" is no hit with case matched, so the next "cat" is selected instead.
        QTest::newRow("Replace, match case: a selection in other case is no hit")
            << "Cat dog cat"
            << "cat"
            << "c"
            << "replace" << 0 << 3 << "Cat dog cat" << 11 << -3 << false << true;
        QTest::newRow("Replace, case ignored: a selection in other case is a hit")
            << "Cat dog cat"
            << "cat"
            << ""
            << "replace" << 0 << 3 << "bird dog cat" << 12 << -3 << false << true;
        // "cat" inside "cats" fails the whole-word rule; the next whole "cat", 5..8, is selected.
        QTest::newRow("Replace, whole word: part of a word is no hit")
            << "cats cat"
            << "cat"
            << "w"
            << "replace" << 0 << 3 << "cats cat" << 8 << -3 << false << true;
        // Caret 1 is inside the first "cat", so only the one at 8 is replaced; the caret ends
        // after "bird", at 12.
        QTest::newRow("Replace All from the caret")
            << "cat dog cat"
            << "cat"
            << ""
            << "all" << 1 << 0 << "cat dog bird" << 12 << 0 << false << true;
        // Replace All that finds nothing shows no message and leaves the dialog open.
        QTest::newRow("Replace All finding nothing, silently")
            << "cat dog cat"
            << "cow"
            << ""
            << "all" << 0 << 0 << "cat dog cat" << 0 << 0 << false << true;
    }
    void replaceDialog()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, options);
        QFETCH(QString, button);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, after);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, notFound);
        QFETCH(bool, repeatFind);
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        f.SetText(text);
        f.Select(start, length);
        // Opening the dialog presets its find text, which the next lines replace.
        Inside(w).Replace1()->Click();
        TFindReplaceDialog *dialog = Inside(w).ReplaceDialog1();
        dialog->SetFindText(find);
        dialog->SetWholeWord(options.contains('w'));
        dialog->SetMatchCase(options.contains('c'));
        // Every row replaces with "bird".
        dialog->findChild<QLineEdit *>("edtReplaceText")->setText("bird");
        if (button == "next")
            dialog->ClickFindNext();
        else
            dialog->ClickReplace(button == "all");
        QCOMPARE(f.Text(), after);
        QCOMPARE(f.SelStart(), selStart);
        QCOMPARE(f.SelLength(), selLength);
        QCOMPARE(Inside(w).RepeatFind1()->Enabled(), repeatFind);
        QCOMPARE(Inside(w).mnuPopupRepeatFind()->Enabled(), repeatFind);
        QCOMPARE(f.Boxes->Shown.size(), notFound ? 1 : 0);
        if (notFound)
            QCOMPARE(f.Boxes->Shown[0].Text, QStringLiteral("Search string not found"));
        QCOMPARE(dialog->isVisible(), !notFound);
    }

    // Enter (the default button, Find Next) and F3 typed in either dialog find the next hit and
    // leave the text as it is; the dialog stays open.
    void keysInTheDialogsFindTheNextHit_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("key");
        QTest::newRow("Find, Enter") << "find" << int(Qt::Key_Return);
        QTest::newRow("Find, F3") << "find" << int(Qt::Key_F3);
        QTest::newRow("Replace, Enter") << "replace" << int(Qt::Key_Return);
        QTest::newRow("Replace, F3") << "replace" << int(Qt::Key_F3);
    }
    void keysInTheDialogsFindTheNextHit()
    {
        QFETCH(QString, dialog);
        QFETCH(int, key);
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        // Hits at 0, 9 and 18; caret 0 presets "fish".
        f.SetText("fish one fish two fish");
        f.Select(0, 0);
        (dialog == "find" ? Inside(w).Find1() : Inside(w).Replace1())->Click();
        TFindReplaceDialog *d = dialog == "find" ? static_cast<TFindReplaceDialog *>(Inside(w).FindDialog1())
                                                 : static_cast<TFindReplaceDialog *>(Inside(w).ReplaceDialog1());
        QCOMPARE(d->FindText(), QStringLiteral("fish"));
        auto *edit = d->findChild<QLineEdit *>("edtFindText");
        // The first key takes the hit at the caret, 0..4, so the caret moves to 4; the second
        // takes 9..13.
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(f.SelStart(), 4);
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(f.SelStart(), 13);
        QCOMPARE(f.SelLength(), -4);
        QCOMPARE(f.Text(), QStringLiteral("fish one fish two fish"));
        QVERIFY(d->isVisible());
        QVERIFY(f.Boxes->Shown.isEmpty());
    }

    void emptyFindTextDisablesTheButtons()
    {
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        for (TFindReplaceDialog *d : {static_cast<TFindReplaceDialog *>(Inside(w).FindDialog1()),
                                      static_cast<TFindReplaceDialog *>(Inside(w).ReplaceDialog1())}) {
            d->SetFindText(QString());
            const QList<QPushButton *> buttons = d->findChildren<QPushButton *>();
            // With no find text only Cancel is enabled; any text enables every button.
            for (QPushButton *b : buttons)
                QCOMPARE(b->isEnabled(), b->objectName() == "btnCancel");
            d->SetFindText("x");
            for (QPushButton *b : buttons)
                QVERIFY(b->isEnabled());
        }
    }

    void escapeAndClosingCloseTheDialogs()
    {
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        f.SetText("Some text.");
        w->Find1Click(Inside(w).Find1());
        // The same handler, given Replace1 as sender, opens the Replace dialog, so both are shown.
        w->Find1Click(Inside(w).Replace1());
        QVERIFY(Inside(w).FindDialog1()->isVisible() && Inside(w).ReplaceDialog1()->isVisible());
        w->activateWindow();
        Inside(w).PlusMemo1()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Inside(w).PlusMemo1());
        // Escape in the focused editor closes both dialogs at once.
        QTest::keyClick(Inside(w).PlusMemo1(), Qt::Key_Escape);
        QVERIFY(!Inside(w).FindDialog1()->isVisible() && !Inside(w).ReplaceDialog1()->isVisible());
        // Escape in the dialog itself.
        w->Find1Click(Inside(w).Find1());
        QTest::keyClick(Inside(w).FindDialog1(), Qt::Key_Escape);
        QVERIFY(!Inside(w).FindDialog1()->isVisible());
        // With the window (the text as loaded: no save question).
        Inside(w).PlusMemo1()->SetModified(false);
        w->Find1Click(Inside(w).Find1());
        w->Find1Click(Inside(w).Replace1());
        w->close();
        // Retried until both dialogs are hidden or QTRY_VERIFY times out.
        QTRY_VERIFY(!Inside(w).FindDialog1()->isVisible() && !Inside(w).ReplaceDialog1()->isVisible());
    }

private:
    // Double blank at 9..11 and a '.' right after "fox" for the preset rows; longer than 64
    // characters, so the 63 and 64 rows fit in it.
    static constexpr const char *kLong =
        "The quick  fox.jumps over the lazy dog and runs far away into the deep dark wood.";
};

QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
