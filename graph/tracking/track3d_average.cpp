/*
 * Combines many power spectra into one and converts the result into the displayed amplitude type.
 * Update drives it: either the steps inside the selected range or the batch result files fill
 * averaged_, then Convert turns that into shown_. The combining stays in power; amplitude
 * conversion comes afterwards. All stages share the graph's busy_ flag and return at once when it
 * is set, so each must have released it before the next starts. When there is nothing to combine,
 * averaged_ stays empty and so does shown_.
 */
#include "graph/tracking/track3d_average.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/analysis/analysis_manager.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/busy_guard.h"
#include "graph/core/graph_context.h"
#include "graph/tracking/track3d_graph.h"
#include "manager/data_manager.h"
#include "platform/gui/win_app.h"

void CTrack3DAverage::AverageRange(int mode) {
    if (graph_.busy_) return;
    graph_.busy_ = 1;
    // Cleared before the checks, so an early return leaves an empty average instead of the
    // previous range's.
    averaged_.clear();
    averagedOverall_ = 0.0f;
    stepCount_ = 0;
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    CDataManager* data = GetGraphDataManager();
    const int index = analysis ? analysis->FindResult(graph_.GetId()) : -1;
    if (!data || index < 0) {
        graph_.busy_ = 0;
        return;
    }
    const TrackingResult& r = analysis->GetResult(index);
    if (!r.computed || r.stepCount == 0 || r.lineCount == 0 || !r.spectra || !r.stepValues || !r.stepStatus) {
        graph_.busy_ = 0;
        return;
    }
    const TrackGraphSettings& s = *graph_.GetSettings();
    double a = s.rangeSelStart, b = s.rangeSelEnd;
    if (b < a) std::swap(a, b);
    // Half a step is allowed at either end, so measured speeds slightly off the nominal step still
    // count: a range of 1000 to 2000 with step 50 takes 975 to 2025.
    const double h = std::fabs(s.rangeStep) / 2.0;
    const double radius = TrackWheelRadius(data);
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t i = 0; i < r.stepCount; ++i) {
        const std::uint32_t status = r.stepStatus[i];
        // Written as a negated comparison so that a NaN speed is skipped along with zero and
        // negative ones.
        if (!(r.stepValues[i] > 0.0f) || !TrackStatusKept(graph_.Family(), status)) continue;
        const double v = TrackRpmToRotation(r.stepValues[i], s.rotationUnit, radius);
        if (v > 0.0 && v >= a - h && v <= b + h) chosen.push_back(i);
    }
    const int n = static_cast<int>(chosen.size());
    // Leaving here also keeps 1.0 / n below from dividing by zero.
    if (n == 0) {
        graph_.busy_ = 0;
        return;
    }
    // The steps' own line count (the frequency family's is cut to fftLines + 1).
    const int stride = static_cast<int>(r.lineCount);
    // Rows lie stride values apart, but just the first L lines are used. With a stride of 801 and
    // a row length of 401, step 2 starts at value 1602 and 401 values are read.
    const int L = graph_.steps_.rowLength > 0 ? std::min(stride, +graph_.steps_.rowLength) : stride;
    averaged_.assign(static_cast<std::size_t>(L), 0.0f);
    // The mean is summed in double, so that many small powers are not lost to float rounding.
    std::vector<double> sum(static_cast<std::size_t>(L), 0.0);
    const double w = 1.0 / n;  // the exponential weight of the first pass's count
    // Constant ratio in dB(A)/dB(C): each step weighted at its own speed before combining.
    double ref = 0.0;
    const bool weigh =
        s.amplitudeType == 4 && (s.weighting == 1 || s.weighting == 2) &&
        GetTrackDbReference(*data, s, graph_.Family(), GetGraphAppSettings().dbAdjustSelector, &ref);
    std::vector<float> work(weigh ? static_cast<std::size_t>(L) : 0u);
    for (std::uint32_t i : chosen) {
        const float* row = r.spectra + static_cast<std::size_t>(i) * stride;
        if (weigh) {
            // Weighting changes the row in place, so it works on a copy and the analysis result
            // stays as it was.
            std::copy_n(row, L, work.begin());
            WeightTrackPowerRow(work.data(), L, r.stepValues[i], s, graph_.Family(), graph_.OrderResolution(),
                                ref);
            row = work.data();
        }
        for (int k = 0; k < L; ++k) {
            switch (mode) {
                case 0:
                    averaged_[k] = stepCount_ == 0 ? row[k] : std::max(averaged_[k], row[k]);
                    break;
                case 1:
                    sum[k] += row[k];
                    break;
                // The first step is taken whole, later ones with weight 1/n. For two steps with
                // powers 4 and 8 the weight is 0.5 and the result 6. The outcome depends on the
                // order, which is the ascending step index in chosen.
                case 2:
                    averaged_[k] =
                        stepCount_ == 0 ? row[k] : static_cast<float>(row[k] * w + averaged_[k] * (1.0 - w));
                    break;
                default:
                    break;
            }
        }
        // Counted after the whole row, because the stepCount_ == 0 test above must hold for every
        // line of the first step.
        ++stepCount_;
    }
    if (mode == 1)
        for (int k = 0; k < L; ++k) averaged_[k] = static_cast<float>(sum[k] / stepCount_);
    averagedOverall_ = static_cast<float>(OverallPower(OverallWindow(), L, averaged_.data()));
    graph_.busy_ = 0;
}

