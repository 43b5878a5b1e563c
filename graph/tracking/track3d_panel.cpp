/*
 * Runs the side controls that scale the three axes and computes the cells in which the view's
 * texts and bands are placed. Create lays out the cells, makes the controls and fills the lists.
 * After that Relay takes a control's message, removes the marks, lets OnControl change one axis in
 * the shared settings, and redraws. Lists carry their steps as integer item data, and Select finds
 * the entry that matches an axis, so a list must be filled for the axis's scale type before Select
 * runs.
 */
#include "graph/tracking/track3d_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_axis.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// The panel's slots 5300 ... 5335.
constexpr int kPanelSlotCount = 8;

std::vector<UINT> PanelCodes() {
    std::vector<UINT> codes;
    // Slot i has the number 5300 + 5 * i, so slot 7 is 5335. kT3ControlSlot gives the slot of a
    // control.
    for (UINT i = 0; i < kPanelSlotCount; ++i) codes.push_back(SideControlCode(5300 + 5 * i));
    return codes;
}

void FillScaleTypeCombo(CComboBox& combo) {
    // The entry index is also the axis's scale value: Select sets it and OnControl compares it
    // with the scale, so linear must stay at index 0 and logarithmic at 1.
    combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
    combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
}

// The linear and logarithmic ranges a scale list switches to.
void SetScaleDefaults(TrackAxis& a, int scale, double linearMaximum, double linearStep, double logMinimum) {
    a.scale = scale;
    if (scale == 0) {
        a.minimum = 0.0;
        a.maximum = linearMaximum;
        a.perDivision = linearStep;
        // Callers must pass a maximum of ten steps: 1000 with 100 for the order axis, 1 with 0.1
        // for the amplitude.
        a.divisions = 10;
    } else {
        a.minimum = logMinimum;
        // Three decades, one per division: a minimum of 0.001 gives 0.001 to 1. The minimum must
        // be above zero, or ShiftAxis refuses to move the axis.
        a.maximum = 1000.0 * logMinimum;
        a.perDivision = 3.0;
        a.divisions = 3;
    }
}

// A spin's delta: above 0 one division (or decade) down, else one up; false when a logarithmic
// axis has no logarithm to move.
bool ShiftAxis(TrackAxis& a, int delta) {
    if (a.scale != 0) {
        // Written as negated comparisons so that NaN is refused too.
        if (!(a.minimum > 0.0) || !(a.maximum > 0.0)) return false;
        const double e = delta > 0 ? -1.0 : 1.0;
        // Moves both ends by a factor of ten, which keeps their ratio: 0.001 to 1 becomes 0.01 to
        // 10 for a delta of -1.
        a.minimum = std::pow(10.0, std::log10(a.minimum) + e);
        a.maximum = std::pow(10.0, std::log10(a.maximum) + e);
        return true;
    }
    // A delta of 0 counts as up. Nothing stops at zero: 0 to 1000 with a step of 100 becomes -100
    // to 900 for a delta of 1.
    const double d = delta <= 0 ? a.perDivision : -a.perDivision;
    a.minimum += d;
    a.maximum += d;
    return true;
}

}  // namespace

CTrack3DPanel::CTrack3DPanel(CTrack3DGraph& graph) : graph_(graph), side_(5300, PanelCodes()) {}

