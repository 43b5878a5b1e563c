/*
 * Shows the files in the recorder's memory or on its media and copies the selected ones to the PC
 * or the media, chooses one of them for the caller, or turns the header of one into a new test
 * condition. PrepareRecorder fixes the two media before the dialog runs; InitControls then fills
 * the tree first and the file list from the tree's selection. Each row of the list carries the
 * index of its directory entry, which TakeReference later looks up among the recorder's file
 * references. The handlers reset the recorder before they work with it and give up when that
 * fails. The result of the dialog tells the caller whether a file was chosen, a header imported or
 * the dialog just closed.
 */
#include "app/lx_data_copy_dlg.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/main_road.h"
#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/test_code_dlg.h"
#include "controls/folder_browser.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "manager/state_flags.h"
#include "platform/file.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "recorder/lx01.h"
#include "res/import_dialogs.h"
#include "res/resources.h"

namespace {

// A directory entry as read here: the kind in byte 0, the name in bytes 2 to 9, date and time in
// bytes 12 to 18 and the size in bytes 20 to 23.
constexpr int kEntrySize = 32;
// The last four bytes of a file reference, 20 to 23, hold the index of the directory entry it
// belongs to.
constexpr int kReferenceSize = 24;
constexpr int kKindFolder = 1;
constexpr int kKindFile = 2;
constexpr const char* kAlphanumerics = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
constexpr const char* kNoFileSelected = "ファイルが選択されていません";

// The 8-character name of a listing entry as stored, blanks included.
std::string EntryName(const std::uint8_t* entry) {
    // The field need not end in a zero, so exactly 8 bytes are taken and then cut at the first
    // zero, if there is one. Tree items and the folder comparison in ListFiles use this same form,
    // so their texts match.
    std::string name(reinterpret_cast<const char*>(entry + 2), 8);
    if (const std::size_t zero = name.find('\0'); zero != std::string::npos) name.resize(zero);
    return name;
}

std::uint32_t Le32(const std::uint8_t* p) {
    // Lowest byte first: 10 27 00 00 in hex gives 0x2710, which is 10000. The widening before the
    // shift keeps a high top byte from overflowing a signed int.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::string TrimRight(std::string text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// The header of an import lands in a folder of its own that only this user can reach, removed
// with what is in it whichever way the import ends.
class CHeaderScratch {
public:
    CHeaderScratch() {
        std::error_code error;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        std::string pattern = (error ? std::string("/tmp") : temp.string()) + "/marovex-header-" +
                              std::to_string(getuid()) + "-XXXXXX";
        // mkdtemp creates the folder with access for its owner alone and writes the unique name
        // over the X characters in place, so the pattern has to be a writable string. On failure
        // folder_ stays empty, and OnImportHeader takes that as having no header.
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern + "/";
    }
    ~CHeaderScratch() {
        if (folder_.empty()) return;
        // The overload with an error code does not report a failed removal by throwing, which a
        // destructor must not let out.
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    // A copy would remove the folder while the other object still uses it.
    CHeaderScratch(const CHeaderScratch&) = delete;
    CHeaderScratch& operator=(const CHeaderScratch&) = delete;
    // The folder, ending in "/"; empty when none could be made.
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace

CLxDataCopyDlg::CLxDataCopyDlg(int mode, CWnd* parent) : CDialog(kIdLxDataCopyDlg, parent), mode(mode) {
    // The dialog has a data manager and a view set of its own, so an import builds its condition
    // there and not in the one the application has open.
    manager_.SetViewSet(&viewSet_);
    if (CMvxApp* app = GetMvxApp()) {
        manager_.SetAppServices(app);
        app->InitViewSet(&viewSet_);
    }
    AddNotify(kIdLxSourceTree, TVN_SELCHANGED, &CLxDataCopyDlg::OnSelChangedSourceTree);
    AddControlNotify(kIdLxRadioPc, BN_CLICKED, &CLxDataCopyDlg::OnDestinationRadio);
    AddControlNotify(kIdLxRadioMedia, BN_CLICKED, &CLxDataCopyDlg::OnDestinationRadio);
    AddControlNotify(kIdLxBrowse, BN_CLICKED, &CLxDataCopyDlg::OnBrowse);
    AddControlNotify(kIdLxCopy, BN_CLICKED, &CLxDataCopyDlg::OnCopy);
    AddControlNotify(kIdLxStart, BN_CLICKED, &CLxDataCopyDlg::OnStart);
    AddNotify(kIdLxFileList, NM_DBLCLK, &CLxDataCopyDlg::OnDblClkFileList);
    AddControlNotify(kIdLxImportHeader, BN_CLICKED, &CLxDataCopyDlg::OnImportHeader);
    AddControlNotify(kIdLxClose, BN_CLICKED, &CLxDataCopyDlg::OnCancel);
}

CLxDataCopyDlg::~CLxDataCopyDlg() {
    // The window is destroyed here, while the members bound to its controls still exist.
    DestroyWindow();
}

CLX01& CLxDataCopyDlg::Recorder() {
    // The recorder belongs to the application's current data manager, not to manager_; both the
    // application and that manager must exist.
    return GetMvxApp()->currentDataManager->GetRecorder();
}

int CLxDataCopyDlg::PrepareRecorder(int source, int destination) {
    CLX01& recorder = Recorder();
    // On a failed reset the answer is 0 and both media keep their values. Otherwise kMediaCurrent
    // is resolved here, so the later code compares against the medium really in use.
    if (!recorder.Reset()) return 0;
    sourceMedia = source == kMediaCurrent ? recorder.GetCurrentMedia() : source;
    destMedia = destination == kMediaCurrent ? recorder.GetCurrentMedia() : destination;
    return destMedia;
}

void CLxDataCopyDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kIdLxSourceTree, tree);
    DDX_Control(pDX, kIdLxFileList, list);
}

BOOL CLxDataCopyDlg::OnInitDialog() {
    // The base call binds tree and list to their controls, so it has to come before InitControls
    // uses them.
    CDialog::OnInitDialog();
    InitControls();
    return TRUE;
}

void CLxDataCopyDlg::Enable(int id, bool enable) {
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void CLxDataCopyDlg::Show(int id, bool show) {
    if (CWnd* item = GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CLxDataCopyDlg::Warn(const char* text) {
    plat::MessageBox(m_hWnd, text, kProductName, MB_OK | MB_ICONEXCLAMATION);
}

void CLxDataCopyDlg::InitControls() {
    CLX01& recorder = Recorder();
    if (!recorder.Reset()) return;
    // The list control is new each time the dialog opens and has no columns yet.
    columnsMade = false;
    if (images_.Create(kIdLxSourceTreeBitmap, 16, 5, RGB(0, 0, 128)))
        tree.SetImageList(&images_, TVSIL_NORMAL);
    {
        CWaitCursor wait;
        // The tree goes first because FillFileList takes the folder name from the selected tree
        // item.
        FillSourceTree(sourceMedia);
        FillFileList(sourceMedia);
    }
    InitDestination();
    EnableMediaButtons();
    InitDestinationRadios();
    const int media = recorder.GetCurrentMedia();
    SetDlgItemText(kIdLxMediaGroup, media == kMediaMo ? "MO" : media == kMediaPcCard ? "PCｶｰﾄﾞ" : "");
    if (!IsFileChoice()) {
        Show(kIdLxStart, false);
        SetWindowText("LXデータコピー");
        return;
    }
    for (const int id : {kIdLxPcFolder, kIdLxMediaFolder, kIdLxFormat, kIdLxEject, kIdLxBrowse, kIdLxCopy,
                         kIdLxRadioPc, kIdLxRadioMedia, kIdLxDestinationGroup, kIdLxMediaGroup})
        Show(id, false);
    SetWindowText("アナログ出力ファイル選択");
    CLxDataManager* current = GetMvxApp()->currentDataManager;
    // A template is not played, and without a condition nothing is.
    Enable(kIdLxStart,
           (current->GetStateFlags() & kStateConditionOpen) != 0 && current->GetCondFileExtString() != "MXT");
}

void CLxDataCopyDlg::FillSourceTree(int media) {
    if (busy) return;
    // Changing the tree raises selection notices. While busy is set their handler returns without
    // acting, so the tree is not rebuilt from within its own filling.
    busy = true;
    CLX01& recorder = Recorder();
    tree.DeleteAllItems();
    HTREEITEM memory = tree.InsertItem("LX MEMORY", 0, 0);
    // Each item of the tree carries its medium as item data, the folders included, so a selection
    // leads back to a medium without reading its text.
    tree.SetItemData(memory, kMediaMemory);
    HTREEITEM select = media == kMediaMemory ? memory : nullptr;
    const int current = recorder.GetCurrentMedia();
    const std::uint8_t* entries = nullptr;
    std::uint16_t count = 0;
    if ((current == kMediaMo || current == kMediaPcCard) &&
        recorder.GetDirectory(current, &entries, &count) > 0) {
        HTREEITEM item = tree.InsertItem(current == kMediaMo ? "LX MO" : "LX PCｶｰﾄﾞ", 1, 1);
        tree.SetItemData(item, static_cast<DWORD_PTR>(current));
        // A request for either kind of medium selects the one that is present: with kMediaMo asked
        // for and a PC card in place, the card's item is selected.
        const bool onMedia = media == kMediaMo || media == kMediaPcCard;
        if (onMedia) select = item;
        bool first = true;
        for (int i = 0; entries != nullptr && i < count; ++i) {
            const std::uint8_t* entry = entries + kEntrySize * i;
            if (entry[0] != kKindFolder) continue;
            HTREEITEM child = tree.InsertItem(EntryName(entry), 2, 3, item);
            tree.SetItemData(child, static_cast<DWORD_PTR>(current));
            // The first folder takes over the selection; on a medium without folders it stays on
            // the medium's own item.
            if (onMedia && first) select = child;
            first = false;
        }
        tree.Expand(item, TVE_EXPAND);
    }
    tree.SelectItem(nullptr);
    // The notice of this selection is ignored while busy is set, so the callers fill the file list
    // themselves afterwards.
    tree.SelectItem(select);
    tree.SetFocus();
    busy = false;
}

void CLxDataCopyDlg::FillFileList(int media) {
    if (!columnsMade) {
        list.Setup(kReportFullRow | kReportGrid);
        // Choosing a file allows one selected row; copying keeps the multiple selection that
        // OnCopy walks through.
        if (IsFileChoice()) list.ModifyStyle(0, LVS_SINGLESEL);
        const int kinds[3] = {kCellText, kCellText, kCellText};
        list.SetColumnKinds(3, kinds);
        list.SetSelectionMark(0);
    }
    HTREEITEM selected = tree.GetSelectedItem();
    // For the memory the text passed is the item's caption, which does no harm because ListFiles
    // looks at the folder only for the other media.
    ListFiles(media, selected != nullptr ? tree.GetItemText(selected) : std::string());
    SetColumnHeaders();
}

void CLxDataCopyDlg::ListFiles(int media, const std::string& folder) {
    CLX01& recorder = Recorder();
    if (!recorder.Reset()) return;
    // The list is emptied before the directory is read, so a directory that cannot be read shows
    // as an empty list and not as the files of the previous folder.
    list.DeleteAllItems();
    if (!columnsMade) {
        list.InsertColumn(0, "file", LVCFMT_LEFT, 80);
        list.InsertColumn(1, "date", LVCFMT_LEFT, 115);
        list.InsertColumn(2, "size", LVCFMT_RIGHT, 100);
        columnsMade = true;
    }
    const std::uint8_t* entries = nullptr;
    std::uint16_t count = 0;
    if (recorder.GetDirectory(media, &entries, &count) <= 0 || entries == nullptr) return;
    int first = 0;
    int last = count;
    if (media != kMediaMemory) {
        // The files of a media folder are the entries that follow it, up to the next folder.
        first = count;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* entry = entries + kEntrySize * i;
            if (entry[0] == kKindFolder && EntryName(entry) == folder) {
                first = i + 1;
                break;
            }
        }
        for (last = first; last < count && entries[kEntrySize * last] == kKindFile; ++last) {
        }
    }
    int row = 0;
    for (int i = first; i < last; ++i) {
        const std::uint8_t* e = entries + kEntrySize * i;
        if (e[0] != kKindFile) continue;
        char date[64];
        // The year takes two bytes, low one first: D2 07 in hex is 0x07D2, or 2002. The shift
        // binds tighter than the OR.
        std::snprintf(date, sizeof date, "%d/%02d/%02d %02d:%02d:%02d", e[12] | e[13] << 8, e[14], e[15],
                      e[16], e[17], e[18]);
        const int item = list.InsertItem(row++, EntryName(e));
        list.SetItemText(item, 1, date);
        list.SetItemText(item, 2, std::to_string(static_cast<std::int32_t>(Le32(e + 20))));
        // The directory index is kept, not the row, since the two differ once entries are skipped:
        // the first row of a folder may be entry 4. TakeReference needs the index.
        list.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
}

void CLxDataCopyDlg::SetColumnHeaders() {
    list.SetColumnText(0, "file");
    list.SetColumnText(1, "date");
    list.SetColumnText(2, "size");
}

void CLxDataCopyDlg::InitDestination() {
    CMvxApp* app = GetMvxApp();
    SetDlgItemText(kIdLxPcFolder, app != nullptr ? app->FindDataPath : std::string());
    SetDlgItemText(kIdLxMediaFolder, "");
    // Eight characters is the length of a name in a directory entry.
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kIdLxMediaFolder))) edit->SetLimitText(8);
    if (destMedia == kMediaPc)
        Enable(kIdLxMediaFolder, false);
    else
        Enable(kIdLxPcFolder, false);
}

void CLxDataCopyDlg::EnableMediaButtons() {
    const int media = Recorder().GetCurrentMedia();
    Enable(kIdLxEject, media == kMediaMo);
    Enable(kIdLxFormat, media == kMediaMo || media == kMediaPcCard);
}

void CLxDataCopyDlg::InitDestinationRadios() {
    CheckDlgButton(kIdLxRadioPc, destMedia == kMediaPc ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kIdLxRadioMedia, destMedia == kMediaPc ? BST_UNCHECKED : BST_CHECKED);
    // A file on the media goes only to the PC.
    if ((sourceMedia == kMediaMo || sourceMedia == kMediaPcCard) && destMedia == kMediaPc)
        Enable(kIdLxRadioMedia, false);
    // Without a medium in the recorder the PC is the only destination, whatever PrepareRecorder
    // was given.
    const int media = Recorder().GetCurrentMedia();
    if (media != kMediaMo && media != kMediaPcCard) {
        CheckDlgButton(kIdLxRadioPc, BST_CHECKED);
        CheckDlgButton(kIdLxRadioMedia, BST_UNCHECKED);
        Enable(kIdLxRadioMedia, false);
    }
}

void CLxDataCopyDlg::OnSelChangedSourceTree(NMHDR*, LRESULT* result) {
    if (result != nullptr) *result = 0;
    if (!Recorder().Reset() || busy) return;
    CWaitCursor wait;
    HTREEITEM sel = tree.GetSelectedItem();
    if (sel == nullptr) return;
    HTREEITEM parent = tree.GetParentItem(sel);
    // The tree is two levels deep, so the parent of a folder is the item of its medium.
    HTREEITEM top = parent != nullptr ? parent : sel;
    const int media = static_cast<int>(tree.GetItemData(top));
    const bool onMedia = media == kMediaMo || media == kMediaPcCard;
    if (onMedia && sel == top) {
        // The media item reads its listing afresh and moves on to its first folder.
        FillSourceTree(media);
        FillFileList(media);
        return;
    }
    if (tree.ItemHasChildren(sel)) {
        list.DeleteAllItems();
        return;
    }
    if (onMedia) {
        // Files on a medium go only to the PC, so both the folder edits and the radio buttons
        // switch to it even if the user had picked the media.
        Enable(kIdLxPcFolder, true);
        Enable(kIdLxMediaFolder, false);
        CheckDlgButton(kIdLxRadioPc, BST_CHECKED);
        CheckDlgButton(kIdLxRadioMedia, BST_UNCHECKED);
    }
    Enable(kIdLxRadioMedia, media == kMediaMemory);
    ListFiles(media, tree.GetItemText(sel));
    SetColumnHeaders();
}

void CLxDataCopyDlg::OnDestinationRadio() {
    const bool pc = IsDlgButtonChecked(kIdLxRadioPc) == BST_CHECKED;
    Enable(kIdLxPcFolder, pc);
    Enable(kIdLxMediaFolder, IsDlgButtonChecked(kIdLxRadioMedia) == BST_CHECKED);
}

void CLxDataCopyDlg::OnBrowse() {
    std::string chosen;
    CFolderBrowser browser;
    // The browser writes through this pointer, so the string has to outlive Browse; after a cancel
    // the edit keeps its text.
    browser.result = &chosen;
    browser.title = "データフォルダ選択";
    browser.initialFolder = GetDlgItemText(kIdLxPcFolder);
    browser.owner = this;
    if (browser.Browse()) SetDlgItemText(kIdLxPcFolder, chosen);
}

int CLxDataCopyDlg::FirstSelectedRow() const {
    // Starting from -1 includes row 0 in the search; the answer is negative when nothing is
    // selected.
    return list.GetNextItem(-1, LVNI_SELECTED);
}

void CLxDataCopyDlg::SelectedSource(int& media, std::string& folder) {
    HTREEITEM sel = tree.GetSelectedItem();
    HTREEITEM parent = sel != nullptr ? tree.GetParentItem(sel) : nullptr;
    HTREEITEM top = parent != nullptr ? parent : sel;
    media = top != nullptr ? static_cast<int>(tree.GetItemData(top)) : kMediaMemory;
    folder = media == kMediaMemory || sel == nullptr ? std::string() : tree.GetItemText(sel);
    // The folder leaves here with exactly 8 characters: "ABC" gets five blanks, and the memory,
    // which has no folders, gets eight.
    folder.resize(8, ' ');
}

void CLxDataCopyDlg::OnCopy() {
    CLX01& recorder = Recorder();
    if (!recorder.Reset()) return;
    CWaitCursor wait;
    if (FirstSelectedRow() < 0) {
        Warn(kNoFileSelected);
        return;
    }
    int source = kMediaMemory;
    std::string sourceFolder;
    SelectedSource(source, sourceFolder);
    std::string destFolder;
    int destination = kMediaPc;
    if (IsDlgButtonChecked(kIdLxRadioPc) != BST_CHECKED) {
        const std::string text = GetDlgItemText(kIdLxMediaFolder);
        // An empty text passes this test because it holds no wrong character, hence the separate
        // check that follows. The length is held to 8 by the limit set in InitDestination.
        if (text.find_first_not_of(kAlphanumerics) != std::string::npos) {
            Warn("フォルダ名は英数字8文字までです");
            return;
        }
        if (text.empty()) {
            Warn("コピー先が指定されていません");
            return;
        }
        // The added blanks fill the name to at least 8 characters whatever its length: "AB"
        // becomes 10 characters long.
        destFolder = text + "        ";
        destination = recorder.GetCurrentMedia();
    } else {
        // Separators at the end are dropped but a lone "/" survives as the root. The single "/"
        // added further down then turns "/data" into "/data/" and leaves "/" as it is.
        std::string folder = TrimRight(GetDlgItemText(kIdLxPcFolder));
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
        if (folder.empty()) {
            Warn("コピー先が指定されていません");
            return;
        }
        if (!plat::FolderExists(folder)) {
            wait.Restore();
            if (plat::MessageBox(m_hWnd, "指定されたフォルダは存在しません。作成しますか？", kProductName,
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            CWaitCursor again;
            if (!recorder.Reset()) return;
            if (!RoadMakeFolder(m_hWnd, folder)) return;
        }
        destFolder = folder + (folder.back() == '/' ? "" : "/");
    }
    // Files keep their names at the destination. The first failure ends the loop, and the files
    // copied before it stay there.
    for (int row = FirstSelectedRow(); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
        const std::string name = list.GetItemText(row, 0);
        if (recorder.CopyFile(source, sourceFolder.c_str(), name.c_str(), destination, destFolder.c_str(),
                              name.c_str(), 1, 0) != 1) {
            // The recorder's own message comes first; the general text with the file's path stands
            // in only when the recorder gives none.
            const std::string text = recorder.GetErrorMessage();
            plat::MessageBox(
                m_hWnd,
                !text.empty() ? text
                              : WithErrorDetail("ファイルのコピーに失敗しました", destFolder + name + ".hdr"),
                kProductName, MB_OK | MB_ICONEXCLAMATION);
            break;
        }
    }
    // Reached after a failed copy too, so the lists are read again in both cases.
    FillSourceTree(sourceMedia);
    FillFileList(sourceMedia);
}

bool CLxDataCopyDlg::TakeReference(int entryIndex) {
    CLX01& recorder = Recorder();
    const std::uint8_t* references = recorder.GetFileReferences();
    for (int i = 0; references != nullptr && i < recorder.GetFileReferenceCount(); ++i) {
        const std::uint8_t* reference = references + kReferenceSize * i;
        // The reference is found by the entry index stored in it, not by its position. Without a
        // match selectedFile keeps its old bytes and the caller must not end the dialog as if a
        // file were chosen.
        if (static_cast<int>(Le32(reference + 20)) != entryIndex) continue;
        std::copy(reference, reference + sizeof selectedFile, selectedFile);
        return true;
    }
    return false;
}

void CLxDataCopyDlg::ChooseFile(int entryIndex) {
    // The reset comes first, and if either step fails the dialog stays open.
    if (Recorder().Reset() && TakeReference(entryIndex)) EndDialog(kFileChosen);
}

void CLxDataCopyDlg::OnStart() {
    const int row = FirstSelectedRow();
    if (row < 0) {
        Warn(kNoFileSelected);
        return;
    }
    ChooseFile(static_cast<int>(list.GetItemData(row)));
}

void CLxDataCopyDlg::OnDblClkFileList(NMHDR*, LRESULT* result) {
    if (result != nullptr) *result = 0;
    CWnd* start = GetDlgItem(kIdLxStart);
    // A file is chosen only where "Start" would choose it.
    if (!IsFileChoice() || start == nullptr || !start->IsWindowEnabled()) return;
    const int row = FirstSelectedRow();
    if (row >= 0) ChooseFile(static_cast<int>(list.GetItemData(row)));
}

// Empty so that the default OK handling cannot close the dialog with a result that its caller does
// not expect.
void CLxDataCopyDlg::OnOK() {}

BOOL CLxDataCopyDlg::PreTranslateMessage(MSG* msg) {
    // The window system would press the default button ("ｺﾋﾟｰ" or "Start") on Enter.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CLxDataCopyDlg::OnCancel() {
    EndDialog(kClosed);
}

void CLxDataCopyDlg::OnImportHeader() {
    CLX01& recorder = Recorder();
    if (!recorder.Reset()) return;
    const int row = FirstSelectedRow();
    if (row < 0) {
        Warn(kNoFileSelected);
        return;
    }
    // The copy dialog allows several selected rows, but one import makes one condition from one
    // header.
    if (list.GetNextItem(row, LVNI_SELECTED) >= 0) {
        Warn("2ファイル以上は指定できません");
        return;
    }
    // Taken now, because the reference is looked up only at the very end, after the dialogs and
    // the editor have run.
    const int entryIndex = static_cast<int>(list.GetItemData(row));
    // Declared outside the block below so that the copied header still exists when
    // ImportDoveCondition reads it; each return from here on removes it.
    const CHeaderScratch scratch;
    std::string headerPath;
    {
        CWaitCursor wait;
        int source = kMediaMemory;
        std::string sourceFolder;
        SelectedSource(source, sourceFolder);
        const std::string name = list.GetItemText(row, 0);
        // A failed copy is not reported here: headerPath stays empty, and the failure shows after
        // the test code has been entered, in the message that names the condition file.
        if (!scratch.Folder().empty() &&
            recorder.CopyFile(source, sourceFolder.c_str(), name.c_str(), kMediaPc, scratch.Folder().c_str(),
                              "LxTmp", 0, 0) == 1)
            headerPath = scratch.Folder() + "LxTmp.hdr";
    }
    CTestCodeDlg codeDlg("インポートDOVEradヘッダー", "MXC", 0);
    codeDlg.SetCode("DEMO");
    if (codeDlg.DoModal() != IDOK) return;
    const std::string code = codeDlg.GetCode();
    if (RoadRefusedTestCode(m_hWnd, code)) return;
    CMvxApp* app = GetMvxApp();
    char path[MAX_PATH];
    // Whole paths, so that every message names the whole file.
    std::string folder = RoadFullPath(app->FindDataPath);
    // With FolderFlag set the condition gets a folder named after its code: for code T01 under
    // /data the file is /data/T01/T01.MXC, otherwise /data/T01.MXC.
    if (app->FolderFlag != 0) folder = JoinPath(path, folder, code);
    const std::string condFile = JoinPathExt(path, folder, code, ".MXC");
    if (plat::FileExists(condFile)) {
        CLxDataManager* current = app->currentDataManager;
        char open[MAX_PATH];
        JoinPath(open, current->GetDataFolderString(), current->GetCondFileNameString());
        // Both sides are full paths, so the same file reached through a relative path is still
        // recognised as the open condition.
        if (!IsFileChoice() && (current->GetStateFlags() & kStateConditionOpen) != 0 &&
            condFile == RoadFullPath(open)) {
            Warn("試験条件は既に開かれています");
            return;
        }
        // Replacing a condition whose data files exist would leave them without it.
        if (!RoadMayWriteCondition(m_hWnd, folder, code, condFile)) return;
    }
    manager_.SetDataFolder(folder.c_str());
    // The empty path is tested first, so no import is tried without a header.
    if (headerPath.empty() || manager_.ImportDoveCondition(headerPath.c_str(), code.c_str()) == -1) {
        plat::MessageBox(m_hWnd, "試験条件作成に失敗しました\n[ " + condFile + " ]", kProductName,
                         MB_OK | MB_ICONSTOP);
        return;
    }
    CMvxMainFrame* frame = app->GetMainFrame();
    if (frame == nullptr) return;
    // Nothing is written unless the user accepts the condition in the editor, whose OK stores
    // it; a save that fails keeps the editor open over the edit.
    int saved = 0;
    // Declared outside the lambda because save returns its address, and the editor reads the error
    // after the call has returned.
    ErrorInfo folderError;
    const auto save = [&]() -> const ErrorInfo* {
        // The folder is made only when the editor saves, so cancelling leaves no empty folder
        // behind.
        if (!RoadMakeFolder(folder, folderError)) return &folderError;
        manager_.SetDataFolder(folder.c_str());
        saved = manager_.SaveOpenLxCondition();
        // Only -1 counts as an error and yields the details. Other non-zero results let the editor
        // close, and the test of saved after it stops the import there.
        return saved == -1 ? manager_.GetErrorInfo() : nullptr;
    };
    // Nothing written (cancelled, or the user kept a file another copy changed): nothing follows.
    if (frame->RunConditionEditor(manager_, 0, 1, save) != IDOK || saved != 0) return;
    if (!IsFileChoice()) {
        plat::MessageBox(m_hWnd, "試験条件の作成が終了しました", kProductName, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // By now the condition is stored. The reference, the folder and the file name are set before
    // the dialog ends, so that the caller finds all of them on kHeaderImported.
    if (!TakeReference(entryIndex)) return;
    chosenDataFolder = manager_.GetDataFolderString();
    chosenCondFile = manager_.GetCondFileNameString();
    EndDialog(kHeaderImported);
}
