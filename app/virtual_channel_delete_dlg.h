// CVirtualChannelDeleteDlg (template 182 "仮想チャネル削除"): lists the calculated channels of the
// current data manager; "削除(&D)" asks once, then deletes every selected channel from the
// condition, saves the condition and deletes the channel's data files of every trigger of the
// test code. A failure is shown and stops the run with the dialog open (its list refilled);
// "閉じる(&C)" cancels. User-interface thread.
#pragma once

#include "controls/report_list_ctrl.h"
#include "platform/gui/dialog.h"

class CDataManager;

inline constexpr const char* kVirtualChannelDeleteQuestion = "仮想チャネルを削除します。よろしいですか？";

class CVirtualChannelDeleteDlg : public CDialog {
public:
    explicit CVirtualChannelDeleteDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    CReportListCtrl& GetList() { return list_; }

private:
    void FillList();
    // Deletes one channel with its files; false after showing why not.
    bool DeleteChannel(CDataManager& manager, int channelId);

    CReportListCtrl list_;
};
