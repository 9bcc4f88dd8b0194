#pragma once
// The Plus edition on a private X desktop (TXSession) with a settings file of the test's own:
// the program copied into the session's program folder, started, and its main window waited
// for until the window manager has framed it.

#include "XSession.h"

#include <QByteArray>
#include <QFile>
#include <QString>

struct TXReader {
    QProcess *Process = nullptr;
    TXWindow Window; // none when a step failed: Error says which
    QString Error;
};

inline TXReader StartReaderWithSettings(TXSession &x, const QByteArray &settings)
{
    TXReader r;
    if (!x.UseProgram(QStringLiteral("LoquaversePlus2003"))) {
        r.Error = QStringLiteral("the program could not be copied");
        return r;
    }
    QFile ini(x.ProgramDir() + QStringLiteral("/lqPlus.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(settings) != settings.size()) {
        r.Error = QStringLiteral("the settings file could not be written");
        return r;
    }
    ini.close();
    r.Process = x.Launch(QStringLiteral("LoquaversePlus2003"));
    r.Window = x.WaitForWindow(r.Process, QStringLiteral("^Loquaverse"));
    if (!r.Window)
        r.Error = QStringLiteral("the main window did not appear");
    else
        x.FrameExtents(r.Window);
    return r;
}
