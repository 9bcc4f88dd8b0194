#pragma once
// Where the engine's samples go (16-bit mono at espeak's rate): the default sound device, a
// WAV file or a null sink. LOQUAVERSE_AUDIO picks one for the whole program:
//   unset      the default sound device
//   null       no sound, consumed at real-time pace
//   null:N     no sound, N times faster than real time (tests)
//   file:PATH  a WAV file, written as fast as the engine delivers
// All calls but Interrupt come from the engine's player thread.

#include <QString>
#include <memory>

class IAudioSink {
public:
    virtual ~IAudioSink() = default;
    // Opens the destination; false (with a reason) when it cannot play.
    virtual bool Open(int sampleRate, QString *error) = 0;
    // Hands samples over; may block until the destination has room (at most about one chunk).
    // Returns how many were taken (fewer after Interrupt).
    virtual qint64 Write(const qint16 *samples, qint64 count) = 0;
    // Samples handed over that have not been heard yet (buffered and device latency).
    virtual qint64 Pending() = 0;
    // Seconds until Write could take `count` samples without blocking; negative when the
    // destination cannot tell.
    virtual double RoomDelay(qint64) { return -1; }
    // Drops whatever has not been heard yet.
    virtual void Flush() = 0;
    // Nothing more to hand over for now while samples are still pending: a device that waits
    // for a fuller buffer before it plays must play what it holds.
    virtual void Tail() {}
    // The player goes idle: a file brings its header up to date.
    virtual void Idle() {}
    virtual void Close() = 0;
    // Wakes a blocked Write (any thread).
    virtual void Interrupt() {}
    // Samples the player should hand over per Write.
    virtual qint64 ChunkSamples() const = 0;
    // How many times faster than real time the destination consumes (0: no pace at all).
    virtual double Pace() const = 0;
};

// The destination named by LOQUAVERSE_AUDIO (see above). Null when the variable is malformed
// or no sound device exists; `error` says why.
std::unique_ptr<IAudioSink> CreateAudioSink(QString *error);

std::unique_ptr<IAudioSink> CreateNullSink(double pace);
std::unique_ptr<IAudioSink> CreateWavFileSink(const QString &path);
// The default sound device: null when there is none.
std::unique_ptr<IAudioSink> CreateDeviceSink(QString *error);
