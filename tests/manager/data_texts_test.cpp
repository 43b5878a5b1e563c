// Texts, trigger times and sampling rates of the open data, taken from the data-file headers.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "manager/lx_data_manager.h"
#include "platform/clock.h"
#include "platform/win_types.h"

namespace {

void AddHeader(CDataManager& dm, const char* date, const char* time, int trigger, double rate, int frameSize,
               int triggerPos, int postFrames, int channels) {
    DataFileHeader header;
    std::memcpy(header.date, date, sizeof header.date);  // a full field holds no terminator
    std::strncpy(header.time, time, sizeof header.time);
    header.triggerNumber = trigger;
    header.samplingRate = rate;
    header.frameSize = frameSize;
    header.triggerPosition = triggerPos;
    header.postTriggerFrames = postFrames;
    header.numOfChannel = channels;
    header.pDataChannel = std::make_unique<DataChannel[]>(channels);
    for (int i = 0; i < channels; ++i) header.pDataChannel[i].samplingRate = rate;
    ASSERT_EQ(dm.AddDataFileHeader(header), 0);
}

void AddData(CDataManager& dm, int id, int type, int fileIndex, int channelIndex) {
    ChanData data;
    data.chanIndex = id;
    data.type = type;
    data.fileIndex = fileIndex;
    data.dChanIndex = channelIndex;
    ASSERT_EQ(dm.AddChanData(data), 0);
}

// Header 0: a virtual-data file; header 1: the measurement file of trigger 12.
void OpenTwoFiles(CDataManager& dm) {
    AddHeader(dm, "2026/01/02", "03:04:05", 7, 500.0, 5, 3, 4, 1);
    AddHeader(dm, "2026/12/15\x01", "10:20:30", 12, 1000.0, 10, 50, 200, 2);
    AddData(dm, 0x10001, 1, 0, 0);
    AddData(dm, 1, 0, 1, 0);
    AddData(dm, 2, 0, 1, 1);
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
}

TEST(OpenDataTexts, TakenFromTheFirstMeasuredChannelsHeader) {
    CLxDataManager dm;
    OpenTwoFiles(dm);
    char buffer[MAX_PATH];
    EXPECT_STREQ(dm.GetDataDateText(buffer), "2026/12/15\x01");
    EXPECT_STREQ(dm.GetDataTimeText(buffer), "10:20:30");
    EXPECT_STREQ(dm.GetTriggerNoText(buffer, 1), "0012");
    dm.SetTriggerNoDigits(5);
    EXPECT_STREQ(dm.GetTriggerNoText(buffer, 1), "00012");
    EXPECT_DOUBLE_EQ(dm.GetTriggerPosTime(1), 500.0);       // 50 frames of 10 at 1000 Hz
    EXPECT_DOUBLE_EQ(dm.GetStopTriggerPosTime(1), 2000.0);  // 200 frames
    std::time_t when = 0;
    dm.GetDataDateTime(when);
    const plat::LocalTime local = plat::ToLocalTime(when);
    EXPECT_EQ(local.year, 2026);
    EXPECT_EQ(local.month, 12);
    EXPECT_EQ(local.day, 15);
    EXPECT_EQ(local.hour, 10);
    EXPECT_EQ(local.second, 30);

    // Without kStateDataOpen the texts are empty; onlyWhenOpen decides for the trigger values.
    dm.SetStateFlags(kStateConditionOpen);
    EXPECT_STREQ(dm.GetDataDateText(buffer), "");
    EXPECT_STREQ(dm.GetDataTimeText(buffer), "");
    EXPECT_STREQ(dm.GetTriggerNoText(buffer, 1), "00000");
    EXPECT_STREQ(dm.GetTriggerNoText(buffer, 0), "00012");
    EXPECT_EQ(dm.GetTriggerPosTime(1), 0.0);
    EXPECT_DOUBLE_EQ(dm.GetTriggerPosTime(0), 500.0);
}

TEST(OpenDataTexts, VirtualOnlyDataAndMissingHeaders) {
    CLxDataManager dm;
    char buffer[MAX_PATH];
    dm.SetStateFlags(kStateDataOpen);
    EXPECT_STREQ(dm.GetDataDateText(buffer), "");  // nothing loaded
    EXPECT_STREQ(dm.GetTriggerNoText(buffer, 0), "0000");
    EXPECT_EQ(dm.GetStopTriggerPosTime(0), 0.0);

    AddHeader(dm, "2026/01/02", "03:04:05", 7, 500.0, 5, -1, 4, 1);
    AddData(dm, 0x10001, 1, 3, 0);  // its header does not exist: passed over
    AddData(dm, 0x10002, 1, 0, 5);  // header, but no such channel: only for the texts
    AddData(dm, 0x10003, 1, 0, 0);
    EXPECT_STREQ(dm.GetDataDateText(buffer), "2026/01/02");
    EXPECT_STREQ(dm.GetTriggerNoText(buffer, 1), "0007");
    EXPECT_DOUBLE_EQ(dm.GetTriggerPosTime(1), -10.0);  // no trigger: a negative time
    EXPECT_DOUBLE_EQ(dm.GetStopTriggerPosTime(1), 40.0);
}

TEST(OpenDataRates, HeadersWhileDataIsOpenElseTheChannelList) {
    CLxDataManager dm;
    ChanInfo chan;
    InitChanInfo(chan);
    chan.chanIndex = 1;
    chan.samplingRate = 48000.0;
    dm.AddChanInfo(chan);
    OpenTwoFiles(dm);
    EXPECT_EQ(dm.GetMaxSamplingRate(), 1000.0);
    EXPECT_EQ(dm.GetMinSamplingRate(), 500.0);
    TYGroup group;
    InitTYGroup(group);
    group.numOfYChan = 2;
    group.yChan[0].channel = 2;
    group.yChan[1].channel = 99;  // no such channel: skipped
    EXPECT_EQ(dm.GetTYGroupMaxRate(&group), 1000.0);
    XYGroup xy;
    xy.numOfXYChan = 1;
    xy.xChan[0].xCchannel = 0x10001;
    xy.xChan[0].yCchannel = 1;
    EXPECT_EQ(dm.GetXYGroupMinRate(&xy), 500.0);
    EXPECT_EQ(dm.GetXYGroupMaxRate(&xy), 1000.0);
    dm.SetStateFlags(kStateConditionOpen);
    EXPECT_EQ(dm.GetTYGroupMaxRate(&group), 0.0);  // ch2 is not in the channel list
    EXPECT_EQ(dm.GetXYGroupMaxRate(&xy), 48000.0);
}

}  // namespace
