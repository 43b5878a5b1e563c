// CBarGraphDlg: the modal dialog 174 "バーグラフ設定" that edits a copy of the bar graph's
// settings block: the bar, alarm and zero colours, peak hold and the page shown. The family
// registers its template; without it the dialog does not open.
// User-interface thread only.
#pragma once

#include "controls/color_ctrl.h"
#include "graph/timeseries/bar_graph_settings.h"
#include "platform/gui/dialog.h"

class CViewSet;
struct DlgTemplate;

constexpr UINT kBarGraphDlgId = 174;
// Controls of the template.
constexpr int kBarDlgPageCombo = 1042;
constexpr int kBarDlgChannelsCombo = 1043;  // hidden, with its caption
constexpr int kBarDlgChannelsCaption = 2806;
constexpr int kBarDlgBarColor = 1459;  // colour swatches (window class "ColorCtrl")
constexpr int kBarDlgAlarmColor = 1160;
constexpr int kBarDlgZeroColor = 1161;
constexpr int kBarDlgPeakHold = 1888;

const DlgTemplate& GetBarGraphDlgTemplate();

class CBarGraphDlg : public CDialog {
public:
    explicit CBarGraphDlg(CWnd* parent = nullptr);

    void SetSettings(const BarGraphSettings& settings) { settings_ = settings; }
    void GetSettings(BarGraphSettings& settings) const { settings = settings_; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillPageCombo(int n);
    void SelectPage();
    CComboBox* PageCombo() const;

    BarGraphSettings settings_;
    CColorCtrl barColor_;
    CColorCtrl alarmColor_;
    CColorCtrl zeroColor_;
};

// The display-settings command for a bar-graph view: runs the dialog on the current view's
// block and, on OK, writes it back and sends the view set notice 8 (from `frame`'s window) so
// the graph rebuilds. The dialog's result; -1 when the current view is not a bar graph or the
// dialog could not open.
INT_PTR RunBarGraphSettings(CViewSet& viewSet, CWnd* frame);
