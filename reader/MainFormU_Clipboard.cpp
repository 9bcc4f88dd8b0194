// Clipboard reading: the watch on the desktop clipboard, the five clipboard modes with their menu
// and combo box, Paste and Play (WM_PASTE_AND_PLAY), and the reader's own Copy and Cut, which
// must not be read back.
//
// Only the CLIPBOARD selection is watched (see ClipboardWatcher.h). Clipboard text is Unicode;
// its line ends become the editor's paragraph ends (CR LF, two positions) before any range is
// computed, so that the ranges read are exactly the inserted text.

#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"

#include "clipboard/ClipboardWatcher.h"
#include "editor/PlusMemoU.h"
#include "ui/Guard.h"
#include "ui/Menus.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kParEnd = QStringLiteral("\r\n");

// Every line end (CR LF, CR, LF, paragraph separator) as the editor's paragraph end.
QString ClipboardParagraphs(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += kParEnd;
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n' || c == QChar::ParagraphSeparator) {
            out += kParEnd;
        } else {
            out += c;
        }
    }
    return out;
}

// Sets a flag for the life of a scope.
struct TFlagScope {
    bool &Flag;
    explicit TFlagScope(bool &flag) : Flag(flag) { Flag = true; }
    ~TFlagScope() { Flag = false; }
};

// The editor's own copy and cut keys (Ctrl+C and Ctrl+X, and the platform's others such as
// Ctrl+Insert and Shift+Delete) mark the copy before the editor makes it. Keys that a menu
// shortcut takes never get here; those run Copy1Click and Cut1Click.
class TCopyKeyWatch : public QObject {
public:
    TCopyKeyWatch(QWidget *editor, std::function<void(bool Cut)> onCopy)
        : QObject(editor), FOnCopy(std::move(onCopy))
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(e);
            if (ke->matches(QKeySequence::Copy))
                lq::guarded([&] { FOnCopy(false); });
            else if (ke->matches(QKeySequence::Cut))
                lq::guarded([&] { FOnCopy(true); });
        }
        return false;
    }

private:
    std::function<void(bool Cut)> FOnCopy;
};

// The combo is as wide as its longest mode in the current language, and the row that holds it
// asks the window's layout for that room.
void FitClipboardCombo(QComboBox *combo)
{
    combo->resize(std::max(256, combo->sizeHint().width()), combo->height());
    if (QWidget *row = combo->parentWidget())
        row->setMinimumWidth(combo->geometry().right() + 1 + 8);
}

// Gives the combo's items their captions again when the interface language changes.
class TComboCaptions : public QObject {
public:
    TComboCaptions(QComboBox *combo, QStringList english) : QObject(combo), FEnglish(std::move(english))
    {
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::LanguageChange) {
            auto *combo = static_cast<QComboBox *>(watched);
            for (int i = 0; i < FEnglish.size() && i < combo->count(); ++i)
                combo->setItemText(i, QCoreApplication::translate("TfrmMain", FEnglish[i].toUtf8().constData()));
            FitClipboardCombo(combo);
        }
        return false;
    }

private:
    QStringList FEnglish;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Menus and controls

