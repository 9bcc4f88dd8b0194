// The reader's keyboard commands as the user presses them: keys × reading states × focus, with the
// command each one runs and whether its character reached the editor; the menus' shortcuts before
// the handlers (also for hidden and disabled items), the docked window whose menu is detached, and
// the font-size slider with its keys and its label.

#include "ReaderWindowFixture.h"

#include "FakeTTSEngine.h"
#include "controls/GlideScroller.h"
#include "desktopbar/AppBar.h"
#include "editor/PlusMemoU.h"
#include "reader/FindDialogU.h"
#include "reader/ReaderServices.h"
#include "ui/Menus.h"

#include <QPrinter>
#include <QTest>

namespace {

// Four sentences; the caret starts in the second one (which the sentence cursor begins at 27,
// the blank after the first).
const QString kText = QStringLiteral("The first sentence is here. The second one follows.\n"
                                     "A new paragraph starts now. It ends here.");
// Position 30 is inside "The second", three characters past the blank at 27 that ends the first
// sentence. Play from the caret must therefore start at 27, and Left at rest must leave the caret
// at 29.
constexpr int kCaret = 30;

// A snapshot of what a key can change in the window, taken once before the key and once after it,
// so that keyTable can compare the two field by field. SpeakStart is -1 until it is read from the
// form. Speed and Font are slider positions, not engine or font values.
struct TState {
    bool Speaking = false;
    bool Paused = false;
    bool PlayDown = false;
    bool TopDown = false;
    int SpeakStart = -1;
    int Speed = 0;
    int Font = 0;
    int Caret = 0;
    QString Text;
    bool FindShown = false;
};

// Reads each field straight from the form through Inside and from the fixture's editor. FindShown
// checks the dialog pointer first, because there is no find dialog until a find has been opened.
TState stateOf(TReaderWindowFixture &f)
{
    TfrmMain *m = f.Form;
    TState s;
    s.Speaking = Inside(m).FSpeaking();
    s.Paused = Inside(m).sbtnVCRPause()->Down();
    s.PlayDown = Inside(m).sbtnVCRPlay()->Down();
    s.TopDown = Inside(m).sbtnVCRPlayBegin()->Down();
    s.SpeakStart = Inside(m).FSpeakStart();
    s.Speed = Inside(m).sclSpeed()->Position();
    s.Font = Inside(m).sclFont()->Position();
    s.Caret = f.SelStart();
    s.Text = f.Text();
    s.FindShown = Inside(m).FindDialog1() && Inside(m).FindDialog1()->isVisible();
    return s;
}

} // namespace

// Each test function gets its own services scope and its own record of which dialogs were asked
// for. A key's effect on opening, saving or printing can then be seen without any real dialog
// appearing.
class TestKeys : public QObject {
    Q_OBJECT

private slots:
    // Creates the scope before replacing any service, so that cleanup puts the replaced services
    // back. Each stub only records its name in FRan and returns an empty name, so nothing is
    // opened or saved. FRan is cleared last, so every row starts from an empty record.
    void init()
    {
        FServices.emplace();
        ReaderServices().OpenDialog = [this](QWidget *, const QString &, const QString &) {
            FRan << "open";
            return QString();
        };
        ReaderServices().SaveDialog = [this](QWidget *, const QString &, const QString &) {
            FRan << "save";
            return QString();
        };
        // The preview stub records "print" and never calls the paint function it is given, so
        // nothing is printed.
        ReaderServices().PrintPreview = [this](QWidget *, QPrinter &, const std::function<void(QPrinter *)> &) {
            FRan << "print";
        };
        FRan.clear();
    }
    // Destroying the scope restores the services before the next test function creates a new one.
    void cleanup()
    {
        FServices.reset();
    }

    // One row per key, reading state and focus. Each row names the single command that must have
    // run, and whether the key's character must have been typed. Every other effect checked in
    // keyTable must be absent.
    void keyTable_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("state");   // rest, reading, paused, face, docked, dockhidden
        QTest::addColumn<QString>("focus");   // editor, other (the speed slider)
        QTest::addColumn<QString>("command"); // what ran; "none"
        QTest::addColumn<bool>("typed");      // the key's character reached the editor

