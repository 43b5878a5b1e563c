/*
 * Runs the T-Y and X-Y group dialogs and the channel dialogs they open. A group dialog copies the
 * used entries of its group into entries_; the buttons change that working list and refill the
 * list control from it, so row i shows entries_[i], and OnOK copies the list back into the group.
 * Add and Edit hand the channel dialog a scratch copy with the positions to edit and take it over
 * only on IDOK. The offered channels come from the condition, narrowed by the open data of the
 * manager that g_resolver finds. SetGroup or SetChannels must precede DoModal, and the objects
 * passed must outlive it, because only pointers are kept.
 */
#include "condition/lx_group_dlgs.h"

#include <algorithm>
#include <cstring>

#include "condition/field_edit.h"
#include "condition/lx_names.h"
#include "data/util/channel_id.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/gui/controls.h"

namespace {

// Shared by every dialog here. While it is null, ResolveChannelContext returns null and the
// offered channels depend on the condition alone.
ChannelContextResolver g_resolver = nullptr;

// strnlen stops at the first NUL or at size, so a field filled to its last byte without a
// terminator is still read within its bounds.
std::string FieldText(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

// Both channel dialogs show the samples alone, in items 15 pixels high.
void InitLineCombos(CLineStyleCombo& style, CLineWidthCombo& width) {
    if (style.GetSafeHwnd()) style.Init(false, 15);
    if (width.GetSafeHwnd()) width.Init(false, 15);
}

// Only the solid style takes a width of its own; any other draws 1 pixel wide.
void ApplyWidthRuleOf(CLineStyleCombo& style, CLineWidthCombo& width) {
    // Starting from 0, the solid style, leaves the width combo enabled when the style combo has no
    // window.
    int value = 0;
    if (style.GetSafeHwnd()) style.GetSelectedValue(value);
    if (!width.GetSafeHwnd()) return;
    // The width is set to 1 before the combo is disabled because OnOK reads the disabled combo too
    // and so stores 1. Going back to the solid style enables the combo but does not bring the
    // earlier width back.
    if (value != 0) width.SelectWidth(1);
    width.EnableWindow(value == 0 ? TRUE : FALSE);
}

// The selected value, or `current` when nothing is selected.
std::int32_t SelectedLineValue(CLineCombo& combo, std::int32_t current) {
    int value = current;
    if (combo.GetSafeHwnd()) combo.GetSelectedValue(value);
    return value;
}

// Without a swatch window the entry keeps the colour it had.
COLORREF SwatchColor(CColorCtrl& swatch, COLORREF current) {
    return swatch.GetSafeHwnd() ? swatch.GetColor() : current;
}

// The channel id is stored as item data, so the dialogs select and read channels by id and not by
// combo position.
void FillChannelCombo(CComboBox* combo, const std::vector<OfferedChannel>& channels) {
    if (!combo) return;
    combo->ResetContent();
    for (const OfferedChannel& channel : channels) AddComboItem(combo, channel.text, channel.id);
}

// The flag is inverted: 1 means OFF, and any other value, 0 included, means ON. The check boxes of
// the channel dialogs follow the same rule.
const char* OnOff(int flag) {
    return flag == 1 ? "OFF" : "ON";
}

// Rows selected in a report list, lowest first.
std::vector<int> SelectedRowsOf(const CListCtrl& list) {
    std::vector<int> rows;
    // Starting at -1 makes the search include row 0; GetNextItem returns -1 after the last
    // selected row, which ends the loop.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

// Rows outside the list are skipped, so callers may pass -1 or ask for row 0 of an empty list. The
// keyboard focus returns to the list even when nothing gets selected.
void SelectRows(CListCtrl& list, const std::vector<int>& rows) {
    for (int row : rows) {
        if (row >= 0 && row < list.GetItemCount())
            list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    list.SetFocus();
}

// The buttons of both group dialogs on their working lists.
template <class Entry>
struct EntryListOps {
    // A reference to the dialog's own list, so each operation changes entries_ directly. The
    // operations act on the lowest selected row alone and return the row to select next; refilling
    // the list control is left to the caller.
    std::vector<Entry>& entries;

    int Copy(const std::vector<int>& rows) {
        // The size check keeps the list within the 64 slots that OnOK can write; at 64 entries the
        // copy is refused with -1. Otherwise the copy goes to the end, not next to its source.
        if (rows.empty() || static_cast<int>(entries.size()) >= kMaxGroupEntries) return -1;
        const Entry copy = entries[rows[0]];
        entries.push_back(copy);
        return static_cast<int>(entries.size()) - 1;
    }
    int Delete(const std::vector<int>& rows) {
        if (rows.empty()) return -1;
        entries.erase(entries.begin() + rows[0]);
        const int n = static_cast<int>(entries.size());
        // The entry after the deleted one has moved up into its row, so the same row number is
        // selected again. Deleting row 2 of 3 leaves n = 2 and returns 1; deleting the only entry
        // leaves n = 0 and returns -1.
        return rows[0] < n ? rows[0] : n - 1;
    }
    int Move(const std::vector<int>& rows, int step) {
        if (rows.empty()) return -1;
        const int s = rows[0], t = s + step;
        // At either end nothing is swapped, and the row's own number is returned so that the
        // caller selects it again. Moving row 0 by -1 gives t = -1 and returns 0.
        if (t < 0 || t >= static_cast<int>(entries.size())) return s;
        std::swap(entries[s], entries[t]);
        return t;
    }
};

}  // namespace

// Replaces any resolver installed before; passing null removes the limit by open data.
void SetChannelContextResolver(ChannelContextResolver resolver) {
    g_resolver = resolver;
}

CDataManager* ResolveChannelContext(int channelContext) {
    // Any other context is turned away here, so a resolver has to handle only -1, 0 and 1.
    if (channelContext != 0 && channelContext != 1 && channelContext != -1) return nullptr;
    return g_resolver ? g_resolver(channelContext) : nullptr;
}

COLORREF GroupEntryColor(int n) {
    static const COLORREF kColors[8] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255), RGB(255, 128, 0),
                                        RGB(255, 0, 255), RGB(0, 255, 255), RGB(0, 0, 128), RGB(0, 128, 0)};
    // In C++ the remainder of a negative number is negative or zero, so 8 is added before the
    // second remainder: n = -1 gives -1, then 7. The colours repeat after eight entries, so the
    // ninth (n = 8) is red again.
    return kColors[((n % 8) + 8) % 8];
}

std::string GroupChannelText(const LxMeasCond& cond, const AfterInfo& after, int channelId) {
    char name[16];
    FormatChannelName(name, channelId);
    const int kind = GetChannelKind(channelId);
    if (kind == kChanKindMeasured || kind == kChanKindVirtual) {
        // The kind decides which array the index belongs to: pMchanInfo for a measured channel,
        // pVchanInfo for a virtual one. A negative index means not found and leads to the bare
        // name below.
        const int index = FindChanIndexLx(&cond, &after, channelId);
        if (index >= 0 && kind == kChanKindMeasured)
            return FormatText("%s %s", name, FieldText(cond.pMchanInfo[index].name, 61).c_str());
        if (index >= 0 && kind == kChanKindVirtual)
            return FormatText("%s %s", name, FieldText(after.pVchanInfo[index].name, 61).c_str());
    }
    return name;
}

std::vector<OfferedChannel> OfferedGroupChannels(const LxMeasCond& cond, const AfterInfo& after,
                                                 int channelContext) {
    // The manager may be null, either because the context names none or because no resolver is
    // installed; dataOpen is then false and the manager is not used further down.
    CDataManager* manager = ResolveChannelContext(channelContext);
    const bool dataOpen = manager && (manager->GetStateFlags() & kStateDataOpen) != 0;
    std::vector<OfferedChannel> channels;
    char name[16];
    for (int c = 0; c < cond.numOfMchannel; ++c) {
        const LxChanInfo& chan = cond.pMchanInfo[c];
        // With data open, a measured channel is offered when the data contains it, and validFlag
        // is not looked at. Without open data validFlag decides, and 1 excludes the channel.
        const bool offered = dataOpen ? manager->FindChanData(chan.chanIndex) >= 0 : chan.validFlag != 1;
        if (offered)
            channels.push_back({chan.chanIndex, FormatText("%s %s", FormatChannelName(name, chan.chanIndex),
                                                           FieldText(chan.name, 61).c_str())});
    }
    // The virtual channel array may be null even with a count, hence the test in the loop
    // condition. Without open data every virtual channel is offered, as no flag is checked here.
    for (int v = 0; v < after.numOfVchannel && after.pVchanInfo; ++v) {
        const ChanInfo& chan = after.pVchanInfo[v];
        const bool offered = !dataOpen || manager->FindChanData(chan.chanIndex) >= 0;
        if (offered)
            channels.push_back({chan.chanIndex, FormatText("%s %s", FormatChannelName(name, chan.chanIndex),
                                                           FieldText(chan.name, 61).c_str())});
    }
    return channels;
}

// ---- T-Y group dialog

CLxTyGroupDlg::CLxTyGroupDlg(CWnd* parent) : CDialog(kTyGroupDlgId, parent) {
    AddControlNotify(kGroupEntryAdd, BN_CLICKED, &CLxTyGroupDlg::OnAdd);
    AddControlNotify(kGroupEntryEdit, BN_CLICKED, &CLxTyGroupDlg::OnEdit);
    AddControlNotify(kGroupEntryCopy, BN_CLICKED, &CLxTyGroupDlg::OnCopy);
    AddControlNotify(kGroupEntryDelete, BN_CLICKED, &CLxTyGroupDlg::OnDelete);
    AddControlNotify(kGroupEntryUp, BN_CLICKED, &CLxTyGroupDlg::OnUp);
    AddControlNotify(kGroupEntryDown, BN_CLICKED, &CLxTyGroupDlg::OnDown);
    AddNotify(kTyGroupEntryList, NM_DBLCLK, &CLxTyGroupDlg::OnListDoubleClick);
}

// The group is read in OnInitDialog and written in OnOK. With a null group the dialog starts with
// an empty list and OnOK stores nothing.
void CLxTyGroupDlg::SetGroup(LxMeasCond* condition, AfterInfo* afterInfo, TYGroup* group,
                             int channelContext) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    group_ = group;
    channelContext_ = channelContext;
}

