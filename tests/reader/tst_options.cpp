// The options dialog's frame: the page tree and its header, which pages a showing loads and
// which OK applies (and in what order), what Cancel and the title bar's close do, the keys that
// must not close it, F1, and the one dialog kept for the window's life (offscreen, fake engine;
// pages that record what the frame asks of them, and the real pages where they work together).

#include "FakeDesktopService.h"
#include "FakeMessageService.h"
#include "FakeTTSEngine.h"
#include "ReaderTestEnv.h"
#include "TestVoicesSupport.h"
#include "editor/PlusMemoU.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "MainFormTestAccess.h"
#include "reader/ProgramFolder.h"
#include "reader/options/OptionsIcons.h"
#include "reader/options/OptionsPagePronunciations.h"
#include "reader/options/OptionsPageVoiceGeneral.h"
#include "reader/options/OptionsUnit.h"
#include "shell/DesktopService.h"
#include "speech/TTS.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/MessageService.h"

#include <QtTest>
#include <optional>

using namespace TestVoicesSupport;

namespace {

// Writes down what the frame asks of the page on node Node.
class TRecorderPage : public TOptionsPage {
public:
    // Node is the tree index the page stands for and Log is the test's shared FLog, so every
    // recorder writes into one list whose order shows the order of the frame's calls across pages.
    TRecorderPage(int Node, QStringList *Log, TfrmMain *Main, QWidget *Parent)
        : TOptionsPage(Main, Parent), FNode(Node), FLog(Log)
    {
    }
    // Counts each showing the frame announces; pagesLoadWhenShown expects 2 after two showings on
    // every recorder the dialog created, including pages never visited.
    void DialogShow() override { ++DialogShows; }
    // A page visited twice in one showing logs "show N again" the second time: visiting 3, 4, 3
    // logs "show 3", "show 4", "show 3 again".
    void PageShow(bool ShownBefore) override
    {
        *FLog << QStringLiteral("show %1%2").arg(FNode).arg(ShownBefore ? QStringLiteral(" again") : QString());
    }
    // The "apply" and "discard" prefixes are what okAppliesShownPagesInOrder filters on, so these
    // lines must keep that exact form.
    void Apply() override { *FLog << QStringLiteral("apply %1").arg(FNode); }
    void Discard() override { *FLog << QStringLiteral("discard %1").arg(FNode); }
    int DialogShows = 0;

private:
    int FNode;
    QStringList *FLog;
};

// The nine nodes that carry a page; treeAndCaption names no page for nodes 0, 1, 5 and 10, which
// are headings.
const QList<int> kPageNodes = {2, 3, 4, 6, 7, 8, 9, 11, 12};

// Keeps the lines that begin with prefix in their logged order, so applies and discards can be
// read apart from the "show" lines between them.
QStringList only(const QStringList &log, const QString &prefix)
{
    QStringList out;
    for (const QString &line : log)
        if (line.startsWith(prefix))
            out << line;
    return out;
}

} // namespace

// TReaderTestEnv provides the SetUpReaderTest and TearDownReaderTest pair that init and cleanup
// wrap around every test function.
class TestOptions : public QObject, protected TReaderTestEnv {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void treeAndCaption();
    void nodeZeroCannotBeSelected();
    void noNodeCollapses();
    void header_data();
    void header();
    void pagesLoadWhenShown();
    void okAppliesShownPagesInOrder_data();
    void okAppliesShownPagesInOrder();
    void visionImpairedChangesTheAppearance_data();
    void visionImpairedChangesTheAppearance();
    void keysDoNotClose_data();
    void keysDoNotClose();
    void f1OpensHelp();
    void sameDialogEveryTime();
    void readingGoesOnWhileOpen();

private:
    // One log for every recorder, cleared in init and again between showings where a test wants
    // only the later calls.
    QStringList FLog;
    // The recorder last built for each node, filled by the factory in recordPages; its pointers
    // are only read while the test's TfrmMain lives.
    QMap<int, TRecorderPage *> FRecorders;
    void recordPages();
};

