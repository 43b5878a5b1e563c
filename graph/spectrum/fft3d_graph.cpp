#include "graph/spectrum/fft3d_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/util/number_text.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/busy_guard.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_frames.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_axis.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/fft3d_settings.h"
#include "graph/spectrum/fft3d_waterfall.h"
#include "graph/spectrum/short_time_graph.h"
#include "graph/spectrum/spectrum_axis_marks.h"
#include "graph/spectrum/spectrum_trace.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gdi_object.h"
#include "platform/gui/messages.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

CFft3DGraph::CFft3DGraph(const char* name, BYTE flags, CWnd* hostView)
    : CViewGraph(name, kViewFft3D, kFamilySpectrum, 0, flags, hostView) {
    SetPaneType(kViewFft3D, 0);
    SetFft3DDefaults(settings_);
}

CViewGraph* CreateFft3DGraph(const char* name, int, BYTE flags, CWnd* hostView) {
    return new (std::nothrow) CFft3DGraph(name, flags, hostView);
}

std::span<BYTE> CFft3DGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

int CFft3DGraph::LoadSettings(plat::File* file, const char* version, const ViewRecord&) {
    const int result = LoadSpectrumGraphSettings(file, version, &settings_);
    HoldFft3DSettings(settings_);
    computed_ = 0;
    return result;
}

int CFft3DGraph::SaveSettings(plat::File* file) {
    if (CViewGraph::SaveSettings(file) != 0) return -1;
    return SaveSpectrumGraphSettings(file, settings_);
}

void CFft3DGraph::Recalculate() {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    CWaitCursor wait;
    // Without a dB reference the power list stays and nothing is displayed.
    if (ComputeShortTimeSpectra(settings_, 0, memoryLimit_, acFilter_, filtered_, list_) ==
        ShortTimeOutcome::kConverted)
        waterfallPoints_.assign(static_cast<std::size_t>(list_.Lines()) + 3, POINT{});
    trackPoints_.assign(list_.DisplayFrames().size() + 1, POINT{});
}

void CFft3DGraph::DrawPanelFrame(CDC* dc, const RECT& r) {
    const int saved = dc->SaveDC();
    CBrush back(GetGraphAppSettings().graphBackColor);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&back);
    dc->SelectObject(&black);
    dc->Rectangle(r);
    dc->RestoreDC(saved);
}

void CFft3DGraph::DrawWaterfallFrame(CDC* dc, const Layout& l) {
    const RECT& f = l.front;
    const RECT& k = l.back;
    const int saved = dc->SaveDC();
    CBrush back(GetGraphAppSettings().graphBackColor);
    CPen none(PS_NULL, 1, 0);
    dc->SelectObject(&back);
    dc->SelectObject(&none);
    // The hexagon spanned by the front and the back rectangle.
    const POINT hull[7] = {{f.left, f.bottom},  {f.left, f.top},     {k.left, k.top},   {k.right, k.top},
                           {k.right, k.bottom}, {f.right, f.bottom}, {f.left, f.bottom}};
    dc->Polygon(hull, 7);
    // The edges that meet at the back corner lie behind the spectra: grid colour.
    CPen grid(PS_SOLID, 1, GetGraphAppSettings().gridColor);
    dc->SelectObject(&grid);
    const POINT corner = {k.left, k.bottom};
    const POINT hidden[3][2] = {
        {corner, {k.left, k.top}}, {corner, {k.right, k.bottom}}, {corner, {f.left, f.bottom}}};
    for (const auto& e : hidden) dc->Polyline(e, 2);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&black);
    const POINT front[5] = {
        {f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}, {f.left, f.top}};
    dc->Polyline(front, 5);
    const POINT top[4] = {{f.left, f.top}, {k.left, k.top}, {k.right, k.top}, {f.right, f.top}};
    dc->Polyline(top, 4);
    const POINT side[3] = {{k.right, k.top}, {k.right, k.bottom}, {f.right, f.bottom}};
    dc->Polyline(side, 3);
    dc->RestoreDC(saved);
}

