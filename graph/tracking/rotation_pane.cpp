#include "graph/tracking/rotation_pane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/core/busy_guard.h"
#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_grid.h"
#include "graph/tracking/track_request.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

// Z scale 5100, Z spin 5105, vertical spin 5110, vertical lin/log 5115 (a frequency axis only),
// vertical scale 5120, level spin 5125, lin/log 5130, level scale 5135.
enum Slot { kZScale, kZSpin, kXSpin, kXType, kXScale, kYSpin, kYType, kYScale, kSlots };

std::vector<UINT> SlotCodes() {
    std::vector<UINT> codes;
    for (UINT i = 0; i < kSlots; ++i) codes.push_back(SideControlCode(5100 + 5 * i));
    return codes;
}

// A host for one record axis, so the kit's axis does the lists, shifts and fits.
class AxisHost : public CPlotAxisHost {
public:
    AxisHost(TrackAxis& axis, RECT plot) : axis_(axis), plot_(plot) {}
    PlotAxisRange PlotAxisOf(bool) override { return TrackAxisRange(axis_); }
    void SetPlotAxis(bool, const PlotAxisRange& range) override { StoreTrackAxisRange(axis_, range); }
    RECT PlotAxisRect() override { return plot_; }

private:
    TrackAxis& axis_;
    RECT plot_;
};

// The vertical axis of a kind as the kit's axis: the amplitude up the plot, or an order or
// frequency axis mapped over the plot's height as the kit's horizontal axis (its lists in Hz or
// orders). `Pixel` turns a plot row into the axis's pixel.
struct VerticalPlotAxis {
    VerticalPlotAxis(TrackAxis& a, const RECT& plot, const RotationPaneKind& kind)
        : host(a, kind.verticalIsAmplitude ? plot : RECT{0, 0, plot.bottom - plot.top, 0}),
          axis(host, kind.verticalIsAmplitude, kind.verticalList),
          amplitude(kind.verticalIsAmplitude),
          bottom(plot.bottom) {}
    int Pixel(int y) const { return amplitude ? y : bottom - y; }
    AxisHost host;
    CPlotAxis axis;
    bool amplitude;
    int bottom;
};

void Select(CComboBox* combo, long long data) {
    if (combo) SelectItemByData(*combo, static_cast<std::intptr_t>(data));
}

void AddLinLog(CComboBox& combo) {
    combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
    combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
}

}  // namespace

CRotationPane::CRotationPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView,
                             const RotationPaneKind& kind)
    : CTrack2DPane(paneLayout, panePosition, analysisType, hostView), kind_(kind), side_(5100, SlotCodes()) {
    cursorRecord_ = MakeCursorSyncRecord(kCursorSyncTime, -1, 0.0);
    markers_.hitHidden = kind.hitHiddenCursors;
}

CRotationPane::~CRotationPane() {
    side_.DestroyAll();
}

const char* CRotationPane::KindText() const {
    return kind_.kindText;
}

RECT CRotationPane::MarkerPlot() {
    RECT plot;
    GetPlotRect(&plot);
    return plot;
}

void CRotationPane::SetTimePosition(double value) {
    SetZStart(settings_, value);
}

void CRotationPane::NormalizeAxesForSettings() {
    std::vector<TrackAxis*> axes{&settings_.yAxis};
    if (!kind_.verticalIsAmplitude) axes.insert(axes.begin(), &settings_.xAxis);
    for (TrackAxis* a : axes) {
        if (a->scale != 0) {
            a->divisions = static_cast<std::int32_t>(std::clamp(double{a->perDivision}, 0.0, 64.0));
            a->maximum = std::pow(10.0, std::log10(a->minimum) + a->perDivision);
        } else {
            a->divisions = 10;
            a->maximum = a->minimum + 10 * a->perDivision;
        }
    }
}

