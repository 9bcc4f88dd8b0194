/*
 * Keeps menus as a tree of TMenuItem objects that hold caption, shortcut and states themselves,
 * and builds QMenus from that tree only when they are shown. Each item change travels up through
 * changed() to the root's TMenu, which runs OnChange. TMainMenu also keeps its bar's titles in
 * step: it updates one title in place, or rebuilds the whole bar on a later event-loop turn, and
 * never while one of the bar's menus is open. Submenus are filled each time they open, after their
 * item's OnClick, so that handler can change the items first. TPopupMenu records in a shared table
 * which controls it serves and opens itself from an event filter on them.
 */
#include "ui/Menus.h"

#include "ui/Guard.h"
#include "ui/KeyRouter.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// The control-to-popup table shared by every TPopupMenu. Its QPointer values turn null when a menu
// is deleted, so Of() then gives nullptr; entries are removed when a control is destroyed or its
// popup is destroyed.
QHash<const QWidget *, QPointer<TPopupMenu>> &popupOfControl()
{
    static QHash<const QWidget *, QPointer<TPopupMenu>> h;
    return h;
}

// The text after the tab is drawn in QMenu's shortcut column as plain text only; no QAction
// shortcut is set, so the key still reaches the router. Example: "&Undo" with Ctrl+Z gives
// "&Undo\tCtrl+Z".
QString actionText(const TMenuItem *item)
{
    QString t = item->Caption();
    if (item->ShortCut() != QKeyCombination())
        t += QLatin1Char('\t') + QKeySequence(item->ShortCut()).toString(QKeySequence::NativeText);
    return t;
}

} // namespace

// ---- TMenuItem

TMenuItem::TMenuItem(QObject *parent) : QObject(parent) {}

TMenuItem::~TMenuItem()
{
    // QObject deletes the children after this body; they must not reach back into this list.
    for (TMenuItem *i : FItems)
        i->FParentItem = nullptr;
    FItems.clear();
    // Leaves the parent's list without a change report, so nothing is rebuilt for a deleted item.
    if (FParentItem)
        FParentItem->FItems.removeAll(this);
}

// An item that is not yet under a menu's root only emits Changed; rebuild is true when a list of
// children changed.
void TMenuItem::changed(bool rebuild)
{
    emit Changed(this, rebuild);
    if (TMenu *m = Menu())
        m->itemChanged(this, rebuild);
}

void TMenuItem::SetCaption(const QString &caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    changed(false);
}

void TMenuItem::SetShortCut(QKeyCombination key)
{
    if (key == FShortCut)
        return;
    FShortCut = key;
    changed(false);
}

void TMenuItem::SetShortCut(const QKeySequence &key) { SetShortCut(key.isEmpty() ? QKeyCombination() : key[0]); }

void TMenuItem::SetEnabled(bool v)
{
    if (v == FEnabled)
        return;
    FEnabled = v;
    changed(false);
}

void TMenuItem::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    FVisible = v;
    changed(true);
}

void TMenuItem::SetChecked(bool v)
{
    if (v == FChecked)
        return;
    FChecked = v;
    // Checking a radio item clears every other checked radio sibling with the same GroupIndex
    // under the same parent, and each cleared sibling reports its own change before this item
    // does. Example: A, B and C in group 1 with B checked; A->SetChecked(true) unchecks B.
    // Unchecking touches no siblings.
    if (v && FRadioItem && FParentItem)
        for (TMenuItem *sib : FParentItem->FItems)
            if (sib != this && sib->FRadioItem && sib->FGroupIndex == FGroupIndex && sib->FChecked) {
                sib->FChecked = false;
                sib->changed(false);
            }
    changed(false);
}

void TMenuItem::SetRadioItem(bool v)
{
    if (v == FRadioItem)
        return;
    FRadioItem = v;
    changed(false);
}

void TMenuItem::SetIcon(const QIcon &icon)
{
    // No comparison here: every call reports a change.
    FIcon = icon;
    changed(false);
}

void TMenuItem::Click()
{
    if (!FEnabled || !OnClick)
        return;
    // A copy of the handler runs, so it may replace or clear its own item's OnClick while running.
    // Hidden items are not tested.
    TNotifyEvent h = OnClick;
    lq::guarded([&] { h(this); });
}

