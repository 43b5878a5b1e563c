// CMvxAboutDlg: the modal about box (Help > version), its static text and OK button.
#pragma once

#include <string>

#include "platform/gui/dialog.h"

class CMvxAboutDlg : public CDialog {
public:
    CMvxAboutDlg();
    void DoDataExchange(CDataExchange* pDX) override;
    std::string m_versionText;
};