int CTrack3DAverage::OverallWindow() {
    return TrackLevelWindow(*graph_.GetSettings(), graph_.Family());
}

// Leaves shown_ empty when there are no values or no dB reference can be found. The argument
// `overall` is a power and is used just when no A or C weighting applies.
void CTrack3DAverage::Convert(const float* values, int count, double overall) {
    if (graph_.busy_) return;
    graph_.busy_ = 1;
    shown_.clear();
    shownOverall_ = 0.0f;
    CDataManager* data = GetGraphDataManager();
    const TrackGraphSettings& s = *graph_.GetSettings();
    double ref = 0.0;
    if (!values || count < 1 || !data ||
        !GetTrackDbReference(*data, s, graph_.Family(), GetGraphAppSettings().dbAdjustSelector, &ref)) {
        graph_.busy_ = 0;
        return;
    }
    shown_.resize(static_cast<std::size_t>(count));
    const bool weighted = s.amplitudeType == 4 && (s.weighting == 1 || s.weighting == 2);
    // Lines in Hz take their weighting once, on the combined spectrum.
    const bool weightLines = weighted && graph_.Family() == TrackFamily::kFrequency;
    for (int k = 0; k < count; ++k)
        shown_[k] = static_cast<float>(
            TrackAmplitude(values[k], s.amplitudeType, ref) +
            (weightLines ? TrackWeighting(s.weighting, k * graph_.OrderResolution()) : 0.0));
    // With weighting, the overall is computed anew from the converted lines, since the power
    // overall passed in was formed without the line weighting added above. That needs a positive
    // reference; otherwise it is 0.
    shownOverall_ =
        weighted
            ? (ref > 0.0 ? static_cast<float>(CalcOverallLevel(shown_.data(), count, ref, OverallWindow()))
                         : 0.0f)
            : static_cast<float>(TrackAmplitude(overall, s.amplitudeType, ref));
    graph_.busy_ = 0;
}

void CTrack3DAverage::Update() {
    CWaitCursor wait;
    shown_.clear();
    shownOverall_ = 0.0f;
    // shown_ is already cleared here, so a view that follows the frame is left without an averaged
    // spectrum.
    if (graph_.TimeSync()) return;
    if (graph_.GetSettings()->averaging.source != 0)
        CombineBatchResults(graph_.GetSettings()->averaging.type);
    else
        AverageRange(graph_.GetSettings()->averaging.type);
    Convert(averaged_.data(), static_cast<int>(averaged_.size()), averagedOverall_);
}

bool CTrack3DAverage::SetRangeFromSteps(double value) {
    TrackGraphSettings& s = *graph_.GetSettings();
    const int i = graph_.FindStepByRotation(value);
    if (i < 0) return false;
    // A count below 1 is treated as 1, and the end stops at the last step: from step 10 with count
    // 5 the range ends on step 14, or on step 11 if there are 12 steps. Just the range is set; the
    // average is not recomputed here.
    const int j = std::min(i + std::max(1, +s.averaging.count) - 1, graph_.steps_.Count() - 1);
    // The range starts on the step found, as it ends on one: a start left where it was asked
    // (up to halfway to the next step) would let the average's half step either side drop the
    // first step or take in the one before.
    s.rangeSelStart = graph_.steps_.steps[i].value;
    s.rangeSelEnd = graph_.steps_.steps[j].value;
    return true;
}

void CTrack3DAverage::CombineBatchResults(int mode) {
    BusyGuard guard(graph_.busy_);
    // The guard ends with this method, which lets the Convert that follows in Update take busy_
    // itself.
    if (!guard.Acquired()) return;
    averaged_.clear();
    averagedOverall_ = 0.0f;
    stepCount_ = 0;
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    const int index = analysis ? analysis->FindResult(graph_.GetId()) : -1;
    if (index >= 0) {
        // The count every step and every written file has.
        int n = static_cast<int>(analysis->GetResult(index).lineCount);
        if (graph_.steps_.rowLength > 0) n = std::min(n, +graph_.steps_.rowLength);
        // In this mode stepCount_ is whatever the combination returns, not a number of steps in
        // the range; zero or less means there is no overall to compute.
        stepCount_ = CombineAnalysisResultFiles(GetGraphDataManager(), n, mode, &averaged_);
        if (stepCount_ > 0)
            averagedOverall_ = static_cast<float>(
                OverallPower(OverallWindow(), static_cast<int>(averaged_.size()), averaged_.data()));
    }
}