TMenuItem *TMenuItem::Add(const QString &name, const QString &caption, const QKeySequence &shortCut, TNotifyEvent onClick)
{
    auto *item = new TMenuItem;
    item->setObjectName(name);
    item->FCaption = caption;
    // Fields are set directly so that Insert reports the new item once. Only the first key of a
    // sequence is kept: "Ctrl+K, Ctrl+C" keeps Ctrl+K.
    item->FShortCut = shortCut.isEmpty() ? QKeyCombination() : shortCut[0];
    item->OnClick = std::move(onClick);
    Insert(Count(), item);
    return item;
}

TMenuItem *TMenuItem::AddSeparator(const QString &name) { return Add(name, QStringLiteral("-")); }

void TMenuItem::Insert(int index, TMenuItem *item)
{
    // A moved item leaves its old parent first, which reports that change; within the same parent
    // the index then counts in the shortened list.
    if (item->FParentItem)
        item->FParentItem->Remove(item);
    item->setParent(this);
    item->FParentItem = this;
    // The index is clamped: -1 inserts first, and 99 with three children appends.
    FItems.insert(qBound(0, index, Count()), item);
    changed(true);
}

void TMenuItem::Remove(TMenuItem *item)
{
    // An item that is not a child is ignored and nothing is reported.
    if (!FItems.removeOne(item))
        return;
    item->FParentItem = nullptr;
    item->setParent(nullptr);
    changed(true);
}

void TMenuItem::Clear()
{
    // The list is copied and emptied first, and each child's parent link is cut, so no child's
    // destructor edits this list while the loop runs. One rebuild is reported for all.
    const QList<TMenuItem *> items = FItems;
    FItems.clear();
    for (TMenuItem *i : items) {
        i->FParentItem = nullptr;
        delete i;
    }
    changed(true);
}

TMenuItem *TMenuItem::FindShortCut(QKeyCombination key) const
{
    // The empty combination matches nothing; without this test every item without a shortcut would
    // match.
    if (key == QKeyCombination())
        return nullptr;
    // Each item is tested before its own children and before later siblings. Example: Edit1 >
    // Undo1 (Ctrl+Z) followed by View1 (Ctrl+Z) returns Undo1.
    for (TMenuItem *i : FItems) {
        if (i->FShortCut == key)
            return i;
        if (TMenuItem *f = i->FindShortCut(key))
            return f;
    }
    return nullptr;
}

TMenuItem *TMenuItem::FindItem(const QString &name) const
{
    if (objectName() == name)
        return const_cast<TMenuItem *>(this);
    for (TMenuItem *i : FItems)
        if (TMenuItem *f = i->FindItem(name))
            return f;
    return nullptr;
}

TMenu *TMenuItem::Menu() const
{
    const TMenuItem *i = this;
    // Only the root item has FMenu, set by the TMenu constructor, so an item outside any menu
    // gives nullptr.
    while (i->FParentItem)
        i = i->FParentItem;
    return i->FMenu;
}

// ---- TMenu

TMenu::TMenu(QObject *owner) : QObject(owner), FItems(new TMenuItem(this))
{
    FItems->FMenu = this;
    // Creating any menu makes sure the key router is present.
    TKeyRouter::Install();
}

void TMenu::itemChanged(TMenuItem *source, bool rebuild)
{
    if (OnChange) {
        // A copy runs, so OnChange may be replaced from inside itself.
        auto h = OnChange;
        lq::guarded([&] { h(this, source, rebuild); });
    }
}

