/*
 * Edits the named constants of formulas in two modal dialogs, one for the list and one for a
 * single entry. RunConstantsDialog loads the file into a list and hands the dialog a copy; the
 * list commands change list_ first and then rebuild the control from it. Row numbers therefore
 * serve directly as indexes into list_. The file is written only after OK, so Cancel drops the
 * changes.
 */
#include "condition/const_dlgs.h"

#include <utility>

#include "condition/calc_dlg_helpers.h"
#include "condition/field_edit.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "platform/gui/controls.h"

BOOL CConstDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* name = DlgItem<CEdit>(this, kConstNameEdit)) name->SetLimitText(50);
    SetDlgItemText(kConstNameEdit, constant_.name);
    SetDlgItemText(kConstValueEdit, FormatText("%g", constant_.value));
    return TRUE;
}

void CConstDlg::OnOK() {
    const std::string name = GetDlgItemText(kConstNameEdit);
    // The check comes before constant_ is touched, so a refused name leaves the entry as it was
    // and the dialog open.
    if (name.empty() || name.find_first_of(",\r\n") != std::string::npos) {
        ShowCalcFieldError(this, "定数名エラー [ 空欄・カンマ不可 ]");
        return;
    }
    constant_.name = name;
    constant_.value = ReadNumberText(GetDlgItemText(kConstValueEdit));
    EndDialog(IDOK);
}

CConstListDlg::CConstListDlg(CWnd* parent) : CDialog(kConstListDlgId, parent) {
    AddControlNotify(kConstAdd, BN_CLICKED, &CConstListDlg::OnAdd);
    AddControlNotify(kConstEdit, BN_CLICKED, &CConstListDlg::OnEdit);
    AddControlNotify(kConstCopy, BN_CLICKED, &CConstListDlg::OnCopy);
    AddControlNotify(kConstDelete, BN_CLICKED, &CConstListDlg::OnDelete);
    AddControlNotify(kConstUp, BN_CLICKED, &CConstListDlg::OnMoveUp);
    AddControlNotify(kConstDown, BN_CLICKED, &CConstListDlg::OnMoveDown);
    AddNotify(kConstList, NM_DBLCLK, &CConstListDlg::OnListDoubleClick);
}

void CConstListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kConstList, listCtrl_);
}

BOOL CConstListDlg::OnInitDialog() {
    // The base call has to come first: it runs the data exchange that attaches listCtrl_ to its
    // control.
    CDialog::OnInitDialog();
    listCtrl_.Setup(kReportFullRow);
    // With single selection the one row CurrentRow finds is the whole selection.
    listCtrl_.ModifyStyle(0, LVS_SINGLESEL);
    listCtrl_.InsertColumn(0, "名称", LVCFMT_LEFT, 80);
    listCtrl_.InsertColumn(1, "数値", LVCFMT_LEFT, 100);
    FillList();
    return TRUE;
}

// Inserts in list order, so row i shows list_[i]. Emptying the control loses the selection, which
// is why callers select a row again afterwards.
void CConstListDlg::FillList() {
    listCtrl_.DeleteAllItems();
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const int row = listCtrl_.InsertItem(static_cast<int>(i), list_[i].name);
        listCtrl_.SetItemText(row, 1, FormatText("%g", list_[i].value));
    }
}

void CConstListDlg::SelectRow(int row) {
    listCtrl_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The range check makes any result other than -1 a valid index into list_.
int CConstListDlg::CurrentRow() const {
    const int row = listCtrl_.GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 && row < static_cast<int>(list_.size()) ? row : -1;
}

void CConstListDlg::OnAdd() {
    CConstDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    ConstantEntry constant;
    dialog.GetConstant(constant);
    list_.push_back(constant);
    FillList();
    SelectRow(static_cast<int>(list_.size()) - 1);
}

void CConstListDlg::OnEdit() {
    const int row = CurrentRow();
    if (row < 0) return;
    CConstDlg dialog;
    dialog.SetConstant(list_[static_cast<std::size_t>(row)]);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetConstant(list_[static_cast<std::size_t>(row)]);
    FillList();
    SelectRow(row);
}

// The copy goes to the end of the list, while the selection stays on the source row.
void CConstListDlg::OnCopy() {
    const int row = CurrentRow();
    if (row < 0) return;
    list_.push_back(list_[static_cast<std::size_t>(row)]);
    FillList();
    SelectRow(row);
}

void CConstListDlg::OnDelete() {
    const int row = CurrentRow();
    if (row < 0) return;
    list_.erase(list_.begin() + row);
    FillList();
}

// Row 0 and no selection (-1) both stop here. The selection follows the entry, so from row 2
// repeated clicks carry it to 1 and then 0.
void CConstListDlg::OnMoveUp() {
    const int row = CurrentRow();
    if (row <= 0) return;
    std::swap(list_[static_cast<std::size_t>(row)], list_[static_cast<std::size_t>(row - 1)]);
    FillList();
    SelectRow(row - 1);
}

void CConstListDlg::OnMoveDown() {
    const int row = CurrentRow();
    if (row < 0 || row + 1 >= static_cast<int>(list_.size())) return;
    std::swap(list_[static_cast<std::size_t>(row)], list_[static_cast<std::size_t>(row + 1)]);
    FillList();
    SelectRow(row + 1);
}

void CConstListDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
    OnEdit();
    *result = 0;
}

INT_PTR RunConstantsDialog(CWnd* owner) {
    CConstListDlg dialog;
    ConstantList list;
    const std::string path = GetConstantsFilePath();
    // After a failed read the dialog starts with an empty list.
    if (ReadConstantsFile(path, list) == 0) dialog.SetList(list);
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK) return result;
    dialog.GetList(list);
    // A failed write is reported, but the result stays IDOK.
    if (WriteConstantsFile(path, list) != 0)
        ShowErrorMessage(owner ? owner->GetSafeHwnd() : nullptr, ErrorInfo{kErrorFileWrite, path});
    return result;
}
