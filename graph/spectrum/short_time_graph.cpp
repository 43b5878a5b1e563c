/*
 * Joins the shared short-time spectrum list to the settings, channel and notices of the graphs
 * that draw it. A computation looks up the channel, fills the list with power spectra, then
 * converts them with the dB reference, and its outcome tells how far it got. Notices change only
 * the caller's computed flag or hand over a time; the recomputation is left to the caller. The
 * other functions place the time axis and bring a stored settings record into range.
 */
#include "graph/spectrum/short_time_graph.h"

#include <cmath>
#include <cstring>

#include "data/util/number_text.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "manager/data_manager.h"

ShortTimeOutcome ComputeShortTimeSpectra(const SpectrumGraphSettings& s, int lastGap,
                                         std::uint64_t memoryLimit, CButterworthFilter& acFilter,
                                         std::vector<float>& filtered, CShortTimeSpectrumList& list) {
    list.Clear();
    AnalysisChannel channel;
    if (!LookUpAnalysisChannel(s.analysis.channel, true, &channel)) return ShortTimeOutcome::kNoList;
    ShortTimeSpectrumParams p;
    p.lines = s.analysis.lines;
    p.window = s.analysis.window;
    p.windowParam = s.analysis.windowParam;
    p.overlap = s.analysis.overlap;
    p.density = s.analysis.density;
    p.centred = GetGraphAppSettings().analysisFramePos == 1;
    p.lastGap = lastGap;
    p.monitoring = IsGraphMonitoring();
    p.memoryLimit = memoryLimit;
    const float* samples = AnalysisSamples(channel, s.acOff == 0, acFilter, filtered);
    const bool done = list.Compute(samples, channel.data->dtCount, channel.channel->samplingRate, p);
    // Released only now because samples may point into this buffer while Compute runs; clear alone
    // would keep the capacity.
    filtered.clear();
    filtered.shrink_to_fit();
    if (!done) return ShortTimeOutcome::kNoList;
    double ref = 0.0;
    // Needed whatever the unit: without a reference the power list stays filled but the display
    // list is empty.
    if (AnalysisDbReference(s.analysis.channel, &ref) != 0) return ShortTimeOutcome::kNoReference;
    list.Convert(
        SpectrumUnit{s.analysis.unit, s.analysis.weighting, s.analysis.window, ref, list.LineSpacing()});
    return ShortTimeOutcome::kConverted;
}

bool ShortTimeDataEvent(const DisplayNotice& notice, std::int32_t channel, std::int32_t& computed,
                        double* time) {
    const bool monitoring = IsGraphMonitoring();
    switch (notice.code) {
        case kNoticeRefresh:
            if (!monitoring) computed = notice.wParam != 0 ? 1 : 0;
            break;
        case kNoticeVirtualChannelDeleted: {
            CDataManager* dm = GetGraphDataManager();
            // The notice may concern another channel, so the flag falls only when this one can no
            // longer be found.
            if (!monitoring && (!dm || dm->FindChanData(channel) < 0)) computed = 0;
            break;
        }
        case kNoticeDataSwitched:
            if (!monitoring) computed = 0;
            break;
        case kNoticeTimePosition:
            if (!notice.wParam) break;
            *time = *reinterpret_cast<const double*>(notice.wParam);
            return true;
        default:
            break;
    }
    return false;
}

void StartTimeAxisAt(SpectrumAxis& axis, double t) {
    const double perDiv = axis.perDiv;
    if (!(perDiv > 0.0) || !std::isfinite(perDiv) || !std::isfinite(t)) return;
    // With divisions of 500, t = 1730 starts the axis at 1500; t = -700 starts it at -500, after
    // t.
    axis.position = std::trunc(t / perDiv) * perDiv;
    axis.end = axis.position + axis.divisions * perDiv;
}

double ShortTimeFrameStepMs(const CShortTimeSpectrumList& list) {
    const double rate = list.SampleRate();
    // A step of 103 samples at 0.1 ms each gives 10.3 ms.
    return rate > 0.0 && list.Step() > 0 ? RateToPeriodMs(rate) * list.Step() : 1.0;
}

void SetAxisDefault(SpectrumAxis& axis, const AxisDefault& d) {
    SetSpectrumAxis(axis, d.position, d.end, d.perDiv);
}

void SetShortTimeDefaults(SpectrumGraphSettings& s) {
    // The general defaults come first, since they may overwrite the values set below.
    SetSpectrumGraphDefaults(s);
    SetAxisDefault(s.timeAxis, kShortTimeAxisDefaults.time);
    s.viewAngle = 63;
    s.analysis.overlap = 90;
}

void HoldShortTimeSettings(SpectrumGraphSettings& s, void (*setDefaults)(SpectrumGraphSettings&),
                           const ShortTimeAxisDefaults& axes, bool keepTimeScale) {
    static const SpectrumGraphSettings kZero{};
    if (std::memcmp(&s, &kZero, sizeof s) == 0) {
        setDefaults(s);
        return;
    }
    if (s.analysis.lines > CShortTimeSpectrumList::kMaxLines)
        s.analysis.lines = CShortTimeSpectrumList::kMaxLines;
    if (!SpectrumAxisDrawable(s.freqAxis)) SetAxisDefault(s.freqAxis, axes.freq);
    if (!SpectrumAxisDrawable(s.ampAxis)) SetAxisDefault(s.ampAxis, axes.amp);
    if (!SpectrumAxisDrawable(s.timeAxis)) {
        // Taken before the default is written, so that keepTimeScale can put it back.
        const std::int32_t scale = s.timeAxis.scale;
        SetAxisDefault(s.timeAxis, axes.time);
        if (keepTimeScale) s.timeAxis.scale = scale;
    }
}
