/*
 * Supplies the 3D tracking pane's base with what differs for resampled records: fixed format
 * traits, a presence check and the texts for pane and CSV. The analysis channel in the settings
 * names a record, and the record leads to its source channel and its pulse channel. The record is
 * looked up again in each call, so one that has gone shows as a false or -1 result.
 */
#include "graph/tracking/cr_track3d_graph.h"

#include <string>

#include "data/files/data_file_header.h"
#include "data/util/channel_id.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"

namespace {

std::string ChannelLabel(std::int32_t id) {
    char text[32] = {};
    return FormatChannelName(text, id);
}

}  // namespace

CCrTrack3DGraph::CCrTrack3DGraph(const char* name, BYTE flags, CWnd* hostView)
    : CTrack3DGraph(name, kViewCrTrack3D, flags, hostView) {}

// The table is one static object shared by all panes of this class, so the returned reference
// stays valid.
const CTrack3DGraph::VariantTraits& CCrTrack3DGraph::Traits() const {
    // The lines are those of the angle spectrum: no FFT line count of their own to name, and
    // the averaged overall is a level like any other; the information block has one item less.
    static const VariantTraits kRatio{"ord",
                                      "order",
                                      "-",
                                      "%8.*f",
                                      {{{0.0, 2.5}, {15.0, 23.0}, {23.0, 28.0}}},
                                      {{{0.0, 2.5}, {3.0, 11.0}, {11.0, 14.0}, {15.0, 23.0}, {23.0, 28.0}}},
                                      2,
                                      0,
                                      false,
                                      "次数",
                                      false,
                                      false};
    return kRatio;
}

// A non-null result also means the data manager exists; the methods below rely on this and test
// only the record before using data.
const ResampledData* CCrTrack3DGraph::Record() {
    CDataManager* data = GetGraphDataManager();
    return data ? FindTrackResampled(*data, GetSettings()->analysisChannel) : nullptr;
}

bool CCrTrack3DGraph::ChannelsPresent() {
    CDataManager* data = GetGraphDataManager();
    const ResampledData* record = Record();
    // Index 0 is a valid channel, so only a negative result means that it is missing.
    return record && data->FindChanData(record->header.resampledChan.srcChanIndex) >= 0 &&
           data->FindChanData(record->header.pulse.pulseChannel) >= 0;
}

bool CCrTrack3DGraph::FindChannelTexts(ChannelTexts* out) {
    CDataManager* data = GetGraphDataManager();
    const ResampledData* record = Record();
    TrackSourceTexts source;
    TrackChannel pulse;
    // The record test must come first, since the two lookups after it dereference both data and
    // record. Nothing is written to out unless all three succeed.
    if (!record || !FindTrackRecordSource(*data, *record, &source) ||
        !FindTrackChannel(*data, record->header.pulse.pulseChannel, &pulse))
        return false;
    out->analysis = ChannelLabel(GetSettings()->analysisChannel) + " " + source.name;
    out->rotation = ChannelLabel(record->header.pulse.pulseChannel) + " " + pulse.info->name;
    out->unit = source.unit;
    out->decimals = source.decimals;
    out->maxOrder = record->header.resampledChan.maxOrder;
    out->ac = record->header.resampledChan.acFlag == 0;
    return true;
}

// On a false return, failed names the channel whose lookup went wrong: the analysis channel, the
// record's source or its pulse channel. After success it still holds the analysis channel and
// means nothing.
bool CCrTrack3DGraph::FindCsvChannels(CsvChannelTexts* out, std::int32_t* failed) {
    CDataManager* data = GetGraphDataManager();
    const ResampledData* record = Record();
    *failed = GetSettings()->analysisChannel;
    if (!record) return false;
    TrackSourceTexts source;
    if (!FindTrackRecordSource(*data, *record, &source)) {
        *failed = record->header.resampledChan.srcChanIndex;
        return false;
    }
    TrackChannel pulse;
    if (!FindTrackChannel(*data, record->header.pulse.pulseChannel, &pulse)) {
        *failed = record->header.pulse.pulseChannel;
        return false;
    }
    out->analysisLabel = ChannelLabel(GetSettings()->analysisChannel);
    out->analysisName = source.name;
    out->rotationLabel = ChannelLabel(record->header.pulse.pulseChannel);
    out->rotationName = pulse.info->name;
    out->unit = source.unit;
    out->maxOrder = record->header.resampledChan.maxOrder;
    out->ac = record->header.resampledChan.acFlag == 0;
    return true;
}

// Gives the source channel's index, not the record's own, and -1 when there is no record.
std::int32_t CCrTrack3DGraph::CsvNameChannel() {
    const ResampledData* record = Record();
    return record ? record->header.resampledChan.srcChanIndex : -1;
}
