/*
 * Decides when the pane's spectrum is computed and from which data, while spectrum_ does the
 * computing and holds the result. Recorded data goes through Recalculate, which takes one frame, a
 * range of frames or the analysis files and converts the outcome for display; a computed flag of 0
 * makes ComputeIfDue run it. During monitoring Recalculate returns at once, and results come in
 * two halves instead: a copy, then a finish that converts it. CopyTick has to precede FinishTick,
 * because the outcome of the copy is kept between them.
 */
#include "graph/spectrum/fft2d_analysis.h"

#include <cstring>
#include <utility>

#include "data/util/number_text.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/spectrum/fft2d_graph.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

void CFft2DAnalysis::ShowSpectrum(std::vector<float> display, int count, double lineSpacing, float overall) {
    res().display = std::move(display);
    res().displayCount = count;
    res().lineSpacing = lineSpacing;
    res().displayOverall = overall;
    // Marks the result as done, so ComputeIfDue does not replace the spectrum just handed in.
    res().computed = 1;
}

void CFft2DAnalysis::ComputeIfDue() {
    if (res().computed != 0) return;
    if (pane_.options().singleFrame == 1)
        Recalculate(settings_.timeAxis.position, 0.0);
    else
        Recalculate(settings_.rangeStart, settings_.rangeEnd);
    // Set even if Recalculate held back for a pause or monitoring, so later draws do not retry
    // until the flag is put back to 0.
    res().computed = 1;
}

void CFft2DAnalysis::Recalculate(double t0, double t1) {
    if (res().paused || IsGraphMonitoring()) return;
    const SpectrumPaneOptions& options = pane_.options();
    if (options.singleFrame == 1) {
        spectrum_.ComputeFrameSpectrum(t0);
    } else {
        CWaitCursor wait;
        // Direction 1 combines the analysis files, and t0 and t1 play no part; any other direction
        // averages the frames between them.
        if (settings_.rangeAveraging.direction == 1) {
            spectrum_.CombineAnalysisFiles(settings_.rangeAveraging.mode);
        } else {
            spectrum_.ComputeRangeFrames(t0, t1);
            spectrum_.AverageFrames(settings_.rangeAveraging.mode);
        }
    }
    // data() of an empty vector need not be null, so an empty result is passed as an explicit
    // null.
    ConvertToDisplay(res().result.empty() ? nullptr : res().result.data(), res().resultCount, res().overall);
    if (options.singleFrame == 1) UpdateReadouts();
}

void CFft2DAnalysis::UpdateReadouts() {
    const SpectrumPaneOptions& options = pane_.options();
    if (options.dbAdjustReadoutOff == 0) spectrum_.UpdateDbAdjustReadout();
    if (options.sensitivityReadoutOff == 0) spectrum_.UpdateSensitivityReadout();
}

void CFft2DAnalysis::RecalculateSingleFrameTimes() {
    // The pane's own time position counts only when both sync switches are off (1); with either
    // on, the frame starts at the range start.
    const double t = settings_.tySyncOff == 1 && settings_.contourSyncOff == 1 ? settings_.timeAxis.position
                                                                               : settings_.rangeStart;
    SetFrameTimeRange(t);
    Recalculate(t, 0.0);
}

void CFft2DAnalysis::RecalculateCurrent() {
    if (pane_.options().singleFrame == 1)
        RecalculateSingleFrameTimes();
    else
        Recalculate(settings_.rangeStart, settings_.rangeEnd);
}

void CFft2DAnalysis::SetFrameTimeRange(double t) {
    Fft2DChannel channel;
    // Without a channel there is no sampling rate to work with, so the old range and its frame
    // flag stay.
    if (!spectrum_.LookUpChannel(&channel, true)) return;
    settings_.rangeStart = t;
    // One frame long: 1024 points at a period of 0.5 ms end at t + 512 ms.
    settings_.rangeEnd = t + spectrum_.FrameSize() * RateToPeriodMs(channel.channel->samplingRate);
    rangeIsFrame_ = true;
}

