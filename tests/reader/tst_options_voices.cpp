// The options dialog's voice pages: Voices > General (paragraph pause, excluded characters),
// Pronunciations (the line form, the editor's load, sort, delete, import, test and its write
// back) and Pictures (voice names and faces), each loaded from the reader's live state and
// applied on OK; Cancel; writes that fail in a folder that cannot be written (offscreen, fake
// engine, the test catalogue of TestVoicesSupport.h).

#include "FakeMessageService.h"
#include "FakeTTSEngine.h"
#include "ReaderTestEnv.h"
#include "TestVoicesSupport.h"
#include "editor/PlusMemoU.h"
#include "language/LQNPLang.h"
#include "language/pmUSentences.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "MainFormTestAccess.h"
#include "reader/options/OptionsPagePictures.h"
#include "reader/options/OptionsPagePronunciations.h"
#include "reader/options/OptionsPageVoiceGeneral.h"
#include "reader/options/OptionsUnit.h"
#include "speech/TTS.h"
#include "text/LqIniFile.h"
#include "ui/Application.h"
#include "ui/MessageService.h"
#include "ui/Timer.h"

#include <QBuffer>
#include <QProcess>
#include <QtTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestVoicesSupport;

namespace {

using TEntry = std::tuple<QString, QString, bool>;

// Runs a step as an ordinary user: the super-user writes anywhere.
template <class F>
void asOrdinaryUser(F &&step)
{
    // Only the super-user switches. It moves to an ordinary effective id, runs the step, then
    // returns to 0 so the rest of the test and TearDownReaderTest run as before. A failed check
    // inside the lambda step returns only from the lambda, so the switch back still runs.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::seteuid(65534), 0);
    step();
    if (root)
        QCOMPARE(::seteuid(0), 0);
}

} // namespace

// Each slot builds its own TfrmMain over the home that init prepares, opens the options dialog at
// one page and drives its widgets. It then checks three things: the reader's live state, the bytes
// of the files in the language folder, and the message boxes recorded in FBoxes.
class TestOptionsVoices : public QObject, protected TReaderTestEnv {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void parDelay_data();
    void parDelay();
    void excludeCharacters_data();
    void excludeCharacters();
    void lineForm_data();
    void lineForm();
    void pronunciationsLoad_data();
    void pronunciationsLoad();
    void pronunciationsApply_data();
    void pronunciationsApply();
    void editorRoundTrip();
    void sortLines();
    void entriesNoLineCanShow();
    void importPastTheKeywordRange();
    void deleteEntry_data();
    void deleteEntry();
    void importFile_data();
    void importFile();
    void testSpeaksBesideTheReading_data();
    void testSpeaksBesideTheReading();
    void picturesList();
    void picturesApply_data();
    void picturesApply();
    void picturesEnabledWhenListFills();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();

private:
    // Scratch folder outside the reader's home for pictures to browse for and dictionaries to
    // import, so the language folder holds only what the dialog itself writes or copies there.
    QTemporaryDir FFiles;
    // Shows the main window's options dialog and selects a tree node. Callers use node 2 for
    // Voices > General, 3 for Pronunciations and 4 for Pictures, and cast Page of the same index
    // to that page's class.
    TfrmOptions *open(TfrmMain &w, int node);
    // The language folder's ini, where the excluded characters and the voices' screen names and
    // images are stored under the [English] section.
    QString languageIni() const { return FHome->Folder().LanguageDir() + QStringLiteral("lqplusLanguage.ini"); }
    // The English dictionary file; in the test catalogue it holds the three shipped entries that
    // pronunciationsLoad lists.
    QString dictionaryFile() const { return FHome->Folder().LanguageDir() + QStringLiteral("English.lqdt"); }
    // Writes a one-colour PNG into FFiles and returns its path, for the picture chooser to hand to
    // the Pictures page.
    QString picture(const QString &name, const QColor &color);
};

void TestOptionsVoices::init()
{
    // Builds a fresh home and services before each slot. Manual mode on the fake engine lets the
    // slots finish utterances themselves through FinishAll.
    SetUpReaderTest();
    FakeTTSEngine::Defaults().Manual = true;
}

void TestOptionsVoices::cleanup()
{
    // Undoes the hooks that single slots install (picture chooser, tick source) before the
    // environment is torn down, so no later slot inherits them.
    SetPictureChooser(nullptr);
    SetTickCountSource(nullptr);
    TearDownReaderTest();
}

TfrmOptions *TestOptionsVoices::open(TfrmMain &w, int node)
{
    // OptionsDialog is asked for again on each open. parDelay and picturesEnabledWhenListFills
    // reopen and then go on using the first dlg and page pointers, so they expect the same dialog
    // back.
    TfrmOptions *dlg = w.OptionsDialog();
    dlg->show();
    dlg->treOptions->setCurrentItem(dlg->Node(node));
    return dlg;
}

QString TestOptionsVoices::picture(const QString &name, const QColor &color)
{
    // A solid 32×32 image is enough, because the checks read one pixel, (5,5), to tell that this
    // picture was loaded.
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(color);
    const QString path = FFiles.filePath(name);
    img.save(path, "PNG");
    return path;
}

// ---- Voices > General ----------------------------------------------------------------------