void CFft3DGraph::DrawSpectrumPanelTrace(CDC* dc, const Layout& l) {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    const int k = CShortTimeSpectrumList::FindFrame(frames, settings_.frameMarker.position, false,
                                                    settings_.fast3dOff == 0 ? settings_.thinRatio : 1);
    if (k < 0) return;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(GrownByOne(l.spectrum));
    DrawSpectrumLines(dc, l.spectrum, settings_, frames[k].values, frames[k].count, list_.LineSpacing(),
                      pointBuffer_);
    dc->RestoreDC(saved);
}

void CFft3DGraph::DrawLevelHistories(CDC* dc, const Layout& l) {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    if (frames.empty()) return;
    const RECT& a = l.time;
    const int height = std::abs(a.bottom - a.top), width = std::abs(a.right - a.left);
    const AxisScale time = MakeAxisScale(settings_.timeAxis.position, settings_.timeAxis.end, height);
    const AxisScale level = MakeAxisScale(settings_.ampAxis.position, settings_.ampAxis.end, width);
    // A logarithmic level axis places each value by its decades from the axis start, unclamped;
    // a value without a finite logarithm sits on the baseline (the right edge).
    const bool logLevel = settings_.ampAxis.scale != 0;
    const AxisOffsetMap logMap = MakeAxisOffsetMap(ToPlotAxis(settings_.ampAxis), width);
    if (!time.valid || !(logLevel ? logMap.scale.valid : level.valid)) return;
    const AxisScale fromZero{0.0, level.perPixel, true};
    int q0 = 0, q1 = 0;
    if (!logLevel && (!ScaleToOffset(fromZero, settings_.ampAxis.position, &q0) ||
                      !ScaleToOffset(fromZero, settings_.ampAxis.end, &q1)))
        return;
    const int sy = a.bottom - a.top < 0 ? -1 : 1;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(GrownByOne(a));
    dc->SetBkMode(TRANSPARENT);
    auto history = [&](int line, const SettingsLine& pen) {
        if (pen.hidden == 1) return;
        std::vector<POINT>& pts = pointBuffer_;
        std::size_t n = 0;
        for (std::size_t i = 0; i < frames.size() && n < pts.size(); ++i) {
            if (!Fft3DFrameShown(settings_, frames[i], static_cast<int>(i))) continue;
            int dy = 0, q = 0;
            ScaleToOffset(AxisScale{0.0, time.perPixel, true},
                          std::abs(frames[i].time - settings_.timeAxis.position), &dy);
            const double v = line < 0 ? frames[i].overall : frames[i].values[line];
            if (logLevel) {
                if (!logMap.Offset(v, &q)) q = 0;
            } else {
                ScaleToOffset(fromZero, v, &q);
                q = std::clamp(q, std::min(q0, q1), std::max(q0, q1));
            }
            pts[n++] = POINT{ClampCoordinate(a.right + 1 - q + q0), ClampCoordinate(a.bottom + 1 - sy * dy)};
        }
        if (n < 1) return;
        CPen p(pen.style, pen.width, pen.colour);
        dc->SelectObject(&p);
        dc->Polyline(pts.data(), static_cast<int>(n));
    };
    const int count = frames.front().count;
    for (int k = 0; k < 8; ++k) {
        const int line =
            CShortTimeSpectrumList::FindLine(settings_.pickup[k].position, list_.LineSpacing(), count);
        if (line > 0) history(line, settings_.pickup[k]);  // line 0 has no history
    }
    history(-1, settings_.plotLine);
    dc->RestoreDC(saved);
}

CFft3DGraph::~CFft3DGraph() {
    controls_.DestroyAll();
}

void CFft3DGraph::PrepareDraw(CDC* dc, const Layout& l) {
    if (!fontCreated_) fontCreated_ = controlFont_.CreateFontIndirect(PaneTextFont(charSize_.cy)) != FALSE;
    if (GetDcKind(dc) == DC_KIND_SCREEN) CreateControls(l);
    BuildMarks();
}

