// The measurement condition: MeasCond (RO-1 layout, the one every data manager holds) and
// LxMeasCond (LX layout, held by the LX data manager and edited by the LX dialogs), with their
// module and channel records. A condition owns its arrays (new[], exactly count elements);
// copying is deep. Not thread-safe: the owner uses a condition on one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/condition/after_info.h"
#include "data/condition/condition_records.h"

#pragma pack(push, 1)

// Device settings of the RO-1 form.
struct GxDevInfo {
    std::int32_t baseClockID = 0;
    BYTE reserved[128] = {};
};
static_assert(sizeof(GxDevInfo) == 132);

// Device settings of the LX form.
struct LxDevInfo {
    std::int32_t sampID = 0;      // sampling-rate code
    std::int32_t baseSampID = 0;  // clock series
    BYTE reserved[124] = {};
};
static_assert(sizeof(LxDevInfo) == 132);

// One module of the RO-1 layout.
struct ModInfo {
    std::int32_t validFlag = 1;
    std::int32_t AmpID = -1;
    std::int32_t numOfChannel = 0;
    std::int32_t sampID = 0;
    std::int32_t filterID = 0;
    std::int32_t filterChan = 3;
    std::int32_t biasID = 0;
    char name[31] = {};
    BYTE reserved[93] = {};
};
static_assert(sizeof(ModInfo) == 152);
static_assert(offsetof(ModInfo, name) == 28);

// One module of the LX layout.
struct LxModInfo {
    std::int32_t validFlag = 1;
    std::int32_t useFlag = 1;
    std::int32_t AmpID = -1;
    std::int32_t numOfChannel = 0;
    std::int32_t srcSlot = 0;
    char name[31] = {};
    std::int32_t PApalID = 0;
    std::int32_t useTachoChan = 0;
    std::int32_t useChannel = 0;
    std::int32_t PA2highpassID = 0;
    std::int32_t STunitID = 0;
    std::int32_t SynchroNo = 0;
    std::int32_t SynchroModNo = 0;
    BYTE reserved[69] = {};
};
static_assert(sizeof(LxModInfo) == 148);
static_assert(offsetof(LxModInfo, srcSlot) == 16 && offsetof(LxModInfo, name) == 20 &&
              offsetof(LxModInfo, PApalID) == 51 && offsetof(LxModInfo, useTachoChan) == 55 &&
              offsetof(LxModInfo, useChannel) == 59 && offsetof(LxModInfo, PA2highpassID) == 63 &&
              offsetof(LxModInfo, STunitID) == 67 && offsetof(LxModInfo, SynchroNo) == 71 &&
              offsetof(LxModInfo, SynchroModNo) == 75 && offsetof(LxModInfo, reserved) == 79);

