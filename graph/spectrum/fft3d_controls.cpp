// The FFT-3D graph's eight controls: made on the first screen draw at their layout cells,
// filled for each axis's scale, selected from the settings after every change, moved when the
// graph's rectangle moves; what a notification changes; and the view's relay codes.
#include "graph/spectrum/fft3d_controls.h"

#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/spectrum_axis_marks.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

// Makes, fills and places the controls beside the axes, and turns their notifications into axis
// changes. Prepare creates them on a screen draw and Place moves them when the plot rectangle
// changes. A relayed notification reaches OnMessage, which passes its slot to OnControl; that
// changes the axis in the shared settings and ends in Sync, which selects the lists from those
// settings again. The settings are thus the source of truth, and the lists only mirror them.
std::vector<UINT> Fft3DControlCodes() {
    std::vector<UINT> codes;
    // Control ids lie five apart, so slot 7 has the base id plus 35.
    for (int slot = 0; slot < kFft3DControlCount; ++slot)
        codes.push_back(SideControlCode(kFft3DControlBaseId + 5 * static_cast<UINT>(slot)));
    return codes;
}

void CFft3DControls::Prepare(CDC* dc, const Fft3DLayout& l) {
    // The font is made once, and tried again at the next drawing if that failed. The lists are
    // given a pointer to it.
    if (!fontCreated_) fontCreated_ = font_.CreateFontIndirect(PaneTextFont(g_.charSize_.cy)) != FALSE;
    if (GetDcKind(dc) == DC_KIND_SCREEN) Create(l);
}

void CFft3DControls::Place(CDC* dc, const Fft3DLayout& l, const RECT& plot) {
    // Drawings to other devices must not move the screen controls. Unplace empties placedAt_ so
    // that the next screen draw gets past this comparison.
    if (GetDcKind(dc) != DC_KIND_SCREEN || IsSameRect(plot, placedAt_)) return;
    placedAt_ = plot;
    controls_.Place({std::begin(l.controls), std::end(l.controls)});
}

// Runs at each screen draw, so it has to leave finished controls alone. Without a host window it
// does nothing, and a later draw tries again.
void CFft3DControls::Create(const Fft3DLayout& l) {
    CWnd* host = g_.GetHostView();
    if (!host || !host->GetSafeHwnd()) return;
    // The item data goes to SetScaleType, but Sync selects by index, so the position of each entry
    // must equal its scale number: 0 linear, 1 logarithmic.
    auto typeItems = [](CComboBox& combo) {
        combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
        combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
    };
    bool made = false;
    for (int slot = 0; slot < kFft3DControlCount; ++slot) {
        const RECT& r = l.controls[slot];
        if (slot == kFft3DFreqSpin || slot == kFft3DAmpSpin || slot == kFft3DTimeSpin) {
            if (controls_.Spin(slot)) continue;
            controls_.CreateSpin(slot, host, r, slot == kFft3DFreqSpin ? UDS_HORZ : 0, 0);
            // The up-down control's standard range runs from 100 down to 0, so that the up and
            // right arrows report the negative deltas that move an axis up; the platform's
            // default runs the other way.
            if (CSpinButtonCtrl* made = controls_.Spin(slot)) made->SetRange(100, 0);
            continue;
        }
        // Filling and the closing Sync depend on this result, so a draw that makes no list leaves
        // the selections as they are.
        if (!controls_.CreateCombo(slot, host, r, &font_, 0)) continue;
        made = true;
        if (slot == kFft3DFreqType || slot == kFft3DAmpType)
            typeItems(*controls_.Combo(slot));
        else
            FillStepCombo(slot);
    }
    if (made) Sync();
}

void CFft3DControls::FillStepCombo(int slot) {
    CComboBox* combo = controls_.Combo(slot);
    if (!combo) return;
    // Must come before OfSlot, which would return the level axis for a time slot.
    if (slot == kFft3DTimeStep) {
        FillDivisionCombo(*combo, TimeDivisionList());
        return;
    }
    FillPlotScaleCombo(*combo, g_.axes_.OfSlot(slot).ScaleList());
}

