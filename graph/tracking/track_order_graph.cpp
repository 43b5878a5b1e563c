/*
 * Drives a pane that shows one amplitude spectrum, taken from a single rotation step or combined
 * from the steps inside the selected rotation range. In range mode ComputeDisplaySpectrum combines
 * first, and ConvertRangeSpectrum then turns the power in averaged_ into shown_, in the amplitude
 * type of the settings. In step mode both are bypassed and DrawnSpectrum hands out the step's own
 * line array. Notices go to the cursors, the side panel or the base pane, and export and batch
 * requests answer with the pane's error value.
 */
#include "graph/tracking/track_order_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/files/data_file_header.h"
#include "dsp/analysis/analysis_manager.h"
#include "dsp/spectrum_level.h"
#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/notice_codes.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

CTrackOrderGraph::CTrackOrderGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView)
    : CTrack2DPane(paneLayout, panePosition, analysisType, hostView),
      axes_(*this, analysisType == kAnalysisFreqTrack2D) {}

CCbTrack2DGraph::CCbTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackOrderGraph(paneLayout, panePosition, kAnalysisCbTrack2D, hostView) {}

CCrTrack2DGraph::CCrTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackOrderGraph(paneLayout, panePosition, kAnalysisCrTrack2D, hostView) {}

CFreqTrack2DGraph::CFreqTrack2DGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackOrderGraph(paneLayout, panePosition, kAnalysisFreqTrack2D, hostView) {}

// Any type other than 41 and 21 falls through to the constant-bandwidth pane. The nothrow form
// yields null when the allocation fails, so the caller must test the result before using it.
CGraph2D* NewTrackOrderPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView) {
    if (analysisType == kAnalysisFreqTrack2D)
        return new (std::nothrow) CFreqTrack2DGraph(paneLayout, panePosition, hostView);
    if (analysisType == kAnalysisCrTrack2D)
        return new (std::nothrow) CCrTrack2DGraph(paneLayout, panePosition, hostView);
    return new (std::nothrow) CCbTrack2DGraph(paneLayout, panePosition, hostView);
}

int CTrackOrderGraph::LoadSettings(plat::File* file, const char* version) {
    const int result = CTrack2DPane::LoadSettings(file, version);
    // Runs after the base class has read the record, since the axes work on the loaded settings.
    // Only the constant-ratio pane moves its scale steps and ends here.
    if (IsRatio()) axes_.Normalize(true);
    return result;
}

double CTrackOrderGraph::PixelToOrder(int x) {
    // The axis minimum is the answer whenever the axis leaves v unwritten.
    double v = settings_.xAxis.minimum;
    axes_.x().PixelToValue(x, &v);
    return v;
}

int CTrackOrderGraph::FindLineByOrder(double order, int step) const {
    int n = 0;
    if (StepMode()) {
        const int count = steps_.Count();
        if (count < 1 || step >= count) return -1;
        // On equal line counts the first step wins.
        if (step < 0) step = steps_.steps[0].lineCount < steps_.steps[count - 1].lineCount ? count - 1 : 0;
        n = steps_.steps[step].lineCount;
    } else {
        n = static_cast<int>(shown_.size());
    }
    const double spacing = request_.lineSpacing;
    // Written as a negated comparison so that a NaN spacing is refused along with zero and
    // negative ones, before the division below.
    if (n < 1 || !(spacing > 0.0)) return -1;
    if (!(order >= 0.0)) return 0;
    // Catching orders at or past the last line here also keeps a huge quotient from overflowing
    // the cast to int. The small addend below matters for cases such as 0.3 / 0.1, which is
    // 2.9999999999999996 in doubles and would floor to 2 instead of 3.
    if (order >= (n - 1) * spacing) return n - 1;
    // A position a cursor took from a line (line x spacing) finds that line again, whatever the
    // division rounded.
    return std::clamp(static_cast<int>(std::floor(order / spacing + 1e-9)), 0, n - 1);
}

// The pointer is borrowed from shown_ or from the step, so it must not be kept across a
// recalculation. A null return can come with a count of 0, so callers test before reading.
const float* CTrackOrderGraph::DrawnSpectrum(int* count) const {
    *count = 0;
    if (!StepMode()) {
        *count = static_cast<int>(shown_.size());
        return shown_.empty() ? nullptr : shown_.data();
    }
    const int step = ShownStep();
    if (step < 0) return nullptr;
    *count = steps_.steps[step].lineCount;
    return steps_.steps[step].spectrum;
}

