#pragma once
// An edition of the reader on a private X desktop (TXSession) with a settings file of the test's
// own: the program copied into the session's program folder, started, and its main window waited
// for until the window manager has framed it. Also what the docking tests share: a desk with a
// home document and the window's floating place, and the reader's docked bar.

#include "XSession.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

struct TXReader {
    QProcess *Process = nullptr;
    TXWindow Window; // none when a step failed: Error says which
    QString Error;
};

// The Plus edition by default; `title` is a regular expression for the main window's title.
inline TXReader StartReaderWithSettings(TXSession &x, const QByteArray &settings,
                                        const QString &program = QStringLiteral("LoquaversePlus2003"),
                                        const QString &title = QStringLiteral("^Loquaverse"))
{
    TXReader r;
    if (!x.UseProgram(program)) {
        r.Error = QStringLiteral("the program could not be copied");
        return r;
    }
    QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(settings) != settings.size()) {
        r.Error = QStringLiteral("the settings file could not be written");
        return r;
    }
    ini.close();
    r.Process = x.Launch(program);
    r.Window = x.WaitForWindow(r.Process, title);
    if (!r.Window)
        r.Error = QStringLiteral("the main window did not appear");
    else
        x.FrameExtents(r.Window);
    return r;
}

// A row for each edition of a test run on both: the program's name ("program") and its main
// window's title as a regular expression ("title").
inline void AddEditionRows()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::newRow("Plus edition") << QStringLiteral("LoquaversePlus2003") << QStringLiteral("^Loquaverse Plus 2003$");
    QTest::newRow("basic edition") << QStringLiteral("Loquaverse2003") << QStringLiteral("^Loquaverse 2003$");
}

// The process's docked bar, once it is one.
inline TXWindow DockWindow(const TXSession &x, QProcess *p)
{
    for (const TXWindow &w : x.Windows(p))
        if (x.WindowTypes(w).contains(QStringLiteral("DOCK")))
            return w;
    return {};
}

// The Plus edition on a desk of the session's default size (1280 x 1024) whose work area is the
// whole screen, started with a home document holding one line (Doc), its floating window at
// 200,250 and 600 x 520, and the given lines of the [Display] and [FullScreen] sections.
struct TReaderDesk {
    TXSession X;
    QString Doc;
    QProcess *Reader = nullptr;
    TXWindow Window; // the floating main window, once framed (when Start waited for it)
    QString Error;

    // False with Error set when a step failed. With `waitForWindow` false the main window is not
    // waited for (a reader docked at start has none).
    bool Start(const QByteArray &display, const QByteArray &fullScreen = {}, bool waitForWindow = true)
    {
        const auto fail = [this](const QString &why) {
            Error = why;
            return false;
        };
        if (!X.Start())
            return fail(X.Error());
        if (!X.UseProgram(QStringLiteral("LoquaversePlus2003")))
            return fail(QStringLiteral("the program could not be copied"));
        if (!QTest::qWaitFor([this] { return X.WorkArea() == QRect(0, 0, 1280, 1024); }, 10000))
            return fail(QStringLiteral("the work area is not the whole screen"));
        Doc = X.HomeDir() + QStringLiteral("/letter.txt");
        QFile d(Doc);
        if (!d.open(QIODevice::WriteOnly) || d.write("A letter.\r\n") < 0)
            return fail(QStringLiteral("the document could not be written"));
        d.close();
        QFile ini(X.ProgramDir() + QStringLiteral("/lqPlus.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("the settings file could not be written"));
        ini.write("[Startup]\nState=0\nHomeKind=2\nHomeFile=" + Doc.toUtf8() + "\n[Display]\n" + display
                  + "\n[FullScreen]\nLeft=200\nTop=250\nWidth=600\nHeight=520\n" + fullScreen);
        ini.close();
        Reader = X.Launch(QStringLiteral("LoquaversePlus2003"));
        if (!waitForWindow)
            return true;
        Window = X.WaitForWindow(Reader, QStringLiteral("Loquaverse"));
        if (!Window)
            return fail(QStringLiteral("the main window did not appear"));
        X.FrameExtents(Window);
        return true;
    }
};
