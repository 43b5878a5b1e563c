// The operations of the frame and the application that the main road calls: the combos and
// title, the workspace reset, the dB-calibration view and the realtime sample buffers.
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "data/util/data_file_name.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "res/resources.h"

void RoadRefreshViewCombos(CMvxMainFrame& frame, int updateViews) {
    frame.RefreshViewCombos(updateViews != 0 ? TRUE : FALSE);
}

// Callers pass -1 for the current workspace, and do so before an open replaces the channel data
// that its analysis nodes borrow.
void RoadResetWorkspaceBlock(CMvxMainFrame& frame, int workspace) {
    GetMvxApp()->ResetWorkspaceBlock(workspace);
}

void RoadShowDbCalibration(CMvxMainFrame& frame) {
    GetMvxApp()->ShowDbCalibration();
}
void RoadResetSelection(CMvxMainFrame& frame) {
    GetMvxApp()->ResetSelection();
}
void RoadApplyDbCalibration(CMvxMainFrame& frame) {
    GetMvxApp()->ApplyDbCalibration();
}
void RoadCheckChannels(CMvxMainFrame& frame) {
    GetMvxApp()->CheckChannels();
}

void RoadShowNotBuilt(CMvxMainFrame& frame) {
    GetMvxApp()->OnCommandNotBuilt(0);
}

std::optional<std::string> RoadImportStartFolder(CMvxApp& app, HWND owner) {
    CLxDataManager* current = app.currentDataManager;
    // With nothing open there is nothing to write back, so the settings' folder is returned as it
    // stands.
    if ((current->GetStateFlags() & kStateConditionOpen) == 0) return app.FindDataPath;
    // Done before the save so that the file is written with the virtual channels up to date.
    current->UpdateVirtualChannels();
    if (current->SaveOpenCondition() == -1) {
        ShowErrorMessage(owner, *current->GetErrorInfo());
        // An empty optional means failure, which keeps it distinct from a folder that is merely an
        // empty string.
        return std::nullopt;
    }
    return current->GetDataFolderString();
}

std::string RoadFullPath(const std::string& path) {
    // A leading slash of either kind or a drive makes a path whole; an empty path is never whole
    // and ends up as the current folder.
    const bool absolute =
        !path.empty() && (path[0] == '/' || path[0] == '\\' || !SplitPath(path).drive.empty());
    if (absolute) return path;
    const std::string folder = plat::GetCurrentFolder();
    // Without a known current folder the path is returned unchanged, still relative.
    if (folder.empty()) return path;
    if (path.empty()) return folder;
    // The slash is added only when missing: "/run" and "data" give "/run/data", while "/" and
    // "data" give "/data" and not "//data".
    return folder + (folder.back() == '/' ? "" : "/") + path;
}

// SaveOpenConditionFirst relies on this: on false it skips the write but still reports the
// condition as open, so its callers go on to remove the markers.
bool RoadConditionFileExists(CLxDataManager& manager) {
    char path[MAX_PATH];
    JoinPath(path, manager.GetDataFolderString(), manager.GetCondFileNameString());
    return plat::FileExists(path);
}

// Takes the bare code, without folder or extension. True means refused, so callers must stop on
// true.
bool RoadRefusedTestCode(HWND owner, const std::string& code) {
    const char c = FindRefusedTestCodeChar(code);
    if (c == 0) return false;
    plat::MessageBox(owner, RefusedTestCodeMessage(c), kProductName, MB_OK | MB_ICONEXCLAMATION);
    return true;
}