void TfrmMain::CreateMenusClipboard()
{
    // The clipboard modes: five radio items, the item at position m standing for mode m. The
    // form marks mode 2; start-up applies the stored mode.
    mnuPastePlayOptions = new TPopupMenu(this);
    mnuPastePlayOptions->setObjectName(QStringLiteral("mnuPastePlayOptions"));
    const struct {
        const char *Name;
        const char *MenuCaption;
        const char *ComboCaption;
    } modes[] = {
        {"DoNotPlayClipboard1", QT_TR_NOOP("OFF- Do not automatically Play clipboard"),
         QT_TR_NOOP("OFF- Do not automatically Play clipboard")},
        {"PasteandPlayfrombeginning1", QT_TR_NOOP("ON  - Paste at beginning of document and Play"),
         QT_TR_NOOP("ON- Paste at beginning and Play")},
        {"PasteandPlayfromEnd1", QT_TR_NOOP("ON  - Paste at end of document and Play"),
         QT_TR_NOOP("ON- Paste at end and Play")},
        {"ClearthenPasteandPlay1", QT_TR_NOOP("ON  - Clear document, Paste and Play"),
         QT_TR_NOOP("ON- Clear document, Paste and Play")},
        {"PasteatendofdocumentPlaylater1", QT_TR_NOOP("ON  - Paste at end of document, but don't Play"),
         QT_TR_NOOP("ON- Paste at end, but don't Play")},
    };
    {
        TFlagScope syncing(FSyncingClipboardCombo);
        cbClipboard->clear();
        QStringList comboEnglish;
        for (const auto &m : modes) {
            TMenuItem *item = mnuPastePlayOptions->Items()->Add(QLatin1String(m.Name), tr(m.MenuCaption), {},
                                                                lq::handler(this, &TfrmMain::MnuClipboardClick));
            item->SetRadioItem(true);
            item->SetGroupIndex(1);
            cbClipboard->addItem(tr(m.ComboCaption));
            comboEnglish << QString::fromLatin1(m.ComboCaption);
        }
        new TComboCaptions(cbClipboard, comboEnglish);
        cbClipboard->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        FitClipboardCombo(cbClipboard);
        mnuPastePlayOptions->Items()->Items(2)->SetChecked(true);
        cbClipboard->setCurrentIndex(2);
    }
    connect(cbClipboard, &QComboBox::currentIndexChanged, this,
            lq::guard([this] { cbClipboardChange(cbClipboard); }));

    if (mainPasteandPlay)
        mainPasteandPlay->OnClick = lq::handler(this, &TfrmMain::PasteandPlay1Click);

    // Cut and Copy on the Edit menu (after its first separator, where the rest of the menu has
    // one) and on the editor's context menu.
    auto *cut = new TMenuItem;
    cut->setObjectName(QStringLiteral("Cut1"));
    cut->SetCaption(tr("Cu&t"));
    cut->SetShortCut(QKeySequence(QStringLiteral("Ctrl+X")));
    cut->OnClick = lq::handler(this, &TfrmMain::Cut1Click);
    auto *copy = new TMenuItem;
    copy->setObjectName(QStringLiteral("Copy1"));
    copy->SetCaption(tr("&Copy"));
    copy->SetShortCut(QKeySequence(QStringLiteral("Ctrl+C")));
    copy->OnClick = lq::handler(this, &TfrmMain::Copy1Click);
    const TMenuItem *n1 = mnuEdit->FindItem(QStringLiteral("N1"));
    const int at = n1 && n1->Parent() == mnuEdit ? mnuEdit->IndexOf(n1) + 1 : mnuEdit->Count();
    mnuEdit->Insert(at, cut);
    mnuEdit->Insert(at + 1, copy);
    Cut1 = cut;
    Copy1 = copy;

    if (!PopupMenu1) {
        PopupMenu1 = new TPopupMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        PopupMenu1->AttachTo(PlusMemo1);
    }
    mnuPopupCut = PopupMenu1->Items()->Add(QStringLiteral("mnuPopupCut"), tr("Cu&t"),
                                           QKeySequence(QStringLiteral("Ctrl+X")),
                                           lq::handler(this, &TfrmMain::Cut1Click));
    mnuPopupCopy = PopupMenu1->Items()->Add(QStringLiteral("mnuPopupCopy"), tr("&Copy"),
                                            QKeySequence(QStringLiteral("Ctrl+C")),
                                            lq::handler(this, &TfrmMain::Copy1Click));

    new TCopyKeyWatch(PlusMemo1, [this](bool Cut) { MarkOwnCopy(Cut); });
}

int TfrmMain::ClipboardMode() const
{
    if (mnuPastePlayOptions) {
        const TMenuItem *items = mnuPastePlayOptions->Items();
        for (int m = 0; m < items->Count(); ++m)
            if (items->Items(m)->Checked())
                return m;
    }
    return 4;
}

int TfrmMain::ClipboardSetting() const
{
    return ClipboardMode();
}

void TfrmMain::ApplyClipboardSetting(int ClipboardType)
{
    TMenuItem *item = ClipboardType >= 0 ? mnuPastePlayOptions->Items()->Items(ClipboardType) : nullptr;
    if (!item)
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(ClipboardType).toStdString());
    MnuClipboardClick(item);
}

