/*
 * Edits the rotation pulse and the resampled channels of an after-information, as a page, as a
 * dialog around that page and as a dialog for one entry. The page works on its own list, entries_:
 * Refresh loads it, the buttons change it, and StoreCondition writes it back together with the
 * pulse fields. CResamplingDlg adds a working after-information, which reaches the caller's when
 * its StoreCondition runs. The condition must be set before the window is created, because
 * OnInitDialog already reads the lookup.
 */
#include "condition/resampling_page.h"

#include <algorithm>
#include <cstring>

#include "condition/field_edit.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "data/util/channel_id.h"
#include "platform/gui/controls.h"

namespace {

// A fixed text field may be full without a terminator, so the copy ends at the first zero byte or
// at the end of the array.
template <std::size_t N>
std::string Field(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

std::string ChannelText(std::int32_t id, const std::string& title) {
    char name[16];
    return FormatText("%s %s", FormatChannelName(name, id), title.c_str());
}

// Appends the records that may be offered, for any record type with these field names. A validFlag
// of 1 leaves a record out; analogOnly also leaves out those whose signal is not 0. A null array
// adds nothing, whatever its count says.
template <class Record>
void AddRecords(std::vector<ResamplingChannel>& out, const Record* records, int count, bool analogOnly) {
    for (int i = 0; records != nullptr && i < count; ++i) {
        const Record& r = records[i];
        if (r.validFlag == 1 || (analogOnly && r.signal != 0)) continue;
        out.push_back({r.chanIndex, ChannelText(r.chanIndex, Field(r.name))});
    }
}

struct ColumnSpec {
    const char* heading;
    int width;
};
// FillList writes its cells by column index 0 to 3, so the order here and there must agree.
const ColumnSpec kColumns[] = {{"ﾁｬﾈﾙ", 60}, {"解析ﾁｬﾈﾙ", 120}, {"AC", 60}, {"最大解析次数", 100}};

// The maximum orders on offer. The first one is also what CResamplingChanDlg::OnOK stores when
// none is selected.
const double kOrders[] = {6.25, 12.5, 25, 50, 100, 200};

// Item data is an integer, so an order is kept in hundredths: 6.25 becomes 625 and 12.5 becomes
// 1250. The listed orders are exact in binary, so the float of an entry gives the same key as the
// double of the table.
int OrderKey(double order) {
    return static_cast<int>(order * 100.0);
}

}  // namespace

// Lists the measured channels first, then the virtual channels, then the results of the arithmetic
// lines. Without after-information the list ends after the measured ones. analogOnly filters the
// channel records but not the arithmetic lines, which are offered either way.
std::vector<ResamplingChannel> ListResamplingChannels(const CCalcChannelLookup& lookup, bool analogOnly) {
    std::vector<ResamplingChannel> out;
    if (const GxMeasCond* c = lookup.GetCondition())
        AddRecords(out, c->pMchanInfo, c->numOfMchannel, analogOnly);
    if (const LxMeasCond* c = lookup.GetLxCondition())
        AddRecords(out, c->pMchanInfo, c->numOfMchannel, analogOnly);
    const AfterInfo* after = lookup.GetAfterInfo();
    if (!after) return out;
    // The limits of the virtual part are kept as indexes, not iterators, because push_back may
    // move the vector's storage.
    const std::size_t measured = out.size();
    AddRecords(out, after->pVchanInfo, after->numOfVchannel, analogOnly);
    const std::size_t listedEnd = out.size();
    for (int i = 0; after->pArithmeticInfo && i < after->numOfArithmetic; ++i) {
        const ArithmeticInfo& line = after->pArithmeticInfo[i];
        const std::string result = Field(line.result);
        const std::int32_t id = ParseChannelName(result);
        // A result text that is not a channel name gives a negative id, and its line is not
        // offered.
        if (id < 0) continue;
        // A line whose channel is also a listed virtual channel is offered once, as that channel.
        const bool listed = std::any_of(out.begin() + static_cast<std::ptrdiff_t>(measured),
                                        out.begin() + static_cast<std::ptrdiff_t>(listedEnd),
                                        [id](const ResamplingChannel& c) { return c.id == id; });
        if (!listed) out.push_back({id, FormatText("%s %s", result.c_str(), Field(line.name).c_str())});
    }
    return out;
}

// Derives the id of the resampled channel: the index stays and only the kind changes, to 2 for a
// measured source and 3 for any other. A measured channel with index 4 thus becomes kind 2, index
// 4. A negative source gives -1.
std::int32_t MakeResampledChannelId(std::int32_t analysisChannel) {
    if (analysisChannel < 0) return -1;
    const unsigned index = static_cast<unsigned>(GetChannelIndex(analysisChannel));
    return MakeChannelId(GetChannelKind(analysisChannel) == kChanKindMeasured ? 2 : 3, index);
}

// Only the pulse combo changes other fields at once; the remaining pulse fields need no handler
// because StoreCondition reads them.
CResamplingPage::CResamplingPage(CWnd* parent) : CConditionPage(kResamplingPageId, parent) {
    AddControlNotify(kResampPulseCombo, CBN_SELCHANGE, &CResamplingPage::OnPulseChannelChange);
    AddControlNotify(kResampAdd, BN_CLICKED, &CResamplingPage::OnAdd);
    AddControlNotify(kResampEdit, BN_CLICKED, &CResamplingPage::OnEdit);
    AddControlNotify(kResampCopy, BN_CLICKED, &CResamplingPage::OnCopy);
    AddControlNotify(kResampDelete, BN_CLICKED, &CResamplingPage::OnDelete);
    AddControlNotify(kResampUp, BN_CLICKED, &CResamplingPage::OnMoveUp);
    AddControlNotify(kResampDown, BN_CLICKED, &CResamplingPage::OnMoveDown);
    AddNotify(kResampList, NM_DBLCLK, &CResamplingPage::OnListDoubleClick);
}

// Keeps the context but does not touch the controls, so a page already on screen shows the new
// condition only after Refresh.
void CResamplingPage::SetCondition(GxMeasCond* condition, AfterInfo* after, int mode) {
    lookup_.SetCondition(condition, after, mode);
    mode_ = mode;
}

void CResamplingPage::SetLxCondition(LxMeasCond* condition, AfterInfo* after, int mode) {
    lookup_.SetLxCondition(condition, after, mode);
    mode_ = mode;
}

// Ties listCtrl_ to the list control; this must have happened before OnInitDialog sets up the
// columns.
void CResamplingPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kResampList, listCtrl_);
}

