// The recorder loop and a measurement-thread consumer running together through the ring
// buffer, with the named mutexes the data manager uses.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/mutex.h"
#include "platform/system_info.h"
#include "platform/thread.h"
#include "recorder/lx01.h"
#include "recorder/lx_catalogue.h"
#include "recorder/ring_buffer.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kChannels = 8;
constexpr int kRows = 1000;
#ifdef __SANITIZE_THREAD__
// The thread checker slows the consumer's checks far below real time: a lower rate there still
// shows every race, and the ordinary build runs the full rate.
constexpr int kRateHz = 24000;
constexpr int kRateCode = 4;
constexpr int kSeconds = 5;
#else
constexpr int kRateHz = 96000;
constexpr int kRateCode = 6;  // 96 kHz of the first clock series
constexpr int kSeconds = 20;
#endif

// dummy.csv whose row r gives channel c the count r * 8 + c.
std::string CountingFile() {
    std::string text;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kChannels; ++c) {
            if (c > 0) text += ",";
            text += std::to_string(r * kChannels + c);
        }
        text += "\r\n";
    }
    return text;
}

struct Rig {
    explicit Rig(int seconds) {
        plat::SetProgramPathForTesting(dir.File("marovex"));
        dataMutex = plat::CreateNamedMutex("dtAccessMutext");
        ringMutex = plat::CreateNamedMutex("RingAccessMutext");
        entry.channelCount = kChannels;
        for (int c = 0; c < kChannels; ++c) entry.channelEnabled[c] = 1;
        entry.rateMilliHz = kRateHz * 1000;
        initResult = ring.Init(&entry, 1, seconds);
        lx.Attach(&ring, &stop);
    }
    ~Rig() {
        stop = 1;
        device.Join(plat::kInfinite);
        consumer.Join(plat::kInfinite);
        ring.Term();
        plat::CloseMutex(dataMutex);
        plat::CloseMutex(ringMutex);
        plat::SetProgramPathForTesting("");
    }
    static std::uint32_t DeviceProc(void* p) {
        auto* rig = static_cast<Rig*>(p);
        const bool ok = rig->lx.Measurement();
        rig->deviceDone = 1;
        return ok ? 0 : 1;
    }

    mvxtest::TempDir dir;
    plat::MutexHandle dataMutex = nullptr;
    plat::MutexHandle ringMutex = nullptr;
    RingModuleEntry entry;
    CRingBuffer ring;
    int initResult = -1;
    std::atomic<std::int32_t> stop{0};
    std::atomic<std::int32_t> deviceDone{0};
    CLX01 lx;
    plat::WorkerThread device;
    plat::WorkerThread consumer;
};

// Takes every block as the measurement thread does, checks each frame continues the count and
// that the kept history gives the same frames back.
struct Consumer {
    Rig* rig = nullptr;
    std::int64_t target = 0;
    std::int64_t frames = 0;
    std::int64_t wrong = 0;
    std::int64_t historyWrong = 0;
    int passes = 0;

    static std::uint32_t Proc(void* p) {
        auto* self = static_cast<Consumer*>(p);
        self->Run();
        return 0;
    }
    void Run() {
        const std::size_t perChannel = static_cast<std::size_t>(kRateHz) * 10;
        std::vector<std::vector<std::uint16_t>> taken(kChannels, std::vector<std::uint16_t>(perChannel));
        std::vector<std::vector<std::uint16_t>> again(kChannels, std::vector<std::uint16_t>(perChannel));
        SampleBlock takeBlocks[kChannels], getBlocks[kChannels];
        for (int c = 0; c < kChannels; ++c) {
            takeBlocks[c].samples = taken[c].data();
            getBlocks[c].samples = again[c].data();
        }
        const plat::MutexHandle both[2] = {rig->dataMutex, rig->ringMutex};
        // As the measurement thread: until enough was seen, or the device loop has ended.
        while (frames < target && rig->stop == 0 && rig->deviceDone == 0) {
            plat::MultiMutexLock pass(both, 2, 1000);
            if (!pass.Owns()) continue;
            const std::int32_t n = rig->ring.GetFrameCount();
            if (n > 0) {
                const std::int32_t got = rig->ring.Take(takeBlocks, n);
                if (got != n) ++wrong;
                for (std::int32_t i = 0; i < got; ++i) {
                    const std::int64_t row = (frames + i) % kRows;
                    for (int c = 0; c < kChannels; ++c)
                        if (taken[c][i] != row * kChannels + c) ++wrong;
                }
                const std::int32_t back = std::min<std::int32_t>(got, kRateHz * 5);
                if (rig->ring.Get(getBlocks, back, back) != back) ++historyWrong;
                for (int c = 0; c < kChannels; ++c)
                    for (std::int32_t i = 0; i < back; ++i)
                        if (again[c][i] != taken[c][got - back + i]) ++historyWrong;
                frames += got;
                ++passes;
            }
            pass.Release();
            plat::Sleep(50);
        }
        rig->stop = 1;
    }
};