BOOL CLxTyGroupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* name = DlgItem<CEdit>(this, kGroupNameEdit)) name->SetLimitText(60);
    // The list object needs its window before styles, columns and rows can be set, so attaching it
    // comes first.
    list_.SubclassDlgItem(kTyGroupEntryList, this);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_.Setup(kReportFullRow);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"", 20},     {"ﾁｬﾈﾙ", 95}, {"最小値", 50}, {"最大値", 50},
                   {"ｽｹｰﾙ", 50}, {"rms", 50},  {"線種", 40},   {"太さ", 40}};
    for (int i = 0; i < 8; ++i) list_.InsertColumn(i, columns[i].heading, LVCFMT_LEFT, columns[i].width);
    // The kinds go by column number and must stay in step with the headings above and the cells
    // written in FillList: colour in column 0, line style in 6 and line width in 7.
    const int kinds[8] = {kCellColor, kCellText, kCellText,      kCellText,
                          kCellText,  kCellText, kCellLineStyle, kCellLineWidth};
    list_.SetColumnKinds(8, kinds);
    entries_.clear();
    if (group_) {
        SetDlgItemText(kGroupNameEdit, FieldText(group_->name, sizeof group_->name));
        // The stored count is not relied on: 70 would read 64 entries and -1 none, which keeps the
        // loop inside yChan. The unary plus turns the field into a plain int value, the type
        // std::clamp needs for all its arguments.
        const int n = std::clamp(+group_->numOfYChan, 0, kMaxGroupEntries);
        for (int i = 0; i < n; ++i) {
            // Channel -1 marks an unused entry. Leaving it out closes the gap, so a group of three
            // with -1 in the middle loads as two entries, and OK then stores a count of 2.
            if (group_->yChan[i].channel != -1) entries_.push_back(group_->yChan[i]);
        }
    }
    FillList({0});
    // An empty caption keeps the title of the dialog template.
    if (!caption_.empty()) SetWindowText(caption_);
    return TRUE;
}

