// File > import and export DOVErad: header files with their sample files become data files of a
// test condition, and chosen data files are written out as such pairs. The file work runs in
// workspace 1's data manager with the batch progress dialog; the foreground reopens an import's
// condition and first data file, and an export leaves the foreground alone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_progress_dlg.h"
#include "app/data_file_list_dlg.h"
#include "app/dove_progress_link.h"
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "data/util/data_file_name.h"
#include "data/util/error_info.h"
#include "manager/dove_transfer.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/resources.h"

namespace {

constexpr const char* kDoveFilter = "DOVErad (*.hdr)|*.hdr|";

}  // namespace

void CMvxMainFrame::AddDoveCommands() {
    AddCommand(kCmdImportDove, &CMvxMainFrame::OnImportDove);
    AddCommand(kCmdExportDove, &CMvxMainFrame::OnExportDove);
}

int CMvxMainFrame::ChooseDoveImportCondition() {
    CMvxApp* app = GetMvxApp();
    m_doveImportFlags[0] = 0;
    m_doveImportFlags[1] = 0;
    const std::optional<std::string> folder = RoadImportStartFolder(*app, m_hWnd);
    if (!folder) return -1;
    // A name that does not exist yet may be typed: it names the condition made from a header.
    CFileDialog conditionDialog(FALSE, "mxc", nullptr, 0, "試験条件 (*.mxc)|*.mxc|", this);
    conditionDialog.m_title = "試験条件の選択／新規作成";
    conditionDialog.m_initialFolder = *folder;
    if (conditionDialog.DoModal() != IDOK) return -1;
    const std::string conditionPath = conditionDialog.GetPathName();
    const bool exists = plat::FileExists(conditionPath);
    std::string headerPath;
    if (!exists) {
        // The title becomes the test code of the new condition and of its data files.
        if (RoadRefusedTestCode(m_hWnd, conditionDialog.GetFileTitle())) return -1;
        CFileDialog headerDialog(TRUE, "hdr", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kDoveFilter,
                                 this);
        headerDialog.m_title = "試験条件作成DOVEradを開く";
        headerDialog.m_initialFolder = app->currentDataManager->GetDataFolderString();
        if (headerDialog.DoModal() != IDOK) return -1;
        headerPath = headerDialog.GetPathName();
    }
    CLxDataManager& background = app->dataManagers[1];
    // The analyses borrow channel data of the condition that is replaced.
    app->ResetWorkspaceBlock(1);
    int trigger = 0;
    ErrorInfo error;
    if (PrepareDoveImportCondition(background, conditionPath, headerPath, &trigger, error) == -1) {
        ShowErrorMessage(m_hWnd, error);
        return -1;
    }
    if (exists && RoadRefusedTestCode(m_hWnd, background.GetTestCodeString())) {
        background.Clear();
        return -1;
    }
    m_doveImportFlags[0] = trigger;
    // An import always continues the numbering of the condition's data.
    m_doveImportFlags[1] = 1;
    return 0;
}

void CMvxMainFrame::OnImportDove() {
    CMvxApp* app = GetMvxApp();
    if (ChooseDoveImportCondition() == -1) return;
    CLxDataManager& background = app->dataManagers[1];
    CFileDialog headerDialog(TRUE, "hdr", nullptr,
                             OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kDoveFilter, this);
    headerDialog.m_title = "インポートするDOVEradの選択";
    headerDialog.m_initialFolder = background.GetDataFolderString();
    if (headerDialog.DoModal() != IDOK) return;
    const std::vector<std::string>& paths = headerDialog.GetPathNames();
    if (paths.empty()) return;

    DoveImportOutcome outcome;
    {
        auto progress = std::make_unique<CBatchProgressDlg>();
        progress->Create("DOVErad ｲﾝﾎﾟｰﾄ", this);
        progress->SetStep(1);
        progress->SetRange(0, static_cast<int>(paths.size()));
        CDoveProgressLink link(*progress, m_hWnd, app);
        outcome = ImportDoveFiles(background, paths, m_doveImportFlags[0], link);
        m_doveImportFlags[0] = outcome.nextTrigger;
        if (outcome.limitError.code != 0) ShowErrorMessage(m_hWnd, outcome.limitError);
        if (!outcome.stopped) progress->WaitUntilClosed();
    }
    // A condition that was not stored would not be the one the imported data were checked
    // against: the foreground takes nothing over.
    if (outcome.conditionError.code != 0) {
        ShowErrorMessage(m_hWnd, outcome.conditionError);
        return;
    }

    // The foreground takes the condition over, with the first file that was written.
    RemoveMarkers(0);
    OpenInFolder(background.GetDataFolderString(), background.GetCondFileNameString(), outcome.firstFile);
}

void CMvxMainFrame::OnExportDove() {
    CMvxApp* app = GetMvxApp();
    const std::optional<std::string> folder = RoadImportStartFolder(*app, m_hWnd);
    if (!folder) return;
    CDataFileListDlg list(0, 0, 0, 0, "", "", "");
    list.SetFolder(*folder);
    list.okText = "実行(&E)";
    if (list.DoModal() != IDOK) return;
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSelectedCount(); ++i) names.push_back(list.GetSelectedName(i));

    auto progress = std::make_unique<CBatchProgressDlg>();
    progress->Create("DOVErad ｴｸｽﾎﾟｰﾄ", this);
    progress->SetStep(1);
    progress->SetRange(0, static_cast<int>(names.size()));
    CDoveProgressLink link(*progress, m_hWnd, app);
    app->SelectWorkspace(1);
    const bool completed =
        ExportDoveFiles(m_doveExporter, *app->currentDataManager, list.folder, names, link);
    app->SelectWorkspace(0);
    if (completed) progress->WaitUntilClosed();
}
