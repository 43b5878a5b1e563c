// CPrintProgressDlg: the modeless window a print job shows while its pages are made (dialog
// 176 "印刷中"): the document's name, the current page of the page count, and a cancel button
// that sets g_bPrintCancel and leaves the window open until the job ends. Enter does nothing.
// Owned by its print job. User-interface thread only.
#pragma once

#include "platform/gui/dialog.h"

constexpr UINT kPrintProgressDlgId = 176;
constexpr int kPrintProgressDocName = 1460;
constexpr int kPrintProgressPageCount = 1461;
constexpr int kPrintProgressPage = 1462;

class CPrintProgressDlg : public CDialog {
public:
    CPrintProgressDlg();
    ~CPrintProgressDlg() override;

    void OnOK() override;
    void OnCancel() override;
    // Shows a text or a number ("%d") in one of its controls while the window exists.
    void SetText(int id, const char* text);
    void SetNumber(int id, int value);
};
