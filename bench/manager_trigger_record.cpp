// Writing one block of a trigger record (interleave, append, header rewrite and both flushes)
// against a plain fwrite and fflush of the same bytes in the same run. A record write happens
// once per pass of the measurement thread while it holds both acquisition mutexes, so it must
// stay well inside the 50 ms the thread sleeps between passes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "manager/lx_data_manager.h"
#include "platform/file.h"

namespace {

constexpr int kChannels = 8;

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp ? tmp : "/tmp";
}

// A data manager with one data block of kChannels channels and filled sample blocks, writing
// into a record file of its own.
class RecordBench : public CLxDataManager {
public:
    explicit RecordBench(int frames) {
        SetStateFlags(kStateConditionOpen);
        SetDataFolder(TempFolder().c_str());
        SetTestCode("BENCH_TRIGGER_RECORD");
        DataFileHeader header;
        std::memcpy(header.id, "MXD", 4);
        header.samplingRate = 1000.0;
        header.frameSize = 1;
        header.numOfChannel = kChannels;
        header.pDataChannel.reset(new DataChannel[kChannels]);
        for (int c = 0; c < kChannels; ++c) header.pDataChannel[c].chanIndex = c + 1;
        header.pData.reset(new char[static_cast<std::size_t>(frames) * kChannels * 2 + 2]);
        AddDataFileHeader(header);
        acqChannelCount = kChannels;
        framePeriodMs = 1.0;
        for (int c = 0; c < kChannels; ++c) {
            acqTable[c] = {c + 1, 1, 1000000};
            storage_[c].assign(static_cast<std::size_t>(frames), static_cast<std::uint16_t>(c * 1000));
            blockBuffers[c] = {storage_[c].data(), frames};
        }
    }
    ~RecordBench() override {
        CloseTriggerDataFiles();
        std::remove(Path().c_str());
        for (auto& b : blockBuffers) b = {};
        acqChannelCount = 0;
    }
    std::string Path() const { return TempFolder() + "/BENCH_TRIGGER_RECORD_0000_M000.MXD"; }
    // A fresh record, so the file does not grow without end.
    void Restart() {
        CloseTriggerDataFiles();
        std::remove(Path().c_str());
        OpenTriggerDataFiles();
    }

private:
    std::vector<std::uint16_t> storage_[kChannels];
};

constexpr int kBlocksPerFile = 2000;

void BM_RecordBlockWrite(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    RecordBench bench(frames);
    bench.Restart();
    int blocks = 0;
    for (auto _ : state) {
        if (++blocks == kBlocksPerFile) {
            state.PauseTiming();
            bench.Restart();
            blocks = 0;
            state.ResumeTiming();
        }
        if (bench.WriteTriggerData(frames, frames, 0) != 0) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * frames * kChannels * 2);
}
// One 50 ms pass at 1.5 kHz and at 96 kHz.
BENCHMARK(BM_RecordBlockWrite)->Arg(75)->Arg(4800)->Unit(benchmark::kMicrosecond);

void BM_PlainAppendAndFlush(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const std::string path = TempFolder() + "/bench_trigger_record_plain.bin";
    std::vector<std::uint16_t> rows(static_cast<std::size_t>(frames) * kChannels, 7);
    std::FILE* f = std::fopen(path.c_str(), "w+b");
    int blocks = 0;
    for (auto _ : state) {
        if (++blocks == kBlocksPerFile) {
            state.PauseTiming();
            std::fclose(f);
            f = std::fopen(path.c_str(), "w+b");
            blocks = 0;
            state.ResumeTiming();
        }
        std::fseek(f, 0, SEEK_END);
        std::fwrite(rows.data(), 2, rows.size(), f);
        std::fflush(f);
    }
    std::fclose(f);
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * frames * kChannels * 2);
}
BENCHMARK(BM_PlainAppendAndFlush)->Arg(75)->Arg(4800)->Unit(benchmark::kMicrosecond);

}  // namespace
