/*
 * Checks the in-memory condition records: the defaults a fresh record carries, the initialisers
 * that bring it back to them, lookup and ordering by channel id, and how owned arrays are copied,
 * replaced and freed. MeasCond, LxMeasCond and AfterInfo hold their lists as a count plus a raw
 * array pointer, so the tests look at both halves together. An array allocated with new[] is
 * handed to a record, whose copy, replace and free functions manage it from then on. The small
 * channel and group records are treated as plain bytes and can be compared with memcmp.
 */
#include "data/condition/condition_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "data/condition/after_info.h"
#include "data/condition/amp_ids.h"
#include "data/condition/meas_cond.h"
#include "support/fill_bytes.h"

namespace {

// Checks one trigger block, whichever record it sits in. Unary plus yields a temporary with the
// field's value, so EXPECT_EQ, which takes its arguments by const reference, does not bind to the
// field itself; that matters where a record is packed and a field may be misaligned. It also
// promotes small integers to int, so a failure prints a number.
void ExpectDefaultTrigger(const TrigCond& trig) {
    EXPECT_EQ(+(trig.validFlag), 5);
    for (const TrigChan& chan : trig.chan) {
        EXPECT_EQ(+(chan.channel), -1);
        EXPECT_EQ(+(chan.level), 0.0);
        EXPECT_EQ(+(chan.type), 0);
        EXPECT_EQ(+(chan.digitalBits), 0);
    }
}

// A template, so that MeasCond and LxMeasCond can share one list of checks through their common
// field names. The hardware number is the one default in this list that differs between them, so
// the caller passes it in.
template <class Cond>
void ExpectFreshCondition(const Cond& cond, int hardware) {
    EXPECT_EQ(+(cond.hardware), hardware);
    EXPECT_STREQ(cond.makeDate, "0000/00/00");
    EXPECT_EQ(+(cond.acqTime), 1);
    EXPECT_EQ(+(cond.redrawCycle), 1000);
    EXPECT_EQ(+(cond.mode), 0);
    EXPECT_EQ(+(cond.numOfModule), 0);
    // An empty list is a zero count together with a null pointer. The free functions tested
    // further down return a record to this same state.
    EXPECT_EQ(+(cond.pModInfo), nullptr);
    EXPECT_EQ(+(cond.numOfMchannel), 0);
    EXPECT_EQ(+(cond.pMchanInfo), nullptr);
    ExpectDefaultTrigger(cond.onnTrigger);
    ExpectDefaultTrigger(cond.offTrigger);
    EXPECT_EQ(+(cond.SaveInfo.diveideFlag), 1);
    EXPECT_EQ(+(cond.SaveInfo.interval), 600);
    EXPECT_EQ(+(cond.SaveInfo.time), 600);
    EXPECT_EQ(+(cond.trigNumInfo.validFlag), 1);
    EXPECT_EQ(+(cond.trigNumInfo.num), 5);
    EXPECT_EQ(+(cond.RepeatTrig_ContinuousDataFlag), 1);
    EXPECT_EQ(+(cond.fanMode), 0);
    // Looking at the first byte is enough to show an empty string; the bytes behind it are not
    // examined.
    EXPECT_EQ(+(cond.memo1[0]), '\0');
    EXPECT_EQ(+(cond.comment[0]), '\0');
}

}  // namespace

TEST(ConditionRecords, FreshConditionsCarryTheirDefaults) {
    MeasCond gx;
    ExpectFreshCondition(gx, 0);
    EXPECT_EQ(+(gx.DevInfo.baseClockID), 0);

    LxMeasCond lx;
    ExpectFreshCondition(lx, 1);
    EXPECT_EQ(+(lx.numOfOchannel), 0);
    EXPECT_EQ(+(lx.pOchanInfo), nullptr);
    EXPECT_EQ(+(lx.lxAuxId), -1);
    EXPECT_EQ(+(lx.lxAuxValue), 0);
}