        // Space types a blank only in the editor at rest. While reading or paused it toggles pause
        // everywhere, and away from the editor at rest it starts reading.
        const QKeySequence space(Qt::Key_Space);
        QTest::newRow("Space in the editor, at rest: a blank") << space << "rest"
                                                               << "editor"
                                                               << "none" << true;
        QTest::newRow("Space in the editor, reading: pause") << space << "reading"
                                                             << "editor"
                                                             << "pause" << false;
        QTest::newRow("Space in the editor, paused: resume") << space << "paused"
                                                             << "editor"
                                                             << "resume" << false;
        QTest::newRow("Space elsewhere, at rest: play from the caret") << space << "rest"
                                                                       << "other"
                                                                       << "play" << false;
        QTest::newRow("Space elsewhere, reading: pause") << space << "reading"
                                                         << "other"
                                                         << "pause" << false;
        QTest::newRow("Space elsewhere, paused: resume") << space << "paused"
                                                         << "other"
                                                         << "resume" << false;
        QTest::newRow("Shift+Space elsewhere, at rest: play from the top")
            << QKeySequence("Shift+Space") << "rest"
            << "other"
            << "top" << false;
        QTest::newRow("Ctrl+Space in the editor, at rest: play from the caret")
            << QKeySequence("Ctrl+Space") << "rest"
            << "editor"
            << "play" << false;
        QTest::newRow("Ctrl+Space in the editor, reading: pause")
            << QKeySequence("Ctrl+Space") << "reading"
            << "editor"
            << "pause" << false;
        QTest::newRow("Ctrl+Shift+Space in the editor, at rest: play from the top")
            << QKeySequence("Ctrl+Shift+Space") << "rest"
            << "editor"
            << "top" << false;
        QTest::newRow("Ctrl+Shift+Space in the editor, paused: resume")
            << QKeySequence("Ctrl+Shift+Space") << "paused"
            << "editor"
            << "resume" << false;
        // In the face state the talking flag is set. No row here runs a command, and Space typed
        // no character in either row.
        QTest::newRow("Space elsewhere while the face talks: nothing") << space << "face"
                                                                       << "other"
                                                                       << "none" << false;
        QTest::newRow("Ctrl+Space in the editor while the face talks: nothing")
            << QKeySequence("Ctrl+Space") << "face"
            << "editor"
            << "none" << false;

        // Escape stops a reading or a paused reading. At rest it does nothing, and it never types
        // a character.
        const QKeySequence esc(Qt::Key_Escape);
        QTest::newRow("Escape in the editor, reading: stop") << esc << "reading"
                                                             << "editor"
                                                             << "stop" << false;
        QTest::newRow("Escape in the editor, paused: stop") << esc << "paused"
                                                            << "editor"
                                                            << "stop" << false;
        QTest::newRow("Escape elsewhere, reading: stop") << esc << "reading"
                                                         << "other"
                                                         << "stop" << false;
        QTest::newRow("Escape in the editor, at rest: nothing") << esc << "rest"
                                                                << "editor"
                                                                << "none" << false;
        QTest::newRow("Shift+Escape elsewhere, reading: nothing")
            << QKeySequence("Shift+Esc") << "reading"
            << "other"
            << "none" << false;
        QTest::newRow("Shift+Escape in the editor, reading: stop (its character)")
            << QKeySequence("Shift+Esc") << "reading"
            << "editor"
            << "stop" << false;

        // The arrows move between sentences and change the speed only while reading. At rest Left
        // is the editor's ordinary caret move.
        QTest::newRow("Left, reading: previous sentence") << QKeySequence(Qt::Key_Left) << "reading"
                                                          << "editor"
                                                          << "previous" << false;
        QTest::newRow("Shift+Left, reading: previous sentence")
            << QKeySequence("Shift+Left") << "reading"
            << "editor"
            << "previous" << false;
        QTest::newRow("Right, reading: next sentence") << QKeySequence(Qt::Key_Right) << "reading"
                                                       << "editor"
                                                       << "next"
                                                       << false;
        QTest::newRow("Up, reading: faster") << QKeySequence(Qt::Key_Up) << "reading"
                                             << "editor"
                                             << "faster" << false;
        QTest::newRow("Down, reading: slower") << QKeySequence(Qt::Key_Down) << "reading"
                                               << "editor"
                                               << "slower"
                                               << false;
        QTest::newRow("Left, at rest: the caret moves") << QKeySequence(Qt::Key_Left) << "rest"
                                                        << "editor"
                                                        << "caret"
                                                        << false;

