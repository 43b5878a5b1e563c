// Data > 分割: the cursor range of the open trigger, or every trigger found again with trigger
// settings the user chooses, cut out into new data files. Both write into a folder beside the
// data named after the open data file (its test code and trigger digits), with a copy of the
// condition, and open the data file again afterwards. Nothing existing is replaced, and a split
// that fails takes back the files it wrote and the folder it made.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/display_cmds.h"
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "condition/trigger_page.h"
#include "data/files/data_file_list.h"
#include "data/util/data_file_name.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "manager/state_flags.h"
#include "manager/stored_trigger.h"
#include "platform/file.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/resources.h"

namespace {

// The data manager keeps the raw sample blocks of the data files while a split runs, so that
// they can be written out again; every way out of the command turns the option off.
class KeepBlockBuffers {
public:
    explicit KeepBlockBuffers(CDataManager& manager) : manager_(manager) { manager_.SetKeepBlockBuffers(1); }
    ~KeepBlockBuffers() { manager_.SetKeepBlockBuffers(0); }
    KeepBlockBuffers(const KeepBlockBuffers&) = delete;
    KeepBlockBuffers& operator=(const KeepBlockBuffers&) = delete;

private:
    CDataManager& manager_;
};

// The split folder of the open data file: its test code followed by its trigger digits.
struct SplitTarget {
    std::string name;
    std::string folder;
};

SplitTarget SplitTargetOf(CDataManager& manager) {
    char digits[MAX_PATH];
    GetTriggerNoTextOfDataFile(digits, manager.GetDataFileNameString());
    SplitTarget target;
    target.name = manager.GetTestCodeString() + digits;
    char folder[MAX_PATH];
    JoinPath(folder, manager.GetDataFolderString(), target.name);
    target.folder = folder;
    return target;
}

// What a split wrote, taken back when it fails: the condition copy and the data files that were
// not there before, and the folder when the split made it (removed only when empty).
class SplitUndo {
public:
    explicit SplitUndo(const SplitTarget& target)
        : folder_(target.folder), folderExisted_(plat::FolderExists(target.folder)) {
        char condition[MAX_PATH];
        JoinPathExt(condition, target.folder, target.name, ".MXC");
        condition_ = condition;
        Watch(condition_);
    }
    // A file the split is about to write.
    void Watch(const std::string& path) {
        if (!plat::FileExists(path)) fresh_.push_back(path);
    }
    void Run() const {
        for (const std::string& path : fresh_) plat::DeleteFile(path);
        if (!folderExisted_) plat::RemoveFolder(folder_);
    }
    const std::string& ConditionPath() const { return condition_; }

private:
    std::string folder_;
    std::string condition_;
    bool folderExisted_ = false;
    std::vector<std::string> fresh_;
};

// The next trigger number of `code` in `folder`, from the names of its own data files.
int NextSplitTriggerNumber(const std::string& folder, const std::string& code) {
    int highest = -1;
    for (const std::string& name : ListDataFilesOfCode(folder, code)) {
        const int n = GetTriggerNoOfDataFile(name);
        if (n > highest) highest = n;
    }
    return highest + 1;
}

}  // namespace

void CMvxMainFrame::AddSplitCommands() {
    AddCommand(kCmdDataSplitRange, &CMvxMainFrame::OnDataSplitRange);
    AddCommand(kCmdDataSplitTrigger, &CMvxMainFrame::OnDataSplitTrigger);
}

int CMvxMainFrame::ReopenSplitData(ErrorInfo& error) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    const std::string name = manager->GetDataFileNameString();
    if (manager->OpenDataFileWithReadOptions(name.c_str()) == -1) {
        error = *manager->GetErrorInfo();
        return -1;
    }
    return 0;
}

void CMvxMainFrame::FinishSplit() {
    RoadRefreshViewCombos(*this, 1);
    RoadResetWorkspaceBlock(*this, -1);
    RepaintWindow();
}

