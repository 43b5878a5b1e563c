/*
 * Checks how the data manager turns raw 16-bit words into engineering values and back, and how
 * calibration, time shifts and display ranges change stored channels. AddChannel builds a small
 * in-memory channel, a request struct goes to the manager, and Samples, InfoOf and ChannelOf read
 * the outcome back. The scale pair and dB values are held both in the channel record and in the
 * data channel, and the samples hold already converted values, so the tests compare these places
 * with each other. Each test builds its own manager; the case loops that check refusals or
 * rounding reuse one across their cases.
 */
#include "manager/value_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "data/util/error_codes.h"
#include "manager/lx_data_manager.h"
#include "platform/win_types.h"

namespace {

// One channel as the loading would leave it: its own data-file header with one data channel,
// a channel-data record with samples, and (unless withInfo is false) a channel record.
struct ChannelSetup {
    // Tests fill this struct with designated initialisers, which must follow the declaration
    // order, so moving a field breaks the callers.
    int id = 0;
    int type = 0;    // 0 measured, 1 virtual
    int signal = 0;  // 0 analog
    std::vector<double> samples;
    // When false, no channel record is added and the info hook never runs; the channel hook still
    // does.
    bool withInfo = true;
    // Both hooks run after the fixed fields are set and before the record goes to the manager, so
    // they can override those fields, as the negative sampling rate test does.
    std::function<void(ChanInfo&)> info;
    std::function<void(DataChannel&)> channel;
};

// Returns the list position of the new data record, which is what RawToValueAt and ValueToRawAt
// take, unlike the id used by RawToValue. The channel record goes in first because the data record
// stores its index.
int AddChannel(CDataManager& dm, const ChannelSetup& s) {
    if (s.withInfo) {
        ChanInfo info;
        InitChanInfo(info);
        info.chanIndex = s.id;
        info.type = s.type;
        info.signal = s.signal;
        if (s.info) s.info(info);
        dm.AddChanInfo(info);
    }
    DataFileHeader header;
    header.kind = s.type;
    header.samplingRate = 1000.0;
    header.numOfChannel = 1;
    header.pDataChannel = std::make_unique<DataChannel[]>(1);
    DataChannel& channel = header.pDataChannel[0];
    channel.chanIndex = s.id;
    channel.type = s.type;
    channel.signal = s.signal;
    channel.samplingRate = 1000.0;
    if (s.channel) s.channel(channel);
    // Read before the header is added: the count at this moment is the index the appended header
    // will get, and the data record needs it to reach its data channel.
    const int fileIndex = dm.GetDataFileHeaderCount();
    dm.AddDataFileHeader(header);

    ChanData data;
    data.type = s.type;
    data.chanIndex = s.id;
    data.chanInfoIndex = dm.FindChanInfo(s.id);
    data.fileIndex = fileIndex;
    data.dChanIndex = 0;
    // Analog samples are 4-byte floats holding converted values, digital ones 2-byte words. An
    // empty sample list is valid here and must still allocate successfully. Digital samples must
    // lie in 0 to 65535, since converting any other double to uint16_t is undefined.
    EXPECT_TRUE(data.AllocateSamples(static_cast<std::int64_t>(s.samples.size()), s.signal == 0 ? 4 : 2));
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        if (s.signal == 0)
            data.Values()[i] = static_cast<float>(s.samples[i]);
        else
            data.Words()[i] = static_cast<std::uint16_t>(s.samples[i]);
    }
    dm.AddChanData(data);
    return dm.GetChanDataCount() - 1;
}

// Widens floats and words alike to double so that one kind of expected list serves both signals.
// The id must belong to a channel that has data, because the looked-up pointers are used
// unchecked.
std::vector<double> Samples(CDataManager& dm, int id) {
    const ChanData* data = dm.GetChanData(dm.FindChanData(id));
    const DataChannel* channel = dm.GetDataChannel(data->fileIndex, data->dChanIndex);
    std::vector<double> out;
    for (int i = 0; i < data->dtCount; ++i)
        out.push_back(channel->signal == 0 ? data->Values()[i] : data->Words()[i]);
    return out;
}

// Needs an existing channel record, so it must not be called for a channel set up with withInfo
// false; use ChannelOf there.
const ChanInfo& InfoOf(CDataManager& dm, int id) {
    return *dm.GetChanInfo(dm.FindChanInfo(id));
}
const DataChannel& ChannelOf(CDataManager& dm, int id) {
    const ChanData* data = dm.GetChanData(dm.FindChanData(id));
    return *dm.GetDataChannel(data->fileIndex, data->dChanIndex);
}

