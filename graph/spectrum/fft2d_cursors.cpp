// The eight frequency cursors of the FFT-2D pane: drawn inverted (so a second drawing removes
// them), dragged and stepped line by line, shown as tabs when outside the frequency range,
// read out beside the plot and mirrored to other graphs; and the range bar of the analysed
// time range.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/util/text_fit.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/multi_view.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_app_settings.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

namespace {

constexpr UINT kMouseMove = 0x200;
constexpr UINT kButtonDown = 0x201;
constexpr UINT kButtonUp = 0x202;

bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Filled and outlined with the colour, as the tabs and handles are.
void DrawMark(CDC* dc, const POINT (&corners)[3], COLORREF colour) {
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    const POINT closed[4] = {corners[0], corners[1], corners[2], corners[0]};
    dc->Polygon(closed, 4);
    dc->Polyline(closed, 4);
}

std::string Printf(const char* format, auto... values) {
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The host window's DC for a drawing outside the paint cycle, released when it goes.
class HostDc {
public:
    explicit HostDc(CWnd* host) : host_(host), dc_(host ? host->GetDC() : nullptr) {}
    ~HostDc() {
        if (dc_) host_->ReleaseDC(dc_);
    }
    HostDc(const HostDc&) = delete;
    HostDc& operator=(const HostDc&) = delete;
    CDC* get() const { return dc_; }

private:
    CWnd* host_;
    CDC* dc_;
};

}  // namespace

void CFft2DGraph::DrawCursorLine(CDC* dc, const SettingsLine& cursor) {
    const SpectrumAxis& x = settings.freqAxis;
    if (cursor.hidden != 0 || CompareWithXRange(cursor.position) != 0) return;
    if (cursor.position == x.position || cursor.position == x.end) return;
    int column = 0;
    if (!XValueToPixel(cursor.position, &column)) return;
    RECT r;
    GetPlotRect(&r);
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(cursor.style, cursor.width, cursor.colour);
    dc->SelectObject(&pen);
    const int clipped = dc->SaveDC();
    dc->IntersectClipRect(GrownByOne(r));
    dc->MoveTo(column, r.top);
    dc->LineTo(column, r.bottom);
    dc->RestoreDC(clipped);
    const int cw = charSize_.cx;
    const RECT& m = layout_.markerRow;
    DrawMark(dc, {POINT{column - cw, m.top}, POINT{column + cw, m.top}, POINT{column, m.bottom}},
             cursor.colour);
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawCursorCross(CDC* dc, const SettingsLine& cursor) {
    if (cursor.hidden != 0 || cursor.crossOff != 0 || CompareWithXRange(cursor.position) != 0) return;
    const int line = FrequencyToLine(cursor.position);
    int row = 0;
    if (line < 0 || line >= static_cast<int>(display.size()) || !YValueToPixel(display[line], &row)) return;
    RECT r;
    GetPlotRect(&r);
    if (row < r.top || row > r.bottom) return;
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(cursor.style, cursor.width, cursor.colour);
    dc->SelectObject(&pen);
    dc->IntersectClipRect(GrownByOne(r));
    dc->MoveTo(r.left, row);
    dc->LineTo(r.right, row);
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawMonitorCursor(CDC* dc, const SettingsLine& cursor) {
    if (busy != 0 || cursor.hidden != 0 || CompareWithXRange(cursor.position) != 0) return;
    const int line = FrequencyToLine(cursor.position);
    int x = 0, y = 0;
    if (line < 0 || line >= static_cast<int>(display.size())) return;
    if (!XValueToPixel(cursor.position, &x) || !YValueToPixel(display[line], &y)) return;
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
    for (const SettingsLine& cursor : settings.pickup) {
        DrawCursorLine(dc, cursor);
        DrawCursorCross(dc, cursor);
    }
}

void CFft2DGraph::BuildOffscaleTabs() {
    leftTabs.clear();
    rightTabs.clear();
    const SpectrumAxis& x = settings.freqAxis;
    const int cw = charSize_.cx, ch = charSize_.cy;
    const RECT& m = layout_.markerRow;
    for (int k = 0; k < 8; ++k) {
        const SettingsLine& cursor = settings.pickup[k];
        if (cursor.hidden != 0) continue;
        const int where = CompareWithXRange(cursor.position);
        if (where < 0 || cursor.position == x.position) {
            const int n = static_cast<int>(leftTabs.size());
            leftTabs.push_back(
                OffscaleTab{k, cursor.position == x.position ? 1 : 0,
                            RECT{m.left + 2 * cw * n, m.top, m.left + 2 * cw * (n + 1), m.top + ch}});
        } else if (where > 0 || cursor.position == x.end) {
            const int n = static_cast<int>(rightTabs.size());
            rightTabs.push_back(
                OffscaleTab{k, cursor.position == x.end ? 1 : 0,
                            RECT{m.right - 2 * cw * (n + 1), m.top, m.right - 2 * cw * n, m.top + ch}});
        }
    }
    auto byCursor = [](const OffscaleTab& a, const OffscaleTab& b) { return a.cursor < b.cursor; };
    std::sort(leftTabs.begin(), leftTabs.end(), byCursor);
    std::sort(rightTabs.begin(), rightTabs.end(), byCursor);
}

void CFft2DGraph::DrawOffscaleTabs(CDC* dc) {
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOTXORPEN);
    dc->SetPolyFillMode(ALTERNATE);
    for (const OffscaleTab& tab : leftTabs) {
        const RECT& t = tab.rect;
        const int middle = (t.top + t.bottom) / 2;
        DrawMark(dc, {POINT{t.left, middle}, POINT{t.right, t.bottom}, POINT{t.right, t.top}},
                 settings.pickup[tab.cursor].colour);
    }
    for (const OffscaleTab& tab : rightTabs) {
        const RECT& t = tab.rect;
        const int middle = (t.top + t.bottom) / 2;
        DrawMark(dc, {POINT{t.right, middle}, POINT{t.left, t.bottom}, POINT{t.left, t.top}},
                 settings.pickup[tab.cursor].colour);
    }
    dc->SetPolyFillMode(WINDING);
    dc->RestoreDC(saved);
}

namespace {

// The column of a time on the range bar: the whole measured time over the bar, times outside
// it at the bar's ends.
int TimeColumn(const RECT& bar, double length, double t) {
    const int where = CompareWithMeasuredTime(t, length);
    if (where < 0) return bar.left;
    if (where > 0) return bar.right;
    int x = bar.left;
    MeasuredTimeToX(bar, length, t, &x);
    return x;
}

double DataLength() {
    CDataManager* dm = GetGraphDataManager();
    return dm ? dm->GetDataLength() : 0.0;
}

}  // namespace

void CFft2DGraph::DrawTimeBar(CDC* dc) {
    if (settings.timeBarOff == 1) return;
    const RECT& bar = layout_.rangeBar;
    const double length = DataLength();
    int x0 = TimeColumn(bar, length, settings.rangeStart);
    int x1 = TimeColumn(bar, length, settings.rangeEnd);
    if (x0 > x1) std::swap(x0, x1);
    const int saved = dc->SaveDC();
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush grey(RGB(0xC0, 0xC0, 0xC0));
    dc->SelectObject(&black);
    dc->SelectObject(&grey);
    dc->Rectangle(bar);
    if (x0 == x1) {
        dc->MoveTo(x0, bar.top);
        dc->LineTo(x0, bar.bottom);
    } else {
        dc->FillSolidRect(RECT{x0, bar.top, x1, bar.bottom}, RGB(0, 0, 0));
    }
    dc->RestoreDC(saved);
}

int CFft2DGraph::HitTestCursor(POINT point) {
    RECT r;
    GetPlotRect(&r);
    const int cw = charSize_.cx;
    const RECT& m = layout_.markerRow;
    for (int k = 0; k < 8; ++k) {
        const SettingsLine& cursor = settings.pickup[k];
        int x = 0;
        if (cursor.hidden != 0 || CompareWithXRange(cursor.position) != 0 ||
            !XValueToPixel(cursor.position, &x))
            continue;
        const int half = cursor.width / 2;
        if (Contains(RECT{x - half - 4, r.top, x + half + 4, r.bottom}, point) ||
            Contains(RECT{x - cw, m.top, x + cw, m.bottom}, point))
            return k;
    }
    return -1;
}

int CFft2DGraph::HitTestOffscaleTab(POINT point) {
    for (const auto* list : {&leftTabs, &rightTabs}) {
        for (const OffscaleTab& tab : *list) {
            if (Contains(tab.rect, point) && tab.cursor >= 0) return tab.cursor;
        }
    }
    return -1;
}

int CFft2DGraph::HitTestTimeBar(POINT point) {
    if (settings.timeBarOff == 1) return -1;
    const RECT& bar = layout_.rangeBar;
    const double length = DataLength();
    const int x0 = TimeColumn(bar, length, settings.rangeStart);
    const int x1 = TimeColumn(bar, length, settings.rangeEnd);
    const int cw = charSize_.cx;
    if (Contains(RECT{x0 - cw, bar.top, x0 + cw, bar.bottom}, point)) return 0;
    if (Contains(RECT{x1 - cw, bar.top, x1 + cw, bar.bottom}, point)) return 1;
    if (Contains(RECT{std::min(x0, x1), bar.top, std::max(x0, x1), bar.bottom}, point)) return 2;
    return -1;
}

void CFft2DGraph::DrawCursorReadout(CDC* dc, int live) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || (dm->GetStateFlags() & kStateConditionOpen) == 0) return;
    const int index = dm->FindChanData(settings.analysis.channel);
    ChanData* data = index >= 0 ? dm->GetChanData(index) : nullptr;
    const ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
    if (!info) return;
    const Fft2DLayout& c = layout_;
    if (c.cursorTitle.empty() || c.cursorSummary.size() < 2 || c.cursorHeader.size() < 3) return;
    const bool half = IsHalfWidth();
    const int decimals = std::clamp(static_cast<int>(info->decimalPoint), 0, 20);
    std::string unit = settings.analysis.unit == 4 ? "dB" : info->unit;
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    auto text = [&](const RECT& cell, std::string s, int width, UINT align = TA_LEFT) {
        FitToWidth(s, width);
        DrawLabel(dc, cell, s.c_str(), align);
    };
    if (live == 0) {
        const double start = settings.rangeStart, end = settings.rangeEnd;  // the record is packed
        const double a = std::min(start, end), b = std::max(start, end);
        if (!half || c.cursorTitle.size() < 2) {
            text(c.cursorTitle[0], Printf("%.3f<->%.3fms", a, b), 27);
        } else {
            text(c.cursorTitle[0], Printf("%.3f", a), 16);
            text(c.cursorTitle[1], Printf(" <->%.3fms", b), 16);
        }
        DrawLabel(dc, c.cursorSummary[0], "⊿T", TA_LEFT);
        text(c.cursorSummary[1], Printf("%.3fms", std::fabs(settings.rangeEnd - settings.rangeStart)),
             half ? 12 : 23);
    }
    text(c.cursorHeader[0], "OA", 2);
    text(c.cursorHeader[1], Printf("%8.*f", decimals, static_cast<double>(displayOverall)), 8);
    text(c.cursorHeader[2], unit, half ? 5 : 6);
    const bool rows = !IsGraphMonitoring() || (live == 1 && settings.peakDetectOff == 0);
    if (rows) {
        int row = 0;
        for (const SettingsLine& cursor : settings.pickup) {
            if (cursor.hidden != 0) continue;
            if (row >= c.rowCount || static_cast<std::size_t>(row * 5 + 5) > c.cursorRows.size()) break;
            const RECT* cell = &c.cursorRows[static_cast<std::size_t>(row) * 5];
            ++row;
            {
                const int sample = dc->SaveDC();
                CPen pen(cursor.style, cursor.width, cursor.colour);
                dc->SelectObject(&pen);
                dc->IntersectClipRect(cell[0]);
                const int y = cell[0].top + charSize_.cy / 2;
                dc->MoveTo(cell[0].left, y);
                dc->LineTo(cell[0].right, y);
                dc->RestoreDC(sample);
            }
            text(cell[1], Printf("%8.3f", cursor.position), 8, TA_RIGHT);
            DrawLabel(dc, cell[2], "Hz", TA_LEFT);
            const int line = FrequencyToLine(cursor.position);
            const bool known = line >= 0 && line < static_cast<int>(display.size());
            text(cell[3], known ? Printf("%8.*f", decimals, static_cast<double>(display[line])) : "-", 8,
                 TA_RIGHT);
            DrawLabel(dc, cell[4], unit.c_str(), TA_LEFT);
        }
    }
    dc->RestoreDC(saved);
}

