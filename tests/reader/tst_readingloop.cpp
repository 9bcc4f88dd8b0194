// The reading loop on the scripted engine: sentence and range readings, the paragraph pause,
// pause and resume, stop with its wait, forward and back, late and face-talking audio stops, the
// word marks and a reading that cannot start.

#include "ReaderWindowFixture.h"

#include "FakeTTSEngine.h"
#include "editor/PlusMemoU.h"
#include "speech/TTS.h"
#include "controls/UKITScan.h"
#include "language/pmUSentences.h"
#include "ui/Application.h"
#include "FakeMessageService.h"
#include "FakeTickSource.h"
#include "ui/Timer.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {
// Two paragraphs, two sentences each.
const QString kText = QStringLiteral("The first sentence is here. The second one follows.\n"
                                     "A new paragraph starts now. It ends here.");
// The sentences as the reader splits kText. The space after a full stop belongs to the next
// sentence (kS2, kS4), while the newline before kS3 belongs to neither.
const QString kS1 = QStringLiteral("The first sentence is here.");
const QString kS2 = QStringLiteral(" The second one follows.");
const QString kS3 = QStringLiteral("A new paragraph starts now.");
const QString kS4 = QStringLiteral(" It ends here.");
} // namespace

class TestReadingLoop : public QObject {
    Q_OBJECT

    // Delivers the word notices of the utterance being played, not its end.
    static void deliverAllWords(TReaderWindowFixture &f)
    {
        // Splits on whitespace, so punctuation stays attached and kS1 counts as 5 words. The marks
        // themselves come without the full stop, as the expected lists show.
        const int words = int(f.Engine->CurrentText().split(QRegularExpression(QStringLiteral("\\s+")),
                                                            Qt::SkipEmptyParts)
                                  .size());
        for (int i = 0; i < words; ++i) {
            // Fails the test if the engine has fewer word notices than the split found. Pump lets
            // each notice reach the window before the next one.
            QVERIFY(f.Engine->DeliverNextWord());
            TReaderWindowFixture::Pump();
        }
    }

    // Clicks Stop while a fake tick clock stands in for the real one and moves 250 ms every 2 ms
    // of real time; how far it moved until Stop returned.
    static quint32 clickStopWhileTheClockRuns(TReaderWindowFixture &f, quint32 clockStart)
    {
        // The fake clock starts at clockStart. The previous tick source is restored afterwards, so
        // later code sees the real clock again.
        TFakeTickSource clock(clockStart);
        TTickSource *previous = lq::SetTickSource(&clock);
        QTimer advance;
        quint32 advanced = 0;
        // The QTimer only fires while an event loop runs, which here means inside Stop's own wait.
        // So advanced measures how much fake time Stop waited: a 5000 ms limit needs at least 20
        // steps of 250.
        QObject::connect(&advance, &QTimer::timeout, [&] {
            clock.Advance(250);
            advanced += 250;
        });
        advance.start(2);
        f.Click(Inside(f.Form).sbtnVCRStop());
        advance.stop();
        lq::SetTickSource(previous);
        return advanced;
    }

