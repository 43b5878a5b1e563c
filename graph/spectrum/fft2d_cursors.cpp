// The eight frequency cursors of the FFT-2D pane: drawn inverted (so a second drawing removes
// them), dragged and stepped line by line, shown as tabs when outside the frequency range,
// read out beside the plot and mirrored to other graphs; and the range bar of the analysed
// time range.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/util/text_fit.h"
#include "graph/core/cursor_sample.h"
#include "graph/core/cursor_set.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/multi_view.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/readout_panel.h"
#include "graph/spectrum/fft2d_graph.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

constexpr UINT kButtonDown = 0x201;
constexpr UINT kButtonUp = 0x202;

}  // namespace

CursorLook CFft2DGraph::CursorLookOf(int cursor) {
    const SettingsLine& line = settings_.pickup[cursor];
    return CursorLook{line.colour, line.style, line.width, line.crossOff != 0};
}

RECT CFft2DGraph::CursorPlot() {
    RECT r;
    GetPlotRect(&r);
    return r;
}

int CFft2DGraph::CursorCrossLines(int cursor, CursorCrossLine lines[2]) {
    const int line = FrequencyToLine(settings_.pickup[cursor].position);
    int row = 0;
    if (line < 0 || line >= static_cast<int>(res().display.size()) ||
        !YValueToPixel(res().display[line], &row))
        return 0;
    lines[0] = CursorCrossLine{CursorPlot(), row};
    return 1;
}

bool CFft2DGraph::SnapCursorPosition(int, double wanted, bool, double* snapped) {
    const int line = FrequencyToLine(wanted);
    if (line < 0) return false;
    *snapped = line * res().lineSpacing;
    return true;
}

bool CFft2DGraph::CursorKeyTarget(int cursor, int key, double* target) {
    const double spacing = res().lineSpacing;
    return ArrowKeyTarget(key, settings_.pickup[cursor].position, spacing, spacing, target);
}

void CFft2DGraph::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    DrawCursorReadout(dc, 0);
}

CWnd* CFft2DGraph::CursorView(bool sync) {
    return sync && IsGraphMonitoring() ? nullptr : hostView_;
}

void CFft2DGraph::DrawMonitorCursor(CDC* dc, const SettingsLine& cursor) {
    if (res().busy != 0 || cursor.hidden != 0 || CompareWithXRange(cursor.position) != 0) return;
    const int line = FrequencyToLine(cursor.position);
    int x = 0, y = 0;
    if (line < 0 || line >= static_cast<int>(res().display.size())) return;
    if (!XValueToPixel(cursor.position, &x) || !YValueToPixel(res().display[line], &y)) return;
    RECT r;
    GetPlotRect(&r);
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) return;
    const int radius = GetDcKind(dc) == DC_KIND_SCREEN ? 3 : 5;
    const int saved = dc->SaveDC();
    CPen pen(cursor.style, cursor.width, cursor.colour);
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Ellipse(x - radius, y - radius, x + radius, y + radius);
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawCursors(CDC* dc) {
    for (int k = 0; k < 8; ++k) cursors_.DrawFigures(dc, k);
}

int CFft2DGraph::CursorCount() {
    return 8;
}

bool CFft2DGraph::CursorShown(int cursor) {
    return settings_.pickup[cursor].hidden == 0;
}

double CFft2DGraph::CursorPosition(int cursor) {
    return settings_.pickup[cursor].position;
}

int CFft2DGraph::CompareWithCursorRange(double position) {
    return CompareWithXRange(position);
}

void CFft2DGraph::CursorRangeEnds(double* start, double* end) {
    *start = settings_.freqAxis.position;
    *end = settings_.freqAxis.end;
}

RECT CFft2DGraph::CursorTabRow() {
    return layout_.markerRow;
}

SIZE CFft2DGraph::CursorTabCell() {
    return charSize_;
}

namespace {

// The column of a time on the range bar: the whole measured time over the bar, times outside
// it at the bar's ends.
int TimeColumn(const RECT& bar, double length, double t) {
    return MeasuredTimeColumn(bar, length, t);
}

double DataLength() {
    CDataManager* dm = GetGraphDataManager();
    return dm ? dm->GetDataLength() : 0.0;
}

}  // namespace

RECT CFft2DGraph::RangeBarRect() {
    return layout_.rangeBar;
}

int CFft2DGraph::RangeBarColumn(double t) {
    return TimeColumn(layout_.rangeBar, DataLength(), t);
}

bool CFft2DGraph::RangeBarTime(int x, double* t) {
    return XToMeasuredTime(layout_.rangeBar, DataLength(), x, t);
}

int CFft2DGraph::RangeBarHandleHalfWidth() {
    return charSize_.cx;
}

void CFft2DGraph::DrawTimeBar(CDC* dc) {
    if (settings_.timeBarOff != 1) rangeBar_.Draw(dc, BarRange{settings_.rangeStart, settings_.rangeEnd});
}

int CFft2DGraph::HitTestTimeBar(POINT point) {
    if (settings_.timeBarOff == 1) return -1;
    return rangeBar_.HitTest(point, BarRange{settings_.rangeStart, settings_.rangeEnd});
}

