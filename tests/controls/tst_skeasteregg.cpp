// The hidden-word key hook on a window that previews its keys.
#include "controls/SkEasterEgg.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Sends one key-down (and its release) to the focused control, as the keyboard would.
void key(QWidget *target, int qtKey, Qt::KeyboardModifiers mods, const QString &text = {})
{
    // sendEvent delivers both events synchronously, so the key hook has already run when key
    // returns, and no pass of the event loop is needed.
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(target, &release);
}

// "a+b": letters with Alt; "B": Alt+Shift; "!x": x without modifiers; "k1": keypad 1 with Alt;
// "F1": F1 with Alt.
void type(QWidget *target, const QString &script)
{
    // Tokens are separated by blanks; letters are counted from Qt::Key_A, since Qt's letter key
    // codes are consecutive.
    for (const QString &tok : script.split(' ', Qt::SkipEmptyParts)) {
        if (tok.startsWith('!'))
            key(target, Qt::Key_A + (tok[1].toLatin1() - 'a'), Qt::NoModifier);
        else if (tok.startsWith('k'))
            key(target, Qt::Key_0 + tok.mid(1).toInt(), Qt::AltModifier | Qt::KeypadModifier);
        else if (tok.startsWith('F'))
            key(target, Qt::Key_F1 + tok.mid(1).toInt() - 1, Qt::AltModifier);
        else if (tok[0].isUpper())
            key(target, Qt::Key_A + (tok[0].toLatin1() - 'A'), Qt::AltModifier | Qt::ShiftModifier);
        else
            key(target, Qt::Key_A + (tok[0].toLatin1() - 'a'), Qt::AltModifier);
    }
}

} // namespace

class TestSkEasterEgg : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void previousHandlerRunsFirstAndComesBack();
    void shorterWordRestartsMatch();
};

void TestSkEasterEgg::matches_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("eggs");
    QTest::newRow("whole word with Alt") << "abcd" << true << "a b c d" << 1;
    QTest::newRow("typed twice fires twice") << "abcd" << true << "a b c d a b c d" << 2;
    QTest::newRow("word case does not matter") << "AbCd" << true << "a b c d" << 1;
    // Keys with Alt and Shift, or with no modifier, do not match the control keys set, so they
    // neither advance nor reset the match.
    QTest::newRow("other modifiers ignored, match goes on") << "abcd" << true << "a b B !x c d" << 1;
    // The key that breaks the match resets it without being counted as a new start, so the second
    // a is lost and the b c d after it match nothing.
    QTest::newRow("repeated first letter restarts") << "abcd" << true << "a a b c d" << 0;
    // The x resets the match, c and d then fail against the first letter, and only the second full
    // word fires.
    QTest::newRow("a wrong key restarts") << "abcd" << true << "a b x c d a b c d" << 1;
    QTest::newRow("inactive never fires") << "abcd" << false << "a b c d" << 0;
    QTest::newRow("empty word never fires") << "" << true << "a b c d" << 0;
    QTest::newRow("keypad 1 and 2 count as a and b") << "ab" << true << "k1 k2" << 1;
    QTest::newRow("F1 counts as p") << "p" << true << "F1" << 1;
}

void TestSkEasterEgg::matches()
{
    QFETCH(QString, word);
    QFETCH(bool, active);
    QFETCH(QString, typed);
    QFETCH(int, eggs);
    QWidget form;
    auto *edit = new QLineEdit(&form);
    new QVBoxLayout(&form);
    form.layout()->addWidget(edit);
    // With key preview on, the form's key handling, which the egg hooks into, sees the keys sent
    // to the focused edit.
    TFormKeys::For(&form)->SetKeyPreview(true);
    auto *egg = new TSkEasterEgg(&form);
    egg->SetControlKeys(ssAlt);
    egg->SetEggString(word);
    egg->SetActive(active);
    int fired = 0;
    egg->OnEgg = [&](QObject *s) {
        QCOMPARE(s, egg);
        ++fired;
    };
    form.show();
    edit->setFocus();
    // Focus arrives through the event loop after the form shows, so typing waits until the edit
    // has it.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    type(edit, typed);
    QCOMPARE(fired, eggs);
}

void TestSkEasterEgg::previousHandlerRunsFirstAndComesBack()
{
    QWidget form;
    TFormKeys *keys = TFormKeys::For(&form);
    QStringList log;
    // This handler is set before the egg is made, so the egg chains to it; it logs the key code
    // (81 for 'Q') and can change the code in place.
    keys->OnKeyDown = [&](QObject *, quint16 &Key, TShiftState) {
        log << QString("form %1").arg(Key);
        if (Key == 'Q')
            Key = 'A'; // a changed key is what the hook then checks
    };
    auto *egg = new TSkEasterEgg(&form);
    egg->SetControlKeys(ssAlt);
    egg->SetEggString("a");
    egg->SetActive(true);
    egg->OnEgg = [&](QObject *) { log << "egg"; };
    form.show();
    // The key goes straight to the form, so no key preview is needed here.
    key(&form, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(log, (QStringList{"form 81", "egg"}));
    // Deleting the egg puts back the form's own handler, so Alt+A reaches only that handler and no
    // egg fires.
    delete egg;
    log.clear();
    key(&form, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(log, QStringList{"form 65"});
}

void TestSkEasterEgg::shorterWordRestartsMatch()
{
    QWidget form;
    TSkEasterEgg egg(&form);
    egg.SetControlKeys(ssAlt);
    egg.SetActive(true);
    egg.SetEggString("abcd");
    int fired = 0;
    egg.OnEgg = [&](QObject *) { ++fired; };
    // CheckKey takes the key code alone; the position counts from 1, so three matching keys leave
    // it at 4.
    egg.CheckKey('A');
    egg.CheckKey('B');
    egg.CheckKey('C');
    QCOMPARE(egg.MatchPosition(), 4);
    // Setting a new word resets MatchPosition to 1, so the next A and B fire exactly once for
    // "ab".
    egg.SetEggString("ab");
    QCOMPARE(egg.MatchPosition(), 1);
    egg.CheckKey('A');
    egg.CheckKey('B');
    QCOMPARE(fired, 1);
}

QTEST_MAIN(TestSkEasterEgg)
#include "tst_skeasteregg.moc"
