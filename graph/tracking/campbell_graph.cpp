#include "graph/tracking/campbell_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dsp/analysis/analysis_manager.h"
#include "graph/core/busy_guard.h"
#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_axis.h"
#include "graph/core/plot_grid.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

// Z scale 5100, Z spin 5105, X spin 5110, (none at 5115), X scale 5120, Y spin 5125, lin/log
// 5130, Y scale 5135.
enum Slot { kZScale, kZSpin, kXSpin, kUnused, kXScale, kYSpin, kYType, kYScale, kSlots };

std::vector<UINT> SlotCodes() {
    std::vector<UINT> codes;
    for (UINT i = 0; i < kSlots; ++i) codes.push_back(SideControlCode(5100 + 5 * i));
    return codes;
}

// The axis of the record as the kit's axis objects read and write it.
PlotAxisRange RangeOf(const TrackAxis& a) {
    return {a.scale, a.minimum, a.maximum, a.perDivision, a.divisions};
}

void Store(TrackAxis& a, const PlotAxisRange& r) {
    a.scale = r.scale;
    a.minimum = r.start;
    a.maximum = r.end;
    a.perDivision = r.perDiv;
    a.divisions = r.divisions;
}

// A host for one record axis, so the kit's axis does the lists, shifts and fits.
class AxisHost : public CPlotAxisHost {
public:
    AxisHost(TrackAxis& axis, RECT plot) : axis_(axis), plot_(plot) {}
    PlotAxisRange PlotAxisOf(bool) override { return RangeOf(axis_); }
    void SetPlotAxis(bool, const PlotAxisRange& range) override { Store(axis_, range); }
    RECT PlotAxisRect() override { return plot_; }

private:
    TrackAxis& axis_;
    RECT plot_;
};

void Select(CComboBox* combo, long long data) {
    if (combo) SelectItemByData(*combo, static_cast<std::intptr_t>(data));
}

}  // namespace

CTrackCampbellGraph::CTrackCampbellGraph(int paneLayout, int panePosition, int analysisType, CWnd* hostView)
    : CTrackCampbellBase<CTrack2DPane>(paneLayout, panePosition, analysisType, hostView),
      side_(5100, SlotCodes()) {
    CampbellSettings& c = *GetCampbell();
    c.orderLineColor = RGB(0xFF, 0, 0);
    c.highlightColor = RGB(0, 0, 0xFF);
    c.overSizeColor = RGB(0xFF, 0, 0);
    cursorRecord_ = MakeCursorSyncRecord(kCursorSyncTime, -1, 0.0);
}

CTrackCampbellGraph::~CTrackCampbellGraph() {
    side_.DestroyAll();
}

CCbTrackCampbellGraph::CCbTrackCampbellGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackCampbellGraph(paneLayout, panePosition, kAnalysisCbTrackCampbell, hostView) {}

CCrTrackCampbellGraph::CCrTrackCampbellGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CTrackCampbellGraph(paneLayout, panePosition, kAnalysisCrTrackCampbell, hostView) {}

CGraph2D* NewTrackCampbellPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView) {
    if (analysisType == kAnalysisCrTrackCampbell)
        return new (std::nothrow) CCrTrackCampbellGraph(paneLayout, panePosition, hostView);
    return new (std::nothrow) CCbTrackCampbellGraph(paneLayout, panePosition, hostView);
}

RECT CTrackCampbellGraph::MarkerPlot() {
    RECT plot;
    GetPlotRect(&plot);
    return plot;
}

void CTrackCampbellGraph::SetTimePosition(double value) {
    SetZStart(settings_, value);
}

void CTrackCampbellGraph::NormalizeAxesForSettings() {
    for (TrackAxis* a : {&settings_.xAxis, &settings_.yAxis}) {
        if (a->scale != 0) {
            a->divisions = static_cast<std::int32_t>(std::clamp(double{a->perDivision}, 0.0, 64.0));
            a->maximum = std::pow(10.0, std::log10(a->minimum) + a->perDivision);
        } else {
            a->divisions = 10;
            a->maximum = a->minimum + 10 * a->perDivision;
        }
    }
}

