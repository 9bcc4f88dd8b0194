// Editing: the Edit menu and its twin, the editor's context menu (Undo, Redo, Paste, Clear,
// Select All, Clear All, Find, Repeat Find, Replace; Cut and Copy belong to the clipboard
// reading), the upkeep after every change of the text, the find and replace dialogs, and Print
// and Print selection of the File menu.

#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"

#include "clipboard/ClipboardWatcher.h"
#include "reader/FindDialogU.h"
#include "editor/PlusMemoU.h"
#include "reader/ReplaceDialogU.h"
#include "reader/TextSearch.h"
#include "reader/siLang.h"
#include "ui/Guard.h"
#include "ui/Menus.h"
#include "ui/MessageService.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cstdlib>

namespace {

// Runs a function for events of one kind that reach a widget, leaving them to the widget.
class TEventWatch : public QObject {
public:
    TEventWatch(QWidget *target, std::function<bool(QEvent *)> match, std::function<void()> run)
        : QObject(target), FMatch(std::move(match)), FRun(std::move(run))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (FMatch(e))
            lq::guarded(FRun);
        return false;
    }

private:
    std::function<bool(QEvent *)> FMatch;
    std::function<void()> FRun;
};

TMenuItem *newItem(const QString &name, const QString &caption, const QKeySequence &key = {},
                   TNotifyEvent onClick = {})
{
    auto *item = new TMenuItem;
    item->setObjectName(name);
    item->SetCaption(caption);
    item->SetShortCut(key);
    item->OnClick = std::move(onClick);
    return item;
}

// Page layout of a print: margins in inches, as the reader has always printed.
constexpr qreal kMarginLeft = 0.75, kMarginRight = 0.5, kMarginTop = 0.75, kMarginBottom = 0.75;

// Paints a plain text on the printer's pages, black, in the given font.
void PaintText(QPrinter *printer, const QString &text, const QFont &font)
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.documentLayout()->setPaintDevice(printer);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setPlainText(text);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    doc.setPageSize(page.size());
    QPainter painter(printer);
    if (!painter.isActive())
        throw std::runtime_error("The printer could not be started.");
    painter.setPen(Qt::black);
    // Line by line, each on the page where it starts (the layout moves a line that would cross
    // a page's foot to the next page): drawing the whole layout under each page's clip would
    // also put the next page's first line, unseen, into this page's text.
    const qreal pageHeight = page.height();
    int current = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int pageOf = std::max(0, int((origin.y() + line.y()) / pageHeight));
            while (current < pageOf) {
                printer->newPage();
                ++current;
            }
            line.draw(&painter, origin - QPointF(0, current * pageHeight));
        }
    }
}

} // namespace

