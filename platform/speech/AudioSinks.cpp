#include "speech/AudioSinks.h"

#include <QAudioDevice>
#include <QFile>
#include <QtEndian>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

using Clock = std::chrono::steady_clock;

// Consumes samples by the clock, like a device with a small buffer that plays nothing.
class NullSink : public IAudioSink {
public:
    explicit NullSink(double pace) : FPace(pace > 0 ? pace : 1.0) {}
    bool Open(int sampleRate, QString *) override
    {
        FRate = sampleRate;
        // Chunks of 2 ms of wall time (the player looks at the clock between chunks, which
        // times the word notices); four chunks of buffer, as a sound device would hold.
        FChunk = std::max<qint64>(16, qint64(FRate * std::max(1.0, FPace) * 0.002));
        FCapacity = FChunk * 4;
        return true;
    }
    double RoomDelay(qint64 count) override
    {
        std::lock_guard lk(FMutex);
        return Delay(FWritten - Consumed(Clock::now()), count);
    }
    qint64 Write(const qint16 *, qint64 count) override
    {
        std::unique_lock lk(FMutex);
        for (;;) {
            const double wait = Delay(FWritten - Consumed(Clock::now()), count);
            if (wait <= 0)
                break;
            FCv.wait_for(lk, std::chrono::duration<double>(wait));
            if (FInterrupted) {
                FInterrupted = false;
                return 0;
            }
        }
        if (!FRunning) {
            FRunning = true;
            FBase = FWritten;
            FStart = Clock::now();
        }
        FWritten += count;
        return count;
    }
    qint64 Pending() override
    {
        std::lock_guard lk(FMutex);
        return FWritten - Consumed(Clock::now());
    }
    void Flush() override
    {
        std::lock_guard lk(FMutex);
        FWritten = Consumed(Clock::now());
        FRunning = false;
    }
    void Close() override {}
    void Interrupt() override
    {
        std::lock_guard lk(FMutex);
        FInterrupted = true;
        FCv.notify_all();
    }
    qint64 ChunkSamples() const override { return FChunk; }
    double Pace() const override { return FPace; }

private:
    double Delay(qint64 pending, qint64 count) const
    {
        if (pending + count <= FCapacity || pending == 0)
            return 0;
        return double(pending + count - FCapacity) / (FRate * FPace);
    }
    qint64 Consumed(Clock::time_point now)
    {
        if (!FRunning)
            return FWritten;
        const double elapsed = std::chrono::duration<double>(now - FStart).count();
        const qint64 c = FBase + qint64(elapsed * FRate * FPace);
        if (c >= FWritten) {
            FRunning = false; // ran dry: the clock starts again with the next sample
            return FWritten;
        }
        return c;
    }

    double FPace;
    int FRate = 22050;
    qint64 FChunk = 256, FCapacity = 1024;
    std::mutex FMutex;
    std::condition_variable FCv;
    bool FInterrupted = false;
    bool FRunning = false;
    qint64 FWritten = 0, FBase = 0;
    Clock::time_point FStart;
};

// A 16-bit mono PCM WAV file; the header's sizes are brought up to date whenever the player
// goes idle and when the file is closed.
class WavFileSink : public IAudioSink {
public:
    explicit WavFileSink(const QString &path) : FFile(path) {}
    bool Open(int sampleRate, QString *error) override
    {
        FRate = sampleRate;
        if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (error)
                *error = FFile.errorString();
            return false;
        }
        FData = 0;
        WriteHeader();
        return true;
    }
    qint64 Write(const qint16 *samples, qint64 count) override
    {
        QByteArray bytes(int(count * 2), Qt::Uninitialized);
        for (qint64 i = 0; i < count; ++i)
            qToLittleEndian<qint16>(samples[i], bytes.data() + 2 * i);
        if (FFile.write(bytes) != bytes.size())
            return count; // a full disc loses audio, not the reading
        FData += quint32(bytes.size());
        return count;
    }
    qint64 Pending() override { return 0; }
    void Flush() override {}
    void Idle() override { UpdateHeader(); }
    void Close() override
    {
        if (FFile.isOpen()) {
            UpdateHeader();
            FFile.close();
        }
    }
    qint64 ChunkSamples() const override { return 4096; }
    double Pace() const override { return 0; }

private:
    void WriteHeader()
    {
        QByteArray h(44, '\0');
        char *p = h.data();
        memcpy(p, "RIFF", 4);
        qToLittleEndian<quint32>(36 + FData, p + 4);
        memcpy(p + 8, "WAVEfmt ", 8);
        qToLittleEndian<quint32>(16, p + 16);
        qToLittleEndian<quint16>(1, p + 20); // PCM
        qToLittleEndian<quint16>(1, p + 22); // mono
        qToLittleEndian<quint32>(quint32(FRate), p + 24);
        qToLittleEndian<quint32>(quint32(FRate * 2), p + 28);
        qToLittleEndian<quint16>(2, p + 32);  // block align
        qToLittleEndian<quint16>(16, p + 34); // bits
        memcpy(p + 36, "data", 4);
        qToLittleEndian<quint32>(FData, p + 40);
        FFile.write(h);
    }
    void UpdateHeader()
    {
        if (!FFile.isOpen())
            return;
        const qint64 end = FFile.pos();
        FFile.seek(0);
        WriteHeader();
        FFile.seek(end);
        FFile.flush();
    }
    QFile FFile;
    int FRate = 22050;
    quint32 FData = 0;
};