void CFft3DGraph::Draw(CDC* dc, int live) {
    if (!dc) return;
    if (computed_ == 0) {
        Recalculate();
        UpdateRangeAverage();
        computed_ = 1;
    }
    const Layout l = GetLayout();
    PrepareDraw(dc, l);
    RECT plot;
    GetPlotRect(&plot);
    if (!IsSameRect(plot, plotRectCache_)) {
        plotRectCache_ = plot;
        const std::size_t capacity =
            static_cast<std::size_t>(std::max(0, 4 * std::abs(l.spectrum.right - l.spectrum.left))) + 100;
        pointBuffer_.assign(capacity, POINT{});
    }
    if (GetDcKind(dc) == DC_KIND_SCREEN && !IsSameRect(plot, controlsRect_)) {
        controlsRect_ = plot;
        controls_.Place({std::begin(l.controls), std::end(l.controls)});
    }
    const bool grid = settings_.gridOff == 0;
    // The handles and marks outside the panels are inverted figures: a whole drawing starts
    // from clean strips, so it always leaves one of each.
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        dc->FillSolidRect(GrownByOne(l.timeFlag), window);
        dc->FillSolidRect(GrownByOne(l.pickupFlag), window);
        // Wide cursor pens reach a pixel or two past the panels' fills.
        for (const RECT& r : {l.time, l.spectrum, l.front}) {
            dc->FillSolidRect(RECT{r.left - 2, r.bottom, r.right + 3, r.bottom + 3}, window);
            dc->FillSolidRect(RECT{r.right, r.top - 2, r.right + 3, r.bottom + 3}, window);
        }
        for (const RECT& r : {l.time, l.spectrum})
            dc->FillSolidRect(RECT{r.left - 2, r.top - 2, r.right + 3, r.top}, window);
    }
    DrawPanelFrame(dc, l.time);
    if (grid) DrawTimePanelGrid(dc, l);
    if (!live) {
        if (settings_.freqAxis.lead[0] == 0)
            DrawLevelHistories(dc, l);
        else
            DrawTyGroupTraces(dc, l);
        for (int marker = 0; marker < 2; ++marker) DrawTimeCursor(dc, marker);
    }
    DrawPanelFrame(dc, l.spectrum);
    if (grid) DrawSpectrumPanelGrid(dc, l);
    if (!live) {
        DrawSpectrumPanelTrace(dc, l);
        for (int k = 0; k < 8; ++k) {
            DrawPickupCursor(dc, k);
            DrawPickupLevelLine(dc, k);
        }
    }
    DrawWaterfallFrame(dc, l);
    if (grid && settings_.gridBehind == 1) DrawWaterfallGrid(dc, l);
    if (!live) {
        BusyGuard guard(busy_);
        if (guard.Acquired()) {
            WaterfallInput in;
            in.settings = &settings_;
            in.frames = &list_.DisplayFrames();
            in.lineSpacing = list_.LineSpacing();
            in.front = l.front;
            in.back = l.back;
            in.background = GetGraphAppSettings().graphBackColor;
            DrawFft3DWaterfall(dc, in, waterfallPoints_);
        }
    }
    if (grid && settings_.gridBehind == 0) DrawWaterfallGrid(dc, l);
    if (!live && settings_.cursorAlwaysOff == 0) {
        for (int marker = 0; marker < 2; ++marker) DrawCursorFrame(dc, marker);
        for (int k = 0; k < 8; ++k) DrawPickupTrack(dc, k);
    }
    DrawDemoMark(dc);
    DrawFrequencyLabels(dc, l);
    DrawLevelLabels(dc, l);
    DrawTimeLabels(dc, l);
    if (!live) {
        DrawTimeCursorMarks(dc);
        DrawPickupMarks(dc);
        DrawTimeBar(dc);
    }
    EraseInfoLines(dc);
    DrawReadouts(dc);
    DrawInfoPanel(dc, l);
    DrawTitle(dc, l);
}