// Every field is first given a value other than its default, so a reset and a deliberate omission
// can be told apart. The initialiser is therefore no substitute for a fresh record: onnTrigger,
// SaveInfo, trigNumInfo and DevInfo keep what they held before the call.
TEST(ConditionRecords, InitResetsTheHeadButKeepsTriggersAndSaveSettings) {
    MeasCond cond;
    cond.hardware = 3;
    std::strcpy(cond.makeDate, "2024/01/02");
    cond.acqTime = 9;
    cond.onnTrigger.validFlag = 3;
    cond.SaveInfo.interval = 10;
    cond.trigNumInfo.num = 2;
    cond.DevInfo.baseClockID = 1;
    cond.fanMode = 2;
    std::strcpy(cond.memo3, "memo");
    InitMeasCondGx(cond);
    EXPECT_EQ(+(cond.hardware), 0);
    EXPECT_STREQ(cond.makeDate, "0000/00/00");
    EXPECT_EQ(+(cond.acqTime), 1);
    EXPECT_EQ(+(cond.fanMode), 0);
    EXPECT_EQ(+(cond.memo3[0]), '\0');
    EXPECT_EQ(+(cond.onnTrigger.validFlag), 3);
    EXPECT_EQ(+(cond.SaveInfo.interval), 10);
    EXPECT_EQ(+(cond.trigNumInfo.num), 2);
    EXPECT_EQ(+(cond.DevInfo.baseClockID), 1);

    LxMeasCond lx;
    lx.hardware = 5;
    // The LX initialiser has its own hardware default: 5 becomes 1 here, where the GX one above
    // turns 3 into 0.
    InitMeasCondLx(lx);
    EXPECT_EQ(+(lx.hardware), 1);
}

TEST(ConditionRecords, FreshChannelRecords) {
    ChanInfo chan;
    EXPECT_EQ(+(chan.chanIndex), -1);
    EXPECT_EQ(+(chan.SlotNum), -1);
    EXPECT_EQ(+(chan.samplingRate), -1.0);
    EXPECT_EQ(+(chan.decimalPoint), 3);
    // Two fields share this name. The one in the channel itself starts at 0.0, the one inside
    // dbBlock at 94.0, so they must not be swapped or initialised from each other.
    EXPECT_EQ(+(chan.dBstandard), 0.0);
    EXPECT_EQ(+(chan.dbBlock.dBstandard), 94.0);
    EXPECT_EQ(+(chan.offsetOp), '+');
    EXPECT_EQ(+(chan.convBlock.op), '+');
    EXPECT_EQ(+(chan.convBlock.chanIndex), -1);
    EXPECT_EQ(+(chan.coefBlock.kind), 1);
    EXPECT_EQ(+(chan.coefBlock.mode), 2);
    EXPECT_EQ(+(chan.coefBlock.channelId), -1);
    EXPECT_EQ(+(chan.extCoef), 1.0);
    EXPECT_EQ(+(chan.auxKind), 2);
    // The comparison is bytewise over 28 bytes, so it also pins the element type: optionWords must
    // hold 32-bit integers for the seven values to line up.
    const std::int32_t words[7] = {0, 0, 1, 1, 0, 1, 0};
    EXPECT_EQ(std::memcmp(chan.optionWords, words, sizeof(words)), 0);

    LxChanInfo lx;
    // tachoAux and tachoInfo have fields of the same names but start differently: minlap is 2
    // against 1, and tirgType is 2 against 0.
    EXPECT_EQ(+(lx.tachoAux.minlap), 2);
    EXPECT_EQ(+(lx.tachoAux.tirgType), 2);
    EXPECT_EQ(+(lx.tachoInfo.minlap), 1);
    EXPECT_EQ(+(lx.tachoInfo.average), 1);
    EXPECT_EQ(+(lx.tachoInfo.pulse), 1);
    EXPECT_EQ(+(lx.tachoInfo.tirgType), 0);
    EXPECT_EQ(+(lx.STgageFactor), 2.0);
    EXPECT_EQ(+(lx.STexcitationID), 1);
    EXPECT_EQ(+(lx.chanOption.option1), 100);

    // InitChanInfo undoes every change, sub-blocks included.
    chan.decimalPoint = 7;
    chan.dbBlock.dBstandard = 1.0;
    chan.reserved[5] = 9;
    InitChanInfo(chan);
    // The cast binds the temporary to a const reference, which makes it an lvalue whose address
    // can be taken. The temporary lives until the end of the full expression, so memcmp still
    // reads valid memory.
    EXPECT_EQ(std::memcmp(&chan, &static_cast<const ChanInfo&>(ChanInfo{}), sizeof(ChanInfo)), 0);
}

