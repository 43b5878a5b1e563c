// The ring buffer and the trigger scan run on every block of a measurement: each must cost
// little next to a plain copy of the same words.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "recorder/ring_buffer.h"
#include "recorder/trigger_detector.h"

namespace {

constexpr int kBlockFrames = 9600;  // a tenth of a second at 96 kHz

void BM_CopyReference(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    std::vector<std::uint16_t> in(static_cast<std::size_t>(kBlockFrames * channels), 7);
    std::vector<std::uint16_t> out(in.size());
    for (auto _ : state) {
        // The vectors count 16-bit words while memcpy takes bytes: 8 channels make 76800 words,
        // hence 153600 bytes.
        std::memcpy(out.data(), in.data(), in.size() * 2);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // A frame is one word from every channel, so this rate compares with BM_RingPutTake at the
    // same channel count, not between 8 and 64 channels.
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
    state.SetLabel("frames");
}
BENCHMARK(BM_CopyReference)->Arg(8)->Arg(64);

// One block put and taken into per-channel blocks.
void BM_RingPutTake(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    RingModuleEntry e;
    e.channelCount = channels;
    for (int c = 0; c < channels; ++c) e.channelEnabled[c] = 1;
    e.rateMilliHz = 96000 * 1000;
    CRingBuffer ring;
    ring.Init(&e, 1, 10);
    std::vector<std::uint16_t> block(static_cast<std::size_t>(kBlockFrames * channels), 7);
    // One destination per channel with room for exactly kBlockFrames words. The blocks below keep
    // raw pointers into these vectors, so dest must neither be resized nor go away while the ring
    // is read.
    std::vector<std::vector<std::uint16_t>> dest(channels, std::vector<std::uint16_t>(kBlockFrames));
    std::vector<SampleBlock> blocks(channels);
    for (int c = 0; c < channels; ++c) blocks[c].samples = dest[c].data();
    for (auto _ : state) {
        // Put is given the words of all channels together, 9600 * 64 = 614400 with 64 channels,
        // whereas Take is given frames. That frame count must stay within kBlockFrames, or the
        // destinations would be too small.
        ring.Put(block.data(), static_cast<std::int32_t>(block.size()));
        benchmark::DoNotOptimize(ring.Take(blocks.data(), ring.GetFrameCount()));
        benchmark::ClobberMemory();
    }
    ring.Term();
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
    state.SetLabel("frames");
}
BENCHMARK(BM_RingPutTake)->Arg(8)->Arg(64);

// Stands in for the recorder's channel tables: an id is its own index, so the ids 0 and 1 in the
// conditions lead straight to blocks[0] and blocks[1]. Indices are not checked, and the pointers
// handed out hold only while the vector keeps its size.
class BenchSource : public TriggerChannelSource {
public:
    explicit BenchSource(int n) : blocks(n) {}
    std::int32_t FindAcquiredChannel(std::int32_t id) const override { return id; }
    std::int32_t FindChanData(std::int32_t id) const override { return id; }
    bool GetTriggerChannelInfo(std::int32_t, TriggerChannelInfo& info) const override {
        info.samplingRate = 96000.0;
        return true;
    }
    // Raw and physical values share one scale here, so the level 30000.0 becomes raw 30000.
    std::int32_t ValueToRawAt(double v, std::int32_t) const override { return static_cast<std::int32_t>(v); }
    std::int32_t GetSamplesPerFrame(std::int32_t) const override { return 1; }
    const SampleBlock* GetSampleBlock(std::int32_t i) const override { return &blocks[i]; }
    std::vector<SampleBlock> blocks;
};

// Two never-firing conditions, so every sample of both channels is tested.
void BM_DetectTriggersTwoConditions(benchmark::State& state) {
    BenchSource source(2);
    std::vector<std::uint16_t> a(kBlockFrames), b(kBlockFrames);
    for (int i = 0; i < kBlockFrames; ++i) {
        // Both signals stay within 0 to 999, far under the level of 30000: the first climbs by 1
        // and drops back every 1000 samples, the second climbs by 7, so i = 143 gives 1001 % 1000
        // = 1.
        a[i] = static_cast<std::uint16_t>(i % 1000);
        b[i] = static_cast<std::uint16_t>((i * 7) % 1000);
    }
    source.blocks[0].samples = a.data();
    source.blocks[1].samples = b.data();
    TrigCond on;
    on.validFlag = static_cast<int>(state.range(0));
    on.chan[0] = {0, 30000.0, kTriggerRise, 0};
    on.chan[1] = {1, 30000.0, kTriggerAbove, 0};
    CTriggerDetector d;
    d.Setup(1, on, TrigCond{}, 0, 0, 0, 0, 1.0 / 96.0, source);
    d.state = kTriggerWaitingStart;
    std::int32_t onCounter = 0, offCounter = 0;
    for (auto _ : state) {
        // The same block is scanned again in every pass, so the reset comes before each scan.
        d.ResetOnTrigger();
        benchmark::DoNotOptimize(d.DetectTriggers(kBlockFrames, onCounter, offCounter));
    }
    // Doubled because each frame holds a sample of both channels.
    state.SetItemsProcessed(state.iterations() * kBlockFrames * 2);
    state.SetLabel(state.range(0) == kTriggerOr ? "samples, OR" : "samples, AND");
}
BENCHMARK(BM_DetectTriggersTwoConditions)->Arg(kTriggerOr)->Arg(kTriggerAnd);

// Copies the same 19200 words that the two-condition scan tests and counts them alike, so the two
// rates compare directly.
void BM_CopyReferenceTwoChannels(benchmark::State& state) {
    std::vector<std::uint16_t> in(static_cast<std::size_t>(kBlockFrames * 2), 7), out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size() * 2);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames * 2);
    state.SetLabel("samples");
}
BENCHMARK(BM_CopyReferenceTwoChannels);

}  // namespace
