#pragma once
// The options dialog: a tree of 13 nodes on the left, a header naming the selected node with the
// picture of its top-level node, the selected node's page, and OK and Cancel. Made once by the
// main window and shown modally again and again.
//
// Each showing clears the pages' shown marks and loads the selected page; every page the user
// opens loads itself (TOptionsPage::PageShow). OK applies the pages shown during the showing, in
// the fixed order of the apply table; any other close (Cancel, the title bar's close button)
// applies nothing and lets the shown pages undo what took effect at once (the Pictures page's
// picture choices). Enter and Escape never close the dialog; F1 opens the help page.

#include "reader/options/OptionsPage.h"
#include "ui/Keys.h"
#include "ui_OptionsUnit.h"

#include <QDialog>
#include <array>
#include <functional>

class TfrmMain;
class QTreeWidgetItem;

class TfrmOptions : public QDialog, public Ui::TfrmOptions {
    Q_OBJECT

public:
    static constexpr int NodeCount = 13;

    TfrmOptions(TfrmMain *Main, QWidget *Parent);

    // Node Index (depth-first order, 0 "Options" .. 12 "Document") of the tree.
    QTreeWidgetItem *Node(int Index) const;
    int NodeIndex(const QTreeWidgetItem *Item) const; // -1: not a node of the tree
    int SelectedNode() const;
    // The page of a node; nullptr for a node without one.
    TOptionsPage *Page(int Index) const;
    // The node's page was shown during this showing.
    bool PageShown(int Index) const;

    void FormCreate();
    void FormShow();
    // The dialog closes with Result (Accepted: OK): applies or undoes.
    void FormClose(int Result);
    void FormKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);
    void treOptionsChange(QTreeWidgetItem *Item);

    void done(int Result) override;

    // Tests put pages of their own on nodes (nullptr: the node keeps its own page).
    static std::function<TOptionsPage *(int Node, TfrmMain *Main, QWidget *Parent)> PageForTests;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void BindPagesToTree();
    void LoadTreeCaptions();
    void BuildHeader(int Index);
    void ShowPage(int Index);
    void treOptionsChanging(QTreeWidgetItem *Item, QTreeWidgetItem *Previous);

    TfrmMain *FMain;
    std::array<QTreeWidgetItem *, NodeCount> FNodes{};
    std::array<TOptionsPage *, NodeCount> FPages{};
    std::array<bool, NodeCount> FShown{};     // shown during this showing
    std::array<bool, NodeCount> FEverShown{}; // shown at least once in the dialog's life
};
