/*
 * Lists the recorded data files of one folder and turns the user's pick into results the caller
 * reads from public members. After OnInitDialog has settled the first folder, browsing, leaving
 * the folder edit and pressing Enter in it pass through TakeFolderFromEdit, and FillList rebuilds
 * the rows from the folder member. In single mode OK and double-click meet in AcceptRow, which
 * runs ReadCondition before CollectChannels because the channel ids are looked up in the condition
 * just read. A failure there leaves the dialog open for another pick. In multiple mode OnOK only
 * copies the selected names and reads no file.
 */
#include "app/data_file_list_dlg.h"

#include <algorithm>

#include "app/mvx_app.h"
#include "app/read_channel_dlg.h"
#include "controls/folder_browser.h"
#include "data/condition/condition_file.h"
#include "data/files/data_file.h"
#include "data/files/record_io.h"
#include "data/util/channel_id.h"
#include "data/util/data_file_name.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "platform/dir_search.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "res/resources.h"

namespace {

constexpr const char* kNoFileSelectedText = "ファイルが選択されていません";
constexpr const char* kConditionReadFailedText = "試験条件の読込みに失敗しました";
constexpr const char* kConditionVersionText = "試験条件のバージョンが不正です";
constexpr const char* kDataFileReadFailedText = "データファイルの読込みに失敗しました";
constexpr const char* kBrowseTitle = "データフォルダ選択";

// Compares two rows' texts in the sort column as unsigned bytes; the rows' item data hold
// their numbers before the sort.
int CompareRows(LPARAM first, LPARAM second, LPARAM data) {
    const auto* state = reinterpret_cast<const CDataFileListDlg::SortState*>(data);
    const std::string a = state->list->GetItemText(static_cast<int>(first), state->column);
    const std::string b = state->list->GetItemText(static_cast<int>(second), state->column);
    const std::size_t n = std::min(a.size(), b.size());
    int sign = 0;
    for (std::size_t i = 0; i < n && sign == 0; ++i) {
        // Compared as unsigned because a plain char may be signed: byte 0xB1 would then be
        // negative and sort before 'A' (0x41), whereas here it is 177 against 65 and sorts after
        // it.
        const int x = static_cast<unsigned char>(a[i]);
        const int y = static_cast<unsigned char>(b[i]);
        sign = x < y ? -1 : x > y ? 1 : 0;
    }
    // When one text is a prefix of the other, the shorter comes first, so "AB" precedes "ABC" and
    // an empty memo precedes any other.
    if (sign == 0 && a.size() != b.size()) sign = a.size() < b.size() ? -1 : 1;
    return state->descending != 0 ? -sign : sign;
}

// Removes one separator at most, so "D:\data\" becomes "D:\data"; a text of a single character is
// kept, which leaves a lone "\" intact.
std::string WithoutTrailingSeparator(std::string folder) {
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

// An empty folder lists the working folder: the edit names that folder instead of showing
// nothing, and the callers get the folder that was listed.
std::string ListedFolder(std::string folder) {
    return folder.empty() ? plat::GetCurrentFolder() : folder;
}

}  // namespace

// Only stores the settings and registers the handlers; the controls do not exist yet, so
// OnInitDialog applies the flags and texts.
CDataFileListDlg::CDataFileListDlg(int singleSelect, int showSearch1, int showSearch2, int showSearchButton,
                                   const std::string& caption, const std::string& okText,
                                   const std::string& question, CWnd* parent)
    : CDialog(kIdDataFileListDlg, parent),
      okText(okText),
      singleSelect_(singleSelect),
      showSearch1_(showSearch1),
      showSearch2_(showSearch2),
      showSearchButton_(showSearchButton),
      caption_(caption),
      question_(question) {
    AddControlNotify(kDfBrowseButton, BN_CLICKED, &CDataFileListDlg::OnBrowse);
    AddControlNotify(kDfSelectAllButton, BN_CLICKED, &CDataFileListDlg::OnSelectAll);
    AddControlNotify(kDfFolderEdit, EN_KILLFOCUS, &CDataFileListDlg::OnFolderKillFocus);
    AddNotify(kDfFileList, LVN_COLUMNCLICK, &CDataFileListDlg::OnColumnClick);
    AddNotify(kDfFileList, NM_DBLCLK, &CDataFileListDlg::OnListDoubleClick);
}

CDataFileListDlg::~CDataFileListDlg() = default;

std::string CDataFileListDlg::GetSelectedName(int index) const {
    return index >= 0 && index < GetSelectedCount() ? selectedNames[static_cast<std::size_t>(index)]
                                                    : std::string();
}

// Binds the two members to their controls. Neither may be used before this has run, which is why
// OnInitDialog calls the base class first.
void CDataFileListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kDfFolderEdit, folderEdit_);
    DDX_Control(pDX, kDfFileList, list_);
}

