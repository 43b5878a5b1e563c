/*
 * Runs the dialogs that edit a T-Y or X-Y display group, on two levels. A group dialog copies the
 * group's entries into a working list, shows them as rows and changes that list through its
 * buttons; a channel dialog edits a new entry or the selected ones in a buffer that the group
 * dialog lends it. OK in the channel dialog brings the buffer into the working list, and only OK
 * in the group dialog writes to the caller's group. Row i of the list control is entry i of the
 * working list, so the rows are refilled after a change.
 */
#include "condition/group_dlgs.h"

#include <algorithm>
#include <cstring>

#include "condition/field_edit.h"
#include "condition/lx_names.h"
#include "data/util/channel_id.h"
#include "data/util/error_info.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/gui/controls.h"

namespace {

// The RO-1 T-Y list's column of shown bits; the line samples follow it.
constexpr int kBitColumn = 6;

// Null until SetChannelContextResolver is called; until then the channels are offered from the
// condition alone.
ChannelContextResolver g_resolver = nullptr;

// Reads a fixed-size character field. The length is bounded by the field, so a name that fills it
// without a terminating zero does not run into the next member.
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
    // Without a style control the value stays 0, the solid style, and the width can be chosen.
    int value = 0;
    if (style.GetSafeHwnd()) style.GetSelectedValue(value);
    if (!width.GetSafeHwnd()) return;
    // The width is set to 1 before the control is disabled, because OnOK reads a disabled combo
    // too and would otherwise store the old width.
    if (value != 0) width.SelectWidth(1);
    width.EnableWindow(value == 0 ? TRUE : FALSE);
}

// The selected value, or `current` when nothing is selected.
std::int32_t SelectedLineValue(CLineCombo& combo, std::int32_t current) {
    int value = current;
    if (combo.GetSafeHwnd()) combo.GetSelectedValue(value);
    return value;
}

COLORREF SwatchColor(CColorCtrl& swatch, COLORREF current) {
    return swatch.GetSafeHwnd() ? swatch.GetColor() : current;
}

// Each item carries its channel id as data. The dialogs select and read back by that id, so the
// order and the text of the items can change freely.
void FillChannelCombo(CComboBox* combo, const std::vector<OfferedChannel>& channels) {
    if (!combo) return;
    combo->ResetContent();
    for (const OfferedChannel& channel : channels) AddComboItem(combo, channel.text, channel.id);
}

// "0,3,5": the shown bits of a digital channel's entry, ascending.
std::string BitListText(std::int32_t bits) {
    std::string text;
    // Bit b of the mask is shown as the number b: 41 = 1 + 8 + 32 gives "0,3,5", and 0 gives an
    // empty text.
    for (int b = 0; b < 16; ++b) {
        if ((bits & (1 << b)) == 0) continue;
        text += FormatText(text.empty() ? "%d" : ",%d", b);
    }
    return text;
}

// The flags are stored inverted: 1 means OFF and any other value ON. The check boxes of the
// channel dialogs follow the same rule and write 0 for checked.
const char* OnOff(int flag) {
    return flag == 1 ? "OFF" : "ON";
}

// Rows selected in a report list, lowest first.
std::vector<int> SelectedRowsOf(const CListCtrl& list) {
    std::vector<int> rows;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

// Rows outside the list are ignored, so callers may pass 0 or -1 for an empty list without testing
// first.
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
    // The dialog's own working list, held by reference. Each operation uses only the lowest
    // selected row and returns the row to select afterwards, or -1.
    std::vector<Entry>& entries;

    // The copy goes to the end of the list, not next to its source. A full list is left alone and
    // gives -1, the same answer as no selection.
    int Copy(const std::vector<int>& rows) {
        if (rows.empty() || static_cast<int>(entries.size()) >= kMaxGroupEntries) return -1;
        const Entry copy = entries[rows[0]];
        entries.push_back(copy);
        return static_cast<int>(entries.size()) - 1;
    }
    // Returns the row that moved into the gap, or the new last row: of four entries, deleting row
    // 1 returns 1 and deleting row 3 returns 2. Deleting the only entry returns -1, as no
    // selection does, so callers must also look at whether the list is empty.
    int Delete(const std::vector<int>& rows) {
        if (rows.empty()) return -1;
        entries.erase(entries.begin() + rows[0]);
        const int n = static_cast<int>(entries.size());
        return rows[0] < n ? rows[0] : n - 1;
    }
    // A row already at the end it is moved towards stays there and is returned, so it remains
    // selected; -1 means that nothing was selected.
    int Move(const std::vector<int>& rows, int step) {
        if (rows.empty()) return -1;
        const int s = rows[0], t = s + step;
        if (t < 0 || t >= static_cast<int>(entries.size())) return s;
        std::swap(entries[s], entries[t]);
        return t;
    }
};

}  // namespace

