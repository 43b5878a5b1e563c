/*
 * Shows one list row per sensor: OnInitDialog builds nine columns, then FillList turns rows_ into
 * text through TedsRowCells, so rows_ has to be set before the window is made, or FillList called
 * again afterwards.
 */
#include "condition/teds_dlg.h"

#include "condition/field_edit.h"

// The cell order must match the headings in OnInitDialog; an axis of 2 gives "Y", and a value
// outside 1 to 3 gives "NG".
std::vector<std::string> TedsRowCells(const TedsRow& row) {
    const TedsInfo& info = row.info;
    const char* axis = info.axis == 1 ? "X" : info.axis == 2 ? "Y" : info.axis == 3 ? "Z" : "NG";
    return {
        row.slot,   FormatText("%.15g", info.sensitivity), info.unit,           axis, info.kind, info.maker,
        info.model, FormatText("%d", info.serial),         info.calibrationDate};
}

CTedsDlg::CTedsDlg(CWnd* parent) : CDialog(kTedsDlgId, parent) {}

BOOL CTedsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list_.SubclassDlgItem(kTedsList, this);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list_.ModifyStyle(0, LVS_SINGLESEL);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"ｽﾛｯﾄNo.", 60}, {"ｾﾝｻ感度", 120}, {"感度単位", 80}, {"軸方向", 50},  {"ｾﾝｻ種別", 80},
                   {"ﾒｰｶｰ名", 80},  {"ﾓﾃﾞﾙ", 60},     {"ｼﾙｱﾙNo", 60},   {"校正日付", 80}};
    for (int i = 0; i < 9; ++i) list_.InsertColumn(i, columns[i].heading, LVCFMT_LEFT, columns[i].width);
    FillList();
    return TRUE;
}

void CTedsDlg::FillList() {
    // Clearing first lets FillList run again without doubling the rows.
    list_.DeleteAllItems();
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const std::vector<std::string> cells = TedsRowCells(rows_[r]);
        list_.InsertItem(r, cells[0]);
        for (int c = 1; c < static_cast<int>(cells.size()); ++c) list_.SetItemText(r, c, cells[c]);
    }
}
