// CViewNameDlg: the modal dialog in which the user names a copy of the current view. The name
// is cut to the 60 bytes a view's name field holds, never inside a double-byte character.
// User-interface thread.
#pragma once

#include <string>

#include "platform/gui/dialog.h"

class CViewNameDlg : public CDialog {
public:
    CViewNameDlg(const char* initialName, CWnd* parent = nullptr);

    // The entered name once the dialog has ended with OK.
    const std::string& GetName() const { return name; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::string name;
};
