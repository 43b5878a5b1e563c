// The FFT-3D view's searches by time and frequency, the time-range average that replaces the
// frame spectrum while averaging is on (from the frames or from the analysis-result files), the
// averaging notices and the peak detection that places the pick-ups.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/util/number_text.h"
#include "dsp/spectrum_level.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/busy_guard.h"
#include "graph/core/graph_context.h"
#include "graph/core/peak_cursors.h"
#include "graph/spectrum/fft3d_graph.h"
#include "manager/data_manager.h"
#include "platform/gui/win_app.h"

// The search gets the ratio by which the waterfall thins its frames while fast drawing is on
// (fast3dOff is 0), and 1 when each frame counts.
int CFft3DGraph::FindFrameIndex(double t) const {
    return CShortTimeSpectrumList::FindFrame(list_.DisplayFrames(), t, false,
                                             settings_.fast3dOff == 0 ? settings_.thinRatio : 1);
}

int CFft3DGraph::FindRawFrameIndex(double t) const {
    return CShortTimeSpectrumList::FindFrame(list_.PowerFrames(), t, false, 1);
}

// The line count comes from the given frame in per-frame mode and from the range average
// otherwise, where the frame argument is ignored. Returns -1 when there is no such frame or no
// lines.
int CFft3DAveraging::FindLineIndex(double f, int frame) const {
    int count = 0;
    if (perFrameMode_ == 1) {
        const std::vector<SpectrumFrame>& frames = g_.list_.DisplayFrames();
        if (frame < 0 || frame >= static_cast<int>(frames.size())) return -1;
        count = frames[frame].count;
    } else {
        count = static_cast<int>(rangeAverage_.size());
    }
    if (count < 1) return -1;
    return CShortTimeSpectrumList::FindLine(f, g_.list_.LineSpacing(), count);
}

