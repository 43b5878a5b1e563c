#include "graph/core/graph_settings_dlg.h"

#include "graph/core/settings_page.h"
#include "graph/core/view_graph.h"
#include "graph/spectrum/fft_analysis_page.h"
#include "graph/spectrum/fft_settings_pages.h"
#include "graph/timeseries/ty_settings_pages.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"

CGraphSettingsDlg::CGraphSettingsDlg(CWnd* parent) : CDialog(kGraphSettingsDlgId, parent) {}

CGraphSettingsDlg::~CGraphSettingsDlg() = default;

void CGraphSettingsDlg::SetTySettings(TyGraphSettings* record, int graphKind, int initialTab,
                                      int monitoring) {
    if (!record) return;
    family_ = CViewGraph::kFamilyTy;
    tyRecord_ = record;
    tyCopy_ = std::make_unique<TyGraphSettings>(*record);
    graphKind_ = graphKind;
    initialTab_ = initialTab;
    monitoring_ = monitoring;
}

void CGraphSettingsDlg::SetFftSettings(SpectrumGraphSettings* record, int graphKind, int initialTab,
                                       int monitoring, int stateBit20, int parameterLock, int stateBit80) {
    if (!record) return;
    family_ = CViewGraph::kFamilySpectrum;
    fftRecord_ = record;
    fftCopy_ = std::make_unique<SpectrumGraphSettings>(*record);
    graphKind_ = graphKind;
    initialTab_ = initialTab;
    monitoring_ = monitoring;
    stateBit20_ = stateBit20;
    parameterLock_ = parameterLock;
    stateBit80_ = stateBit80;
}

INT_PTR CGraphSettingsDlg::DoModal() {
    // No working copy to edit: nothing may be shown or written.
    if (family_ != CViewGraph::kFamilyTy && family_ != CViewGraph::kFamilySpectrum) return -1;
    return CDialog::DoModal();
}

CSettingsPage* CGraphSettingsDlg::GetPage(int tab) const {
    return tab >= 0 && tab < static_cast<int>(tabs_.size()) ? tabs_[tab] : nullptr;
}

void CGraphSettingsDlg::AddPage(CSettingsPage* page, const char* caption) {
    tab_.InsertItem(tab_.GetItemCount(), caption);
    tabs_.push_back(page);
    if (!page->Create(page->GetTemplateId(), this)) return;
    // The page fills the tab control's area below the tabs.
    RECT area{};
    tab_.GetWindowRect(&area);
    ScreenToClient(&area);
    tab_.AdjustRect(FALSE, &area);
    page->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    page->ShowWindow(SW_HIDE);
}

BOOL CGraphSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    tab_.SubclassDlgItem(kGraphSettingsTab, this);
    if (family_ == CViewGraph::kFamilyTy) {
        tyDisplay_ = std::make_unique<CTyDisplayPage>();
        tyPlot_ = std::make_unique<CTyPlotPage>();
        tyCursor_ = std::make_unique<CTyCursorPage>();
        tyDisplay_->Setup(tyCopy_.get(), graphKind_, monitoring_);
        tyPlot_->Setup(tyCopy_.get(), graphKind_);
        tyCursor_->Setup(tyCopy_.get(), graphKind_);
        AddPage(tyDisplay_.get(), "表示");
        AddPage(tyPlot_.get(), "ﾌﾟﾛｯﾄ");
        AddPage(tyCursor_.get(), "ｶｰｿﾙ");
    } else {
        fftDisplay_ = std::make_unique<CFftDisplayPage>();
        fftPlot_ = std::make_unique<CFftPlotPage>();
        fftCursor_ = std::make_unique<CFftCursorPage>();
        fftAnalysis_ = std::make_unique<CFftAnalysisPage>();
        fftDisplay_->Setup(fftCopy_.get(), graphKind_, monitoring_);
        fftPlot_->Setup(fftCopy_.get(), graphKind_);
        fftCursor_->Setup(fftCopy_.get(), graphKind_);
        fftAnalysis_->Setup(fftCopy_.get(), graphKind_, monitoring_, stateBit20_, parameterLock_,
                            stateBit80_);
        AddPage(fftDisplay_.get(), "表示");
        AddPage(fftPlot_.get(), "ﾌﾟﾛｯﾄ");
        AddPage(fftCursor_.get(), "ｶｰｿﾙ");
        AddPage(fftAnalysis_.get(), "FFTﾊﾟﾗﾒｰﾀ");
    }
    // A tab the family lacks opens the first.
    const int first = GetPage(initialTab_) ? initialTab_ : 0;
    tab_.SetCurSel(first);
    ShowPage(first);
    return TRUE;
}

void CGraphSettingsDlg::ShowPage(int tab) {
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        if (i == tab) continue;
        tabs_[i]->ShowWindow(SW_HIDE);
        tabs_[i]->EnableWindow(FALSE);
    }
    if (CSettingsPage* page = GetPage(tab)) {
        page->EnableWindow(TRUE);
        page->ShowWindow(SW_SHOW);
    }
    currentTab_ = tab;
}

bool CGraphSettingsDlg::StoreCurrentPage() {
    CSettingsPage* page = GetPage(currentTab_);
    // A page whose window could not be built has no controls to store.
    if (!page || !page->GetSafeHwnd()) return true;
    if (!page->CheckFields()) return false;
    page->Store();
    if (page == tyDisplay_.get()) tyPlot_->UpdateGroupButton();
    // The amplitude unit chosen on the analysis page decides the scales the display offers.
    if (page == fftAnalysis_.get()) fftDisplay_->RefreshAmplitudeAxis();
    return true;
}

void CGraphSettingsDlg::OnTabChange() {
    const int selected = tab_.GetCurSel();
    if (selected == currentTab_) return;
    if (!StoreCurrentPage()) {
        // The refused field stays in front.
        tab_.SetCurSel(currentTab_);
        return;
    }
    ShowPage(selected);
}

BOOL CGraphSettingsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == kGraphSettingsTab && header->code == TCN_SELCHANGE) {
        OnTabChange();
        if (result) *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CGraphSettingsDlg::OnOK() {
    if (!StoreCurrentPage()) return;
    if (tyRecord_ && tyCopy_) *tyRecord_ = *tyCopy_;
    if (fftRecord_ && fftCopy_) *fftRecord_ = *fftCopy_;
    EndDialog(IDOK);
}

void CGraphSettingsDlg::OnDestroy() {
    // The pages go before the dialog's own window.
    for (CSettingsPage* page : tabs_) page->DestroyWindow();
    tabs_.clear();
    CDialog::OnDestroy();
}
