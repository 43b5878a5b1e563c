/*
 * Edits trigger settings on a page that is shared by two condition records and by either a
 * measuring condition or an after-information. FieldsOf picks the record once per load or store,
 * and the remaining code works through its pointers. LoadFromCondition fills the controls and ends
 * with UpdateModeControls, which enables what the chosen mode uses; ValidateAndStore goes the
 * other way and names the control at fault when it refuses. Rows 0 to 2 form the ON trigger and
 * rows 3 to 5 the OFF trigger. CTriggerDlg wraps the page over working copies and hands them to
 * the caller only after a successful store.
 */
#include "condition/trigger_page.h"

#include <cstring>

#include "condition/field_edit.h"
#include "condition/lx_names.h"
#include "data/util/channel_id.h"
#include "platform/gui/controls.h"

namespace {

// The index is the stored mode value and also the bit number tested in modeMask_.
const char* const kModeTexts[4] = {"マニュアル", "ワンショット", "リピート", "時間"};
// The index is stored as the row's type, and the first three texts also serve digital rows, so the
// order is part of the record's meaning.
const char* const kTypeTexts[5] = {"立上り", "立下り", "両方", "以上", "以下"};
// A digital bit only rises, falls or changes.
constexpr int kDigitalTypeCount = 3;
// These edits are normalised as integers when they lose the focus; the level edits hold decimals
// and have their own handler.
constexpr int kIntegerEdits[] = {kTrigPreEdit,      kTrigPostEdit,    kTrigOffWaitEdit, kTrigUndetectedEdit,
                                 kTrigHoursEdit,    kTrigMinutesEdit, kTrigSecondsEdit, kTrigIntervalEdit,
                                 kTrigSaveTimeEdit, kTrigCountEdit};

// The fields the page edits, in the condition or in the after-information.
struct TriggerFields {
    // Points into the records given to SetContext and owns nothing. The undetected and count
    // pointers can be null, depending on the record chosen, and must be tested before use.
    std::int32_t* mode;
    TrigCond* on;
    TrigCond* off;
    std::int32_t* pre;
    std::int32_t* post;
    std::int32_t* offWait;
    std::int32_t* undetected;  // after-information only
    std::int32_t* acqTime;
    SaveInfo* save;
    trigNumInfo* count;  // condition only
};

// Packed records: the pointers are to unaligned fields, used through memcpy-free loads below.
template <class T>
T Load(const T* field) {
    T value;
    std::memcpy(&value, field, sizeof value);
    return value;
}
// Also used for whole structures: ValidateAndStore loads one, changes the members that the page
// edits and saves it, so other members keep their values.
template <class T>
void Save(T* field, T value) {
    std::memcpy(field, &value, sizeof value);
}

// The after-information is used only when the flag is set and the pointer is not null; otherwise
// the fields come from the condition.
template <class Condition>
TriggerFields FieldsOf(int useAfterInfo, Condition& cond, AfterInfo* after) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Waddress-of-packed-member"
    if (useAfterInfo && after) {
        return {&after->trigMode,      &after->onnTrigger,
                &after->offTrigger,    &after->preTrigMsec,
                &after->pstTrigMsec,   &after->offTrigDelayTime,
                &after->trashDataTime, &after->trigAcqTime,
                &after->SaveInfo,      nullptr};
    }
    return {&cond.mode,        &cond.onnTrigger,       &cond.offTrigger, &cond.preTrigMsec,
            &cond.pstTrigMsec, &cond.offTrigDelayTime, nullptr,          &cond.acqTime,
            &cond.SaveInfo,    &cond.trigNumInfo};
#pragma GCC diagnostic pop
}

// Edits are read as the page reads them: at most 127 bytes (time fields and levels 31).
int ReadInt(const CWnd* page, int id) {
    return ReadIntegerText(page->GetDlgItemText(id).substr(0, 127));
}

}  // namespace

