// The rotation panes' side panel: the rotation step and spin, the vertical spin, lin/log (the
// frequency contour's) and step, the level spin, lin/log and step, on the pane's kit axes.
#include <cstdint>

#include "graph/core/division_lists.h"
#include "graph/tracking/rotation_pane.h"
#include "platform/gui/controls.h"

namespace {

// Z scale 5100, Z spin 5105, vertical spin 5110, vertical lin/log 5115 (a frequency axis only),
// vertical scale 5120, level spin 5125, lin/log 5130, level scale 5135.
enum RotationSlot { kZScale, kZSpin, kXSpin, kXType, kXScale, kYSpin, kYType, kYScale, kRotationSlots };

}  // namespace

// The order of the slots is shared with Place, whose rectangles are listed in the same sequence; a
// new control has to go into both at the same position.
CRotationSide::CRotationSide(CRotationPane& pane) : CTrackSideControls(5100, kRotationSlots), pane_(pane) {}

int CRotationSide::ScaleSelection(bool level) {
    return Selection(level ? kYScale : kXScale);
}

// Returns false for a notice that is not this panel's, true once it is taken, even if nothing
// changes. A real change is applied to the settings or axis between the overlay call and the final
// redraw.
bool CRotationSide::OnControl(const DisplayNotice& notice) {
    const int slot = RelayedSlot(notice, pane_.GetPanePosition());
    if (slot < 0) return false;
    CComboBox* combo = side_.Combo(slot);
    const int selected = combo ? combo->GetCurSel() : -1;
    // A list without a selection has no item data to read, so the notice is taken and dropped.
    if (combo && selected < 0) return true;
    // Item data is pointer-sized; going through 32 unsigned bits keeps the low half, so a negative
    // int stored there comes back unchanged.
    const int data = combo ? static_cast<int>(static_cast<std::uint32_t>(combo->GetItemData(selected))) : 0;
    CPlotAxis& vertical = pane_.axes_.vertical();
    CPlotAxis& level = pane_.axes_.level();
    // A lin/log choice the axis already has changes nothing and draws nothing.
    if (slot == kYType && selected == pane_.settings_.yAxis.scale) return true;
    if (slot == kXType && selected == pane_.VerticalAxis().scale) return true;
    // Has to run before the switch, while the settings still hold the values the pane was last
    // drawn with.
    pane_.moves_.RedrawOverlay();
    switch (slot) {
        case kZScale:
            pane_.settings_.zAxis.perDivision = data;
            // The present minimum is handed back as the start, so a new step does not move the
            // beginning of the axis.
            SetZStart(pane_.settings_, pane_.settings_.zAxis.minimum);
            break;
        case kZSpin: {
            TrackAxis& z = pane_.settings_.zAxis;
            const bool ascending = pane_.settings_.rangeStart <= pane_.settings_.rangeEnd;
            // The spin's direction flips with a descending range and again with a reversed axis.
            // Ascending and not reversed, a positive lParam subtracts: 0 to 1000 with 100 per
            // division becomes -100 to 900. If the axis is reversed as well, the same click gives
            // 100 to 1100. Both ends move alike, so the span is kept.
            const bool subtract = (ascending != (z.reversed != 0)) == (notice.lParam > 0);
            const double d = subtract ? -z.perDivision : z.perDivision;
            z.minimum += d;
            z.maximum += d;
            break;
        }
        case kXSpin:
        case kYSpin:
            (slot == kXSpin ? vertical : level).Shift(notice.lParam > 0);
            break;
        case kXType:
        case kYType: {
            CPlotAxis& axis = slot == kXType ? vertical : level;
            axis.SetScaleType(selected);
            // The axis's step list is fetched after SetScaleType, so the combo offers the steps of
            // the new scale. Refilling leaves the choice of an item to the Sync below.
            if (CComboBox* scale = side_.Combo(slot == kXType ? kXScale : kYScale))
                FillPlotScaleCombo(*scale, axis.ScaleList());
            Sync();
            break;
        }
        case kXScale:
            vertical.ApplyScaleItem(data);
            break;
        case kYScale:
            pane_.ApplyLevelScaleItem(level, data);
            break;
        default:
            return true;
    }
    pane_.markers_.RefreshFlags();
    pane_.RedrawNow();
    return true;
}

