// The tracking 3-D views' side panel and scales: the step lists of the order, amplitude and
// rotation axes and their selections, the panel's messages, auto-scaling and the layout of the
// controls, read-out rows, information block, cursor bands, range bar and title.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_axis.h"
#include "graph/tracking/track3d_graph.h"
#include "platform/gui/controls.h"

namespace {

// The first item whose data is at least `wanted`, else the last.
int ItemAtLeast(std::span<const DivisionItem> list, double wanted) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].data >= wanted) return static_cast<int>(i);
    return static_cast<int>(list.size()) - 1;
}

int Divisions(std::int32_t divisions) {
    return divisions >= 1 ? divisions : 10;
}

// A logarithmic axis over the decades around lo .. hi, at most as many as its list offers.
void FitDecades(TrackAxis& a, double lo, double hi) {
    Track3DFitDecades(a, lo, hi, static_cast<int>(DecadeDivisionList().size()));
}

// The linear and logarithmic ranges a scale list switches to.
void SetScaleDefaults(TrackAxis& a, int scale, double linearMaximum, double linearStep, double logMinimum) {
    a.scale = scale;
    if (scale == 0) {
        a.minimum = 0.0;
        a.maximum = linearMaximum;
        a.perDivision = linearStep;
        a.divisions = 10;
    } else {
        a.minimum = logMinimum;
        a.maximum = 1000.0 * logMinimum;
        a.perDivision = 3.0;
        a.divisions = 3;
    }
}

// A spin's delta: above 0 one division (or decade) down, else one up; false when a logarithmic
// axis has no logarithm to move.
bool ShiftAxis(TrackAxis& a, int delta) {
    if (a.scale != 0) {
        if (!(a.minimum > 0.0) || !(a.maximum > 0.0)) return false;
        const double e = delta > 0 ? -1.0 : 1.0;
        a.minimum = std::pow(10.0, std::log10(a.minimum) + e);
        a.maximum = std::pow(10.0, std::log10(a.maximum) + e);
        return true;
    }
    const double d = delta <= 0 ? a.perDivision : -a.perDivision;
    a.minimum += d;
    a.maximum += d;
    return true;
}

}  // namespace

void CTrack3DGraph::FillOrderStepCombo() {
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3OrderStep]))
        FillDivisionCombo(*combo, GetSettings()->xAxis.scale != 0 ? DecadeDivisionList() : XStepList());
}

void CTrack3DGraph::FillAmplitudeStepCombo() {
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3AmplitudeStep]))
        FillDivisionCombo(*combo,
                          GetSettings()->yAxis.scale != 0 ? DecadeDivisionList() : AmplitudeDivisionList());
}

void CTrack3DGraph::FillRotationStepCombo() {
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3RotationStep]))
        FillDivisionCombo(*combo, RotationDivisionList(GetSettings()->rotationUnit));
}

void CTrack3DGraph::SyncScaleCombo() {
    TrackGraphSettings& s = *GetSettings();
    if (s.amplitudeType == 4) s.yAxis.scale = 0;
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3ScaleType])) {
        combo->SetCurSel(s.yAxis.scale != 0 ? 1 : 0);
        combo->EnableWindow(s.amplitudeType != 4 ? TRUE : FALSE);
    }
}

void CTrack3DGraph::SelectPanel() {
    const TrackGraphSettings& s = *GetSettings();
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3XScaleType]))
        combo->SetCurSel(s.xAxis.scale != 0 ? 1 : 0);
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3RotationStep]))
        SelectItemByData(*combo, DivisionItemData(s.zAxis.perDivision, 1.0));
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3OrderStep]))
        SelectItemByData(*combo, DivisionItemData(s.xAxis.perDivision, 1.0));
    const int scale = s.yAxis.scale;
    SyncScaleCombo();
    if (s.yAxis.scale != scale) FillAmplitudeStepCombo();
    if (CComboBox* combo = side_.Combo(kT3ControlSlot[kT3AmplitudeStep]))
        SelectItemByData(*combo, DivisionItemData(s.yAxis.perDivision, s.yAxis.scale != 0 ? 1.0 : 10000.0));
}

void CTrack3DGraph::AutoScale() {
    TrackGraphSettings& s = *GetSettings();
    const int n = steps_.Count();
    // Orders: the whole spectrum of the step with more lines, from order 0.
    double span = 10.0;
    if (n > 0) {
        const TrackStep& ref =
            steps_.steps[n - 1].lineCount > steps_.steps[0].lineCount ? steps_.steps[n - 1] : steps_.steps[0];
        span = ref.lineCount * OrderResolution();
    }
    TrackAxis& x = s.xAxis;
    x.divisions = Divisions(x.divisions);
    if (x.scale != 0) {
        FitDecades(x, 0.000001, span > 0.0 ? span : 1.0);
    } else {
        const auto list = XStepList();
        double wanted = std::fabs(span) / x.divisions;
        if (Traits().wholeXStepNeed) wanted = std::trunc(wanted);
        x.perDivision = list[ItemAtLeast(list, wanted)].data;
        x.minimum = 0.0;
        x.maximum = x.divisions * x.perDivision;
    }

    double lo = 0.0, hi = 0.1;
    if (n > 0 && steps_.steps[0].lineCount > 0 && steps_.steps[0].spectrum)
        lo = hi = steps_.steps[0].spectrum[0];
    for (const TrackStep& step : steps_.steps)
        for (int i = 0; i < step.lineCount && step.spectrum; ++i) {
            lo = std::min(lo, static_cast<double>(step.spectrum[i]));
            hi = std::max(hi, static_cast<double>(step.spectrum[i]));
        }
    TrackAxis& y = s.yAxis;
    y.divisions = Divisions(y.divisions);
    if (y.scale != 0) {
        FitDecades(y, lo <= 0.0 ? 0.000001 : lo, hi <= 0.0 ? 1.0 : hi);
    } else {
        const auto amplitudes = AmplitudeDivisionList();
        const double wanted = std::trunc(std::fabs(hi - lo) / y.divisions * 10000.0 + 0.5);
        y.perDivision = amplitudes[ItemAtLeast(amplitudes, wanted)].data * 0.0001;
        y.minimum = std::trunc(lo / y.perDivision) * y.perDivision;
        y.maximum = y.minimum + y.divisions * y.perDivision;
    }

    const double first = n > 0 ? steps_.steps[0].value : 0.0,
                 last = n > 0 ? steps_.steps[n - 1].value : 5000.0;
    TrackAxis& z = s.zAxis;
    z.divisions = Divisions(z.divisions);
    const auto rotations = RotationDivisionList(s.rotationUnit);
    z.perDivision =
        rotations[ItemAtLeast(rotations, std::trunc(std::fabs(last - first) / z.divisions + 0.5))].data;
    double minimum = std::trunc(first / z.perDivision) * z.perDivision;
    if (s.rangeStart > s.rangeEnd) minimum += z.perDivision;
    SetTimePosition(minimum);
}

