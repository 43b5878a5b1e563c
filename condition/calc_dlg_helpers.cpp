/*
 * Fills, reads and checks the fields that the calculation dialogs have in common, and looks up
 * channel ids for them. A dialog fills its lists first, then shows its record, and on OK runs the
 * checks before it reads anything back. Ids travel as combo item data or as channel names that are
 * parsed again on reading, with a negative id standing for none. Lookups go to the test condition
 * given to CCalcChannelLookup, or to the current data manager when there is none. ResultProposal
 * chooses a free virtual channel for a record without a result.
 */
#include "condition/calc_dlg_helpers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "condition/field_edit.h"
#include "condition/group_dlgs.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "data/util/channel_id.h"
#include "data/util/error_info.h"
#include "manager/data_manager.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

// The length is bounded by the field size, so a field filled to its last byte without a terminator
// is still read correctly.
std::string FieldText(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

std::string ChannelName(std::int32_t id) {
    char name[16];
    return FormatChannelName(name, id);
}

// Position of the first record of `id` that is not switched off (validFlag 1), or -1.
template <class Record>
int FindRecord(const Record* records, int count, std::int32_t id) {
    // A null array or a count of zero gives -1. A switched-off record does not end the search, so
    // a later live record with the same id is still found.
    for (int i = 0; records != nullptr && i < count; ++i)
        if (records[i].chanIndex == id && records[i].validFlag != 1) return i;
    return -1;
}

// Lines hold their result as text, so each name is parsed for the comparison. The first match wins
// when two lines write the same channel.
int FindLine(const AfterInfo* after, std::int32_t id) {
    for (int i = 0; after && after->pArithmeticInfo && i < after->numOfArithmetic; ++i) {
        const ArithmeticInfo& line = after->pArithmeticInfo[i];
        if (ParseChannelName(FieldText(line.result, sizeof line.result)) == id) return i;
    }
    return -1;
}

}  // namespace

int SelectComboByData(CComboBox* combo, long value) {
    return SelectComboData(combo, value, 0);
}

CDataManager* CurrentCalcDataManager() {
    return ResolveChannelContext(-1);
}

void FillChannelCombo(CComboBox* combo) {
    if (!combo) return;
    // Clearing comes before the manager is looked up, so without open data the list ends up empty
    // instead of keeping old channels.
    combo->ResetContent();
    CDataManager* dm = CurrentCalcDataManager();
    if (!dm) return;
    for (int i = 0; i < dm->GetChanDataCount(); ++i) {
        // The name and signal type sit in a separate info record, reached through chanInfoIndex.
        // An entry whose data or info is missing is left out, as is one whose signal is not 0
        // (analogue).
        const ChanData* data = dm->GetChanData(i);
        const ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
        if (!info || info->signal != 0) continue;
        AddComboItem(combo,
                     FormatText("%s %s", ChannelName(data->chanIndex).c_str(),
                                FieldText(info->name, sizeof info->name).c_str()),
                     data->chanIndex);
    }
}

