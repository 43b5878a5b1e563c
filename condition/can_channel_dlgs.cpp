/*
 * Edits the CAN channel records of a test condition. The list page loads them from the
 * after-information into channels_ with Refresh, lets its buttons change that working copy,
 * redraws through FillList and writes the copy back only in Store. Adding and editing run the
 * channel dialog on a single record, which the dialog changes only once its OK has accepted the
 * channel name. CanSlotsOf supplies the slots the dialog offers, and CanSignalBits feeds the
 * 64-bit picture that the dialog can open. The page's target must be set before its window is
 * made, or Refresh called afterwards.
 */
#include "condition/can_channel_dlgs.h"

#include <algorithm>
#include <cstring>

#include "condition/channel_rows.h"
#include "condition/field_edit.h"
#include "condition/gx_names.h"
#include "condition/lx_channel_dlg.h"
#include "condition/lx_names.h"
#include "data/condition/amp_ids.h"
#include "data/condition/record_array.h"
#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "platform/gdi_object.h"
#include "platform/gui/controls.h"
#include "recorder/lx_catalogue.h"
#include "recorder/ro1_sampling_rates.h"

namespace {

constexpr int kCanKind = 7;
const char* const kByteOrders[] = {"little (Intel)", "big (Motorola)"};
const char* const kDataTypes[] = {"signed", "unsigned"};

// strnlen keeps the read inside the field, so a text that fills it to the last byte without a
// terminator is still taken whole and no further.
std::string Text(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

// The selected position, item 0 when nothing is selected.
int PositionOrFirst(const CWnd* dialog, int id) {
    auto* combo = DlgItem<CComboBox>(dialog, id);
    const int position = combo ? combo->GetCurSel() : -1;
    return position < 0 ? 0 : position;
}

void FillTexts(CWnd* dialog, int id, std::initializer_list<const char*> texts, int selection) {
    auto* combo = DlgItem<CComboBox>(dialog, id);
    if (!combo) return;
    combo->ResetContent();
    for (const char* text : texts) combo->AddString(text);
    combo->SetCurSel(selection);
}

}  // namespace

// ---- the bit map

std::vector<int> CanSignalBits(int startBit, int length, int byteOrder) {
    // Little-endian signals count upwards: start 6, length 4 gives 6, 7, 8, 9. Big-endian ones run
    // down to bit 0 of a byte and go on in the next: start 1, length 4 gives 1, 0, 15, 14. The
    // walk ends at the edge of the 64 bits, so the list can be shorter than length, and a negative
    // start or a length of 0 gives an empty one.
    std::vector<int> bits;
    int bit = startBit;
    for (int i = 0; i < length && bit >= 0 && bit < 64; ++i) {
        bits.push_back(bit);
        if (byteOrder == 1)
            bit = bit % 8 == 0 ? bit + 15 : bit - 1;  // on at bit 7 of the next byte
        else
            ++bit;
    }
    return bits;
}

// One row per byte, with bit 7 at the left. In an 80 x 80 area at (10, 10), bit 10 is row 1,
// column 7 - 2 = 5, so its cell starts at (60, 20). Division remainders stay unused at the right
// and bottom edges.
RECT CanBitCell(const RECT& area, int bit) {
    const int width = (area.right - area.left) / 8, height = (area.bottom - area.top) / 8;
    const int row = bit / 8, column = 7 - bit % 8;
    const int left = area.left + column * width, top = area.top + row * height;
    return {left, top, left + width, top + height};
}

void DrawCanBitMap(CDC* dc, const RECT& area, int startBit, int length, int byteOrder) {
    const std::vector<int> bits = CanSignalBits(startBit, length, byteOrder);
    CBrush start(RGB(0, 0, 255)), signal(RGB(0, 255, 255)), white(RGB(255, 255, 255)), black(RGB(0, 0, 0));
    CFont font;
    font.CreatePointFont(90, "ＭＳ ゴシック", dc);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    for (int bit = 0; bit < 64; ++bit) {
        const RECT cell = CanBitCell(area, bit);
        const bool inSignal = std::find(bits.begin(), bits.end(), bit) != bits.end();
        // The start bit gets its own colour only while it belongs to the signal; with a length of
        // 0 its cell stays white like the others.
        dc->FillRect(cell, bit == startBit && inSignal ? &start : inSignal ? &signal : &white);
        dc->FrameRect(cell, &black);
        RECT text = cell;
        dc->DrawText(FormatText("%d", bit), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The old font goes back before the new one is destroyed, as a GDI object must not be deleted
    // while selected into a device context.
    dc->SelectObject(oldFont);
}

CCanBitMapDlg::CCanBitMapDlg(int startBit, int length, int byteOrder, CWnd* parent)
    : CDialog(kCanBitMapDlgId, parent), startBit_(startBit), length_(length), byteOrder_(byteOrder) {}

RECT CCanBitMapDlg::GridArea() const {
    RECT client{};
    GetClientRect(&client);
    // Above OK, with room for the byte and bit headings.
    const int size =
        std::max(8, std::min<int>(client.right - client.left - 20, client.bottom - client.top - 50));
    // The side is cut to a multiple of 8 so that CanBitCell divides it without remainder: a client
    // area of 220 x 200 leaves min(200, 150) = 150, cells of 18 and a grid of 144.
    const int cell = size / 8;
    return {10, 10, 10 + 8 * cell, 10 + 8 * cell};
}

void CCanBitMapDlg::OnDraw(CDC* dc) {
    DrawCanBitMap(dc, GridArea(), startBit_, length_, byteOrder_);
}

// ---- the settings dialog

std::vector<CanSlot> CanSlotsOf(const GxMeasCond& cond) {
    std::vector<CanSlot> slots;
    for (int m = 0; m < cond.numOfModule && cond.pModInfo; ++m) {
        const GxModInfo& module = cond.pModInfo[m];
        if (module.AmpID != kGxModuleCan) continue;
        // The slot keeps the zero-based module index that the record stores, while the text shows
        // it from 1. Skipped modules make combo positions and slot numbers differ: a lone CAN
        // module at index 2 is position 0, slot 2, shown as 3.
        slots.push_back({m, FormatText("%d %s", m + 1, GxModuleName(module).c_str()),
                         Ro1SamplingRate(module.sampID, cond.DevInfo.baseClockID)});
    }
    return slots;
}

std::vector<CanSlot> CanSlotsOf(const LxMeasCond& cond) {
    std::vector<CanSlot> slots;
    const double rate = LxSamplingRate(cond.DevInfo.sampID, cond.DevInfo.baseSampID);
    for (int m = 0; m < cond.numOfModule && cond.pModInfo; ++m)
        slots.push_back({m, FormatText("%d %s", m + 1, LxModuleName(cond.pModInfo[m]).c_str()), rate});
    return slots;
}

CCanChannelDlg::CCanChannelDlg(CWnd* parent) : CDialog(kCanChannelDlgId, parent) {
    AddControlNotify(kCanEuCheck, BN_CLICKED, &CCanChannelDlg::OnEuClick);
    AddControlNotify(kCanEuSetting, BN_CLICKED, &CCanChannelDlg::OnEuSetting);
    AddControlNotify(kCanBitMapButton, BN_CLICKED, &CCanChannelDlg::OnBitMap);
}

void CCanChannelDlg::SetChannel(ChanInfo* channel, std::vector<CanSlot> slots, bool namesEnabled) {
    channel_ = channel;
    slots_ = std::move(slots);
    namesEnabled_ = namesEnabled;
}

BOOL CCanChannelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int limits[][2] = {
        {kCanChannelEdit, 20}, {kChanNameEdit, 60}, {kChanSubNameEdit, 60}, {kChanUnitEdit, 30}};
    for (const auto& [id, limit] : limits) {
        if (auto* edit = DlgItem<CEdit>(this, id)) edit->SetLimitText(limit);
    }
    for (int id : {kCanDownSampleCheck, kCanDownSampleEdit, kCanDownSampleLabel})
        ShowControl(this, id, false);
    EnableControl(this, kChanNameEdit, namesEnabled_);
    EnableControl(this, kChanSubNameEdit, namesEnabled_);
    if (!channel_) return TRUE;
    const ChanInfo& c = *channel_;
    char name[16];
    SetDlgItemText(kCanChannelEdit, c.chanIndex == -1 ? "" : FormatChannelName(name, c.chanIndex));
    SetDlgItemText(kChanNameEdit, Text(c.name, sizeof c.name));
    SetDlgItemText(kChanSubNameEdit, Text(c.subName, sizeof c.subName));
    SetDlgItemText(kChanUnitEdit, Text(c.unit, sizeof c.unit));
    if (auto* decimals = DlgItem<CComboBox>(this, kCanDecimalCombo)) {
        decimals->ResetContent();
        for (int d = 0; d <= 10; ++d) decimals->AddString(FormatText("%d", d));
        // The items 0 to 10 are added in order, so position and decimal count are the same number;
        // a stored 12 shows as 10, and OK then saves 10.
        decimals->SetCurSel(std::clamp(+c.decimalPoint, 0, 10));
    }
    if (auto* slots = DlgItem<CComboBox>(this, kCanSlotCombo)) {
        slots->ResetContent();
        for (const CanSlot& slot : slots_) AddComboItem(slots, slot.text, slot.slot);
        SelectComboData(slots, c.SlotNum, 0);
    }
    SetDlgItemText(kCanIdEdit, FormatText("%x", static_cast<unsigned>(c.optionWords[kCanWordId])));
    SetDlgItemText(kCanStartBitEdit, FormatText("%d", +c.optionWords[kCanWordStartBit]));
    SetDlgItemText(kCanBitLengthEdit, FormatText("%d", +c.optionWords[kCanWordLength]));
    // Just the value 1 selects the second entry; any other stored code shows as the first, and OK
    // saves it as 0.
    FillTexts(this, kCanByteOrderCombo, {kByteOrders[0], kByteOrders[1]},
              c.optionWords[kCanWordByteOrder] == 1);
    FillTexts(this, kCanDataTypeCombo, {kDataTypes[0], kDataTypes[1]}, c.optionWords[kCanWordDataType] == 1);
    // The flag is inverted: 0 means that the conversion is on. OnOK and FillList follow the same
    // rule.
    CheckDlgButton(kCanEuCheck, c.euConvFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kChanCoefEdit, FormatText("%g", +c.euConvA));
    SetDlgItemText(kCanOffsetEdit, FormatText("%g", +c.euConvB));
    EnableEu();
    return TRUE;
}

void CCanChannelDlg::EnableEu() {
    const bool on = IsDlgButtonChecked(kCanEuCheck) == BST_CHECKED;
    for (int id : {kChanCoefEdit, kCanOffsetEdit, kCanEuSetting}) EnableControl(this, id, on);
}

void CCanChannelDlg::OnEuClick() {
    EnableEu();
}

void CCanChannelDlg::OnEuSetting() {
    RunEuCoefDialog(this, GetDlgItemText(kChanUnitEdit), eu_);
}

void CCanChannelDlg::OnBitMap() {
    // Takes the fields as they stand, so the picture shows entries not yet stored. The map only
    // displays; nothing comes back from it.
    CCanBitMapDlg map(ReadIntegerText(GetDlgItemText(kCanStartBitEdit)),
                      ReadIntegerText(GetDlgItemText(kCanBitLengthEdit)),
                      PositionOrFirst(this, kCanByteOrderCombo), this);
    map.DoModal();
}

void CCanChannelDlg::OnOK() {
    if (!channel_) return;
    // Only a CAN channel's name is taken; anything else keeps the dialog open on the text, and
    // the record stays as it was.
    const std::int32_t id = ParseChannelName(GetDlgItemText(kCanChannelEdit).substr(0, 20));
    if (id == -1 || GetChannelKind(id) != kCanKind) {
        if (auto* edit = DlgItem<CEdit>(this, kCanChannelEdit)) {
            edit->SetFocus();
            edit->SetSel(0, -1);
        }
        return;
    }
    ChanInfo& c = *channel_;
    c.chanIndex = id;
    StoreFieldText(c.name, GetDlgItemText(kChanNameEdit), 60);
    StoreFieldText(c.subName, GetDlgItemText(kChanSubNameEdit), 60);
    StoreFieldText(c.unit, GetDlgItemText(kChanUnitEdit), 30);
    c.decimalPoint = PositionOrFirst(this, kCanDecimalCombo);
    // The combo position indexes slots_, whose entries were added in the same order. The sampling
    // rate comes with the slot, so the two change together; with no slots to offer, both keep
    // their old values.
    const int slot = PositionOrFirst(this, kCanSlotCombo);
    if (slot < static_cast<int>(slots_.size())) {
        c.SlotNum = slots_[slot].slot;
        c.samplingRate = slots_[slot].samplingRate;
    }
    c.optionWords[kCanWordId] =
        static_cast<std::int32_t>(HexTextToInt(GetDlgItemText(kCanIdEdit).substr(0, 31).c_str()));
    c.optionWords[kCanWordStartBit] = ReadIntegerText(GetDlgItemText(kCanStartBitEdit));
    c.optionWords[kCanWordLength] = ReadIntegerText(GetDlgItemText(kCanBitLengthEdit));
    c.optionWords[kCanWordByteOrder] = PositionOrFirst(this, kCanByteOrderCombo);
    c.optionWords[kCanWordDataType] = PositionOrFirst(this, kCanDataTypeCombo);
    c.euConvFlag = IsDlgButtonChecked(kCanEuCheck) == BST_CHECKED ? 0 : 1;
    c.euConvA = ReadNumberText(GetDlgItemText(kChanCoefEdit).substr(0, 31));
    c.euConvB = ReadNumberText(GetDlgItemText(kCanOffsetEdit).substr(0, 31));
    c.validFlag = 0;
    // Set whatever the record held before, so that type agrees with the kind of the accepted
    // channel name.
    c.type = kCanKind;
    c.signal = 0;
    EndDialog(IDOK);
}

// ---- the list page

CCanChanListPage::CCanChanListPage() : CConditionPage(kCanListPageId) {
    AddControlNotify(1299, BN_CLICKED, &CCanChanListPage::OnAdd);
    AddControlNotify(1301, BN_CLICKED, &CCanChanListPage::OnEdit);
    AddControlNotify(1302, BN_CLICKED, &CCanChanListPage::OnCopy);
    AddControlNotify(1300, BN_CLICKED, &CCanChanListPage::OnDelete);
    AddControlNotify(1303, BN_CLICKED, &CCanChanListPage::OnUp);
    AddControlNotify(1304, BN_CLICKED, &CCanChanListPage::OnDown);
    AddNotify(kCanList, NM_DBLCLK, &CCanChanListPage::OnListDoubleClick);
}

// Setting one kind of condition clears the other, as RunChannelDialog picks the slots by whichever
// pointer is set. Nothing is reloaded here.
void CCanChanListPage::SetCondition(GxMeasCond* condition, AfterInfo* afterInfo) {
    condition_ = condition;
    lxCondition_ = nullptr;
    afterInfo_ = afterInfo;
}

void CCanChanListPage::SetCondition(LxMeasCond* condition, AfterInfo* afterInfo) {
    condition_ = nullptr;
    lxCondition_ = condition;
    afterInfo_ = afterInfo;
}

BOOL CCanChanListPage::OnInitDialog() {
    CConditionPage::OnInitDialog();
    list_.SubclassDlgItem(kCanList, this);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_.Setup(kReportFullRow);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"ﾁｬﾈﾙ", 50},   {"ｽﾛｯﾄ", 40},     {"名称", 90},   {"単位", 40},
                   {"ID", 60},     {"ｽﾀｰﾄﾋﾞｯﾄ", 55}, {"ﾋﾞｯﾄ長", 45}, {"ﾊﾞｲﾄｵｰﾀﾞ", 90},
                   {"ﾃﾞｰﾀ型", 60}, {"工学値", 45},   {"係数", 60},   {"ｵﾌｾｯﾄ", 60}};
    // The column order must match the cells array in FillList, and the count of 12 is repeated
    // there.
    for (int i = 0; i < 12; ++i) list_.InsertColumn(i, columns[i].heading, LVCFMT_LEFT, columns[i].width);
    Refresh();
    return TRUE;
}