void SetChannelContextResolver(ChannelContextResolver resolver) {
    g_resolver = resolver;
}

// Contexts other than -1, 0 and 1 never reach the resolver. Callers have to accept null, both for
// those values and when no resolver is set.
CDataManager* ResolveChannelContext(int channelContext) {
    if (channelContext != 0 && channelContext != 1 && channelContext != -1) return nullptr;
    return g_resolver ? g_resolver(channelContext) : nullptr;
}

// The colours repeat after eight entries: n = 9 gives index 1, green. Adding 8 before the second
// remainder keeps a negative n inside the table, since -1 % 8 is -1 in C++ and becomes 7.
COLORREF GroupEntryColor(int n) {
    static const COLORREF kColors[8] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255), RGB(255, 128, 0),
                                        RGB(255, 0, 255), RGB(0, 255, 255), RGB(0, 0, 128), RGB(0, 128, 0)};
    return kColors[((n % 8) + 8) % 8];
}

// The channel's formatted id, followed by the name from its record. The kind decides which array
// the found index belongs to: measured channels are in the condition, virtual ones in the
// after-information. A channel of another kind, or one without a record, shows its id alone, so an
// entry that refers to a removed channel can still be listed.
template <class Condition>
std::string GroupChannelText(const Condition& cond, const AfterInfo& after, int channelId) {
    char name[16];
    FormatChannelName(name, channelId);
    const int kind = GetChannelKind(channelId);
    if (kind == kChanKindMeasured || kind == kChanKindVirtual) {
        const int index = CondRecordLayout<Condition>::FindChanIndex(&cond, &after, channelId);
        if (index >= 0 && kind == kChanKindMeasured)
            return FormatText("%s %s", name, FieldText(cond.pMchanInfo[index].name, 61).c_str());
        if (index >= 0 && kind == kChanKindVirtual)
            return FormatText("%s %s", name, FieldText(after.pVchanInfo[index].name, 61).c_str());
    }
    return name;
}

// Lists the measured channels first, then the virtual ones, each in record order. With data open
// in the context's manager, having data is what counts and validFlag is not looked at. Without
// open data, measured channels are offered unless validFlag is 1, and virtual ones without a
// condition.
template <class Condition>
std::vector<OfferedChannel> OfferedGroupChannels(const Condition& cond, const AfterInfo& after,
                                                 int channelContext) {
    CDataManager* manager = ResolveChannelContext(channelContext);
    const bool dataOpen = manager && (manager->GetStateFlags() & kStateDataOpen) != 0;
    std::vector<OfferedChannel> channels;
    char name[16];
    for (int c = 0; c < cond.numOfMchannel; ++c) {
        const auto& chan = cond.pMchanInfo[c];
        const bool offered = dataOpen ? manager->FindChanData(chan.chanIndex) >= 0 : chan.validFlag != 1;
        if (offered)
            channels.push_back({chan.chanIndex, FormatText("%s %s", FormatChannelName(name, chan.chanIndex),
                                                           FieldText(chan.name, 61).c_str())});
    }
    for (int v = 0; v < after.numOfVchannel && after.pVchanInfo; ++v) {
        const ChanInfo& chan = after.pVchanInfo[v];
        // The manager is used only if dataOpen is true, which already implies that it is not null.
        const bool offered = !dataOpen || manager->FindChanData(chan.chanIndex) >= 0;
        if (offered)
            channels.push_back({chan.chanIndex, FormatText("%s %s", FormatChannelName(name, chan.chanIndex),
                                                           FieldText(chan.name, 61).c_str())});
    }
    return channels;
}

// ---- T-Y group dialog

template <class Condition>
CTyGroupDlg<Condition>::CTyGroupDlg(CWnd* parent) : CDialog(kTyGroupDlgId, parent) {
    AddControlNotify(kGroupEntryAdd, BN_CLICKED, &CTyGroupDlg::OnAdd);
    AddControlNotify(kGroupEntryEdit, BN_CLICKED, &CTyGroupDlg::OnEdit);
    AddControlNotify(kGroupEntryCopy, BN_CLICKED, &CTyGroupDlg::OnCopy);
    AddControlNotify(kGroupEntryDelete, BN_CLICKED, &CTyGroupDlg::OnDelete);
    AddControlNotify(kGroupEntryUp, BN_CLICKED, &CTyGroupDlg::OnUp);
    AddControlNotify(kGroupEntryDown, BN_CLICKED, &CTyGroupDlg::OnDown);
    // A double click is the same as the edit button and so also works on the whole selection.
    AddNotify(kTyGroupEntryList, NM_DBLCLK, &CTyGroupDlg::OnListDoubleClick);
}

