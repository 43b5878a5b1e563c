#include "condition/calc_expr_dlg.h"

#include <cstring>
#include <string>

#include "calc/calc_executor.h"
#include "condition/calc_dlg_helpers.h"
#include "condition/field_edit.h"
#include "platform/gui/controls.h"

namespace {

struct ExprField {
    int id;
    std::size_t size;  // of the record's field
};

// Each limit is one byte short of its field, so a whole input keeps its terminator.
const ExprField kFields[] = {
    {kExprResultEdit, 21}, {kExprFormulaEdit, 101}, {kExprNameEdit, 61},
    {kExprUnitEdit, 31},   {kExprRemarksEdit, 101},
};

char* FieldOf(ArithmeticInfo& line, int id) {
    switch (id) {
        case kExprResultEdit:
            return line.result;
        case kExprFormulaEdit:
            return line.formula;
        case kExprNameEdit:
            return line.name;
        case kExprUnitEdit:
            return line.unit;
        default:
            return line.remarks;
    }
}

}  // namespace

ArithmeticInfo* CCalcExprDlg::Entry() const {
    if (!lines_ || index_ < 0 || index_ >= static_cast<int>(lines_->size())) return nullptr;
    return &(*lines_)[static_cast<std::size_t>(index_)];
}

BOOL CCalcExprDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* op = DlgItem<CComboBox>(this, kExprOperatorCombo)) {
        op->ResetContent();
        op->AddString("=");
        op->SetCurSel(0);
    }
    ArithmeticInfo* line = Entry();
    for (const ExprField& f : kFields) {
        if (auto* edit = DlgItem<CEdit>(this, f.id)) edit->SetLimitText(static_cast<UINT>(f.size - 1));
        if (line) {
            const char* text = FieldOf(*line, f.id);
            SetDlgItemText(f.id, std::string(text, strnlen(text, f.size)));
        }
    }
    return TRUE;
}

void CCalcExprDlg::OnOK() {
    if (ArithmeticInfo* line = Entry()) {
        ArithmeticInfo typed = *line;
        for (const ExprField& f : kFields)
            StoreFieldText(FieldOf(typed, f.id), f.size, GetDlgItemText(f.id), f.size - 1);
        auto* op = DlgItem<CComboBox>(this, kExprOperatorCombo);
        const std::string opText = op && op->GetCurSel() >= 0 ? op->GetLBText(op->GetCurSel()) : "";
        StoreFieldText(typed.assignOp, opText);
        // A line the run could not compile (an empty formula among them) is refused here, with
        // the message the run would give, rather than stored to fail at 実行.
        CCalcExecutor compiler;
        std::string message;
        if (!compiler.CompileLine(typed, message)) {
            // Only a nesting too deep to follow has no message of its own.
            ShowCalcFieldError(this, message.empty() ? "式が複雑すぎます。" : message);
            if (CWnd* edit = GetDlgItem(kExprFormulaEdit)) edit->SetFocus();
            return;
        }
        *line = typed;
    }
    EndDialog(IDOK);
}
