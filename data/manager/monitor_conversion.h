// The raw-to-value conversion of a monitor channel with its coefficients taken once per
// block: the ring store and the real-time spectra feed convert the same way. Plain values;
// any thread.
#pragma once

#include <cstdint>

#include "data/condition/condition_records.h"
#include "data/files/data_file_header.h"

struct MonitorConversion {
    double inputConvA = 1.0;
    double inputConvB = 0.0;
    double factor = 1.0;  // extCoef
    double zeroPoint = 0.0;
    double euConvA = 1.0;
    double euConvB = 0.0;
    bool markerBit = false;  // subType 1: bit 0 of every word is a marker

    // Without a channel record the value is the input conversion alone.
    MonitorConversion(const DataChannel& channel, const ChanInfo* info, std::int32_t subType) {
        inputConvA = channel.inputConvA;
        inputConvB = channel.inputConvB;
        markerBit = subType == 1;
        if (!info) return;
        factor = info->extCoef;
        if (info->zeroPointFlag == 0) zeroPoint = channel.ZeroPointValue;
        if (info->euConvFlag == 0) {
            euConvA = info->euConvA;
            euConvB = info->euConvB;
        }
    }

    // The word without its marker bit, as a signed count.
    std::int16_t Count(std::uint16_t word) const {
        return static_cast<std::int16_t>(markerBit ? (word & 0xFFFEu) : word);
    }
    // u x extCoef: the value before zero point and engineering units.
    double Input(std::int16_t count) const { return (count * inputConvA + inputConvB) * factor; }
    double Value(double input) const { return (input + zeroPoint) * euConvA + euConvB; }
};
