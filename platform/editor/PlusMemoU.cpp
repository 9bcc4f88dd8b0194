#include "editor/PlusMemoU.h"
#include "editor/PlusDocumentLayout.h"
#include "editor/PlusNavigatorU.h"
#include "shell/DesktopService.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

TPlusMemoU::TPlusMemoU(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    // Our own layout: a change is laid out only where it is seen, whatever the text's length.
    FLayout = new TPlusDocumentLayout(document());
    document()->setDocumentLayout(FLayout);
    // A paragraph above the view that gets its real height moves what is below it: the view
    // follows, so that what the user sees stays in place.
    connect(FLayout, &TPlusDocumentLayout::BlockHeightChanged, this, [this](qreal top, qreal oldH, qreal newH) {
        QScrollBar *bar = verticalScrollBar();
        const int shift = qRound(newH - oldH);
        if (shift != 0 && top < bar->value())
            bar->setValue(bar->value() + shift);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (FViewLayout)
            return;
        FViewLayout = true;
        try {
            const int shift = qRound(FLayout->LayOutView(value, viewport()->height()));
            if (shift != 0)
                verticalScrollBar()->setValue(value + shift);
        } catch (...) {
        }
        FViewLayout = false;
    });
    FModel = new TPlusDocument(document(), this);
    FModel->SetDisplayFormats(true);
    // A long text shows its start at once and arrives in steps.
    FModel->SetLazyLoad(true);
    FModel->DisplayLineProvider = [this](int pos) { return GetDisplayLine(pos); };
    viewport()->setMouseTracking(true);
    const QPalette pal = QApplication::palette(this);
    FSelBack = pal.color(QPalette::Active, QPalette::Highlight);
    FSelText = pal.color(QPalette::Active, QPalette::HighlightedText);
    connect(this, &QTextEdit::textChanged, this, [this] {
        try {
            if (FModel->Appending())
                return; // the rest of a text being loaded: set already, not changed
            emit OnChange();
        } catch (...) {
        }
    });
    auto selMoved = [this] {
        try {
            NoteSelMove();
        } catch (...) {
        }
    };
    connect(this, &QTextEdit::cursorPositionChanged, this, selMoved);
    connect(this, &QTextEdit::selectionChanged, this, selMoved);
    connect(FModel, &TPlusDocument::LoadedMore, this, [this] {
        try {
            ApplyWaitingSelection();
        } catch (...) {
        }
    });
}

