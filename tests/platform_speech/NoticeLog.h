#pragma once
// Records the notices of a TTTS as tokens: "S" audio start, "W<offset>" word position (UTF-16 units),
// "E" audio stop.
#include "speech/TTS.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QThread>

class NoticeLog : public QObject {
public:
    explicit NoticeLog(TTTS *tts) : FTts(tts)
    {
        connect(tts, &TTTS::OnAudioStartEvent, this, [this](QObject *, quint64) { Tokens << QStringLiteral("S"); });
        connect(tts, &TTTS::OnWordPositionEvent, this,
                [this](QObject *, quint64, int off) { Tokens << QStringLiteral("W%1").arg(off); });
        connect(tts, &TTTS::OnAudioStopEvent, this, [this](QObject *, quint64) { Tokens << QStringLiteral("E"); });
    }
    QString Text() const { return Tokens.join(QLatin1Char(' ')); }
    int Count(const QString &token) const { return int(Tokens.count(token)); }
    QList<int> Words() const
    {
        QList<int> w;
        for (const QString &t : Tokens)
            if (t.startsWith(QLatin1Char('W')))
                w << t.mid(1).toInt();
        return w;
    }
    // Processes events for `ms` milliseconds.
    static void Idle(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(500);
        }
    }
    // Processes events until `pred` holds or `ms` pass; returns whether it holds.
    template <class P>
    static bool WaitFor(P pred, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!pred() && t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        return pred();
    }
    QStringList Tokens;

private:
    TTTS *FTts;
};

// Offsets (UTF-16 units) of the space-separated words of a text.
inline QList<int> WordOffsets(const QString &text)
{
    QList<int> r;
    for (int i = 0; i < text.size(); ++i)
        if (!text[i].isSpace() && (i == 0 || text[i - 1].isSpace()))
            r << i;
    return r;
}

inline QString Tokenise(const QList<int> &words)
{
    QStringList t;
    for (int w : words)
        t << QStringLiteral("W%1").arg(w);
    return t.join(QLatin1Char(' '));
}
