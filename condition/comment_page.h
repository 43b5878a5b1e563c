// CLxCommentPage and CGxCommentPage (template 148): the five memo lines and the free comment of
// an LX or RO-1 condition, the tab "ｺﾒﾝﾄ" of the test-condition dialog; CCommentDlg (template 428
// "ｺﾒﾝﾄ", CLxCommentDlg and CGxCommentDlg) wraps it for the main frame's comment command, on
// working copies of its own. User-interface thread.
#pragma once

#include <memory>
#include <string>

#include "condition/cond_record_layout.h"
#include "condition/condition_page.h"

constexpr UINT kCommentPageId = 148;
constexpr UINT kCommentDlgId = 428;
constexpr int kCommentMemoEdits[5] = {1305, 1306, 1308, 1309, 1310};
constexpr int kCommentMemoLabels[5] = {1437, 1438, 1439, 1440, 1441};
constexpr int kCommentEdit = 1030;
constexpr int kCommentTextLimit = 1000;

// The page over either family's condition record (both keep the same six texts).
template <class Condition>
class CCommentPage : public CConditionPage {
public:
    CCommentPage() : CConditionPage(kCommentPageId) {}

    void SetCondition(Condition* condition) { condition_ = condition; }
    BOOL OnInitDialog() override;
    bool Store() override;

private:
    Condition* condition_ = nullptr;
};

class CLxCommentPage : public CCommentPage<LxMeasCond> {};
class CGxCommentPage : public CCommentPage<GxMeasCond> {};

// The memo titles the labels show (settings MemoTitle1 to MemoTitle5); the application sets
// the source at start. Without one the labels are empty.
using MemoTitleSource = const char* (*)(int index);
void SetMemoTitleSource(MemoTitleSource source);

template <class Condition>
class CCommentDlg : public CDialog {
public:
    // An empty text keeps the OK button's caption.
    explicit CCommentDlg(std::string okText = {}, CWnd* parent = nullptr);
    ~CCommentDlg() override;

    void SetCondition(Condition* condition, AfterInfo* afterInfo);
    int StoreCondition();
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CCommentPage<Condition> page_;
    std::unique_ptr<Condition> condition_;
    std::unique_ptr<AfterInfo> afterInfo_;
    Condition* callerCondition_ = nullptr;
    AfterInfo* callerAfterInfo_ = nullptr;
    std::string okText_;
};

using CLxCommentDlg = CCommentDlg<LxMeasCond>;
using CGxCommentDlg = CCommentDlg<GxMeasCond>;
