// Menu items, the shortcut router and the window's key events.
#include "ui/KeyRouter.h"
#include "ui/Menus.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A focusable control that records what reaches its own key handling.
class Probe : public QWidget {
public:
    // StrongFocus lets the probe hold keyboard focus like a real editor, so the tests can wait for
    // QApplication::focusWidget() to become this probe before sending keys.
    explicit Probe(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    // Each stroke that got past the menus and key handlers into this probe, as the Qt key and its
    // text; the tests use its size to tell whether the router let a stroke through, and its
    // entries to see what the window's handlers left of it.
    QList<QPair<int, QString>> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // QTest::keyClick with modifiers also sends presses for the modifier keys themselves;
        // dropping them leaves one entry per clicked key, so Ctrl+Z adds only the Z.
        if (!isModifier(e->key()))
            keys << qMakePair(e->key(), e->text());
    }

public:
    // Counts only Control, Shift, Alt and Meta as modifiers; any other key, AltGr included, is
    // recorded.
    static bool isModifier(int k) { return k == Qt::Key_Control || k == Qt::Key_Shift || k == Qt::Key_Alt || k == Qt::Key_Meta; }
};

// Gives each test its own window: an editor with the popup attached, a second control without one,
// a main menu of File (with the hidden submenu More), Edit and Controls, and window key handlers
// with preview on. Clicked items and the window's key-downs and characters are collected here for
// the checks.
struct Fixture {
    QMainWindow win;
    Probe *editor;
    Probe *other;
    TMainMenu *main;
    TPopupMenu *popup;
    // Object names of the items whose OnClick ran, in order, filled by rec.
    QStringList clicked;
    // Key-downs seen by the window's handler, modifier keys left out so that a Ctrl+Z click
    // records only the Z.
    QList<quint16> formKeys;
    QString formChars;

    Fixture()
    {
        auto *central = new QWidget;
        auto *lay = new QVBoxLayout(central);
        editor = new Probe(central);
        other = new Probe(central);
        lay->addWidget(editor);
        lay->addWidget(other);
        win.setCentralWidget(central);
        main = new TMainMenu(&win);
        main->SetMenuBar(win.menuBar());
        // The sender passed to OnClick is expected to be the item, so its object name ("Undo1",
        // "Open1") identifies which entry fired.
        auto rec = [this](QObject *s) { clicked << s->objectName(); };
        TMenuItem *file = main->Items()->Add("File1", "&File");
        TMenuItem *sub = file->Add("popFile", "&More");
        sub->Add("Open1", "&Open", QKeySequence("Ctrl+O"), rec);
        // A hidden submenu is kept so the tests can show that its items still answer their
        // shortcuts.
        sub->SetVisible(false);
        TMenuItem *edit = main->Items()->Add("Edit1", "&Edit");
        edit->Add("Undo1", "&Undo", QKeySequence("Ctrl+Z"), rec);
        // Delete has no modifier and no popup entry, so with the editor focused it must fall
        // through from the context menu to this item.
        edit->Add("Clear1", "Cle&ar", QKeySequence(Qt::Key_Delete), rec);
        // Disabled from the start: while the menu is attached it still swallows F3 without a
        // click, and an opening handler can enable it before the shortcut is judged.
        edit->Add("RepeatFind1", "&Repeat Find", QKeySequence(Qt::Key_F3), rec)->SetEnabled(false);
        TMenuItem *hidden = edit->Add("EditWith1", "&Edit with", QKeySequence("Ctrl+E"), rec);
        // Hidden, yet its Ctrl+E is expected to click it.
        hidden->SetVisible(false);
        TMenuItem *controls = main->Items()->Add("Controls1", "&Controls");
        controls->Add("mnuDock", "&Dock", QKeySequence("Ctrl+Alt+D"), rec);
        popup = new TPopupMenu(&win);
        // Shares Ctrl+Z with the main menu's Undo1; for the control the popup is attached to, this
        // entry is expected to win.
        popup->Items()->Add("mnuPopupUndo", "&Undo", QKeySequence("Ctrl+Z"), rec);
        popup->Items()->Add("mnuPopupFind", "&Find...", QKeySequence("Ctrl+F"), rec);
        // The popup applies only to the editor; with "other" focused, Ctrl+F finds no item and
        // goes on to the handlers.
        popup->AttachTo(editor);
        // For returns the window's handler object; tests call it again later and replace these
        // handlers, so the last assignment is the one that runs.
        TFormKeys *keys = TFormKeys::For(&win);
        // With preview on, the window's handlers see a stroke before the focused control does.
        keys->SetKeyPreview(true);
        keys->OnKeyDown = [this](QObject *, quint16 &Key, TShiftState) {
            // Filters out the modifier key-downs, the counterpart of Probe::isModifier, so a
            // checked list holds just the main key.
            if (Key != VK_CONTROL && Key != VK_SHIFT && Key != VK_MENU)
                formKeys << Key;
        };
        keys->OnKeyPress = [this](QObject *, QChar &Key) { formChars += Key; };
        win.show();
        // Activation is asynchronous, which is why every test waits with QTRY_COMPARE until the
        // focus has really moved.
        win.activateWindow();
    }
};

} // namespace

