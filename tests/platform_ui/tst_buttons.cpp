// Speed buttons, check box and combo box change events, the colour picker button.
#include "ui/ColorPickerButton.h"
#include "ui/Glyphs.h"
#include "ui/SpeedButton.h"
#include "ui/StdControls.h"

#include <QMenu>
#include <QToolButton>
#include <QtTest>

// Each slot below builds its own widgets, so no state carries from one test to the next; the one
// shared hook, ColorDialogForTests, is set and cleared inside colorPickerChoices.
class TestButtons : public QObject {
    Q_OBJECT
private slots:
    void speedButtonClicks_data();
    void speedButtonClicks();
    void speedButtonGroupByCode();
    void disabledSpeedButtonTakesNoClick();
    void checkBoxClickAlsoForCode();
    void comboChangeOnlyFromUser();
    void transportGlyphsExist();
    void colorPickerChoices_data();
    void colorPickerChoices();
};

// One button's group settings, clicks in a row, and the Down state that OnClick saw each time.
void TestButtons::speedButtonClicks_data()
{
    // Group 0 means no group. The Down values in a row are the ones OnClick reads, so they show
    // the state after each click has taken effect.
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("allowAllUp");
    QTest::addColumn<QList<bool>>("downSeen");
    QTest::newRow("no group never goes down") << 0 << false << QList<bool>{false, false};
    QTest::newRow("own group, all up allowed, toggles") << 1 << true << QList<bool>{true, false, true};
    // Worked case: group 2 without all-up goes down on the first click, and the second and third
    // clicks cannot put it up, so OnClick sees true three times.
    QTest::newRow("group without all up stays down") << 2 << false << QList<bool>{true, true, true};
}

void TestButtons::speedButtonClicks()
{
    QFETCH(int, group);
    QFETCH(bool, allowAllUp);
    QFETCH(QList<bool>, downSeen);
    QWidget panel;
    auto *b = new TSpeedButton(&panel);
    b->SetGroupIndex(group);
    b->SetAllowAllUp(allowAllUp);
    b->resize(56, 48);
    panel.show();
    QList<bool> seen;
    // The handler checks that the sender is the button itself, and it records Down at the moment
    // of the click rather than after the loop.
    b->OnClick = [&](QObject *s) {
        QCOMPARE(s, b);
        seen << b->Down();
    };
    for (int i = 0; i < downSeen.size(); ++i)
        QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(seen, downSeen);
    // The Qt checked state must follow the Down state, whichever way the clicks left it.
    QCOMPARE(b->isChecked(), b->Down());
    // A speed button never takes the keyboard focus.
    QCOMPARE(b->focusPolicy(), Qt::NoFocus);
}

void TestButtons::speedButtonGroupByCode()
{
    QWidget panel;
    auto *a = new TSpeedButton(&panel);
    auto *b = new TSpeedButton(&panel);
    auto *other = new TSpeedButton(&panel);
    for (TSpeedButton *x : {a, b})
        x->SetGroupIndex(3);
    other->SetGroupIndex(4);
    other->SetAllowAllUp(true);
    int clicks = 0;
    for (TSpeedButton *x : {a, b, other})
        x->OnClick = [&](QObject *) { ++clicks; };
    // SetDown is run in an order that shows how groups work: group 3 allows only one button down
    // at a time, and group 4 is kept apart from it.
    a->SetDown(true);
    other->SetDown(true);
    b->SetDown(true); // puts a up, leaves the other group alone
    QVERIFY(!a->Down());
    QVERIFY(b->Down());
    QVERIFY(other->Down());
    b->SetDown(false); // refused: no all-up in group 3
    QVERIFY(b->Down());
    other->SetDown(false);
    QVERIFY(!other->Down());
    // Four SetDown calls have run and none of them raised OnClick.
    QCOMPARE(clicks, 0); // SetDown never clicks
    other->Click();      // as a user's click: toggles first
    QCOMPARE(clicks, 1);
    QVERIFY(other->Down());

    // A user click on a in the group puts b up before a's OnClick.
    panel.show();
    // a gets a size of its own before the click, so that mouseClick lands on the button's centre.
    a->resize(40, 32);
    // The flag starts true, so the check below passes only if a's handler ran and found b already
    // up.
    bool bDownSeen = true;
    a->OnClick = [&](QObject *) { bDownSeen = b->Down(); };
    QTest::mouseClick(a, Qt::LeftButton);
    QVERIFY(a->Down());
    QVERIFY(!bDownSeen);
    QVERIFY(!b->isChecked());
}

void TestButtons::disabledSpeedButtonTakesNoClick()
{
    QWidget panel;
    auto *b = new TSpeedButton(&panel);
    b->SetGroupIndex(1);
    b->SetAllowAllUp(true);
    b->resize(56, 48);
    panel.show();
    int clicks = 0;
    b->OnClick = [&](QObject *) { ++clicks; };
    // Group 1 with all-up allowed would toggle down on a click, so a Down state that stays false
    // shows the click was refused.
    b->SetEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(clicks, 0);
    QVERIFY(!b->Down());
}

