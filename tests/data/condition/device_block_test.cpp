/*
 * Converts a fully populated MeasCond to the four device block layouts (GX, LX, HW10 and HW20) and
 * back, and checks which fields survive. Build makes a block from a condition, Load makes a
 * condition from a block, and Store writes a condition into an existing block while keeping
 * settings that the condition cannot carry. FilledCondition supplies the source, and AfterTrip
 * predicts each channel after a round trip. The later tests cover the gauge factor coefficient of
 * LX strain channels, blocks whose counts do not match, and id lookup in a GX block.
 */
#include "data/condition/device_block.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/condition/amp_ids.h"

namespace {

// A channel whose every field differs from its default.
ChanInfo FilledChan(int seed) {
    ChanInfo c;
    c.chanIndex = seed;
    // Seeds 0, 1 and 2 give slots 0, 1 and 0, which stay within the two modules that
    // FilledCondition creates.
    c.SlotNum = seed % 2;
    c.validFlag = 1;
    c.rangeID = 7 + seed;
    std::snprintf(c.name, sizeof(c.name), "name%d", seed);
    std::snprintf(c.subName, sizeof(c.subName), "sub%d", seed);
    std::strcpy(c.unit,
                "\x95\x5C"
                "m/s");  // a double-byte unit
    c.decimalPoint = 5;
    for (int b = 0; b < 16; ++b) std::snprintf(c.digiBitName[b], sizeof(c.digiBitName[b]), "bit%d", b);
    c.type = 2;
    c.signal = 1;
    c.samplingRate = 1000.0 + seed;
    c.inputConvA = 0.5;
    c.inputConvB = -0.25;
    c.inputAux[1] = 9;
    c.calCoef = 3.5;
    c.euConvFlag = 0;
    c.euConvA = 2.0;
    c.euConvB = 0.125;
    c.dBadjustFlag = 0;
    c.dBadjust = 4.0;
    c.zeroPointFlag = 0;
    c.zeroPoint = 0.75;
    c.alarmFlag = 0;
    c.alarmHighLow = -1;
    c.alarmLevel = 9.5;
    c.alarmDigitalBits = 3;
    c.dBstandard = 114.0;
    c.calLevelIndex = 2;
    c.coefBlock.mode = 1;
    std::strcpy(c.coefBlock.unit, "EU");
    c.coefBlock.out2 = 6.0;
    c.dbBlock.dBadjust = 8.0;
    c.dbBlock.reserved[3] = 1;
    c.auxFlag = 0;
    c.auxFactor = 5.0;
    c.auxKind = 1;
    c.subType = 1;
    c.extCoef = 0.8;
    c.convEUtype = 4;
    std::strcpy(c.bitFpath, "/data/bits.txt");
    c.offsetCH = 65536 + seed;
    c.offsetOp = '-';
    c.convBlock.coef = 1.5;
    std::strcpy(c.convBlock.path, "/x");
    c.convBlock.op = '*';
    c.optionWords[0] = 5;
    c.optionReserved[2] = 1;
    c.reserved[10] = 1;
    return c;
}

// Gives a condition with two modules and three channels in which the values differ from record to
// record, so that a swapped or repeated record shows up. It is returned by value, with its arrays
// owned by the result.
MeasCond FilledCondition(int hardware) {
    MeasCond m;
    std::memcpy(m.id, "MXC", 4);
    std::strcpy(m.version, "2.00a");
    m.hardware = hardware;
    std::strcpy(m.makeDate, "2024/05/06");
    m.acqTime = 30;
    m.redrawCycle = 500;
    m.mode = 2;
    m.DevInfo.baseClockID = 1;
    m.numOfModule = 2;
    m.pModInfo = new ModInfo[2];
    for (int i = 0; i < 2; ++i) {
        m.pModInfo[i].validFlag = 0;
        m.pModInfo[i].AmpID = 48 + i;
        m.pModInfo[i].numOfChannel = 4 + i;
        m.pModInfo[i].sampID = 3;
        std::snprintf(m.pModInfo[i].name, sizeof(m.pModInfo[i].name), "mod%d", i);
    }
    m.numOfMchannel = 3;
    m.pMchanInfo = new ChanInfo[3];
    for (int i = 0; i < 3; ++i) m.pMchanInfo[i] = FilledChan(i);
    m.onnTrigger.validFlag = 3;
    m.onnTrigger.chan[1].channel = 2;
    m.onnTrigger.chan[1].level = 0.5;
    m.offTrigger.chan[2].type = 4;
    m.preTrigMsec = 100;
    m.pstTrigMsec = 200;
    m.offTrigDelayTime = 300;
    std::strcpy(m.memo1, "m1");
    std::strcpy(m.memo5, "\x8E\x8E\x8C\xB1");  // 試験
    std::strcpy(m.comment, "comment");
    m.SaveInfo = {0, 60, 120};
    m.trigNumInfo = {0, 9};
    m.RepeatTrig_ContinuousDataFlag = 0;
    return m;
}

enum class Layout { kGx, kLx, kHw10, kHw20 };

// What a channel looks like after a trip through a layout: the fields the layout lacks are
// back at their defaults.
ChanInfo AfterTrip(const ChanInfo& in, Layout layout) {
    const ChanInfo d;
    // Starts from the input and resets only what is lost, so a field not named below is expected
    // to survive in all four layouts. A field added to ChanInfo but missing from a layout needs a
    // line here.
    ChanInfo c = in;
    std::memcpy(c.inputAux, d.inputAux, sizeof(c.inputAux));
    c.calLevelIndex = d.calLevelIndex;
    // The 0.8 from FilledChan does not come back through any layout; a channel that is not a
    // strain input ends up with the neutral factor 1.0.
    c.extCoef = 1.0;
    std::memcpy(c.optionWords, d.optionWords, sizeof(c.optionWords));
    std::memset(c.optionReserved, 0, sizeof(c.optionReserved));
    std::memset(c.reserved, 0, sizeof(c.reserved));
    // Only the GX layout carries calCoef and the aux settings. A source calCoef of 3.5 returns as
    // 3.5 there and as the default elsewhere.
    if (layout != Layout::kGx) {
        c.calCoef = d.calCoef;
        c.auxFlag = d.auxFlag;
        c.auxFactor = d.auxFactor;
        c.auxKind = d.auxKind;
    }
    // LX and HW20 have no room for the digital bit names and the alarm bits, so names such as bit0
    // come back empty.
    if (layout == Layout::kLx || layout == Layout::kHw20) {
        std::memset(c.digiBitName, 0, sizeof(c.digiBitName));
        c.alarmDigitalBits = d.alarmDigitalBits;
    }
    return c;
}

// Compares the part of the condition that all four layouts carry. DevInfo, fanMode, modules and
// channels are left out because the caller has separate expectations for them.
void ExpectSameTail(const MeasCond& a, const MeasCond& b) {
    EXPECT_STREQ(a.id, b.id);
    EXPECT_STREQ(a.version, b.version);
    EXPECT_EQ(+a.hardware, +b.hardware);
    EXPECT_STREQ(a.makeDate, b.makeDate);
    EXPECT_EQ(+a.acqTime, +b.acqTime);
    EXPECT_EQ(+a.redrawCycle, +b.redrawCycle);
    EXPECT_EQ(+a.mode, +b.mode);
    EXPECT_EQ(std::memcmp(&a.onnTrigger, &b.onnTrigger, sizeof(TrigCond)), 0);
    EXPECT_EQ(std::memcmp(&a.offTrigger, &b.offTrigger, sizeof(TrigCond)), 0);
    EXPECT_EQ(+a.preTrigMsec, +b.preTrigMsec);
    EXPECT_EQ(+a.pstTrigMsec, +b.pstTrigMsec);
    EXPECT_EQ(+a.offTrigDelayTime, +b.offTrigDelayTime);
    EXPECT_STREQ(a.memo1, b.memo1);
    EXPECT_STREQ(a.memo5, b.memo5);
    EXPECT_STREQ(a.comment, b.comment);
    EXPECT_EQ(std::memcmp(&a.SaveInfo, &b.SaveInfo, sizeof(SaveInfo)), 0);
    EXPECT_EQ(std::memcmp(&a.trigNumInfo, &b.trigNumInfo, sizeof(trigNumInfo)), 0);
    EXPECT_EQ(+a.RepeatTrig_ContinuousDataFlag, +b.RepeatTrig_ContinuousDataFlag);
}

// The build and load functions are passed as a pair for one block type, and both return 0 on
// success. The block is local, so the returned condition must own its arrays and cannot point into
// it.
template <class Block>
MeasCond TripThrough(const MeasCond& source, int (*build)(Block&, const MeasCond&),
                     int (*load)(MeasCond&, const Block&)) {
    Block block;
    EXPECT_EQ(build(block, source), 0);
    MeasCond back;
    // A non-default value set before loading, so the caller's check for 0 proves that the load
    // writes fanMode instead of leaving it alone.
    back.fanMode = 2;
    EXPECT_EQ(load(back, block), 0);
    return back;
}

}  // namespace

