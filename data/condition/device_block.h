// Device blocks: the measurement condition in the stored layout of its hardware (RO-1 code 0,
// hardware 10, hardware 20; the LX layout is LxMeasCond), and the conversions between a block
// and the MeasCond the data manager works on. A block owns its arrays (new[]). The condition
// file owns its blocks and converts them on the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/condition/meas_cond.h"

#pragma pack(push, 1)

// One module of the RO-1 device block. Only validFlag, AmpID, numOfChannel, sampID and name
// pass to and from a ModInfo; the rest are the RO-1 dialogs' own settings.
struct GxModInfo {
    std::int32_t validFlag = 1;
    std::int32_t AmpID = -1;
    std::int32_t numOfChannel = 0;
    std::int32_t sampID = 0;
    std::int32_t filterID = 0;
    std::int32_t filterChan = 3;
    std::int32_t biasID = 0;
    char name[31] = {};
    std::int32_t baudID = 0;
    std::int32_t canIdKind = 0;
    std::int32_t canDetail = 1;
    std::int32_t gxAux[5] = {1, 1, 7, 14, 5};
    char gxText[61] = {};
};
static_assert(sizeof(GxModInfo) == 152);
static_assert(offsetof(GxModInfo, name) == 28 && offsetof(GxModInfo, baudID) == 59 &&
              offsetof(GxModInfo, gxAux) == 71 && offsetof(GxModInfo, gxText) == 91);

// One measured channel of the RO-1 device block: ChanInfo with a 72-byte group after
// calLevelIndex, without extCoef and with a reserved tail.
struct GxChanInfo {
    std::int32_t chanIndex = -1;
    std::int32_t SlotNum = -1;
    std::int32_t validFlag = 0;
    std::int32_t rangeID = 0;
    char name[61] = {};
    char subName[61] = {};
    char unit[31] = {};
    std::int32_t decimalPoint = 3;
    char digiBitName[16][61] = {};
    std::int32_t type = 0;
    std::int32_t signal = 0;
    double samplingRate = -1.0;
    double inputConvA = 1.0;
    double inputConvB = 0.0;
    std::int32_t inputAux[3] = {};
    double calCoef = 0.0;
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
    std::int32_t alarmDigitalBits = 0;
    double dBstandard = 0.0;
    std::int32_t calLevelIndex = 0;
    TachoInfo tachoAux;
    ChanOptionBlock chanOption;
    ScalePair scalePair;
    EuConvRequest coefBlock;
    DbCalRequest dbBlock;
    std::int32_t auxFlag = 1;
    double auxFactor = 1.0;
    std::int32_t auxKind = 2;
    std::int32_t subType = 0;
    std::int32_t convEUtype = 0;
    char bitFpath[261] = {};
    std::int32_t offsetCH = -1;
    char offsetOp = '+';
    ChanConvBlock convBlock;
    BYTE reserved[206] = {};
};
static_assert(sizeof(GxChanInfo) == 2326);
static_assert(offsetof(GxChanInfo, digiBitName) == 173 && offsetof(GxChanInfo, type) == 1149 &&
              offsetof(GxChanInfo, samplingRate) == 1157 && offsetof(GxChanInfo, inputAux) == 1181 &&
              offsetof(GxChanInfo, calCoef) == 1193 && offsetof(GxChanInfo, euConvFlag) == 1201 &&
              offsetof(GxChanInfo, alarmDigitalBits) == 1261 && offsetof(GxChanInfo, dBstandard) == 1265 &&
              offsetof(GxChanInfo, calLevelIndex) == 1273 && offsetof(GxChanInfo, tachoAux) == 1277 &&
              offsetof(GxChanInfo, chanOption) == 1301 && offsetof(GxChanInfo, scalePair) == 1329 &&
              offsetof(GxChanInfo, coefBlock) == 1349 && offsetof(GxChanInfo, dbBlock) == 1452 &&
              offsetof(GxChanInfo, auxFlag) == 1524 && offsetof(GxChanInfo, auxFactor) == 1528 &&
              offsetof(GxChanInfo, auxKind) == 1536 && offsetof(GxChanInfo, subType) == 1540 &&
              offsetof(GxChanInfo, convEUtype) == 1544 && offsetof(GxChanInfo, bitFpath) == 1548 &&
              offsetof(GxChanInfo, offsetCH) == 1809 && offsetof(GxChanInfo, offsetOp) == 1813 &&
              offsetof(GxChanInfo, convBlock) == 1814 && offsetof(GxChanInfo, reserved) == 2120);

// Device block of hardware 0 (RO-1): the MeasCond fields with RO-1 device records.
struct GxMeasCond : MeasCondFields<GxModInfo, GxChanInfo> {
    GxMeasCond() = default;
    GxMeasCond(const GxMeasCond& other);             // deep copy (CopyMeasCondGx)
    GxMeasCond& operator=(const GxMeasCond& other);  // CopyMeasCondGx
    ~GxMeasCond();                                   // FreeMeasCondGx
};