template <class Condition>
CTriggerPage<Condition>::CTriggerPage() : CConditionPage(Layout::kTriggerPageId) {
    AddControlNotify(kTrigModeCombo, CBN_SELCHANGE, &CTriggerPage::OnModeChange);
    AddControlNotify(kTrigSplitCheck, BN_CLICKED, &CTriggerPage::OnSplitClick);
    // Each control is registered as a range of one id, so the tables need not hold consecutive
    // ids; the handler receives the id and finds the row from it.
    for (int row = 0; row < 6; ++row) {
        AddControlNotifyRange(kTrigChannelCombos[row], kTrigChannelCombos[row], CBN_SELCHANGE,
                              &CTriggerPage::OnChannelChange);
        AddControlNotifyRange(kTrigLevelEdits[row], kTrigLevelEdits[row], EN_KILLFOCUS,
                              &CTriggerPage::OnLevelKillFocus);
    }
    AddControlNotifyRange(kTrigOnCombination, kTrigOnCombination, CBN_SELCHANGE,
                          &CTriggerPage::OnCombinationChange);
    AddControlNotifyRange(kTrigOffCombination, kTrigOffCombination, CBN_SELCHANGE,
                          &CTriggerPage::OnCombinationChange);
    for (int id : kIntegerEdits)
        AddControlNotifyRange(id, id, EN_KILLFOCUS, &CTriggerPage::OnIntegerKillFocus);
}

template <class Condition>
void CTriggerPage<Condition>::SetContext(int useAfterInfo, Condition* condition, AfterInfo* afterInfo,
                                         int modeMask) {
    // Must run before the window is made, since OnInitDialog reads the mask and the records. The
    // records are edited in place, not copied.
    useAfterInfo_ = useAfterInfo;
    condition_ = condition;
    afterInfo_ = afterInfo;
    modeMask_ = modeMask;
}

template <class Condition>
BOOL CTriggerPage<Condition>::OnInitDialog() {
    CConditionPage::OnInitDialog();
    if (auto* modes = DlgItem<CComboBox>(this, kTrigModeCombo)) {
        modes->ResetContent();
        for (int bit = 0; bit < 4; ++bit) {
            // The mode goes in as item data because the position differs when modes are left out:
            // a mask of 6 lists two entries, at positions 0 and 1, with modes 1 and 2. Code must
            // therefore read the data and not the index.
            if (modeMask_ & (1 << bit)) AddComboItem(modes, kModeTexts[bit], bit);
        }
    }
    for (int id : {kTrigOnCombination, kTrigOffCombination}) {
        if (auto* combination = DlgItem<CComboBox>(this, id)) {
            combination->ResetContent();
            // The positions 0, 1 and 2 are translated to and from validFlag when loading and
            // storing, so this order must stay.
            for (const char* text : {"OFF", "AND", "OR"}) combination->AddString(text);
        }
    }
    if constexpr (Layout::kDigitalChannels) {
        for (int id : kTrigBitCombos) {
            if (auto* bits = DlgItem<CComboBox>(this, id)) {
                bits->ResetContent();
                // The position equals the bit number, which lets ShowRow and ValidateAndStore use
                // the index as it is.
                for (int bit = 0; bit < 16; ++bit) bits->AddString(FormatText("%d", bit));
            }
        }
    }
    // Loading comes last because the stored values are selected in the lists filled above.
    LoadFromCondition();
    return TRUE;
}

// In the after-information only mode 2 needs an ON trigger; in the condition, mode 1 needs one as
// well. ValidateAndStore uses this for both the trigger rows and the acquisition time.
template <class Condition>
bool CTriggerPage<Condition>::RequiresTrigger(int mode) const {
    return useAfterInfo_ ? mode == 2 : mode == 1 || mode == 2;
}