// Only the pointers are kept, so condition, after-information and group must outlive the dialog.
// Call it before DoModal, because OnInitDialog loads the entries from the group.
template <class Condition>
void CTyGroupDlg<Condition>::SetGroup(Condition* condition, AfterInfo* afterInfo, TYGroup* group,
                                      int channelContext) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    group_ = group;
    channelContext_ = channelContext;
}

// Sets up the columns, then loads the group into entries_. From there until OnOK the group itself
// is not touched, so closing the dialog in another way leaves it as it was.
template <class Condition>
BOOL CTyGroupDlg<Condition>::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* name = DlgItem<CEdit>(this, kGroupNameEdit)) name->SetLimitText(60);
    list_.SubclassDlgItem(kTyGroupEntryList, this);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_.Setup(kReportFullRow);
    struct Column {
        const char* heading;
        int width;
        int kind;
    };
    std::vector<Column> columns = {{"", 20, kCellColor},         {"ﾁｬﾈﾙ", 95, kCellText},
                                   {"最小値", 50, kCellText},    {"最大値", 50, kCellText},
                                   {"ｽｹｰﾙ", 50, kCellText},      {"rms", 50, kCellText},
                                   {"線種", 40, kCellLineStyle}, {"太さ", 40, kCellLineWidth}};
    // The additional column goes in before the line samples and moves them from 6 and 7 to 7 and
    // 8. FillList counts its columns by the same rule, and the kinds collected below follow the
    // order automatically.
    if constexpr (CondRecordLayout<Condition>::kDigitalChannels)
        columns.insert(columns.begin() + kBitColumn, {"ﾋﾞｯﾄ", 50, kCellText});
    std::vector<int> kinds;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        list_.InsertColumn(i, columns[i].heading, LVCFMT_LEFT, columns[i].width);
        kinds.push_back(columns[i].kind);
    }
    list_.SetColumnKinds(static_cast<int>(kinds.size()), kinds.data());
    entries_.clear();
    if (group_) {
        SetDlgItemText(kGroupNameEdit, FieldText(group_->name, sizeof group_->name));
        // The stored count is limited before it is used as an index. The unary plus turns the
        // field into a plain int value, which std::clamp needs to agree with its int bounds.
        const int n = std::clamp(+group_->numOfYChan, 0, kMaxGroupEntries);
        for (int i = 0; i < n; ++i) {
            // Entries without a channel are dropped here, so the group is stored without gaps
            // after OK: channels 3, -1, 5 come back as 3, 5 with a count of 2.
            if (group_->yChan[i].channel != -1) entries_.push_back(group_->yChan[i]);
        }
    }
    FillList({0});
    if (!caption_.empty()) SetWindowText(caption_);
    return TRUE;
}

// Rebuilds the rows from entries_ and then restores a selection, which deleting the items has
// lost. It must run after each change of entries_, because the buttons use row numbers directly as
// entry indexes.
template <class Condition>
void CTyGroupDlg<Condition>::FillList(const std::vector<int>& selection) {
    if (!list_.GetSafeHwnd()) return;
    list_.DeleteAllItems();
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        const TYGroupChan& e = entries_[i];
        // InsertItem creates the row with its colour cell; the other columns can only be set once
        // the row exists.
        list_.InsertItem(i, FormatColorCell(e.line.color));
        if (condition_ && afterInfo_)
            list_.SetItemText(i, 1, GroupChannelText(*condition_, *afterInfo_, e.channel));
        list_.SetItemText(i, 2, FormatText("%.12g", +e.dispRangeMin));
        list_.SetItemText(i, 3, FormatText("%.12g", +e.dispRangeMax));
        list_.SetItemText(i, 4, OnOff(e.dispFlag));
        list_.SetItemText(i, 5, OnOff(e.lineFlag));
        int sample = kBitColumn;
        if constexpr (CondRecordLayout<Condition>::kDigitalChannels) {
            // An analog entry gets an empty cell, whatever its bit field contains.
            const bool digital = condition_ && IsDigitalChannel(*condition_, e.channel);
            list_.SetItemText(i, kBitColumn, digital ? BitListText(e.digitalDispBit) : std::string());
            ++sample;
        }
        list_.SetItemText(i, sample, FormatLineStyleCell(e.line.style));
        list_.SetItemText(i, sample + 1, FormatLineWidthCell(e.line.width));
    }
    SelectRows(list_, selection);
}

template <class Condition>
std::vector<int> CTyGroupDlg<Condition>::SelectedRows() const {
    return SelectedRowsOf(list_);
}