BOOL CResamplingPage::OnInitDialog() {
    CConditionPage::OnInitDialog();
    if (auto* bits = DlgItem<CComboBox>(this, kResampBitCombo)) {
        bits->ResetContent();
        for (int b = 0; b < 16; ++b) AddComboItem(bits, FormatText("%d", b), b);
    }
    listCtrl_.Setup(kReportFullRow);
    // Several rows may be selected, which OnEdit uses to change their common settings in one step.
    listCtrl_.ModifyStyle(LVS_SINGLESEL, 0);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
        listCtrl_.InsertColumn(c, kColumns[c].heading, LVCFMT_LEFT, kColumns[c].width);
    if (lookup_.GetLxCondition()) {
        // The LX recorder has no bit selection: the edge takes the bit's place.
        CWnd* bitLabel = GetDlgItem(kResampBitLabel);
        CWnd* bitCombo = GetDlgItem(kResampBitCombo);
        CWnd* edgeLabel = GetDlgItem(kResampEdgeLabel);
        CWnd* edgeCombo = GetDlgItem(kResampEdgeCombo);
        // The controls are moved only if all four exist, so a label and its combo are not
        // separated.
        if (bitLabel && bitCombo && edgeLabel && edgeCombo) {
            RECT labelRect{}, comboRect{}, edgeComboRect{};
            bitLabel->GetWindowRect(&labelRect);
            bitCombo->GetWindowRect(&comboRect);
            edgeCombo->GetWindowRect(&edgeComboRect);
            // GetWindowRect gives screen coordinates, while MoveWindow places a child in its
            // parent's client coordinates.
            ScreenToClient(&labelRect);
            ScreenToClient(&comboRect);
            ScreenToClient(&edgeComboRect);
            bitLabel->ShowWindow(SW_HIDE);
            bitCombo->ShowWindow(SW_HIDE);
            edgeLabel->MoveWindow(labelRect);
            // The edge combo keeps its own size (its drop-down height).
            edgeCombo->MoveWindow(comboRect.left, comboRect.top, edgeComboRect.right - edgeComboRect.left,
                                  edgeComboRect.bottom - edgeComboRect.top);
        }
    }
    // Comes last because it selects among the bit items and fills the columns made above.
    Refresh();
    return TRUE;
}