    // The state after a reading ends: no play button down, the play buttons usable, Stop and Pause
    // disabled, the scanner halted and green, and the editor editable again. PlaySelection's
    // enabled state is left out because it depends on the selection.
    static void expectIdle(TReaderWindowFixture &f)
    {
        TfrmMain *m = f.Form;
        QVERIFY(!Inside(m).FSpeaking());
        for (TSpeedButton *b : {Inside(m).sbtnVCRPlay(), Inside(m).sbtnVCRPlaySelection(), Inside(m).sbtnVCRPastePlay(), Inside(m).sbtnVCRPlayBegin(), Inside(m).sbtnVCRPause()})
            QVERIFY2(!b->Down(), qPrintable(b->objectName()));
        QVERIFY(Inside(m).sbtnVCRPlay()->isEnabled());
        QVERIFY(Inside(m).sbtnVCRPlayBegin()->isEnabled());
        QVERIFY(Inside(m).sbtnVCRPastePlay()->isEnabled());
        QVERIFY(!Inside(m).sbtnVCRStop()->isEnabled());
        QVERIFY(!Inside(m).sbtnVCRPause()->isEnabled());
        QVERIFY(!Inside(m).KITTScanner1()->Scanning());
        QCOMPARE(Inside(m).KITTScanner1()->ScanColor(), scGreen);
        QVERIFY(!Inside(m).PlusMemo1()->GetDisplayOnly());
    }

private slots:
    void sentenceModeReadsEverySentenceWithParagraphPause()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        // Caret 8 lies inside "first", yet the whole of kS1 is spoken from character 0.
        f.Select(8, 0); // inside the first sentence: read from the sentence's own start
        f.Click(Inside(f.Form).sbtnVCRPlay());
        TfrmMain *m = f.Form;
        QCOMPARE(f.Spoken(), QStringList{kS1});
        QVERIFY(Inside(m).FSpeaking());
        QVERIFY(!Inside(m).FRangeMode());
        // While reading, the active Play button stays down and enabled, the other start buttons
        // are disabled, the scanner runs red and the editor is display-only.
        QVERIFY(Inside(m).sbtnVCRPlay()->Down() && Inside(m).sbtnVCRPlay()->isEnabled());
        QVERIFY(!Inside(m).sbtnVCRPlayBegin()->isEnabled());
        QVERIFY(!Inside(m).sbtnVCRPastePlay()->isEnabled());
        QVERIFY(!Inside(m).sbtnVCRPlaySelection()->isEnabled());
        QVERIFY(Inside(m).sbtnVCRPause()->isEnabled() && Inside(m).sbtnVCRStop()->isEnabled());
        QVERIFY(Inside(m).KITTScanner1()->Scanning());
        QCOMPARE(Inside(m).KITTScanner1()->ScanColor(), scRed);
        QVERIFY(Inside(m).PlusMemo1()->GetDisplayOnly());

        deliverAllWords(f);
        QCOMPARE(f.Marks, (QStringList{"The", "first", "sentence", "is", "here"}));
        f.FinishUtterance();
        // The next sentence is only queued after posted events are handled, hence PumpUntil rather
        // than an immediate check.
        QVERIFY(f.PumpUntil([&] { return f.Spoken().size() == 2; }));
        QCOMPARE(f.Spoken().last(), kS2);
        // kS1 and kS2 share a paragraph, so no pause timer runs between them.
        QVERIFY(!Inside(m).TimerParDelay()->Running());

        deliverAllWords(f);
        f.FinishUtterance();
        // The next sentence starts a new paragraph: the pause runs first, nothing is queued.
        QVERIFY(Inside(m).TimerParDelay()->Running());
        QCOMPARE(f.Spoken().size(), 2);
        QVERIFY(f.PumpUntil([&] { return f.Spoken().size() == 3; }));
        QCOMPARE(f.Spoken().last(), kS3);
        QVERIFY(!Inside(m).TimerParDelay()->Running());

