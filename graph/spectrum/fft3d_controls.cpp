// The FFT-3D graph's eight controls: made on the first screen draw at their layout cells,
// filled for each axis's scale, selected from the settings after every change, moved when the
// graph's rectangle moves and destroyed when the view is left; and the view's relay of their
// notifications.
#include "graph/core/division_lists.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/spectrum_axis_marks.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

std::vector<UINT> Fft3DControlCodes() {
    std::vector<UINT> codes;
    for (int slot = 0; slot < kFft3DControlCount; ++slot)
        codes.push_back(SideControlCode(kFft3DControlBaseId + 5 * static_cast<UINT>(slot)));
    return codes;
}

void CFft3DGraph::CreateControls(const Layout& l) {
    CWnd* host = GetHostView();
    if (!host || !host->GetSafeHwnd()) return;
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
        if (!controls_.CreateCombo(slot, host, r, &controlFont_, 0)) continue;
        made = true;
        if (slot == kFft3DFreqType || slot == kFft3DAmpType)
            typeItems(*controls_.Combo(slot));
        else
            FillStepCombo(slot);
    }
    if (made) SyncControls();
}

void CFft3DGraph::FillStepCombo(int slot) {
    CComboBox* combo = controls_.Combo(slot);
    if (!combo) return;
    if (slot == kFft3DTimeStep) {
        FillDivisionCombo(*combo, TimeDivisionList());
        return;
    }
    FillPlotScaleCombo(*combo, AxisOf(slot).ScaleList());
}

void CFft3DGraph::SyncControls() {
    const int levelScale = settings_.ampAxis.scale;
    const bool levelChoosable = ampAxis_.ApplyDb(settings_.analysis.unit == 4);
    if (settings_.ampAxis.scale != levelScale) FillStepCombo(kFft3DAmpStep);
    if (CComboBox* combo = controls_.Combo(kFft3DFreqType)) combo->SetCurSel(settings_.freqAxis.scale);
    if (CComboBox* combo = controls_.Combo(kFft3DAmpType)) {
        combo->SetCurSel(settings_.ampAxis.scale);
        combo->EnableWindow(levelChoosable ? TRUE : FALSE);
    }
    if (CComboBox* combo = controls_.Combo(kFft3DFreqStep))
        SelectItemByData(*combo, freqAxis_.StepItemData());
    if (CComboBox* combo = controls_.Combo(kFft3DAmpStep)) SelectItemByData(*combo, ampAxis_.StepItemData());
    if (CComboBox* combo = controls_.Combo(kFft3DTimeStep))
        SelectItemByData(*combo, DivisionItemData(settings_.timeAxis.perDiv, 1000.0));
}

void CFft3DGraph::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc && !IsGraphMonitoring()) DrawOverlays(dc);
    controls_.DestroyAll();
}

int CFft3DGraph::OnMessage(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = controls_.RelayedSlot(notice, kViewFft3D, 0, &mine);
    if (slot < 0) {
        OnMouse(notice);
        return 0;
    }
    if (!mine) return 0;
    OnControl(slot, static_cast<int>(notice.lParam));
    BuildMarks();
    RedrawNow();
    return 0;
}
