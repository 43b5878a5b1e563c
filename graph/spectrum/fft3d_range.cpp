// The FFT-3D view's searches by time and frequency, the time-range average that replaces the
// frame spectrum while averaging is on, the averaging notices and the peak detection that
// places the pick-ups.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/util/number_text.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/busy_guard.h"
#include "graph/core/graph_context.h"
#include "graph/core/peak_cursors.h"
#include "graph/spectrum/fft3d_graph.h"
#include "manager/data_manager.h"
#include "platform/gui/win_app.h"

int CFft3DGraph::FindFrameIndex(double t) const {
    return CShortTimeSpectrumList::FindFrame(list_.DisplayFrames(), t, false,
                                             settings_.fast3dOff == 0 ? settings_.thinRatio : 1);
}

int CFft3DGraph::FindRawFrameIndex(double t) const {
    return CShortTimeSpectrumList::FindFrame(list_.PowerFrames(), t, false, 1);
}

int CFft3DGraph::FindLineIndex(double f, int frame) const {
    int count = 0;
    if (perFrameMode_ == 1) {
        const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
        if (frame < 0 || frame >= static_cast<int>(frames.size())) return -1;
        count = frames[frame].count;
    } else {
        count = static_cast<int>(rangeAverage_.size());
    }
    if (count < 1) return -1;
    return CShortTimeSpectrumList::FindLine(f, list_.LineSpacing(), count);
}

bool CFft3DGraph::ShownSpectrum(const float** values, int* count, double* overall) const {
    if (perFrameMode_ == 1) {
        const int k = FindFrameIndex(settings_.frameMarker.position);
        if (k < 0) return false;
        const SpectrumFrame& frame = list_.DisplayFrames()[k];
        *values = frame.values;
        *count = frame.count;
        *overall = frame.overall;
        return true;
    }
    if (displayAverage_.empty()) return false;
    *values = displayAverage_.data();
    *count = static_cast<int>(displayAverage_.size());
    *overall = displayAverageOverall_;
    return true;
}

void CFft3DGraph::UpdateRangeAverage() {
    if (perFrameMode_ != 0) return;
    CWaitCursor wait;
    if (settings_.rangeAveraging.direction == 0)
        AverageFramesInRange(settings_.rangeAveraging.mode);
    else
        CombineAnalysisFiles(settings_.rangeAveraging.mode);
    ConvertRangeAverage();
}

void CFft3DGraph::AverageFramesInRange(int mode) {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    rangeAverage_.clear();
    rangeAverageOverall_ = 0.0;
    averagedCount_ = 0;
    const std::vector<SpectrumFrame>& frames = list_.PowerFrames();
    AnalysisChannel channel;
    if (frames.empty() || !LookUpAnalysisChannel(settings_.analysis.channel, true, &channel)) return;
    double t1 = settings_.rangeStart, t2 = settings_.rangeEnd;
    if (t2 <= t1) std::swap(t1, t2);
    // The frames in the range follow each other in the list.
    auto first =
        std::find_if(frames.begin(), frames.end(), [&](const SpectrumFrame& f) { return f.time >= t1; });
    auto last = std::find_if(first, frames.end(), [&](const SpectrumFrame& f) { return f.time > t2; });
    const int n = static_cast<int>(last - first);
    if (n < 1 || !AverageSpectrumFrames(&*first, n, mode, &rangeAverage_)) return;
    averagedCount_ = n;
    rangeAverageOverall_ =
        OverallPower(settings_.analysis.window, static_cast<int>(rangeAverage_.size()), rangeAverage_.data());
}

void CFft3DGraph::ConvertRangeAverage() {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    displayAverage_.clear();
    displayAverageOverall_ = 0.0;
    double ref = 0.0;
    if (rangeAverage_.empty() || AnalysisDbReference(settings_.analysis.channel, &ref) != 0) return;
    if (!(ref > 0.0) || !std::isfinite(ref)) return;
    const SpectrumAnalysisRecord& a = settings_.analysis;
    displayAverage_.assign(rangeAverage_.size(), 0.0f);
    displayAverageOverall_ = ConvertPowerLines(
        rangeAverage_.data(), static_cast<int>(rangeAverage_.size()), rangeAverageOverall_,
        SpectrumUnit{a.unit, a.weighting, a.window, ref, list_.LineSpacing()}, displayAverage_.data());
}

void CFft3DGraph::SetRangeFromFrameCount(double start) {
    AnalysisChannel channel;
    if (!LookUpAnalysisChannel(settings_.analysis.channel, true, &channel)) return;
    const int frameCount = settings_.rangeAveraging.frameCount;
    const double n = std::trunc(settings_.analysis.lines * 2.56);
    const double step = n - std::trunc(settings_.analysis.overlap * 0.01 * n);
    if (frameCount <= 0 || step < 1.0) return;
    settings_.rangeStart = start;
    settings_.rangeEnd =
        start + RateToPeriodMs(channel.channel->samplingRate) * (step * (frameCount - 1) + 1);
}

void CFft3DGraph::DetectPickupPeaks(int code) {
    const float* values = nullptr;
    int count = 0;
    double overall = 0.0;
    if (!ShownSpectrum(&values, &count, &overall)) return;
    const double spacing = list_.LineSpacing();
    MovePeakCursors(settings_.pickup, values, count, code, [spacing](int i) { return i * spacing; });
}

void CFft3DGraph::ApplyAveraging(const DisplayNotice& notice) {
    if (!notice.wParam) return;
    std::memcpy(&settings_.rangeAveraging, reinterpret_cast<const void*>(notice.wParam),
                sizeof settings_.rangeAveraging);
    settings_.rangeAveraging.off = 0;
    perFrameMode_ = 0;
    const bool setRange = settings_.rangeAveraging.direction == 0 && settings_.rangeAveraging.frameCount > 0;
    if (setRange) SetRangeFromFrameCount(settings_.rangeStart);
    Recalculate();
    UpdateRangeAverage();
    if (setRange) CopyTimeBarToMarkers();
    BuildMarks();
    RedrawNow();
}

void CFft3DGraph::EndAveraging() {
    settings_.rangeAveraging.off = 1;
    perFrameMode_ = 1;
    Recalculate();
    UpdateRangeAverage();
    BuildMarks();
    RedrawNow();
}
