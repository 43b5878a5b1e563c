// CTestCodeDlg: the modal confirmation of the code under which a new test condition or
// template is made. The edition's code is fixed ("DEMO"): the field is shown but disabled.
// User-interface thread.
#pragma once

#include <string>

#include "platform/gui/dialog.h"

class CTestCodeDlg : public CDialog {
public:
    // `kind` "MXT" for a template, anything else for a test condition; an empty caption keeps
    // the template's.
    CTestCodeDlg(const std::string& caption, const std::string& kind, int allowModuleRebuild,
                 CWnd* parent = nullptr);

    void SetCode(const std::string& text) { code = text; }
    const std::string& GetCode() const { return code; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    std::string kind;
    int allowModuleRebuild = 0;
    std::string code;
    int moduleRebuild = 0;
    std::string caption;
};