void TMenu::Fill(QMenu *menu, TMenuItem *parent)
{
    // clear() removes actions but leaves the old submenus as children of menu; they are deleted on
    // a later event-loop turn.
    for (QAction *a : menu->actions())
        if (QMenu *sub = QMenu::menuInAction(a))
            sub->deleteLater();
    menu->clear();
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem *item = parent->Items(i);
        // Hidden items and hidden separators are left out of the shown menu only; their shortcuts
        // stay in the tree.
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        // The lambdas hold a QPointer, so they do nothing if a handler has deleted the item before
        // the menu opens or the action fires.
        QPointer<TMenuItem> guard(item);
        if (item->Count() > 0) {
            auto *sub = new QMenu(item->Caption(), menu);
            sub->setIcon(item->Icon());
            QAction *a = menu->addMenu(sub);
            a->setEnabled(item->Enabled());
            a->setObjectName(item->Name());
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, guard] {
                if (!guard)
                    return;
                // The item's OnClick, if enabled, runs on every opening; the guard is tested again
                // because it may delete its own item.
                guard->Click();
                if (guard)
                    Fill(sub, guard);
            });
            continue;
        }
        QAction *a = menu->addAction(item->Icon(), actionText(item));
        a->setObjectName(item->Name());
        a->setEnabled(item->Enabled());
        // Only checked or radio items get a check box, so a plain unchecked item shows none.
        if (item->Checked() || item->RadioItem()) {
            a->setCheckable(true);
            a->setChecked(item->Checked());
        }
        if (!item->Hint().isEmpty())
            a->setStatusTip(item->Hint());
        QObject::connect(a, &QAction::triggered, a, [guard] {
            if (guard)
                guard->Click();
        });
    }
}

// ---- TMainMenu

TMainMenu::TMainMenu(QWidget *window) : TMenu(window), FWindow(window) {}

TMainMenu *TMainMenu::Of(const QWidget *window)
{
    if (!window)
        return nullptr;
    // Only a TMainMenu whose Qt parent is the window itself is found, not one of a child widget.
    return window->findChild<TMainMenu *>(QString(), Qt::FindDirectChildrenOnly);
}

void TMainMenu::SetMenuBar(QMenuBar *bar)
{
    FBar = bar;
    // The bar's visibility follows Attached from the start.
    if (FBar)
        FBar->setVisible(FAttached);
    rebuildBar();
}

void TMainMenu::SetAttached(bool attached)
{
    FAttached = attached;
    if (FBar)
        FBar->setVisible(attached);
}

void TMainMenu::itemChanged(TMenuItem *source, bool rebuild)
{
    // Only the titles live in the bar; the menus below fill themselves as they open. An opening
    // handler may change its own menu's items, so a change below a title never touches the bar,
    // and a title's caption, Enabled or Visible is updated in place: rebuilding the bar would
    // delete the menu being shown.
    if (FBar) {
        // A change of the root itself (titles added, removed or moved) rebuilds the bar; a change
        // to one title goes to updateBarItem.
        if (source == Items()) {
            FBarActions.clear(); // a removed title's address may be reused before the rebuild
            scheduleRebuild();
        } else if (source->Parent() == Items())
            updateBarItem(source);
    }
    TMenu::itemChanged(source, rebuild);
}

void TMainMenu::updateBarItem(TMenuItem *item)
{
    QAction *a = FBarActions.value(item);
    const bool isMenu = a && QMenu::menuInAction(a);
    // Falls back to a full rebuild when no action is recorded (the title is newer than the last
    // rebuild), the title became a separator, or it gained or lost its submenu. Example: a leaf
    // title that gets its first child has a plain action, so isMenu false differs from Count() >
    // 0.
    if (!a || item->IsLine() || isMenu != (item->Count() > 0)) {
        scheduleRebuild();
        return;
    }
    if (!isMenu || a->text() != item->Caption())
        a->setText(item->Caption());
    a->setEnabled(item->Enabled());
    a->setVisible(item->Visible());
}

bool TMainMenu::barMenuShown() const
{
    if (!FBar)
        return false;
    for (QAction *a : FBar->actions())
        if (QMenu *m = QMenu::menuInAction(a); m && m->isVisible())
            return true;
    return false;
}

void TMainMenu::scheduleRebuild()
{
    // Several changes in one turn schedule one rebuild; while a bar menu is shown no timer starts
    // and that menu's aboutToHide starts it instead.
    if (FRebuildPending)
        return;
    FRebuildPending = true;
    // While one of its menus is shown the bar waits for that menu to close (see rebuildBar).
    if (!barMenuShown())
        QTimer::singleShot(0, this, [this] { rebuildBar(); });
}

