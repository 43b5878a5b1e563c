// The calculation lines of a test condition (ArithmeticInfo records of its after-information):
// CCalcListPage (template 145) lists them and edits a working copy, formula lines in the
// expression dialog and function lines in their settings dialogs, and writes the copy into its
// target only on Store. The test-condition editor embeds it as tab "演算"; CCalcListDlg
// (template 179 "演算式一覧") wraps it for Data > 演算 on a working after-information that OK
// copies back. Ctrl+C copies the rows as tab-separated text, Ctrl+V replaces them with pasted
// rows and Ctrl+A appends pasted rows. User-interface thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "condition/condition_page.h"
#include "controls/report_list_ctrl.h"
#include "data/condition/after_info.h"

struct LxMeasCond;
struct GxMeasCond;

constexpr UINT kCalcListPageId = 145;
constexpr UINT kCalcListDlgId = 179;
constexpr int kCalcList = 1284;
constexpr int kCalcAddFormula = 1299;
constexpr int kCalcAddFunction = 1305;
constexpr int kCalcEdit = 1301;
constexpr int kCalcCopy = 1302;
constexpr int kCalcDelete = 1300;
constexpr int kCalcUp = 1303;
constexpr int kCalcDown = 1304;
constexpr int kCalcConstants = 1306;

// The list's header line, which a pasted text must begin with.
inline constexpr const char* kCalcListHeader = "ﾁｬﾈﾙ\t演算子\t式\tﾁｬﾈﾙ名\t単位\tｺﾒﾝﾄ";

class CCalcListPage : public CConditionPage {
public:
    explicit CCalcListPage(CWnd* parent = nullptr);

    // One of the two before the window is made; neither record is owned.
    void SetCondition(GxMeasCond* condition, AfterInfo* after);
    void SetLxCondition(LxMeasCond* condition, AfterInfo* after);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Writes the working list into the target's calculation lines.
    bool Store() override;

    void PasteReplace();
    void PasteAppend();
    const std::vector<ArithmeticInfo>& GetLines() const { return lines_; }
    CReportListCtrl& GetList() { return listCtrl_; }

private:
    void LoadList();
    void FillList(int select);
    int CurrentRow() const;
    // Runs the function dialog of `code` on the line's parameters; true after OK, the line
    // then holding the function's text form.
    bool RunFunctionDialog(int code, ArithmeticInfo& line);
    void Paste(bool replace);

    void OnAddFormula();
    void OnAddFunction();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnConstants();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    CReportListCtrl listCtrl_;
    std::vector<ArithmeticInfo> lines_;
    GxMeasCond* condition_ = nullptr;
    LxMeasCond* lxCondition_ = nullptr;
    AfterInfo* after_ = nullptr;
};

class CCalcListDlg : public CDialog {
public:
    // An empty buttonText keeps the template's "実行".
    explicit CCalcListDlg(const char* buttonText, CWnd* parent = nullptr);
    ~CCalcListDlg() override;

    // The caller's record is copied in now and written back by OK only.
    void SetCondition(GxMeasCond* condition, AfterInfo* after);
    void SetLxCondition(LxMeasCond* condition, AfterInfo* after);

    BOOL OnInitDialog() override;
    void OnOK() override;
    CCalcListPage& GetPage() { return page_; }

private:
    CCalcListPage page_;
    std::string okText_;
    GxMeasCond* condition_ = nullptr;
    LxMeasCond* lxCondition_ = nullptr;
    std::unique_ptr<AfterInfo> working_;
    AfterInfo* callerAfter_ = nullptr;
};
