// The transport commands around the reading: blank sentences under the caret, the buttons and
// the Controls menu in every state, the Selection button's rule, and the speed slider and label.

#include "ReaderWindowFixture.h"

#include "FakeTTSEngine.h"
#include "controls/GlideScroller.h"
#include "language/LQNPLang.h"
#include "language/pmUSentences.h"
#include "editor/PlusMemoU.h"
#include "speech/TTS.h"
#include "ui/Menus.h"
#include "FakeMessageService.h"
#include "ui/Timer.h"

#include <QTest>
#include <QTimer>

namespace {
const QString kText = QStringLiteral("The first sentence is here. The second one follows.\n"
                                     "A new paragraph starts now. It ends here.");
}

class TestTransport : public QObject {
    Q_OBJECT

private slots:
    void blankSentence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("punctuation and spaces") << QStringLiteral(" \t\r\n\"',.") << true;
        QTest::newRow("a letter") << QStringLiteral(" . a") << false;
        QTest::newRow("exclamation") << QStringLiteral("!") << false;
        QTest::newRow("non-breaking space") << QStringLiteral("\u00A0") << false;
    }
    void blankSentence()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QCOMPARE(TfrmMain::IsBlankSentence(text), blank);
    }

    void playFromABlankSentence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("readFrom"); // caret position where the reading starts
        QTest::addColumn<QString>("first");
        // Trailing blanks after the last terminator: back to the last sentence that is not blank.
        QTest::newRow("trailing blanks") << QStringLiteral("One sentence here. Two words. \" . ,  ") << 33 << 18
                                         << QStringLiteral(" Two words.");
        // A blank sentence followed by text is read from where it is.
        QTest::newRow("blank before text") << QStringLiteral("Start here now.\n...\nThe end of it.") << 18 << 17
                                           << QStringLiteral("...\r\n");
        // Excluded characters are not spoken: a sentence of them and blanks is blank.
        QTest::newRow("excluded characters") << QStringLiteral("One sentence here. Two words. <<>> , <>") << 33 << 18
                                             << QStringLiteral(" Two words.");
        // Only blanks: the caret goes to the first sentence.
        QTest::newRow("only blanks") << QStringLiteral("\", ,\"\n\n' , '") << 11 << 0
                                     << QStringLiteral("\", ,\"\r\n");
    }
    void playFromABlankSentence()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, readFrom);
        QFETCH(QString, first);
        TReaderWindowFixture f;
        f.SetText(text);
        f.Select(caret, 0);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        QVERIFY(Inside(f.Form).FSpeaking());
        QCOMPARE(Inside(f.Form).FSpeakStart(), readFrom);
        QCOMPARE(f.Spoken().value(0), first);
    }

    // Play builds the spoken text of a long sentence once: the check for a blank sentence stops
    // at its first word.
    void playBuildsTheSentenceOnce()
    {
        TReaderWindowFixture f;
        const QString text = QStringLiteral("word ").repeated(20000) + QStringLiteral("end.");
        f.SetText(text);
        f.Select(0, 0);
        auto built = [&] {
            return Inside(f.Form).FNavCursor()->CharsBuilt() + Inside(f.Form).FSpeakCursor()->CharsBuilt();
        };
        const qint64 before = built();
        f.Click(Inside(f.Form).sbtnVCRPlay());
        QVERIFY(Inside(f.Form).FSpeaking());
        QCOMPARE(f.Spoken().value(0), text);
        QCOMPARE(built() - before, qint64(text.size()));
    }

    // A caret set far into a long text still loading waits there for its text; Play reads from
    // it at once (the sentences come from the editor's model, which holds the whole text), and
    // the loading goes on in its steps.
    void playFromACaretStillLoading()
    {
        TReaderWindowFixture f;
        QStringList lines;
        for (int i = 0; i < 150000; ++i)
            lines << QStringLiteral("Line %1 of a long text.").arg(i);
        const QString text = lines.join('\n');
        f.SetText(text);
        TPlusMemoU *memo = Inside(f.Form).PlusMemo1();
        const int caret = int(lines.mid(0, 140000).join(QStringLiteral("\r\n")).size()) + 2;
        f.Select(caret, 0);
        QCOMPARE(memo->GetSelStart(), caret);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        QVERIFY(Inside(f.Form).FSpeaking());
        QCOMPARE(Inside(f.Form).FSpeakStart(), caret);
        QCOMPARE(f.Spoken().value(0), QStringLiteral("Line 140000 of a long text."));
        QVERIFY(memo->Model()->Loading());
        QVERIFY(memo->document()->characterCount() < text.size() / 2);
    }

    // A sentence over a hundred thousand short lines of a text still loading: Play answers
    // before the sentence is read (its paragraphs are formatted in steps, the window handling
    // events between them), and it is read once, whole; a Stop meanwhile reads nothing, and a
    // Play after that Stop reads it once (at once when the steps are done), not once per Play.
    void playOverManyParagraphsAnswersFirst_data()
    {
        QTest::addColumn<QString>("clicks"); // after the first Play: s Stop, p Play
        QTest::addColumn<int>("readings");
        QTest::newRow("Play") << QString() << 1;
        QTest::newRow("Play, Stop") << QStringLiteral("s") << 0;
        QTest::newRow("Play, Stop, Play") << QStringLiteral("sp") << 1;
    }
    void playOverManyParagraphsAnswersFirst()
    {
        QFETCH(QString, clicks);
        QFETCH(int, readings);
        TReaderWindowFixture f;
        const QString text = QStringLiteral("a\n").repeated(150000) + QStringLiteral("end");
        f.SetText(text);
        f.Select(0, 0);
        QVERIFY(Inside(f.Form).PlusMemo1()->Model()->Loading());
        int spokenWhenAnswered = -1;
        QTimer::singleShot(0, f.Form, [&] { spokenWhenAnswered = int(f.Spoken().size()); });
        f.Click(Inside(f.Form).sbtnVCRPlay());
        QVERIFY(Inside(f.Form).FSpeaking());
        // Quick clicks: the first Play's next step still waits in the queue.
        for (QChar c : clicks)
            f.Click(c == u's' ? Inside(f.Form).sbtnVCRStop() : Inside(f.Form).sbtnVCRPlay());
        if (readings > 0)
            QVERIFY(f.PumpUntil([&] { return !f.Spoken().isEmpty(); }, 60000));
        // A second reading would come with the first: the steps' progress is shared.
        f.Pump();
        f.Pump();
        if (clicks.isEmpty())
            QCOMPARE(spokenWhenAnswered, 0);
        QCOMPARE(int(f.Spoken().size()), readings);
        if (readings > 0)
            QCOMPARE(f.Spoken().value(0), QString(text).replace(QLatin1String("\n"), QLatin1String("\r\n")));
    }

    void playButtonClickedWhileReadingStaysDown()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlay());
        f.Click(Inside(f.Form).sbtnVCRPlay());
        QVERIFY(Inside(f.Form).sbtnVCRPlay()->Down());
        QVERIFY(Inside(f.Form).FSpeaking());
        QCOMPARE(f.Spoken().size(), 1);
    }

    void selectionButtonFollowsTheSelection_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("two") << 2 << false;
        QTest::newRow("three") << 3 << true;
        QTest::newRow("three backwards") << -3 << true;
        QTest::newRow("two backwards") << -2 << false;
    }
    void selectionButtonFollowsTheSelection()
    {
        QFETCH(int, length);
        QFETCH(bool, enabled);
        TReaderWindowFixture f;
        f.SetText(kText);
        f.Select(10, length);
        QCOMPARE(Inside(f.Form).sbtnVCRPlaySelection()->isEnabled(), enabled);
        // The mouse release updates the buttons through a posted message.
        Inside(f.Form).PlusMemo1()->SetSelStart(5);
        Inside(f.Form).PlusMemo1()->SetSelLength(length == 0 ? 10 : 0);
        f.Form->PlusMemo1MouseUp(Inside(f.Form).PlusMemo1());
        f.Pump();
        QCOMPARE(Inside(f.Form).sbtnVCRPlaySelection()->isEnabled(), length == 0);
    }

    // Controls menu entries, as enabled when the menu opens:
    // Play, Pause, Stop, Paste and Play, Play from beginning, Play selection.
    void controlsMenu_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected"); // one letter per entry: 1 enabled, 0 disabled
        QTest::newRow("idle") << "idle"
                              << "100110";
        QTest::newRow("idle with selection") << "selected"
                                             << "100111";
        QTest::newRow("reading") << "play"
                                 << "011000";
        QTest::newRow("reading from the top") << "top"
                                              << "011000";
        QTest::newRow("reading the selection") << "selection"
                                               << "011000";
        QTest::newRow("paused") << "paused"
                                << "011000";
        QTest::newRow("paragraph pause") << "parpause"
                                         << "011000";
        QTest::newRow("reading a pasted text") << "clipplay"
                                               << "011000";
        QTest::newRow("play that could not start") << "failed"
                                                   << "100110";
        QTest::newRow("after the reading") << "after"
                                           << "100110";
    }
    void controlsMenu()
    {
        QFETCH(QString, state);
        QFETCH(QString, expected);
        TReaderWindowFixture f(TReaderWindowFixture::Fake, true, 2, state == "failed"); // failed: no sound device
        f.SetText(kText);
        TfrmMain *m = f.Form;
        if (state == "selected")
            f.Select(4, 10);
        else if (state == "play" || state == "paused" || state == "after")
            f.Click(Inside(m).sbtnVCRPlay());
        else if (state == "top")
            f.Click(Inside(m).sbtnVCRPlayBegin());
        else if (state == "selection") {
            f.Select(4, 10);
            f.Click(Inside(m).sbtnVCRPlaySelection());
        } else if (state == "parpause") {
            Inside(m).TimerParDelay()->SetInterval(100000);
            f.Select(30, 0);
            f.Click(Inside(m).sbtnVCRPlay());
            f.FinishUtterance();
            QVERIFY(Inside(m).TimerParDelay()->Running());
        } else if (state == "clipplay") {
            Inside(m).sbtnVCRPastePlay()->SetDown(true);
            m->StartSpeaking(0, 10);
        } else if (state == "failed") {
            f.Click(Inside(m).sbtnVCRPlay());
            QCOMPARE(f.Boxes->Shown.size(), 1);
        }
        if (state == "paused")
            f.Click(Inside(m).sbtnVCRPause());
        if (state == "after")
            f.Click(Inside(m).sbtnVCRStop());
        const QList<TMenuItem *> entries{Inside(m).mainPlay(), Inside(m).mainPause(), Inside(m).mainStop(), Inside(m).mainPasteandPlay(),
                                         Inside(m).mainPlayfrombeginning(), Inside(m).mainPlaySelection()};
        for (TMenuItem *a : entries)
            a->SetEnabled(false);       // stale states: the opening must set each entry
        Inside(m).Controls1()->Click(); // the menu is about to open
        QString got;
        for (TMenuItem *a : entries)
            got += a->Enabled() ? '1' : '0';
        QCOMPARE(got, expected);
        QCOMPARE(Inside(m).mainPause()->Caption(), QStringLiteral("P&ause [Ctrl-Space]"));
    }

    void menuEntriesRunTheButtons()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        TfrmMain *m = f.Form;
        f.Select(60, 0);
        m->Playfrombeginning1Click(Inside(m).mainPlayfrombeginning());
        QVERIFY(Inside(m).sbtnVCRPlayBegin()->Down());
        QCOMPARE(f.Spoken().value(0), QStringLiteral("The first sentence is here."));
        m->mnuTKPauseClick(Inside(m).mainPause());
        QVERIFY(Inside(m).sbtnVCRPause()->Down());
        QVERIFY(f.Engine->IsPaused());
        m->mnuTKPauseClick(Inside(m).mainPause());
        QVERIFY(!Inside(m).sbtnVCRPause()->Down());
        m->btnResetClick(Inside(m).mainStop());
        QVERIFY(!Inside(m).FSpeaking());
        f.Select(4, 10);
        m->mainPlaySelectionClick(Inside(m).mainPlaySelection());
        QVERIFY(Inside(m).FRangeMode());
    }

    void speedSliderAndLabel()
    {
        TReaderWindowFixture f;
        f.SetText(kText);
        TfrmMain *m = f.Form;
        TLQNPVoice *v = Inside(m).FVoice();
        QVERIFY(v);
        const int defSpeed = v->GetDefSpeed();
        // Idle: only the voice's stored speed changes.
        Inside(m).sclSpeed()->SetPosition(4);
        m->sclSpeedChange(Inside(m).sclSpeed(), 4);
        const int atFour = TLQNPVoice::SpeedFromPosition(4, v->GetMinSpeed(), defSpeed, v->GetMaxSpeed());
        QCOMPARE(v->GetSpeed(), atFour);
        QVERIFY(f.Engine->Log.filter(QStringLiteral("speed")).isEmpty());

        // Reading: the engine takes the new speed at once.
        f.Click(Inside(m).sbtnVCRPlay());
        QCOMPARE(f.Engine->CurrentSpeed, unsigned(atFour));
        Inside(m).sclSpeed()->SetPosition(-10);
        m->sclSpeedChange(Inside(m).sclSpeed(), -10);
        QCOMPARE(v->GetSpeed(), v->GetMinSpeed());
        QCOMPARE(f.Engine->CurrentSpeed, unsigned(v->GetMinSpeed()));

        // The label returns slider, voice and engine to the default speed.
        m->lblSpeedClick(Inside(m).lblSpeed());
        QCOMPARE(Inside(m).sclSpeed()->Position(), 0);
        QCOMPARE(v->GetSpeed(), defSpeed);
        QCOMPARE(f.Engine->CurrentSpeed, unsigned(defSpeed));
        v->SetSpeed(defSpeed);
    }

    void sliderIsReversedAndSilentForCode()
    {
        TReaderWindowFixture f;
        TfrmMain *m = f.Form;
        QCOMPARE(Inside(m).sclSpeed()->Min(), -10);
        QCOMPARE(Inside(m).sclSpeed()->Max(), 10);
        QVERIFY(Inside(m).sclSpeed()->ReverseDir());
        int changes = 0;
        auto previous = Inside(m).sclSpeed()->OnChange;
        Inside(m).sclSpeed()->OnChange = [&](QObject *, int) { ++changes; };
        Inside(m).sclSpeed()->SetPosition(3);
        QCOMPARE(changes, 0);
        Inside(m).sclSpeed()->OnChange = previous;
    }
};

QTEST_MAIN(TestTransport)
#include "tst_transport.moc"