// Rebuilds every row in the order of entries_. SelectedRows is used directly as indices into
// entries_, so the rows must not be sorted or filtered here.
void CLxTyGroupDlg::FillList(const std::vector<int>& selection) {
    if (!list_.GetSafeHwnd()) return;
    // Deleting the rows also loses their selection, which is why callers pass the rows to select
    // afterwards.
    list_.DeleteAllItems();
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        const TYGroupChan& e = entries_[i];
        list_.InsertItem(i, FormatColorCell(e.line.color));
        if (condition_ && afterInfo_)
            list_.SetItemText(i, 1, GroupChannelText(*condition_, *afterInfo_, e.channel));
        list_.SetItemText(i, 2, FormatText("%.12g", +e.dispRangeMin));
        list_.SetItemText(i, 3, FormatText("%.12g", +e.dispRangeMax));
        list_.SetItemText(i, 4, OnOff(e.dispFlag));
        list_.SetItemText(i, 5, OnOff(e.lineFlag));
        list_.SetItemText(i, 6, FormatLineStyleCell(e.line.style));
        list_.SetItemText(i, 7, FormatLineWidthCell(e.line.width));
    }
    SelectRows(list_, selection);
}

std::vector<int> CLxTyGroupDlg::SelectedRows() const {
    return SelectedRowsOf(list_);
}

