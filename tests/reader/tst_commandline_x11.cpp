// The command line of the real program on a private X desktop with a window manager: a document
// that is a FIFO does not hold it (told to close, it closes), and a damaged clipboard mode in the
// settings does not stop a command-line reading, nor the saving of the window's place, which the
// next start takes again.
#include "text/LqIniFile.h"
#include "XSession.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestCommandLineX11 : public QObject {
    Q_OBJECT
private slots:
    void fifoDocumentThenClose();
    void damagedClipboardModeStillReadsAndSaves();
};

void TestCommandLineX11::fifoDocumentThenClose()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    const QString fifo = x.HomeDir() + QStringLiteral("/notes.txt");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    QProcess *p = x.Launch(QStringLiteral("LoquaversePlus2003"), {fifo, QStringLiteral("/ACTION=CLOSE")});
    QVERIFY2(x.WaitForExit(p, 60000), "the reader did not close");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    // It closed the usual way: the settings were written.
    QVERIFY(QFileInfo(x.ProgramDir() + QStringLiteral("/lqPlus.ini")).isFile());
}

void TestCommandLineX11::damagedClipboardModeStillReadsAndSaves()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    QVERIFY(x.UseProgram(QStringLiteral("LoquaversePlus2003")));
    const QString settings = x.ProgramDir() + QStringLiteral("/lqPlus.ini");
    writeFile(settings, "[Current]\nClipboardType=7\n[Startup]\nState=0\nHomeKind=0\n"
                        "[FullScreen]\nLeft=120\nTop=90\nWidth=760\nHeight=620\n");

    // The text is read and the reader closes itself.
    QProcess *first = x.Launch(QStringLiteral("LoquaversePlus2003"),
                               {QStringLiteral("/TEXT=Hello there. A second sentence."), QStringLiteral("/ACTION=CLOSE")});
    QVERIFY2(x.WaitForExit(first, 60000), "the reader did not read the text to its end and close");
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);

    // The run's settings were saved: the damaged mode as the default one, the window's place.
    TLqIniFile ini(settings);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Current"), QStringLiteral("ClipboardType"), -1), 0);
    const QRect saved(ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Left"), -1),
                      ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Top"), -1),
                      ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Width"), -1),
                      ini.ReadInteger(QStringLiteral("FullScreen"), QStringLiteral("Height"), -1));
    QCOMPARE(saved, QRect(120, 90, 760, 620));

    // The next start puts the window where the last one was.
    QProcess *second = x.Launch(QStringLiteral("LoquaversePlus2003"));
    const TXWindow w = x.WaitForWindow(second, QStringLiteral("Loquaverse"));
    QVERIFY2(w, "the main window did not appear");
    const QRect outer = x.OuterGeometry(w);
    QCOMPARE(outer.topLeft(), saved.topLeft());
    QCOMPARE(x.Geometry(w).size(), saved.size());
    QVERIFY2(x.CloseWindow(w, second), "the reader did not close");
    QCOMPARE(second->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestCommandLineX11)
#include "tst_commandline_x11.moc"
