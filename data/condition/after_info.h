// AfterInfo: the second record of a test condition (virtual and calculated channels, display
// groups, calculation definitions, post-processing trigger and save settings, resampling).
// It owns its eight arrays (allocated with new[], exactly count elements); copies are deep.
// Not thread-safe: the owner (a data manager or a dialog) uses it on one thread at a time.
#pragma once

#include <cstdint>

#include "data/condition/condition_records.h"

#pragma pack(push, 1)

struct AfterInfo {
    std::int32_t numOfVchannel = 0;
    ChanInfo* pVchanInfo = nullptr;  // virtual channels (kind 1)
    std::int32_t numOfAuxChannel = 0;
    ChanInfo* pAuxChanInfo = nullptr;  // stored, copied and freed with the record only
    std::int32_t numOfTYG = 0;
    TYGroup* pTYGroup = nullptr;
    std::int32_t numOfXYG = 0;
    XYGroup* pXYGroup = nullptr;
    std::int32_t numOfArithmetic = 0;
    ArithmeticInfo* pArithmeticInfo = nullptr;
    TrigCond onnTrigger;
    TrigCond offTrigger;
    std::int32_t preTrigMsec = 0;
    std::int32_t pstTrigMsec = 0;
    std::int32_t offTrigDelayTime = 0;
    std::int32_t trashDataTime = 0;
    ::SaveInfo SaveInfo;
    std::int32_t trigMode = 2;
    std::int32_t trigAcqTime = 1;
    std::int32_t numOfRotationPulse = 0;
    RotationPulseInfo* pRotationPulseInfo = nullptr;
    std::int32_t numOfResampledChan = 0;
    ResampledChanInfo* pResampledChanInfo = nullptr;
    double auxLevel = 0.3;
    std::int32_t numOfCchannel = 0;
    ChanInfo* pCchanInfo = nullptr;  // channels of kind 7
    BYTE reserved[972] = {};

    AfterInfo() = default;
    AfterInfo(const AfterInfo& other);             // deep copy (CopyAfterInfo)
    AfterInfo& operator=(const AfterInfo& other);  // CopyAfterInfo
    ~AfterInfo();                                  // FreeAfterInfo
};

#pragma pack(pop)

// Sets the list fields, the four times, trigMode 2, trigAcqTime 1, auxLevel 0.3 and the
// reserved bytes to their defaults. Releases nothing (free the arrays first); the triggers and
// SaveInfo keep their values.
void InitAfterInfo(AfterInfo& after);
// Releases the eight arrays and zeroes every count and pointer; scalars are left alone.
void FreeAfterInfo(AfterInfo& after);
// Makes dst equal to src: every list whose source array is present is replaced by a fresh
// copy (even at equal counts); a list whose source array is null only takes the count and
// keeps dst's array. The reserved area is copied up to and including its first zero byte.
// dst and src must differ. Returns dst.
AfterInfo* CopyAfterInfo(AfterInfo* dst, const AfterInfo* src);
// Replace one list of the record: the old array is released and the list gets n records,
// copies of the given ones, or records with their defaults when none are given (null); n <= 0
// leaves the list empty (count 0, no array). Returns the new array, null when empty.
TYGroup* ReplaceTYGroups(AfterInfo& after, const TYGroup* groups, std::int32_t n);
XYGroup* ReplaceXYGroups(AfterInfo& after, const XYGroup* groups, std::int32_t n);
ChanInfo* ReplaceVirtualChannels(AfterInfo& after, const ChanInfo* channels, std::int32_t n);
RotationPulseInfo* ReplaceRotationPulses(AfterInfo& after, const RotationPulseInfo* pulses, std::int32_t n);
ResampledChanInfo* ReplaceResampledChans(AfterInfo& after, const ResampledChanInfo* chans, std::int32_t n);
ArithmeticInfo* ReplaceArithmeticLines(AfterInfo& after, const ArithmeticInfo* lines, std::int32_t n);
