// File > import > text: a CSV or text file becomes one trigger of virtual channels of a test
// condition. Workspace 1 chooses or makes the condition and stores the channels; the foreground
// then opens the new data. Old data files that the import replaces are moved aside first and
// removed only once the new ones are written, so a failure leaves the folder as it was.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/text_import_dlg.h"
#include "data/files/data_file_list.h"
#include "data/util/data_file_name.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "manager/dove_transfer.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/resources.h"

namespace {

constexpr const char* kAsideSuffix = ".~old";

// The data and resampled-data files of a code, renamed out of every search while the new data
// are written; Restore puts them back, Discard removes them.
class CAsideFiles {
public:
    // False when a file could not be moved (those moved are back in place).
    bool Move(const std::string& folder, const std::string& code) {
        for (const char* ext : {".MXD", ".MXR"}) {
            for (const std::string& name : ListDataFilesOfCode(folder, code, std::nullopt, ext)) {
                char path[MAX_PATH];
                JoinPath(path, folder, name);
                const std::string aside = std::string(path) + kAsideSuffix;
                if (!plat::MoveFile(path, aside)) {
                    Restore();
                    failed_ = path;
                    return false;
                }
                moved_.emplace_back(path, aside);
            }
        }
        return true;
    }
    void Restore() {
        for (const auto& [path, aside] : moved_) plat::MoveFile(aside, path);
        moved_.clear();
    }
    void Discard() {
        for (const auto& [path, aside] : moved_) plat::DeleteFile(aside);
        moved_.clear();
    }
    const std::string& Failed() const { return failed_; }

private:
    std::vector<std::pair<std::string, std::string>> moved_;
    std::string failed_;
};

// The files of one trigger of a code, of every kind.
std::vector<std::string> TriggerFiles(CLxDataManager& dm, int trigger) {
    char name[MAX_PATH];
    char text[MAX_PATH];
    BuildDataFileName(name, dm.GetTestCodeString(), trigger, 1, 1, dm.GetTriggerNoDigits());
    return ListDataFilesOfCode(dm.GetDataFolderString(), dm.GetTestCodeString(),
                               std::string(GetTriggerNoTextOfDataFile(text, name)));
}

}  // namespace

void CMvxMainFrame::AddTextImportCommands() {
    AddCommand(kCmdImportText, &CMvxMainFrame::OnImportText);
}