        QTest::newRow("Ctrl+comma in the editor: smaller font") << QKeySequence("Ctrl+,") << "rest"
                                                                << "editor"
                                                                << "smaller" << false;
        QTest::newRow("Ctrl+full stop elsewhere, reading: larger font")
            << QKeySequence("Ctrl+.") << "reading"
            << "other"
            << "larger" << false;

        // Every dock row counts clicks of the Dock item, whose handler is replaced, so docking is
        // counted but never done.
        QTest::newRow("Ctrl+D, at rest: dock") << QKeySequence("Ctrl+D") << "rest"
                                               << "editor"
                                               << "dock" << false;
        QTest::newRow("Ctrl+D, reading: dock") << QKeySequence("Ctrl+D") << "reading"
                                               << "other"
                                               << "dock" << false;
        QTest::newRow("Ctrl+Alt+D, floating: the Dock item") << QKeySequence("Ctrl+Alt+D") << "rest"
                                                             << "editor"
                                                             << "dock" << false;
        QTest::newRow("Ctrl+D, docked: undock") << QKeySequence("Ctrl+D") << "docked"
                                                << "editor"
                                                << "dock" << false;
        QTest::newRow("Ctrl+Alt+D, docked: undock") << QKeySequence("Ctrl+Alt+D") << "docked"
                                                    << "other"
                                                    << "dock"
                                                    << false;
        QTest::newRow("Ctrl+Alt+D with the Dock item hidden: still the item")
            << QKeySequence("Ctrl+Alt+D") << "dockhidden"
            << "other"
            << "dock" << false;
        // AltGr is a key of its own on X11, never Ctrl+Alt: it types its character.
        QTest::newRow("AltGr+D: its character, no docking")
            << QKeySequence(QKeyCombination(Qt::GroupSwitchModifier, Qt::Key_D)) << "rest"
            << "editor"
            << "none"
            << true;

