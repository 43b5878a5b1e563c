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

constexpr int kSlotOf[kT3ControlCount] = {0, 2, 3, 4, 5, 6, 7};

// The first item whose data is at least `wanted`, else the last.
int ItemAtLeast(std::span<const DivisionItem> list, double wanted) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].data >= wanted) return static_cast<int>(i);
    return static_cast<int>(list.size()) - 1;
}

int Divisions(std::int32_t divisions) {
    return divisions >= 1 ? divisions : 10;
}

}  // namespace

void CTrack3DGraph::FillOrderStepCombo() {
    if (CComboBox* combo = side_.Combo(kSlotOf[kT3OrderStep])) FillDivisionCombo(*combo, OrderDivisionList());
}

void CTrack3DGraph::FillAmplitudeStepCombo() {
    if (CComboBox* combo = side_.Combo(kSlotOf[kT3AmplitudeStep]))
        FillDivisionCombo(*combo,
                          GetSettings()->yAxis.scale != 0 ? DecadeDivisionList() : AmplitudeDivisionList());
}

void CTrack3DGraph::FillRotationStepCombo() {
    if (CComboBox* combo = side_.Combo(kSlotOf[kT3RotationStep]))
        FillDivisionCombo(*combo, RotationDivisionList(GetSettings()->rotationUnit));
}

void CTrack3DGraph::SyncScaleCombo() {
    TrackGraphSettings& s = *GetSettings();
    if (s.amplitudeType == 4) s.yAxis.scale = 0;
    if (CComboBox* combo = side_.Combo(kSlotOf[kT3ScaleType])) {
        combo->SetCurSel(s.yAxis.scale != 0 ? 1 : 0);
        combo->EnableWindow(s.amplitudeType != 4 ? TRUE : FALSE);
    }
}

void CTrack3DGraph::SelectPanel() {
    const TrackGraphSettings& s = *GetSettings();
    if (CComboBox* combo = side_.Combo(kSlotOf[kT3RotationStep]))
        SelectItemByData(*combo, DivisionItemData(s.zAxis.perDivision, 1.0));
    if (CComboBox* combo = side_.Combo(kSlotOf[kT3OrderStep]))
        SelectItemByData(*combo, DivisionItemData(s.xAxis.perDivision, 1.0));
    const int scale = s.yAxis.scale;
    SyncScaleCombo();
    if (s.yAxis.scale != scale) FillAmplitudeStepCombo();
    if (CComboBox* combo = side_.Combo(kSlotOf[kT3AmplitudeStep]))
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
    const auto orders = OrderDivisionList();
    x.perDivision = orders[ItemAtLeast(orders, std::fabs(span) / x.divisions)].data;
    x.minimum = 0.0;
    x.maximum = x.divisions * x.perDivision;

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
        if (lo <= 0.0) lo = 0.000001;
        if (hi <= 0.0) hi = 1.0;
        y.minimum = std::pow(10.0, LowerDecadeExponent(lo));
        y.maximum = std::pow(10.0, UpperDecadeExponent(hi));
        y.perDivision = std::trunc(std::log10(y.maximum)) - std::trunc(std::log10(y.minimum));
        const int count = static_cast<int>(DecadeDivisionList().size());
        if (y.perDivision > count) {
            y.perDivision = count;
            y.minimum = std::pow(10.0, std::trunc(std::log10(y.maximum) - count));
        }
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
    layout_.overallRow = {cell(0, 2.5, y), cell(15, 23, y), cell(23, 28, y)};
    y += ch;
    layout_.traceRowCount = 0;
    // Rows while their bottom stays inside the area (above it on a page whose y grows upwards).
    while (ch > 0 ? y + ch <= a.bottom : ch < 0 && y + ch >= a.bottom) {
        for (const auto& [from, to] :
             {std::pair{0.0, 2.5}, {3.0, 11.0}, {11.0, 14.0}, {15.0, 23.0}, {23.0, 28.0}})
            layout_.traceRows.push_back(cell(from, to, y));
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
    // Each further group starts half a row below the last row of the one before.
    int top = p.top + 2 * ch;
    const int* groups = Rules().infoGroups;
    for (int n = 0; n < 3 && groups[n] > 0; ++n) {
        if (n > 0) top = top - ch + static_cast<int>(std::trunc(1.5 * ch));
        for (int k = 0; k < groups[n]; ++k, top += ch) layout_.infoRects.push_back(info(0, 8, top));
    }
    layout_.rangeBar = g.RangeBarRect();
    layout_.title = g.TitleRect();
}

int CTrack3DGraph::OnMessage(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, GetViewType(), 0, &mine);
    if (slot < 0) return OnMouse(notice);
    if (!mine) return 0;
    for (int c = 0; c < kT3ControlCount; ++c)
        if (kSlotOf[c] == slot) {
            RedrawMarkers();
            OnPanel(c, static_cast<int>(notice.lParam));
            RedrawNow();
        }
    return 0;
}

void CTrack3DGraph::OnPanel(int control, int delta) {
    TrackGraphSettings& s = *GetSettings();
    CComboBox* combo = side_.Combo(kSlotOf[control]);
    const int selected = combo ? combo->GetCurSel() : -1;
    const double data = combo && selected >= 0
                            ? static_cast<double>(static_cast<std::int32_t>(combo->GetItemData(selected)))
                            : 0.0;
    TrackAxis& x = s.xAxis;
    TrackAxis& y = s.yAxis;
    TrackAxis& z = s.zAxis;
    switch (control) {
        case kT3OrderSpin: {
            const double d = delta <= 0 ? x.perDivision : -x.perDivision;
            x.minimum += d;
            x.maximum += d;
            LayoutOrderCursorFlags();
            break;
        }
        case kT3OrderStep:
            if (!(data > 0.0)) return;
            x.perDivision = data;
            x.minimum = std::trunc(x.minimum / data) * data;
            x.maximum = x.minimum + x.divisions * data;
            LayoutOrderCursorFlags();
            break;
        case kT3AmplitudeSpin:
            if (y.scale != 0) {
                if (!(y.minimum > 0.0) || !(y.maximum > 0.0)) return;
                const double e = delta <= 0 ? 1.0 : -1.0;
                y.minimum = std::pow(10.0, std::log10(y.minimum) + e);
                y.maximum = std::pow(10.0, std::log10(y.maximum) + e);
            } else {
                const double d = delta <= 0 ? y.perDivision : -y.perDivision;
                y.minimum += d;
                y.maximum += d;
            }
            break;
        case kT3ScaleType:
            if (selected < 0 || selected == y.scale) return;
            y.scale = selected;
            if (selected == 0) {
                y.minimum = 0.0;
                y.maximum = 1.0;
                y.perDivision = 0.1;
                y.divisions = 10;
            } else {
                y.minimum = 0.001;
                y.maximum = 1.0;
                y.perDivision = 3.0;
                y.divisions = 3;
            }
            FillAmplitudeStepCombo();
            SelectPanel();
            break;
        case kT3AmplitudeStep:
            if (!(data > 0.0)) return;
            if (y.scale != 0) {
                y.perDivision = data;
                if (y.minimum > 0.0) y.maximum = std::pow(10.0, std::log10(y.minimum) + data);
            } else {
                y.perDivision = data * 0.0001;
                y.minimum = std::trunc(y.minimum / y.perDivision) * y.perDivision;
                y.maximum = y.minimum + y.divisions * y.perDivision;
            }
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