// May be called repeatedly: the font is made once, and the lists are filled only when one was
// created in this call. For a DC that is not a screen's, only the analysis, the layout and the
// flags are done.
void CTrack3DPanel::Create(CDC* dc) {
    if (!fontReady_) {
        font_.CreateFontIndirect(PaneTextFont(graph_.charSize_.cy));
        fontReady_ = true;
    }
    graph_.EnsureAnalysed();
    Layout();
    CWnd* host = graph_.GetHostView();
    if (GetDcKind(dc) == DC_KIND_SCREEN && host && host->GetSafeHwnd()) {
        // A nonzero swapXZOff means the axes are not swapped: the order spin is then horizontal
        // and the rotation spin upright. Swapping exchanges the two, while the amplitude spin
        // stays upright.
        const bool normal = graph_.GetSettings()->swapXZOff != 0;
        const auto& r = layout_.controls;
        side_.CreateUpwardSpin(kT3ControlSlot[kT3OrderSpin], host, r[kT3OrderSpin], normal ? UDS_HORZ : 0, 0);
        bool filled = false;
        if (graph_.HasXScaleList() &&
            side_.CreateCombo(kT3ControlSlot[kT3XScaleType], host, r[kT3XScaleType], &font_, 0)) {
            FillScaleTypeCombo(*side_.Combo(kT3ControlSlot[kT3XScaleType]));
            filled = true;
        }
        if (side_.CreateCombo(kT3ControlSlot[kT3OrderStep], host, r[kT3OrderStep], &font_, 0)) filled = true;
        side_.CreateUpwardSpin(kT3ControlSlot[kT3AmplitudeSpin], host, r[kT3AmplitudeSpin], 0, 0);
        if (side_.CreateCombo(kT3ControlSlot[kT3ScaleType], host, r[kT3ScaleType], &font_, 0)) {
            FillScaleTypeCombo(*side_.Combo(kT3ControlSlot[kT3ScaleType]));
            filled = true;
        }
        if (side_.CreateCombo(kT3ControlSlot[kT3AmplitudeStep], host, r[kT3AmplitudeStep], &font_, 0))
            filled = true;
        side_.CreateUpwardSpin(kT3ControlSlot[kT3RotationSpin], host, r[kT3RotationSpin],
                               normal ? 0 : UDS_HORZ, 0);
        if (side_.CreateCombo(kT3ControlSlot[kT3RotationStep], host, r[kT3RotationStep], &font_, 0))
            filled = true;
        // The fills come before Select, which can only choose among entries already present.
        if (filled) {
            FillOrderSteps();
            FillAmplitudeSteps();
            FillRotationSteps();
            Select();
        }
    }
    graph_.marks_.LayoutRotationFlags();
    graph_.marks_.LayoutOrderFlags();
}

void CTrack3DPanel::PlaceIfMoved(const RECT& plot) {
    // Compares with the last plot only. The rectangles used are those of the latest Layout call,
    // which is not repeated here.
    if (IsSameRect(plot, lastPlot_)) return;
    lastPlot_ = plot;
    MoveControls();
}

void CTrack3DPanel::MoveControls() {
    std::vector<RECT> rects(kPanelSlotCount, RECT{});
    // Rectangles are passed by slot, not by control number; a slot without a control keeps an
    // empty rectangle.
    for (int c = 0; c < kT3ControlCount; ++c) rects[kT3ControlSlot[c]] = layout_.controls[c];
    side_.Place(rects);
}

void CTrack3DPanel::FillOrderSteps() {
    // The choice follows the axis's present scale type, so this has to be called again whenever
    // that type changes.
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3OrderStep]))
        FillDivisionCombo(*combo,
                          graph_.GetSettings()->xAxis.scale != 0 ? DecadeDivisionList() : graph_.XStepList());
}

void CTrack3DPanel::FillAmplitudeSteps() {
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3AmplitudeStep]))
        FillDivisionCombo(
            *combo, graph_.GetSettings()->yAxis.scale != 0 ? DecadeDivisionList() : AmplitudeDivisionList());
}

void CTrack3DPanel::FillRotationSteps() {
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3RotationStep]))
        FillDivisionCombo(*combo, RotationDivisionList(graph_.GetSettings()->rotationUnit));
}

void CTrack3DPanel::SyncScaleCombo() {
    TrackGraphSettings& s = *graph_.GetSettings();
    // Amplitude type 4 allows only a linear axis: the setting itself is changed here, and the list
    // is disabled below.
    if (s.amplitudeType == 4) s.yAxis.scale = 0;
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3ScaleType])) {
        combo->SetCurSel(s.yAxis.scale != 0 ? 1 : 0);
        combo->EnableWindow(s.amplitudeType != 4 ? TRUE : FALSE);
    }
}

