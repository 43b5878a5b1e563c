// The resampling run of the open data: every resampled-channel entry of the after-information
// taken at the angle points of the first rotation-pulse entry by a tracking analysis manager,
// then stored as resampled-data records of the data manager and written as resampled-data
// files. The main frame's resampling command and batch resampling call it on the current
// workspace's managers. User-interface thread.
#pragma once

#include <cstdint>
#include <string>

class CAnalysisManager;
class CDataManager;
struct ErrorInfo;

struct PulseResamplingOptions {
    double dcCutFc = 0.5;  // Hz (AkDCcutFc)
    int dcCutOrder = 3;    // AkDCcutOrder
};

// 0 when the resampled data were written; -1 with the error filled in, the earlier resampled
// data then left as they were (0x161 no pulse entry or pulse channel without data, 0x162 no
// entry or none that could be set up, naming the skipped channels, 0x160 a DC cut that cannot
// be designed or a failed calculation, the data manager's error for a failed write).
int RunPulseResampling(CDataManager& data, CAnalysisManager& analysis, const PulseResamplingOptions& options,
                       ErrorInfo& error);

// The id the DC-cut copy of a channel is known by: the channel's id with its top four bits 1.
std::int32_t DcCutChannelId(std::int32_t sourceId);