// Rebuilds one row's list and selects the given channel. RowKind reads that selection, so this has
// to run before it.
template <class Condition>
void CTriggerPage<Condition>::FillChannels(int row, int channel) {
    auto* combo = DlgItem<CComboBox>(this, kTrigChannelCombos[row]);
    if (!combo || !condition_) return;
    combo->ResetContent();
    // The value -1 marks a row without a channel, here as in the stored record.
    AddComboItem(combo, "NONE", -1);
    char name[16];
    for (int c = 0; c < condition_->numOfMchannel; ++c) {
        const auto& chan = condition_->pMchanInfo[c];
        // A channel with validFlag 1 is left out, so a stored trigger on it finds no entry in the
        // list.
        if (chan.validFlag == 1) continue;
        AddComboItem(combo, FormatText("%s %s", FormatChannelName(name, chan.chanIndex), chan.name),
                     chan.chanIndex);
    }
    // Virtual channels belong to the after-information and are offered only when the page edits
    // it. A null array ends the loop at once, whatever the count says.
    if (useAfterInfo_ && afterInfo_) {
        for (int v = 0; v < afterInfo_->numOfVchannel && afterInfo_->pVchanInfo; ++v) {
            const ChanInfo& chan = afterInfo_->pVchanInfo[v];
            AddComboItem(combo, FormatText("%s %s", FormatChannelName(name, chan.chanIndex), chan.name),
                         chan.chanIndex);
        }
    }
    SelectComboData(combo, channel, 0);
}

// The kind follows the channel selected in the combo box, not the stored record, so it is current
// while the user edits.
template <class Condition>
int CTriggerPage<Condition>::RowKind(int row) const {
    const long channel = SelectedComboData(DlgItem<CComboBox>(this, kTrigChannelCombos[row]), -1);
    if (channel == -1) return kRowNone;
    if (condition_ && IsDigitalChannel(*condition_, static_cast<int>(channel))) return kRowDigital;
    return kRowAnalog;
}

// Fills a row and enables its controls by kind alone. ApplyCombination must follow, because mode
// and combination can still disable the row.
template <class Condition>
void CTriggerPage<Condition>::ShowRow(int row, int kind, double level, int type, int bit) {
    // A digital row offers three types, an analog row five and an empty row none. A stored type
    // that does not fit, such as 3 on a digital row, leaves the list without a selection.
    const int typeCount = kind == kRowDigital ? kDigitalTypeCount : kind == kRowAnalog ? 5 : 0;
    auto* types = DlgItem<CComboBox>(this, kTrigTypeCombos[row]);
    if (types) {
        types->ResetContent();
        for (int t = 0; t < typeCount; ++t) types->AddString(kTypeTexts[t]);
        types->SetCurSel(type >= 0 && type < typeCount ? type : -1);
    }
    // The level has a meaning for analog rows only; the edit is emptied for the others.
    SetDlgItemText(kTrigLevelEdits[row], kind == kRowAnalog ? FormatText("%.12g", level) : std::string());
    EnableControl(this, kTrigChannelCombos[row], true);
    EnableControl(this, kTrigLevelEdits[row], kind == kRowAnalog);
    EnableControl(this, kTrigTypeCombos[row], kind != kRowNone);
    if constexpr (Layout::kDigitalChannels) {
        if (auto* bits = DlgItem<CComboBox>(this, kTrigBitCombos[row]))
            bits->SetCurSel(kind == kRowDigital && bit >= 0 && bit < 16 ? bit : -1);
        EnableControl(this, kTrigBitCombos[row], kind == kRowDigital);
    }
}

// Takes 0 for the ON rows or 3 for the OFF rows and disables all three when their trigger is not
// in use; their contents are left alone.
template <class Condition>
void CTriggerPage<Condition>::ApplyCombination(int firstRow) {
    const int combinationId = firstRow == 0 ? kTrigOnCombination : kTrigOffCombination;
    auto* combination = DlgItem<CComboBox>(this, combinationId);
    const bool mode = SelectedComboData(DlgItem<CComboBox>(this, kTrigModeCombo), 0) == 1 ||
                      SelectedComboData(DlgItem<CComboBox>(this, kTrigModeCombo), 0) == 2;
    // Position 0 is OFF and -1 means no selection, so only AND and OR make the rows active.
    const bool active = mode && combination && combination->GetCurSel() > 0;
    for (int row = firstRow; row < firstRow + 3; ++row) {
        const int kind = RowKind(row);
        EnableControl(this, kTrigChannelCombos[row], active);
        EnableControl(this, kTrigLevelEdits[row], active && kind == kRowAnalog);
        EnableControl(this, kTrigTypeCombos[row], active && kind != kRowNone);
        if constexpr (Layout::kDigitalChannels)
            EnableControl(this, kTrigBitCombos[row], active && kind == kRowDigital);
    }
}

