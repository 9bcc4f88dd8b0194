#include "ui/KeyRouter.h"

#include "ui/Guard.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

// ---- TFormKeys

TFormKeys::TFormKeys(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("lq_form_keys"));
    TKeyRouter::Install();
}

TFormKeys *TFormKeys::Find(const QWidget *window)
{
    if (!window)
        return nullptr;
    return window->findChild<TFormKeys *>(QStringLiteral("lq_form_keys"), Qt::FindDirectChildrenOnly);
}

TFormKeys *TFormKeys::For(QWidget *window)
{
    TFormKeys *k = Find(window);
    return k ? k : new TFormKeys(window);
}

// ---- TControlKeys

TControlKeys::TControlKeys(QWidget *control) : QObject(control)
{
    setObjectName(QStringLiteral("lq_control_keys"));
    TKeyRouter::Install();
}

TControlKeys *TControlKeys::Find(const QWidget *control)
{
    if (!control)
        return nullptr;
    return control->findChild<TControlKeys *>(QStringLiteral("lq_control_keys"), Qt::FindDirectChildrenOnly);
}

TControlKeys *TControlKeys::For(QWidget *control)
{
    TControlKeys *k = Find(control);
    return k ? k : new TControlKeys(control);
}

// ---- TKeyRouter

void TKeyRouter::Install()
{
    static QPointer<TKeyRouter> router;
    if (router || !qApp)
        return;
    router = new TKeyRouter(qApp);
    qApp->installEventFilter(router);
}

QKeyCombination TKeyRouter::KeyOf(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeyCombination(mods, Qt::Key(e->key()));
}

TMenuItem *TKeyRouter::ShortCutItem(QWidget *target, QKeyCombination key)
{
    if (!target || key == QKeyCombination())
        return nullptr;
    QWidget *window = target->window();
    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (TPopupMenu *p = TPopupMenu::Of(w)) {
            if (TMenuItem *item = p->FindShortCut(key))
                return item;
            break; // the nearest context menu only
        }
        if (w == window)
            break;
    }
    if (TMainMenu *m = TMainMenu::Of(window); m && m->Attached())
        return m->FindShortCut(key);
    return nullptr;
}

QString TKeyRouter::CharacterOf(const QKeyEvent *e)
{
    QString text = e->text();
    // X11 turns Ctrl+Space into a NUL character; the handlers see the blank typed with Ctrl.
    if (text.size() == 1 && text.at(0).isNull() && e->key() == Qt::Key_Space)
        text = QStringLiteral(" ");
    if (!text.isEmpty() && text.at(0).isNull())
        text.clear();
    return text;
}

void TKeyRouter::RunOpeningHandlers(TMenuItem *item)
{
    if (!item)
        return;
    // The submenus above the item, from the top: a main menu title's OnClick runs as its menu
    // opens, a popup's OnPopup before anything of it.
    QList<QPointer<TMenuItem>> path;
    for (TMenuItem *p = item->Parent(); p && p->Parent(); p = p->Parent())
        path.prepend(p);
    QPointer<TMenu> menu = item->Menu();
    if (auto *popup = qobject_cast<TPopupMenu *>(menu.data()); popup && popup->OnPopup) {
        TNotifyEvent h = popup->OnPopup;
        lq::guarded([&] { h(popup); });
    }
    for (const QPointer<TMenuItem> &p : path)
        if (p)
            p->Click();
}

bool TKeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || event == FResent || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    // A key event travels up the parents when ignored: act on its first delivery only. Qt
    // delivers it to the focus widget of the window it is for, which that window knows even while
    // Qt's own idea of the focus is empty (a window made again, not yet told it is active).
    QWidget *focus = target->window()->focusWidget();
    if (focus ? target != focus : !target->isWindow())
        return false;
    if (QApplication::activePopupWidget())
        return false; // an open menu has the keys
    auto *ke = static_cast<QKeyEvent *>(event);
    if (TMenuItem *item = ShortCutItem(target, KeyOf(ke))) {
        if (type == QEvent::ShortcutOverride) {
            event->accept(); // keeps Qt's own shortcuts off; the key press follows
            return true;
        }
        // The item's state must be what the user would see on opening its menu: the handlers
        // that run as the menus open come first, and may change (even replace) the item.
        const QKeyCombination key = KeyOf(ke);
        QPointer<QWidget> t(target);
        RunOpeningHandlers(item);
        if (!t)
            return true;
        item = ShortCutItem(target, key);
        if (item && item->Enabled())
            item->Click();
        return true;
    }
    if (type != QEvent::KeyPress)
        return false;

    QPointer<QWidget> window = target->window();
    QPointer<QWidget> t(target);
    TFormKeys *keys = TFormKeys::Find(window);
    const bool formSees =
        keys && (keys->KeyPreview() || target == window) && (keys->OnKeyDown || keys->OnKeyPress);
    QPointer<TControlKeys> own = target != window ? TControlKeys::Find(target) : nullptr;
    if (!formSees && !(own && (own->OnKeyDown || own->OnKeyPress)))
        return false;

    bool keyDownKept = true;
    const quint16 vk = lq::VirtualKey(ke);
    const TShiftState shift = lq::ShiftState(ke);
    auto keyDown = [&](const TKeyEvent &handler, QObject *sender) {
        quint16 k = vk;
        TKeyEvent h = handler;
        lq::guarded([&] { h(sender, k, shift); });
        keyDownKept = k != 0;
    };
    if (formSees && keys->OnKeyDown && vk != 0) {
        keyDown(keys->OnKeyDown, window);
        if (!t)
            return true;
    }
    if (keyDownKept && own && own->OnKeyDown && vk != 0) {
        keyDown(own->OnKeyDown, t);
        if (!t)
            return true;
    }
    QString text = CharacterOf(ke);
    bool charKept = true;
    bool charChanged = false;
    auto keyPress = [&](const TKeyPressEvent &handler, QObject *sender) {
        QChar c = text.at(0);
        TKeyPressEvent h = handler;
        lq::guarded([&] { h(sender, c); });
        if (c.isNull()) {
            charKept = false;
        } else if (c != text.at(0)) {
            text = QString(c);
            charChanged = true;
        }
    };
    // The key-down handlers may have destroyed the window.
    if (!text.isEmpty() && formSees && window && keys->OnKeyPress)
        keyPress(keys->OnKeyPress, window);
    if (!text.isEmpty() && charKept && t && own && own->OnKeyPress)
        keyPress(own->OnKeyPress, t);
    if (!t)
        return true;
    if (keyDownKept && charKept && !charChanged)
        return false;
    // In a text control a printable key does nothing but type its character: once that was
    // taken, the control gets nothing (a read-only text view would take the bare key as a
    // scroll: Space pages down).
    if (!charKept && keyDownKept && ke->text().size() == 1 && ke->text().at(0).isPrint()
        && (qobject_cast<QTextEdit *>(t) || qobject_cast<QPlainTextEdit *>(t) || qobject_cast<QLineEdit *>(t)))
        return true;
    if (!charKept)
        text.clear();
    else if (!charChanged)
        text = ke->text(); // the control gets the character as Qt gave it
    if (!keyDownKept && text.isEmpty())
        return true;
    QKeyEvent rest(QEvent::KeyPress, keyDownKept ? ke->key() : 0, ke->modifiers(), ke->nativeScanCode(),
                   ke->nativeVirtualKey(), ke->nativeModifiers(), text, ke->isAutoRepeat(), ke->count());
    const QEvent *outer = FResent;
    FResent = &rest;
    QApplication::sendEvent(t, &rest);
    FResent = outer;
    return true;
}
