#include "recorder/ring_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

RingModuleEntry Module(int channels, int rateMilliHz) {
    RingModuleEntry e;
    e.channelCount = channels;
    for (int c = 0; c < channels; ++c) e.channelEnabled[c] = 1;
    e.rateMilliHz = rateMilliHz;
    return e;
}

// Per-channel destinations big enough for any test here.
struct Blocks {
    explicit Blocks(int channels, int samples = 4096)
        : storage(channels, std::vector<std::uint16_t>(samples)), blocks(channels) {
        for (int c = 0; c < channels; ++c) blocks[c].samples = storage[c].data();
    }
    std::vector<std::vector<std::uint16_t>> storage;
    std::vector<SampleBlock> blocks;
    SampleBlock* data() { return blocks.data(); }
    std::uint16_t at(int c, int i) const { return storage[c][i]; }
};

// Frames whose word (frame f, channel c) is f * 16 + c.
std::vector<std::uint16_t> Frames(int first, int count, int channels) {
    std::vector<std::uint16_t> w;
    for (int f = first; f < first + count; ++f)
        for (int c = 0; c < channels; ++c) w.push_back(static_cast<std::uint16_t>(f * 16 + c));
    return w;
}

TEST(RingBuffer, SizesForEightChannelsAtTenKilohertz) {
    CRingBuffer ring;
    RingModuleEntry e = Module(8, 10000 * 1000);
    ASSERT_EQ(ring.Init(&e, 1, 30), 0);
    EXPECT_EQ(ring.GetCapacity(), 2400000);
    EXPECT_EQ(ring.GetHistoryLimit(), 400000);
    EXPECT_EQ(ring.GetFrameWords(), 8);
    EXPECT_EQ(ring.GetChannelCount(), 8);
    EXPECT_EQ(e.samplesPerFrame, 1);
    EXPECT_EQ(e.wordsPerFrame, 8);
    EXPECT_EQ(ring.GetUsagePercent(), 0);
    EXPECT_EQ(ring.Term(), 0);
}

TEST(RingBuffer, InitAndTermStatus) {
    CRingBuffer ring;
    RingModuleEntry e = Module(2, 1000 * 1000);
    EXPECT_EQ(ring.Term(), -4);
    EXPECT_EQ(ring.Init(&e, 0, 10), -99);
    ASSERT_EQ(ring.Init(&e, 1, 10), 0);
    RingModuleEntry other = Module(4, 5000 * 1000);
    EXPECT_EQ(ring.Init(&other, 1, 10), -3);
    EXPECT_EQ(ring.GetCapacity(), 20000);  // first sizes kept
    EXPECT_EQ(ring.Term(), 0);
    EXPECT_EQ(ring.Term(), -4);

    // Modules the 200-flag table cannot describe are refused.
    RingModuleEntry none = Module(0, 1000);
    EXPECT_EQ(ring.Init(&none, 1, 10), -99);
    RingModuleEntry tooMany = Module(200, 1000);
    tooMany.channelCount = 201;
    EXPECT_EQ(ring.Init(&tooMany, 1, 10), -99);
}

TEST(RingBuffer, SlowRateCountsOneWordPerChannelPerSecond) {
    for (int rate : {1000, 500, 0}) {
        CRingBuffer ring;
        RingModuleEntry e = Module(3, rate);
        ASSERT_EQ(ring.Init(&e, 1, 10), 0);
        EXPECT_EQ(ring.GetCapacity(), 30) << rate;
        EXPECT_EQ(ring.GetHistoryLimit(), 15) << rate;
    }
}

TEST(RingBuffer, StorageStartsFilledWithPattern) {
    CRingBuffer ring;
    RingModuleEntry e = Module(1, 10 * 1000);
    ASSERT_EQ(ring.Init(&e, 1, 10), 0);
    // Write 1 word, take it, then read it back along with nothing else.
    std::uint16_t w = 7;
    ASSERT_EQ(ring.Put(&w, 1), 0);
    Blocks b(1);
    ASSERT_EQ(ring.Take(b.data(), 10), 1);
    EXPECT_EQ(b.at(0, 0), 7);
    // Reset empties and refills: nothing to take or get afterwards.
    ring.Reset();
    EXPECT_EQ(ring.GetFrameCount(), 0);
    EXPECT_EQ(ring.Get(b.data(), 1, 1), 0);
}