// Mode 2 reads two points, in1 to out1 and in2 to out2. The one-point modes take the scale from
// in1 and out1 and use out2 as an added offset. Kind 0 marks a request that is to be carried out.
EuConvRequest EuRequest(int id, int mode, double in1, double out1, double in2, double out2,
                        const char* unit = "") {
    EuConvRequest q;
    q.kind = 0;
    q.mode = mode;
    q.channelId = id;
    q.in1 = in1;
    q.out1 = out1;
    q.in2 = in2;
    q.out2 = out2;
    // Copies at most one byte less than the array holds, so a longer unit is cut and the last byte
    // keeps whatever the struct's initialisation gave it.
    std::strncpy(q.unit, unit, sizeof q.unit - 1);
    return q;
}

const int kCh1 = MakeChannelId(kChanKindMeasured, 1);
const int kCh2 = MakeChannelId(kChanKindMeasured, 2);
const int kVc1 = MakeChannelId(kChanKindVirtual, 1);
const int kVc2 = MakeChannelId(kChanKindVirtual, 2);
const int kVc3 = MakeChannelId(kChanKindVirtual, 3);

// The order of the steps is input pair, external coefficient, zero point, engineering pair. In the
// first case 1000 * 0.001 = 1, plus 0.5 is 1.5, times 2 plus 1 is 4. In the second, (100 * 0.01 +
// 0.5) * 2 = 3, so the coefficient also scales the input offset. A flag value of 0 switches the
// zero point or the pair on.
TEST(ValueConversion, RawToValueAndBackFollowTheChannelCoefficients) {
    struct Case {
        const char* what;
        ChannelSetup setup;
        std::int16_t raw;
        double value;
    };
    const Case cases[] = {
        {"input pair, zero point and engineering pair",
         {.info =
              [](ChanInfo& i) {
                  i.zeroPointFlag = 0;
                  i.euConvFlag = 0;
                  i.euConvA = 2.0;
                  i.euConvB = 1.0;
              },
          .channel =
              [](DataChannel& c) {
                  c.inputConvA = 0.001;
                  c.ZeroPointValue = 0.5;
              }},
         1000,
         4.0},
        {"external coefficient and input offset",
         {.info = [](ChanInfo& i) { i.extCoef = 2.0; },
          .channel =
              [](DataChannel& c) {
                  c.inputConvA = 0.01;
                  c.inputConvB = 0.5;
              }},
         100,
         3.0},
        {"flags off ignore the zero point and the pair",
         {.info =
              [](ChanInfo& i) {
                  i.euConvA = 5.0;
                  i.euConvB = 7.0;
                  // This field of the channel record must not enter the result; the zero point
                  // that counts is ZeroPointValue in the data channel.
                  i.zeroPoint = 9.0;
              },
          .channel =
              [](DataChannel& c) {
                  c.inputConvA = 0.5;
                  c.ZeroPointValue = 3.0;
              }},
         -40,
         -20.0},
        {"without a channel record only the input pair counts",
         {.withInfo = false,
          .channel =
              [](DataChannel& c) {
                  c.inputConvA = 0.25;
                  c.ZeroPointValue = 3.0;
              }},
         8,
         2.0},
        {"the marker bit of subType 1 stays in the word",
         {.channel =
              [](DataChannel& c) {
                  c.inputConvA = 0.001;
                  c.subType = 1;
              }},
         1001,
         1.001},
    };
    for (const Case& c : cases) {
        CLxDataManager dm;
        ChannelSetup setup = c.setup;
        setup.id = kCh1;
        const int index = AddChannel(dm, setup);
        EXPECT_DOUBLE_EQ(dm.RawToValue(c.raw, kCh1), c.value) << c.what;
        EXPECT_DOUBLE_EQ(dm.RawToValueAt(c.raw, index), c.value) << c.what;
        // The inverse undoes the steps in reverse order: 4.0 gives (4 - 1) / 2 = 1.5, less 0.5 is
        // 1.0, divided by 0.001 is 1000.
        EXPECT_EQ(dm.ValueToRaw(c.value, kCh1), c.raw) << c.what;
        EXPECT_EQ(dm.ValueToRawAt(c.value, index), c.raw) << c.what;
    }
}

