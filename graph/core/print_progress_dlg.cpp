#include "graph/core/print_progress_dlg.h"

#include <string>

#include "graph/core/graph_printer.h"

CPrintProgressDlg::CPrintProgressDlg() : CDialog(kPrintProgressDlgId) {}

CPrintProgressDlg::~CPrintProgressDlg() {
    if (m_hWnd) DestroyWindow();
}

// The window has no OK button: Enter must neither end nor hide it while pages are printed.
void CPrintProgressDlg::OnOK() {}

void CPrintProgressDlg::OnCancel() {
    g_bPrintCancel = 1;
}

void CPrintProgressDlg::SetText(int id, const char* text) {
    if (m_hWnd) SetDlgItemText(id, text ? text : "");
}

void CPrintProgressDlg::SetNumber(int id, int value) {
    SetText(id, std::to_string(value).c_str());
}
