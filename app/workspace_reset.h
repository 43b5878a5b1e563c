// The realtime sample buffers that monitoring fills for the panes that work on a given number of
// the latest samples, and what a pane's settings record asks of them. The application's
// ApplyDbCalibration and CheckChannels run these on the current workspace. User-interface thread.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win_types.h"

class CDataFileManager;
class CViewSet;

inline constexpr const char* kDbCalibrationViewName = "dB校正";

// What a pane's settings record asks: its first and second channel, its realtime averaging
// switch (an off word: 1 no averaging), its sample-count mode (1: one frame per trigger, the
// pane works on a given number of samples) and that number of samples.
struct PaneSampleNeed {
    std::int32_t firstChannel = 0;
    std::int32_t secondChannel = 0;
    std::int32_t averagingOff = 1;
    std::int32_t sampleCountMode = 0;
    std::int32_t sampleCount = 0;
};

// The 1821-byte spectrum settings record (the frame is trunc(lines x 2.56) samples) and the
// 3427-byte correlation settings record; false for a record of another size.
bool ReadSpectrumPaneNeed(std::span<const BYTE> record, PaneSampleNeed* need);
bool ReadCorrelationPaneNeed(std::span<const BYTE> record, PaneSampleNeed* need);

// Empties every channel's buffer, forgets its required length and turns the capture off.
void ClearRealtimeBuffers(CDataFileManager& manager);
// Raises each analog channel's required length to the largest count a pane of the view set
// asks for (at most one waveform), keeps at least one waveform for it and turns the capture on
// when some channel needs samples.
void SizeRealtimeBuffers(CViewSet& views, CDataFileManager& manager);
