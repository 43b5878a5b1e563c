/*
 * Turns float channels into the chunks of a 16-bit PCM WAVE file, and starts playback of such
 * files. WriteWave checks its arguments, lowers the sample rate if needed, and only then replaces
 * the chunks held by the RIFF base class, so a refused call keeps the earlier ones. The format
 * chunk is added before the sample chunk, and the samples are interleaved by channel.
 */
#include "manager/wave_file.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "data/util/error_codes.h"
#include "dsp/sample_rate_converter.h"

namespace {

// Stores the low byte first, as RIFF requires, whatever the machine's byte order: 0x1234 becomes
// 34 12.
void PutU16(char* p, unsigned v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The spare byte gives even a chunk of size 0 a buffer; it is not counted in `size`. The buffer
// starts zeroed.
RiffChunk MakeChunk(const char* id, std::uint32_t size) {
    RiffChunk chunk;
    std::memcpy(chunk.id, id, 4);
    chunk.size = size;
    chunk.data = std::make_unique<char[]>(static_cast<std::size_t>(size) + 1);
    return chunk;
}

}  // namespace

int CWaveFile::Read(std::string_view path) {
    if (CRiffFile::Read(path) == 0) return 0;
    lastError_.code = kErrorWaveRead;
    lastError_.detail = std::string(path);
    return -1;
}

int CWaveFile::CheckFormType() {
    return std::memcmp(formType_, "WAVE", 4) == 0 ? 0 : -1;
}

int CWaveFile::WriteWave(const float* const* data, int channels, int count, int sourceRate, int targetRate) {
    if (data == nullptr || channels < 1 || channels > 2 || count < 0 || sourceRate < 1) return -1;
    for (int c = 0; c < channels; ++c)
        if (data[c] == nullptr && count > 0) return -1;

    // Only a higher source rate is converted; the data are never converted upward.
    std::vector<const float*> sources(data, data + channels);
    // Owns the converted samples that `sources` points to, so it must live until the last sample
    // is written.
    std::vector<std::vector<float>> converted;
    int rate = sourceRate;
    int samples = count;
    if (count > 0 && targetRate > 0 && sourceRate > targetRate) {
        for (int c = 0; c < channels; ++c) {
            CSampleRateConverter converter;
            const int m = converter.Setup(data[c], count, sourceRate, targetRate);
            if (m < 0) return -1;
            std::vector<float> out(static_cast<std::size_t>(m));
            if (m > 0 && !converter.Convert(out.data())) return -1;
            converted.push_back(std::move(out));
            samples = m;
        }
        for (int c = 0; c < channels; ++c) sources[c] = converted[c].data();
        rate = targetRate;
    }

    // Computed in 64 bits and limited so that the RIFF size, 36 bytes larger, still fits its
    // 32-bit field.
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(samples) * channels * 2;
    if (dataBytes > 0xFFFFFFFFull - 36) return -1;

    FreeChunks();
    std::memcpy(riffId_, "RIFF", 4);
    std::memcpy(formType_, "WAVE", 4);
    // The 36 bytes are the form type (4), the whole format chunk (8 + 16) and the data chunk's
    // header (8): 1000 stereo samples give 4000 + 36 = 4036.
    riffSize_ = static_cast<std::uint32_t>(36 + dataBytes);

    RiffChunk format = MakeChunk("fmt ", 16);
    // The fields are format tag 1 (PCM), channels, rate, bytes per second, bytes per frame and
    // bits per sample. Stereo at 44100 gives 176400 bytes per second and 4 per frame.
    PutU16(format.data.get(), 1);
    PutU16(format.data.get() + 2, static_cast<unsigned>(channels));
    PutU32(format.data.get() + 4, static_cast<std::uint32_t>(rate));
    PutU32(format.data.get() + 8, static_cast<std::uint32_t>(rate) * channels * 2);
    PutU16(format.data.get() + 12, static_cast<unsigned>(channels * 2));
    PutU16(format.data.get() + 14, 16);
    AddChunk(std::move(format));

    // NaN fails both comparisons and so does not affect the range. Without samples the span stays
    // negative and the scale becomes 0.
    double lowest = 1e9;
    double highest = -1e9;
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < samples; ++i) {
            const double v = sources[c][i];
            if (v < lowest) lowest = v;
            if (v > highest) highest = v;
        }
    }
    // Equal samples (or none finite) have no span to scale: they become silence.
    const double span = highest - lowest;
    const double scale = span > 0.0 && std::isfinite(span) ? 64000.0 / span : 0.0;

    RiffChunk samplesChunk = MakeChunk("data", static_cast<std::uint32_t>(dataBytes));
    char* out = samplesChunk.data.get();
    for (int i = 0; i < samples; ++i) {
        for (int c = 0; c < channels; ++c) {
            double v = 0.0;
            if (scale > 0.0) {
                // For a range of -1 to 1 the scale is 32000, so 0.5 becomes 1.5 * 32000 - 32000 =
                // 16000. A NaN sample becomes 0.
                const double scaled = std::trunc((sources[c][i] - lowest) * scale);
                v = std::isfinite(scaled) ? scaled - 32000.0 : 0.0;
            }
            // Clamped so that the narrowing to 16 bits cannot wrap; the unsigned cast then keeps
            // the bit pattern, -32000 being 0x8300.
            const long word = std::lround(v < -32768.0 ? -32768.0 : (v > 32767.0 ? 32767.0 : v));
            PutU16(out, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(word))));
            out += 2;
        }
    }
    AddChunk(std::move(samplesChunk));
    return 0;
}

// On success the device stays open, and the returned id is what the caller needs to close it.
MCIDEVICEID PlayWaveFile(HWND notify, std::string_view path) {
    const MCIDEVICEID id = plat::OpenWaveAudio(path);
    if (id == 0) return 0;
    if (plat::PlayWaveAudio(id, notify) != plat::WaveError::kNone) {
        plat::CloseWaveAudio(id);
        return 0;
    }
    return id;
}