// The new entry lives in a local until the channel dialog ends with OK, so Cancel adds nothing and
// the refill selects the existing last row. The colour follows from the number of entries, which
// gives neighbouring additions different colours.
template <class Condition>
void CTyGroupDlg<Condition>::OnAdd() {
    const int n = static_cast<int>(entries_.size());
    if (n >= kMaxGroupEntries) return;
    TYGroupChan entry;
    InitTYGroupChan(entry);
    entry.line.color = GroupEntryColor(n);
    CTyGroupChanDlg<Condition> dialog(this);
    const int position = 0;
    dialog.SetChannels(condition_, afterInfo_, &entry, &position, 1, channelContext_);
    if (dialog.DoModal() == IDOK) entries_.push_back(entry);
    FillList({static_cast<int>(entries_.size()) - 1});
}

template <class Condition>
void CTyGroupDlg<Condition>::OnEdit() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    if constexpr (CondRecordLayout<Condition>::kDigitalChannels) {
        // Digital entries are edited in their bits, analog ones in their ranges: not together.
        int digital = 0;
        // Counts the digital rows; the selection passes if the count is 0 or equals the number of
        // rows. Two digital rows out of three stop here with the message.
        for (int row : rows) digital += condition_ && IsDigitalChannel(*condition_, entries_[row].channel);
        if (digital != 0 && digital != static_cast<int>(rows.size())) {
            plat::MessageBox(GetSafeHwnd(), kMixedSelectionText, kErrorCaption, MB_OK | MB_ICONSTOP);
            return;
        }
    }
    // The channel dialog writes into this copy, and Cancel simply discards it. The dialog holds a
    // pointer to its elements, so the copy must not change size while it runs.
    std::vector<TYGroupChan> copy = entries_;
    CTyGroupChanDlg<Condition> dialog(this);
    dialog.SetChannels(condition_, afterInfo_, copy.data(), rows.data(), static_cast<int>(rows.size()),
                       channelContext_);
    if (dialog.DoModal() == IDOK) entries_ = copy;
    FillList(rows);
}

template <class Condition>
void CTyGroupDlg<Condition>::OnListDoubleClick(NMHDR*, LRESULT*) {
    OnEdit();
}

template <class Condition>
void CTyGroupDlg<Condition>::OnCopy() {
    const int row = EntryListOps<TYGroupChan>{entries_}.Copy(SelectedRows());
    if (row >= 0) FillList({row});
}

template <class Condition>
void CTyGroupDlg<Condition>::OnDelete() {
    int row = EntryListOps<TYGroupChan>{entries_}.Delete(SelectedRows());
    // The RO-1 dialog goes back to the top of the list after a delete.
    if (CondRecordLayout<Condition>::kDigitalChannels && row >= 0) row = 0;
    // A row of -1 alone could mean that nothing was selected, which needs no refill. With an empty
    // list it can also mean that the last entry was just deleted, and then its row still has to
    // disappear.
    if (row != -1 || entries_.empty()) FillList({row});
}

// With several rows selected only the lowest one moves, and it alone is selected afterwards.
template <class Condition>
void CTyGroupDlg<Condition>::OnUp() {
    const int row = EntryListOps<TYGroupChan>{entries_}.Move(SelectedRows(), -1);
    if (row >= 0) FillList({row});
}

template <class Condition>
void CTyGroupDlg<Condition>::OnDown() {
    const int row = EntryListOps<TYGroupChan>{entries_}.Move(SelectedRows(), 1);
    if (row >= 0) FillList({row});
}

// The single place where the edited group reaches the caller. Slots from n onwards keep their
// former contents: after going from five entries to three, slots 3 and 4 still hold old data and
// only numOfYChan excludes them.
template <class Condition>
void CTyGroupDlg<Condition>::OnOK() {
    if (group_) {
        StoreFieldText(group_->name, GetDlgItemText(kGroupNameEdit), 59);
        const int n = std::min<int>(static_cast<int>(entries_.size()), kMaxGroupEntries);
        for (int i = 0; i < n; ++i) group_->yChan[i] = entries_[i];
        group_->numOfYChan = n;
    }
    EndDialog(IDOK);
}

// ---- T-Y group channel dialog

template <class Condition>
CTyGroupChanDlg<Condition>::CTyGroupChanDlg(CWnd* parent)
    : CDialog(CondRecordLayout<Condition>::kTyGroupChanDlgId, parent) {
    AddControlNotify(kTyChanStyleCombo, CBN_SELCHANGE, &CTyGroupChanDlg::ApplyWidthRule);
    AddControlNotify(kTyChanCombo, CBN_SELCHANGE, &CTyGroupChanDlg::OnChannelChange);
    AddControlNotifyRange(kTyChanMinEdit, kTyChanMaxEdit, EN_KILLFOCUS, &CTyGroupChanDlg::OnRangeKillFocus);
}

