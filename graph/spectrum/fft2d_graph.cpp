#include "graph/spectrum/fft2d_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/util/number_text.h"
#include "graph/core/cursor_colours.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

CFft2DGraph::CFft2DGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CSpectrumPane(paneLayout, panePosition, kAnalysisFft2D, 1, hostView) {
    DefaultSettings();
}

CFft2DGraph::~CFft2DGraph() {
    DestroySideControls();
    EndMonitor();
}

void CFft2DGraph::DefaultSettings() {
    std::memset(&settings_, 0, sizeof settings_);
    SpectrumGraphSettings& s = settings_;
    SetSpectrumAxis(s.freqAxis, 0.0, 1000.0, 100.0);
    SetSpectrumAxis(s.ampAxis, 0.0, 0.1, 0.01);
    SetSpectrumAxis(s.timeAxis, 0.0, 1000.0, 100.0);
    s.tySyncOff = 0;
    s.contourSyncOff = 1;
    s.gridOff = 0;
    s.gridBehind = 1;
    SetSettingsLine(s.plotLine, 0, 0x0000FF, 1, 1, "");
    s.colour3dOff = 1;
    s.viewAngle = 0;
    for (int k = 0; k < 8; ++k) {
        const std::int32_t off = k < 2 ? 0 : 1;
        SetSettingsLine(s.pickup[k], off, kDefaultCursorColours[k], 1, off, "");
    }
    SetSettingsLine(s.frameMarker, 0, 0x0000FF, 2, 1, "FFT frame");
    s.cursorAlwaysOff = 1;
    s.reserved986 = 1;
    s.analysis.channel = 0;
    s.analysis.lines = 400;
    s.analysis.window = kFftWindowHanning;
    s.analysis.unit = 0;
    s.analysis.weighting = 0;
    s.analysis.overlap = 10;
    s.analysis.windowParam = 100.0f;
    s.analysis.inputChannel = 0;
    s.analysis.density = 0;
    SetSpectrumAveraging(s.liveAveraging);
    SetSpectrumAveraging(s.rangeAveraging);
    s.timeBarOff = 1;
    SetSettingsLine(s.rangeMarker, 0, 0xFF0000, 2, 1, "Range");
    s.acOff = 1;
    s.inputAcOff = 1;
    s.fast3dOff = 1;
    s.thinRatio = 2;
    s.trackingSyncOff = 0;
    s.autoScaleOff = 0;
    s.cursorSyncOff = 1;
    s.peakDetectOff = 1;
    s.peakDetectMode = 0;
    std::memset(&options_, 0, sizeof options_);
    options_.singleFrame = 1;
    options_.dbAdjustReadoutOff = 1;
    options_.sensitivityReadoutOff = 1;
}

std::span<BYTE> CFft2DGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

std::span<BYTE> CFft2DGraph::GetOptionsBlock() {
    return {reinterpret_cast<BYTE*>(&options_), sizeof options_};
}

int CFft2DGraph::LoadSettings(plat::File* file, const char* version) {
    const int result = LoadSpectrumGraphSettings(file, version, &settings_);
    // The transform holds 32768 points: a stored resolution above the monitor limit would
    // ask for a longer frame.
    if (settings_.analysis.lines > kMonitorMaxLines) settings_.analysis.lines = kMonitorMaxLines;
    return result;
}

// The computation is the spectrum object's; the pane adds what follows a new display.
void CFft2DGraph::ComputeFrameSpectrum(double t) {
    spectrum_.ComputeFrameSpectrum(t);
}

void CFft2DGraph::ComputeRangeFrames(double t0, double t1) {
    spectrum_.ComputeRangeFrames(t0, t1);
}

void CFft2DGraph::AverageFrames(int mode) {
    spectrum_.AverageFrames(mode);
}

void CFft2DGraph::CombineAnalysisFiles(int mode) {
    spectrum_.CombineAnalysisFiles(mode);
}

