/*
 * Links the side controls to the axes in both directions: the Fill and Sync methods bring lists
 * and selections in line with the axes, and Apply carries a control's change back to them. The
 * rectangles come from the pane's layout, which must be computed before Create or Move, and the
 * combos use the font of MakeFont, which therefore comes before Create. A step list depends on its
 * axis, so it is filled before its selection is set. The slot number ties together a control's id,
 * rectangle and action.
 */
#include "graph/spectrum/contour_controls.h"

#include <vector>

#include "graph/core/division_lists.h"
#include "graph/spectrum/contour_graph.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// One code per slot, in slot order, from base ids 5 apart: slot 2 has base 5110, and the pane
// position is added to that.
std::vector<UINT> SideCodes() {
    std::vector<UINT> codes;
    for (int slot = 0; slot < kContourSideCount; ++slot)
        codes.push_back(SideControlCode(kContourSideBaseId + 5 * static_cast<UINT>(slot)));
    return codes;
}

}  // namespace

CContourControls::CContourControls(CFftContourGraph& pane)
    : pane_(pane), side_(kContourSideBaseId, SideCodes()) {}

void CContourControls::MakeFont() {
    // The flag is set from the result of the creation, so a failed attempt is repeated at the next
    // call, while an existing font is kept even if the character cell changes later.
    if (fontCreated_) return;
    SIZE cell{};
    pane_.GetCharSize(&cell);
    LOGFONT font;
    font.lfHeight = cell.cy;
    font.lfCharSet = 1;
    font.lfPitchAndFamily = 1;
    font.lfFaceName = "ＭＳ ゴシック";
    fontCreated_ = font_.CreateFontIndirect(font) != FALSE;
}

int CContourControls::RelayedSlot(const DisplayNotice& notice, bool* mine) const {
    return side_.RelayedSlot(notice, kViewMulti, pane_.GetPanePosition(), mine);
}

void CContourControls::Create() {
    CWnd* host = pane_.GetHostView();
    // Child controls need an existing parent window; without one nothing is created.
    if (!host || !host->GetSafeHwnd()) return;
    const int position = pane_.GetPanePosition();
    const RECT* r = pane_.layout().controls;
    // The index of an item equals its scale value, linear 0 and logarithmic 1. The Sync methods
    // select by that index and Apply passes it on as the scale, so the order of the items must
    // stay.
    auto scaleItems = [](CComboBox& combo) {
        combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
        combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
    };
    auto spin = [&](int slot, DWORD style) { side_.CreateUpwardSpin(slot, host, r[slot], style, position); };
    // A combo filled and set to the axis, when it was made.
    auto combo = [&](int slot, auto fill, auto sync) {
        if (!side_.CreateCombo(slot, host, r[slot], &font_, position)) return;
        // Filled first, because a selection can be set only among items that exist.
        fill(*side_.Combo(slot));
        sync();
    };
    spin(kContourTimeSpin, UDS_HORZ);
    combo(
        kContourTimeStep, [](CComboBox& c) { FillDivisionCombo(c, TimeDivisionList()); },
        [&] { SyncTimeStep(); });
    spin(kContourFreqSpin, 0);
    combo(kContourFreqScale, scaleItems, [&] { SyncFrequencyScale(); });
    combo(
        kContourFreqStep, [&](CComboBox&) { FillFrequencyStep(); }, [&] { SyncFrequencyStep(); });
    spin(kContourLevelSpin, 0);
    combo(kContourLevelScale, scaleItems, [&] { SyncLevelScale(); });
    combo(
        kContourLevelStep, [&](CComboBox&) { FillLevelStep(); }, [&] { SyncLevelStep(); });
}

void CContourControls::Move() {
    const ContourLayout& l = pane_.layout();
    side_.Place({std::begin(l.controls), std::end(l.controls)});
}

void CContourControls::FillFrequencyStep() {
    if (CComboBox* combo = side_.Combo(kContourFreqStep))
        FillPlotScaleCombo(*combo, pane_.axes().frequency().ScaleList());
}

void CContourControls::FillLevelStep() {
    if (CComboBox* combo = side_.Combo(kContourLevelStep))
        FillPlotScaleCombo(*combo, pane_.axes().level().ScaleList());
}