int CMvxMainFrame::ChooseTextImportCondition() {
    CMvxApp* app = GetMvxApp();
    m_doveImportFlags[0] = 0;
    m_doveImportFlags[1] = 0;
    const std::optional<std::string> start = RoadImportStartFolder(*app, m_hWnd);
    if (!start) return -1;
    CFileDialog dialog(FALSE, "*.mxc", nullptr, 0, "試験条件 (*.mxc)|*.mxc|", this);
    dialog.m_title = "試験条件の選択／新規作成";
    dialog.m_initialFolder = *start;
    if (dialog.DoModal() != IDOK) return -1;
    const std::string path = dialog.GetPathName();
    char folder[MAX_PATH];
    char fileName[MAX_PATH];
    GetFolderOfPath(folder, path);
    GetFileNameOfPath(fileName, path);
    const bool exists = plat::FileExists(path);
    // The title of a new condition becomes its test code and names its data files.
    if (!exists && RoadRefusedTestCode(m_hWnd, dialog.GetFileTitle())) return -1;
    if (MakeFolderTree(folder) != 0) {
        ShowErrorMessageV(m_hWnd, kErrorFolderCreate, folder);
        return -1;
    }

    CLxDataManager* current = app->currentDataManager;
    CLxDataManager& background = app->dataManagers[1];
    // The analyses borrow channel data of the condition that is replaced.
    app->ResetWorkspaceBlock(1);
    background.SetDataFolder(folder);
    if (!exists) {
        int made = 0;
        {
            CWaitCursor wait;
            made = background.CreateEmptyCondition(dialog.GetFileTitle().c_str());
        }
        if (made == -1 || (background.UpdateVirtualChannels(), background.SaveOpenLxCondition()) == -1) {
            ShowErrorMessage(m_hWnd, *background.GetErrorInfo());
            return -1;
        }
        return 0;
    }
    char open[MAX_PATH];
    JoinPathExt(open, current->GetDataFolderString(), current->GetTestCodeString(), ".MXC");
    const bool foreground = (current->GetStateFlags() & kStateConditionOpen) != 0 &&
                            current->GetCondFileExtString() == "MXC" && path == open;
    background.SetCondFileName(fileName);
    int opened = 0;
    {
        CWaitCursor wait;
        opened = background.OpenCondition();
    }
    if (opened == -1) {
        ShowErrorMessage(m_hWnd, *background.GetErrorInfo());
        return -1;
    }
    if (RoadRefusedTestCode(m_hWnd, background.GetTestCodeString())) {
        background.Clear();
        return -1;
    }
    const MeasCond* cond = background.GetMeasCond();
    if (foreground || (cond != nullptr && cond->numOfModule > 0)) {
        m_doveImportFlags[1] = 1;
    } else {
        const char* question =
            "インポートを継続します。よろしいですか？\n\n"
            "はい　：トリガ番号は [既存ファイルのトリガ番号＋１] から割り振られます\n"
            "いいえ：既存ファイルは削除され、トリガ番号は [ 0 ] から割り振られます";
        if (plat::MessageBox(m_hWnd, question, kProductName, MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_doveImportFlags[1] = 1;
    }
    return 0;
}

void CMvxMainFrame::OnImportText() {
    CMvxApp* app = GetMvxApp();
    if (ChooseTextImportCondition() == -1) return;
    CLxDataManager& background = app->dataManagers[1];
    const bool append = m_doveImportFlags[1] != 0;
    const int trigger = append ? background.FindNextTriggerNumber() : 0;
    if (trigger >= kDoveTriggerLimit) {
        ShowErrorMessage(m_hWnd, DoveTriggerLimitError());
        return;
    }
    m_doveImportFlags[0] = trigger;

    CFileDialog fileDialog(TRUE, "*.csv", nullptr, OFN_HIDEREADONLY, "CSV (*.csv)|*.csv|Text (*.txt)|*.txt|",
                           this);
    fileDialog.m_title = "インポートするテキストファイルの選択";
    fileDialog.m_initialFolder = background.GetDataFolderString();
    if (fileDialog.DoModal() != IDOK) return;
    CTextImportDelimiterDlg delimiterDialog(",\t");
    if (delimiterDialog.DoModal() != IDOK) return;
    auto importDialog = std::make_unique<CTextImportDlg>(fileDialog.GetPathName().c_str(),
                                                         delimiterDialog.delimiters.c_str());
    const INT_PTR ended = importDialog->DoModal();
    if (ended == CTextImportDlg::kFailed) {
        ShowErrorMessage(m_hWnd, importDialog->error);
        return;
    }
    if (ended != CTextImportDlg::kRead) return;

    const std::string folder = background.GetDataFolderString();
    CAsideFiles aside;
    if (!append && !aside.Move(folder, background.GetTestCodeString())) {
        ShowErrorMessageV(m_hWnd, kErrorDataFileWrite, aside.Failed());
        return;
    }
    // No record replaces a file: one that another copy wrote under this number meanwhile stays.
    if (const std::vector<std::string> taken = TriggerFiles(background, trigger); !taken.empty()) {
        aside.Restore();
        char path[MAX_PATH];
        JoinPath(path, folder, taken.front());
        ErrorInfo error{kErrorTriggerNumberOverflow, path, true};
        ShowErrorMessage(m_hWnd, error);
        return;
    }
    if (background.SaveImportedChannels(ToImportedChannels(importDialog->channels), trigger) == -1) {
        const ErrorInfo error = *background.GetErrorInfo();
        for (const std::string& name : TriggerFiles(background, trigger)) {
            char path[MAX_PATH];
            JoinPath(path, folder, name);
            plat::DeleteFile(path);
        }
        aside.Restore();
        // The condition in workspace 1 holds channels that are gone: read it again.
        background.OpenCondition();
        ShowErrorMessage(m_hWnd, error);
        return;
    }
    aside.Discard();
    importDialog.reset();
    const std::string firstFile = background.GetDataFileNameString();
    background.UpdateVirtualChannels();
    if (background.SaveOpenLxCondition() == -1) ShowErrorMessage(m_hWnd, *background.GetErrorInfo());

    RemoveMarkers(0);
    const std::string importedFolder = background.GetDataFolderString();
    const std::string importedCondition = background.GetCondFileNameString();
    background.Clear();
    // An import that does not open leaves open what was open, in its own folder.
    OpenInFolder(importedFolder, importedCondition, firstFile);
}
