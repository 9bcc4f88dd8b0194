// The user-interface language: English and French, chosen by the settings file and switched
// at once, the window's captions, hidden labels and run-time messages together.

#include "text/LqIniFile.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "MainFormTestAccess.h"
#include "ReaderTestEnv.h"
#include "TestVoicesSupport.h"
#include "reader/siLang.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "FakeMessageService.h"

#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <optional>

using namespace TestVoicesSupport;

// Each slot below runs between init and cleanup, which QtTest calls around every test function
// (and every data row), so each test starts from a fresh reader home with its own settings file
// and an empty record of shown message boxes.
class TestUiLanguage : public QObject, protected TReaderTestEnv {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frenchFromSettingsAndBack();
    void slotsWithoutTexts_data();
    void slotsWithoutTexts();
    void smallestWindowShowsEveryControl_data();
    void smallestWindowShowsEveryControl();
    void documentDialogs_data();
    void documentDialogs();
};

void TestUiLanguage::init()
{
    SetUpReaderTest();
}

void TestUiLanguage::cleanup()
{
    TearDownReaderTest();
}

void TestUiLanguage::frenchFromSettingsAndBack()
{
    // LanguageUI counts from 0 while the dispatcher counts from 1: the stored 1 is read as active
    // language 2, the French texts.
    FHome->WriteSettings("[Current]\nLanguageUI=1\n");
    {
        TfrmMain w;
        QCOMPARE(Inside(w).siLangDispatcher1()->ActiveLanguage(), 2);
        // Captions may be applied through the event loop after construction, so these checks poll
        // with QTRY instead of comparing once.
        QTRY_COMPARE(Inside(w).sbtnVCRPlay()->text(), QStringLiteral("Lire"));
        QTRY_COMPARE(Inside(w).mainStop()->Caption(), QStringLiteral("&Arr\u00eat"));
        QCOMPARE(Inside(w).MsgSaveConfirmation()->text(),
                 QStringLiteral("Enregistrer les modifications avant de fermer ?"));
        QCOMPARE(Inside(w).siLang1()->GetText(QStringLiteral("VoiceNotInstalled")), QStringLiteral("Voix non install\u00e9e"));
        // An unknown key comes back as the key itself, not as an empty string.
        QCOMPARE(Inside(w).siLang1()->GetText(QStringLiteral("NoSuchKey")), QStringLiteral("NoSuchKey"));

        // A voice that is not installed: the status line says so in French, and follows a
        // switch of language.
        QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("English - Andrew"));
        // Language position 3, voice 0 names a voice that is not installed, so ApplyVoice fails:
        // the status panel shows the French error, and exactly one message box carries the French
        // text.
        Inside(w).FLanguageVoiceIndex() = 3;
        Inside(w).FVoiceIndex() = 0;
        w.ApplyVoice(false);
        QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("Erreur de voix"));
        QCOMPARE(FBoxes->Shown.size(), 1);
        QCOMPARE(FBoxes->Shown[0].Text, QStringLiteral("Voix non install\u00e9e"));

        // Switching to 1 (English) must also rewrite the status panel's error text, not only the
        // captions and hidden labels.
        Inside(w).siLangDispatcher1()->SetActiveLanguage(1);
        QTRY_COMPARE(Inside(w).sbtnVCRPlay()->text(), QStringLiteral("Play"));
        QTRY_COMPARE(Inside(w).mainStop()->Caption(), QStringLiteral("&Stop"));
        QCOMPARE(Inside(w).MsgSaveConfirmation()->text(), QStringLiteral("Save changes before closing?"));
        QCOMPARE(Inside(w).siLang1()->GetText(QStringLiteral("VoiceError")), QStringLiteral("Voice error"));
        QTRY_COMPARE(w.StatusPanel(1)->text(), QStringLiteral("Voice error"));

        // Back to French before the window closes: the stored LanguageUI checked below must be 1,
        // not the 0 of the English switch above.
        Inside(w).siLangDispatcher1()->SetActiveLanguage(2);
        QTRY_COMPARE(Inside(w).sbtnVCRPlay()->text(), QStringLiteral("Lire"));
    }
    TLqIniFile ini(FHome->SettingsFile());
    // The default of -1 makes a missing key fail the comparison rather than pass as 0.
    QCOMPARE(ini.ReadInteger(QStringLiteral("Current"), QStringLiteral("LanguageUI"), -1), 1);
}