TEST(RingBuffer, StatusTexts) {
    CRingBuffer ring;
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "RingBuffer: no error."},
        {-1, "RingBuffer: Over Flow."},
        {-2, "RingBuffer: データが大きすぎます."},
        {-3, "RingBuffer: Term()を実行せずにInit()を実行した."},
        {-4, "RingBuffer: Init()を実行せずにTerm()を実行した."},
        {-99, "RingBuffer: May be, you are stupid."},
        {-5, "RingBuffer: undefined error."},
        {1, "RingBuffer: undefined error."},
    };
    for (const auto& c : cases) EXPECT_STREQ(ring.GetErrorText(c.code), c.text) << c.code;
}

TEST(RingBuffer, GuardOfTwentyPercent) {
    // Capacity 100 words; one channel so frames are single words.
    CRingBuffer ring;
    RingModuleEntry e = Module(1, 10 * 1000);
    ASSERT_EQ(ring.Init(&e, 1, 10), 0);
    ASSERT_EQ(ring.GetCapacity(), 100);
    std::vector<std::uint16_t> w(100, 1);
    ASSERT_EQ(ring.Put(w.data(), 80), 0);  // leaves exactly 20 free
    EXPECT_EQ(ring.GetUsagePercent(), 100);
    // Free space of exactly 20 % passes the guard...
    EXPECT_EQ(ring.Put(w.data(), 5), 0);
    EXPECT_EQ(ring.GetUsagePercent(), 106);
    // ...one word less does not, and nothing is written.
    EXPECT_EQ(ring.Put(w.data(), 1), -1);
    EXPECT_EQ(ring.GetWritePosition(), 85);
    EXPECT_EQ(ring.GetFrameCount(), 85);

    // One word more than the exactly-20% put is refused on a buffer with 19 % free.
    CRingBuffer other;
    RingModuleEntry e2 = Module(1, 10 * 1000);
    ASSERT_EQ(other.Init(&e2, 1, 10), 0);
    ASSERT_EQ(other.Put(w.data(), 81), 0);
    EXPECT_EQ(other.Put(w.data(), 1), -1);
}

TEST(RingBuffer, BlockLargerThanFreeSpaceIsRefused) {
    CRingBuffer ring;
    RingModuleEntry e = Module(1, 10 * 1000);
    ASSERT_EQ(ring.Init(&e, 1, 10), 0);
    std::vector<std::uint16_t> w(200, 1);
    EXPECT_EQ(ring.Put(w.data(), 101), -2);
    // A block that would fill the very last word would make the full buffer look empty.
    EXPECT_EQ(ring.Put(w.data(), 100), -2);
    EXPECT_EQ(ring.GetWritePosition(), 0);
    EXPECT_EQ(ring.Put(w.data(), 99), 0);
    EXPECT_EQ(ring.GetFrameCount(), 99);
}

TEST(RingBuffer, PutsThatWrap) {
    CRingBuffer ring;
    RingModuleEntry e = Module(2, 5 * 1000);  // capacity 2 x 5 x 10 = 100, frame 2
    ASSERT_EQ(ring.Init(&e, 1, 10), 0);
    ASSERT_EQ(ring.GetCapacity(), 100);
    Blocks b(2);

    // A put that ends exactly at the end leaves the write position at 0 and marks the wrap.
    std::vector<std::uint16_t> w = Frames(0, 30, 2);
    ASSERT_EQ(ring.Put(w.data(), 60), 0);
    ASSERT_EQ(ring.Take(b.data(), 30), 30);
    w = Frames(30, 20, 2);
    ASSERT_EQ(ring.Put(w.data(), 40), 0);
    EXPECT_EQ(ring.GetWritePosition(), 0);
    EXPECT_TRUE(ring.IsWrapped());
    ASSERT_EQ(ring.Take(b.data(), 100), 20);
    EXPECT_EQ(b.at(0, 0), 30 * 16);
    EXPECT_EQ(b.at(1, 19), 49 * 16 + 1);

    // A put split across the end arrives in order.
    CRingBuffer split;
    RingModuleEntry e2 = Module(2, 5 * 1000);
    ASSERT_EQ(split.Init(&e2, 1, 10), 0);
    w = Frames(0, 45, 2);
    ASSERT_EQ(split.Put(w.data(), 90), 0);
    ASSERT_EQ(split.Take(b.data(), 100), 45);
    EXPECT_EQ(split.GetHistoryStart(), 40);
    w = Frames(45, 20, 2);
    ASSERT_EQ(split.Put(w.data(), 40), 0);
    EXPECT_EQ(split.GetWritePosition(), 30);
    ASSERT_EQ(split.Take(b.data(), 100), 20);
    for (int f = 0; f < 20; ++f) {
        ASSERT_EQ(b.at(0, f), (45 + f) * 16) << f;
        ASSERT_EQ(b.at(1, f), (45 + f) * 16 + 1) << f;
    }
    // The history reaches back across the end of the storage as well.
    ASSERT_EQ(split.Get(b.data(), 25, 25), 25);
    EXPECT_EQ(b.at(0, 0), 40 * 16);
    EXPECT_EQ(b.at(1, 24), 64 * 16 + 1);
}

