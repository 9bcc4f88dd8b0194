// The reader's tray icon with the fake notification area: its menu enabled and captioned from the
// transport buttons each time it opens, its entries running their commands, its click bringing the
// reader back (from the tray, or a hidden docked bar), the tray mode the options dialog sets, a
// hand-over restoring a reader from the tray, and the start-up steps that show the icon and the
// balloon or start in the tray, with a notification area and without one.

#include "ReaderWindowFixture.h"

#include "FakeTTSEngine.h"
#include "desktopbar/AppBar.h"
#include "desktopbar/AppBarBackend.h"
#include "editor/PlusMemoU.h"
#include "reader/siLang.h"
#include "tray/CoolTrayIcon.h"
#include "ui/Application.h"
#include "reader/ReaderServices.h"
#include "ui/Menus.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTest>

namespace {

const QString kText = QStringLiteral("The first sentence is here. The second one follows.\n"
                                     "A new paragraph starts now. It ends here.");

TFakeTrayBackend *fake(TfrmMain *w)
{
    return TFakeTrayBackend::Of(Inside(w).CoolTrayIcon1());
}

// Opens the tray menu as the desktop does (its about-to-show), and gives its entries by name.
QHash<QString, QAction *> openTrayMenu(TfrmMain *w)
{
    QMenu *m = fake(w)->Menu;
    emit m->aboutToShow();
    QHash<QString, QAction *> out;
    for (QAction *a : m->actions())
        if (!a->isSeparator())
            out.insert(a->objectName(), a);
    return out;
}

QString caption(const QAction *a)
{
    return a->text().section(QLatin1Char('\t'), 0, 0);
}

void writeSettings(const QByteArray &text)
{
    QFile f(TReaderWindowFixture::HomeDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

class TestTray : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        TFakeTrayBackend::DefaultTray = true;
        FServices.reset();
        Application().SetMainForm(nullptr);
        writeSettings("[Startup]\nHomeKind=0\n");
    }

    // Entries in the order Play, Pause, Stop, Paste and Play, Play from beginning, Play
    // selection: 1 enabled, 0 disabled; the skip entries and the clipboard modes always are.
    void menuFollowsTheButtons_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("pause"); // empty: the Controls menu's Pause caption
        const QString pause;
        QTest::newRow("at rest") << "idle" << 1 << "100110" << pause;
        QTest::newRow("at rest with a selection") << "selected" << 1 << "100111" << pause;
        QTest::newRow("reading") << "play" << 1 << "011000" << pause;
        QTest::newRow("reading from the top") << "top" << 1 << "011000" << pause;
        QTest::newRow("reading the selection") << "selection" << 1 << "011000" << pause;
        QTest::newRow("paused") << "paused" << 1 << "011000"
                                << "Resume  [Ctrl-Space]";
        QTest::newRow("paused, in French") << "paused" << 2 << "011000"
                                           << "Reprendre  [Ctrl-Space]";
        QTest::newRow("resumed") << "resumed" << 1 << "011000" << pause;
        QTest::newRow("after the reading") << "after" << 1 << "100110" << pause;
    }
    void menuFollowsTheButtons()
    {
        QFETCH(QString, state);
        QFETCH(int, language);
        QFETCH(QString, expected);
        QFETCH(QString, pause);
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        f.SetText(kText);
        if (state == "selected" || state == "selection")
            f.Select(4, 10);
        if (state == "play" || state == "paused" || state == "resumed" || state == "after")
            f.Click(Inside(m).sbtnVCRPlay());
        else if (state == "top")
            f.Click(Inside(m).sbtnVCRPlayBegin());
        else if (state == "selection")
            f.Click(Inside(m).sbtnVCRPlaySelection());
        if (state == "paused" || state == "resumed")
            f.Click(Inside(m).sbtnVCRPause());
        if (state == "resumed")
            f.Click(Inside(m).sbtnVCRPause());
        if (state == "after")
            f.Click(Inside(m).sbtnVCRStop());
        Inside(m).siLangDispatcher1()->SetActiveLanguage(language);
        const QString controlsPause = Inside(m).mainPause()->Caption();

        const QList<TMenuItem *> entries{Inside(m).mnuTKPlay(), Inside(m).mnuTKPause(), Inside(m).mnuTKStop(), Inside(m).mnuTKPastePlay(),
                                         Inside(m).mnuTKPlayBegin(), Inside(m).mnuTKPlaySelection()};
        for (TMenuItem *e : entries)
            e->SetEnabled(expected.contains('0')); // stale states: the opening sets each entry
        const QHash<QString, QAction *> shown = openTrayMenu(m);
        QString got;
        for (TMenuItem *e : entries)
            got += shown.value(e->Name())->isEnabled() ? '1' : '0';
        QCOMPARE(got, expected);
        QCOMPARE(caption(shown.value("mnuTKPause")), pause.isEmpty() ? controlsPause : pause);
        QCOMPARE(caption(shown.value("mnuTKPlay")), Inside(m).mainPlay()->Caption());
        for (const char *always : {"mnuTaskbarClipboard", "mnuTKFF", "mnuTKFB"})
            QVERIFY2(shown.value(always)->isEnabled(), always);
        // The Controls menu keeps its own Pause caption.
        Inside(m).Controls1()->Click();
        QCOMPARE(Inside(m).mainPause()->Caption(), controlsPause);
        Inside(m).siLangDispatcher1()->SetActiveLanguage(1);
    }

