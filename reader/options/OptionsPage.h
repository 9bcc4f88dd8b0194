#pragma once
// One page of the options dialog. The dialog frame (TfrmOptions) owns the pages, makes one active
// when its tree node is selected and drives the steps below; each page loads its controls from the
// reader's live state and applies them back on OK.

#include <QWidget>

class TfrmMain;

class TOptionsPage : public QWidget {
    Q_OBJECT

public:
    TOptionsPage(TfrmMain *Main, QWidget *Parent) : QWidget(Parent), FMain(Main) {}

    // Start of every showing of the dialog, before any page is made active.
    virtual void DialogShow() {}
    // The page became active. ShownBefore: it was already active earlier in this showing (the
    // pages that load once per showing skip their load then).
    virtual void PageShow(bool ShownBefore) = 0;
    // The dialog closed with OK and the page was shown during this showing: its step of the apply.
    virtual void Apply() {}
    // The dialog closed any other way.
    virtual void Discard() {}

protected:
    TfrmMain *FMain;
};
