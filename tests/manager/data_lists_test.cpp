#include <gtest/gtest.h>

#include <cstring>

#include "manager/lx_data_manager.h"

namespace {

DataFileHeader MakeHeader(std::initializer_list<int> ids, int rows) {
    DataFileHeader header;
    std::memcpy(header.id, "MXD", 4);
    header.numOfChannel = static_cast<int>(ids.size());
    header.pDataChannel.reset(new DataChannel[ids.size()]);
    int k = 0;
    for (int id : ids) header.pDataChannel[k++].chanIndex = id;
    header.dataCount = rows;
    header.pData.reset(new char[static_cast<std::size_t>(rows) * 2 * ids.size()]());
    return header;
}

TEST(DataFileHeaderList, CopiesChannelsTakesOverSamplesAndFinds) {
    CDataManager dm;
    DataFileHeader a = MakeHeader({0x10000, 0x10001}, 4);
    // A text longer than its terminator: only what stands before the zero is copied.
    std::memcpy(a.time, "12:00\0xx", 9);
    char* samples = a.pData.get();
    ASSERT_EQ(dm.AddDataFileHeader(a), 0);
    EXPECT_EQ(a.pData, nullptr);         // taken over
    ASSERT_NE(a.pDataChannel, nullptr);  // the caller keeps its own channels
    a.pDataChannel[0].chanIndex = 99;    // and changing them changes nothing in the list
    DataFileHeader b = MakeHeader({0x10002, 0x10001}, 2);
    dm.AddDataFileHeader(b);

    DataFileHeader* first = dm.GetDataFileHeader(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pData.get(), samples);
    EXPECT_EQ(std::memcmp(first->time, "12:00\0\0\0", 9), 0);
    EXPECT_EQ(+dm.GetDataChannel(0, 0)->chanIndex, 0x10000);
    EXPECT_EQ(dm.GetDataChannel(0, 2), nullptr);
    EXPECT_EQ(dm.GetDataChannel(2, 0), nullptr);

    int h = -7, c = -7;
    EXPECT_EQ(dm.FindDataChannel(&h, &c, 0x10001), 0);  // the first header that has it
    EXPECT_EQ(h, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(dm.FindDataFileHeaderOfChannel(0x10002), 1);
    h = c = -7;
    EXPECT_EQ(dm.FindDataChannel(&h, &c, 5), -1);
    EXPECT_EQ(h, -7);  // untouched
    EXPECT_EQ(c, -7);

    dm.FreeBlockBuffers();
    ASSERT_NE(dm.GetDataFileHeader(0), nullptr);
    EXPECT_EQ(dm.GetDataFileHeader(0)->pData, nullptr);
    EXPECT_EQ(dm.GetDataFileHeader(0)->numOfChannel, 2);

    EXPECT_EQ(dm.DeleteDataFileHeader(2), -1);
    EXPECT_EQ(dm.DeleteDataFileHeader(0), 0);
    EXPECT_EQ(+dm.GetDataChannel(0, 0)->chanIndex, 0x10002);
    dm.ClearDataFileHeaders();
    EXPECT_EQ(dm.GetDataFileHeaderCount(), 0);
}

TEST(ChanDataList, TakesOverBuffersKeepsWavesAndFrees) {
    CLxDataManager dm;
    ChanData data;
    data.chanIndex = 7;
    ASSERT_TRUE(data.AllocateSamples(10, 4));
    ASSERT_TRUE(data.AllocateMarkBits());
    data.Values()[3] = 1.5f;
    TriggerWave stored;
    stored.number = 2;
    data.storedWaves.push_back(stored);
    ASSERT_EQ(dm.AddChanData(data), 0);
    EXPECT_EQ(data.dt, nullptr);
    EXPECT_EQ(data.markBits, nullptr);
    ASSERT_EQ(data.storedWaves.size(), 1u);  // the caller's list is its own copy
    EXPECT_EQ(data.chanIndex, 7);

    ChanData other;
    other.chanIndex = 3;
    dm.AddChanData(other);
    EXPECT_EQ(dm.FindChanData(7), 0);
    EXPECT_EQ(dm.FindChanData(3), 1);
    EXPECT_EQ(dm.FindChanData(4), -1);
    ChanData* got = dm.GetChanData(0);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->dtCount, 10);
    EXPECT_FLOAT_EQ(got->Values()[3], 1.5f);
    EXPECT_EQ(got->storedWaves.at(0).number, 2);
    EXPECT_EQ(got->wave.number, -1);
    // No waveform storage until a waveform is gathered.
    EXPECT_TRUE(got->wave.points.empty());

    dm.FreeChanDataBuffers();
    EXPECT_EQ(dm.GetChanDataCount(), 2);
    EXPECT_EQ(dm.GetChanData(0)->dtCount, 0);
    EXPECT_EQ(dm.GetChanData(0)->dt, nullptr);
    EXPECT_EQ(dm.DeleteChanData(-1), -1);
    EXPECT_EQ(dm.DeleteChanData(0), 0);
    EXPECT_EQ(dm.GetChanData(0)->chanIndex, 3);
    dm.Clear();
    EXPECT_EQ(dm.GetChanDataCount(), 0);
}

TEST(ChanData, RefusesImpossibleSizes) {
    ChanData data;
    EXPECT_FALSE(data.AllocateSamples(-1, 4));
    EXPECT_FALSE(data.AllocateSamples(0x7fffffffLL, 2));
    EXPECT_EQ(data.dtCount, 0);
    EXPECT_EQ(data.dt, nullptr);
    ASSERT_TRUE(data.AllocateSamples(0, 2));  // only the spare element
    EXPECT_EQ(data.dtCount, 0);
    EXPECT_NE(data.dt, nullptr);
}

// A buffer handed out again after the last one was written all over still reads zero, heap-sized
// or mapped, samples and marks alike.
TEST(ChanData, ReallocatedBuffersReadZero) {
    for (const int size : {4, 2}) {
        for (const std::int64_t count : {std::int64_t{10}, std::int64_t{200000}}) {
            ChanData data;
            for (int pass = 0; pass < 2; ++pass) {
                ASSERT_TRUE(data.AllocateSamples(count, size));
                ASSERT_TRUE(data.AllocateMarkBits());
                const std::size_t bytes = static_cast<std::size_t>(count + 1) * size;
                std::size_t dirty = 0;
                for (std::size_t i = 0; i < bytes; ++i) dirty += data.dt[i] != 0;
                for (std::int64_t i = 0; i <= count; ++i) dirty += data.markBits[i] != 0;
                EXPECT_EQ(dirty, 0u) << size << " " << count << " pass " << pass;
                std::memset(data.dt.get(), 0xA5, bytes);
                for (std::int64_t i = 0; i <= count; ++i) data.markBits[i] = 1;
            }
        }
    }
}

TEST(ResampledDataList, AddPointsBuildsTheHeader) {
    CDataManager dm;
    dm.SetHardware(30);
    RotationPulseInfo pulse;
    ResampledChanInfo chan;
    chan.resampChannel = 0x50003;
    ResampledChanDesc desc;
    const double x[] = {1.0, 2.0};
    const float y[] = {3.0f, 4.0f};
    ASSERT_EQ(dm.AddResampledPoints(x, y, 2, 0x50003, pulse, chan, desc), 0);
    ASSERT_EQ(dm.AddResampledPoints(nullptr, nullptr, 0, 0x50004, pulse, chan, desc), 0);
    const ResampledData* r = dm.GetResampledData(0);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->header.id, "MXD");
    EXPECT_STREQ(r->header.version, "2.00a");
    EXPECT_EQ(+r->header.hardware, 30);
    EXPECT_EQ(+r->header.triggerNumber, -1);  // no data file open
    EXPECT_EQ(+r->header.kind, 5);
    EXPECT_EQ(+r->header.sequenceNumber, 3);
    EXPECT_EQ(r->pointCount, 2);
    EXPECT_DOUBLE_EQ(r->x[1], 2.0);
    EXPECT_FLOAT_EQ(r->y[1], 4.0f);
    EXPECT_EQ(r->pulseIndex, -1);
    const ResampledData* empty = dm.GetResampledData(1);
    EXPECT_EQ(empty->pointCount, 0);
    EXPECT_NE(empty->x, nullptr);  // the spare element
    EXPECT_EQ(dm.FindResampledData(0x50003), 0);
    EXPECT_EQ(dm.DeleteResampledData(5), -1);
    dm.ClearResampledData();
    EXPECT_EQ(dm.GetResampledDataCount(), 0);
}

}  // namespace
