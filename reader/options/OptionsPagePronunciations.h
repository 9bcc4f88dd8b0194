#pragma once
// Voices > Pronunciations: a line editor over the current language's pronunciation dictionary,
// with a spoken test of the caret line, sorting, deleting a line and importing a dictionary file,
// and the style the editor's dictionary words are shown in. Loads once per showing; OK writes the
// dictionary back when the editor was changed.
//
// One entry is one line: the word, "=", the pronunciation and, when the match-case flag differs
// from the default for the word, "\C" (match case) or "\c" (ignore case). The default: a word
// without any of the letters a to z matches case. A pronunciation that would read back as
// ending in a suffix ("x=a\C") always gets one, so that the line reads back as the same entry.

#include "reader/options/OptionsPage.h"
#include "ui_OptionsPagePronunciations.h"

#include <QColor>
#include <QString>

class TLQDictionary;
class TPlusMemoU;
class TsiLang;

bool DictDefaultCaseSensitive(const QString &Word);
QString DictLine(const QString &Word, const QString &Pronunciation, bool MatchCase);
QString DictLineWord(const QString &Line);
QString DictLinePronunciation(const QString &Line);
bool DictLineCaseSensitive(const QString &Line);
// One dictionary entry held outside the editor.
struct TDictEntry {
    QString Word;
    QString Pronunciation;
    bool MatchCase = false;
};
// Whether an entry reads back from its line as the same entry: a word holding "=" or a line
// break, or a pronunciation holding a line break, would come back as other entries.
bool DictEntryFitsLine(const QString &Word, const QString &Pronunciation);
// Appends one line per entry, in dictionary order, after the editor's last line (a final empty
// line is written over), as one step. Entries that do not fit a line are added to KeptOut
// instead (when given; else they are left out).
void FillDictionaryMemo(TPlusMemoU *Editor, const TLQDictionary &Dictionary, QList<TDictEntry> *KeptOut = nullptr);

class TOptionsPagePronunciations : public TOptionsPage, public Ui::TOptionsPagePronunciations {
    Q_OBJECT

public:
    static inline const QColor HighlightColor = QColor(253, 254, 203); // the caret line

    TOptionsPagePronunciations(TfrmMain *Main, QWidget *Parent);

    void PageShow(bool ShownBefore) override; // tabVoiceAddWordsShow
    void Apply() override;                    // OK step 9

    void memoDictSelMove();
    void memoDictBeforeChange();
    void btnWordTestClick();
    void btnDeleteDictClick();
    void btnSortWordsClick();
    void btnMergeClick();
    void lblDownloadPronClick();

    int HighlightLine() const { return FHighlightLine; } // -1: none
    // The editor's lines (a final empty line does not count).
    QStringList EditorLines() const;
    // Entries of the dictionary or of imported files that no line can show: OK keeps them.
    const QList<TDictEntry> &KeptOut() const { return FKeptOut; }

protected:
    void changeEvent(QEvent *e) override;

private:
    void SetHighlight(int Line);
    // One message for what a load or an import could not show as lines, and for entries past
    // those that can be read with their pronunciation (Imported: an import's message).
    void ReportKeptOut(int KeptOut, bool Imported);
    TsiLang *siLangRTSE1;
    int FHighlightLine = -1;
    QList<TDictEntry> FKeptOut;
};
