// The pointer-free records of a test condition: trigger, save and line settings, the channel
// record ChanInfo with its three sub-blocks, display groups, calculation definitions and the
// resampling entries. Each record's memory image is exactly its stored image (packed,
// little-endian), so a byte copy is a complete copy. Default member values are the record
// defaults; the Init functions reset a record to them. Plain values: any thread may use its
// own copies; shared copies follow their owner's locking. Fields of packed records are not
// aligned: read them by value, never through a reference or pointer to the field type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/files/channel_records.h"
#include "platform/win_types.h"

#pragma pack(push, 1)

// One channel condition of a trigger.
struct TrigChan {
    std::int32_t channel = -1;  // channel id watched, -1 none
    double level = 0.0;
    std::int32_t type = 0;
    std::int32_t digitalBits = 0;
};
static_assert(sizeof(TrigChan) == 20);

// Start or stop trigger: a validity/mode word and up to three channel conditions.
struct TrigCond {
    std::int32_t validFlag = 5;
    TrigChan chan[3];
};
static_assert(sizeof(TrigCond) == 64);
static_assert(offsetof(TrigCond, chan) == 4);

// Splitting of a recording into data files. "diveideFlag" is spelled as stored.
struct SaveInfo {
    std::int32_t diveideFlag = 1;
    std::int32_t interval = 600;
    std::int32_t time = 600;
};
static_assert(sizeof(SaveInfo) == 12);

// Number of triggers to record.
struct trigNumInfo {
    std::int32_t validFlag = 1;
    std::int32_t num = 5;
};
static_assert(sizeof(trigNumInfo) == 8);

struct LineInfo {
    COLORREF color = 0;
    std::int32_t style = 0;
    std::int32_t width = 1;
};
static_assert(sizeof(LineInfo) == 12);

// Six ints; "tirgType" is spelled as stored. The editor keeps its last EU-coefficient entry
// in the copy named tachoAux.
struct TachoInfo {
    std::int32_t modeID = 0;
    std::int32_t thresholdID = 0;
    std::int32_t minlap = 2;
    std::int32_t average = 0;
    std::int32_t pulse = 0;
    std::int32_t tirgType = 2;
};
static_assert(sizeof(TachoInfo) == 24);

// Stored and copied only; the editor keeps its last pulse-coefficient entry here.
struct ChanOptionBlock {
    std::int32_t option0 = 0;
    std::int32_t option1 = 100;
    double option2 = 1.0;
    std::int32_t option3 = 3;
    std::int32_t option4 = 4;
    std::int32_t option5 = 2;
};
static_assert(sizeof(ChanOptionBlock) == 28);

// Stored and copied only; the editor keeps its last dB-value entry here.
struct ScalePair {
    double scale0 = 1.0;
    double scale1 = 1.0;
    std::int32_t scaleFlag = 1;
};
static_assert(sizeof(ScalePair) == 20);

// An engineering-unit conversion request (also held whole inside every channel record).
struct EuConvRequest {
    std::int32_t kind = 1;  // 1: empty request, refused
    std::int32_t mode = 2;  // 2: two-point conversion, else one point with offset
    char unit[31] = {};
    double in1 = 1.0;
    double in2 = 0.0;
    double out1 = 1.0;
    double out2 = 0.0;
    std::int32_t option = 0;
    std::int32_t channelId = -1;
    BYTE reserved[24] = {};
};
static_assert(sizeof(EuConvRequest) == 103);
static_assert(offsetof(EuConvRequest, unit) == 8 && offsetof(EuConvRequest, in1) == 39 &&
              offsetof(EuConvRequest, out2) == 63 && offsetof(EuConvRequest, option) == 71 &&
              offsetof(EuConvRequest, channelId) == 75 && offsetof(EuConvRequest, reserved) == 79);

// A dB calibration request (also held whole inside every channel record).
struct DbCalRequest {
    std::int32_t kind = 1;  // 1: empty request, refused
    std::int32_t mode = 2;
    double dBstandard = 94.0;
    double level = 1.0;
    std::int32_t levelKind = 1;
    double dBadjust = 1.0;
    std::int32_t flag = 0;
    std::int32_t channelId = -1;
    BYTE reserved[28] = {};
};
static_assert(sizeof(DbCalRequest) == 72);
static_assert(offsetof(DbCalRequest, dBstandard) == 8 && offsetof(DbCalRequest, levelKind) == 24 &&
              offsetof(DbCalRequest, dBadjust) == 28 && offsetof(DbCalRequest, flag) == 36 &&
              offsetof(DbCalRequest, channelId) == 40 && offsetof(DbCalRequest, reserved) == 44);

