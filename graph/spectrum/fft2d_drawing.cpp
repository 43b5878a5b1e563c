// Drawing of the FFT-2D pane: plot, dotted grid, the spectrum trace, axis end labels, title,
// and the six side controls with which the user changes both axes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/column_reduction.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/fft2d_graph.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

LOGFONT PaneFont(int height) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH;
    font.lfFaceName = "ＭＳ ゴシック";
    return font;
}

std::size_t PointCapacity(const RECT& plot) {
    return static_cast<std::size_t>(std::max(0, plot.right - plot.left)) * 4 + 100;
}

}  // namespace

void CFft2DGraph::PrepareDraw(CDC* dc) {
    if (!sideFontMade_) sideFontMade_ = sideFont_.CreateFontIndirect(PaneFont(charSize_.cy)) != FALSE;
    if (computed == 0) {
        if (options.singleFrame == 1)
            Recalculate(settings.timeAxis.position, 0.0);
        else
            Recalculate(settings.rangeStart, settings.rangeEnd);
        computed = 1;
    }
    LayoutInfoPanel();
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN) CreateSideControls();
    BuildOffscaleTabs();
}

void CFft2DGraph::CreateSideControls() {
    CWnd* host = GetHostView();
    if (!host || !host->GetSafeHwnd()) return;
    const UINT base = kSideControlBaseId + static_cast<UINT>(GetPanePosition());
    const DWORD comboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
    auto spin = [&](std::unique_ptr<CSpinButtonCtrl>& control, const RECT& rect, int kind, DWORD style) {
        if (control) return;
        control = std::make_unique<CSpinButtonCtrl>();
        if (!control->Create(WS_CHILD | WS_VISIBLE | style, rect, host, base + 5 * kind)) control.reset();
    };
    auto combo = [&](std::unique_ptr<CComboBox>& control, const RECT& rect, int kind) {
        if (control) return false;
        control = std::make_unique<CComboBox>();
        if (!control->Create(comboStyle, rect, host, base + 5 * kind)) {
            control.reset();
            return false;
        }
        control->SetFont(&sideFont_);
        return true;
    };
    auto typeItems = [](CComboBox& control) {
        control.SetItemData(control.AddString("ﾘﾆｱ"), 0);
        control.SetItemData(control.AddString("ﾛｸﾞ"), 1);
    };
    spin(xSpin_, layout_.underPlot[1], kSideXSpin, UDS_HORZ);
    if (combo(xTypeCombo_, layout_.underPlot[2], kSideXType)) {
        typeItems(*xTypeCombo_);
        SyncXScaleTypeCombo();
    }
    if (combo(xScaleCombo_, layout_.underPlot[3], kSideXScale)) {
        FillXScaleCombo();
        SelectXScaleItem();
    }
    spin(ySpin_, layout_.ySpin, kSideYSpin, 0);
    if (combo(yTypeCombo_, layout_.yTypeCombo, kSideYType)) {
        typeItems(*yTypeCombo_);
        SyncYScaleTypeCombo();
    }
    if (combo(yScaleCombo_, layout_.yScaleCombo, kSideYScale)) {
        FillYScaleCombo();
        SelectYScaleItem();
    }
}

void CFft2DGraph::PlaceSideControls() {
    const std::pair<CWnd*, RECT> places[] = {
        {xSpin_.get(), layout_.underPlot[1]},       {xTypeCombo_.get(), layout_.underPlot[2]},
        {xScaleCombo_.get(), layout_.underPlot[3]}, {ySpin_.get(), layout_.ySpin},
        {yTypeCombo_.get(), layout_.yTypeCombo},    {yScaleCombo_.get(), layout_.yScaleCombo},
    };
    for (const auto& [control, rect] : places) {
        if (control) control->MoveWindow(rect, TRUE);
    }
}

void CFft2DGraph::DestroySideControls() {
    for (CWnd* control : std::initializer_list<CWnd*>{xSpin_.get(), xTypeCombo_.get(), xScaleCombo_.get(),
                                                      ySpin_.get(), yTypeCombo_.get(), yScaleCombo_.get()}) {
        if (control) control->DestroyWindow();
    }
    xSpin_.reset();
    xTypeCombo_.reset();
    xScaleCombo_.reset();
    ySpin_.reset();
    yTypeCombo_.reset();
    yScaleCombo_.reset();
}