void CTrack3DGraph::LayoutPanel() {
    const Track3DGeometry g = Geometry();
    const TrackGraphSettings& s = *GetSettings();
    for (int c = 0; c < kT3ControlCount; ++c)
        layout_.controls[c] = g.ControlRect(static_cast<Track3DControl>(c));
    const int cw = g.cx(), ch = g.cy();
    const RECT a = g.ReadoutArea();
    const int x0 = a.left;
    auto cell = [&](double from, double to, int y) {
        return RECT{x0 + static_cast<int>(std::trunc(from * cw)), y,
                    x0 + static_cast<int>(std::trunc(to * cw)), y + ch};
    };
    layout_.markerRows.clear();
    layout_.deltaRow.clear();
    layout_.overallRow.clear();
    layout_.traceRows.clear();
    layout_.infoRects.clear();
    int y = a.top;
    for (int c = 0; c < 2; ++c) {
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
    y += ch;
    const VariantTraits& traits = Traits();
    for (const auto& [from, to] : traits.overallCells) layout_.overallRow.push_back(cell(from, to, y));
    y += ch;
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
    GetPlotRect(&p);
    auto info = [&](int from, int to, int top) {
        return RECT{p.left + from * cw, top, p.left + to * cw, top + ch};
    };
    layout_.infoRects = {info(0, 4, p.top), info(4, 20, p.top), info(0, 4, p.top + ch),
                         info(4, 20, p.top + ch)};
    int single = p.top + 2 * ch;
    for (int k = 0; k < traits.infoSingleRows; ++k, single += ch)
        layout_.infoRects.push_back(info(0, 8, single));
    int yi = static_cast<int>(std::trunc(single - ch + 1.5 * ch));
    for (int k = 0; k < traits.infoMiddleRows; ++k, yi += ch) layout_.infoRects.push_back(info(0, 8, yi));
    if (traits.infoMiddleRows > 0) yi += ch / 2;
    for (int k = 0; k < 5; ++k, yi += ch) layout_.infoRects.push_back(info(0, 8, yi));
    layout_.rangeBar = g.RangeBarRect();
    layout_.title = g.TitleRect();
}

int CTrack3DGraph::OnMessage(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, GetViewType(), 0, &mine);
    if (slot < 0) return OnMouse(notice);
    if (!mine) return 0;
    for (int c = 0; c < kT3ControlCount; ++c)
        if (kT3ControlSlot[c] == slot) {
            RedrawMarkers();
            OnPanel(c, static_cast<int>(notice.lParam));
            RedrawNow();
        }
    return 0;
}

void CTrack3DGraph::OnPanel(int control, int delta) {
    TrackGraphSettings& s = *GetSettings();
    CComboBox* combo = side_.Combo(kT3ControlSlot[control]);
    const int selected = combo ? combo->GetCurSel() : -1;
    const double data = combo && selected >= 0
                            ? static_cast<double>(static_cast<std::int32_t>(combo->GetItemData(selected)))
                            : 0.0;
    TrackAxis& x = s.xAxis;
    TrackAxis& y = s.yAxis;
    TrackAxis& z = s.zAxis;
    switch (control) {
        case kT3OrderSpin:
            if (!ShiftAxis(x, delta)) return;
            LayoutOrderCursorFlags();
            break;
        case kT3XScaleType:
            if (selected < 0 || selected == x.scale) return;
            SetScaleDefaults(x, selected, 1000.0, 100.0, 1.0);
            FillOrderStepCombo();
            SelectPanel();
            LayoutOrderCursorFlags();
            break;
        case kT3OrderStep:
            if (!(data > 0.0)) return;
            Track3DApplyStep(x, data, 1.0);
            LayoutOrderCursorFlags();
            break;
        case kT3AmplitudeSpin:
            if (!ShiftAxis(y, delta)) return;
            break;
        case kT3ScaleType:
            if (selected < 0 || selected == y.scale) return;
            SetScaleDefaults(y, selected, 1.0, 0.1, 0.001);
            FillAmplitudeStepCombo();
            SelectPanel();
            break;
        case kT3AmplitudeStep:
            if (!(data > 0.0)) return;
            Track3DApplyStep(y, data, 0.0001);
            break;
        case kT3RotationSpin: {
            const bool raise = (delta <= 0) == (s.rangeStart <= s.rangeEnd);
            const double d = raise ? z.perDivision : -z.perDivision;
            z.minimum += d;
            z.maximum += d;
            LayoutRotationCursorFlags();
            break;
        }
        case kT3RotationStep:
            if (!(data > 0.0)) return;
            z.perDivision = data;
            if (!IsGraphMonitoring()) {
                z.minimum = std::trunc(z.minimum / data) * data;
                const double span = z.divisions * data;
                z.maximum = s.rangeStart <= s.rangeEnd ? z.minimum + span : z.minimum - span;
            }
            LayoutRotationCursorFlags();
            break;
        default:
            break;
    }
}
