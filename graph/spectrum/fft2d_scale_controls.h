// CFft2DScaleControls: the six side controls of the FFT-2D pane (spin, scale type and scale of
// each axis), held and placed by the kit's CSideControls: made on the first screen draw, placed
// again when the plot moves, filled from the axes' scale lists and kept in step with them, and
// their relayed notifications turned into axis changes. Owned by the pane. User-interface thread.
#pragma once

#include <iterator>

#include "graph/core/display_notice.h"
#include "graph/core/notice_codes.h"
#include "graph/core/side_controls.h"
#include "platform/gdi_object.h"
#include "platform/win_types.h"

class CComboBox;
class CFft2DGraph;
class CSpinButtonCtrl;

// The side controls beside the plot: id 5110 + 5 x kind + pane position; the host view relays
// their notifications with these codes (view type in wParam's low byte, pane position in its
// high word, the spin delta in lParam).
enum Fft2DSideControl {
    kSideXSpin,
    kSideXType,
    kSideXScale,
    kSideYSpin,
    kSideYType,
    kSideYScale,
    kSideCount
};
constexpr UINT kSideControlBaseId = 5110;
constexpr UINT kSideControlCodes[kSideCount] = {
    SideControlCode(kSideControlBaseId),      SideControlCode(kSideControlBaseId + 5),
    SideControlCode(kSideControlBaseId + 10), SideControlCode(kSideControlBaseId + 15),
    SideControlCode(kSideControlBaseId + 20), SideControlCode(kSideControlBaseId + 25)};

class CFft2DScaleControls {
public:
    explicit CFft2DScaleControls(CFft2DGraph& pane) : pane_(pane) {}

    // The controls' font, made once in the pane's character height.
    void MakeFont();
    // Made in the host window at the layout's cells (nothing without a host window).
    void Create();
    // Placed again when the plot drawn on the screen moved; Forget makes the next draw place them.
    void FollowPlot(const RECT& plot);
    void Forget() { placedFor_ = RECT{}; }
    // The plot the controls were last placed for.
    const RECT& placedPlot() const { return placedFor_; }
    void DestroyAll() { side_.DestroyAll(); }
    CComboBox* Combo(int kind) const { return side_.Combo(kind); }
    CSpinButtonCtrl* Spin(int kind) const { return side_.Spin(kind); }

    // Empty the scale combo and fill it with the list of the axis's scale type.
    void FillXScaleCombo();
    void FillYScaleCombo();
    // Select the axis's scale type; dB forces a linear Y and disables the Y type combo.
    void SyncXScaleTypeCombo();
    void SyncYScaleTypeCombo();
    // Select the first item that matches the axis's step, else item 0.
    void SelectXScaleItem();
    void SelectYScaleItem();
    // Both axes' combos filled anew (new settings) or only brought in step (a scale change).
    void Refill();
    void Sync();
    // The scale combo's item `step` items from its selection.
    void StepScaleItem(bool yAxis, int step);
    // A host relay of one of the controls: true when it was one (for this pane or another).
    bool OnRelay(const DisplayNotice& notice);

private:
    void Place();
    // The type and the scale combo of an axis follow its new type.
    void SetScaleType(bool yAxis, int type);
    void OnControl(int kind, int delta);

    CFft2DGraph& pane_;
    CSideControls side_{kSideControlBaseId, {std::begin(kSideControlCodes), std::end(kSideControlCodes)}};
    CFont font_;
    bool fontMade_ = false;
    RECT placedFor_{};
};
