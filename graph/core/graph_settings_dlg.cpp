/*
 * Moves the user between tab pages while storing each page as it is left. SetFamilyPages must come
 * before DoModal; OnInitDialog then has the family add its pages and shows the first one. Tab
 * changes and OK both pass through StoreCurrentPage, which can refuse to go on, and only OK calls
 * Commit.
 */
#include "graph/core/graph_settings_dlg.h"

#include "graph/core/settings_page.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"

CGraphSettingsDlg::CGraphSettingsDlg(CWnd* parent) : CDialog(kGraphSettingsDlgId, parent) {}

CGraphSettingsDlg::~CGraphSettingsDlg() = default;

void CGraphSettingsDlg::SetFamilyPages(int family, int initialTab,
                                       std::unique_ptr<SettingsFamilyPages> pages) {
    // A null argument changes nothing: pages given earlier stay, with their family and tab.
    if (!pages) return;
    family_ = family;
    initialTab_ = initialTab;
    pages_ = std::move(pages);
}

INT_PTR CGraphSettingsDlg::DoModal() {
    // No working copy to edit: nothing may be shown or written.
    if (!pages_) return -1;
    return CDialog::DoModal();
}

CSettingsPage* CGraphSettingsDlg::GetPage(int tab) const {
    return tab >= 0 && tab < static_cast<int>(tabs_.size()) ? tabs_[tab] : nullptr;
}

void CGraphSettingsDlg::AddPage(CSettingsPage* page, const char* caption) {
    tab_.InsertItem(tab_.GetItemCount(), caption);
    // The page is listed even if its window cannot be created, so that the indexes in tabs_ stay
    // equal to those of the tab control.
    tabs_.push_back(page);
    if (!page->Create(page->GetTemplateId(), this)) return;
    // The page fills the tab control's area below the tabs.
    RECT area{};
    tab_.GetWindowRect(&area);
    ScreenToClient(&area);
    tab_.AdjustRect(FALSE, &area);
    page->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    page->ShowWindow(SW_HIDE);
}

BOOL CGraphSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The tab control must be attached before AddPages, because AddPage inserts its captions into
    // it and measures it.
    tab_.SubclassDlgItem(kGraphSettingsTab, this);
    pages_->AddPages(*this);
    // A tab the family lacks opens the first.
    const int first = GetPage(initialTab_) ? initialTab_ : 0;
    tab_.SetCurSel(first);
    // Selecting a tab from code sends no TCN_SELCHANGE, so the page has to be shown explicitly.
    ShowPage(first);
    return TRUE;
}

void CGraphSettingsDlg::ShowPage(int tab) {
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        if (i == tab) continue;
        tabs_[i]->ShowWindow(SW_HIDE);
        tabs_[i]->EnableWindow(FALSE);
    }
    if (CSettingsPage* page = GetPage(tab)) {
        page->EnableWindow(TRUE);
        page->ShowWindow(SW_SHOW);
    }
    currentTab_ = tab;
}

// True means the caller may go on, also when there was nothing to store; false means a field was
// refused and the working copy was not touched by this page.
bool CGraphSettingsDlg::StoreCurrentPage() {
    CSettingsPage* page = GetPage(currentTab_);
    // A page whose window could not be built has no controls to store.
    if (!page || !page->GetSafeHwnd()) return true;
    if (!page->CheckFields()) return false;
    page->Store();
    pages_->AfterStore(page);
    return true;
}

void CGraphSettingsDlg::OnTabChange() {
    const int selected = tab_.GetCurSel();
    if (selected == currentTab_) return;
    if (!StoreCurrentPage()) {
        // The refused field stays in front.
        tab_.SetCurSel(currentTab_);
        return;
    }
    ShowPage(selected);
}

BOOL CGraphSettingsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == kGraphSettingsTab && header->code == TCN_SELCHANGE) {
        OnTabChange();
        if (result) *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CGraphSettingsDlg::OnOK() {
    // Only the page in front needs storing here, as each page left earlier was stored by the tab
    // change.
    if (!StoreCurrentPage()) return;
    pages_->Commit();
    EndDialog(IDOK);
}

void CGraphSettingsDlg::OnDestroy() {
    // The pages go before the dialog's own window.
    for (CSettingsPage* page : tabs_) page->DestroyWindow();
    // Only the pointers go; the page objects belong to pages_. GetPage answers null from here on.
    tabs_.clear();
    CDialog::OnDestroy();
}
