// The system's audio output as the program's audio module offers it. Qt Multimedia and the sound
// server's libraries that it pulls in cost memory in every process that links them, from its
// start, while most runs never play a sound: they are linked only into a module of our own
// (kAudioModuleName, beside the executable, platform/qt/program_module.h), which the WAVE
// devices load on their first open.
// User-interface thread only.
#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

#include "platform/wave_audio.h"

class QIODevice;

namespace plat {

// One play of PCM samples, pulled by the output from the source it was started on. Destroying
// it stops the output; no failure is reported after that, even from inside the failure's own
// call.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // What the output has taken but not played yet, in bytes.
    virtual qint64 QueuedBytes() const = 0;
    // The samples the output has processed since the start, in microseconds.
    virtual qint64 ProcessedUs() const = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False when the system has no audio output.
    virtual bool HasDevice() const = 0;
    // Starts pulling 8-bit unsigned or 16-bit signed samples from `source` (open for reading).
    // `failed` is called once when the output stops on an error of its own; it may destroy the
    // stream. Null with `error` set (kNoDevice, kDeviceFailed) when the output cannot play them.
    virtual std::unique_ptr<AudioStream> Start(int samplesPerSec, int channels, int bitsPerSample,
                                               QIODevice* source, std::function<void()> failed,
                                               WaveError* error) = 0;
};

inline constexpr char kAudioModuleName[] = "marovex_audio.so";
inline constexpr char kAudioModuleEntry[] = "MvxAudioOutput";

// The output of the module in the executable's own folder, loaded on the first call; null when
// it cannot be loaded.
AudioOutput* ProgramAudioOutput();

}  // namespace plat