template <class Condition>
void CTriggerPage<Condition>::LoadFromCondition() {
    // Without a condition or a window there is nothing to fill; a later OnInitDialog loads the
    // values.
    if (!condition_ || !GetSafeHwnd()) return;
    const TriggerFields f = FieldsOf(useAfterInfo_, *condition_, afterInfo_);
    SelectComboData(DlgItem<CComboBox>(this, kTrigModeCombo), Load(f.mode), 0);
    for (int half = 0; half < 2; ++half) {
        const TrigCond trigger = Load(half == 0 ? f.on : f.off);
        auto* combination = DlgItem<CComboBox>(this, half == 0 ? kTrigOnCombination : kTrigOffCombination);
        // A validFlag of 3 selects AND and 4 selects OR; any other value shows OFF, which
        // ValidateAndStore writes as 5.
        if (combination) combination->SetCurSel(trigger.validFlag == 3 ? 1 : trigger.validFlag == 4 ? 2 : 0);
        for (int r = 0; r < 3; ++r) {
            // The second half with r = 2 gives row 5, the last entry in the control tables.
            const int row = half * 3 + r;
            const TrigChan& entry = trigger.chan[r];
            // The list comes first: RowKind in the next call depends on the channel selected here.
            FillChannels(row, entry.channel);
            ShowRow(row, RowKind(row), entry.level, entry.type, entry.digitalBits);
        }
    }
    SetDlgItemText(kTrigPreEdit, FormatText("%d", Load(f.pre)));
    SetDlgItemText(kTrigPostEdit, FormatText("%d", Load(f.post)));
    SetDlgItemText(kTrigOffWaitEdit, FormatText("%d", Load(f.offWait)));
    if (f.undetected) SetDlgItemText(kTrigUndetectedEdit, FormatText("%d", Load(f.undetected)));
    const int t = Load(f.acqTime);
    // For 3725 seconds, h is 1, m is 62 - 60 = 2 and s is 3725 - 3720 = 5.
    const int h = t / 3600, m = t / 60 - 60 * h, s = t - 60 * (60 * h + m);
    SetDlgItemText(kTrigHoursEdit, FormatText("%d", h));
    SetDlgItemText(kTrigMinutesEdit, FormatText("%d", m));
    SetDlgItemText(kTrigSecondsEdit, FormatText("%d", s));
    const SaveInfo save = Load(f.save);
    // The flag is inverted: 0 means that splitting is on. The count's validFlag below follows the
    // same convention.
    CheckDlgButton(kTrigSplitCheck, save.diveideFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
    // The record holds sixty times the number shown, so 600 appears as 10; ValidateAndStore
    // multiplies it back.
    SetDlgItemText(kTrigIntervalEdit, FormatText("%d", save.interval / 60));
    SetDlgItemText(kTrigSaveTimeEdit, FormatText("%d", +save.time));
    if (f.count) {
        const trigNumInfo count = Load(f.count);
        CheckDlgButton(kTrigCountCheck, count.validFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemText(kTrigCountEdit, FormatText("%d", +count.num));
    }
    // Runs after all values are in place, because it reads the mode, the combinations, the row
    // channels and the split box.
    UpdateModeControls();
}

// Sets the enabled state from the mode. Mode 3 uses the interval fields, modes 1 and 2 the trigger
// fields, and pre, post and acquisition time apply to every mode except 3.
template <class Condition>
void CTriggerPage<Condition>::UpdateModeControls() {
    const long mode = SelectedComboData(DlgItem<CComboBox>(this, kTrigModeCombo), 0);
    const bool manual = mode == 0, triggered = mode == 1 || mode == 2, time = mode == 3;
    EnableControl(this, kTrigPreEdit, !time);
    EnableControl(this, kTrigPostEdit, !time);
    EnableControl(this, kTrigOffWaitEdit, triggered);
    EnableControl(this, kTrigOnCombination, triggered);
    EnableControl(this, kTrigOffCombination, triggered);
    // The rows depend on their own combination and channel besides the mode, so each half is
    // worked out separately.
    ApplyCombination(0);
    ApplyCombination(3);
    for (int id : {kTrigHoursEdit, kTrigMinutesEdit, kTrigSecondsEdit}) EnableControl(this, id, !time);
    EnableControl(this, kTrigSplitCheck, time);
    EnableControl(this, kTrigIntervalEdit, time);
    // The save time counts only while splitting is off; OnSplitClick repeats this condition and
    // must be kept in step with it.
    EnableControl(this, kTrigSaveTimeEdit, time && IsDlgButtonChecked(kTrigSplitCheck) != BST_CHECKED);
    EnableControl(this, kTrigUndetectedEdit, useAfterInfo_ != 0 && !time);
    (void)manual;
    // These controls are hidden in all modes, but the count's check box and number are still
    // loaded and stored for the condition.
    for (int id : {kTrigCountCheck, kTrigCountEdit, kTrigContinuousCheck}) ShowControl(this, id, false);
}

// Reads the controls, checks them and writes the chosen record step by step, so a refusal can
// leave earlier fields already stored. CTriggerDlg keeps such a partial result in its working
// copies and away from the caller.
template <class Condition>
bool CTriggerPage<Condition>::ValidateAndStore() {
    if (!condition_ || !GetSafeHwnd()) return true;
    const TriggerFields f = FieldsOf(useAfterInfo_, *condition_, afterInfo_);
    // These three are checked before the first write, so a refusal here leaves the record
    // untouched.
    const int pre = ReadInt(this, kTrigPreEdit), post = ReadInt(this, kTrigPostEdit);
    const int offWait = ReadInt(this, kTrigOffWaitEdit);
    if (pre < 0 || pre > kMaxTriggerMsec) return Refuse(kTrigPreEdit);
    if (post < 0 || post > kMaxTriggerMsec) return Refuse(kTrigPostEdit);
    if (offWait < 0) return Refuse(kTrigOffWaitEdit);
    const int mode = static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kTrigModeCombo), 0));
    Save(f.mode, mode);
    for (int half = 0; half < 2; ++half) {
        TrigCond trigger = Load(half == 0 ? f.on : f.off);
        auto* combination = DlgItem<CComboBox>(this, half == 0 ? kTrigOnCombination : kTrigOffCombination);
        const int chosen = combination ? combination->GetCurSel() : 0;
        // The reverse of the mapping in LoadFromCondition: AND is stored as 3, OR as 4, and OFF or
        // no selection as 5.
        trigger.validFlag = chosen == 1 ? 3 : chosen == 2 ? 4 : 5;
        bool anyChannel = false;
        for (int r = 0; r < 3; ++r) {
            const int row = half * 3 + r;
            TrigChan& entry = trigger.chan[r];
            // A missing combo box or selection gives -1, the value for no channel.
            entry.channel = static_cast<std::int32_t>(
                SelectedComboData(DlgItem<CComboBox>(this, kTrigChannelCombos[row]), -1));
            entry.level = ReadNumberText(GetDlgItemText(kTrigLevelEdits[row]).substr(0, 31));
            auto* types = DlgItem<CComboBox>(this, kTrigTypeCombos[row]);
            const int type = types ? types->GetCurSel() : -1;
            // A list without a selection stores -1, which ShowRow later shows as no selection
            // again.
            entry.type = type >= 0 && type <= 4 ? type : -1;
            if constexpr (Layout::kDigitalChannels) {
                auto* bits = DlgItem<CComboBox>(this, kTrigBitCombos[row]);
                entry.digitalBits = bits ? bits->GetCurSel() : -1;
            }
            anyChannel = anyChannel || entry.channel != -1;
        }
        Save(half == 0 ? f.on : f.off, trigger);
        // Only the ON half is required; the OFF trigger may stay at OFF in any mode. The refusal
        // points to the combination when that is OFF, otherwise to the first channel.
        if (half == 0 && RequiresTrigger(mode) && (trigger.validFlag == 5 || !anyChannel))
            return Refuse(trigger.validFlag == 5 ? kTrigOnCombination : kTrigChannelCombos[0]);
    }
    Save(f.pre, pre);
    Save(f.post, post);
    Save(f.offWait, offWait);
    // Null for the condition, which has no such field.
    if (f.undetected) Save(f.undetected, ReadInt(this, kTrigUndetectedEdit));
    const int h = ReadIntegerText(GetDlgItemText(kTrigHoursEdit).substr(0, 31));
    const int m = ReadIntegerText(GetDlgItemText(kTrigMinutesEdit).substr(0, 31));
    const int s = ReadIntegerText(GetDlgItemText(kTrigSecondsEdit).substr(0, 31));
    if (h < 0) return Refuse(kTrigHoursEdit);
    if (m < 0 || m > 59) return Refuse(kTrigMinutesEdit);
    if (s < 0 || s > 59) return Refuse(kTrigSecondsEdit);
    // Computed in 64 bits so that the limit can be tested before narrowing: 596523 h 14 min 7 s is
    // exactly 2147483647 and passes, while one second more is refused.
    const long long total = s + 60LL * (m + 60LL * h);
    if (total > 0x7FFFFFFF) return Refuse(kTrigHoursEdit);
    Save(f.acqTime, static_cast<std::int32_t>(total));
    // A total of zero is accepted when the mode needs no trigger.
    if (RequiresTrigger(mode) && total <= 0) return Refuse(kTrigSecondsEdit);
    SaveInfo save = Load(f.save);
    save.diveideFlag = IsDlgButtonChecked(kTrigSplitCheck) == BST_CHECKED ? 0 : 1;
    // The product is kept in 64 bits beside the narrowed value, and the comparison after the save
    // reveals an overflow: 35791394 gives 2147483640 and fits, 35791395 does not and is refused.
    const long long interval = 60LL * ReadInt(this, kTrigIntervalEdit);
    save.interval = static_cast<std::int32_t>(interval);
    save.time = ReadInt(this, kTrigSaveTimeEdit);
    Save(f.save, save);
    if (interval != save.interval) return Refuse(kTrigIntervalEdit);
    // The interval matters in mode 3 alone, so other modes accept a zero here.
    if (mode == 3) {
        if (save.interval <= 0) return Refuse(kTrigIntervalEdit);
        // With splitting off, the save time must lie between 1 and the stored interval: an entry
        // of 10 is stored as 600, so 600 passes and 601 is refused.
        if (save.diveideFlag == 1 && (save.time <= 0 || save.time > save.interval))
            return Refuse(kTrigSaveTimeEdit);
    }
    if (f.count) {
        trigNumInfo count = Load(f.count);
        count.validFlag = IsDlgButtonChecked(kTrigCountCheck) == BST_CHECKED ? 0 : 1;
        count.num = ReadInt(this, kTrigCountEdit);
        // The count is never shown, so it is not checked either: a stored 0 would otherwise
        // hold the user on the tab without a visible cause.
        Save(f.count, count);
    }
    return true;
}