class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void shortcutRules_data();
    void shortcutRules();
    void formKeyHandlersSplitTheStroke_data();
    void formKeyHandlersSplitTheStroke();
    void formWithoutPreviewSeesOnlyItsOwnKeys();
    void handlersFollowTheWindowsOwnFocus_data();
    void handlersFollowTheWindowsOwnFocus();
    void popupShowsItemsAsTheyStand();
    void radioItemsUncheckTheirGroup();
    void mainMenuTitleClickRunsBeforeOpening();
    void menuChangeEvent();
    void openingHandlerChangesItsOwnMenu_data();
    void openingHandlerChangesItsOwnMenu();
    void shortcutSeesItemAsItsMenuOpens_data();
    void shortcutSeesItemAsItsMenuOpens();
    void controlKeyHandlersAfterTheWindows_data();
    void controlKeyHandlersAfterTheWindows();
    void ctrlSpaceIsABlankForTheHandlers();
    void textControlGetsNothingOnceItsCharacterIsTaken_data();
    void textControlGetsNothingOnceItsCharacterIsTaken();
};

// focus, attached, key, the item clicked ("" none), whether the window's and the control's
// key handling saw the key-down.
void TestMenus::shortcutRules_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("formSees");
    QTest::addColumn<bool>("controlSees");
    // Both menus have Ctrl+Z; the editor's context menu takes it, and a key taken by a menu
    // reaches neither the window's handlers nor the control.
    QTest::newRow("context menu before main menu") << "editor" << true << QKeySequence("Ctrl+Z") << "mnuPopupUndo" << false << false;
    QTest::newRow("main menu for a control without one") << "other" << true << QKeySequence("Ctrl+Z") << "Undo1" << false << false;
    QTest::newRow("main menu when the context menu lacks the key") << "editor" << true << QKeySequence(Qt::Key_Delete) << "Clear1" << false << false;
    // F3 matches only the disabled RepeatFind1: nothing is clicked, yet the key is still consumed.
    QTest::newRow("disabled item takes the key") << "other" << true << QKeySequence(Qt::Key_F3) << "" << false << false;
    QTest::newRow("hidden item is clicked") << "other" << true << QKeySequence("Ctrl+E") << "EditWith1" << false << false;
    QTest::newRow("item of a hidden submenu is clicked") << "other" << true << QKeySequence("Ctrl+O") << "Open1" << false << false;
    // Ctrl+Shift+Z must not match Ctrl+Z, so the stroke is not taken and reaches both the window
    // and the control.
    QTest::newRow("modifiers compared exactly") << "other" << true << QKeySequence("Ctrl+Shift+Z") << "" << true << true;
    QTest::newRow("detached main menu: key goes on") << "other" << false << QKeySequence("Ctrl+Z") << "" << true << true;
    // Once detached, the main menu neither clicks nor swallows its keys, disabled or not.
    QTest::newRow("detached main menu: disabled item no longer takes it") << "other" << false << QKeySequence(Qt::Key_F3) << "" << true << true;
    QTest::newRow("detached main menu: context menu still works") << "editor" << false << QKeySequence("Ctrl+F") << "mnuPopupFind" << false << false;
    QTest::newRow("context menu only for its control") << "other" << true << QKeySequence("Ctrl+F") << "" << true << true;
    // Ctrl+Alt+D has to match with all three modifiers compared.
    QTest::newRow("three modifiers") << "other" << true << QKeySequence("Ctrl+Alt+D") << "mnuDock" << false << false;
}

