#pragma once
// Menus whose items hold caption, shortcut, Enabled, Visible and Checked apart, because our
// keyboard rules need what QAction shortcuts cannot give: a hidden item keeps its shortcut and
// is clicked through it, a disabled item still takes its key (and does nothing), the focused
// control's context menu is searched before the window's main menu, and the main menu only
// while it is attached. One application-wide router (KeyRouter.h) serves every window; never
// give QActions or QShortcuts these keys.
//
// Building (items are named like the form's components, so translation finds them by name):
//     MainMenu1 = new TMainMenu(this);                 // the window's main menu
//     MainMenu1->SetMenuBar(menuBar());                // where it is shown (QMainWindow's bar)
//     TMenuItem *Edit1 = MainMenu1->Items()->Add("Edit1", "&Edit");
//     Edit1->OnClick = lq::handler(this, &TfrmMain::Edit1Click);   // runs before it opens
//     Edit1->Add("Undo1", "&Undo", QKeySequence("Ctrl+Z"), lq::handler(this, &TfrmMain::Undo1Click));
//     Edit1->AddSeparator("N1");
//     MainMenu1->SetAttached(false);                   // docked: bar hidden, shortcuts off
//
//     PopupMenu1 = new TPopupMenu(this);
//     PopupMenu1->OnPopup = lq::handler(this, &TfrmMain::Edit1Click);  // before it opens
//     PopupMenu1->AttachTo(PlusMemo1);                 // right click / Menu key, and its shortcuts
//                                                      // while that control (or a child) has focus
//     trayIcon->setContextMenu(PopupMenu1->QtMenu()); // a menu that Qt shows itself
//
// A submenu item's OnClick runs each time before its submenu opens; a leaf's OnClick runs when
// it is chosen or its shortcut is pressed, only while it is Enabled. Handlers run guarded.

#include "ui/Events.h"

#include <QHash>
#include <QIcon>
#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QMenu>
#include <QMenuBar>
class QAction;
class QWidget;
class TMenu;

class TMenuItem : public QObject {
    Q_OBJECT
public:
    explicit TMenuItem(QObject *parent = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption); // "-" makes a separator line
    bool IsLine() const { return FCaption == QLatin1String("-"); }
    QKeyCombination ShortCut() const { return FShortCut; }
    void SetShortCut(QKeyCombination key);     // QKeyCombination() : none
    void SetShortCut(const QKeySequence &key); // its first key
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    bool Checked() const { return FChecked; }
    void SetChecked(bool v); // a radio item unchecks its group
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool v);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int v) { FGroupIndex = v; }
    QIcon Icon() const { return FIcon; }
    void SetIcon(const QIcon &icon);
    QString Hint() const { return FHint; }
    void SetHint(const QString &hint) { FHint = hint; }
    QString Name() const { return objectName(); }

    TNotifyEvent OnClick;
    // Runs OnClick (guarded) when the item is enabled; hidden items are clicked too.
    void Click();

    // Children (a submenu).
    int Count() const { return int(FItems.size()); }
    TMenuItem *Items(int i) const { return FItems.value(i); }
    TMenuItem *Parent() const { return FParentItem; }
    int IndexOf(const TMenuItem *item) const { return int(FItems.indexOf(const_cast<TMenuItem *>(item))); }
    TMenuItem *Add(const QString &name, const QString &caption, const QKeySequence &shortCut = {},
                   TNotifyEvent onClick = {});
    TMenuItem *AddSeparator(const QString &name = {});
    void Insert(int index, TMenuItem *item); // takes ownership
    void Remove(TMenuItem *item);            // gives ownership back to the caller
    void Clear();                            // deletes the children
    // The first item of this subtree (depth first, itself excluded) with that shortcut,
    // whatever its Enabled and Visible states and those of its parents.
    TMenuItem *FindShortCut(QKeyCombination key) const;
    // The item of this subtree with that name (itself included), or nullptr.
    TMenuItem *FindItem(const QString &name) const;

    TMenu *Menu() const;

signals:
    // Something shown changed: this item (rebuild false) or its list of children (rebuild true).
    void Changed(TMenuItem *source, bool rebuild);

private:
    friend class TMenu;
    void changed(bool rebuild);
    QString FCaption;
    QKeyCombination FShortCut;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    QIcon FIcon;
    QString FHint;
    QList<TMenuItem *> FItems;
    TMenuItem *FParentItem = nullptr;
    TMenu *FMenu = nullptr;
};

class TMenu : public QObject {
    Q_OBJECT
public:
    explicit TMenu(QObject *owner);
    TMenuItem *Items() const { return FItems; }
    // Runs after any item of the menu changed what it shows.
    std::function<void(QObject *Sender, TMenuItem *Source, bool Rebuild)> OnChange;
    TMenuItem *FindShortCut(QKeyCombination key) const { return FItems->FindShortCut(key); }
    TMenuItem *FindItem(const QString &name) const { return FItems->FindItem(name); }

    // Fills a QMenu with the visible children of `parent` (submenus fill themselves as they
    // open, after their item's OnClick). Used by both kinds of menu; tests use it to look at
    // what a menu would show.
    static void Fill(QMenu *menu, TMenuItem *parent);

protected:
    virtual void itemChanged(TMenuItem *source, bool rebuild);

private:
    friend class TMenuItem;
    TMenuItem *FItems;
};

// The main menu of one window (its owner). Shown in a QMenuBar; its shortcuts work while it
// is attached. Its top-level items' OnClick run as their menu opens.
class TMainMenu : public TMenu {
    Q_OBJECT
public:
    explicit TMainMenu(QWidget *window);
    QWidget *Window() const { return FWindow; }
    void SetMenuBar(QMenuBar *bar);
    QMenuBar *MenuBar() const { return FBar; }
    bool Attached() const { return FAttached; }
    // Detached: the bar is hidden and the router ignores the menu's shortcuts.
    void SetAttached(bool attached);
    // The main menu of a window, or nullptr.
    static TMainMenu *Of(const QWidget *window);

protected:
    void itemChanged(TMenuItem *source, bool rebuild) override;

private:
    void updateBarItem(TMenuItem *item);
    void scheduleRebuild();
    bool barMenuShown() const;
    void rebuildBar();
    QPointer<QWidget> FWindow;
    QPointer<QMenuBar> FBar;
    QHash<const TMenuItem *, QPointer<QAction>> FBarActions;
    bool FAttached = true;
    bool FRebuildPending = false;
};

// A context menu (of controls, of the tray icon). OnPopup runs each time before it opens.
class TPopupMenu : public TMenu {
    Q_OBJECT
public:
    explicit TPopupMenu(QObject *owner);
    ~TPopupMenu() override;
    TNotifyEvent OnPopup;
    // Shows it at a screen position (returns at once; a chosen item is clicked later).
    void Popup(const QPoint &globalPos);
    // The control whose context menu was opened last.
    QWidget *PopupComponent() const { return FPopupComponent; }
    // Makes it the context menu of a control: right click and the Menu key open it, and its
    // shortcuts work while the control, or a widget inside it, has the focus.
    void AttachTo(QWidget *control);
    void DetachFrom(QWidget *control);
    // A persistent QMenu that runs OnPopup and refills itself whenever Qt shows it.
    QMenu *QtMenu();
    // The context menu of a control, or nullptr.
    static TPopupMenu *Of(const QWidget *control);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QMenu *FQtMenu = nullptr;
    QPointer<QWidget> FPopupComponent;
    QList<QPointer<QWidget>> FControls;
};
