// lq-say [-w] [-s WPM] [-p HZ] [-m MODE-NAME] TEXT...
// Speaks TEXT through the speech component, to the sound device or to where LOQUAVERSE_AUDIO
// says, and exits when the audio has stopped. -w prints each word as it is heard.
#include "speech/TTS.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool words = false;
    unsigned speed = 0;
    int pitch = 0;
    QString mode;
    // Options are read only while the first argument is two characters starting with '-'. A longer
    // word such as "-hello" ends option parsing and becomes text. An unknown option, or -s, -p or
    // -m with nothing after it, prints the usage line.
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')) && args.first().size() == 2) {
        const QString opt = args.takeFirst();
        if (opt == QLatin1String("-w"))
            words = true;
        else if (opt == QLatin1String("-s") && !args.isEmpty())
            speed = args.takeFirst().toUInt();
        else if (opt == QLatin1String("-p") && !args.isEmpty())
            pitch = args.takeFirst().toInt();
        else if (opt == QLatin1String("-m") && !args.isEmpty())
            mode = args.takeFirst();
        else {
            std::fprintf(stderr, "usage: lq-say [-w] [-s WPM] [-p HZ] [-m MODE-NAME] TEXT...\n");
            return 2;
        }
    }
    const QString text = args.isEmpty() ? QStringLiteral("Hello. This is Loquaverse speaking.") : args.join(QLatin1Char(' '));
    try {
        TTTS tts;
        tts.SetModeName(mode.isEmpty() ? QStringLiteral("Default") : mode);
        tts.SetActive(true);
        // Active stays false when activation failed, so the program exits here instead of waiting
        // for an audio stop that would never come.
        if (!tts.Active()) {
            std::fprintf(stderr, "lq-say: no sound device (set LOQUAVERSE_AUDIO=file:out.wav to write a file)\n");
            return 1;
        }
        tts.SetPitch(pitch);
        tts.SetSpeed(speed);
        // offset is a UTF-16 index into text, and the word runs up to the next space. For "Hello
        // world", offset 6 scans to end 11 and prints "world".
        QObject::connect(&tts, &TTTS::OnWordPositionEvent, [&](QObject *, quint64, int offset) {
            if (words) {
                const int at = offset;
                int end = at;
                while (end < text.size() && !text[end].isSpace())
                    ++end;
                std::printf("%s\n", qPrintable(text.mid(at, end - at)));
                std::fflush(stdout);
            }
        });
        // Queued, so quit is carried out from the event loop that exec starts rather than inside
        // the emitting call.
        QObject::connect(
            &tts, &TTTS::OnAudioStopEvent, &app, [&] { app.quit(); }, Qt::QueuedConnection);
        tts.Speak(text);
        return app.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lq-say: %s\n", e.what());
        return 1;
    }
}