TEST(DeviceBlock, LayoutRoundTripKeepsWhatTheLayoutCarries) {
    struct Case {
        Layout layout;
        int hardware;
    } cases[] = {{Layout::kGx, 0}, {Layout::kLx, 3}, {Layout::kHw10, 10}, {Layout::kHw20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hardware);
        const MeasCond source = FilledCondition(c.hardware);
        MeasCond back;
        switch (c.layout) {
            case Layout::kGx:
                back = TripThrough<GxMeasCond>(source, BuildGxBlock, LoadGxBlock);
                break;
            case Layout::kLx:
                back = TripThrough<LxMeasCond>(source, BuildLxBlock, LoadLxBlock);
                break;
            case Layout::kHw10:
                back = TripThrough<Hw10MeasCond>(source, BuildHw10Block, LoadHw10Block);
                break;
            case Layout::kHw20:
                back = TripThrough<Hw20MeasCond>(source, BuildHw20Block, LoadHw20Block);
                break;
        }
        ExpectSameTail(back, source);
        EXPECT_EQ(+back.fanMode, 0);
        // The base clock survives through GX and HW10; the other two layouts bring it back as 0.
        const bool keepsClock = c.layout == Layout::kGx || c.layout == Layout::kHw10;
        EXPECT_EQ(+back.DevInfo.baseClockID, keepsClock ? 1 : 0);

        // ASSERT rather than EXPECT, since the loops below index the arrays by these counts.
        ASSERT_EQ(+back.numOfModule, 2);
        for (int i = 0; i < 2; ++i) {
            const ModInfo& m = back.pModInfo[i];
            EXPECT_STREQ(m.name, source.pModInfo[i].name);
            EXPECT_EQ(+m.numOfChannel, +source.pModInfo[i].numOfChannel);
            EXPECT_EQ(+m.sampID, 3);
            // HW20 does not carry the module kind: the source's validFlag 0 and AmpID 48 or 49
            // come back as 1 and -1.
            const bool keepsKind = c.layout != Layout::kHw20;
            EXPECT_EQ(+m.validFlag, keepsKind ? 0 : 1);
            EXPECT_EQ(+m.AmpID, keepsKind ? 48 + i : -1);
        }
        ASSERT_EQ(+back.numOfMchannel, 3);
        for (int i = 0; i < 3; ++i) {
            ChanInfo expected = AfterTrip(source.pMchanInfo[i], c.layout);
            // Through the LX layout a strain channel (type 0) would get 2/gauge factor; these are type 2.
            EXPECT_EQ(std::memcmp(&back.pMchanInfo[i], &expected, sizeof(ChanInfo)), 0) << "channel " << i;
        }
    }
}