void CTrack3DPanel::Select() {
    const TrackGraphSettings& s = *graph_.GetSettings();
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3XScaleType]))
        combo->SetCurSel(s.xAxis.scale != 0 ? 1 : 0);
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3RotationStep]))
        SelectItemByData(*combo, DivisionItemData(s.zAxis.perDivision, 1.0));
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3OrderStep]))
        SelectItemByData(*combo, DivisionItemData(s.xAxis.perDivision, 1.0));
    // SyncScaleCombo can turn a logarithmic axis linear. The old type is kept to notice this and
    // refill the step list before a step is selected in it.
    const int scale = s.yAxis.scale;
    SyncScaleCombo();
    if (s.yAxis.scale != scale) FillAmplitudeSteps();
    // Item data are integers, so linear amplitude steps are held in units of 0.0001: a step of 0.1
    // is looked up as 1000.
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3AmplitudeStep]))
        SelectItemByData(*combo, DivisionItemData(s.yAxis.perDivision, s.yAxis.scale != 0 ? 1.0 : 10000.0));
}

void CTrack3DPanel::Layout() {
    const Track3DGeometry g = graph_.Geometry();
    const TrackGraphSettings& s = *graph_.GetSettings();
    for (int c = 0; c < kT3ControlCount; ++c)
        layout_.controls[c] = g.ControlRect(static_cast<Track3DControl>(c));
    const int cw = g.cx(), ch = g.cy();
    const RECT a = g.ReadoutArea();
    const int x0 = a.left;
    // Columns are given in character widths from the area's left edge and truncated to whole
    // pixels: with a width of 7, column 2.5 lies 17 pixels in.
    auto cell = [&](double from, double to, int y) {
        return RECT{x0 + static_cast<int>(std::trunc(from * cw)), y,
                    x0 + static_cast<int>(std::trunc(to * cw)), y + ch};
    };
    // The rows are appended below, so a repeated layout must start from empty lists.
    layout_.markerRows.clear();
    layout_.deltaRow.clear();
    layout_.overallRow.clear();
    layout_.traceRows.clear();
    layout_.infoRects.clear();
    int y = a.top;
    for (int c = 0; c < 2; ++c) {
        // A hidden cursor takes no row and the rows below move up. Cells are stored in pairs by
        // visible order: with cursor 0 hidden, cursor 1 has entries 0 and 1.
        if (s.zCursors[c].hidden != 0) continue;
        layout_.markerRows.push_back(cell(0, 2.5, y));
        layout_.markerRows.push_back(cell(3, 24, y));
        y += ch;
    }
    if (s.zCursors[0].hidden == 0 && s.zCursors[1].hidden == 0) {
        layout_.deltaRow.push_back(cell(0, 3.5, y));
        layout_.deltaRow.push_back(cell(4, 25, y));
        y += ch;
    }
    // Leaves one empty row. With a top of 100, a height of 16 and both cursors shown, the overall
    // row is at 164 and the trace rows start at 180.
    y += ch;
    const CTrack3DGraph::VariantTraits& traits = graph_.Traits();
    for (const auto& [from, to] : traits.overallCells) layout_.overallRow.push_back(cell(from, to, y));
    y += ch;
    // The loop needs a nonzero height, as y would otherwise never advance. From 180 with a height
    // of 16 and a bottom of 250, four rows fit, the last ending at 244.
    layout_.traceRowCount = 0;
    // Rows while their bottom stays inside the area (above it on a page whose y grows upwards).
    while (ch > 0 ? y + ch <= a.bottom : ch < 0 && y + ch >= a.bottom) {
        for (const auto& [from, to] : traits.cursorCells) layout_.traceRows.push_back(cell(from, to, y));
        ++layout_.traceRowCount;
        y += ch;
    }
    layout_.rotationBand = g.RotationCursorBand();
    layout_.orderBand = g.OrderCursorBand();
    RECT p;
    graph_.GetPlotRect(&p);
    auto info = [&](int from, int to, int top) {
        return RECT{p.left + from * cw, top, p.left + to * cw, top + ch};
    };
    // The order of infoRects is fixed: two rows of two cells, the single rows, the middle rows,
    // then five more. Where the later ones start depends on the variant's row counts.
    layout_.infoRects = {info(0, 4, p.top), info(4, 20, p.top), info(0, 4, p.top + ch),
                         info(4, 20, p.top + ch)};
    int single = p.top + 2 * ch;
    for (int k = 0; k < traits.infoSingleRows; ++k, single += ch)
        layout_.infoRects.push_back(info(0, 8, single));
    // Starts half a row below the last single row: with single at 132 and a height of 16, yi is
    // 140. Middle rows, if there are any, are followed by another half row.
    int yi = static_cast<int>(std::trunc(single - ch + 1.5 * ch));
    for (int k = 0; k < traits.infoMiddleRows; ++k, yi += ch) layout_.infoRects.push_back(info(0, 8, yi));
    if (traits.infoMiddleRows > 0) yi += ch / 2;
    for (int k = 0; k < 5; ++k, yi += ch) layout_.infoRects.push_back(info(0, 8, yi));
    layout_.rangeBar = g.RangeBarRect();
    layout_.title = g.TitleRect();
}