BOOL CDataFileListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CMvxApp* app = GetMvxApp();
    // A folder set by the caller wins, then the application's data path, and ListedFolder falls
    // back to the working folder when both are empty.
    if (folder.empty() && app != nullptr) folder = app->FindDataPath;
    folder = ListedFolder(folder);
    folderEdit_.SetWindowText(folder);
    // A label and its combo share one flag. The refresh button is paired with a constant 0, so it
    // is hidden whatever the caller passes.
    const std::pair<int, int> searchControls[] = {
        {kDfSearch1Label, showSearch1_},      {kDfSearch1Combo, showSearch1_},
        {kDfSearch2Label, showSearch2_},      {kDfSearch2Combo, showSearch2_},
        {kDfSearchButton, showSearchButton_}, {kDfRefreshButton, 0}};
    for (const auto& [id, shown] : searchControls) {
        if (CWnd* control = GetDlgItem(id); control != nullptr && shown == 0) control->ShowWindow(SW_HIDE);
    }
    list_.Setup(kReportFullRow);
    list_.InsertColumn(0, "ﾌｧｲﾙ名", LVCFMT_LEFT, 300);
    list_.InsertColumn(1, "ﾄﾘｶﾞﾒﾓ", LVCFMT_LEFT, 200);
    if (singleSelect_ != 0) {
        if (CWnd* selectAll = GetDlgItem(kDfSelectAllButton)) selectAll->ShowWindow(SW_HIDE);
        list_.ModifyStyle(0, LVS_SINGLESEL);
    } else {
        // Clears the style explicitly, so multiple selection does not depend on what the dialog
        // template sets.
        list_.ModifyStyle(LVS_SINGLESEL, 0);
    }
    if (!caption_.empty()) SetWindowText(caption_);
    if (!okText.empty()) SetDlgItemText(IDOK, okText);
    // Each box starts from the setting the application holds, which AcceptRow writes back; without
    // an application object it starts unchecked.
    const struct {
        int id;
        int shown;
        int setting;
    } options[] = {{kDfChannelOption, showChannelOption, app != nullptr ? app->DataFileRead_ChFlag : 0},
                   {kDfTimeOption, showTimeOption, app != nullptr ? app->DataFileRead_TimeFlag : 0}};
    for (const auto& option : options) {
        if (option.shown != 0) {
            CheckDlgButton(option.id, option.setting != 0 ? BST_CHECKED : BST_UNCHECKED);
        } else if (CWnd* box = GetDlgItem(option.id)) {
            box->ShowWindow(SW_HIDE);
        }
    }
    FillList();
    return TRUE;
}

void CDataFileListDlg::FillList() {
    list_.DeleteAllItems();
    char pattern[MAX_PATH];
    JoinPathExt(pattern, folder, "*", ".MXD");
    fileList_.Find(pattern);
    int row = 0;
    for (int i = 0; i < fileList_.GetCount(); ++i) {
        const std::string name = fileList_.GetAt(i);
        const char kind = GetKindLetterOfDataFile(name);
        const int subNo = GetSubNoOfDataFile(name);
        // Sub-number 0 marks the one measured-data file that represents its trigger; the trigger's
        // further files get no row.
        bool listed = kind == 'M' && subNo == 0;
        if (kind == 'V' && subNo == 1) {
            // A trigger's virtual-channel file stands for it only when it has no measured data.
            char code[MAX_PATH];
            GetTestCodeOfDataFile(code, name);
            char measured[MAX_PATH];
            // Builds the name the trigger's first measured file would have. The digit count is
            // taken from the present name so that the trigger number is padded alike; otherwise
            // the probe could miss an existing file and the trigger would appear twice.
            BuildDataFileName(measured, code, GetTriggerNoOfDataFile(name), 0, 0, GetTriggerNoDigits(name));
            char path[MAX_PATH];
            JoinPath(path, folder, measured);
            CDataFileList probe;
            // Listed only when the probe finds no such file. If no name could be built, the row is
            // left out.
            listed = measured[0] != '\0' && probe.Find(path) == 0;
        }
        if (!listed) continue;
        char title[MAX_PATH];
        GetFileTitleOfPath(title, name);
        char commentPath[MAX_PATH];
        JoinPathExt(commentPath, folder, title, ".CMT");
        std::string memo;
        // The memo is optional: when its file cannot be read, the row still appears with an empty
        // memo.
        if (ReadTextFile(commentPath, memo) != 0) memo.clear();
        list_.InsertItem(row, name);
        list_.SetItemText(row, 1, memo);
        // Here i counts the files found and row the rows listed, so they differ once a file is
        // skipped. OnColumnClick overwrites this value with row numbers, so it cannot serve as an
        // index into fileList_ after a sort.
        list_.SetItemData(row, static_cast<DWORD_PTR>(i));
        ++row;
    }
    // An empty list alone would not tell a folder that cannot be read from one without files.
    if (plat::IsUnlistableFolder(folder)) Warn(WithErrorDetail(kFolderReadFailedText, folder).c_str());
}

