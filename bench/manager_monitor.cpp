// Monitor rings and the point-thinning grid on the measurement thread's path.
// BM_PutMonitorSamples stores 16 channels of 96 kHz in blocks of 50 ms (conversion, ring,
// running RMS, peak hold), so one iteration is 50 ms of signal; BM_ConvertReference is the bare conversion of
// the same words into a float array, the floor the ring store is measured against. The grid benchmarks mark
// one sample pair per call and scan a full 1600 x 1200 grid.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "data/util/value_grid.h"
#include "manager/lx_data_manager.h"

namespace {

constexpr int kChannels = 16;
constexpr int kRate = 96000;
constexpr int kBlock = kRate / 20;
constexpr int kCapacity = kRate * 10;

std::vector<std::uint16_t> Words() {
    std::vector<std::uint16_t> w(kBlock);
    for (int i = 0; i < kBlock; ++i) w[i] = static_cast<std::uint16_t>(i * 37);
    return w;
}

void Build(CLxDataManager& dm) {
    DataFileHeader header;
    header.frameSize = 1;
    header.numOfChannel = kChannels;
    header.pDataChannel.reset(new DataChannel[kChannels]);
    for (int c = 0; c < kChannels; ++c) {
        header.pDataChannel[c].chanIndex = c;
        header.pDataChannel[c].inputConvA = 0.0004;
        ChanInfo info;
        InitChanInfo(info);
        info.chanIndex = c;
        info.euConvFlag = 0;
        info.euConvA = 2.0;
        dm.AddChanInfo(info);
    }
    dm.AddDataFileHeader(header);
    for (int c = 0; c < kChannels; ++c) {
        ChanData data;
        data.chanIndex = c;
        data.chanInfoIndex = c;
        data.fileIndex = 0;
        data.dChanIndex = c;
        data.AllocateSamples(kCapacity, 4);
        data.deltaTime = 1000.0 / kRate;
        data.rms.Init(5000);
        data.blockValues.reset(new float[kCapacity + 1]);
        dm.AddChanData(data);
    }
    dm.SetChannelPHFlag(1);
}

void BM_PutMonitorSamples(benchmark::State& state) {
    CLxDataManager dm;
    Build(dm);
    std::vector<std::uint16_t> words = Words();
    SampleBlock block{words.data(), kBlock};
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c) dm.PutMonitorSamples(&block, c);
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kBlock);
}
BENCHMARK(BM_PutMonitorSamples)->Unit(benchmark::kMicrosecond);

void BM_ConvertReference(benchmark::State& state) {
    std::vector<std::uint16_t> words = Words();
    std::vector<float> out(kBlock);
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c) {
            for (int i = 0; i < kBlock; ++i)
                out[i] = static_cast<float>((static_cast<std::int16_t>(words[i]) * 0.0004 + 0.0) * 2.0);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kBlock);
}
BENCHMARK(BM_ConvertReference)->Unit(benchmark::kMicrosecond);

void BM_MarkPoint(benchmark::State& state) {
    CValueGrid grid;
    grid.SetRanges(1600, 1200, 10.0, -10.0, 10.0, -10.0);
    double x = -10.0, y = 10.0;
    for (auto _ : state) {
        grid.MarkPoint(x, y);
        x = x > 10.0 ? -10.0 : x + 0.0137;
        y = y < -10.0 ? 10.0 : y - 0.0071;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MarkPoint);

void BM_ScanGrid(benchmark::State& state) {
    CValueGrid grid;
    grid.SetRanges(1600, 1200, 1600.0, 0.0, 1200.0, 0.0);
    for (int i = 0; i < 20000; ++i) grid.MarkPoint((i * 7919) % 1600 + 0.5, (i * 104729) % 1200 + 0.5);
    int points = 0;
    for (auto _ : state) {
        grid.SetScanWindow(800, 600, 1600.0, 0.0, 1200.0, 0.0);
        int x = 0, y = 0;
        points = 0;
        while (grid.NextMarkedPoint(&x, &y) == 0) ++points;
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_ScanGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
