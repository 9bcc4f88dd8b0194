#pragma once
// The one application-wide key router. For every key stroke, in this order:
//   1. menu shortcuts: the context menu (TPopupMenu::AttachTo) of the focused control, or of
//      the nearest widget around it that has one, then the window's main menu (TMainMenu) while
//      it is attached. An item with that shortcut takes the key, also when disabled (then
//      nothing happens) and also when hidden (then it is clicked). The opening handlers of the
//      menus above it run first, so that it is enabled as it would be in its opened menu.
//      Nothing below sees the key and no character follows.
//   2. the window's key-down handler (TFormKeys::OnKeyDown), when the window previews keys or
//      has the focus itself; setting Key to 0 keeps the key-down from the focused control.
//   3. the focused control's own key-down handler (TControlKeys::OnKeyDown), unless the
//      window's handler set Key to 0; setting Key to 0 there keeps the key-down from the
//      control's own processing.
//   4. the character of the stroke (Qt's text of the key event, also for Esc, Enter and
//      Ctrl+letter; Ctrl+Space gives a blank) goes to TFormKeys::OnKeyPress; setting it to
//      QChar() keeps it from the control. A key-down set to 0 still produces its character.
//      Then, unless the window took it, the control's own TControlKeys::OnKeyPress.
//   5. the focused control gets what is left: the untouched event; or, when only the key-down
//      was taken, a key event with key 0 that carries only the text; or, when only the
//      character was taken, the key event without text (nothing, for a printable key in a text
//      control: typing was all it did there). Controls with key-down and key-press
//      events of their own split the event the same way (key() != 0: key-down; text: char).
//
//     TFormKeys *keys = TFormKeys::For(this);   // this: the window
//     keys->SetKeyPreview(true);
//     keys->OnKeyDown = [this](QObject *Sender, quint16 &Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
//     keys->OnKeyPress = [this](QObject *Sender, QChar &Key) { FormKeyPress(Sender, Key); };
//     TControlKeys *memo = TControlKeys::For(PlusMemo1);   // the editor's own key events
//     memo->OnKeyDown = [this](QObject *Sender, quint16 &Key, TShiftState Shift) { PlusMemo1KeyDown(Sender, Key, Shift); };
//     memo->OnKeyPress = [this](QObject *Sender, QChar &Key) { PlusMemo1KeyPress(Sender, Key); };
// Handlers run guarded. The router installs itself when the first menu or TFormKeys exists.

#include "ui/Keys.h"

#include <QChar>
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;
class TMenuItem;

using TKeyEvent = std::function<void(QObject *Sender, quint16 &Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;

class TFormKeys : public QObject {
    Q_OBJECT
public:
    // The key events of a window (created on first use, owned by the window).
    static TFormKeys *For(QWidget *window);
    static TFormKeys *Find(const QWidget *window);

    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool v) { FKeyPreview = v; }
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

private:
    explicit TFormKeys(QWidget *window);
    bool FKeyPreview = false;
};

// The key events of one control, run only while it has the focus (steps 3 and 4 above).
class TControlKeys : public QObject {
    Q_OBJECT
public:
    static TControlKeys *For(QWidget *control); // created on first use, owned by the control
    static TControlKeys *Find(const QWidget *control);

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

private:
    explicit TControlKeys(QWidget *control);
};

class TKeyRouter : public QObject {
    Q_OBJECT
public:
    static void Install();
    // The menu item that a key stroke for `target` (a focused widget) would go to, or nullptr.
    static TMenuItem *ShortCutItem(QWidget *target, QKeyCombination key);
    // The shortcut form of a key event (modifiers Shift, Ctrl, Alt, Meta; keypad flag dropped).
    static QKeyCombination KeyOf(const QKeyEvent *e);
    // The character of a key event as the key-press handlers get it (empty: none).
    static QString CharacterOf(const QKeyEvent *e);
    // Runs the handlers that would run if the user opened the menus down to the item: the
    // popup's OnPopup, then each submenu's OnClick from the top. The router calls it before it
    // tests whether a shortcut's item is enabled.
    static void RunOpeningHandlers(TMenuItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    const QEvent *FResent = nullptr;
};
