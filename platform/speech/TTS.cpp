/*
 * Implements the TTTS component on top of an ITTSEngine, made by an installable factory or else
 * espeak-ng. The engine reports through Receiver, which forwards to the Notice methods. These drop
 * any notice whose generation is no longer current, then emit the public signals through Guard.
 * FGeneration is raised on activation, deactivation and AudioReset, so notices from discarded work
 * are ignored. FCycleOpen and FStartDelivered give one start and one stop per cycle. Modes are
 * chosen while inactive; Pitch, Speed, Speak, AudioPaused and AudioReset need Active.
 */
#include "speech/TTS.h"

#include <QDateTime>
#include <QMetaObject>
#include <QtGlobal>
#include <cstdio>
#include <mutex>

namespace {

// Result code of misuse (an OLE error raised by the component itself, not by the engine).
constexpr qint32 MisuseCode = qint32(0x80040200u);

// Factory() is read and written only under this lock. The constructor copies the factory under it
// and calls the copy outside it, so a factory that calls SetEngineFactory cannot deadlock the
// non-recursive mutex.
std::mutex gFactoryMutex;
TTSEngineFactory &Factory()
{
    static TTSEngineFactory f;
    return f;
}
std::function<void(std::exception_ptr)> &Uncaught()
{
    static std::function<void(std::exception_ptr)> h;
    return h;
}

// Example: a code with no text of its own gives "Speech engine error", a line break, then "OLE
// error " and the code as 8 upper-case hex digits; -1 gives FFFFFFFF.
QString EngineMessage(qint32 code)
{
    QString text = TTSResult::Text(code);
    if (text.isEmpty())
        text = QStringLiteral("Speech engine error");
    return text + QLatin1Char('\n') + QStringLiteral("OLE error ")
           + QString::number(quint32(code), 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

} // namespace

QString TTSResult::Text(qint32 code)
{
    switch (code) {
    case Ok: return QStringLiteral("The operation completed successfully.");
    case NotImplemented: return QStringLiteral("Not implemented.");
    case Fail: return QStringLiteral("Unspecified error.");
    case InvalidArg: return QStringLiteral("The parameter is incorrect.");
    case OutOfMemory: return QStringLiteral("Not enough memory to complete the operation.");
    case NoAudioDevice: return QStringLiteral("No sound device is available.");
    case EngineInit: return QStringLiteral("The speech engine could not be initialised.");
    case ModeNotFound: return QStringLiteral("The speech engine has no such mode.");
    case AudioOutput: return QStringLiteral("The audio output could not be opened.");
    // Unknown codes give an empty text; EngineMessage then substitutes a generic one.
    default: return QString();
    }
}

EOleError::EOleError(const QString &message, qint32 code)
    : std::runtime_error(message.toStdString()), FMessage(message), FCode(code)
{
}

ESpeechError::ESpeechError(qint32 code) : EOleError(EngineMessage(code), code) {}

// The object that receives the engine's notices; it is the Sender of the events.
class TTTS::Receiver : public QObject, public ITTSEngineSink {
public:
    explicit Receiver(TTTS *owner) : FOwner(owner) { setObjectName(QStringLiteral("TTSNotifySink")); }
    void EngineAudioStarted(quint64 generation) override { FOwner->NoticeStarted(generation); }
    void EngineWordPosition(quint64 generation, quint64 serial, int offset) override
    {
        FOwner->NoticeWord(generation, serial, offset);
    }
    void EngineAudioDrained(quint64 generation, quint64 lastSerial) override
    {
        FOwner->NoticeDrained(generation, lastSerial);
    }

private:
    TTTS *FOwner;
};

void TTTS::SetEngineFactory(TTSEngineFactory factory)
{
    std::lock_guard lock(gFactoryMutex);
    Factory() = std::move(factory);
}

void TTTS::SetUncaughtHandler(std::function<void(std::exception_ptr)> handler)
{
    Uncaught() = std::move(handler);
}

// Exceptions from the factory or from Modes leave no engine and no modes. FModeIndex then becomes
// -1, and SetActive(true) returns without effect.
TTTS::TTTS(QObject *owner) : QObject(owner), FReceiver(std::make_unique<Receiver>(this))
{
    setObjectName(QStringLiteral("TTS1"));
    TTSEngineFactory factory;
    {
        std::lock_guard lock(gFactoryMutex);
        factory = Factory();
    }
    try {
        FEngine = factory ? factory() : CreateEspeakEngine();
        if (FEngine)
            FModes = FEngine->Modes();
    } catch (...) {
        FEngine.reset();
        FModes.clear();
    }
    // The default mode: the male mode of the engine's default English voice, else the first.
    FModeIndex = DefaultModeIndex();
}

TTTS::~TTTS()
{
    // Close only after a successful Open, matching SetActive.
    if (FEngine && FActive)
        FEngine->Close();
    FEngine.reset(); // joins the engine's threads before the receiver goes
}

quint64 TTTS::TimeStamp()
{
    return quint64(QDateTime::currentMSecsSinceEpoch());
}

// The first mode marked Default wins, else index 0; -1 only when there are no modes.
int TTTS::DefaultModeIndex() const
{
    for (size_t i = 0; i < FModes.size(); ++i)
        if (FModes[i].Default)
            return int(i);
    return FModes.empty() ? -1 : 0;
}

void TTTS::RequireActive(const char *what) const
{
    if (!FActive || !FEngine)
        throw EOleError(QStringLiteral("The Active property must be TRUE before the %s method can be called")
                            .replace(QStringLiteral("%s"), QLatin1String(what)),
                        MisuseCode);
}

void TTTS::RequireInactive(const char *what) const
{
    if (FActive)
        throw EOleError(QStringLiteral("The Active property must be FALSE before you can set the %s property")
                            .replace(QStringLiteral("%s"), QLatin1String(what)),
                        MisuseCode);
}

void TTTS::SetLatestWordOnly(bool value)
{
    FLatestWordOnly = value;
    if (FEngine)
        FEngine->SetLatestWordOnly(value);
}

// FActive is only set after a successful Open, so FEngine exists on the deactivation path. The
// generation is raised before Close so notices the engine already posted fail the generation
// check.
void TTTS::SetActive(bool value)
{
    if (value == FActive)
        return;
    if (!value) {
        ++FGeneration;
        FEngine->Close();
        FActive = false;
        FPaused = false;
        FCycleOpen = false;
        FStartDelivered = false;
        return;
    }
    if (!FEngine || FModeIndex < 0)
        return;
    try {
        // Raised before Open so notices of any earlier generation still in flight are ignored. A
        // failed or throwing Open is followed by Close to undo a partial open, with any further
        // exception swallowed; SetActive never raises.
        ++FGeneration;
        if (FEngine->Open(FModes[size_t(FModeIndex)], FReceiver.get(), FReceiver.get()) != TTSResult::Ok) {
            FEngine->Close();
            return;
        }
    } catch (...) {
        try {
            FEngine->Close();
        } catch (...) {
        }
        return;
    }
    FActive = true;
    FPaused = false;
    FCycleOpen = false;
    FStartDelivered = false;
}

QUuid TTTS::ModeID() const
{
    return FModeIndex >= 0 ? FModes[size_t(FModeIndex)].ModeID : QUuid();
}

void TTTS::SetModeID(const QUuid &id)
{
    RequireInactive("ModeID");
    for (size_t i = 0; i < FModes.size(); ++i)
        if (FModes[i].ModeID == id) {
            FModeIndex = int(i);
            return;
        }
    throw EOleError(QStringLiteral("The value assigned to the ModeName property is invalid"), MisuseCode);
}

QString TTTS::ModeName() const
{
    return FModeIndex >= 0 ? FModes[size_t(FModeIndex)].ModeName : QString();
}

void TTTS::SetModeName(const QString &name)
{
    RequireInactive("ModeName");
    int found = -1;
    // "Default" matches in any case; other names must match exactly, and the first of duplicate
    // names wins.
    if (name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
        found = DefaultModeIndex();
    } else {
        for (size_t i = 0; i < FModes.size() && found < 0; ++i)
            if (FModes[i].ModeName == name)
                found = int(i);
    }
    if (found < 0)
        throw EOleError(QStringLiteral("The value assigned to the ModeName property is invalid"), MisuseCode);
    FModeIndex = found;
}

const TTSModeInfo *TTTS::Mode() const
{
    return FModeIndex >= 0 ? &FModes[size_t(FModeIndex)] : nullptr;
}

void TTTS::SetPitch(int hz)
{
    RequireActive("Pitch");
    // NotImplemented (the engine's answer to 0) returns quietly and leaves FPitch as it was;
    // FPitch only records values the engine accepted.
    const qint32 rc = FEngine->SetPitch(hz);
    if (rc == TTSResult::NotImplemented)
        return;
    if (rc != TTSResult::Ok)
        throw ESpeechError(rc);
    FPitch = hz;
}

void TTTS::SetSpeed(unsigned wpm)
{
    RequireActive("Speed");
    const qint32 rc = FEngine->SetSpeed(wpm);
    if (rc == TTSResult::NotImplemented)
        return;
    if (rc != TTSResult::Ok)
        throw ESpeechError(rc);
    FSpeed = wpm;
}

void TTTS::Speak(const QString &text)
{
    RequireActive("Speak");
    // The serial advances even if the engine refuses the text. A failed Speak closes the cycle
    // only if this call opened it, so a cycle already playing keeps going.
    const quint64 serial = ++FLastSerial;
    const bool opened = !FCycleOpen;
    if (opened) {
        FCycleOpen = true;
        FStartDelivered = false;
    }
    const qint32 rc = FEngine->Speak(FGeneration, serial, text);
    if (rc != TTSResult::Ok) {
        if (opened)
            FCycleOpen = false;
        throw ESpeechError(rc);
    }
}

void TTTS::SetAudioPaused(bool value)
{
    RequireActive("AudioPaused");
    // A repeated value is not passed to the engine.
    if (value == FPaused)
        return;
    FPaused = value;
    FEngine->SetPaused(value);
}

void TTTS::AudioReset()
{
    RequireActive("AudioReset");
    // The new generation goes to Reset first, so every notice of the discarded text fails the
    // generation check. The stop is queued on the receiver, so it arrives after this call returns.
    // NoticeResetStop checks no generation, because it stands for the cycle just discarded.
    ++FGeneration;
    FEngine->Reset(FGeneration);
    FPaused = false;
    if (FCycleOpen) {
        FCycleOpen = false;
        FStartDelivered = false;
        QMetaObject::invokeMethod(
            FReceiver.get(), [this] { NoticeResetStop(); }, Qt::QueuedConnection);
    }
}

void TTTS::Guard(const std::function<void()> &f)
{
    try {
        f();
    } catch (...) {
        // A handler that itself throws is silenced so nothing unwinds into the event loop.
        if (Uncaught()) {
            try {
                Uncaught()(std::current_exception());
            } catch (...) {
            }
        } else {
            try {
                // Rethrown only to read the message of a std::exception.
                throw;
            } catch (const std::exception &e) {
                std::fprintf(stderr, "speech event handler failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "speech event handler failed\n");
            }
        }
    }
}

void TTTS::NoticeStarted(quint64 generation)
{
    // Only the first start of the current, open cycle is delivered.
    if (generation != FGeneration || !FCycleOpen || FStartDelivered)
        return;
    FStartDelivered = true;
    Guard([this] { emit OnAudioStartEvent(FReceiver.get(), TimeStamp()); });
}

void TTTS::NoticeWord(quint64 generation, quint64 serial, int offset)
{
    // The offset already refers to the text of the Speak being heard, so the serial is not needed.
    Q_UNUSED(serial);
    if (generation != FGeneration || !FCycleOpen)
        return;
    Guard([this, offset] { emit OnWordPositionEvent(FReceiver.get(), TimeStamp(), offset); });
}

void TTTS::NoticeDrained(quint64 generation, quint64 lastSerial)
{
    if (generation != FGeneration || !FCycleOpen)
        return;
    // Texts spoken after the engine found itself idle open the next cycle; their own start
    // and stop follow.
    FCycleOpen = lastSerial < FLastSerial;
    FStartDelivered = false;
    Guard([this] { emit OnAudioStopEvent(FReceiver.get(), TimeStamp()); });
}

void TTTS::NoticeResetStop()
{
    Guard([this] { emit OnAudioStopEvent(FReceiver.get(), TimeStamp()); });
}
