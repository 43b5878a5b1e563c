// The RIFF reader on the input's bytes, as a plain RIFF file and as a WAVE file: what it reads
// holds no chunk longer than the input, and writing it back and reading that again gives the
// same chunks.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "manager/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = mvxfuzz::WriteInput("in.riff", data, size);
    CRiffFile riff;
    if (riff.Read(path) == 0) {
        std::size_t total = 12;
        for (const RiffChunk& chunk : riff.GetChunks()) {
            if (chunk.size == 0 || chunk.data == nullptr) __builtin_trap();
            total += 8 + chunk.size;
        }
        if (total > size) __builtin_trap();
        const std::string copy = mvxfuzz::Folder() + "copy.riff";
        if (riff.Write(copy) != 0) __builtin_trap();
        CRiffFile again;
        if (again.Read(copy) != 0 || again.GetChunks().size() != riff.GetChunks().size()) __builtin_trap();
        for (std::size_t i = 0; i < riff.GetChunks().size(); ++i) {
            const RiffChunk& a = riff.GetChunks()[i];
            const RiffChunk& b = again.GetChunks()[i];
            if (a.size != b.size || std::memcmp(a.id, b.id, 4) != 0 ||
                std::memcmp(a.data.get(), b.data.get(), a.size) != 0)
                __builtin_trap();
        }
    } else if (!riff.GetChunks().empty()) {
        __builtin_trap();
    }
    CWaveFile wave;
    const int read = wave.Read(path);
    if ((read == 0) != (wave.GetLastError().code == 0)) __builtin_trap();
    return 0;
}
