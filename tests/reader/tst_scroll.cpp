// The smooth scroll of the spoken word: its steps and duration on a controlled clock (also across
// the tick count's wrap), restarting on a new target, and the centring limits in the window.

#include "ReaderWindowFixture.h"

#include "reader/MainFormU_Scroll.h"
#include "editor/PlusMemoU.h"
#include "FakeTickSource.h"

#include <QScrollBar>
#include <QTest>

// Paragraphs "Line 0 of a long text." ... one per line, each found again by its number.
static QString NumberedLines(int count)
{
    QStringList paras;
    for (int i = 0; i < count; ++i)
        paras << QStringLiteral("Line %1 of a long text.").arg(i);
    return paras.join('\n');
}

class TestScroll : public QObject {
    Q_OBJECT

private slots:
    void stepRule_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("step");
        QTest::newRow("start") << 100 << 0 << 1;
        QTest::newRow("a quarter") << 100 << 125 << 26;
        QTest::newRow("half way") << 100 << 250 << 51;
        QTest::newRow("at 500 ms") << 100 << 500 << 100;
        QTest::newRow("late") << 100 << 5000 << 100;
        QTest::newRow("one pixel") << 1 << 0 << 1;
        QTest::newRow("up, start") << -100 << 0 << -1;
        QTest::newRow("up, half way") << -100 << 250 << -51;
        QTest::newRow("up, late") << -100 << 900 << -100;
        QTest::newRow("huge") << 2000000000 << 499 << 1996000001;
    }
    void stepRule()
    {
        QFETCH(int, remaining);
        QFETCH(int, elapsed);
        QFETCH(int, step);
        QCOMPARE(TSmoothScroll::StepFor(remaining, quint32(elapsed)), step);
    }

    void animationOnTheTickCount_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::newRow("plain") << quint32(5000);
        QTest::newRow("across the wrap") << quint32(0xFFFFFFFFu - 150);
    }
    void animationOnTheTickCount()
    {
        QFETCH(quint32, start);
        TFakeTickSource clock(start);
        TTickSource *previous = lq::SetTickSource(&clock);
        int origin = 0;
        TSmoothScroll s([&] { return origin; }, [&](int v) { origin = v; });
        s.ScrollTo(1000);
        QVERIFY(s.Running());
        QVERIFY(s.StepNow());
        QCOMPARE(origin, 0); // no step until the tick count moves
        QList<int> origins;
        for (int i = 0; i < 10 && s.Running(); ++i) {
            clock.Advance(100);
            s.StepNow();
            origins << origin;
        }
        lq::SetTickSource(previous);
        // remaining 1000 after 100 ms: 201; 799 after 200: 320; 479 after 300: 288; 191 after
        // 400: 153; 38 after 500: all.
        QCOMPARE(origins, (QList<int>{201, 521, 809, 962, 1000}));
        QVERIFY(!s.Running());
    }

    void newTargetRestartsFromTheCurrentOrigin()
    {
        TFakeTickSource clock(100);
        TTickSource *previous = lq::SetTickSource(&clock);
        int origin = 0;
        TSmoothScroll s([&] { return origin; }, [&](int v) { origin = v; });
        s.ScrollTo(1000);
        clock.Advance(250);
        s.StepNow();
        QCOMPARE(origin, 501);
        s.ScrollTo(1000); // the same target: the move goes on with its start time
        clock.Advance(250);
        s.StepNow();
        QCOMPARE(origin, 1000);
        s.ScrollTo(0); // a new target: a fresh start from the current origin
        clock.Advance(250);
        s.StepNow();
        QCOMPARE(origin, 1000 - 501);
        s.ScrollTo(origin); // the target is where we are: nothing more moves
        QVERIFY(!s.Running());
        lq::SetTickSource(previous);
    }

    void scrollRunsFromTheEventLoop()
    {
        int origin = 0;
        TSmoothScroll s([&] { return origin; }, [&](int v) { origin = v; });
        s.ScrollTo(300);
        QCOMPARE(origin, 0); // ScrollTo returns at once
        QVERIFY(QTest::qWaitFor([&] { return !s.Running(); }, 2000));
        QCOMPARE(origin, 300);
    }

    void centringStaysWithinTheText()
    {
        TReaderWindowFixture f;
        f.SetText(NumberedLines(200));
        TPlusMemoU *memo = Inside(f.Form).PlusMemo1();
        auto settle = [&] { QVERIFY(QTest::qWaitFor([&] { return !Inside(f.Form).FScroll()->Running(); }, 2000)); };

        // The last word: the target is clamped to the last line's limit.
        const QString text = f.Text();
        Inside(f.Form).PlusMemo1()->SetSelStart(text.size() - 5);
        Inside(f.Form).PlusMemo1()->SetSelLength(4);
        f.Form->CenterSpokenWord();
        settle();
        const int limit = memo->LineHeight() * (memo->GetDisplayLineCount() + 1) - memo->ClientHeight();
        QVERIFY(limit > 0);
        // The editor keeps its origin within its own scroll range, which may end a little
        // before the limit.
        QCOMPARE(memo->GetTopOrigin(), std::min(limit, memo->verticalScrollBar()->maximum()));
        QVERIFY(memo->GetTopOrigin() > limit - memo->LineHeight() - 20);

        // A word in the middle is centred.
        const int mid = text.indexOf(QStringLiteral("Line 100 "));
        Inside(f.Form).PlusMemo1()->SetSelStart(mid);
        Inside(f.Form).PlusMemo1()->SetSelLength(4);
        f.Form->CenterSpokenWord();
        settle();
        const int line = memo->GetDisplayLine(mid);
        QCOMPARE(memo->GetTopOrigin(), line * memo->LineHeight() - memo->ClientHeight() / 2);

        // The first word: never above 0.
        Inside(f.Form).PlusMemo1()->SetSelStart(0);
        Inside(f.Form).PlusMemo1()->SetSelLength(4);
        f.Form->CenterSpokenWord();
        settle();
        QCOMPARE(memo->GetTopOrigin(), 0);
    }

    // A word heard outside the view is shown at once: the view jumps to bring it in at its nearer
    // edge and slides on to the centre from there. A word in view only slides.
    void markedWordIsInViewAtOnce_data()
    {
        // Places in heights of the view: the top of the view before the word, and the word.
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("word");
        QTest::addColumn<bool>("jumps");
        QTest::newRow("below the view") << 0.0 << 3.0 << true;
        QTest::newRow("above the view") << 3.0 << 0.5 << true;
        QTest::newRow("just below the view") << 0.0 << 1.05 << true;
        QTest::newRow("in view") << 0.0 << 0.1 << false;
        QTest::newRow("in view, off centre") << 2.0 << 2.2 << false;
    }
    void markedWordIsInViewAtOnce()
    {
        QFETCH(double, start);
        QFETCH(double, word);
        QFETCH(bool, jumps);
        TReaderWindowFixture f;
        f.SetText(NumberedLines(1000));
        TPlusMemoU *memo = Inside(f.Form).PlusMemo1();
        const int lh = memo->LineHeight();
        const int viewLines = memo->ClientHeight() / lh;
        QVERIFY(viewLines > 4 && viewLines * 5 < 1000);
        const int wordLine = int(word * viewLines) + (word > 1 && word < 1.1 ? 1 : 0);
        memo->SetTopOrigin(int(start * viewLines) * lh);
        const int before = memo->GetTopOrigin();
        const int pos = f.Text().indexOf(QStringLiteral("Line %1 ").arg(wordLine));
        memo->SetSelStart(pos);
        memo->SetSelLength(4);
        QCOMPARE(memo->GetDisplayLine(pos), wordLine);
        f.Form->CenterSpokenWord();
        // Before any step of the slide: the word is in view.
        const int origin = memo->GetTopOrigin();
        QVERIFY2(wordLine * lh >= origin && (wordLine + 1) * lh <= origin + memo->ClientHeight(),
                 qPrintable(QStringLiteral("origin %1, word at %2").arg(origin).arg(wordLine * lh)));
        QCOMPARE(origin != before, jumps);
        // The slide still ends with the word centred.
        QVERIFY(QTest::qWaitFor([&] { return !Inside(f.Form).FScroll()->Running(); }, 2000));
        QCOMPARE(memo->GetTopOrigin(), std::max(0, wordLine * lh - memo->ClientHeight() / 2));
    }

    // The first word of a long text still loading is centred within what is laid out so far:
    // the mark does not wait for the rest to load.
    void firstWordLeavesTheLoadingToGoOn()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("a\n").repeated(200000));
        TPlusMemoU *memo = Inside(f.Form).PlusMemo1();
        QVERIFY(memo->Model()->Loading());
        memo->SetSelStart(0);
        memo->SetSelLength(1);
        f.Form->CenterSpokenWord();
        QVERIFY(memo->Model()->Loading());
        QVERIFY(memo->GetTopOrigin() <= memo->GetScrollLimit());
    }

    void shortTextNeverScrolls()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("Short.\nText."));
        Inside(f.Form).PlusMemo1()->SetSelStart(8);
        Inside(f.Form).PlusMemo1()->SetSelLength(4);
        f.Form->CenterSpokenWord();
        QVERIFY(!Inside(f.Form).FScroll()->Running());
        QCOMPARE(Inside(f.Form).PlusMemo1()->GetTopOrigin(), 0);
    }
};

QTEST_MAIN(TestScroll)
#include "tst_scroll.moc"
