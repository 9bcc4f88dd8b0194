/*
 * Runs the Voices > Pronunciations page and holds the line format it uses. Each dictionary entry
 * appears in the editor as a line "word=pronunciation". A trailing "\C" or "\c" marks case
 * matching whenever it differs from the default for the word, or whenever the pronunciation itself
 * ends like a suffix. FillDictionaryMemo turns a dictionary into such lines. Entries that cannot
 * fit on one line go to FKeptOut. PageShow loads the current language's dictionary and resets the
 * undo history and the modified flag. Merge appends an imported file the same way. Apply rebuilds
 * the dictionary from the lines plus the kept-out entries that no line names, saves it, and
 * rebuilds the pronunciation keywords.
 */
#include "reader/options/OptionsPagePronunciations.h"

#include "editor/PlusMemoU.h"
#include "editor/PlusPronunciationKeywords.h"
#include "language/LQNPLang.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "reader/siLang.h"
#include "shell/DesktopService.h"
#include "text/RegularFile.h"
#include "ui/Guard.h"
#include "ui/MessageService.h"
#include "ui/ScreenCursor.h"

#include <QCollator>
#include <QDir>
#include <QMouseEvent>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QStyle>

#include <algorithm>
#include <numeric>
#include <vector>
#include <stdexcept>

namespace {

// "\C" or "\c" at the end of a text of at least Min characters.
bool endsInCaseSuffix(const QString &Text, qsizetype Min)
{
    // Callers pass a Min of at least 3. That keeps index n - 2 in range and leaves at least one
    // character in front of the suffix.
    const qsizetype n = Text.size();
    return n >= Min && Text[n - 2] == u'\\' && (Text[n - 1] == u'C' || Text[n - 1] == u'c');
}

// Clicks on the download label (a label has no click of its own).
class TLinkClick : public QObject {
public:
    // The filter object is a child of the label, so it is deleted together with the label.
    TLinkClick(QWidget *Label, std::function<void()> OnClick) : QObject(Label), FOnClick(std::move(OnClick))
    {
        Label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(e);
            // A press that moves off the label before release does not count as a click.
            if (me->button() == Qt::LeftButton && static_cast<QWidget *>(Watched)->rect().contains(me->position().toPoint()))
                lq::guarded(FOnClick);
        }
        // The event is never consumed, so the label still handles it as usual.
        return false;
    }

private:
    std::function<void()> FOnClick;
};

} // namespace

bool DictDefaultCaseSensitive(const QString &Word)
{
    // Only ASCII lowercase letters count. "NASA" and "123" give true, "Nasa" gives false, and an
    // empty word gives true.
    return std::none_of(Word.begin(), Word.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

QString DictLine(const QString &Word, const QString &Pronunciation, bool MatchCase)
{
    QString line = Word + u'=' + Pronunciation;
    // A suffix is written when MatchCase differs from the default, or when the pronunciation
    // already ends in "\C" or "\c". In that second case, DictLinePronunciation strips only the
    // added suffix. For example, "NASA", "x\C", true gives "NASA=x\C\C", which reads back as
    // "x\C".
    if (MatchCase != DictDefaultCaseSensitive(Word) || endsInCaseSuffix(Pronunciation, 3))
        line += MatchCase ? QStringLiteral("\\C") : QStringLiteral("\\c");
    return line;
}

QString DictLineWord(const QString &Line)
{
    const qsizetype eq = Line.indexOf(u'=');
    // A line without "=" is all word, with an empty pronunciation.
    return eq < 0 ? Line : Line.left(eq);
}

QString DictLinePronunciation(const QString &Line)
{
    const qsizetype eq = Line.indexOf(u'=');
    if (eq < 0)
        return QString();
    // Only the text after the first "=" counts, so a pronunciation may itself hold "=".
    QString rest = Line.mid(eq + 1);
    // A suffix leaves at least one character of pronunciation.
    if (endsInCaseSuffix(rest, 3))
        rest.chop(2);
    return rest;
}

bool DictLineCaseSensitive(const QString &Line)
{
    const qsizetype eq = Line.indexOf(u'=');
    // When a suffix is present, it decides: "nasa=na sa\C" gives true. Without one, the word's
    // default applies: "NASA=nasa" gives true.
    if (eq >= 0 && endsInCaseSuffix(Line.mid(eq + 1), 3))
        return Line.back() == u'C';
    return DictDefaultCaseSensitive(DictLineWord(Line));
}

bool DictEntryFitsLine(const QString &Word, const QString &Pronunciation)
{
    // Every character the editor may take as the end of a line.
    const auto breaksLine = [](QChar c) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x85:
        case 0x2028:
        case 0x2029:
        case 0xFDD0:
        case 0xFDD1:
            return true;
        default:
            return false;
        }
    };
    // A word holding "=" would be split at that sign when read back. A pronunciation may hold "=",
    // because only the first one splits the line.
    return !Word.contains(u'=') && std::none_of(Word.begin(), Word.end(), breaksLine)
           && std::none_of(Pronunciation.begin(), Pronunciation.end(), breaksLine);
}