// The coefficient is 2 divided by the gauge factor: 2 / 2.5 = 0.8 and 2 / 4.0 = 0.5. In these rows
// it applies to a type 0 channel with excitation 1, whose slot leads to a module with one of the
// two strain amplifier ids. Otherwise extCoef stays 1.0, and a gauge factor of zero must not reach
// the division.
TEST(DeviceBlock, LxReadGivesStrainChannelsTheGaugeFactorCoefficient) {
    struct Case {
        int type, slot, excitation;
        double gageFactor;
        int ampId;
        double extCoef;
    } cases[] = {
        {0, 1, 1, 2.0, kLxAmpSt, 1.0}, {0, 1, 1, 2.5, kLxAmpSt, 0.8},
        {0, 1, 1, 2.5, 49, 1.0},       {0, 1, 1, 4.0, kLxAmpSt100, 0.5},
        {0, 1, 0, 2.5, kLxAmpSt, 1.0}, {0, 2, 1, 2.5, kLxAmpSt, 1.0},   // slot beyond the modules
        {1, 1, 1, 2.5, kLxAmpSt, 1.0}, {0, -1, 1, 2.5, kLxAmpSt, 1.0},  // not an input; no slot
        {0, 1, 1, 0.0, 48, 1.0},                                        // no gauge factor
    };
    for (const Case& c : cases) {
        LxMeasCond block;
        block.DevInfo.sampID = 5;
        block.numOfModule = 2;
        block.pModInfo = new LxModInfo[2];
        // Only module 1 gets the amplifier id under test, so slot 1 finds it. Slots 2 and -1 lie
        // outside the two modules and must be rejected before the array is indexed.
        block.pModInfo[1].AmpID = c.ampId;
        block.numOfMchannel = 1;
        block.pMchanInfo = new LxChanInfo[1];
        block.pMchanInfo[0].type = c.type;
        block.pMchanInfo[0].SlotNum = c.slot;
        block.pMchanInfo[0].STexcitationID = c.excitation;
        block.pMchanInfo[0].STgageFactor = c.gageFactor;
        MeasCond m;
        m.DevInfo.baseClockID = 1;
        LoadLxBlock(m, block);
        EXPECT_DOUBLE_EQ(+m.pMchanInfo[0].extCoef, c.extCoef)
            << c.type << " " << c.slot << " " << c.excitation << " " << c.gageFactor << " " << c.ampId;
        // The LX block keeps a single sampID in DevInfo, and loading spreads it to every module.
        // Building goes the other way: the modules' value 3 ends up in DevInfo in the next test.
        EXPECT_EQ(+m.pModInfo[0].sampID, 5);
        EXPECT_EQ(+m.pModInfo[1].sampID, 5);
        EXPECT_EQ(+m.DevInfo.baseClockID, 0);
    }
}

