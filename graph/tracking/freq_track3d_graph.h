// View type 6, "Freq-T-3D": a channel's spectra in Hz at the steps of a rotation channel as the
// tracking 3-D waterfall. The frequency axis is linear or logarithmic (the panel's eighth
// control, 5305); cursors stand on the spectra's lines of `LineSpacing()` Hz. Everything else is
// the shared 3-D view. User-interface thread.
#pragma once

#include "graph/tracking/track3d_graph.h"

class CFreqTrack3DGraph : public CTrack3DGraph {
public:
    CFreqTrack3DGraph(const char* name, BYTE flags, CWnd* hostView);

    // Hz between two spectrum lines: rate x 0.390625 / fftLines of the last request.
    double LineSpacing() const { return OrderResolution(); }

protected:
    TrackFamily Family() const override { return TrackFamily::kFrequency; }
    const char* KindText() const override { return "Freq-T-3D"; }
    const char* TitleText() const override { return "周波数ﾄﾗｯｷﾝｸﾞ"; }
    bool ChannelsPresent() override { return ChannelPairPresent(); }
    bool FindChannelTexts(ChannelTexts* out) override { return FindChannelPairTexts(out); }
    std::span<const DivisionItem> XStepList() const override { return FrequencyDivisionList(); }
    bool HasXScaleList() const override { return true; }
    std::string AxisLabelText(double value, double reference, bool x, bool front) const override;
    const VariantTraits& Traits() const override;
    std::vector<InfoItem> AnalysisInfo(const ChannelTexts& texts) override;
    std::string CsvAnalysisLines(const CsvChannelTexts& c) override;
};
