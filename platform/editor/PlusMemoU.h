#pragma once
// The rich-text editor control: a QTextEdit (editing, undo, clipboard, input methods, scrolling,
// printing come from Qt) with the editor model's positions (paragraph ends count two), signed
// selection length from the caret, selection colours that hold also when the window is inactive,
// display lines and vertical origin, keywords, URL highlighter and start/stop keys.

#include "editor/PlusDocument.h"
#include "editor/PlusHighlight.h"
#include "editor/PlusMemoTypes.h"

#include <QColor>
#include <QTextEdit>

class TPlusNavigatorU;
class TPlusDocumentLayout;

class TPlusMemoU : public QTextEdit {
    Q_OBJECT
public:
    explicit TPlusMemoU(QWidget *parent = nullptr);
    ~TPlusMemoU() override;

    TPlusDocument *Model() const { return FModel; }
    TPlusDocumentLayout *Layout() const { return FLayout; }

    // Text (paragraph ends CR LF when read; any line break when written). Setting the whole
    // text puts the caret, with nothing selected, and the view at its start.
    void SetText(const QString &text);
    QString GetText() const;
    QStringList GetLines() const;
    void SetLines(const QStringList &lines);
    int GetTextLen() const;
    bool GetModified() const;
    void SetModified(bool on);

    // Selection. The caret is SelStart; the signed length runs from it (negative: backwards).
    // Setting either by code never scrolls. A selection set in the part of a long text still
    // loading waits for its text: it reads back as set at once, the loading goes on in its steps,
    // and it becomes Qt's selection when its paragraph has arrived. What the user does with it
    // (a key, Shift+click, input, Copy, Undo) brings its text in first (LoadSelection).
    int GetSelStart() const;
    void SetSelStart(int pos); // collapses the selection
    int GetSelLength() const;
    void SetSelLength(int length);
    QString GetSelText() const;
    void SetSelTextBuf(const QString &text); // replaces the selection; the caret ends after it
    void ScrollInView();                     // scroll the caret into view (once it is in the document)
    void LoadSelection();
    QString GetWordAtCaret() const;
    // Searches from the caret; a hit is selected with the caret at its end (down) or start (up).
    bool FindText(const QString &text, bool down, bool wholeWord, bool matchCase);
    // Text of count characters from the navigator's position (CR LF at paragraph ends).
    QString CopyTextAt(const TPlusNavigatorU &nav, int count) const;

    // Look.
    void SetSelBackColor(const QColor &c);
    QColor GetSelBackColor() const { return FSelBack; }
    void SetSelTextColor(const QColor &c);
    QColor GetSelTextColor() const { return FSelText; }
    void SetOptions(TPlusMemoOptions options);
    TPlusMemoOptions GetOptions() const { return FOptions; }
    void SetFontColor(const QColor &c);
    QColor GetFontColor() const;
    void SetBackColor(const QColor &c);
    QColor GetBackColor() const;
    void SetDisplayOnly(bool on);
    bool GetDisplayOnly() const { return isReadOnly(); }
    void SetWordWrap(bool on);
    bool GetWordWrap() const { return lineWrapMode() != QTextEdit::NoWrap; }

    // Display lines and vertical origin (pixels).
    int LineHeight() const;
    // The whole text: loads all of it; paragraphs not laid out yet count with estimated heights.
    int GetDisplayLineCount() const;
    // The largest vertical origin for what is laid out so far (the scroll bar's range): it never
    // waits for the loading or the layout, and grows as they go on.
    int GetScrollLimit() const;
    int GetDisplayLine(int pos) const;
    int GetTopOrigin() const;
    void SetTopOrigin(int y);
    int ClientHeight() const;
    void RepaintNow();

    // Highlighting.
    void SetSeparators(const QString &chars) { FModel->SetSeparators(chars); }
    QString GetSeparators() const { return FModel->GetSeparators(); }
    TPlusKeywordList &Keywords() { return FModel->Keywords(); }
    TUrlHighlighterU &UrlHighlighter() { return FModel->UrlHighlighter(); }
    void SetStartStopKeys(const std::vector<TPlusStartStopKey> &keys) { FModel->SetStartStopKeys(keys); }
    void ReApplyKeywords();
    void SetSyntaxHighlighter(IPlusSyntaxHighlighter *h) { FModel->SetSyntaxHighlighter(h); }
    int FirstUnformattedPar() const { return FModel->FirstUnformattedPar(); }
    bool BackgroundFormat(int budgetMs = 25) { return FModel->BackgroundFormat(budgetMs); }
    void BeginUpdate();
    void EndUpdate();

signals:
    void OnChange();
    void OnSelMove();
    // A click on a token with a context: StartOffset and StopOffset delimit the whole token.
    void OnContext(int context, int startOffset, int stopOffset);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void ApplyCursorNoScroll(const QTextCursor &c);
    bool LayOutCaretLine();
    void SetSelection(int caret, int length);
    bool SelectionWaits() const { return FWaitFromEnd >= 0; }
    int WaitingPar() const;
    void ApplyWaitingSelection();
    void NoteSelMove();
    void ApplySelColors();
    int PosAtPoint(const QPoint &viewportPoint, bool *onText = nullptr) const;
    void ClickToken(int pos);
    void PasteSelectionAt(const QPoint &viewportPoint);

    TPlusDocument *FModel = nullptr;
    TPlusDocumentLayout *FLayout = nullptr;
    bool FViewLayout = false;
    QColor FSelBack;
    QColor FSelText;
    TPlusMemoOptions FOptions = 0;
    int FPressPos = -1;
    int FUpdateLock = 0;
    int FLastSelStart = -1;
    int FLastSelLength = 0;
    // A selection waiting for its text: its caret as a distance from the text's end (any edit
    // meanwhile is in the part loaded, before it) and its signed length.
    int FWaitFromEnd = -1;
    int FWaitLength = 0;
    bool FScrollWhenApplied = false;
};
