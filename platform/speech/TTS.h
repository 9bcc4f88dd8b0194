#pragma once
// The text-to-speech component TTTS: selects one of the engine's modes, speaks text
// asynchronously and reports, on the thread that owns it and through its event loop, when the
// audio starts, which word is being heard and when the audio stops.
//
// Notices (Qt signals; connect them to handlers such as TTS1AudioStopEvent):
//   OnAudioStartEvent   the first sample of a cycle is heard (a cycle runs from a Speak into an
//                       idle engine until everything queued meanwhile has been heard);
//   OnWordPositionEvent the word at Offset UTF-16 units (the editor's character positions)
//                       into the text of the Speak being heard is about to be heard;
//   OnAudioStopEvent    the cycle ended: its last sample was heard, or AudioReset discarded it.
// One start and one stop per cycle; AudioReset with no cycle open gives no stop; a stop is
// never delivered inside the call that caused it; notices of discarded text never arrive.

#include "speech/TTSEngine.h"
#include "speech/TTSModes.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// A failure with a text of the component's own (misuse) or of the engine, and a result code.
class EOleError : public std::runtime_error {
public:
    EOleError(const QString &message, qint32 code);
    QString Message() const { return FMessage; }
    qint32 ErrorCode() const { return FCode; }

private:
    QString FMessage;
    qint32 FCode;
};

// An engine call returned a result other than success. Message: the engine's text for the
// code (else a generic text), a line break and "OLE error %.8X".
class ESpeechError : public EOleError {
public:
    explicit ESpeechError(qint32 code);
};

enum TOutputDest { odAudioDevice,
                   odFile,
                   odDirect,
                   odOther };
enum TCharacterSet { csText,
                     csIPAPhonetic,
                     csEnginePhonetic };
enum TControlTags { ctNone,
                    ctTagged };

class TTTS : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QUuid ModeID READ ModeID WRITE SetModeID)
    Q_PROPERTY(QString ModeName READ ModeName WRITE SetModeName)
    Q_PROPERTY(int Pitch READ Pitch WRITE SetPitch)
    Q_PROPERTY(uint Speed READ Speed WRITE SetSpeed)
    Q_PROPERTY(bool AudioPaused READ AudioPaused WRITE SetAudioPaused)
    Q_PROPERTY(int AudioDeviceID READ AudioDeviceID WRITE SetAudioDeviceID)

public:
    // Takes the engine's default mode (the male mode of espeak-ng's default English voice).
    // Without an engine or a mode it is created all the same and fails when activated.
    explicit TTTS(QObject *owner = nullptr);
    ~TTTS() override;

    // Engine used by TTTS objects created from now on (tests install a fake before the window
    // that owns the component is created). An empty factory restores espeak-ng.
    static void SetEngineFactory(TTSEngineFactory factory);
    // Where exceptions thrown by notice handlers go (they never unwind into the event loop).
    // Unset: a warning on stderr.
    static void SetUncaughtHandler(std::function<void(std::exception_ptr)> handler);

    // Setting True selects the mode in the engine and opens the audio destination; any failure
    // (no engine, no mode, no sound device) leaves it False and raises nothing.
    bool Active() const { return FActive; }
    void SetActive(bool value);

    // Only while not Active. An identifier or name that no mode has: "The value assigned to the
    // ModeName property is invalid". ModeName "Default" names the default mode.
    QUuid ModeID() const;
    void SetModeID(const QUuid &id);
    QString ModeName() const;
    void SetModeName(const QString &name);
    const TTSModeInfo *Mode() const; // the selected mode, or null
    const std::vector<TTSModeInfo> &Modes() const { return FModes; }

    // Base pitch in hertz and speed in words per minute. Need Active; 0 is ignored (the mode
    // keeps its own value); an engine failure raises ESpeechError.
    int Pitch() const { return FPitch; }
    void SetPitch(int hz);
    unsigned Speed() const { return FSpeed; }
    void SetSpeed(unsigned wpm);

    // Hands the text to the engine as plain text (never as engine commands) and returns at
    // once; it joins the open cycle or opens one. Needs Active.
    void Speak(const QString &text);

    // Needs Active. Pausing holds the audio at the sample (and any text spoken meanwhile);
    // pausing gives no audio stop.
    bool AudioPaused() const { return FPaused; }
    void SetAudioPaused(bool value);
    // Needs Active. Stops the audio at once, discards all queued text, clears AudioPaused; an
    // open cycle is answered by one audio stop.
    void AudioReset();

    TOutputDest OutputDest() const { return FOutputDest; }
    void SetOutputDest(TOutputDest value) { FOutputDest = value; }
    int AudioDeviceID() const { return FAudioDeviceID; }
    void SetAudioDeviceID(int value) { FAudioDeviceID = value; }
    TCharacterSet CharacterSet() const { return FCharacterSet; }
    void SetCharacterSet(TCharacterSet value) { FCharacterSet = value; }
    TControlTags ControlTags() const { return FControlTags; }
    void SetControlTags(TControlTags value) { FControlTags = value; }

    // On: while a word notice waits for the event loop, a later word's notice replaces it, so a
    // window that cannot keep up with the words marks the latest one instead of falling behind.
    // Off by default: every word is reported (always, into a file).
    bool LatestWordOnly() const { return FLatestWordOnly; }
    void SetLatestWordOnly(bool value);

    // The engine object (tests reach a fake engine through it).
    ITTSEngine *Engine() const { return FEngine.get(); }
    // True while a cycle is open (spoken and its audio stop not yet delivered).
    bool CycleOpen() const { return FCycleOpen; }

signals:
    void OnWordPositionEvent(QObject *Sender, quint64 SpeechTimeStamp, int Offset);
    void OnAudioStartEvent(QObject *Sender, quint64 qTimeStamp);
    void OnAudioStopEvent(QObject *Sender, quint64 qTimeStamp);

private:
    class Receiver;
    friend class Receiver;
    void NoticeStarted(quint64 generation);
    void NoticeWord(quint64 generation, quint64 serial, int offset);
    void NoticeDrained(quint64 generation, quint64 lastSerial);
    void NoticeResetStop();
    int DefaultModeIndex() const;
    void RequireActive(const char *what) const;
    void RequireInactive(const char *what) const;
    void Guard(const std::function<void()> &f);
    static quint64 TimeStamp();

    std::unique_ptr<ITTSEngine> FEngine;
    std::unique_ptr<Receiver> FReceiver;
    std::vector<TTSModeInfo> FModes;
    int FModeIndex = -1;
    bool FActive = false;
    bool FPaused = false;
    bool FLatestWordOnly = false;
    int FPitch = 0;
    unsigned FSpeed = 0;
    TOutputDest FOutputDest = odAudioDevice;
    int FAudioDeviceID = -1;
    TCharacterSet FCharacterSet = csText;
    TControlTags FControlTags = ctNone;

    quint64 FGeneration = 1; // raised by every AudioReset and deactivation
    quint64 FLastSerial = 0; // serial of the most recent Speak
    bool FCycleOpen = false;
    bool FStartDelivered = false;
};
