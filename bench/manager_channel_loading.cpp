// Opening a recorded data file of 16 channels x 2 000 000 rows after another must cost little
// more than reading its bytes with fread and converting them with a plain loop of the same
// formula into arrays that are reused; both run on the same file, interleaved in one benchmark.
// The loaded channels should hold about 4 bytes per sample (the float values) and no further
// copies. Opening another record after the open data are cleared fills fresh memory; it is
// measured against the same fread and loop into arrays mapped fresh for each round.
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

#include "bench/dsp_ratio.h"
#include "bench/goal.h"
#include "data/files/data_file.h"
#include "manager/lx_data_manager.h"
#include "platform/zeroed_array.h"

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

// Trigger 1 and 2 of the same test, with the same rows.
std::string WriteSampleFile(int trigger) {
    char name[64];
    std::snprintf(name, sizeof name, "/BENCH_%04d_M000.MXD", trigger);
    std::string p = Folder() + name;
    DataFileHeader h;
    std::memcpy(h.id, "MXD", 4);
    h.triggerNumber = trigger;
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
    return p;
}

// Each file is written once per run and removed at exit (64 MB each are not left behind).
const std::string& SampleFile(int trigger = 1) {
    static std::string paths[2];
    static char removeAtExit[2][4096];
    std::string& path = paths[trigger - 1];
    if (path.empty()) {
        path = WriteSampleFile(trigger);
        std::snprintf(removeAtExit[trigger - 1], sizeof removeAtExit[0], "%s", path.c_str());
        if (trigger == 1)
            std::atexit([] { std::remove(removeAtExit[0]); });
        else
            std::atexit([] { std::remove(removeAtExit[1]); });
    }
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

// The reference: the file's rows read with fread in pieces of about 1 MB and converted by a
// plain loop into one array per channel. The arrays are made once and reused, or with `fresh`
// mapped anew in each round (as the loader maps its arrays) and dropped by Drop.
class FreadAndPlainLoop {
public:
    explicit FreadAndPlainLoop(bool fresh = false) : fresh_(fresh), buffer_(kChunk) {
        if (!fresh_) Allocate();
    }
    float Run(const std::string& path) {
        if (fresh_) Allocate();
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) return 0.0f;
        std::fseek(f, CDataFile::FirstRowOffset(kChannels), SEEK_SET);
        std::int64_t row = 0;
        std::size_t got;
        while ((got = std::fread(buffer_.data(), 1, buffer_.size(), f)) > 0) {
            const std::int64_t rows = static_cast<std::int64_t>(got) / kRowBytes;
            for (int k = 0; k < kChannels; ++k) {
                float* dst = out_[k].get() + row;
                const char* src = buffer_.data() + 2 * k;
                for (std::int64_t r = 0; r < rows; ++r, src += kRowBytes) {
                    std::int16_t c;
                    std::memcpy(&c, src, 2);
                    dst[r] = static_cast<float>(((c * kInputA + kInputB) * kExt + 0.0) * kEuA + kEuB);
                }
            }
            row += rows;
        }
        std::fclose(f);
        return out_[kChannels - 1][kRows - 1];
    }
    float Run() { return Run(SampleFile()); }
    void Drop() { out_.clear(); }

private:
    void Allocate() {
        out_.clear();
        for (int k = 0; k < kChannels; ++k) out_.push_back(plat::ZeroedArray<float>::Make(kRows + 1));
    }

    static constexpr std::int64_t kRowBytes = 2 * kChannels;
    static constexpr std::int64_t kChunk = (1 << 20) / kRowBytes * kRowBytes;
    bool fresh_;
    std::vector<char> buffer_;
    std::vector<plat::ZeroedArray<float>> out_;
};

// Page faults of the whole process so far (a helper thread's count too).
long MinorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Each round opens the listed file again, as stepping to the next record of a test does: the
// open keeps the record it replaces until the new one has loaded, so the memory it fills is
// that of the record before. Arg 1 loads over the open record instead (headers and load only).
void BM_SecondLoad(benchmark::State& state) {
    const bool throughOpen = state.range(0) == 0;
    SampleFile();
    BenchManager dm;
    dm.AddDataFileName("BENCH_0001_M000.MXD");
    FreadAndPlainLoop reference;
    const auto load = [&] {
        if (throughOpen) return dm.OpenListedDataFile(0) == 0;
        return dm.ReadDataFileHeaders("BENCH_0001_M000.MXD") == 0 && dm.LoadData() == 0;
    };
    // The first loads, and the reference's first round, fault their memory in.
    for (int n = 0; n < 2; ++n) {
        if (!load()) {
            state.SkipWithError("open");
            return;
        }
    }
    reference.Run();
    double heapPerSample = 0.0;
    long faults = 0;
    bool failed = false;
    RunAgainstReference(
        state, "fread_plain",
        [&] {
            const std::size_t before = mallinfo2().uordblks;
            const long faultsBefore = MinorFaults();
            failed = failed || !load();
            faults += MinorFaults() - faultsBefore;
            heapPerSample = static_cast<double>(mallinfo2().uordblks - before) / (double{kChannels} * kRows);
            const ChanData* last = dm.GetChanData(kChannels - 1);
            return last != nullptr && last->dtCount == kRows ? last->Values()[kRows - 1] : 0.0f;
        },
        [&] { return reference.Run(); });
    if (failed) state.SkipWithError("open");
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["heap_bytes_per_sample"] = heapPerSample;
    state.counters["page_faults_per_load"] =
        static_cast<double>(faults) / static_cast<double>(state.iterations());
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * kChannels * kRows);
    if (throughOpen)
        ReportGoal(state, "3a second load 16 x 2M / fread + plain loop", state.counters["ours/fread_plain"],
                   1.1);
}
BENCHMARK(BM_SecondLoad)->Arg(0)->Arg(1)->Iterations(12)->Unit(benchmark::kMillisecond);

// Each round clears the open data and opens the other of two records, as opening a data file
// or stepping to the next record does after the views let go of the data: nothing is left to
// lend its memory, so the load fills fresh pages, as does the reference.
void BM_FreshLoad(benchmark::State& state) {
    SampleFile(1);
    SampleFile(2);
    BenchManager dm;
    dm.AddDataFileName("BENCH_0001_M000.MXD");
    dm.AddDataFileName("BENCH_0002_M000.MXD");
    FreadAndPlainLoop reference(true);
    int next = 0;
    bool failed = dm.OpenListedDataFile(next) != 0;
    reference.Run(SampleFile(2));
    long faults = 0;
    RunAgainstReferenceAfter(
        state, "fread_plain",
        [&] {
            dm.ClearChanData();
            reference.Drop();
        },
        [&] {
            next = 1 - next;
            const long faultsBefore = MinorFaults();
            failed = failed || dm.OpenListedDataFile(next) != 0;
            faults += MinorFaults() - faultsBefore;
            const ChanData* last = dm.GetChanData(kChannels - 1);
            return last != nullptr && last->dtCount == kRows ? last->Values()[kRows - 1] : 0.0f;
        },
        [&] { return reference.Run(SampleFile(next + 1)); });
    if (failed) state.SkipWithError("open");
    state.counters["page_faults_per_load"] =
        static_cast<double>(faults) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kChannels * kRows);
    ReportGoal(state, "3c fresh load 16 x 2M / fread + plain loop", state.counters["ours/fread_plain"], 1.1);
}
BENCHMARK(BM_FreshLoad)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace
