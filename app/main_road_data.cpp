// Opening data files and switching between the data files of the open test code.
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/display_notice.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "platform/system_info.h"

void CMvxMainFrame::OnOpenData() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* manager = app->currentDataManager;
    const std::optional<bool> wasOpen = SaveOpenConditionFirst();
    if (!wasOpen) return;
    std::string folder;
    std::string name;
    std::vector<int> channels;
    if (RunDataFileListDialog(folder, name, channels) != IDOK) return;
    if (*wasOpen) RemoveMarkers(0);
    // A failed open leaves the folder and read options as they were too.
    COpenRollback rollback(*manager);
    manager->SetDataFolder(folder.c_str());
    manager->ClearReadChannels();
    manager->ClearReadTimeRange();
    if (app->DataFileRead_ChFlag != 0) {
        for (const int id : channels) manager->AddReadChannel(id);
    }
    // Analysis nodes borrow the channel data that the open replaces.
    RoadResetWorkspaceBlock(*this, -1);
    int result = 0;
    {
        CWaitCursor wait;
        plat::RepaintNow(this);
        result = manager->OpenDataFileWithReadOptions(name.c_str());
    }
    if (rollback.Finish(result) == -1) {
        ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
        ShowRestoredData();
        return;
    }
    char path[MAX_PATH];
    app->AddToRecentFileList(JoinPath(path, folder.c_str(), name.c_str()));
    ShowNewData();
}

bool CMvxMainFrame::OpenDataFile(const char* path) {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr || path == nullptr) return false;
    const std::optional<bool> wasOpen = SaveOpenConditionFirst();
    if (!wasOpen) return false;
    // Split without the path-buffer limit: a record that lies too deep to be read is named by
    // its whole path.
    const PathParts parts = SplitPath(path);
    if (*wasOpen) RemoveMarkers(0);
    if (!OpenInFolder(FolderOfPath(path), "", parts.name + parts.ext)) return false;
    app->AddToRecentFileList(path);
    return true;
}

bool CMvxMainFrame::OpenInFolder(const std::string& folder, const std::string& condFile,
                                 const std::string& dataFile) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    COpenRollback rollback(*manager);
    manager->SetDataFolderString(folder);
    manager->SetCondFileNameString(condFile);
    // Analysis nodes borrow the channel data that the open replaces.
    RoadResetWorkspaceBlock(*this, -1);
    int result = 0;
    {
        CWaitCursor wait;
        plat::RepaintNow(this);
        result = dataFile.empty() ? manager->OpenCondition() : manager->OpenDataFile(dataFile.c_str());
    }
    if (rollback.Finish(result) == -1) {
        ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
        ShowRestoredData();
        return false;
    }
    ShowNewData();
    return true;
}

void CMvxMainFrame::ReportUnreadResampledFiles() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr) return;
    for (const std::string& path : app->currentDataManager->TakeUnreadResampledFiles())
        ShowErrorMessage(m_hWnd, ErrorInfo{kErrorResampledFileRead, path});
}

namespace {

// One step through the data-file list: `previous` towards the first file.
void SwitchDataFile(CMvxMainFrame& frame, bool previous) {
    CLxDataManager* manager = GetMvxApp()->currentDataManager;
    if ((manager->GetStateFlags() & kStateDataOpen) != 0) {
        const int count = manager->GetDataFileNameCount();
        const int current = manager->GetCurrentDataFileNo();
        if (count <= 1) return;
        if (previous ? current == 0 : current >= count - 1) return;
    }
    RoadResetWorkspaceBlock(frame, -1);
    int result = 0;
    ErrorInfo error;
    {
        CWaitCursor wait;
        plat::RepaintNow(&frame);
        result = previous ? manager->OpenPreviousDataFile() : manager->OpenNextDataFile();
        // Taken at once: what follows may report errors of its own.
        if (result == -1) error = *manager->GetErrorInfo();
        frame.RemoveTriggerFiles();
    }
    if (result == -1) {
        ShowErrorMessage(frame.m_hWnd, error);
        return;
    }
    frame.ShowShortDataNote();
    frame.ReportUnreadResampledFiles();
}

}  // namespace

void CMvxMainFrame::OnPreviousFile() {
    SwitchDataFile(*this, true);
}

void CMvxMainFrame::OnNextFile() {
    SwitchDataFile(*this, false);
}

void CMvxMainFrame::RemoveTriggerFiles() {
    CViewSet* viewSet = GetMvxApp()->currentViewSet;
    RoadRefreshViewCombos(*this, 0);
    RoadResetWorkspaceBlock(*this, -1);
    DisplayNotice notice;
    notice.hwnd = m_hWnd;
    notice.code = kNoticeDataSwitched;
    viewSet->PostDataEvent(notice);
    viewSet->BroadcastNotice(notice);
}