void TestMenus::shortcutRules()
{
    QFETCH(QString, focus);
    QFETCH(bool, attached);
    QFETCH(QKeySequence, key);
    QFETCH(QString, item);
    QFETCH(bool, formSees);
    QFETCH(bool, controlSees);
    Fixture f;
    // SetAttached is expected to show or hide the bar that SetMenuBar received.
    f.main->SetAttached(attached);
    QCOMPARE(f.win.menuBar()->isVisible(), attached);
    Probe *target = focus == "editor" ? f.editor : f.other;
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // Each row holds a single combination, so only the first entry of the sequence is sent.
    const QKeyCombination k = key[0];
    QTest::keyClick(target, k.key(), k.keyboardModifiers());
    // At most one item is expected per stroke; an empty name in the row means none.
    QCOMPARE(f.clicked, item.isEmpty() ? QStringList() : QStringList{item});
    QCOMPARE(!f.formKeys.isEmpty(), formSees);
    QCOMPARE(!target->keys.isEmpty(), controlSees);
}

// What the window's handlers do to a stroke, and what the focused control then gets.
void TestMenus::formKeyHandlersSplitTheStroke_data()
{
    QTest::addColumn<int>("key");
    // zeroKey makes the window's key-down handler set the key to 0; zeroChar makes its key-press
    // handler clear the character.
    QTest::addColumn<bool>("zeroKey");
    QTest::addColumn<bool>("zeroChar");
    QTest::addColumn<int>("controlKey"); // -1: nothing reached the control
    QTest::addColumn<QString>("controlText");
    QTest::newRow("untouched") << int(Qt::Key_A) << false << false << int(Qt::Key_A) << "a";
    // Zeroing the key-down still lets the character through: the control gets key 0 with text " ".
    QTest::newRow("key-down taken, character goes on") << int(Qt::Key_Space) << true << false << 0 << " ";
    // Clearing the character leaves the key-down: the control gets Key_Space with empty text.
    QTest::newRow("character taken, key-down goes on") << int(Qt::Key_Space) << false << true << int(Qt::Key_Space) << "";
    QTest::newRow("both taken") << int(Qt::Key_Space) << true << true << -1 << "";
    // Left has no character, so taking its key-down alone leaves nothing for the control.
    QTest::newRow("key without character, taken") << int(Qt::Key_Left) << true << false << -1 << "";
}

void TestMenus::formKeyHandlersSplitTheStroke()
{
    QFETCH(int, key);
    QFETCH(bool, zeroKey);
    QFETCH(bool, zeroChar);
    QFETCH(int, controlKey);
    QFETCH(QString, controlText);
    Fixture f;
    TFormKeys *keys = TFormKeys::For(&f.win);
    QObject *sender = nullptr;
    // Replaces the fixture's handler; it records the key before any zeroing, so formKeys counts
    // every key-down.
    keys->OnKeyDown = [&](QObject *s, quint16 &Key, TShiftState) {
        sender = s;
        f.formKeys << Key;
        if (zeroKey)
            Key = 0;
    };
    keys->OnKeyPress = [&](QObject *, QChar &c) {
        f.formChars += c;
        if (zeroChar)
            c = QChar();
    };
    f.other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.other);
    QTest::keyClick(f.other, Qt::Key(key));
    // The window's handler receives the window as sender, not the focused control.
    QCOMPARE(sender, &f.win);
    // One key-down per click; the release is not reported as a second key-down.
    QCOMPARE(f.formKeys.size(), 1);
    if (controlKey < 0) {
        QVERIFY(f.other->keys.isEmpty());
        return;
    }
    QCOMPARE(f.other->keys.size(), 1);
    QCOMPARE(f.other->keys[0].first, controlKey);
    QCOMPARE(f.other->keys[0].second, controlText);
}

void TestMenus::formWithoutPreviewSeesOnlyItsOwnKeys()
{
    Fixture f;
    // With preview off, strokes sent to a focused child must not reach the window's handler, while
    // the child still gets them.
    TFormKeys::For(&f.win)->SetKeyPreview(false);
    f.other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.other);
    QTest::keyClick(f.other, Qt::Key_A);
    QVERIFY(f.formKeys.isEmpty());
    QCOMPARE(f.other->keys.size(), 1);
}

void TestMenus::handlersFollowTheWindowsOwnFocus_data()
{
    QTest::addColumn<bool>("active");
    QTest::newRow("the window active") << true;
    // As after the window was made again: Qt's own focus is empty, the keys still come.
    QTest::newRow("no window active for Qt") << false;
}

