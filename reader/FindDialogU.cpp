/*
 * Connects the controls of a find or replace form to shared search behaviour. Bind stores the
 * controls and wires their signals, so it must run before any getter or click. Find Next (or F3)
 * calls OnFind, and Replace or Replace All calls OnReplace; the handler reads the text and options
 * back through the getters. The action buttons stay enabled only while the find text is non-empty.
 * TFindDialog builds a find-only form and passes null for the replace controls, so ReplaceText
 * returns an empty string.
 */
#include "reader/FindDialogU.h"

#include "ui/Guard.h"
#include "ui_FindDialogU.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// ---- TFindReplaceDialog

void TFindReplaceDialog::Bind(QLineEdit *find, QLineEdit *replace, QCheckBox *wholeWord, QCheckBox *matchCase,
                              QRadioButton *down, QAbstractButton *findNext, QAbstractButton *replaceOne,
                              QAbstractButton *replaceAll, QAbstractButton *cancel)
{
    FFind = find;
    FReplace = replace;
    FWholeWord = wholeWord;
    FMatchCase = matchCase;
    FDown = down;
    // Null buttons are skipped, so the find dialog's FActions holds only Find Next.
    for (QAbstractButton *b : {findNext, replaceOne, replaceAll})
        if (b)
            FActions << b;
    setModal(false);
    connect(FFind, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(findNext, &QAbstractButton::clicked, this, [this] { ClickFindNext(); });
    if (replaceOne)
        connect(replaceOne, &QAbstractButton::clicked, this, [this] { ClickReplace(false); });
    if (replaceAll)
        connect(replaceAll, &QAbstractButton::clicked, this, [this] { ClickReplace(true); });
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Sets the buttons' starting state from whatever text the field already holds, before any
    // typing.
    UpdateButtons();
}

void TFindReplaceDialog::UpdateButtons()
{
    // An empty text finds nothing (and Replace All with it would never end).
    const bool any = !FFind->text().isEmpty();
    for (QAbstractButton *b : std::as_const(FActions))
        b->setEnabled(any);
}

QString TFindReplaceDialog::FindText() const { return FFind->text(); }
void TFindReplaceDialog::SetFindText(const QString &text) { FFind->setText(text); }
QString TFindReplaceDialog::ReplaceText() const { return FReplace ? FReplace->text() : QString(); }
// A dialog bound without a direction button always reports a downward search.
bool TFindReplaceDialog::Down() const { return !FDown || FDown->isChecked(); }

void TFindReplaceDialog::SetDown(bool down)
{
    if (!FDown)
        return;
    FDown->setChecked(down);
    // Clearing a checked exclusive radio button does not check its partner, so the Up button,
    // looked up by its object name, is checked instead.
    if (!down)
        if (auto *up = findChild<QRadioButton *>(QStringLiteral("rbUp")))
            up->setChecked(true);
}

bool TFindReplaceDialog::WholeWord() const { return FWholeWord->isChecked(); }
void TFindReplaceDialog::SetWholeWord(bool on) { FWholeWord->setChecked(on); }
bool TFindReplaceDialog::MatchCase() const { return FMatchCase->isChecked(); }
void TFindReplaceDialog::SetMatchCase(bool on) { FMatchCase->setChecked(on); }

void TFindReplaceDialog::Execute()
{
    show();
    raise();
    activateWindow();
    FFind->setFocus();
    FFind->selectAll();
}

void TFindReplaceDialog::keyPressEvent(QKeyEvent *e)
{
    // The keypad flag is masked out, so plain F3 matches; Shift+F3 and other combinations go on to
    // QDialog.
    if (e->key() == Qt::Key_F3 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        ClickFindNext();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFindReplaceDialog::ClickFindNext()
{
    if (FFind->text().isEmpty() || !OnFind)
        return;
    // The copy keeps the handler alive even if it reassigns OnFind while it runs.
    TNotifyEvent h = OnFind;
    lq::guarded([&] { h(this); });
}

void TFindReplaceDialog::ClickReplace(bool all)
{
    if (FFind->text().isEmpty() || !OnReplace)
        return;
    FReplaceAll = all;
    TNotifyEvent h = OnReplace;
    lq::guarded([&] { h(this); });
    // This keeps ReplaceAllChosen true only while a Replace All handler is running.
    FReplaceAll = false;
}

// ---- TFindDialog

TFindDialog::TFindDialog(QWidget *parent) : TFindReplaceDialog(parent), ui(new Ui::TFindDialog)
{
    ui->setupUi(this);
    Bind(ui->edtFindText, nullptr, ui->chkWholeWord, ui->chkMatchCase, ui->rbDown, ui->btnFindNext, nullptr,
         nullptr, ui->btnCancel);
    // Its size follows its texts, also after a switch of language.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TFindDialog::~TFindDialog() { delete ui; }

void TFindDialog::changeEvent(QEvent *e)
{
    // The form's texts are reloaded in the new language before the base class sees the event.
    if (e->type() == QEvent::LanguageChange)
        lq::guarded([&] { ui->retranslateUi(this); });
    TFindReplaceDialog::changeEvent(e);
}