void TestOptionsVoices::parDelay_data()
{
    // The interval set on the window before the dialog opens, in milliseconds.
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("position"); // as loaded
    // Position the slider is moved to; the other values are bar positions from 0 (top) to 12
    // (bottom).
    QTest::addColumn<int>("moveTo");   // -1: untouched
    QTest::addColumn<bool>("revisit"); // the page left and shown again before OK
    QTest::addColumn<int>("applied");
    // The rows fit one mapping: position = (3000 − interval) / 250, rounded half to even and
    // clamped to 0..12. For 300: 2700/250 = 10.8 → 11; 375: 10.5 → 10; 625: 9.5 → 10; 125: 11.5 →
    // 12. An untouched bar applies the interval as it was (300, not 250).
    QTest::newRow("300 ms untouched") << 300 << 11 << -1 << false << 300;
    QTest::newRow("250 ms untouched") << 250 << 11 << -1 << false << 250;
    QTest::newRow("375 ms: half to even") << 375 << 10 << -1 << false << 375;
    QTest::newRow("625 ms: half to even") << 625 << 10 << -1 << false << 625;
    QTest::newRow("125 ms: half to even") << 125 << 12 << -1 << false << 125;
    // 6000 gives a negative position, clamped to the top, yet the untouched bar still keeps 6000.
    QTest::newRow("above 3000 ms: at the top") << 6000 << 0 << -1 << false << 6000;
    // A moved bar applies 3000 − 250·p, except the bottom position 12, which applies 1 rather than
    // 0.
    QTest::newRow("bottom: 1 ms") << 300 << 11 << 12 << false << 1;
    QTest::newRow("top: 3000 ms") << 300 << 11 << 0 << false << 3000;
    // 3000 − 5·250 = 1750.
    QTest::newRow("position 5") << 300 << 11 << 5 << false << 1750;
    // Coming back reloads the bar, but the move still counts: the reloaded position applies.
    QTest::newRow("moved, left and back") << 300 << 11 << 0 << true << 250;
}

void TestOptionsVoices::parDelay()
{
    QFETCH(int, interval);
    QFETCH(int, position);
    QFETCH(int, moveTo);
    QFETCH(bool, revisit);
    QFETCH(int, applied);
    TfrmMain w;
    // Set before the dialog opens, since the page loads its bar from the reader's interval when
    // shown.
    w.SetParDelayInterval(interval);
    TfrmOptions *dlg = open(w, 2);
    auto *page = static_cast<TOptionsPageVoiceGeneral *>(dlg->Page(2));
    QCOMPARE(page->tbParDelay->value(), position);
    if (moveTo >= 0)
        page->tbParDelay->setValue(moveTo);
    if (revisit) {
        // Leaving for node 3 and coming back reloads the bar from the live interval, which OK has
        // not changed yet. So the earlier move to 0 is gone, and in the revisit row the reloaded
        // 11 applies as 250 rather than the original 300.
        dlg->treOptions->setCurrentItem(dlg->Node(3));
        dlg->treOptions->setCurrentItem(dlg->Node(2));
        QCOMPARE(page->tbParDelay->value(), position);
    }
    // OK is what copies the page's value into the window.
    dlg->btnOk->click();
    QCOMPARE(w.ParDelayInterval(), applied);
    // Cancel after a move changes nothing.
    open(w, 2);
    // Picks a value that differs from the current one so a real move happens: 3, unless the bar
    // already sits at 3.
    page->tbParDelay->setValue(page->tbParDelay->value() == 3 ? 4 : 3);
    dlg->btnCancel->click();
    QCOMPARE(w.ParDelayInterval(), applied);
}

void TestOptionsVoices::excludeCharacters_data()
{
    QTest::addColumn<QString>("typed"); // empty: untouched
    QTest::addColumn<bool>("ok");
    QTest::newRow("typed, OK") << "#" << true;
    QTest::newRow("untouched, OK") << "" << true;
    QTest::newRow("typed, Cancel") << "#" << false;
}

void TestOptionsVoices::excludeCharacters()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    TfrmMain w;
    // Raw bytes, so untouched and cancelled runs can be checked as leaving the file byte-for-byte
    // the same.
    const QByteArray before = TTestHome::read(languageIni());
    TfrmOptions *dlg = open(w, 2);
    auto *page = static_cast<TOptionsPageVoiceGeneral *>(dlg->Page(2));
    // The test catalogue's English language excludes the characters "{}".
    QCOMPARE(page->edtOptionsExcludeCharacters->text(), QStringLiteral("{}"));
    if (!typed.isEmpty()) {
        page->edtOptionsExcludeCharacters->setFocus();
        // Puts the caret at the end without selecting, so the typed text is appended to "{}"
        // rather than replacing it.
        page->edtOptionsExcludeCharacters->end(false);
        QTest::keyClicks(page->edtOptionsExcludeCharacters, typed);
    }
    (ok ? dlg->btnOk : dlg->btnCancel)->click();
    // Only OK with something typed changes anything. An untouched field under OK must neither
    // rewrite the ini nor change the language.
    const bool applied = ok && !typed.isEmpty();
    const QString expected = applied ? QStringLiteral("{}") + typed : QStringLiteral("{}");
    QCOMPARE(w.Language()->GetExclude(), expected);
    if (applied) {
        // The new value is written to the [English] Exclude key, not only held in memory.
        QCOMPARE(TLqIniFile(languageIni()).ReadString(QStringLiteral("English"), QStringLiteral("Exclude"), QString()),
                 expected);
        // After a successful apply the field's modified flag is cleared.
        QVERIFY(!page->edtOptionsExcludeCharacters->isModified());
    } else {
        QCOMPARE(TTestHome::read(languageIni()), before);
    }
    // No box may appear for a plain apply or cancel.
    QVERIFY(FBoxes->Shown.isEmpty());

    // The reading leaves the characters out from then on.
    auto *fake = dynamic_cast<FakeTTSEngine *>(Inside(w).TTS1()->Engine());
    // The sentence carries a '#', which the reading drops only when the new exclusion was applied.
    Inside(w).PlusMemo1()->SetText(QStringLiteral("Price # one."));
    Inside(w).PlusMemo1()->SetSelStart(0);
    Inside(w).sbtnVCRPlay()->SetDown(true);
    // The play button is pressed down first, as a user's click would leave it, and then its
    // handler is called directly.
    w.btnPlayClick(Inside(w).sbtnVCRPlay());
    // The last text handed to the fake engine shows whether '#' was left out.
    QCOMPARE(fake->SpokenTexts.back().Text.contains(u'#'), !applied);
    w.btnResetClick(&w);
}

// ---- Voices > Pronunciations ---------------------------------------------------------------

