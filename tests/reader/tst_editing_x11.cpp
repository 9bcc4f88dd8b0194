// The find and replace dialogs and the Help menu as a user opens and closes them: the real
// program on a private X desktop with a window manager, driven by real keys.
#include "XSession.h"

#include <QtTest>

namespace {

// Starts the reader on a short text; the main window and the process.
struct TReader {
    TXSession x;
    QProcess *p = nullptr;
    TXWindow w;

    bool Start()
    {
        if (!x.Start() || !x.UseProgram(QStringLiteral("LoquaversePlus2003")))
            return false;
        QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        // The text given on the command line counts as changed: no save question at the end.
        ini.write("[Startup]\nHomeKind=0\n[Files]\nPromptSave=0\n");
        ini.close();
        p = x.Launch(QStringLiteral("LoquaversePlus2003"), {QStringLiteral("/TEXT=Find the fish in the text.")});
        w = x.WaitForWindow(p, QStringLiteral("Loquaverse"));
        if (w)
            x.FrameExtents(w); // placed by the window manager
        return bool(w);
    }
    bool Quit()
    {
        return x.CloseWindow(w, p) && p->exitStatus() == QProcess::NormalExit;
    }
};

} // namespace

class TestEditingX11 : public QObject {
    Q_OBJECT
private slots:
    void findAndReplaceOpenAndClose_data();
    void findAndReplaceOpenAndClose();
    void helpMenuListsItsItems();
    void enterTwiceInTheFindDialogFindsTwoHits();
};

void TestEditingX11::findAndReplaceOpenAndClose_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ctrl+F opens Find") << "ctrl+f"
                                       << "^Find$";
    QTest::newRow("Ctrl+H opens Replace") << "ctrl+h"
                                          << "^Replace$";
}

void TestEditingX11::findAndReplaceOpenAndClose()
{
    QFETCH(QString, keys);
    QFETCH(QString, title);
    TReader r;
    QVERIFY2(r.Start(), qPrintable(r.x.Error()));
    TXSession &x = r.x;

    // Opened by its key, closed by Escape in the dialog.
    x.Key(r.w, keys);
    TXWindow d = x.WaitForWindow(r.p, title);
    QVERIFY2(d, "the dialog did not open");
    QVERIFY(x.WindowTypes(d).contains(QStringLiteral("DIALOG")) || x.WindowTypes(d).contains(QStringLiteral("NORMAL")));
    x.Key(d, QStringLiteral("Escape"));
    QVERIFY2(x.WaitUntilGone(d), "Escape did not close the dialog");

    // Opened again, then Escape typed in the editor closes it too.
    x.Key(r.w, keys);
    d = x.WaitForWindow(r.p, title);
    QVERIFY(d);
    x.Activate(r.w);
    x.Key(r.w, QStringLiteral("Escape"));
    QVERIFY2(x.WaitUntilGone(d), "Escape in the editor did not close the dialog");

    QVERIFY2(r.Quit(), "the reader did not close");
}

