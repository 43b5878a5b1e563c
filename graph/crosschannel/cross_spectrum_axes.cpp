// The axes of the cross-spectrum and FRF panes: the frequency axis and the magnitude axis, each
// linear or logarithmic, their zoom and auto-scale, and the magnitude type combo.
#include <algorithm>
#include <cmath>

#include "graph/crosschannel/cross_spectrum_graph.h"
#include "platform/gui/controls.h"

namespace {

// The floor a logarithmic axis puts under values of 0 and below.
constexpr double kLogFloor = 1e-6;
// Decades a record may ask for; more cannot be shown.
constexpr double kMaxDecades = 64.0;

}  // namespace

PlotAxisRange CCrossSpectrumGraph::PlotAxisOf(bool vertical) {
    const SpectrumAxis& a = vertical ? settings_.ampAxis : settings_.freqAxis;
    return {a.scale != 0 ? 1 : 0, a.position, a.end, a.perDiv, a.divisions};
}

void CCrossSpectrumGraph::PreparePane() {
    // dB values have no logarithm to show: the magnitude axis is linear with them.
    if (settings_.analysis.unit == 4) yAxis_.ApplyDb(true);
}

void CCrossSpectrumGraph::NormaliseAxes() {
    for (SpectrumAxis* axis : {&settings_.freqAxis, &settings_.ampAxis}) {
        const double position = axis->position, perDiv = axis->perDiv;
        if (axis->scale != 0) {
            axis->divisions = static_cast<std::int32_t>(std::clamp(perDiv, 0.0, kMaxDecades));
            axis->end = std::pow(10.0, std::log10(position) + perDiv);
        } else {
            axis->divisions = 10;
            axis->end = position + 10 * perDiv;
        }
    }
}

double CCrossSpectrumGraph::PlotAxisZoomLow(bool vertical, double low) {
    return vertical ? std::max(low, settings_.ampAxis.scale != 0 ? kLogFloor : low) : low;
}

void CCrossSpectrumGraph::AutoScaleAxes() {
    const CrossChannelResult& r = computation_.display();
    // Without a result the frequency axis keeps its range: there is no top line to fit.
    const double top = r.count * r.step;
    if (r.count > 0 && settings_.freqAxis.scale != 0)
        xAxis_.FitLog(kLogFloor, top > 0.0 ? top : 1.0);
    else if (r.count > 0)
        xAxis_.FitLinear(0.0, top, true);
    double low = 0.0, high = 0.1;
    if (r.count > 0) {
        const auto [mn, mx] = std::minmax_element(r.values.begin(), r.values.begin() + r.count);
        low = *mn;
        high = *mx;
    }
    if (settings_.ampAxis.scale != 0)
        yAxis_.FitLog(low > 0.0 ? low : kLogFloor, high > 0.0 ? high : 1.0);
    else
        yAxis_.FitLinear(low, high - low, false);
}

void CCrossSpectrumGraph::SyncYTypeCombo() {
    const bool db = settings_.analysis.unit == 4;
    const bool choosable = yAxis_.ApplyDb(db);
    if (CComboBox* type = side_.Combo(kYType)) {
        type->SetCurSel(settings_.ampAxis.scale != 0 ? 1 : 0);
        type->EnableWindow(choosable ? TRUE : FALSE);
    }
}

void CCrossSpectrumGraph::SyncScaleCombos() {
    SyncYTypeCombo();
    CFrequencyPaneGraph::SyncScaleCombos();
}
