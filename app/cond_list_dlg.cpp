/*
 * Runs the modal browser for condition or template files below one root folder, in which the user
 * opens, makes, edits, copies or deletes them. A refresh rescans the root `folder` into `entries`
 * and refills the list from it, so a row number is also an index into `entries`. Commands that
 * make a file ask for a test code, turn it into a target path and check that path before anything
 * is written there. Accepting a row records its folder and title, stores the root in the
 * application's settings and ends the dialog with IDOK.
 */
#include "app/cond_list_dlg.h"

#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/overwrite_confirm_dlg.h"
#include "app/test_code_dlg.h"
#include "controls/folder_browser.h"
#include "data/files/data_file_list.h"
#include "data/files/record_stream.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "manager/state_flags.h"
#include "platform/dir_search.h"
#include "platform/file.h"
#include "platform/gui/common_dialogs.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "res/resources.h"
#include "res/road_dialogs.h"

namespace {

constexpr UINT kStop = MB_OK | MB_ICONSTOP;
constexpr UINT kExclamation = MB_OK | MB_ICONEXCLAMATION;
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION;

// The loop takes off a whole run of separators, so "C:\data\\" becomes "C:\data". The size check
// leaves a lone "\" standing, since stripping it would turn the root into an empty path.
std::string WithoutTrailingSeparator(std::string text) {
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    return text;
}

}  // namespace

std::string TemplateFolderOf(const CMvxApp& app) {
    if (!app.FindTemplatePath.empty()) return app.FindTemplatePath;
    return app.FindDataPath.empty() ? plat::GetCurrentFolder() : app.FindDataPath;
}

// The private manager is tied to the private view set first; the application, where there is one,
// then lends its services and prepares the views. The handlers are registered here, before the
// window exists.
CConditionListDlg::CConditionListDlg(const std::string& kind, CWnd* parent)
    : CDialog(kIdConditionListDlg, parent), kind(kind) {
    manager_.SetViewSet(&viewSet_);
    if (CMvxApp* app = GetMvxApp()) {
        manager_.SetAppServices(app);
        app->InitViewSet(&viewSet_);
    }
    // The edit is watched for losing the focus, not for each change, so a half-typed path does not
    // start a scan.
    AddControlNotify(kIdCondListFolder, EN_KILLFOCUS, &CConditionListDlg::OnFolderKillFocus);
    AddControlNotify(kIdCondListBrowse, BN_CLICKED, &CConditionListDlg::OnBrowse);
    AddControlNotify(kIdCondListNew, BN_CLICKED, &CConditionListDlg::OnNew);
    AddControlNotify(kIdCondListEdit, BN_CLICKED, &CConditionListDlg::OnEdit);
    AddControlNotify(kIdCondListCopy, BN_CLICKED, &CConditionListDlg::OnCopy);
    AddControlNotify(kIdCondListDelete, BN_CLICKED, &CConditionListDlg::OnDelete);
    AddControlNotify(kIdCondListImportDove, BN_CLICKED, &CConditionListDlg::OnImportDove);
    AddNotify(kIdCondListList, NM_DBLCLK, &CConditionListDlg::OnListDoubleClick);
}

// The window has to go while `list` and the other members still exist: the base class destructor
// runs after they have been destroyed.
CConditionListDlg::~CConditionListDlg() {
    DestroyWindow();
}

void CConditionListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kIdCondListList, list);
}

