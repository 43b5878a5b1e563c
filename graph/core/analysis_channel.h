// The channel an analysis graph works on, looked up by its id in the current data manager
// (graph context): its channel data, its condition entry and its data-file channel; its dB
// reference; and its samples with the DC cut that AC coupling asks for. User-interface thread.
#pragma once

#include <vector>

class CButterworthFilter;
class CDataManager;
struct ChanData;
struct ChanInfo;
struct DataChannel;

struct AnalysisChannel {
    CDataManager* manager = nullptr;
    ChanData* data = nullptr;
    ChanInfo* info = nullptr;
    DataChannel* channel = nullptr;
};

// False when the channel, its record or its data-file channel is missing or, with analogOnly,
// when the channel is digital or holds no samples.
bool LookUpAnalysisChannel(int channelId, bool analogOnly, AnalysisChannel* out);
// The dB reference of the channel: the condition's or the data file's, as the application
// setting chooses; -1 when the channel or its record is missing.
int AnalysisDbReference(int channelId, double* out);
// The channel's samples, or with dcCut their high-passed copy in store (the application's
// DC-cut frequency and order); the channel's own when the filter cannot be designed.
const float* AnalysisSamples(const AnalysisChannel& channel, bool dcCut, CButterworthFilter& filter,
                             std::vector<float>& store);

// A time range in ms as a pane reads it out and writes it.
struct AnalysisSpan {
    double start = 0.0;
    double end = 0.0;
};
// The range a pane says it analysed, in its read-out and its CSV files alike. While the stored
// range is the pane's single frame (`frame`), it is the frame's own range on the channel's
// record as it is now: centred on the time position `start` when frames are centred, else
// starting there. The stored range keeps the position as its start, and its end may be of a
// record of another rate. A range the user or another pane chose, the monitor, or a channel that
// is not there give the stored range.
AnalysisSpan ShownAnalysisSpan(int channelId, int frameSamples, bool frame, double start, double end);