void TfrmMain::MnuClipboardClick(QObject *Sender)
{
    auto *item = qobject_cast<TMenuItem *>(Sender);
    if (!item || !item->Parent())
        return;
    // After a change of mode the next clipboard change counts even if its text was seen last.
    if (!item->Checked())
        FLastClipboardText.clear();
    item->SetChecked(true);
    const int m = item->Parent()->IndexOf(item);
    if (TMenuItem *own = mnuPastePlayOptions->Items()->Items(m))
        own->SetChecked(true);
    if (mnuTaskbarClipboard)
        if (TMenuItem *tray = mnuTaskbarClipboard->Items(m))
            tray->SetChecked(true);
    TFlagScope syncing(FSyncingClipboardCombo);
    cbClipboard->setCurrentIndex(m);
}

void TfrmMain::cbClipboardChange(QObject *)
{
    if (FSyncingClipboardCombo)
        return;
    if (TMenuItem *item = mnuPastePlayOptions->Items()->Items(cbClipboard->currentIndex()))
        MnuClipboardClick(item);
}

// ---------------------------------------------------------------------------------------------
// The reader's own copies

// Marks the copy before it is made: the clipboard's notice of it may arrive while the editor is
// still copying. A copy of nothing, or a cut from a text that cannot change, copies nothing and
// so marks nothing.
void TfrmMain::MarkOwnCopy(bool Cut)
{
    if (PlusMemo1->GetSelLength() == 0 || (Cut && PlusMemo1->isReadOnly()))
        return;
    FOwnClipboardCopy = true;
}

void TfrmMain::Copy1Click(QObject *)
{
    MarkOwnCopy(false);
    PlusMemo1->LoadSelection();
    PlusMemo1->copy();
}

void TfrmMain::Cut1Click(QObject *)
{
    MarkOwnCopy(true);
    PlusMemo1->LoadSelection();
    PlusMemo1->cut();
}

// ---------------------------------------------------------------------------------------------
// Watching the clipboard

void TfrmMain::CreateWnd()
{
    if (!FClipboard) {
        FClipboard = ReaderServices().Clipboard(this);
        connect(FClipboard, &TClipboardWatcher::Changed, this, lq::guard([this] { WMDrawClipboard(); }));
    }
    // Subscribing gives the first notice at once; it only records what is on the clipboard.
    FFirstClipboardChange = true;
    FClipboard->Subscribe();
}

void TfrmMain::DestroyWindowHandle()
{
    if (FClipboard)
        FClipboard->Unsubscribe();
}

void TfrmMain::WMDrawClipboard()
{
    // The basic edition pastes the clipboard only when a second start asks for it.
    if constexpr (BasicEdition)
        return;
    // The reader's own copy, marked by Copy, Cut and the editor's keys, or made by any other way
    // the window copies: it stays out of this and every later notice of the same text (a
    // clipboard manager announces it again when it takes it over).
    const bool own = FOwnClipboardCopy || FClipboard->OwnedHere();
    if (ClipboardMode() == 0) {
        // Mode off asks nothing of a clipboard that another program holds: its owner might never
        // answer. Only the reader's own copy is noted.
        if (own) {
            FOwnClipboardCopy = false;
            FHasOwnClipboardText = true;
            FOwnClipboardText = ClipboardParagraphs(FClipboard->Text());
        } else {
            FHasOwnClipboardText = false;
        }
        return;
    }
    const QString T = ClipboardParagraphs(FClipboard->Text());
    if (own) {
        FOwnClipboardCopy = false;
        FHasOwnClipboardText = true;
        FOwnClipboardText = T;
    } else if (FHasOwnClipboardText && T != FOwnClipboardText) {
        FHasOwnClipboardText = false;
    }
    if (FFirstClipboardChange) {
        FLastClipboardText = T;
        FFirstClipboardChange = false;
        return;
    }
    // Under X11 the content goes when the program that copied it ends: that is no copy.
    if (FClipboard->HoldsNothing())
        return;
    if (T == FLastClipboardText)
        return;
    if (!own && FHasOwnClipboardText) {
        // Our own copy announced again.
        FLastClipboardText = T;
        return;
    }
    if (FSpeaking)
        btnResetClick(this);
    if (own) {
        // Copying from the editor stops its reading; nothing is pasted.
        FLastClipboardText = T;
        return;
    }
    RequestPasteAndPlay(false);
}