        // Rows here expect "open", "print" or "save" to be recorded by the stubs in init exactly
        // once. The docked rows set the window up in the state keyTable builds by hand for them.
        QTest::newRow("Ctrl+O: the menu item") << QKeySequence("Ctrl+O") << "rest"
                                               << "other"
                                               << "open" << false;
        QTest::newRow("Ctrl+O docked, in the editor: once, by the editor's handler")
            << QKeySequence("Ctrl+O") << "docked"
            << "editor"
            << "open" << false;
        QTest::newRow("Ctrl+O docked, elsewhere: nothing") << QKeySequence("Ctrl+O") << "docked"
                                                           << "other"
                                                           << "none"
                                                           << false;
        QTest::newRow("Ctrl+N docked, in the editor: new") << QKeySequence("Ctrl+N") << "docked"
                                                           << "editor"
                                                           << "new"
                                                           << false;
        QTest::newRow("Ctrl+P: the menu item") << QKeySequence("Ctrl+P") << "rest"
                                               << "other"
                                               << "print" << false;
        QTest::newRow("Ctrl+P docked, in the editor: print") << QKeySequence("Ctrl+P") << "docked"
                                                             << "editor"
                                                             << "print" << false;
        QTest::newRow("Ctrl+S: the menu item") << QKeySequence("Ctrl+S") << "rest"
                                               << "editor"
                                               << "save" << false;
        QTest::newRow("Ctrl+S docked: the window's handler") << QKeySequence("Ctrl+S") << "docked"
                                                             << "other"
                                                             << "save" << false;
        QTest::newRow("Ctrl+F docked, in the editor: its context menu")
            << QKeySequence("Ctrl+F") << "docked"
            << "editor"
            << "find" << false;
        QTest::newRow("Ctrl+F docked, elsewhere: the window's handler")
            << QKeySequence("Ctrl+F") << "docked"
            << "other"
            << "find" << false;
        // A disabled item still takes its shortcut in these rows, so the key neither runs anything
        // nor reaches the editor as a character.
        QTest::newRow("F3 before any find: the disabled item takes it")
            << QKeySequence(Qt::Key_F3) << "rest"
            << "editor"
            << "none" << false;
        QTest::newRow("F3 docked before any find: nothing") << QKeySequence(Qt::Key_F3) << "docked"
                                                            << "other"
                                                            << "none" << false;
        QTest::newRow("Ctrl+Z with nothing to undo: the disabled item takes it")
            << QKeySequence("Ctrl+Z") << "rest"
            << "other"
            << "none" << false;
    }
    // Builds the row's state, gives focus to the target, and takes a snapshot. It sends the first
    // key of the sequence, pumps events and takes a second snapshot. It then checks that every
    // effect occurred only when the row's command names it.
    void keyTable()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, state);
        QFETCH(QString, focus);
        QFETCH(QString, command);
        QFETCH(bool, typed);
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        // With the save question off, Ctrl+N clears the text without a box waiting for an answer.
        Inside(m).FPromptSave() = false;
        m->activateWindow();
        f.SetText(kText);
        f.Select(kCaret, 0);
        int docks = 0;
        // Replacing the handler makes docks count the Dock item's clicks, without a real bar being
        // made.
        Inside(m).mnuDock()->OnClick = [&](QObject *) { ++docks; };
        TAppBar *bar = nullptr;
        // Paused is reached by starting a reading and then pressing the pause button, so a paused
        // row is also a speaking one.
        if (state == "reading" || state == "paused")
            f.Click(Inside(m).sbtnVCRPlay());
        if (state == "paused")
            f.Click(Inside(m).sbtnVCRPause());
        if (state == "face")
            Inside(m).FFaceTalking() = true;
        // The bar and the flags are set directly, and the main menu is detached, so that its
        // shortcuts stop working in the docked rows.
        if (state == "docked") {
            // What docking does to the keys: the bar exists and the main menu is detached.
            bar = new TAppBar(m);
            Inside(m).FAppBar() = bar;
            Inside(m).FDocked() = true;
            Inside(m).MainMenu1()->SetAttached(false);
        }
        if (state == "dockhidden")
            Inside(m).mnuDock()->SetVisible(false);
        // Selects kCaret again after the setup, so every row measures its caret and its typed
        // character from 30.
        f.Select(kCaret, 0);
        // "other" focus is the speed slider, a control that is not the editor.
        QWidget *target = focus == "editor" ? static_cast<QWidget *>(Inside(m).PlusMemo1()) : Inside(m).sclSpeed();
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        const int spokenBefore = f.Spoken().size();
        const TState b = stateOf(f);

        // Only the first key combination of the sequence is sent, with its key and modifiers split
        // apart for keyClick.
        const QKeyCombination k = key[0];
        QTest::keyClick(target, k.key(), k.keyboardModifiers());
        f.Pump();
        // A sentence jump reaches the engine only after events are pumped, so the test waits for a
        // new spoken entry before comparing.
        if (command == "previous" || command == "next")
            QVERIFY(f.PumpUntil([&] { return f.Spoken().size() > spokenBefore; }));
        const TState a = stateOf(f);

        // The command.
        const bool started = !b.Speaking && a.Speaking;
        // Started means a change from not speaking to speaking. It must happen for play and top
        // and for no other row.
        QCOMPARE(started, command == "play" || command == "top");
        if (command == "play") {
            QVERIFY(a.PlayDown);
            // The sentence holding caret 30 is taken from 27, the blank after the first sentence.
            QCOMPARE(a.SpeakStart, 27);
        } else if (command == "top") {
            QVERIFY(a.TopDown);
            QCOMPARE(a.SpeakStart, 0);
        }
        // Each transition is compared both ways, so a stop, pause or resume in a row that names
        // another command also fails.
        QCOMPARE(b.Speaking && !a.Speaking, command == "stop");
        QCOMPARE(!b.Paused && a.Paused, command == "pause");
        QCOMPARE(b.Paused && !a.Paused && a.Speaking, command == "resume");
        // The fake engine's own pause state must agree with the pause button.
        if (command == "pause" || command == "resume")
            QCOMPARE(f.Engine->IsPaused(), command == "pause");
        // From the second sentence, previous is the first one and next is the third; the newline
        // before the third is removed by trimmed.
        if (command == "previous")
            QCOMPARE(f.Spoken().last().trimmed(), QStringLiteral("The first sentence is here."));
        else if (command == "next")
            QCOMPARE(f.Spoken().last().trimmed(), QStringLiteral("A new paragraph starts now."));
        else
            QCOMPARE(f.Spoken().size(), spokenBefore + (started ? 1 : 0));
        // Speed and font move by exactly one slider step, and only in their own rows.
        QCOMPARE(a.Speed - b.Speed, command == "faster" ? 1 : command == "slower" ? -1
                                                                                  : 0);
        QCOMPARE(a.Font - b.Font, command == "larger" ? 1 : command == "smaller" ? -1
                                                                                 : 0);
        // In every row, including those with no font command, the editor's point size equals the
        // font slider's position.
        QCOMPARE(Inside(m).PlusMemo1()->font().pointSize(), a.Font);
        QCOMPARE(docks, command == "dock" ? 1 : 0);
        QCOMPARE(a.FindShown, command == "find");
        // Only open, save and print rows may have recorded a dialog, and only their own.
        QStringList ran = FRan;
        QCOMPARE(ran, command == "open" || command == "save" || command == "print" ? QStringList{command} : QStringList());
        // Ctrl+N leaves an empty text. Left at rest moves the caret back one, from 30 to 29. A row
        // with no command moves the caret only by a typed character.
        if (command == "new")
            QVERIFY(a.Text.isEmpty());
        else if (command == "caret")
            QCOMPARE(a.Caret, b.Caret - 1);
        else if (command == "none")
            QCOMPARE(a.Caret, b.Caret + (typed ? 1 : 0));

        // The character.
        const QString typedText = QString(b.Text).insert(b.Caret, QChar(QTest::keyToAscii(k.key())).toLower());
        // The new command has already been checked by its empty text.
        if (command != "new")
            QCOMPARE(a.Text, typed ? typedText : b.Text);
        // Nothing is left waiting to drop the next character.
        QVERIFY(!Inside(m).FSuppressKeyPress());

        // Undoes the state set by hand before the fixture goes, deleting the bar made for the
        // docked rows.
        Inside(m).FFaceTalking() = false;
        if (bar) {
            Inside(m).FAppBar() = nullptr;
            Inside(m).FDocked() = false;
            delete bar;
        }
    }

    // Escape in the editor closes the find dialogs, also while it stops a reading.
    void escapeClosesTheFindDialogs_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::newRow("at rest") << false;
        QTest::newRow("reading") << true;
    }
    // Opens the find dialog through its menu handler, then sends Escape to the focused editor. In
    // both rows the dialog must be hidden and nothing speaking.
    void escapeClosesTheFindDialogs()
    {
        QFETCH(bool, reading);
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        f.SetText(kText);
        m->Find1Click(Inside(m).Find1());
        QVERIFY(Inside(m).FindDialog1()->isVisible());
        if (reading)
            f.Click(Inside(m).sbtnVCRPlay());
        m->activateWindow();
        Inside(m).PlusMemo1()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Inside(m).PlusMemo1()));
        QTest::keyClick(Inside(m).PlusMemo1(), Qt::Key_Escape);
        QVERIFY(!Inside(m).FindDialog1()->isVisible());
        QVERIFY(!Inside(m).FSpeaking());
    }

    // Up at the fastest position keeps it and gives the engine the speed again.
    void upAtTheTopSpeed()
    {
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        f.SetText(kText);
        // Setting the position alone does not reach the window, so the change handler is run as
        // well.
        Inside(m).sclSpeed()->SetPosition(10);
        m->sclSpeedChange(Inside(m).sclSpeed(), 10);
        f.Click(Inside(m).sbtnVCRPlay());
        Inside(m).PlusMemo1()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Inside(m).PlusMemo1()));
        // The engine's log is filtered for speed entries; Up at position 10 must add exactly one
        // while the slider stays at 10.
        const int speeds = f.Engine->Log.filter(QStringLiteral("speed")).size();
        QTest::keyClick(Inside(m).PlusMemo1(), Qt::Key_Up);
        QCOMPARE(Inside(m).sclSpeed()->Position(), 10);
        QCOMPARE(f.Engine->Log.filter(QStringLiteral("speed")).size(), speeds + 1);
        m->lblSpeedClick(Inside(m).lblSpeed());
    }

    // Ctrl+comma and Ctrl+full stop within 6..60, setting the editor's font again at the ends;
    // the label resets 10; the size is the display settings' (written at exit); a position set
    // while the settings load changes nothing.
    void fontSize_data()
    {
        // start is the slider position set first. keys is a key sequence or "label", which clicks
        // the size label. size is the position and point size expected afterwards.
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("size");
        QTest::newRow("smaller") << 12 << "Ctrl+," << 11;
        QTest::newRow("larger") << 12 << "Ctrl+." << 13;
        // 6 and 60 are the slider's ends, where the key keeps the position.
        QTest::newRow("smallest stays") << 6 << "Ctrl+," << 6;
        QTest::newRow("largest stays") << 60 << "Ctrl+." << 60;
        QTest::newRow("the label resets") << 33 << "label" << 10;
    }
    // After the key or the click, the slider, the editor's font and the settings' display font
    // must all agree on the size, and the text must be unchanged.
    void fontSize()
    {
        QFETCH(int, start);
        QFETCH(QString, keys);
        QFETCH(int, size);
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        f.SetText(kText);
        const QString text = f.Text();
        Inside(m).sclFont()->SetPosition(start);
        m->sclFontChange(Inside(m).sclFont(), start);
        QCOMPARE(Inside(m).PlusMemo1()->font().pointSize(), start);
        // A font of another size set behind the slider's back: the key sets the editor's again.
        QFont other = Inside(m).PlusMemo1()->font();
        // 7 or 59 differs from every start in the table. At the ends, where the position does not
        // change, the key must still put the slider's size back into the editor.
        other.setPointSize(start == 6 ? 7 : 59);
        Inside(m).PlusMemo1()->setFont(other);
        // The label is clicked with the mouse, not given focus.
        if (keys == "label") {
            QTest::mouseClick(Inside(m).lblFontSize(), Qt::LeftButton);
        } else {
            Inside(m).PlusMemo1()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Inside(m).PlusMemo1()));
            const QKeyCombination k = QKeySequence(keys)[0];
            QTest::keyClick(Inside(m).PlusMemo1(), k.key(), k.keyboardModifiers());
        }
        QCOMPARE(Inside(m).sclFont()->Position(), size);
        QCOMPARE(Inside(m).PlusMemo1()->font().pointSize(), size);
        QCOMPARE(m->CurrentSettings().Display.Font.pointSize(), size);
        QCOMPARE(f.Text(), text);

        // The slider moved by the user (an arrow of its own) sets the font as well.
        Inside(m).sclFont()->ButtonUp()->Step();
        QCOMPARE(m->CurrentSettings().Display.Font.pointSize(), Inside(m).sclFont()->Position());
        QCOMPARE(Inside(m).PlusMemo1()->font().pointSize(), Inside(m).sclFont()->Position());
        size = Inside(m).sclFont()->Position();

        // While FLoading is set, a change handler call with 20 must leave the editor's font at the
        // last size.
        Inside(m).FLoading() = true;
        m->sclFontChange(Inside(m).sclFont(), 20);
        Inside(m).FLoading() = false;
        QCOMPARE(Inside(m).PlusMemo1()->font().pointSize(), size);
    }

private:
    QStringList FRan;
    // Optional, so that init and cleanup can create and destroy a scope for each test function
    // instead of one for the whole program.
    std::optional<TReaderServicesScope> FServices;
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
