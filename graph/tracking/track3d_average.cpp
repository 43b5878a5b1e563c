// The tracking 3-D views' averaged display: the power spectra of the steps inside the range bar
// combined by peak hold, mean or exponential average, converted into the amplitude type; the
// averaging notices; and the time cursor that follows sound playback.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/analysis/analysis_manager.h"
#include "dsp/spectrum_level.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_graph.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/win_app.h"

void CTrack3DGraph::AverageRange(int mode) {
    if (busy_) return;
    busy_ = 1;
    averaged_.clear();
    averagedOverall_ = 0.0f;
    averagedStepCount_ = 0;
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    CDataManager* data = GetGraphDataManager();
    const int index = analysis ? analysis->FindResult(GetId()) : -1;
    if (!data || index < 0) {
        busy_ = 0;
        return;
    }
    const TrackingResult& r = analysis->GetResult(index);
    if (!r.computed || r.stepCount == 0 || r.lineCount == 0 || !r.spectra || !r.stepValues || !r.stepStatus) {
        busy_ = 0;
        return;
    }
    const TrackGraphSettings& s = *GetSettings();
    double a = s.rangeSelStart, b = s.rangeSelEnd;
    if (b < a) std::swap(a, b);
    const double h = std::fabs(s.rangeStep) / 2.0;
    const double radius = TrackWheelRadius(data);
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t i = 0; i < r.stepCount; ++i) {
        const std::uint32_t status = r.stepStatus[i];
        if (!(r.stepValues[i] > 0.0f) || !TrackStatusKept(Family(), status)) continue;
        const double v = TrackRpmToRotation(r.stepValues[i], s.rotationUnit, radius);
        if (v > 0.0 && v >= a - h && v <= b + h) chosen.push_back(i);
    }
    const int n = static_cast<int>(chosen.size());
    if (n == 0) {
        busy_ = 0;
        return;
    }
    // The steps' own line count (the frequency family's is cut to fftLines + 1).
    const int stride = static_cast<int>(r.lineCount);
    const int L = steps_.rowLength > 0 ? std::min(stride, +steps_.rowLength) : stride;
    averaged_.assign(static_cast<std::size_t>(L), 0.0f);
    std::vector<double> sum(static_cast<std::size_t>(L), 0.0);
    const double w = 1.0 / n;  // the exponential weight of the first pass's count
    // Constant ratio in dB(A)/dB(C): each step weighted at its own speed before combining.
    double ref = 0.0;
    const bool weigh = s.amplitudeType == 4 && (s.weighting == 1 || s.weighting == 2) &&
                       GetTrackDbReference(*data, s, Family(), GetGraphAppSettings().dbAdjustSelector, &ref);
    std::vector<float> work(weigh ? static_cast<std::size_t>(L) : 0u);
    for (std::uint32_t i : chosen) {
        const float* row = r.spectra + static_cast<std::size_t>(i) * stride;
        if (weigh) {
            std::copy_n(row, L, work.begin());
            WeightTrackPowerRow(work.data(), L, r.stepValues[i], s, Family(), OrderResolution(), ref);
            row = work.data();
        }
        for (int k = 0; k < L; ++k) {
            switch (mode) {
                case 0:
                    averaged_[k] = averagedStepCount_ == 0 ? row[k] : std::max(averaged_[k], row[k]);
                    break;
                case 1:
                    sum[k] += row[k];
                    break;
                case 2:
                    averaged_[k] = averagedStepCount_ == 0
                                       ? row[k]
                                       : static_cast<float>(row[k] * w + averaged_[k] * (1.0 - w));
                    break;
                default:
                    break;
            }
        }
        ++averagedStepCount_;
    }
    if (mode == 1)
        for (int k = 0; k < L; ++k) averaged_[k] = static_cast<float>(sum[k] / averagedStepCount_);
    averagedOverall_ = static_cast<float>(OverallPower(AveragedOverallWindow(), L, averaged_.data()));
    busy_ = 0;
}

int CTrack3DGraph::AveragedOverallWindow() {
    return TrackLevelWindow(*GetSettings(), Family());
}

void CTrack3DGraph::ConvertAverage(const float* values, int count, double overall) {
    if (busy_) return;
    busy_ = 1;
    shown_.clear();
    shownOverall_ = 0.0f;
    CDataManager* data = GetGraphDataManager();
    const TrackGraphSettings& s = *GetSettings();
    double ref = 0.0;
    if (!values || count < 1 || !data ||
        !GetTrackDbReference(*data, s, Family(), GetGraphAppSettings().dbAdjustSelector, &ref)) {
        busy_ = 0;
        return;
    }
    shown_.resize(static_cast<std::size_t>(count));
    const bool weighted = s.amplitudeType == 4 && (s.weighting == 1 || s.weighting == 2);
    // Lines in Hz take their weighting once, on the combined spectrum.
    const bool weightLines = weighted && Family() == TrackFamily::kFrequency;
    for (int k = 0; k < count; ++k)
        shown_[k] =
            static_cast<float>(TrackAmplitude(values[k], s.amplitudeType, ref) +
                               (weightLines ? TrackWeighting(s.weighting, k * OrderResolution()) : 0.0));
    shownOverall_ = weighted ? (ref > 0.0 ? static_cast<float>(CalcOverallLevel(shown_.data(), count, ref,
                                                                                AveragedOverallWindow()))
                                          : 0.0f)
                             : static_cast<float>(TrackAmplitude(overall, s.amplitudeType, ref));
    busy_ = 0;
}