bool CTrack3DPanel::Relay(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, graph_.GetViewType(), 0, &mine);
    if (slot < 0) return false;
    // The slot is one of the panel's, but the message is not for this view: it counts as handled
    // and changes nothing.
    if (!mine) return true;
    for (int c = 0; c < kT3ControlCount; ++c)
        if (kT3ControlSlot[c] == slot) {
            // The marks go off while the old axes hold. RedrawNow follows even when OnControl
            // returns early, so they are put back in that case too.
            graph_.RedrawMarkers();
            OnControl(c, static_cast<int>(notice.lParam));
            graph_.RedrawNow();
        }
    return true;
}

void CTrack3DPanel::OnControl(int control, int delta) {
    TrackGraphSettings& s = *graph_.GetSettings();
    CComboBox* combo = side_.Combo(kT3ControlSlot[control]);
    const int selected = combo ? combo->GetCurSel() : -1;
    // Read as a signed 32-bit value. It stays 0 for a spin or a list without a selection, and the
    // step cases below refuse anything not above 0.
    const double data = combo && selected >= 0
                            ? static_cast<double>(static_cast<std::int32_t>(combo->GetItemData(selected)))
                            : 0.0;
    TrackAxis& x = s.xAxis;
    TrackAxis& y = s.yAxis;
    TrackAxis& z = s.zAxis;
    switch (control) {
        case kT3OrderSpin:
            if (!ShiftAxis(x, delta)) return;
            graph_.marks_.LayoutOrderFlags();
            break;
        case kT3XScaleType:
            // Choosing the current type again does nothing, so it does not reset the axis range to
            // the defaults.
            if (selected < 0 || selected == x.scale) return;
            SetScaleDefaults(x, selected, 1000.0, 100.0, 1.0);
            FillOrderSteps();
            Select();
            graph_.marks_.LayoutOrderFlags();
            break;
        case kT3OrderStep:
            if (!(data > 0.0)) return;
            Track3DApplyStep(x, data, 1.0);
            graph_.marks_.LayoutOrderFlags();
            break;
        case kT3AmplitudeSpin:
            if (!ShiftAxis(y, delta)) return;
            break;
        case kT3ScaleType:
            if (selected < 0 || selected == y.scale) return;
            SetScaleDefaults(y, selected, 1.0, 0.1, 0.001);
            FillAmplitudeSteps();
            Select();
            break;
        case kT3AmplitudeStep:
            if (!(data > 0.0)) return;
            // Turns the integer item back into a step, the reverse of the factor in Select: 1000
            // becomes 0.1.
            Track3DApplyStep(y, data, 0.0001);
            break;
        case kT3RotationSpin: {
            // Takes a falling range into account: for a delta of 1 the step is subtracted when
            // rangeStart <= rangeEnd and added otherwise.
            const bool raise = (delta <= 0) == (s.rangeStart <= s.rangeEnd);
            const double d = raise ? z.perDivision : -z.perDivision;
            z.minimum += d;
            z.maximum += d;
            graph_.marks_.LayoutRotationFlags();
            break;
        }
        case kT3RotationStep:
            if (!(data > 0.0)) return;
            z.perDivision = data;
            if (!IsGraphMonitoring()) {
                // Cuts the minimum to a multiple of the step: 1250 with a step of 500 becomes
                // 1000, and ten divisions end at 6000. In a falling range the minimum is the
                // larger end, so the span is subtracted. While monitoring, only the step changes.
                z.minimum = std::trunc(z.minimum / data) * data;
                const double span = z.divisions * data;
                z.maximum = s.rangeStart <= s.rangeEnd ? z.minimum + span : z.minimum - span;
            }
            graph_.marks_.LayoutRotationFlags();
            break;
        default:
            break;
    }
}