// Brings the pulse fields in line with the selected channel and derives pulseClass_, which
// StoreCondition writes out. It runs when the user picks a channel and from Refresh, since a
// selection made by the program sends no notification.
void CResamplingPage::OnPulseChannelChange() {
    auto* edges = DlgItem<CComboBox>(this, kResampEdgeCombo);
    const std::int32_t id =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kResampPulseCombo), -1));
    auto enable = [this](int control, bool on) {
        if (CWnd* w = GetDlgItem(control)) w->EnableWindow(on ? TRUE : FALSE);
    };
    const int index = lookup_.FindChannelIndex(id);
    // The item "Non" carries -1 and ends here, as does a channel the lookup does not find.
    if (id < 0 || index < 0) {
        // The edge combo is filled even without a pulse channel, because Refresh selects its first
        // item right after this call.
        FillPulseEdgeCombo(edges, false);
        for (int control : {kResampLevelEdit, kResampBitCombo, kResampEdgeCombo, kResampPerRevEdit})
            enable(control, false);
        pulseClass_ = 0;
        return;
    }
    const bool digital = lookup_.GetChannelSignal(id) != 0;
    FillPulseEdgeCombo(edges, digital);
    // Reset first, so that the class of the channel selected before does not remain.
    pulseClass_ = 0;
    if (GetChannelKind(id) == kChanKindMeasured) {
        // For a measured channel the lookup's index is also its position in pMchanInfo. The LX
        // condition is read whenever the other one is null, so one of them must be set.
        const std::int32_t subType = lookup_.GetCondition()
                                         ? lookup_.GetCondition()->pMchanInfo[index].subType
                                         : lookup_.GetLxCondition()->pMchanInfo[index].subType;
        if (subType == 1) pulseClass_ = 3;
    }
    // Class 3, a measured channel with subType 1, takes no level, bit or edge; just the pulses per
    // revolution stay open.
    if (pulseClass_ == 3) {
        for (int control : {kResampLevelEdit, kResampBitCombo, kResampEdgeCombo}) enable(control, false);
    } else {
        enable(kResampBitCombo, digital);
        enable(kResampLevelEdit, !digital);
        enable(kResampEdgeCombo, true);
    }
    enable(kResampPerRevEdit, true);
}

// Reloads the controls and entries_ from the after-information, discarding edits not yet stored.
// Before the window exists it does nothing; OnInitDialog calls it once the controls are ready.
void CResamplingPage::Refresh() {
    if (!GetSafeHwnd()) return;
    auto* pulses = DlgItem<CComboBox>(this, kResampPulseCombo);
    auto* bits = DlgItem<CComboBox>(this, kResampBitCombo);
    auto* edges = DlgItem<CComboBox>(this, kResampEdgeCombo);
    if (pulses) {
        pulses->ResetContent();
        AddComboItem(pulses, "Non", -1);
        for (const ResamplingChannel& c : ListResamplingChannels(lookup_, false))
            AddComboItem(pulses, c.text, c.id);
    }
    const AfterInfo* after = lookup_.GetAfterInfo();
    // The page edits the first rotation pulse only, and StoreCondition writes back exactly one.
    if (after && after->pRotationPulseInfo && after->numOfRotationPulse >= 1) {
        const RotationPulseInfo& pulse = after->pRotationPulseInfo[0];
        SelectComboData(pulses, pulse.pulseChannel, 0);
        // Has to come before the edge is selected, because it refills the edge combo.
        OnPulseChannelChange();
        SetDlgItemText(kResampLevelEdit, FormatText("%g", pulse.pulseLevel));
        SelectComboData(bits, pulse.pulseBit, 0);
        SelectComboData(edges, pulse.pulseEdge, 0);
        SetDlgItemText(kResampPerRevEdit, FormatText("%g", pulse.pulsePerRev));
    } else {
        SelectComboData(pulses, -1, 0);
        OnPulseChannelChange();
        SetDlgItemText(kResampLevelEdit, "0");
        SelectComboData(bits, 0, 0);
        if (edges && edges->GetCount() > 0) edges->SetCurSel(0);
        SetDlgItemText(kResampPerRevEdit, "1");
    }
    entries_.clear();
    // Entries whose source is no longer offered are left out of entries_, so the next store drops
    // them as well.
    for (int i = 0; after && after->pResampledChanInfo && i < after->numOfResampledChan; ++i)
        if (IsOffered(after->pResampledChanInfo[i].srcChanIndex))
            entries_.push_back(after->pResampledChanInfo[i]);
    FillList();
}