TEST(RingBuffer, PartialFramesStayUnread) {
    CRingBuffer ring;
    RingModuleEntry e = Module(3, 10 * 1000);
    ASSERT_EQ(ring.Init(&e, 1, 10), 0);
    Blocks b(3);
    EXPECT_EQ(ring.Take(b.data(), 10), 0);  // empty buffer

    std::vector<std::uint16_t> w = Frames(0, 3, 3);
    ASSERT_EQ(ring.Put(w.data(), 7), 0);  // two frames and one word
    EXPECT_EQ(ring.GetFrameCount(), 2);
    EXPECT_EQ(ring.Take(b.data(), 10), 2);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(b.blocks[c].count, 2);
    EXPECT_EQ(ring.GetFrameCount(), 0);
    EXPECT_EQ(ring.Take(b.data(), 10), 0);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(b.blocks[c].count, 0);
    ASSERT_EQ(ring.Put(w.data() + 7, 2), 0);  // completes the third frame
    ASSERT_EQ(ring.Take(b.data(), 10), 1);
    EXPECT_EQ(b.at(0, 0), 2 * 16);
    EXPECT_EQ(b.at(2, 0), 2 * 16 + 2);

    // maxFrames bounds a take.
    w = Frames(3, 5, 3);
    ASSERT_EQ(ring.Put(w.data(), 15), 0);
    EXPECT_EQ(ring.Take(b.data(), 2), 2);
    EXPECT_EQ(ring.GetFrameCount(), 3);
}

TEST(RingBuffer, DeliveryByModuleKind) {
    // Modules of 1, 2 and 4 channels (the third of the four switched off) in one frame.
    RingModuleEntry m[3] = {Module(1, 10 * 1000), Module(2, 10 * 1000), Module(4, 10 * 1000)};
    m[2].channelEnabled[2] = 0;
    CRingBuffer ring;
    ASSERT_EQ(ring.Init(m, 3, 10), 0);
    EXPECT_EQ(ring.GetFrameWords(), 7);
    EXPECT_EQ(ring.GetChannelCount(), 7);
    std::vector<std::uint16_t> w = Frames(0, 2, 7);
    ASSERT_EQ(ring.Put(w.data(), 14), 0);
    Blocks b(7);
    ASSERT_EQ(ring.Take(b.data(), 5), 2);
    // Blocks: m0 ch0, m1 ch0, m1 ch1, m2 ch0, m2 ch1, m2 ch3; the seventh stays empty.
    const int wordOf[6] = {0, 1, 2, 3, 4, 6};
    for (int blk = 0; blk < 6; ++blk) {
        EXPECT_EQ(b.blocks[blk].count, 2) << blk;
        EXPECT_EQ(b.at(blk, 0), wordOf[blk]) << blk;
        EXPECT_EQ(b.at(blk, 1), 16 + wordOf[blk]) << blk;
    }
    EXPECT_EQ(b.blocks[6].count, 0);
}