void TestOptions::init()
{
    SetUpReaderTest();
    // Set after the environment is up, so the fake engine speaks the next sentence only once the
    // test calls FinishUtterance, as readingGoesOnWhileOpen relies on.
    FakeTTSEngine::Defaults().Manual = true;
    FLog.clear();
    FRecorders.clear();
}

void TestOptions::cleanup()
{
    // The hook is cleared before teardown so a later test does not get recorder pages from a
    // lambda that captured this test's state.
    TfrmOptions::PageForTests = nullptr;
    TearDownReaderTest();
}

// Must run before OptionsDialog() is first called: treeAndCaption shows Page() already returns
// pages right after that call, so a later hook would not be used.
void TestOptions::recordPages()
{
    TfrmOptions::PageForTests = [this](int Node, TfrmMain *Main, QWidget *Parent) -> TOptionsPage * {
        // Heading nodes get no page from the hook, matching the nodes that show no page in
        // treeAndCaption.
        if (!kPageNodes.contains(Node))
            return nullptr;
        auto *page = new TRecorderPage(Node, &FLog, Main, Parent);
        FRecorders[Node] = page;
        return page;
    };
}

void TestOptions::treeAndCaption()
{
    TfrmMain w;
    TfrmOptions *dlg = w.OptionsDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Options - ") + Application().Title());
    // Index is the node number; "General" appears three times, at nodes 2, 6 and 11, so captions
    // alone cannot identify a node.
    const QStringList captions = {"Options", "Voices", "General", "Pronunciations", "Pictures", "Appearance", "General",
                                  "Behavior", "Vision Impaired", "Languages", "Startup", "General", "Document"};
    // 0 for a top-level node and 1 for a child; the check below only asks whether the item has a
    // parent, which is enough for this two-level tree.
    const QList<int> levels = {0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < TfrmOptions::NodeCount; ++i) {
        QTreeWidgetItem *n = dlg->Node(i);
        QCOMPARE(n->text(0), captions[i]);
        QCOMPARE(n->parent() ? 1 : 0, levels[i]);
        // A node with children must already be expanded on creation, before any showing.
        QVERIFY(n->childCount() == 0 || n->isExpanded());
    }
    // Every page is there under its name; the first showing opens Voices > General.
    const QStringList pages = {"", "", "tabVoiceGeneral", "tabVoiceAddWords",
                               "tabVoicePictures", "", "tabAppearanceGeneral", "tabAppearanceBehavior",
                               "tabAppearanceLowVision", "tabLanguages", "", "tabStartup",
                               "tabStartUpDocuments"};
    for (int i = 0; i < TfrmOptions::NodeCount; ++i)
        QCOMPARE(dlg->Page(i) ? dlg->Page(i)->objectName() : QString(), pages[i]);
    // With nothing chosen yet, the dialog starts on Voices > General.
    QCOMPARE(dlg->SelectedNode(), 2);
}