void CFft3DGraph::DrawDemoMark(CDC* dc) {
    const Layout l = GetLayout();
    DrawDemoText(dc, l.back);
}

void CFft3DGraph::SetTimePosition(double t) {
    StartTimeAxisAt(settings_.timeAxis, t);
}

double CFft3DGraph::GetTimeStep() {
    return ShortTimeFrameStepMs(list_);
}

void CFft3DGraph::OnDataEvent(const DisplayNotice& notice) {
    double t = 0.0;
    if (ShortTimeDataEvent(notice, settings_.analysis.channel, computed_, &t)) SetTimePosition(t);
}

void CFft3DGraph::SettingsChanged() {
    HoldFft3DSettings(settings_);
    for (SpectrumAxis* axis : {&settings_.freqAxis, &settings_.ampAxis}) {
        const double position = axis->position, perDiv = axis->perDiv;
        if (axis->scale == 0) {
            axis->divisions = 10;
            axis->end = position + 10 * perDiv;
        } else {
            axis->divisions = static_cast<std::int32_t>(std::trunc(perDiv));
            axis->end = position * std::pow(10.0, perDiv);
        }
    }
    Recalculate();
    UpdateRangeAverage();
    computed_ = 1;
    if (settings_.autoScaleOff == 0) {
        // Once: later changes keep the scales the user set.
        AutoScale();
        settings_.autoScaleOff = 1;
    } else {
        SetTimePosition(settings_.timeAxis.position);
    }
    FillStepCombo(kFft3DFreqStep);
    FillStepCombo(kFft3DAmpStep);
    SyncControls();
    BuildMarks();
}

intptr_t CFft3DGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeLongPaperPrint:
        case kNoticeBatchLongPaperPrint:
            return HandleLongPaperNotice(notice);
        case kNoticeFast3D:
            settings_.fast3dOff = settings_.fast3dOff == 0 ? 1 : 0;
            RedrawNow();
            return 0;
        case kNoticePeakByOrder:
        case kNoticePeakByFrequency:
            if (perFrameMode_ == 1 && FindFrameIndex(settings_.frameMarker.position) < 0) return 0;
            DetectPickupPeaks(static_cast<int>(notice.code));
            BuildMarks();
            RedrawNow();
            return 0;
        default:
            return AnswerPaneNotice(notice);
    }
}

void CFft3DGraph::PaneApplySettings() {
    SettingsChanged();
    RedrawNow();
}

void CFft3DGraph::RedrawAfterDataEvent(const DisplayNotice& notice) {
    if (IsGraphMonitoring()) return;
    OnDataEvent(notice);
    RedrawNow();
}

void CFft3DGraph::PaneRefresh(const DisplayNotice& notice) {
    RedrawAfterDataEvent(notice);
}

void CFft3DGraph::PaneChannelDeleted(const DisplayNotice& notice) {
    RedrawAfterDataEvent(notice);
}

void CFft3DGraph::PaneDataSwitched(const DisplayNotice& notice) {
    RedrawAfterDataEvent(notice);
}

void CFft3DGraph::PaneViewChanged() {
    controlsRect_ = RECT{};  // the next draw places the controls again
}

void CFft3DGraph::PaneTimePosition(double ms) {
    if (IsGraphMonitoring()) return;
    SetTimePosition(ms);
    BuildMarks();
    RedrawNow();
}

void CFft3DGraph::PaneZoomToRect(const RECT* rect) {
    if (rect) ZoomToRect(*rect);
    SyncControls();
    RedrawNow();
}

void CFft3DGraph::PaneUndoZoom() {
    ZoomBack();
    FillStepCombo(kFft3DFreqStep);
    FillStepCombo(kFft3DAmpStep);
    SyncControls();
    RedrawNow();
}

bool CFft3DGraph::PaneCanUndoZoom() {
    return CanZoomBack();
}

void CFft3DGraph::PaneStepScale(UINT code) {
    HandleAxisZoom(code);
    SyncControls();
    RedrawNow();
}

void CFft3DGraph::PaneStepZScale(UINT code) {
    PaneStepScale(code);
}