void TestUiLanguage::slotsWithoutTexts_data()
{
    QTest::addColumn<int>("languageUI");
    QTest::addColumn<int>("active");
    // In range, active is languageUI + 1 (2 gives 3, 6 gives 7); a stored -3 or 40 falls back to
    // LanguageUI 0, which is active language 1.
    QTest::addColumn<int>("kept"); // a value outside the seven slots takes the default, 0
    QTest::newRow("third slot") << 2 << 3 << 2;
    QTest::newRow("last slot") << 6 << 7 << 6;
    QTest::newRow("negative") << -3 << 1 << 0;
    QTest::newRow("beyond the slots") << 40 << 1 << 0;
}

void TestUiLanguage::slotsWithoutTexts()
{
    QFETCH(int, languageUI);
    QFETCH(int, active);
    QFETCH(int, kept);
    FHome->WriteSettings("[Current]\nLanguageUI=" + QByteArray::number(languageUI) + "\n");
    TfrmMain w;
    QCOMPARE(Inside(w).siLangDispatcher1()->ActiveLanguage(), active);
    // One pass of the event loop lets any pending caption update run; the button must still read
    // "Play", since these slots carry no texts of their own.
    QCoreApplication::processEvents();
    QCOMPARE(Inside(w).sbtnVCRPlay()->text(), QStringLiteral("Play"));
    QCOMPARE(Inside(w).FLanguageUI(), kept);
}

void TestUiLanguage::smallestWindowShowsEveryControl_data()
{
    QTest::addColumn<int>("languageUI");
    QTest::addColumn<QByteArray>("size"); // a size stored by an earlier run, or none
    QTest::newRow("English") << 0 << QByteArray();
    QTest::newRow("French") << 1 << QByteArray();
    QTest::newRow("English, small size stored") << 0 << QByteArray("Width=420\nHeight=380\n");
    QTest::newRow("French, small size stored") << 1 << QByteArray("Width=420\nHeight=380\n");
}

void TestUiLanguage::smallestWindowShowsEveryControl()
{
    // However small the window is made, in either language, every control keeps its place in
    // sight and the clipboard modes are not cut off.
    QFETCH(int, languageUI);
    QFETCH(QByteArray, size);
    // A stored size goes into the [FullScreen] section, so the window starts at 420x380 without
    // being resized by the test.
    FHome->WriteSettings("[Current]\nLanguageUI=" + QByteArray::number(languageUI) + "\n"
                         + (size.isEmpty() ? QByteArray() : "[FullScreen]\n" + size));
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Without a stored size, the same 420x380 is set by hand, so all four rows check the same
    // small window.
    if (size.isEmpty())
        w.resize(420, 380);
    QCoreApplication::processEvents();
    // The central area must end above the window's bottom edge; layout settles through events,
    // hence the polling.
    QTRY_VERIFY(w.centralWidget()->geometry().bottom() < w.height());
    const QList<QWidget *> controls{Inside(w).sbtnVCRPlay(), Inside(w).sbtnVCRPause(), Inside(w).sbtnVCRStop(), Inside(w).sbtnVCRFastForward(),
                                    Inside(w).sbtnVCRFastBackward(), Inside(w).sbtnVCRPlaySelection(), Inside(w).sbtnVCRPastePlay(),
                                    Inside(w).sbtnVCRPlayBegin(), Inside(w).btnDock(), Inside(w).sclSpeed(), Inside(w).lblSpeed(), Inside(w).sclFont(),
                                    Inside(w).lblFontSize(), Inside(w).panFace(), Inside(w).btnPreviousFace(), Inside(w).btnNextFace(), Inside(w).imFlag(),
                                    Inside(w).cbClipboard()};
    for (QWidget *c : controls) {
        // Inside its panel, and the panel inside the window's central area.
        QWidget *panel = c->parentWidget();
        // Two checks per control: its geometry inside its parent's rectangle, then its top-left
        // mapped into the central widget's coordinates with its own size, inside the central
        // widget.
        QVERIFY2(panel->rect().contains(c->geometry()), qPrintable(c->objectName()));
        const QRect shown(c->mapTo(w.centralWidget(), QPoint(0, 0)), c->size());
        QVERIFY2(w.centralWidget()->rect().contains(shown), qPrintable(c->objectName()));
    }
    // Every clipboard mode fits the combo's text field.
    QStyleOptionComboBox opt;
    opt.initFrom(Inside(w).cbClipboard());
    // The field is measured as for a non-editable combo, the text area left once the arrow and
    // frame are taken off.
    opt.editable = false;
    const QRect field = Inside(w).cbClipboard()->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                                         QStyle::SC_ComboBoxEditField, Inside(w).cbClipboard());
    // Each item's pixel width in the combo's own font must fit that field, or the mode's text
    // would be cut off.
    for (int i = 0; i < Inside(w).cbClipboard()->count(); ++i)
        QVERIFY2(Inside(w).cbClipboard()->fontMetrics().horizontalAdvance(Inside(w).cbClipboard()->itemText(i)) <= field.width(),
                 qPrintable(Inside(w).cbClipboard()->itemText(i)));
}