TPlusMemoU::~TPlusMemoU()
{
    // The model detaches its navigators; delete it while the document still exists.
    FModel->DisplayLineProvider = nullptr;
    delete FModel;
    FModel = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Text

void TPlusMemoU::SetText(const QString &text)
{
    FWaitFromEnd = -1;
    FModel->SetText(text);
    // A new text is read from its start: the caret and the view go there, wherever they stood
    // in the old text (Qt's document leaves the caret behind the text it inserts).
    setTextCursor(QTextCursor(document()));
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}
QString TPlusMemoU::GetText() const { return FModel->GetText(); }
QStringList TPlusMemoU::GetLines() const { return FModel->GetLines(); }
void TPlusMemoU::SetLines(const QStringList &lines) { SetText(lines.join(QLatin1Char('\n'))); }
int TPlusMemoU::GetTextLen() const { return FModel->TextLength(); }
bool TPlusMemoU::GetModified() const { return document()->isModified(); }
void TPlusMemoU::SetModified(bool on) { document()->setModified(on); }

// ---------------------------------------------------------------------------------------------
// Selection

void TPlusMemoU::ApplyCursorNoScroll(const QTextCursor &c)
{
    // QTextEdit scrolls the cursor into view when it is set; the reader scrolls by itself.
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    setTextCursor(c);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

void TPlusMemoU::NoteSelMove()
{
    const int s = GetSelStart();
    const int l = GetSelLength();
    if (s == FLastSelStart && l == FLastSelLength)
        return;
    FLastSelStart = s;
    FLastSelLength = l;
    emit OnSelMove();
}

void TPlusMemoU::SetSelection(int caret, int length)
{
    caret = FModel->ClampPos(caret);
    const int other = FModel->ClampPos(caret + length);
    FScrollWhenApplied = false;
    if (!FModel->ParLoaded(FModel->ParOfPos(std::max(caret, other)))) {
        // Qt's document cannot hold it yet; waiting costs nothing, loading up to it could take
        // seconds.
        FWaitFromEnd = GetTextLen() - caret;
        FWaitLength = other - caret;
        NoteSelMove();
        return;
    }
    FWaitFromEnd = -1;
    QTextCursor c(document());
    c.setPosition(FModel->ToDocPos(other));
    c.setPosition(FModel->ToDocPos(caret), QTextCursor::KeepAnchor);
    ApplyCursorNoScroll(c);
    NoteSelMove(); // also when Qt's cursor stood there already
}

int TPlusMemoU::WaitingPar() const
{
    const int caret = GetSelStart();
    return FModel->ParOfPos(std::max(caret, caret + FWaitLength));
}

void TPlusMemoU::ApplyWaitingSelection()
{
    if (!SelectionWaits() || !FModel->ParLoaded(WaitingPar()))
        return;
    const bool scroll = FScrollWhenApplied;
    SetSelection(GetSelStart(), FWaitLength);
    if (scroll) {
        LayOutCaretLine();
        ensureCursorVisible();
    }
}

void TPlusMemoU::LoadSelection()
{
    if (SelectionWaits())
        FModel->LoadUpTo(WaitingPar()); // its notice applies the selection
    ApplyWaitingSelection();
}

int TPlusMemoU::GetSelStart() const
{
    if (SelectionWaits())
        return GetTextLen() - FWaitFromEnd;
    return FModel->FromDocPos(textCursor().position());
}

void TPlusMemoU::SetSelStart(int pos) { SetSelection(pos, 0); }

int TPlusMemoU::GetSelLength() const
{
    if (SelectionWaits())
        return FWaitLength;
    const QTextCursor c = textCursor();
    return FModel->FromDocPos(c.anchor()) - FModel->FromDocPos(c.position());
}

void TPlusMemoU::SetSelLength(int length) { SetSelection(GetSelStart(), length); }

QString TPlusMemoU::GetSelText() const
{
    const int s = GetSelStart();
    const int l = GetSelLength();
    const int from = l < 0 ? s + l : s;
    return FModel->CopyText(from, std::abs(l));
}

void TPlusMemoU::SetSelTextBuf(const QString &text)
{
    LoadSelection();
    QTextCursor c = textCursor();
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FModel->PrepareInsert(t);
    c.insertText(t);
    ApplyCursorNoScroll(c);
}

void TPlusMemoU::ScrollInView()
{
    if (SelectionWaits()) {
        FScrollWhenApplied = true;
        return;
    }
    LayOutCaretLine();
    ensureCursorVisible();
}

bool TPlusMemoU::LayOutCaretLine()
{
    // A paragraph of megabytes has its lines only as far as they were seen: the caret's line is
    // made when the caret is to be shown.
    const QTextCursor c = textCursor();
    const QTextBlock b = c.block();
    if (const QTextLayout *lay = b.layout(); lay && lay->lineCount() > 0) {
        const QTextLine last = lay->lineAt(lay->lineCount() - 1);
        if (c.positionInBlock() <= last.textStart() + last.textLength())
            return false;
    }
    FLayout->BlockRectFor(b, c.positionInBlock());
    return true;
}

void TPlusMemoU::keyPressEvent(QKeyEvent *e)
{
    try {
        LoadSelection(); // the key acts on the selection set last
        QTextEdit::keyPressEvent(e);
        // The keys that move the caret far (Ctrl+End) show it also in a paragraph of megabytes.
        if (LayOutCaretLine())
            ensureCursorVisible();
    } catch (...) {
    }
}

QString TPlusMemoU::GetWordAtCaret() const
{
    int par, off;
    FModel->PosToPar(GetSelStart(), par, off);
    const QString t = FModel->ParText(par);
    off = std::min(off, int(t.size()));
    const TPlusSeparators &seps = FModel->Separators();
    int e = off;
    while (e < t.size() && !seps.Contains(t[e]))
        ++e;
    int s = off;
    while (s > 0 && !seps.Contains(t[s - 1]))
        --s;
    return t.mid(s, e - s);
}

bool TPlusMemoU::FindText(const QString &text, bool down, bool wholeWord, bool matchCase)
{
    if (text.isEmpty())
        return false;
    FModel->FinishLoading();
    QTextDocument::FindFlags flags;
    if (!down)
        flags |= QTextDocument::FindBackward;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    QTextCursor from(document());
    from.setPosition(textCursor().position());
    const QTextCursor hit = document()->find(text, from, flags);
    if (hit.isNull())
        return false;
    const int s = FModel->FromDocPos(hit.selectionStart());
    const int e = FModel->FromDocPos(hit.selectionEnd());
    if (down) {
        SetSelStart(e);
        SetSelLength(s - e);
    } else {
        SetSelStart(s);
        SetSelLength(e - s);
    }
    return true;
}

QString TPlusMemoU::CopyTextAt(const TPlusNavigatorU &nav, int count) const
{
    return FModel->CopyText(nav.GetPos(), count);
}

// ---------------------------------------------------------------------------------------------
// Look

void TPlusMemoU::ApplySelColors()
{
    QPalette pal = palette();
    const QPalette app = QApplication::palette(this);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        if (FOptions & pmoWindowsSelColors) {
            pal.setColor(group, QPalette::Highlight, FSelBack);
            pal.setColor(group, QPalette::HighlightedText, FSelText);
        } else {
            pal.setColor(group, QPalette::Highlight, app.color(QPalette::Active, QPalette::Highlight));
            pal.setColor(group, QPalette::HighlightedText,
                         app.color(QPalette::Active, QPalette::HighlightedText));
        }
    }
    setPalette(pal);
}

void TPlusMemoU::SetSelBackColor(const QColor &c)
{
    FSelBack = c;
    ApplySelColors();
}

void TPlusMemoU::SetSelTextColor(const QColor &c)
{
    FSelText = c;
    ApplySelColors();
}

void TPlusMemoU::SetOptions(TPlusMemoOptions options)
{
    FOptions = options;
    ApplySelColors();
}

void TPlusMemoU::SetFontColor(const QColor &c)
{
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Text, c);
    setPalette(pal);
}

