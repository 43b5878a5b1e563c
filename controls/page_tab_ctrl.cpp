/*
 * Keeps an array of page windows parallel to the tabs and switches which one is visible and
 * enabled. A selection change arrives as a reflected TCN_SELCHANGE and goes to OnSelChange, while
 * showing or hiding the tab control itself carries the current page along. The array holds plain
 * pointers and deletes no window, so a page must outlive its entry.
 */
#include "controls/page_tab_ctrl.h"

namespace {

void ShowPage(CWnd* page, bool show) {
    if (page == nullptr || page->m_hWnd == nullptr) return;
    page->EnableWindow(show ? TRUE : FALSE);
    page->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

}  // namespace

CPageTabCtrl::CPageTabCtrl() {
    AddMessageFunction(WM_SHOWWINDOW, WM_SHOWWINDOW, [this](UINT message, WPARAM wParam, LPARAM lParam) {
        OnShowWindow(wParam != 0 ? TRUE : FALSE);
        return DefWindowProc(message, wParam, lParam);
    });
}

CWnd* CPageTabCtrl::GetPage(int index) const {
    return index >= 0 && index < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(index)]
                                                                : nullptr;
}

BOOL CPageTabCtrl::SetPage(int index, CWnd* page) {
    if (index < 0) return FALSE;
    if (page != nullptr) {
        if (page->m_hWnd == nullptr) return FALSE;
        // Gaps become null: storing at 3 in a one-entry array gives four entries, with 1 and 2
        // null.
        if (index >= static_cast<int>(pages.size()))
            pages.resize(static_cast<std::size_t>(index) + 1, nullptr);
        pages[static_cast<std::size_t>(index)] = page;
        // The page lies beside the tab control, in its parent's client area.
        if (CWnd* parent = GetParent(); parent != nullptr && page->GetParent() != parent)
            page->SetParent(parent);
        ShowPage(page, index == GetCurSel());
        return TRUE;
    }
    if (index < static_cast<int>(pages.size())) {
        ShowPage(pages[static_cast<std::size_t>(index)], false);
        pages.erase(pages.begin() + index);
    }
    return TRUE;
}

BOOL CPageTabCtrl::DeleteItem(int index) {
    if (!CTabCtrl::DeleteItem(index)) return FALSE;
    // Runs only after the tab is gone, so tabs and entries keep the same numbering.
    SetPage(index, nullptr);
    return TRUE;
}

BOOL CPageTabCtrl::DeleteAllItems() {
    if (!CTabCtrl::DeleteAllItems()) return FALSE;
    pages.clear();
    return TRUE;
}

void CPageTabCtrl::OnShowWindow(BOOL show) {
    ShowPage(GetPage(GetCurSel()), show != FALSE);
}

BOOL CPageTabCtrl::OnReflectedNotify(NMHDR* header, LRESULT* result) {
    if (header == nullptr || header->code != TCN_SELCHANGE) return FALSE;
    OnSelChange();
    *result = 0;
    return TRUE;
}

void CPageTabCtrl::OnSelChange() {
    CWnd* shown = GetPage(GetCurSel());
    CWnd* previous = nullptr;
    // The selection has already moved when the notification comes, so the old page is found by its
    // visibility.
    for (int i = 0; i < GetItemCount(); ++i) {
        CWnd* page = GetPage(i);
        if (page != nullptr && page->m_hWnd != nullptr && page->IsWindowVisible()) previous = page;
    }
    ShowPage(shown, true);
    if (previous == nullptr || previous == shown) return;
    // Read before hiding, since disabling or hiding the page can move the focus.
    CWnd* focus = CWnd::GetFocus();
    ShowPage(previous, false);
    // The keyboard focus does not stay on a control of a hidden page.
    if (focus != nullptr && focus->GetParent() == previous) {
        // WM_NEXTDLGCTL steps on from the focused control, so the tab control takes the focus
        // first.
        SetFocus();
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_NEXTDLGCTL, 0, 0);
    }
}