void TestOptionsVoices::lineForm_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("pronunciation");
    QTest::addColumn<bool>("matchCase");
    // Without a suffix, the rows fit one reading: case matters when the word has no ASCII
    // lower-case letter. "ON", "é" and the empty word match case; "Ont.", "a" and "hello" do not.
    // A trailing \c forces ignore-case and \C forces match-case, and either suffix is cut from the
    // pronunciation.
    QTest::newRow("capitals match case") << "ON=Ontario"
                                         << "ON"
                                         << "Ontario" << true;
    QTest::newRow("lower case ignores case") << "Ont.=Ontario"
                                             << "Ont."
                                             << "Ontario" << false;
    QTest::newRow("\\c") << "ON=Ontario\\c"
                         << "ON"
                         << "Ontario" << false;
    // Only the suffix is removed, so the blank before \C stays in the pronunciation.
    QTest::newRow("\\C keeps a trailing blank") << "Ont=Ontario \\C"
                                                << "Ont"
                                                << "Ontario " << true;
    // When \C is the whole pronunciation, it is taken as text and not as a suffix, so the entry
    // ignores case by the default rule.
    QTest::newRow("a=\\C is no suffix") << "a=\\C"
                                        << "a"
                                        << "\\C" << false;
    // With no '=', the whole line is the word and the pronunciation is empty.
    QTest::newRow("no =") << "hello"
                          << "hello"
                          << "" << false;
    QTest::newRow("empty word") << "=x"
                                << ""
                                << "x" << true;
    QTest::newRow("empty line") << ""
                                << ""
                                << "" << true;
    QTest::newRow("accented lower case matches case") << "é=e"
                                                      << "é"
                                                      << "e" << true;
    // Only the first '=' splits the line.
    QTest::newRow("second = belongs to the pronunciation") << "a=b=c"
                                                           << "a"
                                                           << "b=c" << false;
}

void TestOptionsVoices::lineForm()
{
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(QString, pronunciation);
    QFETCH(bool, matchCase);
    // The three free functions each parse the line independently and must agree on the same split.
    QCOMPARE(DictLineWord(line), word);
    QCOMPARE(DictLinePronunciation(line), pronunciation);
    QCOMPARE(DictLineCaseSensitive(line), matchCase);
}

void TestOptionsVoices::pronunciationsLoad_data()
{
    QTest::addColumn<int>("customPron");
    QTest::addColumn<QString>("checked");
    // CustomPron 0, 1 and 2 select the None, Bold and Italic radio buttons.
    QTest::newRow("none") << 0 << "rbDictNone";
    QTest::newRow("bold") << 1 << "rbDictBold";
    QTest::newRow("italic") << 2 << "rbDictItalic";
}

void TestOptionsVoices::pronunciationsLoad()
{
    QFETCH(int, customPron);
    QFETCH(QString, checked);
    // Written before the window is made, so the value is already in the settings file when the
    // window loads it.
    FHome->WriteSettings(QStringLiteral("[Display]\nCustomPron=%1\n").arg(customPron).toUtf8());
    TfrmMain w;
    TfrmOptions *dlg = open(w, 3);
    auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
    QVERIFY(page->findChild<QRadioButton *>(checked)->isChecked());
    QCOMPARE(page->lblLangName->text(), QStringLiteral("English"));
    // The shipped entries shown as lines. USA matches case by the default rule and e.g. and colour
    // ignore it, so none needs a suffix.
    QCOMPARE(page->EditorLines(), (QStringList{"USA=United States", "e.g.=for example", "colour=color"}));
    QVERIFY(!page->memoDict->GetModified());
    // The caret's line gets the highlight as a single extra selection with a fixed background
    // colour.
    QCOMPARE(page->HighlightLine(), 0);
    QCOMPARE(page->memoDict->extraSelections().size(), 1);
    QCOMPARE(page->memoDict->extraSelections()[0].format.background().color(), QColor(253, 254, 203));
    // The highlight follows the caret and leaves while text is selected.
    QTextCursor c = page->memoDict->textCursor();
    c.movePosition(QTextCursor::NextBlock);
    page->memoDict->setTextCursor(c);
    QCOMPARE(page->HighlightLine(), 1);
    // Typing keeps it on the caret's line, also on the line that Enter makes.
    for (const auto &[key, line] : {std::pair{Qt::Key_X, 1}, std::pair{Qt::Key_Y, 1}, std::pair{Qt::Key_Return, 2}}) {
        QTest::keyClick(page->memoDict, key);
        QCOMPARE(page->HighlightLine(), line);
        QCOMPARE(page->memoDict->extraSelections().size(), 1);
        QCOMPARE(page->memoDict->extraSelections()[0].cursor.blockNumber(), line);
    }
    c = page->memoDict->textCursor();
    // Selecting to the end of the line removes the highlight: HighlightLine reports -1 and there
    // are no extra selections.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    page->memoDict->setTextCursor(c);
    QCOMPARE(page->HighlightLine(), -1);
    QVERIFY(page->memoDict->extraSelections().isEmpty());
    dlg->reject();
}

void TestOptionsVoices::pronunciationsApply_data()
{
    QTest::addColumn<QString>("style"); // radio button chosen
    QTest::addColumn<QString>("typed"); // a line typed at the end; empty: editor untouched
    QTest::addColumn<QList<TEntry>>("entries");
    QTest::addColumn<bool>("rebuilt");
    // The catalogue's dictionary in file order, as (word, pronunciation, match case).
    const QList<TEntry> shipped = {{"USA", "United States", true}, {"e.g.", "for example", false}, {"colour", "color", false}};
    QList<TEntry> more = shipped;
    // A typed line is appended after the existing entries; "NATO" matches case by the default
    // rule.
    more << TEntry{"NATO", "nay toe", true};
    QList<TEntry> lowered = shipped;
    // "nato" would ignore case by default; the \C suffix makes it match case.
    lowered << TEntry{"nato", "nay toe", true};
    // Bold is already the loaded style and nothing is typed, so OK neither rewrites the file nor
    // rebuilds the keywords, and the marker survives.
    QTest::newRow("nothing changed") << "rbDictBold"
                                     << "" << shipped << false;
    // Changing only the style rebuilds the keywords, but the dictionary file stays untouched.
    QTest::newRow("style only") << "rbDictItalic"
                                << "" << shipped << true;
    QTest::newRow("a line typed") << "rbDictBold"
                                  << "NATO=nay toe" << more << true;
    QTest::newRow("a line with \\C") << "rbDictBold"
                                     << "nato=nay toe\\C" << lowered << true;
    // A line "USA" with no '=' is typed after the shipped "USA=United States". The result holds no
    // USA entry at all, and the other two entries keep their order.
    QTest::newRow("a line without =") << "rbDictBold"
                                      << "USA" << QList<TEntry>{shipped[1], shipped[2]} << true;
}