// The positions are copied, but entries stays the caller's array and is written in OnOK, so it
// must remain in place until the dialog has closed. The positions must be valid indexes into it; a
// negative count is taken as 0.
template <class Condition>
void CTyGroupChanDlg<Condition>::SetChannels(Condition* condition, AfterInfo* afterInfo, TYGroupChan* entries,
                                             const int* positions, int count, int channelContext) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    entries_ = entries;
    positions_.assign(positions, positions + std::max(0, count));
    channelContext_ = channelContext;
}

template <class Condition>
void CTyGroupChanDlg<Condition>::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kGroupColorSwatch, swatch_);
    DDX_Control(pDX, kTyChanStyleCombo, style_);
    DDX_Control(pDX, kTyChanWidthCombo, width_);
}

// Shows the values of the first selected entry, even when several are edited. The order matters:
// the bit list reads the channel combo, so the channel must be selected before it, and the width
// rule needs the style and width already set.
template <class Condition>
BOOL CTyGroupChanDlg<Condition>::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!entries_ || positions_.empty()) return TRUE;
    if (condition_ && afterInfo_)
        FillChannelCombo(DlgItem<CComboBox>(this, kTyChanCombo),
                         OfferedGroupChannels(*condition_, *afterInfo_, channelContext_));
    InitLineCombos(style_, width_);
    const TYGroupChan& first = entries_[positions_[0]];
    if (swatch_.GetSafeHwnd()) swatch_.SetColor(first.line.color);
    SelectComboData(DlgItem<CComboBox>(this, kTyChanCombo), first.channel, 0);
    SetDlgItemText(kTyChanMinEdit, FormatText("%.12g", +first.dispRangeMin));
    SetDlgItemText(kTyChanMaxEdit, FormatText("%.12g", +first.dispRangeMax));
    CheckDlgButton(kTyChanScaleCheck, first.dispFlag != 1 ? BST_CHECKED : BST_UNCHECKED);
    if (style_.GetSafeHwnd()) style_.SelectStyle(first.line.style);
    if (width_.GetSafeHwnd()) width_.SelectWidth(first.line.width);
    CheckDlgButton(kGroupRmsCheck, first.lineFlag != 1 ? BST_CHECKED : BST_UNCHECKED);
    UpdateBitList();
    ApplyWidthRule();
    // Colour, channel and bits belong to a single entry, and OnOK skips them for several. This
    // must follow UpdateBitList, which would enable the bit list again for a digital channel.
    if (positions_.size() > 1) {
        for (int id : {kGroupColorSwatch, kTyChanCombo, kTyChanLabel, kTyChanBitList, kTyChanBitLabel})
            EnableControl(this, id, false);
    }
    return TRUE;
}

template <class Condition>
void CTyGroupChanDlg<Condition>::ApplyWidthRule() {
    ApplyWidthRuleOf(style_, width_);
}

// The mask goes into the entry at once, because UpdateBitList takes the selection from there.
// Cancel still undoes it, since CTyGroupDlg passes a new local entry or a copy of its list.
template <class Condition>
void CTyGroupChanDlg<Condition>::OnChannelChange() {
    // A new channel shows bit 0 alone; only digital channels of the RO-1 family use the bits.
    if (entries_ && !positions_.empty()) entries_[positions_[0]].digitalDispBit = 1;
    UpdateBitList();
}

// Fills the list with one line for each of the 16 bits, so that a line's index is its bit number;
// OnOK depends on that. For a channel that is not digital the lines are blank and the list is
// disabled, which tells OnOK to store no bits. For a record without digital channels the body is
// not instantiated and nothing happens.
template <class Condition>
void CTyGroupChanDlg<Condition>::UpdateBitList() {
    if constexpr (CondRecordLayout<Condition>::kDigitalChannels) {
        auto* list = DlgItem<CListBox>(this, kTyChanBitList);
        if (!list || !entries_ || positions_.empty()) return;
        // Taken from the combo and not from the entry, whose channel is only updated by OnOK.
        const long channel = SelectedComboData(DlgItem<CComboBox>(this, kTyChanCombo), -1);
        const GxChanInfo* chan = condition_ && IsDigitalChannel(*condition_, static_cast<int>(channel))
                                     ? FindGxMeasuredChannel(*condition_, static_cast<int>(channel))
                                     : nullptr;
        const std::int32_t bits = entries_[positions_[0]].digitalDispBit;
        list->ResetContent();
        for (int b = 0; b < 16; ++b) {
            list->AddString(chan ? FormatText("%d %s", b, FieldText(chan->digiBitName[b], 61).c_str()) : "");
            if (chan && (bits & (1 << b)) != 0) list->SetSel(b, TRUE);
        }
        EnableControl(this, kTyChanBitList, chan != nullptr);
        EnableControl(this, kTyChanBitLabel, chan != nullptr);
    }
}