// The new entry is a local one, handed over as an array of one with position 0, and joins the list
// only on OK. The refill runs after Cancel as well and selects the last row.
void CLxTyGroupDlg::OnAdd() {
    const int n = static_cast<int>(entries_.size());
    if (n >= kMaxGroupEntries) return;
    TYGroupChan entry;
    InitTYGroupChan(entry);
    // n is the number of entries before this one, so the third entry (n = 2) gets the third
    // colour, blue.
    entry.line.color = GroupEntryColor(n);
    CLxTyGroupChanDlg dialog(this);
    const int position = 0;
    dialog.SetChannels(condition_, afterInfo_, &entry, &position, 1, channelContext_);
    if (dialog.DoModal() == IDOK) entries_.push_back(entry);
    FillList({static_cast<int>(entries_.size()) - 1});
}

void CLxTyGroupDlg::OnEdit() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    // The channel dialog works on a copy of the whole list. This matters beyond OnOK, because
    // OnChannelChange writes to the entry at once; on Cancel that change is dropped with the copy.
    std::vector<TYGroupChan> copy = entries_;
    CLxTyGroupChanDlg dialog(this);
    dialog.SetChannels(condition_, afterInfo_, copy.data(), rows.data(), static_cast<int>(rows.size()),
                       channelContext_);
    if (dialog.DoModal() == IDOK) entries_ = copy;
    // Editing changes neither the number nor the order of the entries, so the old row numbers
    // still fit.
    FillList(rows);
}

// Edits the selection and not the row under the pointer; with no row selected OnEdit does nothing.
void CLxTyGroupDlg::OnListDoubleClick(NMHDR*, LRESULT*) {
    OnEdit();
}

void CLxTyGroupDlg::OnCopy() {
    const int row = EntryListOps<TYGroupChan>{entries_}.Copy(SelectedRows());
    if (row >= 0) FillList({row});
}

void CLxTyGroupDlg::OnDelete() {
    const int row = EntryListOps<TYGroupChan>{entries_}.Delete(SelectedRows());
    // Delete returns -1 both when no row was selected and when the last remaining entry has gone.
    // The second test tells them apart, so that the emptied list is still redrawn.
    if (row != -1 || entries_.empty()) FillList({row});
}

// A row at the top comes back as its own number, so the list is refilled and the row stays
// selected; -1 comes back only when no row is selected.
void CLxTyGroupDlg::OnUp() {
    const int row = EntryListOps<TYGroupChan>{entries_}.Move(SelectedRows(), -1);
    if (row >= 0) FillList({row});
}

void CLxTyGroupDlg::OnDown() {
    const int row = EntryListOps<TYGroupChan>{entries_}.Move(SelectedRows(), 1);
    if (row >= 0) FillList({row});
}

void CLxTyGroupDlg::OnOK() {
    if (group_) {
        StoreFieldText(group_->name, GetDlgItemText(kGroupNameEdit), 59);
        // Limits the writing to the slots of yChan, whatever the length of the working list.
        const int n = std::min<int>(static_cast<int>(entries_.size()), kMaxGroupEntries);
        for (int i = 0; i < n; ++i) group_->yChan[i] = entries_[i];
        // Slots beyond the new count keep their old contents. Cutting five entries to three leaves
        // yChan[3] and yChan[4] as they were, so readers must stop at numOfYChan.
        group_->numOfYChan = n;
    }
    EndDialog(IDOK);
}

// ---- T-Y group channel dialog

CLxTyGroupChanDlg::CLxTyGroupChanDlg(CWnd* parent) : CDialog(kTyGroupChanDlgId, parent) {
    AddControlNotify(kTyChanStyleCombo, CBN_SELCHANGE, &CLxTyGroupChanDlg::ApplyWidthRule);
    AddControlNotify(kTyChanCombo, CBN_SELCHANGE, &CLxTyGroupChanDlg::OnChannelChange);
    // The range form passes the control's id to the handler. It works as one range because the two
    // edits have neighbouring ids, 1458 and 1459; renumbering them would break this.
    AddControlNotifyRange(kTyChanMinEdit, kTyChanMaxEdit, EN_KILLFOCUS, &CLxTyGroupChanDlg::OnRangeKillFocus);
}

// The positions are indices into entries and are copied, but entries itself is kept as a pointer,
// so the caller's array must not move until DoModal returns. A negative count gives no positions.
void CLxTyGroupChanDlg::SetChannels(LxMeasCond* condition, AfterInfo* afterInfo, TYGroupChan* entries,
                                    const int* positions, int count, int channelContext) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    entries_ = entries;
    positions_.assign(positions, positions + std::max(0, count));
    channelContext_ = channelContext;
}