TEST(ConditionRecords, FreshTYGroupHasNoUsableReference) {
    TYGroup group;
    EXPECT_EQ(+(group.numOfYChan), 0);
    for (const TYGroupChan& entry : group.yChan) {
        EXPECT_EQ(+(entry.channel), -1);
        EXPECT_EQ(+(entry.dispRangeMax), 1.0);
        EXPECT_EQ(+(entry.dispRangeMin), 0.0);
        EXPECT_EQ(+(entry.line.width), 1);
    }
    // refIndexA/B are 0, but 0 is not below numOfYChan.
    EXPECT_FALSE(group.refIndexA >= 0 && group.refIndexA < group.numOfYChan);

    // InitTYGroup resets entries but keeps each entry's line.
    group.yChan[4].line.color = RGB(1, 2, 3);
    group.yChan[4].channel = 12;
    group.numOfYChan = 5;
    std::strcpy(group.name, "g");
    group.reserved[3] = 7;
    InitTYGroup(group);
    EXPECT_EQ(+(group.yChan[4].channel), -1);
    EXPECT_EQ(+(group.yChan[4].line.color), RGB(1, 2, 3));
    EXPECT_EQ(+(group.numOfYChan), 0);
    EXPECT_EQ(+(group.name[0]), '\0');
    EXPECT_EQ(+(group.reserved[3]), 0);
    // The entry initialiser goes further than the group one: it clears the line as well, so the
    // colour kept by InitTYGroup is gone after this call.
    InitTYGroupChan(group.yChan[4]);
    EXPECT_EQ(+(group.yChan[4].line.color), 0u);
}

TEST(ConditionRecords, XYEntryAndArithmeticInitialisers) {
    XYGroupChan entry;
    // Filling the record with a non-default pattern first means that a field the initialiser
    // forgets keeps 0x5A bytes and fails the memcmp below.
    mvxtest::FillBytes(entry, 0x5A);
    XYGroupChan& same = InitXYGroupChanFull(entry);
    // The initialiser returns a reference to its own argument, not to a copy.
    EXPECT_EQ(+(&same), &entry);
    EXPECT_EQ(std::memcmp(&entry, &static_cast<const XYGroupChan&>(XYGroupChan{}), sizeof(entry)), 0);
    EXPECT_EQ(+(entry.xCchannel), -1);
    EXPECT_EQ(+(entry.yCchannel), -1);
    EXPECT_EQ(+(entry.line.width), 1);
    EXPECT_EQ(+(entry.lineFlag), 1);

    // A whole X-Y group: defaults everywhere but the entries' lines, which stay as they were.
    auto group = std::make_unique<XYGroup>();
    mvxtest::FillBytes(*group, 0x5A);
    // This has to come after the fill and before InitXYGroup: the lines need known values by then,
    // so that the loop below can show they were left alone while the rest of each entry was reset.
    for (XYGroupChan& pair : group->xChan) pair.line = LineInfo{RGB(9, 8, 7), 2, 3};
    InitXYGroup(*group);
    EXPECT_EQ(+(group->name[0]), '\0');
    EXPECT_EQ(+(group->xyAux[1]), 0);
    EXPECT_EQ(+(group->numOfXYChan), 0);
    EXPECT_EQ(+(group->reserved[127]), 0);
    for (const XYGroupChan& pair : group->xChan) {
        EXPECT_EQ(+(pair.line.width), 3);
        EXPECT_EQ(+(pair.line.color), RGB(9, 8, 7));
        EXPECT_EQ(+(pair.xCchannel), -1);
        EXPECT_EQ(+(pair.yDispRangeMax), 1.0);
        EXPECT_EQ(+(pair.reserved[63]), 0);
    }

    ArithmeticInfo info;
    mvxtest::FillBytes(info, 'x');
    InitArithmeticInfo(info);
    // The expected state is all members value-initialised. The record has no non-zero default,
    // unlike the channel and group entries above.
    const ArithmeticInfo zero{};
    EXPECT_EQ(std::memcmp(&info, &zero, sizeof(info)), 0);
}