void CFft2DGraph::BuildCursorSyncRecord(int cursor) {
    cursorSync = CursorSyncRecord{};
    cursorSync.valid = 1;
    for (std::int32_t& index : cursorSync.index) index = -1;
    if (cursor >= 0 && cursor < 8) {
        cursorSync.count = 1;
        cursorSync.index[0] = cursor;
        cursorSync.position[0] = settings.pickup[cursor].position;
    }
}

void CFft2DGraph::ApplyCursorSync(const CursorSyncRecord& record) {
    // A record from another graph may claim more entries than it holds.
    const int count = std::min<std::int32_t>(record.count, 8);
    if (record.valid != 1 || count <= 0) return;
    bool any = false;
    for (int i = 0; i < count; ++i) any = any || (record.index[i] >= 0 && record.index[i] < 8);
    if (!any) return;
    HostDc host(IsGraphMonitoring() ? nullptr : hostView_);
    CDC* dc = host.get();
    if (dc) DrawOffscaleTabs(dc);
    for (int i = 0; i < count; ++i) {
        if (record.index[i] >= 0 && record.index[i] < 8) SnapCursor(dc, record.index[i], record.position[i]);
    }
    ShowMovedCursors(dc);
}

void CFft2DGraph::SnapCursor(CDC* dc, int k, double frequency) {
    SettingsLine& cursor = settings.pickup[k];
    if (dc) {
        DrawCursorLine(dc, cursor);
        DrawCursorCross(dc, cursor);
    }
    const int line = FrequencyToLine(frequency);
    if (line >= 0) cursor.position = line * lineSpacing;
    if (dc) {
        DrawCursorLine(dc, cursor);
        DrawCursorCross(dc, cursor);
    }
}