// Drops changes not yet stored and reloads the target's records; without a target or an array the
// list becomes empty.
void CCanChanListPage::Refresh() {
    channels_.clear();
    if (afterInfo_ && afterInfo_->pCchanInfo) {
        for (int c = 0; c < afterInfo_->numOfCchannel; ++c) channels_.push_back(afterInfo_->pCchanInfo[c]);
    }
    FillList(0);
}

bool CCanChanListPage::Store() {
    if (!afterInfo_) return true;
    const auto list = ReplaceRecordArray(afterInfo_->pCchanInfo, channels_.data(),
                                         static_cast<std::int32_t>(channels_.size()));
    // Count and pointer are taken over together from one result, so they describe the same array.
    afterInfo_->numOfCchannel = list.count;
    afterInfo_->pCchanInfo = list.array;
    return true;
}

void CCanChanListPage::FillList(int selection) {
    if (!list_.GetSafeHwnd()) return;
    list_.DeleteAllItems();
    char name[16];
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        const ChanInfo& c = channels_[i];
        const bool eu = c.euConvFlag == 0;
        const std::string cells[12] = {
            FormatChannelName(name, c.chanIndex),
            FormatText("%d", c.SlotNum + 1),
            Text(c.name, sizeof c.name),
            Text(c.unit, sizeof c.unit),
            FormatText("0x%x", static_cast<unsigned>(c.optionWords[kCanWordId])),
            FormatText("%d", +c.optionWords[kCanWordStartBit]),
            FormatText("%d", +c.optionWords[kCanWordLength]),
            kByteOrders[c.optionWords[kCanWordByteOrder] == 1],
            kDataTypes[c.optionWords[kCanWordDataType] == 1],
            eu ? "ON" : "OFF",
            eu ? FormatText("%g", +c.euConvA) : "-",
            FormatText("%g", +c.euConvB),
        };
        list_.InsertItem(i, cells[0]);
        for (int k = 1; k < 12; ++k) list_.SetItemText(i, k, cells[k]);
    }
    // A selection outside the list, such as -1 for an empty one, leaves no row selected.
    if (selection >= 0 && selection < list_.GetItemCount())
        list_.SetItemState(selection, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CCanChanListPage::Selection() const {
    return list_.GetSafeHwnd() ? list_.GetNextItem(-1, LVNI_SELECTED) : -1;
}

bool CCanChanListPage::RunChannelDialog(ChanInfo& channel) {
    CCanChannelDlg dialog(this);
    dialog.SetChannel(&channel, condition_     ? CanSlotsOf(*condition_)
                                : lxCondition_ ? CanSlotsOf(*lxCondition_)
                                               : std::vector<CanSlot>{});
    return dialog.DoModal() == IDOK;
}

void CCanChanListPage::OnAdd() {
    ChanInfo channel;
    if (RunChannelDialog(channel)) channels_.push_back(channel);
    // Also runs after a cancel, which moves the selection to the last row.
    FillList(static_cast<int>(channels_.size()) - 1);
}

void CCanChanListPage::OnEdit() {
    const int s = Selection();
    if (s < 0) return;
    // The dialog gets a copy, so the row changes only when it returns IDOK.
    ChanInfo copy = channels_[s];
    if (RunChannelDialog(copy)) channels_[s] = copy;
    FillList(s);
}

void CCanChanListPage::OnListDoubleClick(NMHDR*, LRESULT*) {
    OnEdit();
}

void CCanChanListPage::OnCopy() {
    const int s = Selection();
    if (s < 0) return;
    const ChanInfo copy = channels_[s];
    channels_.push_back(copy);
    FillList(static_cast<int>(channels_.size()) - 1);
}

void CCanChanListPage::OnDelete() {
    const int s = Selection();
    if (s < 0) return;
    channels_.erase(channels_.begin() + s);
    // Selects the row that moved up into the gap, or else the new last one: deleting index 2 of
    // three gives min(2, 1) = 1, and an emptied list gives -1.
    FillList(std::min(s, static_cast<int>(channels_.size()) - 1));
}

void CCanChanListPage::OnUp() {
    const int s = Selection();
    if (s <= 0) return;
    std::swap(channels_[s], channels_[s - 1]);
    FillList(s - 1);
}

void CCanChanListPage::OnDown() {
    const int s = Selection();
    if (s < 0 || s + 1 >= static_cast<int>(channels_.size())) return;
    std::swap(channels_[s], channels_[s + 1]);
    // The selection follows the moved row, so repeated clicks carry the same channel further down.
    FillList(s + 1);
}