// One measured channel of the LX layout.
struct LxChanInfo {
    std::int32_t chanIndex = -1;
    std::int32_t SlotNum = -1;
    std::int32_t validFlag = 0;
    std::int32_t rangeID = 0;
    char name[61] = {};
    char subName[61] = {};
    char unit[31] = {};
    std::int32_t decimalPoint = 3;
    std::int32_t type = 0;
    std::int32_t signal = 0;
    double samplingRate = -1.0;
    double inputConvA = 1.0;
    double inputConvB = 0.0;
    std::int32_t couplingID = 0;
    std::int32_t paID = 0;
    std::int32_t euConvFlag = 1;
    double euConvA = 1.0;
    double euConvB = 0.0;
    std::int32_t dBadjustFlag = 1;
    double dBadjust = 1.0;
    std::int32_t zeroPointFlag = 1;
    double zeroPoint = 0.0;
    std::int32_t alarmFlag = 1;
    std::int32_t alarmHighLow = 1;
    double alarmLevel = 0.0;
    double dBstandard = 0.0;
    TachoInfo tachoAux;
    ScalePair scalePair;
    EuConvRequest coefBlock;
    DbCalRequest dbBlock;
    std::int32_t subType = 0;
    TachoInfo tachoInfo{0, 0, 1, 1, 1, 0};
    BYTE lxReserved[16] = {};
    ChanOptionBlock chanOption;
    std::int32_t PA2weightID = 0;
    std::int32_t STfilterID = 0;
    std::int32_t STexcitationID = 1;
    double STgageFactor = 2.0;
    std::int32_t convEUtype = 0;
    char bitFpath[261] = {};
    std::int32_t offsetCH = -1;
    char offsetOp = '+';
    ChanConvBlock convBlock;
    BYTE reserved[206] = {};
};
static_assert(sizeof(LxChanInfo) == 1374);
static_assert(offsetof(LxChanInfo, decimalPoint) == 169 && offsetof(LxChanInfo, type) == 173 &&
              offsetof(LxChanInfo, signal) == 177 && offsetof(LxChanInfo, samplingRate) == 181 &&
              offsetof(LxChanInfo, inputConvA) == 189 && offsetof(LxChanInfo, inputConvB) == 197 &&
              offsetof(LxChanInfo, couplingID) == 205 && offsetof(LxChanInfo, paID) == 209 &&
              offsetof(LxChanInfo, euConvFlag) == 213 && offsetof(LxChanInfo, euConvA) == 217 &&
              offsetof(LxChanInfo, euConvB) == 225 && offsetof(LxChanInfo, dBadjustFlag) == 233 &&
              offsetof(LxChanInfo, dBadjust) == 237 && offsetof(LxChanInfo, zeroPointFlag) == 245 &&
              offsetof(LxChanInfo, zeroPoint) == 249 && offsetof(LxChanInfo, alarmFlag) == 257 &&
              offsetof(LxChanInfo, alarmHighLow) == 261 && offsetof(LxChanInfo, alarmLevel) == 265 &&
              offsetof(LxChanInfo, dBstandard) == 273 && offsetof(LxChanInfo, tachoAux) == 281 &&
              offsetof(LxChanInfo, scalePair) == 305 && offsetof(LxChanInfo, coefBlock) == 325 &&
              offsetof(LxChanInfo, dbBlock) == 428 && offsetof(LxChanInfo, subType) == 500 &&
              offsetof(LxChanInfo, tachoInfo) == 504 && offsetof(LxChanInfo, lxReserved) == 528 &&
              offsetof(LxChanInfo, chanOption) == 544 && offsetof(LxChanInfo, PA2weightID) == 572 &&
              offsetof(LxChanInfo, STfilterID) == 576 && offsetof(LxChanInfo, STexcitationID) == 580 &&
              offsetof(LxChanInfo, STgageFactor) == 584 && offsetof(LxChanInfo, convEUtype) == 592 &&
              offsetof(LxChanInfo, bitFpath) == 596 && offsetof(LxChanInfo, offsetCH) == 857 &&
              offsetof(LxChanInfo, offsetOp) == 861 && offsetof(LxChanInfo, convBlock) == 862 &&
              offsetof(LxChanInfo, reserved) == 1168);

// One analog output channel of the LX layout.
struct OchanInfo {
    std::int32_t chanIndex = -1;  // channel id of kind 4
    std::int32_t SlotNum = -1;
    std::int32_t validFlag = 0;
    std::int32_t rangeID = 0;
    std::int32_t SrcChanIndex = -1;  // measured channel that is played out
    BYTE reserved[128] = {};
};
static_assert(sizeof(OchanInfo) == 148);
static_assert(offsetof(OchanInfo, SrcChanIndex) == 16 && offsetof(OchanInfo, reserved) == 20);

// The fields shared by MeasCond and the RO-1 device block GxMeasCond, in stored order with
// the array pointers after their counts. Construction and ownership are the derived records'.
template <class ModT, class ChanT>
struct MeasCondFields {
    using ModRecord = ModT;
    using ChanRecord = ChanT;

    char id[4] = {};
    char version[7] = {};
    std::int32_t hardware = 0;
    char makeDate[11] = "0000/00/00";
    std::int32_t acqTime = 1;
    std::int32_t redrawCycle = 1000;
    std::int32_t mode = 0;
    GxDevInfo DevInfo;
    std::int32_t numOfModule = 0;
    ModT* pModInfo = nullptr;
    std::int32_t numOfMchannel = 0;
    ChanT* pMchanInfo = nullptr;
    TrigCond onnTrigger;
    TrigCond offTrigger;
    std::int32_t preTrigMsec = 0;
    std::int32_t pstTrigMsec = 0;
    std::int32_t offTrigDelayTime = 0;
    char memo1[1001] = {};
    char memo2[1001] = {};
    char memo3[1001] = {};
    char memo4[1001] = {};
    char memo5[1001] = {};
    char comment[1001] = {};
    ::SaveInfo SaveInfo;
    std::int32_t fanMode = 0;
    ::trigNumInfo trigNumInfo;
    std::int32_t RepeatTrig_ContinuousDataFlag = 1;
    BYTE reserved[996] = {};
};

// The measurement condition in the RO-1 layout.
struct MeasCond : MeasCondFields<ModInfo, ChanInfo> {
    MeasCond() = default;
    MeasCond(const MeasCond& other);             // deep copy (CopyMeasCondGx)
    MeasCond& operator=(const MeasCond& other);  // CopyMeasCondGx
    ~MeasCond();                                 // FreeMeasCondGx
};
static_assert(offsetof(MeasCond, hardware) == 11 && offsetof(MeasCond, makeDate) == 15 &&
              offsetof(MeasCond, acqTime) == 26 && offsetof(MeasCond, redrawCycle) == 30 &&
              offsetof(MeasCond, mode) == 34 && offsetof(MeasCond, DevInfo) == 38 &&
              offsetof(MeasCond, numOfModule) == 170);