int CFft2DGraph::ComputeMonitorSpectrum() {
    return spectrum_.ComputeMonitorSpectrum();
}

int CFft2DGraph::FetchRealtimeSpectrum() {
    return spectrum_.FetchRealtimeSpectrum();
}

int CFft2DGraph::ComputeTriggerSpectra() {
    return spectrum_.ComputeTriggerSpectra();
}

int CFft2DGraph::UpdateMonitorSpectrum() {
    return FinishMonitorSpectrum(CopyMonitorSpectrum());
}

int CFft2DGraph::CopyMonitorSpectrum() {
    if (res().paused) return 0;
    const SpectrumAveraging& live = settings_.liveAveraging;
    CDataManager* dm = GetGraphDataManager();
    const bool recording = dm && (dm->GetStateFlags() & kStateTriggerRecording) != 0;
    if (live.off == 1 || (live.direction == 0 && !recording))
        return spectrum_.CopyMonitorFrame() ? kFramePending : 0;
    if (live.direction == 0) return FetchRealtimeSpectrum();
    if (live.direction == 1) return ComputeTriggerSpectra();
    return 0;
}

int CFft2DGraph::FinishMonitorSpectrum(int copied) {
    const int fresh = copied == kFramePending ? spectrum_.FinishMonitorSpectrum() : copied;
    if (fresh != 1) return 0;
    ConvertToDisplay(res().result.data(), res().resultCount, res().overall);
    if (options_.dbAdjustReadoutOff == 0) UpdateDbAdjustReadout();
    if (options_.sensitivityReadoutOff == 0) UpdateSensitivityReadout();
    return 1;
}

void CFft2DGraph::ConvertToDisplay(const float* values, int count, double overallValue) {
    if (spectrum_.ConvertToDisplay(values, count, overallValue) && settings_.peakDetectOff == 0)
        PlacePeakCursors(settings_.peakDetectMode == 0 ? 89 : 90);
}

void CFft2DGraph::SetFrameTimeRange(double t) {
    Fft2DChannel channel;
    if (!spectrum_.LookUpChannel(&channel, true)) return;
    settings_.rangeStart = t;
    settings_.rangeEnd = t + FrameSize() * RateToPeriodMs(channel.channel->samplingRate);
}

void CFft2DGraph::ShowSpectrum(std::vector<float> display, int count, double lineSpacing, float overall) {
    res().display = std::move(display);
    res().displayCount = count;
    res().lineSpacing = lineSpacing;
    res().displayOverall = overall;
    res().computed = 1;
}

int CFft2DGraph::SaveSettings(plat::File* file) {
    return SaveSpectrumGraphSettings(file, settings_);
}

void CFft2DGraph::BeginMonitor() {
    EndMonitor();
    RECT plot;
    GetPlotRect(&plot);
    monitorPointBuffer_.assign(static_cast<std::size_t>(std::max(0, plot.right - plot.left)) * 4 + 100,
                               POINT{});
    plotRectSeen_ = RECT{};
    spectrum_.BeginTriggerHistory();
    options_.singleFrame = 1;
    monitorStarted_ = 1;
}

void CFft2DGraph::EndMonitor() {
    monitorPointBuffer_.clear();
    monitorPointBuffer_.shrink_to_fit();
    spectrum_.EndTriggerHistory();
    monitorStarted_ = 0;
    monitorCopied_ = false;
}

void CFft2DGraph::Recalculate(double t0, double t1) {
    if (res().paused || IsGraphMonitoring()) return;
    if (options_.singleFrame == 1) {
        ComputeFrameSpectrum(t0);
    } else {
        CWaitCursor wait;
        if (settings_.rangeAveraging.direction == 1) {
            CombineAnalysisFiles(settings_.rangeAveraging.mode);
        } else {
            ComputeRangeFrames(t0, t1);
            AverageFrames(settings_.rangeAveraging.mode);
        }
    }
    ConvertToDisplay(res().result.empty() ? nullptr : res().result.data(), res().resultCount, res().overall);
    if (options_.singleFrame == 1) {
        if (options_.dbAdjustReadoutOff == 0) UpdateDbAdjustReadout();
        if (options_.sensitivityReadoutOff == 0) UpdateSensitivityReadout();
    }
}

