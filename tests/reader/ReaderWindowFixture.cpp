/*
 * Builds a shown main window over one process-wide temporary program folder. It installs or
 * removes the fake engine before the window is made, and records the editor's selected text at
 * every word notice. The editor helpers reach the window through Inside(Form), and Pump and
 * PumpUntil run the event loop so queued speech and timer events reach it. The destructor resets
 * any reading, clears the editor's modified flag, deletes the window, pumps again and removes the
 * fake.
 */
#include "ReaderWindowFixture.h"

#include "FakeTTSEngine.h"
#include "language/LQNPLang.h"
#include "editor/PlusMemoU.h"
#include "speech/TTS.h"
#include "ui/Application.h"
#include "FakeMessageService.h"
#include "ui/Timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

QTemporaryDir *TReaderWindowFixture::Home()
{
    // The lambda runs on the first call only; later calls return the same folder until the post
    // routine clears it.
    static QTemporaryDir *home = [] {
        auto *dir = new QTemporaryDir;
        QDir(dir->path()).mkpath(QStringLiteral("Language"));
        QDir(dir->path()).mkpath(QStringLiteral("MyReadings"));
        // One language with one voice on the engine's default mode; speeds in words per minute.
        TTTS probe;
        // Mode may be null, and then ModeId1 is written empty.
        const TTSModeInfo *mode = probe.Mode();
        const QString modeId = mode ? mode->ModeID.toString(QUuid::WithBraces).toUpper() : QString();
        QFile ini(dir->path() + QStringLiteral("/Language/lqplusLanguage.ini"));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(QStringLiteral("[English]\nExclude=<>\nFlagIndex=0\nNoVoices=1\n"
                                     "DefSpeed1=175\nMinSpeed1=100\nMaxSpeed1=375\nDefPitch1=0\n"
                                     "ScreenName1=Tester\nModeId1=%1\n")
                          .arg(modeId)
                          .toUtf8());
        }
        // Set before the language unit starts, so code reading LOQUAVERSE_HOME finds this folder.
        qputenv("LOQUAVERSE_HOME", dir->path().toUtf8());
        LQNPLangInitialize(dir->path());
        return dir;
    }();
    // Removed when the application ends, after the test's windows; a static would outlive it.
    static const bool removedAtExit = [] {
        // Registered once, through its own static, so the folder is deleted exactly once when
        // QCoreApplication ends.
        qAddPostRoutine([] {
            delete home;
            home = nullptr;
        });
        return true;
    }();
    Q_UNUSED(removedAtExit);
    return home;
}

QString TReaderWindowFixture::HomeDir()
{
    return Home()->path();
}

TReaderWindowFixture::TReaderWindowFixture(TEngine engine, bool manual, int wordIntervalMs, bool failOpen)
{
    if (engine == Fake) {
        FakeTTSEngine::Install();
        FakeTTSEngine::Defaults().Manual = manual;
        FakeTTSEngine::Defaults().WordIntervalMs = wordIntervalMs;
        FakeTTSEngine::Defaults().FailOpen = failOpen;
    } else {
        FakeTTSEngine::Uninstall();
    }
    // Called before the window is made, so the folder and its language file exist when the window
    // reads them.
    Home();
    Boxes = std::make_unique<TFakeMessageService>();
    Application().ResetTerminated();
    Form = new TfrmMain;
    if (engine == Fake)
        Engine = dynamic_cast<FakeTTSEngine *>(Inside(Form).TTS1()->Engine());
    // The tests follow the marks word by word: every word gets its notice however long a busy
    // machine holds the test's event loop (the program marks the latest word instead).
    if (engine == Espeak)
        Inside(Form).TTS1()->SetLatestWordOnly(false);
    // Fallback when the window chose no voice: the first language and its voice 0. With an empty
    // language list, FVoice stays unset.
    if (!Inside(Form).FVoice()) {
        TLQNPLanguageList *langs = GetLanguages();
        if (langs && langs->Count() > 0) {
            Inside(Form).FLanguage() = langs->Objects[0];
            Inside(Form).FVoice() = Inside(Form).FLanguage()->GetVoice(0);
        }
    }
    // A 30 ms interval keeps the tests' waits on this timer short.
    Inside(Form).TimerParDelay()->SetInterval(30);
    Form->resize(600, 525);
    Form->show();
    // Form is the connection's context, so the lambda, which captures this, is disconnected when
    // the window is deleted.
    QObject::connect(Inside(Form).TTS1(), &TTTS::OnWordPositionEvent, Form, [this] { Marks << SelText(); });
}

TReaderWindowFixture::~TReaderWindowFixture()
{
    if (Form) {
        if (Inside(Form).FSpeaking())
            lq::guarded([&] { Form->btnResetClick(Form); });
        // Cleared so that deleting the window does not meet unsaved text.
        Inside(Form).PlusMemo1()->SetModified(false);
        delete Form;
    }
    // Runs what the window's end left queued before the fake is uninstalled.
    Pump();
    FakeTTSEngine::Uninstall();
}

void TReaderWindowFixture::SetText(const QString &text)
{
    Inside(Form).PlusMemo1()->SetText(text);
    // Puts the cursor at the start, whatever selection the previous text had.
    Inside(Form).PlusMemo1()->SetSelStart(0);
    Pump();
}

QString TReaderWindowFixture::Text() const
{
    return Inside(Form).PlusMemo1()->GetText();
}

QString TReaderWindowFixture::SelText() const
{
    return Inside(Form).PlusMemo1()->GetSelText();
}

int TReaderWindowFixture::SelStart() const
{
    return Inside(Form).PlusMemo1()->GetSelStart();
}

int TReaderWindowFixture::SelLength() const
{
    return Inside(Form).PlusMemo1()->GetSelLength();
}

void TReaderWindowFixture::Select(int start, int length)
{
    Inside(Form).PlusMemo1()->SetSelStart(start);
    Inside(Form).PlusMemo1()->SetSelLength(length);
    // Calls the window's own selection handler, so the window updates from the new selection as
    // after a move in the editor.
    Form->PlusMemo1SelMove(Inside(Form).PlusMemo1());
}

void TReaderWindowFixture::Click(TSpeedButton *button)
{
    button->Click();
}

bool TReaderWindowFixture::PumpUntil(const std::function<bool()> &cond, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // Cond is tested before any pumping, so a condition that already holds returns true at once.
    // With timeoutMs 5000, the first failed check after 5000 ms returns false.
    while (!cond()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(1);
    }
    return true;
}

void TReaderWindowFixture::Pump()
{
    // Five passes, so events posted while earlier ones were handled also get handled.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QStringList TReaderWindowFixture::Spoken() const
{
    QStringList out;
    // Empty with espeak-ng, where Engine is null.
    if (Engine)
        for (const auto &s : Engine->SpokenTexts)
            out << s.Text;
    return out;
}

void TReaderWindowFixture::FinishUtterance()
{
    // Only with the fake engine: Engine must not be null.
    Engine->FinishUtterance();
    Pump();
}