// Rebuilds the list from entries_. The other methods use a row number as an index into entries_,
// which holds as long as its entries are all offered ones; a skipped entry would shift the rows
// after it.
void CResamplingPage::FillList() {
    if (!listCtrl_.GetSafeHwnd()) return;
    listCtrl_.DeleteAllItems();
    const std::vector<ResamplingChannel> offered = ListResamplingChannels(lookup_, false);
    int row = 0;
    for (const ResampledChanInfo& entry : entries_) {
        if (!IsOffered(entry.srcChanIndex)) continue;
        char name[16];
        listCtrl_.InsertItem(row, FormatChannelName(name, entry.resampChannel));
        auto found = std::find_if(offered.begin(), offered.end(), [&entry](const ResamplingChannel& c) {
            return c.id == entry.srcChanIndex;
        });
        listCtrl_.SetItemText(row, 1,
                              found != offered.end() ? found->text : ChannelText(entry.srcChanIndex, ""));
        // The flag is inverted: 0 means AC is on. The check box in CResamplingChanDlg follows the
        // same rule.
        listCtrl_.SetItemText(row, 2, entry.acFlag == 0 ? "ON" : "OFF");
        listCtrl_.SetItemText(row, 3, FormatText("%g", static_cast<double>(entry.maxOrder)));
        ++row;
    }
}

// Replaces the after-information's rotation pulses with the one shown and its resampled channels
// with the entries still offered. Without after-information nothing is written.
void CResamplingPage::StoreCondition() {
    AfterInfo* after = lookup_.GetAfterInfo();
    if (!after) return;
    RotationPulseInfo pulse;  // packed: its defaults cover every byte
    if (GetSafeHwnd()) {
        pulse.pulseChannel =
            static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kResampPulseCombo), -1));
        pulse.pulseBit =
            static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kResampBitCombo), 0));
        pulse.pulseLevel = ReadNumberText(GetDlgItemText(kResampLevelEdit));
        auto* edges = DlgItem<CComboBox>(this, kResampEdgeCombo);
        long edge = SelectedComboData(edges, -1);
        // With no edge selected the first item's data is taken, and 0 if that is missing or
        // negative, so a negative edge is never stored.
        if (edge < 0 && edges && edges->GetCount() > 0) edge = static_cast<long>(edges->GetItemData(0));
        pulse.pulseEdge = static_cast<std::int32_t>(edge < 0 ? 0 : edge);
        pulse.pulsePerRev = ReadNumberText(GetDlgItemText(kResampPerRevEdit));
    }
    // The class has no control of its own; it comes from the last OnPulseChannelChange.
    pulse.pulseClass = pulseClass_;
    ReplaceRotationPulses(*after, &pulse, 1);
    std::vector<ResampledChanInfo> kept;
    for (const ResampledChanInfo& entry : entries_)
        if (IsOffered(entry.srcChanIndex)) kept.push_back(entry);
    ReplaceResampledChans(*after, kept.empty() ? nullptr : kept.data(),
                          static_cast<std::int32_t>(kept.size()));
}

// Returns the selected rows in ascending order. GetNextItem searches after the given row, so -1
// starts at row 0. Rows beyond entries_ are dropped, which lets the callers index with the result
// directly. Copy, delete and the moves act on rows[0], the topmost.
std::vector<int> CResamplingPage::SelectedRows() const {
    std::vector<int> rows;
    if (!listCtrl_.GetSafeHwnd()) return rows;
    for (int row = listCtrl_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = listCtrl_.GetNextItem(row, LVNI_SELECTED))
        if (row < static_cast<int>(entries_.size())) rows.push_back(row);
    return rows;
}

// Since the list allows several selected rows, the old selection is cleared first. Row numbers out
// of range are skipped.
void CResamplingPage::SelectRows(const std::vector<int>& rows) {
    for (int row = 0; row < listCtrl_.GetItemCount(); ++row) listCtrl_.SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows)
        if (row >= 0 && row < listCtrl_.GetItemCount())
            listCtrl_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    listCtrl_.SetFocus();
}