TEST(DeviceBlock, LxBuildDropsOutputChannelsAndStoreKeepsLxSettings) {
    const MeasCond source = FilledCondition(2);
    LxMeasCond block;
    // The block starts with an output channel, so the checks after the build show that building
    // discards old content rather than merging with it.
    block.numOfOchannel = 1;
    block.pOchanInfo = new OchanInfo[1];
    BuildLxBlock(block, source);
    EXPECT_EQ(+block.numOfOchannel, 0);
    EXPECT_EQ(+block.pOchanInfo, nullptr);
    // The module's use settings are derived from the condition: validFlag 0 gives useFlag 0, and
    // the channel count 4 + 1 gives useChannel 5.
    EXPECT_EQ(+block.pModInfo[1].useFlag, 0);
    EXPECT_EQ(+block.pModInfo[1].useTachoChan, 1);
    EXPECT_EQ(+block.pModInfo[1].useChannel, 5);
    EXPECT_EQ(+block.DevInfo.sampID, 3);

    // Store into a block with LX-only settings: they survive, mapped fields follow the condition.
    block.numOfOchannel = 1;
    block.pOchanInfo = new OchanInfo[1];
    block.pOchanInfo[0].SrcChanIndex = 2;
    block.pModInfo[0].useFlag = 1;
    block.pModInfo[0].STunitID = 1;
    // This reference is used again after StoreLxBlock, so it relies on the store writing into the
    // existing array. That holds because both sides have three channels and two modules; with
    // other counts the block is rebuilt and the reference would dangle.
    LxChanInfo& chan = block.pMchanInfo[2];
    chan.couplingID = 1;
    chan.paID = 3;
    chan.tachoInfo.pulse = 60;
    chan.STgageFactor = 2.1;
    chan.STfilterID = 2;
    // The copy is deep, so renaming the channel here does not touch source.
    MeasCond edited = source;
    std::strcpy(edited.pMchanInfo[2].name, "edited");
    edited.pModInfo[0].AmpID = kLxAmpSt100;
    StoreLxBlock(block, edited);
    EXPECT_EQ(+block.numOfOchannel, 1);
    EXPECT_EQ(+block.pOchanInfo[0].SrcChanIndex, 2);
    EXPECT_EQ(+block.pModInfo[0].useFlag, 1);
    EXPECT_EQ(+block.pModInfo[0].STunitID, 1);
    EXPECT_EQ(+block.pModInfo[0].AmpID, kLxAmpSt100);
    EXPECT_STREQ(block.pMchanInfo[2].name, "edited");
    EXPECT_EQ(+chan.couplingID, 1);
    EXPECT_EQ(+chan.paID, 3);
    EXPECT_EQ(+chan.tachoInfo.pulse, 60);
    EXPECT_EQ(+chan.STgageFactor, 2.1);
    EXPECT_EQ(+chan.STfilterID, 2);
}

