#include "graph/spectrum/contour_graph.h"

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
#include "graph/core/host_messages.h"
#include "graph/spectrum/contour_settings.h"
#include "graph/spectrum/short_time_graph.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

namespace {

std::vector<UINT> SideCodes() {
    std::vector<UINT> codes;
    for (int slot = 0; slot < kContourSideCount; ++slot)
        codes.push_back(SideControlCode(kContourSideBaseId + 5 * static_cast<UINT>(slot)));
    return codes;
}

}  // namespace

CFftContourGraph::CFftContourGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CSpectrumPane(paneLayout, panePosition, kAnalysisFftContour, 1, hostView),
      side_(kContourSideBaseId, SideCodes()) {
    SetContourDefaults(settings_);
}

CFftContourGraph::~CFftContourGraph() {
    DestroyControls();
}

CGraph2D* CreateFftContourGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new (std::nothrow) CFftContourGraph(paneLayout, panePosition, hostView);
}

std::span<BYTE> CFftContourGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

int CFftContourGraph::LoadSettings(plat::File* file, const char* version) {
    const int result = LoadSpectrumGraphSettings(file, version, &settings_);
    HoldContourSettings(settings_);
    computed_ = 0;
    return result;
}

int CFftContourGraph::SaveSettings(plat::File* file) {
    return SaveSpectrumGraphSettings(file, settings_);
}

RECT* CFftContourGraph::GetPlotRect(RECT* rect) {
    CGraph2D::GetPlotRect(rect);
    if (!IsGraphMonitoring() && settings_.timeBarOff == 0) rect->top += charSize_.cy;
    rect->left += 3 * charSize_.cx;
    return rect;
}

void CFftContourGraph::Recalculate() {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    CWaitCursor wait;
    mapPositions_.clear();
    mapColumns_.clear();
    // The contour's frames end one sample short of the record's end.
    switch (ComputeShortTimeSpectra(settings_, 1, memoryLimit_, acFilter_, filtered_, list_)) {
        case ShortTimeOutcome::kNoReference:
            list_.Clear();
            break;
        case ShortTimeOutcome::kConverted:
            BuildMap();
            break;
        case ShortTimeOutcome::kNoList:
            break;
    }
}

void CFftContourGraph::BuildMap() {
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    mapPositions_.resize(frames.size());
    mapColumns_.resize(frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        mapPositions_[k] = frames[k].time;
        mapColumns_[k] = frames[k].values;
    }
}

int CFftContourGraph::FindFrameIndex(double t) const {
    return CShortTimeSpectrumList::FindFrame(list_.DisplayFrames(), t, true);
}

int CFftContourGraph::FindLineIndex(double f, int frame) const {
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    if (frame < 0 || frame >= static_cast<int>(frames.size())) return -1;
    return CShortTimeSpectrumList::FindLine(f, list_.LineSpacing(), frames[frame].count);
}

double CFftContourGraph::GetTimeStep() {
    return ShortTimeFrameStepMs(list_);
}

void CFftContourGraph::SetTimePosition(double t) {
    StartTimeAxisAt(settings_.timeAxis, t);
}

ContourView CFftContourGraph::MakeView() {
    ContourView v;
    GetPlotRect(&v.plot);
    const SpectrumAxis& t = settings_.timeAxis;
    const SpectrumAxis& f = settings_.freqAxis;
    const SpectrumAxis& a = settings_.ampAxis;
    v.horizontal = ContourScale{0, t.position, t.end, 0.0};
    v.vertical = ContourScale{f.scale != 0 ? 1 : 0, f.position, f.end, f.perDiv};
    v.level = ContourScale{a.scale != 0 ? 1 : 0, a.position, a.end, a.perDiv};
    return v;
}

void CFftContourGraph::DrawContour(CDC* dc) {
    BusyGuard guard(busy_);
    if (!guard.Acquired() || mapColumns_.empty()) return;
    ContourMap map;
    map.positions = mapPositions_.data();
    map.columns = mapColumns_.data();
    map.columnCount = static_cast<int>(mapColumns_.size());
    map.rowCount = list_.DisplayFrames().front().count;
    map.rowSpacing = list_.LineSpacing();
    painter_.Paint(dc, map, MakeView());
}

void CFftContourGraph::PrepareDraw(CDC* dc) {
    if (!fontCreated_) {
        LOGFONT font;
        font.lfHeight = charSize_.cy;
        font.lfCharSet = 1;
        font.lfPitchAndFamily = 1;
        font.lfFaceName = "ＭＳ ゴシック";
        fontCreated_ = controlFont_.CreateFontIndirect(font) != FALSE;
    }
    if (computed_ == 0) {
        Recalculate();
        computed_ = 1;
    }
    LayoutPane();
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN) CreateControls();
    BuildMarkerLabels();
    BuildPickupLabels();
    CopyMarkersToTimeBar();
}