void TfrmMain::CreateMenusEditing()
{
    // The Edit menu around Cut and Copy (made by the clipboard reading).
    mnuEdit->OnClick = lq::handler(this, &TfrmMain::Edit1Click);
    int at = Cut1 && Cut1->Parent() == mnuEdit ? mnuEdit->IndexOf(Cut1) : 0;
    Undo1 = newItem(QStringLiteral("Undo1"), tr("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")),
                    lq::handler(this, &TfrmMain::Undo1Click));
    Redo1 = newItem(QStringLiteral("Redo1"), tr("&Redo (Ctrl+Shift+Z)"), {}, lq::handler(this, &TfrmMain::Redo1Click));
    mnuEdit->Insert(at++, Undo1);
    mnuEdit->Insert(at++, Redo1);
    if (TMenuItem *n1 = mnuEdit->FindItem(QStringLiteral("N1")))
        at = mnuEdit->IndexOf(n1) + 1;
    else
        mnuEdit->Insert(at++, newItem(QStringLiteral("N1"), QStringLiteral("-")));
    Paste1 = newItem(QStringLiteral("Paste1"), tr("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")),
                     lq::handler(this, &TfrmMain::Paste1Click));
    mnuEdit->Insert(Copy1 && Copy1->Parent() == mnuEdit ? mnuEdit->IndexOf(Copy1) + 1 : mnuEdit->Count(), Paste1);
    mnuEdit->AddSeparator(QStringLiteral("N2"));
    Clear1 = mnuEdit->Add(QStringLiteral("Clear1"), tr("Cle&ar"), QKeySequence(Qt::Key_Delete),
                          lq::handler(this, &TfrmMain::Clear1Click));
    SelectAll1 = mnuEdit->Add(QStringLiteral("SelectAll1"), tr("Select A&ll"), QKeySequence(QStringLiteral("Ctrl+A")),
                              lq::handler(this, &TfrmMain::Selectall1Click));
    ClearAll1 = mnuEdit->Add(QStringLiteral("ClearAll1"), tr("Clear A&ll"), QKeySequence(QStringLiteral("Ctrl+Alt+A")),
                             lq::handler(this, &TfrmMain::ClearAll1Click));
    mnuEdit->AddSeparator(QStringLiteral("N3"));
    Find1 = mnuEdit->Add(QStringLiteral("Find1"), tr("&Find..."), QKeySequence(QStringLiteral("Ctrl+F")),
                         lq::handler(this, &TfrmMain::Find1Click));
    RepeatFind1 = mnuEdit->Add(QStringLiteral("RepeatFind1"), tr("&Repeat Find"), QKeySequence(Qt::Key_F3),
                               lq::handler(this, &TfrmMain::RepeatFind1Click));
    RepeatFind1->SetEnabled(false);
    Replace1 = mnuEdit->Add(QStringLiteral("Replace1"), tr("R&eplace..."), QKeySequence(QStringLiteral("Ctrl+H")),
                            lq::handler(this, &TfrmMain::Find1Click));

    // The context menu: the same commands, captions and shortcuts.
    if (!PopupMenu1) {
        PopupMenu1 = new TPopupMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        PopupMenu1->AttachTo(PlusMemo1);
    }
    PopupMenu1->OnPopup = lq::handler(this, &TfrmMain::Edit1Click);
    TMenuItem *popup = PopupMenu1->Items();
    at = mnuPopupCut && mnuPopupCut->Parent() == popup ? popup->IndexOf(mnuPopupCut) : 0;
    mnuPopupUndo = newItem(QStringLiteral("mnuPopupUndo"), tr("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")),
                           lq::handler(this, &TfrmMain::Undo1Click));
    mnuPopupRedo = newItem(QStringLiteral("mnuPopupRedo"), tr("&Redo (Ctrl+Shift+Z)"), {},
                           lq::handler(this, &TfrmMain::Redo1Click));
    popup->Insert(at++, mnuPopupUndo);
    popup->Insert(at++, mnuPopupRedo);
    popup->Insert(at++, newItem(QStringLiteral("MenuItem3"), QStringLiteral("-")));
    mnuPopupPaste = newItem(QStringLiteral("mnuPopupPaste"), tr("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")),
                            lq::handler(this, &TfrmMain::Paste1Click));
    popup->Insert(mnuPopupCopy && mnuPopupCopy->Parent() == popup ? popup->IndexOf(mnuPopupCopy) + 1 : popup->Count(),
                  mnuPopupPaste);
    popup->AddSeparator(QStringLiteral("MenuItem7"));
    mnuPopupClear = popup->Add(QStringLiteral("mnuPopupClear"), tr("Cle&ar"), QKeySequence(Qt::Key_Delete),
                               lq::handler(this, &TfrmMain::Clear1Click));
    mnuPopupSelectAll = popup->Add(QStringLiteral("mnuPopupSelectAll"), tr("Select A&ll"),
                                   QKeySequence(QStringLiteral("Ctrl+A")), lq::handler(this, &TfrmMain::Selectall1Click));
    mnuPopupClearAll = popup->Add(QStringLiteral("mnuPopupClearAll"), tr("Clear A&ll"),
                                  QKeySequence(QStringLiteral("Ctrl+Alt+A")), lq::handler(this, &TfrmMain::ClearAll1Click));
    popup->AddSeparator(QStringLiteral("MenuItem9"));
    mnuPopupFind = popup->Add(QStringLiteral("mnuPopupFind"), tr("&Find..."), QKeySequence(QStringLiteral("Ctrl+F")),
                              lq::handler(this, &TfrmMain::Find1Click));
    mnuPopupRepeatFind = popup->Add(QStringLiteral("mnuPopupRepeatFind"), tr("&Repeat Find"), QKeySequence(Qt::Key_F3),
                                    lq::handler(this, &TfrmMain::RepeatFind1Click));
    mnuPopupRepeatFind->SetEnabled(false);
    mnuPopupReplace = popup->Add(QStringLiteral("mnuPopupReplace"), tr("R&eplace..."),
                                 QKeySequence(QStringLiteral("Ctrl+H")), lq::handler(this, &TfrmMain::Find1Click));

    // Print and Print selection, after Insert File.
    const TMenuItem *insertFile = mnuFile->FindItem(QStringLiteral("InsertFile1"));
    at = insertFile ? mnuFile->IndexOf(insertFile) + 1 : mnuFile->Count();
    mnuFile->Insert(at++, newItem(QStringLiteral("N4"), QStringLiteral("-")));
    Print1 = newItem(QStringLiteral("Print1"), tr("&Print..."), QKeySequence(QStringLiteral("Ctrl+P")),
                     lq::handler(this, &TfrmMain::Print1Click));
    Printselection1 = newItem(QStringLiteral("Printselection1"), tr("Print selection..."), {},
                              lq::handler(this, &TfrmMain::Print1Click));
    mnuFile->Insert(at++, Print1);
    mnuFile->Insert(at++, Printselection1);

    // The dialogs keep their text and options for the window's life.
    FindDialog1 = new TFindDialog(this);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    FindDialog1->OnFind = lq::handler(this, &TfrmMain::FindDialog1Find);
    ReplaceDialog1 = new TReplaceDialog(this);
    ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));
    ReplaceDialog1->OnFind = lq::handler(this, &TfrmMain::FindDialog1Find);
    ReplaceDialog1->OnReplace = lq::handler(this, &TfrmMain::ReplaceDialog1Replace);

    connect(PlusMemo1, &TPlusMemoU::OnChange, this, lq::guard([this] { PlusMemo1Change(PlusMemo1); }));
    // The window closing closes both dialogs (Escape typed in the editor does too, through the
    // editor's key handler). (Looked at once the close has been decided: the close query may keep the window open. Not
    // on hiding: a window being destroyed hides too.)
    new TEventWatch(
        this, [](QEvent *e) { return e->type() == QEvent::Close; }, [this] { QTimer::singleShot(0, this, [this] {
                                                                                 if (!isVisible())
                                                                                     CloseFindDialogs();
                                                                             }); });
}