void CFft2DGraph::ShowMovedCursors(CDC* dc) {
    BuildOffscaleTabs();
    if (!dc) return;
    DrawOffscaleTabs(dc);
    DrawCursorReadout(dc, 0);
}

void CFft2DGraph::EraseOverlays() {
    if (IsGraphMonitoring()) return;
    HostDc host(hostView_);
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
    HostDc host(hostView_);
    CDC* dc = host.get();
    if (!dc) return;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    for (const auto* list : {&layout_.cursorHeader, &layout_.cursorRows, &layout_.infoLines})
        for (const RECT& r : *list) dc->FillSolidRect(r, window);
}

void CFft2DGraph::MoveCursorTo(int k, double frequency) {
    HostDc host(hostView_);
    CDC* dc = host.get();
    if (dc) DrawOffscaleTabs(dc);
    SnapCursor(dc, k, frequency);
    ShowMovedCursors(dc);
    BuildCursorSyncRecord(k);
    SendHostMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&cursorSync), 0);
}

void CFft2DGraph::OnArrowKey(int key) {
    if (keyCursor < 0 || keyCursor >= 8 || (key != VK_LEFT && key != VK_RIGHT)) return;
    const double step = key == VK_LEFT ? -lineSpacing : lineSpacing;
    MoveCursorTo(keyCursor, settings.pickup[keyCursor].position + step);
}