    void menuEntriesRunTheirCommands()
    {
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        f.SetText(kText);
        f.Select(30, 0);
        openTrayMenu(m).value("mnuTKPlayBegin")->trigger();
        QVERIFY(Inside(m).FSpeaking());
        QCOMPARE(f.Spoken().value(0), QStringLiteral("The first sentence is here."));
        openTrayMenu(m).value("mnuTKPause")->trigger();
        QVERIFY(Inside(m).sbtnVCRPause()->Down());
        QVERIFY(f.Engine->IsPaused());
        QAction *resume = openTrayMenu(m).value("mnuTKPause");
        QCOMPARE(caption(resume), QStringLiteral("Resume  [Ctrl-Space]"));
        resume->trigger();
        QVERIFY(!Inside(m).sbtnVCRPause()->Down());
        QVERIFY(!f.Engine->IsPaused());
        openTrayMenu(m).value("mnuTKStop")->trigger();
        QVERIFY(!Inside(m).FSpeaking());
        f.Select(0, 0);
        openTrayMenu(m).value("mnuTKPlay")->trigger();
        QVERIFY(Inside(m).sbtnVCRPlay()->Down());
        QVERIFY(Inside(m).FSpeaking());
        m->btnResetClick(Inside(m).sbtnVCRStop());

        // A clipboard mode chosen in the tray is the reader's mode, checked in both menus and
        // shown in the combo; one chosen in the combo is checked in the tray.
        QMenu *modes = QMenu::menuInAction(openTrayMenu(m).value("mnuTaskbarClipboard"));
        QVERIFY(modes);
        emit modes->aboutToShow();
        QCOMPARE(modes->actions().size(), 5);
        QCOMPARE(modes->actions().at(3)->text(), Inside(m).mnuPastePlayOptions()->Items()->Items(3)->Caption());
        modes->actions().at(3)->trigger();
        QCOMPARE(m->ClipboardMode(), 3);
        QCOMPARE(Inside(m).cbClipboard()->currentIndex(), 3);
        Inside(m).cbClipboard()->setCurrentIndex(1);
        QCOMPARE(m->ClipboardMode(), 1);
        modes = QMenu::menuInAction(openTrayMenu(m).value("mnuTaskbarClipboard"));
        emit modes->aboutToShow();
        QVERIFY(modes->actions().at(1)->isChecked());
        QVERIFY(!modes->actions().at(3)->isChecked());
    }

    // The tray mode as the options dialog sets it: the icon shows with it; minimizing hides the
    // window into the tray, or, without a notification area, leaves it minimized in the task
    // list; the icon's click brings it back. The mode is written at exit.
    void trayModeAndClick_data()
    {
        QTest::addColumn<bool>("mode");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("hidden"); // minimizing hides the window
        QTest::newRow("tray mode") << true << true << true;
        QTest::newRow("tray mode without a notification area") << true << false << false;
        QTest::newRow("tray mode off") << false << true << false;
    }
    void trayModeAndClick()
    {
        QFETCH(bool, mode);
        QFETCH(bool, tray);
        QFETCH(bool, hidden);
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        Application().SetMainForm(m);
        fake(m)->Tray = tray;
        m->SetMinimizeToTray(!mode);
        m->SetMinimizeToTray(mode);
        QCOMPARE(m->MinimizeToTray(), mode);
        QCOMPARE(Inside(m).CoolTrayIcon1()->IconVisible(), mode);
        QCOMPARE(fake(m)->Visible, mode);
        QCOMPARE(m->CurrentSettings().TrayIcon, mode);

        Application().Minimize();
        f.Pump();
        QVERIFY(f.PumpUntil([&] { return m->isMinimized(); }));
        QCOMPARE(!m->isVisible(), hidden);
        if (!mode)
            return;
        fake(m)->Click();
        QVERIFY(m->isVisible());
        QVERIFY(!m->isMinimized());
    }

    // A docked bar that slid out of view comes back on the icon's click.
    void clickShowsAHiddenDockedBar()
    {
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        auto *bar = new TAppBar(m);
        Inside(m).FAppBar() = bar;
        Inside(m).FDocked() = true;
        bar->SetAutoHide(true);
        bar->SetPlacement(bpTop);
        bar->HideAutoHideBar();
        QVERIFY(f.PumpUntil([&] { return bar->Hidden() && !bar->Sliding(); }));
        // Brought to the front by the click, the bar is the active window and stays out.
        TFakeAppBarBackend::Of(bar)->IsActive = true;
        fake(m)->Click();
        QVERIFY(!bar->Hidden());
        QVERIFY(f.PumpUntil([&] { return !bar->Sliding(); }));
        QCOMPARE(m->pos(), bar->DockedRect().topLeft());
        QVERIFY(m->isVisible());
        bar->SetPlacement(bpFloat);
        Inside(m).FDocked() = false;
        Inside(m).FAppBar() = nullptr;
        delete bar;
    }

