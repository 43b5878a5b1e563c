/*
 * Runs the side controls of the plot in both directions. The axes and the settings hold the state,
 * and the combos only mirror it through the fill, select and sync methods. User input comes back
 * through OnRelay and OnControl, which change an axis, bring its scale combo in step where the
 * list depends on the change, and redraw the pane. MakeFont has to run before Create, which hands
 * the font to the combos, and a list must be filled before an item in it can be selected.
 */
#include "graph/spectrum/fft2d_scale_controls.h"

#include <cstdint>

#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/plot_axis.h"
#include "graph/spectrum/fft2d_graph.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

void CFft2DScaleControls::MakeFont() {
    if (fontMade_) return;
    SIZE cell;
    pane_.GetCharSize(&cell);
    // A failed creation leaves fontMade_ false, so the next call tries again.
    fontMade_ = font_.CreateFontIndirect(PaneTextFont(cell.cy)) != FALSE;
}

void CFft2DScaleControls::Create() {
    CWnd* host = pane_.GetHostView();
    if (!host || !host->GetSafeHwnd()) return;
    const int position = pane_.GetPanePosition();
    const Fft2DLayout& cells = pane_.panel().layout();
    // The insertion order matters as well as the item data: the sync methods select by the scale
    // value and OnControl passes the selected index on as the type, so index 0 must stay type 0
    // and index 1 type 1.
    auto typeItems = [](CComboBox& control) {
        control.SetItemData(control.AddString("ﾘﾆｱ"), 0);
        control.SetItemData(control.AddString("ﾛｸﾞ"), 1);
    };
    side_.CreateUpwardSpin(kSideXSpin, host, cells.underPlot[1], UDS_HORZ, position);
    if (side_.CreateCombo(kSideXType, host, cells.underPlot[2], &font_, position)) {
        typeItems(*side_.Combo(kSideXType));
        SyncXScaleTypeCombo();
    }
    if (side_.CreateCombo(kSideXScale, host, cells.underPlot[3], &font_, position)) {
        FillXScaleCombo();
        SelectXScaleItem();
    }
    side_.CreateUpwardSpin(kSideYSpin, host, cells.ySpin, 0, position);
    if (side_.CreateCombo(kSideYType, host, cells.yTypeCombo, &font_, position)) {
        typeItems(*side_.Combo(kSideYType));
        SyncYScaleTypeCombo();
    }
    if (side_.CreateCombo(kSideYScale, host, cells.yScaleCombo, &font_, position)) {
        FillYScaleCombo();
        SelectYScaleItem();
    }
}

void CFft2DScaleControls::FollowPlot(const RECT& plot) {
    // An unchanged plot costs nothing here. Forget empties the stored rectangle, so the next plot
    // with a real area differs from it and is placed.
    if (IsSameRect(plot, placedFor_)) return;
    placedFor_ = plot;
    Place();
}

void CFft2DScaleControls::Place() {
    const Fft2DLayout& cells = pane_.panel().layout();
    // The cells are listed in the order of Fft2DSideControl, X spin to Y scale; a new kind needs
    // its cell at the same position.
    side_.Place({cells.underPlot[1], cells.underPlot[2], cells.underPlot[3], cells.ySpin, cells.yTypeCombo,
                 cells.yScaleCombo});
}

void CFft2DScaleControls::FillXScaleCombo() {
    if (CComboBox* combo = side_.Combo(kSideXScale)) FillPlotScaleCombo(*combo, pane_.axes().x().ScaleList());
}

void CFft2DScaleControls::FillYScaleCombo() {
    if (CComboBox* combo = side_.Combo(kSideYScale)) FillPlotScaleCombo(*combo, pane_.axes().y().ScaleList());
}

void CFft2DScaleControls::SyncXScaleTypeCombo() {
    if (CComboBox* combo = side_.Combo(kSideXType)) combo->SetCurSel(pane_.settings().freqAxis.scale);
}

