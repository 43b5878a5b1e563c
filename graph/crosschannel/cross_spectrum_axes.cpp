// The axes of the cross-spectrum and FRF panes: the frequency axis and the magnitude axis, each
// linear or logarithmic, their zoom, steps and auto-scale, and the six side controls.
#include <algorithm>
#include <cmath>

#include "graph/core/division_lists.h"
#include "graph/core/notice_codes.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

enum Slot { kXSpin, kXType, kXScale, kYSpin, kYType, kYScale };

// The floor a logarithmic axis puts under values of 0 and below.
constexpr double kLogFloor = 1e-6;
// Decades a record may ask for; more cannot be shown.
constexpr double kMaxDecades = 64.0;

void FillScaleCombo(CComboBox* combo, PlotScaleList list) {
    if (combo) FillPlotScaleCombo(*combo, list);
}

void SelectStepItem(CComboBox* combo, long long wanted) {
    if (combo) SelectItemByData(*combo, static_cast<std::intptr_t>(wanted));
}

void AddTypeItems(CComboBox& combo) {
    combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
    combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
}

}  // namespace

CComboBox* CCrossSpectrumGraph::XScaleCombo() const {
    return side_.Combo(kXScale);
}

CComboBox* CCrossSpectrumGraph::YScaleCombo() const {
    return side_.Combo(kYScale);
}

CComboBox* CCrossSpectrumGraph::YTypeCombo() const {
    return side_.Combo(kYType);
}

PlotAxisRange CCrossSpectrumGraph::PlotAxisOf(bool vertical) {
    const SpectrumAxis& a = vertical ? settings_.ampAxis : settings_.freqAxis;
    return {a.scale != 0 ? 1 : 0, a.position, a.end, a.perDiv, a.divisions};
}

void CCrossSpectrumGraph::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    SpectrumAxis& a = vertical ? settings_.ampAxis : settings_.freqAxis;
    a.scale = range.scale;
    a.position = range.start;
    a.end = range.end;
    a.perDiv = range.perDiv;
    a.divisions = range.divisions;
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

void CCrossSpectrumGraph::ZoomXToRect(const RECT& rect) {
    xAxis_.ClearUndo();
    double x0 = 0.0, x1 = 0.0;
    if (!xAxis_.PixelToValue(rect.left, &x0) || !xAxis_.PixelToValue(rect.right, &x1)) return;
    xAxis_.Zoom(x0, x1);
    xZoomSaved_ = xAxis_.CanUndo();
}

void CCrossSpectrumGraph::ZoomYToRect(const RECT& rect) {
    yAxis_.ClearUndo();
    double y0 = 0.0, y1 = 0.0;
    if (!yAxis_.PixelToValue(rect.bottom, &y0) || !yAxis_.PixelToValue(rect.top, &y1)) return;
    yAxis_.Zoom(std::max(y0, settings_.ampAxis.scale != 0 ? kLogFloor : y0), y1);
    yZoomSaved_ = yAxis_.CanUndo();
}

void CCrossSpectrumGraph::RestoreAxes(bool yAxis) {
    (yAxis ? yAxis_ : xAxis_).Undo();
}

void CCrossSpectrumGraph::StepScale(UINT code) {
    const bool y = code == kNoticeValueAxisIn || code == kNoticeValueAxisOut;
    const bool finer = code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn;
    CComboBox* combo = y ? YScaleCombo() : XScaleCombo();
    (y ? yAxis_ : xAxis_).StepScaleItem(combo ? combo->GetCurSel() : -1, finer ? -1 : 1);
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

void CCrossSpectrumGraph::CreateSideControls(CWnd* host) {
    const int position = GetPanePosition();
    side_.CreateSpin(kXSpin, host, layout_.xSpin, UDS_HORZ, position);
    if (side_.CreateCombo(kXType, host, layout_.xTypeCombo, &controlFont_, position))
        AddTypeItems(*side_.Combo(kXType));
    if (side_.CreateCombo(kXScale, host, layout_.xScaleCombo, &controlFont_, position))
        FillScaleCombo(side_.Combo(kXScale), xAxis_.ScaleList());
    side_.CreateSpin(kYSpin, host, layout_.ySpin, 0, position);
    if (side_.CreateCombo(kYType, host, layout_.yTypeCombo, &controlFont_, position))
        AddTypeItems(*side_.Combo(kYType));
    if (side_.CreateCombo(kYScale, host, layout_.yScaleCombo, &controlFont_, position))
        FillScaleCombo(side_.Combo(kYScale), yAxis_.ScaleList());
    SyncScaleCombos();
}

void CCrossSpectrumGraph::PlaceSideControls() {
    side_.Place({layout_.xSpin, layout_.xTypeCombo, layout_.xScaleCombo, layout_.ySpin, layout_.yTypeCombo,
                 layout_.yScaleCombo});
}

void CCrossSpectrumGraph::DestroySideControls() {
    side_.DestroyAll();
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
    if (CComboBox* type = side_.Combo(kXType)) type->SetCurSel(settings_.freqAxis.scale != 0 ? 1 : 0);
    SelectStepItem(side_.Combo(kXScale), xAxis_.StepItemData());
    SelectStepItem(side_.Combo(kYScale), yAxis_.StepItemData());
}

bool CCrossSpectrumGraph::OnSideControl(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = side_.RelayedSlot(notice, kViewMulti, GetPanePosition(), &mine);
    if (slot < 0 || !mine) return false;
    CComboBox* combo = side_.Combo(slot);
    const int selected = combo ? combo->GetCurSel() : -1;
    switch (slot) {
        case kXSpin:
        case kYSpin:
            (slot == kXSpin ? xAxis_ : yAxis_).Shift(notice.lParam > 0);
            break;
        case kXType:
        case kYType: {
            CPlotAxis& axis = slot == kXType ? xAxis_ : yAxis_;
            if (selected < 0 || !axis.SetScaleType(selected)) return true;  // the same type: nothing
            FillScaleCombo(side_.Combo(slot == kXType ? kXScale : kYScale), axis.ScaleList());
            SyncScaleCombos();
            break;
        }
        case kXScale:
        case kYScale:
            if (selected >= 0)
                (slot == kXScale ? xAxis_ : yAxis_)
                    .ApplyScaleItem(
                        static_cast<int>(static_cast<std::uint32_t>(combo->GetItemData(selected))));
            break;
        default:
            return true;
    }
    RedrawNow();
    return true;
}