void TestMenus::handlersFollowTheWindowsOwnFocus()
{
    QFETCH(bool, active);
    Fixture f;
    f.editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.editor);
    if (!active) {
        // Clearing the active window empties Qt's focus widget while the window keeps its own
        // focus widget, which the handlers are expected to follow.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!QApplication::focusWidget());
    }
    QCOMPARE(f.win.focusWidget(), f.editor);
    // No item has Ctrl+D (Dock needs Alt too), so it passes to the window handler and the editor;
    // Delete then matches Clear1, since the popup has no Delete.
    QTest::keyClick(f.editor, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(f.editor, Qt::Key_Delete);
    // The main menu took its key; the window's handlers saw the other once, and the editor got
    // what they left.
    QCOMPARE(f.formKeys, QList<quint16>{'D'});
    QCOMPARE(f.clicked, QStringList{"Clear1"});
    QCOMPARE(f.editor->keys.size(), 1);
    QCOMPARE(f.editor->keys[0].first, int(Qt::Key_D));
}

void TestMenus::popupShowsItemsAsTheyStand()
{
    QWidget owner;
    TPopupMenu popup(&owner);
    int popups = 0;
    TMenuItem *copy = popup.Items()->Add("popCopy", "&Copy", QKeySequence("Ctrl+C"));
    TMenuItem *edit = popup.Items()->Add("popEdit", "&Edit with HomeSite", QKeySequence("Ctrl+E"));
    popup.Items()->AddSeparator("N1");
    TMenuItem *file = popup.Items()->Add("popFile", "&File");
    TMenuItem *name = file->Add("popFileName", "FileName");
    name->SetChecked(true);
    // The opening handler runs once, before the menu is shown, with the popup as sender; what it
    // changes must show in the opened menu.
    popup.OnPopup = [&](QObject *s) {
        ++popups;
        QCOMPARE(s, &popup);
        edit->SetVisible(false);
        copy->SetEnabled(false);
    };
    QMenu *m = popup.QtMenu();
    m->popup(QPoint(10, 10));
    QTRY_VERIFY(m->isVisible());
    QCOMPARE(popups, 1);
    const QList<QAction *> acts = m->actions();
    // The hidden Edit entry yields no action, so only three remain.
    QCOMPARE(acts.size(), 3); // Copy, separator, File
    // An action's text is the caption, a tab and the shortcut in native form; Copy is shown
    // disabled by the handler.
    QCOMPARE(acts[0]->text(), QString("&Copy\t") + QKeySequence("Ctrl+C").toString(QKeySequence::NativeText));
    QVERIFY(!acts[0]->isEnabled());
    QVERIFY(acts[1]->isSeparator());
    QMenu *sub = QMenu::menuInAction(acts[2]);
    QVERIFY(sub);
    // The submenu is never opened here, so aboutToShow is emitted by hand to make it fill in its
    // entries.
    emit sub->aboutToShow();
    QCOMPARE(sub->actions().size(), 1);
    QVERIFY(sub->actions()[0]->isChecked());
    m->hide();

    // A chosen entry is clicked only while enabled.
    int clicks = 0;
    copy->OnClick = [&](QObject *) { ++clicks; };
    copy->SetEnabled(true);
    // Cleared so the reopened menu is not disabled again by the earlier handler.
    popup.OnPopup = nullptr;
    m->popup(QPoint(10, 10));
    QTRY_VERIFY(m->isVisible());
    // Triggering the action must reach the item's OnClick now that it is enabled.
    m->actions()[0]->trigger();
    QCOMPARE(clicks, 1);
    m->hide();
}

void TestMenus::radioItemsUncheckTheirGroup()
{
    QObject owner;
    // The owner is a bare QObject, so a popup without a widget is exercised.
    TPopupMenu popup(&owner);
    QList<TMenuItem *> modes;
    for (int i = 0; i < 5; ++i) {
        TMenuItem *m = popup.Items()->Add(QString("mode%1").arg(i), QString("Mode %1").arg(i));
        m->SetRadioItem(true);
        m->SetGroupIndex(1);
        modes << m;
    }
    modes[1]->SetChecked(true);
    // Radio items of one group index: checking mode3 unchecks mode1, leaving one checked.
    modes[3]->SetChecked(true);
    QVERIFY(!modes[1]->Checked());
    QVERIFY(modes[3]->Checked());
    // FindItem looks items up by their object name.
    QCOMPARE(popup.FindItem("mode3"), modes[3]);
}