void TfrmMain::Edit1Click(QObject *)
{
    const bool selection = PlusMemo1->GetSelLength() != 0;
    if (Cut1)
        Cut1->SetEnabled(selection);
    if (Copy1)
        Copy1->SetEnabled(selection);
    if (Undo1)
        Undo1->SetEnabled(PlusMemo1->document()->isUndoAvailable());
    if (Redo1)
        Redo1->SetEnabled(PlusMemo1->document()->isRedoAvailable());
    const std::pair<TMenuItem *, TMenuItem *> twins[] = {
        {mnuPopupCut, Cut1}, {mnuPopupCopy, Copy1}, {mnuPopupUndo, Undo1}, {mnuPopupRedo, Redo1}};
    for (const auto &[popup, main] : twins)
        if (popup && main)
            popup->SetEnabled(main->Enabled());
}

void TfrmMain::Undo1Click(QObject *)
{
    PlusMemo1->LoadSelection(); // Undo puts the caret back from the selection set last
    if constexpr (BasicEdition)
        UndoPastLimit(false);
    else
        PlusMemo1->undo();
}

void TfrmMain::Redo1Click(QObject *)
{
    PlusMemo1->LoadSelection();
    if constexpr (BasicEdition)
        UndoPastLimit(true);
    else
        PlusMemo1->redo();
}

void TfrmMain::Paste1Click(QObject *)
{
    // The clipboard's text as it is (Unicode), over the selection; also while a reading shows the
    // text, as every command of this menu.
    const QString text = Clipboard() ? Clipboard()->Text() : QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    PlusMemo1->SetSelTextBuf(text);
    PlusMemo1->ScrollInView();
}

void TfrmMain::Clear1Click(QObject *)
{
    // What the Delete key does in the editor: the selection, else the character after the caret;
    // nothing while the editor only shows the text.
    if (PlusMemo1->GetDisplayOnly())
        return;
    PlusMemo1->Model()->FinishLoading();
    QTextCursor c = PlusMemo1->textCursor();
    c.deleteChar();
    PlusMemo1->setTextCursor(c);
}

void TfrmMain::Selectall1Click(QObject *)
{
    PlusMemo1->Model()->FinishLoading(); // the whole text, also the part still arriving
    PlusMemo1->selectAll();
}

void TfrmMain::ClearAll1Click(QObject *)
{
    PlusMemo1->Model()->FinishLoading();
    QTextCursor c(PlusMemo1->document());
    c.select(QTextCursor::Document);
    c.removeSelectedText(); // one edit: Undo brings the whole text back
    PlusMemo1->setTextCursor(c);
}

void TfrmMain::PlusMemo1Change(QObject *)
{
    // An edit made while reading (the menus work then too): the reading's own positions stay
    // within the text; its cursors are kept within it by the editor.
    if (FSpeaking) {
        const int length = PlusMemo1->GetTextLen();
        FSpeakStart = std::min(FSpeakStart, length);
        FRangeEnd = std::min(FRangeEnd, length);
    }
    PlusMemo1SelMove(PlusMemo1);
    if constexpr (BasicEdition)
        LimitTextLength();
}

