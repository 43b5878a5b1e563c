// CXySideControls: the controls beside the X-Y pane's plot, made with the kit's side controls:
// the pair combo (one item per pair with both channels), the spin that scrolls the read-out
// rows, and the spins that shift the selected pair's X and Y limits. Owned by its pane.
// User-interface thread.
#pragma once

#include <iterator>

#include "graph/core/notice_codes.h"
#include "graph/core/side_controls.h"
#include "platform/gdi_object.h"
#include "platform/win_types.h"

class CComboBox;
class CDC;
class CSpinButtonCtrl;
class CXyGraph;

// The side controls: id 5140 + 5 x slot + pane position; the host view relays them with
// these codes.
enum XySideControl { kXyPairCombo, kXySpinA, kXySpinB, kXySpinHorz, kXySideCount };
constexpr UINT kXySideControlBaseId = 5140;
constexpr UINT kXySideControlCodes[kXySideCount] = {
    SideControlCode(kXySideControlBaseId), SideControlCode(kXySideControlBaseId + 5),
    SideControlCode(kXySideControlBaseId + 10), SideControlCode(kXySideControlBaseId + 15)};

class CXySideControls {
public:
    explicit CXySideControls(CXyGraph& pane) : pane_(pane) {}
    ~CXySideControls() { controls_.DestroyAll(); }

    // The font and the side panel's layout; on a screen DC the controls that are missing, and
    // all of them placed anew when the plot moved since they were placed.
    void Prepare(CDC* dc);
    // The controls are placed anew at the next drawing.
    void ForgetPlaces() { placedPlot_ = RECT{}; }
    // The plot the controls were placed for.
    const RECT& placedPlot() const { return placedPlot_; }
    void DestroyAll() { controls_.DestroyAll(); }
    // A host relay for this pane's controls answered; false when it is none of the set's.
    bool OnRelay(const DisplayNotice& notice);

    // The pair combo filled anew and the group's selected pair chosen in it.
    void Refill();
    void FillPairCombo();
    void SelectPairInCombo();
    CComboBox* PairCombo() const { return controls_.Combo(kXyPairCombo); }
    CSpinButtonCtrl* SideSpin(int slot) const { return controls_.Spin(slot); }

private:
    void OnSideControl(int slot, int delta);
    void OnPairChosen(bool monitoring);
    void ScrollRows(int delta, bool monitoring);
    void ShiftLimits(int slot, int delta);

    CXyGraph& pane_;
    CSideControls controls_{kXySideControlBaseId,
                            {std::begin(kXySideControlCodes), std::end(kXySideControlCodes)}};
    CFont font_;
    bool fontMade_ = false;
    RECT placedPlot_{};
};
