// Walks every sentence of a long text with NextSentence and GetSentenceText and compares the
// cost per sentence at the end of the text with that at its start, and the whole walk with a
// plain linear scan of the text for terminators. Once without, once with a dictionary of 1,000
// entries highlighted as keywords.
//
//   bench_sentences [path-to-text]     (default: ../shared/corpus/war-and-peace.txt)
//
// Blank lines are removed, so the text is one block of non-empty paragraphs: the worst case for
// locating a sentence's start. Then the first 1 MB of it as a single paragraph (a file without
// line breaks), where every sentence lies in the same long paragraph.

#include "BenchText.h"
#include "language/LQNPLang.h"
#include "editor/PlusDocument.h"
#include "editor/PlusPronunciationKeywords.h"
#include "language/pmUSentences.h"

#include <QElapsedTimer>
#include <QApplication>
#include "editor/PlusMemoU.h"
#include <algorithm>
#include <cstdio>

namespace {

// The plain scan: every character of the text tested against the terminators.
double LinearScanMs(const QString &text, int &count)
{
    QElapsedTimer t;
    t.start();
    count = 0;
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u == '.' || u == '!' || u == '?')
            ++count;
    }
    return t.nsecsElapsed() / 1e6;
}

struct WalkResult {
    int sentences = 0;
    double totalMs = 0;
    double firstMs = 0; // first tenth of the sentences
    double lastMs = 0;  // last tenth
    qint64 spokenChars = 0;
};

WalkResult Walk(TpmuSentences &cur, int expectedSentences)
{
    WalkResult r;
    std::vector<qint64> stamps;
    stamps.reserve(size_t(expectedSentences) + 16);
    QElapsedTimer t;
    t.start();
    cur.SetPosition(0);
    while (true) {
        r.spokenChars += cur.GetSentenceText().size();
        stamps.push_back(t.nsecsElapsed());
        ++r.sentences;
        if (!cur.NextSentence())
            break;
    }
    r.totalMs = t.nsecsElapsed() / 1e6;
    const size_t tenth = std::max<size_t>(1, stamps.size() / 10);
    r.firstMs = stamps[tenth - 1] / 1e6;
    r.lastMs = (stamps.back() - stamps[stamps.size() - 1 - tenth]) / 1e6;
    return r;
}

WalkResult BestWalk(TpmuSentences &cur, int expectedSentences)
{
    WalkResult best;
    for (int i = 0; i < 3; ++i) {
        const WalkResult w = Walk(cur, expectedSentences);
        if (i == 0 || w.totalMs < best.totalMs)
            best = w;
    }
    return best;
}

void Report(const char *title, const WalkResult &w, double scanMs)
{
    const double ratio = w.lastMs / std::max(1e-9, w.firstMs);
    const double scanRatio = w.totalMs / std::max(1e-9, scanMs);
    std::printf("%s\n", title);
    std::printf("  sentences %d, spoken characters %lld\n", w.sentences, (long long)w.spokenChars);
    std::printf("  whole walk %.1f ms (%.2f us per sentence)\n", w.totalMs, 1000.0 * w.totalMs / w.sentences);
    std::printf("  first tenth %.2f ms, last tenth %.2f ms: ratio end/start %.2f (target <= 2) %s\n",
                w.firstMs, w.lastMs, ratio, ratio <= 2 ? "ok" : "MISSED");
    std::printf("  walk / linear scan = %.1f (target <= 20) %s\n", scanRatio, scanRatio <= 20 ? "ok" : "MISSED");
}

// Walks text without and with the dictionary of its 1,000 most frequent words.
void WalkText(const QString &text)
{
    int terminators = 0;
    double scanMs = 1e9;
    for (int i = 0; i < 5; ++i)
        scanMs = std::min(scanMs, LinearScanMs(text, terminators));

    TPlusDocument doc;
    doc.SetAutoFormat(false);
    QElapsedTimer t;
    t.start();
    doc.SetText(text);
    std::printf("text: %lld characters, %d paragraphs, %d terminators; loaded in %.0f ms\n",
                (long long)text.size(), doc.ParCount(), terminators, t.nsecsElapsed() / 1e6);
    std::printf("linear scan for terminators: %.2f ms\n", scanMs);

    {
        TpmuSentences cur(&doc);
        t.restart();
        doc.FormatAll();
        std::printf("highlighting (addresses only): %.0f ms\n", t.nsecsElapsed() / 1e6);
        // The first walk also reads every paragraph out of the document once.
        Report("first walk without dictionary:", Walk(cur, terminators), scanMs);
        Report("walk without dictionary (best of 3):", BestWalk(cur, terminators), scanMs);
    }

    // A dictionary of the 1,000 most frequent words of four letters or more.
    TLQDictionary dict;
    bench::FillDictionary(text, 1000, dict);
    PlusFillPronunciationKeywords(doc.Keywords(), dict, doc.Separators(), pmsBold);
    t.restart();
    doc.FormatAll();
    std::printf("highlighting with %d keywords: %.0f ms\n", dict.Count(), t.nsecsElapsed() / 1e6);
    {
        TpmuSentences cur(&doc);
        cur.Dictionary = &dict;
        Report("first walk with the dictionary:", Walk(cur, terminators), scanMs);
        Report("walk with the dictionary (best of 3):", BestWalk(cur, terminators), scanMs);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString text = bench::LoadCorpus(argc, argv, true);
    if (text.isEmpty())
        return 1;

    std::printf("== the novel, one block of paragraphs ==\n");
    WalkText(text);

    // The same words as one paragraph of 1 MB: a file without line breaks.
    QString paragraph = text.left(1 << 20);
    paragraph.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::printf("\n== one paragraph of 1 MB ==\n");
    WalkText(paragraph);
    std::printf("\n");

    QElapsedTimer t;
    // What the reading loop asks of the editor widget for every spoken word.
    {
        TPlusMemoU memo;
        memo.resize(800, 600);
        memo.show();
        t.restart();
        memo.SetText(text);
        std::printf("editor widget: text set in %.0f ms\n", t.nsecsElapsed() / 1e6);
        t.restart();
        const int lines = memo.GetDisplayLineCount();
        std::printf("  display line count %d: first call %.0f ms", lines, t.nsecsElapsed() / 1e6);
        t.restart();
        memo.GetDisplayLineCount();
        std::printf(", then %.3f ms\n", t.nsecsElapsed() / 1e6);
        const int L = memo.GetTextLen();
        const int rounds = 2000;
        t.restart();
        for (int i = 0; i < rounds; ++i) {
            const int p = int((qint64(L) * (i % 100)) / 100);
            memo.SetSelStart(p);
            memo.SetSelLength(5);
            const int m = (memo.GetDisplayLine(p) + memo.GetDisplayLine(p + 5)) / 2;
            memo.SetTopOrigin(std::max(0, m * memo.LineHeight() - memo.ClientHeight() / 2));
            memo.GetDisplayLineCount();
        }
        std::printf("  per spoken word (select, two display lines, line count, origin): %.1f us\n",
                    1000.0 * (t.nsecsElapsed() / 1e6) / rounds);
    }
    return 0;
}
