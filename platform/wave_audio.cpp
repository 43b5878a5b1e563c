/*
 * Loads a RIFF wave file into memory and plays it through an exchangeable service. OpenWaveAudio
 * reads the file, ParseWave checks it and extracts the samples, and the installed service takes
 * them and returns the id that the play, position and close calls pass on. WavePcmFeed hands
 * samples out in aligned pieces. The service pointer is the shared state here; it is atomic and
 * not owned.
 */
#include "platform/wave_audio.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/file.h"

namespace plat {
namespace {

// Builds a little-endian value byte by byte, so neither alignment nor host byte order matters: 44
// AC 00 00 in hex gives 44100. The caller makes sure that four bytes exist at `at`.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

WORD U16(std::string_view b, std::size_t at) {
    return static_cast<WORD>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

DWORD WavePcm::DurationMs() const {
    if (samplesPerSec == 0) return 0;
    // The product needs 64 bits: 5,000,000 frames times 1000 no longer fits in 32. At 44100 Hz the
    // result is 113378, rounded down.
    return static_cast<DWORD>(static_cast<std::uint64_t>(FrameCount()) * 1000 / samplesPerSec);
}

// Walks the chunks and skips those it does not know by their size. *pcm is written only on
// success.
WaveError ParseWave(std::string_view bytes, WavePcm* pcm) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return WaveError::kNotWave;
    bool haveFormat = false;
    bool haveData = false;
    WavePcm out;
    std::string_view data;
    std::size_t pos = 12;
    // A tail shorter than a chunk header ends the file, as the program's own reader takes it.
    while (bytes.size() - pos >= 8) {
        const std::string_view id = bytes.substr(pos, 4);
        const std::uint32_t size = U32(bytes, pos + 4);
        pos += 8;
        // Compares with what is left instead of adding to pos, so a huge size cannot overflow the
        // sum.
        if (size > bytes.size() - pos) return WaveError::kTruncated;
        const std::string_view body = bytes.substr(pos, size);
        // The first format chunk and the first data chunk count; later ones are passed over. The
        // 16 bytes required cover the fields read below.
        if (id == "fmt " && !haveFormat) {
            if (size < 16) return WaveError::kNotWave;
            const WORD tag = U16(body, 0);
            out.channels = U16(body, 2);
            out.samplesPerSec = U32(body, 4);
            out.blockAlign = U16(body, 12);
            out.bitsPerSample = U16(body, 14);
            // Tag 1 is plain PCM. The last condition ties the frame size to the format, 16-bit
            // stereo needing 2 * 16 / 8 = 4, and so also keeps blockAlign from being zero where it
            // divides below.
            if (tag != 1 || (out.channels != 1 && out.channels != 2) ||
                (out.bitsPerSample != 8 && out.bitsPerSample != 16) || out.samplesPerSec == 0 ||
                out.blockAlign != out.channels * out.bitsPerSample / 8) {
                return WaveError::kUnsupported;
            }
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            data = body;
            haveData = true;
        }
        // Chunks are word-aligned: an odd size is followed by a pad byte (absent at the very end).
        pos += size;
        // A chunk of 5 bytes thus moves pos by 6. pos must not pass the end, because the unsigned
        // subtraction in the loop condition would wrap.
        if ((size & 1) && pos < bytes.size()) ++pos;
    }
    if (!haveFormat || !haveData) return WaveError::kNotWave;
    // Done after the loop because the data chunk may come before the format. An incomplete last
    // frame is dropped: 10 bytes in frames of 4 leave 8.
    out.data.assign(data.substr(0, data.size() - data.size() % out.blockAlign));
    *pcm = std::move(out);
    return WaveError::kNone;
}

std::size_t WavePcmFeed::Remaining() const {
    const std::size_t whole = pcm_->data.size() - pcm_->data.size() % Align();
    return offset_ < whole ? whole - offset_ : 0;
}

std::size_t WavePcmFeed::Read(char* out, std::size_t max) {
    // With an alignment of 4 and room for 10 bytes at most 8 are copied, so offset_ advances in
    // whole units. The result is 0 at the end, or when max is smaller than one unit.
    const std::size_t n = std::min(Remaining(), max - max % Align());
    if (n) std::memcpy(out, pcm_->data.data() + offset_, n);
    offset_ += n;
    return n;
}

namespace {
std::atomic<WaveAudioService*> g_service{nullptr};
}

// Hands back the previous service, so a caller can restore it later.
WaveAudioService* SetWaveAudioService(WaveAudioService* service) {
    return g_service.exchange(service);
}

MCIDEVICEID OpenWaveAudio(std::string_view path, WaveError* error) {
    WaveError dummy;
    // Lets the code below set the result without asking each time whether the caller wants it.
    WaveError& result = error ? *error : dummy;
    std::string bytes;
    {
        File file;
        const std::int64_t size = GetFileSize(path);
        if (size < 0 || !file.Open(path, "rb")) {
            result = WaveError::kCannotRead;
            return 0;
        }
        bytes.resize(static_cast<std::size_t>(size));
        // An empty file skips the read and is then turned down by ParseWave as kNotWave.
        if (size > 0 && !file.Read(bytes.data(), bytes.size())) {
            result = WaveError::kCannotRead;
            return 0;
        }
    }
    WavePcm pcm;
    result = ParseWave(bytes, &pcm);
    if (result != WaveError::kNone) return 0;
    // Looked up only after parsing, so a bad file is reported as such even when no service is
    // installed.
    WaveAudioService* service = g_service.load();
    if (!service) {
        result = WaveError::kNoDevice;
        return 0;
    }
    const MCIDEVICEID id = service->Open(std::move(pcm), &result);
    // result is still kNone from parsing if the service returned 0 without giving a reason; the
    // caller must not see that as success.
    if (id == 0 && result == WaveError::kNone) result = WaveError::kDeviceFailed;
    return id;
}

WaveError PlayWaveAudio(MCIDEVICEID id, HWND notify) {
    WaveAudioService* service = g_service.load();
    // Without a service no id can belong to an open device, hence kUnknownDevice here and in the
    // two functions below.
    return service ? service->Play(id, notify) : WaveError::kUnknownDevice;
}

WaveError GetWaveAudioPosition(MCIDEVICEID id, DWORD* positionMs) {
    WaveAudioService* service = g_service.load();
    return service ? service->GetPosition(id, positionMs) : WaveError::kUnknownDevice;
}

WaveError CloseWaveAudio(MCIDEVICEID id) {
    WaveAudioService* service = g_service.load();
    return service ? service->Close(id) : WaveError::kUnknownDevice;
}

}  // namespace plat
