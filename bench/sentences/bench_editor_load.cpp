// Sets a long text (the novel as a document holds it) on a shown editor and measures how soon
// the window answers, how long the event loop is held at most while the rest of the text
// arrives and is highlighted, and what reading from the last paragraph costs right after the
// text was set. Once without, once with 1,000 dictionary words highlighted; Qt's own editor
// for comparison.
//
//   bench_editor_load [path-to-text]     (default: ../shared/corpus/war-and-peace.txt)

#include "BenchText.h"
#include "language/LQNPLang.h"
#include "editor/PlusMemoU.h"
#include "editor/PlusPronunciationKeywords.h"
#include "language/pmUSentences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

struct LoopFigures {
    double answerMs = 0; // from the start of the call until the event loop ran a timer
    double maxGapMs = 0; // longest time between two turns of the event loop
    double doneMs = -1;  // until done() held
};

// Runs the event loop from t until done() holds (or limitMs), watching how often it turns.
LoopFigures Watch(QElapsedTimer &t, const std::function<bool()> &done, double limitMs)
{
    LoopFigures f;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(0);
    double last = -1;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = t.nsecsElapsed() / 1e6;
        if (last < 0)
            f.answerMs = now;
        else
            f.maxGapMs = std::max(f.maxGapMs, now - last);
        last = now;
        if (f.doneMs < 0 && done())
            f.doneMs = now;
        if (f.doneMs >= 0 || now > limitMs)
            loop.quit();
    });
    tick.start();
    loop.exec();
    return f;
}

void Run(const char *title, const QString &text, TLQDictionary *dict)
{
    std::printf("%s\n", title);
    TPlusMemoU memo;
    memo.resize(800, 600);
    memo.show();
    if (dict)
        PlusFillPronunciationKeywords(memo.Keywords(), *dict, memo.Model()->Separators(), pmsBold);
    QApplication::processEvents();

    QElapsedTimer t;
    t.start();
    memo.SetText(text);
    const double setMs = t.nsecsElapsed() / 1e6;
    TPlusDocument *doc = memo.Model();
    const LoopFigures load = Watch(
        t, [doc] { return !doc->Loading(); }, 60000);
    const LoopFigures fmt = Watch(
        t, [doc] { return doc->FirstUnformattedPar() >= doc->ParCount(); }, 120000);
    std::printf("  SetText returned after %.0f ms; the event loop answered after %.0f ms\n", setMs, load.answerMs);
    std::printf("  text in the document after %.0f ms, highlighted after %.0f ms; event loop held at most %.0f ms\n",
                load.doneMs, fmt.doneMs, std::max(load.maxGapMs, fmt.maxGapMs));

    // Reading from the last paragraph at once after the text was set (it needs that paragraph's
    // highlighting, so the rest of the text is loaded at once).
    memo.SetText(QString());
    memo.SetText(text);
    TpmuSentences cur(&memo);
    cur.Dictionary = dict;
    t.restart();
    int lastPar = doc->ParCount() - 1;
    while (lastPar > 0 && doc->ParLength(lastPar) == 0)
        --lastPar;
    cur.SetPosition(doc->ParStart(lastPar) + doc->ParLength(lastPar) - 1);
    const QString last = cur.GetSentenceText();
    const double lastMs = t.nsecsElapsed() / 1e6;
    t.restart();
    const int line = memo.GetDisplayLine(cur.GetSentenceStart());
    const int lines = memo.GetDisplayLineCount();
    const double linesMs = t.nsecsElapsed() / 1e6;
    std::printf("  last sentence right after SetText: %.0f ms (%lld characters); its display line %d of %d: %.0f ms more\n",
                lastMs, (long long)last.size(), line, lines, linesMs);
}

void RunQt(const QString &text)
{
    std::printf("Qt's QTextEdit::setPlainText, for comparison\n");
    QTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    edit.setPlainText(text);
    const double setMs = t.nsecsElapsed() / 1e6;
    const LoopFigures f = Watch(
        t, [] { return false; }, setMs + 3000);
    std::printf("  setPlainText returned after %.0f ms; the event loop answered after %.0f ms, then held at most %.0f ms\n",
                setMs, f.answerMs, f.maxGapMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString text = bench::LoadCorpus(argc, argv, false);
    if (text.isEmpty())
        return 1;
    std::printf("text: %lld characters\n", (long long)text.size());
    RunQt(text);
    Run("editor, no keywords:", text, nullptr);
    TLQDictionary dict;
    bench::FillDictionary(text, 1000, dict);
    Run("editor, 1,000 dictionary words highlighted:", text, &dict);
    return 0;
}