// Device settings of the hardware-10 and hardware-20 blocks; the first int is the base clock
// (hardware 10) or the sampling-rate code of every module (hardware 20).
struct HwDevInfo {
    std::int32_t firstId = 0;
    BYTE reserved[132] = {};
};
static_assert(sizeof(HwDevInfo) == 136);

// One module of the hardware-10 block; bytes not named are device settings carried unchanged.
struct Hw10ModInfo {
    BYTE device0[8] = {};
    std::int32_t validFlag = 1;
    BYTE device1[4] = {};
    std::int32_t AmpID = -1;
    char name[31] = {};
    std::int32_t numOfChannel = 0;
    BYTE device2[4] = {};
    std::int32_t sampID = 0;
    BYTE device3[272] = {};
};
static_assert(sizeof(Hw10ModInfo) == 335);
static_assert(offsetof(Hw10ModInfo, validFlag) == 8 && offsetof(Hw10ModInfo, AmpID) == 16 &&
              offsetof(Hw10ModInfo, name) == 20 && offsetof(Hw10ModInfo, numOfChannel) == 51 &&
              offsetof(Hw10ModInfo, sampID) == 59);

// One measured channel of the hardware-10 block.
struct Hw10ChanInfo {
    std::int32_t chanIndex = -1;
    std::int32_t SlotNum = -1;
    std::int32_t validFlag = 0;
    std::int32_t rangeID = 0;
    char name[61] = {};
    char subName[61] = {};
    char unit[31] = {};
    std::int32_t decimalPoint = 3;
    char digiBitName[16][61] = {};
    std::int32_t type = 0;
    std::int32_t signal = 0;
    double samplingRate = -1.0;
    double inputConvA = 1.0;
    double inputConvB = 0.0;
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
    std::int32_t alarmDigitalBits = 0;
    double dBstandard = 0.0;
    BYTE device0[72] = {};
    EuConvRequest coefBlock;
    DbCalRequest dbBlock;
    std::int32_t subType = 0;
    BYTE device1[28] = {};
    std::int32_t convEUtype = 0;
    char bitFpath[261] = {};
    std::int32_t offsetCH = -1;
    char offsetOp = '+';
    ChanConvBlock convBlock;
    BYTE reserved[206] = {};
};
static_assert(sizeof(Hw10ChanInfo) == 2314);
static_assert(offsetof(Hw10ChanInfo, euConvFlag) == 1181 && offsetof(Hw10ChanInfo, device0) == 1253 &&
              offsetof(Hw10ChanInfo, coefBlock) == 1325 && offsetof(Hw10ChanInfo, dbBlock) == 1428 &&
              offsetof(Hw10ChanInfo, subType) == 1500 && offsetof(Hw10ChanInfo, device1) == 1504 &&
              offsetof(Hw10ChanInfo, convEUtype) == 1532 && offsetof(Hw10ChanInfo, bitFpath) == 1536 &&
              offsetof(Hw10ChanInfo, offsetCH) == 1797 && offsetof(Hw10ChanInfo, offsetOp) == 1801 &&
              offsetof(Hw10ChanInfo, convBlock) == 1802 && offsetof(Hw10ChanInfo, reserved) == 2108);

// A further record of the hardware-10 block, stored but never converted.
struct Hw10ExtInfo {
    BYTE data[268] = {};
};
static_assert(sizeof(Hw10ExtInfo) == 268);

// Device block of hardware 10.
struct Hw10MeasCond {
    char id[4] = {};
    char version[7] = {};
    std::int32_t hardware = 0;
    char makeDate[11] = "0000/00/00";
    std::int32_t acqTime = 1;
    std::int32_t redrawCycle = 1000;
    std::int32_t mode = 0;
    HwDevInfo DevInfo;
    std::int32_t numOfModule = 0;
    Hw10ModInfo* pModInfo = nullptr;
    std::int32_t numOfMchannel = 0;
    Hw10ChanInfo* pMchanInfo = nullptr;
    std::int32_t numOfExtInfo = 0;
    Hw10ExtInfo* pExtInfo = nullptr;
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
    BYTE reserved[1020] = {};

    Hw10MeasCond() = default;
    Hw10MeasCond(const Hw10MeasCond&) = delete;
    Hw10MeasCond& operator=(const Hw10MeasCond&) = delete;
    ~Hw10MeasCond();
};
static_assert(offsetof(Hw10MeasCond, DevInfo) == 38 && offsetof(Hw10MeasCond, numOfModule) == 174);

// One module of the hardware-20 block.
struct Hw20ModInfo {
    BYTE device0[4] = {};
    std::int32_t numOfChannel = 0;
    char name[31] = {};
    BYTE device1[136] = {};
};
static_assert(sizeof(Hw20ModInfo) == 175);
static_assert(offsetof(Hw20ModInfo, numOfChannel) == 4 && offsetof(Hw20ModInfo, name) == 8);