void CFft2DGraph::OnMouse(const DisplayNotice& notice) {
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kNoticeLeftDown:
        case kButtonDown:
            if (IsGraphMonitoring() || GetSpectrumAppSettings().inputLock != 0 || GetKeyState(VK_CONTROL) < 0)
                return;
            dragCursor = HitTestCursor(point);
            if (dragCursor == -1) dragCursor = HitTestOffscaleTab(point);
            if (dragCursor == -1 && options.singleFrame == 1) dragTimeBar = HitTestTimeBar(point);
            keyCursor = dragCursor;
            return;
        case kNoticeLeftUp:
        case kButtonUp:
            dragCursor = -1;
            dragTimeBar = -1;
            return;
        case kMouseMove:
            break;
        default:
            return;
    }
    if (dragCursor >= 0 && dragCursor < 8) {
        double f = 0.0;
        if (PixelToXValue(point.x, &f)) MoveCursorTo(dragCursor, f);
        return;
    }
    if (dragTimeBar < 0) return;
    HostDc host(hostView_);
    CDC* dc = host.get();
    if (dc) DrawTimeBar(dc);
    double t = 0.0;
    if (XToMeasuredTime(layout_.rangeBar, DataLength(), point.x, &t)) {
        if (dragTimeBar == 0) {
            settings.rangeStart = t;
        } else if (dragTimeBar == 1) {
            settings.rangeEnd = t;
        } else {
            const double half = (settings.rangeEnd - settings.rangeStart) * 0.5;
            settings.rangeStart = t - half;
            settings.rangeEnd = t + half;
        }
    }
    if (dc) {
        DrawTimeBar(dc);
        DrawCursorReadout(dc, 0);
    }
}

int CFft2DGraph::OnMessage(const DisplayNotice& notice) {
    for (int kind = 0; kind < kSideCount; ++kind) {
        if (notice.code != kSideControlCodes[kind]) continue;
        const bool mine = (notice.wParam & 0xFF) == 3 &&
                          static_cast<int>((notice.wParam >> 16) & 0xFFFF) == GetPanePosition();
        if (mine) OnSideControl(kind, static_cast<int>(notice.lParam));
        return 0;
    }
    OnMouse(notice);
    return 0;
}