void TestUiLanguage::documentDialogs_data()
{
    QTest::addColumn<int>("languageUI");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("filters");
    const QStringList en{"Loquaverse files (*.lqnp *.lqps *.txt)", "All files (*)"};
    const QStringList fr{"Fichiers Loquaverse (*.lqnp *.lqps *.txt)", "Tous les fichiers (*)"};
    // Three commands times two languages give six rows, named for example "Open, French".
    for (const QString &command : {QStringLiteral("Open"), QStringLiteral("Insert File"), QStringLiteral("Save As")}) {
        QTest::addRow("%s, English", qPrintable(command)) << 0 << command << en;
        QTest::addRow("%s, French", qPrintable(command)) << 1 << command << fr;
    }
}

void TestUiLanguage::documentDialogs()
{
    // The document dialogs speak the interface language, their file types included, and show
    // each file type whole.
    QFETCH(int, languageUI);
    QFETCH(QString, command);
    QFETCH(QStringList, filters);
    FHome->WriteSettings("[Current]\nLanguageUI=" + QByteArray::number(languageUI) + "\n");
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList seenFilters;
    QStringList cut;
    bool seen = false;
    // The command opens a modal file dialog and does not return until it closes, so a 20 ms timer,
    // firing inside the dialog's own event loop, inspects the dialog and rejects it, letting the
    // command return.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Ticks before the dialog is up, or after it is rejected, do nothing.
        if (!dlg || !dlg->isVisible())
            return;
        seen = true;
        seenFilters = dlg->nameFilters();
        // Without a combo of this name, the row fails with a note in the list of cut types.
        auto *types = dlg->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        if (types) {
            QStyleOptionComboBox opt;
            opt.initFrom(types);
            const QRect field = types->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                               QStyle::SC_ComboBoxEditField, types);
            for (int i = 0; i < types->count(); ++i)
                if (types->fontMetrics().horizontalAdvance(types->itemText(i)) > field.width())
                    cut << types->itemText(i);
        } else {
            cut << QStringLiteral("no file type list");
        }
        // Rejecting the dialog is what ends the modal loop; without it the command call below
        // would never return.
        dlg->reject();
    });
    watch.start(20);
    // The handler is called directly with its menu item as sender, as a click on that item would
    // call it.
    if (command == "Open")
        w.Open1Click(Inside(w).Open1());
    else if (command == "Insert File")
        w.InsertFile1Click(Inside(w).InsertFile1());
    else
        w.SaveAs1Click(Inside(w).SaveAs1());
    // The timer stops once the command has returned, so it cannot reject any later dialog.
    watch.stop();
    // Proves a visible file dialog was caught at least once; filters and cut types come from the
    // last tick that saw it.
    QVERIFY(seen);
    QCOMPARE(seenFilters, filters);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
}

QTEST_MAIN(TestUiLanguage)
#include "tst_uilanguage.moc"