void CTrackCampbellGraph::DrawGrid(CDC* dc) {
    RECT plot;
    GetPlotRect(&plot);
    // Rotation across, frequency up.
    DrawPlotGrid(dc, plot, RangeOf(settings_.zAxis), RangeOf(settings_.xAxis),
                 GetGraphAppSettings().gridColor);
}

void CTrackCampbellGraph::DrawCurve(CDC* dc) {
    BusyGuard guard(busy_);
    if (!guard.Acquired()) return;
    CampbellScene scene = Scene(dc);
    // The constant-bandwidth pane drops its analysis when the channel went.
    if (!scene.legend && !IsRatio()) {
        if (CAnalysisManager* analysis = GetGraphAnalysisManager()) analysis->RemoveAnalysis(GetId());
    }
    if (IsRatio() && scene.maxOrder <= 0.0f) return;
    DrawCampbell(dc, scene);
}

void CTrackCampbellGraph::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc && !IsGraphMonitoring()) DrawOverlay(dc);
    DestroySideControls();
}

void CTrackCampbellGraph::Invalidate(int flags, int erase) {
    CWnd* host = GetHostView();
    if (!host) return;
    RECT pane;
    GetPaneRect(&pane);
    const RECT grown = GrownByOne(pane);
    host->InvalidateRect(&grown, erase);
}

void CTrackCampbellGraph::DrawOverlay(CDC* dc) {
    for (int cursor : {CRotationMarkers::kFrame, CRotationMarkers::kRange}) markers_.DrawCursor(dc, cursor);
    markers_.DrawFlags(dc);
    markers_.DrawRangeBar(dc);
}

void CTrackCampbellGraph::RedrawOverlay() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) DrawOverlay(dc);
}

void CTrackCampbellGraph::EraseReadouts() {
    RedrawOverlay();
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get())
        for (const RECT& r : layout_.infoBoxes) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
}

void CTrackCampbellGraph::SendRangeRecord(UINT message) {
    const TrackTimeRangeAnswer& answer = FillTimeRangeAnswer();
    if (CWnd* host = GetHostView())
        host->SendMessage(message, reinterpret_cast<WPARAM>(&settings_.zRangeBarOff),
                          reinterpret_cast<LPARAM>(&answer));
}

void CTrackCampbellGraph::AfterCursorMove(CDC* dc, int which, bool send) {
    if (dc) {
        markers_.RefreshFlags();
        markers_.DrawFlags(dc);
        markers_.CopyMarkersToRange();
        markers_.DrawRangeBar(dc);
        DcScope scope(dc);
        CFont font;
        SelectTextFont(dc, font);
        markers_.DrawReadouts(dc, layout_.cursorBoxes, layout_.deltaZBoxes, IsHalfWidth() ? 12 : 21);
    } else {
        markers_.RefreshFlags();
        markers_.CopyMarkersToRange();
    }
    if (!send) return;
    SendRangeRecord(kMsgTrackingRange);
    cursorRecord_ = markers_.BuildCursorRecord(which);
    if (CWnd* host = GetHostView())
        host->SendMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&cursorRecord_), 0);
}

void CTrackCampbellGraph::OnKey(UINT key) {
    const int c = markers_.keyCursor;
    if ((key != VK_LEFT && key != VK_RIGHT) || c < 0 || c > 1) return;
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (dc) {
        markers_.DrawCursor(dc, c);
        markers_.DrawFlags(dc);
    }
    markers_.StepCursor(c, key == VK_LEFT ? -1 : 1);
    if (dc) markers_.DrawCursor(dc, c);
    AfterCursorMove(dc, c, true);
}