// The Help menu opens by Alt+H with its items: the Samples submenu opens from it, and its last
// item (&About) shows the about box, which Escape closes.
void TestEditingX11::helpMenuListsItsItems()
{
    TReader r;
    QVERIFY2(r.Start(), qPrintable(r.x.Error()));
    TXSession &x = r.x;

    x.Key(r.w, QStringLiteral("alt+h"));
    const TXWindow menu = x.WaitForPopup(r.p);
    QVERIFY2(menu, "Alt+H opened no Help menu");
    QTest::qWait(300); // a menu takes the keyboard only once it is shown
    // Opened by its key, the menu stands on its first item, Contents; Down goes to Samples (over
    // the separator) and Right opens them beside the Help menu, which stays open.
    x.Key({}, QStringLiteral("Down"));
    x.Key({}, QStringLiteral("Right"));
    const TXWindow samples = x.WaitForPopup(r.p, 5000, menu);
    QVERIFY2(samples, "the Samples submenu did not open");
    QVERIFY2(x.IsViewable(menu), "Right left the Help menu instead of opening Samples");
    const QRect helpRect = x.Geometry(menu), samplesRect = x.Geometry(samples);
    QVERIFY2(samplesRect.left() >= helpRect.center().x(),
             qPrintable(QStringLiteral("samples at x %1, Help menu at %2..%3").arg(samplesRect.left()).arg(helpRect.left()).arg(helpRect.right())));
    // Eight samples, one line each: the submenu is taller than the Help menu's four items.
    QVERIFY2(samplesRect.height() > helpRect.height(),
             qPrintable(QStringLiteral("samples %1 high, Help %2").arg(samplesRect.height()).arg(helpRect.height())));
    x.Key({}, QStringLiteral("Escape"));
    QVERIFY(x.WaitUntilGone(samples));
    x.Key({}, QStringLiteral("Escape"));
    QVERIFY(x.WaitUntilGone(menu));

    x.Key(r.w, QStringLiteral("alt+h"));
    const TXWindow again = x.WaitForPopup(r.p);
    QVERIFY(again);
    x.Key({}, QStringLiteral("a"));
    const TXWindow about = x.WaitForWindow(r.p, QStringLiteral("^About -Loquaverse"));
    QVERIFY2(about, "the about box did not open");
    x.Key(about, QStringLiteral("Escape"));
    QVERIFY2(x.WaitUntilGone(about), "Escape did not close the about box");

    QVERIFY2(r.Quit(), "the reader did not close");
}

// Waits until the window shows something else than `before`.
static bool waitForChange(const TXSession &x, TXWindow w, const TXImage &before, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const TXImage now = x.Capture(w);
        if (!now.IsNull() && now != before)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Find Next leaves the keyboard with the find dialog: Enter typed twice there, as a user does,
// finds two hits one after the other and never types into the text. (The second hit is then
// overtyped in the editor and the document saved, so that the file shows both.)
void TestEditingX11::enterTwiceInTheFindDialogFindsTwoHits()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    const QString doc = x.HomeDir() + QStringLiteral("/fish.txt");
    QFile file(doc);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("fish one fish two fish three.");
    file.close();
    QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Startup]\nHomeKind=2\nHomeFile=" + doc.toUtf8() + "\n");
    ini.close();
    QProcess *p = x.Launch(QStringLiteral("LoquaversePlus2003"));
    const TXWindow w = x.WaitForWindow(p, QStringLiteral("Loquaverse"));
    QVERIFY2(w, "the main window did not appear");
    x.FrameExtents(w);

    // The caret stands at the start of the loaded text: Ctrl+F offers its first word.
    x.Key(w, QStringLiteral("ctrl+f"));
    const TXWindow d = x.WaitForWindow(p, QStringLiteral("^Find$"));
    QVERIFY2(d, "the Find dialog did not open");
    x.FrameExtents(d);
    TXImage shown = x.Capture(w);
    x.Key(d, QStringLiteral("Return"));
    QVERIFY2(waitForChange(x, w, shown), "the first Enter selected nothing");
    // The second Enter goes wherever the keyboard is now, as a user's would.
    shown = x.Capture(w);
    x.Key({}, QStringLiteral("Return"));
    QVERIFY2(waitForChange(x, w, shown), "the second Enter changed nothing");
    QVERIFY2(x.IsViewable(d), "the Find dialog closed");
    x.Key({}, QStringLiteral("Escape"));
    QVERIFY2(x.WaitUntilGone(d), "Escape did not close the Find dialog");

    // Z typed over the selection, then saved.
    x.Type(w, QStringLiteral("Z"));
    x.Key(w, QStringLiteral("ctrl+s"));
    QByteArray saved;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QFile f(doc);
        saved = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (saved != "fish one fish two fish three.")
            break;
        QThread::msleep(50);
    }
    QCOMPARE(saved, QByteArray("fish one Z two fish three."));
    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(TestEditingX11)
#include "tst_editing_x11.moc"
