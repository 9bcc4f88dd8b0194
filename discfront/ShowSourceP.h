#pragma once
// The source window: the page's HTML in an editor with HTML colouring and line numbers. The text
// can be edited and saved back over the file it came from; Exit shows the page again in the
// main window.

#include "ui/Menus.h"
#include "ui_ShowSourceP.h"
#include <QMainWindow>
#include <memory>

class QDialog;
class QLineEdit;
class TPlusMemoU;
class THtmlHighlighterU;
class TPlusGutterU;

class TfrmShowSource : public QMainWindow, public Ui::TfrmShowSource {
    Q_OBJECT
public:
    explicit TfrmShowSource(QWidget *Parent = nullptr);

    ~TfrmShowSource() override;
    TPlusMemoU *PlusMemoU1 = nullptr;
    TPlusGutterU *PlusGutterU1 = nullptr;
    std::unique_ptr<THtmlHighlighterU> HtmlHighlighterU1;
    // Main menu and the editor's context menu; hidden items keep their shortcuts.
    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *mnuFile = nullptr;
    TMenuItem *mnuSave = nullptr;
    TMenuItem *mnuFileOpen = nullptr;
    TMenuItem *mnuExit = nullptr;
    TMenuItem *mnuEdit = nullptr;
    TMenuItem *Copy1 = nullptr;
    TMenuItem *Paste1 = nullptr;
    TMenuItem *Cut1 = nullptr;
    TMenuItem *Selectall1 = nullptr;
    TMenuItem *mnuFind = nullptr;
    TMenuItem *mnuHelp = nullptr;
    TMenuItem *mnuHelpAbout = nullptr;
    TPopupMenu *popMemo = nullptr;
    TMenuItem *popMemoCopy = nullptr;
    TMenuItem *popMemoPaste = nullptr;
    TMenuItem *popMemoSelectAll = nullptr;
    TMenuItem *popMemoCut = nullptr;
    QDialog *FindDialog1 = nullptr;
    QLineEdit *FindText = nullptr;
    QString OpenDialogFolder;

    // The main window's source command: loads a page file into the editor. Throws
    // "Cannot open file <name>" when it cannot be read.
    void LoadPage(const QString &FileName);
    QString SourceFile() const { return FSourceFile; }

    void FormCreate();
    void FormActivate();
    void mnuSaveClick();
    void mnuExitClick();
    void mnuFileOpenClick();
    void mnuFindClick();
    void mnuHelpAboutClick();
    void Copy1Click() { popMemoCopyClick(); }
    void Paste1Click() { popMemoPasteClick(); }
    void Cut1Click() { popMemoCutClick(); }
    void Selectall1Click() { popMemoSelectAllClick(); }
    void popMemoCopyClick();
    void popMemoPasteClick();
    void popMemoSelectAllClick();
    void popMemoCutClick();

    // The word around the caret, bounded by the editor's word separators.
    QString WordAtCaret() const;
    // The signed selection length (negative when the selection runs backwards).
    int SelLength() const;

protected:
    bool event(QEvent *Event) override;

private:
    QString FSourceFile; // the file whose text the editor holds; Save writes there
    bool FSourceUtf8 = true;
    QString FLineEnd = QStringLiteral("\n"); // as the file had them
    void MemoContext(int Context, int Start, int Stop);
    void LoadInto(const QString &FileName);
    void SetStatus(const QString &FileName);
};
