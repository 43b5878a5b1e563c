// CTextTableDlg: a comma-separated text file shown as a table (template 184), with "保存"
// (IDOK, hidden when its text is empty) and "閉じる". Ctrl+C copies the table. User-interface
// thread only.
#pragma once

#include <string>

#include "controls/report_list_ctrl.h"
#include "platform/gui/dialog.h"

class CTextTableDlg : public CDialog {
public:
    CTextTableDlg(std::string caption, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Fills the table from the file: one row per line, one column per field; a file that
    // cannot be opened leaves it empty.
    void FillFromFile(const std::string& path);

    CReportListCtrl& Table() { return table_; }

    std::string okText;
    std::string path;

private:
    void AddColumn(int column);

    std::string caption_;
    CReportListCtrl table_;
};