void TestOptionsVoices::pronunciationsApply()
{
    QFETCH(QString, style);
    QFETCH(QString, typed);
    QFETCH(QList<TEntry>, entries);
    QFETCH(bool, rebuilt);
    FHome->WriteSettings("[Display]\nCustomPron=1\n");
    TfrmMain w;
    const QByteArray before = TTestHome::read(dictionaryFile());
    // A marker keyword tells whether the keywords were rebuilt.
    Inside(w).PlusMemo1()->Keywords().Add(QStringLiteral("marker"), 0, QColor(), QColor(), 0, 7, 0);
    TfrmOptions *dlg = open(w, 3);
    auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
    page->findChild<QRadioButton *>(style)->setChecked(true);
    if (!typed.isEmpty()) {
        page->memoDict->setFocus();
        // Ctrl+End then Return puts the typed text on a new last line.
        QTest::keyClick(page->memoDict, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(page->memoDict, Qt::Key_Return);
        QTest::keyClicks(page->memoDict, typed);
    }
    dlg->btnOk->click();
    QVERIFY(FBoxes->Shown.isEmpty());
    // Italic stores 2; every other row chooses Bold, which stores 1.
    QCOMPARE(int(w.CustomPron()), style == QLatin1String("rbDictItalic") ? 2 : 1);
    // Without typing, the file is not rewritten; with typing, it holds exactly the expected
    // entries in dictionaryBytes' format.
    if (typed.isEmpty())
        QCOMPARE(TTestHome::read(dictionaryFile()), before);
    else
        QCOMPARE(TTestHome::read(dictionaryFile()), dictionaryBytes(entries));
    TLQDictionary *d = w.Language()->GetDictionary();
    // The in-memory dictionary keeps the editor's line order.
    QCOMPARE(d->Count(), int(entries.size()));
    for (int i = 0; i < d->Count(); ++i)
        QCOMPARE((TEntry{d->GetWord(i), d->GetPronunciation(i), d->GetMatchCase(i)}), entries[i]);
    TPlusKeywordList &kw = Inside(w).PlusMemo1()->Keywords();
    // After a rebuild there is one keyword per entry; without one, the marker is still there
    // beside them.
    QCOMPARE(kw.Count(), rebuilt ? int(entries.size()) : int(entries.size()) + 1);
    if (rebuilt)
        QCOMPARE(int(kw.Item(0).Style), int(w.CustomPron()));
}

void TestOptionsVoices::editorRoundTrip()
{
    // Entries whose lines need a suffix, or look as if they had one.
    const QList<TEntry> entries = {{"ON", "Ontario", true}, {"on", "on it", true}, {"Ont.", "Ontario", false}, {"ABC", "a b c", false}, {"a", "\\C", false}, {"x", "a\\C", false}, {"Y", "why\\c", true}, {"é", "e accent", true}, {"km", "kilometres ", false}};
    // Written before the window exists, so the language loads these entries instead of the shipped
    // ones.
    FHome->WriteLanguageFile(QStringLiteral("English.lqdt"), dictionaryBytes(entries));
    TfrmMain w;
    TfrmOptions *dlg = open(w, 3);
    auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
    // A suffix is added only where the stored flag differs from the default rule, or where the
    // pronunciation's own ending would be read as a suffix. "on" (true) gets \C; "ABC" (false)
    // gets \c. "x"'s "a\C" needs an extra \c so its \C stays text, and "Y"'s "why\c" needs \C.
    // "a=\C" and "km=kilometres " need nothing.
    QCOMPARE(page->EditorLines(), (QStringList{"ON=Ontario", "on=on it\\C", "Ont.=Ontario", "ABC=a b c\\c", "a=\\C",
                                               "x=a\\C\\c", "Y=why\\c\\C", "é=e accent", "km=kilometres "}));
    // Touched and put back: the editor counts as changed and writes the dictionary.
    page->memoDict->setFocus();
    // A space typed and removed leaves the same text but marks the editor modified, so OK writes
    // the dictionary. Equal bytes show that every line above parses back to its entry.
    QTest::keyClick(page->memoDict, Qt::Key_Space);
    QTest::keyClick(page->memoDict, Qt::Key_Backspace);
    dlg->btnOk->click();
    QCOMPARE(TTestHome::read(dictionaryFile()), dictionaryBytes(entries));
}

void TestOptionsVoices::sortLines()
{
    TfrmMain w;
    TfrmOptions *dlg = open(w, 3);
    auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
    // The user's locale decides where accented letters go.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The text has blank lines, mixed case and an accented capital.
    page->memoDict->SetText(QStringLiteral("b=2\n\nÉcole=school\nA=1\nzed=z\nc=3\n\n"));
    // Cleared so the check at the end shows that sorting itself marks the editor changed.
    page->memoDict->SetModified(false);
    page->btnSortWords->click();
    // Blank lines are dropped and the order ignores case: A before b. É sorts with the letter E,
    // so École falls between c and zed.
    QCOMPARE(page->EditorLines(), (QStringList{"A=1", "b=2", "c=3", "École=school", "zed=z"}));
    QVERIFY(page->memoDict->GetModified());
    QLocale::setDefault(QLocale::system());
    dlg->reject();
}

void TestOptionsVoices::entriesNoLineCanShow()
{
    // Entries whose line would read back as other entries: shown on no line, named in one
    // message, and kept at OK beside what the user changed.
    const QList<TEntry> entries = {{"USA", "United States", true},
                                   {"a=b", "why", false},
                                   {"two\nlines", "x", false},
                                   {"cr", "one\rtwo", false},
                                   {"colour", "color", false}};
    // Three of these entries cannot be lines: a word with '=' would split at it, and a newline or
    // carriage return would break the line.
    FHome->WriteLanguageFile(QStringLiteral("English.lqdt"), dictionaryBytes(entries));
    const QString file = FFiles.filePath(QStringLiteral("other.lqdt"));
    // The import file adds one showable entry and one with '=' in its word.
    TTestHome::write(file, dictionaryBytes({{"NATO", "nay toe", true}, {"x=y", "ex", false}}));
    // Replaces the file dialog so Merge reads this path without user input.
    ReaderServices().ImportDialog = [&](QWidget *, const QString &) { return file; };
    TfrmMain w;
    TfrmOptions *dlg = open(w, 3);
    auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
    // Only the showable entries are listed, and the others are counted in a single box.
    QCOMPARE(page->EditorLines(), (QStringList{"USA=United States", "colour=color"}));
    QCOMPARE(FBoxes->Shown.size(), 1);
    QVERIFY2(FBoxes->Shown[0].Text.startsWith(QLatin1String("Pronunciations that cannot be shown as lines: 3.")),
             qPrintable(FBoxes->Shown[0].Text));
    // The import shows its own box counting just its one unshowable entry, and appends the
    // showable one after the existing lines.
    page->btnMerge->click();
    QCOMPARE(FBoxes->Shown.size(), 2);
    QVERIFY2(FBoxes->Shown[1].Text.startsWith(QLatin1String("Pronunciations that cannot be shown as lines: 1.")),
             qPrintable(FBoxes->Shown[1].Text));
    QCOMPARE(page->EditorLines(), (QStringList{"USA=United States", "colour=color", "NATO=nay toe"}));
    // A line that names a kept word decides it.
    page->memoDict->SetText(page->memoDict->GetText() + QStringLiteral("\ncr=see are"));
    dlg->btnOk->click();
    TLQDictionary *d = w.Language()->GetDictionary();
    QList<TEntry> got;
    for (int i = 0; i < d->Count(); ++i)
        got << TEntry{d->GetWord(i), d->GetPronunciation(i), d->GetMatchCase(i)};
    // The editor's lines come first, in order, including the new "cr" line. After them come the
    // kept entries in the order they were met: the language's own, then the imported one. The kept
    // "cr" with its carriage return is dropped, because the line for cr decides it.
    const QList<TEntry> want = {{"USA", "United States", true}, {"colour", "color", false}, {"NATO", "nay toe", true}, {"cr", "see are", false}, {"a=b", "why", false}, {"two\nlines", "x", false}, {"x=y", "ex", false}};
    QCOMPARE(got, want);
    // The file written at OK holds the same list in the same order.
    QCOMPARE(TTestHome::read(dictionaryFile()), dictionaryBytes(want));
}

void TestOptionsVoices::importPastTheKeywordRange()
{
    // The editor keeps a keyword's number in 16 signed bits: entries past those numbers are
    // read as written, never with another entry's pronunciation, and Import says so.
    TLQDictionary many;
    // 70000 words, far more than 16 signed bits can number.
    for (int i = 0; i < 70000; ++i)
        many.SetEntry(QStringLiteral("w%1").arg(i), QStringLiteral("said %1").arg(i), false);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    // Saved through the dictionary's own writer, so the import reads a well-formed file.
    many.SaveToStream(b);
    const QString file = FFiles.filePath(QStringLiteral("many.lqdt"));
    TTestHome::write(file, b.data());
    ReaderServices().ImportDialog = [&](QWidget *, const QString &) { return file; };
    TfrmMain w;
    TfrmOptions *dlg = open(w, 3);
    auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
    // Emptying the editor makes the merged result exactly the file's 70000 entries.
    page->memoDict->SetText(QString());
    page->btnMerge->click();
    QCOMPARE(FBoxes->Shown.size(), 1);
    // Merge reports the limit once, with the new word count.
    QCOMPARE(FBoxes->Shown[0].Text,
             QStringLiteral("The pronunciations now hold 70000 words; only the first 16384 are read with their "
                            "pronunciation, the words after them are read as written."));
    dlg->btnOk->click();
    // All 70000 entries still reach the language's dictionary at OK.
    QCOMPARE(w.Language()->GetDictionary()->Count(), 70000);
    TPlusMemoU *memo = Inside(w).PlusMemo1();
    // w0 and w16383 lie inside the first 16384. The rest lie past them; taken in 16 bits, w65536
    // and w69999 would land on 0 and 4464, and w49152 and w50176 on −16384 and −15360. Each must
    // come back as written.
    memo->SetText(QStringLiteral("w0 w16383 w16384 w49152 w50176 w65536 w69999."));
    // TextOfRange returns the text the speaker would send for the range, with pronunciations
    // already applied.
    QCOMPARE(Inside(w).FSpeakCursor()->TextOfRange(0, memo->GetTextLen()),
             QStringLiteral("said 0 said 16383 w16384 w49152 w50176 w65536 w69999."));
}

void TestOptionsVoices::deleteEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("after");
    QTest::newRow("the only line") << "a=1" << 0 << "";
    QTest::newRow("the first line") << "a=1\nb=2\nc=3" << 0 << "b=2\nc=3";
    QTest::newRow("a middle line") << "a=1\nb=2\nc=3" << 1 << "a=1\nc=3";
    QTest::newRow("the last line") << "a=1\nb=2" << 1 << "a=1";
    // An empty line is a line too, and it is removed like any other.
    QTest::newRow("an empty line") << "a=1\n\nc=3" << 1 << "a=1\nc=3";
    // Deleting in an empty editor leaves it empty, with no failure.
    QTest::newRow("empty editor") << "" << 0 << "";
}

