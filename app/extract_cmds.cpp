// Data > 抽出 (the current graph's table of per-channel values, shown and saved as CSV), Data >
// 音再生 (the cursor range played and saved as WAVE) and File > 環境設定 with what the frame
// brings up to date after it. The table and the sound go through per-run working files, which
// every run deletes; a saved copy is written beside its target and renamed when complete.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/env_settings_dlg.h"
#include "app/extraction_dlg.h"
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/sound_play_dlg.h"
#include "app/text_table_dlg.h"
#include "data/files/record_stream.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "graph/core/display_notice.h"
#include "graph/core/graph_factory.h"
#include "graph/core/graph_family.h"
#include "graph/core/multi_view.h"
#include "graph/core/notice_codes.h"
#include "graph/core/view_record.h"
#include "graph/core/view_set.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/doc_view.h"
#include "res/command_ids.h"

namespace {

bool DataOpen(CMvxApp* app) {
    return app && (app->currentDataManager->GetStateFlags() & kStateDataOpen) != 0;
}

// The extraction's working file: beside the sound's, one per user and run.
std::string PickupWorkingPath(const CMvxApp& app) {
    std::string path = app.wavePath;
    if (const std::size_t dot = path.rfind('.'); dot != std::string::npos) path.resize(dot);
    return path + ".MvxPickup.csv";
}

// Offers `name` in a save dialog opened on `folder` and copies the working file there; the
// chosen folder becomes `folder`. A failed copy is reported with its path as `errorCode`.
void SaveWorkingCopy(CWnd* owner, const std::string& working, const char* name, const char* ext,
                     const char* filter, const char* title, std::string& folder, int errorCode) {
    CFileDialog save(FALSE, ext, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, owner);
    save.m_title = title;
    save.m_initialFolder = folder;
    if (save.DoModal() != IDOK) return;
    const std::string target = save.GetPathName();
    if (!CopyWholeFile(working, target)) {
        ShowErrorMessage(owner->m_hWnd, ErrorInfo{errorCode, target});
        return;
    }
    char chosen[260] = {};
    folder = GetFolderOfPath(chosen, target);
}

// Deletes a working file when the command that made it ends, however it ends.
struct WorkingFile {
    std::string path;
    ~WorkingFile() {
        if (!path.empty()) plat::DeleteFile(path);
    }
};

}  // namespace

void CMvxMainFrame::AddExtractCommands() {
    AddCommand(kCmdExtractAll, &CMvxMainFrame::OnDataExtractAll);
    AddCommand(kCmdExtractRange, &CMvxMainFrame::OnDataExtractRange);
    AddCommand(kCmdSoundPlayback, &CMvxMainFrame::OnDataSound);
    AddCommand(kCmdEnvironment, &CMvxMainFrame::OnEnvironment);
}

BOOL CMvxMainFrame::IsTimeGraphView() {
    CMvxApp* app = GetMvxApp();
    const GraphKindDescriptor* kind = app ? FindShownKind(app->currentViewSet->GetCurrentView()) : nullptr;
    return kind != nullptr && kind->displayGroup != DisplayGroupKind::kNone;
}

void CMvxMainFrame::OnDataExtractAll() {
    ExtractTable(kNoticeStatisticsAll, "抽出 [全ﾃﾞｰﾀ]");
}

void CMvxMainFrame::OnDataExtractRange() {
    ExtractTable(kNoticeStatisticsRange, "抽出 [指定範囲]");
}