void CTrackCampbellGraph::FollowCursors(const CursorSyncRecord* record) {
    if (!record || settings_.cursorSyncOff != 0) return;
    if (UsableSyncEntries(*record, kCursorSyncTime, 2) == 0) return;
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (dc) {
        markers_.DrawFlags(dc);
        for (int c : {CRotationMarkers::kFrame, CRotationMarkers::kRange}) markers_.DrawCursor(dc, c);
    }
    markers_.FollowRecord(*record, nullptr);
    if (dc)
        for (int c : {CRotationMarkers::kFrame, CRotationMarkers::kRange}) markers_.DrawCursor(dc, c);
    // Nothing goes back, so two panes never echo each other.
    AfterCursorMove(dc, 2, false);
}

void CTrackCampbellGraph::OnTimeLine(const DisplayNotice& notice) {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    switch (notice.code) {
        case kNoticeReplayStart:
            lineStart_ = lineNow_ = static_cast<std::int32_t>(notice.wParam);
            markers_.DrawTimeLine(dc, lineNow_);
            break;
        case kNoticeReplayEnd:
            markers_.DrawTimeLine(dc, lineNow_);
            break;
        default:
            markers_.DrawTimeLine(dc, lineNow_);
            lineNow_ = lineStart_ + static_cast<std::int32_t>(notice.wParam);
            markers_.DrawTimeLine(dc, lineNow_);
            break;
    }
}

void CTrackCampbellGraph::OnMouse(const DisplayNotice& notice) {
    const POINT p{static_cast<short>(notice.lParam & 0xFFFF),
                  static_cast<short>((notice.lParam >> 16) & 0xFFFF)};
    if (notice.code == WM_LBUTTONDOWN) {
        if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
            return;
        int hit = markers_.HitPointer(p);
        if (hit < 0) hit = markers_.HitFlag(p);
        if (hit < 0 && settings_.cursorAlwaysOff == 0) hit = markers_.HitLine(p);
        markers_.dragCursor = hit;
        markers_.dragPart = hit < 0 ? markers_.HitRangeBar(p) : -1;
        if ((hit >= 0 || markers_.dragPart >= 0) && settings_.cursorAlwaysOff == 1) {
            HostDcScope host(GetHostView());
            if (CDC* dc = host.get()) {
                const int part = hit >= 0 ? hit : markers_.dragPart;
                if (part == 0 || part == 2) markers_.DrawLine(dc, CRotationMarkers::kFrame);
                if (part == 1 || part == 2) markers_.DrawLine(dc, CRotationMarkers::kRange);
            }
        }
        markers_.keyCursor = markers_.dragCursor;
        return;
    }
    if (notice.code == WM_LBUTTONUP) {
        if (markers_.dragCursor >= 0 || markers_.dragPart >= 0) {
            if (settings_.cursorAlwaysOff == 1) {
                HostDcScope host(GetHostView());
                if (CDC* dc = host.get()) {
                    const int part = markers_.dragCursor >= 0 ? markers_.dragCursor : markers_.dragPart;
                    if (part == 0 || part == 2) markers_.DrawLine(dc, CRotationMarkers::kFrame);
                    if (part == 1 || part == 2) markers_.DrawLine(dc, CRotationMarkers::kRange);
                }
            }
            SendRangeRecord(kMsgTrackingDragEnded);
        }
        markers_.dragCursor = markers_.dragPart = -1;
        return;
    }
    if (notice.code != WM_MOUSEMOVE) return;
    const int cursor = markers_.dragCursor, part = markers_.dragPart;
    if (cursor < 0 && part < 0) return;
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    // While dragged, a cursor's line shows even when the cursors are otherwise hidden.
    auto drawMoving = [&](int c) {
        markers_.DrawPointer(dc, c);
        markers_.DrawLine(dc, c);
    };
    std::vector<int> moving;
    if (cursor >= 0) moving.push_back(cursor);
    if (part == 0 || part == 2) moving.push_back(CRotationMarkers::kFrame);
    if (part == 1 || part == 2) moving.push_back(CRotationMarkers::kRange);
    if (dc) {
        for (int c : moving) drawMoving(c);
        markers_.DrawFlags(dc);
        if (part >= 0) markers_.DrawRangeBar(dc);
    }
    if (cursor >= 0)
        markers_.MoveCursorTo(cursor, p.x);
    else
        markers_.DragRangeTo(part, p.x);
    if (dc)
        for (int c : moving) drawMoving(c);
    AfterCursorMove(dc, cursor >= 0 ? cursor : part, true);
}

