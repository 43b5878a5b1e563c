/*
 * Edits the bar graph's settings on a copy, so cancelling leaves the graph's own block untouched.
 * RunBarGraphSettings copies the block in and runs the dialog; OnInitDialog shows the values and
 * OnOK reads the controls back into the copy. Only then is the block written back and the notice
 * sent, in that order, so that the graph rebuilds from the new values.
 */
#include "graph/timeseries/bar_settings_dialog.h"

#include <algorithm>
#include <utility>

#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_set.h"
#include "graph/timeseries/bar_graph.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

CBarGraphDlg::CBarGraphDlg(CWnd* parent) : CDialog(kBarGraphDlgId, parent) {}

CComboBox* CBarGraphDlg::PageCombo() const {
    return static_cast<CComboBox*>(GetDlgItem(kBarDlgPageCombo));
}

void CBarGraphDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kBarDlgBarColor, barColor_);
    DDX_Control(pDX, kBarDlgAlarmColor, alarmColor_);
    DDX_Control(pDX, kBarDlgZeroColor, zeroColor_);
}

BOOL CBarGraphDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the colour swatches; before it they have
    // no window to set.
    CDialog::OnInitDialog();
    for (auto [swatch, color] :
         {std::pair{&barColor_, settings_.barColor}, std::pair{&alarmColor_, settings_.alarmColor},
          std::pair{&zeroColor_, settings_.zeroColor}}) {
        if (swatch->GetSafeHwnd()) swatch->SetColor(color);
    }
    // The stored flag is inverted: 0 means peak hold is on, so 0 checks the box.
    CheckDlgButton(kBarDlgPeakHold, settings_.peakHoldOff == 0 ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {kBarDlgChannelsCaption, kBarDlgChannelsCombo}) {
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    }
    FillPageCombo(BarChannelsPerPage(settings_));
    SelectPage();
    return TRUE;
}

void CBarGraphDlg::FillPageCombo(int n) {
    CComboBox* combo = PageCombo();
    if (!combo) return;
    combo->ResetContent();
    // One page more than the highest channel index fills, so a full last page gets an empty one
    // after it; the graph's own list rounds up instead.
    const int pages = std::max(1, HighestMeasuredChannelIndex(GetGraphDataManager()) / n + 1);
    for (int p = 0; p < pages; ++p) combo->AddString(FormatBarPageText(p, n));
}

void CBarGraphDlg::SelectPage() {
    CComboBox* combo = PageCombo();
    if (!combo) return;
    // A stored page may be negative or past the end of the list; then the first page is selected
    // and the copy is corrected too.
    if (settings_.pageIndex < 0 || combo->SetCurSel(settings_.pageIndex) == CB_ERR) {
        settings_.pageIndex = 0;
        combo->SetCurSel(0);
    }
}

void CBarGraphDlg::OnOK() {
    // A swatch without a window keeps the colour already in the copy.
    auto swatchColor = [](CColorCtrl& swatch, COLORREF current) {
        return swatch.GetSafeHwnd() ? swatch.GetColor() : current;
    };
    settings_.barColor = swatchColor(barColor_, settings_.barColor);
    settings_.alarmColor = swatchColor(alarmColor_, settings_.alarmColor);
    settings_.zeroColor = swatchColor(zeroColor_, settings_.zeroColor);
    settings_.peakHoldOff = IsDlgButtonChecked(kBarDlgPeakHold) == BST_CHECKED ? 0 : 1;
    const int selection = PageCombo() ? PageCombo()->GetCurSel() : CB_ERR;
    // CB_ERR is negative, so a missing combo box or selection falls back to page 0.
    settings_.pageIndex = selection < 0 ? 0 : selection;
    CDialog::OnOK();
}

INT_PTR RunBarGraphSettings(CViewSet& viewSet, CWnd* frame) {
    auto* graph = dynamic_cast<CBarGraph*>(viewSet.GetCurrentView());
    if (!graph) return -1;
    CBarGraphDlg dialog(frame);
    dialog.SetSettings(graph->GetSettings());
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK) return result;
    dialog.GetSettings(graph->GetSettings());
    DisplayNotice notice;
    notice.hwnd = frame ? frame->GetSafeHwnd() : nullptr;
    notice.code = kNoticeDisplayChanged;
    viewSet.SendNotice(notice);
    return result;
}
