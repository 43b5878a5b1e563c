// CTriggerMemoDlg: edits the one-line memo kept beside a data file. User-interface thread.
#pragma once

#include <string>

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

class CTriggerMemoDlg : public CDialog {
public:
    explicit CTriggerMemoDlg(CWnd* parent = nullptr);

    // The text shown when the dialog opens; null gives an empty field.
    void SetText(const std::string* text);
    // The text after OK.
    void GetText(std::string* text) const;

    // The base dialog moves the text into the edit at start and back on OK.
    void DoDataExchange(CDataExchange* pDX) override;

    CEdit memoEdit;
    std::string memo;
};
