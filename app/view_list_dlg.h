// CViewListDlg: the modal list of the views the user added to the current view set (built-in
// views and views passed over by next/previous view are not listed). OK needs a selection.
// User-interface thread.
#pragma once

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

class CViewListDlg : public CDialog {
public:
    explicit CViewListDlg(CWnd* parent = nullptr);

    // The view index chosen once the dialog has ended with OK.
    int GetChosenIndex() const { return chosenIndex; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CListBox m_listView;
    int chosenIndex = 0;
};