template <class Condition>
void CTriggerPage<Condition>::OnChannelChange(UINT id) {
    for (int row = 0; row < 6; ++row) {
        if (kTrigChannelCombos[row] != static_cast<int>(id)) continue;
        // The old level, type and bit belonged to the previous channel, so the row restarts at
        // level 0, the first type and bit 0.
        ShowRow(row, RowKind(row), 0.0, 0, 0);
        // Has to follow ShowRow, which enables the row without regard to mode or combination.
        ApplyCombination(row < 3 ? 0 : 3);
    }
}

template <class Condition>
void CTriggerPage<Condition>::OnCombinationChange(UINT id) {
    ApplyCombination(static_cast<int>(id) == kTrigOnCombination ? 0 : 3);
}

template <class Condition>
void CTriggerPage<Condition>::OnModeChange() {
    UpdateModeControls();
}

template <class Condition>
void CTriggerPage<Condition>::OnSplitClick() {
    const long mode = SelectedComboData(DlgItem<CComboBox>(this, kTrigModeCombo), 0);
    EnableControl(this, kTrigSaveTimeEdit, mode == 3 && IsDlgButtonChecked(kTrigSplitCheck) != BST_CHECKED);
}

template <class Condition>
void CTriggerPage<Condition>::OnLevelKillFocus(UINT id) {
    // The format is the one ShowRow uses, so a level looks the same after typing as after loading.
    NormalizeNumberField(this, static_cast<int>(id), "%.12g");
}