void TestButtons::checkBoxClickAlsoForCode()
{
    TCheckBox box;
    box.resize(100, 20);
    box.show();
    int clicks = 0;
    box.OnClick = [&](QObject *) { ++clicks; };
    // Unlike the combo box below, a check box raises OnClick when code changes its state, though
    // only when the state really changes.
    box.SetChecked(true);
    QCOMPARE(clicks, 1);
    box.SetChecked(true); // no change, no click
    QCOMPARE(clicks, 1);
    // The click lands near the left edge of the 100 by 20 box and turns the checked state back
    // off.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(clicks, 2);
    QVERIFY(!box.Checked());
}

void TestButtons::comboChangeOnlyFromUser()
{
    TComboBox combo;
    combo.addItems({"Off", "Paste at end", "Paste at caret", "Replace", "Paste at end, no reading"});
    int changes = 0;
    combo.OnChange = [&](QObject *) { ++changes; };
    // Setting the index, setting the text, clearing and refilling are all code changes, and none
    // of them may raise OnChange.
    combo.SetItemIndex(2);
    combo.setCurrentText("Replace");
    combo.clear();
    combo.addItems({"Off", "Paste at end", "Paste at caret"});
    QCOMPARE(changes, 0);
    combo.show();
    combo.setFocus();
    // Refilling the empty combo leaves index 0 current, so one Down key from the user moves it to
    // index 1 and raises exactly one change.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(changes, 1);
    QCOMPARE(combo.ItemIndex(), 1);
}

void TestButtons::transportGlyphsExist()
{
    // Every transport glyph has to give a non-null pixmap at 32 by 32.
    for (TTransportGlyph g : {TTransportGlyph::Play, TTransportGlyph::Pause, TTransportGlyph::Stop, TTransportGlyph::Forward,
                              TTransportGlyph::Back, TTransportGlyph::Top, TTransportGlyph::Selection, TTransportGlyph::ClipPlay})
        QVERIFY(!lq::TransportGlyph(g).pixmap(32, 32).isNull());
}

// The picker's colour changes by code, by a palette swatch and by the custom entry; each change
// raises ColorChanged once, a choice of the same colour or a cancelled dialog none.
void TestButtons::colorPickerChoices_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("changes");
    QTest::newRow("code") << "code" << QColor(1, 2, 3) << 1;
    QTest::newRow("code, same colour") << "code" << QColor(Qt::white) << 0;
    QTest::newRow("palette swatch") << "swatch" << TColorPickerButton::Palette().at(16) << 1;
    QTest::newRow("custom") << "custom" << QColor(10, 20, 30) << 1;
    QTest::newRow("custom, cancelled") << "cancel" << QColor(Qt::white) << 0;
}

void TestButtons::colorPickerChoices()
{
    QFETCH(QString, how);
    QFETCH(QColor, color);
    QFETCH(int, changes);
    TColorPickerButton picker;
    // The picker starts at white, so the "code, same colour" row sets the colour it already has
    // and expects no ColorChanged.
    picker.SetSelectedColor(Qt::white);
    QList<QColor> seen;
    connect(&picker, &TColorPickerButton::ColorChanged, this, [&](const QColor &c) { seen << c; });
    // The hook replaces the real colour dialog. It returns nullopt for "cancel", and otherwise the
    // row's colour as if the user had picked it.
    TColorPickerButton::ColorDialogForTests = [&](QWidget *, const QColor &start) -> std::optional<QColor> {
        // QCOMPARE returns void when it fails, so it sits inside an immediately called void
        // lambda; written directly in a lambda that returns an optional, it would not compile.
        [&] { QCOMPARE(start, QColor(Qt::white)); }();
        return how == "cancel" ? std::nullopt : std::optional<QColor>(color);
    };
    if (how == "code") {
        picker.SetSelectedColor(color);
    } else if (how == "swatch") {
        // There is one button per palette entry, so the button at index 16 gives the palette's
        // colour at index 16.
        const QList<QToolButton *> swatches = picker.menu()->findChildren<QToolButton *>();
        QCOMPARE(swatches.size(), TColorPickerButton::Palette().size());
        swatches.at(16)->click();
    } else {
        const QList<QAction *> actions = picker.menu()->actions();
        // The rows for "custom" and "cancel" both land here: the menu's last action opens the
        // dialog through the hook.
        actions.last()->trigger();
    }
    // The hook is cleared, so later rows and tests reach the real dialog.
    TColorPickerButton::ColorDialogForTests = nullptr;
    QCOMPARE(picker.SelectedColor(), color);
    QCOMPARE(seen.size(), changes);
    // The first change must carry the new colour; nothing is checked when no change is expected.
    if (changes)
        QCOMPARE(seen[0], color);
}

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
