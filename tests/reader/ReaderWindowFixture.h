#pragma once
// A main window for tests: a private program folder with a one-language catalogue whose voice
// uses the engine's default mode, the scripted fake engine (or espeak-ng), the fake message boxes,
// and helpers to drive the reading and look at the editor.

#include "MainFormTestAccess.h"
#include "reader/MainFormU.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class FakeTTSEngine;
class TFakeMessageService;
class TLQNPVoice;
class TLQNPLanguage;

class TReaderWindowFixture {
public:
    enum TEngine { Fake,
                   Espeak };
    // Manual fakes move only when the test steps them; timed ones step every WordIntervalMs.
    explicit TReaderWindowFixture(TEngine engine = Fake, bool manual = true, int wordIntervalMs = 2,
                                  bool failOpen = false);
    ~TReaderWindowFixture();

    TfrmMain *Form = nullptr;
    FakeTTSEngine *Engine = nullptr; // the window's fake engine (null with espeak-ng)
    std::unique_ptr<TFakeMessageService> Boxes;
    QStringList Marks; // the editor's selected text at every word mark, in order

    // Editor text, paragraphs separated by '\n'.
    void SetText(const QString &text);
    QString Text() const;
    QString SelText() const;
    int SelStart() const;
    int SelLength() const;
    void Select(int start, int length);

    // Clicks a speed button as the user does (Down toggled, then its click).
    void Click(TSpeedButton *button);
    // Handles pending events until cond holds; false after timeoutMs.
    static bool PumpUntil(const std::function<bool()> &cond, int timeoutMs = 5000);
    static void Pump();
    // The texts handed to the engine so far.
    QStringList Spoken() const;
    // Plays the rest of the current utterance on the fake and handles what follows.
    void FinishUtterance();

    static QString HomeDir();

private:
    static QTemporaryDir *Home();
};