TEST(AcquisitionSoak, NoFrameLostOrRepeatedAtFullRate) {
    Rig rig(10);
    ASSERT_EQ(rig.initResult, 0);
    ASSERT_TRUE(mvxtest::WriteBytes(rig.dir.File("dummy.csv"), CountingFile()));
    ASSERT_EQ(rig.lx.SetupChannels(kRateCode, 0, std::vector<LxScanChannel>(kChannels)), 0);
    ASSERT_EQ(rig.lx.GetCsvRowCount(), static_cast<std::size_t>(kRows));

    Consumer consumer;
    consumer.rig = &rig;
    consumer.target = static_cast<std::int64_t>(kRateHz) * kSeconds;
    ASSERT_TRUE(rig.consumer.Create(&Consumer::Proc, &consumer, true));
    ASSERT_TRUE(rig.device.Create(&Rig::DeviceProc, &rig, true));
    rig.consumer.Resume();
    rig.device.Resume();
    ASSERT_TRUE(rig.consumer.Join(120000));
    ASSERT_TRUE(rig.device.Join(5000));

    EXPECT_EQ(rig.device.GetExitCode(), 0u) << rig.lx.GetErrorMessage();
    EXPECT_GE(consumer.frames, consumer.target);
    EXPECT_EQ(consumer.frames % (kRateHz / 10), 0);  // whole blocks, no partial frame
    EXPECT_EQ(consumer.wrong, 0);
    EXPECT_EQ(consumer.historyWrong, 0);
    EXPECT_GT(consumer.passes, 10);
}

TEST(AcquisitionSoak, StalledConsumerEndsTheLoopAtTheGuard) {
    Rig rig(1);  // one second of frames: the guard is reached after eight tenths of it
    ASSERT_EQ(rig.initResult, 0);
    ASSERT_EQ(rig.lx.SetupChannels(kRateCode, 0, std::vector<LxScanChannel>(kChannels)), 0);
    // The consumer holds the data mutex and never takes anything.
    {
        plat::MutexLock held(rig.dataMutex, 0);
        ASSERT_TRUE(held.Owns());
        ASSERT_TRUE(rig.device.Create(&Rig::DeviceProc, &rig, false));
        ASSERT_TRUE(rig.device.Join(30000));
    }

    EXPECT_EQ(rig.device.GetExitCode(), 1u);
    EXPECT_EQ(rig.lx.GetErrorCode(), CLX01::kErrorOverflow);
    EXPECT_EQ(rig.lx.GetErrorMessage(),
              "リングバッファへの格納に失敗しました。\n(CLX01::PutRingBuffer) size=" +
                  std::to_string(kRateHz / 10 * kChannels));
    // Everything accepted before the guard is still there: nine blocks of a tenth of a second.
    EXPECT_EQ(rig.ring.GetFrameCount(), 9 * (kRateHz / 10));
}

TEST(AcquisitionSoak, SlowRateSeesTheStopSoon) {
    Rig rig(10);
    ASSERT_EQ(rig.initResult, 0);
    int slowest = -1;
    double slowestRate = 1e9;
    for (int code = 34; code <= 48; ++code) {
        const double r = LxSamplingRate(code, 4);
        if (r > 0 && r < slowestRate) {
            slowestRate = r;
            slowest = code;
        }
    }
    ASSERT_LT(slowestRate, 1.0);
    ASSERT_EQ(rig.lx.SetupChannels(slowest, 4, std::vector<LxScanChannel>(kChannels)), 0);
    ASSERT_TRUE(rig.device.Create(&Rig::DeviceProc, &rig, false));
    for (int i = 0; i < 100 && rig.ring.GetFrameCount() == 0; ++i) plat::Sleep(10);
    EXPECT_EQ(rig.ring.GetFrameCount(), 1);  // one scan, then a pause of a minute
    rig.stop = 1;
    // The pause is slept in short steps, so the loop ends well inside a second.
    EXPECT_TRUE(rig.device.Join(1000));
    EXPECT_EQ(rig.device.GetExitCode(), 0u);
}

}  // namespace