// Rewrites the number just left with up to 12 significant digits, the format in which OnInitDialog
// fills the fields.
template <class Condition>
void CTyGroupChanDlg<Condition>::OnRangeKillFocus(UINT id) {
    NormalizeNumberField(this, static_cast<int>(id), "%.12g");
}

// Writes the controls into each entry at the given positions. With several entries, the scale and
// rms flags, the line and both range ends become the same in all of them, so ranges that differed
// before are replaced by the values shown.
template <class Condition>
void CTyGroupChanDlg<Condition>::OnOK() {
    if (!entries_) return;
    const bool single = positions_.size() == 1;
    for (int position : positions_) {
        TYGroupChan& entry = entries_[position];
        if (single) {
            entry.line.color = SwatchColor(swatch_, entry.line.color);
            entry.channel =
                static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kTyChanCombo), -1));
            if constexpr (CondRecordLayout<Condition>::kDigitalChannels) {
                entry.digitalDispBit = 0;
                auto* list = DlgItem<CListBox>(this, kTyChanBitList);
                if (list && list->IsWindowEnabled()) {
                    for (int b = 0; b < 16; ++b) {
                        if (list->GetSel(b) > 0) entry.digitalDispBit |= 1 << b;
                    }
                }
            }
        }
        entry.dispFlag = IsDlgButtonChecked(kTyChanScaleCheck) == BST_CHECKED ? 0 : 1;
        // If the combo has no selection, the entry keeps its own style, and likewise its own
        // width.
        entry.line.style = SelectedLineValue(style_, entry.line.style);
        entry.line.width = SelectedLineValue(width_, entry.line.width);
        entry.lineFlag = IsDlgButtonChecked(kGroupRmsCheck) == BST_CHECKED ? 0 : 1;
        entry.dispRangeMin = ReadNumberText(GetDlgItemText(kTyChanMinEdit).substr(0, 31));
        entry.dispRangeMax = ReadNumberText(GetDlgItemText(kTyChanMaxEdit).substr(0, 31));
    }
    EndDialog(IDOK);
}

// ---- X-Y group dialog

template <class Condition>
CXyGroupDlg<Condition>::CXyGroupDlg(CWnd* parent) : CDialog(kXyGroupDlgId, parent) {
    AddControlNotify(kGroupEntryAdd, BN_CLICKED, &CXyGroupDlg::OnAdd);
    AddControlNotify(kGroupEntryEdit, BN_CLICKED, &CXyGroupDlg::OnEdit);
    AddControlNotify(kGroupEntryCopy, BN_CLICKED, &CXyGroupDlg::OnCopy);
    AddControlNotify(kGroupEntryDelete, BN_CLICKED, &CXyGroupDlg::OnDelete);
    AddControlNotify(kGroupEntryUp, BN_CLICKED, &CXyGroupDlg::OnUp);
    AddControlNotify(kGroupEntryDown, BN_CLICKED, &CXyGroupDlg::OnDown);
    AddNotify(kXyGroupEntryList, NM_DBLCLK, &CXyGroupDlg::OnListDoubleClick);
}

// As in the T-Y dialog, the pointers are only borrowed, and the group has to be set before
// DoModal.
template <class Condition>
void CXyGroupDlg<Condition>::SetGroup(Condition* condition, AfterInfo* afterInfo, XYGroup* group,
                                      int channelContext) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    group_ = group;
    channelContext_ = channelContext;
}

// Loads the pairs into entries_ and shows them; the group stays unchanged until OnOK.
template <class Condition>
BOOL CXyGroupDlg<Condition>::OnInitDialog() {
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
    // Column 0 is the colour cell, and the two line samples are named explicitly. The kinds
    // between them keep the 0 of the initialiser, so a moved column needs its index changed here
    // as well.
    int kinds[12] = {kCellColor};
    kinds[10] = kCellLineStyle;
    kinds[11] = kCellLineWidth;
    list_.SetColumnKinds(12, kinds);
    entries_.clear();
    if (group_) {
        SetDlgItemText(kGroupNameEdit, FieldText(group_->name, sizeof group_->name));
        const int n = std::clamp(+group_->numOfXYChan, 0, kMaxGroupEntries);
        for (int i = 0; i < n; ++i) {
            const XYGroupChan& pair = group_->xChan[i];
            // A pair needs both channels. One that has lost a side, for example (-1, 7), is
            // dropped while loading and disappears from the group after OK.
            if (pair.xCchannel != -1 && pair.yCchannel != -1) entries_.push_back(pair);
        }
    }
    FillList({0});
    if (!caption_.empty()) SetWindowText(caption_);
    return TRUE;
}