void TestMenus::mainMenuTitleClickRunsBeforeOpening()
{
    Fixture f;
    TMenuItem *controls = f.main->FindItem("Controls1");
    TMenuItem *dock = f.main->FindItem("mnuDock");
    // The title's OnClick is expected to run as its menu opens, so the caption set here appears in
    // the menu being shown.
    controls->OnClick = [&](QObject *) { dock->SetCaption("&Undock"); };
    QMenu *m = nullptr;
    // The bar's actions may appear only after the event loop has run, hence the retry until
    // Controls1's menu is found.
    QTRY_VERIFY([&] {
        for (QAction *a : f.win.menuBar()->actions())
            if (a->objectName() == "Controls1")
                m = QMenu::menuInAction(a);
        return m != nullptr;
    }());
    emit m->aboutToShow();
    // section('\t', 0, 0) strips the shortcut text, leaving the caption.
    QCOMPARE(m->actions().value(0)->text().section('\t', 0, 0), QString("&Undock"));

    // A caption change of a title reaches the bar.
    controls->SetCaption("&Steuerung");
    QTRY_VERIFY([&] {
        for (QAction *a : f.win.menuBar()->actions())
            if (a->objectName() == "Controls1")
                return a->text() == "&Steuerung";
        return false;
    }());
}

void TestMenus::menuChangeEvent()
{
    QObject owner;
    TPopupMenu popup(&owner);
    TMenuItem *name = popup.Items()->Add("popFileName", "FileName");
    int changes = 0;
    // The count runs as: SetEnabled(false) fires once, the handler's new caption fires a second
    // time, and its repeat of the same caption must not fire again, so changes ends at 2.
    popup.OnChange = [&](QObject *, TMenuItem *, bool) {
        ++changes;
        name->SetCaption("/disc/index.html"); // a handler that changes the menu again settles
    };
    name->SetEnabled(false);
    QCOMPARE(name->Caption(), QString("/disc/index.html"));
    QCOMPARE(changes, 2);
}

namespace {
// Finds the bar entry whose object name is given; null while the bar has not yet been built, which
// is why callers retry.
QAction *barAction(QMenuBar *bar, const QString &name)
{
    for (QAction *a : bar->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}
} // namespace

// What an opening handler does to the menu it opens (the recent-file list, the tray menu):
// the menu stays open and shows the items as the handler left them.
void TestMenus::openingHandlerChangesItsOwnMenu_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nothing") << "" << QStringList{"&Undo", "Cle&ar", "&Repeat Find"};
    QTest::newRow("item added") << "add" << QStringList{"&Undo", "Cle&ar", "&Repeat Find", "&1 /home/a.txt"};
    // The handler deletes Undo1 outright while its menu is opening.
    QTest::newRow("item removed and deleted") << "remove" << QStringList{"Cle&ar", "&Repeat Find"};
    QTest::newRow("item hidden") << "hide" << QStringList{"&Undo", "&Repeat Find"};
    QTest::newRow("item re-captioned") << "caption" << QStringList{"&Redo", "Cle&ar", "&Repeat Find"};
    // Renaming the title changes the bar text but leaves the menu's entries as they are.
    QTest::newRow("own title re-captioned") << "title" << QStringList{"&Undo", "Cle&ar", "&Repeat Find"};
    // A title added during opening must not disturb the open menu; it appears in the bar only
    // later.
    QTest::newRow("new title in the bar") << "newtitle" << QStringList{"&Undo", "Cle&ar", "&Repeat Find"};
}