void TestOptionsVoices::deleteEntry()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, after);
    TfrmMain w;
    TfrmOptions *dlg = open(w, 3);
    auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
    page->memoDict->SetText(text);
    // Puts the caret at the start of the given line; Delete removes the caret's line.
    page->memoDict->setTextCursor(QTextCursor(page->memoDict->document()->findBlockByNumber(line)));
    page->btnDeleteDict->click();
    QCOMPARE(page->memoDict->GetLines().join(u'\n'), after);
    // After deleting, the highlight follows the caret to the line it lands on.
    if (!text.isEmpty())
        QCOMPARE(page->HighlightLine(), page->memoDict->textCursor().blockNumber());
    dlg->reject();
}

void TestOptionsVoices::importFile_data()
{
    QTest::addColumn<QByteArray>("bytes");  // the file's contents
    QTest::addColumn<QString>("editor");    // the editor's text before
    QTest::addColumn<QStringList>("lines"); // after; empty: unchanged
    QTest::addColumn<QString>("message");   // the box shown, %1 the file; empty: none
    // A well-formed two-entry file. "cat" matches case against the default rule, so it shows with
    // \C.
    const QByteArray valid = dictionaryBytes({{"NATO", "nay toe", true}, {"cat", "kitty", true}});
    QTest::newRow("appended") << valid << "a=1" << QStringList{"a=1", "NATO=nay toe", "cat=kitty\\C"} << "";
    // The imported lines fill the editor's final empty line, so no blank line is left between the
    // old and new text.
    QTest::newRow("into the final empty line")
        << valid << "a=1\n"
        << QStringList{"a=1", "NATO=nay toe", "cat=kitty\\C"} << "";
    // Cutting 4 bytes ends the file inside the last entry, and the whole import is rejected.
    QTest::newRow("cut inside an entry") << valid.left(valid.size() - 4) << "a=1" << QStringList()
                                         << "%1 is not a valid Loquaverse Pronunciation file";
    // Plain text in the line form is not accepted as a dictionary file.
    QTest::newRow("a text file") << QByteArray("NATO=nay toe\r\n") << "a=1" << QStringList()
                                 << "%1 is not a valid Loquaverse Pronunciation file";
    // A count far beyond the file: read up to the end, never allocated.
    QByteArray huge(TLQDictionary::FileHeader, 16);
    huge += QByteArray::fromHex("ffffff7f");
    QTest::newRow("a huge count") << huge << "a=1" << QStringList()
                                  << "%1 is not a valid Loquaverse Pronunciation file";
}