// The column numbers must match the table in OnInitDialog: 1 to 4 describe the X side, 5 to 8 the
// Y side and 9 to 11 the line. Columns 1 and 5 stay empty without a condition, since the names
// come from its records.
template <class Condition>
void CXyGroupDlg<Condition>::FillList(const std::vector<int>& selection) {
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

template <class Condition>
std::vector<int> CXyGroupDlg<Condition>::SelectedRows() const {
    return SelectedRowsOf(list_);
}

// A pair joins the list only after OK. When the first pair is cancelled the list is still empty,
// and the selection of row -1 is ignored.
template <class Condition>
void CXyGroupDlg<Condition>::OnAdd() {
    const int n = static_cast<int>(entries_.size());
    if (n >= kMaxGroupEntries) return;
    XYGroupChan pair;
    InitXYGroupChanFull(pair);
    pair.line.color = GroupEntryColor(n);
    CXyGroupChanDlg<Condition> dialog(this);
    const int position = 0;
    dialog.SetChannels(condition_, afterInfo_, &pair, &position, 1, channelContext_);
    if (dialog.DoModal() == IDOK) entries_.push_back(pair);
    FillList({static_cast<int>(entries_.size()) - 1});
}

// Works on a copy like its T-Y counterpart, but accepts any selection, because the pair dialog has
// no bit list that would separate digital from analog channels.
template <class Condition>
void CXyGroupDlg<Condition>::OnEdit() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    std::vector<XYGroupChan> copy = entries_;
    CXyGroupChanDlg<Condition> dialog(this);
    dialog.SetChannels(condition_, afterInfo_, copy.data(), rows.data(), static_cast<int>(rows.size()),
                       channelContext_);
    if (dialog.DoModal() == IDOK) entries_ = copy;
    FillList(rows);
}

template <class Condition>
void CXyGroupDlg<Condition>::OnListDoubleClick(NMHDR*, LRESULT*) {
    OnEdit();
}

template <class Condition>
void CXyGroupDlg<Condition>::OnCopy() {
    const int row = EntryListOps<XYGroupChan>{entries_}.Copy(SelectedRows());
    if (row >= 0) FillList({row});
}

// Selects the row that took the deleted one's place, for both condition records. The second test
// refills the list when its last pair has gone.
template <class Condition>
void CXyGroupDlg<Condition>::OnDelete() {
    const int row = EntryListOps<XYGroupChan>{entries_}.Delete(SelectedRows());
    if (row != -1 || entries_.empty()) FillList({row});
}

template <class Condition>
void CXyGroupDlg<Condition>::OnUp() {
    const int row = EntryListOps<XYGroupChan>{entries_}.Move(SelectedRows(), -1);
    if (row >= 0) FillList({row});
}

template <class Condition>
void CXyGroupDlg<Condition>::OnDown() {
    const int row = EntryListOps<XYGroupChan>{entries_}.Move(SelectedRows(), 1);
    if (row >= 0) FillList({row});
}

// Replaces the group's name, pairs and count together. As with T-Y groups, numOfXYChan marks the
// end of the valid pairs, and the slots after it are not cleared.
template <class Condition>
void CXyGroupDlg<Condition>::OnOK() {
    if (group_) {
        StoreFieldText(group_->name, GetDlgItemText(kGroupNameEdit), 59);
        const int n = std::min<int>(static_cast<int>(entries_.size()), kMaxGroupEntries);
        for (int i = 0; i < n; ++i) group_->xChan[i] = entries_[i];
        group_->numOfXYChan = n;
    }
    EndDialog(IDOK);
}

// ---- X-Y group channel dialog

template <class Condition>
CXyGroupChanDlg<Condition>::CXyGroupChanDlg(CWnd* parent)
    : CDialog(CondRecordLayout<Condition>::kXyGroupChanDlgId, parent) {
    AddControlNotify(kXyChanStyleCombo, CBN_SELCHANGE, &CXyGroupChanDlg::ApplyWidthRule);
    // Each field is registered as a range of one id, because the handler needs the id to know
    // which field was left.
    for (int id : {kXyChanXMinEdit, kXyChanXMaxEdit, kXyChanYMinEdit, kXyChanYMaxEdit})
        AddControlNotifyRange(id, id, EN_KILLFOCUS, &CXyGroupChanDlg::OnRangeKillFocus);
}

// The pairs are edited in the caller's array, which must stay in place until the dialog has
// closed; only the positions are copied.
template <class Condition>
void CXyGroupChanDlg<Condition>::SetChannels(Condition* condition, AfterInfo* afterInfo, XYGroupChan* pairs,
                                             const int* positions, int count, int channelContext) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    pairs_ = pairs;
    positions_.assign(positions, positions + std::max(0, count));
    channelContext_ = channelContext;
}

