#include "graph/core/side_controls.h"

#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

CSideControls::CSideControls(UINT baseId, std::vector<UINT> codes)
    : baseId_(baseId), codes_(std::move(codes)), spins_(codes_.size()), combos_(codes_.size()) {}

CSideControls::~CSideControls() = default;

UINT CSideControls::ControlId(int slot, int panePosition) const {
    return baseId_ + static_cast<UINT>(panePosition) + 5 * static_cast<UINT>(slot);
}

void CSideControls::CreateSpin(int slot, CWnd* host, const RECT& rect, DWORD style, int panePosition) {
    auto& control = spins_.at(static_cast<std::size_t>(slot));
    if (control) return;
    control = std::make_unique<CSpinButtonCtrl>();
    if (!control->Create(WS_CHILD | WS_VISIBLE | style, rect, host, ControlId(slot, panePosition)))
        control.reset();
}

void CSideControls::CreateUpwardSpin(int slot, CWnd* host, const RECT& rect, DWORD style, int panePosition) {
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
    if (CSpinButtonCtrl* spin = Spin(slot)) return spin;
    return Combo(slot);
}

void CSideControls::Place(const std::vector<RECT>& rects) {
    for (std::size_t slot = 0; slot < rects.size() && slot < codes_.size(); ++slot) {
        if (CWnd* control = Control(static_cast<int>(slot))) control->MoveWindow(rects[slot], TRUE);
    }
}

void CSideControls::DestroyAll() {
    for (std::size_t slot = 0; slot < codes_.size(); ++slot) {
        if (CWnd* control = Control(static_cast<int>(slot))) control->DestroyWindow();
    }
    for (auto& spin : spins_) spin.reset();
    for (auto& combo : combos_) combo.reset();
}

int CSideControls::RelayedSlot(const DisplayNotice& notice, int viewType, int panePosition,
                               bool* mine) const {
    for (std::size_t slot = 0; slot < codes_.size(); ++slot) {
        if (notice.code != codes_[slot]) continue;
        *mine = static_cast<int>(notice.wParam & 0xFF) == viewType &&
                static_cast<int>((notice.wParam >> 16) & 0xFFFF) == panePosition;
        return static_cast<int>(slot);
    }
    *mine = false;
    return -1;
}