void CRotationPane::DrawGrid(CDC* dc) {
    RECT plot;
    GetPlotRect(&plot);
    // Rotation across, the vertical axis up.
    DrawPlotGrid(dc, plot, TrackAxisRange(settings_.zAxis), TrackAxisRange(VerticalAxis()),
                 GetGraphAppSettings().gridColor);
}

void CRotationPane::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc && !IsGraphMonitoring()) DrawOverlay(dc);
    DestroySideControls();
}

void CRotationPane::Invalidate(int, int erase) {
    CWnd* host = GetHostView();
    if (!host) return;
    RECT pane;
    GetPaneRect(&pane);
    const RECT grown = GrownByOne(pane);
    host->InvalidateRect(&grown, erase);
}

void CRotationPane::DrawOverlay(CDC* dc) {
    for (int cursor : {CRotationMarkers::kFrame, CRotationMarkers::kRange}) markers_.DrawCursor(dc, cursor);
    markers_.DrawFlags(dc);
    markers_.DrawRangeBar(dc);
}

void CRotationPane::RedrawOverlay() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) DrawOverlay(dc);
}

void CRotationPane::EraseReadouts() {
    RedrawOverlay();
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get())
        for (const RECT& r : rows_.infoBoxes) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
}

void CRotationPane::DrawMarkerReadouts(CDC* dc) {
    markers_.DrawReadouts(dc, rows_.cursorBoxes, rows_.deltaZBoxes, IsHalfWidth() ? 12 : 21);
}

void CRotationPane::SendRangeRecord(UINT message) {
    const TrackTimeRangeAnswer& answer = FillTimeRangeAnswer();
    if (CWnd* host = GetHostView())
        host->SendMessage(message, reinterpret_cast<WPARAM>(&settings_.zRangeBarOff),
                          reinterpret_cast<LPARAM>(&answer));
}

void CRotationPane::AfterCursorMove(CDC* dc, int which, bool send) {
    markers_.RefreshFlags();
    markers_.CopyMarkersToRange();
    if (dc) {
        markers_.DrawFlags(dc);
        markers_.DrawRangeBar(dc);
        DcScope scope(dc);
        CFont font;
        SelectTextFont(dc, font);
        DrawMarkerReadouts(dc);
    }
    if (!send) return;
    SendRangeRecord(kMsgTrackingRange);
    cursorRecord_ = markers_.BuildCursorRecord(which);
    if (CWnd* host = GetHostView())
        host->SendMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&cursorRecord_), 0);
}

void CRotationPane::OnKey(UINT key) {
    const int c = markers_.keyCursor;
    if ((key != VK_LEFT && key != VK_RIGHT) || c < 0 || c > 1) return;
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (dc) {
        markers_.DrawCursor(dc, c);
        markers_.DrawFlags(dc);
    }
    markers_.StepCursor(c, (key == VK_LEFT ? -1 : 1) * KeyStride());
    if (dc) markers_.DrawCursor(dc, c);
    AfterCursorMove(dc, c, true);
}

double CRotationPane::MarkerTimeSlackMs() {
    // The steps are timed on the rotation channel: a resampled record's pulse channel, else the
    // rotation source.
    CDataManager* data = GetGraphDataManager();
    if (!data) return 0.0;
    std::int32_t rotation = settings_.rotationSource.channel;
    if (GetVariant() == TrackVariant::kConstantRatio) {
        const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel);
        if (!record) return 0.0;
        rotation = record->header.pulse.pulseChannel;
    }
    TrackChannel c;
    if (!FindTrackChannel(*data, rotation, &c) || !(c.data->deltaTime > 0.0)) return 0.0;
    return c.data->deltaTime;
}