void CFftContourGraph::Draw(CDC* dc, int live) {
    if (!dc) return;
    PrepareDraw(dc);
    RECT plot;
    GetPlotRect(&plot);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    if (screen && !IsSameRect(plot, lastPlotRect_)) {
        lastPlotRect_ = plot;
        MoveControls();
    }
    if (!screen || dc->RectVisible(GrownByOne(plot)) || dc->RectVisible(layout_.markerRow)) {
        const COLORREF back = dc->GetBkColor();
        dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom},
                          GetGraphAppSettings().graphBackColor);
        dc->SetBkColor(back);
        if (settings_.gridOff == 0 && settings_.gridBehind == 1) DrawGrid(dc);
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(GrownByOne(plot));
        if (live == 0) DrawContour(dc);
        dc->RestoreDC(saved);
        if (settings_.gridOff == 0 && settings_.gridBehind == 0) DrawGrid(dc);
        if (live == 0) {
            const bool lines = settings_.cursorAlwaysOff == 0;
            for (int m = 0; m < 2; ++m) {
                DrawMarkerFlag(dc, m);
                if (lines) DrawMarkerLine(dc, m);
            }
            for (int k = 0; k < 8; ++k) {
                DrawPickupFlag(dc, k);
                if (lines) DrawPickupLine(dc, k);
            }
        }
        DrawDemoMark(dc);
    }
    DrawColourBar(dc);
    DrawTimeLabels(dc);
    DrawFrequencyLabels(dc);
    DrawLevelLabels(dc);
    if (live == 0) {
        DrawMarkerLabels(dc);
        DrawTimeBar(dc);
        DrawPickupLabels(dc);
    }
    DrawReadouts(dc, live);
    DrawInfoPanel(dc);
    DrawTitle(dc);
    CGraph2D::Draw(dc, live);
}

std::vector<RECT> CFftContourGraph::InvalidationRects(int flags) {
    std::vector<RECT> rects;
    if (flags & 1) {
        RECT pane;
        rects.push_back(*GetPaneRect(&pane));
    }
    auto add = [&](const RECT& r) { rects.push_back(GrownByOne(r)); };
    const ContourLayout& l = layout_;
    if (flags & 2) add(lastPlotRect_);
    if (flags & (4 | 8)) {
        add(l.timeMin);
        add(l.timeMax);
    }
    if (flags & (4 | 16)) {
        add(l.freqMin);
        add(l.freqMax);
    }
    if (flags & (4 | 32)) {
        add(l.levelMin);
        add(l.levelMax);
    }
    if (flags & 128) {
        for (const RECT& r : l.infoRows) add(r);
    }
    if (flags & 256) add(l.rangeBar);
    return rects;
}

void CFftContourGraph::Invalidate(int flags, int erase) {
    if (!hostView_) return;
    for (const RECT& r : InvalidationRects(flags)) hostView_->InvalidateRect(&r, erase);
}

void CFftContourGraph::EraseInfoLines() {
    HostDcScope host(hostView_);
    if (CDC* dc = host.get())
        for (const RECT& r : layout_.infoRows) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
}

void CFftContourGraph::RedrawAfter() {
    RedrawNow();
}

void CFftContourGraph::SendHostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (hostView_) hostView_->SendMessage(message, wParam, lParam);
}

int CFftContourGraph::OnMessage(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, kViewMulti, GetPanePosition(), &mine);
    if (slot >= 0) {
        if (mine) OnSideControl(slot, static_cast<int>(notice.lParam));
        return 0;
    }
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kMouseLeftDown:
            OnButtonDown(point);
            break;
        case kMouseMove:
            OnMouseMove(point);
            break;
        case kMouseLeftUp:
            OnButtonUp();
            break;
        default:
            break;
    }
    return 0;
}

void CFftContourGraph::OnDataEvent(const DisplayNotice& notice) {
    double t = 0.0;
    if (ShortTimeDataEvent(notice, settings_.analysis.channel, computed_, &t)) SetTimePosition(t);
}

void CFftContourGraph::ApplySettings() {
    HoldContourSettings(settings_);
    RebuildSpectrumAxis(settings_.freqAxis);
    RebuildSpectrumAxis(settings_.ampAxis);
    Recalculate();
    computed_ = 1;
    if (settings_.autoScaleOff == 0) {
        AutoScale();
        settings_.autoScaleOff = 1;
    } else {
        SetTimePosition(settings_.timeAxis.position);
    }
    SyncAllCombos();
    BuildMarkerLabels();
    BuildPickupLabels();
    Invalidate(1, 1);
}

intptr_t CFftContourGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeCursorSync:
            if (settings_.cursorSyncOff == 0 && notice.wParam != 0)
                ApplyMarkerSync(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        default:
            return CSpectrumPane::HandleNotice(notice);
    }
}