void CFft2DAnalysis::SetChosenRange(double start, double end) {
    settings_.rangeStart = start;
    settings_.rangeEnd = end;
    rangeIsFrame_ = false;
}

AnalysisSpan CFft2DAnalysis::ShownRange() const {
    // The frame flag counts only in single-frame mode, because ApplyAveraging can lengthen the
    // range without clearing it.
    return ShownAnalysisSpan(settings_.analysis.channel, spectrum_.FrameSize(),
                             rangeIsFrame_ && pane_.options().singleFrame == 1, settings_.rangeStart,
                             settings_.rangeEnd);
}

bool CFft2DAnalysis::MoveToTime(double ms) {
    if (IsGraphMonitoring() || pane_.options().singleFrame != 1) return false;
    settings_.timeAxis.position = ms;
    SetFrameTimeRange(ms);
    Recalculate(settings_.timeAxis.position, 0.0);
    return true;
}

bool CFft2DAnalysis::FollowRange(double start, double end) {
    if (IsGraphMonitoring() || pane_.options().singleFrame != 1) return false;
    settings_.timeAxis.position = start;
    // Keeps the announced end for the read-out, although just the one frame at start is computed.
    SetChosenRange(start, end);
    Recalculate(settings_.timeAxis.position, 0.0);
    return true;
}

void CFft2DAnalysis::ConvertToDisplay(const float* values, int count, double overallValue) {
    if (spectrum_.ConvertToDisplay(values, count, overallValue) && settings_.peakDetectOff == 0)
        pane_.cursors().PlacePeakCursors(settings_.peakDetectMode == 0 ? 89 : 90);
}

void CFft2DAnalysis::ApplyAveraging(const void* record) {
    // The record must have the layout and at least the size of rangeAveraging, since its bytes are
    // copied as they are.
    if (record) std::memcpy(&settings_.rangeAveraging, record, sizeof settings_.rangeAveraging);
    SpectrumAveraging& range = settings_.rangeAveraging;
    // Set after the copy, so a record that arrives with off = 1 still switches averaging on.
    range.off = 0;
    pane_.options().singleFrame = 0;
    Fft2DChannel channel;
    if (range.direction == 0 && range.frameCount > 0) {
        if (spectrum_.LookUpChannel(&channel, true)) {
            const int n = spectrum_.FrameSize();
            // Distance between frame starts: 1024 points at 50 percent overlap give 1024 - 512 =
            // 512. Ten frames then need 512 * 9 + 1024 + 1 = 5633 samples. A frame count of 0 or
            // less leaves the range end alone.
            const int step = n - static_cast<int>(range.overlap * 0.01 * n);
            const double samples = static_cast<double>(step) * (range.frameCount - 1) + n + 1;
            settings_.rangeEnd =
                settings_.rangeStart + samples * RateToPeriodMs(channel.channel->samplingRate);
        }
    } else if (range.direction == 1) {
        SetFrameTimeRange(settings_.rangeStart);
    }
    Recalculate(settings_.rangeStart, settings_.rangeEnd);
}

void CFft2DAnalysis::CancelAveraging() {
    settings_.rangeAveraging.off = 1;
    // Has to be set before the recalculation, which reads it to choose between a frame and a
    // range.
    pane_.options().singleFrame = 1;
    RecalculateSingleFrameTimes();
}

void CFft2DAnalysis::SendTimePosition() {
    // The parameters point into the live settings, not at copies. SendMessage returns once the
    // host has handled it.
    if (CWnd* host = pane_.GetHostView())
        host->SendMessage(kMsgPaneTimePosition, reinterpret_cast<WPARAM>(&settings_.timeAxis.position),
                          reinterpret_cast<LPARAM>(&settings_.analysis.channel));
}

void CFft2DAnalysis::SendTimeRange() {
    if (CWnd* host = pane_.GetHostView())
        host->SendMessage(kMsgTimeRange, reinterpret_cast<WPARAM>(&settings_.timeBarOff),
                          reinterpret_cast<LPARAM>(&settings_.analysis.channel));
}