int CTrackCampbellGraph::OnMessage(const DisplayNotice& notice) {
    if (notice.code == WM_LBUTTONDOWN || notice.code == WM_LBUTTONUP || notice.code == WM_MOUSEMOVE) {
        OnMouse(notice);
        return 0;
    }
    OnSideControl(notice);
    return 0;
}

bool CTrackCampbellGraph::OnSideControl(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, kViewMulti, GetPanePosition(), &mine);
    if (slot < 0 || !mine) return false;
    CComboBox* combo = side_.Combo(slot);
    const int selected = combo ? combo->GetCurSel() : -1;
    if (combo && selected < 0) return true;
    const int data = combo ? static_cast<int>(static_cast<std::uint32_t>(combo->GetItemData(selected))) : 0;
    const RECT plot = MarkerPlot();
    AxisHost xHost(settings_.xAxis, plot), yHost(settings_.yAxis, plot);
    CPlotAxis x(xHost, false), y(yHost, true);
    // A lin/log choice the axis already has changes nothing and draws nothing.
    if (slot == kYType && selected == settings_.yAxis.scale) return true;
    RedrawOverlay();
    switch (slot) {
        case kZScale:
            settings_.zAxis.perDivision = data;
            SetZStart(settings_, settings_.zAxis.minimum);
            break;
        case kZSpin: {
            TrackAxis& z = settings_.zAxis;
            const bool ascending = settings_.rangeStart <= settings_.rangeEnd;
            const bool subtract = (ascending != (z.reversed != 0)) == (notice.lParam > 0);
            const double d = subtract ? -z.perDivision : z.perDivision;
            z.minimum += d;
            z.maximum += d;
            break;
        }
        case kXSpin:
            x.Shift(notice.lParam > 0);
            break;
        case kXScale:
            x.ApplyScaleItem(data);
            break;
        case kYSpin:
            y.Shift(notice.lParam > 0);
            break;
        case kYType:
            y.SetScaleType(selected);
            if (CComboBox* scale = side_.Combo(kYScale)) FillPlotScaleCombo(*scale, y.ScaleList());
            SyncSideControls();
            break;
        case kYScale:
            y.ApplyScaleItem(data);
            break;
        default:
            return true;
    }
    markers_.RefreshFlags();
    RedrawNow();
    return true;
}

void CTrackCampbellGraph::CreateSideControls(CWnd* host) {
    const int position = GetPanePosition();
    const RECT plot = MarkerPlot();
    AxisHost xHost(settings_.xAxis, plot), yHost(settings_.yAxis, plot);
    if (side_.CreateCombo(kZScale, host, layout_.zScaleCombo, &panelFont_, position))
        FillDivisionCombo(*side_.Combo(kZScale), RotationDivisionList(settings_.rotationUnit));
    side_.CreateUpwardSpin(kZSpin, host, layout_.zSpin, UDS_HORZ, position);
    side_.CreateUpwardSpin(kXSpin, host, layout_.xSpin, 0, position);
    if (side_.CreateCombo(kXScale, host, layout_.xScaleCombo, &panelFont_, position))
        FillPlotScaleCombo(*side_.Combo(kXScale), CPlotAxis(xHost, false).ScaleList());
    side_.CreateUpwardSpin(kYSpin, host, layout_.ySpin, 0, position);
    if (side_.CreateCombo(kYType, host, layout_.yTypeCombo, &panelFont_, position)) {
        CComboBox& combo = *side_.Combo(kYType);
        combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
        combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
    }
    if (side_.CreateCombo(kYScale, host, layout_.yScaleCombo, &panelFont_, position))
        FillPlotScaleCombo(*side_.Combo(kYScale), CPlotAxis(yHost, true).ScaleList());
    SyncSideControls();
}

