#pragma once
// The environment a test starts the real reader in without a display: offscreen windows, the
// sound output the test names, a runtime folder of the test's own (made private, as the
// program's instance socket wants it), so that no other reader on the machine takes its second
// starts, and, when given, a program folder of its own (LOQUAVERSE_HOME).

#include <QFile>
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
