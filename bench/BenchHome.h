#pragma once
// The private program folder a benchmark of the reader's window runs in: an offscreen window
// unless a platform is set, the sound output the benchmark asks for unless LOQUAVERSE_AUDIO is
// set, and a temporary home with empty Language/ and MyReadings/ folders.
//
//     TBenchHome home("null:4");        // before the application object
//     QApplication app(argc, argv);
//     home.UseEngineVoice();            // one English voice of the engine, then the language layer
//     auto *form = new TfrmMain;
//     ShowWindow(form);                 // 600 x 525, reading with a voice

#include "language/LQNPLang.h"
#include "reader/MainFormU.h"
#include "speech/TTS.h"
#include "tests/reader/MainFormTestAccess.h"

#include <QByteArray>
#include <functional>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace bench {

// Turns the event loop as the program's own does until `cond` holds or `ms` have passed. QTest's
// waits sleep 10 ms between turns, which would hold every notice and paint a benchmark times.
inline bool WaitFor(const std::function<bool()> &cond, int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake; // a turn at least every 5 ms, for a condition no event announces
    wake.start(5);
    while (!cond()) {
        if (elapsed.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

inline void Wait(int ms)
{
    WaitFor([] { return false; }, ms);
}

class TBenchHome {
public:
    // `audio` is the output used when the environment names none; none (nullptr) clears
    // LOQUAVERSE_AUDIO, so that the reader uses the desktop's sound.
    explicit TBenchHome(const char *audio)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!audio)
            qunsetenv("LOQUAVERSE_AUDIO");
        else if (qEnvironmentVariableIsEmpty("LOQUAVERSE_AUDIO"))
            qputenv("LOQUAVERSE_AUDIO", audio);
        QDir(FDir.path()).mkpath(QStringLiteral("Language"));
        QDir(FDir.path()).mkpath(QStringLiteral("MyReadings"));
        qputenv("LOQUAVERSE_HOME", FDir.path().toUtf8());
    }

    QString Path() const { return FDir.path(); }

    // After the application object: the language file holds `ini`, and the language layer reads it.
    void UseLanguage(const QByteArray &ini) const
    {
        QFile f(FDir.path() + QStringLiteral("/Language/lqplusLanguage.ini"));
        if (f.open(QIODevice::WriteOnly))
            f.write(ini);
        f.close();
        LQNPLangInitialize(FDir.path());
    }

    // The same with one English voice of the speech engine's own mode (an empty language file
    // when the engine offers none).
    void UseEngineVoice() const
    {
        QByteArray ini;
        {
            TTTS probe;
            if (probe.Mode())
                ini = QStringLiteral("[English]\nExclude=<>\nNoVoices=1\nDefSpeed1=175\nMinSpeed1=100\n"
                                     "MaxSpeed1=375\nScreenName1=Bench\nModeId1=%1\n")
                          .arg(probe.Mode()->ModeID.toString(QUuid::WithBraces).toUpper())
                          .toUtf8();
        }
        UseLanguage(ini);
    }

private:
    QTemporaryDir FDir;
};

// Shows the reader's window at the benchmarks' size, reading with the first voice of the first
// language when its settings gave it none.
inline void ShowWindow(TfrmMain *form)
{
    if (!Inside(form).FVoice() && GetLanguages()->Count() > 0) {
        Inside(form).FLanguage() = GetLanguages()->Objects[0];
        Inside(form).FVoice() = Inside(form).FLanguage()->GetVoice(0);
    }
    form->resize(600, 525);
    form->show();
    Wait(100);
}

} // namespace bench
