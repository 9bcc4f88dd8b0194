#pragma once
// Check box and combo box with the change events of the class library the forms were designed
// on (promote QCheckBox / QComboBox in Designer; header "ui/StdControls.h").
//
// TCheckBox: OnClick fires when the user clicks it AND when code changes Checked (a change
// only; setting the same value fires nothing). Handlers that must ignore code-set changes test
// their form's own flag (e.g. FLoading), set around the assignment.
//     cbAutoHide->OnClick = lq::handler(this, &TfrmMain::cbAutoHideClick);
//     cbAutoHide->SetChecked(true);        // fires OnClick when it was unchecked
//
// TComboBox: OnChange fires only for the user's choice (mouse or keyboard), never for a change
// made by code (SetItemIndex, setCurrentIndex, adding or clearing items).
//     cbClipboard->OnChange = lq::handler(this, &TfrmMain::cbClipboardChange);
//     cbClipboard->SetItemIndex(2);        // silent

#include "ui/Events.h"

#include <QCheckBox>
#include <QComboBox>

class TCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
    explicit TCheckBox(QWidget *parent = nullptr);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v) { setChecked(v); }
    QString Caption() const { return text(); }
    void SetCaption(const QString &c) { setText(c); }
    TNotifyEvent OnClick;
};

class TComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
public:
    explicit TComboBox(QWidget *parent = nullptr);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int i) { setCurrentIndex(i); }
    QString Text() const { return currentText(); }
    TNotifyEvent OnChange;
};
