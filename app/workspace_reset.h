// The realtime sample buffers that monitoring fills for the panes that work on a given number of
// the latest samples (what a pane asks of them, its family's descriptor says). The application's
// ApplyDbCalibration and CheckChannels run these on the current workspace. User-interface thread.
#pragma once

#include "platform/win_types.h"

class CDataFileManager;
class CViewSet;

inline constexpr const char* kDbCalibrationViewName = "dB校正";

// Empties every channel's buffer, forgets its required length and turns the capture off.
void ClearRealtimeBuffers(CDataFileManager& manager);
// Raises each analog channel's required length to the largest count a pane of the view set
// asks for (at most one waveform), keeps at least one waveform for it and turns the capture on
// when some channel needs samples.
void SizeRealtimeBuffers(CViewSet& views, CDataFileManager& manager);
