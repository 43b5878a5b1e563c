/*
 * Checks the monitor rings of the data manager: BuildMonitorBlock sets up channels, Put feeds them
 * raw 16-bit words, and getters and cursors read back what was stored. The write position, sample
 * count, last values, peaks and RMS belong to the channel, while a reader's position is kept in
 * its own cursor. A MonitorReadCursor continues from where it stopped; a MonitorRangeCursor must
 * first be placed by a seek call and is then read until -1. Times are in milliseconds, and the
 * first sample is at 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "manager/lx_data_manager.h"
#include "monitor_fixture.h"

namespace {

using mvxtest::MonitorChannel;
using mvxtest::Put;

// Reads a range to its end.
std::vector<std::pair<float, double>> ReadRange(CDataFileManager& dm, MonitorRangeCursor& range) {
    // The seek has already delivered the first sample in the cursor, so this list begins with the
    // one after it. The unary plus passes copies, because emplace_back takes references.
    std::vector<std::pair<float, double>> out;
    while (dm.ReadMonitorRange(&range) == 0) out.emplace_back(+range.value, +range.sampleTime);
    return out;
}

TEST(MonitorRing, WrapsAndCountsOnItsOwnTimeBase) {
    CLxDataManager dm;
    MonitorChannel c;
    c.id = 0;
    c.capacity = 4;
    c.rate = 500.0;  // 2 ms per sample
    mvxtest::BuildMonitorBlock(dm, {c});
    // Six samples go into four slots: 5 and 6 overwrite slots 0 and 1, so the next write goes to
    // slot 2.
    Put(dm, 0, {1, 2, 3, 4, 5, 6});

    int writeIndex = -1;
    std::int64_t count = -1;
    double latest = -1.0, written = -1.0;
    ASSERT_EQ(dm.GetMonitorWriteIndex(&writeIndex, 0), 0);
    ASSERT_EQ(dm.GetMonitorSampleCount(&count, 0), 0);
    ASSERT_EQ(dm.GetMonitorLatestTime(&latest, 0), 0);
    ASSERT_EQ(dm.GetMonitorTime(&written, 0), 0);
    EXPECT_EQ(writeIndex, 2);
    EXPECT_EQ(count, 6);
    // Six samples of 2 ms make 12 ms. This is the end of the newest sample, which itself begins at
    // 10 ms.
    EXPECT_DOUBLE_EQ(latest, 12.0);
    EXPECT_DOUBLE_EQ(written, 12.0);
    EXPECT_EQ(dm.GetChanData(0)->wrapped, 1);

    MonitorReadCursor reader;
    reader.channelId = 0;
    reader.index = 3;
    EXPECT_EQ(dm.GetMonitorNewCount(&reader), 3);  // 4 - 3 + 2
    reader.index = 1;
    // The reader is behind the write index without a wrap between them, so the count is simply 2 -
    // 1.
    EXPECT_EQ(dm.GetMonitorNewCount(&reader), 1);

    float value = 0.0f;
    ASSERT_EQ(dm.GetMonitorValue(&value, 0), 0);
    EXPECT_FLOAT_EQ(value, 6.0f);
}

TEST(MonitorRing, UnknownChannelsChangeNothing) {
    CLxDataManager dm;
    mvxtest::BuildMonitorBlock(dm, {MonitorChannel{}});
    // There is no channel 7, so the words are dropped and channel 0 must not receive them.
    Put(dm, 7, {1, 2});
    std::int64_t count = -1;
    dm.GetMonitorSampleCount(&count, 0);
    EXPECT_EQ(count, 0);

    // Recognisable start values: a getter that fails returns -1 and must leave its output argument
    // alone, so a caller keeps its last good value.
    double d = -5.0;
    int i = -5;
    float f = -5.0f;
    std::uint16_t w = 5;
    std::int64_t n = -5;
    EXPECT_EQ(dm.GetMonitorTime(&d, 7), -1);
    EXPECT_EQ(dm.GetMonitorLatestTime(&d, 7), -1);
    EXPECT_EQ(dm.GetMonitorWriteIndex(&i, 7), -1);
    EXPECT_EQ(dm.GetMonitorSampleCount(&n, 7), -1);
    EXPECT_EQ(dm.GetMonitorInputValue(&f, 7), -1);
    EXPECT_EQ(dm.GetMonitorValue(&f, 7), -1);
    EXPECT_EQ(dm.GetMonitorRms(&f, 7), -1);
    EXPECT_EQ(dm.GetMonitorRawWord(&w, 7), -1);
    EXPECT_EQ(dm.GetMonitorDigitalWord(&w, 7), -1);
    EXPECT_EQ(d, -5.0);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(f, -5.0f);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(n, -5);

    MonitorReadCursor reader;
    reader.channelId = 7;
    // The count is 0 here and not -1, so a loop over the new samples simply does not run.
    EXPECT_EQ(dm.GetMonitorNewCount(&reader), 0);
    EXPECT_EQ(dm.ReadMonitorSample(&reader), -1);
    MonitorRangeCursor range;
    range.channelId = 7;
    EXPECT_EQ(dm.SeekMonitorLatest(&range), -1);
    EXPECT_EQ(dm.ReadMonitorRange(&range), -1);
}

TEST(MonitorRing, ConvertsRawWordsWithTheChannelsCoefficients) {
    struct Case {
        const char* what;
        MonitorChannel channel;
        std::uint16_t word;
        float value, input;
        std::uint16_t mark;
    };
    MonitorChannel plain;
    MonitorChannel marker;
    marker.subType = 1;
    MonitorChannel scaled;  // engineering units and zero point off: value = input
    scaled.inputConvA = 0.5;
    scaled.inputConvB = 1.0;
    scaled.extCoef = 2.0;
    scaled.euConvA = 10.0;
    scaled.zeroPointValue = 100.0;
    MonitorChannel full = scaled;
    // For these flags 0 means on. The unit factor and zero point inherited from the channel above
    // had no effect there and take effect here.
    full.euConvFlag = 0;
    full.euConvB = 3.0;
    full.zeroPointFlag = 0;
    // Words are signed 16-bit counts, so 0xFFFE is -2. With subType 1 the lowest bit is the marker
    // and is removed before conversion: 0xFFFF becomes mark 1 and count -2, and 1 becomes mark 1
    // and count 0.
    const Case cases[] = {
        {"marker bit counts with subType 0", plain, 0x0001, 1.0f, 1.0f, 0},
        {"marker bit cleared with subType 1", marker, 0x0001, 0.0f, 0.0f, 1},
        {"negative count", plain, 0xFFFE, -2.0f, -2.0f, 0},
        {"negative count with marker", marker, 0xFFFF, -2.0f, -2.0f, 1},
        {"units off", scaled, 4, 6.0f, 6.0f, 0},                 // (4 * 0.5 + 1) * 2
        {"units and zero point on", full, 4, 1063.0f, 6.0f, 0},  // (6 + 100) * 10 + 3
    };
    for (const Case& c : cases) {
        CLxDataManager dm;
        mvxtest::BuildMonitorBlock(dm, {c.channel});
        Put(dm, 0, {c.word});
        const ChanData& d = *dm.GetChanData(0);
        EXPECT_FLOAT_EQ(d.Values()[0], c.value) << c.what;
        EXPECT_FLOAT_EQ(d.lastValue, c.value) << c.what;
        EXPECT_FLOAT_EQ(d.lastInputValue, c.input) << c.what;
        // Channels without a marker have no mark array.
        if (d.markBits) {
            EXPECT_EQ(d.markBits[0], c.mark) << c.what;
        }
    }
}

TEST(MonitorRing, DigitalBlocksStoreWordsOnly) {
    CLxDataManager dm;
    MonitorChannel digital;
    digital.signal = 1;
    mvxtest::BuildMonitorBlock(dm, {digital});
    // Peak hold is switched on to show that a digital block still records no peaks.
    dm.SetChannelPHFlag(1);
    Put(dm, 0, {0x00F0, 0xA5A5});
    const ChanData& d = *dm.GetChanData(0);
    EXPECT_EQ(d.Words()[0], 0x00F0);
    EXPECT_EQ(d.Words()[1], 0xA5A5);
    EXPECT_EQ(d.lastRawWord, 0xA5A5);
    EXPECT_EQ(d.lastDigitalWord, 0xA5A5);
    EXPECT_EQ(d.lastValue, 0.0f);
    EXPECT_EQ(d.peakValid, 0);
    // Starts at -1 to show that the call does write a result, which is 0 for a digital channel.
    float rms = -1.0f;
    dm.GetMonitorRms(&rms, 0);
    EXPECT_EQ(rms, 0.0f);

    // Read as words even by a reader that asks for values.
    for (int kind : {1, 0}) {
        // A new cursor for each kind, so both read the first word.
        MonitorReadCursor reader;
        reader.valueKind = kind;
        ASSERT_EQ(dm.ReadMonitorSample(&reader), 0);
        EXPECT_EQ(+reader.rawWord, 0x00F0);
        EXPECT_EQ(+reader.value, 0.0f);
    }
}

TEST(MonitorRing, ReaderFollowsTheNewestSamples) {
    CLxDataManager dm;
    MonitorChannel c;
    c.capacity = 4;
    c.subType = 1;
    mvxtest::BuildMonitorBlock(dm, {c});
    MonitorReadCursor reader;  // started at the write position of an empty ring
    // With nothing to read, the call fails and the cursor stays in place, so the same cursor picks
    // up the first sample later.
    EXPECT_EQ(dm.ReadMonitorSample(&reader), -1);

    Put(dm, 0, {10, 21});  // 21: count 20 with its marker bit
    ASSERT_EQ(dm.ReadMonitorSample(&reader), 0);
    EXPECT_FLOAT_EQ(+reader.value, 10.0f);
    EXPECT_EQ(+reader.mark, 0);
    // sampleTime is the beginning of the sample just read, so the first one is at 0 and the second
    // at 1 ms.
    EXPECT_DOUBLE_EQ(+reader.sampleTime, 0.0);
    ASSERT_EQ(dm.ReadMonitorSample(&reader), 0);
    EXPECT_FLOAT_EQ(+reader.value, 20.0f);
    EXPECT_EQ(+reader.mark, 1);
    EXPECT_DOUBLE_EQ(+reader.sampleTime, 1.0);
    EXPECT_EQ(+reader.count, 2);
    EXPECT_EQ(dm.ReadMonitorSample(&reader), -1);

    // Across the end of the ring.
    Put(dm, 0, {30, 40, 50});
    // The reader stands at slot 2 and the three samples went to slots 2, 3 and 0, so the write
    // index is 1 and the count is 4 - 2 + 1 = 3.
    ASSERT_EQ(dm.GetMonitorNewCount(&reader), 3);
    std::vector<float> values;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(dm.ReadMonitorSample(&reader), 0);
        values.push_back(reader.value);
    }
    EXPECT_EQ(values, (std::vector<float>{30.0f, 40.0f, 50.0f}));
    EXPECT_EQ(+reader.index, 1);
    // countTime covers all five samples read, one period more than the last sample's own time of 4
    // ms.
    EXPECT_DOUBLE_EQ(+reader.countTime, 5.0);
}

TEST(MonitorRing, RangeFromAStartTimeToTheNewestSample) {
    CLxDataManager dm;
    MonitorChannel c;
    c.capacity = 4;  // 1 ms per sample
    mvxtest::BuildMonitorBlock(dm, {c});
    Put(dm, 0, {1, 2, 3, 4, 5, 6});  // keeps samples 2 .. 5 (values 3 .. 6)

    MonitorRangeCursor range;
    // At 1 ms per sample this is sample 3, which holds the value 4 and still lies in slot 3.
    range.startTime = 3.0;
    ASSERT_EQ(dm.SeekMonitorLatest(&range), 0);
    EXPECT_FLOAT_EQ(+range.value, 4.0f);
    EXPECT_DOUBLE_EQ(+range.sampleTime, 3.0);
    EXPECT_EQ(+range.wrapped, 1);
    EXPECT_EQ(ReadRange(dm, range), (std::vector<std::pair<float, double>>{{5.0f, 4.0}, {6.0f, 5.0}}));

    range = MonitorRangeCursor{};
    range.startTime = 2.0;  // the oldest kept sample
    ASSERT_EQ(dm.SeekMonitorLatest(&range), 0);
    EXPECT_FLOAT_EQ(+range.value, 3.0f);
    // Sample 2 lies in slot 2, which is also the write index. Equal start and end must mean a full
    // ring here, while a start past the newest sample, below, has the same indexes and means an
    // empty range.
    EXPECT_EQ(ReadRange(dm, range).size(), 3u);

    // Older than anything kept.
    for (double t : {1.0, -3.0}) {
        // Sample 1 has been overwritten by sample 5. The seek fails and does not move the start to
        // the oldest kept sample.
        range = MonitorRangeCursor{};
        range.startTime = t;
        EXPECT_EQ(dm.SeekMonitorLatest(&range), -1) << t;
    }

    // Past the newest sample: positioned at the write index with an empty range.
    range = MonitorRangeCursor{};
    range.startTime = 9.0;
    ASSERT_EQ(dm.SeekMonitorLatest(&range), 0);
    EXPECT_FLOAT_EQ(+range.value, dm.GetChanData(0)->Values()[2]);
    EXPECT_EQ(dm.ReadMonitorRange(&range), -1);
}

TEST(MonitorRing, RangeBeforeWrappingAndBackToAReader) {
    CLxDataManager dm;
    MonitorChannel c;
    c.capacity = 8;
    mvxtest::BuildMonitorBlock(dm, {c});
    Put(dm, 0, {1, 2, 3, 4, 5});

    MonitorRangeCursor range;
    range.startTime = -1.0;  // before the first sample of a ring that has not wrapped
    EXPECT_EQ(dm.SeekMonitorLatest(&range), -1);

    MonitorReadCursor reader;
    for (int i = 0; i < 3; ++i) dm.ReadMonitorSample(&reader);  // at sample 3
    range = MonitorRangeCursor{};
    range.startTime = 1.0;
    // The range ends at the reader's position, not at the newest sample. The reader has taken
    // samples 0 to 2, so the values 4 and 5 are left out although the ring holds them.
    ASSERT_EQ(dm.SeekMonitorBack(&range, &reader), 0);
    EXPECT_FLOAT_EQ(+range.value, 2.0f);
    EXPECT_EQ(+range.endIndex, 3);
    EXPECT_EQ(ReadRange(dm, range), (std::vector<std::pair<float, double>>{{3.0f, 2.0}}));
}

TEST(MonitorRing, ReadingManyAtOnceEqualsSingleReads) {
    CLxDataManager dm;
    MonitorChannel c;
    c.capacity = 8;
    c.subType = 1;
    mvxtest::BuildMonitorBlock(dm, {c});
    Put(dm, 0, {10, 21, 30, 41, 50, 60});
    MonitorReadCursor one, many;
    // Both cursors are taken to slot 3 before the ring wraps, so the samples overwritten later are
    // ones they have already read.
    for (int i = 0; i < 3; ++i) dm.ReadMonitorSample(&one);
    dm.ReadMonitorSample(&many);
    dm.ReadMonitorSample(&many);
    dm.ReadMonitorSample(&many);
    Put(dm, 0, {70, 81, 90, 100});  // across the end of the ring
    std::vector<float> singles;
    std::vector<int> singleMarks;
    // A wrapped ring is read as far as the new count says.
    for (int k = dm.GetMonitorNewCount(&one); k > 0 && dm.ReadMonitorSample(&one) == 0; --k) {
        singles.push_back(one.value);
        singleMarks.push_back(one.mark);
    }
    float values[16] = {};
    std::uint8_t marks[16] = {};
    // Ten samples in eight slots leave the write index at 2, so 8 - 3 + 2 = 7 are unread. The
    // first three come from slots 3 to 5; the next four from slots 6, 7, 0 and 1 cross the end of
    // the ring within a single call.
    ASSERT_EQ(dm.ReadMonitorSamples(&many, values, nullptr, marks, 3), 3);
    ASSERT_EQ(dm.GetMonitorNewCount(&many), 4);
    ASSERT_EQ(dm.ReadMonitorSamples(&many, values + 3, nullptr, marks + 3, 4), 4);
    EXPECT_EQ(dm.GetMonitorNewCount(&many), 0);
    ASSERT_EQ(singles.size(), 7u);
    for (std::size_t i = 0; i < singles.size(); ++i) {
        EXPECT_EQ(values[i], singles[i]) << i;
        EXPECT_EQ(marks[i], singleMarks[i]) << i;
    }
    // The comparison is byte by byte, so the bulk call has to leave the last value, mark, count
    // and times in the cursor just as single reads do.
    EXPECT_EQ(std::memcmp(&one, &many, sizeof one), 0);  // the cursors end alike

    MonitorRangeCursor a, b;
    // The seek takes sample 4 itself, which leaves samples 5 to 9 for the range.
    a.startTime = b.startTime = 4.0;
    ASSERT_EQ(dm.SeekMonitorLatest(&a), 0);
    ASSERT_EQ(dm.SeekMonitorLatest(&b), 0);
    std::uint16_t words[16] = {};
    const auto expected = ReadRange(dm, a);
    // There is room for 16 but only five samples are left; the return value is the number
    // delivered.
    ASSERT_EQ(dm.ReadMonitorRangeSamples(&b, values, words, nullptr, 16), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(values[i], expected[i].first);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // A missing cursor is refused with -1, which differs from 0 for nothing read.
    EXPECT_EQ(dm.ReadMonitorSamples(nullptr, values, nullptr, nullptr, 4), -1);
}

TEST(MonitorRing, PeakHoldAndItsReset) {
    CLxDataManager dm;
    MonitorChannel a, b;
    a.id = 0;
    b.id = 1;
    b.extCoef = 2.0;
    b.euConvFlag = 0;
    b.euConvB = 1.0;
    mvxtest::BuildMonitorBlock(dm, {a, b});

    Put(dm, 0, {5, 0xFFFD, 2});  // no peak hold while the flag is off
    EXPECT_EQ(dm.GetChanData(0)->peakValid, 0);

    dm.SetChannelPHFlag(1);
    Put(dm, 0, {5, 0xFFFD, 2});
    // Peaks are kept before and after the unit conversion: 4 gives input 4 * 2 = 8 and value 8 + 1
    // = 9, and 1 gives 2 and 3.
    Put(dm, 1, {4, 1});
    const ChanData& d0 = *dm.GetChanData(0);
    EXPECT_FLOAT_EQ(d0.peakMaxValue, 5.0f);
    EXPECT_FLOAT_EQ(d0.peakMinValue, -3.0f);
    const ChanData& d1 = *dm.GetChanData(1);
    EXPECT_FLOAT_EQ(d1.peakMaxInput, 8.0f);
    EXPECT_FLOAT_EQ(d1.peakMinInput, 2.0f);
    EXPECT_FLOAT_EQ(d1.peakMaxValue, 9.0f);
    EXPECT_FLOAT_EQ(d1.peakMinValue, 3.0f);

    // Resets a single channel by its id; -1, used below, resets them all.
    dm.ResetPeakHold(1);
    EXPECT_EQ(d1.peakValid, 0);
    EXPECT_EQ(d1.peakMaxValue, 0.0f);
    EXPECT_EQ(d0.peakValid, 1);
    dm.ResetPeakHold(-1);
    EXPECT_EQ(d0.peakValid, 0);
    // The first sample after a reset sets both maximum and minimum. Comparing it with the cleared
    // 0 would leave a minimum of 0 in place of 7.
    Put(dm, 0, {7});
    EXPECT_FLOAT_EQ(d0.peakMaxValue, 7.0f);
    EXPECT_FLOAT_EQ(d0.peakMinValue, 7.0f);
    EXPECT_FLOAT_EQ(d0.peakMaxInput, 7.0f);
    EXPECT_FLOAT_EQ(d0.peakMinInput, 7.0f);
}

TEST(MonitorRing, RunningRmsOverTheWindow) {
    CLxDataManager dm;
    MonitorChannel c;
    c.capacity = 16;
    c.rmsWindow = 4;
    mvxtest::BuildMonitorBlock(dm, {c});
    Put(dm, 0, {100, 100, 100});
    // 0xFFFD is -3. Four squares of 9 have the mean 9 and the root 3; the three values of 100 have
    // left the window.
    Put(dm, 0, {3, 3, 0xFFFD, 3});  // only the last four count
    float rms = 0.0f;
    ASSERT_EQ(dm.GetMonitorRms(&rms, 0), 0);
    EXPECT_FLOAT_EQ(rms, 3.0f);
    // The 1 pushes out the oldest 3, leaving three squares of 9 and one of 1: the root of 28 / 4.
    Put(dm, 0, {1});
    dm.GetMonitorRms(&rms, 0);
    EXPECT_FLOAT_EQ(rms, std::sqrt((27.0f + 1.0f) / 4.0f));
}

TEST(MonitorRing, BlockLongerThanTheRingKeepsItsNewestSamples) {
    CLxDataManager dm;
    MonitorChannel c;
    c.capacity = 4;
    c.rmsWindow = 2;
    mvxtest::BuildMonitorBlock(dm, {c});
    // Only the last four values fit, and each keeps the slot it would have had if written singly:
    // 8 is sample 7 and goes to slot 3, while 9, 10 and 11 go to slots 0 to 2. The write index is
    // 11 modulo 4 = 3, and the count includes the samples that were not kept.
    Put(dm, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const ChanData& d = *dm.GetChanData(0);
    EXPECT_EQ(d.sampleCount, 11);
    EXPECT_EQ(d.writeIndex, 3);
    EXPECT_EQ((std::vector<float>(d.Values(), d.Values() + 4)), (std::vector<float>{9, 10, 11, 8}));
    float rms = 0.0f;
    dm.GetMonitorRms(&rms, 0);
    // The window of two holds 10 and 11, the newest samples of the block.
    EXPECT_FLOAT_EQ(rms, std::sqrt((100.0f + 121.0f) / 2.0f));
}

}  // namespace