// A second conversion block of a channel (coefficient, offset, path, channel, operator).
struct ChanConvBlock {
    std::int32_t convFlag = 1;
    std::int32_t convType = 0;
    double coef = 1.0;
    double offset = 0.0;
    char path[261] = {};
    std::int32_t chanIndex = -1;
    char op = '+';
    BYTE reserved[16] = {};
};
static_assert(sizeof(ChanConvBlock) == 306);
static_assert(offsetof(ChanConvBlock, path) == 24 && offsetof(ChanConvBlock, chanIndex) == 285 &&
              offsetof(ChanConvBlock, op) == 289 && offsetof(ChanConvBlock, reserved) == 290);

// The channel record of a test condition: measured channels of the RO-1 layout, virtual
// channels and the further channel lists of the after-info.
struct ChanInfo {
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
    EuConvRequest coefBlock;
    DbCalRequest dbBlock;
    std::int32_t auxFlag = 1;
    double auxFactor = 1.0;
    std::int32_t auxKind = 2;
    std::int32_t subType = 0;
    double extCoef = 1.0;
    std::int32_t convEUtype = 0;
    char bitFpath[261] = {};
    std::int32_t offsetCH = -1;
    char offsetOp = '+';
    ChanConvBlock convBlock;
    std::int32_t optionWords[7] = {0, 0, 1, 1, 0, 1, 0};
    BYTE optionReserved[16] = {};
    BYTE reserved[162] = {};
};
static_assert(sizeof(ChanInfo) == 2262);
static_assert(offsetof(ChanInfo, name) == 16 && offsetof(ChanInfo, subName) == 77 &&
              offsetof(ChanInfo, unit) == 138 && offsetof(ChanInfo, decimalPoint) == 169 &&
              offsetof(ChanInfo, digiBitName) == 173 && offsetof(ChanInfo, type) == 1149 &&
              offsetof(ChanInfo, signal) == 1153 && offsetof(ChanInfo, samplingRate) == 1157 &&
              offsetof(ChanInfo, inputConvA) == 1165 && offsetof(ChanInfo, inputConvB) == 1173 &&
              offsetof(ChanInfo, inputAux) == 1181 && offsetof(ChanInfo, calCoef) == 1193 &&
              offsetof(ChanInfo, euConvFlag) == 1201 && offsetof(ChanInfo, euConvA) == 1205 &&
              offsetof(ChanInfo, euConvB) == 1213 && offsetof(ChanInfo, dBadjustFlag) == 1221 &&
              offsetof(ChanInfo, dBadjust) == 1225 && offsetof(ChanInfo, zeroPointFlag) == 1233 &&
              offsetof(ChanInfo, zeroPoint) == 1237 && offsetof(ChanInfo, alarmFlag) == 1245 &&
              offsetof(ChanInfo, alarmHighLow) == 1249 && offsetof(ChanInfo, alarmLevel) == 1253 &&
              offsetof(ChanInfo, alarmDigitalBits) == 1261 && offsetof(ChanInfo, dBstandard) == 1265 &&
              offsetof(ChanInfo, calLevelIndex) == 1273 && offsetof(ChanInfo, coefBlock) == 1277 &&
              offsetof(ChanInfo, dbBlock) == 1380 && offsetof(ChanInfo, auxFlag) == 1452 &&
              offsetof(ChanInfo, auxFactor) == 1456 && offsetof(ChanInfo, auxKind) == 1464 &&
              offsetof(ChanInfo, subType) == 1468 && offsetof(ChanInfo, extCoef) == 1472 &&
              offsetof(ChanInfo, convEUtype) == 1480 && offsetof(ChanInfo, bitFpath) == 1484 &&
              offsetof(ChanInfo, offsetCH) == 1745 && offsetof(ChanInfo, offsetOp) == 1749 &&
              offsetof(ChanInfo, convBlock) == 1750 && offsetof(ChanInfo, optionWords) == 2056 &&
              offsetof(ChanInfo, optionReserved) == 2084 && offsetof(ChanInfo, reserved) == 2100);

// One curve of a T-Y group.
struct TYGroupChan {
    std::int32_t channel = -1;
    double dispRangeMax = 1.0;
    double dispRangeMin = 0.0;
    std::int32_t digitalDispBit = 0;
    std::int32_t dispFlag = 1;
    LineInfo line;
    std::int32_t lineFlag = 1;
    BYTE reserved[64] = {};
};
static_assert(sizeof(TYGroupChan) == 108);
static_assert(offsetof(TYGroupChan, dispRangeMax) == 4 && offsetof(TYGroupChan, digitalDispBit) == 20 &&
              offsetof(TYGroupChan, dispFlag) == 24 && offsetof(TYGroupChan, line) == 28 &&
              offsetof(TYGroupChan, lineFlag) == 40 && offsetof(TYGroupChan, reserved) == 44);