TEST(ValueConversion, ValueToRawRoundsHalfAwayAndSaturates) {
    CLxDataManager dm;
    // Without hooks the default coefficients leave a value unchanged, so the table below shows
    // rounding and clamping alone.
    AddChannel(dm, {.id = kCh1});
    // Rounding comes with a clamp to the 16-bit range: 32767.4 rounds to 32767, while 40000 and
    // 1e300 are held at that limit instead of wrapping. NaN has no nearest word and gives 0.
    const struct {
        double value;
        std::int16_t raw;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {2.49, 2},
        {-2.49, -2},
        {32767.4, 32767},
        {40000.0, 32767},
        {1e300, 32767},
        {-32768.4, -32768},
        {-40000.0, -32768},
        {-std::numeric_limits<double>::infinity(), -32768},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(dm.ValueToRaw(c.value, kCh1), c.raw) << c.value;
}

TEST(ValueConversion, ChannelWithoutDataGivesZero) {
    CLxDataManager dm;
    // The offset of 5 on the other channel makes a mix-up visible: falling back to it would give
    // 15 instead of 0.
    AddChannel(dm, {.id = kCh1, .channel = [](DataChannel& c) { c.inputConvB = 5.0; }});
    EXPECT_EQ(dm.RawToValue(10, kCh2), 0.0);
    EXPECT_EQ(dm.ValueToRaw(10.0, kCh2), 0);
}

TEST(ZeroPointTable, TakesChannelsWhoseFlagIsNotOneInListOrder) {
    // Deriving from the manager gives access to its table member, so the entries themselves can be
    // checked and not only the positions FindZeroPoint returns.
    struct Probe : CLxDataManager {
        const std::vector<ZeroPointEntry>& Table() const { return zeroPointTable_; }
    } dm;
    AddChannel(dm, {.id = kCh1,
                    .info = [](ChanInfo& i) { i.zeroPointFlag = 0; },
                    .channel = [](DataChannel& c) { c.ZeroPointValue = 0.25; }});
    AddChannel(dm, {.id = kCh2,
                    .info = [](ChanInfo& i) { i.zeroPointFlag = 1; },
                    .channel = [](DataChannel& c) { c.ZeroPointValue = 9.0; }});
    AddChannel(dm, {.id = kVc1,
                    .type = 1,
                    .info = [](ChanInfo& i) { i.zeroPointFlag = 2; },
                    .channel = [](DataChannel& c) { c.ZeroPointValue = -1.5; }});
    // Having no channel record means there is no flag to test, so this channel stays out of the
    // table.
    AddChannel(dm, {.id = kVc2, .type = 1, .withInfo = false});
    EXPECT_EQ(dm.FindZeroPoint(kCh1), -1);  // empty until built

    dm.BuildZeroPointTable();
    ASSERT_EQ(dm.Table().size(), 2u);
    // The result is a position in the table, not in the channel list: vc1 is third in the list but
    // gets 1, because ch2 with flag 1 is skipped.
    EXPECT_EQ(dm.FindZeroPoint(kCh1), 0);
    EXPECT_EQ(dm.FindZeroPoint(kVc1), 1);
    EXPECT_EQ(dm.FindZeroPoint(kCh2), -1);
    EXPECT_EQ(dm.FindZeroPoint(kVc2), -1);
    EXPECT_EQ(dm.Table()[0].ZeroPointValue, 0.25);
    EXPECT_EQ(dm.Table()[1].ZeroPointValue, -1.5);

    dm.ClearChanData();
    // A rebuild starts from an empty table; otherwise the two earlier entries would survive.
    dm.BuildZeroPointTable();
    EXPECT_TRUE(dm.Table().empty());
}

TEST(EngineeringUnit, MeasuredChannelGetsNewPairAndRescaledSamples) {
    struct Case {
        const char* what;
        EuConvRequest request;
        double a, b;
    };
    // Two points give a = (30 - 10) / (3 - 1) = 10 and b = 10 - 10 * 1 = 0. With equal inputs the
    // slope cannot be formed, so a is 1 and b = 30 - 2 = 28. One point gives a = 8 / 2 = 4 with b
    // taken from out2, and an input of zero again falls back to a = 1.
    const Case cases[] = {
        {"two points", EuRequest(kCh1, 2, 1.0, 10.0, 3.0, 30.0, "kPa"), 10.0, 0.0},
        {"two equal points", EuRequest(kCh1, 2, 2.0, 10.0, 2.0, 30.0, "kPa"), 1.0, 28.0},
        {"one point with offset", EuRequest(kCh1, 0, 2.0, 8.0, 0.0, 1.5, "kPa"), 4.0, 1.5},
        {"one point at zero", EuRequest(kCh1, 0, 0.0, 8.0, 0.0, 1.5, "kPa"), 1.0, 1.5},
    };
    for (const Case& c : cases) {
        CLxDataManager dm;
        AddChannel(dm, {.id = kCh1, .samples = {0.0, 1.0, 2.0, -4.0}});
        // A leftover error is planted to show that a successful conversion resets the error code,
        // unlike ShiftChannelData, which leaves it alone.
        dm.SetError(kErrorConditionRead, "old");
        EuConvRequest request = c.request;
        ASSERT_EQ(dm.ConvertEngineeringUnit(&request), 0) << c.what;
        EXPECT_EQ(dm.GetErrorCode(), 0);
        const ChanInfo& info = InfoOf(dm, kCh1);
        // The unary plus yields a temporary, so the macro binds its reference to a copy and not to
        // the struct field. It also promotes small integer types to int, which makes them print as
        // numbers.
        EXPECT_EQ(+info.euConvFlag, 0) << c.what;
        EXPECT_DOUBLE_EQ(+info.euConvA, c.a) << c.what;
        EXPECT_DOUBLE_EQ(+info.euConvB, c.b) << c.what;
        EXPECT_STREQ(info.unit, "kPa");
        EXPECT_DOUBLE_EQ(+ChannelOf(dm, kCh1).euConvA, c.a) << c.what;
        EXPECT_DOUBLE_EQ(+ChannelOf(dm, kCh1).euConvB, c.b) << c.what;
        // The stored samples are moved along with the pair, each becoming a * s + b for the inputs
        // 0, 1, 2 and -4.
        const std::vector<double> want = {c.b, c.a + c.b, 2 * c.a + c.b, -4 * c.a + c.b};
        EXPECT_EQ(Samples(dm, kCh1), want) << c.what;
    }
}

TEST(EngineeringUnit, SecondConversionStartsFromTheCurrentPairAndKeepsRawConsistent) {
    CLxDataManager dm;
    ChannelSetup setup{.id = kCh1,
                       .info = [](ChanInfo& i) { i.zeroPointFlag = 0; },
                       .channel =
                           [](DataChannel& c) {
                               c.inputConvA = 0.01;
                               c.ZeroPointValue = 0.5;
                           }};
    const std::int16_t raws[] = {0, 100, 250, -300};
    // Samples are filled with what the coefficients give for each raw word, so that samples and
    // raw conversion agree before the first request.
    for (std::int16_t r : raws) setup.samples.push_back((r * 0.01) + 0.5);
    AddChannel(dm, setup);

    // With the zero point in use the calibration points still land on the wanted values.
    EuConvRequest first = EuRequest(kCh1, 2, 1.5, 0.0, 3.0, 100.0);
    // Raw 100 and 250 read 1.5 and 3.0 before the call. The new pair is a = 100 / 1.5 = 66.67 and
    // b = -100, applied after the zero point, so they become 0 and 100.
    ASSERT_EQ(dm.ConvertEngineeringUnit(&first), 0);
    EXPECT_NEAR(dm.RawToValue(100, kCh1), 0.0, 1e-9);
    EXPECT_NEAR(dm.RawToValue(250, kCh1), 100.0, 1e-9);
    EuConvRequest second = EuRequest(kCh1, 0, 100.0, 50.0, 0.0, 0.0);
    // The request is in terms of the current values, so its factor 50 / 100 = 0.5 combines with
    // the stored pair to about 33.33 and -50. Raw 250 then gives 3 * 33.33 - 50 = 50.
    ASSERT_EQ(dm.ConvertEngineeringUnit(&second), 0);
    EXPECT_NEAR(dm.RawToValue(250, kCh1), 50.0, 1e-9);

    // Rescaled float samples must still match a fresh conversion from the raw words. The tolerance
    // is wider than above because the samples are stored in single precision and rescaled twice.
    const std::vector<double> samples = Samples(dm, kCh1);
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(samples[i], dm.RawToValue(raws[i], kCh1), 1e-3) << i;
    EXPECT_EQ(dm.ValueToRaw(50.0, kCh1), 250);
}

// For a virtual channel the whole change goes into the samples. The flag stays 1 and the pair
// stays neutral; storing the pair as well would leave a second scaling on record for samples
// already converted.
TEST(EngineeringUnit, VirtualChannelRescalesSamplesAndKeepsNoCoefficients) {
    struct Case {
        EuConvRequest request;
        std::vector<double> samples;
    };
    const Case cases[] = {
        // r = (in2 - in1) / (out2 - out1) = 2: s -> (s - 4) / 2 + 10
        {EuRequest(kVc1, 2, 0.0, 8.0, 4.0, 10.0, "V"), {8.0, 9.0, 7.0}},
        // r = in1 / out1 = 4: s -> s / 4 + 1
        {EuRequest(kVc1, 1, 8.0, 2.0, 0.0, 1.0, "V"), {1.0, 1.5, 0.5}},
    };
    for (const Case& c : cases) {
        CLxDataManager dm;
        AddChannel(dm, {.id = kVc1, .type = 1, .samples = {0.0, 2.0, -2.0}});
        EuConvRequest request = c.request;
        ASSERT_EQ(dm.ConvertEngineeringUnit(&request), 0);
        EXPECT_EQ(Samples(dm, kVc1), c.samples);
        EXPECT_STREQ(InfoOf(dm, kVc1).unit, "V");
        EXPECT_EQ(+InfoOf(dm, kVc1).euConvFlag, 1);
        EXPECT_EQ(+ChannelOf(dm, kVc1).euConvA, 1.0);
    }
}

// One manager serves all the cases, so any partial change would add up and show in the checks
// after the loop. The error detail names the refused channel, or is empty when the request itself
// is not to be carried out.
TEST(EngineeringUnit, RefusedRequestsChangeNothing) {
    CLxDataManager dm;
    AddChannel(dm, {.id = kCh1, .samples = {1.0, 2.0}});
    AddChannel(dm, {.id = kCh2, .samples = {1.0, 2.0}, .withInfo = false});
    // A digital channel has data and a channel record, so only its signal type leads to the
    // refusal.
    AddChannel(dm, {.id = MakeChannelId(0, 3), .signal = 1, .samples = {1.0, 2.0}});
    AddChannel(dm, {.id = kVc1, .type = 1, .samples = {1.0, 2.0}});
    struct Case {
        EuConvRequest request;
        const char* detail;
    };
    EuConvRequest empty = EuRequest(kCh1, 2, 0.0, 0.0, 1.0, 5.0);
    // The points are valid and the channel is convertible, so the kind alone causes this refusal.
    empty.kind = 1;
    const Case cases[] = {
        {empty, ""},
        {EuRequest(MakeChannelId(0, 9), 2, 0.0, 0.0, 1.0, 5.0), "ch9"},
        {EuRequest(MakeChannelId(0, 3), 2, 0.0, 0.0, 1.0, 5.0), "ch3"},
        {EuRequest(kCh2, 2, 0.0, 0.0, 1.0, 5.0), "ch2"},
        // Equal points would divide every sample by zero.
        {EuRequest(kVc1, 2, 1.0, 0.0, 1.0, 5.0), "vc1"},
        {EuRequest(kVc1, 1, 1.0, 0.0, 0.0, 5.0), "vc1"},
    };
    for (const Case& c : cases) {
        EuConvRequest request = c.request;
        EXPECT_EQ(dm.ConvertEngineeringUnit(&request), -1) << c.detail;
        EXPECT_EQ(dm.GetErrorCode(), kErrorBadEuChannel);
        EXPECT_EQ(dm.GetErrorInfo()->detail, c.detail);
    }
    for (int id : {kCh1, kCh2, MakeChannelId(0, 3), kVc1})
        EXPECT_EQ(Samples(dm, id), (std::vector<double>{1.0, 2.0})) << id;
    EXPECT_EQ(+InfoOf(dm, kCh1).euConvFlag, 1);
}

// Success writes dBadjust to both the channel record and the data channel and sets the flag. A
// refusal leaves the default adjustment of 1.0 in place.
TEST(DbCalibration, StoresValuesOrRefusesTheChannel) {
    CLxDataManager dm;
    AddChannel(dm, {.id = kCh1, .samples = {1.0}});
    AddChannel(dm, {.id = MakeChannelId(0, 3), .signal = 1, .samples = {1.0}});
    DbCalRequest request;
    request.kind = 0;
    request.channelId = kCh1;
    request.dBstandard = 100.0;
    request.dBadjust = 0.5;
    ASSERT_EQ(dm.CalibrateDb(&request), 0);
    EXPECT_EQ(+InfoOf(dm, kCh1).dBstandard, 100.0);
    EXPECT_EQ(+InfoOf(dm, kCh1).dBadjust, 0.5);
    EXPECT_EQ(+InfoOf(dm, kCh1).dBadjustFlag, 1);
    EXPECT_EQ(+ChannelOf(dm, kCh1).dBadjust, 0.5);

    request.channelId = MakeChannelId(0, 3);
    EXPECT_EQ(dm.CalibrateDb(&request), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorBadDbChannel);
    EXPECT_EQ(dm.GetErrorInfo()->detail, "ch3");
    EXPECT_EQ(+ChannelOf(dm, MakeChannelId(0, 3)).dBadjust, 1.0);
    request.channelId = kCh1;
    // The channel is a good one again, so this refusal comes from the kind, and the detail is
    // empty instead of naming a channel.
    request.kind = 1;
    EXPECT_EQ(dm.CalibrateDb(&request), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorBadDbChannel);
    EXPECT_EQ(dm.GetErrorInfo()->detail, "");
}

TEST(TimeShift, MovesWholeSamplePeriods) {
    const std::vector<double> original = {1, 2, 3, 4, 5, 6};
    struct Case {
        int kind;
        int signal;
        double from, to;  // ms at 1000 samples per second
        int result;
        std::vector<double> samples;
    };
    // The shift is (to - from) times the rate, in whole samples, with freed places filled with 0.
    // From 0 to 2.6 ms rounds to 3 places later; from 5 to 3 ms is 2 places earlier. Equal times
    // are refused with -1, but 0.4 ms is accepted and moves nothing. A shift of 6 or more would
    // leave none of the 6 samples, so it is refused too.
    const Case cases[] = {
        {0, 0, 1.0, 3.5, 0, {0, 0, 1, 2, 3, 4}},  // 2.5 periods round down
        {0, 0, 0.0, 2.6, 0, {0, 0, 0, 1, 2, 3}}, {0, 0, 5.0, 3.0, 0, {3, 4, 5, 6, 0, 0}},
        {0, 1, 0.0, 1.0, 0, {0, 1, 2, 3, 4, 5}},  // digital words move the same way
        {0, 1, 2.0, 0.0, 0, {3, 4, 5, 6, 0, 0}}, {0, 0, 0.0, 0.4, 0, original},   // below half a period
        {0, 0, 0.0, 0.0, -1, original},          {0, 0, 0.0, 6.0, -1, original},  // the whole length
        {0, 0, 9.0, 0.0, -1, original},          {1, 0, 0.0, 1.0, -1, original},
    };
    for (const Case& c : cases) {
        CLxDataManager dm;
        AddChannel(dm, {.id = kCh1, .signal = c.signal, .samples = original});
        dm.SetError(kErrorConditionRead, "kept");
        TimeShiftRequest request{c.kind, kCh1, c.from, c.to};
        EXPECT_EQ(dm.ShiftChannelData(&request), c.result) << c.from << " " << c.to;
        EXPECT_EQ(Samples(dm, kCh1), c.samples) << c.from << " " << c.to;
        // The planted error survives success and refusal alike; callers learn of a refusal only
        // from the return value.
        EXPECT_EQ(dm.GetErrorCode(), kErrorConditionRead);
    }
}

TEST(TimeShift, ChannelWithoutUsableRateIsRefused) {
    CLxDataManager dm;
    // Only the data channel's rate is negative while the file header keeps 1000, which shows that
    // the channel's own rate is the one that counts.
    AddChannel(
        dm, {.id = kCh1, .samples = {1, 2, 3}, .channel = [](DataChannel& c) { c.samplingRate = -1000.0; }});
    TimeShiftRequest request{0, kCh1, 0.0, 1.0};
    EXPECT_EQ(dm.ShiftChannelData(&request), -1);
    EXPECT_EQ(Samples(dm, kCh1), (std::vector<double>{1, 2, 3}));
    request.channelId = kCh2;
    EXPECT_EQ(dm.ShiftChannelData(&request), -1);
}

// Measured ch1, analog vc1 and vc3, digital vc2, in list order ch1, vc1, vc2, vc3.
void AddMixedChannels(CDataManager& dm) {
    AddChannel(dm, {.id = kCh1, .samples = {2.0, 4.0}});
    AddChannel(dm, {.id = kVc1, .type = 1, .samples = {2.0, 4.0}});
    AddChannel(dm, {.id = kVc2, .type = 1, .signal = 1, .samples = {2.0, 4.0}});
    AddChannel(dm, {.id = kVc3, .type = 1, .samples = {2.0, 4.0}, .withInfo = false});
}

TEST(VirtualChannels, RescaleAndDbValuesReachOnlyAnalogVirtualChannels) {
    CLxDataManager dm;
    AddMixedChannels(dm);
    // The factor is r = 2 / 1 = 2, so 2 and 4 become 11 and 12. The id of -1 names no channel, as
    // the call works on the virtual channels together.
    EuConvRequest q = EuRequest(-1, 1, 2.0, 1.0, 0.0, 10.0, "x");  // s -> s / 2 + 10
    dm.ConvertVirtualChannelData(&q);
    EXPECT_EQ(Samples(dm, kVc1), (std::vector<double>{11.0, 12.0}));
    EXPECT_EQ(Samples(dm, kVc3), (std::vector<double>{11.0, 12.0}));
    EXPECT_EQ(Samples(dm, kVc2), (std::vector<double>{2.0, 4.0}));
    EXPECT_EQ(Samples(dm, kCh1), (std::vector<double>{2.0, 4.0}));
    // The samples change but the request's unit is not stored, unlike in ConvertEngineeringUnit.
    EXPECT_STREQ(InfoOf(dm, kVc1).unit, "");
    // Any other kind makes the call do nothing; a second rescale would have turned 11 into 15.5.
    q.kind = 1;
    dm.ConvertVirtualChannelData(&q);
    EXPECT_EQ(Samples(dm, kVc1), (std::vector<double>{11.0, 12.0}));

    DbCalRequest db;
    db.kind = 0;
    db.dBstandard = 120.0;
    db.dBadjust = 0.25;
    dm.SetVirtualChannelDbValues(&db);
    EXPECT_EQ(+InfoOf(dm, kVc1).dBstandard, 120.0);
    EXPECT_EQ(+InfoOf(dm, kVc1).dBadjust, 0.25);
    EXPECT_EQ(+ChannelOf(dm, kVc1).dBadjust, 0.25);
    // With no channel record, vc3 still gets the adjustment in its data channel.
    EXPECT_EQ(+ChannelOf(dm, kVc3).dBadjust, 0.25);
    EXPECT_EQ(+ChannelOf(dm, kVc2).dBadjust, 1.0);
    EXPECT_EQ(+InfoOf(dm, kCh1).dBadjust, 1.0);
    EXPECT_EQ(+ChannelOf(dm, kCh1).dBadjust, 1.0);
}

TEST(VirtualChannelGroup, StacksTheVirtualChannelsAndMapsRanges) {
    CLxDataManager dm;
    dm.SetStateFlags(kStateConditionOpen);
    AddMixedChannels(dm);
    // An existing group takes index 0, so the returned 1 can be told apart from a fixed or default
    // result.
    TYGroup first;
    std::strcpy(first.name, "G0");
    dm.AddTYGroup(first);

    EuConvRequest empty;
    ASSERT_EQ(dm.AddVirtualChannelGroup(&empty, "仮想", 10.0), 1);
    ASSERT_EQ(dm.GetTYGroupCount(), 2);
    const TYGroup* group = dm.GetTYGroup(1);
    EXPECT_STREQ(group->name, "仮想");
    ASSERT_EQ(+group->numOfYChan, 3);
    const int ids[] = {kVc1, kVc2, kVc3};
    // Three channels at a spacing of 10 each get a range 30 wide, moved up by 10 per channel. Zero
    // then sits 25, 15 and 5 above the lower end, which puts the first channel on top and each in
    // the middle of its own lane. The digital vc2 takes a lane as well.
    const double ranges[][2] = {{5, -25}, {15, -15}, {25, -5}};
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        const TYGroupChan& e = group->yChan[i];
        EXPECT_EQ(+e.channel, ids[i]);
        EXPECT_EQ(+e.dispRangeMax, ranges[i][0]);
        EXPECT_EQ(+e.dispRangeMin, ranges[i][1]);
        EXPECT_EQ(+e.dispFlag, 0);
        EXPECT_EQ(+e.line.color, colours[i]);
        EXPECT_EQ(+e.line.style, 0);
        EXPECT_EQ(+e.line.width, 1);
    }
    // The same name again finds the group and adds nothing.
    EXPECT_EQ(dm.AddVirtualChannelGroup(&empty, "仮想", 99.0), 1);
    EXPECT_EQ(+dm.GetTYGroupCount(), 2);

    // r = 0.5: s -> (s - 1) / 0.5 + 2 = 2s
    EuConvRequest q = EuRequest(-1, 2, 0.0, 0.0, 1.0, 2.0);
    // The result matches the number of groups present. The range limits go through the same
    // formula as virtual samples, so 5 and -25 become 10 and -50.
    EXPECT_EQ(dm.ConvertGroupRange(&q), 2);
    group = dm.GetTYGroup(1);
    EXPECT_EQ(+group->yChan[0].dispRangeMax, 10.0);
    EXPECT_EQ(+group->yChan[0].dispRangeMin, -50.0);
    EXPECT_EQ(+group->yChan[2].dispRangeMin, -10.0);
    EXPECT_EQ(+group->yChan[3].dispRangeMax, 1.0);  // beyond the virtual channels: untouched

    ASSERT_EQ(dm.AddVirtualChannelGroup(&q, "mapped", 10.0), 2);
    // A request of kind 0 is applied while the group is built: the middle lane of 15 and -15 is
    // stored as 30 and -30.
    EXPECT_EQ(+dm.GetTYGroup(2)->yChan[1].dispRangeMax, 30.0);
    EXPECT_EQ(+dm.GetTYGroup(2)->yChan[1].dispRangeMin, -30.0);
    q.kind = 1;
    EXPECT_EQ(dm.ConvertGroupRange(&q), -1);
    EXPECT_EQ(+dm.GetTYGroup(2)->yChan[1].dispRangeMax, 30.0);
}