// Attaches the control objects to their windows. The GetSafeHwnd tests elsewhere in the dialog
// cover a control that is not attached.
void CLxTyGroupChanDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kGroupColorSwatch, swatch_);
    DDX_Control(pDX, kTyChanStyleCombo, style_);
    DDX_Control(pDX, kTyChanWidthCombo, width_);
}

BOOL CLxTyGroupChanDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!entries_ || positions_.empty()) return TRUE;
    // The channels must be in the combo before the entry's channel can be selected by id further
    // down.
    if (condition_ && afterInfo_)
        FillChannelCombo(DlgItem<CComboBox>(this, kTyChanCombo),
                         OfferedGroupChannels(*condition_, *afterInfo_, channelContext_));
    InitLineCombos(style_, width_);
    // The first position supplies the values shown. With rows 1 and 4 selected the controls show
    // entry 1, and OK then writes the range, flags, style and width to both entries.
    const TYGroupChan& first = entries_[positions_[0]];
    if (swatch_.GetSafeHwnd()) swatch_.SetColor(first.line.color);
    SelectComboData(DlgItem<CComboBox>(this, kTyChanCombo), first.channel, 0);
    SetDlgItemText(kTyChanMinEdit, FormatText("%.12g", +first.dispRangeMin));
    SetDlgItemText(kTyChanMaxEdit, FormatText("%.12g", +first.dispRangeMax));
    CheckDlgButton(kTyChanScaleCheck, first.dispFlag != 1 ? BST_CHECKED : BST_UNCHECKED);
    if (style_.GetSafeHwnd()) style_.SelectStyle(first.line.style);
    if (width_.GetSafeHwnd()) width_.SelectWidth(first.line.width);
    CheckDlgButton(kGroupRmsCheck, first.lineFlag != 1 ? BST_CHECKED : BST_UNCHECKED);
    // Must follow the selection of style and width, since it reads the style and may replace the
    // width by 1.
    ApplyWidthRule();
    // Several entries keep their own colours and channels, so these controls are disabled; OnOK
    // skips the same fields.
    if (positions_.size() > 1) {
        for (int id : {kGroupColorSwatch, kTyChanCombo, kTyChanLabel}) EnableControl(this, id, false);
    }
    return TRUE;
}

void CLxTyGroupChanDlg::ApplyWidthRule() {
    ApplyWidthRuleOf(style_, width_);
}

// Writes to the entry immediately, not on OK, so a caller that wants Cancel to undo it must pass a
// copy, as OnAdd and OnEdit do. The first position is enough because the combo is disabled for
// several entries.
void CLxTyGroupChanDlg::OnChannelChange() {
    // A new channel shows bit 0 alone; only digital channels of the RO-1 family use the bits.
    if (entries_ && !positions_.empty()) entries_[positions_[0]].digitalDispBit = 1;
}

// The id tells which end of the range lost the focus. The format is the one OnInitDialog uses to
// fill both fields.
void CLxTyGroupChanDlg::OnRangeKillFocus(UINT id) {
    NormalizeNumberField(this, static_cast<int>(id), "%.12g");
}

void CLxTyGroupChanDlg::OnOK() {
    if (!entries_) return;
    // Colour and channel are written for a single entry only; with several, each entry keeps its
    // own.
    const bool single = positions_.size() == 1;
    for (int position : positions_) {
        TYGroupChan& entry = entries_[position];
        if (single) {
            entry.line.color = SwatchColor(swatch_, entry.line.color);
            entry.channel =
                static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kTyChanCombo), -1));
        }
        // Stores 0 for checked and 1 for unchecked. A flag with another value, such as 2, is shown
        // checked and becomes 0 on OK.
        entry.dispFlag = IsDlgButtonChecked(kTyChanScaleCheck) == BST_CHECKED ? 0 : 1;
        // The entry's own value is the default, so a combo without a selection leaves it
        // unchanged.
        entry.line.style = SelectedLineValue(style_, entry.line.style);
        entry.line.width = SelectedLineValue(width_, entry.line.width);
        entry.lineFlag = IsDlgButtonChecked(kGroupRmsCheck) == BST_CHECKED ? 0 : 1;
        // At most 31 characters of the text are parsed; substr returns a shorter text whole.
        entry.dispRangeMin = ReadNumberText(GetDlgItemText(kTyChanMinEdit).substr(0, 31));
        entry.dispRangeMax = ReadNumberText(GetDlgItemText(kTyChanMaxEdit).substr(0, 31));
    }
    EndDialog(IDOK);
}

