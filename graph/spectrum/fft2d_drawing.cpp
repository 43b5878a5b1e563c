// Drawing of the FFT-2D pane: plot, dotted grid, the spectrum trace, axis end labels, title,
// and the six side controls with which the user changes both axes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/column_reduction.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_axis.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/readout_panel.h"
#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/spectrum_axis_marks.h"
#include "graph/spectrum/spectrum_trace.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

std::size_t PointCapacity(const RECT& plot) {
    return static_cast<std::size_t>(std::max(0, plot.right - plot.left)) * 4 + 100;
}

}  // namespace

void CFft2DGraph::PrepareDraw(CDC* dc) {
    if (!sideFontMade_) sideFontMade_ = sideFont_.CreateFontIndirect(PaneTextFont(charSize_.cy)) != FALSE;
    if (res().computed == 0) {
        if (options_.singleFrame == 1)
            Recalculate(settings_.timeAxis.position, 0.0);
        else
            Recalculate(settings_.rangeStart, settings_.rangeEnd);
        res().computed = 1;
    }
    LayoutInfoPanel();
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN) CreateSideControls();
    BuildOffscaleTabs();
    UpdateDbCalDlgMarker();
}

void CFft2DGraph::CreateSideControls() {
    CWnd* host = GetHostView();
    if (!host || !host->GetSafeHwnd()) return;
    const int position = GetPanePosition();
    auto typeItems = [](CComboBox& control) {
        control.SetItemData(control.AddString("ﾘﾆｱ"), 0);
        control.SetItemData(control.AddString("ﾛｸﾞ"), 1);
    };
    side_.CreateUpwardSpin(kSideXSpin, host, layout_.underPlot[1], UDS_HORZ, position);
    if (side_.CreateCombo(kSideXType, host, layout_.underPlot[2], &sideFont_, position)) {
        typeItems(*side_.Combo(kSideXType));
        SyncXScaleTypeCombo();
    }
    if (side_.CreateCombo(kSideXScale, host, layout_.underPlot[3], &sideFont_, position)) {
        FillXScaleCombo();
        SelectXScaleItem();
    }
    side_.CreateUpwardSpin(kSideYSpin, host, layout_.ySpin, 0, position);
    if (side_.CreateCombo(kSideYType, host, layout_.yTypeCombo, &sideFont_, position)) {
        typeItems(*side_.Combo(kSideYType));
        SyncYScaleTypeCombo();
    }
    if (side_.CreateCombo(kSideYScale, host, layout_.yScaleCombo, &sideFont_, position)) {
        FillYScaleCombo();
        SelectYScaleItem();
    }
}

void CFft2DGraph::PlaceSideControls() {
    side_.Place({layout_.underPlot[1], layout_.underPlot[2], layout_.underPlot[3], layout_.ySpin,
                 layout_.yTypeCombo, layout_.yScaleCombo});
}

void CFft2DGraph::DestroySideControls() {
    side_.DestroyAll();
}

CComboBox* CFft2DGraph::SideCombo(int kind) const {
    return side_.Combo(kind);
}

