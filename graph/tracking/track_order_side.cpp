// The order pane's side panel: the X spin, the frequency pane's lin/log combo and the X scale
// under the plot, the Y spin, lin/log and scale beside it, each on the pane's kit axes.
#include <cstdint>

#include "graph/core/division_lists.h"
#include "graph/tracking/track_order_graph.h"
#include "platform/gui/controls.h"

namespace {

// Spin 5110, lin/log 5115 (the frequency pane's), scale 5120 under the plot; Y spin 5125,
// lin/log 5130, scale 5135.
enum OrderSlot {
    // The slots run in the same order as the rectangles listed in Place, so both must change
    // together. Control numbers go up by five per slot from 5110, which makes slot 3 the Y spin at
    // 5125.
    kOrderXSpin,
    kOrderXType,
    kOrderXScale,
    kOrderYSpin,
    kOrderYType,
    kOrderYScale,
    // Stays last, as its value is the number of slots handed to the base class.
    kOrderSlots
};

}  // namespace

CTrackOrderSide::CTrackOrderSide(CTrackOrderGraph& pane)
    : CTrackSideControls(5110, kOrderSlots), pane_(pane) {}

int CTrackOrderSide::ScaleSelection(bool y) {
    return Selection(y ? kOrderYScale : kOrderXScale);
}

void CTrackOrderSide::Create(CWnd* host) {
    const int position = pane_.GetPanePosition();
    side_.CreateUpwardSpin(kOrderXSpin, host, pane_.layout_.xSpin, UDS_HORZ, position);
    // In the other panes this slot stays without a combo, which is why later code tests the
    // pointer before using it.
    if (pane_.IsFrequency() &&
        side_.CreateCombo(kOrderXType, host, pane_.layout_.xTypeCombo, &pane_.panelFont_, position)) {
        AddLinLogItems(*side_.Combo(kOrderXType));
    }
    if (side_.CreateCombo(kOrderXScale, host, pane_.layout_.xScaleCombo, &pane_.panelFont_, position))
        FillPlotScaleCombo(*side_.Combo(kOrderXScale), pane_.axes_.x().ScaleList());
    side_.CreateUpwardSpin(kOrderYSpin, host, pane_.layout_.ySpin, 0, position);
    if (side_.CreateCombo(kOrderYType, host, pane_.layout_.yTypeCombo, &pane_.panelFont_, position)) {
        AddLinLogItems(*side_.Combo(kOrderYType));
    }
    if (side_.CreateCombo(kOrderYScale, host, pane_.layout_.yScaleCombo, &pane_.panelFont_, position))
        FillPlotScaleCombo(*side_.Combo(kOrderYScale), pane_.axes_.y().ScaleList());
    // Comes last because a selection can only be made in lists that are already filled.
    Sync();
}

void CTrackOrderSide::Place() {
    side_.Place({pane_.layout_.xSpin, pane_.layout_.xTypeCombo, pane_.layout_.xScaleCombo,
                 pane_.layout_.ySpin, pane_.layout_.yTypeCombo, pane_.layout_.yScaleCombo});
}

// Needed when the choice of scale steps changes; Sync puts the selections back afterwards.
void CTrackOrderSide::Fill() {
    if (CComboBox* combo = side_.Combo(kOrderXScale)) FillPlotScaleCombo(*combo, pane_.axes_.x().ScaleList());
    if (CComboBox* combo = side_.Combo(kOrderYScale)) FillPlotScaleCombo(*combo, pane_.axes_.y().ScaleList());
}

void CTrackOrderSide::Sync() {
    SelectData(kOrderXScale, pane_.axes_.x().StepItemData());
    SelectData(kOrderYScale, pane_.axes_.y().StepItemData());
    // Any non-zero scale selects item 1, the logarithmic one.
    if (CComboBox* type = side_.Combo(kOrderYType)) type->SetCurSel(pane_.settings_.yAxis.scale != 0 ? 1 : 0);
    if (CComboBox* type = side_.Combo(kOrderXType)) type->SetCurSel(pane_.settings_.xAxis.scale != 0 ? 1 : 0);
}

// Returns false only for a notice that belongs to none of the panel's slots. A recognised control
// returns true even when nothing changes, so OnMessage does not pass it on to the cursors.
bool CTrackOrderSide::OnControl(const DisplayNotice& notice) {
    const int slot = RelayedSlot(notice, pane_.GetPanePosition());
    if (slot < 0) return false;
    CComboBox* combo = side_.Combo(slot);
    const int selected = combo ? combo->GetCurSel() : -1;
    // Call it only once selected is known to be 0 or more, which also proves that the combo
    // exists. The item data is cut to 32 bits and may come out negative as an int.
    auto itemData = [&] {
        return static_cast<int>(static_cast<std::uint32_t>(combo->GetItemData(selected)));
    };
    switch (slot) {
        case kOrderXSpin:
        // The sign of lParam gives the direction of the shift, and zero counts as downward.
        case kOrderYSpin:
            (slot == kOrderXSpin ? pane_.axes_.x() : pane_.axes_.y()).Shift(notice.lParam > 0);
            break;
        case kOrderXScale:
            if (selected < 0) return true;
            pane_.axes_.x().ApplyScaleItem(itemData());
            break;
        case kOrderXType:
        case kOrderYType: {
            // The type it has already changes nothing.
            CPlotAxis& axis = slot == kOrderXType ? pane_.axes_.x() : pane_.axes_.y();
            if (selected < 0 || !axis.SetScaleType(selected)) return true;
            // A linear and a logarithmic axis offer different steps, so the list is refilled
            // first. The off-scale marks follow because cursors change columns, and Sync then
            // selects within the new list.
            if (CComboBox* scale = side_.Combo(slot == kOrderXType ? kOrderXScale : kOrderYScale))
                FillPlotScaleCombo(*scale, axis.ScaleList());
            pane_.cursors_.BuildOffScaleMarks();
            Sync();
            break;
        }
        case kOrderYScale:
            if (selected < 0) return true;
            // The constant-ratio pane goes through Normalize, which takes the item as the Y step
            // and moves a linear Y start onto it. An item of 0 keeps the present step.
            if (pane_.IsRatio())
                pane_.axes_.Normalize(true,
                                      static_cast<double>(static_cast<std::uint32_t>(
                                          SelectedOrFirstItemData(*combo, static_cast<std::intptr_t>(0)))));
            else
                pane_.axes_.y().ApplyScaleItem(itemData());
            break;
        default:
            return true;
    }
    // Reached after the spin, scale and type cases have worked on an axis; the early returns above
    // skip the redraw.
    pane_.RedrawNow();
    return true;
}
