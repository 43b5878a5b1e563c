// The constants of formulas: CConstListDlg (template 493 "定数一覧") lists, adds, edits, copies,
// deletes and reorders them on a copy of the list; CConstDlg (494 "定数設定") edits one. The
// calculation list's "定数(&V)" reads the constants file, runs the list and rewrites the file
// on OK (RunConstantsDialog). User-interface thread.
#pragma once

#include <string>

#include "calc/constant_list.h"
#include "controls/report_list_ctrl.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"

constexpr UINT kConstListDlgId = 493;
constexpr UINT kConstDlgId = 494;
constexpr int kConstList = 1069;
constexpr int kConstAdd = 1299, kConstEdit = 1301, kConstCopy = 1302, kConstDelete = 1300, kConstUp = 1303,
              kConstDown = 1304;
constexpr int kConstNameEdit = 1044;
constexpr int kConstValueEdit = 1045;

class CConstDlg : public CDialog {
public:
    explicit CConstDlg(CWnd* parent = nullptr) : CDialog(kConstDlgId, parent) {}
    void SetConstant(const ConstantEntry& constant) { constant_ = constant; }
    void GetConstant(ConstantEntry& constant) const { constant = constant_; }
    BOOL OnInitDialog() override;
    // Refuses a name the constants file could not give back (empty, or with a comma or a line
    // end); the value is the text's leading number, 0 for none.
    void OnOK() override;

private:
    ConstantEntry constant_;
};

class CConstListDlg : public CDialog {
public:
    explicit CConstListDlg(CWnd* parent = nullptr);
    void SetList(const ConstantList& list) { list_ = list; }
    void GetList(ConstantList& list) const { list = list_; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillList();
    void SelectRow(int row);
    int CurrentRow() const;
    void OnAdd();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    CReportListCtrl listCtrl_;
    ConstantList list_;
};

// Reads the constants file into the list dialog, runs it and, on OK, rewrites the file (a
// failed write is reported with its path). The dialog's result.
INT_PTR RunConstantsDialog(CWnd* owner);
