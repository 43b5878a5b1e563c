// CLxDataCopyDlg: the data files kept on the LX recorder, in its memory and on the media in it.
// In data-copy mode (0) it copies chosen files to a folder on the PC or on the media and imports
// one file's header as a new test condition; in file-choice mode (any other) it hands one file
// back for analog output, or ends with the condition a header import made. Every recorder
// operation goes to the current data manager's recorder; an imported header becomes a condition
// in the dialog's own data manager, so the workspaces stay untouched. User-interface thread.
#pragma once

#include <cstdint>
#include <string>

#include "controls/report_list_ctrl.h"
#include "graph/core/view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/gui/dialog.h"
#include "platform/gui/image_list.h"
#include "platform/gui/tree_ctrl.h"

class CLX01;

class CLxDataCopyDlg : public CDialog {
public:
    // Modal results.
    static constexpr int kClosed = -1;
    static constexpr int kFileChosen = 0;
    static constexpr int kHeaderImported = 1;
    // Media codes; kMediaCurrent stands for the recorder's current media.
    static constexpr int kMediaMemory = 0;
    static constexpr int kMediaMo = 1;
    static constexpr int kMediaPcCard = 2;
    static constexpr int kMediaPc = 255;
    static constexpr int kMediaCurrent = 85;

    explicit CLxDataCopyDlg(int mode, CWnd* parent = nullptr);
    ~CLxDataCopyDlg() override;

    // Resets the recorder and keeps the two media (kMediaCurrent replaced by the current one);
    // the destination, or 0 when the recorder cannot be reset.
    int PrepareRecorder(int source, int destination);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter starts nothing: a copy or a choice is made only with its button.
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;

    bool IsFileChoice() const { return mode != 0; }

    int mode = 0;
    // The first 20 bytes of the chosen file's recorder reference.
    std::uint8_t selectedFile[20] = {};
    std::string chosenDataFolder;
    std::string chosenCondFile;
    bool columnsMade = false;
    bool busy = false;
    int sourceMedia = 0;
    int destMedia = kMediaPc;
    CTreeCtrl tree;
    CReportListCtrl list;

    // The handlers, as the controls call them.
    void OnSelChangedSourceTree(NMHDR* header, LRESULT* result);
    void OnDestinationRadio();
    void OnBrowse();
    void OnCopy();
    void OnStart();
    void OnDblClkFileList(NMHDR* header, LRESULT* result);
    void OnImportHeader();

private:
    CLX01& Recorder();
    void InitControls();
    void FillSourceTree(int media);
    void FillFileList(int media);
    void ListFiles(int media, const std::string& folder);
    void SetColumnHeaders();
    void InitDestination();
    void EnableMediaButtons();
    void InitDestinationRadios();
    void ChooseFile(int entryIndex);
    // Copies the recorder's reference of the listing entry into selectedFile; false without one.
    bool TakeReference(int entryIndex);
    // Media and 8-character folder of the tree's selection, as the copy reads them.
    void SelectedSource(int& media, std::string& folder);
    int FirstSelectedRow() const;
    void Enable(int id, bool enable);
    void Show(int id, bool show);
    void Warn(const char* text);

    CImageList images_;
    CViewSet viewSet_;
    CLxDataManager manager_;
};
