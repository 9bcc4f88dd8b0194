/*
 * Matches the keys typed on the owner window against the hidden word, one letter per key. The
 * constructor routes the window's key-down event through OwnerKeyDown, which calls the previous
 * handler first and checks the key only when the modifiers equal ControlKeys exactly; the
 * destructor puts the previous handler back. CheckKey compares upper-cased Latin-1 letters and
 * keeps FMatchPos as the 1-based place of the next expected letter.
 */
#include "controls/SkEasterEgg.h"

#include "ui/Guard.h"

#include <QLocale>

namespace {

// Upper-casing of 8-bit (Latin-1) text.
QByteArray upper8(const QByteArray &s)
{
    return QString::fromLatin1(s).toUpper().toLatin1();
}

} // namespace

TSkEasterEgg::TSkEasterEgg(QWidget *owner) : QObject(owner), FOwner(owner)
{
    TFormKeys *keys = TFormKeys::For(owner);
    FSavedKeyDown = keys->OnKeyDown;
    keys->OnKeyDown = [this](QObject *Sender, quint16 &Key, TShiftState Shift) { OwnerKeyDown(Sender, Key, Shift); };
}

TSkEasterEgg::~TSkEasterEgg()
{
    if (FOwner)
        if (TFormKeys *keys = TFormKeys::Find(FOwner))
            keys->OnKeyDown = FSavedKeyDown;
}

void TSkEasterEgg::SetEggString(const QString &s)
{
    FEggString = s;
    // A match in progress must stay within the new word.
    if (FMatchPos > s.size())
        FMatchPos = 1;
}

void TSkEasterEgg::OwnerKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    if (FSavedKeyDown)
        FSavedKeyDown(Sender, Key, Shift);
    if (Shift == FControlKeys)
        CheckKey(Key);
}

void TSkEasterEgg::CheckKey(quint16 Key)
{
    const QByteArray word = FEggString.toLatin1();
    FLength = int(word.size());
    FUpper = upper8(word);
    if (FLength == 0 || !FActive)
        return;
    if (FMatchPos > FLength)
        FMatchPos = 1;
    const char typed = upper8(QByteArray(1, char(Key & 0xFF))).at(0);
    // A wrong key restarts the match at 1 and is not tried again as a first letter: for the word
    // "AB", typing A, A, B ends at 1 with no OnEgg.
    if (typed == FUpper.at(FMatchPos - 1)) {
        if (FMatchPos == FLength) {
            FMatchPos = 1;
            if (OnEgg) {
                TNotifyEvent h = OnEgg;
                lq::guarded([&] { h(this); });
            }
        } else {
            ++FMatchPos;
        }
    } else {
        FMatchPos = 1;
    }
}