// The measurement condition in the LX layout.
struct LxMeasCond {
    char id[4] = {};
    char version[7] = {};
    std::int32_t hardware = 1;
    char makeDate[11] = "0000/00/00";
    std::int32_t acqTime = 1;
    std::int32_t redrawCycle = 1000;
    std::int32_t mode = 0;
    LxDevInfo DevInfo;
    std::int32_t numOfModule = 0;
    LxModInfo* pModInfo = nullptr;
    std::int32_t numOfMchannel = 0;
    LxChanInfo* pMchanInfo = nullptr;
    std::int32_t numOfOchannel = 0;
    OchanInfo* pOchanInfo = nullptr;
    std::int32_t lxAuxId = -1;
    std::int32_t lxAuxValue = 0;
    BYTE lxAuxReserved[128] = {};
    TrigCond onnTrigger;
    TrigCond offTrigger;
    std::int32_t preTrigMsec = 0;
    std::int32_t pstTrigMsec = 0;
    std::int32_t offTrigDelayTime = 0;
    char memo1[1001] = {};
    char memo2[1001] = {};
    char memo3[1001] = {};
    char memo4[1001] = {};
    char memo5[1001] = {};
    char comment[1001] = {};
    ::SaveInfo SaveInfo;
    std::int32_t fanMode = 0;
    ::trigNumInfo trigNumInfo;
    std::int32_t RepeatTrig_ContinuousDataFlag = 1;
    BYTE reserved[996] = {};

    LxMeasCond() = default;
    LxMeasCond(const LxMeasCond& other);             // deep copy (CopyMeasCondLx)
    LxMeasCond& operator=(const LxMeasCond& other);  // CopyMeasCondLx
    ~LxMeasCond();                                   // FreeMeasCondLx
};
static_assert(offsetof(LxMeasCond, DevInfo) == 38 && offsetof(LxMeasCond, numOfModule) == 170);

#pragma pack(pop)

// Resets the head, the list fields (without releasing the arrays: free them first), the
// trigger times, the texts, fanMode, RepeatTrig_ContinuousDataFlag and the reserved bytes;
// DevInfo, the triggers, SaveInfo and trigNumInfo keep their values.
void InitMeasCondGx(MeasCond& cond);
// The same for the LX layout: hardware 1, the six list fields zero.
void InitMeasCondLx(LxMeasCond& cond);

// Release the arrays and zero their counts and pointers; the other fields are left alone.
void FreeMeasCondGx(MeasCond& cond);
void FreeMeasCondLx(LxMeasCond& cond);  // modules, channels and output channels

// Replace one list of the record: the old array is released and the list gets n records,
// copies of the given ones, or records with their defaults when none are given (null); n <= 0
// leaves the list empty (count 0, no array). Returns the new array, null when empty.
ChanInfo* ReplaceMeasChannels(MeasCond& cond, const ChanInfo* channels, std::int32_t n);
LxModInfo* ReplaceLxModules(LxMeasCond& cond, const LxModInfo* modules, std::int32_t n);
LxChanInfo* ReplaceLxChannels(LxMeasCond& cond, const LxChanInfo* channels, std::int32_t n);
OchanInfo* ReplaceLxOutputs(LxMeasCond& cond, const OchanInfo* outputs, std::int32_t n);

// Field-by-field assignment: texts up to their zero, scalars and fixed blocks whole, each array
// replaced by a fresh one of the source's count. dst and src may be the same record. Returns dst.
MeasCond* CopyMeasCondGx(MeasCond* dst, const MeasCond* src);
LxMeasCond* CopyMeasCondLx(LxMeasCond* dst, const LxMeasCond* src);

// The module record of a channel's SlotNum, null when the slot is outside the list.
inline const LxModInfo* LxModuleOfSlot(const LxMeasCond& cond, int slot) {
    return cond.pModInfo != nullptr && slot >= 0 && slot < cond.numOfModule ? &cond.pModInfo[slot] : nullptr;
}

// Index of the record whose first field equals the channel id, in the list chosen by the id's
// kind: 1 virtual, 2/3/5/6/8/9 resampled, 7 the kind-7 list of the after-info; 4 the output
// channels; any other kind the measured channels. -1 when absent (or a record is null).
int FindChanIndexLx(const LxMeasCond* cond, const AfterInfo* after, int channelId);