// Gives the spectrum now on display: the frame at the frame marker, or the converted average. The
// pointer refers to the frame list's or displayAverage_'s own memory, so it must not be kept
// across a recalculation or Update. On false the outputs are untouched.
bool CFft3DAveraging::ShownSpectrum(const float** values, int* count, double* overall) const {
    if (perFrameMode_ == 1) {
        const int k = g_.FindFrameIndex(g_.settings_.frameMarker.position);
        if (k < 0) return false;
        const SpectrumFrame& frame = g_.list_.DisplayFrames()[k];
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

void CFft3DAveraging::Update() {
    if (perFrameMode_ != 0) return;
    CWaitCursor wait;
    const SpectrumAveraging& range = g_.settings_.rangeAveraging;
    // The power average has to be rebuilt first, since the conversion reads it. Each step takes
    // the busy guard itself and releases it on return, before the next one asks for it.
    if (range.direction == 0)
        AverageFramesInRange(range.mode);
    else
        CombineAnalysisFiles(range.mode);
    ConvertRangeAverage();
}

void CFft3DAveraging::AverageFramesInRange(int mode) {
    BusyGuard guard(g_.busy_);
    if (!guard.Acquired()) return;
    // Cleared only once the guard is held, so a refused call keeps the old average, while a
    // failure further down leaves an empty one.
    rangeAverage_.clear();
    rangeAverageOverall_ = 0.0;
    averagedCount_ = 0;
    const SpectrumGraphSettings& s = g_.settings_;
    const std::vector<SpectrumFrame>& frames = g_.list_.PowerFrames();
    AnalysisChannel channel;
    if (frames.empty() || !LookUpAnalysisChannel(s.analysis.channel, true, &channel)) return;
    double t1 = s.rangeStart, t2 = s.rangeEnd;
    // The range may be stored with its ends in either order.
    if (t2 <= t1) std::swap(t1, t2);
    // The frames in the range follow each other in the list.
    auto first =
        std::find_if(frames.begin(), frames.end(), [&](const SpectrumFrame& f) { return f.time >= t1; });
    // Both ends belong to the range: with frames at 0, 100, 200 and 300 ms, a range of 100 to 200
    // gives n = 2.
    auto last = std::find_if(first, frames.end(), [&](const SpectrumFrame& f) { return f.time > t2; });
    const int n = static_cast<int>(last - first);
    // The count is tested before first is dereferenced, because first is the end iterator when no
    // frame lies in the range.
    if (n < 1 || !AverageSpectrumFrames(&*first, n, mode, &rangeAverage_)) return;
    averagedCount_ = n;
    rangeAverageOverall_ =
        OverallPower(s.analysis.window, static_cast<int>(rangeAverage_.size()), rangeAverage_.data());
}

void CFft3DAveraging::CombineAnalysisFiles(int mode) {
    BusyGuard guard(g_.busy_);
    if (!guard.Acquired()) return;
    const SpectrumAnalysisRecord& a = g_.settings_.analysis;
    rangeAverage_.clear();
    rangeAverageOverall_ = 0.0;
    averagedCount_ = CombineAnalysisResultFiles(GetGraphDataManager(), a.lines + 1, mode, &rangeAverage_);
    if (averagedCount_ > 0)
        rangeAverageOverall_ =
            OverallPower(a.window, static_cast<int>(rangeAverage_.size()), rangeAverage_.data());
}

void CFft3DAveraging::ConvertRangeAverage() {
    BusyGuard guard(g_.busy_);
    if (!guard.Acquired()) return;
    displayAverage_.clear();
    displayAverageOverall_ = 0.0;
    double ref = 0.0;
    const SpectrumAnalysisRecord& a = g_.settings_.analysis;
    if (rangeAverage_.empty() || AnalysisDbReference(a.channel, &ref) != 0) return;
    // Written as a negated comparison so that a NaN reference is refused as well; displayAverage_
    // then stays empty and ShownSpectrum reports nothing to show.
    if (!(ref > 0.0) || !std::isfinite(ref)) return;
    displayAverage_.assign(rangeAverage_.size(), 0.0f);
    displayAverageOverall_ = ConvertPowerLines(
        rangeAverage_.data(), static_cast<int>(rangeAverage_.size()), rangeAverageOverall_,
        SpectrumUnit{a.unit, a.weighting, a.window, ref, g_.list_.LineSpacing()}, displayAverage_.data());
}

void CFft3DAveraging::SetRangeFromFrameCount(double start) {
    SpectrumGraphSettings& s = g_.settings_;
    AnalysisChannel channel;
    if (!LookUpAnalysisChannel(s.analysis.channel, true, &channel)) return;
    const int frameCount = s.rangeAveraging.frameCount;
    // A frame takes 2.56 samples per line and the next one starts after the part that does not
    // overlap: 800 lines give n = 2048, and 50 % overlap a step of 1024. An overlap of 100 % gives
    // step 0, and the range is left as it was.
    const double n = std::trunc(s.analysis.lines * 2.56);
    const double step = n - std::trunc(s.analysis.overlap * 0.01 * n);
    if (frameCount <= 0 || step < 1.0) return;
    s.rangeStart = start;
    // The end lies one sample period past the start of the last wanted frame. With 4 frames and a
    // step of 1024 it is 3073 periods after the start: the fourth frame, at 3072, falls inside and
    // a fifth, at 4096, outside.
    s.rangeEnd = start + RateToPeriodMs(channel.channel->samplingRate) * (step * (frameCount - 1) + 1);
}

void CFft3DAveraging::DetectPickupPeaks(int code) {
    const float* values = nullptr;
    int count = 0;
    double overall = 0.0;
    if (!ShownSpectrum(&values, &count, &overall)) return;
    const double spacing = g_.list_.LineSpacing();
    // Line i stands for the frequency i times the line spacing, which is how the pick-ups get
    // positions in Hz.
    MovePeakCursors(g_.settings_.pickup, values, count, code, [spacing](int i) { return i * spacing; });
}

void CFft3DAveraging::Apply(const DisplayNotice& notice) {
    if (!notice.wParam) return;
    SpectrumGraphSettings& s = g_.settings_;
    // The notice carries the address of a whole averaging record, which is copied into the
    // settings; the off field and the mode are then set here, whatever the record held.
    std::memcpy(&s.rangeAveraging, reinterpret_cast<const void*>(notice.wParam), sizeof s.rangeAveraging);
    s.rangeAveraging.off = 0;
    perFrameMode_ = 0;
    const bool setRange = s.rangeAveraging.direction == 0 && s.rangeAveraging.frameCount > 0;
    // The range must be set before Update, which averages the frames between its ends, and
    // Recalculate must come before it too, so that the average is taken from current frames.
    if (setRange) SetRangeFromFrameCount(s.rangeStart);
    g_.Recalculate();
    Update();
    if (setRange) g_.cursors_.CopyTimeBarToMarkers();
    g_.cursors_.BuildMarks();
    g_.RedrawNow();
}

void CFft3DAveraging::End() {
    g_.settings_.rangeAveraging.off = 1;
    // From here the read-outs use the marked frame again. Update returns at once in this mode and
    // leaves the stored averages as they are.
    perFrameMode_ = 1;
    g_.Recalculate();
    Update();
    g_.cursors_.BuildMarks();
    g_.RedrawNow();
}
