// CGroupListDlg: the modal list of the open condition's T-Y (kind 0) or X-Y (kind 1) display
// groups, from which the user picks the group to show. The list position is the group index.
// User-interface thread.
#pragma once

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

class CGroupListDlg : public CDialog {
public:
    explicit CGroupListDlg(int kind, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Without a selection the dialog stays open.
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // After OK: the chosen group index; -1 before.
    int GetGroupIndex() const { return groupIndex; }

    CListBox groupList;
    int kind = 0;
    int groupIndex = -1;
};