TEST(ConditionRecords, StableSortByChannelIdKeepsEqualIdsInOrder) {
    std::vector<ChanInfo> list(4);
    const int ids[4] = {3, 1, 3, 0};
    for (int i = 0; i < 4; ++i) {
        list[i].chanIndex = ids[i];
        // SlotNum records the original position. The ids 3, 1, 3, 0 sort to 0, 1, 3, 3, and the
        // two records with id 3 must still come in the order of slots 0 and 2. ChanInfoIdLess
        // therefore has to look at chanIndex alone; a tie-break on another field could reorder
        // them.
        list[i].SlotNum = i;
    }
    std::stable_sort(list.begin(), list.end(), ChanInfoIdLess);
    EXPECT_EQ(+(list[0].chanIndex), 0);
    EXPECT_EQ(+(list[1].chanIndex), 1);
    EXPECT_EQ(+(list[2].SlotNum), 0);
    EXPECT_EQ(+(list[3].SlotNum), 2);
}

// An id is a kind times 65536 plus a number, and the kind picks the list to search. In these cases
// kind 0 is looked up in the measured channels, 1 in the virtual ones, 2 and 3 in the resampled
// ones, 4 in the LX output channels and 7 in pCchanInfo. Thus 65536 + 3 is number 3 of kind 1.
TEST(ConditionRecords, LookupChoosesTheListByKind) {
    AfterInfo after;
    after.numOfVchannel = 3;
    after.pVchanInfo = new ChanInfo[3];
    after.pVchanInfo[0].chanIndex = 65536 + 1;
    after.pVchanInfo[1].chanIndex = 65536 + 3;
    after.pVchanInfo[2].chanIndex = 65536 + 3;
    after.numOfResampledChan = 1;
    after.pResampledChanInfo = new ResampledChanInfo[1];
    after.pResampledChanInfo[0].resampChannel = 2 * 65536 + 4;
    after.numOfCchannel = 1;
    after.pCchanInfo = new ChanInfo[1];
    after.pCchanInfo[0].chanIndex = 7 * 65536 + 2;

    LxMeasCond lx;
    lx.numOfMchannel = 2;
    lx.pMchanInfo = new LxChanInfo[2];
    lx.pMchanInfo[0].chanIndex = 0;
    lx.pMchanInfo[1].chanIndex = 5;
    lx.numOfOchannel = 1;
    lx.pOchanInfo = new OchanInfo[1];
    lx.pOchanInfo[0].chanIndex = 4 * 65536 + 1;

    // The expected value is a position inside the list that the kind selects, not a position over
    // all lists, so 0 is right for several different ids. A miss gives -1.
    struct Case {
        int id;
        int expected;
    } cases[] = {
        {65536 + 3, 1},  // first of the equal ids
        {65536 + 2, -1},
        {2 * 65536 + 4, 0},  // resampled
        {7 * 65536 + 2, 0},  // kind 7
        {4 * 65536 + 1, 0},  // output channel
        {5, 1},              // measured
        {9, -1},
        {3 * 65536 + 4, -1},  // resampled kind, list holds another id
    };
    for (const Case& c : cases) EXPECT_EQ(FindChanIndexLx(&lx, &after, c.id), c.expected) << c.id;
    // Either record may be null. An id whose list would be in the absent record then counts as not
    // found.
    EXPECT_EQ(FindChanIndexLx(&lx, nullptr, 65536 + 3), -1);
    EXPECT_EQ(FindChanIndexLx(nullptr, &after, 5), -1);
}

