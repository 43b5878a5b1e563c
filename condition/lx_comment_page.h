// CLxCommentPage and CGxCommentPage (template 148): the five memo lines and the free comment of
// an LX or RO-1 condition, the tab "ｺﾒﾝﾄ" of the test-condition dialog; CLxCommentDlg (template 428 "ｺﾒﾝﾄ")
// wraps it for the main frame's comment command, on working copies of its own. User-interface thread.
#pragma once

#include <memory>
#include <string>

#include "condition/condition_page.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"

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

class CLxCommentDlg : public CDialog {
public:
    // An empty text keeps the OK button's caption.
    explicit CLxCommentDlg(std::string okText = {}, CWnd* parent = nullptr);
    ~CLxCommentDlg() override;

    void SetCondition(LxMeasCond* condition, AfterInfo* afterInfo);
    int StoreCondition();
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CLxCommentPage page_;
    std::unique_ptr<LxMeasCond> condition_;
    std::unique_ptr<AfterInfo> afterInfo_;
    LxMeasCond* callerCondition_ = nullptr;
    AfterInfo* callerAfterInfo_ = nullptr;
    std::string okText_;
};
