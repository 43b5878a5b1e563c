// The X-Y pane's side controls: made, placed and filled, and their relayed notifications
// answered (the pair chosen, the read-out rows scrolled, the selected pair's limits shifted).
#include "graph/timeseries/xy_side_controls.h"

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_zoom.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

// Runs at each drawing: the layout is computed first, since creating and placing the controls both
// take their rectangles from it. A DC that is not a screen, such as a printer's, gets the font and
// layout but leaves the controls alone.
void CXySideControls::Prepare(CDC* dc) {
    // Tried again at the next call if creation failed.
    if (!fontMade_) fontMade_ = font_.CreateFontIndirect(PaneTextFont(pane_.cell().cy)) != FALSE;
    pane_.LayoutSidePanel();
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    CWnd* host = pane_.GetHostView();
    if (screen && host && host->GetSafeHwnd()) {
        const XyLayout& layout = pane_.layout();
        const int position = pane_.GetPanePosition();
        // Filled only when the combo is newly made; later changes of the pairs need a call to
        // Refill.
        if (controls_.CreateCombo(kXyPairCombo, host, layout.combo, &font_, position)) Refill();
        controls_.CreateUpwardSpin(kXySpinA, host, layout.spinA, 0, position);
        controls_.CreateUpwardSpin(kXySpinHorz, host, layout.spinHorz, UDS_HORZ, position);
        controls_.CreateUpwardSpin(kXySpinB, host, layout.spinB, 0, position);
    }
    RECT plot;
    pane_.GetPlotRect(&plot);
    // ForgetPlaces empties placedPlot_, which makes this comparison fail for a real plot and so
    // forces a new placement.
    if (screen && !IsSameRect(plot, placedPlot_)) {
        placedPlot_ = plot;
        const XyLayout& layout = pane_.layout();
        // The rectangles follow the order of XySideControl, with spinB before spinHorz, unlike the
        // creation order above.
        controls_.Place({layout.combo, layout.spinA, layout.spinB, layout.spinHorz});
    }
}

bool CXySideControls::OnRelay(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = controls_.RelayedSlot(notice, kViewMulti, pane_.GetPanePosition(), &mine);
    // True is also returned for a control of this set that belongs to another pane: the notice is
    // recognised, but nothing is done here.
    if (slot < 0) return false;
    if (mine) OnSideControl(slot, static_cast<int>(notice.lParam));
    return true;
}

void CXySideControls::Refill() {
    FillPairCombo();
    SelectPairInCombo();
}

void CXySideControls::FillPairCombo() {
    CComboBox* combo = PairCombo();
    if (!combo) return;
    combo->ResetContent();
    const XYGroup* group = pane_.Group();
    if (!group) return;
    CDataManager* manager = GetGraphDataManager();
    for (int i = 0; i < XyPairCount(*group); ++i) {
        const XYGroupChan& pair = group->xChan[i];
        TyChannel x, y;
        // A pair lacking either channel gets no item, so item numbers and pair indexes can differ.
        // The pair index therefore travels as item data: if pair 1 is skipped, item 1 carries
        // index 2.
        if (!FindTyChannel(manager, pair.xCchannel, &x) || !FindTyChannel(manager, pair.yCchannel, &y) ||
            !x.info || !y.info)
            continue;
        combo->SetItemData(combo->AddString(XyPairText(pair)), static_cast<DWORD_PTR>(i));
    }
}

// Looks for the item whose data equals the selected pair index in xyAux[0]. If that pair has no
// item, the first item is chosen and the group's selection changes with it; an empty combo stores
// -1.
void CXySideControls::SelectPairInCombo() {
    CComboBox* combo = PairCombo();
    XYGroup* group = pane_.Group();
    if (!combo || !group) return;
    for (int item = 0; item < combo->GetCount(); ++item) {
        if (static_cast<int>(combo->GetItemData(item)) == group->xyAux[0]) {
            combo->SetCurSel(item);
            return;
        }
    }
    combo->SetCurSel(0);
    group->xyAux[0] = combo->GetCount() > 0 ? static_cast<std::int32_t>(combo->GetItemData(0)) : -1;
}

void CXySideControls::OnSideControl(int slot, int delta) {
    if (!pane_.Group()) return;
    const bool monitoring = IsGraphMonitoring();
    switch (slot) {
        case kXyPairCombo:
            OnPairChosen(monitoring);
            return;
        case kXySpinA:
            ScrollRows(delta, monitoring);
            return;
        case kXySpinHorz:
        case kXySpinB:
            ShiftLimits(slot, delta);
            return;
        default:
            return;
    }
}

// The markers ride the pair: they come off at the old one and back at the new one.
void CXySideControls::OnPairChosen(bool monitoring) {
    XYGroup* group = pane_.Group();
    CComboBox* combo = PairCombo();
    HostDcScope host(pane_.GetHostView());
    CDC* dc = host.get();
    // Must run before xyAux[0] changes, while the markers still belong to the old pair. When
    // monitoring, both marker calls are skipped.
    if (!monitoring) pane_.markers().DrawBoth(dc);
    if (combo) {
        const int item = combo->GetCurSel();
        // With no current item GetCurSel is negative, and the old selection stays.
        if (item >= 0) group->xyAux[0] = static_cast<std::int32_t>(combo->GetItemData(item));
    }
    if (!monitoring) pane_.markers().DrawBoth(dc);
    if (dc) pane_.panel().DrawReadouts(dc, monitoring ? 1 : 0, 0);
}

// Moves the first visible row, xyAux[1], by one whatever the size of delta; zero counts as
// backwards. With 4 pairs it can be stepped from 0 up to 3, so the last pair stays in view. At
// either end nothing is redrawn.
void CXySideControls::ScrollRows(int delta, bool monitoring) {
    XYGroup* group = pane_.Group();
    const int count = XyPairCount(*group);
    const int first = group->xyAux[1];
    int next = first;
    if (delta <= 0 && first > 0) next = first - 1;
    if (delta >= 1 && first < count - 1) next = first + 1;
    if (next == first) return;
    group->xyAux[1] = next;
    HostDcScope host(pane_.GetHostView());
    // The rows are cleared first because each now shows a different pair.
    if (CDC* dc = host.get()) pane_.panel().DrawReadouts(dc, monitoring ? 1 : 0, 1);
}

// Only the selected pair's limits change here, X for the horizontal spin and Y otherwise. The host
// is then told which pane has new limits; nothing is drawn directly.
void CXySideControls::ShiftLimits(int slot, int delta) {
    XYGroupChan* pair = pane_.SelectedPair();
    if (!pair) return;
    if (slot == kXySpinHorz) {
        const XyLimits l = XyStepLimits(pair->xDispRangeMin, pair->xDispRangeMax, delta);
        pair->xDispRangeMin = l.min;
        pair->xDispRangeMax = l.max;
    } else {
        const XyLimits l = XyStepLimits(pair->yDispRangeMin, pair->yDispRangeMax, delta);
        pair->yDispRangeMin = l.min;
        pair->yDispRangeMax = l.max;
    }
    pane_.SendHostMessage(kMsgTyPaneZoomed, static_cast<WPARAM>(pane_.GetPanePosition()), 0);
}
