#pragma once
// The environment a test starts the real reader in without a display: offscreen windows, the
// sound output the test names, a runtime folder of the test's own (made private, as the
// program's instance socket wants it), so that no other reader on the machine takes its second
// starts, and, when given, a program folder of its own (LOQUAVERSE_HOME).

#include "instance/OneInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <sys/stat.h>

inline QProcessEnvironment OffscreenProgramEnvironment(const QString &audio, const QString &runtime,
                                                       const QString &home = {})
{
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOQUAVERSE_AUDIO"), audio);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!home.isEmpty())
        env.insert(QStringLiteral("LOQUAVERSE_HOME"), home);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Waits until the reader started on the runtime folder answers a second start, that is until
// its main window exists and its message loop runs: its instance is claimed earlier, while the
// window is still being made, and a start-up slowed down by a loaded machine takes hand-overs
// (and closes by a signal) only then. This second start hands over nothing, which only brings
// the reader to the front. False when the reader ended or did not answer in time.
inline bool WaitUntilAnswering(QProcess &reader, const QString &program, const QString &runtime, int timeoutMs = 180000)
{
    const QByteArray own = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString name = TOneInstance::NameForProgram(program);
    const QDeadlineTimer deadline(timeoutMs);
    bool answered = false;
    while (!answered && !deadline.hasExpired() && reader.state() != QProcess::NotRunning) {
        answered = TOneInstance::HandOverEarly(name, {}) == TOneInstance::TStartResult::HandedOver;
        if (!answered)
            reader.waitForFinished(200);
    }
    if (own.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", own);
    return answered;
}
