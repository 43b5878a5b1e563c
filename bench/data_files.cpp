// Reading the samples of a recorded data file must cost little more than reading its bytes.
// The reference is a plain fread of the same file in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/files/data_file.h"

namespace {

// Streams the same sample bytes in chunks of about a megabyte, once with bare stdio and once
// through CDataFile. Both benchmarks get their path from SampleFile, whose first call writes the
// file and whose later calls only return the path, so the writing stays outside the timed loops.
// Each pass opens the file, reads to its end and closes it, and the summed bytes give two
// throughputs to compare.
constexpr int kChannels = 16;
constexpr int kRows = 2000000;

const std::string& SampleFile() {
    static const std::string path = [] {
        std::string p =
            std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_data_files.MXD";
        DataFileHeader h;
        h.numOfChannel = kChannels;
        h.pDataChannel.reset(new DataChannel[kChannels]);
        h.dataCount = kRows;
        std::vector<char> rows(static_cast<std::size_t>(h.RowSize()) * kRows);
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<char>(i * 31);
        CDataFile file;
        file.Open(p.c_str(), "wb");
        file.WriteHeader(h);
        file.WriteData(rows.data(), static_cast<std::int64_t>(rows.size()));
        file.Close();
        // 64 MB are not left behind.
        static char removeAtExit[4096];
        // std::atexit takes a plain function pointer, so its lambda cannot capture p. The static
        // array has no destructor and is still readable at exit.
        std::snprintf(removeAtExit, sizeof removeAtExit, "%s", p.c_str());
        std::atexit([] { std::remove(removeAtExit); });
        return p;
    }();
    return path;
}

// About 1 MB of whole rows per read, as the channel loader asks for them.
constexpr std::int64_t kRowBytes = 2 * kChannels;
// Rounds down to whole rows: 32-byte rows leave 1048576 unchanged, while 6-byte rows would give
// 1048572.
constexpr std::int64_t kChunk = (1 << 20) / kRowBytes * kRowBytes;

void BM_PlainFread(benchmark::State& state) {
    const std::string& path = SampleFile();
    std::vector<char> buffer(kChunk);
    std::int64_t total = 0;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // Skips the header, so that only sample bytes are counted here too.
        std::fseek(f, CDataFile::FirstRowOffset(kChannels), SEEK_SET);
        std::size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
            total += static_cast<std::int64_t>(got);
        std::fclose(f);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(total);
}
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond);

void BM_DataFileSamples(benchmark::State& state) {
    const std::string& path = SampleFile();
    std::vector<char> buffer(kChunk);
    std::int64_t total = 0;
    for (auto _ : state) {
        CDataFile file;
        DataFileHeader h;
        file.Open(path.c_str(), "rb");
        if (file.ReadHeader(h) != 0) state.SkipWithError("header");
        std::int64_t left = h.dataCount * h.RowSize();
        while (left > 0) {
            std::int64_t got = file.ReadData(buffer.data(), std::min(left, kChunk));
            // Without this exit a file shorter than its header says would loop forever, as left
            // would never reach zero.
            if (got <= 0) break;
            left -= got;
            total += got;
        }
        file.Close();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(total);
}
BENCHMARK(BM_DataFileSamples)->Unit(benchmark::kMillisecond);

}  // namespace