void CMvxMainFrame::ExtractTable(UINT code, const char* caption) {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    CViewSet* views = app->currentViewSet;
    WorkingFile working{PickupWorkingPath(*app)};
    if (IsTimeGraphView()) {
        CExtractionDlg dialog(this);
        dialog.SetParams(app->PickupDataLine, app->PeakDetectCoef, app->PickupParam_Averaging);
        if (dialog.DoModal() != IDOK) return;
        dialog.GetParams(&app->PickupDataLine, &app->PeakDetectCoef, app->PickupParam_Averaging);
        // The graphs search peaks with the shared coefficient.
        app->ShareGraphSettings();
    }
    intptr_t reply = 0;
    {
        CWaitCursor wait;
        reply = views->SendNotice(DisplayNotice{m_hWnd, code, reinterpret_cast<WPARAM>(working.path.c_str()),
                                                static_cast<LPARAM>(app->PickupDataLine)});
    }
    const auto* error = reinterpret_cast<const GraphErrorRecord*>(reply);
    if (!error) return;
    if (error->code != 0) {
        ShowErrorMessage(m_hWnd, ErrorInfo{error->code, error->text});
        return;
    }
    CTextTableDlg table(caption, this);
    table.okText = "保存";
    table.path = working.path;
    if (table.DoModal() != IDOK) return;
    char name[260] = {};
    views->SendNotice(
        DisplayNotice{m_hWnd, kNoticeCsvFileName, reinterpret_cast<WPARAM>(name), static_cast<LPARAM>(code)});
    SaveWorkingCopy(this, working.path, name, "csv", "CSV (*.csv)|*.csv|", "CSVファイルを保存",
                    app->PickupPath, kErrorCsvWrite);
}

void CMvxMainFrame::OnDataSound() {
    CMvxApp* app = GetMvxApp();
    if (!DataOpen(app)) return;
    std::int32_t range[10] = {};
    if (QueryViewSet(range) == -1) return;
    WorkingFile working{app->wavePath};
    CSoundPlayDlg dialog(range, this);
    dialog.stereo = app->soundStereo;
    dialog.leftChannel = app->soundLeftChannel;
    dialog.rightChannel = app->soundRightChannel;
    const INT_PTR result = dialog.DoModal();
    app->soundStereo = dialog.stereo;
    app->soundLeftChannel = dialog.leftChannel;
    app->soundRightChannel = dialog.rightChannel;
    if (result != IDOK) return;
    char title[260] = {};
    GetFileTitleOfPath(title, app->currentDataManager->GetDataFileNameString());
    const std::string name = std::string(title) + ".WAV";
    SaveWorkingCopy(this, working.path, name.c_str(), "wav", "WAVE (*.wav)|*.wav|", "WAVEファイルを保存",
                    app->WavePath, kErrorWaveWrite);
}

void CMvxMainFrame::OnEnvironment() {
    CMvxApp* app = GetMvxApp();
    if (!app) return;
    const int xyFlag = app->RtXYbufFlag;
    const int xyMarkSize = app->RtXYbufMarkSize;
    CEnvSettingsDlg dialog;
    if (dialog.DoModal() == IDOK) {
        CLxDataManager* manager = app->currentDataManager;
        CViewSet* views = app->currentViewSet;
        if (dialog.peakHoldChanged) {
            if (DataOpen(app)) {
                manager->UpdateVirtualChannels();
                // The reread takes the condition from its file: unsaved, nothing is reread.
                if (manager->SaveOpenCondition() == -1) {
                    ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
                } else {
                    const int current = views->GetCurrentIndex();
                    // The tracking analyses borrow channel arrays that the reread replaces.
                    RoadResetWorkspaceBlock(*this, -1);
                    int opened = 0;
                    {
                        CWaitCursor wait;
                        const std::string name = manager->GetDataFileNameString();
                        opened = manager->OpenDataFile(name.c_str());
                    }
                    if (opened == -1) ShowErrorMessage(m_hWnd, *manager->GetErrorInfo());
                    views->SetCurrentView(current);
                    RoadRefreshViewCombos(*this, 1);
                    RoadResetWorkspaceBlock(*this, -1);
                }
            }
            RepaintWindow();
        } else if (dialog.framePosChanged) {
            views->PostDataEvent(DisplayNotice{m_hWnd, kNoticeRefresh});
            RepaintWindow();
        } else if (dialog.displayChanged) {
            RepaintWindow();
        }
    }
    if (DataOpen(app) && (app->RtXYbufFlag != xyFlag || app->RtXYbufMarkSize != xyMarkSize))
        app->currentViewSet->BroadcastNotice(DisplayNotice{m_hWnd, kNoticeTriggerStarted});
}