TEST(RingBuffer, GetReachesBackIntoKeptHistory) {
    CRingBuffer ring;
    RingModuleEntry e = Module(2, 4 * 1000);  // capacity 80, history limit 40 words = 20 frames
    ASSERT_EQ(ring.Init(&e, 1, 10), 0);
    Blocks b(2);
    EXPECT_EQ(ring.Get(b.data(), 5, 0), -99);

    std::vector<std::uint16_t> w = Frames(0, 10, 2);
    ASSERT_EQ(ring.Put(w.data(), 20), 0);
    ASSERT_EQ(ring.Take(b.data(), 100), 10);
    EXPECT_EQ(ring.GetHistoryStart(), 0);

    // Back 4, 2 frames: frames 6 and 7.
    ASSERT_EQ(ring.Get(b.data(), 2, 4), 2);
    EXPECT_EQ(b.at(0, 0), 6 * 16);
    EXPECT_EQ(b.at(1, 1), 7 * 16 + 1);
    EXPECT_EQ(b.blocks[0].count, 2);
    // Before five seconds were taken it reaches back to the first frame.
    ASSERT_EQ(ring.Get(b.data(), 10, 10), 10);
    EXPECT_EQ(b.at(0, 0), 0);
    EXPECT_EQ(ring.GetFrameCount(), 0);  // no position changed
    EXPECT_EQ(ring.Get(b.data(), 0, 3), 0);

    // More back than kept: the kept frames, clipped at the front of the window.
    ASSERT_EQ(ring.Get(b.data(), 14, 14), 10);
    EXPECT_EQ(b.at(0, 0), 0);
    EXPECT_EQ(b.at(0, 9), 9 * 16);
    // A window ending before the newest frame keeps its end: back 14, 12 frames means frames
    // -4 .. 7, of which 0 .. 7 exist.
    ASSERT_EQ(ring.Get(b.data(), 12, 14), 8);
    EXPECT_EQ(b.at(0, 0), 0);
    EXPECT_EQ(b.at(0, 7), 7 * 16);
    EXPECT_EQ(ring.Get(b.data(), 3, 14), 0);  // the window lies wholly before the history

    // After more than five seconds the history holds 20 frames and wraps.
    for (int f = 10; f < 70; f += 10) {
        w = Frames(f, 10, 2);
        ASSERT_EQ(ring.Put(w.data(), 20), 0);
        ASSERT_EQ(ring.Take(b.data(), 100), 10);
    }
    EXPECT_TRUE(ring.IsWrapped());
    ASSERT_EQ(ring.Get(b.data(), 100, 100), 20);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(b.at(0, i), (50 + i) * 16) << i;
    ASSERT_EQ(ring.Get(b.data(), 3, 3), 3);
    EXPECT_EQ(b.at(1, 2), 69 * 16 + 1);
}

TEST(RingBuffer, UsageCountsUnreadAndHistory) {
    CRingBuffer ring;
    RingModuleEntry e = Module(1, 10 * 1000);  // capacity 100, history 50
    ASSERT_EQ(ring.Init(&e, 1, 10), 0);
    std::vector<std::uint16_t> w(40, 1);
    ASSERT_EQ(ring.Put(w.data(), 40), 0);
    EXPECT_EQ(ring.GetUsagePercent(), 50);
    Blocks b(1);
    ASSERT_EQ(ring.Take(b.data(), 100), 40);
    EXPECT_EQ(ring.GetUsagePercent(), 50);  // taken words stay as history
    ASSERT_EQ(ring.Put(w.data(), 40), 0);
    ASSERT_EQ(ring.Take(b.data(), 100), 40);
    EXPECT_EQ(ring.GetUsagePercent(), 62);  // history capped at 50 words
}

}  // namespace

// Storage of 200 words in frames of 3: frames lie across its end at every pass, and takes of
// every size deliver them in order, as does a re-read of the history behind them.
TEST(RingBuffer, FramesAcrossTheEndOfTheStorage) {
    RingModuleEntry m[2] = {Module(1, 10 * 1000), Module(2, 5 * 1000)};
    CRingBuffer ring;
    ASSERT_EQ(ring.Init(m, 2, 10), 0);
    ASSERT_EQ(ring.GetCapacity(), 200);
    ASSERT_EQ(ring.GetFrameWords(), 3);
    Blocks b(3);
    int put = 0, taken = 0;
    for (int round = 0; round < 60; ++round) {
        const int frames = 5 + round % 17;
        std::vector<std::uint16_t> w = Frames(put, frames, 3);
        ASSERT_EQ(ring.Put(w.data(), static_cast<int>(w.size())), 0) << round;
        put += frames;
        while (taken < put) {
            const int want = 1 + (taken * 7 + round) % 9;
            const int got = ring.Take(b.data(), want);
            ASSERT_EQ(got, std::min(want, put - taken)) << round;
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(b.blocks[c].count, got);
                for (int f = 0; f < got; ++f)
                    ASSERT_EQ(b.at(c, f), (taken + f) * 16 + c) << round << " " << f;
            }
            taken += got;
        }
        // The newest kept frames, read again without moving anything.
        const int back = std::min(taken, 1 + round % 30);
        ASSERT_EQ(ring.Get(b.data(), back, back), back) << round;
        for (int f = 0; f < back; ++f)
            ASSERT_EQ(b.at(2, f), (taken - back + f) * 16 + 2) << round << " " << f;
    }
    EXPECT_TRUE(ring.IsWrapped());
}