// Compares after trimming, so typing "D:\data\" while "D:\data" is listed counts as no change and
// OnFolderKillFocus does not read the folder again.
bool CDataFileListDlg::TakeFolderFromEdit() {
    std::string text = WithoutTrailingSeparator(folderEdit_.GetWindowText());
    if (text.empty()) {
        text = ListedFolder(text);
        folderEdit_.SetWindowText(text);
    }
    const bool changed = text != folder;
    folder = text;
    return changed;
}

void CDataFileListDlg::OnBrowse() {
    std::string chosen;
    CFolderBrowser browser;
    browser.result = &chosen;
    browser.initialFolder = folder;
    browser.title = kBrowseTitle;
    browser.owner = this;
    if (!browser.Browse()) return;
    // The choice goes through the edit so that it is trimmed like a typed folder. The list is then
    // refilled even if the same folder was chosen; cancelling changes nothing.
    folderEdit_.SetWindowText(chosen);
    TakeFolderFromEdit();
    FillList();
}

void CDataFileListDlg::OnFolderKillFocus() {
    if (TakeFolderFromEdit()) FillList();
}

void CDataFileListDlg::OnSelectAll() {
    // Index -1 applies the state to all rows at once.
    list_.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

void CDataFileListDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
    const auto* click = reinterpret_cast<const NMLISTVIEW*>(header);
    // Sorting moves the item data along with the rows, so after one sort rows 0, 1, 2 may hold 2,
    // 0, 1. They are renumbered before every sort because CompareRows uses these values as row
    // numbers to fetch the texts.
    for (int row = 0; row < list_.GetItemCount(); ++row) list_.SetItemData(row, static_cast<DWORD_PTR>(row));
    // The state starts as column 0 ascending, so a first click on the file name column sorts
    // descending. FillList neither applies nor resets this state, so after a refill the next click
    // still continues from the remembered direction.
    if (click->iSubItem == sort_.column) {
        sort_.descending = sort_.descending != 0 ? 0 : 1;
    } else {
        sort_.column = click->iSubItem;
        sort_.descending = 0;
    }
    sort_.list = &list_;
    list_.SortItems(CompareRows, reinterpret_cast<DWORD_PTR>(&sort_));
    *result = 0;
}

void CDataFileListDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // In multiple mode a double-click does not accept anything; the choice is made with OK.
    if (singleSelect_ == 0) return;
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) AcceptRow(row);
}

BOOL CDataFileListDlg::PreTranslateMessage(MSG* msg) {
    // A negative GetKeyState result means the key is down. The message is not consumed here and
    // goes on to the base class.
    if (msg->message == WM_KEYDOWN && msg->wParam == 'C' && GetKeyState(VK_CONTROL) < 0)
        list_.CopyToClipboard();
    // Enter in the folder edit lists that folder; it does not accept the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == folderEdit_.m_hWnd) {
        TakeFolderFromEdit();
        FillList();
        // Returning TRUE swallows the key, so it never reaches the default button.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDataFileListDlg::Warn(const char* text) {
    plat::MessageBox(m_hWnd, text, kProductName, MB_OK | MB_ICONEXCLAMATION);
}

// The base OnOK is not called: the dialog closes only through EndDialog, here or in AcceptRow, so
// a warning leaves it open.
void CDataFileListDlg::OnOK() {
    if (singleSelect_ != 0) {
        const int row = list_.GetNextItem(-1, LVNI_SELECTED);
        if (row < 0) {
            Warn(kNoFileSelectedText);
            return;
        }
        AcceptRow(row);
        return;
    }
    // Cleared first, so that repeated attempts do not add up.
    selectedNames.clear();
    for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = list_.GetNextItem(row, LVNI_SELECTED))
        selectedNames.push_back(list_.GetItemText(row, 0));
    if (selectedNames.empty()) {
        Warn(kNoFileSelectedText);
        return;
    }
    EndDialog(IDOK);
}