template <class Condition>
void CTriggerPage<Condition>::OnIntegerKillFocus(UINT id) {
    NormalizeIntegerField(this, static_cast<int>(id));
}

template <class Condition>
CTriggerDlg<Condition>::CTriggerDlg(std::string okCaption, CWnd* parent)
    : CDialog(kLxTriggerDlgId, parent),
      condition_(std::make_unique<Condition>()),
      afterInfo_(std::make_unique<AfterInfo>()),
      okCaption_(std::move(okCaption)) {
    // Both copies start from defaults, since SetCondition skips a null record and the page still
    // needs a condition to work on.
    CondRecordLayout<Condition>::Init(*condition_);
    InitAfterInfo(*afterInfo_);
}

template <class Condition>
CTriggerDlg<Condition>::~CTriggerDlg() {
    // The page is a child window of the dialog, so it is destroyed first.
    page_.DestroyWindow();
    DestroyWindow();
}

template <class Condition>
void CTriggerDlg<Condition>::SetCondition(Condition* condition, AfterInfo* afterInfo, int modeMask) {
    // The pointers are kept for StoreCondition and must stay valid until the dialog has finished
    // with them.
    callerCondition_ = condition;
    callerAfterInfo_ = afterInfo;
    modeMask_ = modeMask;
    if (condition) CondRecordLayout<Condition>::Copy(condition_.get(), condition);
    if (afterInfo) CopyAfterInfo(afterInfo_.get(), afterInfo);
}

