// CChannelSelectDlg: the modal dialog "チャネル選択" (356) in which the channels to read are chosen
// from the channel records of one trigger; the records stay the caller's. The data-file list
// dialog runs it before File > Open data loads a file. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "controls/report_list_ctrl.h"
#include "data/condition/condition_records.h"
#include "platform/gui/dialog.h"
#include "res/data_file_list_dialog.h"

// The rows come from the records handed in by SetChannels.
inline constexpr int kChannelSourceGiven = -2;

class CChannelSelectDlg : public CDialog {
public:
    CChannelSelectDlg(int source, int singleSelect, const std::string& caption, const std::string& okText,
                      const std::string& cancelText, const std::string& selectAllText,
                      const std::string& question, int importMode, const std::string& importButtonText,
                      CWnd* parent = nullptr);

    // The array must stay valid while the dialog runs.
    void SetChannels(const ChanInfo* records, int count);
    int GetSelectedCount() const { return static_cast<int>(selectedIds.size()); }
    // -1 for an index outside 0..count-1.
    int GetSelectedId(int index) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int preselectAll = 0;
    std::vector<int> selectedIds;

private:
    void OnSelectAll();

    int source_;
    int singleSelect_;
    std::string caption_;
    std::string okText_;
    std::string cancelText_;
    std::string selectAllText_;
    std::string question_;
    int importMode_;
    std::string importButtonText_;
    const ChanInfo* records_ = nullptr;
    int recordCount_ = 0;
    CReportListCtrl list_;
};