void FillDictionaryMemo(TPlusMemoU *Editor, const TLQDictionary &Dictionary, QList<TDictEntry> *KeptOut)
{
    QStringList lines;
    for (int i = 0; i < Dictionary.Count(); ++i) {
        const QString word = Dictionary.GetWord(i), pronunciation = Dictionary.GetPronunciation(i);
        if (!DictEntryFitsLine(word, pronunciation)) {
            if (KeptOut)
                KeptOut->append(TDictEntry{word, pronunciation, Dictionary.GetMatchCase(i)});
            continue;
        }
        lines << DictLine(word, pronunciation, Dictionary.GetMatchCase(i));
    }
    // When no entry fits, the editor is left untouched, and neither an edit nor an undo step is
    // recorded.
    if (lines.isEmpty())
        return;
    Editor->BeginUpdate();
    QTextCursor c(Editor->document());
    c.movePosition(QTextCursor::End);
    QString text = lines.join(u'\n');
    // When the last line already holds text, a line break goes in front, so the first new entry
    // does not join that line.
    if (!c.block().text().isEmpty())
        text.prepend(u'\n');
    // The whole insertion is one edit block, so a single undo removes it.
    c.beginEditBlock();
    c.insertText(text);
    c.endEditBlock();
    Editor->EndUpdate();
}

TOptionsPagePronunciations::TOptionsPagePronunciations(TfrmMain *Main, QWidget *Parent) : TOptionsPage(Main, Parent)
{
    setupUi(this);
    imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    siLangRTSE1 = new TsiLang(
        this, "TOptionsPagePronunciations",
        {
            {"ImportFilter", QT_TRANSLATE_NOOP("TOptionsPagePronunciations", "Loquaverse pronunciation files (*.lqdt)")},
            {"NotPronFile", QT_TRANSLATE_NOOP("TOptionsPagePronunciations", "%1 is not a valid Loquaverse Pronunciation file")},
            {"CannotOpen", QT_TRANSLATE_NOOP("TOptionsPagePronunciations", "Cannot open %1: %2")},
            {"KeptOut", QT_TRANSLATE_NOOP("TOptionsPagePronunciations",
                                          "Pronunciations that cannot be shown as lines: %1. Their word holds \"=\" or a "
                                          "line break, or their pronunciation a line break; they are kept as they "
                                          "are.")},
            {"PastKeywords", QT_TRANSLATE_NOOP("TOptionsPagePronunciations",
                                               "The pronunciations now hold %1 words; only the first %2 are read with "
                                               "their pronunciation, the words after them are read as written.")},
            {"DictNotSaved", QT_TRANSLATE_NOOP("TOptionsPagePronunciations",
                                               "The pronunciations could not be saved in %1; the file keeps the "
                                               "former ones. The reader uses the new ones until it ends.")},
        });
    // No wrapping, so each editor block is exactly one dictionary line, and block numbers match
    // the line numbers used for the highlight.
    memoDict->SetWordWrap(false);
    memoDict->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoDict->setTabChangesFocus(true);
    connect(memoDict, &TPlusMemoU::OnSelMove, this, lq::guard([this] { memoDictSelMove(); }));
    connect(memoDict, &TPlusMemoU::OnChange, this, lq::guard([this] { memoDictBeforeChange(); }));
    connect(btnWordTest, &QPushButton::clicked, this, lq::guard([this] { btnWordTestClick(); }));
    connect(btnDeleteDict, &QPushButton::clicked, this, lq::guard([this] { btnDeleteDictClick(); }));
    connect(btnSortWords, &QPushButton::clicked, this, lq::guard([this] { btnSortWordsClick(); }));
    connect(btnMerge, &QPushButton::clicked, this, lq::guard([this] { btnMergeClick(); }));
    // The click object belongs to the label and is not kept here.
    new TLinkClick(lblDownloadPron, [this] { lblDownloadPronClick(); });
    // The basic edition has no pronunciation editor (nor the tip on its lines): a notice says
    // where it is.
    if constexpr (BasicEdition) {
        for (QWidget *w : std::initializer_list<QWidget *>{memoDict, btnDeleteDict, btnWordTest, btnSortWords, btnMerge,
                                                           rgDictEffect, lblDownloadPron, imgTip, lblTip})
            w->hide();
        lblPronEditorNotAvail->show();
    }
}

