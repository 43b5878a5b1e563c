// Opening and loading a recorded data file of 16 channels x 2 000 000 rows must cost little more
// than reading its bytes with fread and converting them with a plain loop of the same formula;
// both run on the same file in the same process. The loaded channels should hold about 4 bytes
// per sample (the float values) and no further copies.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "manager/lx_data_manager.h"

namespace {

constexpr int kChannels = 16;
constexpr int kRows = 2000000;
constexpr double kInputA = 0.001;
constexpr double kInputB = 0.25;
constexpr double kExt = 2.0;
constexpr double kEuA = 3.0;
constexpr double kEuB = -1.0;

const std::string& Folder() {
    static const std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    return folder;
}

const std::string& SampleFile() {
    static const std::string path = [] {
        std::string p = Folder() + "/BENCH_0001_M000.MXD";
        DataFileHeader h;
        std::memcpy(h.id, "MXD", 4);
        h.triggerNumber = 1;
        h.samplingRate = 10000.0;
        h.frameSize = 10;
        h.numOfChannel = kChannels;
        h.pDataChannel.reset(new DataChannel[kChannels]);
        for (int k = 0; k < kChannels; ++k) {
            h.pDataChannel[k].chanIndex = k + 1;
            h.pDataChannel[k].inputConvA = kInputA;
            h.pDataChannel[k].inputConvB = kInputB;
        }
        h.dataCount = kRows;
        std::vector<std::int16_t> rows(static_cast<std::size_t>(kChannels) * kRows);
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::int16_t>(i * 31);
        CDataFile file;
        file.Open(p.c_str(), "wb");
        file.WriteHeader(h);
        file.WriteData(rows.data(), static_cast<std::int64_t>(rows.size() * 2));
        file.Close();
        static char removeAtExit[4096];
        std::snprintf(removeAtExit, sizeof removeAtExit, "%s", p.c_str());
        std::atexit([] { std::remove(removeAtExit); });
        return p;
    }();
    return path;
}

// A data manager whose condition holds the file's 16 channels, as a read condition would.
class BenchManager : public CLxDataManager {
public:
    BenchManager() {
        ChanInfo* channels = ReplaceMeasChannels(measCond_, nullptr, kChannels);
        for (int k = 0; k < kChannels; ++k) {
            ChanInfo& info = channels[k];
            info.chanIndex = k + 1;
            info.validFlag = 0;
            info.extCoef = kExt;
            info.euConvFlag = 0;
            info.euConvA = kEuA;
            info.euConvB = kEuB;
        }
        testCode_ = "BENCH";
        SetDataFolder(Folder().c_str());
        SetStateFlags(kStateConditionOpen);
    }
};

void BM_FreadAndPlainConversion(benchmark::State& state) {
    const std::string& path = SampleFile();
    constexpr std::int64_t kRowBytes = 2 * kChannels;
    constexpr std::int64_t kChunk = (1 << 20) / kRowBytes * kRowBytes;
    std::vector<char> buffer(kChunk);
    for (auto _ : state) {
        std::vector<std::unique_ptr<float[]>> out;
        for (int k = 0; k < kChannels; ++k) out.emplace_back(new float[kRows + 1]);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, CDataFile::FirstRowOffset(kChannels), SEEK_SET);
        std::int64_t row = 0;
        std::size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) {
            const std::int64_t rows = static_cast<std::int64_t>(got) / kRowBytes;
            for (int k = 0; k < kChannels; ++k) {
                float* dst = out[k].get() + row;
                const char* src = buffer.data() + 2 * k;
                for (std::int64_t r = 0; r < rows; ++r, src += kRowBytes) {
                    std::int16_t c;
                    std::memcpy(&c, src, 2);
                    dst[r] = static_cast<float>(((c * kInputA + kInputB) * kExt + 0.0) * kEuA + kEuB);
                }
            }
            row += rows;
        }
        std::fclose(f);
        benchmark::DoNotOptimize(out[kChannels - 1][kRows - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kRows);
}
BENCHMARK(BM_FreadAndPlainConversion)->Unit(benchmark::kMillisecond);

void BM_OpenAndLoadData(benchmark::State& state) {
    SampleFile();
    BenchManager dm;
    double heapPerSample = 0.0;
    for (auto _ : state) {
        dm.ClearChanData();
        const std::size_t before = mallinfo2().uordblks;
        if (dm.ReadDataFileHeaders("BENCH_0001_M000.MXD") != 0 || dm.LoadData() != 0) {
            state.SkipWithError("open");
            break;
        }
        heapPerSample = static_cast<double>(mallinfo2().uordblks - before) / (double{kChannels} * kRows);
        benchmark::DoNotOptimize(dm.GetChanData(kChannels - 1)->Values()[kRows - 1]);
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["heap_bytes_per_sample"] = heapPerSample;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * kChannels * kRows);
}
BENCHMARK(BM_OpenAndLoadData)->Unit(benchmark::kMillisecond);

}  // namespace