void CTrackCampbellGraph::PlaceSideControls() {
    side_.Place({layout_.zScaleCombo, layout_.zSpin, layout_.xSpin, RECT{}, layout_.xScaleCombo,
                 layout_.ySpin, layout_.yTypeCombo, layout_.yScaleCombo});
}

void CTrackCampbellGraph::DestroySideControls() {
    side_.DestroyAll();
}

void CTrackCampbellGraph::FillSideControls() {
    const RECT plot = MarkerPlot();
    AxisHost xHost(settings_.xAxis, plot), yHost(settings_.yAxis, plot);
    if (CComboBox* combo = side_.Combo(kZScale))
        FillDivisionCombo(*combo, RotationDivisionList(settings_.rotationUnit));
    if (CComboBox* combo = side_.Combo(kXScale))
        FillPlotScaleCombo(*combo, CPlotAxis(xHost, false).ScaleList());
    if (CComboBox* combo = side_.Combo(kYScale))
        FillPlotScaleCombo(*combo, CPlotAxis(yHost, true).ScaleList());
}

void CTrackCampbellGraph::SyncSideControls() {
    const RECT plot = MarkerPlot();
    AxisHost xHost(settings_.xAxis, plot), yHost(settings_.yAxis, plot);
    CPlotAxis y(yHost, true);
    // dB values are shown on a linear scale only.
    const bool db = settings_.amplitudeType == 4;
    if (db) y.ApplyDb(true);
    Select(side_.Combo(kZScale), DivisionItemData(settings_.zAxis.perDivision, 1.0));
    Select(side_.Combo(kXScale), CPlotAxis(xHost, false).StepItemData());
    Select(side_.Combo(kYScale), y.StepItemData());
    if (CComboBox* type = side_.Combo(kYType)) {
        type->SetCurSel(settings_.yAxis.scale != 0 ? 1 : 0);
        type->EnableWindow(db ? FALSE : TRUE);
    }
}

int CTrackCampbellGraph::ZoomToRect(const RECT& rect) {
    zZoomed_ = xZoomed_ = 0;
    RECT plot = MarkerPlot();
    const RECT p{std::min(plot.left, plot.right), std::min(plot.top, plot.bottom),
                 std::max(plot.left, plot.right), std::max(plot.top, plot.bottom)};
    const RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                 std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    const RECT q{std::max(p.left, r.left), std::max(p.top, r.top), std::min(p.right, r.right),
                 std::min(p.bottom, r.bottom)};
    if (q.left >= q.right || q.top >= q.bottom) return -1;
    TrackAxis& z = settings_.zAxis;
    const double s = HorizontalPixelToZValue(z, plot, q.left), e = HorizontalPixelToZValue(z, plot, q.right);
    if (z.divisions > 0) {
        const int item = FindRotationItemAtLeast(std::trunc(std::fabs(e - s) / z.divisions + 0.5));
        if (item >= 0) {
            savedZAxis_ = z;
            zZoomed_ = 1;
            z.perDivision = RotationItemData(item);
            const bool ascending = settings_.rangeStart <= settings_.rangeEnd;
            const double start = ascending ? std::min(s, e) : std::max(s, e);
            SetZStart(settings_, std::trunc(start / z.perDivision) * z.perDivision);
        }
    }
    // The frequency axis runs up the plot: the kit's axis maps it over the plot's height.
    const int height = plot.bottom - plot.top;
    AxisHost xHost(settings_.xAxis, RECT{0, 0, height, 0});
    CPlotAxis x(xHost, false);
    double lower = 0.0, upper = 0.0;
    if (height > 0 && x.PixelToValue(plot.bottom - q.bottom, &lower) &&
        x.PixelToValue(plot.bottom - q.top, &upper)) {
        const TrackAxis before = settings_.xAxis;
        x.Zoom(lower, upper);
        if (x.CanUndo()) {
            savedXAxis_ = before;
            xZoomed_ = 1;
        }
    }
    return 0;
}