void CFft2DGraph::DrawCursorReadout(CDC* dc, int live) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || (dm->GetStateFlags() & kStateConditionOpen) == 0) return;
    const int index = dm->FindChanData(settings_.analysis.channel);
    ChanData* data = index >= 0 ? dm->GetChanData(index) : nullptr;
    const ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return;
    const Fft2DLayout& c = layout_;
    if (c.cursorTitle.empty() || c.cursorSummary.size() < 2 || c.cursorHeader.size() < 3) return;
    const bool half = IsHalfWidth();
    const int decimals = info->decimalPoint;
    std::string unit = settings_.analysis.unit == 4 ? "dB" : info->unit;
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    auto text = [&](const RECT& cell, std::string s, int width, UINT align = TA_LEFT) {
        DrawFittedLabel(dc, cell, std::move(s), width, align);
    };
    if (live == 0) {
        const double start = settings_.rangeStart, end = settings_.rangeEnd;  // the record is packed
        const double a = std::min(start, end), b = std::max(start, end);
        if (!half || c.cursorTitle.size() < 2) {
            text(c.cursorTitle[0], FormatText("%.3f<->%.3fms", a, b), 27);
        } else {
            text(c.cursorTitle[0], FormatText("%.3f", a), 16);
            text(c.cursorTitle[1], FormatText(" <->%.3fms", b), 16);
        }
        DrawCellLabel(dc, c.cursorSummary[0], "⊿T", TA_LEFT);
        text(c.cursorSummary[1], FormatText("%.3fms", std::fabs(settings_.rangeEnd - settings_.rangeStart)),
             half ? 12 : 23);
    }
    text(c.cursorHeader[0], "OA", 2);
    text(c.cursorHeader[1], FormatReading(res().displayOverall, decimals), 8);
    text(c.cursorHeader[2], unit, half ? 5 : 6);
    const bool rows = !IsGraphMonitoring() || (live == 1 && settings_.peakDetectOff == 0);
    if (rows) {
        int row = 0;
        for (const SettingsLine& cursor : settings_.pickup) {
            if (cursor.hidden != 0) continue;
            if (row >= c.rowCount || static_cast<std::size_t>(row * 5 + 5) > c.cursorRows.size()) break;
            const RECT* cell = &c.cursorRows[static_cast<std::size_t>(row) * 5];
            ++row;
            DrawCursorSample(dc, cell[0], CursorLook{cursor.colour, cursor.style, cursor.width},
                             charSize_.cy);
            text(cell[1], FormatText("%8.3f", cursor.position), 8, TA_RIGHT);
            DrawCellLabel(dc, cell[2], "Hz", TA_LEFT);
            const int line = FrequencyToLine(cursor.position);
            const bool known = line >= 0 && line < static_cast<int>(res().display.size());
            text(cell[3], known ? FormatReading(res().display[line], decimals) : "-", 8, TA_RIGHT);
            DrawCellLabel(dc, cell[4], unit.c_str(), TA_LEFT);
        }
    }
    dc->RestoreDC(saved);
    UpdateDbCalDlgValue();
}

void CFft2DGraph::EraseOverlays() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(hostView_);
    if (CDC* dc = host.get()) DrawOverlays(dc);
}

void CFft2DGraph::DrawOverlays(CDC* dc) {
    DrawCursors(dc);
    DrawOffscaleTabs(dc);
    DrawTimeBar(dc);
}

void CFft2DGraph::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc) DrawOverlays(dc);
    DestroySideControls();
}

void CFft2DGraph::ClearReadouts() {
    HostDcScope host(hostView_);
    CDC* dc = host.get();
    if (!dc) return;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    for (const auto* list : {&layout_.cursorHeader, &layout_.cursorRows, &layout_.infoLines})
        for (const RECT& r : *list) dc->FillSolidRect(r, window);
}

void CFft2DGraph::OnMouse(const DisplayNotice& notice) {
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kNoticeLeftDown:
        case kButtonDown:
            if (IsGraphMonitoring() || GetGraphAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
                return;
            {
                const int cursor = cursors_.HitTestCursor(point);
                if (cursor == -1 && options_.singleFrame == 1) rangeBar_.BeginDrag(HitTestTimeBar(point));
                cursors_.BeginDrag(cursor);
                return;
            }
        case kNoticeLeftUp:
        case kButtonUp:
            cursors_.EndDrag();
            rangeBar_.EndDrag();
            return;
        case kMouseMove:
            break;
        default:
            return;
    }
    if (cursors_.DragTo(point)) return;
    if (!rangeBar_.IsDragging()) return;
    HostDcScope host(hostView_);
    CDC* dc = host.get();
    if (dc) DrawTimeBar(dc);
    BarRange range{settings_.rangeStart, settings_.rangeEnd};
    if (rangeBar_.DragTo(point.x, &range)) {
        settings_.rangeStart = range.start;
        settings_.rangeEnd = range.end;
    }
    if (dc) {
        DrawTimeBar(dc);
        DrawCursorReadout(dc, 0);
    }
}

int CFft2DGraph::OnMessage(const DisplayNotice& notice) {
    bool mine = false;
    if (const int kind = side_.RelayedSlot(notice, 3, GetPanePosition(), &mine); kind >= 0) {
        if (mine) OnSideControl(kind, static_cast<int>(notice.lParam));
        return 0;
    }
    OnMouse(notice);
    return 0;
}