void TestOptionsVoices::importFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, editor);
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    const QString file = FFiles.filePath(QStringLiteral("other.lqdt"));
    // The file's contents are written fresh for each row, at the path the replaced dialog returns.
    TTestHome::write(file, bytes);
    ReaderServices().ImportDialog = [&](QWidget *, const QString &) { return file; };
    TfrmMain w;
    const QByteArray before = TTestHome::read(dictionaryFile());
    TfrmOptions *dlg = open(w, 3);
    auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
    page->memoDict->SetText(editor);
    // Cleared so that only a successful import marks the editor modified.
    page->memoDict->SetModified(false);
    page->btnMerge->click();
    if (message.isEmpty()) {
        QVERIFY(FBoxes->Shown.isEmpty());
        QCOMPARE(page->EditorLines(), lines);
        QVERIFY(page->memoDict->GetModified());
    } else {
        QCOMPARE(FBoxes->Shown.size(), 1);
        QCOMPARE(FBoxes->Shown[0].Text, message.arg(file));
        // On a rejected file the editor keeps its exact text, and its modified flag stays cleared.
        QCOMPARE(page->memoDict->GetText(), editor);
        QVERIFY(!page->memoDict->GetModified());
    }
    // The language's dictionary waits for OK.
    dlg->btnCancel->click();
    // Cancel discards the merge: the language keeps its three shipped entries, and the file keeps
    // its bytes.
    QCOMPARE(w.Language()->GetDictionary()->Count(), 3);
    QCOMPARE(TTestHome::read(dictionaryFile()), before);
}

void TestOptionsVoices::testSpeaksBesideTheReading_data()
{
    QTest::addColumn<QString>("reading"); // "none", "sentence", "pause"
    QTest::newRow("no reading") << "none";
    QTest::newRow("while a sentence is heard") << "sentence";
    QTest::newRow("in the pause between paragraphs") << "pause";
}