// The base call comes first because the columns go into `list`, which DoDataExchange binds to its
// control. Without an application object the starting folder is empty and the scan adds no
// entries.
BOOL CConditionListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CMvxApp* app = GetMvxApp();
    if (IsTemplateList()) {
        SetWindowText("テンプレートを開く");
        folder = app != nullptr ? TemplateFolderOf(*app) : std::string();
        list.InsertColumn(0, "ﾃﾝﾌﾟﾚｰﾄ", LVCFMT_LEFT, 200);
        // The DOVErad import makes a test condition, so its button has no place in the template
        // list.
        if (CWnd* dove = GetDlgItem(kIdCondListImportDove)) dove->ShowWindow(SW_HIDE);
    } else {
        SetWindowText("試験条件を開く");
        folder = app != nullptr ? app->FindDataPath : std::string();
        list.InsertColumn(0, "試験条件", LVCFMT_LEFT, 200);
    }
    list.InsertColumn(1, "ﾌｫﾙﾀﾞ", LVCFMT_LEFT, 300);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The edit starts with the form that TakeFolder produces. Leaving it untouched then gives an
    // equal string in OnFolderKillFocus and no needless rescan.
    folder = WithoutTrailingSeparator(folder);
    SetDlgItemText(kIdCondListFolder, folder);
    if (CWnd* import = GetDlgItem(kIdCondListImport)) import->ShowWindow(SW_HIDE);
    Refresh();
    return TRUE;
}

// Rows and entries are rebuilt together, as every command indexes one by the other. Clearing
// `unreadable_` lets the new scan record its own first failure, and the message comes after Fill,
// when what could be read is already listed.
void CConditionListDlg::Refresh() {
    entries.clear();
    unreadable_.clear();
    Scan(folder);
    Fill();
    // The list alone would not tell a folder that cannot be read from one without files.
    if (!unreadable_.empty())
        plat::MessageBox(m_hWnd, WithErrorDetail(kFolderReadFailedText, unreadable_), kProductName, kStop);
}

// Works recursively: the matching files of this folder come first, then those of its subfolders.
// With a.MXC in D:\x and b.MXC in D:\x\y, the entry for D:\x precedes the one for D:\x\y. Title
// and folder are kept apart; EntryFile joins them with the extension again.
void CConditionListDlg::Scan(const std::string& path) {
    // This test stands before the return below, so a folder that is refused there can still be
    // reported. Once a folder is recorded, later ones do not replace it.
    if (unreadable_.empty() && plat::IsUnlistableFolder(path)) unreadable_ = path;
    if (path.empty() || !plat::FolderExists(path)) return;
    char pattern[MAX_PATH];
    plat::FindData found;
    JoinPathExt(pattern, path, "*", Ext());
    {
        plat::FileFinder finder;
        for (bool more = pattern[0] != '\0' && finder.FindFirst(pattern, found); more;
             more = finder.FindNext(found)) {
            // A folder whose name ends in the extension matches the pattern too; the second pass
            // deals with folders.
            if (found.isFolder) continue;
            char title[MAX_PATH];
            GetFileTitleOfPath(title, found.name);
            entries.emplace_back(title, path);
        }
    }
    // Subfolder names are gathered before any recursion, so the search of this folder has run to
    // its end before another one starts below it.
    std::vector<std::string> folders;
    JoinPath(pattern, path, "*");
    plat::FileFinder finder;
    for (bool more = pattern[0] != '\0' && finder.FindFirst(pattern, found); more;
         more = finder.FindNext(found)) {
        // A hidden folder is left out together with everything below it. Files are not tested for
        // being hidden.
        if (found.isFolder && !found.isHidden) folders.push_back(found.name);
    }
    for (const std::string& name : folders) {
        char sub[MAX_PATH];
        JoinPath(sub, path, name);
        if (sub[0] != '\0') Scan(sub);
    }
}

// Each row is inserted at the index of its entry. SelectedEntry and OnListDoubleClick rely on that
// equality, so sorting the list alone would make the commands act on the wrong file.
void CConditionListDlg::Fill() {
    list.DeleteAllItems();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = list.InsertItem(static_cast<int>(i), entries[i].first);
        list.SetItemText(row, 1, entries[i].second);
    }
}

