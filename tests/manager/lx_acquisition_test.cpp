// The acquisition set-up of the LX data manager (monitor data model, ring layout, channel
// ranges, padding of unacquired channels) and the pulse-channel corrections of loaded data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "acq_fixture.h"
#include "data/condition/amp_ids.h"
#include "data_file_fixture.h"
#include "manager/lx_data_manager.h"
#include "recorder/lx_catalogue.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::AcqAppServices;
using mvxtest::ChannelSpec;
using mvxtest::ModuleSpec;
using mvxtest::PutDcCondition;
using mvxtest::PutLxCondition;

int Ch(int n) {
    return MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(n));
}

// Which channels enter the frame depends on three things: the channel's own flag, its module's
// flag and the module's number of channels in use.
TEST(LxAcquisitionSetup, FramePositionsOnlyForTheChannelsTheRecorderScans) {
    // In these records a flag of 0 means switched on and 1 means switched off, for modules and
    // channels alike.
    CLxDataManager dm;
    // ch1 on, ch2 off, ch3 on (module 0, 3 channels in use), ch4 beyond module 0's channels in
    // use, ch5 on the output module, ch6 on a switched-off module, ch7 on module 3.
    PutLxCondition(dm,
                   {ModuleSpec{kLxAmpDcIn, 0, 0, 3}, ModuleSpec{kLxAmpDcOut, 0, 0, 8},
                    ModuleSpec{kLxAmpDcIn, 0, 1, 8}, ModuleSpec{kLxAmpPa, 0, 0, 8}},
                   {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // The ring length in seconds is chosen before the layout, which sizes its buffers from it.
    ASSERT_EQ(dm.ChooseRingBufferSeconds(), 0);
    ASSERT_EQ(dm.SetupAcquisitionChannels(), 0);
    ASSERT_EQ(dm.GetAcqChannelCount(), 3);
    // Module 0 has three channels in use, so its fourth channel, ch4, is left out although its own
    // flag is on. That leaves ch1, ch3 and ch7 at frame positions 0, 1 and 2.
    const int expected[] = {Ch(1), Ch(3), Ch(7)};
    for (int i = 0; i < 3; ++i) {
        // The unary plus makes a temporary value. EXPECT_EQ takes its arguments by reference, and
        // a reference must not be bound to a field of a packed record.
        EXPECT_EQ(+dm.GetAcqChannel(i)->chanId, expected[i]);
        EXPECT_EQ(+dm.GetAcqChannel(i)->samplesPerFrame, 1);
        // The rate is held in thousandths of a hertz: 1500000 is 1500 Hz, which agrees with the
        // frame period of 1000 / 1500 ms checked below.
        EXPECT_EQ(+dm.GetAcqChannel(i)->rateMilliHz, 1500000);
        EXPECT_EQ(dm.FindAcquiredChannel(expected[i]), i);
    }
    EXPECT_EQ(dm.FindAcquiredChannel(Ch(2)), -1);
    // Three channels with one sample each make three words per frame.
    EXPECT_EQ(dm.GetRingBuffer().GetFrameWords(), 3);
    EXPECT_DOUBLE_EQ(dm.GetFramePeriodMs(), 1000.0 / 1500.0);
    // A second set-up without releasing finds the ring buffer still initialised.
    EXPECT_EQ(dm.SetupAcquisitionChannels(), -3);
    // Releasing also empties the list of acquired channels. A second release has nothing to free
    // and reports -4 instead of passing silently.
    EXPECT_EQ(dm.FreeAcquisitionBuffers(), 0);
    EXPECT_EQ(dm.GetAcqChannelCount(), 0);
    EXPECT_EQ(dm.FreeAcquisitionBuffers(), -4);
}

TEST(LxAcquisitionSetup, MonitorDataModelHoldsOneBlockOfTheAcquiredChannels) {
    CLxDataManager dm;
    AcqAppServices app;
    // This setting becomes the capacity of the channel's RMS window, checked further down.
    app.rmsDetectCount = 100;
    dm.SetAppServices(&app);
    LxMeasCond* cond = PutDcCondition(dm, 3);
    // Switches the second channel off. It keeps its channel information but gets neither a place
    // in the block nor monitor data.
    cond->pMchanInfo[1].validFlag = 1;
    cond->pMchanInfo[2].subType = 1;
    cond->pMchanInfo[2].euConvFlag = 0;
    cond->pMchanInfo[2].euConvA = 2.5;
    cond->pMchanInfo[2].dBadjust = 0.0;
    cond->pMchanInfo[2].zeroPointFlag = 0;
    cond->pMchanInfo[2].zeroPoint = -0.25;
    // Listed out of id order: the records come out sorted.
    const int firstId = cond->pMchanInfo[0].chanIndex;
    // The ids are exchanged but the settings stay in their records. The record prepared above,
    // with the marker and the conversion factors, now belongs to channel 1, and the untouched
    // first record to channel 3.
    cond->pMchanInfo[0].chanIndex = cond->pMchanInfo[2].chanIndex;
    cond->pMchanInfo[2].chanIndex = firstId;
    ASSERT_EQ(dm.ChooseRingBufferSeconds(), 0);
    const int seconds = dm.GetRingSeconds();
    ASSERT_EQ(dm.BuildMeasurementData(), 0);

    EXPECT_EQ(dm.GetChanInfoCount(), 3);  // every channel, the switched-off one too
    ASSERT_EQ(dm.GetDataFileHeaderCount(), 1);
    const DataFileHeader* block = dm.GetDataFileHeader(0);
    EXPECT_STREQ(block->id, "MXD");
    EXPECT_STREQ(block->version, "2.00a");
    EXPECT_EQ(block->hardware, 1);
    EXPECT_DOUBLE_EQ(block->samplingRate, 1500.0);
    // The frame size is not known before SetupAcquisitionChannels has laid out the frame;
    // SetBlockFrameSizes fills it in afterwards.
    EXPECT_EQ(block->frameSize, 0);
    ASSERT_EQ(block->numOfChannel, 2);
    // The block keeps the order of the condition's records, while the ChanData list below is
    // sorted by id. The two orders therefore differ here, and dChanIndex is what connects them.
    EXPECT_EQ(+block->pDataChannel[0].chanIndex, Ch(3));  // in channel order
    EXPECT_EQ(+block->pDataChannel[1].chanIndex, Ch(1));
    EXPECT_DOUBLE_EQ(block->pDataChannel[1].euConvA, 2.5);
    // The condition holds 0.0 here. A zero adjustment is replaced by 1, because as a factor it
    // would wipe out the signal.
    EXPECT_DOUBLE_EQ(block->pDataChannel[1].dBadjust, 1.0);
    EXPECT_DOUBLE_EQ(block->pDataChannel[1].ZeroPointValue, -0.25);
    EXPECT_DOUBLE_EQ(block->pDataChannel[0].euConvA, 1.0);
    EXPECT_NE(block->pData, nullptr);

    ASSERT_EQ(dm.GetChanDataCount(), 2);
    const ChanData* first = dm.GetChanData(0);
    const ChanData* second = dm.GetChanData(1);
    EXPECT_EQ(first->chanIndex, Ch(1));
    EXPECT_EQ(second->chanIndex, Ch(3));
    // Channel 1 is first in the sorted list but second in the block, hence index 1. Using the list
    // position as the block index would pick channel 3.
    EXPECT_EQ(first->dChanIndex, 1);
    // dtCount is the ring's capacity in samples: the chosen seconds times 1500 samples per second.
    EXPECT_EQ(first->dtCount, seconds * 1500);
    EXPECT_NE(first->markBits, nullptr);  // subType 1
    EXPECT_EQ(second->markBits, nullptr);
    EXPECT_NE(first->blockValues, nullptr);
    EXPECT_EQ(first->rms.GetCapacity(), 100);
    EXPECT_DOUBLE_EQ(first->deltaTime, 1000.0 / 1500.0);
    EXPECT_EQ(+dm.GetChanInfo(first->chanInfoIndex)->chanIndex, Ch(1));

    // After the layout, the block's frame size is its first channel's.
    ASSERT_EQ(dm.SetupAcquisitionChannels(), 0);
    dm.SetBlockFrameSizes();
    EXPECT_EQ(dm.GetDataFileHeader(0)->frameSize, 1);
    dm.FreeAcquisitionBuffers();

    // Nothing to acquire: refused, the lists as they were.
    for (int i = 0; i < 3; ++i) cond->pMchanInfo[i].validFlag = 1;
    EXPECT_EQ(dm.BuildMeasurementData(), -1);
    EXPECT_EQ(dm.GetChanDataCount(), 2);
}

// The factors are looked up by amplifier and range code, and for strain modules also by unit and
// excitation, for TACHO modules by mode.
TEST(LxAcquisitionSetup, ChannelRangesComeFromTheAmplifiersCatalogue) {
    struct Case {
        int ampId;
        int stUnit;
        int excitation;
        int tachoMode;
        double a;
        double b;
    };
    // One range code serves all cases, so a difference in the result can come only from the
    // amplifier, unit or mode.
    const int code = 2;
    // For strain modules unit 0 selects uST and unit 1 mV/V, but with the excitation off the unit
    // becomes V. An amplifier that is not in the catalogue, 99 here, gets the neutral pair 1.0 and
    // 0.0, so its counts pass through unscaled.
    const Case cases[] = {
        {kLxAmpDcIn, 0, 1, 0, LxDcRangeValuePerCount(code), LxDcRangeOffset(code)},
        {kLxAmpDc100In, 0, 1, 0, LxDcRangeValuePerCount(code), LxDcRangeOffset(code)},
        {kLxAmpPaH, 0, 1, 0, LxPaHRangeValuePerCount(code), LxPaHRangeOffset(code)},
        {kLxAmpPa100, 0, 1, 0, LxPa2RangeValuePerCount(code), LxPa2RangeOffset(code)},
        {kLxAmpSt, 0, 1, 0, LxStRangeValuePerCount(code, "uST"), LxStRangeOffset(code, "uST")},
        {kLxAmpSt100, 1, 1, 0, LxStRangeValuePerCount(code, "mV/V"), LxStRangeOffset(code, "mV/V")},
        {kLxAmpSt, 1, 0, 0, LxStRangeValuePerCount(code, "V"), LxStRangeOffset(code, "V")},
        {kLxAmpTacho, 0, 1, 3, LxTachoRangeValuePerCount(3, code), LxTachoRangeOffset(3, code)},
        {99, 0, 1, 0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        CLxDataManager dm;
        LxMeasCond* cond = PutLxCondition(dm, {ModuleSpec{c.ampId, 0, 0, 8}}, {{0, 0, code}});
        cond->pModInfo[0].STunitID = c.stUnit;
        cond->pMchanInfo[0].STexcitationID = c.excitation;
        cond->pMchanInfo[0].tachoInfo.modeID = c.tachoMode;
        ASSERT_EQ(dm.BuildMeasurementData(), 0);
        // Writes into the data channels of the block, so BuildMeasurementData must have created
        // them first.
        dm.SetupChannelRanges();
        const DataChannel* dc = dm.GetDataChannel(0, 0);
        EXPECT_DOUBLE_EQ(dc->inputConvA, c.a) << "amp " << c.ampId;
        EXPECT_DOUBLE_EQ(dc->inputConvB, c.b) << "amp " << c.ampId;
    }
}

TEST(LxAcquisitionSetup, UnacquiredChannelsArePaddedWithZeros) {
    CLxDataManager dm;
    PutDcCondition(dm, 2);
    ASSERT_EQ(dm.BuildMeasurementData(), 0);
    ChanData* padded = dm.GetChanData(1);
    // Marks the channel as not delivered by the recorder. The non-zero values set next make it
    // visible that padding overwrites both the ring and the last value.
    padded->notAcquired = 1;
    padded->lastValue = 7.0f;
    padded->Values()[0] = 5.0f;
    // Padding with capacity + 2 zeros fills the whole ring and then slots 0 and 1 again, which
    // leaves the write index at 2 and the wrapped flag set. The sample count is not reduced by the
    // wrap.
    const int capacity = padded->dtCount;
    dm.PadUnacquiredChannels(capacity + 2);  // runs once round the ring
    EXPECT_EQ(padded->writeIndex, 2);
    EXPECT_EQ(padded->wrapped, 1);
    EXPECT_EQ(padded->sampleCount, capacity + 2);
    EXPECT_DOUBLE_EQ(padded->latestTime, (capacity + 2) * padded->deltaTime);
    EXPECT_EQ(padded->Values()[0], 0.0f);
    EXPECT_EQ(padded->lastValue, 0.0f);
    EXPECT_EQ(dm.GetChanData(0)->sampleCount, 0);  // acquired channels are left alone
}

TEST(LxAcquisitionSetup, ZeroCorrectionTakesTheLatestInputValue) {
    CLxDataManager dm;
    PutDcCondition(dm, 1);
    ASSERT_EQ(dm.BuildMeasurementData(), 0);
    ChanData* data = dm.GetChanData(0);
    data->lastInputValue = 1.5f;
    dm.ApplyZeroCorrection();
    // The zero point is added to the input value, so it is stored with the opposite sign: 1.5 +
    // (-1.5) = 0. It has to reach both the channel information and the data channel, or the two
    // would convert differently.
    EXPECT_DOUBLE_EQ(dm.GetChanInfo(data->chanInfoIndex)->zeroPoint, -1.5);
    EXPECT_DOUBLE_EQ(dm.GetDataChannel(0, 0)->ZeroPointValue, -1.5);

    // The channel is found by its id, not by its position. The adjustment factor goes to both
    // records, as the zero point does.
    dm.ApplyDbCalibration(DbCalibrationResult{Ch(1), 94.0, 0.02});
    EXPECT_DOUBLE_EQ(dm.GetChanInfo(data->chanInfoIndex)->dBstandard, 94.0);
    EXPECT_DOUBLE_EQ(dm.GetChanInfo(data->chanInfoIndex)->dBadjust, 0.02);
    EXPECT_DOUBLE_EQ(dm.GetDataChannel(0, 0)->dBadjust, 0.02);
}

// A loaded pulse channel (TACHO module, pulse-total mode) of the given samples.
void PutPulseData(CLxDataManager& dm, const std::vector<float>& samples, int triggerPosition) {
    LxMeasCond* cond = PutLxCondition(dm, {ModuleSpec{kLxAmpTacho, 0, 0, 8}}, {{0, 0}});
    // The pulse corrections take the mode from the condition's record, so the condition must be in
    // place as well as the data. Mode 1 is pulse total.
    cond->pMchanInfo[0].tachoInfo.modeID = 1;
    ChanInfo info;
    info.chanIndex = Ch(1);
    info.SlotNum = 0;
    dm.AddChanInfo(info);
    DataFileHeader header;
    header.numOfChannel = 1;
    header.pDataChannel.reset(new DataChannel[1]);
    header.pDataChannel[0].chanIndex = Ch(1);
    header.frameSize = 1;
    header.triggerPosition = triggerPosition;
    dm.AddDataFileHeader(header);
    ChanData data;
    data.chanIndex = Ch(1);
    // These indexes point at the channel information, block and data channel just added; all are 0
    // because the manager was empty.
    data.chanInfoIndex = 0;
    data.fileIndex = 0;
    data.dChanIndex = 0;
    // Four bytes per sample match the floats copied in below. ASSERT_TRUE leaves only this helper,
    // which must return void for it to compile.
    ASSERT_TRUE(data.AllocateSamples(static_cast<std::int64_t>(samples.size()), 4));
    std::memcpy(data.Values(), samples.data(), samples.size() * sizeof(float));
    dm.AddChanData(data);
}

std::vector<float> Samples(CLxDataManager& dm) {
    const ChanData* data = dm.GetChanData(0);
    return std::vector<float>(data->Values(), data->Values() + data->dtCount);
}

TEST(LxPulseCorrections, EveryWrapOfTheCounterAddsOneFullStep) {
    CLxDataManager dm;
    // Raw counts as values (factors 1, no zero point): the step is 32767.
    PutPulseData(dm, {32760.0f, 32767.0f, 5.0f, 32000.0f, 3.0f, 10.0f}, 0);
    // A sample below its predecessor counts as a wrap, and the step stays added from there on.
    // 32767 to 5 is the first, giving 32772 and then 64767; 32000 to 3 is the second, giving 65537
    // and then 65544. Such whole numbers are exact in a float, so the comparison can be exact.
    dm.AccumulatePulseChannels();
    const float s = 32767.0f;
    EXPECT_EQ(Samples(dm), (std::vector<float>{32760.0f, 32767.0f, s + 5, s + 32000, 2 * s + 3, 2 * s + 10}));

    // Only pulse-total channels: the same data on a frequency channel stay as they were.
    CLxDataManager other;
    PutPulseData(other, {10.0f, 3.0f}, 0);
    // The samples fall from 10 to 3, which would count as a wrap in mode 1, so only the changed
    // mode keeps them as they are.
    other.GetLxMeasCond()->pMchanInfo[0].tachoInfo.modeID = 3;
    other.AccumulatePulseChannels();
    EXPECT_EQ(Samples(other), (std::vector<float>{10.0f, 3.0f}));
}

TEST(LxPulseCorrections, ZeroingSubtractsTheSampleAtTheTrigger) {
    CLxDataManager dm;
    // The trigger is at sample 2, whose value is 9. Subtracting 9 throughout makes that sample 0
    // and turns the earlier ones negative: 4 - 9 = -5.
    PutPulseData(dm, {4.0f, 6.0f, 9.0f, 15.0f}, 2);
    dm.ZeroPulseAtTrigger();
    EXPECT_EQ(Samples(dm), (std::vector<float>{-5.0f, -3.0f, 0.0f, 6.0f}));

    // No trigger in the data (position -1): nothing to subtract, nothing read outside it.
    CLxDataManager none;
    PutPulseData(none, {4.0f, 6.0f}, -1);
    none.ZeroPulseAtTrigger();
    EXPECT_EQ(Samples(none), (std::vector<float>{4.0f, 6.0f}));
}

TEST(LxPulseCorrections, LoadingAccumulatesWhenTheSettingAsks) {
    for (int setting : {0, 1}) {
        mvxtest::TempDir dir;
        AcqAppServices app;
        // With 1 the loaded pulse counts are accumulated, with 0 they stay as they are in the
        // file.
        app.pulseAdditionDisp = setting;
        mvxtest::OpenProbe dm;
        dm.SetAppServices(&app);
        dm.SetDataFolder(dir.path().c_str());
        PutLxCondition(dm, {ModuleSpec{kLxAmpTacho, 0, 0, 8}}, {{0, 0}});
        // The mode must be in the condition before the file is opened, since loading itself runs
        // the correction.
        dm.GetLxMeasCond()->pMchanInfo[0].tachoInfo.modeID = 1;
        ChanInfo pulse = mvxtest::MakeChanInfo(Ch(1));
        pulse.SlotNum = 0;
        dm.measured = {pulse};
        DataFileHeader header = mvxtest::MakeDataHeader(0, 1, 0, 1000.0, 1, {{Ch(1)}}, 4);
        mvxtest::WriteDataFile(dir.File("TEST_0001_M000.MXD"), header,
                               mvxtest::CountRows({{32760}, {32767}, {5}, {10}}));
        ASSERT_EQ(dm.OpenDataFile("TEST_0001_M000.MXD"), 0) << dm.GetErrorInfo()->detail;
        // The fall from 32767 to 5 is one wrap: 5 + 32767 = 32772 and 10 + 32767 = 32777.
        const std::vector<float> expected = setting != 0 ? std::vector<float>{32760, 32767, 32772, 32777}
                                                         : std::vector<float>{32760, 32767, 5, 10};
        EXPECT_EQ(Samples(dm), expected) << "setting " << setting;
    }
}

}  // namespace
