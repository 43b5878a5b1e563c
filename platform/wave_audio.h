// WAVE playback through the "waveaudio" device: a device is opened on a file (read whole and
// checked), played in the background with an end notice to a window, asked for its position
// and closed. The GUI layer installs the service that plays through the system's audio
// output; without it opening a device fails with kNoDevice. The PCM reader and the sample feed
// are plain code.
// The devices belong to the user-interface thread; ParseWave and WavePcmFeed are plain values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win_types.h"

using MCIDEVICEID = UINT;

// Posted to the notify window of a play: wParam one of the MCI_NOTIFY_ codes, lParam the
// device id.
constexpr UINT MM_MCINOTIFY = 0x03B9;
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

namespace plat {

enum class WaveError {
    kNone,
    kCannotRead,     // the file is missing or cannot be read
    kNotWave,        // not a RIFF file of form "WAVE", or no "fmt " / "data" chunk
    kUnsupported,    // not 8- or 16-bit PCM with one or two channels
    kTruncated,      // a chunk runs past the end of the file
    kNoDevice,       // the system has no audio output
    kNoModule,       // the program's audio module is missing or cannot be loaded
    kDeviceFailed,   // the audio output refused the samples
    kUnknownDevice,  // no open device has this id
};

// The samples of a WAVE file: whole sample frames only.
struct WavePcm {
    WORD channels = 0;
    DWORD samplesPerSec = 0;
    WORD bitsPerSample = 0;
    WORD blockAlign = 0;  // bytes of one frame (all channels)
    std::string data;

    std::size_t FrameCount() const { return blockAlign ? data.size() / blockAlign : 0; }
    DWORD DurationMs() const;
};

// Reads the bytes of a RIFF/WAVE file. Chunks other than "fmt " and "data" are skipped, an
// odd-sized chunk is followed by its pad byte, and every size is checked against the bytes
// there are. kNone on success; `pcm` is changed only then.
WaveError ParseWave(std::string_view bytes, WavePcm* pcm);

// Hands the samples out in the pieces the audio output asks for, whole frames only, and
// says how far it got.
class WavePcmFeed {
public:
    explicit WavePcmFeed(const WavePcm* pcm) : pcm_(pcm) {}
    // Copies up to `max` bytes (rounded down to whole frames) and returns the count; 0 at
    // the end.
    std::size_t Read(char* out, std::size_t max);
    bool AtEnd() const { return Remaining() == 0; }
    std::size_t Remaining() const;
    void Rewind() { offset_ = 0; }
    std::size_t Offset() const { return offset_; }

private:
    std::size_t Align() const { return pcm_->blockAlign ? pcm_->blockAlign : 1; }
    const WavePcm* pcm_;
    std::size_t offset_ = 0;
};

// Plays PCM samples on devices of its own numbering (never 0).
class WaveAudioService {
public:
    virtual ~WaveAudioService() = default;
    // 0 with `error` set when the output cannot take the samples.
    virtual MCIDEVICEID Open(WavePcm pcm, WaveError* error) = 0;
    virtual WaveError Play(MCIDEVICEID id, HWND notify) = 0;
    virtual WaveError GetPosition(MCIDEVICEID id, DWORD* positionMs) = 0;
    virtual WaveError Close(MCIDEVICEID id) = 0;
};

// Installs the service (null removes it); returns the previous one.
WaveAudioService* SetWaveAudioService(WaveAudioService* service);

// Opens a device on a WAVE file (path as a program text). 0 when the file cannot be read or
// is no playable WAVE file, or when there is no audio output; `error` says which.
MCIDEVICEID OpenWaveAudio(std::string_view path, WaveError* error = nullptr);
// Plays the file from its start in the background. At its end the device posts MM_MCINOTIFY
// with MCI_NOTIFY_SUCCESSFUL to `notify` (a failure of the output with MCI_NOTIFY_FAILURE);
// a null window gets nothing. Playing a device that plays already starts it again.
WaveError PlayWaveAudio(MCIDEVICEID id, HWND notify);
// The playing position in milliseconds from the start (the length after the end).
WaveError GetWaveAudioPosition(MCIDEVICEID id, DWORD* positionMs);
// Stops the device and closes it; no notice follows. The id is not used again.
WaveError CloseWaveAudio(MCIDEVICEID id);

}  // namespace plat