void TestMenus::openingHandlerChangesItsOwnMenu()
{
    QFETCH(QString, change);
    QFETCH(QStringList, shown);
    Fixture f;
    TMenuItem *edit = f.main->FindItem("Edit1");
    // The title's OnClick serves as the opening handler of the Edit menu.
    edit->OnClick = [&](QObject *) {
        if (change == "add")
            edit->Add("mnuHistory0", "&1 /home/a.txt");
        else if (change == "remove")
            delete f.main->FindItem("Undo1");
        else if (change == "hide")
            f.main->FindItem("Clear1")->SetVisible(false);
        else if (change == "caption")
            f.main->FindItem("Undo1")->SetCaption("&Redo");
        else if (change == "title")
            edit->SetCaption("&Bearbeiten");
        else if (change == "newtitle")
            f.main->Items()->Add("Help1", "&Help")->Add("About1", "&About");
    };
    QMenuBar *bar = f.win.menuBar();
    QTRY_VERIFY(barAction(bar, "Edit1"));
    // QPointer turns to null if the opening handler deletes the menu, so the check below fails
    // instead of touching freed memory.
    QPointer<QMenu> m = QMenu::menuInAction(barAction(bar, "Edit1"));
    // Making the bar action active opens its menu as a user click would.
    bar->setActiveAction(barAction(bar, "Edit1"));
    QTRY_VERIFY(m && m->isVisible());
    QTest::qWait(50); // a bar rebuilt behind the menu's back shows only after the event loop ran
    QVERIFY2(m && m->isVisible(), "the opened menu was deleted or closed by its own opening handler");
    QStringList captions;
    // Collects the visible, non-separator captions with their shortcuts stripped, in menu order.
    for (QAction *a : m->actions())
        if (a->isVisible() && !a->isSeparator())
            captions << a->text().section('\t', 0, 0);
    QCOMPARE(captions, shown);
    if (change == "title")
        QCOMPARE(barAction(bar, "Edit1")->text(), QString("&Bearbeiten"));
    m->hide();
    if (change == "newtitle")
        QTRY_VERIFY(barAction(bar, "Help1")); // the bar catches up once the menu has closed
}

// A shortcut finds its item enabled or disabled as the user would see it in the opened menu:
// the opening handlers of the menus above it run first (an item enabled only "when the menu
// opens" must not stay dead for its key).
void TestMenus::shortcutSeesItemAsItsMenuOpens_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("change"); // what the opening handler does
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<QStringList>("opened"); // the handlers that ran, in order
    QTest::newRow("main menu title enables its item") << "other" << QKeySequence(Qt::Key_F3) << "enable"
                                                      << QStringList{"RepeatFind1"} << QStringList{"Edit1"};
    QTest::newRow("main menu title disables its item") << "other" << QKeySequence("Ctrl+Z") << "disable"
                                                       << QStringList{} << QStringList{"Edit1"};
    QTest::newRow("context menu enables its item") << "editor" << QKeySequence("Ctrl+F") << "enable"
                                                   << QStringList{"mnuPopupFind"} << QStringList{"popup"};
    QTest::newRow("context menu disables its item") << "editor" << QKeySequence("Ctrl+Z") << "disable"
                                                    << QStringList{} << QStringList{"popup"};
    // Open1 sits in the hidden More submenu, so both File1's and popFile's handlers run, top menu
    // first.
    QTest::newRow("every submenu above the item, from the top") << "other" << QKeySequence("Ctrl+O") << ""
                                                                << QStringList{"Open1"} << QStringList{"File1", "popFile"};
    // The handler swaps Undo1 for a new item with the same key, so the item has to be looked up
    // again after the handlers have run.
    QTest::newRow("item replaced by the handler: the new one is clicked") << "other" << QKeySequence("Ctrl+Z")
                                                                          << "replace" << QStringList{"Undo2"} << QStringList{"Edit1"};
    // Only the handler of the menu holding the item runs; Edit1 and File1 stay silent.
    QTest::newRow("other menus' handlers do not run") << "other" << QKeySequence("Ctrl+Alt+D") << ""
                                                      << QStringList{"mnuDock"} << QStringList{"Controls1"};
}