QColor TPlusMemoU::GetFontColor() const { return palette().color(QPalette::Active, QPalette::Text); }

void TPlusMemoU::SetBackColor(const QColor &c)
{
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, c);
    setPalette(pal);
}

QColor TPlusMemoU::GetBackColor() const { return palette().color(QPalette::Active, QPalette::Base); }

void TPlusMemoU::SetDisplayOnly(bool on)
{
    setReadOnly(on);
    // Read-only text keeps its selection visible and selectable by code.
    if (on)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    else
        setTextInteractionFlags(Qt::TextEditorInteraction);
}

void TPlusMemoU::SetWordWrap(bool on) { setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }

// ---------------------------------------------------------------------------------------------
// Display lines and origin

int TPlusMemoU::LineHeight() const
{
    const QTextBlock b = document()->firstBlock();
    document()->documentLayout()->blockBoundingRect(b);
    if (const QTextLayout *lay = b.layout(); lay && lay->lineCount() > 0)
        return std::max(1, qRound(lay->lineAt(0).height()));
    return std::max(1, fontMetrics().height());
}

// Display lines are counted in line heights from the top of the text, so that a line number
// times LineHeight is its vertical origin.
int TPlusMemoU::GetDisplayLineCount() const
{
    // Measured to the last paragraph's bottom: the paragraphs not laid out count with their
    // estimated heights.
    FModel->FinishLoading();
    const QTextBlock last = document()->lastBlock();
    const qreal bottom = document()->documentLayout()->blockBoundingRect(last).bottom();
    const qreal h = bottom - document()->documentMargin();
    return std::max(1, int(std::lround(h / LineHeight())));
}

int TPlusMemoU::GetScrollLimit() const { return verticalScrollBar()->maximum(); }

int TPlusMemoU::GetDisplayLine(int pos) const
{
    int par, off;
    FModel->PosToPar(pos, par, off);
    const QTextBlock b = FModel->ParBlock(par);
    // Deep in a paragraph of megabytes, beyond what is laid out, the line is estimated: the
    // word mark never waits for the layout of megabytes before it.
    const qreal y = FLayout->BlockTop(b.blockNumber()) + FLayout->LineCenterFor(b, off);
    return std::max(0, int((y - document()->documentMargin()) / LineHeight()));
}

int TPlusMemoU::GetTopOrigin() const { return verticalScrollBar()->value(); }

void TPlusMemoU::SetTopOrigin(int y) { verticalScrollBar()->setValue(y); }

int TPlusMemoU::ClientHeight() const { return viewport()->height(); }

void TPlusMemoU::RepaintNow() { viewport()->repaint(); }

// ---------------------------------------------------------------------------------------------
// Highlighting

void TPlusMemoU::ReApplyKeywords()
{
    FModel->ReApplyKeywords();
    viewport()->update();
}

void TPlusMemoU::BeginUpdate()
{
    if (FUpdateLock++ == 0)
        viewport()->setUpdatesEnabled(false);
    FModel->BeginUpdate();
}