void CFft2DGraph::RecalculateSingleFrameTimes() {
    const double t = settings_.tySyncOff == 1 && settings_.contourSyncOff == 1 ? settings_.timeAxis.position
                                                                               : settings_.rangeStart;
    SetFrameTimeRange(t);
    Recalculate(t, 0.0);
}

void CFft2DGraph::RecalculateCurrent() {
    if (options_.singleFrame == 1)
        RecalculateSingleFrameTimes();
    else
        Recalculate(settings_.rangeStart, settings_.rangeEnd);
}

void CFft2DGraph::SendHostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (hostView_) hostView_->SendMessage(message, wParam, lParam);
}

void CFft2DGraph::RedrawAfterChange() {
    EraseOverlays();
    RedrawNow();
}

void CFft2DGraph::RedrawAfterOverlays() {
    SyncSideControls();
    RedrawNow();
}

void CFft2DGraph::RebuildAxes() {
    RebuildSpectrumAxis(settings_.freqAxis);
    RebuildSpectrumAxis(settings_.ampAxis);
}

void CFft2DGraph::FollowTimeRange(double start, double end) {
    if (IsGraphMonitoring() || options_.singleFrame != 1) return;
    SetTimePosition(start);
    settings_.rangeStart = start;
    settings_.rangeEnd = end;
    Recalculate(settings_.timeAxis.position, 0.0);
    RedrawAfterChange();
}

void CFft2DGraph::ApplyAveraging(const DisplayNotice& notice) {
    if (notice.wParam != 0)
        std::memcpy(&settings_.rangeAveraging, reinterpret_cast<const void*>(notice.wParam),
                    sizeof settings_.rangeAveraging);
    SpectrumAveraging& range = settings_.rangeAveraging;
    range.off = 0;
    options_.singleFrame = 0;
    Fft2DChannel channel;
    if (range.direction == 0 && range.frameCount > 0) {
        if (spectrum_.LookUpChannel(&channel, true)) {
            const int n = FrameSize();
            const int step = n - static_cast<int>(range.overlap * 0.01 * n);
            const double samples = static_cast<double>(step) * (range.frameCount - 1) + n + 1;
            settings_.rangeEnd =
                settings_.rangeStart + samples * RateToPeriodMs(channel.channel->samplingRate);
        }
    } else if (range.direction == 1) {
        SetFrameTimeRange(settings_.rangeStart);
    }
    Recalculate(settings_.rangeStart, settings_.rangeEnd);
    RedrawAfterChange();
    SendHostMessage(kMsgTimeRange, reinterpret_cast<WPARAM>(&settings_.timeBarOff),
                    reinterpret_cast<LPARAM>(&settings_.analysis.channel));
}

void CFft2DGraph::CancelAveraging() {
    settings_.rangeAveraging.off = 1;
    options_.singleFrame = 1;
    RecalculateSingleFrameTimes();
    RedrawAfterChange();
    SendHostMessage(kMsgTimeRange, reinterpret_cast<WPARAM>(&settings_.timeBarOff),
                    reinterpret_cast<LPARAM>(&settings_.analysis.channel));
}

intptr_t CFft2DGraph::ExportCsv(const DisplayNotice& notice, bool spectrum, bool recalculate) {
    if (recalculate) RecalculateCurrent();
    ClearError();
    const char* path = reinterpret_cast<const char*>(notice.wParam);
    if (path) {
        if (spectrum)
            WriteSpectrumCsv(path);
        else
            WritePeakCsv(path);
    }
    return reinterpret_cast<intptr_t>(GetError());
}