void TestOptions::nodeZeroCannotBeSelected()
{
    TfrmMain w;
    TfrmOptions *dlg = w.OptionsDialog();
    dlg->show();
    dlg->treOptions->setCurrentItem(dlg->Node(4));
    QCOMPARE(dlg->SelectedNode(), 4);
    dlg->treOptions->setCurrentItem(dlg->Node(0));
    // Node 0 is refused: the selection stays where it was instead of moving to the root.
    QCOMPARE(dlg->SelectedNode(), 4);
    // By mouse and by keyboard as well.
    const QRect r = dlg->treOptions->visualItemRect(dlg->Node(0));
    QTest::mouseClick(dlg->treOptions->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(dlg->SelectedNode(), 4);
    dlg->treOptions->setCurrentItem(dlg->Node(1));
    QTest::keyClick(dlg->treOptions, Qt::Key_Up);
    // Up from node 1 would reach node 0, so the selection stays on node 1.
    QCOMPARE(dlg->SelectedNode(), 1);
    // A heading node's header ends with "..." instead of naming a page.
    QCOMPARE(dlg->lblOptionHeader->text(), QStringLiteral("Options > Voices..."));
    dlg->reject();
}

void TestOptions::noNodeCollapses()
{
    TfrmMain w;
    TfrmOptions *dlg = w.OptionsDialog();
    dlg->show();
    // The three top-level nodes with children; each is collapsed in code, then sent Left and a
    // double click, and must end up expanded.
    for (int i : {1, 5, 10}) {
        dlg->treOptions->setCurrentItem(dlg->Node(i));
        dlg->Node(i)->setExpanded(false);
        QTest::keyClick(dlg->treOptions, Qt::Key_Left);
        const QRect r = dlg->treOptions->visualItemRect(dlg->Node(i));
        QTest::mouseDClick(dlg->treOptions->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY2(dlg->Node(i)->isExpanded(), qPrintable(dlg->Node(i)->text(0)));
    }
    dlg->reject();
}

void TestOptions::header_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("text");
    // Index into LqOptions::Icon; child nodes use their top-level node's picture, so nodes 2 and 4
    // use 4, the Voices picture, and node 12 uses 3, as does Startup.
    QTest::addColumn<int>("icon"); // the top-level node's picture
    QTest::addColumn<bool>("emptyArea");
    QTest::newRow("Voices") << 1 << "Options > Voices..." << 4 << true;
    QTest::newRow("Voices > General") << 2 << "Options > Voices > General" << 4 << false;
    QTest::newRow("Voices > Pictures") << 4 << "Options > Voices > Pictures" << 4 << false;
    QTest::newRow("Appearance") << 5 << "Options > Appearance..." << 6 << true;
    // Languages has children-less page of its own, so although its header ends in "..." the page
    // area is not empty.
    QTest::newRow("Languages") << 9 << "Options > Languages..." << 0 << false;
    QTest::newRow("Startup") << 10 << "Options > Startup..." << 3 << true;
    QTest::newRow("Startup > Document") << 12 << "Options > Startup > Document" << 3 << false;
}

void TestOptions::header()
{
    QFETCH(int, node);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(bool, emptyArea);
    recordPages();
    TfrmMain w;
    TfrmOptions *dlg = w.OptionsDialog();
    dlg->show();
    dlg->treOptions->setCurrentItem(dlg->Node(node));
    QCOMPARE(dlg->lblOptionHeader->text(), text);
    // Compared as 32-pixel images, since pixmaps themselves cannot be compared by content.
    QCOMPARE(dlg->imgOptionHeader->pixmap().toImage(), LqOptions::Icon(icon, 32).toImage());
    if (emptyArea)
        QCOMPARE(dlg->pagOptions->currentWidget(), dlg->tabNone);
    else
        QCOMPARE(dlg->pagOptions->currentWidget(), dlg->Page(node));
    dlg->reject();
}

void TestOptions::pagesLoadWhenShown()
{
    recordPages();
    TfrmMain w;
    TfrmOptions *dlg = w.OptionsDialog();
    dlg->show();
    // Only the starting page loads on the first showing; the others wait until visited.
    QCOMPARE(FLog, QStringList{"show 2"});
    QCOMPARE(FRecorders[2]->DialogShows, 1);
    // A page visited again in the same showing knows it; the tree's selection survives the close.
    for (int n : {3, 4, 3, 1})
        dlg->treOptions->setCurrentItem(dlg->Node(n));
    // Node 1, a heading, adds nothing to the log.
    QCOMPARE(FLog, (QStringList{"show 2", "show 3", "show 4", "show 3 again"}));
    dlg->treOptions->setCurrentItem(dlg->Node(12));
    dlg->btnOk->click();
    QVERIFY(!dlg->isVisible());
    FLog.clear();
    dlg->show();
    // A new showing starts on the node selected when the last one closed, and logs "show 12"
    // without "again" because ShownBefore counts within one showing only.
    QCOMPARE(dlg->SelectedNode(), 12);
    QCOMPARE(FLog, QStringList{"show 12"});
    // Every recorder is told of both showings, whether or not it was visited.
    for (TRecorderPage *p : FRecorders)
        QCOMPARE(p->DialogShows, 2);
    dlg->reject();
}

void TestOptions::okAppliesShownPagesInOrder_data()
{
    // The earlier showing is closed with OK on node 2, so this showing also starts there.
    QTest::addColumn<QList<int>>("earlier"); // nodes visited in an earlier showing closed with OK
    QTest::addColumn<QList<int>>("visits");  // nodes visited in this showing, after Voices > General
    QTest::addColumn<QString>("close");      // "ok", "cancel", "title"
    QTest::addColumn<QStringList>("expected");
    const QList<int> none;
    const QList<int> all = {3, 4, 6, 7, 8, 9, 11, 12};
    QTest::newRow("OK right after opening") << none << none << "ok" << QStringList{"apply 2"};
    // Apply order is fixed by the dialog, not by visits: 8, 2, 11, 12, 6, 7, 4, 3, with unvisited
    // pages left out, as the backwards row confirms.
    QTest::newRow("every page, OK") << none << all << "ok"
                                    << QStringList{"apply 8", "apply 2", "apply 11", "apply 12",
                                                   "apply 6", "apply 7", "apply 4", "apply 3"};
    QTest::newRow("every page backwards, OK")
        << none << QList<int>{12, 11, 9, 8, 7, 6, 4, 3} << "ok"
        << QStringList{"apply 8", "apply 2", "apply 11", "apply 12", "apply 6", "apply 7", "apply 4", "apply 3"};
    QTest::newRow("pronunciations and pictures, OK")
        << none << QList<int>{3, 4} << "ok" << QStringList{"apply 2", "apply 4", "apply 3"};
    // Vision Impaired loads Appearance > General first, whose settings it changes.
    QTest::newRow("vision impaired alone, OK")
        << none << QList<int>{8} << "ok" << QStringList{"apply 8", "apply 2", "apply 6"};
    // Its large-buttons box applies on every OK once it has loaded.
    QTest::newRow("vision impaired in an earlier showing, OK")
        << QList<int>{8} << none << "ok" << QStringList{"apply 8", "apply 2"};
    // Pages applied in an earlier showing are not applied again unless visited now; node 2 is
    // applied because each showing opens on it.
    QTest::newRow("pages of an earlier showing, OK")
        << QList<int>{3, 4, 12} << QList<int>{7} << "ok" << QStringList{"apply 2", "apply 7"};
    // Cancel discards in the same fixed order that OK applies in.
    QTest::newRow("every page, Cancel")
        << none << all << "cancel"
        << QStringList{"discard 8", "discard 2", "discard 11", "discard 12", "discard 6", "discard 7", "discard 4",
                       "discard 3"};
    // Closing by the title bar counts as Cancel: discard, not apply.
    QTest::newRow("pictures, title bar close") << none << QList<int>{4} << "title"
                                               << QStringList{"discard 2", "discard 4"};
}

void TestOptions::okAppliesShownPagesInOrder()
{
    QFETCH(QList<int>, earlier);
    QFETCH(QList<int>, visits);
    QFETCH(QString, close);
    QFETCH(QStringList, expected);
    recordPages();
    TfrmMain w;
    TfrmOptions *dlg = w.OptionsDialog();
    if (!earlier.isEmpty()) {
        dlg->show();
        for (int n : earlier)
            dlg->treOptions->setCurrentItem(dlg->Node(n));
        // Ends the earlier showing on node 2 so the next showing starts there, matching the "after
        // Voices > General" meaning of visits.
        dlg->treOptions->setCurrentItem(dlg->Node(2));
        dlg->btnOk->click();
    }
    FLog.clear();
    dlg->show();
    for (int n : visits)
        dlg->treOptions->setCurrentItem(dlg->Node(n));
    if (close == QLatin1String("ok"))
        dlg->btnOk->click();
    else if (close == QLatin1String("cancel"))
        dlg->btnCancel->click();
    else
        QVERIFY(dlg->close());
    QVERIFY(!dlg->isVisible());
    // Only OK accepts; Cancel and the title bar's close both reject.
    QCOMPARE(dlg->result(), close == QLatin1String("ok") ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QStringList steps = only(FLog, QStringLiteral("apply"));
    // Applies first, then discards; each expected list holds one kind only, so the other part must
    // come out empty.
    steps << only(FLog, QStringLiteral("discard"));
    QCOMPARE(steps, expected);
}

void TestOptions::visionImpairedChangesTheAppearance_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestOptions::visionImpairedChangesTheAppearance()
{
    QFETCH(bool, ok);
    TfrmMain w;
    const TDisplaySettings before = w.DisplaySettings();
    TfrmOptions *dlg = w.OptionsDialog();
    dlg->show();
    // Only Vision Impaired is visited: its preset lands on the Appearance page, which OK applies.
    dlg->treOptions->setCurrentItem(dlg->Node(8));
    // Visiting Vision Impaired alone is enough to load Appearance > General, whose settings its
    // preset writes.
    QVERIFY(dlg->PageShown(6));
    auto *preset = dlg->Page(8)->findChild<QPushButton *>(QStringLiteral("btnLowVision"));
    QVERIFY(preset);
    preset->click();
    (ok ? dlg->btnOk : dlg->btnCancel)->click();
    const TDisplaySettings after = w.DisplaySettings();
    if (ok) {
        // The preset's values reach the main window only through OK; with Cancel the settings read
        // before opening must be unchanged.
        QCOMPARE(after.Font.family(), QStringLiteral("Arial"));
        QCOMPARE(after.Font.pointSize(), 36);
        QCOMPARE(after.Background, 0u);
        QCOMPARE(after.FontColor, 16777215u);
        QCOMPARE(after.SpokenWordColor, 255u);
    } else {
        QCOMPARE(after.Font, before.Font);
        QCOMPARE(after.Background, before.Background);
        QCOMPARE(after.SpokenWordColor, before.SpokenWordColor);
    }
}

void TestOptions::keysDoNotClose_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("closesWith"); // -1: stays open
    // Five targets times three keys give fifteen rows; Escape never closes, and Return or Enter
    // close only when OK or Cancel has focus.
    for (const char *target : {"tree", "ok", "cancel", "exclude", "editor"}) {
        // A focused button answers Enter as it answers Space; nothing else closes the dialog.
        const int button = QByteArray(target) == "ok"       ? int(QDialog::Accepted)
                           : QByteArray(target) == "cancel" ? int(QDialog::Rejected)
                                                            : -1;
        QTest::addRow("%s Escape", target) << target << int(Qt::Key_Escape) << -1;
        QTest::addRow("%s Return", target) << target << int(Qt::Key_Return) << button;
        QTest::addRow("%s Enter", target) << target << int(Qt::Key_Enter) << button;
    }
}

void TestOptions::keysDoNotClose()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, closesWith);
    TfrmMain w;
    TfrmOptions *dlg = w.OptionsDialog();
    dlg->show();
    QWidget *to = dlg->treOptions;
    if (target == QLatin1String("ok"))
        to = dlg->btnOk;
    else if (target == QLatin1String("cancel"))
        to = dlg->btnCancel;
    else if (target == QLatin1String("exclude"))
        to = static_cast<TOptionsPageVoiceGeneral *>(dlg->Page(2))->edtOptionsExcludeCharacters;
    else if (target == QLatin1String("editor")) {
        // The Pronunciations page is selected first so it is shown before its editor gets focus
        // and the key.
        dlg->treOptions->setCurrentItem(dlg->Node(3));
        to = static_cast<TOptionsPagePronunciations *>(dlg->Page(3))->memoDict;
    }
    to->setFocus();
    QTest::keyClick(to, Qt::Key(key));
    if (closesWith >= 0) {
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), closesWith);
        return;
    }
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->result(), 0);
    dlg->reject();
}

