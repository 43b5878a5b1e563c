/*
 * Keeps a pane's spins and combos in two arrays indexed by slot, where an empty pointer means that
 * the slot has no such control yet. The creating methods fill a slot once, and Control then finds
 * whichever kind it holds for moving and destroying. Ids are computed from the slot and the pane
 * position, and a relayed notice is matched back to its slot by the code list.
 */
#include "graph/core/side_controls.h"

#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

std::vector<UINT> SlotIdsFrom(UINT baseId, std::size_t slots) {
    std::vector<UINT> ids;
    // Ids lie five apart, so pane positions 0 to 4 of one slot stay clear of the next: base 100
    // gives 100, 105, 110, and slot 1 at position 3 has 108.
    for (std::size_t slot = 0; slot < slots; ++slot) ids.push_back(baseId + 5 * static_cast<UINT>(slot));
    return ids;
}

}  // namespace

// The codes are copied, not moved: the order in which the two arguments are evaluated is not
// fixed, and a move could empty the vector before its size is read.
CSideControls::CSideControls(UINT baseId, std::vector<UINT> codes)
    : CSideControls(SlotIdsFrom(baseId, codes.size()), codes) {}

// The arrays are sized from the member slotIds_, which is declared before them and so is already
// filled; the parameter has been moved from by then.
CSideControls::CSideControls(std::vector<UINT> slotIds, std::vector<UINT> codes)
    : slotIds_(std::move(slotIds)),
      codes_(std::move(codes)),
      spins_(slotIds_.size()),
      combos_(slotIds_.size()) {}

// Defined here because unique_ptr needs the complete control classes to delete them, and the
// header only declares them.
CSideControls::~CSideControls() = default;

UINT CSideControls::ControlId(int slot, int panePosition) const {
    return slotIds_.at(static_cast<std::size_t>(slot)) + static_cast<UINT>(panePosition);
}

void CSideControls::CreateSpin(int slot, CWnd* host, const RECT& rect, DWORD style, int panePosition) {
    auto& control = spins_.at(static_cast<std::size_t>(slot));
    if (control) return;
    control = std::make_unique<CSpinButtonCtrl>();
    // A failed creation empties the slot again, so Spin gives null and a later call can retry.
    if (!control->Create(WS_CHILD | WS_VISIBLE | style, rect, host, ControlId(slot, panePosition)))
        control.reset();
}

void CSideControls::CreateUpwardSpin(int slot, CWnd* host, const RECT& rect, DWORD style, int panePosition) {
    // A spin that already exists keeps the range it has.
    if (Spin(slot)) return;
    CreateSpin(slot, host, rect, style, panePosition);
    if (CSpinButtonCtrl* made = Spin(slot)) made->SetRange(100, 0);
}

bool CSideControls::CreateCombo(int slot, CWnd* host, const RECT& rect, CFont* font, int panePosition) {
    auto& control = combos_.at(static_cast<std::size_t>(slot));
    if (control) return false;
    control = std::make_unique<CComboBox>();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
    if (!control->Create(style, rect, host, ControlId(slot, panePosition))) {
        control.reset();
        return false;
    }
    control->SetFont(font);
    return true;
}

CSpinButtonCtrl* CSideControls::Spin(int slot) const {
    return slot >= 0 && slot < static_cast<int>(spins_.size()) ? spins_[static_cast<std::size_t>(slot)].get()
                                                               : nullptr;
}

CComboBox* CSideControls::Combo(int slot) const {
    return slot >= 0 && slot < static_cast<int>(combos_.size())
               ? combos_[static_cast<std::size_t>(slot)].get()
               : nullptr;
}

CWnd* CSideControls::Control(int slot) const {
    // The spin goes first if a slot holds both kinds.
    if (CSpinButtonCtrl* spin = Spin(slot)) return spin;
    return Combo(slot);
}

void CSideControls::Place(const std::vector<RECT>& rects) {
    for (std::size_t slot = 0; slot < rects.size() && slot < slotIds_.size(); ++slot) {
        if (CWnd* control = Control(static_cast<int>(slot))) control->MoveWindow(rects[slot], TRUE);
    }
}

void CSideControls::Destroy(int slot) {
    if (CWnd* control = Control(slot)) control->DestroyWindow();
    // Control has already answered null for a slot out of range; this check guards the direct
    // indexing below.
    if (slot < 0 || slot >= static_cast<int>(slotIds_.size())) return;
    spins_[static_cast<std::size_t>(slot)].reset();
    combos_[static_cast<std::size_t>(slot)].reset();
}

void CSideControls::DestroyAll() {
    for (std::size_t slot = 0; slot < slotIds_.size(); ++slot) {
        if (CWnd* control = Control(static_cast<int>(slot))) control->DestroyWindow();
    }
    for (auto& spin : spins_) spin.reset();
    for (auto& combo : combos_) combo.reset();
}

int CSideControls::RelayedSlot(const DisplayNotice& notice, int viewType, int panePosition,
                               bool* mine) const {
    for (std::size_t slot = 0; slot < codes_.size(); ++slot) {
        // The first slot with the code ends the search, and its number is returned even when *mine
        // is false. A wParam of 0x00020005 means view type 5 at pane position 2.
        if (notice.code != codes_[slot]) continue;
        *mine = static_cast<int>(notice.wParam & 0xFF) == viewType &&
                static_cast<int>((notice.wParam >> 16) & 0xFFFF) == panePosition;
        return static_cast<int>(slot);
    }
    *mine = false;
    return -1;
}