CComboBox* CFft2DGraph::SideCombo(int kind) const {
    switch (kind) {
        case kSideXType:
            return xTypeCombo_.get();
        case kSideXScale:
            return xScaleCombo_.get();
        case kSideYType:
            return yTypeCombo_.get();
        case kSideYScale:
            return yScaleCombo_.get();
        default:
            return nullptr;
    }
}

CSpinButtonCtrl* CFft2DGraph::SideSpin(int kind) const {
    return kind == kSideXSpin ? xSpin_.get() : kind == kSideYSpin ? ySpin_.get() : nullptr;
}

void CFft2DGraph::FillPlot(CDC* dc, const RECT& plot) {
    const COLORREF back = dc->GetBkColor();
    dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom},
                      GetGraphAppSettings().graphBackColor);
    dc->SetBkColor(back);
}

void CFft2DGraph::Draw(CDC* dc, int live) {
    if (!dc) return;
    PrepareDraw(dc);
    RECT plot;
    GetPlotRect(&plot);
    const int kind = GetDcKind(dc);
    if (kind == DC_KIND_SCREEN && !IsSameRect(plot, plotRectSeen)) {
        plotRectSeen = plot;
        PlaceSideControls();
    }
    if (!IsSameRect(plot, pointRectSeen)) {
        pointRectSeen = plot;
        pointBuffer.assign(PointCapacity(plot), POINT{});
    }
    if (kind != DC_KIND_SCREEN || dc->RectVisible(GrownByOne(plot)) || dc->RectVisible(layout_.markerRow)) {
        FillPlot(dc, plot);
        if (settings.gridOff == 0) DrawGrid(dc);
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(GrownByOne(plot));
        if (live == 0) DrawTrace(dc);
        dc->RestoreDC(saved);
        if (live == 0) DrawCursors(dc);
        DrawDemoMark(dc);
    }
    DrawXAxisLabels(dc);
    DrawYAxisLabels(dc);
    if (live == 0) {
        DrawOffscaleTabs(dc);
        DrawTimeBar(dc);
    }
    DrawCursorReadout(dc, live);
    DrawInfoPanel(dc, live);
    DrawTitle(dc);
    CGraph2D::Draw(dc, live);
}

void CFft2DGraph::DrawMonitor(CDC* dc) {
    PrepareDraw(dc);
    RECT plot;
    GetPlotRect(&plot);
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN && !IsSameRect(plot, plotRectSeen)) {
        plotRectSeen = plot;
        PlaceSideControls();
    }
    if (!monitorStarted) BeginMonitor();
    if (paused) return;
    const bool fresh = UpdateMonitorSpectrum() == 1;
    if (!dc) return;
    if (fresh) {
        FillPlot(dc, plot);
        if (settings.gridOff == 0) DrawGrid(dc);
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(GrownByOne(plot));
        DrawMonitorTrace(dc);
        dc->RestoreDC(saved);
        if (settings.peakDetectOff == 0) {
            for (const SettingsLine& cursor : settings.pickup) DrawMonitorCursor(dc, cursor);
        }
    }
    DrawCursorReadout(dc, 1);
    DrawInfoPanel(dc, 1);
    DrawTitle(dc);
    DrawPlotFrame(dc);
    DrawDemoMark(dc);
}

