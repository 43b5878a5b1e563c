// CTedsDlg (template 496 "TEDS"): the TEDS of the recorder's sensors, one row per sensor, for
// the frame's "TEDS情報" command. The dialog owns a copy of the rows and writes nothing back.
// User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/dialog.h"
#include "platform/gui/list_ctrl.h"
#include "recorder/teds_reader.h"

constexpr UINT kTedsDlgId = 496;
constexpr int kTedsList = 1069;

struct TedsRow {
    std::string slot;
    TedsInfo info;
};

class CTedsDlg : public CDialog {
public:
    explicit CTedsDlg(CWnd* parent = nullptr);

    void SetTedsList(const std::vector<TedsRow>& rows) { rows_ = rows; }
    BOOL OnInitDialog() override;
    void FillList();

    CListCtrl& GetList() { return list_; }

private:
    std::vector<TedsRow> rows_;
    CListCtrl list_;
};

// The cells of a row in column order.
std::vector<std::string> TedsRowCells(const TedsRow& row);
