// CPageTabCtrl: a tab control that owns one page window per tab position and shows only the
// page of the selected tab. The pages belong to the dialog that made them. UI thread only.
#pragma once

#include <vector>

#include "platform/gui/controls.h"

class CPageTabCtrl : public CTabCtrl {
public:
    CPageTabCtrl();

    // A page with a window is stored at `index` and shown and enabled only when that tab is
    // the current one; FALSE for a page without a window. A null page hides the stored one
    // and removes its entry (later entries move down).
    BOOL SetPage(int index, CWnd* page);
    CWnd* GetPage(int index) const;
    // Removing tabs removes their pages from the array (the pages stay as they are).
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    // The current tab's page follows the tab control's own visibility.
    void OnShowWindow(BOOL show);
    BOOL OnReflectedNotify(NMHDR* header, LRESULT* result) override;

    std::vector<CWnd*> pages;

private:
    void OnSelChange();
};