// The axis- and data-changing notices: markers off, the change, the combos, an immediate redraw.
template <class Change>
void CFftContourGraph::ChangeShown(Change change) {
    ToggleMarkers();
    EraseInfoLines();
    change();
    RedrawAfter();
}

void CFftContourGraph::PaneApplySettings() {
    ApplySettings();
}

void CFftContourGraph::PaneTimePosition(double ms) {
    if (IsGraphMonitoring()) return;
    ToggleMarkers();
    SetTimePosition(ms);
    BuildMarkerLabels();
    RedrawAfter();
}

void CFftContourGraph::PaneSelected() {
    SendHostMessage(kMsgPaneTimePosition, reinterpret_cast<WPARAM>(&settings_.frameMarker.position),
                    reinterpret_cast<LPARAM>(&settings_.analysis.channel));
    SendHostMessage(kMsgContourTimeRange, reinterpret_cast<WPARAM>(&settings_.timeBarOff), 0);
}

void CFftContourGraph::PaneChannelDeleted(const DisplayNotice&) {
    CDataManager* dm = GetGraphDataManager();
    if (IsGraphMonitoring() || (dm && dm->FindChanData(settings_.analysis.channel) >= 0)) return;
    ChangeShown([&] { computed_ = 0; });
}

void CFftContourGraph::PaneDataSwitched(const DisplayNotice& notice) {
    if (IsGraphMonitoring()) return;
    ChangeShown([&] { OnDataEvent(notice); });
}

void CFftContourGraph::PaneRefresh(const DisplayNotice& notice) {
    PaneDataSwitched(notice);
}

void CFftContourGraph::PaneViewChanged() {
    lastPlotRect_ = RECT{};
}

void CFftContourGraph::PaneZoomToRect(const RECT* rect) {
    ChangeShown([&] {
        if (rect) ZoomToRect(*rect);
        SyncTimeStepCombo();
        SyncFrequencyStepCombo();
        SyncFrequencyScaleCombo();
    });
}

void CFftContourGraph::PaneUndoZoom() {
    ChangeShown([&] {
        ZoomBack();
        SyncTimeStepCombo();
        FillFrequencyStepCombo();
        SyncFrequencyStepCombo();
        SyncFrequencyScaleCombo();
    });
}

bool CFftContourGraph::PaneCanUndoZoom() {
    return CanZoomBack();
}

void CFftContourGraph::PaneStepScale(UINT code) {
    ChangeShown([&] {
        HandleAxisZoom(static_cast<int>(code));
        SyncAllCombos();
    });
}

void CFftContourGraph::PaneStepZScale(UINT code) {
    PaneStepScale(code);
}

void CFftContourGraph::PaneZoomAt(UINT code, POINT point) {
    RECT plot;
    GetPlotRect(&plot);
    if (!PointInRect(plot, point)) return;
    ChangeShown([&] {
        ZoomAtPoint(static_cast<int>(code), point);
        SyncTimeStepCombo();
    });
}

void CFftContourGraph::PaneAutoscale() {
    ChangeShown([&] {
        AutoScale();
        SyncAllCombos();
    });
}

void CFftContourGraph::PaneToggleRangeBar() {
    settings_.timeBarOff = settings_.timeBarOff == 1 ? 0 : 1;
    dragTimeBar_ = -1;
    Invalidate(1, 1);
}

void CFftContourGraph::PaneToggleCursorAlways() {
    settings_.cursorAlwaysOff = settings_.cursorAlwaysOff == 1 ? 0 : 1;
    HostDcScope host(hostView_);
    for (int m = 0; m < 2; ++m) DrawMarkerLine(host.get(), m);
    for (int k = 0; k < 8; ++k) DrawPickupLine(host.get(), k);
}

// Sound playback: the cursor drawn at the old place takes it off (XOR), then at the new one.
void CFftContourGraph::PaneReplay(const DisplayNotice& notice) {
    HostDcScope host(hostView_);
    switch (notice.code) {
        case kNoticeReplayStart:
            DrawPlaybackCursor(host.get(), static_cast<double>(notice.wParam));
            playbackStart_ = playbackPos_ = static_cast<std::int32_t>(notice.wParam);
            break;
        case kNoticeReplayEnd:
            DrawPlaybackCursor(host.get(), playbackPos_);
            break;
        default:
            DrawPlaybackCursor(host.get(), playbackPos_);
            playbackPos_ = playbackStart_ + static_cast<std::int32_t>(notice.wParam);
            DrawPlaybackCursor(host.get(), playbackPos_);
            break;
    }
}

intptr_t CFftContourGraph::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    return ExportCsv(notice, !kind.statistics, kind.range, kind.batch);
}

void CFftContourGraph::PaneCsvFileName(char* name, int exportKind) {
    BuildCsvFileName(name, exportKind);
}

const char* CFftContourGraph::PaneKindName() {
    return "FFT-Contour";
}

void CFftContourGraph::PaneKeyDown(int key) {
    OnKey(key);
}