// `folder` is assigned at the very end, so both refusals leave the previous folder in force. An
// empty text is accepted without trying to create anything, and with `create` off the result is
// true for any text.
bool CConditionListDlg::TakeFolder(bool create, bool ask) {
    std::string text = GetDlgItemText(kIdCondListFolder);
    if (text.size() > MAX_PATH) text.resize(MAX_PATH);
    text = WithoutTrailingSeparator(text);
    if (create && !text.empty() && !plat::FolderExists(text)) {
        if (ask) {
            const std::string question = "フォルダ \"" + text + "\" を作成します。よろしいですか？";
            if (plat::MessageBox(m_hWnd, question, kProductName, kQuestion) != IDYES) {
                // Puts the user back in the edit to correct the name that was just declined.
                if (CWnd* edit = GetDlgItem(kIdCondListFolder)) edit->SetFocus();
                return false;
            }
        }
        if (!RoadMakeFolder(m_hWnd, text)) return false;
    }
    folder = text;
    return true;
}

// Leaving the edit does not create a folder; a missing one simply lists nothing. The comparison
// spares a recursive scan when the text has not changed.
void CConditionListDlg::OnFolderKillFocus() {
    const std::string previous = folder;
    TakeFolder(false, false);
    if (folder != previous) Refresh();
}

void CConditionListDlg::OnBrowse() {
    std::string chosen;
    CFolderBrowser browser;
    // The browser delivers its result through this pointer, so `chosen` has to live until Browse
    // returns.
    browser.result = &chosen;
    browser.initialFolder = folder;
    browser.title = IsTemplateList() ? "テンプレート フォルダ選択" : "データフォルダ選択";
    browser.owner = this;
    if (!browser.Browse()) return;
    // TakeFolder reads the edit and not `chosen`, so the text must be set before it is called. If
    // the folder is declined or cannot be made, `folder` keeps its value and the refresh lists
    // that one again.
    SetDlgItemText(kIdCondListFolder, chosen);
    TakeFolder(true, true);
    Refresh();
}

int CConditionListDlg::SelectedEntry() {
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && row < static_cast<int>(entries.size())) return row;
    plat::MessageBox(m_hWnd,
                     IsTemplateList() ? "テンプレートが選択されていません" : "試験条件が選択されていません",
                     kProductName, kExclamation);
    return -1;
}