void TestOptions::f1OpensHelp()
{
    TFakeDesktopService desktop;
    TfrmMain w;
    TfrmOptions *dlg = w.OptionsDialog();
    dlg->show();
    // F1 is sent from inside a page's editor, where a key could instead be taken as typing.
    dlg->treOptions->setCurrentItem(dlg->Node(3));
    auto *memo = static_cast<TOptionsPagePronunciations *>(dlg->Page(3))->memoDict;
    memo->setFocus();
    const QString before = memo->GetText();
    QTest::keyClick(memo, Qt::Key_F1);
    // The fake desktop service records every URL it is asked to open; exactly one, the help file
    // in the program folder, must appear.
    QCOMPARE(desktop.Opened,
             QList<QUrl>{QUrl::fromLocalFile(ProgramFolder().ProgramDir + QStringLiteral("Help/Loquaverse.html"))});
    // F1 must neither change the editor's text nor close the dialog.
    QCOMPARE(memo->GetText(), before);
    QVERIFY(dlg->isVisible());
    dlg->reject();
}

void TestOptions::sameDialogEveryTime()
{
    TfrmMain w;
    QVERIFY(Inside(w).Tools1() && Inside(w).Options1());
    QCOMPARE(Inside(w).Tools1()->Caption(), QStringLiteral("&Tools"));
    QCOMPARE(Inside(w).Options1()->Caption(), QStringLiteral("&Options"));
    // Between Controls and Help.
    TMenuItem *bar = Inside(w).MainMenu1()->Items();
    // Tools sits directly after Controls and directly before Help in the menu bar.
    QCOMPARE(bar->IndexOf(Inside(w).Tools1()), bar->IndexOf(Inside(w).Controls1()) + 1);
    QCOMPARE(bar->IndexOf(Inside(w).mnuHelp()), bar->IndexOf(Inside(w).Tools1()) + 1);

    QList<QWidget *> shown;
    for (int i = 0; i < 2; ++i) {
        // Queued before Click because the dialog runs modally inside it; the timer fires in that
        // modal loop, records the active modal widget and cancels it so Click returns.
        QTimer::singleShot(0, &w, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            shown << modal;
            if (modal)
                QTest::mouseClick(static_cast<TfrmOptions *>(modal)->btnCancel, Qt::LeftButton);
        });
        Inside(w).Options1()->Click();
    }
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0] != nullptr);
    // Both menu clicks show the very dialog that OptionsDialog() returns, and the window holds
    // only one.
    QCOMPARE(shown[0], static_cast<QWidget *>(w.OptionsDialog()));
    QCOMPARE(shown[1], shown[0]);
    QCOMPARE(w.findChildren<TfrmOptions *>().size(), 1);
}