// The default sound device through the PulseAudio server (PipeWire serves the same protocol).
// Its buffer is kept small, and the latency it reports tells what has really been heard.
class PulseSink : public IAudioSink {
public:
    ~PulseSink() override { Close(); }
    bool Open(int sampleRate, QString *error) override
    {
        FRate = sampleRate;
        pa_sample_spec ss;
        ss.format = PA_SAMPLE_S16LE;
        ss.rate = uint32_t(sampleRate);
        ss.channels = 1;
        const uint32_t ms = uint32_t(sampleRate) * 2 / 1000; // bytes per millisecond
        pa_buffer_attr ba;
        ba.maxlength = uint32_t(-1);
        ba.tlength = 40 * ms;
        ba.prebuf = 10 * ms;
        ba.minreq = 10 * ms;
        ba.fragsize = uint32_t(-1);
        int err = 0;
        FStream = pa_simple_new(nullptr, "Loquaverse", PA_STREAM_PLAYBACK, nullptr, "Speech", &ss, nullptr, &ba, &err);
        if (!FStream) {
            if (error)
                *error = QString::fromUtf8(pa_strerror(err));
            return false;
        }
        return true;
    }
    qint64 Write(const qint16 *samples, qint64 count) override
    {
        int err = 0;
        FPadding = 0;
        if (!FStream || pa_simple_write(FStream, samples, size_t(count) * 2, &err) < 0)
            return count; // a lost server loses audio; the reading still ends
        return count;
    }
    void Tail() override
    {
        // The server starts a stream only once it holds its pre-buffer; silence behind the
        // last samples makes it play them. The silence does not count as pending.
        if (!FStream || FPadding > 0)
            return;
        std::vector<qint16> silence(size_t(FRate / 50), 0); // 20 ms, above the pre-buffer
        int err = 0;
        if (pa_simple_write(FStream, silence.data(), silence.size() * 2, &err) >= 0)
            FPadding = qint64(silence.size());
    }
    qint64 Pending() override
    {
        int err = 0;
        if (!FStream)
            return 0;
        const pa_usec_t us = pa_simple_get_latency(FStream, &err);
        // Once the stream has run dry the server still reports a residue of well under a
        // millisecond or two; that is not audio waiting to be heard.
        if (us == pa_usec_t(-1) || us < 3000)
            return 0;
        return std::max<qint64>(0, qint64(us * pa_usec_t(FRate) / 1000000) - FPadding);
    }
    void Flush() override
    {
        int err = 0;
        FPadding = 0;
        if (FStream)
            pa_simple_flush(FStream, &err);
    }
    void Close() override
    {
        if (FStream) {
            pa_simple_free(FStream);
            FStream = nullptr;
        }
    }
    qint64 ChunkSamples() const override { return FRate / 100; }
    double Pace() const override { return 1.0; }

private:
    pa_simple *FStream = nullptr;
    int FRate = 22050;
    qint64 FPadding = 0; // silence written behind the last samples
};

} // namespace

std::unique_ptr<IAudioSink> CreateNullSink(double pace)
{
    return std::make_unique<NullSink>(pace);
}

std::unique_ptr<IAudioSink> CreateWavFileSink(const QString &path)
{
    return std::make_unique<WavFileSink>(path);
}

std::unique_ptr<IAudioSink> CreateDeviceSink(QString *error)
{
    // The server's default output is the device. Asked of the server itself rather than of Qt
    // Multimedia, whose PulseAudio connection can abort the program in its exit handlers.
    pa_sample_spec ss;
    ss.format = PA_SAMPLE_S16LE;
    ss.rate = 22050;
    ss.channels = 1;
    int err = 0;
    pa_simple *probe = pa_simple_new(nullptr, "Loquaverse", PA_STREAM_PLAYBACK, nullptr, "Speech", &ss, nullptr, nullptr, &err);
    if (!probe) {
        if (error)
            *error = QStringLiteral("no sound device");
        return nullptr;
    }
    pa_simple_free(probe);
    return std::make_unique<PulseSink>();
}

std::unique_ptr<IAudioSink> CreateAudioSink(QString *error)
{
    const QString setting = qEnvironmentVariable("LOQUAVERSE_AUDIO");
    if (setting.isEmpty())
        return CreateDeviceSink(error);
    if (setting == QLatin1String("null"))
        return CreateNullSink(1.0);
    if (setting.startsWith(QLatin1String("null:"))) {
        bool ok = false;
        const double pace = setting.mid(5).toDouble(&ok);
        if (!ok || !(pace > 0) || pace > 1e6) {
            if (error)
                *error = QStringLiteral("LOQUAVERSE_AUDIO: bad pace in \"%1\"").arg(setting);
            return nullptr;
        }
        return CreateNullSink(pace);
    }
    if (setting.startsWith(QLatin1String("file:")) && setting.size() > 5)
        return CreateWavFileSink(setting.mid(5));
    if (error)
        *error = QStringLiteral("LOQUAVERSE_AUDIO: unknown value \"%1\"").arg(setting);
    return nullptr;
}
