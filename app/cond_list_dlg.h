// CConditionListDlg: the modal list of every test condition (".MXC") or template (".MXT") in a
// folder and its subfolders, behind File > open test condition and open template. New, Edit,
// Copy and Delete work in place; New and Edit edit a private data manager and view set, so the
// workspaces stay untouched until the command opens the chosen file. User-interface thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "graph/core/view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/gui/dialog.h"
#include "platform/gui/list_ctrl.h"
#include "platform/message_box.h"

class CMvxApp;

// Where templates are kept: the template folder setting; while it is empty the data folder
// setting, and while that is empty too the folder the program runs in, where conditions go then.
std::string TemplateFolderOf(const CMvxApp& app);

class CConditionListDlg : public CDialog {
public:
    // `kind` "MXT" lists templates, anything else test conditions.
    explicit CConditionListDlg(const std::string& kind, CWnd* parent = nullptr);
    ~CConditionListDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    bool IsTemplateList() const { return kind == "MXT"; }
    // Selects row `row` as a click would.
    void SelectRow(int row);
    int GetRowCount() const { return static_cast<int>(entries.size()); }

    CListCtrl list;
    std::string kind;
    std::string folder;
    std::string chosenFolder;
    std::string chosenName;
    // {title, folder} per row, in row order.
    std::vector<std::pair<std::string, std::string>> entries;

private:
    void OnFolderKillFocus();
    void OnBrowse();
    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnImportDove();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    void Refresh();
    void Scan(const std::string& path);
    void Fill();
    // The folder edit's text as `folder`; with `create` a missing folder is made (after the
    // question when `ask`). False when the user declined, or after the message that it could
    // not be made.
    bool TakeFolder(bool create, bool ask);
    // The selected row, or -1 after the message that none is.
    int SelectedEntry();
    // The target file of New, Copy and the DOVErad import for `code`; false (after its message)
    // when it may not be written: data files of the code exist there, or the user keeps the
    // existing file (asked with `questionIcon`).
    bool FormTarget(const std::string& code, std::string& targetFolder, std::string& targetFile,
                    UINT questionIcon = MB_ICONQUESTION);
    // The editor over the condition New or the DOVErad import made in the private data
    // manager; its OK writes it into `targetFolder` (the condition's ranges brought up to date
    // first when `updateRanges`).
    void RunEditorOverNew(const std::string& targetFolder, bool updateRanges);
    std::string EntryFile(int index) const;
    const char* Ext() const { return IsTemplateList() ? ".MXT" : ".MXC"; }
    void Choose(int index);

    CViewSet viewSet_;
    CLxDataManager manager_;
    // The first folder of the last scan whose entries could not be listed; empty when none.
    std::string unreadable_;
};
