#include "ui/KeyRouter.h"

#include "ui/Guard.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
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
    // A key event travels up the parents when ignored: act on its first delivery only.
    QWidget *focus = QApplication::focusWidget();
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
    if (!keys || !(keys->KeyPreview() || target == window) || (!keys->OnKeyDown && !keys->OnKeyPress))
        return false;

    bool keyDownKept = true;
    const quint16 vk = lq::VirtualKey(ke);
    if (keys->OnKeyDown && vk != 0) {
        quint16 k = vk;
        TKeyEvent h = keys->OnKeyDown;
        lq::guarded([&] { h(window, k, lq::ShiftState(ke)); });
        if (!t)
            return true;
        keyDownKept = k != 0;
    }
    QString text = ke->text();
    bool charKept = true;
    if (!text.isEmpty() && keys->OnKeyPress) {
        QChar c = text.at(0);
        TKeyPressEvent h = keys->OnKeyPress;
        if (window) // the key-down handler may have destroyed the window
            lq::guarded([&] { h(window, c); });
        if (c.isNull())
            charKept = false;
        else if (c != text.at(0))
            text = QString(c);
    }
    if (keyDownKept && charKept && text == ke->text())
        return false;
    if (!charKept)
        text.clear();
    if (!keyDownKept && text.isEmpty())
        return true;
    QKeyEvent rest(QEvent::KeyPress, keyDownKept ? ke->key() : 0, ke->modifiers(), ke->nativeScanCode(),
                   ke->nativeVirtualKey(), ke->nativeModifiers(), text, ke->isAutoRepeat(), ke->count());
    if (t) {
        const QEvent *outer = FResent;
        FResent = &rest;
        QApplication::sendEvent(t, &rest);
        FResent = outer;
    }
    return true;
}