bool CDataFileListDlg::AcceptRow(int row) {
    selectedName = list_.GetItemText(row, 0);
    CMvxApp* app = GetMvxApp();
    // A hidden option counts as 0, and that 0 is also stored in the application. Storing happens
    // before the files are read, so the settings stay even if the pick then fails.
    const int channelFlag =
        showChannelOption != 0 && IsDlgButtonChecked(kDfChannelOption) == BST_CHECKED ? 1 : 0;
    const int timeFlag = showTimeOption != 0 && IsDlgButtonChecked(kDfTimeOption) == BST_CHECKED ? 1 : 0;
    if (app != nullptr) {
        app->DataFileRead_ChFlag = channelFlag;
        app->DataFileRead_TimeFlag = timeFlag;
    }
    const char* failure = ReadCondition();
    if (failure == nullptr && !CollectChannels()) failure = kDataFileReadFailedText;
    if (failure != nullptr) {
        Warn(failure);
        // An empty name tells that nothing was accepted; the condition records may already hold
        // data of the failed pick.
        selectedName.clear();
        return false;
    }
    if (channelFlag != 0) {
        readChannels.clear();
        CChannelSelectDlg channels(kChannelSourceGiven, 0, "読込みチャネル選択", "OK(&O)", "ｷｬﾝｾﾙ(&C)",
                                   "全選択(&A)", "", 0, "", this);
        channels.SetChannels(channelRecords.data(), static_cast<int>(channelRecords.size()));
        channels.preselectAll = 1;
        // Cancelling the channel choice returns to the file list instead of closing it. Without
        // the channel option readChannels is left untouched.
        if (channels.DoModal() != IDOK) {
            selectedName.clear();
            return false;
        }
        readChannels = channels.selectedIds;
    }
    EndDialog(IDOK);
    return true;
}

// The condition file lies in the same folder and is named by the test code alone, so all triggers
// of a test share it.
const char* CDataFileListDlg::ReadCondition() {
    char code[MAX_PATH];
    GetTestCodeOfDataFile(code, selectedName);
    char path[MAX_PATH];
    JoinPathExt(path, folder, code, ".MXC");
    CConditionFile file;
    if (code[0] == '\0' || file.Open(path, "rb") == nullptr) return kConditionReadFailedText;
    // An earlier pick may have filled these records while the dialog stayed open, so they are
    // released before being read again. A file that cannot be opened leaves them as they were.
    FreeMeasCondGx(measCond);
    FreeAfterInfo(afterInfo);
    const int result = file.Read(measCond, afterInfo);
    // The error is fetched before Close, while it still belongs to the read.
    const int error = file.GetLastError();
    file.Close();
    if (result == 0) return nullptr;
    return error == CConditionFile::kNewerOrMissing ? kConditionVersionText : kConditionReadFailedText;
}

bool CDataFileListDlg::CollectChannels() {
    char title[MAX_PATH];
    GetFileTitleOfPath(title, selectedName);
    std::string stem = title;
    // Cutting at the last underscore turns a title "A_B_C" into the pattern "A_B*", which, with
    // the extension of the chosen file, finds the files sharing that stem. A title without an
    // underscore fails.
    const std::size_t last = stem.find_last_of('_');
    if (last == std::string::npos) return false;
    stem = stem.substr(0, last) + "*";
    const PathParts parts = SplitPath(selectedName);
    char pattern[MAX_PATH];
    JoinPathExt(pattern, folder, stem, parts.ext);
    CDataFileList files;
    files.Find(pattern);
    channelRecords.clear();
    std::vector<std::int32_t> ids;
    for (int i = 0; i < files.GetCount(); ++i) {
        char path[MAX_PATH];
        JoinPath(path, folder, files.GetAt(i));
        CDataFile data;
        // A file that cannot be opened, or whose header cannot be read, is skipped; the pick fails
        // only when no file yields an id.
        if (data.Open(path, "rb") == nullptr) continue;
        DataFileHeader header;
        if (data.ReadHeader(header) == 0) {
            for (std::int32_t c = 0; c < header.numOfChannel; ++c) {
                // Copied to a local because push_back takes a reference, which must not be bound
                // to a possibly misaligned field.
                const std::int32_t id = header.pDataChannel[c].chanIndex;  // a packed record's field
                ids.push_back(id);
            }
        }
        data.Close();
    }
    if (ids.empty()) return false;
    for (const std::int32_t id : ids) {
        const ChanInfo* records = nullptr;
        int count = 0;
        // Kind 0 is looked up in the measured channels and kind 1 in the virtual ones. For other
        // kinds records stays null and the id is dropped, as is an id the condition does not
        // contain.
        if (GetChannelKind(id) == 0) {
            records = measCond.pMchanInfo;
            count = measCond.numOfMchannel;
        } else if (GetChannelKind(id) == 1) {
            records = afterInfo.pVchanInfo;
            count = afterInfo.numOfVchannel;
        }
        for (int k = 0; records != nullptr && k < count; ++k) {
            if (records[k].chanIndex == id) {
                channelRecords.push_back(records[k]);
                break;
            }
        }
    }
    if (channelRecords.empty()) return false;
    // Ids were gathered file by file, so sorting puts the channels in id order; the stable sort
    // keeps records with equal ids in the order found.
    std::stable_sort(channelRecords.begin(), channelRecords.end(),
                     [](const ChanInfo& a, const ChanInfo& b) { return a.chanIndex < b.chanIndex; });
    return true;
}