// Runs the channel dialog on a copy of the entry and writes the result back only on OK, so after
// false the caller's entry is unchanged.
bool CResamplingPage::RunChanDialog(ResampledChanInfo& entry, bool multiEdit) {
    CResamplingChanDlg dialog(this);
    if (lookup_.GetCondition())
        dialog.SetCondition(entry, lookup_.GetCondition(), lookup_.GetAfterInfo(), mode_, multiEdit);
    else
        dialog.SetLxCondition(entry, lookup_.GetLxCondition(), lookup_.GetAfterInfo(), mode_, multiEdit);
    if (dialog.DoModal() != IDOK) return false;
    dialog.GetEntry(entry);
    return true;
}

void CResamplingPage::OnAdd() {
    // The dialog offers analog channels only; with none of them there is nothing to choose and it
    // is not opened.
    if (ListResamplingChannels(lookup_, true).empty()) return;
    ResampledChanInfo entry;
    if (!RunChanDialog(entry, false)) return;
    entries_.push_back(entry);
    FillList();
    SelectRows({static_cast<int>(entries_.size()) - 1});
}

// The first selected row supplies the dialog's starting values. One row is replaced as a whole.
// With several, just the AC flag, the order and the pulse index are spread over them, so they keep
// their own source and resampled channels.
void CResamplingPage::OnEdit() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    ResampledChanInfo edited = entries_[rows[0]];
    if (!RunChanDialog(edited, rows.size() > 1)) return;
    if (rows.size() == 1) {
        entries_[rows[0]] = edited;
    } else {
        for (int row : rows) {
            entries_[row].acFlag = edited.acFlag;
            entries_[row].maxOrder = edited.maxOrder;
            entries_[row].pulseIndex = edited.pulseIndex;
        }
    }
    FillList();
    SelectRows(rows);
}

// The copy goes to the end of the list, whatever row it came from, and the selection stays on the
// original.
void CResamplingPage::OnCopy() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    entries_.push_back(entries_[rows[0]]);
    FillList();
    SelectRows({rows[0]});
}

void CResamplingPage::OnDelete() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    entries_.erase(entries_.begin() + rows[0]);
    FillList();
}

// Swaps the entry with the one above; the top row stays. The selection follows the entry, so
// repeated clicks keep moving it.
void CResamplingPage::OnMoveUp() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || rows[0] == 0) return;
    std::swap(entries_[rows[0]], entries_[rows[0] - 1]);
    FillList();
    SelectRows({rows[0] - 1});
}

void CResamplingPage::OnMoveDown() {
    const std::vector<int> rows = SelectedRows();
    // The last row has no neighbour below: with 4 entries, row 3 gives 3 + 1 >= 4 and nothing
    // happens.
    if (rows.empty() || rows[0] + 1 >= static_cast<int>(entries_.size())) return;
    std::swap(entries_[rows[0]], entries_[rows[0] + 1]);
    FillList();
    SelectRows({rows[0] + 1});
}

// Edits the selected rows, not the clicked position, so a double click with nothing selected does
// nothing.
void CResamplingPage::OnListDoubleClick(NMHDR*, LRESULT*) {
    OnEdit();
}

// Keeps its own copy of the entry; the caller fetches the result with GetEntry.
void CResamplingChanDlg::SetCondition(const ResampledChanInfo& entry, GxMeasCond* condition, AfterInfo* after,
                                      int mode, bool multiEdit) {
    entry_ = entry;
    lookup_.SetCondition(condition, after, mode);
    multiEdit_ = multiEdit;
}

void CResamplingChanDlg::SetLxCondition(const ResampledChanInfo& entry, LxMeasCond* condition,
                                        AfterInfo* after, int mode, bool multiEdit) {
    entry_ = entry;
    lookup_.SetLxCondition(condition, after, mode);
    multiEdit_ = multiEdit;
}