void TMainMenu::rebuildBar()
{
    if (!FBar)
        return;
    // FRebuildPending stays set, so the closing menu's aboutToHide tries again.
    if (barMenuShown())
        return; // the shown menu's aboutToHide runs it again
    FRebuildPending = false;
    for (QAction *a : FBar->actions())
        if (QMenu *sub = QMenu::menuInAction(a))
            sub->deleteLater();
    FBar->clear();
    FBarActions.clear();
    for (int i = 0; i < Items()->Count(); ++i) {
        TMenuItem *item = Items()->Items(i);
        // Top-level separators are not shown in the bar.
        if (item->IsLine())
            continue;
        QPointer<TMenuItem> guard(item);
        QAction *a = nullptr;
        if (item->Count() == 0) {
            a = FBar->addAction(item->Caption());
            QObject::connect(a, &QAction::triggered, a, [guard] {
                if (guard)
                    guard->Click();
            });
        } else {
            auto *m = new QMenu(item->Caption(), FBar);
            a = FBar->addMenu(m);
            QObject::connect(m, &QMenu::aboutToShow, m, [m, guard] {
                if (!guard)
                    return;
                guard->Click();
                if (guard)
                    Fill(m, guard);
            });
            // The rebuild is queued, so it runs after the menu has finished closing and not inside
            // its signal.
            QObject::connect(m, &QMenu::aboutToHide, this, [this] {
                if (FRebuildPending)
                    QTimer::singleShot(0, this, [this] { rebuildBar(); });
            });
        }
        a->setObjectName(item->Name());
        a->setEnabled(item->Enabled());
        // Hidden titles keep a hidden action and their FBarActions entry, so a later Visible
        // change is applied in place.
        a->setVisible(item->Visible());
        FBarActions.insert(item, a);
    }
}

// ---- TPopupMenu

TPopupMenu::TPopupMenu(QObject *owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu()
{
    for (const QPointer<QWidget> &c : FControls)
        if (c)
            popupOfControl().remove(c);
    // The QMenu was created without a Qt parent, so it is deleted here.
    delete FQtMenu;
}

TPopupMenu *TPopupMenu::Of(const QWidget *control) { return popupOfControl().value(control); }

QMenu *TPopupMenu::QtMenu()
{
    if (!FQtMenu) {
        // Created on first use without a parent and kept, so Qt (a tray icon, for example) can
        // show it repeatedly; each showing runs OnPopup and then refills it from Items.
        FQtMenu = new QMenu;
        QObject::connect(FQtMenu, &QMenu::aboutToShow, this, [this] {
            if (OnPopup) {
                TNotifyEvent h = OnPopup;
                lq::guarded([&] { h(this); });
            }
            Fill(FQtMenu, Items());
        });
    }
    return FQtMenu;
}

void TPopupMenu::Popup(const QPoint &globalPos) { QtMenu()->popup(globalPos); }

void TPopupMenu::AttachTo(QWidget *control)
{
    if (!control)
        return;
    // A control has one popup at a time: attaching replaces the previous one, also when it is this
    // same menu.
    if (TPopupMenu *old = Of(control))
        old->DetachFrom(control);
    popupOfControl().insert(control, this);
    FControls << control;
    control->installEventFilter(this);
    // A scroll area's context-menu events arrive at its viewport, so that widget is filtered too.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        area->viewport()->installEventFilter(this);
    // The destroyed handler keeps the address only as a table key, since the widget is being
    // destroyed when it runs.
    const QWidget *key = control;
    QObject::connect(control, &QObject::destroyed, this, [key] { popupOfControl().remove(key); });
}

void TPopupMenu::DetachFrom(QWidget *control)
{
    if (!control || Of(control) != this)
        return;
    popupOfControl().remove(control);
    FControls.removeAll(control);
    control->removeEventFilter(this);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        area->viewport()->removeEventFilter(this);
}

bool TPopupMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    // A viewport is not in the table itself; its event counts for its attached scroll area.
    if (!Of(w) && w->parentWidget() && Of(w->parentWidget()) == this)
        w = w->parentWidget(); // a scroll area's viewport
    if (Of(w) != this)
        return false;
    // Set before the menu opens, so OnPopup can read which control it was opened for.
    FPopupComponent = w;
    Popup(static_cast<QContextMenuEvent *>(event)->globalPos());
    // The event is consumed, so the control's own context menu does not also appear.
    return true;
}