        deliverAllWords(f);
        f.FinishUtterance();
        QVERIFY(f.PumpUntil([&] { return f.Spoken().size() == 4; }));
        QCOMPARE(f.Spoken().last(), kS4);
        deliverAllWords(f);
        f.FinishUtterance();
        QVERIFY(f.PumpUntil([&] { return !Inside(m).FSpeaking(); }));
        expectIdle(f);
        QCOMPARE(f.Marks, (QStringList{"The", "first", "sentence", "is", "here", "The", "second", "one", "follows",
                                       "A", "new", "paragraph", "starts", "now", "It", "ends", "here"}));
        QCOMPARE(f.SelLength(), 0);
        // The first "here." is at 22. Searching from 60 finds the last one at 88, so the expected
        // caret is 89.
        QCOMPARE(f.SelStart(), kText.indexOf(QStringLiteral("here."), 60) + 1);
    }

    void topReadsFromTheStart()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        // Caret 70 is inside kS3, which spans 52 to 78. Top still begins with kS1.
        f.Select(70, 0);
        f.Click(Inside(f.Form).sbtnVCRPlayBegin());
        QCOMPARE(f.Spoken(), QStringList{kS1});
        QVERIFY(Inside(f.Form).sbtnVCRPlayBegin()->Down());
        QVERIFY(!Inside(f.Form).sbtnVCRPlay()->isEnabled());
    }

    void selectionIsOneUtteranceWithoutMarks_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("forwards") << false;
        QTest::newRow("backwards") << true;
    }
    void selectionIsOneUtteranceWithoutMarks()
    {
        QFETCH(bool, backwards);
        TReaderWindowFixture f;
        f.SetText(kText);
        // Position 4 is the start of "first" and position 60 lies in the second paragraph, so the
        // range crosses the newline.
        const int a = 4, b = 60; // "first ... paragraph" across the paragraph end
        if (backwards)
            f.Select(b, a - b);
        else
            f.Select(a, b - a);
        QVERIFY(Inside(f.Form).sbtnVCRPlaySelection()->isEnabled());
        f.Click(Inside(f.Form).sbtnVCRPlaySelection());
        TfrmMain *m = f.Form;
        QVERIFY(Inside(m).FRangeMode());
        QCOMPARE(f.Spoken().size(), 1);
        // Compared with the cursor's own TextOfRange so that the newline inside the range is taken
        // however the cursor renders it. The text is read as one utterance with no paragraph
        // pause.
        QCOMPARE(f.Spoken()[0], Inside(m).FSpeakCursor()->TextOfRange(a, b));
        QVERIFY(f.Spoken()[0].startsWith(QStringLiteral("first sentence")));
        const int selStart = f.SelStart(), selLength = f.SelLength();
        deliverAllWords(f);
        // Word notices still arrive, but a PlaySelection reading leaves the selection untouched.
        QCOMPARE(f.SelStart(), selStart); // no word marking for a selection
        QCOMPARE(f.SelLength(), selLength);
        f.FinishUtterance();
        QVERIFY(f.PumpUntil([&] { return !Inside(m).FSpeaking(); }));
        QCOMPARE(f.Spoken().size(), 1);
        expectIdle(f);
    }

    void clipPlayRangeMarksItsWords()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        TfrmMain *m = f.Form;
        // As the paste-and-play message starts it: ClipPlay down, the pasted range read at once.
        Inside(m).sbtnVCRPastePlay()->SetDown(true);
        // The range runs from 27 to 27 + 24 = 51, which is exactly kS2 with its leading space.
        m->StartSpeaking(kS1.size(), kS1.size() + kS2.size());
        QVERIFY(Inside(m).FRangeMode());
        QVERIFY(Inside(m).sbtnVCRPastePlay()->isEnabled());
        QVERIFY(!Inside(m).sbtnVCRPlay()->isEnabled());
        QCOMPARE(f.Spoken(), QStringList{Inside(m).FSpeakCursor()->TextOfRange(kS1.size(), kS1.size() + kS2.size())});
        deliverAllWords(f);
        // Unlike PlaySelection, a pasted range marks each word as it is spoken.
        QCOMPARE(f.Marks, (QStringList{"The", "second", "one", "follows"}));
        f.FinishUtterance();
        QVERIFY(f.PumpUntil([&] { return !Inside(m).FSpeaking(); }));
        QCOMPARE(f.Spoken().size(), 1);
        expectIdle(f);
    }

    void wordOffsetMapsToCharacter()
    {
        TReaderWindowFixture f;
        f.SetText(QStringLiteral("ab cdef gh."));
        f.Click(Inside(f.Form).sbtnVCRPlay());
        // The third argument is a character offset. Offset 3 in "ab cdef gh." starts "cdef", and
        // the mark selects that word through to its end.
        f.Form->TTSold1WordPositionEvent(nullptr, 0, 3); // the word at character 3
        QCOMPARE(f.SelStart(), 3);
        QCOMPARE(f.SelText(), QStringLiteral("cdef"));
        // A mark at the caret only changes the length.
        f.Form->TTSold1WordPositionEvent(nullptr, 0, 3);
        QCOMPARE(f.SelStart(), 3);
        QCOMPARE(f.SelText(), QStringLiteral("cdef"));
    }

    void pauseHoldsAndResumeContinuesWithTheUtterancesOwnStop()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        TfrmMain *m = f.Form;
        // One word has been delivered, so the utterance is mid-play when Pause is clicked.
        QVERIFY(f.Engine->DeliverNextWord());
        f.Pump();
        QVERIFY(f.Engine->IsPlaying());
        f.Click(Inside(m).sbtnVCRPause());
        QVERIFY(Inside(m).sbtnVCRPause()->Down());
        QVERIFY(f.Engine->IsPaused());
        QVERIFY(!Inside(m).KITTScanner1()->Scanning());
        QCOMPARE(Inside(m).KITTScanner1()->ScanColor(), scRed);
        // A paused engine hands out no word notices, and the scanner stops but keeps its red
        // colour.
        QVERIFY(!f.Engine->DeliverNextWord()); // nothing plays while paused

        f.Click(Inside(m).sbtnVCRPause());
        QVERIFY(!Inside(m).sbtnVCRPause()->Down());
        QVERIFY(!f.Engine->IsPaused());
        QVERIFY(Inside(m).KITTScanner1()->Scanning());
        f.Pump();
        // Nothing is queued early: the rest of the paused sentence plays first.
        QCOMPARE(f.Spoken().size(), 1);
        // The first word was already marked before the pause. The loop stops at five marks or when
        // the engine has no more words, whichever comes first.
        while (f.Marks.size() < 5 && f.Engine->DeliverNextWord())
            f.Pump();
        QCOMPARE(f.Marks, (QStringList{"The", "first", "sentence", "is", "here"}));
        f.FinishUtterance();
        QVERIFY(f.PumpUntil([&] { return f.Spoken().size() == 2; }));
        QCOMPARE(f.Spoken().last(), kS2);
        QVERIFY(Inside(m).FSpeaking());
    }

    void audioStopDuringPauseIsHeldUntilResume()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        TfrmMain *m = f.Form;
        f.Click(Inside(m).sbtnVCRPause());
        // An audio stop arriving while paused is only recorded in FAudioStopSeen and
        // FStopWhilePaused. The reading stays on and no next sentence is queued until Pause is
        // clicked again.
        m->TTS1AudioStopEvent(nullptr, 0);
        QVERIFY(Inside(m).FAudioStopSeen());
        QVERIFY(Inside(m).FStopWhilePaused());
        QVERIFY(Inside(m).FSpeaking());
        f.Pump();
        QCOMPARE(f.Spoken().size(), 1);
        f.Click(Inside(m).sbtnVCRPause()); // resume: the held stop moves on
        QVERIFY(f.PumpUntil([&] { return f.Spoken().size() == 2; }));
        QCOMPARE(f.Spoken().last(), kS2);
    }

    void stopWaitsForTheAudioStop()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        f.Engine->DeliverNextWord();
        f.Pump();
        QElapsedTimer t;
        t.start();
        // With the real clock, Stop must return well under 2 s after resetting the engine once,
        // having seen the audio stop.
        f.Click(Inside(f.Form).sbtnVCRStop());
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(f.Engine->ResetCount, 1);
        QVERIFY(Inside(f.Form).FAudioStopSeen());
        expectIdle(f);
    }

    void stopWhilePausedEndsAtOnce()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        f.Engine->DeliverNextWord();
        f.Pump();
        f.Click(Inside(f.Form).sbtnVCRPause());
        // If Stop waited on ticks here it would never return. Passing shows that Stop while paused
        // skips the wait.
        TFakeTickSource clock(1000); // a frozen clock: any wait would never end
        TTickSource *previous = lq::SetTickSource(&clock);
        f.Click(Inside(f.Form).sbtnVCRStop());
        lq::SetTickSource(previous);
        expectIdle(f);
        f.Pump(); // the late audio stop of the reset ends the reading once more
        expectIdle(f);
    }

    void stopWithoutAnAudioStopWaitsItsLimit_data()
    {
        QTest::addColumn<quint32>("clockStart");
        QTest::newRow("plain") << quint32(100000);
        // Starts 2000 ticks below the largest quint32, so start + 5000 wraps past zero to 2999.
        // The limit must be measured with unsigned wraparound.
        QTest::newRow("across the wrap") << quint32(0xFFFFFFFFu - 2000);
    }
    void stopWithoutAnAudioStopWaitsItsLimit()
    {
        QFETCH(quint32, clockStart);
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        // A sentence is playing, but the engine's audio stop never reaches the window: Stop ends
        // the reading itself after 5000 ms of ticks.
        QObject::disconnect(Inside(f.Form).TTS1(), &TTTS::OnAudioStopEvent, f.Form, nullptr);
        const quint32 advanced = clickStopWhileTheClockRuns(f, clockStart);
        // The clock moves in 250 ms steps, so this range allows Stop to notice the limit up to
        // four steps late.
        QVERIFY2(advanced >= 5000 && advanced <= 6000, qPrintable(QString::number(advanced)));
        expectIdle(f);
        QCOMPARE(f.Spoken().size(), 1);
    }

    void stopInTheParagraphPauseEndsAtOnce()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        // The long interval keeps the paragraph pause running while Stop is clicked.
        Inside(f.Form).TimerParDelay()->SetInterval(100000);
        // Caret 30 lies in kS2 (27 to 50). Finishing it reaches the paragraph end and starts the
        // pause.
        f.Select(30, 0);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        f.FinishUtterance();
        QVERIFY(Inside(f.Form).TimerParDelay()->Running());
        // Nothing plays, so no audio stop can come: Stop does not wait for one.
        const quint32 advanced = clickStopWhileTheClockRuns(f, 100000);
        QVERIFY2(advanced < 5000, qPrintable(QString::number(advanced)));
        expectIdle(f);
        QVERIFY(!Inside(f.Form).TimerParDelay()->Running());
        // Stop has also halted the pause timer, so pumping brings no new sentence.
        f.Pump();
        QCOMPARE(f.Spoken().size(), 1);
        expectIdle(f);
    }

    void stopBeforeThePostedNextSentenceSpeaksNothing()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Select(3, 0);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        // Stop lands right after the audio stop that posted the next sentence, before it is handled.
        bool stopped = false;
        // This handler is connected after the window's own, so Qt calls it once the window has
        // handled the audio stop and posted the next sentence.
        QObject::connect(Inside(f.Form).TTS1(), &TTTS::OnAudioStopEvent, f.Form, [&] {
            if (!stopped) {
                stopped = true;
                f.Form->btnResetClick(Inside(f.Form).sbtnVCRStop());
            }
        });
        f.FinishUtterance();
        QVERIFY(stopped);
        f.Pump();
        expectIdle(f);
        QCOMPARE(f.Spoken(), QStringList{kS1});
        // The posted sentence never reaches the engine's queue.
        QCOMPARE(f.Engine->QueuedTexts(), 0);
    }

    void timerAfterStopSpeaksNothing()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Select(30, 0);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        f.FinishUtterance();
        QVERIFY(Inside(f.Form).TimerParDelay()->Running());
        Inside(f.Form).FSpeaking() = false; // as Stop leaves it before its wait
        // The timer handler is fired by hand. With FSpeaking false it must stop the timer and
        // queue nothing.
        f.Form->TimerParDelayTimer(Inside(f.Form).TimerParDelay());
        f.Pump();
        QVERIFY(!Inside(f.Form).TimerParDelay()->Running());
        QCOMPARE(f.Spoken().size(), 1);
    }

    void forwardAndBackWhileReading_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("next");
        // From caret 3 (kS1), Forward goes to kS2. From caret 30 (kS2), Back goes to kS1, the
        // sentence before the one playing.
        QTest::newRow("forward") << true << 3 << kS2;
        QTest::newRow("back") << false << 30 << kS1;
    }
    void forwardAndBackWhileReading()
    {
        QFETCH(bool, forward);
        QFETCH(int, caret);
        QFETCH(QString, next);
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Select(caret, 0);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        f.Engine->DeliverNextWord();
        f.Pump();
        f.Click(forward ? Inside(f.Form).sbtnVCRFastForward() : Inside(f.Form).sbtnVCRFastBackward());
        // A skip resets the engine once and leaves FAdvanceOnStop false, so the reset's audio stop
        // does not move on a second time.
        QCOMPARE(f.Engine->ResetCount, 1);
        QVERIFY(!Inside(f.Form).FAdvanceOnStop());
        QVERIFY(f.PumpUntil([&] { return f.Spoken().size() == 2; }));
        QCOMPARE(f.Spoken().last(), next);
        QVERIFY(Inside(f.Form).FSpeaking());
        f.Marks.clear();
        deliverAllWords(f);
        // trimmed drops kS2's leading space, so its first mark is "The".
        QCOMPARE(f.Marks.first(), next.trimmed().section(' ', 0, 0));
    }

    void forwardIntoTheLastSentenceReadsIt()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Select(70, 0); // the third sentence; the fourth ends the text
        f.Click(Inside(f.Form).sbtnVCRPlay());
        f.Click(Inside(f.Form).sbtnVCRFastForward());
        // Forward from kS3 goes to kS4, the last sentence, which is then read to its end with
        // nothing after it.
        QVERIFY(f.PumpUntil([&] { return f.Spoken().size() == 2; }, 1000));
        QCOMPARE(f.Spoken().last(), kS4);
        QVERIFY(Inside(f.Form).FSpeaking());
        f.FinishUtterance();
        QVERIFY(f.PumpUntil([&] { return !Inside(f.Form).FSpeaking(); }));
        QCOMPARE(f.Spoken().size(), 2);
    }

    // In the paragraph pause the sentence heard last is the one before the pause: Forward and
    // Back go from there, reading on at once, or, while paused, selecting the sentence.
    void skipInTheParagraphPause_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("next"); // read next, or selected while paused
        // The added sentence gives the second paragraph a third sentence. Caret 30 is in kS2, so
        // finishing it enters the pause before kS3.
        const QString text = kText + QStringLiteral(" One more follows.");
        QTest::newRow("forward") << text << 30 << true << false << kS3;
        QTest::newRow("back") << text << 30 << false << false << kS1;
        QTest::newRow("forward while paused") << text << 30 << true << true << kS3;
        QTest::newRow("back while paused") << text << 30 << false << true << kS1;
        // Back after the first sentence has nothing to go to: the pause runs on.
        QTest::newRow("back from the first") << QStringLiteral("One here.\nTwo here. Three here.") << 0 << false
                                             << false << QStringLiteral("Two here.");
    }
    void skipInTheParagraphPause()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, forward);
        QFETCH(bool, paused);
        QFETCH(QString, next);
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        f.SetText(text);
        // The long interval keeps the pause from ending by itself. The test fires it by hand
        // further down.
        Inside(m).TimerParDelay()->SetInterval(100000);
        f.Select(caret, 0);
        f.Click(Inside(m).sbtnVCRPlay());
        f.FinishUtterance();
        QVERIFY(Inside(m).TimerParDelay()->Running());
        if (paused)
            f.Click(Inside(m).sbtnVCRPause());
        // As the keyboard reaches them, whatever the buttons' states.
        if (forward)
            m->btnFastForwardClick(Inside(m).sbtnVCRFastForward());
        else
            m->btnFastBackwardClick(Inside(m).sbtnVCRFastBackward());
        // Skipping while paused ends the reading and only selects the sentence. Pumping changes
        // neither the selection nor what was spoken.
        if (paused) {
            expectIdle(f);
            QCOMPARE(f.SelText(), next);
            f.Pump();
            QCOMPARE(f.SelText(), next);
            QCOMPARE(f.Spoken().size(), 1);
            return;
        }
        // Only the back-from-the-first case leaves the pause running. Firing it by hand avoids
        // waiting out the 100 s interval.
        if (Inside(m).TimerParDelay()->Running())
            m->TimerParDelayTimer(Inside(m).TimerParDelay());
        QVERIFY(f.PumpUntil([&] { return f.Spoken().size() == 2; }, 1000));
        QCOMPARE(f.Spoken().last(), next);
        QVERIFY(Inside(m).FSpeaking());
    }

    void keptSelectionDoesNotOutliveItsStop()
    {
        // Forward while paused in the paragraph pause stops a reading that has nothing playing:
        // no late audio stop comes, and the next reading's end still collapses the selection.
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        f.SetText(kText);
        Inside(m).TimerParDelay()->SetInterval(100000);
        f.Select(30, 0);
        f.Click(Inside(m).sbtnVCRPlay());
        f.FinishUtterance();
        f.Click(Inside(m).sbtnVCRPause());
        f.Click(Inside(m).sbtnVCRFastForward());
        f.Pump();
        // Forward while paused left its sentence selected, and pumping kept it.
        QVERIFY(f.SelLength() > 0);
        f.Click(Inside(m).sbtnVCRPlay());
        // The engine finishes everything it has queued on each round until the new reading, begun
        // from that selection, ends.
        QVERIFY(f.PumpUntil([&] {
            f.Engine->FinishAll();
            return !Inside(m).FSpeaking();
        }));
        expectIdle(f);
        // The new reading's end collapses the selection, even though no late audio stop ever
        // consumed the kept-selection state.
        QCOMPARE(f.SelLength(), 0);
    }

    void forwardWhilePausedStopsAndSelectsTheNextSentence()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        f.Engine->DeliverNextWord();
        f.Pump();
        f.Click(Inside(f.Form).sbtnVCRPause());
        f.Click(Inside(f.Form).sbtnVCRFastForward());
        expectIdle(f);
        QCOMPARE(f.SelText(), kS2);
        // The reset's late audio stop is consumed by the kept selection, and FKeepSelection is
        // cleared by it.
        f.Pump(); // the late audio stop of the reset must not collapse the selection
        QCOMPARE(f.SelText(), kS2);
        QVERIFY(!Inside(f.Form).FKeepSelection());
        // A further late end of reading collapses it again.
        f.Form->TTS1AudioStopEvent(nullptr, 0);
        QCOMPARE(f.SelLength(), 0);
        expectIdle(f);
    }

    void forwardAndBackWhenIdleSelectTheSentence()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        // Caret 3 is in kS1, so Back is disabled: there is no sentence before it.
        f.Select(3, 0);
        QVERIFY(!Inside(f.Form).sbtnVCRFastBackward()->isEnabled());
        QVERIFY(Inside(f.Form).sbtnVCRFastForward()->isEnabled());
        f.Click(Inside(f.Form).sbtnVCRFastForward());
        QCOMPARE(f.SelText(), kS2);
        f.Click(Inside(f.Form).sbtnVCRFastForward());
        QCOMPARE(f.SelText(), kS3);
        f.Click(Inside(f.Form).sbtnVCRFastBackward());
        QCOMPARE(f.SelText(), kS2);
        // Size minus 2 places the caret in the last sentence, so Forward is disabled.
        f.Select(kText.size() - 2, 0);
        QVERIFY(!Inside(f.Form).sbtnVCRFastForward()->isEnabled());
        f.Form->btnFastForwardClick(nullptr); // nothing after the last sentence
        QCOMPARE(f.SelLength(), 0);
        QVERIFY(f.Spoken().isEmpty());
    }

    // With the caret at the very end of the text, Back selects the last sentence.
    void backFromTheVeryEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("last");
        QTest::newRow("several sentences") << kText << kS4;
        QTest::newRow("one sentence") << QStringLiteral("Hello there.") << QStringLiteral("Hello there.");
        // Trailing text with no terminator still counts as the last sentence, keeping its leading
        // space.
        QTest::newRow("without a terminator") << QStringLiteral("Hello there. And more") << QStringLiteral(" And more");
    }
    void backFromTheVeryEnd()
    {
        QFETCH(QString, text);
        QFETCH(QString, last);
        TReaderWindowFixture f;
        f.SetText(text);
        // The caret goes after the last character, where Forward has nothing to go to but Back
        // does.
        f.Select(Inside(f.Form).PlusMemo1()->GetTextLen(), 0);
        QVERIFY(Inside(f.Form).sbtnVCRFastBackward()->isEnabled());
        QVERIFY(!Inside(f.Form).sbtnVCRFastForward()->isEnabled());
        f.Click(Inside(f.Form).sbtnVCRFastBackward());
        QCOMPARE(f.SelText(), last);
    }

    void faceTalkingStopLeavesTheReadingAlone()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        Inside(f.Form).FFaceTalking() = true;
        // An audio stop while the face talks only clears FFaceTalking. The reading goes on and no
        // next sentence is queued.
        f.Form->TTS1AudioStopEvent(nullptr, 0);
        QVERIFY(!Inside(f.Form).FFaceTalking());
        QVERIFY(Inside(f.Form).FSpeaking());
        f.Pump();
        QCOMPARE(f.Spoken().size(), 1);
    }

    void clickInTheEditorStopsTheReading_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void clickInTheEditorStopsTheReading()
    {
        QFETCH(Qt::MouseButton, button);
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        QWidget *view = Inside(f.Form).PlusMemo1()->viewport();
        const QPointF at(10, 10);
        // The press is sent straight to the viewport, with the button both as the one pressed and
        // as the only one held. The reading must already be idle before the release arrives.
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        expectIdle(f);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
        f.Pump();
        expectIdle(f);
    }

    void actionCloseClosesWithoutAsking()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        Inside(f.Form).PlusMemo1()->SetModified(true);
        Inside(f.Form).FPromptSave() = true;
        f.Select(70, 0);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        // Action code 1 is set mid-reading. Once the engine finishes, the window must hide with no
        // message box, despite the modified text and FPromptSave, and the code goes back to 0.
        Inside(f.Form).FActionCode() = 1;
        QVERIFY(f.PumpUntil([&] {
            f.Engine->FinishAll();
            return !f.Form->isVisible();
        }));
        QVERIFY(f.Boxes->Shown.isEmpty());
        QCOMPARE(int(Inside(f.Form).FActionCode()), 0);
    }

    void aReadingThatCannotStartPutsItsButtonUp()
    {
        TReaderWindowFixture f(TReaderWindowFixture::Fake, true, 2, true);
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        // Each failed start shows one message box, so the count goes 1, 2, 3 over the three
        // clicks.
        QCOMPARE(f.Boxes->Shown.size(), 1);
        // The component's own words (the README tells what to start).
        QVERIFY2(f.Boxes->Shown[0].Text.startsWith(
                     QStringLiteral("The Active property must be TRUE before the Speed method can be called")),
                 qPrintable(f.Boxes->Shown[0].Text));
        QVERIFY(!Inside(f.Form).FSpeaking());
        QVERIFY(!Inside(f.Form).sbtnVCRPlay()->Down());
        QVERIFY(Inside(f.Form).sbtnVCRPlay()->isEnabled());
        f.Click(Inside(f.Form).sbtnVCRPlay()); // and it can be tried again
        QCOMPARE(f.Boxes->Shown.size(), 2);
        f.Click(Inside(f.Form).sbtnVCRPlayBegin());
        QCOMPARE(f.Boxes->Shown.size(), 3);
        QVERIFY(!Inside(f.Form).sbtnVCRPlayBegin()->Down());
        // A pasted text that cannot be read leaves ClipPlay up as well.
        Inside(f.Form).sbtnVCRPastePlay()->SetDown(true);
        // Called directly, StartSpeaking throws rather than showing a box, yet it still puts
        // PastePlay back up and enabled.
        QVERIFY_THROWS_EXCEPTION(std::exception, f.Form->StartSpeaking(0, 10));
        QVERIFY(!Inside(f.Form).sbtnVCRPastePlay()->Down());
        QVERIFY(Inside(f.Form).sbtnVCRPastePlay()->isEnabled());
        QVERIFY(!Inside(f.Form).FSpeaking());
    }
};

QTEST_MAIN(TestReadingLoop)
#include "tst_readingloop.moc"
