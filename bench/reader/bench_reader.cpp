// Times the main window's reading with real espeak-ng on the null sink:
//  1. from the Play click to the audio start (the first sample handed to the sink and played);
//  2. from each word's notice (its audio onset as heard) to the first repaint of the editor that
//     shows its mark, reported apart for words whose mark needed a scroll;
//  3. the whole of war-and-peace.txt as the editor's text, read from its first and from its last
//     paragraph: the Play click itself and Play to audio start.
// Usage: bench_reader [corpus file]   (default: ../shared/corpus/war-and-peace.txt)
// LOQUAVERSE_AUDIO defaults to null:2 (the null sink at twice real time).

#include "MainFormU.h"
#include "MainFormU_Scroll.h"

#include "LQNPLang.h"
#include "PlusMemoU.h"
#include "TTS.h"
#include "ui/Timer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QElapsedTimer gClock;
double Now() { return gClock.nsecsElapsed() / 1e6; }

struct TStats {
    std::vector<double> v;
    void Add(double x) { v.push_back(x); }
    QString Text() const
    {
        if (v.empty())
            return QStringLiteral("n=0");
        auto s = v;
        std::sort(s.begin(), s.end());
        auto at = [&](double q) { return s[std::min(s.size() - 1, size_t(q * (s.size() - 1) + 0.5))]; };
        return QStringLiteral("n=%1 min=%2 median=%3 p95=%4 max=%5 ms")
            .arg(s.size()).arg(s.front(), 0, 'f', 1).arg(at(0.5), 0, 'f', 1).arg(at(0.95), 0, 'f', 1)
            .arg(s.back(), 0, 'f', 1);
    }
};

// Notes the first paint of the editor's viewport after a mark.
class TPaintProbe : public QObject {
public:
    double Pending = -1; // time of the mark waiting for its paint
    bool Scrolled = false;
    TStats Plain, Scroll;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && Pending >= 0) {
            (Scrolled ? Scroll : Plain).Add(Now() - Pending);
            Pending = -1;
        }
        return false;
    }
};

bool WaitFor(const std::function<bool()> &cond, int ms)
{
    return QTest::qWaitFor(cond, ms);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("LOQUAVERSE_AUDIO"))
        qputenv("LOQUAVERSE_AUDIO", "null:2");
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Language"));
    QDir(home.path()).mkpath(QStringLiteral("MyReadings"));
    qputenv("LOQUAVERSE_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    gClock.start();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(LQ_SOURCE_DIR "/../shared/corpus/war-and-peace.txt");
    {
        TTTS probe;
        QFile ini(home.path() + QStringLiteral("/Language/lqplusLanguage.ini"));
        if (ini.open(QIODevice::WriteOnly) && probe.Mode())
            ini.write(QStringLiteral("[English]\nExclude=<>\nNoVoices=1\nDefSpeed1=175\nMinSpeed1=100\n"
                                     "MaxSpeed1=375\nModeId1=%1\n")
                          .arg(probe.Mode()->ModeID.toString(QUuid::WithBraces).toUpper()).toUtf8());
    }
    LQNPLangInitialize(home.path());

    auto *form = new TfrmMain;
    if (!form->FVoice && GetLanguages()->Count() > 0) {
        form->FLanguage = GetLanguages()->Objects[0];
        form->FVoice = form->FLanguage->GetVoice(0);
    }
    form->resize(600, 525);
    form->show();
    QTest::qWait(100);

    double audioStart = -1;
    QObject::connect(form->TTS1, &TTTS::OnAudioStartEvent, form, [&] { audioStart = Now(); });
    TPaintProbe probe;
    form->PlusMemo1->viewport()->installEventFilter(&probe);
    QObject::connect(form->TTS1, &TTTS::OnWordPositionEvent, form, [&] {
        // Runs after the window's own handler: the mark is set and the scroll chosen.
        probe.Pending = Now();
        probe.Scrolled = form->Scroller()->Running();
    });

    // 1 and 2: a text of many short paragraphs, longer than the view, read from the top.
    QStringList paras;
    for (int i = 0; i < 40; ++i)
        paras << QStringLiteral("This is paragraph number %1. It holds a few words to read aloud, and then a "
                                "second sentence that wraps over the end of its line in the window.").arg(i + 1);
    form->PlusMemo1->SetText(paras.join('\n'));
    TStats playToStart;
    for (int round = 0; round < 5; ++round) {
        form->PlusMemo1->SetSelStart(0);
        audioStart = -1;
        const double t0 = Now();
        form->sbtnVCRPlayBegin->Click();
        WaitFor([&] { return audioStart >= 0; }, 5000);
        playToStart.Add(audioStart - t0);
        if (round < 4) {
            form->sbtnVCRStop->Click();
            QTest::qWait(50);
        }
    }
    std::printf("Play -> audio start (first sample played): %s\n", qPrintable(playToStart.Text()));
    // Let the reading of the last round run through several paragraphs (with scrolls).
    WaitFor([&] { return probe.Plain.v.size() + probe.Scroll.v.size() >= 300 || !form->FSpeaking; }, 120000);
    if (form->FSpeaking)
        form->sbtnVCRStop->Click();
    std::printf("word notice -> mark painted, no scroll:    %s\n", qPrintable(probe.Plain.Text()));
    std::printf("word notice -> mark painted, with scroll:  %s\n", qPrintable(probe.Scroll.Text()));

    // 3: the whole novel as the editor's text.
    QFile f(corpus);
    if (!f.open(QIODevice::ReadOnly)) {
        std::printf("corpus not found: %s\n", qPrintable(corpus));
        delete form;
        return 0;
    }
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QChar(0xFEFF));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    double t = Now();
    form->PlusMemo1->SetText(text);
    std::printf("war-and-peace.txt (%lld chars) set as the text: %.0f ms\n", qlonglong(text.size()), Now() - t);
    QTest::qWait(200);

    const int lastPar = form->PlusMemo1->GetTextLen() - 200; // inside the last paragraph
    for (const auto &[name, pos] : {std::pair<const char *, int>{"first paragraph", 1000},
                                    std::pair<const char *, int>{"last paragraph", lastPar},
                                    std::pair<const char *, int>{"first paragraph", 1000},
                                    std::pair<const char *, int>{"last paragraph", lastPar}}) {
        form->PlusMemo1->SetSelStart(pos);
        form->PlusMemo1SelMove(form->PlusMemo1);
        audioStart = -1;
        const double t0 = Now();
        form->sbtnVCRPlay->Click();
        const double click = Now() - t0;
        WaitFor([&] { return audioStart >= 0; }, 10000);
        std::printf("war-and-peace, %-15s: Play click %.1f ms, Play -> audio start %.1f ms\n", name, click,
                    audioStart - t0);
        t = Now();
        form->sbtnVCRStop->Click();
        std::printf("war-and-peace, %-15s: Stop %.1f ms\n", name, Now() - t);
    }
    form->PlusMemo1->SetModified(false);
    delete form;
    return 0;
}