// Range conversion needs both an open condition and at least one group, whereas adding a group
// needs only the open condition. The first group added gets index 0, so callers must test for -1
// and not for zero.
TEST(VirtualChannelGroup, NoGroupOrNoConditionGivesMinusOne) {
    CLxDataManager dm;
    AddChannel(dm, {.id = kVc1, .type = 1, .samples = {1.0}});
    EuConvRequest q = EuRequest(-1, 2, 0.0, 0.0, 1.0, 2.0);
    EXPECT_EQ(dm.ConvertGroupRange(&q), -1);
    EXPECT_EQ(dm.AddVirtualChannelGroup(&q, "V", 1.0), -1);  // no condition open
    dm.SetStateFlags(kStateConditionOpen);
    EXPECT_EQ(dm.ConvertGroupRange(&q), -1);
    EXPECT_EQ(dm.AddVirtualChannelGroup(&q, "V", 1.0), 0);
    EXPECT_EQ(dm.ConvertGroupRange(&q), 1);
}

TEST(VirtualChannelGroup, MoreVirtualChannelsThanAGroupHoldsAreRefused) {
    CLxDataManager dm;
    dm.SetStateFlags(kStateConditionOpen);
    // One virtual channel more than yChan can hold, which must be refused before anything is
    // written.
    for (int i = 0; i < TYGroup::kMaxChannels + 1; ++i)
        AddChannel(dm, {.id = MakeChannelId(kChanKindVirtual, i), .type = 1, .samples = {1.0}});
    EuConvRequest q = EuRequest(-1, 2, 0.0, 0.0, 1.0, 2.0);
    EXPECT_EQ(dm.AddVirtualChannelGroup(&q, "V", 10.0), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorBadSelectedGroup);
    EXPECT_EQ(+dm.GetTYGroupCount(), 0);

    TYGroup group;
    std::strcpy(group.name, "G");
    // With a group present, the next refusal can only come from the number of channels. The error
    // is cleared first so that the code seen afterwards was set by ConvertGroupRange itself.
    dm.AddTYGroup(group);
    dm.ClearError();
    EXPECT_EQ(dm.ConvertGroupRange(&q), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorBadSelectedGroup);
    EXPECT_EQ(+dm.GetTYGroup(0)->yChan[0].dispRangeMax, 1.0);

    // Removes by list position, not by id. The limit is therefore inclusive: exactly kMaxChannels
    // channels are accepted by both calls.
    dm.DeleteChanData(0);  // 64 fit
    EXPECT_EQ(dm.ConvertGroupRange(&q), 1);
    EXPECT_EQ(dm.AddVirtualChannelGroup(&q, "V", 10.0), 1);
    EXPECT_EQ(+dm.GetTYGroup(1)->numOfYChan, 64);
}

}  // namespace
