// The find and replace dialogs as a user opens and closes them: the real program on a private X
// desktop with a window manager, driven by real keys.
// lq-test: TIMEOUT 240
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
        ini.write("[Startup]\nHomeKind=0\n");
        ini.close();
        p = x.Launch(QStringLiteral("LoquaversePlus2003"), {QStringLiteral("/TEXT=Find the fish in the text.")});
        w = x.WaitForWindow(p, QStringLiteral("Loquaverse"));
        if (w)
            x.FrameExtents(w); // placed by the window manager
        return bool(w);
    }
    bool Quit()
    {
        x.Key(w, QStringLiteral("alt+F4"));
        return x.WaitForExit(p) && p->exitStatus() == QProcess::NormalExit;
    }
};

} // namespace

class TestEditingX11 : public QObject {
    Q_OBJECT
private slots:
    void findAndReplaceOpenAndClose_data();
    void findAndReplaceOpenAndClose();
};

void TestEditingX11::findAndReplaceOpenAndClose_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ctrl+F opens Find") << "ctrl+f" << "^Find$";
    QTest::newRow("Ctrl+H opens Replace") << "ctrl+h" << "^Replace$";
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

QTEST_GUILESS_MAIN(TestEditingX11)
#include "tst_editing_x11.moc"
