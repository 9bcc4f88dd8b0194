// Times Options > Voices > Pronunciations on a large dictionary: "Sort" and OK (the dictionary
// entered again line by line, written to its file, the editor's keywords rebuilt) on N entries,
// and "Sort" with one word of five million characters among them.
// Usage: bench_pronunciations [entries]   (default 300000; target: each within 2 s)

#include "reader/MainFormU.h"
#include "tests/reader/MainFormTestAccess.h"

#include "bench/BenchHome.h"

#include "editor/PlusMemoU.h"
#include "language/LQNPLang.h"
#include "reader/options/OptionsPagePronunciations.h"
#include "reader/options/OptionsUnit.h"
#include "ui/MessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>
#include <random>

// A box (the start-up's "no voice" here: the language has none) is printed and answered with
// Enter at once, so that no run waits for a user.
class TPrintedBoxes : public TMessageService {
public:
    int Show(const TMessageBoxRequest &r) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.Text));
        return DefaultResult(r);
    }
};

int main(int argc, char **argv)
{
    bench::TBenchHome home("null");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1000, atoi(argv[1])) : 300000;
    home.UseLanguage("[English]\nNoVoices=0\n");
    TPrintedBoxes boxes;
    lq::SetMessageService(&boxes);
    auto *form = new TfrmMain;
    if (GetLanguages()->Count() == 0) {
        std::printf("no language\n");
        return 1;
    }
    Inside(form).FLanguage() = GetLanguages()->Objects[0];

    // Words in no order, each with a pronunciation.
    std::mt19937 random(7);
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("w%1x%2=said %2").arg(random() % 1000000).arg(i);
    const auto run = [&](const QStringList &text, const char *what, bool ok) {
        TfrmOptions *dlg = form->OptionsDialog();
        dlg->show();
        dlg->treOptions->setCurrentItem(dlg->Node(3));
        auto *page = static_cast<TOptionsPagePronunciations *>(dlg->Page(3));
        page->memoDict->SetText(text.join(u'\n'));
        page->EditorLines(); // the editor holds the whole text before the clock starts
        QElapsedTimer t;
        t.start();
        page->btnSortWords->click();
        std::printf("Sort, %s: %lld ms\n", what, t.elapsed());
        if (ok) {
            t.restart();
            dlg->btnOk->click();
            std::printf("OK, %s: %lld ms (the dictionary holds %d)\n", what, t.elapsed(),
                        Inside(form).FLanguage()->GetDictionary()->Count());
        } else {
            dlg->reject();
        }
    };
    run(lines, qPrintable(QStringLiteral("%1 entries").arg(n)), true);
    QStringList withLong = lines;
    withLong.insert(n / 3, QString(5000000, u'z') + QStringLiteral("=long"));
    run(withLong, qPrintable(QStringLiteral("%1 entries and a word of 5,000,000 characters").arg(n)), false);
    delete form;
    return 0;
}