template <class Condition>
BOOL CTriggerDlg<Condition>::OnInitDialog() {
    CDialog::OnInitDialog();
    // The 1 makes the page edit the after-information; the condition still supplies the measured
    // channels and tells which are digital. This precedes Create because the page loads its
    // controls in OnInitDialog.
    page_.SetContext(1, condition_.get(), afterInfo_.get(), modeMask_);
    page_.Create(CondRecordLayout<Condition>::kTriggerPageId, this);
    // The page is as wide as the dialog and ends above its buttons: it fits only at the top left.
    RECT rect{};
    page_.GetWindowRect(&rect);
    // The rectangle is in screen coordinates, so just its width and height are used.
    page_.MoveWindow(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    page_.ShowWindow(SW_SHOW);
    if (!okCaption_.empty()) SetDlgItemText(IDOK, okCaption_);
    return TRUE;
}

// Returns 1 when the page was accepted and 0 when it was refused. The caller's records are written
// only in the first case, each one if it was given.
template <class Condition>
int CTriggerDlg<Condition>::StoreCondition() {
    if (!page_.ValidateAndStore()) return 0;
    if (callerCondition_) CondRecordLayout<Condition>::Copy(callerCondition_, condition_.get());
    if (callerAfterInfo_) CopyAfterInfo(callerAfterInfo_, afterInfo_.get());
    return 1;
}

template <class Condition>
void CTriggerDlg<Condition>::OnOK() {
    if (StoreCondition() == 1) {
        EndDialog(IDOK);
    } else {
        // The page is passed instead of the dialog because the failed control and its label are in
        // the page's template.
        ShowSettingError(this, &page_, page_.GetFailedControl());
        page_.FocusFailedControl();
    }
}

// The templates are defined in this source file, so each condition type in use must be
// instantiated here.
template class CTriggerPage<LxMeasCond>;
template class CTriggerPage<GxMeasCond>;
template class CTriggerDlg<LxMeasCond>;
template class CTriggerDlg<GxMeasCond>;