void ShowCalcFieldError(CWnd* owner, std::string_view text) {
    plat::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

void FillResultCombo(CComboBox* combo) {
    if (!combo) return;
    combo->ResetContent();
    // Positions run one behind the numbers: position 0 is vc1 and position 998 is vc999. The items
    // carry no data, so the result is read back from the text.
    for (int i = 1; i <= kMaxVirtualIndex; ++i) combo->AddString(FormatText("vc%d", i));
}

void ShowResultFields(CWnd* dialog, const ResultFieldIds& ids, std::int32_t result,
                      const CalcLineTexts& texts, bool emptyForNone) {
    dialog->SetDlgItemText(ids.combo, result < 0 ? (emptyForNone ? "" : "vc1") : ChannelName(result));
    dialog->SetDlgItemText(ids.name, FieldText(texts.name, sizeof texts.name));
    dialog->SetDlgItemText(ids.unit, FieldText(texts.unit, sizeof texts.unit));
    dialog->SetDlgItemText(ids.remarks, FieldText(texts.remarks, sizeof texts.remarks));
    // These limits are the same 60, 30 and 100 that ReadResultFields stores with; change both
    // together, or typed text will be cut on OK.
    if (auto* edit = DlgItem<CEdit>(dialog, ids.name)) edit->SetLimitText(60);
    if (auto* edit = DlgItem<CEdit>(dialog, ids.unit)) edit->SetLimitText(30);
    if (auto* edit = DlgItem<CEdit>(dialog, ids.remarks)) edit->SetLimitText(100);
}

// The result is stored as parsed, without a check, so callers run CheckResultChannel first and
// return if it fails.
void ReadResultFields(const CWnd* dialog, const ResultFieldIds& ids, std::int32_t& result,
                      CalcLineTexts& texts) {
    result = ParseChannelName(dialog->GetDlgItemText(ids.combo));
    StoreFieldText(texts.name, dialog->GetDlgItemText(ids.name), 60);
    StoreFieldText(texts.unit, dialog->GetDlgItemText(ids.unit), 30);
    StoreFieldText(texts.remarks, dialog->GetDlgItemText(ids.remarks), 100);
}

bool CheckResultChannel(CWnd* dialog, int comboId) {
    const std::string text = dialog->GetDlgItemText(comboId);
    const std::int32_t id = ParseChannelName(text);
    if (id < 0 || GetChannelKind(id) != kChanKindVirtual) {
        ShowCalcFieldError(dialog, FormatText("%s [ vc?? ]", "仮想チャネルエラー"));
        return false;
    }
    // Every digit counts: a name reads only three, so "vc1000" would pass as vc100.
    const long index = std::strtol(text.c_str() + 2, nullptr, 10);
    // The lower bound matters too: an index of 0 is refused even if the name parsed as virtual,
    // while 1 and 999 both pass.
    if (index < 1 || index > kMaxVirtualIndex) {
        ShowCalcFieldError(dialog, FormatText("%s [ vc1 - vc%d ]", "仮想チャネルエラー", kMaxVirtualIndex));
        return false;
    }
    return true;
}

// The list serves only as a set of occupied ids. It may hold duplicates, and negative entries from
// lines whose result does not parse; neither matches a candidate in FirstFreeVirtualChannel.
std::vector<std::int32_t> VirtualChannelsOf(const AfterInfo* after) {
    std::vector<std::int32_t> ids;
    if (!after) return ids;
    // Switched-off records count as well, unlike in FindRecord, so their numbers are not proposed
    // again.
    for (int i = 0; after->pVchanInfo && i < after->numOfVchannel; ++i)
        ids.push_back(+after->pVchanInfo[i].chanIndex);
    for (int i = 0; after->pArithmeticInfo && i < after->numOfArithmetic; ++i) {
        const ArithmeticInfo& line = after->pArithmeticInfo[i];
        ids.push_back(ParseChannelName(FieldText(line.result, sizeof line.result)));
    }
    return ids;
}

// The lowest gap is taken: with vc1, vc2 and vc4 occupied the answer is vc3. The order of `taken`
// does not matter.
std::int32_t FirstFreeVirtualChannel(const std::vector<std::int32_t>& taken) {
    for (int i = 1; i <= kMaxVirtualIndex; ++i) {
        const std::int32_t id = MakeChannelId(kChanKindVirtual, static_cast<std::uint32_t>(i));
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) return id;
    }
    return MakeChannelId(kChanKindVirtual, 1);
}

// The flag is separate from the list because an empty list is a valid answer: it means that
// nothing is taken, and For then gives vc1 without consulting the open data.
void ResultProposal::SetTaken(std::vector<std::int32_t> taken) {
    taken_ = std::move(taken);
    given_ = true;
}

// An existing result is returned even if it is in the taken list, so editing a line does not move
// it to another channel.
std::int32_t ResultProposal::For(std::int32_t result) const {
    if (result >= 0) return result;
    if (given_) return FirstFreeVirtualChannel(taken_);
    CDataManager* dm = CurrentCalcDataManager();
    if (!dm) return FirstFreeVirtualChannel({});
    // Without a given list, the condition's virtual channels and the channels of the open data are
    // gathered afresh on each call.
    std::vector<std::int32_t> taken = VirtualChannelsOf(dm->GetAfterInfo());
    for (int i = 0; i < dm->GetChanDataCount(); ++i)
        if (const ChanData* data = dm->GetChanData(i)) taken.push_back(+data->chanIndex);
    return FirstFreeVirtualChannel(taken);
}

// Call this before Show: in list mode Show selects by item data, which needs the items to be there
// already.
void ChannelEntry::Setup(CWnd* dialog) const {
    if (CWnd* list = dialog->GetDlgItem(listId)) list->ShowWindow(typed ? SW_HIDE : SW_SHOW);
    if (CWnd* edit = dialog->GetDlgItem(editId)) edit->ShowWindow(typed ? SW_SHOW : SW_HIDE);
    if (!typed) FillChannelCombo(DlgItem<CComboBox>(dialog, listId));
}

void ChannelEntry::Show(CWnd* dialog, std::int32_t id, bool emptyForNone) const {
    if (!typed) {
        // An id that is not in the list selects item 0, and `emptyForNone` has no effect here; it
        // governs only the edit.
        SelectComboByData(DlgItem<CComboBox>(dialog, listId), id);
        return;
    }
    dialog->SetDlgItemText(editId, id < 0 ? (emptyForNone ? "" : "ch1") : ChannelName(id));
}

// A list without a selection gives -1, the same sign for no channel that callers test for after a
// typed name.
std::int32_t ChannelEntry::Read(const CWnd* dialog) const {
    if (typed) return ParseChannelName(dialog->GetDlgItemText(editId));
    return static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(dialog, listId), -1));
}

