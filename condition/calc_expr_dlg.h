// CCalcExprDlg (template 146 "演算設定"): one formula line of the calculation list, written into
// the list's record on OK only. OK compiles the line first and refuses one that would not
// compile; whether the channels it names exist is checked when it runs. User-interface thread.
#pragma once

#include <vector>

#include "data/condition/condition_records.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"

constexpr UINT kCalcExprDlgId = 146;
constexpr int kExprResultEdit = 1039;
constexpr int kExprOperatorCombo = 1298;
constexpr int kExprFormulaEdit = 1076;
constexpr int kExprNameEdit = 1028;
constexpr int kExprUnitEdit = 1029;
constexpr int kExprRemarksEdit = 1030;

class CCalcExprDlg : public CDialog {
public:
    explicit CCalcExprDlg(CWnd* parent = nullptr) : CDialog(kCalcExprDlgId, parent) {}
    // The list must not change while the dialog runs.
    void SetEntry(std::vector<ArithmeticInfo>* lines, int index) {
        lines_ = lines;
        index_ = index;
    }
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    ArithmeticInfo* Entry() const;
    std::vector<ArithmeticInfo>* lines_ = nullptr;
    int index_ = -1;
};
