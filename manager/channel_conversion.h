// The raw-to-value conversion of one channel, with its coefficients gathered once from the
// channel's data-file record and its channel record:
//   value = ((count x inputConvA + inputConvB) x extCoef + zero point) x euConvA + euConvB.
// Loading, the monitor rings, the spectra and trigger-wave feeds and the value conversions of
// the data manager all convert through it. Plain values; any thread.
#pragma once

#include <cstdint>

#include "data/condition/condition_records.h"
#include "data/files/data_file_header.h"

struct ChannelConversion {
    double inputConvA = 1.0;
    double inputConvB = 0.0;
    double factor = 1.0;  // extCoef
    double zeroPoint = 0.0;
    double euConvA = 1.0;
    double euConvB = 0.0;
    bool markerBit = false;  // subType 1: bit 0 of every word is a marker

    ChannelConversion() = default;
    // Without a data-file record the input conversion is 1 and 0; without a channel record
    // the value is the input conversion alone. A zero point kept from an earlier load
    // (keptZero) wins over the record's.
    ChannelConversion(const DataChannel* channel, const ChanInfo* info, std::int32_t subType = 0,
                      const double* keptZero = nullptr) {
        if (channel) {
            inputConvA = channel->inputConvA;
            inputConvB = channel->inputConvB;
        }
        markerBit = subType == 1;
        if (!info) return;
        factor = info->extCoef;
        if (info->zeroPointFlag == 0) {
            if (keptZero)
                zeroPoint = *keptZero;
            else if (channel)
                zeroPoint = channel->ZeroPointValue;
        }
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
    double Input(double count) const { return (count * inputConvA + inputConvB) * factor; }
    double Value(double input) const { return (input + zeroPoint) * euConvA + euConvB; }
    // The count that converts to value, not rounded.
    double CountOf(double value) const {
        return ((((value - euConvB) / euConvA) - zeroPoint) / factor - inputConvB) / inputConvA;
    }
};