void TestOptions::readingGoesOnWhileOpen()
{
    TfrmMain w;
    // The reader's engine must be the fake one so spoken texts can be counted and utterances
    // finished by hand.
    auto *fake = dynamic_cast<FakeTTSEngine *>(Inside(w).TTS1()->Engine());
    QVERIFY(fake);
    Inside(w).PlusMemo1()->SetText(QStringLiteral("One sentence here. Another one there. A third one."));
    Inside(w).PlusMemo1()->SetSelStart(0);
    Inside(w).sbtnVCRPlay()->SetDown(true);
    w.btnPlayClick(Inside(w).sbtnVCRPlay());
    // Play speaks the first sentence and then waits, because init made the fake engine wait for
    // FinishUtterance.
    QCOMPARE(fake->SpokenTexts.size(), size_t(1));
    int spokenWhileOpen = 0;
    QTimer::singleShot(0, &w, [&] {
        // Runs while the options dialog is modal: finishing the first utterance must lead to the
        // second sentence being spoken before the dialog closes.
        fake->FinishUtterance();
        QTRY_COMPARE(fake->SpokenTexts.size(), size_t(2));
        spokenWhileOpen = int(fake->SpokenTexts.size());
        w.OptionsDialog()->reject();
    });
    Inside(w).Options1()->Click();
    // The second sentence was spoken while the dialog was open, not after it closed.
    QCOMPARE(spokenWhileOpen, 2);
    QVERIFY(Inside(w).FSpeaking());
    w.btnResetClick(&w);
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
