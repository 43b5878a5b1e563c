// CDataFileListDlg: the modal dialog "データファイル一覧" (150) through which recorded data files
// are picked: one row per trigger (its first measured-data file, or the first virtual-channel
// file of a trigger without measured data) with the trigger's memo. In single mode (File > Open
// data) it reads the chosen file's test condition and the channels its trigger holds and may let
// the user choose the channels to read; in multiple mode (batch commands, DOVErad export) any
// number of files of one folder are picked. The caller creates it, sets the public members,
// runs DoModal and reads the results; nothing on disk is changed. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "controls/report_list_ctrl.h"
#include "data/condition/after_info.h"
#include "data/condition/meas_cond.h"
#include "data/files/data_file_list.h"
#include "platform/gui/dialog.h"
#include "res/data_file_list_dialog.h"

class CDataFileListDlg : public CDialog {
public:
    // The sort state handed to the row comparison: the last sorted column and its direction.
    struct SortState {
        int column = 0;
        int descending = 0;
        CReportListCtrl* list = nullptr;
    };

    CDataFileListDlg(int singleSelect, int showSearch1, int showSearch2, int showSearchButton,
                     const std::string& caption, const std::string& okText, const std::string& question,
                     CWnd* parent = nullptr);
    ~CDataFileListDlg() override;

    void SetFolder(const std::string& text) { folder = text; }
    // Multiple mode: the names chosen (no folder), in list order; no name outside 0..count-1.
    int GetSelectedCount() const { return static_cast<int>(selectedNames.size()); }
    std::string GetSelectedName(int index) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The list shows `folder` again (rows in name order).
    void FillList();
    // Single mode: takes the row as the choice, or shows why it cannot; true when the dialog ended.
    bool AcceptRow(int row);

    // Set between construction and DoModal.
    std::string okText;
    int showChannelOption = 0;
    int showTimeOption = 0;

    // Read after IDOK. The folder has no trailing separator.
    std::string folder;
    std::string selectedName;
    std::vector<std::string> selectedNames;
    std::vector<int> readChannels;

    // The chosen file's test condition and the records of its trigger's channels, by channel id.
    MeasCond measCond;
    AfterInfo afterInfo;
    std::vector<ChanInfo> channelRecords;

private:
    void OnBrowse();
    void OnSelectAll();
    void OnFolderKillFocus();
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    // Takes the edit's folder (without one trailing separator); true when it changed.
    bool TakeFolderFromEdit();
    // Reads the condition of `selectedName`; the message of a failure, or null.
    const char* ReadCondition();
    // Gathers channelRecords from every file of the chosen trigger; false when none.
    bool CollectChannels();
    void Warn(const char* text);

    int singleSelect_;
    int showSearch1_;
    int showSearch2_;
    int showSearchButton_;
    std::string caption_;
    std::string question_;
    CDataFileList fileList_;
    CReportListCtrl list_;
    CEdit folderEdit_;
    SortState sort_;
};
