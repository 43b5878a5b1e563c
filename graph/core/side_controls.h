// The controls a pane puts beside its plot (spins and drop-down combos) as one set: each slot's
// control has the id base + 5 x slot + pane position in the host window (or an id of its own
// given per slot), and the host relays
// its notifications back to every pane with the slot's code (the view type in wParam's low
// byte, the pane position in its high word, a spin's delta in lParam). The set creates, moves
// and destroys the controls; the pane fills and reads them. User-interface thread.
#pragma once

#include <memory>
#include <vector>

#include "graph/core/display_notice.h"
#include "platform/win_types.h"

class CComboBox;
class CFont;
class CSpinButtonCtrl;
class CWnd;

class CSideControls {
public:
    // One code per slot.
    CSideControls(UINT baseId, std::vector<UINT> codes);
    // One id per slot, the pane position added to it; without codes the host tells the slot of
    // a relay itself.
    CSideControls(std::vector<UINT> slotIds, std::vector<UINT> codes);
    ~CSideControls();
    CSideControls(const CSideControls&) = delete;
    CSideControls& operator=(const CSideControls&) = delete;

    UINT ControlId(int slot, int panePosition) const;
    // The slot's spin or combo made in the host (nothing when it exists or cannot be made);
    // true when a combo was made now, so the pane fills it.
    void CreateSpin(int slot, CWnd* host, const RECT& rect, DWORD style, int panePosition);
    // A spin whose range runs from 100 down to 0, so that its up and right arrows report the
    // negative deltas the panes' axis shifts read as "higher"; the platform's default range
    // runs the other way.
    void CreateUpwardSpin(int slot, CWnd* host, const RECT& rect, DWORD style, int panePosition);
    bool CreateCombo(int slot, CWnd* host, const RECT& rect, CFont* font, int panePosition);
    CSpinButtonCtrl* Spin(int slot) const;
    CComboBox* Combo(int slot) const;
    // Each slot's control to its rectangle.
    void Place(const std::vector<RECT>& rects);
    void Destroy(int slot);
    void DestroyAll();

    // A host relay for this pane: the slot and the delta. -1 when the code is none of the set's;
    // *mine is false when it is for another pane or view type.
    int RelayedSlot(const DisplayNotice& notice, int viewType, int panePosition, bool* mine) const;

private:
    CWnd* Control(int slot) const;

    std::vector<UINT> slotIds_;
    std::vector<UINT> codes_;
    std::vector<std::unique_ptr<CSpinButtonCtrl>> spins_;
    std::vector<std::unique_ptr<CComboBox>> combos_;
};
