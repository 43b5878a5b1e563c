// The per-channel records that data files store and test conditions share: a calculation
// definition, a rotation-pulse channel and a resampled channel of the resampling settings.
// Packed images of their stored form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

#pragma pack(push, 1)

// One calculation definition, text fields only.
struct ArithmeticInfo {
    char result[21] = {};
    char assignOp[11] = {};
    char formula[101] = {};
    char name[61] = {};
    char unit[31] = {};
    char remarks[101] = {};
};
static_assert(sizeof(ArithmeticInfo) == 326);
static_assert(offsetof(ArithmeticInfo, assignOp) == 21 && offsetof(ArithmeticInfo, formula) == 32 &&
              offsetof(ArithmeticInfo, name) == 133 && offsetof(ArithmeticInfo, unit) == 194 &&
              offsetof(ArithmeticInfo, remarks) == 225);

// One rotation-pulse channel of the resampling settings; the channel id is the key.
struct RotationPulseInfo {
    std::int32_t pulseChannel = -1;
    std::int32_t pulseBit = 0;
    double pulseLevel = 0.0;
    std::int32_t pulseEdge = 0;
    double pulsePerRev = 1.0;
    std::int32_t pulseClass = 0;
    std::int32_t pulseAux = 0;
    BYTE reserved[32] = {};
};
static_assert(sizeof(RotationPulseInfo) == 68);
static_assert(offsetof(RotationPulseInfo, pulseEdge) == 16 &&
              offsetof(RotationPulseInfo, pulsePerRev) == 20 &&
              offsetof(RotationPulseInfo, pulseClass) == 28 && offsetof(RotationPulseInfo, reserved) == 36);

// One resampled channel (channel id of kind 2, 3, 5, 6, 8 or 9 as the key).
struct ResampledChanInfo {
    std::int32_t resampChannel = -1;
    std::int32_t srcChanIndex = -1;  // channel that is resampled
    std::int32_t acFlag = 1;
    float maxOrder = 200.0f;
    std::int32_t pulseIndex = 0;  // entry of the after-info's rotation-pulse list
    BYTE reserved[28] = {};
};
static_assert(sizeof(ResampledChanInfo) == 48);
static_assert(offsetof(ResampledChanInfo, maxOrder) == 12 && offsetof(ResampledChanInfo, pulseIndex) == 16 &&
              offsetof(ResampledChanInfo, reserved) == 20);

#pragma pack(pop)