template <class Condition>
void CXyGroupChanDlg<Condition>::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kGroupColorSwatch, swatch_);
    DDX_Control(pDX, kXyChanStyleCombo, style_);
    DDX_Control(pDX, kXyChanWidthCombo, width_);
}

template <class Condition>
BOOL CXyGroupChanDlg<Condition>::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!pairs_ || positions_.empty()) return TRUE;
    if (condition_ && afterInfo_) {
        // Both combos offer the same channels, so one list is built and used twice.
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
    // Comes after the style and width have been selected: a stored style other than solid changes
    // the shown width to 1, and OK stores that value.
    ApplyWidthRule();
    // Several pairs share neither colour nor channels; disabling these controls matches OnOK,
    // which leaves those fields of each pair alone.
    if (positions_.size() > 1) {
        for (int id : {kGroupColorSwatch, kXyChanXCombo, kXyChanYCombo, kXyChanLabel})
            EnableControl(this, id, false);
    }
    return TRUE;
}

template <class Condition>
void CXyGroupChanDlg<Condition>::ApplyWidthRule() {
    ApplyWidthRuleOf(style_, width_);
}

template <class Condition>
void CXyGroupChanDlg<Condition>::OnRangeKillFocus(UINT id) {
    NormalizeNumberField(this, static_cast<int>(id), "%.12g");
}

// Colour and channels are stored only for a single pair, while flags, line and all four range ends
// go to each selected pair. Without pairs the function returns and the dialog stays open.
template <class Condition>
void CXyGroupChanDlg<Condition>::OnOK() {
    if (!pairs_) return;
    const bool single = positions_.size() == 1;
    for (int position : positions_) {
        XYGroupChan& pair = pairs_[position];
        if (single) {
            pair.line.color = SwatchColor(swatch_, pair.line.color);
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
        pair.xDispRangeMin = ReadNumberText(GetDlgItemText(kXyChanXMinEdit).substr(0, 127));
        pair.yDispRangeMin = ReadNumberText(GetDlgItemText(kXyChanYMinEdit).substr(0, 127));
        pair.xDispRangeMax = ReadNumberText(GetDlgItemText(kXyChanXMaxEdit).substr(0, 127));
        pair.yDispRangeMax = ReadNumberText(GetDlgItemText(kXyChanYMaxEdit).substr(0, 127));
    }
    EndDialog(IDOK);
}

// Kind 0 opens the T-Y dialog and any other value the X-Y dialog. The untyped group pointer is
// cast without a check, so the caller must pass a TYGroup for kind 0 and an XYGroup otherwise. The
// channel context is -1 in both cases, and a null caption keeps the template's title. The result
// is that of DoModal.
template <class Condition>
INT_PTR RunGroupDialogOn(Condition* condition, AfterInfo* afterInfo, int kind, void* group,
                         const char* caption) {
    if (kind == 0) {
        CTyGroupDlg<Condition> dialog;
        dialog.SetGroup(condition, afterInfo, static_cast<TYGroup*>(group), -1);
        if (caption != nullptr) dialog.SetCaption(caption);
        return dialog.DoModal();
    }
    CXyGroupDlg<Condition> dialog;
    dialog.SetGroup(condition, afterInfo, static_cast<XYGroup*>(group), -1);
    if (caption != nullptr) dialog.SetCaption(caption);
    return dialog.DoModal();
}

// The template bodies are in this source file, so other sources can link only against the
// instantiations listed here. A further condition record needs its own line for each function and
// class.
template INT_PTR RunGroupDialogOn(LxMeasCond*, AfterInfo*, int, void*, const char*);
template INT_PTR RunGroupDialogOn(GxMeasCond*, AfterInfo*, int, void*, const char*);
template std::string GroupChannelText(const LxMeasCond&, const AfterInfo&, int);
template std::string GroupChannelText(const GxMeasCond&, const AfterInfo&, int);
template std::vector<OfferedChannel> OfferedGroupChannels(const LxMeasCond&, const AfterInfo&, int);
template std::vector<OfferedChannel> OfferedGroupChannels(const GxMeasCond&, const AfterInfo&, int);
template class CTyGroupDlg<LxMeasCond>;
template class CTyGroupDlg<GxMeasCond>;
template class CTyGroupChanDlg<LxMeasCond>;
template class CTyGroupChanDlg<GxMeasCond>;
template class CXyGroupDlg<LxMeasCond>;
template class CXyGroupDlg<GxMeasCond>;
template class CXyGroupChanDlg<LxMeasCond>;
template class CXyGroupChanDlg<GxMeasCond>;