void TestOptionsVoices::testSpeaksBesideTheReading()
{
    QFETCH(QString, reading);
    TfrmMain w;
    auto *fake = dynamic_cast<FakeTTSEngine *>(Inside(w).TTS1()->Engine());
    // Long enough that the paragraph pause never ends by itself; the slot fires its handler
    // directly instead.
    w.SetParDelayInterval(100000); // the pause lasts until the test ends it
    Inside(w).PlusMemo1()->SetText(QStringLiteral("One here.\nTwo there."));
    Inside(w).PlusMemo1()->SetSelStart(0);
    if (reading != QLatin1String("none")) {
        Inside(w).sbtnVCRPlay()->SetDown(true);
        w.btnPlayClick(Inside(w).sbtnVCRPlay());
        if (reading == QLatin1String("pause")) {
            // Finishing the first sentence ends the first paragraph, and the pause timer then
            // starts.
            fake->FinishAll();
            QTRY_VERIFY(Inside(w).TimerParDelay()->Enabled());
        }
    } else {
        // The user's selection in the editor must survive the test.
        Inside(w).PlusMemo1()->SetSelStart(4);
        Inside(w).PlusMemo1()->SetSelLength(4);
    }
    // Counted here so that exactly one new spoken text can be attributed to the Test button.
    const size_t spokenBefore = fake->SpokenTexts.size();

    TfrmOptions *dlg = open(w, 3);
    auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
    // The caret's line is USA=United States.
    page->btnWordTest->click();
    // Test speaks the pronunciation, not the word, as one more text beside any reading in
    // progress.
    QCOMPARE(fake->SpokenTexts.size(), spokenBefore + 1);
    QCOMPARE(fake->SpokenTexts.back().Text, QStringLiteral("United States"));

    if (reading == QLatin1String("none")) {
        fake->FinishAll();
        // A short wait lets queued events run before the checks that nothing is still speaking.
        QTest::qWait(20);
        QVERIFY(!Inside(w).FSpeaking());
        // The user's selection of 4 characters at offset 4 is intact after the test phrase.
        QCOMPARE(Inside(w).PlusMemo1()->GetSelStart(), 4);
        QCOMPARE(Inside(w).PlusMemo1()->GetSelLength(), 4);
    } else {
        // The pause ends while the test is still heard: the next sentence joins its cycle.
        if (reading == QLatin1String("pause")) {
            // Fires the pause's handler by hand, then lets events run so the next sentence is
            // handed to the fake.
            w.TimerParDelayTimer(Inside(w).TimerParDelay());
            QCoreApplication::processEvents();
            // The test phrase and the next paragraph's sentence are queued together.
            QCOMPARE(fake->QueuedTexts(), 2);
        }
        // The reading goes on to its end: the test's stop neither ends nor holds it.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     fake->FinishAll();
                                     if (Inside(w).TimerParDelay()->Enabled())
                                         w.TimerParDelayTimer(Inside(w).TimerParDelay());
                                     return !Inside(w).FSpeaking();
                                 }()),
                                 5000);
        QStringList texts;
        for (const auto &s : fake->SpokenTexts)
            texts << s.Text;
        // The second paragraph was spoken, so the reading ran to its end.
        QVERIFY2(texts.contains(QStringLiteral("Two there.")), qPrintable(texts.join(u'|')));
    }
    // Nothing is left waiting for a stop: a click on the face speaks its phrase.
    const size_t beforeFace = fake->SpokenTexts.size();
    // Scheduled on the event loop rather than called now, so the finish comes after the face's
    // click has handed over its phrase.
    QTimer::singleShot(0, &w, [&] { fake->FinishAll(); });
    w.imgFaceClick(Inside(w).imgFace());
    // The click adds exactly one spoken text.
    QCOMPARE(fake->SpokenTexts.size(), beforeFace + 1);

    // A line without "=" speaks nothing.
    page->memoDict->SetText(QStringLiteral("nothing here"));
    // With no '=' in the caret's line, nothing new is spoken.
    page->btnWordTest->click();
    QCOMPARE(fake->SpokenTexts.size(), beforeFace + 1);
    dlg->reject();
}

// ---- Voices > Pictures ---------------------------------------------------------------------

void TestOptionsVoices::picturesList()
{
    // Voice 1 of language 0 is Beth in the catalogue.
    FHome->WriteSettings("[Current]\nLanguageVoice=0\nVoice=1\n");
    TfrmMain w;
    QCOMPARE(w.Voice()->GetScreenName(), QStringLiteral("Beth"));
    TfrmOptions *dlg = open(w, 4);
    auto *page = static_cast<TOptionsPagePictures *>(dlg->Page(4));
    QStringList entries;
    for (int i = 0; i < page->lbVoices->count(); ++i)
        entries << page->lbVoices->item(i)->text();
    // Installed voices only, language by language: Klingon has none, German's is not installed.
    QCOMPARE(entries, (QStringList{"English - Andrew", "English - Beth", "French - Claire"}));
    // One record per listed voice, kept by the page while it is open.
    QCOMPARE(page->RecordCount(), 3);
    // The list opens on the current voice, and its name is ready to edit.
    QCOMPARE(page->lbVoices->currentRow(), 1);
    QCOMPARE(page->edFaceName->text(), QStringLiteral("Beth"));
    QVERIFY(page->edFaceName->isEnabled());
    QVERIFY(page->btnBrowseFace->isEnabled());
    dlg->reject();
    // Closing the dialog empties both the records and the list.
    QCOMPARE(page->RecordCount(), 0);
    QCOMPARE(page->lbVoices->count(), 0);
}

void TestOptionsVoices::picturesApply_data()
{
    QTest::addColumn<QString>("rename"); // the new name of Beth (row 1); empty: none
    QTest::addColumn<bool>("browse");    // a new face for Beth
    QTest::addColumn<bool>("ok");
    QTest::newRow("renamed, OK") << "Bethany" << false << true;
    QTest::newRow("renamed, Cancel") << "Bethany" << false << false;
    QTest::newRow("new face, OK") << "" << true << true;
    QTest::newRow("new face, Cancel") << "" << true << false;
    QTest::newRow("renamed and new face, OK") << "Bethany" << true << true;
}