// ---- X-Y group dialog

CLxXyGroupDlg::CLxXyGroupDlg(CWnd* parent) : CDialog(kXyGroupDlgId, parent) {
    AddControlNotify(kGroupEntryAdd, BN_CLICKED, &CLxXyGroupDlg::OnAdd);
    AddControlNotify(kGroupEntryEdit, BN_CLICKED, &CLxXyGroupDlg::OnEdit);
    AddControlNotify(kGroupEntryCopy, BN_CLICKED, &CLxXyGroupDlg::OnCopy);
    AddControlNotify(kGroupEntryDelete, BN_CLICKED, &CLxXyGroupDlg::OnDelete);
    AddControlNotify(kGroupEntryUp, BN_CLICKED, &CLxXyGroupDlg::OnUp);
    AddControlNotify(kGroupEntryDown, BN_CLICKED, &CLxXyGroupDlg::OnDown);
    AddNotify(kXyGroupEntryList, NM_DBLCLK, &CLxXyGroupDlg::OnListDoubleClick);
}

// The same contract as in the T-Y dialog: pointers are kept, and a null group gives an empty list
// and an OK that writes nothing.
void CLxXyGroupDlg::SetGroup(LxMeasCond* condition, AfterInfo* afterInfo, XYGroup* group,
                             int channelContext) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    group_ = group;
    channelContext_ = channelContext;
}

BOOL CLxXyGroupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* name = DlgItem<CEdit>(this, kGroupNameEdit)) name->SetLimitText(60);
    list_.SubclassDlgItem(kXyGroupEntryList, this);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_.Setup(kReportFullRow);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"", 20},     {"X-ﾁｬﾈﾙ", 95}, {"最小値", 50}, {"最大値", 50},
                   {"ｽｹｰﾙ", 50}, {"Y-ﾁｬﾈﾙ", 95}, {"最小値", 50}, {"最大値", 50},
                   {"ｽｹｰﾙ", 50}, {"rms", 50},    {"線種", 40},   {"太さ", 40}};
    for (int i = 0; i < 12; ++i) list_.InsertColumn(i, columns[i].heading, LVCFMT_LEFT, columns[i].width);
    // The initialiser sets column 0 and leaves the others 0. Columns 1 to 9 hold plain text, so
    // they rely on 0 being the kind for text.
    int kinds[12] = {kCellColor};
    kinds[10] = kCellLineStyle;
    kinds[11] = kCellLineWidth;
    list_.SetColumnKinds(12, kinds);
    entries_.clear();
    if (group_) {
        SetDlgItemText(kGroupNameEdit, FieldText(group_->name, sizeof group_->name));
        const int n = std::clamp(+group_->numOfXYChan, 0, kMaxGroupEntries);
        for (int i = 0; i < n; ++i) {
            // Despite its name, xChan holds whole pairs, the Y channel included.
            const XYGroupChan& pair = group_->xChan[i];
            // A pair needs both channels; if either is -1 the pair is left out and the later ones
            // move up.
            if (pair.xCchannel != -1 && pair.yCchannel != -1) entries_.push_back(pair);
        }
    }
    FillList({0});
    if (!caption_.empty()) SetWindowText(caption_);
    return TRUE;
}

// Columns 1 to 4 belong to the X channel and 5 to 8 to the Y channel, while colour, rms, style and
// width are shared by the pair. Row i must stay entries_[i], as the selection is used as indices.
void CLxXyGroupDlg::FillList(const std::vector<int>& selection) {
    if (!list_.GetSafeHwnd()) return;
    list_.DeleteAllItems();
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        const XYGroupChan& e = entries_[i];
        list_.InsertItem(i, FormatColorCell(e.line.color));
        if (condition_ && afterInfo_) {
            list_.SetItemText(i, 1, GroupChannelText(*condition_, *afterInfo_, e.xCchannel));
            list_.SetItemText(i, 5, GroupChannelText(*condition_, *afterInfo_, e.yCchannel));
        }
        list_.SetItemText(i, 2, FormatText("%.12g", +e.xDispRangeMin));
        list_.SetItemText(i, 3, FormatText("%.12g", +e.xDispRangeMax));
        list_.SetItemText(i, 4, OnOff(e.xDispFlag));
        list_.SetItemText(i, 6, FormatText("%.12g", +e.yDispRangeMin));
        list_.SetItemText(i, 7, FormatText("%.12g", +e.yDispRangeMax));
        list_.SetItemText(i, 8, OnOff(e.yDispFlag));
        list_.SetItemText(i, 9, OnOff(e.lineFlag));
        list_.SetItemText(i, 10, FormatLineStyleCell(e.line.style));
        list_.SetItemText(i, 11, FormatLineWidthCell(e.line.width));
    }
    SelectRows(list_, selection);
}

