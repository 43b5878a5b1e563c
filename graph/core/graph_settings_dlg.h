// CGraphSettingsDlg: the modal dialog 158 "グラフ設定" in which the user edits the settings
// record of one graph, through the tab pages of the graph's family. It works on a private
// working copy: a page is stored into it when its tab is left, and OK copies it over the
// graph's record; Cancel drops it. Every field of a page is checked before the page is
// stored, so a refused field keeps its tab and OK writes nothing. Without a set-up call (no
// family) the dialog does not open. A settings family gives the dialog its pages through a
// `SettingsFamilyPages` object that owns them and the working copy. User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

class CSettingsPage;
class CGraphSettingsDlg;

// The pages of one settings family on a working copy of a graph's record.
class SettingsFamilyPages {
public:
    virtual ~SettingsFamilyPages() = default;
    // Builds the pages and adds them to the dialog in tab order (CGraphSettingsDlg::AddPage).
    virtual void AddPages(CGraphSettingsDlg& dialog) = 0;
    // After `page` was checked and stored into the working copy: what depends on it.
    virtual void AfterStore(CSettingsPage* page) {}
    // OK: the working copy over the graph's record.
    virtual void Commit() = 0;
};

constexpr UINT kGraphSettingsDlgId = 158;
constexpr int kGraphSettingsTab = 1069;

class CGraphSettingsDlg : public CDialog {
public:
    explicit CGraphSettingsDlg(CWnd* parent = nullptr);
    ~CGraphSettingsDlg() override;

    // The family's pages, opened on `initialTab` (a tab the family lacks opens the first).
    void SetFamilyPages(int family, int initialTab, std::unique_ptr<SettingsFamilyPages> pages);

    // -1 without a family; else IDOK (the record was written) or IDCANCEL.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    int GetFamily() const { return family_; }
    int GetCurrentTab() const { return currentTab_; }
    // The page of a tab, null outside the family's tabs (for tests and the refreshes).
    CSettingsPage* GetPage(int tab) const;
    CTabCtrl* GetTabCtrl() { return &tab_; }
    // The family's pages as SetFamilyPages gave them; null before.
    SettingsFamilyPages* GetFamilyPages() const { return pages_.get(); }
    // A page of the family, owned by its SettingsFamilyPages; from AddPages only.
    void AddPage(CSettingsPage* page, const char* caption);

private:
    void ShowPage(int tab);
    // Checks and stores the current tab's page, then runs the refresh that depends on it.
    bool StoreCurrentPage();
    void OnTabChange();

    CTabCtrl tab_;
    std::unique_ptr<SettingsFamilyPages> pages_;
    std::vector<CSettingsPage*> tabs_;
    int currentTab_ = 0;
    int initialTab_ = 0;
    int family_ = -1;
};