void TOptionsPagePronunciations::PageShow(bool ShownBefore)
{
    if (ShownBefore)
        return;
    SetHighlight(-1);
    // Bit 1 wins over bit 2. For example, a style of 3 selects bold.
    const uint8_t style = FMain->CustomPron();
    (style & 1 ? rbDictBold : style & 2 ? rbDictItalic
                                        : rbDictNone)
        ->setChecked(true);
    TLQNPLanguage *language = FMain->Language();
    lblLangName->setText(language ? language->Name : QString());
    // The editor is emptied and FKeptOut cleared before filling, so nothing from an earlier
    // showing mixes in.
    memoDict->SetText(QString());
    FKeptOut.clear();
    if (language)
        FillDictionaryMemo(memoDict, *language->GetDictionary(), &FKeptOut);
    // Undo cannot go back past the loaded text, and loading does not count as an edit for Apply.
    memoDict->document()->clearUndoRedoStacks();
    memoDict->SetModified(false);
    memoDict->SetSelStart(0);
    memoDictSelMove();
    // On load, only the kept-out count is reported. The keyword limit is checked for merges only.
    ReportKeptOut(int(FKeptOut.size()), false);
}

// The word count follows the lines in order. For example, "cat=kat" followed by "cat=" leaves
// "cat" out, and a kept-out "dog" counts only when no line names "dog".
void TOptionsPagePronunciations::ReportKeptOut(int KeptOut, bool Imported)
{
    QStringList parts;
    if (KeptOut > 0)
        parts << siLangRTSE1->GetText(QStringLiteral("KeptOut")).arg(KeptOut);
    if (Imported) {
        // The words the dictionary will hold after OK: the lines' (the later line of a word
        // decides) and those kept out that no line names.
        QSet<QString> words, named;
        for (const QString &line : EditorLines()) {
            const QString word = DictLineWord(line);
            named.insert(word);
            if (DictLinePronunciation(line).isEmpty())
                words.remove(word);
            else if (!word.isEmpty())
                words.insert(word);
        }
        for (const TDictEntry &e : std::as_const(FKeptOut))
            if (!named.contains(e.Word) && !e.Word.isEmpty() && !e.Pronunciation.isEmpty())
                words.insert(e.Word);
        const int most = PlusMaxPronunciationKeywords();
        if (words.size() > most)
            parts << siLangRTSE1->GetText(QStringLiteral("PastKeywords")).arg(words.size()).arg(most);
    }
    if (!parts.isEmpty())
        lq::MessageDlg(parts.join(QStringLiteral("\n\n")), mtInformation, mbOK, this);
}