TEST(DeviceBlock, StoreIntoABlockOfOtherCountsRebuildsIt) {
    MeasCond source = FilledCondition(1);
    LxMeasCond block;
    block.numOfModule = 1;
    block.pModInfo = new LxModInfo[1];
    block.numOfMchannel = 1;
    block.pMchanInfo = new LxChanInfo[1];
    StoreLxBlock(block, source);  // must not write channels 1 and 2 past the array
    ASSERT_EQ(+block.numOfMchannel, 3);
    ASSERT_EQ(+block.numOfModule, 2);
    EXPECT_STREQ(block.pMchanInfo[2].name, "name2");

    // A block that claims more records than it holds is rebuilt too.
    GxMeasCond gx;
    gx.numOfMchannel = 3;  // no array
    gx.numOfModule = 2;
    // The counts already match the source, so comparing counts alone would not be enough. The
    // store also has to notice the null arrays before it writes to them.
    StoreGxBlock(gx, source);
    ASSERT_NE(+gx.pMchanInfo, nullptr);
    EXPECT_STREQ(gx.pMchanInfo[1].name, "name1");

    // Empty blocks take the same path: storing into them creates the arrays.
    Hw20MeasCond hw20;
    StoreHw20Block(hw20, source);
    EXPECT_EQ(+hw20.numOfMchannel, 3);
    Hw10MeasCond hw10;
    StoreHw10Block(hw10, source);
    EXPECT_EQ(+hw10.numOfModule, 2);
}

TEST(DeviceBlock, GxLoadThenStoreLeavesTheBlockUnchanged) {
    const MeasCond source = FilledCondition(0);
    GxMeasCond block;
    BuildGxBlock(block, source);
    // RO-1 dialog settings that the MeasCond does not carry.
    for (int i = 0; i < 2; ++i) {
        block.pModInfo[i].filterID = 4;
        block.pModInfo[i].baudID = 2;
        std::strcpy(block.pModInfo[i].gxText, "opt");
    }
    for (int i = 0; i < 3; ++i) {
        GxChanInfo& c = block.pMchanInfo[i];
        c.tachoAux.average = 8;
        c.chanOption.option2 = 0.5;
        c.scalePair.scale1 = 3.0;
        c.inputAux[0] = 2;
        c.calLevelIndex = 1;
        c.reserved[100] = 4;
    }
    block.fanMode = 1;
    // A deep copy taken after the block-only settings are in place. If it shared arrays with
    // block, the comparisons below would pass whatever the store did.
    GxMeasCond before = block;

    MeasCond m;
    LoadGxBlock(m, block);
    StoreGxBlock(block, m);
    // Covers whole module records, so it includes filterID, baudID and gxText, which can only have
    // survived because the store left them alone.
    EXPECT_EQ(std::memcmp(block.pModInfo, before.pModInfo, 2 * sizeof(GxModInfo)), 0);
    EXPECT_EQ(std::memcmp(block.pMchanInfo, before.pMchanInfo, 3 * sizeof(GxChanInfo)), 0);
    EXPECT_EQ(+block.fanMode, 1);

    // A change made in the MeasCond reaches the block; the rest stays.
    m.pMchanInfo[1].euConvA = 42.0;
    StoreGxBlock(block, m);
    EXPECT_EQ(+block.pMchanInfo[1].euConvA, 42.0);
    EXPECT_EQ(+block.pMchanInfo[1].scalePair.scale1, 3.0);
}

// A GX block is searched differently from an LX one for kind 4: the id 4 * 65536 + 1 is found
// among the measured channels, at position 1, where the LX lookup uses the separate output list.
TEST(DeviceBlock, GxLookupSearchesMeasuredChannelsForOutputIds) {
    GxMeasCond block;
    block.numOfMchannel = 2;
    block.pMchanInfo = new GxChanInfo[2];
    block.pMchanInfo[0].chanIndex = 1;
    block.pMchanInfo[1].chanIndex = 4 * 65536 + 1;
    AfterInfo after;
    EXPECT_EQ(FindChanIndexGx(&block, &after, 4 * 65536 + 1), 1);
    EXPECT_EQ(FindChanIndexGx(&block, &after, 4 * 65536 + 2), -1);
    EXPECT_EQ(FindChanIndexGx(&block, &after, 1), 0);
    // The kind still matters: the number part is 1, yet the measured channel with id 1 must not be
    // returned for a virtual id.
    EXPECT_EQ(FindChanIndexGx(&block, &after, 65536 + 1), -1);  // virtual list is empty
}
