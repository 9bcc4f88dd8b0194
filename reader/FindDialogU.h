#pragma once
// The find and replace dialogs of the main window: modeless, kept for the window's life with
// their text and options, closed by Escape or Cancel. Their buttons raise OnFind (Find Next)
// and OnReplace (Replace, Replace All); the handler reads the text and options from the dialog.
// The buttons are disabled while the find text is empty. Enter (Find Next is the default button)
// and F3 find the next hit; the dialog keeps the keyboard while it is open.

#include "ui/Events.h"

#include <QDialog>
#include <QList>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace Ui {
class TFindDialog;
class TReplaceDialog;
}

class TFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    QString FindText() const;
    void SetFindText(const QString &text);
    QString ReplaceText() const; // empty for the find dialog
    bool Down() const;           // the replace dialog always searches downward
    void SetDown(bool down);
    bool WholeWord() const;
    void SetWholeWord(bool on);
    bool MatchCase() const;
    void SetMatchCase(bool on);
    // Set while OnReplace runs for Replace All, clear for Replace.
    bool ReplaceAllChosen() const { return FReplaceAll; }

    // Shows the dialog (modeless) in front with its find text selected.
    void Execute();
    void CloseDialog() { close(); }

    TNotifyEvent OnFind;
    TNotifyEvent OnReplace;

    // Tests press the buttons as a user does.
    void ClickFindNext();
    void ClickReplace(bool all);

protected:
    using QDialog::QDialog;
    // F3 finds the next hit, as Enter does (Find Next is the default button).
    void keyPressEvent(QKeyEvent *e) override;
    // The controls the subclass's form made.
    void Bind(QLineEdit *find, QLineEdit *replace, QCheckBox *wholeWord, QCheckBox *matchCase,
              QRadioButton *down, QAbstractButton *findNext, QAbstractButton *replaceOne,
              QAbstractButton *replaceAll, QAbstractButton *cancel);

private:
    void UpdateButtons();
    QLineEdit *FFind = nullptr;
    QLineEdit *FReplace = nullptr;
    QCheckBox *FWholeWord = nullptr;
    QCheckBox *FMatchCase = nullptr;
    QRadioButton *FDown = nullptr;
    QList<QAbstractButton *> FActions;
    bool FReplaceAll = false;
};

class TFindDialog : public TFindReplaceDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget *parent);
    ~TFindDialog() override;

protected:
    void changeEvent(QEvent *e) override;

private:
    Ui::TFindDialog *ui;
};