void CTrack3DGraph::UpdateAverage() {
    CWaitCursor wait;
    shown_.clear();
    shownOverall_ = 0.0f;
    if (TimeSync()) return;
    if (GetSettings()->averaging.source != 0)
        CombineBatchResults(GetSettings()->averaging.type);
    else
        AverageRange(GetSettings()->averaging.type);
    ConvertAverage(averaged_.data(), static_cast<int>(averaged_.size()), averagedOverall_);
}

bool CTrack3DGraph::SetRangeFromSteps(double value) {
    TrackGraphSettings& s = *GetSettings();
    const int i = FindStepByRotation(value);
    if (i < 0) return false;
    const int j = std::min(i + std::max(1, +s.averaging.count) - 1, steps_.Count() - 1);
    // The range starts on the step found, as it ends on one: a start left where it was asked
    // (up to halfway to the next step) would let the average's half step either side drop the
    // first step or take in the one before.
    s.rangeSelStart = steps_.steps[i].value;
    s.rangeSelEnd = steps_.steps[j].value;
    return true;
}

void CTrack3DGraph::DrawTimeCursor(CDC* dc, double timeMs) {
    const Track3DGeometry g = Geometry();
    const int i = FindTrackStepByTime(steps_.steps, timeMs);
    const double v = i >= 0 ? steps_.steps[i].value : 0.0;
    const int p = g.RotationToPixel(v);
    const RECT t = g.RotationStrip(), b = layout_.rotationBand;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    DcScope scope(dc);
    dc->SetROP2(R2_NOTXORPEN);
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    const int cx = g.cx(), cy = g.cy();
    if (g.Normal()) {
        DrawLine(dc, t.left, p, t.right, p);
        const POINT tri[4] = {{b.left, p - cy / 2}, {b.right, p}, {b.left, p + cy / 2}, {b.left, p - cy / 2}};
        dc->Polygon(tri, 3);
        dc->Polyline(tri, 4);
    } else {
        DrawLine(dc, p, t.top, p, t.bottom);
        const POINT tri[4] = {{p, b.top}, {p - cx, b.bottom}, {p + cx, b.bottom}, {p, b.top}};
        dc->Polygon(tri, 3);
        dc->Polyline(tri, 4);
    }
}

void CTrack3DGraph::PaneApplyAveraging(const DisplayNotice& notice) {
    TrackGraphSettings& s = *GetSettings();
    if (!notice.wParam) return;
    std::memcpy(&s.averaging, reinterpret_cast<const void*>(notice.wParam), sizeof s.averaging);
    s.averaging.averagingOff = 0;
    GetDisplayOptions()->averagingOff = 0;
    RedrawMarkers();
    const bool moved = s.averaging.source == 0 && s.averaging.count > 0 && SetRangeFromSteps(s.rangeSelStart);
    Recalculate();
    UpdateAverage();
    EraseReadoutAreas();
    if (moved) CopyRangeToCursors();
    RedrawNow();
}

void CTrack3DGraph::PaneEndAveraging() {
    TrackGraphSettings& s = *GetSettings();
    s.averaging.averagingOff = 1;
    GetDisplayOptions()->averagingOff = 1;
    RedrawMarkers();
    Recalculate();
    UpdateAverage();
    EraseReadoutAreas();
    RedrawNow();
}

const void* CTrack3DGraph::PaneAveragingSettings(const DisplayNotice&) {
    return &GetSettings()->averaging;
}

// Sound playback: the time cursor drawn, moved and taken off (XOR).
void CTrack3DGraph::PaneReplay(const DisplayNotice& notice) {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    switch (notice.code) {
        case kNoticeReplayStart:
            playbackStart_ = playbackLast_ = static_cast<double>(notice.wParam);
            if (dc) DrawTimeCursor(dc, playbackLast_);
            return;
        case kNoticeReplayEnd:
            if (dc) DrawTimeCursor(dc, playbackLast_);
            return;
        default:
            if (dc) DrawTimeCursor(dc, playbackLast_);
            playbackLast_ = playbackStart_ + static_cast<double>(notice.wParam);
            if (dc) DrawTimeCursor(dc, playbackLast_);
            return;
    }
}