void CFft2DGraph::DrawGrid(CDC* dc) {
    RECT r;
    GetPlotRect(&r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int saved = dc->SaveDC();
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    // The offsets of the inner lines of one axis: the divisions of a linear axis, the 2 .. 9
    // and the decade lines of a logarithmic one.
    auto lines = [](const SpectrumAxis& axis, int extent, auto draw) {
        if (axis.scale == 0) {
            if (axis.divisions <= 1) return;
            const double perDivision = (axis.end - axis.position) / axis.divisions;
            for (int i = 1; i < axis.divisions; ++i) {
                int offset = 0;
                if (!ValueToOffset(i * perDivision, 0.0, axis.end - axis.position, extent, &offset)) return;
                draw(offset);
            }
            return;
        }
        const double decades = axis.perDiv;
        for (int d = 0; d < decades && d < 64; ++d) {
            for (int m = 1; m <= 9; ++m) {
                const double v = m * std::pow(10.0, d) * axis.position;
                int offset = 0;
                if (v != axis.position && SpectrumAxisOffset(axis, v, extent, &offset)) draw(offset);
            }
        }
    };
    lines(settings.freqAxis, w, [&](int x) { Line(dc, r.left + x, r.top, r.left + x, r.bottom); });
    lines(settings.ampAxis, h, [&](int y) {
        const int row = ClampCoordinate(r.bottom - y);
        Line(dc, r.left, row, r.right, row);
    });
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawTraceInto(CDC* dc, std::vector<POINT>& buffer) {
    BusyGuard guard(busy);
    if (!guard.Acquired()) return;
    const int count = std::min(displayCount, static_cast<int>(display.size()));
    if (count < 1 || buffer.empty() || !(lineSpacing > 0.0)) return;
    const int i0 = std::max(0, static_cast<int>(std::trunc(settings.freqAxis.position / lineSpacing)) - 1);
    const double last = std::trunc(settings.freqAxis.end / lineSpacing) + 1.0;
    const int i1 = static_cast<int>(std::min<double>(last, count - 1));
    if (i1 - i0 <= 0) return;
    RECT r;
    GetPlotRect(&r);
    const int w = std::abs(r.right - r.left), h = r.bottom - r.top;
    CColumnThinner thinner;
    thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
    for (int i = i0; i <= i1 && !thinner.IsFull(); ++i) {
        int x = 0, y = 0;
        // A line whose position or level has no finite logarithm is left out.
        if (!SpectrumAxisOffset(settings.freqAxis, i * lineSpacing, w, &x)) continue;
        if (!SpectrumAxisOffset(settings.ampAxis, display[i], h, &y)) continue;
        thinner.Add(r.left + x, ClampCoordinate(r.bottom - y));
    }
    const int n = thinner.Finish();
    if (n < 1) return;
    const int saved = dc->SaveDC();
    CPen pen(settings.plotLine.style, settings.plotLine.width, settings.plotLine.colour);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    dc->Polyline(thinner.points(), n);
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawTrace(CDC* dc) {
    DrawTraceInto(dc, pointBuffer);
}

void CFft2DGraph::DrawMonitorTrace(CDC* dc) {
    DrawTraceInto(dc, monitorPointBuffer);
}

void CFft2DGraph::SelectTextState(CDC* dc) {
    textFont_ = std::make_unique<CFont>();
    textFont_->CreateFontIndirect(PaneFont(charSize_.cy));
    dc->SelectObject(textFont_.get());
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}

void CFft2DGraph::DrawLabel(CDC* dc, const RECT& cell, const char* text, UINT align) {
    dc->SetTextAlign(align | TA_TOP);
    dc->TextOut(align == TA_RIGHT ? cell.right : cell.left, cell.top, text);
}

namespace {

std::string LinearLabel(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

std::string LogLabel(double v) {
    char text[64];
    const double l = std::log10(v);
    std::snprintf(text, sizeof text, l >= 0.0 ? "1E+%g" : "1E%g", l);
    return text;
}

}  // namespace

void CFft2DGraph::DrawXAxisLabels(CDC* dc) {
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : {layout_.underPlot[0], layout_.xMaxLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    char text[64];
    DrawLabel(dc, layout_.underPlot[0], FormatFrequencyText(text, settings.freqAxis.position, 1, 1), TA_LEFT);
    DrawLabel(dc, layout_.xMaxLabel, FormatFrequencyText(text, settings.freqAxis.end, 1, 1), TA_RIGHT);
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawYAxisLabels(CDC* dc) {
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : {layout_.yMinLabel, layout_.yMaxLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    const SpectrumAxis& y = settings.ampAxis;
    const bool log = y.scale != 0;
    DrawLabel(dc, layout_.yMinLabel, (log ? LogLabel(y.position) : LinearLabel(y.position)).c_str(),
              TA_RIGHT);
    DrawLabel(dc, layout_.yMaxLabel, (log ? LogLabel(y.end) : LinearLabel(y.end)).c_str(), TA_RIGHT);
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawTitle(CDC* dc) {
    std::string title = settings.analysis.density == 1 ? "FFT-2D(PSD" : "FFT-2D";
    FitToWidth(title, IsHalfWidth() ? 14 : 20);
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    DrawLabel(dc, layout_.title, title.c_str(), TA_LEFT);
    dc->RestoreDC(saved);
}

namespace {
void FillScaleCombo(CComboBox* combo, SpectrumScaleList list) {
    if (!combo) return;
    combo->ResetContent();
    for (int i = 0; i < ScaleItemCount(list); ++i)
        combo->SetItemData(combo->AddString(ScaleItemText(list, i)), ScaleItemData(list, i));
}
}  // namespace

void CFft2DGraph::FillXScaleCombo() {
    FillScaleCombo(xScaleCombo_.get(), ScaleListOf(settings.freqAxis, false));
}

void CFft2DGraph::FillYScaleCombo() {
    FillScaleCombo(yScaleCombo_.get(), ScaleListOf(settings.ampAxis, true));
}

void CFft2DGraph::SyncXScaleTypeCombo() {
    if (xTypeCombo_) xTypeCombo_->SetCurSel(settings.freqAxis.scale);
}

void CFft2DGraph::SyncYScaleTypeCombo() {
    const bool db = settings.analysis.unit == 4;
    if (db) settings.ampAxis.scale = 0;
    if (!yTypeCombo_) return;
    yTypeCombo_->SetCurSel(settings.ampAxis.scale);
    yTypeCombo_->EnableWindow(db ? FALSE : TRUE);
}

namespace {
void SelectStepItem(CComboBox* combo, double step) {
    if (!combo) return;
    const auto wanted = static_cast<long long>(std::trunc(std::clamp(step + 0.5, -1e15, 1e15)));
    int select = 0;
    for (int i = 0; i < combo->GetCount(); ++i) {
        if (static_cast<long long>(combo->GetItemData(i)) == wanted) {
            select = i;
            break;
        }
    }
    combo->SetCurSel(select);
}
}  // namespace

void CFft2DGraph::SelectXScaleItem() {
    SelectStepItem(xScaleCombo_.get(), settings.freqAxis.perDiv);
}

void CFft2DGraph::SelectYScaleItem() {
    const SpectrumAxis& y = settings.ampAxis;
    SelectStepItem(yScaleCombo_.get(), y.scale == 0 ? y.perDiv * 10000.0 : y.perDiv);
}

void CFft2DGraph::SyncSideControls() {
    SelectXScaleItem();
    SyncXScaleTypeCombo();
    SelectYScaleItem();
    SyncYScaleTypeCombo();
}

void CFft2DGraph::ShiftAxis(SpectrumAxis& axis, bool lower) {
    if (axis.scale == 0) {
        const double step = lower ? -axis.perDiv : axis.perDiv;
        axis.position += step;
        axis.end += step;
    } else {
        const double decade = lower ? -1.0 : 1.0;
        axis.position = std::pow(10.0, std::log10(axis.position) + decade);
        axis.end = std::pow(10.0, std::log10(axis.end) + decade);
    }
}

void CFft2DGraph::SetScaleType(SpectrumAxis& axis, int type, bool yAxis) {
    if (type < 0 || type > 1 || type == axis.scale) return;
    axis.scale = type;
    if (type == 0) {
        axis.position = 0.0;
        axis.end = yAxis ? 1.0 : 1000.0;
        axis.perDiv = yAxis ? 0.1 : 100.0;
        axis.divisions = 10;
    } else {
        axis.position = yAxis ? 0.001 : 1.0;
        axis.end = yAxis ? 1.0 : 1000.0;
        axis.perDiv = 3.0;
        axis.divisions = 3;
    }
    if (yAxis) {
        FillYScaleCombo();
        SelectYScaleItem();
    } else {
        FillXScaleCombo();
        SelectXScaleItem();
    }
}

void CFft2DGraph::ApplyScaleItem(SpectrumAxis& axis, int data, bool yAxis) {
    if (axis.scale != 0) {
        axis.perDiv = data;
        axis.end = std::pow(10.0, std::log10(axis.position) + data);
        return;
    }
    const double step = yAxis ? data * 0.0001 : data;
    if (!(step > 0.0)) return;
    axis.perDiv = step;
    axis.position = std::trunc(axis.position / step) * step;
    axis.end = axis.position + axis.divisions * step;
}

void CFft2DGraph::StepScaleItem(bool yAxis, int step) {
    SpectrumAxis& axis = yAxis ? settings.ampAxis : settings.freqAxis;
    CComboBox* combo = yAxis ? yScaleCombo_.get() : xScaleCombo_.get();
    const SpectrumScaleList list = ScaleListOf(axis, yAxis);
    int current = combo ? combo->GetCurSel() : -1;
    if (current < 0) {
        // Without the combo (a pane not yet drawn on the screen) the axis's own item counts.
        current = 0;
        const double wanted =
            std::trunc((axis.scale == 0 && yAxis ? axis.perDiv * 10000.0 : axis.perDiv) + 0.5);
        for (int i = 0; i < ScaleItemCount(list); ++i) {
            if (ScaleItemData(list, i) == wanted) current = i;
        }
    }
    const int next = std::clamp(current + step, 0, ScaleItemCount(list) - 1);
    ApplyScaleItem(axis, ScaleItemData(list, next), yAxis);
}

void CFft2DGraph::OnSideControl(int kind, int delta) {
    EraseOverlays();
    switch (kind) {
        case kSideXSpin:
        case kSideYSpin:
            ShiftAxis(kind == kSideXSpin ? settings.freqAxis : settings.ampAxis, delta >= 1);
            break;
        case kSideXType:
        case kSideYType: {
            CComboBox* combo = SideCombo(kind);
            if (combo)
                SetScaleType(kind == kSideXType ? settings.freqAxis : settings.ampAxis, combo->GetCurSel(),
                             kind == kSideYType);
            break;
        }
        case kSideXScale:
        case kSideYScale: {
            CComboBox* combo = SideCombo(kind);
            const int selected = combo ? combo->GetCurSel() : -1;
            if (selected >= 0)
                ApplyScaleItem(kind == kSideXScale ? settings.freqAxis : settings.ampAxis,
                               static_cast<int>(combo->GetItemData(selected)), kind == kSideYScale);
            break;
        }
        default:
            return;
    }
    if (kind == kSideXSpin || kind == kSideXScale) BuildOffscaleTabs();
    RedrawNow();
}

std::vector<RECT> CFft2DGraph::InvalidationRects(int flags) {
    std::vector<RECT> rects;
    if (flags & 1) {
        RECT pane;
        rects.push_back(*GetPaneRect(&pane));
    }
    auto add = [&](const RECT& r) { rects.push_back(GrownByOne(r)); };
    if (flags & 2) add(plotRectSeen);
    if (flags & 4) {
        for (const RECT& r : {layout_.underPlot[0], layout_.xMaxLabel, layout_.yMinLabel, layout_.yMaxLabel})
            add(r);
    }
    if (flags & 8) {
        add(layout_.underPlot[0]);
        add(layout_.xMaxLabel);
    }
    if (flags & 16) {
        add(layout_.yMinLabel);
        add(layout_.yMaxLabel);
    }
    if (flags & 64) {
        for (const auto* list :
             {&layout_.cursorTitle, &layout_.cursorSummary, &layout_.cursorHeader, &layout_.cursorRows})
            for (const RECT& r : *list) add(r);
    }
    if (flags & 128) {
        for (const RECT& r : layout_.infoLines) add(r);
    }
    if (flags & 256) add(layout_.rangeBar);
    return rects;
}

void CFft2DGraph::Invalidate(int flags, int erase) {
    if (!hostView_) return;
    for (const RECT& r : InvalidationRects(flags)) hostView_->InvalidateRect(&r, erase);
}
