/*
 * Shows the given channel records as rows of a report list and returns the ids of the rows the
 * user picks. SetChannels must come before the dialog runs, because OnInitDialog builds the list
 * from the records once. Each row carries its channel id as item data, and OnOK collects the ids
 * from there into selectedIds, which GetSelectedCount and GetSelectedId read after the dialog has
 * closed.
 */
#include "app/read_channel_dlg.h"

#include "data/util/channel_id.h"
#include "platform/message_box.h"
#include "res/resources.h"

namespace {
constexpr const char* kNoChannelSelectedText = "チャネルが選択されていません";
}  // namespace

CChannelSelectDlg::CChannelSelectDlg(int source, int singleSelect, const std::string& caption,
                                     const std::string& okText, const std::string& cancelText,
                                     const std::string& selectAllText, const std::string& question,
                                     int importMode, const std::string& importButtonText, CWnd* parent)
    : CDialog(kIdChannelSelectDlg, parent),
      source_(source),
      singleSelect_(singleSelect),
      caption_(caption),
      okText_(okText),
      cancelText_(cancelText),
      selectAllText_(selectAllText),
      question_(question),
      importMode_(importMode),
      importButtonText_(importButtonText) {
    AddControlNotify(kCsSelectAllButton, BN_CLICKED, &CChannelSelectDlg::OnSelectAll);
}

void CChannelSelectDlg::SetChannels(const ChanInfo* records, int count) {
    records_ = records;
    // A null array or a count below 1 becomes 0 rows, so the fill loop never follows the pointer.
    recordCount_ = records != nullptr && count > 0 ? count : 0;
}

int CChannelSelectDlg::GetSelectedId(int index) const {
    return index >= 0 && index < GetSelectedCount() ? selectedIds[static_cast<std::size_t>(index)] : -1;
}

void CChannelSelectDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kCsChannelList, list_);
}

BOOL CChannelSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list_.Setup(kReportFullRow);
    list_.InsertColumn(0, "No.", LVCFMT_LEFT, 35);
    list_.InsertColumn(1, "ﾁｬﾈﾙ名", LVCFMT_LEFT, 105);
    list_.InsertColumn(2, "単位", LVCFMT_LEFT, 60);
    list_.InsertColumn(3, "", LVCFMT_LEFT, 50);
    // ModifyStyle takes the bits to remove, then the bits to add; setting both cases makes the
    // result independent of the template's own style.
    if (singleSelect_ == 0) {
        list_.ModifyStyle(LVS_SINGLESEL, 0);
    } else {
        list_.ModifyStyle(0, LVS_SINGLESEL);
    }
    list_.DeleteAllItems();
    // Any other source adds no rows here.
    if (source_ == kChannelSourceGiven) {
        for (int i = 0; i < recordCount_; ++i) {
            const ChanInfo& record = records_[i];
            char name[16];
            const int row = list_.InsertItem(i, FormatChannelName(name, record.chanIndex));
            list_.SetItemText(row, 1, record.name);
            list_.SetItemText(row, 2, record.unit);
            // The id is stored as 32 unsigned bits and narrowed back in OnOK, so a negative id
            // survives the trip: -1 is held as 0xFFFFFFFF and read back as -1.
            list_.SetItemData(row, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(record.chanIndex)));
        }
    }
    // Has to follow the fill loop, since it selects only rows that already exist.
    if (preselectAll != 0) OnSelectAll();
    // An empty text keeps the wording of the dialog template.
    if (!caption_.empty()) SetWindowText(caption_);
    if (!okText_.empty()) SetDlgItemText(IDOK, okText_);
    if (!cancelText_.empty()) SetDlgItemText(IDCANCEL, cancelText_);
    if (!selectAllText_.empty()) SetDlgItemText(kCsSelectAllButton, selectAllText_);
    CWnd* setButton = GetDlgItem(kCsSetButton);
    CWnd* selectAll = GetDlgItem(kCsSelectAllButton);
    if (importMode_ == 0 && setButton != nullptr && selectAll != nullptr) {
        // "全選択" takes the place of the hidden import button, keeping its own size.
        RECT place{};
        RECT own{};
        setButton->GetWindowRect(&place);
        selectAll->GetWindowRect(&own);
        // MoveWindow needs client coordinates for a child control. Only the position comes from
        // this rectangle; the other one supplies just a width and height, which are the same in
        // screen coordinates.
        ScreenToClient(&place);
        setButton->ShowWindow(SW_HIDE);
        selectAll->MoveWindow(place.left, place.top, own.right - own.left, own.bottom - own.top);
    } else if (setButton != nullptr && !importButtonText_.empty()) {
        setButton->SetWindowText(importButtonText_);
    }
    return TRUE;
}

void CChannelSelectDlg::OnSelectAll() {
    // Item index -1 applies the state to all rows at once.
    list_.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

void CChannelSelectDlg::OnOK() {
    // Ids of an earlier run must not mix with the new ones; the walk then adds them in row order.
    selectedIds.clear();
    for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = list_.GetNextItem(row, LVNI_SELECTED))
        selectedIds.push_back(static_cast<int>(static_cast<std::int32_t>(list_.GetItemData(row))));
    if (selectedIds.empty()) {
        plat::MessageBox(m_hWnd, kNoChannelSelectedText, kProductName, MB_OK | MB_ICONEXCLAMATION);
        // The dialog stays open, so a result of IDOK means at least one id was chosen.
        return;
    }
    EndDialog(IDOK);
}
