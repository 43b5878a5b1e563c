// The settings a graph keeps as fixed-size records (its settings record and the options block
// behind it), seen as bytes so that copying a view and changing a pane's kind can carry them
// between graphs of kinds that share a record. The record sizes of the graph kinds, and the
// few fields that the carrying rules touch, by byte offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/condition/settings_converters.h"
#include "platform/win_types.h"

constexpr std::size_t kBarSettingsSize = 1024;   // the bar graph's block
constexpr std::size_t kFftOptionsSize = 140;     // options block behind it in FFT-2D-like graphs
constexpr std::size_t kCorrSettingsSize = 3427;  // CorrGraphSettings
constexpr std::size_t kCorrOptionsSize = 132;
constexpr std::size_t kTrackSettingsSize = 2033;  // TrackGraphSettings
constexpr std::size_t kTrackOptionsSize = 132;    // TrackDisplayOptions behind it (not saved)

// FftGraphSettings fields.
constexpr std::size_t kFftAmplitudeAxis = 60;  // AxisRecord
constexpr std::size_t kFftAmplitudeUnit = 1002;
constexpr std::size_t kFftDensity = 1022;
constexpr std::size_t kFftAnalysisRecord = 990;    // SpectrumAnalysisRecord
constexpr std::size_t kFftAveragingRecord = 1150;  // SpectrumAveraging
// CorrGraphSettings fields: channel A, channel B, frame length and overlap from here on.
constexpr std::size_t kCorrChannelRecord = 883;
// AxisRecord: scale int32, position double, end double, division double, division count int32.
constexpr std::size_t kAxisScale = 0;
constexpr std::size_t kAxisPosition = 4;
constexpr std::size_t kAxisEnd = 12;
constexpr std::size_t kAxisDivision = 20;
constexpr std::size_t kAxisDivisionCount = 28;

class CGraphSettingsBlocks {
public:
    virtual ~CGraphSettingsBlocks() = default;
    // The settings record; empty for a graph without one.
    virtual std::span<BYTE> GetSettingsRecord() = 0;
    // The options block behind it; empty for a graph without one.
    virtual std::span<BYTE> GetOptionsBlock() { return {}; }
    // The CampbellSettings of a Campbell pane (kCampbellSettingsSize bytes); empty for others.
    virtual std::span<BYTE> GetCampbellSettings() { return {}; }
};

// A new Campbell pane's CampbellSettings: order lines 1 to 10 by 1, circles on the order lines
// only, no hidden or highlighted orders (tables all bits set), highlighting off, pens of width 1.
void InitCampbellSettings(std::span<BYTE> record);

// The settings record seen as `Record`; null without blocks or for a record of another size.
template <class Record>
Record* RecordOf(CGraphSettingsBlocks* blocks) {
    if (!blocks) return nullptr;
    const std::span<BYTE> bytes = blocks->GetSettingsRecord();
    return bytes.size() == sizeof(Record) ? reinterpret_cast<Record*>(bytes.data()) : nullptr;
}

std::int32_t ReadInt32At(std::span<const BYTE> bytes, std::size_t offset);
double ReadDoubleAt(std::span<const BYTE> bytes, std::size_t offset);
void WriteInt32At(std::span<BYTE> bytes, std::size_t offset, std::int32_t value);
void WriteDoubleAt(std::span<BYTE> bytes, std::size_t offset, double value);
// Linear from 0.0 to 1.0 in 10 divisions of 0.1.
void ResetAxisAt(std::span<BYTE> bytes, std::size_t axisOffset);
// Copies the source into the destination when both hold `size` bytes; false otherwise.
bool CopyBlock(std::span<BYTE> destination, std::span<const BYTE> source, std::size_t size);