void CTrackCampbellGraph::UndoZoom() {
    if (zZoomed_) settings_.zAxis = savedZAxis_;
    if (xZoomed_) settings_.xAxis = savedXAxis_;
    zZoomed_ = xZoomed_ = 0;
}

void CTrackCampbellGraph::StepScale(UINT code) {
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn || code == kNoticeZAxisIn;
    const int step = finer ? -1 : 1;
    if (code == kNoticeTimeAxisIn || code == kNoticeTimeAxisOut) {
        StepRotationScale(settings_, step);
        return;
    }
    const bool amplitude = code == kNoticeZAxisIn || code == kNoticeZAxisOut;
    const RECT plot = MarkerPlot();
    AxisHost host(amplitude ? settings_.yAxis : settings_.xAxis, plot);
    CPlotAxis axis(host, amplitude);
    CComboBox* combo = side_.Combo(amplitude ? kYScale : kXScale);
    axis.StepScaleItem(combo ? combo->GetCurSel() : -1, step);
}

void CTrackCampbellGraph::ZoomAtPoint(UINT code, POINT point) {
    const RECT plot = MarkerPlot();
    int x = point.x;
    ZoomRotationAt(settings_, plot, point.x, code == kNoticeZoomInAt ? -1 : 1, &x);
    POINT screen{x, point.y};
    if (CWnd* host = GetHostView()) host->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}

void CTrackCampbellGraph::AutoScale() {
    const int n = steps_.Count();
    TrackAxis& z = settings_.zAxis;
    if (z.divisions < 1) z.divisions = 10;
    const double first = n > 0 ? steps_.steps[0].value : 0.0;
    const double span = n > 0 ? std::fabs(steps_.steps[n - 1].value - first) : 5000.0;
    int item = FindRotationItemAtLeast(std::trunc(span / z.divisions + 0.5));
    if (item < 0) item = RotationItemCount() - 1;
    z.perDivision = RotationItemData(item);
    double start = std::trunc(first / z.perDivision) * z.perDivision;
    if (settings_.rangeStart > settings_.rangeEnd) start += z.perDivision;
    SetZStart(settings_, start);

    double top = 10.0;
    if (n > 0) {
        const TrackStep& a = steps_.steps[0];
        const TrackStep& b = steps_.steps[n - 1];
        const TrackStep& lines = b.lineCount > a.lineCount ? b : a;
        const TrackStep& fast = a.value > b.value ? a : b;
        top = lines.lineCount * request_.lineSpacing *
              CampbellRevsPerSecond(fast.value, settings_.rotationUnit,
                                    TrackWheelRadius(GetGraphDataManager()));
    }
    TrackAxis& x = settings_.xAxis;
    if (x.divisions < 1) x.divisions = 10;
    item = FindScaleItemAtLeast(PlotScaleList::kLinearX, std::trunc(std::fabs(top) / x.divisions));
    if (item < 0) item = ScaleItemCount(PlotScaleList::kLinearX) - 1;
    x.perDivision = ScaleItemData(PlotScaleList::kLinearX, item);
    x.minimum = 0.0;
    x.maximum = x.divisions * x.perDivision;

    double low = 0.0, high = 0.1;
    if (n > 0 && steps_.steps[0].lineCount > 0) low = high = steps_.steps[0].spectrum[0];
    for (const TrackStep& s : steps_.steps)
        for (int k = 0; k < s.lineCount; ++k) {
            low = std::min<double>(low, s.spectrum[k]);
            high = std::max<double>(high, s.spectrum[k]);
        }
    AxisHost yHost(settings_.yAxis, MarkerPlot());
    CPlotAxis y(yHost, true);
    if (settings_.yAxis.scale != 0) {
        y.FitLog(low == 0.0 ? 0.000001 : low, high == 0.0 ? 1.0 : high);
    } else {
        if (settings_.yAxis.divisions < 1) settings_.yAxis.divisions = 10;
        y.FitLinear(low, high - low, false);
    }
}