void TfrmMain::Find1Click(QObject *Sender)
{
    TFindReplaceDialog *dialog = Sender == Find1 || Sender == mnuPopupFind
                                     ? static_cast<TFindReplaceDialog *>(FindDialog1)
                                     : static_cast<TFindReplaceDialog *>(ReplaceDialog1);
    const int length = PlusMemo1->GetSelLength();
    if (length == 0) {
        dialog->SetFindText(PlusMemo1->GetWordAtCaret());
    } else if (std::abs(length) < 64) {
        // A search never matches across a paragraph end: of a selection over several lines, its
        // first line that holds anything (none: the find text stays).
        const QStringList lines = PlusMemo1->GetSelText().split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
        for (const QString &line : lines) {
            if (!line.isEmpty()) {
                dialog->SetFindText(line);
                break;
            }
        }
    }
    dialog->Execute();
}

void TfrmMain::FindDialog1Find(QObject *Sender)
{
    auto *dialog = qobject_cast<TFindReplaceDialog *>(Sender);
    if (!dialog || dialog->FindText().isEmpty())
        return; // an empty text finds nothing
    const LqSearch::TFindOptions options{dialog->Down(), dialog->WholeWord(), dialog->MatchCase()};
    const LqSearch::TTextHit hit =
        LqSearch::FindNext(*PlusMemo1->Model(), PlusMemo1->GetSelStart(), dialog->FindText(), options);
    if (hit) {
        // The caret goes beyond the hit in the direction of the search, so the next one goes on.
        if (options.Down) {
            PlusMemo1->SetSelStart(hit.End);
            PlusMemo1->SetSelLength(hit.Start - hit.End);
        } else {
            PlusMemo1->SetSelStart(hit.Start);
            PlusMemo1->SetSelLength(hit.End - hit.Start);
        }
        // The editor has the focus once the window is active again; the dialog keeps the
        // keyboard while it is open (the hit shows selected in the inactive window too), so that
        // Enter there finds the next hit instead of typing over this one.
        PlusMemo1->setFocus();
        PlusMemo1->ScrollInView();
    } else {
        lq::ShowMessage(siLang1 ? siLang1->GetText(QStringLiteral("Searchstringnotfound"))
                                : tr("Search string not found"),
                        this);
        dialog->CloseDialog();
    }
    if (!dialog->isVisible())
        activateWindow();
    if (dialog == FindDialog1) {
        RepeatFind1->SetEnabled(true);
        mnuPopupRepeatFind->SetEnabled(true);
    }
}

void TfrmMain::RepeatFind1Click(QObject *)
{
    FindDialog1Find(FindDialog1);
}

void TfrmMain::ReplaceDialog1Replace(QObject *Sender)
{
    auto *dialog = qobject_cast<TFindReplaceDialog *>(Sender);
    if (!dialog)
        return;
    if (dialog->ReplaceAllChosen()) {
        const LqSearch::TFindOptions options{true, dialog->WholeWord(), dialog->MatchCase()};
        int count = 0;
        const int caret = LqSearch::ReplaceAll(*PlusMemo1->Model(), PlusMemo1->GetSelStart(), dialog->FindText(),
                                               dialog->ReplaceText(), options, &count);
        if (count > 0) {
            PlusMemo1->SetSelStart(caret);
            PlusMemo1->ScrollInView();
        }
    } else {
        // Only a selection that is a hit of the find text, under the dialog's options, is
        // replaced; then (or else at once) the next hit is selected, or "not found" closes the
        // dialog.
        const LqSearch::TFindOptions options{true, dialog->WholeWord(), dialog->MatchCase()};
        const int caret = PlusMemo1->GetSelStart();
        const int other = caret + PlusMemo1->GetSelLength();
        if (caret != other
            && LqSearch::IsHit(*PlusMemo1->Model(), std::min(caret, other), std::max(caret, other),
                               dialog->FindText(), options))
            PlusMemo1->SetSelTextBuf(dialog->ReplaceText());
        FindDialog1Find(dialog);
    }
    if (!dialog->isVisible())
        activateWindow();
    RepeatFind1->SetEnabled(true);
    mnuPopupRepeatFind->SetEnabled(true);
}

void TfrmMain::CloseFindDialogs()
{
    if (FindDialog1)
        FindDialog1->CloseDialog();
    if (ReplaceDialog1)
        ReplaceDialog1->CloseDialog();
}

void TfrmMain::Print1Click(QObject *Sender)
{
    // A black copy of the plain text (or of the selection), in the editor's font, without the
    // reader's colours; Unicode throughout.
    const QString text = Sender == Printselection1 ? PlusMemo1->GetSelText() : PlusMemo1->GetText();
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QFont font = PlusMemo1->font();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom), QPageLayout::Inch);
    printer.setDocName(FCurrentFile.isEmpty() ? windowTitle() : QFileInfo(FCurrentFile).fileName());
    const std::function<void(QPrinter *)> paint = [&](QPrinter *p) { PaintText(p, plain, font); };
    ReaderServices().PrintPreview(this, printer, paint);
}