std::vector<int> CLxXyGroupDlg::SelectedRows() const {
    return SelectedRowsOf(list_);
}

// The pair stays local until OK, and at 64 pairs the button does nothing. Its colour follows from
// the number of pairs already present.
void CLxXyGroupDlg::OnAdd() {
    const int n = static_cast<int>(entries_.size());
    if (n >= kMaxGroupEntries) return;
    XYGroupChan pair;
    InitXYGroupChanFull(pair);
    pair.line.color = GroupEntryColor(n);
    CLxXyGroupChanDlg dialog(this);
    const int position = 0;
    dialog.SetChannels(condition_, afterInfo_, &pair, &position, 1, channelContext_);
    if (dialog.DoModal() == IDOK) entries_.push_back(pair);
    FillList({static_cast<int>(entries_.size()) - 1});
}

void CLxXyGroupDlg::OnEdit() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    // Edits go to a copy that replaces the list only on OK, so Cancel leaves the pairs as they
    // were.
    std::vector<XYGroupChan> copy = entries_;
    CLxXyGroupChanDlg dialog(this);
    dialog.SetChannels(condition_, afterInfo_, copy.data(), rows.data(), static_cast<int>(rows.size()),
                       channelContext_);
    if (dialog.DoModal() == IDOK) entries_ = copy;
    FillList(rows);
}

void CLxXyGroupDlg::OnListDoubleClick(NMHDR*, LRESULT*) {
    OnEdit();
}

void CLxXyGroupDlg::OnCopy() {
    const int row = EntryListOps<XYGroupChan>{entries_}.Copy(SelectedRows());
    if (row >= 0) FillList({row});
}

void CLxXyGroupDlg::OnDelete() {
    const int row = EntryListOps<XYGroupChan>{entries_}.Delete(SelectedRows());
    // -1 with an empty list means the last pair was deleted and the row must still disappear; -1
    // with pairs left means nothing was selected.
    if (row != -1 || entries_.empty()) FillList({row});
}

void CLxXyGroupDlg::OnUp() {
    const int row = EntryListOps<XYGroupChan>{entries_}.Move(SelectedRows(), -1);
    if (row >= 0) FillList({row});
}

void CLxXyGroupDlg::OnDown() {
    const int row = EntryListOps<XYGroupChan>{entries_}.Move(SelectedRows(), 1);
    if (row >= 0) FillList({row});
}

void CLxXyGroupDlg::OnOK() {
    if (group_) {
        StoreFieldText(group_->name, GetDlgItemText(kGroupNameEdit), 59);
        const int n = std::min<int>(static_cast<int>(entries_.size()), kMaxGroupEntries);
        for (int i = 0; i < n; ++i) group_->xChan[i] = entries_[i];
        // Only the count marks the end of the group; pairs behind it in xChan are left as they
        // were.
        group_->numOfXYChan = n;
    }
    EndDialog(IDOK);
}

// ---- X-Y group channel dialog

CLxXyGroupChanDlg::CLxXyGroupChanDlg(CWnd* parent) : CDialog(kXyGroupChanDlgId, parent) {
    AddControlNotify(kXyChanStyleCombo, CBN_SELCHANGE, &CLxXyGroupChanDlg::ApplyWidthRule);
    // Each edit is registered as a range of one id. A single range from 1403 to 1407 would take in
    // the Y channel combo, 1405, which lies between the X and Y edits.
    for (int id : {kXyChanXMinEdit, kXyChanXMaxEdit, kXyChanYMinEdit, kXyChanYMaxEdit})
        AddControlNotifyRange(id, id, EN_KILLFOCUS, &CLxXyGroupChanDlg::OnRangeKillFocus);
}

// The dialog changes the caller's pairs in place through the stored positions, so the array has to
// stay where it is until DoModal returns.
void CLxXyGroupChanDlg::SetChannels(LxMeasCond* condition, AfterInfo* afterInfo, XYGroupChan* pairs,
                                    const int* positions, int count, int channelContext) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    pairs_ = pairs;
    positions_.assign(positions, positions + std::max(0, count));
    channelContext_ = channelContext;
}

void CLxXyGroupChanDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kGroupColorSwatch, swatch_);
    DDX_Control(pDX, kXyChanStyleCombo, style_);
    DDX_Control(pDX, kXyChanWidthCombo, width_);
}