void CContourControls::SyncTimeStep() {
    // The item data hold the step times 1000, and Apply multiplies by 0.001 to get it back: 500
    // stands for a step of 0.5.
    if (CComboBox* combo = side_.Combo(kContourTimeStep))
        SelectItemByData(*combo, DivisionItemData(pane_.settings().timeAxis.perDiv, 1000.0));
}

void CContourControls::SyncFrequencyScale() {
    if (CComboBox* combo = side_.Combo(kContourFreqScale))
        combo->SetCurSel(pane_.settings().freqAxis.scale != 0 ? 1 : 0);
}

void CContourControls::SyncFrequencyStep() {
    if (CComboBox* combo = side_.Combo(kContourFreqStep))
        SelectItemByData(*combo, static_cast<std::intptr_t>(pane_.axes().frequency().StepItemData()));
}

void CContourControls::SyncLevelScale() {
    // dB levels are shown on a linear scale only.
    const bool choosable = pane_.axes().level().ApplyDb(pane_.settings().analysis.unit == 4);
    // Looked up after ApplyDb, so the axis is adapted to the unit even when the combo has not been
    // created.
    CComboBox* combo = side_.Combo(kContourLevelScale);
    if (!combo) return;
    combo->SetCurSel(pane_.settings().ampAxis.scale != 0 ? 1 : 0);
    combo->EnableWindow(choosable ? TRUE : FALSE);
}

void CContourControls::SyncLevelStep() {
    if (CComboBox* combo = side_.Combo(kContourLevelStep))
        SelectItemByData(*combo, static_cast<std::intptr_t>(pane_.axes().level().StepItemData()));
}

void CContourControls::SyncAll() {
    SyncTimeStep();
    FillFrequencyStep();
    SyncFrequencyStep();
    SyncFrequencyScale();
    // Comes before FillLevelStep because it calls ApplyDb on the level axis; the step list is then
    // taken from the axis as that call left it.
    SyncLevelScale();
    FillLevelStep();
    SyncLevelStep();
}

// Changes the axis behind the slot and then what depends on it; redrawing is not done here. For
// the two time slots the reference `axis` is bound to the level axis but not used.
bool CContourControls::Apply(int slot, int delta) {
    CContourTimeAxis& time = pane_.axes().time();
    const bool freq = slot == kContourFreqSpin || slot == kContourFreqScale || slot == kContourFreqStep;
    CPlotAxis& axis = freq ? pane_.axes().frequency() : pane_.axes().level();
    CComboBox* combo = side_.Combo(slot);
    // -1 stands for a missing combo as well as for no selection, so sel >= 0 below also means that
    // combo can be dereferenced.
    const int sel = combo ? combo->GetCurSel() : -1;
    switch (slot) {
        case kContourTimeStep:
            if (sel >= 0)
                time.UseStep(static_cast<double>(combo->GetItemData(sel)) * 0.001,
                             pane_.settings().timeAxis.position);
            break;
        case kContourTimeSpin:
            // A delta of 1 or more shifts one way; 0 and negative values shift the other way.
            time.Shift(delta >= 1);
            break;
        case kContourFreqSpin:
        case kContourLevelSpin:
            axis.Shift(delta >= 1);
            break;
        case kContourFreqScale:
        case kContourLevelScale:
            axis.SetScaleType(sel);
            // A new scale type has its own list of steps, so the list is refilled and the current
            // step selected again.
            if (freq) {
                FillFrequencyStep();
                SyncFrequencyStep();
            } else {
                FillLevelStep();
                SyncLevelStep();
            }
            break;
        case kContourFreqStep:
        case kContourLevelStep:
            if (sel >= 0) axis.ApplyScaleItem(static_cast<int>(combo->GetItemData(sel)));
            break;
        default:
            return false;
    }
    // The labels of the markers follow the time axis, those of the pick-ups the frequency axis.
    if (slot == kContourTimeStep || slot == kContourTimeSpin) pane_.markers().cursors().BuildOffscaleTabs();
    // Covers the spin, the scale and the step, since each of them moves the pick-ups within the
    // plot. The level controls move neither cursor set.
    if (freq) pane_.pickups().cursors().BuildOffscaleTabs();
    return true;
}