void TfrmMain::RequestPasteAndPlay(bool Manual)
{
    if (Manual) {
        FOwnClipboardCopy = false;
        FManualPaste = true;
    }
    if (FPasteAndPlayPending)
        return;
    FPasteAndPlayPending = true;
    lq::PostMessage(this, WM_PASTE_AND_PLAY);
}

void TfrmMain::PasteandPlay1Click(QObject *)
{
    sbtnVCRPastePlay->SetDown(true);
    btnPlayClick(sbtnVCRPastePlay);
}

// ---------------------------------------------------------------------------------------------
// Paste and play

void TfrmMain::WMPasteAndPlay(TMessage &)
{
    if (FInPasteAndPlay) {
        // Posted again while this one waits for a reading to stop: run it once this one is done.
        FPasteAndPlayAgain = true;
        return;
    }
    struct TRunScope {
        TfrmMain *F;
        explicit TRunScope(TfrmMain *f) : F(f) { F->FInPasteAndPlay = true; }
        ~TRunScope()
        {
            F->FInPasteAndPlay = false;
            if (F->FPasteAndPlayAgain) {
                F->FPasteAndPlayAgain = false;
                lq::PostMessage(F, WM_PASTE_AND_PLAY);
            }
        }
    } run(this);

    // A request posted by the play handler itself (not through RequestPasteAndPlay) is manual.
    auto manual = [this] { return FManualPaste || !FPasteAndPlayPending; };
    auto done = [this] {
        FPasteAndPlayPending = false;
        FManualPaste = false;
    };
    auto ownCopy = [this](const QString &T) {
        return FOwnClipboardCopy || (FHasOwnClipboardText && T == FOwnClipboardText);
    };

    QString T = ClipboardParagraphs(FClipboard->Text());
    if (!manual() && ownCopy(T)) {
        done();
        FOwnClipboardCopy = false;
        FHasOwnClipboardText = true;
        FOwnClipboardText = T;
        FLastClipboardText = T;
        return;
    }

    if (FSpeaking) {
        // While Stop waits for the engine, this request still counts as pending.
        btnResetClick(this);
        T = ClipboardParagraphs(FClipboard->Text());
        if (!manual() && ownCopy(T)) {
            done();
            FOwnClipboardCopy = false;
            FLastClipboardText = T;
            return;
        }
    }
    done();
    FLastClipboardText = T;

    const int mode = ClipboardMode();
    if (mode == 4)
        sbtnVCRPastePlay->SetDown(false);
    else
        sbtnVCRPastePlay->SetDown(true);

    TPlusDocument *doc = PlusMemo1->Model();
    try {
        switch (mode) {
        case 2:
        case 4: {
            PlusMemo1->SetSelStart(PlusMemo1->GetTextLen());
            if (doc->ParLength(doc->ParCount() - 1) != 0)
                PlusMemo1->SetSelTextBuf(kParEnd);
            const int S = PlusMemo1->GetTextLen() + 2;
            PlusMemo1->SetSelTextBuf(kParEnd + T);
            if (mode == 2)
                StartSpeaking(S, PlusMemo1->GetTextLen());
            break;
        }
        case 1:
            PlusMemo1->SetSelStart(0);
            if (doc->ParLength(0) != 0) {
                PlusMemo1->SetSelTextBuf(kParEnd);
                PlusMemo1->SetSelStart(0);
            }
            PlusMemo1->SetSelTextBuf(T + kParEnd);
            StartSpeaking(0, int(T.size()));
            break;
        case 3:
            PlusMemo1->SetSelStart(0);
            PlusMemo1->SetSelLength(PlusMemo1->GetTextLen());
            PlusMemo1->SetSelTextBuf(T);
            StartSpeaking(0, PlusMemo1->GetTextLen());
            break;
        default: {
            PlusMemo1->SetSelTextBuf(T);
            const int C = PlusMemo1->GetSelStart();
            StartSpeaking(C - int(T.size()), C);
            break;
        }
        }
    } catch (...) {
        // A reading that could not start leaves no button down.
        if (!FSpeaking)
            sbtnVCRPastePlay->SetDown(false);
        throw;
    }
}