TEST(ConditionRecords, MeasCondCopiesAreDeep) {
    LxMeasCond src;
    src.hardware = 4;
    std::strcpy(src.memo2, "memo two");
    src.lxAuxValue = 1;
    src.numOfModule = 2;
    src.pModInfo = new LxModInfo[2];
    src.pModInfo[1].AmpID = kLxAmpSt;
    src.numOfMchannel = 1;
    src.pMchanInfo = new LxChanInfo[1];
    src.pMchanInfo[0].STgageFactor = 2.5;
    src.numOfOchannel = 1;
    src.pOchanInfo = new OchanInfo[1];
    src.pOchanInfo[0].SrcChanIndex = 3;

    LxMeasCond dst;
    // The target starts with a longer module list and a memo full of other text, so that leftovers
    // would show: the count has to fall from 5 to 2, and the copied memo needs its terminating
    // zero.
    dst.numOfModule = 5;
    dst.pModInfo = new LxModInfo[5];
    std::memset(dst.memo2, 'z', sizeof(dst.memo2) - 1);
    CopyMeasCondLx(&dst, &src);
    EXPECT_EQ(+(dst.hardware), 4);
    EXPECT_STREQ(dst.memo2, "memo two");
    EXPECT_EQ(+(dst.lxAuxValue), 1);
    // An ASSERT, because the memcmp below reads two modules and must not run if the copy holds
    // fewer.
    ASSERT_EQ(+(dst.numOfModule), 2);
    // Different addresses with equal bytes are what makes the copy deep. With a shared array both
    // records would end up releasing the same memory.
    EXPECT_NE(+(dst.pModInfo), +(src.pModInfo));
    EXPECT_EQ(std::memcmp(dst.pModInfo, src.pModInfo, 2 * sizeof(LxModInfo)), 0);
    EXPECT_EQ(std::memcmp(dst.pMchanInfo, src.pMchanInfo, sizeof(LxChanInfo)), 0);
    EXPECT_EQ(+(dst.pOchanInfo[0].SrcChanIndex), 3);

    // The record's own copy operations are the same deep copy; a copy outlives its source.
    LxMeasCond* heap = new LxMeasCond(src);
    LxMeasCond copy = *heap;
    delete heap;
    EXPECT_EQ(+(copy.pMchanInfo[0].STgageFactor), 2.5);

    MeasCond gx;
    gx.numOfMchannel = 2;
    gx.pMchanInfo = new ChanInfo[2];
    gx.pMchanInfo[1].chanIndex = 6;
    MeasCond gxCopy;
    gxCopy = gx;
    const MeasCond& self = gxCopy;  // assigned to itself through an alias: the arrays must stay
    gxCopy = self;
    EXPECT_EQ(+(gxCopy.pMchanInfo[1].chanIndex), 6);
    FreeMeasCondGx(gx);
    EXPECT_EQ(+(gx.numOfMchannel), 0);
    EXPECT_EQ(+(gx.pMchanInfo), nullptr);
    // Freeing the source must leave the copy's list alone.
    EXPECT_EQ(+(gxCopy.numOfMchannel), 2);
}

TEST(ConditionRecords, AfterInfoDefaultsAndFree) {
    AfterInfo after;
    EXPECT_EQ(+(after.trigMode), 2);
    EXPECT_EQ(+(after.trigAcqTime), 1);
    EXPECT_EQ(+(after.auxLevel), 0.3);
    ExpectDefaultTrigger(after.onnTrigger);
    EXPECT_EQ(+(after.SaveInfo.time), 600);

    after.numOfTYG = 2;
    after.pTYGroup = new TYGroup[2];
    // The default is 2, so a free function that also reset the scalars would be noticed at the
    // last check.
    after.trigMode = 0;
    FreeAfterInfo(after);
    EXPECT_EQ(+(after.numOfTYG), 0);
    EXPECT_EQ(+(after.pTYGroup), nullptr);
    EXPECT_EQ(+(after.trigMode), 0);  // scalars stay
}

TEST(ConditionRecords, ReplacingAListCopiesGivesDefaultsOrEmptiesIt) {
    AfterInfo after;
    TYGroup groups[2];
    std::strcpy(groups[1].name, "second");
    // The return value is the record's new array, the same pointer that pTYGroup now holds. It
    // gives the caller direct access, but the record keeps ownership.
    TYGroup* copied = ReplaceTYGroups(after, groups, 2);
    ASSERT_EQ(+(after.numOfTYG), 2);
    EXPECT_EQ(+(after.pTYGroup), copied);
    EXPECT_NE(copied, groups);
    EXPECT_STREQ(after.pTYGroup[1].name, "second");
    // No records: n fresh ones with their defaults; the old array is released (the leak check
    // of the sanitizer build sees the rest).
    TYGroup* fresh = ReplaceTYGroups(after, nullptr, 1);
    ASSERT_EQ(+(after.numOfTYG), 1);
    EXPECT_EQ(after.pTYGroup[0].name[0], '\0');
    EXPECT_EQ(+(after.pTYGroup[0].refIndexA), +(TYGroup{}.refIndexA));
    EXPECT_EQ(+(after.pTYGroup), fresh);
    // Zero and negative counts both mean an empty list, and the stored count becomes 0 rather than
    // -3, so later loops and allocations see a valid number.
    for (std::int32_t n : {0, -3}) {
        EXPECT_EQ(ReplaceVirtualChannels(after, nullptr, n), nullptr);
        EXPECT_EQ(+(after.numOfVchannel), 0);
        EXPECT_EQ(+(after.pVchanInfo), nullptr);
    }
    // The count decides: with 0 the list is emptied even though a source array is passed.
    EXPECT_EQ(ReplaceTYGroups(after, groups, 0), nullptr);
    EXPECT_EQ(+(after.pTYGroup), nullptr);

    LxMeasCond lx;
    OchanInfo* outputs = ReplaceLxOutputs(lx, nullptr, 3);
    // Writing through the returned pointer edits the record in place, which is why the copy made
    // next carries the 7.
    outputs[2].SrcChanIndex = 7;
    LxMeasCond copy(lx);
    EXPECT_EQ(+(copy.numOfOchannel), 3);
    EXPECT_EQ(+(copy.pOchanInfo[2].SrcChanIndex), 7);
    MeasCond gx;
    ChanInfo channel;
    channel.chanIndex = 42;
    ReplaceMeasChannels(gx, &channel, 1);
    EXPECT_EQ(+(gx.numOfMchannel), 1);
    EXPECT_EQ(+(gx.pMchanInfo[0].chanIndex), 42);
}