void CFft2DScaleControls::SyncYScaleTypeCombo() {
    // ApplyDb comes before the check for a combo, so the axis is updated even without the control,
    // and before ampAxis.scale is read, so the combo shows the type that dB leaves in force.
    const bool choosable = pane_.axes().y().ApplyDb(pane_.settings().analysis.unit == 4);
    CComboBox* combo = side_.Combo(kSideYType);
    if (!combo) return;
    combo->SetCurSel(pane_.settings().ampAxis.scale);
    combo->EnableWindow(choosable ? TRUE : FALSE);
}

namespace {
void SelectStepItem(CComboBox* combo, long long wanted) {
    if (combo) SelectItemByData(*combo, static_cast<std::intptr_t>(wanted));
}
}  // namespace

void CFft2DScaleControls::SelectXScaleItem() {
    SelectStepItem(side_.Combo(kSideXScale), pane_.axes().x().StepItemData());
}

void CFft2DScaleControls::SelectYScaleItem() {
    SelectStepItem(side_.Combo(kSideYScale), pane_.axes().y().StepItemData());
}

void CFft2DScaleControls::Refill() {
    FillXScaleCombo();
    SelectXScaleItem();
    SyncXScaleTypeCombo();
    FillYScaleCombo();
    SelectYScaleItem();
    SyncYScaleTypeCombo();
}

void CFft2DScaleControls::Sync() {
    SelectXScaleItem();
    SyncXScaleTypeCombo();
    SelectYScaleItem();
    SyncYScaleTypeCombo();
}

void CFft2DScaleControls::SetScaleType(bool yAxis, int type) {
    // The items of a scale combo depend on the axis's type, so an accepted type needs the list
    // filled again before its step is selected.
    if (!pane_.axes().Of(yAxis).SetScaleType(type)) return;
    if (yAxis) {
        FillYScaleCombo();
        SelectYScaleItem();
    } else {
        FillXScaleCombo();
        SelectXScaleItem();
    }
}

void CFft2DScaleControls::StepScaleItem(bool yAxis, int step) {
    CComboBox* combo = yAxis ? side_.Combo(kSideYScale) : side_.Combo(kSideXScale);
    // Without a combo or a selection the axis receives -1 as the current item.
    pane_.axes().Of(yAxis).StepScaleItem(combo ? combo->GetCurSel() : -1, step);
}

bool CFft2DScaleControls::OnRelay(const DisplayNotice& notice) {
    bool mine = false;
    const int kind = side_.RelayedSlot(notice, 3, pane_.GetPanePosition(), &mine);
    // A negative slot means the notice belongs to none of these controls. One meant for another
    // pane's controls still returns true but changes nothing here.
    if (kind < 0) return false;
    if (mine) OnControl(kind, static_cast<int>(notice.lParam));
    return true;
}

void CFft2DScaleControls::OnControl(int kind, int delta) {
    // Runs before the switch, so the overlays go while the axes still have their old range.
    pane_.cursors().EraseOverlays();
    CFft2DAxes& axes = pane_.axes();
    switch (kind) {
        case kSideXSpin:
        case kSideYSpin:
            // A delta of 1 or more shifts one way, zero or less the other.
            axes.Of(kind == kSideYSpin).Shift(delta >= 1);
            break;
        case kSideXType:
        case kSideYType: {
            CComboBox* combo = side_.Combo(kind);
            if (combo) SetScaleType(kind == kSideYType, combo->GetCurSel());
            break;
        }
        case kSideXScale:
        case kSideYScale: {
            CComboBox* combo = side_.Combo(kind);
            const int selected = combo ? combo->GetCurSel() : -1;
            // GetCurSel gives -1 when nothing is selected, and a missing combo is given the same
            // value, so this one test also protects the use of combo below.
            if (selected >= 0)
                axes.Of(kind == kSideYScale).ApplyScaleItem(static_cast<int>(combo->GetItemData(selected)));
            break;
        }
        default:
            return;
    }
    if (kind == kSideXSpin || kind == kSideXScale) pane_.cursors().BuildOffscaleTabs();
    pane_.RedrawNow();
}