void CRotationPane::FollowCursors(const CursorSyncRecord* record) {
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

void CRotationPane::OnTimeLine(const DisplayNotice& notice) {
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

int CRotationPane::HitCursor(POINT p) {
    if (kind_.hitHiddenCursors) {
        // Line first, then pointer, hidden cursors and cursorAlwaysOff 1 included; flags after.
        const int hit = markers_.HitLineOrPointer(p);
        return hit >= 0 ? hit : markers_.HitFlag(p);
    }
    int hit = markers_.HitPointer(p);
    if (hit < 0) hit = markers_.HitFlag(p);
    if (hit < 0 && settings_.cursorAlwaysOff == 0) hit = markers_.HitLine(p);
    return hit;
}

void CRotationPane::OnMouse(const DisplayNotice& notice) {
    const POINT p{static_cast<short>(notice.lParam & 0xFFFF),
                  static_cast<short>((notice.lParam >> 16) & 0xFFFF)};
    auto drawGrabbedLines = [&](int part) {
        HostDcScope host(GetHostView());
        if (CDC* dc = host.get()) {
            if (part == 0 || part == 2) markers_.DrawLine(dc, CRotationMarkers::kFrame);
            if (part == 1 || part == 2) markers_.DrawLine(dc, CRotationMarkers::kRange);
        }
    };
    if (notice.code == WM_LBUTTONDOWN) {
        if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
            return;
        const int hit = HitCursor(p);
        markers_.dragCursor = hit;
        markers_.dragPart = hit < 0 ? markers_.HitRangeBar(p) : -1;
        if ((hit >= 0 || markers_.dragPart >= 0) && settings_.cursorAlwaysOff == 1)
            drawGrabbedLines(hit >= 0 ? hit : markers_.dragPart);
        markers_.keyCursor = markers_.dragCursor;
        return;
    }
    if (notice.code == WM_LBUTTONUP) {
        if (markers_.dragCursor >= 0 || markers_.dragPart >= 0) {
            if (settings_.cursorAlwaysOff == 1)
                drawGrabbedLines(markers_.dragCursor >= 0 ? markers_.dragCursor : markers_.dragPart);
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

int CRotationPane::OnMessage(const DisplayNotice& notice) {
    if (notice.code == WM_LBUTTONDOWN || notice.code == WM_LBUTTONUP || notice.code == WM_MOUSEMOVE) {
        OnMouse(notice);
        return 0;
    }
    OnSideControl(notice);
    return 0;
}

bool CRotationPane::OnSideControl(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, kViewMulti, GetPanePosition(), &mine);
    if (slot < 0 || !mine) return false;
    CComboBox* combo = side_.Combo(slot);
    const int selected = combo ? combo->GetCurSel() : -1;
    if (combo && selected < 0) return true;
    const int data = combo ? static_cast<int>(static_cast<std::uint32_t>(combo->GetItemData(selected))) : 0;
    const RECT plot = MarkerPlot();
    VerticalPlotAxis x(VerticalAxis(), plot, kind_);
    AxisHost yHost(settings_.yAxis, plot);
    CPlotAxis y(yHost, true);
    CPlotAxis& level = kind_.verticalIsAmplitude ? x.axis : y;
    // A lin/log choice the axis already has changes nothing and draws nothing.
    if (slot == kYType && selected == settings_.yAxis.scale) return true;
    if (slot == kXType && selected == VerticalAxis().scale) return true;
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
            x.axis.Shift(notice.lParam > 0);
            break;
        case kXType:
            x.axis.SetScaleType(selected);
            if (CComboBox* scale = side_.Combo(kXScale)) FillPlotScaleCombo(*scale, x.axis.ScaleList());
            SyncSideControls();
            break;
        case kXScale:
            x.axis.ApplyScaleItem(data);
            break;
        case kYSpin:
            level.Shift(notice.lParam > 0);
            break;
        case kYType:
            level.SetScaleType(selected);
            if (CComboBox* scale = side_.Combo(kYScale)) FillPlotScaleCombo(*scale, level.ScaleList());
            SyncSideControls();
            break;
        case kYScale:
            ApplyLevelScaleItem(level, data);
            break;
        default:
            return true;
    }
    markers_.RefreshFlags();
    RedrawNow();
    return true;
}

void CRotationPane::CreateSideControls(CWnd* host) {
    const int position = GetPanePosition();
    const RECT plot = MarkerPlot();
    VerticalPlotAxis x(VerticalAxis(), plot, kind_);
    AxisHost yHost(settings_.yAxis, plot);
    const PlotScaleList levelList =
        kind_.verticalIsAmplitude ? x.axis.ScaleList() : CPlotAxis(yHost, true).ScaleList();
    side_.CreateUpwardSpin(kZSpin, host, panel_.zSpin, UDS_HORZ, position);
    if (side_.CreateCombo(kZScale, host, panel_.zScale, &panelFont_, position))
        FillDivisionCombo(*side_.Combo(kZScale), RotationDivisionList(settings_.rotationUnit));
    if (!kind_.verticalIsAmplitude) {
        side_.CreateUpwardSpin(kXSpin, host, panel_.xSpin, 0, position);
        if (kind_.verticalHz && side_.CreateCombo(kXType, host, panel_.xType, &panelFont_, position))
            AddLinLog(*side_.Combo(kXType));
        if (side_.CreateCombo(kXScale, host, panel_.xScale, &panelFont_, position))
            FillPlotScaleCombo(*side_.Combo(kXScale), x.axis.ScaleList());
    }
    side_.CreateUpwardSpin(kYSpin, host, panel_.ySpin, 0, position);
    if (side_.CreateCombo(kYType, host, panel_.yType, &panelFont_, position)) AddLinLog(*side_.Combo(kYType));
    if (side_.CreateCombo(kYScale, host, panel_.yScale, &panelFont_, position))
        FillPlotScaleCombo(*side_.Combo(kYScale), levelList);
    SyncSideControls();
}

void CRotationPane::PlaceSideControls() {
    side_.Place({panel_.zScale, panel_.zSpin, panel_.xSpin, panel_.xType, panel_.xScale, panel_.ySpin,
                 panel_.yType, panel_.yScale});
}

void CRotationPane::DestroySideControls() {
    side_.DestroyAll();
}

void CRotationPane::FillSideControls() {
    const RECT plot = MarkerPlot();
    VerticalPlotAxis x(VerticalAxis(), plot, kind_);
    AxisHost yHost(settings_.yAxis, plot);
    if (CComboBox* combo = side_.Combo(kZScale))
        FillDivisionCombo(*combo, RotationDivisionList(settings_.rotationUnit));
    if (CComboBox* combo = side_.Combo(kXScale)) FillPlotScaleCombo(*combo, x.axis.ScaleList());
    if (CComboBox* combo = side_.Combo(kYScale))
        FillPlotScaleCombo(
            *combo, kind_.verticalIsAmplitude ? x.axis.ScaleList() : CPlotAxis(yHost, true).ScaleList());
}

void CRotationPane::SyncSideControls() {
    const RECT plot = MarkerPlot();
    VerticalPlotAxis x(VerticalAxis(), plot, kind_);
    AxisHost yHost(settings_.yAxis, plot);
    CPlotAxis y(yHost, true);
    CPlotAxis& level = kind_.verticalIsAmplitude ? x.axis : y;
    // dB values are shown on a linear scale only.
    const bool db = settings_.amplitudeType == 4;
    if (db) level.ApplyDb(true);
    Select(side_.Combo(kZScale), DivisionItemData(settings_.zAxis.perDivision, 1.0));
    if (!kind_.verticalIsAmplitude) Select(side_.Combo(kXScale), x.axis.StepItemData());
    if (CComboBox* type = side_.Combo(kXType)) type->SetCurSel(VerticalAxis().scale != 0 ? 1 : 0);
    Select(side_.Combo(kYScale), level.StepItemData());
    if (CComboBox* type = side_.Combo(kYType)) {
        type->SetCurSel(settings_.yAxis.scale != 0 ? 1 : 0);
        type->EnableWindow(db ? FALSE : TRUE);
    }
}

int CRotationPane::ZoomToRect(const RECT& rect) {
    zZoomed_ = vZoomed_ = 0;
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
        const int item =
            FindRotationItemAtLeast(std::trunc(std::fabs(e - s) / z.divisions + kind_.rotationZoomRound));
        if (item >= 0) {
            savedZAxis_ = z;
            zZoomed_ = 1;
            z.perDivision = RotationItemData(item);
            const bool ascending = settings_.rangeStart <= settings_.rangeEnd;
            const double start = ascending ? std::min(s, e) : std::max(s, e);
            SetZStart(settings_, std::trunc(start / z.perDivision) * z.perDivision);
        }
    }
    const int height = plot.bottom - plot.top;
    VerticalPlotAxis x(VerticalAxis(), plot, kind_);
    double lower = 0.0, upper = 0.0;
    if (height > 0 && x.axis.PixelToValue(x.Pixel(q.bottom), &lower) &&
        x.axis.PixelToValue(x.Pixel(q.top), &upper)) {
        const TrackAxis before = VerticalAxis();
        x.axis.Zoom(lower, upper);
        if (x.axis.CanUndo()) {
            savedVAxis_ = before;
            vZoomed_ = 1;
        }
    }
    return 0;
}

void CRotationPane::UndoZoom() {
    if (zZoomed_) settings_.zAxis = savedZAxis_;
    if (vZoomed_) VerticalAxis() = savedVAxis_;
    zZoomed_ = vZoomed_ = 0;
}

void CRotationPane::StepScale(UINT code) {
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn || code == kNoticeZAxisIn;
    const int step = finer ? -1 : 1;
    if (code == kNoticeTimeAxisIn || code == kNoticeTimeAxisOut) {
        StepRotationScale(settings_, step);
        return;
    }
    const bool level = code == kNoticeZAxisIn || code == kNoticeZAxisOut;
    // The rpm-track pane has no third axis.
    if (level && kind_.verticalIsAmplitude) return;
    const RECT plot = MarkerPlot();
    VerticalPlotAxis x(VerticalAxis(), plot, kind_);
    AxisHost yHost(settings_.yAxis, plot);
    CPlotAxis y(yHost, true);
    CPlotAxis& axis = level ? y : x.axis;
    CComboBox* combo = side_.Combo(level || kind_.verticalIsAmplitude ? kYScale : kXScale);
    axis.StepScaleItem(combo ? combo->GetCurSel() : -1, step);
}

void CRotationPane::ZoomAtPoint(UINT code, POINT point) {
    const RECT plot = MarkerPlot();
    int x = point.x;
    ZoomRotationAt(settings_, plot, point.x, code == kNoticeZoomInAt ? -1 : 1, &x);
    POINT screen{x, point.y};
    if (CWnd* host = GetHostView()) host->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}

void CRotationPane::AmplitudeExtremes(double* low, double* high) {
    const int n = steps_.Count();
    if (n > 0 && steps_.steps[0].lineCount > 0) *low = *high = steps_.steps[0].spectrum[0];
    for (const TrackStep& s : steps_.steps)
        for (int k = 0; k < s.lineCount; ++k) {
            *low = std::min<double>(*low, s.spectrum[k]);
            *high = std::max<double>(*high, s.spectrum[k]);
        }
}

void CRotationPane::AutoScale() {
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

    if (!kind_.verticalIsAmplitude && settings_.xAxis.scale != 0) {
        // Only a frequency axis is logarithmic: the decades from 1e-6 to the top.
        const double top = VerticalAutoTop();
        VerticalPlotAxis x(settings_.xAxis, MarkerPlot(), kind_);
        x.axis.FitLog(0.000001, top == 0.0 ? 1.0 : top);
    } else if (!kind_.verticalIsAmplitude) {
        const double top = VerticalAutoTop();
        TrackAxis& x = settings_.xAxis;
        if (x.divisions < 1) x.divisions = 10;
        item = FindScaleItemAtLeast(kind_.verticalList, std::trunc(std::fabs(top) / x.divisions));
        if (item < 0) item = ScaleItemCount(kind_.verticalList) - 1;
        x.perDivision = ScaleItemData(kind_.verticalList, item);
        x.minimum = 0.0;
        x.maximum = x.divisions * x.perDivision;
    }

    double low = 0.0, high = 0.1;
    AmplitudeExtremes(&low, &high);
    AxisHost yHost(settings_.yAxis, MarkerPlot());
    CPlotAxis y(yHost, true);
    if (settings_.yAxis.scale != 0) {
        y.FitLog(low == 0.0 ? 0.000001 : low, high == 0.0 ? 1.0 : high);
    } else {
        if (settings_.yAxis.divisions < 1) settings_.yAxis.divisions = 10;
        y.FitLinear(low, high - low, false);
    }
}

intptr_t CRotationPane::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeTrackRangeSet: {
            const intptr_t result = CTrack2DPane::HandleNotice(notice);
            FillSideControls();
            SyncSideControls();
            return result;
        }
        case kNoticeCursorSync:
            FollowCursors(reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        default:
            return CTrack2DPane::HandleNotice(notice);
    }
}

void CRotationPane::PaneTimePosition(double ms) {
    if (IsGraphMonitoring()) return;
    RedrawOverlay();
    SetTimePosition(ms);
    markers_.RefreshFlags();
    RedrawNow();
}

// The pane follows no other pane's range.
void CRotationPane::PaneFollowRange(PaneRangeSource, const void*) {}

void CRotationPane::PaneSelected() {
    SendRangeRecord(kMsgTrackingRange);
}

void CRotationPane::PaneToggleRangeBar() {
    markers_.dragPart = -1;
    CTrack2DPane::PaneToggleRangeBar();
}

void CRotationPane::PaneReplay(const DisplayNotice& notice) {
    OnTimeLine(notice);
}

intptr_t CRotationPane::PaneExport(const DisplayNotice& notice, PaneExportKind) {
    return ExportCsv(notice.code, reinterpret_cast<const char*>(notice.wParam));
}

void CRotationPane::PaneCsvFileName(char* name, int exportKind) {
    // The frame's buffer holds a path; a title near its size is cut, not overrun.
    CopyCsvFileName(GetDefaultCsvName(exportKind), name, MAX_PATH);
}

// An axis change: the read-outs off, the change, the side controls and the cursor flags, an
// immediate redraw.
template <class Change>
void CRotationPane::ChangeAxes(Change change) {
    EraseReadouts();
    change();
    SyncSideControls();
    markers_.RefreshFlags();
    RedrawNow();
}

void CRotationPane::PaneZoomToRect(const RECT* rect) {
    ChangeAxes([&] {
        if (rect) ZoomToRect(*rect);
    });
}

void CRotationPane::PaneUndoZoom() {
    ChangeAxes([&] {
        UndoZoom();
        FillSideControls();
    });
}

void CRotationPane::PaneStepScale(UINT code) {
    ChangeAxes([&] { StepScale(code); });
}

// The third axis is the vertical one unless that shows the amplitude.
void CRotationPane::PaneStepZScale(UINT code) {
    if (!kind_.verticalIsAmplitude) PaneStepScale(code);
}

void CRotationPane::PaneAutoscale() {
    ChangeAxes([&] { AutoScale(); });
}

void CRotationPane::PaneZoomAt(UINT code, POINT point) {
    if (!PointInRect(MarkerPlot(), point)) return;
    ChangeAxes([&] { ZoomAtPoint(code, point); });
}

void CRotationPane::PaneToggleCursorAlways() {
    settings_.cursorAlwaysOff = settings_.cursorAlwaysOff == 1 ? 0 : 1;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get())
        for (int c : {CRotationMarkers::kFrame, CRotationMarkers::kRange}) markers_.DrawLine(dc, c);
}

void CRotationPane::PaneKeyDown(int key) {
    OnKey(static_cast<UINT>(key));
}

void CRotationPane::OnDataEvent(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeTimePosition:
            if (notice.wParam) SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
            break;
        default:
            CTrack2DPane::OnDataEvent(notice);
            break;
    }
}