TEST(ConditionRecords, CopyAfterInfoReplacesPresentArraysAndKeepsOthers) {
    AfterInfo src;
    src.numOfVchannel = 2;
    src.pVchanInfo = new ChanInfo[2];
    src.pVchanInfo[1].chanIndex = 65536 + 9;
    src.numOfXYG = 1;
    src.pXYGroup = new XYGroup[1];
    std::strcpy(src.pXYGroup[0].name, "xy");
    src.onnTrigger.validFlag = 3;
    src.trashDataTime = 17;
    src.SaveInfo.interval = 30;
    src.numOfRotationPulse = 1;
    src.pRotationPulseInfo = new RotationPulseInfo[1];
    src.pRotationPulseInfo[0].pulsePerRev = 4.0;
    src.auxLevel = 0.7;

    AfterInfo dst;
    // The target owns a calculation list where the source has none, the case in which
    // CopyAfterInfo changes the count but not the pointer. Code that uses such a record must go by
    // the count, since a non-null pointer does not prove that the list has entries.
    dst.numOfArithmetic = 3;
    dst.pArithmeticInfo = new ArithmeticInfo[3];
    ArithmeticInfo* oldCalc = dst.pArithmeticInfo;
    CopyAfterInfo(&dst, &src);

    // Empty source list: the count follows, the old array stays until it is freed.
    EXPECT_EQ(+(dst.numOfArithmetic), 0);
    EXPECT_EQ(+(dst.pArithmeticInfo), oldCalc);
    ASSERT_EQ(+(dst.numOfVchannel), 2);
    EXPECT_NE(+(dst.pVchanInfo), +(src.pVchanInfo));
    EXPECT_EQ(std::memcmp(dst.pVchanInfo, src.pVchanInfo, 2 * sizeof(ChanInfo)), 0);
    EXPECT_STREQ(dst.pXYGroup[0].name, "xy");
    EXPECT_EQ(+(dst.onnTrigger.validFlag), 3);
    EXPECT_EQ(+(dst.trashDataTime), 17);
    EXPECT_EQ(+(dst.SaveInfo.interval), 30);
    EXPECT_EQ(+(dst.pRotationPulseInfo[0].pulsePerRev), 4.0);
    EXPECT_EQ(+(dst.auxLevel), 0.7);
    EXPECT_EQ(std::memcmp(dst.reserved, src.reserved, sizeof(dst.reserved)), 0);

    // A second copy reallocates even at equal counts.
    ChanInfo* first = dst.pVchanInfo;
    CopyAfterInfo(&dst, &src);
    EXPECT_NE(+(dst.pVchanInfo), first);  // the new array exists before the old one is released
    EXPECT_EQ(+(dst.pVchanInfo[1].chanIndex), 65536 + 9);

    // The reserved area travels up to its first zero only.
    std::memcpy(src.reserved, "ab", 3);
    std::memset(dst.reserved, 0, sizeof(dst.reserved));
    dst.reserved[10] = 'q';
    CopyAfterInfo(&dst, &src);
    EXPECT_STREQ(reinterpret_cast<const char*>(dst.reserved), "ab");
    EXPECT_EQ(+(dst.reserved[10]), 'q');

    AfterInfo copy(src);
    EXPECT_EQ(+(copy.pXYGroup[0].name[1]), 'y');
}