void CFft3DControls::Sync() {
    const SpectrumGraphSettings& s = g_.settings_;
    CFft3DAxes& axes = g_.axes_;
    // Kept before ApplyDb, which can switch the level axis to linear; `s` refers to the live
    // settings, so the comparison below shows whether the step list needs other entries.
    const int levelScale = s.ampAxis.scale;
    const bool levelChoosable = axes.level().ApplyDb(s.analysis.unit == 4);
    if (s.ampAxis.scale != levelScale) FillStepCombo(kFft3DAmpStep);
    if (CComboBox* combo = controls_.Combo(kFft3DFreqType)) combo->SetCurSel(s.freqAxis.scale);
    if (CComboBox* combo = controls_.Combo(kFft3DAmpType)) {
        combo->SetCurSel(s.ampAxis.scale);
        combo->EnableWindow(levelChoosable ? TRUE : FALSE);
    }
    // The steps are selected only after a possible refill, which replaces the entries.
    if (CComboBox* combo = controls_.Combo(kFft3DFreqStep))
        SelectItemByData(*combo, axes.frequency().StepItemData());
    if (CComboBox* combo = controls_.Combo(kFft3DAmpStep))
        SelectItemByData(*combo, axes.level().StepItemData());
    if (CComboBox* combo = controls_.Combo(kFft3DTimeStep))
        SelectItemByData(*combo, DivisionItemData(s.timeAxis.perDiv, 1000.0));
}

void CFft3DControls::OnControl(int slot, int step) {
    CFft3DAxes& axes = g_.axes_;
    switch (slot) {
        case kFft3DFreqSpin:
        case kFft3DAmpSpin:
            axes.OfSlot(slot).Shift(step >= 1);
            break;
        case kFft3DTimeSpin:
            axes.time().Scroll(step);
            break;
        case kFft3DFreqType:
        case kFft3DAmpType: {
            CComboBox* combo = controls_.Combo(slot);
            // The step list sits in the slot right after its type list. It is refilled when the
            // type changes, because its entries depend on the scale.
            if (combo && axes.OfSlot(slot).SetScaleType(static_cast<int>(SelectedItemData(*combo, -1))))
                FillStepCombo(slot + 1);
            break;
        }
        case kFft3DFreqStep:
        case kFft3DAmpStep:
            if (CComboBox* combo = controls_.Combo(slot))
                axes.OfSlot(slot).ApplyScaleItem(static_cast<int>(SelectedOrFirstItemData(*combo, 0)));
            break;
        case kFft3DTimeStep:
            if (CComboBox* combo = controls_.Combo(slot)) {
                const int data = static_cast<int>(SelectedOrFirstItemData(*combo, 0));
                // 0 means there is no usable item; ApplyItem would divide by it.
                if (data > 0) {
                    // While monitoring only the division changes and the axis start and end are
                    // left alone; otherwise the start is snapped to a whole division.
                    if (IsGraphMonitoring())
                        g_.settings_.timeAxis.perDiv = data * 0.001;
                    else
                        axes.time().ApplyItem(data, false);
                }
            }
            break;
        default:
            // An unknown slot changed nothing, so Sync is skipped.
            return;
    }
    Sync();
}

void CFft3DGraph::DrawMarkers(CDC* dc, int flag) {
    // The overlays are inverted, so drawing them once more removes them. The controls go in any
    // case.
    if (flag == 0 && dc && !IsGraphMonitoring()) cursors_.DrawOverlays(dc);
    controls_.side().DestroyAll();
}

int CFft3DGraph::OnMessage(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = controls_.side().RelayedSlot(notice, kViewFft3D, 0, &mine);
    // Not a control's notification, so it is offered to the cursors as a mouse notice.
    if (slot < 0) {
        cursors_.OnMouse(notice);
        return 0;
    }
    if (!mine) return 0;
    controls_.OnControl(slot, static_cast<int>(notice.lParam));
    // The off-range marks depend on the axis just changed, so they are rebuilt before the redraw.
    cursors_.BuildMarks();
    RedrawNow();
    return 0;
}
