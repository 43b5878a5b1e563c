// View type 4, "CR-T-3D": the order spectra of a channel resampled at its rotation pulses, as
// the tracking 3-D waterfall. The resampled-data record gives the analysed signal, its source
// channel (names, unit, dB reference), its pulse channel (the rotation channel the texts name),
// its highest order and its coupling; the base draws, lays out and exports everything.
// User-interface thread.
#pragma once

#include "graph/tracking/track3d_graph.h"

struct ResampledData;

class CCrTrack3DGraph : public CTrack3DGraph {
public:
    CCrTrack3DGraph(const char* name, BYTE flags, CWnd* hostView);

protected:
    TrackFamily Family() const override { return TrackFamily::kConstantRatio; }
    const char* KindText() const override { return "CR-T-3D"; }
    const char* TitleText() const override { return "定比ﾄﾗｯｷﾝｸﾞ"; }
    // The record, its source channel and its pulse channel.
    bool ChannelsPresent() override;
    bool FindChannelTexts(ChannelTexts* out) override;
    bool FindCsvChannels(CsvChannelTexts* out, std::int32_t* failed) override;
    // The record's source channel; none without a record.
    std::int32_t CsvNameChannel() override;
    const VariantTraits& Traits() const override;

private:
    const ResampledData* Record();
};