void CConditionListDlg::SelectRow(int row) {
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// `index` must be a valid entry, since it is not checked here. In a condition list the entry
// {"DEMO", "C:\data"} gives "C:\data\DEMO.MXC".
std::string CConditionListDlg::EntryFile(int index) const {
    char path[MAX_PATH];
    JoinPathExt(path, entries[index].second, entries[index].first, Ext());
    return path;
}

// The setting receives the root that was listed, while `chosenFolder` receives the entry's own
// folder. With root C:\data and an entry in C:\data\A, the setting becomes C:\data, so the next
// list starts at the same root.
void CConditionListDlg::Choose(int index) {
    if (CMvxApp* app = GetMvxApp()) {
        (IsTemplateList() ? app->FindTemplatePath : app->FindDataPath) = folder;
    }
    chosenFolder = entries[index].second;
    chosenName = entries[index].first;
    EndDialog(IDOK);
}

BOOL CConditionListDlg::PreTranslateMessage(MSG* msg) {
    // Enter in the folder edit lists that folder; it does not accept the dialog.
    const CWnd* edit = GetDlgItem(kIdCondListFolder);
    // Returning TRUE marks the key as handled, which keeps it from the dialog's default button.
    // Unlike leaving the edit, Enter rescans even when the text is unchanged, so it also picks up
    // files that have appeared since.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && edit && msg->hwnd == edit->m_hWnd) {
        TakeFolder(false, false);
        Refresh();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

// The base OnOK is not called, so without a selection the dialog stays open after the message.
void CConditionListDlg::OnOK() {
    if (const int index = SelectedEntry(); index >= 0) Choose(index);
}

// A double click on an empty part of the list selects nothing and is ignored without the message
// OnOK would give.
void CConditionListDlg::OnListDoubleClick(NMHDR*, LRESULT*) {
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && row < static_cast<int>(entries.size())) Choose(row);
}

// For code "T1" under C:\data, a nonzero FolderFlag gives C:\data\T1\T1.MXC, and zero gives
// C:\data\T1.MXC. Templates ignore the flag and go straight into the folder. Both output strings
// are filled even when the result is false.
bool CConditionListDlg::FormTarget(const std::string& code, std::string& targetFolder,
                                   std::string& targetFile, UINT questionIcon) {
    CMvxApp* app = GetMvxApp();
    char path[MAX_PATH];
    const std::string base = RoadFullPath(folder);
    if (!IsTemplateList() && app != nullptr && app->FolderFlag != 0) {
        JoinPath(path, base, code);
        targetFolder = path;
    } else {
        targetFolder = base;
    }
    JoinPathExt(path, targetFolder, code, Ext());
    targetFile = path;
    // A free name needs no question. The check for data files below therefore concerns just a
    // condition file that already exists, and it comes before the question about replacing so that
    // the user is not asked in vain.
    if (!plat::FileExists(targetFile)) return true;
    // A condition whose data files exist is never replaced: the data would lose their condition.
    if (!ListDataFilesOfCode(targetFolder, code).empty()) {
        plat::MessageBox(m_hWnd, "既存の試験コードは指定できません", kProductName, kStop);
        return false;
    }
    return AskReplaceFile(m_hWnd, targetFile, questionIcon);
}

void CConditionListDlg::OnNew() {
    CTestCodeDlg codeDlg("追加", kind, 0);
    codeDlg.SetCode("DEMO");
    if (codeDlg.DoModal() != IDOK) return;
    // Takes the edit's text as it stands, without creating the folder yet; that waits until the
    // editor's OK.
    TakeFolder(false, false);
    std::string targetFolder;
    std::string targetFile;
    if (!FormTarget(codeDlg.GetCode(), targetFolder, targetFile)) return;
    manager_.SetDataFolder(targetFolder.c_str());
    // A failure ends the command here, before the editor opens, and names the file that was to be
    // made.
    if (manager_.CreateCondition(kind.c_str(), codeDlg.GetCode().c_str()) == -1) {
        const std::string text =
            std::string(IsTemplateList() ? "テンプレート作成に失敗しました" : "試験条件作成に失敗しました") +
            "\n[ " + targetFile + " ]";
        plat::MessageBox(m_hWnd, text, kProductName, kStop);
        return;
    }
    RunEditorOverNew(targetFolder, true);
    Refresh();
}

// The manager is given the entry's own folder, which may lie below the listed root. No rescan
// follows, because the list shows just titles and folders.
void CConditionListDlg::OnEdit() {
    const int index = SelectedEntry();
    if (index < 0) return;
    manager_.SetDataFolder(entries[index].second.c_str());
    char name[MAX_PATH];
    // An empty folder part yields the bare file name, such as "DEMO.MXC", since the folder has
    // been set on the manager separately.
    JoinPathExt(name, "", entries[index].first, Ext());
    if (manager_.ReadCondition(name) == -1) return;
    CMvxMainFrame* frame = GetMvxApp() != nullptr ? GetMvxApp()->GetMainFrame() : nullptr;
    // A save that fails keeps the editor open over the edit.
    if (frame != nullptr)
        frame->RunConditionEditor(manager_, 1, 1, [this] { return RoadSaveEditedCondition(manager_); });
}

void CConditionListDlg::OnCopy() {
    const int index = SelectedEntry();
    if (index < 0) return;
    // The path is copied into a string before the code dialog opens, so a rescan in between could
    // not change which file is the source.
    const std::string source = EntryFile(index);
    CTestCodeDlg codeDlg("コピー", kind, 0);
    codeDlg.SetCode("DEMO");
    if (codeDlg.DoModal() != IDOK) return;
    // For conditions a missing folder is made without a question. The template list skips this
    // step and uses `folder` as it was last taken over.
    if (!IsTemplateList() && !TakeFolder(true, false)) return;
    std::string targetFolder;
    std::string targetFile;
    if (!FormTarget(codeDlg.GetCode(), targetFolder, targetFile)) return;
    // With FolderFlag set the target is the code's own subfolder, which may not exist yet.
    if (!RoadMakeFolder(m_hWnd, targetFolder)) return;
    // The copy replaces the target in one step: a failed one leaves what stood there.
    if (source != targetFile && !CopyWholeFile(source, targetFile))
        ShowErrorMessageV(m_hWnd, IsTemplateList() ? kErrorTemplateWrite : kErrorConditionWrite, targetFile);
    Refresh();
}

// The file is compared with the condition of the application's current manager, not with the
// private one, because that is what the workspace has open.
void CConditionListDlg::OnDelete() {
    const int index = SelectedEntry();
    if (index < 0) return;
    const std::string path = EntryFile(index);
    CMvxApp* app = GetMvxApp();
    if (app != nullptr) {
        CLxDataManager* current = app->currentDataManager;
        char open[MAX_PATH];
        JoinPath(open, current->GetDataFolderString(), current->GetCondFileNameString());
        // The path counts just while the state flag says a condition is open, so one that has been
        // closed does not block the deletion.
        if ((current->GetStateFlags() & kStateConditionOpen) != 0 && path == open) {
            plat::MessageBox(
                m_hWnd,
                IsTemplateList() ? "テンプレートは既に開かれています" : "試験条件は既に開かれています",
                kProductName, kExclamation);
            return;
        }
    }
    const std::string question = std::string(IsTemplateList() ? "テンプレートを削除します。よろしいですか？"
                                                              : "試験条件を削除します。よろしいですか？") +
                                 "\n[ " + path + " ]";
    if (plat::MessageBox(m_hWnd, question, kProductName, kQuestion) != IDYES) return;
    plat::DeleteFile(path);
    // The rescan shows the outcome: a file that could not be deleted comes back as a row.
    Refresh();
}

void CConditionListDlg::OnImportDove() {
    CFileDialog headerDialog(TRUE, "hdr", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                             "DOVErad (*.hdr)|*.hdr|", this);
    headerDialog.m_title = "DOVEradを開く";
    headerDialog.m_initialFolder = folder;
    if (headerDialog.DoModal() != IDOK) return;
    CTestCodeDlg codeDlg("インポートDOVEradヘッダー", "MXC", 0);
    codeDlg.SetCode("DEMO");
    if (codeDlg.DoModal() != IDOK) return;
    TakeFolder(false, false);
    std::string targetFolder;
    std::string targetFile;
    // Passing 0 asks about an existing file without an icon flag, unlike New and Copy, which use
    // the default.
    if (!FormTarget(codeDlg.GetCode(), targetFolder, targetFile, 0)) return;
    manager_.SetDataFolder(targetFolder.c_str());
    if (manager_.ImportDoveCondition(headerDialog.GetPathName().c_str(), codeDlg.GetCode().c_str()) == -1) {
        plat::MessageBox(m_hWnd, "試験条件作成に失敗しました\n[ " + targetFile + " ]", kProductName, kStop);
        return;
    }
    // New has the ranges updated before saving; the import passes false and so skips that step.
    RunEditorOverNew(targetFolder, false);
    Refresh();
}

void CConditionListDlg::RunEditorOverNew(const std::string& targetFolder, bool updateRanges) {
    CMvxMainFrame* frame = GetMvxApp() != nullptr ? GetMvxApp()->GetMainFrame() : nullptr;
    if (frame == nullptr) return;
    // Nothing is written unless the user accepts the condition in the editor, whose OK stores
    // it; a save that fails keeps the editor open over the edit.
    ErrorInfo folderError;
    // The callback returns null when the condition was saved and otherwise the error. It captures
    // locals by reference, and `folderError` lives outside it because its address is returned, so
    // the callback must not outlast this call. The folder has to exist before the manager saves
    // into it.
    frame->RunConditionEditor(manager_, 0, 1, [&]() -> const ErrorInfo* {
        if (!RoadMakeFolder(targetFolder, folderError)) return &folderError;
        manager_.SetDataFolder(targetFolder.c_str());
        if (updateRanges) manager_.UpdateConditionRanges();
        return manager_.SaveOpenLxCondition() == -1 ? manager_.GetErrorInfo() : nullptr;
    });
}