void TestMenus::shortcutSeesItemAsItsMenuOpens()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, key);
    QFETCH(QString, change);
    QFETCH(QStringList, clicked);
    QFETCH(QStringList, opened);
    Fixture f;
    QStringList ran;
    auto rec = [&f](QObject *s) { f.clicked << s->objectName(); };
    // Records which opening handler ran and, per the row's change, enables or disables the item
    // the shortcut is aimed at; an empty change only records.
    auto act = [&](const QString &who, TMenuItem *target) {
        ran << who;
        if (!target)
            return;
        if (change == "enable")
            target->SetEnabled(true);
        else if (change == "disable")
            target->SetEnabled(false);
    };
    TMenuItem *popupFind = f.popup->FindItem("mnuPopupFind");
    TMenuItem *popupUndo = f.popup->FindItem("mnuPopupUndo");
    // Starts disabled, so the "enable" row passes only if the popup's opening handler runs before
    // the item is judged.
    popupFind->SetEnabled(false);
    f.popup->OnPopup = [&](QObject *) { act("popup", key == QKeySequence("Ctrl+F") ? popupFind : popupUndo); };
    TMenuItem *edit = f.main->FindItem("Edit1");
    edit->OnClick = [&](QObject *) {
        if (change == "replace") {
            ran << "Edit1";
            delete f.main->FindItem("Undo1");
            // The new item has no caption, only its name, shortcut and click handler; rec makes it
            // show up as "Undo2".
            edit->Insert(0, [&] {
                auto *i = new TMenuItem;
                i->setObjectName("Undo2");
                i->SetShortCut(QKeySequence("Ctrl+Z"));
                i->OnClick = rec;
                return i;
            }());
            return;
        }
        // F3 aims at RepeatFind1, which the fixture disabled; any other key aims at Undo1.
        act("Edit1", key == QKeySequence(Qt::Key_F3) ? f.main->FindItem("RepeatFind1") : f.main->FindItem("Undo1"));
    };
    f.main->FindItem("File1")->OnClick = [&](QObject *) { ran << "File1"; };
    f.main->FindItem("popFile")->OnClick = [&](QObject *) { ran << "popFile"; };
    f.main->FindItem("Controls1")->OnClick = [&](QObject *) { ran << "Controls1"; };

    Probe *target = focus == "editor" ? f.editor : f.other;
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    const QKeyCombination k = key[0];
    QTest::keyClick(target, k.key(), k.keyboardModifiers());
    QCOMPARE(f.clicked, clicked);
    QCOMPARE(ran, opened);
    // Even in the rows where the handler disabled the item and nothing is clicked, the key is
    // still consumed.
    QVERIFY(target->keys.isEmpty()); // the menu took the key in every case
}

// The focused control's own key-down and key-press handlers: after the window's, each skipped
// when the window's handler took its part of the stroke; what they leave reaches the control.
void TestMenus::controlKeyHandlersAfterTheWindows_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("take"); // which handlers set their part to 0
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<int>("controlKey"); // -1: nothing reached the control
    QTest::addColumn<QString>("controlText");
    // Both key-down handlers run before either key-press handler; for Space the character printed
    // is a blank, hence the double space.
    const QStringList all{"form down 32", "control down 32", "form press  ", "control press  "};
    QTest::newRow("nothing taken") << QKeySequence(Qt::Key_Space) << "" << all << int(Qt::Key_Space) << " ";
    // The window zeroing the key-down skips the control's key-down, but the key-presses still run
    // and the control gets key 0 with text " ".
    QTest::newRow("window takes the key-down: the control's key-down is skipped")
        << QKeySequence(Qt::Key_Space) << "form down"
        << QStringList{"form down 32", "form press  ", "control press  "} << 0 << " ";
    // The control's own handler zeroing the key-down has the same effect on the control as the
    // window doing it, but every handler has already run.
    QTest::newRow("control takes the key-down") << QKeySequence(Qt::Key_Space) << "control down" << all << 0 << " ";
    QTest::newRow("window takes the character: the control's key-press is skipped")
        << QKeySequence(Qt::Key_Space) << "form press"
        << QStringList{"form down 32", "control down 32", "form press  "} << int(Qt::Key_Space) << "";
    QTest::newRow("control takes the character") << QKeySequence(Qt::Key_Space) << "control press" << all
                                                 << int(Qt::Key_Space) << "";
    // With both parts taken, nothing is left to deliver to the control.
    QTest::newRow("both taken by the control") << QKeySequence(Qt::Key_Space) << "control down,control press" << all
                                               << -1 << "";
    // Left has no character, so no key-press handler runs.
    QTest::newRow("a key without a character")
        << QKeySequence(Qt::Key_Left) << "" << QStringList{"form down 37", "control down 37"} << int(Qt::Key_Left) << "";
    // Escape produces character 27, so the key-press handlers run, and the control receives that
    // character as its text.
    QTest::newRow("Escape's character") << QKeySequence(Qt::Key_Escape) << ""
                                        << QStringList{"form down 27", "control down 27", "form press ESC",
                                                       "control press ESC"}
                                        << int(Qt::Key_Escape) << "ESC";
}

