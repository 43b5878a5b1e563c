/*
 * Fills in what a frequency waterfall needs beyond the shared tracking 3-D view: axis label texts,
 * the trait table, the analysis items and the sampling-rate line of the CSV head, each as an
 * override of a base-class hook.
 */
#include "graph/tracking/freq_track3d_graph.h"

#include "data/util/number_text.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/number_format.h"
#include "manager/view_types.h"

CFreqTrack3DGraph::CFreqTrack3DGraph(const char* name, BYTE flags, CWnd* hostView)
    : CTrack3DGraph(name, kViewFreqTrack3D, flags, hostView) {}

std::string CFreqTrack3DGraph::AxisLabelText(double value, double reference, bool x, bool front) const {
    // Hz, and the rotation along the front row, take the k form from the axis's step (0 stays
    // "0"); the rotation up the side strip stays a plain number.
    if ((!x && !front) || value == 0.0) return CTrack3DGraph::AxisLabelText(value, reference, x, front);
    char text[64];
    return FormatFrequencyTextByRef(text, value, reference, 1, 0);
}

const CTrack3DGraph::VariantTraits& CFreqTrack3DGraph::Traits() const {
    // Built once on the first call; the static storage keeps the returned reference valid after
    // the call ends.
    static const VariantTraits kFrequency{
        "Hz",
        "Hz",
        "",
        "%8.*f",
        {{{0.0, 2.5}, {14.0, 22.0}, {22.0, 28.0}}},
        {{{0.0, 2.5}, {3.0, 11.0}, {11.0, 13.0}, {14.0, 22.0}, {22.0, 28.0}}},
        2,
        0,
        true,
        "周波数(Hz)",
        true,
        true};
    return kFrequency;
}

std::vector<CTrack3DGraph::InfoItem> CFreqTrack3DGraph::AnalysisInfo(const ChannelTexts& texts) {
    const TrackGraphSettings& s = *GetSettings();
    char rate[64];
    FormatFrequencyText(rate, texts.samplingRate, 1, 1);
    return {{rate},
            {FormatText("1/%d", s.fftLines)},
            {FftWindowShortName(s.windowKind, static_cast<double>(s.windowParam))}};
}

std::string CFreqTrack3DGraph::CsvAnalysisLines(const CsvChannelTexts& c) {
    // %g keeps six significant digits, so 51200 is written as 51200 and 1234567 as 1.23457e+06;
    // the second newline leaves an empty line after it.
    return FormatText("%s,%g\n\n", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz)", c.samplingRate);
}