intptr_t CTrackCampbellGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeTimePosition:
            if (IsGraphMonitoring() || !notice.wParam) return 0;
            RedrawOverlay();
            SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
            markers_.RefreshFlags();
            RedrawNow();
            return 0;
        case kNoticeTyRangeMoved:
        case kNoticeContourRange:
        case kNoticeTrackingRange:
            return 0;
        case kNoticePaneSelected:
            SendRangeRecord(kMsgTrackingRange);
            return 0;
        case kNoticeRangeBarToggle:
            markers_.dragPart = -1;
            return CTrack2DPane::HandleNotice(notice);
        case kNoticeReplayStart:
        case kNoticeReplayEnd:
        case kNoticeReplayAdvance:
            OnTimeLine(notice);
            return 0;
        case kNoticeStatisticsAll:
        case kNoticeStatisticsRange:
        case kNoticeStatisticsBatch:
        case kNoticeCsvAll:
        case kNoticeCsvRange:
        case kNoticeGroupCsvBatch:
            return ExportCsv(notice.code, reinterpret_cast<const char*>(notice.wParam));
        case kNoticeCsvFileName: {
            const std::string name = GetDefaultCsvName(static_cast<int>(notice.lParam));
            if (notice.wParam) std::strcpy(reinterpret_cast<char*>(notice.wParam), name.c_str());
            return 0;
        }
        case kNoticeZoomToRect:
        case kNoticeZoomBack:
        case kNoticeTimeAxisIn:
        case kNoticeTimeAxisOut:
        case kNoticeValueAxisIn:
        case kNoticeValueAxisOut:
        case kNoticeZAxisIn:
        case kNoticeZAxisOut:
        case kNoticeAutoscale:
            EraseReadouts();
            if (notice.code == kNoticeZoomToRect && notice.wParam)
                ZoomToRect(*reinterpret_cast<const RECT*>(notice.wParam));
            else if (notice.code == kNoticeZoomBack)
                UndoZoom();
            else if (notice.code == kNoticeAutoscale)
                AutoScale();
            else if (notice.code != kNoticeZoomToRect)
                StepScale(notice.code);
            if (notice.code == kNoticeZoomBack) FillSideControls();
            SyncSideControls();
            markers_.RefreshFlags();
            RedrawNow();
            return 0;
        case kNoticeZoomInAt:
        case kNoticeZoomOutAt: {
            const POINT p{static_cast<short>(notice.lParam & 0xFFFF),
                          static_cast<short>((notice.lParam >> 16) & 0xFFFF)};
            if (!PointInRect(MarkerPlot(), p)) return 0;
            EraseReadouts();
            ZoomAtPoint(notice.code, p);
            SyncSideControls();
            markers_.RefreshFlags();
            RedrawNow();
            return 0;
        }
        case kNoticeCursorAlways: {
            settings_.cursorAlwaysOff = settings_.cursorAlwaysOff == 1 ? 0 : 1;
            HostDcScope host(GetHostView());
            if (CDC* dc = host.get())
                for (int c : {CRotationMarkers::kFrame, CRotationMarkers::kRange}) markers_.DrawLine(dc, c);
            return 0;
        }
        case kNoticeTrackRangeSet: {
            const intptr_t result = CTrack2DPane::HandleNotice(notice);
            FillSideControls();
            SyncSideControls();
            return result;
        }
        case kNoticeCursorSync:
            FollowCursors(reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        case WM_KEYDOWN:
            OnKey(static_cast<UINT>(notice.wParam));
            return 0;
        default:
            return CTrack2DPane::HandleNotice(notice);
    }
}

void CTrackCampbellGraph::OnDataEvent(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeTimePosition:
            if (notice.wParam) SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
            break;
        default:
            CTrack2DPane::OnDataEvent(notice);
            break;
    }
}