BOOL CCalcFuncDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* list = DlgItem<CComboBox>(this, kCalcFuncList);
    if (!list) return TRUE;
    list->ResetContent();
    // The order shown differs from the codes, so each item carries its code: the fourth entry,
    // position 3, is time average with code 6. Phase and envelope are not offered here.
    const std::pair<const char*, int> items[] = {{"フィルター", kFuncCodeFilter},
                                                 {"微分", kFuncCodeDiff},
                                                 {"積分", kFuncCodeIntegral},
                                                 {"時間平均", kFuncCodeTimeAvg},
                                                 {"回転数／周波数 変換", kFuncCodeCvtRpm},
                                                 {"周波数リサンプリング", kFuncCodeResFreq}};
    for (const auto& [text, code] : items) AddComboItem(list, text, code);
    SelectComboByData(list, functionCode);
    return TRUE;
}

void CCalcFuncDlg::OnOK() {
    auto* list = DlgItem<CComboBox>(this, kCalcFuncList);
    // Without a selection functionCode keeps the value it had when the dialog opened.
    if (list && list->GetCurSel() >= 0) functionCode = static_cast<int>(list->GetItemData(list->GetCurSel()));
    EndDialog(IDOK);
}

// Clearing the other layout's pointer keeps at most one of the two set. The lookups rely on that
// when they take the LX condition wherever condition_ is null. The pointers are only borrowed and
// must outlive the lookup's use.
void CCalcChannelLookup::SetCondition(GxMeasCond* condition, AfterInfo* after, int mode) {
    condition_ = condition;
    lxCondition_ = nullptr;
    after_ = after;
    mode_ = mode;
}

void CCalcChannelLookup::SetLxCondition(LxMeasCond* condition, AfterInfo* after, int mode) {
    condition_ = nullptr;
    lxCondition_ = condition;
    after_ = after;
    mode_ = mode;
}

// What the index refers to depends on the path taken: the manager's channel data, the measured
// records, the virtual records or the calculation lines. Use it only with the same id, mode and
// condition.
int CCalcChannelLookup::FindChannelIndex(std::int32_t id) const {
    if (!HasCondition()) {
        CDataManager* dm = CurrentCalcDataManager();
        return dm ? dm->FindChanData(id) : -1;
    }
    if (id < 0) return -1;
    const int kind = GetChannelKind(id);
    if (kind == kChanKindMeasured) {
        return condition_ ? FindRecord(condition_->pMchanInfo, condition_->numOfMchannel, id)
                          : FindRecord(lxCondition_->pMchanInfo, lxCondition_->numOfMchannel, id);
    }
    if (kind != kChanKindVirtual || !after_) return -1;
    // Mode 1 skips the records altogether, so its result is a plain line position without the 1000
    // offset.
    const int record = mode_ == 1 ? -1 : FindRecord(after_->pVchanInfo, after_->numOfVchannel, id);
    if (mode_ == 0) return record;
    const int line = FindLine(after_, id);
    if (mode_ == 1) return line;
    if (record >= 0) return record;
    // The offset keeps line positions apart from record positions: a channel found only as the
    // third line, position 2, comes back as 1002.
    return line >= 0 ? 1000 + line : -1;
}

// Not found and analogue both give 0, so a caller that must tell them apart asks FindChannelIndex
// first, as CheckAnalogSource does.
int CCalcChannelLookup::GetChannelSignal(std::int32_t id) const {
    const int index = FindChannelIndex(id);
    if (index < 0) return 0;
    if (!HasCondition()) {
        CDataManager* dm = CurrentCalcDataManager();
        const ChanData* data = dm ? dm->GetChanData(index) : nullptr;
        const ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
        return info ? info->signal : 0;
    }
    if (GetChannelKind(id) == kChanKindMeasured)
        return condition_ ? condition_->pMchanInfo[index].signal : lxCondition_->pMchanInfo[index].signal;
    // A line's result, and anything past the records, is analogue.
    if (mode_ == 1 || index >= 1000 || !after_ || index >= after_->numOfVchannel) return 0;
    return after_->pVchanInfo[index].signal;
}

bool CheckAnalogSource(CWnd* dialog, const CCalcChannelLookup& lookup, std::int32_t source) {
    // Existence is tested before the signal, because a missing channel would otherwise pass as
    // analogue.
    if (source < 0 || lookup.FindChannelIndex(source) < 0) {
        ShowCalcFieldError(dialog, "パルスチャネルエラー [ ch?? or vc?? ]");
        return false;
    }
    if (lookup.GetChannelSignal(source) != 0) {
        ShowCalcFieldError(dialog, "アナログチャネルではありません");
        return false;
    }
    return true;
}

void FillPulseEdgeCombo(CComboBox* combo, bool digital) {
    if (!combo) return;
    // The position is kept, not the code. Falling at position 1 changes from code 1 to code 4 when
    // the list turns analogue, whereas "both" at position 2 no longer exists there and becomes
    // item 0, code 3.
    const int kept = combo->GetCurSel();
    combo->ResetContent();
    if (digital) {
        AddComboItem(combo, "立上り", 0);
        AddComboItem(combo, "立下り", 1);
        AddComboItem(combo, "両方", 2);
    } else {
        AddComboItem(combo, "立上り", 3);
        AddComboItem(combo, "立下り", 4);
    }
    combo->SetCurSel(kept >= 0 && kept < combo->GetCount() ? kept : 0);
}
