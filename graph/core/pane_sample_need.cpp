/*
 * Translates between raw settings records and the sample demand of a pane. Each function first
 * compares the record's size with the one its layout has, because the fixed offsets hold only for
 * that size; on a mismatch it returns false and leaves its output untouched. The offsets are built
 * on the block starts from the settings layout, so they move with those blocks.
 */
#include "graph/core/pane_sample_need.h"

#include <algorithm>

#include "graph/core/graph_settings_blocks.h"
#include "manager/chan_data.h"

namespace {

// Spectrum settings record: analysed and input channel, lines, the realtime averaging record,
// counted from its analysis block.
constexpr std::size_t kSpectrumChannel = kFftAnalysisRecord;
constexpr std::size_t kSpectrumLines = kFftAnalysisRecord + 4;
constexpr std::size_t kSpectrumInputChannel = kFftAnalysisRecord + 28;
constexpr std::size_t kSpectrumAveragingOff = kFftAnalysisRecord + 160;
constexpr std::size_t kSpectrumAveragingBasis = kFftAnalysisRecord + 164;
// Correlation settings record: channels A and B, frame length, the realtime averaging record,
// counted from its channel block.
constexpr std::size_t kCorrChannelA = kCorrChannelRecord;
constexpr std::size_t kCorrChannelB = kCorrChannelRecord + 4;
constexpr std::size_t kCorrFrameLength = kCorrChannelRecord + 8;
constexpr std::size_t kCorrAveragingOff = kCorrChannelRecord + 144;
constexpr std::size_t kCorrAveragingBasis = kCorrChannelRecord + 148;

}  // namespace

bool ReadSpectrumPaneNeed(std::span<const BYTE> record, PaneSampleNeed* need) {
    if (record.size() != kFftSettingsSize) return false;
    need->firstChannel = ReadInt32At(record, kSpectrumChannel);
    need->secondChannel = ReadInt32At(record, kSpectrumInputChannel);
    need->averagingOff = ReadInt32At(record, kSpectrumAveragingOff);
    need->sampleCountMode = ReadInt32At(record, kSpectrumAveragingBasis);
    const std::int32_t lines = ReadInt32At(record, kSpectrumLines);
    // The product is capped while still a double, so a huge line count cannot overflow the cast.
    // The cast then drops the fraction: 101 lines give 258.56, hence 258 samples, if the cap is
    // not lower. Zero or negative lines ask for no samples.
    need->sampleCount =
        lines > 0 ? static_cast<std::int32_t>(std::min(lines * 2.56, double{kTriggerWavePoints})) : 0;
    return true;
}

bool WriteSpectrumPaneChannel(std::span<BYTE> record, std::int32_t channel) {
    if (record.size() != kFftSettingsSize) return false;
    WriteInt32At(record, kSpectrumChannel, channel);
    return true;
}

// Unlike the spectrum form, the frame length is passed on as stored, neither scaled nor capped, so
// a caller must expect any int32 here.
bool ReadCorrelationPaneNeed(std::span<const BYTE> record, PaneSampleNeed* need) {
    if (record.size() != kCorrSettingsSize) return false;
    need->firstChannel = ReadInt32At(record, kCorrChannelA);
    need->secondChannel = ReadInt32At(record, kCorrChannelB);
    need->averagingOff = ReadInt32At(record, kCorrAveragingOff);
    need->sampleCountMode = ReadInt32At(record, kCorrAveragingBasis);
    need->sampleCount = ReadInt32At(record, kCorrFrameLength);
    return true;
}