BOOL CResamplingChanDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* orders = DlgItem<CComboBox>(this, kResampOrderCombo);
    if (orders) {
        orders->ResetContent();
        for (double order : kOrders) AddComboItem(orders, FormatText("%g", order), OrderKey(order));
        SelectComboData(orders, OrderKey(entry_.maxOrder), 0);
    }
    auto* channels = DlgItem<CComboBox>(this, kResampChanCombo);
    if (channels) {
        channels->ResetContent();
        // When several entries are edited the channel combo stays empty and disabled, because they
        // keep their different sources.
        if (!multiEdit_) {
            for (const ResamplingChannel& c : ListResamplingChannels(lookup_, true))
                AddComboItem(channels, c.text, c.id);
            SelectComboData(channels, entry_.srcChanIndex, 0);
        }
        channels->EnableWindow(multiEdit_ ? FALSE : TRUE);
    }
    if (auto* ac = DlgItem<CButton>(this, kResampAcCheck))
        ac->SetCheck(entry_.acFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// Reads the controls into entry_ without touching the caller's entry. In a multiple edit the
// source and resampled channel are left as they were.
void CResamplingChanDlg::OnOK() {
    if (!multiEdit_) {
        entry_.srcChanIndex =
            static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kResampChanCombo), -1));
        // Derived again from the chosen source, so that the two ids match.
        entry_.resampChannel = MakeResampledChannelId(entry_.srcChanIndex);
    }
    const auto* ac = DlgItem<CButton>(this, kResampAcCheck);
    entry_.acFlag = ac && ac->GetCheck() == BST_CHECKED ? 0 : 1;
    const long order = SelectedComboData(DlgItem<CComboBox>(this, kResampOrderCombo), -1);
    // Turns the hundredths back into an order: 1250 * 0.01 gives 12.5. No selection gives 6.25.
    entry_.maxOrder = order < 0 ? 6.25f : static_cast<float>(order * 0.01);
    entry_.pulseIndex = 0;
    EndDialog(IDOK);
}

// The working after-information is initialised here so that the page has a valid one even if the
// caller passes none.
CResamplingDlg::CResamplingDlg(const char* okCaption, CWnd* parent)
    : CDialog(kResamplingDlgId, parent),
      okCaption_(okCaption ? okCaption : ""),
      working_(std::make_unique<AfterInfo>()) {
    InitAfterInfo(*working_);
}

// The page's window is a child of the dialog's and goes first. Both are closed before the members
// are destroyed, among them the working_ that the page points to.
CResamplingDlg::~CResamplingDlg() {
    page_.DestroyWindow();
    DestroyWindow();
}

// Copies the after-information, so edits stay in working_ until StoreCondition. The caller's
// pointer is kept for that and must stay valid until then. The LX pointer is cleared because the
// dialog serves one kind of condition at a time.
void CResamplingDlg::SetCondition(GxMeasCond* condition, AfterInfo* callerAfterInfo, int mode) {
    condition_ = condition;
    lxCondition_ = nullptr;
    mode_ = mode;
    callerAfter_ = callerAfterInfo;
    if (callerAfterInfo) CopyAfterInfo(working_.get(), callerAfterInfo);
}

// Clearing condition_ is essential here: OnInitDialog takes the LX branch only when it is null.
void CResamplingDlg::SetLxCondition(LxMeasCond* condition, AfterInfo* callerAfterInfo, int mode) {
    lxCondition_ = condition;
    condition_ = nullptr;
    mode_ = mode;
    callerAfter_ = callerAfterInfo;
    if (callerAfterInfo) CopyAfterInfo(working_.get(), callerAfterInfo);
}

BOOL CResamplingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The page gets its context before Create, because its OnInitDialog runs during Create and
    // reads the lookup.
    if (condition_)
        page_.SetCondition(condition_, working_.get(), mode_);
    else
        page_.SetLxCondition(lxCondition_, working_.get(), mode_);
    page_.Create(kResamplingPageId, this);
    RECT rect{};
    page_.GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The page sits at the dialog's top left, above the two buttons.
    page_.MoveWindow(5, 5, rect.right - rect.left, rect.bottom - rect.top);
    page_.ShowWindow(SW_SHOW);
    if (!okCaption_.empty()) SetDlgItemText(IDOK, okCaption_);
    return TRUE;
}

// The page must write into working_ first, as the copy to the caller takes whatever is there.
// Without a caller's after-information the result stays in working_.
void CResamplingDlg::StoreCondition() {
    page_.StoreCondition();
    if (callerAfter_) CopyAfterInfo(callerAfter_, working_.get());
}

void CResamplingDlg::OnOK() {
    StoreCondition();
    EndDialog(IDOK);
}
