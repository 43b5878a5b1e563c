#include "condition/lx_test_cond_dlg.h"

#include "condition/calc_list_page.h"
#include "condition/field_edit.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_comment_page.h"
#include "condition/lx_group_list_page.h"
#include "condition/lx_meas_page.h"
#include "condition/lx_trigger_page.h"
#include "condition/resampling_page.h"
#include "data/util/error_info.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

void ShowSettingError(CWnd* owner) {
    plat::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, "設定値エラー", kErrorCaption,
                     MB_OK | MB_ICONSTOP);
}

void CConditionPage::FocusFailedControl() {
    if (CWnd* control = failedControl_ ? GetDlgItem(failedControl_) : nullptr) control->SetFocus();
}

namespace {

const char* const kTabTexts[kTestCondTabCount] = {"計測",      "ﾁｬﾈﾙ", "ﾄﾘｶﾞ",      "T-Yｸﾞﾙｰﾌﾟ",
                                                  "X-Yｸﾞﾙｰﾌﾟ", "演算", "ﾘｻﾝﾌﾟﾘﾝｸﾞ", "ｺﾒﾝﾄ"};

}  // namespace

CLxTestCondDlg::CLxTestCondDlg(CWnd* parent)
    : CDialog(kTestCondDlgId, parent),
      condition_(std::make_unique<LxMeasCond>()),
      afterInfo_(std::make_unique<AfterInfo>()),
      measPage_(std::make_unique<CLxMeasPage>()),
      chanListPage_(std::make_unique<CLxChanListPage>()),
      triggerPage_(std::make_unique<CLxTriggerPage>()),
      tyGroupPage_(std::make_unique<CLxGroupListPage>()),
      xyGroupPage_(std::make_unique<CLxGroupListPage>()),
      calcPage_(std::make_unique<CCalcListPage>()),
      resamplingPage_(std::make_unique<CResamplingPage>()),
      commentPage_(std::make_unique<CLxCommentPage>()) {
    InitMeasCondLx(*condition_);
    InitAfterInfo(*afterInfo_);
    AddNotify(kTestCondTabCtrl, TCN_SELCHANGING, &CLxTestCondDlg::OnTabChanging);
    AddNotify(kTestCondTabCtrl, TCN_SELCHANGE, &CLxTestCondDlg::OnTabChange);
}

CLxTestCondDlg::~CLxTestCondDlg() {
    // The pages are child windows of the dialog: they go before it.
    for (int tab = 0; tab < kTestCondTabCount; ++tab) {
        if (CConditionPage* page = GetPage(tab)) page->DestroyWindow();
    }
    DestroyWindow();
}

CConditionPage* CLxTestCondDlg::GetPage(int tab) const {
    switch (tab) {
        case kTabMeasurement:
            return measPage_.get();
        case kTabChannels:
            return chanListPage_.get();
        case kTabTrigger:
            return triggerPage_.get();
        case kTabTyGroups:
            return tyGroupPage_.get();
        case kTabXyGroups:
            return xyGroupPage_.get();
        case kTabCalculation:
            return calcPage_.get();
        case kTabResampling:
            return resamplingPage_.get();
        case kTabComment:
            return commentPage_.get();
        default:
            return nullptr;
    }
}

void CLxTestCondDlg::SetCondition(int /*flag*/, LxMeasCond* condition, AfterInfo* afterInfo, int startTab,
                                  int resamplingMode, int channelContext) {
    callerCondition_ = condition;
    callerAfterInfo_ = afterInfo;
    startTab_ = startTab >= 0 && startTab < kTestCondTabCount ? startTab : 0;
    resamplingMode_ = resamplingMode;
    channelContext_ = channelContext;
    CopyIn();
}

void CLxTestCondDlg::CopyIn() {
    if (callerCondition_) CopyMeasCondLx(condition_.get(), callerCondition_);
    if (callerAfterInfo_) CopyAfterInfo(afterInfo_.get(), callerAfterInfo_);
}

void CLxTestCondDlg::CopyBack() {
    if (callerCondition_) CopyMeasCondLx(callerCondition_, condition_.get());
    if (callerAfterInfo_) CopyAfterInfo(callerAfterInfo_, afterInfo_.get());
}