void CMvxMainFrame::OnDataSplitRange() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if ((manager->GetStateFlags() & kStateDataOpen) == 0) return;
    if (plat::MessageBox(m_hWnd, "指定範囲を分割します。よろしいですか？", kProductName,
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::int32_t range[10] = {};
    if (QueryViewSet(range) == -1) return;
    double from = 0.0, to = 0.0;
    std::memcpy(&from, range + 1, sizeof from);
    std::memcpy(&to, range + 3, sizeof to);

    ErrorInfo error;
    int result = 0;
    {
        CWaitCursor wait;
        manager->UpdateVirtualChannels();
        bool opened = false;
        if (manager->SaveOpenCondition() == -1) {
            error = *manager->GetErrorInfo();
        } else {
            KeepBlockBuffers keep(*manager);
            opened = ReopenSplitData(error) == 0;
            if (opened) {
                RoadResetWorkspaceBlock(*this, -1);
                result = SplitRange(from, to, error);
            }
        }
        if (!opened) {
            result = -1;
        } else {
            // Back to the data as they were, without the kept blocks.
            ErrorInfo reopenError;
            if (ReopenSplitData(reopenError) == -1 && result == 0) {
                error = reopenError;
                result = -1;
            }
        }
    }
    if (result == -1) {
        ShowErrorMessage(m_hWnd, error);
        return;
    }
    FinishSplit();
}

int CMvxMainFrame::SplitRange(double fromMs, double toMs, ErrorInfo& error) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    const SplitTarget target = SplitTargetOf(*manager);
    SplitUndo undo(target);
    // A file of the folder's name is no folder, though making the tree passes over it.
    if (MakeFolderTree(target.folder) != 0 || !plat::FolderExists(target.folder)) {
        error = ErrorInfo{kErrorFolderCreate, target.folder};
        return -1;
    }
    if (manager->SaveConditionAs(undo.ConditionPath().c_str()) == -1) {
        error = *manager->GetErrorInfo();
        undo.Run();
        return -1;
    }
    const int first = NextSplitTriggerNumber(target.folder, target.name);
    for (int k = 0; k < manager->GetDataFileHeaderCount(); ++k) {
        char path[MAX_PATH];
        if (manager->SplitFilePath(path, target.folder.c_str(), target.name.c_str(), first, k))
            undo.Watch(path);
    }
    if (manager->SplitDataFiles(target.folder.c_str(), target.name.c_str(), first, fromMs, toMs, 0, 0) ==
        -1) {
        error = *manager->GetErrorInfo();
        undo.Run();
        return -1;
    }
    return 0;
}

INT_PTR CMvxMainFrame::RunSplitTriggerDialog() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if (IsLxHardware(manager->GetHardware())) {
        CLxTriggerDlg dialog("実行", this);
        dialog.SetCondition(manager->GetLxMeasCond(), manager->GetAfterInfo(), 12);
        return dialog.DoModal();
    }
    if (GxMeasCond* block = Ro1ConditionBlock(*manager)) {
        CGxTriggerDlg dialog("実行", this);
        dialog.SetCondition(block, manager->GetAfterInfo(), 12);
        return dialog.DoModal();
    }
    // RO-1 conditions of other hardware than 0 have no trigger dialog in this build.
    RoadShowNotBuilt(*this);
    return IDCANCEL;
}

void CMvxMainFrame::OnDataSplitTrigger() {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if ((manager->GetStateFlags() & kStateDataOpen) == 0) return;
    if (RunSplitTriggerDialog() != IDOK) return;

    ErrorInfo error;
    int result = 0;
    CTriggerSplitter splitter(*manager);
    {
        CWaitCursor wait;
        manager->UpdateVirtualChannels();
        if (manager->SaveOpenCondition() == -1) {
            error = *manager->GetErrorInfo();
            result = -1;
        } else {
            result = SplitTriggers(splitter, error);
        }
        splitter.FreeBuffers();
    }
    if (result == -1) {
        ShowErrorMessage(m_hWnd, error);
        return;
    }
    FinishSplit();
}

int CMvxMainFrame::SplitTriggers(CTriggerSplitter& splitter, ErrorInfo& error) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if (splitter.Prepare() == -1) {
        error = splitter.GetErrorInfo();
        return -1;
    }
    const SplitTarget target = SplitTargetOf(*manager);
    int result = 0;
    {
        KeepBlockBuffers keep(*manager);
        if (ReopenSplitData(error) == -1) return -1;
        RoadResetWorkspaceBlock(*this, -1);
        SplitUndo undo(target);
        if (splitter.FindTriggers() == -1 || splitter.WriteSplitFiles(target.name.c_str()) == -1) {
            // The splitter has taken back its data files and condition copy; the folder goes
            // when this split made it.
            error = splitter.GetErrorInfo();
            undo.Run();
            result = -1;
        }
    }
    // Back to the data as they were, without the kept blocks.
    ErrorInfo reopenError;
    if (ReopenSplitData(reopenError) == -1 && result == 0) {
        error = reopenError;
        result = -1;
    }
    return result;
}
