/*
 * Lists the channels that are neither measured nor output, and deletes the selected ones after one
 * question. Each row carries its channel number as item data, which OnOK hands to DeleteChannel.
 * That takes the channel through the condition, the saved condition and the data files in this
 * order, and the first failure ends the run.
 */
#include "app/virtual_channel_delete_dlg.h"

#include <cstring>
#include <string>

#include "app/mvx_app.h"
#include "data/files/data_file_list.h"
#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "res/calc_dialogs.h"

namespace {

// Null without an application or a current data manager; callers must check.
CDataManager* Manager() {
    CMvxApp* app = GetMvxApp();
    return app ? app->currentDataManager : nullptr;
}

// The field may fill its whole size without a terminating zero, so the length is bounded by the
// size.
std::string Text(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

}  // namespace

CVirtualChannelDeleteDlg::CVirtualChannelDeleteDlg(CWnd* parent)
    : CDialog(kIdVirtualChannelDeleteDlg, parent) {}

void CVirtualChannelDeleteDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kIdVirtualChannelList, list_);
}

BOOL CVirtualChannelDeleteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list_.Setup(kReportFullRow);
    list_.InsertColumn(0, "No.", LVCFMT_LEFT, 50);
    list_.InsertColumn(1, "ﾁｬﾈﾙ名", LVCFMT_LEFT, 105);
    list_.InsertColumn(2, "単位", LVCFMT_LEFT, 60);
    list_.InsertColumn(3, "", LVCFMT_LEFT, 50);
    FillList();
    return TRUE;
}

// Rebuilds the list from the manager, so it can be called again after a partial run.
void CVirtualChannelDeleteDlg::FillList() {
    list_.DeleteAllItems();
    CDataManager* manager = Manager();
    if (!manager) return;
    for (int i = 0; i < manager->GetChanInfoCount(); ++i) {
        const ChanInfo* info = manager->GetChanInfo(i);
        if (!info || info->type == kChanKindMeasured || info->type == kChanKindOutput) continue;
        char name[16];
        // Rows are appended by the list's own count, not by i, because skipped channels would
        // leave gaps.
        const int row = list_.InsertItem(list_.GetItemCount(), FormatChannelName(name, info->chanIndex));
        list_.SetItemText(row, 1, Text(info->name, sizeof info->name));
        list_.SetItemText(row, 2, Text(info->unit, sizeof info->unit));
        list_.SetItemData(row, static_cast<DWORD_PTR>(info->chanIndex));
    }
}

// A failure does not undo earlier steps: if a file cannot be deleted, the channel has already left
// the saved condition.
bool CVirtualChannelDeleteDlg::DeleteChannel(CDataManager& manager, int channelId) {
    if (manager.DeleteVirtualChannel(channelId) < 0) {
        ShowErrorMessage(m_hWnd, *manager.GetErrorInfo());
        return false;
    }
    // The files go only once the condition no longer lists the channel: with a failed save
    // they would be gone while the condition still names them.
    if (manager.SaveOpenCondition() < 0) {
        ShowErrorMessage(m_hWnd, *manager.GetErrorInfo());
        return false;
    }
    const std::string folder = manager.GetDataFolderString();
    const int index = GetChannelIndex(channelId);
    for (const std::string& file : ListDataFilesOfCode(folder, manager.GetTestCodeString())) {
        // Only files of kind V whose sub-number equals the channel's index belong to it; other
        // files of the same test code stay.
        if (GetKindLetterOfDataFile(file) != 'V' || GetSubNoOfDataFile(file) != index) continue;
        char path[MAX_PATH];
        JoinPath(path, folder, file);
        if (!plat::DeleteFile(path)) {
            ShowErrorMessage(m_hWnd, ErrorInfo{kErrorVirtualChannelDelete, path});
            return false;
        }
    }
    return true;
}

void CVirtualChannelDeleteDlg::OnOK() {
    if (plat::MessageBox(m_hWnd, kVirtualChannelDeleteQuestion, kErrorCaption, MB_YESNO) != IDYES) return;
    CDataManager* manager = Manager();
    // Rows are taken from the last upwards: with rows 1 and 3 selected, 3 goes first. The list
    // itself is not changed during the loop.
    for (int row = list_.GetItemCount() - 1; manager && row >= 0; --row) {
        if ((list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
        if (!DeleteChannel(*manager, static_cast<int>(list_.GetItemData(row)))) {
            // What was deleted before the stop is gone from the condition: the list says so.
            FillList();
            return;
        }
    }
    EndDialog(IDOK);
}