BOOL CLxTestCondDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    LxMeasCond* cond = condition_.get();
    AfterInfo* after = afterInfo_.get();
    measPage_->SetCondition(cond, after);
    chanListPage_->SetCondition(cond, after);
    tyGroupPage_->SetCondition(cond, after, 0, channelContext_);
    xyGroupPage_->SetCondition(cond, after, 1, channelContext_);
    triggerPage_->SetContext(0, cond, after, 15);
    commentPage_->SetCondition(cond);
    calcPage_->SetLxCondition(cond, after);
    resamplingPage_->SetLxCondition(cond, after, resamplingMode_);

    auto* tabs = DlgItem<CTabCtrl>(this, kTestCondTabCtrl);
    RECT area = ControlRectOfTabs(tabs);
    const int creationOrder[] = {kTabMeasurement, kTabChannels,   kTabTyGroups, kTabXyGroups,
                                 kTabCalculation, kTabResampling, kTabTrigger,  kTabComment};
    for (int tab : creationOrder) {
        CConditionPage* page = GetPage(tab);
        page->Create(page->GetTemplateId(), this);
        page->MoveWindow(area);
        page->ShowWindow(SW_HIDE);
    }
    if (tabs) {
        for (int tab = 0; tab < kTestCondTabCount; ++tab) tabs->InsertItem(tab, kTabTexts[tab]);
        tabs->SetCurSel(startTab_);
    }
    ShowPage(startTab_);
    return TRUE;
}

RECT CLxTestCondDlg::ControlRectOfTabs(CTabCtrl* tabs) const {
    RECT area{};
    if (!tabs) return area;
    tabs->GetWindowRect(&area);
    ScreenToClient(&area);
    // The tab row itself is a bar above the pages: the pages fill the dialog below it.
    RECT client{};
    GetClientRect(&client);
    RECT ok{};
    if (CWnd* button = GetDlgItem(IDOK)) {
        button->GetWindowRect(&ok);
        ScreenToClient(&ok);
    }
    area.top = area.bottom;
    area.bottom = ok.top > area.top ? ok.top - 4 : client.bottom;
    return area;
}

void CLxTestCondDlg::ShowPage(int tab) {
    for (int t = 0; t < kTestCondTabCount; ++t) {
        if (CConditionPage* page = GetPage(t); page && page->GetSafeHwnd())
            page->ShowWindow(t == tab ? SW_SHOW : SW_HIDE);
    }
}

bool CLxTestCondDlg::StorePages(int tab) {
    switch (tab) {
        case kTabMeasurement:
            if (!measPage_->Store()) return false;
            chanListPage_->Refresh();
            triggerPage_->LoadFromCondition();
            return true;
        case kTabChannels:
            chanListPage_->Store();
            triggerPage_->LoadFromCondition();
            measPage_->Refresh();
            tyGroupPage_->Refresh();
            xyGroupPage_->Refresh();
            resamplingPage_->Refresh();
            return true;
        case kTabTrigger:
            return triggerPage_->ValidateAndStore();
        case kTabTyGroups:
            tyGroupPage_->Store();
            return true;
        case kTabXyGroups:
            xyGroupPage_->Store();
            return true;
        case kTabCalculation:
            calcPage_->Store();
            resamplingPage_->Refresh();
            return true;
        case kTabResampling:
            resamplingPage_->Store();
            return true;
        default:
            return true;
    }
}

void CLxTestCondDlg::OnTabChanging(NMHDR*, LRESULT* result) {
    changeApproved_ = StorePages(startTab_);
    if (!changeApproved_) {
        ShowSettingError(this);
        GetPage(startTab_)->FocusFailedControl();
    }
    *result = changeApproved_ ? 0 : 1;
}

void CLxTestCondDlg::OnTabChange(NMHDR*, LRESULT*) {
    auto* tabs = DlgItem<CTabCtrl>(this, kTestCondTabCtrl);
    if (!tabs) return;
    const int selected = tabs->GetCurSel();
    if (selected == startTab_) return;
    // A click on a tab changes the selection without asking first: the step runs now, and a
    // refusal puts the selection back.
    if (!changeApproved_ && !StorePages(startTab_)) {
        tabs->SetCurSel(startTab_);
        ShowSettingError(this);
        GetPage(startTab_)->FocusFailedControl();
        return;
    }
    changeApproved_ = false;
    startTab_ = selected;
    ShowPage(startTab_);
}

void CLxTestCondDlg::OnOK() {
    if (!StorePages(startTab_)) {
        ShowSettingError(this);
        GetPage(startTab_)->FocusFailedControl();
        return;
    }
    measPage_->Store();
    chanListPage_->Store();
    triggerPage_->ValidateAndStore();
    tyGroupPage_->Store();
    xyGroupPage_->Store();
    commentPage_->Store();
    calcPage_->Store();
    resamplingPage_->Store();
    if (!saveStep_) {
        CopyBack();
        EndDialog(IDOK);
        return;
    }
    // The caller's records before OK, for a save that fails.
    const auto keptCondition = callerCondition_ ? std::make_unique<LxMeasCond>(*callerCondition_) : nullptr;
    const auto keptAfterInfo = callerAfterInfo_ ? std::make_unique<AfterInfo>(*callerAfterInfo_) : nullptr;
    CopyBack();
    if (const ErrorInfo* error = saveStep_()) {
        if (keptCondition) *callerCondition_ = *keptCondition;
        if (keptAfterInfo) *callerAfterInfo_ = *keptAfterInfo;
        ShowErrorMessage(m_hWnd, *error);
        return;
    }
    EndDialog(IDOK);
}
