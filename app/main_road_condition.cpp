// Test conditions and templates from the File menu: new, open, open template, save as template.
#include "app/cond_list_dlg.h"
#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/overwrite_confirm_dlg.h"
#include "data/files/data_file_list.h"
#include "data/util/data_file_name.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/resources.h"

namespace {

// Every new condition and template of this edition has this code.
constexpr const char* kDemoCode = "DEMO";

// A condition whose test code (its file title) holds a character that names no file is
// refused before anything that is open is touched; true when refused.
bool RefuseBadTestCode(HWND owner, const std::string& conditionName) {
    // The code is the file title cut out of the name, so "A1.MXC" is checked as "A1"; a zero from
    // FindRefusedTestCodeChar means no character was refused.
    char code[MAX_PATH];
    GetFileTitleOfPath(code, conditionName);
    const char c = FindRefusedTestCodeChar(code);
    if (c == 0) return false;
    plat::MessageBox(owner, RefusedTestCodeMessage(c), kProductName, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

}  // namespace

bool RoadMayWriteCondition(HWND owner, const std::string& folder, const std::string& code,
                           const std::string& file) {
    if (!plat::FileExists(file)) return true;
    // Data files are looked for only once the condition file is known to exist. With even one
    // listed for the code, the answer is no without a question, since those measurements belong to
    // the existing condition.
    if (!ListDataFilesOfCode(folder, code).empty()) {
        plat::MessageBox(owner, "既存の試験コードは指定できません", kProductName, MB_OK | MB_ICONSTOP);
        return false;
    }
    return AskReplaceFile(owner, file);
}

bool RoadMakeFolder(const std::string& folder, ErrorInfo& error) {
    if (MakeFolderTree(folder) == 0) return true;
    // The folder goes into the error as its text, so a message shown later by the caller can still
    // name it.
    error = ErrorInfo{kErrorFolderCreate, folder};
    return false;
}

bool RoadMakeFolder(HWND owner, const std::string& folder) {
    ErrorInfo error;
    if (RoadMakeFolder(folder, error)) return true;
    ShowErrorMessage(owner, error);
    return false;
}

// The new condition is built and edited in `dataManagers[1]`, and the current manager takes it
// only at the end, by opening the written file. Every earlier return therefore leaves the current
// manager's condition in place.
void CMvxMainFrame::OnNewTestCondition() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* current = app->currentDataManager;
    const std::optional<bool> wasOpen = SaveOpenConditionFirst();
    // This tests for an empty optional, which means the write-back failed and its message was
    // already shown. A held false only says that no condition was open, and the command goes on.
    if (!wasOpen) return;
    std::string folder = current->GetDataFolderString();
    if (folder.empty()) folder = app->FindDataPath;
    folder = RoadFullPath(folder);
    char path[MAX_PATH];
    JoinPathExt(path, folder, kDemoCode, ".MXC");
    // Asked before the editor opens, so that a refusal costs the user no edits.
    if (!RoadMayWriteCondition(m_hWnd, folder, kDemoCode, path)) return;
    CLxDataManager& background = app->dataManagers[1];
    // CreateCondition is given only a kind and a code, so the folder has to be set first.
    background.SetDataFolder(folder.c_str());
    if (background.CreateCondition("MXC", kDemoCode) == -1) {
        plat::MessageBox(m_hWnd, "試験条件作成に失敗しました", kProductName, MB_OK | MB_ICONSTOP);
        return;
    }
    // OK stores the condition; a save that fails keeps the editor open over the edit.
    int saved = 0;
    // Declared outside the save step because the step returns its address, which the editor still
    // reads after the step has ended.
    ErrorInfo folderError;
    // The editor runs this on OK: a null result lets it close, an error pointer keeps it open. It
    // can thus run several times, and each run works out the path and folder again.
    const auto save = [&]() -> const ErrorInfo* {
        JoinPathExt(path, background.GetDataFolderString(), kDemoCode, ".MXC");
        char target[MAX_PATH];
        GetFolderOfPath(target, path);
        if (!RoadMakeFolder(target, folderError)) return &folderError;
        background.SetDataFolder(target);
        background.SetConditionKind("MXC", kDemoCode);
        background.UpdateConditionRanges();
        // `saved` carries the outcome past the editor: 0 means written, -1 is reported as an
        // error, and another value counts as no failure here but still prevents the open below.
        saved = background.SaveOpenLxCondition();
        return saved == -1 ? background.GetErrorInfo() : nullptr;
    };
    // Nothing written (cancelled, or the user kept a file another copy changed): the condition
    // that was open stays open.
    if (RunConditionEditor(background, 0, 1, save) != IDOK || saved != 0) return;
    if (*wasOpen) RemoveMarkers(0);
    // The empty data file name makes OpenInFolder open the condition itself rather than a data
    // file.
    OpenInFolder(background.GetDataFolderString(), background.GetCondFileNameString(), "");
}

// Shared by conditions and templates: `kind` selects what the list dialog offers and `ext`
// completes the chosen name, so "A1" with ".MXT" opens "A1.MXT". The open condition is written
// back before the list appears, even if the user then cancels.
void CMvxMainFrame::OpenConditionOfKind(const char* kind, const char* ext) {
    const std::optional<bool> wasOpen = SaveOpenConditionFirst();
    if (!wasOpen) return;
    {
        CConditionListDlg dialog(kind);
        const bool chosen = dialog.DoModal() == IDOK;
        const std::string name = dialog.chosenName + ext;
        // The refusal comes before the markers are removed and the manager's folder is changed, so
        // a bad name leaves the display as it was.
        if (chosen && !RefuseBadTestCode(m_hWnd, name)) {
            if (*wasOpen) RemoveMarkers(0);
            OpenInFolder(dialog.chosenFolder, name, "");
        }
    }
    UpdateTitle();
}

void CMvxMainFrame::OnOpenTestCondition() {
    OpenConditionOfKind("MXC", ".MXC");
}

void CMvxMainFrame::OnOpenTemplate() {
    OpenConditionOfKind("MXT", ".MXT");
}

// Turns the open condition into a template by giving it the template kind, writing it to the
// template folder and opening the result through the same path as any other condition.
void CMvxMainFrame::OnSaveAsTemplate() {
    CMvxApp* app = GetMvxApp();
    CLxDataManager* current = app->currentDataManager;
    if ((current->GetStateFlags() & kStateConditionOpen) == 0) return;
    {
        CWaitCursor wait;
        current->SaveOpenConditionIfExists();
    }
    char path[MAX_PATH];
    JoinPathExt(path, RoadFullPath(TemplateFolderOf(*app)), kDemoCode, ".MXT");
    char folder[MAX_PATH];
    // Taken back from the finished path, so the folder that is created is the one the file is
    // written to.
    GetFolderOfPath(folder, path);
    if (!RoadMakeFolder(m_hWnd, folder)) return;
    // The open template itself is written back without a question.
    char open[MAX_PATH];
    JoinPath(open, current->GetDataFolderString(), current->GetCondFileNameString());
    if (std::string(open) != path && !RoadMayWriteCondition(m_hWnd, folder, kDemoCode, path)) return;
    // A condition that is already a template keeps its kind and code.
    if (current->GetCondFileExtString() != "MXT") current->SetConditionKind("MXT", kDemoCode);
    int result = 0;
    {
        CWaitCursor wait;
        result = current->SaveConditionAs(path);
    }
    // Only -1 has an error to show; another non-zero result ends the command quietly, with markers
    // and views untouched.
    if (result != 0) {
        if (result == -1) ShowErrorMessage(m_hWnd, *current->GetErrorInfo());
        return;
    }
    RemoveMarkers(0);
    OpenInFolder(folder, current->GetCondFileNameString(), "");
}