void CFft2DGraph::OnDataEvent(const DisplayNotice& notice) {
    const bool monitoring = IsGraphMonitoring();
    switch (notice.code) {
        case kNoticeTimePosition:
            if (options_.singleFrame == 1 && notice.wParam != 0) {
                const double t = *reinterpret_cast<const double*>(notice.wParam);
                SetTimePosition(t);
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
            if (!monitoring && (!dm || dm->FindChanData(settings_.analysis.channel) < 0)) res().computed = 0;
            break;
        }
        case kNoticeRefresh:
            if (!monitoring) res().computed = static_cast<std::int32_t>(notice.wParam);
            break;
        case kNoticeDataEvent:
            if (!monitoring) break;
            if (!monitorStarted_) BeginMonitor();
            if (!res().paused && settings_.liveAveraging.off == 0 && settings_.liveAveraging.direction == 1 &&
                ComputeTriggerSpectra() == 1)
                ConvertToDisplay(res().result.data(), res().resultCount, res().overall);
            break;
        default:
            break;
    }
}

intptr_t CFft2DGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeDbCalConfirm:
        case kNoticeSensitivityChanged:
            if (notice.code == kNoticeDbCalConfirm)
                ApplyDbAdjust();
            else
                ApplySensitivity();
            Recalculate(settings_.timeAxis.position, 0.0);
            RedrawAfterChange();
            return 0;
        case kNoticeCursorSync:
            if (settings_.cursorSyncOff == 0 && notice.wParam != 0)
                ApplyCursorSync(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        case kNoticePeakByOrder:
        case kNoticePeakByFrequency:
            EraseOverlays();
            PlacePeakCursors(static_cast<int>(notice.code));
            RedrawNow();
            return 0;
        case kNoticeChannelCsvName:
            if (notice.wParam != 0)
                BuildChannelCsvFileName(reinterpret_cast<char*>(notice.wParam),
                                        static_cast<int>(notice.lParam));
            return 0;
        default:
            return CSpectrumPane::HandleNotice(notice);
    }
}

void CFft2DGraph::PaneApplySettings() {
    RebuildAxes();
    RecalculateCurrent();
    // The first fit waits for a spectrum: fitted to an empty display the frequency axis would
    // shrink to 0 .. 10 Hz and stay there.
    if (settings_.autoScaleOff == 0 && res().displayCount > 0) {
        AutoScale();
        settings_.autoScaleOff = 1;
    } else {
        SetTimePosition(settings_.timeAxis.position);
    }
    FillXScaleCombo();
    SelectXScaleItem();
    SyncXScaleTypeCombo();
    FillYScaleCombo();
    SelectYScaleItem();
    SyncYScaleTypeCombo();
    BuildOffscaleTabs();
    Invalidate(1, 1);
}

void CFft2DGraph::PaneTimePosition(double ms) {
    if (IsGraphMonitoring() || options_.singleFrame != 1) return;
    SetTimePosition(ms);
    SetFrameTimeRange(ms);
    Recalculate(settings_.timeAxis.position, 0.0);
    RedrawAfterChange();
    if (GetGraphAppSettings().timeSyncRelay == 0) SendTimePosition();
}

void CFft2DGraph::PaneSelected() {
    SendTimePosition();
}

void CFft2DGraph::SendTimePosition() {
    SendHostMessage(kMsgPaneTimePosition, reinterpret_cast<WPARAM>(&settings_.timeAxis.position),
                    reinterpret_cast<LPARAM>(&settings_.analysis.channel));
}

void CFft2DGraph::PaneFollowRange(PaneRangeSource source, const void* record) {
    const std::int32_t off = source == PaneRangeSource::kTimeSeries ? settings_.tySyncOff
                             : source == PaneRangeSource::kContour  ? settings_.contourSyncOff
                                                                    : settings_.trackingSyncOff;
    double start = 0.0, end = 0.0;
    if (off == 0 && ReadPaneRange(record, &start, &end)) FollowTimeRange(start, end);
}