void CRotationSide::Create(CWnd* host) {
    const int position = pane_.GetPanePosition();
    CPlotAxis& vertical = pane_.axes_.vertical();
    CPlotAxis& level = pane_.axes_.level();
    side_.CreateUpwardSpin(kZSpin, host, pane_.panel_.zSpin, UDS_HORZ, position);
    if (side_.CreateCombo(kZScale, host, pane_.panel_.zScale, &pane_.panelFont_, position))
        FillDivisionCombo(*side_.Combo(kZScale), RotationDivisionList(pane_.settings_.rotationUnit));
    // An amplitude axis gets no vertical controls, and one not in Hz gets no lin/log box. The
    // combos of those slots are then missing, which is why Fill, Sync and OnControl test the
    // pointer before using it.
    if (!pane_.kind_.verticalIsAmplitude) {
        side_.CreateUpwardSpin(kXSpin, host, pane_.panel_.xSpin, 0, position);
        if (pane_.kind_.verticalHz &&
            side_.CreateCombo(kXType, host, pane_.panel_.xType, &pane_.panelFont_, position))
            AddLinLogItems(*side_.Combo(kXType));
        if (side_.CreateCombo(kXScale, host, pane_.panel_.xScale, &pane_.panelFont_, position))
            FillPlotScaleCombo(*side_.Combo(kXScale), vertical.ScaleList());
    }
    side_.CreateUpwardSpin(kYSpin, host, pane_.panel_.ySpin, 0, position);
    if (side_.CreateCombo(kYType, host, pane_.panel_.yType, &pane_.panelFont_, position))
        AddLinLogItems(*side_.Combo(kYType));
    if (side_.CreateCombo(kYScale, host, pane_.panel_.yScale, &pane_.panelFont_, position))
        FillPlotScaleCombo(*side_.Combo(kYScale), level.ScaleList());
    Sync();
}

void CRotationSide::Place() {
    side_.Place({pane_.panel_.zScale, pane_.panel_.zSpin, pane_.panel_.xSpin, pane_.panel_.xType,
                 pane_.panel_.xScale, pane_.panel_.ySpin, pane_.panel_.yType, pane_.panel_.yScale});
}

// Renews the lists in place, for instance after a change of rotation unit, on which the Z
// divisions depend. It selects nothing; Sync does that.
void CRotationSide::Fill() {
    CPlotAxis& vertical = pane_.axes_.vertical();
    CPlotAxis& level = pane_.axes_.level();
    if (CComboBox* combo = side_.Combo(kZScale))
        FillDivisionCombo(*combo, RotationDivisionList(pane_.settings_.rotationUnit));
    if (CComboBox* combo = side_.Combo(kXScale)) FillPlotScaleCombo(*combo, vertical.ScaleList());
    if (CComboBox* combo = side_.Combo(kYScale)) FillPlotScaleCombo(*combo, level.ScaleList());
}

void CRotationSide::Sync() {
    CPlotAxis& vertical = pane_.axes_.vertical();
    CPlotAxis& level = pane_.axes_.level();
    // dB values are shown on a linear scale only.
    const bool db = pane_.settings_.amplitudeType == 4;
    // Comes before the selections, so that the level step and lin/log state read below are those
    // left by the switch to dB.
    if (db) level.ApplyDb(true);
    SelectData(kZScale, DivisionItemData(pane_.settings_.zAxis.perDivision, 1.0));
    if (!pane_.kind_.verticalIsAmplitude) SelectData(kXScale, vertical.StepItemData());
    if (CComboBox* type = side_.Combo(kXType)) type->SetCurSel(pane_.VerticalAxis().scale != 0 ? 1 : 0);
    SelectData(kYScale, level.StepItemData());
    if (CComboBox* type = side_.Combo(kYType)) {
        // Any nonzero scale shows as the second item, since the list has just lin and log.
        type->SetCurSel(pane_.settings_.yAxis.scale != 0 ? 1 : 0);
        type->EnableWindow(db ? FALSE : TRUE);
    }
}