void CTrackOrderGraph::ComputeDisplaySpectrum() {
    if (StepMode()) return;
    // Averaging over triggers combines the result files of the batch run.
    if (settings_.averaging.source != 0)
        CombineBatchResults(settings_.averaging.type);
    else
        BuildRangeSpectrum(settings_.averaging.type);
    // Runs after either branch, because it reads what the combination left in averaged_ and
    // averagedOverall_.
    ConvertRangeSpectrum();
}

intptr_t CTrackOrderGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeCursorSync:
            // wParam carries the address of the sender's record, read during this call. With
            // syncing switched off or no record the notice still counts as answered and does not
            // reach the base class.
            if (settings_.cursorSyncOff == 0 && notice.wParam)
                cursors_.ApplyCursorNotice(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        default:
            return CTrack2DPane::HandleNotice(notice);
    }
}

int CTrackOrderGraph::OnMessage(const DisplayNotice& notice) {
    // The side panel is asked first; only a message it does not claim as its own control is
    // treated as mouse input for the cursors.
    if (!side_.OnControl(notice)) cursors_.OnMouse(notice);
    return 0;
}

void CTrackOrderGraph::DrawMarkers(CDC* dc, int flag) {
    // The cursors are inverted onto the plot, so one extra or missing call leaves a stray line or
    // wipes one out. They are skipped while the graph is monitoring.
    if (flag == 0 && dc && !IsGraphMonitoring()) cursors_.DrawAll(dc);
    CTrack2DPane::DrawMarkers(dc, flag);
}

intptr_t CTrackOrderGraph::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    // The pane exports the whole data only; a batch run computes its range first.
    if (kind.range) return 0;
    if (kind.batch) {
        // Recalculate must precede the display spectrum, which is built from the analysis results.
        Recalculate();
        ComputeDisplaySpectrum();
    }
    ClearError();
    const auto* path = reinterpret_cast<const char*>(notice.wParam);
    if (kind.statistics)
        WritePickupCsv(path);
    else
        WriteSpectrumCsv(path);
    return reinterpret_cast<intptr_t>(GetError());
}

intptr_t CTrackOrderGraph::PaneAveragingBatch(const DisplayNotice& notice) {
    // A null wParam keeps the present averaging settings; otherwise wParam must point to a
    // complete averaging block, as the whole of it is copied.
    if (notice.wParam)
        std::memcpy(&settings_.averaging, reinterpret_cast<const void*>(notice.wParam),
                    sizeof settings_.averaging);
    displayOptions_.averagingOff = static_cast<std::int32_t>(notice.lParam);
    ClearError();
    WriteBatchAnalysisFile();
    return reinterpret_cast<intptr_t>(GetError());
}

void CTrackOrderGraph::PaneCsvFileName(char* name, int exportKind) {
    // The frame's buffer holds a full path.
    CopyCsvFileName(BuildCsvFileName(exportKind), name, MAX_PATH);
}