void CFft2DGraph::ResetResult(std::int32_t computed) {
    if (IsGraphMonitoring()) return;
    res().computed = computed;
    EraseOverlays();
    ClearReadouts();
    RedrawNow();
}

void CFft2DGraph::PaneDataSwitched(const DisplayNotice&) {
    ResetResult(0);
}

void CFft2DGraph::PaneRefresh(const DisplayNotice& notice) {
    ResetResult(static_cast<std::int32_t>(notice.wParam));
}

void CFft2DGraph::PaneChannelDeleted(const DisplayNotice& notice) {
    OnDataEvent(notice);
    EraseOverlays();
    ClearReadouts();
    RedrawNow();
}

void CFft2DGraph::PaneViewChanged() {
    plotRectSeen_ = RECT{};
}

void CFft2DGraph::PaneToggleRangeBar() {
    settings_.timeBarOff = settings_.timeBarOff == 1 ? 0 : 1;
    rangeBar_.EndDrag();
    Invalidate(1, 1);
}

void CFft2DGraph::PanePauseOn() {
    res().paused = 1;
}

void CFft2DGraph::PanePauseOff() {
    res().paused = 0;
    Invalidate(1, 1);
}

void CFft2DGraph::PaneApplyAveraging(const DisplayNotice& notice) {
    ApplyAveraging(notice);
}

void CFft2DGraph::PaneEndAveraging() {
    CancelAveraging();
}

const void* CFft2DGraph::PaneAveragingSettings(const DisplayNotice& notice) {
    if (notice.wParam == 0 && settings_.rangeAveraging.off != 0) {
        settings_.liveAveraging.overlap = settings_.analysis.overlap;
        return &settings_.liveAveraging;
    }
    return &settings_.rangeAveraging;
}

intptr_t CFft2DGraph::PaneAveragingBatch(const DisplayNotice& notice) {
    if (notice.wParam != 0)
        std::memcpy(&settings_.rangeAveraging, reinterpret_cast<const void*>(notice.wParam),
                    sizeof settings_.rangeAveraging);
    options_.singleFrame = static_cast<std::int32_t>(notice.lParam);
    ClearError();
    WriteAnalysisResult();
    return reinterpret_cast<intptr_t>(GetError());
}

// A scale change: the overlays and read-outs off, the change, then everything drawn again.
template <class Change>
void CFft2DGraph::ChangeScale(Change change) {
    EraseOverlays();
    ClearReadouts();
    change();
    RedrawAfterOverlays();
}

void CFft2DGraph::PaneZoomToRect(const RECT* rect) {
    ChangeScale([&] {
        if (rect) ZoomToRect(*rect);
    });
}

void CFft2DGraph::PaneUndoZoom() {
    ChangeScale([&] { UndoZoom(); });
}

bool CFft2DGraph::PaneCanUndoZoom() {
    return xAxis_.CanUndo() || yAxis_.CanUndo();
}

void CFft2DGraph::PaneStepScale(UINT code) {
    ChangeScale([&] {
        StepScaleItem(code >= kNoticeValueAxisIn,
                      code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn ? -1 : 1);
    });
}

void CFft2DGraph::PaneAutoscale() {
    ChangeScale([&] { AutoScale(); });
}

intptr_t CFft2DGraph::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    // The pane exports the whole data only.
    if (kind.range) return 0;
    return ExportCsv(notice, !kind.statistics, kind.batch);
}

void CFft2DGraph::PaneCsvFileName(char* name, int exportKind) {
    BuildCsvFileName(name, exportKind);
}

const char* CFft2DGraph::PaneKindName() {
    return "FFT-2D";
}

void CFft2DGraph::PaneKeyDown(int key) {
    OnArrowKey(key);
}

int CFft2DGraph::CompareWithXRange(double value) const {
    return xAxis_.Compare(value);
}

CGraph2D* CreateFft2DGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new (std::nothrow) CFft2DGraph(paneLayout, panePosition, hostView);
}