// One measured channel of the hardware-20 block.
struct Hw20ChanInfo {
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
    BYTE device0[44] = {};
    EuConvRequest coefBlock;
    DbCalRequest dbBlock;
    std::int32_t subType = 0;
    std::int32_t convEUtype = 0;
    char bitFpath[261] = {};
    std::int32_t offsetCH = -1;
    char offsetOp = '+';
    ChanConvBlock convBlock;
    BYTE reserved[280] = {};
};
static_assert(sizeof(Hw20ChanInfo) == 1352);
static_assert(offsetof(Hw20ChanInfo, type) == 173 && offsetof(Hw20ChanInfo, euConvFlag) == 205 &&
              offsetof(Hw20ChanInfo, dBstandard) == 265 && offsetof(Hw20ChanInfo, device0) == 273 &&
              offsetof(Hw20ChanInfo, coefBlock) == 317 && offsetof(Hw20ChanInfo, dbBlock) == 420 &&
              offsetof(Hw20ChanInfo, subType) == 492 && offsetof(Hw20ChanInfo, convEUtype) == 496 &&
              offsetof(Hw20ChanInfo, bitFpath) == 500 && offsetof(Hw20ChanInfo, offsetCH) == 761 &&
              offsetof(Hw20ChanInfo, offsetOp) == 765 && offsetof(Hw20ChanInfo, convBlock) == 766 &&
              offsetof(Hw20ChanInfo, reserved) == 1072);

// Device block of hardware 20 (no fanMode).
struct Hw20MeasCond {
    char id[4] = {};
    char version[7] = {};
    std::int32_t hardware = 1;
    char makeDate[11] = "0000/00/00";
    std::int32_t acqTime = 1;
    std::int32_t redrawCycle = 1000;
    std::int32_t mode = 0;
    HwDevInfo DevInfo;
    std::int32_t numOfModule = 0;
    Hw20ModInfo* pModInfo = nullptr;
    std::int32_t numOfMchannel = 0;
    Hw20ChanInfo* pMchanInfo = nullptr;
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
    ::trigNumInfo trigNumInfo;
    std::int32_t RepeatTrig_ContinuousDataFlag = 1;
    BYTE reserved[1020] = {};

    Hw20MeasCond() = default;
    Hw20MeasCond(const Hw20MeasCond&) = delete;
    Hw20MeasCond& operator=(const Hw20MeasCond&) = delete;
    ~Hw20MeasCond();
};
static_assert(offsetof(Hw20MeasCond, DevInfo) == 38 && offsetof(Hw20MeasCond, numOfModule) == 174);

#pragma pack(pop)

// RO-1 device-block forms of the MeasCond helpers.
void InitMeasCondGx(GxMeasCond& cond);
void FreeMeasCondGx(GxMeasCond& cond);
GxMeasCond* CopyMeasCondGx(GxMeasCond* dst, const GxMeasCond* src);
// Resets a hardware-20 block's head and scalars (hardware 1) without releasing its arrays.
void InitHw20MeasCond(Hw20MeasCond& cond);

// Lookup on the RO-1 block: as FindChanIndexLx, but kind 4 searches the measured channels.
int FindChanIndexGx(const GxMeasCond* cond, const AfterInfo* after, int channelId);

// Conversions. Each takes the target first and gives 0.
// Load: rebuild the MeasCond from a device block (on reading).
int LoadGxBlock(MeasCond& target, const GxMeasCond& block);
int LoadLxBlock(MeasCond& target, const LxMeasCond& block);
int LoadHw10Block(MeasCond& target, const Hw10MeasCond& block);
int LoadHw20Block(MeasCond& target, const Hw20MeasCond& block);
// Build: rebuild the block from the MeasCond, with new arrays.
int BuildGxBlock(GxMeasCond& block, const MeasCond& source);
int BuildLxBlock(LxMeasCond& block, const MeasCond& source);
int BuildHw10Block(Hw10MeasCond& block, const MeasCond& source);
int BuildHw20Block(Hw20MeasCond& block, const MeasCond& source);
// Store: copy the MeasCond into the block's existing records, keeping the block's own fields.
// A block whose module or channel count differs from the MeasCond is rebuilt (Build) instead.
int StoreGxBlock(GxMeasCond& block, const MeasCond& source);
int StoreLxBlock(LxMeasCond& block, const MeasCond& source);
int StoreHw10Block(Hw10MeasCond& block, const MeasCond& source);
int StoreHw20Block(Hw20MeasCond& block, const MeasCond& source);

// Channel records: Build copies the shared fields into the device record (its own fields keep
// their values); Read copies them into the ChanInfo and sets extCoef from the module's AmpID.
int BuildGxChanInfo(GxChanInfo& target, const ChanInfo& source);
int BuildLxChanInfo(LxChanInfo& target, const ChanInfo& source);
int BuildHw10ChanInfo(Hw10ChanInfo& target, const ChanInfo& source);
int BuildHw20ChanInfo(Hw20ChanInfo& target, const ChanInfo& source);
int ReadGxChanInfo(ChanInfo& target, const GxChanInfo& source, int ampId);
int ReadLxChanInfo(ChanInfo& target, const LxChanInfo& source, int ampId);
int ReadHw10ChanInfo(ChanInfo& target, const Hw10ChanInfo& source, int ampId);
int ReadHw20ChanInfo(ChanInfo& target, const Hw20ChanInfo& source, int ampId);