BOOL CLxXyGroupChanDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!pairs_ || positions_.empty()) return TRUE;
    if (condition_ && afterInfo_) {
        // Built once and used for both combos, so X and Y offer the same channels in the same
        // order.
        const std::vector<OfferedChannel> channels =
            OfferedGroupChannels(*condition_, *afterInfo_, channelContext_);
        FillChannelCombo(DlgItem<CComboBox>(this, kXyChanXCombo), channels);
        FillChannelCombo(DlgItem<CComboBox>(this, kXyChanYCombo), channels);
    }
    InitLineCombos(style_, width_);
    const XYGroupChan& first = pairs_[positions_[0]];
    if (swatch_.GetSafeHwnd()) swatch_.SetColor(first.line.color);
    SelectComboData(DlgItem<CComboBox>(this, kXyChanXCombo), first.xCchannel, 0);
    SelectComboData(DlgItem<CComboBox>(this, kXyChanYCombo), first.yCchannel, 0);
    SetDlgItemText(kXyChanXMinEdit, FormatText("%.12g", +first.xDispRangeMin));
    SetDlgItemText(kXyChanXMaxEdit, FormatText("%.12g", +first.xDispRangeMax));
    SetDlgItemText(kXyChanYMinEdit, FormatText("%.12g", +first.yDispRangeMin));
    SetDlgItemText(kXyChanYMaxEdit, FormatText("%.12g", +first.yDispRangeMax));
    if (style_.GetSafeHwnd()) style_.SelectStyle(first.line.style);
    if (width_.GetSafeHwnd()) width_.SelectWidth(first.line.width);
    CheckDlgButton(kXyChanXScaleCheck, first.xDispFlag != 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kXyChanYScaleCheck, first.yDispFlag != 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kGroupRmsCheck, first.lineFlag != 1 ? BST_CHECKED : BST_UNCHECKED);
    // Runs after style and width are selected, because the selected style decides whether the
    // width may be changed.
    ApplyWidthRule();
    // With several pairs selected OnOK leaves colour and both channels alone, so their controls
    // are disabled.
    if (positions_.size() > 1) {
        for (int id : {kGroupColorSwatch, kXyChanXCombo, kXyChanYCombo, kXyChanLabel})
            EnableControl(this, id, false);
    }
    return TRUE;
}

void CLxXyGroupChanDlg::ApplyWidthRule() {
    ApplyWidthRuleOf(style_, width_);
}

void CLxXyGroupChanDlg::OnRangeKillFocus(UINT id) {
    NormalizeNumberField(this, static_cast<int>(id), "%.12g");
}

void CLxXyGroupChanDlg::OnOK() {
    if (!pairs_) return;
    const bool single = positions_.size() == 1;
    // Every selected pair receives the same ranges, flags and line settings, even where its own
    // values differed from those of the first pair shown.
    for (int position : positions_) {
        XYGroupChan& pair = pairs_[position];
        if (single) {
            pair.line.color = SwatchColor(swatch_, pair.line.color);
            // With no selection -1 is stored, and the group dialog leaves out such a pair the next
            // time it loads the group.
            pair.xCchannel =
                static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kXyChanXCombo), -1));
            pair.yCchannel =
                static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kXyChanYCombo), -1));
        }
        pair.xDispFlag = IsDlgButtonChecked(kXyChanXScaleCheck) == BST_CHECKED ? 0 : 1;
        pair.yDispFlag = IsDlgButtonChecked(kXyChanYScaleCheck) == BST_CHECKED ? 0 : 1;
        pair.lineFlag = IsDlgButtonChecked(kGroupRmsCheck) == BST_CHECKED ? 0 : 1;
        pair.line.style = SelectedLineValue(style_, pair.line.style);
        pair.line.width = SelectedLineValue(width_, pair.line.width);
        // The X and Y limits are cut to 127 characters before parsing, against 31 in the T-Y
        // dialog.
        pair.xDispRangeMin = ReadNumberText(GetDlgItemText(kXyChanXMinEdit).substr(0, 127));
        pair.yDispRangeMin = ReadNumberText(GetDlgItemText(kXyChanYMinEdit).substr(0, 127));
        pair.xDispRangeMax = ReadNumberText(GetDlgItemText(kXyChanXMaxEdit).substr(0, 127));
        pair.yDispRangeMax = ReadNumberText(GetDlgItemText(kXyChanYMaxEdit).substr(0, 127));
    }
    EndDialog(IDOK);
}