void CFft3DGraph::PaneZoomAt(UINT code, POINT point) {
    const RECT t = GetLayout().time;
    const RECT inside{std::min(t.left, t.right), std::min(t.top, t.bottom), std::max(t.left, t.right) + 1,
                      std::max(t.top, t.bottom) + 1};
    if (!PointInRect(inside, point)) return;
    ZoomAtPoint(code, point);
    SyncControls();
    RedrawNow();
}

void CFft3DGraph::PaneAutoscale() {
    AutoScale();
    SyncControls();
    RedrawNow();
}

void CFft3DGraph::PaneToggleRangeBar() {
    settings_.timeBarOff = settings_.timeBarOff == 0 ? 1 : 0;
    rangeBar_.EndDrag();
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) DrawTimeBar(dc);
}

void CFft3DGraph::PaneToggleCursorAlways() {
    settings_.cursorAlwaysOff = settings_.cursorAlwaysOff == 0 ? 1 : 0;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) {
        for (int marker = 0; marker < 2; ++marker) DrawCursorFrame(dc, marker);
        for (int k = 0; k < 8; ++k) DrawPickupTrack(dc, k);
    }
}

// Sound playback: the cursor drawn at the old place takes it off (XOR), then at the new one.
void CFft3DGraph::PaneReplay(const DisplayNotice& notice) {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (notice.code != kNoticeReplayStart && dc) DrawPlaybackCursor(dc, playbackPos_);
    if (notice.code == kNoticeReplayStart) playbackStart_ = static_cast<double>(notice.wParam);
    if (notice.code == kNoticeReplayEnd) return;
    playbackPos_ = notice.code == kNoticeReplayStart ? playbackStart_
                                                     : playbackStart_ + static_cast<double>(notice.wParam);
    if (dc) DrawPlaybackCursor(dc, playbackPos_);
}

intptr_t CFft3DGraph::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    CDataManager* dm = GetGraphDataManager();
    const double length = dm ? dm->GetDataLength() : 0.0;
    if (kind.batch) {
        Recalculate();
        UpdateRangeAverage();
    }
    ClearError();
    const double from = kind.range ? double{settings_.rangeStart} : 0.0;
    const double to = kind.range ? double{settings_.rangeEnd} : length;
    const auto* path = reinterpret_cast<const char*>(notice.wParam);
    if (kind.statistics)
        WritePickupCsv(path, from, to);
    else
        WriteMatrixCsv(path, from, to);
    return reinterpret_cast<intptr_t>(GetError());
}

const void* CFft3DGraph::PaneRangeRecord() {
    return &settings_.timeBarOff;
}

const void* CFft3DGraph::PaneAveragingSettings(const DisplayNotice& notice) {
    settings_.liveAveraging.overlap = settings_.analysis.overlap;
    settings_.rangeAveraging.overlap = settings_.analysis.overlap;
    if (notice.wParam == 0 && settings_.rangeAveraging.off != 0) return &settings_.liveAveraging;
    return &settings_.rangeAveraging;
}

void CFft3DGraph::PaneApplyAveraging(const DisplayNotice& notice) {
    ApplyAveraging(notice);
}

void CFft3DGraph::PaneEndAveraging() {
    EndAveraging();
}

intptr_t CFft3DGraph::PaneAveragingBatch(const DisplayNotice& notice) {
    if (notice.wParam)
        std::memcpy(&settings_.rangeAveraging, reinterpret_cast<const void*>(notice.wParam),
                    sizeof settings_.rangeAveraging);
    perFrameMode_ = notice.lParam != 0 ? 1 : 0;
    ClearError();
    WriteAnalysisFile();
    return reinterpret_cast<intptr_t>(GetError());
}

void CFft3DGraph::PaneCsvFileName(char* name, int exportKind) {
    BuildCsvFileName(name, exportKind);
}

const char* CFft3DGraph::PaneKindName() {
    return "FFT-3D";
}

void CFft3DGraph::PaneKeyDown(int key) {
    OnArrowKey(key);
}