void CFft2DAnalysis::BeginMonitor() {
    spectrum_.BeginTriggerHistory();
    pane_.options().singleFrame = 1;
    started_ = true;
}

void CFft2DAnalysis::EndMonitor() {
    spectrum_.EndTriggerHistory();
    started_ = false;
}

int CFft2DAnalysis::CopyMonitorSpectrum() {
    if (res().paused) return 0;
    const SpectrumAveraging& live = settings_.liveAveraging;
    CDataManager* dm = GetGraphDataManager();
    // Without a data manager this counts as not recording, so direction 0 falls back to copying a
    // plain frame.
    const bool recording = dm && (dm->GetStateFlags() & kStateTriggerRecording) != 0;
    // A plain frame is just copied here and its spectrum left to FinishMonitorSpectrum; the other
    // two sources return their own outcome.
    if (live.off == 1 || (live.direction == 0 && !recording))
        return spectrum_.CopyMonitorFrame() ? kFramePending : 0;
    if (live.direction == 0) return spectrum_.FetchRealtimeSpectrum();
    if (live.direction == 1) return spectrum_.ComputeTriggerSpectra();
    return 0;
}

int CFft2DAnalysis::FinishMonitorSpectrum(int copied) {
    // A pending copy (2) is computed now and a 1 passes straight on; whatever does not end as 1
    // leaves the display untouched.
    const int fresh = copied == kFramePending ? spectrum_.FinishMonitorSpectrum() : copied;
    if (fresh != 1) return 0;
    ConvertToDisplay(res().result.data(), res().resultCount, res().overall);
    UpdateReadouts();
    return 1;
}

void CFft2DAnalysis::CopyTick() {
    // The pause state is noted at the copy, so a pause that arrives before FinishTick does not
    // change what TickPaused says of this tick.
    tickPaused_ = res().paused;
    tickCopy_ = tickPaused_ ? 0 : CopyMonitorSpectrum();
}

bool CFft2DAnalysis::FinishTick() {
    const bool fresh = FinishMonitorSpectrum(tickCopy_) == 1;
    // Cleared so that a second FinishTick without a new copy reports nothing.
    tickCopy_ = 0;
    return fresh;
}

void CFft2DAnalysis::OnDataEvent(const DisplayNotice& notice) {
    const bool monitoring = IsGraphMonitoring();
    switch (notice.code) {
        case kNoticeTimePosition:
            // wParam carries the address of a double, so zero is ignored. An averaging pane keeps
            // its range.
            if (pane_.options().singleFrame == 1 && notice.wParam != 0) {
                const double t = *reinterpret_cast<const double*>(notice.wParam);
                settings_.timeAxis.position = t;
                SetFrameTimeRange(t);
            }
            break;
        case kNoticeDataSwitched:
            if (!monitoring) res().computed = 0;
            break;
        case kNoticePauseOn:
            res().paused = 1;
            break;
        case kNoticePauseOff:
            res().paused = 0;
            break;
        case kNoticeVirtualChannelDeleted: {
            CDataManager* dm = GetGraphDataManager();
            // Recomputes only if the deleted channel was the pane's own, seen by its lookup
            // failing; a missing data manager counts the same.
            if (!monitoring && (!dm || dm->FindChanData(settings_.analysis.channel) < 0)) res().computed = 0;
            break;
        }
        case kNoticeRefresh:
            // The notice's value becomes the flag itself: 0 asks for a computation at the next
            // draw, non-zero marks the result as done.
            if (!monitoring) res().computed = static_cast<std::int32_t>(notice.wParam);
            break;
        case kNoticeDataEvent:
            if (!monitoring) break;
            // Catches a pane that has not started its trigger history although monitoring already
            // runs.
            if (!started_) pane_.BeginMonitor();
            if (!res().paused && settings_.liveAveraging.off == 0 && settings_.liveAveraging.direction == 1 &&
                spectrum_.ComputeTriggerSpectra() == 1)
                ConvertToDisplay(res().result.data(), res().resultCount, res().overall);
            break;
        default:
            break;
    }
}