void TestMenus::controlKeyHandlersAfterTheWindows()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, take);
    QFETCH(QStringList, ran);
    QFETCH(int, controlKey);
    QFETCH(QString, controlText);
    Fixture f;
    QStringList got;
    // Prints character 27 as "ESC" so the expected lists stay readable.
    auto show = [](QChar c) { return c == QChar(27) ? QStringLiteral("ESC") : QString(c); };
    TFormKeys *form = TFormKeys::For(&f.win);
    form->OnKeyDown = [&](QObject *, quint16 &Key, TShiftState) {
        got << QStringLiteral("form down %1").arg(Key);
        if (take.contains("form down"))
            Key = 0;
    };
    form->OnKeyPress = [&](QObject *, QChar &c) {
        got << "form press " + show(c);
        if (take.contains("form press"))
            c = QChar();
    };
    TControlKeys *own = TControlKeys::For(f.editor);
    // For creates the control's handler object once and returns the same one afterwards.
    QCOMPARE(TControlKeys::For(f.editor), own);
    own->OnKeyDown = [&](QObject *s, quint16 &Key, TShiftState) {
        // The control's handlers get the control itself as sender.
        QCOMPARE(s, f.editor);
        got << QStringLiteral("control down %1").arg(Key);
        if (take.contains("control down"))
            Key = 0;
    };
    own->OnKeyPress = [&](QObject *, QChar &c) {
        got << "control press " + show(c);
        if (take.contains("control press"))
            c = QChar();
    };
    f.editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.editor);
    const QKeyCombination k = key[0];
    QTest::keyClick(f.editor, k.key(), k.keyboardModifiers());
    QCOMPARE(got, ran);
    if (controlKey < 0) {
        QVERIFY(f.editor->keys.isEmpty());
        return;
    }
    QCOMPARE(f.editor->keys.size(), 1);
    QCOMPARE(f.editor->keys[0].first, controlKey);
    // Maps the row's "ESC" back to character 27 for the comparison.
    QCOMPARE(f.editor->keys[0].second, controlText == "ESC" ? QString(QChar(27)) : controlText);

    // Another control of the window has no handlers of its own.
    got.clear();
    f.other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.other);
    QTest::keyClick(f.other, Qt::Key_A);
    // Handlers attached to the editor must not run for a stroke in another control.
    QCOMPARE(got.filter("control").size(), 0);
}

// X11 gives Ctrl+Space the character NUL: the handlers see a blank, the control the stroke as
// it came.
void TestMenus::ctrlSpaceIsABlankForTheHandlers()
{
    Fixture f;
    QString chars;
    TFormKeys::For(&f.win)->OnKeyPress = [&](QObject *, QChar &c) { chars += c; };
    f.editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.editor);
    // Built by hand with the NUL text and sent directly, so no release or modifier presses
    // accompany it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QString(QChar(0)));
    QApplication::sendEvent(f.editor, &press);
    // The window's key-press handler sees the NUL as a blank.
    QCOMPARE(chars, QStringLiteral(" "));
    QCOMPARE(f.editor->keys.size(), 1);
    // The control gets the NUL text unchanged.
    QCOMPARE(f.editor->keys[0].second, QString(QChar(0)));
}

// A printable key does nothing in a text control but type its character: once a handler took
// that, the control gets nothing. A read-only view would take the bare Space as page down.
void TestMenus::textControlGetsNothingOnceItsCharacterIsTaken_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("character taken: the view stays") << true << false;
    QTest::newRow("character left: Space pages down") << false << true;
}

void TestMenus::textControlGetsNothingOnceItsCharacterIsTaken()
{
    QFETCH(bool, taken);
    QFETCH(bool, scrolled);
    Fixture f;
    auto *view = new QTextEdit(f.win.centralWidget());
    f.win.centralWidget()->layout()->addWidget(view);
    view->show();
    QStringList lines;
    // Three hundred lines make the view tall enough that paging down moves the scroll bar.
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    view->setPlainText(lines.join('\n'));
    view->setReadOnly(true);
    // Keeps the view read-only but keyboard-selectable, the state in which Space pages down
    // instead of typing.
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    int presses = 0;
    TControlKeys::For(view)->OnKeyPress = [&](QObject *, QChar &c) {
        ++presses;
        if (taken)
            c = QChar();
    };
    view->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), view);
    // Starting at the top means any page-down shows as a value above 0.
    view->verticalScrollBar()->setValue(0);
    QTest::keyClick(view, Qt::Key_Space);
    // The control's key-press handler runs once whether or not it takes the character.
    QCOMPARE(presses, 1);
    QCOMPARE(view->verticalScrollBar()->value() > 0, scrolled);
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this source.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