void CTrackOrderGraph::BuildRangeSpectrum(int type) {
    // Cleared before any check, so each early return below leaves an empty spectrum, and
    // ConvertRangeSpectrum then shows nothing instead of the previous range.
    averaged_.clear();
    averagedOverall_ = 0.0;
    averagedCount_ = 0;
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    CDataManager* data = GetGraphDataManager();
    const int index = analysis ? analysis->FindResult(GetId()) : -1;
    if (!data || index < 0) return;
    const TrackingResult& r = analysis->GetResult(index);
    if (!r.computed || r.stepCount == 0 || r.lineCount == 0 || !r.stepValues || !r.stepStatus) return;
    double from = settings_.rangeSelStart, to = settings_.rangeSelEnd;
    // The range may have been selected from high to low.
    if (to < from) std::swap(from, to);
    TrackSizing sizing;
    ReadTrackSizing(settings_, GetVariant(), &sizing);
    // Half a step of tolerance at both ends keeps steps whose measured rotation is slightly off.
    // With a step of 100 and a range of 1000 to 2000, values from 950 to 2050 are taken.
    const double half = sizing.rangeStep * 0.5;
    const double radius = TrackWheelRadius(data);
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t i = 0; i < r.stepCount; ++i) {
        // Step values are stored in rpm, while the range ends are in the unit of the settings, so
        // each value is converted before comparing.
        const double v = TrackRpmToRotation(r.stepValues[i], settings_.rotationUnit, radius);
        // Short steps (status 3) count in the order spectra, not in the frequency one.
        const bool kept = r.stepValues[i] > 0.0f && TrackStatusKept(Family(), r.stepStatus[i]);
        if (kept && v > 0.0 && v >= from - half && v <= to + half) chosen.push_back(i);
    }
    if (chosen.empty()) return;
    // Rows lie lineCount floats apart even when only L of them are read. With 12801 stored lines,
    // step 2 starts at float 25602, whatever L is.
    const std::size_t stride = r.lineCount;
    const int L = ResultRowLines(static_cast<int>(r.lineCount));
    std::vector<double> acc(static_cast<std::size_t>(L), 0.0);
    std::vector<float> work;
    // Fixed weight of the running average used for types other than 0 and 1. With four steps it is
    // 0.25, and the rows end up weighted 0.42, 0.14, 0.19 and 0.25, because the first is copied in
    // whole.
    const double w = 1.0 / static_cast<double>(chosen.size());
    for (std::uint32_t i : chosen) {
        const float* row = r.spectra + static_cast<std::size_t>(i) * stride;
        // The constant-ratio pane weights each step at its own rotation before combining.
        if (IsRatio()) {
            // Works on a copy, as weighting the result row in place would weight it again at the
            // next rebuild.
            work.assign(row, row + L);
            WeightPowerRow(work.data(), L, r.stepValues[i]);
            row = work.data();
        }
        // One loop per kind, each simple enough to vectorise: 500 steps of 12801 lines add up.
        if (averagedCount_ == 0)
            std::copy_n(row, L, acc.begin());
        else if (type == 1)
            for (int k = 0; k < L; ++k) acc[k] += row[k];
        else if (type == 0)
            for (int k = 0; k < L; ++k) acc[k] = std::max<double>(acc[k], row[k]);
        else
            for (int k = 0; k < L; ++k) acc[k] = static_cast<float>(row[k] * w + acc[k] * (1.0 - w));
        ++averagedCount_;
    }
    averaged_.resize(static_cast<std::size_t>(L));
    // Type 1 has only summed so far and is divided by the count here; the other types are already
    // final.
    for (int k = 0; k < L; ++k)
        averaged_[k] = static_cast<float>(type == 1 ? acc[k] / averagedCount_ : acc[k]);
    averagedOverall_ =
        OverallPower(IsRatio() || IsFrequency() ? settings_.windowKind : 0, L, averaged_.data());
}

int CTrackOrderGraph::ResultRowLines(int resultLines) const {
    if (!IsFrequency()) return resultLines;
    TrackSizing sizing;
    ReadTrackSizing(settings_, GetVariant(), &sizing);
    return std::min(resultLines, sizing.fftLines + 1);
}

// Each step needs its own weighting because an order's frequency follows the rotation: order 2 is
// 100 Hz at 3000 rpm but 200 Hz at 6000 rpm. Without a dB reference the row stays as it is.
void CTrackOrderGraph::WeightPowerRow(float* row, int lines, float rpm) {
    CDataManager* data = GetGraphDataManager();
    double ref = 0.0;
    if (data && GetTrackDbReference(*data, settings_, Family(), GetGraphAppSettings().dbAdjustSelector, &ref))
        WeightTrackPowerRow(row, lines, rpm, settings_, Family(), request_.lineSpacing, ref);
}

void CTrackOrderGraph::ConvertRangeSpectrum() {
    shown_.clear();
    shownOverall_ = 0.0f;
    CDataManager* data = GetGraphDataManager();
    double ref = 0.0;
    if (averaged_.empty() || !data ||
        !GetTrackDbReference(*data, settings_, Family(), GetGraphAppSettings().dbAdjustSelector, &ref))
        return;
    // Amplitude type 4 is dB; weighting 1 is A and 2 is C.
    const bool weighted =
        settings_.amplitudeType == 4 && (settings_.weighting == 1 || settings_.weighting == 2);
    shown_.resize(averaged_.size());
    for (std::size_t k = 0; k < averaged_.size(); ++k) {
        double v = TrackAmplitude(averaged_[k], settings_.amplitudeType, ref);
        // The frequency pane weights its dB lines here, at each line's frequency.
        if (weighted && IsFrequency()) v += TrackWeighting(settings_.weighting, k * request_.lineSpacing);
        shown_[k] = static_cast<float>(v);
    }
    // A weighted overall is worked out from the shown lines, since in the frequency pane
    // averagedOverall_ was summed before any weighting. It needs a positive reference, otherwise 0
    // is shown.
    if (weighted)
        shownOverall_ =
            ref > 0.0
                ? static_cast<float>(CalcOverallLevel(shown_.data(), static_cast<int>(shown_.size()), ref,
                                                      IsRatio() || IsFrequency() ? settings_.windowKind : 0))
                : 0.0f;
    else
        shownOverall_ = static_cast<float>(TrackAmplitude(averagedOverall_, settings_.amplitudeType, ref));
}