QStringList TOptionsPagePronunciations::EditorLines() const
{
    QStringList lines = memoDict->GetLines();
    // Only one final empty line is dropped, the kind a text ending in a line break gives. Empty
    // lines inside the text stay.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void TOptionsPagePronunciations::SetHighlight(int Line)
{
    FHighlightLine = Line;
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = memoDict->document()->findBlockByNumber(Line);
    // A Line of -1 or past the last block gives no mark, which clears the highlight.
    // FHighlightLine still takes the value.
    if (Line >= 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(HighlightColor);
        // The full-width property colours the whole row, not just the text in it.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    memoDict->setExtraSelections(marks);
}

void TOptionsPagePronunciations::memoDictSelMove()
{
    // While text is selected, no line is highlighted.
    if (memoDict->GetSelLength() != 0) {
        SetHighlight(-1);
        return;
    }
    const int line = memoDict->textCursor().blockNumber();
    // The marks are set again only when the caret changes line.
    if (line != FHighlightLine)
        SetHighlight(line);
}

void TOptionsPagePronunciations::memoDictBeforeChange()
{
    // The editor tells of a change once it is made, after the caret has moved with it: the
    // highlight leaves the line it stood on and is placed on the caret's line again at once.
    SetHighlight(-1);
    memoDictSelMove();
}

void TOptionsPagePronunciations::btnWordTestClick()
{
    // The caret's line is read, and its pronunciation comes without any case suffix. A line with
    // no "=" or nothing after it speaks nothing.
    const QString pronunciation = DictLinePronunciation(memoDict->textCursor().block().text());
    if (pronunciation.isEmpty())
        return;
    FMain->SpeakTest(pronunciation);
}

void TOptionsPagePronunciations::btnDeleteDictClick()
{
    if (memoDict->document()->isEmpty())
        return;
    // The selection is cleared first, so only the caret's line is removed, inside one undo step.
    QTextCursor c = memoDict->textCursor();
    c.clearSelection();
    c.beginEditBlock();
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // The line's paragraph break: the one after it, or for the last line the one before it.
    if (!memoDict->document()->isEmpty()) {
        // For lines A, B, C with the caret on C, the break after B is removed. With the caret on
        // B, the break after B's now-empty block goes. When the only line is deleted, the document
        // is empty and no break remains.
        if (c.atEnd())
            c.deletePreviousChar();
        else
            c.deleteChar();
    }
    c.endEditBlock();
    memoDict->setTextCursor(c);
    memoDictSelMove();
}

void TOptionsPagePronunciations::btnSortWordsClick()
{
    // CursorBack restores the default cursor when the function leaves, even by an exception.
    lq::SetScreenCursor(crHourGlass);
    struct CursorBack {
        ~CursorBack() { lq::SetScreenCursor(crDefault); }
    } cursorBack;
    QStringList lines = EditorLines();
    // Empty lines are dropped from the sorted result.
    lines.removeAll(QString());
    // Sorting is by word only, using the user's locale and ignoring case.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each line's key is made once: a comparison then reads two keys only as far as they differ,
    // however long a word is.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(lines.size()));
    for (const QString &line : std::as_const(lines))
        keys.push_back(collator.sortKey(DictLineWord(line)));
    std::vector<qsizetype> order(size_t(lines.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    // A stable sort keeps lines with the same word in their old order. That keeps the later line,
    // which decides the entry, later.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (qsizetype i : order)
        sorted << lines[i];
    memoDict->BeginUpdate();
    QTextCursor c(memoDict->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    // The whole text is replaced as one undo step, and the result has no final line break.
    c.insertText(sorted.join(u'\n'));
    c.endEditBlock();
    memoDict->EndUpdate();
    // Sorting an unchanged text still counts as an edit.
    memoDict->SetModified(true);
    memoDictSelMove();
}

void TOptionsPagePronunciations::btnMergeClick()
{
    const QString file = ReaderServices().ImportDialog(this, siLangRTSE1->GetText(QStringLiteral("ImportFilter")));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    QFile f(file);
    QString why;
    // A file that cannot be opened throws here, before the editor is touched.
    if (!LqText::OpenRegularFile(f, &why))
        throw std::runtime_error(
            siLangRTSE1->GetText(QStringLiteral("CannotOpen")).arg(QDir::toNativeSeparators(file), why).toStdString());
    TLQDictionary imported;
    // A file the dictionary cannot read leaves the editor and FKeptOut unchanged.
    try {
        imported.LoadFromStream(f);
    } catch (const ELQDictException &) {
        lq::MessageDlg(siLangRTSE1->GetText(QStringLiteral("NotPronFile")).arg(QDir::toNativeSeparators(file)),
                       mtError, mbOK, this);
        return;
    }
    const qsizetype before = FKeptOut.size();
    // Imported entries are added after the existing lines, and those that cannot be lines join
    // FKeptOut.
    FillDictionaryMemo(memoDict, imported, &FKeptOut);
    // Entries kept out change the dictionary at OK as much as lines do.
    if (FKeptOut.size() > before)
        memoDict->SetModified(true);
    memoDictSelMove();
    // Only the entries kept out by this import are counted, and the keyword limit is checked.
    ReportKeptOut(int(FKeptOut.size() - before), true);
}

void TOptionsPagePronunciations::lblDownloadPronClick()
{
    // The absolute path "/pronunciationfiles" replaces any path in the site address. Scheme and
    // host are kept.
    lq::DesktopService().OpenUrl(QUrl(LqShell::MakerSiteAddress()).resolved(QUrl(QStringLiteral("/pronunciationfiles"))));
}

void TOptionsPagePronunciations::Apply()
{
    // This is the inverse of PageShow's reading: bold 1, italic 2, none 0.
    const uint8_t style = rbDictBold->isChecked() ? 1 : rbDictItalic->isChecked() ? 2
                                                                                  : 0;
    // The stored style is compared before it is overwritten, so a style change alone still
    // rebuilds the keywords.
    bool changed = style != FMain->CustomPron();
    FMain->SetCustomPron(style);
    TLQNPLanguage *language = FMain->Language();
    // The dictionary is rebuilt only after an edit, and only when a language is set.
    if (memoDict->GetModified() && language) {
        TLQDictionary *dictionary = language->GetDictionary();
        dictionary->Clear();
        QSet<QString> named;
        // Every line's word counts as named, even one with an empty pronunciation, so a kept-out
        // entry for that word is not put back.
        for (const QString &line : EditorLines()) {
            const QString word = DictLineWord(line);
            named.insert(word);
            dictionary->SetEntry(word, DictLinePronunciation(line), DictLineCaseSensitive(line));
        }
        // What no line could show stays, unless a line has decided on its word.
        for (const TDictEntry &e : std::as_const(FKeptOut))
            if (!named.contains(e.Word))
                dictionary->SetEntry(e.Word, e.Pronunciation, e.MatchCase);
        // The flag is cleared, so a later Apply with no new edits does not rebuild the dictionary
        // again.
        memoDict->SetModified(false);
        changed = true;
        // The dictionary stays changed in memory and is tried again when the reader ends; the
        // file on disk keeps the former entries.
        if (!language->SaveDictionary())
            lq::MessageDlg(siLangRTSE1->GetText(QStringLiteral("DictNotSaved"))
                               .arg(QDir::toNativeSeparators(language->LanguageFile(QStringLiteral(".lqdt")))),
                           mtError, mbOK, this);
    }
    // The keywords are rebuilt after any style or dictionary change, even when saving the
    // dictionary file failed, because the dictionary in memory has changed.
    if (changed)
        FMain->RebuildPronunciationKeywords();
}

void TOptionsPagePronunciations::changeEvent(QEvent *e)
{
    // retranslateUi runs through lq::guarded.
    if (e->type() == QEvent::LanguageChange)
        lq::guarded([&] { retranslateUi(this); });
    TOptionsPage::changeEvent(e);
}