void TPlusMemoU::EndUpdate()
{
    if (FUpdateLock == 0)
        return;
    FModel->EndUpdate();
    if (--FUpdateLock == 0) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse: token clicks and cursors

int TPlusMemoU::PosAtPoint(const QPoint &viewportPoint, bool *onText) const
{
    const QPointF docPoint(viewportPoint.x() + horizontalScrollBar()->value(),
                           viewportPoint.y() + verticalScrollBar()->value());
    const int hit = document()->documentLayout()->hitTest(docPoint, Qt::ExactHit);
    if (onText)
        *onText = hit >= 0;
    if (hit < 0)
        return -1;
    return FModel->FromDocPos(hit);
}

void TPlusMemoU::ClickToken(int pos)
{
    int start = 0;
    const TPlusRun *run = FModel->RunAt(pos, &start);
    if (!run)
        return;
    const int context = run->Record.ContextValue();
    if (context == 0)
        return;
    const int stop = start + run->Length;
    emit OnContext(context, start, stop);
    const TUrlHighlighterU &url = FModel->UrlHighlighter();
    if (url.Launch && (context == urlWebContext || context == urlEmailContext)) {
        QString address = FModel->CopyText(start, run->Length);
        if (context == urlWebContext && address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            address.prepend(QLatin1String("http://"));
        if (context == urlEmailContext && !address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            address.prepend(QLatin1String("mailto:"));
        const QUrl u(address, QUrl::StrictMode);
        if (u.isValid())
            lq::DesktopService().OpenUrl(u);
    }
}

void TPlusMemoU::mousePressEvent(QMouseEvent *e)
{
    try {
        // Shift+click extends the selection set last; a click places a new caret.
        if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ShiftModifier))
            LoadSelection();
        else if (e->button() == Qt::LeftButton)
            FWaitFromEnd = -1;
        FPressPos = PosAtPoint(e->position().toPoint());
        QTextEdit::mousePressEvent(e);
        NoteSelMove();
        if (e->button() == Qt::RightButton && FPressPos >= 0)
            ClickToken(FPressPos);
    } catch (...) {
    }
}

void TPlusMemoU::PasteSelectionAt(const QPoint &viewportPoint)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (isReadOnly() || !clipboard->supportsSelection())
        return;
    // The selection may have no owner (a fresh session, or its program quit): then there is
    // nothing to paste, and the click changes nothing, not even the caret.
    const QMimeData *data = clipboard->mimeData(QClipboard::Selection);
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    if (text.isEmpty())
        return;
    QTextCursor c = cursorForPosition(viewportPoint);
    c.insertText(text);
    FWaitFromEnd = -1;
    setTextCursor(c);
}

bool TPlusMemoU::canInsertFromMimeData(const QMimeData *source) const
{
    return source && QTextEdit::canInsertFromMimeData(source);
}

void TPlusMemoU::insertFromMimeData(const QMimeData *source)
{
    // A paste by key has brought the selection in already; a drop places the caret.
    FWaitFromEnd = -1;
    if (source && source->hasText())
        QTextEdit::insertFromMimeData(source);
}

void TPlusMemoU::mouseReleaseEvent(QMouseEvent *e)
{
    try {
        if (e->button() == Qt::MiddleButton) {
            // The X desktop's paste of the selection at the click, done here: Qt's own reads the
            // selection's data unchecked and crashes when the selection has no owner.
            PasteSelectionAt(e->position().toPoint());
            FPressPos = -1;
            e->accept();
            return;
        }
        QTextEdit::mouseReleaseEvent(e);
        const int pos = PosAtPoint(e->position().toPoint());
        if (e->button() == Qt::LeftButton && pos >= 0 && pos == FPressPos)
            ClickToken(pos);
        FPressPos = -1;
    } catch (...) {
    }
}

void TPlusMemoU::mouseMoveEvent(QMouseEvent *e)
{
    try {
        QTextEdit::mouseMoveEvent(e);
        const int pos = PosAtPoint(e->position().toPoint());
        const TPlusRun *run = pos >= 0 ? FModel->RunAt(pos) : nullptr;
        if (run && run->Cursor > 0)
            viewport()->setCursor(Qt::CursorShape(run->Cursor - 1));
        else
            viewport()->setCursor(isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
    } catch (...) {
    }
}

void TPlusMemoU::inputMethodEvent(QInputMethodEvent *e)
{
    try {
        LoadSelection();
        QTextEdit::inputMethodEvent(e);
    } catch (...) {
    }
}

void TPlusMemoU::focusInEvent(QFocusEvent *e)
{
    try {
        QTextEdit::focusInEvent(e);
    } catch (...) {
    }
}

void TPlusMemoU::focusOutEvent(QFocusEvent *e)
{
    try {
        QTextEdit::focusOutEvent(e);
    } catch (...) {
    }
}