void TestOptionsVoices::picturesApply()
{
    QFETCH(QString, rename);
    QFETCH(bool, browse);
    QFETCH(bool, ok);
    FHome->WriteSettings("[Current]\nLanguageVoice=0\nVoice=1\n");
    const QString face = picture(QStringLiteral("beth.png"), Qt::red);
    // The chooser hook returns the red picture without a file dialog; cleanup removes it.
    SetPictureChooser([&](const QString &) { return face; });
    TfrmMain w;
    // Kept so that the checks after closing look at the same voice object.
    TLQNPVoice *beth = w.Voice();
    TfrmOptions *dlg = open(w, 4);
    auto *page = static_cast<TOptionsPagePictures *>(dlg->Page(4));
    QCOMPARE(page->lbVoices->currentRow(), 1);
    if (!rename.isEmpty()) {
        // Select-all makes the typed name replace "Beth".
        page->edFaceName->selectAll();
        QTest::keyClicks(page->edFaceName, rename);
        // Another entry and back: the edited name stays the record's.
        page->lbVoices->setCurrentRow(0);
        QCOMPARE(page->edFaceName->text(), QStringLiteral("Andrew"));
        page->lbVoices->setCurrentRow(1);
        QCOMPARE(page->edFaceName->text(), rename);
    }
    if (browse) {
        page->btnBrowseFace->click();
        // The page previews the chosen picture at once.
        QCOMPARE(page->imgFace->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    }
    // Nothing reaches the voice or the window before OK.
    QCOMPARE(beth->GetScreenName(), QStringLiteral("Beth"));
    (ok ? dlg->btnOk : dlg->btnCancel)->click();

    const QString name = ok && !rename.isEmpty() ? rename : QStringLiteral("Beth");
    // Only the bare file name is stored, not the path it was chosen from.
    const QString image = ok && browse ? QStringLiteral("beth.png") : QString();
    QCOMPARE(beth->GetScreenName(), name);
    QCOMPARE(beth->GetScreenImage(), image);
    const TLqIniFile ini(languageIni());
    // Beth is voice 1, stored under the keys that end in 2.
    QCOMPARE(ini.ReadString(QStringLiteral("English"), QStringLiteral("ScreenName2"), QString()), name);
    QCOMPARE(ini.ReadString(QStringLiteral("English"), QStringLiteral("ScreenImage2"), QString()), image);
    // The window's face and status bar follow the current voice once OK saves it.
    if (ok)
        QCOMPARE(Inside(w).imgFace()->toolTip(), name);
    // The status panel shows "English - " and the current name.
    QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("English - ") + name);
    if (ok && browse)
        QCOMPARE(Inside(w).imgFace()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    // A picture chosen stays copied into the language folder, whatever the close.
    QCOMPARE(QFile::exists(FHome->Folder().LanguageDir() + QStringLiteral("beth.png")), browse);
    // Any close clears the page's records and list.
    QCOMPARE(page->RecordCount(), 0);
    QCOMPARE(page->lbVoices->count(), 0);
    QVERIFY(FBoxes->Shown.isEmpty());
}

void TestOptionsVoices::picturesEnabledWhenListFills()
{
    // No voice installed at first; the engine gains its voices while the reader runs.
    quint32 tick = 1000;
    // An injected tick count lets the slot move the reader's clock forward without waiting.
    SetTickCountSource([&] { return tick; });
    std::vector<TTSModeInfo> modes;
    // The enumeration reads the live modes vector, which starts empty, so no voice is installed.
    SetTTSEnumFactory([&] { return std::make_unique<TListEnum>(modes); });
    TfrmMain w;
    TfrmOptions *dlg = open(w, 4);
    auto *page = static_cast<TOptionsPagePictures *>(dlg->Page(4));
    // With no voice, the name field and the Browse button are disabled.
    QCOMPARE(page->lbVoices->count(), 0);
    QVERIFY(!page->edFaceName->isEnabled());
    QVERIFY(!page->btnBrowseFace->isEnabled());
    dlg->btnOk->click();

    modes = testModes(3);
    // Moved forward by 60000 ticks before reopening, with three modes now available to the
    // enumeration.
    tick += 60000;
    open(w, 4);
    // The reopened page lists voices and enables the name field and Browse.
    QVERIFY(page->lbVoices->count() > 0);
    QVERIFY(page->edFaceName->isEnabled());
    QVERIFY(page->btnBrowseFace->isEnabled());
    dlg->reject();
}

// ---- A write that fails --------------------------------------------------------------------

void TestOptionsVoices::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message"); // the start of the box's text
    QTest::newRow("pronunciations") << "pronunciations"
                                    << "The pronunciations could not be saved";
    QTest::newRow("excluded characters") << "exclude"
                                         << "The excluded characters could not be saved";
    QTest::newRow("voice name") << "name"
                                << "The voice names and pictures could not be saved";
}

void TestOptionsVoices::failedWriteKeepsOldFile()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    TfrmMain w;
    const QString folder = FHome->Folder().LanguageDir();
    const QByteArray ini = TTestHome::read(languageIni());
    const QByteArray dict = TTestHome::read(dictionaryFile());
    // Hidden files are listed too, so a leftover hidden temporary file would also show up.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    TfrmOptions *dlg = nullptr;
    if (change == QLatin1String("pronunciations")) {
        dlg = open(w, 3);
        auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
        page->memoDict->setFocus();
        QTest::keyClick(page->memoDict, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(page->memoDict, Qt::Key_Return);
        QTest::keyClicks(page->memoDict, QStringLiteral("NATO=nay toe"));
    } else if (change == QLatin1String("exclude")) {
        dlg = open(w, 2);
        auto *page = static_cast<TOptionsPageVoiceGeneral *>(dlg->Page(2));
        // One '#' typed onto the field's text, which gives "{}#" in the language.
        QTest::keyClicks(page->edtOptionsExcludeCharacters, QStringLiteral("#"));
    } else {
        dlg = open(w, 4);
        auto *page = static_cast<TOptionsPagePictures *>(dlg->Page(4));
        page->edFaceName->selectAll();
        QTest::keyClicks(page->edFaceName, QStringLiteral("Zed"));
    }
    // The folder can be read but not written.
    ::chmod(QFile::encodeName(FHome->Path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    // The super-user ignores permissions, so OK must run under an ordinary id for the write to
    // fail.
    asOrdinaryUser([&] { dlg->btnOk->click(); });
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    // Exactly one error box, whose text begins with the change's own message.
    QCOMPARE(FBoxes->Shown.size(), 1);
    QVERIFY2(FBoxes->Shown[0].Text.startsWith(message), qPrintable(FBoxes->Shown[0].Text));
    QCOMPARE(FBoxes->Shown[0].Type, mtError);
    QCOMPARE(TTestHome::read(languageIni()), ini);
    QCOMPARE(TTestHome::read(dictionaryFile()), dict);
    // The ini, the dictionary and the folder's file list are all unchanged, with no new or
    // leftover files.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), files);
    // The dialog closes even though saving failed.
    QVERIFY(!dlg->isVisible());
    // The reader goes on with the change.
    if (change == QLatin1String("pronunciations"))
        QCOMPARE(w.Language()->GetDictionary()->Count(), 4);
    else if (change == QLatin1String("exclude"))
        QCOMPARE(w.Language()->GetExclude(), QStringLiteral("{}#"));
    else
        QCOMPARE(w.Language()->GetVoice(0)->GetScreenName(), QStringLiteral("Zed"));
}

// Generates main, which creates the application object the widgets need and runs every private
// slot in order.
QTEST_MAIN(TestOptionsVoices)
#include "tst_options_voices.moc"