    // A second start brings a reader in the tray back, as it does a minimized one.
    void handOverRestoresFromTheTray()
    {
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        Application().SetMainForm(m);
        m->SetMinimizeToTray(true);
        Application().Minimize();
        QVERIFY(f.PumpUntil([&] { return !m->isVisible(); }));
        m->OneInstanceHandOver({}, QString());
        QVERIFY(m->isVisible());
        QVERIFY(!m->isMinimized());
    }

    // Start-up: [Display] TrayIcon and [Startup] State, with and without command-line
    // parameters and a notification area.
    void startUp_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("balloon");
        QTest::addColumn<QString>("window"); // "shown", "minimized" (in the task list), "tray"
        QTest::addColumn<QString>("balloonText");
        const QString en = QStringLiteral("Click on icon to show Loquaverse.\nRight-click on icon to control Loquaverse.");
        const QByteArray on = "[Display]\nTrayIcon=1\n";
        const QByteArray off = "[Display]\nTrayIcon=0\n";
        const QByteArray state0 = "[Startup]\nHomeKind=0\nState=0\n";
        const QByteArray state1 = "[Startup]\nHomeKind=0\nState=1\n";
        QTest::newRow("tray mode: icon and balloon") << on + state0 << QStringList() << true << true << true << "shown" << en;
        QTest::newRow("tray mode off: neither") << off + state0 << QStringList() << true << false << false << "shown" << en;
        QTest::newRow("a command line: no balloon")
            << on + state0 << QStringList{"/TEXT=Hello."} << true << true << false << "shown" << en;
        QTest::newRow("started in the tray") << on + state1 << QStringList() << true << true << true << "tray" << en;
        QTest::newRow("started in the tray, no notification area: minimized")
            << on + state1 << QStringList() << false << true << true << "minimized" << en;
        QTest::newRow("started minimized without the tray mode") << off + state1 << QStringList() << true << false
                                                                 << false << "minimized" << en;
        QTest::newRow("/STATE=1 in the tray mode: minimized into the tray")
            << on + state0 << QStringList{"/STATE=1"} << true << true << false << "tray" << en;
        QTest::newRow("in French: the balloon too")
            << "[Current]\nLanguageUI=1\n" + on + state0 << QStringList() << true << true << true << "shown"
            << QStringLiteral("Cliquez sur l'ic\u00f4ne pour afficher Loquaverse.\n"
                              "Cliquez avec le bouton droit sur l'ic\u00f4ne pour piloter Loquaverse.");
        QTest::newRow("/STATE=1, no notification area: minimized")
            << on + state0 << QStringList{"/STATE=1"} << false << true << false << "minimized" << en;
    }
    void startUp()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, params);
        QFETCH(bool, tray);
        QFETCH(bool, icon);
        QFETCH(bool, balloon);
        QFETCH(QString, window);
        QFETCH(QString, balloonText);
        TReaderWindowFixture::HomeDir();
        FakeTTSEngine::Install();
        FakeTTSEngine::Defaults().Manual = true;
        writeSettings(settings);
        FServices.emplace();
        ReaderServices().CommandLine = [params] { return params; };
        TFakeTrayBackend::DefaultTray = tray;
        TfrmMain w;
        Application().SetMainForm(&w);
        // As the main block does.
        if (w.ShowMainForm())
            w.show();
        // The posted minimize, then the tray's hiding of a minimized window.
        TReaderWindowFixture::Pump();
        TReaderWindowFixture::Pump();

        QCOMPARE(Inside(w).CoolTrayIcon1()->IconVisible(), icon);
        QCOMPARE(fake(&w)->Visible, icon);
        // The hint follows the interface language.
        QCOMPARE(Inside(w).CoolTrayIcon1()->Hint(),
                 settings.contains("LanguageUI=1") ? QStringLiteral("Loquaverse Plus 2003 - Clic droit pour les options")
                                                   : QStringLiteral("Loquaverse Plus 2003 - Right click for options"));
        const QStringList balloons = fake(&w)->Calls.filter(QStringLiteral("ShowMessage"));
        if (balloon)
            QCOMPARE(balloons, QStringList{"ShowMessage Loquaverse Plus 2003|" + balloonText + "|1|12000"});
        else
            QVERIFY(balloons.isEmpty());
        if (window == "shown") {
            QVERIFY(w.isVisible());
            QVERIFY(!w.isMinimized());
        } else if (window == "minimized") {
            QVERIFY(w.isVisible());
            QVERIFY(w.isMinimized());
        } else {
            QVERIFY(!w.isVisible());
            // Its click brings it back.
            fake(&w)->Click();
            QVERIFY(w.isVisible());
            QVERIFY(!w.isMinimized());
        }
        if (Inside(w).FSpeaking())
            w.btnResetClick(Inside(w).sbtnVCRStop());
    }

private:
    std::optional<TReaderServicesScope> FServices;
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