// A T-Y display group of up to 64 curves; numOfYChan entries of yChan are in use.
struct TYGroup {
    static constexpr int kMaxChannels = 64;
    char name[61] = {};
    std::int32_t refIndexA = 0;
    std::int32_t groupAux = 0;
    std::int32_t numOfYChan = 0;
    TYGroupChan yChan[kMaxChannels];
    std::int32_t refIndexB = 0;
    std::int32_t reserved[128] = {};
};
static_assert(sizeof(TYGroup) == 7501);
static_assert(offsetof(TYGroup, refIndexA) == 61 && offsetof(TYGroup, groupAux) == 65 &&
              offsetof(TYGroup, numOfYChan) == 69 && offsetof(TYGroup, yChan) == 73 &&
              offsetof(TYGroup, refIndexB) == 6985 && offsetof(TYGroup, reserved) == 6989);

// One curve (channel pair) of an X-Y group.
struct XYGroupChan {
    std::int32_t xCchannel = -1;
    double xDispRangeMax = 1.0;
    double xDispRangeMin = 0.0;
    std::int32_t xDispFlag = 1;
    std::int32_t yCchannel = -1;
    double yDispRangeMax = 1.0;
    double yDispRangeMin = 0.0;
    std::int32_t yDispFlag = 1;
    LineInfo line;
    std::int32_t lineFlag = 1;
    BYTE reserved[64] = {};
};
static_assert(sizeof(XYGroupChan) == 128);
static_assert(offsetof(XYGroupChan, xDispFlag) == 20 && offsetof(XYGroupChan, yCchannel) == 24 &&
              offsetof(XYGroupChan, yDispRangeMax) == 28 && offsetof(XYGroupChan, yDispFlag) == 44 &&
              offsetof(XYGroupChan, line) == 48 && offsetof(XYGroupChan, lineFlag) == 60 &&
              offsetof(XYGroupChan, reserved) == 64);

// An X-Y display group of up to 64 pairs; numOfXYChan entries of xChan are in use.
struct XYGroup {
    static constexpr int kMaxChannels = 64;
    char name[61] = {};
    std::int32_t xyAux[2] = {};
    std::int32_t numOfXYChan = 0;
    XYGroupChan xChan[kMaxChannels];
    std::int32_t reserved[128] = {};
};
static_assert(sizeof(XYGroup) == 8777);
static_assert(offsetof(XYGroup, xyAux) == 61 && offsetof(XYGroup, numOfXYChan) == 69 &&
              offsetof(XYGroup, xChan) == 73 && offsetof(XYGroup, reserved) == 8265);

#pragma pack(pop)

// Initialisers: each resets its record to the defaults above; none allocates or fails.
void InitTrigChan(TrigChan& chan);
void InitTrigCond(TrigCond& trig);
void InitSaveInfo(SaveInfo& save);
void InitLineInfo(LineInfo& line);
void InitTachoInfo(TachoInfo& tacho);
void InitChanOptionBlock(ChanOptionBlock& option);
void InitScalePair(ScalePair& scale);
void InitChanCoefBlock(EuConvRequest& coef);
void InitChanDbBlock(DbCalRequest& db);
void InitChanConvBlock(ChanConvBlock& conv);
void InitChanInfo(ChanInfo& chan);
// Every default of a T-Y entry, line included.
void InitTYGroupChan(TYGroupChan& entry);
// Every default of a T-Y entry except line, which keeps its value.
void InitTYGroupChanFields(TYGroupChan& entry);
// Name and the three ints before the entries zero, every entry by InitTYGroupChanFields,
// refIndexB and the reserved ints zero.
void InitTYGroup(TYGroup& group);
// Every field of an X-Y entry to its default, line and reserved bytes included.
XYGroupChan& InitXYGroupChanFull(XYGroupChan& entry);
// Name, the three ints before the entries and the reserved ints zero; every entry to its
// defaults except line, which keeps its value.
void InitXYGroup(XYGroup& group);
// Empties the six texts of a calculation definition.
ArithmeticInfo& InitArithmeticInfo(ArithmeticInfo& info);

// Channel order of ChanInfo lists (use with a stable sort so equal ids keep their order).
bool ChanInfoIdLess(const ChanInfo& a, const ChanInfo& b);
