#pragma once
// Key codes and shift states as our forms' key handlers see them: the virtual-key codes of the
// desktop the programs were designed on (letters 65-90 as capitals, digits 48-57, F1 112, ...)
// and a set of modifier and mouse-button flags, compared exactly with ==.
//     if (Key == VK_SPACE && (Shift & ssCtrl)) ...
//     if (Key == 'D' && Shift == (ssCtrl | ssAlt)) ...

#include <QtGlobal>
#include <Qt>

class QKeyEvent;

enum TShiftFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
using TShiftState = unsigned;

enum : quint16 {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,
    VK_F3 = 114,
    VK_F5 = 116,
    VK_F12 = 123,
    VK_OEM_1 = 186,
    VK_OEM_PLUS = 187,
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,
    VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191,
    VK_OEM_3 = 192,
    VK_OEM_4 = 219,
    VK_OEM_5 = 220,
    VK_OEM_6 = 221,
    VK_OEM_7 = 222,
};

namespace lq {

// The virtual-key code of a Qt key event (0 when it has none).
quint16 VirtualKey(const QKeyEvent *e);
// The modifiers of the event plus the mouse buttons held at that moment.
TShiftState ShiftState(const QKeyEvent *e);
// Modifiers and buttons held now (for mouse handlers).
TShiftState ShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool doubleClick = false);
// For a dialog without a default or cancel button: Escape and Enter neither close it nor press a
// button. Accepts those keys and returns true; false for any other key, which the dialog's own
// handler then takes.
//     void TfrmX::keyPressEvent(QKeyEvent *e) { if (!lq::SwallowDialogKeys(e)) QDialog::keyPressEvent(e); }
bool SwallowDialogKeys(QKeyEvent *e);

} // namespace lq