CSpinButtonCtrl* CFft2DGraph::SideSpin(int kind) const {
    return side_.Spin(kind);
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
    if (kind == DC_KIND_SCREEN && !IsSameRect(plot, plotRectSeen_)) {
        plotRectSeen_ = plot;
        PlaceSideControls();
    }
    if (!IsSameRect(plot, pointRectSeen_)) {
        pointRectSeen_ = plot;
        pointBuffer_.assign(PointCapacity(plot), POINT{});
    }
    if (kind != DC_KIND_SCREEN || dc->RectVisible(GrownByOne(plot)) || dc->RectVisible(layout_.markerRow)) {
        FillPlot(dc, plot);
        if (settings_.gridOff == 0) DrawGrid(dc);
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

bool CFft2DGraph::CopyMonitor(CDC* dc) {
    CopyMonitorTick(dc);
    monitorCopied_ = true;
    return true;
}

void CFft2DGraph::CopyMonitorTick(CDC* dc) {
    PrepareDraw(dc);
    RECT plot;
    GetPlotRect(&plot);
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN && !IsSameRect(plot, plotRectSeen_)) {
        plotRectSeen_ = plot;
        PlaceSideControls();
    }
    if (!monitorStarted_) BeginMonitor();
    monitorPaused_ = res().paused;
    monitorCopy_ = monitorPaused_ ? 0 : CopyMonitorSpectrum();
}

void CFft2DGraph::DrawMonitor(CDC* dc) {
    if (!monitorCopied_) CopyMonitorTick(dc);
    monitorCopied_ = false;
    if (monitorPaused_) return;
    const bool fresh = FinishMonitorSpectrum(monitorCopy_) == 1;
    monitorCopy_ = 0;
    if (!dc) return;
    RECT plot;
    GetPlotRect(&plot);
    if (fresh) {
        FillPlot(dc, plot);
        if (settings_.gridOff == 0) DrawGrid(dc);
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(GrownByOne(plot));
        DrawMonitorTrace(dc);
        dc->RestoreDC(saved);
        if (settings_.peakDetectOff == 0) {
            for (const SettingsLine& cursor : settings_.pickup) DrawMonitorCursor(dc, cursor);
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
    ForEachGridOffset(settings_.freqAxis, w,
                      [&](int x) { Line(dc, r.left + x, r.top, r.left + x, r.bottom); });
    ForEachGridOffset(settings_.ampAxis, h, [&](int y) {
        const int row = ClampCoordinate(r.bottom - y);
        Line(dc, r.left, row, r.right, row);
    });
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawTraceInto(CDC* dc, std::vector<POINT>& buffer) {
    CFft2DSpectrum::BusyGuard guard(res().busy);
    if (!guard.Acquired()) return;
    const int count = std::min(res().displayCount, static_cast<int>(res().display.size()));
    RECT r;
    GetPlotRect(&r);
    DrawSpectrumLines(dc, r, settings_, res().display.data(), count, res().lineSpacing, buffer);
}

void CFft2DGraph::DrawTrace(CDC* dc) {
    DrawTraceInto(dc, pointBuffer_);
}

void CFft2DGraph::DrawMonitorTrace(CDC* dc) {
    DrawTraceInto(dc, monitorPointBuffer_);
}

void CFft2DGraph::SelectTextState(CDC* dc) {
    textFont_ = std::make_unique<CFont>();
    textFont_->CreateFontIndirect(PaneTextFont(charSize_.cy));
    dc->SelectObject(textFont_.get());
    if (GetDcKind(dc) == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}

void CFft2DGraph::DrawXAxisLabels(CDC* dc) {
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : {layout_.underPlot[0], layout_.xMaxLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    char text[64];
    DrawCellLabel(dc, layout_.underPlot[0], FormatFrequencyText(text, settings_.freqAxis.position, 1, 1),
                  TA_LEFT);
    DrawCellLabel(dc, layout_.xMaxLabel, FormatFrequencyText(text, settings_.freqAxis.end, 1, 1), TA_RIGHT);
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawYAxisLabels(CDC* dc) {
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    if (GetDcKind(dc) == DC_KIND_SCREEN) {
        for (const RECT& cell : {layout_.yMinLabel, layout_.yMaxLabel})
            dc->FillSolidRect(GrownByOne(cell), GetSysColor(COLOR_WINDOW));
    }
    const SpectrumAxis& y = settings_.ampAxis;
    const bool log = y.scale != 0;
    DrawCellLabel(dc, layout_.yMinLabel,
                  (log ? LogLevelText(y.position) : LinearLevelText(y.position)).c_str(), TA_RIGHT);
    DrawCellLabel(dc, layout_.yMaxLabel, (log ? LogLevelText(y.end) : LinearLevelText(y.end)).c_str(),
                  TA_RIGHT);
    dc->RestoreDC(saved);
}

void CFft2DGraph::DrawTitle(CDC* dc) {
    std::string title = settings_.analysis.density == 1 ? "FFT-2D(PSD" : "FFT-2D";
    FitToWidth(title, IsHalfWidth() ? 14 : 20);
    const int saved = dc->SaveDC();
    SelectTextState(dc);
    DrawCellLabel(dc, layout_.title, title.c_str(), TA_LEFT);
    dc->RestoreDC(saved);
}

void CFft2DGraph::FillXScaleCombo() {
    if (CComboBox* combo = side_.Combo(kSideXScale)) FillPlotScaleCombo(*combo, xAxis_.ScaleList());
}

void CFft2DGraph::FillYScaleCombo() {
    if (CComboBox* combo = side_.Combo(kSideYScale)) FillPlotScaleCombo(*combo, yAxis_.ScaleList());
}

void CFft2DGraph::SyncXScaleTypeCombo() {
    if (CComboBox* combo = side_.Combo(kSideXType)) combo->SetCurSel(settings_.freqAxis.scale);
}

void CFft2DGraph::SyncYScaleTypeCombo() {
    const bool choosable = yAxis_.ApplyDb(settings_.analysis.unit == 4);
    CComboBox* combo = side_.Combo(kSideYType);
    if (!combo) return;
    combo->SetCurSel(settings_.ampAxis.scale);
    combo->EnableWindow(choosable ? TRUE : FALSE);
}

namespace {
void SelectStepItem(CComboBox* combo, long long wanted) {
    if (combo) SelectItemByData(*combo, static_cast<std::intptr_t>(wanted));
}
}  // namespace

void CFft2DGraph::SelectXScaleItem() {
    SelectStepItem(side_.Combo(kSideXScale), xAxis_.StepItemData());
}

void CFft2DGraph::SelectYScaleItem() {
    SelectStepItem(side_.Combo(kSideYScale), yAxis_.StepItemData());
}

void CFft2DGraph::SyncSideControls() {
    SelectXScaleItem();
    SyncXScaleTypeCombo();
    SelectYScaleItem();
    SyncYScaleTypeCombo();
}

void CFft2DGraph::SetScaleType(bool yAxis, int type) {
    if (!(yAxis ? yAxis_ : xAxis_).SetScaleType(type)) return;
    if (yAxis) {
        FillYScaleCombo();
        SelectYScaleItem();
    } else {
        FillXScaleCombo();
        SelectXScaleItem();
    }
}

void CFft2DGraph::StepScaleItem(bool yAxis, int step) {
    CComboBox* combo = yAxis ? side_.Combo(kSideYScale) : side_.Combo(kSideXScale);
    (yAxis ? yAxis_ : xAxis_).StepScaleItem(combo ? combo->GetCurSel() : -1, step);
}

void CFft2DGraph::OnSideControl(int kind, int delta) {
    EraseOverlays();
    switch (kind) {
        case kSideXSpin:
        case kSideYSpin:
            (kind == kSideXSpin ? xAxis_ : yAxis_).Shift(delta >= 1);
            break;
        case kSideXType:
        case kSideYType: {
            CComboBox* combo = SideCombo(kind);
            if (combo) SetScaleType(kind == kSideYType, combo->GetCurSel());
            break;
        }
        case kSideXScale:
        case kSideYScale: {
            CComboBox* combo = SideCombo(kind);
            const int selected = combo ? combo->GetCurSel() : -1;
            if (selected >= 0)
                (kind == kSideXScale ? xAxis_ : yAxis_)
                    .ApplyScaleItem(static_cast<int>(combo->GetItemData(selected)));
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
    if (flags & 2) add(plotRectSeen_);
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
