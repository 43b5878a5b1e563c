/*
 * Edits the settings of one or more RO-1 channels in a single dialog whose rows depend on the
 * module type. SetChannels must run before DoModal: it finds the kind, the type and whether the
 * selection is mixed. OnInitDialog then closes the dialog or lays out the rows and fills them from
 * the first channel. The channel records are written in StoreChannels, which OnOK calls; until
 * then changes live in the controls and in inputs_. Every selected channel receives the shared
 * fields, and the type-specific ones only if all have the same kind and type.
 */
#include "condition/gx_channel_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "condition/channel_rows.h"
#include "condition/condition_page.h"
#include "condition/field_edit.h"
#include "condition/forget_channel.h"
#include "condition/lx_channel_dlg.h"
#include "condition/lx_names.h"
#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "data/util/error_info.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"
#include "recorder/ro1_sampling_rates.h"

namespace {

bool IsOneOf(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Types 3, 4 and 7 have neither decimals nor range.
bool HasRange(int type) {
    return !IsOneOf(type, {kGxModuleAo, 4, kGxModuleDio});
}

bool IsPaType(int type) {
    return IsOneOf(type, {kGxModulePa, kGxModulePat});
}

// Types whose layout has no dB group.
bool HasNoDbValues(int type) {
    return IsOneOf(type, {kGxModuleFv, kGxModulePc, kGxModuleSt, kGxModuleTcj, kGxModuleTck, kGxModuleSt5});
}

// Top frequency (Hz) of each FV range, in range order.
constexpr double kFvTopFrequency[] = {1, 100, 1000, 10000, 100000, 500000, 200, 500, 1000, 10000, 20000};

// The position in this table is what calLevelIndex stores and what the combo box shows, so a
// changed order would change the meaning of stored records.
const int kPistonLevels[] = {94, 114, 124};

CComboBox* Combo(const CWnd* dialog, int id) {
    return DlgItem<CComboBox>(dialog, id);
}

// Adds the names in index order, so that the combo position can be stored as the option number.
// This holds only while the box has no CBS_SORT style.
template <class NameAt>
void FillNames(CComboBox* combo, int count, NameAt nameAt) {
    if (!combo) return;
    combo->ResetContent();
    for (int i = 0; i < count; ++i) combo->AddString(DescText(nameAt(i)));
}

void Select(CComboBox* combo, int position) {
    if (combo) combo->SetCurSel(position);
}

// Gives -1 both for a missing control and for a box with nothing selected; callers have to allow
// for it.
int Position(const CWnd* dialog, int id) {
    const CComboBox* combo = Combo(dialog, id);
    return combo ? combo->GetCurSel() : -1;
}

}  // namespace

// Maps a module type to the layout class read by GxChannelLayoutOf. An unknown type gives -1, on
// which OnInitDialog closes the dialog. Classes 14 and 15 do not come from here: GetLayoutClass
// uses them for virtual channels and mixed selections.
int GxChannelLayoutClassOf(int type) {
    switch (type) {
        case kGxModuleDc:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        case kGxModuleMc:
            return 3;
        case kGxModulePa:
        case kGxModulePat:
            return 4;
        case 8:
            return 5;
        case kGxModuleFv:
            return 6;
        case kGxModuleCh:
            return 7;
        case kGxModulePc:
            return 8;
        case kGxModuleSt:
        case kGxModuleSt5:
            return 9;
        case kGxModuleTcj:
            return 10;
        case kGxModuleTck:
            return 11;
        case kGxModuleAo:
            return 12;
        case kGxModuleDio:
            return 13;
        case kGxModuleOwnName:
            return 16;
        case kGxModuleCan:
            return 17;
        default:
            return -1;
    }
}

// Gives the row at which each group of controls starts for a layout class; halves leave a gap
// between groups. In class 3 the names take rows 1 to 3, decimals 4, range 5 and the option 6. EU
// starts at 7.5 and fills three rows to 9.5, zero is at 11, dB runs from 12.5 to 14.5, the caption
// is at 16, the alarm takes 17 to 19 and the buttons follow at 20. A row added to a group
// therefore shifts the later numbers in its class.
GxChannelLayout GxChannelLayoutOf(int c) {
    GxChannelLayout l;
    // Sets the rows that the measured types with a range have in common; a parameter of -1 leaves
    // that group out.
    auto common = [&l](double eu, double zero, double db, double caption, double alarm, double buttons) {
        l.on = 0, l.names = 1, l.decimals = 4, l.range = 5;
        l.eu = eu, l.zero = zero, l.db = db, l.alarmCaption = caption, l.alarm = alarm, l.buttons = buttons;
    };
    switch (c) {
        case 0:
        case 1:
        case 5:
            common(6.5, 10, 11.5, 15, 16, 19);
            break;
        case 2:
            l.on = 0, l.names = 1, l.alarmCaption = 8.5, l.alarm = 8.5, l.buttons = 12.5;
            break;
        case 3:
            common(7.5, 11, 12.5, 16, 17, 20);
            l.misc1 = 6;
            break;
        case 4:
            common(8.5, 12, 13.5, 17, 18, 21);
            l.misc2 = 6, l.misc3 = 7;
            break;
        case 6:
            // FV has neither zero nor dB rows, and its three option rows push EU down to 9.5.
            common(9.5, -1, -1, 13, 14, 17);
            l.misc1 = 6, l.misc2 = 7, l.misc3 = 8;
            break;
        case 7:
            common(7.5, 11, 12.5, 16, 17, 20);
            l.sensitivity = 6;
            break;
        case 8:
            common(9.5, 13, -1, 14.5, 15.5, 19);
            l.misc1 = 6, l.misc2 = 7, l.misc3 = 8;
            break;
        case 9:
            common(7.5, 11, -1, 12.5, 13.5, 16.5);
            l.misc2 = 6;
            break;
        case 10:
        case 11:
            common(6.5, 10, -1, 11.5, 12.5, 15.5);
            break;
        case 12:
            l.on = 0, l.names = 1, l.alarmCaption = 8.5, l.alarm = 9.5, l.buttons = 12.5;
            break;
        case 13:
            l.on = 0, l.names = 1, l.alarmCaption = 4.5, l.alarm = 5.5, l.buttons = 8.5;
            break;
        case 14:
            l.names = 0, l.decimals = 3, l.buttons = 4.5;
            break;
        case 15:
            l.on = 0, l.names = 1, l.decimals = 4, l.buttons = 5.5;
            break;
        case 16:
            l.names = 0, l.decimals = 3, l.eu = 4.5, l.zero = 8, l.db = 9.5, l.buttons = 13.5;
            break;
        case 17:
            l.names = 0, l.buttons = 3.5;
            break;
        default:
            break;
    }
    return l;
}

// Gives the physical unit of a module type, used in captions such as "EU/Pa". Types with no entry
// give an empty string, not null, so the result can go straight into a format.
const char* GxModuleUnitOf(int type) {
    switch (type) {
        case 1:
        case 2:
        case 6:
        case 8:
        case 20:
            return "V";
        case 5:
            return "Pa";
        case 9:
            return "Hz";
        case 10:
            return "G";
        case 11:
            return "cnt";
        case 12:
        case 19:
            return "uST";
        case 13:
        case 14:
            return "deg";
        default:
            return "";
    }
}

int GxFvDividerLimit(int position) {
    if (position < 0 || position >= static_cast<int>(std::size(kFvTopFrequency))) return 1;
    // Positions 0 to 5 are worked out from 500000 Hz and the rest from 200000 Hz. Position 3 gives
    // 500000 / 10000 = 50, position 10 gives 200000 / 20000 = 10, and position 6 gives 1000, which
    // is cut to 256. A position out of range has already returned 1.
    const double limit = (position <= 5 ? 500000.0 : 200000.0) / kFvTopFrequency[position];
    return limit > 256.0 ? 256 : static_cast<int>(limit);
}

CGxChannelDlg::CGxChannelDlg(CWnd* parent) : CDialog(kGxChannelDlgId, parent) {
    for (int id : {kChanEuCheck, kChanDbCheck, kChanAlarmCheck})
        AddControlNotifyRange(id, id, BN_CLICKED, &CGxChannelDlg::OnCheckClick);
    for (int id : {kChanCoefEdit, kChanOffsetEdit, kChanZeroDbEdit, kChanAlarmLevelEdit})
        AddControlNotifyRange(id, id, EN_KILLFOCUS, &CGxChannelDlg::OnNumberKillFocus);
    AddControlNotify(kChanRangeCombo, CBN_SELCHANGE, &CGxChannelDlg::OnRangeChange);
    AddControlNotify(kGxChanMisc2Combo, CBN_SELCHANGE, &CGxChannelDlg::OnSupplyChange);
    AddControlNotify(kChanEuSetButton, BN_CLICKED, &CGxChannelDlg::OnEuSet);
    AddControlNotify(kChanDbSetButton, BN_CLICKED, &CGxChannelDlg::OnDbSet);
}

void CGxChannelDlg::SetChannels(GxMeasCond* condition, AfterInfo* afterInfo, const int* channelIds,
                                int count) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    // The ids are copied, so the caller's array may go once this returns; a negative count is
    // taken as 0.
    ids_.assign(channelIds, channelIds + std::max(0, count));
    if (ids_.empty() || !condition_ || !afterInfo_) return;
    kind_ = GetChannelKind(ids_[0]);
    mixed_ = false;
    for (int id : ids_) mixed_ = mixed_ || GetChannelKind(id) != kind_;
    firstIndex_ = FindChanIndexGx(condition_, afterInfo_, ids_[0]);
    if (kind_ != kChanKindMeasured || firstIndex_ < 0) return;
    auto typeOf = [this](int id) {
        const int index = FindChanIndexGx(condition_, afterInfo_, id);
        const GxChanInfo* chan = index >= 0 ? &condition_->pMchanInfo[index] : nullptr;
        const int slot = chan ? +chan->SlotNum : -1;
        // A slot outside the module table gives type -1, which has no layout class.
        return slot >= 0 && slot < condition_->numOfModule ? +condition_->pModInfo[slot].AmpID : -1;
    };
    type_ = typeOf(ids_[0]);
    for (int id : ids_) mixed_ = mixed_ || typeOf(id) != type_;
    holder_.SetType(type_);
    baseClock_ = condition_->DevInfo.baseClockID == 1 ? 1 : 0;
    // The entries for the EU, dB and pulse helper dialogs start from the first channel;
    // StoreChannels later writes them to each measured channel of a uniform selection.
    inputs_.LoadFrom(condition_->pMchanInfo[firstIndex_]);
}

// Mixed is tested first, because a mixed selection also carries the kind and type of its first
// channel.
int CGxChannelDlg::GetLayoutClass() const {
    if (mixed_) return 15;
    if (kind_ == kChanKindVirtual) return 14;
    if (kind_ != kChanKindMeasured) return -1;
    return GxChannelLayoutClassOf(type_);
}

// These types use the alarm with a bit number, and OnInitDialog and StoreChannels skip EU and dB
// for them.
bool CGxChannelDlg::IsDigital() const {
    return IsOneOf(type_, {kGxModuleAo, kGxModuleDio});
}

void CGxChannelDlg::LayoutControls() {
    HideChannelControls(this);
    const GxChannelLayout l = GxChannelLayoutOf(GetLayoutClass());
    CChannelRowPlacer placer(this);
    placer.Row(l.on, kChanOnLabel, kChanOnCheck);
    if (l.names >= 0) {
        placer.Row(l.names, kChanNameLabel, kChanNameEdit);
        placer.Row(l.names + 1, kChanSubNameLabel, kChanSubNameEdit);
        placer.Row(l.names + 2, kChanUnitLabel, kChanUnitEdit);
    }
    placer.Row(l.decimals, kChanDecimalsLabel, kChanDecimalsCombo);
    placer.Row(l.range, kChanRangeLabel, kChanRangeCombo);
    // FV and PC take typed numbers in options 2 and 3, so edit fields stand where other types have
    // combo boxes.
    const bool fieldRows = IsOneOf(type_, {kGxModuleFv, kGxModulePc});
    placer.Row(l.misc1, kGxChanMisc1Label, kGxChanMisc1Combo);
    placer.Row(l.misc2, kGxChanMisc2Label, fieldRows ? kGxChanMisc2Edit : kGxChanMisc2Combo);
    placer.Row(l.misc3, kGxChanMisc3Label, fieldRows ? kGxChanMisc3Edit : kGxChanMisc3Combo);
    placer.Row(l.sensitivity, kGxChanSensLabel, kGxChanSensEdit);
    placer.Third(l.sensitivity, kGxChanSensUnit);
    if (l.eu >= 0) {
        placer.Row(l.eu, kChanEuCheck, 0);
        placer.Row(l.eu + 1, kChanCoefLabel, kChanCoefEdit, kChanEuSetButton);
        placer.Row(l.eu + 2, kChanOffsetLabel, kChanOffsetEdit);
    }
    placer.Row(l.zero, kChanZeroLabel, kChanZeroCheck);
    // Without this test a row of -1 would put the following lines at rows 0 and 1, on top of the
    // first controls.
    if (l.db >= 0) {
        placer.Row(l.db, kChanDbLabel, kChanDbCheck);
        placer.Row(l.db + 1, kChanCalSplLabel, type_ == kGxModuleMc ? kGxChanPistonCombo : kChanCalSplEdit);
        placer.Row(l.db + 2, kChanZeroDbLabel, kChanZeroDbEdit, kChanDbSetButton);
    }
    placer.Row(l.alarmCaption, kChanAlarmCaption, 0);
    if (l.alarm >= 0) {
        placer.Row(l.alarm, kChanAlarmBarCaption, kChanAlarmCheck);
        placer.Row(l.alarm + 1, kChanAlarmTypeLabel, kChanAlarmTypeCombo);
        // DIO alarms watch a bit instead of a level, so the bit list takes the same row.
        if (type_ == kGxModuleDio)
            placer.Row(l.alarm + 2, kGxChanBitLabel, kGxChanBitCombo);
        else
            placer.Row(l.alarm + 2, kChanAlarmLevelLabel, kChanAlarmLevelEdit);
    }
    placer.PlaceButtons(l.buttons);
}

void CGxChannelDlg::FillRanges(int selectData) {
    auto* ranges = Combo(this, kChanRangeCombo);
    const CModuleDesc* desc = holder_.Desc();
    if (!ranges || !desc) return;
    ranges->ResetContent();
    // Without a sensor supply a PA module cannot take its two lowest ranges.
    const int first = IsPaType(type_) && Position(this, kGxChanMisc2Combo) == 0 ? 2 : 0;
    // The item data holds the range index, because the position differs when the first two are
    // left out: position 0 then stands for range 2.
    for (int i = first; i < desc->GetRangeCount(); ++i)
        AddComboItem(ranges, DescText(desc->GetRangeName(i)), i);
    SelectComboData(ranges, selectData, ranges->GetCount() - 1);
}

void CGxChannelDlg::ApplySupplyRule() {
    if (!IsPaType(type_)) return;
    // With a supply, option 3 is forced to position 1 and locked; without one the user may choose,
    // and the present choice stays.
    const bool supplied = Position(this, kGxChanMisc2Combo) > 0;
    if (supplied) Select(Combo(this, kGxChanMisc3Combo), 1);
    EnableControl(this, kGxChanMisc3Combo, !supplied);
}

BOOL CGxChannelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const bool measured = kind_ == kChanKindMeasured;
    // With nothing to show, the dialog closes at once and DoModal returns IDCANCEL. A measured
    // channel ends here when its type has no layout class.
    if (ids_.empty() || !condition_ || !afterInfo_ || firstIndex_ < 0 || (measured && GetLayoutClass() < 0)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    LayoutControls();
    auto fillDecimals = [this](int selected) { FillDecimalsList(this, selected); };
    char channelName[16];
    if (ids_.size() == 1)
        SetWindowText(FormatText("%s %s", "チャネル設定", FormatChannelName(channelName, ids_[0])));
    // A virtual channel has only texts and decimals, and its record is in the after-information,
    // so the measured part below must not run.
    if (!measured) {
        const ChanInfo& chan = afterInfo_->pVchanInfo[firstIndex_];
        ShowChannelTexts(this, chan);
        fillDecimals(chan.decimalPoint);
        return TRUE;
    }
    const GxChanInfo& chan = condition_->pMchanInfo[firstIndex_];
    const CModuleDesc* desc = holder_.Desc();
    // validFlag is inverted, 0 meaning on, as are alarmFlag and dBadjustFlag below.
    CheckDlgButton(kChanOnCheck, chan.validFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
    // An AO channel is shown as off and cannot be switched on; StoreChannels writes 1 for it to
    // match.
    if (type_ == kGxModuleAo) {
        CheckDlgButton(kChanOnCheck, BST_UNCHECKED);
        EnableControl(this, kChanOnCheck, false);
    }
    ShowChannelTexts(this, chan);
    const int misc1 = chan.inputAux[0], misc2 = chan.inputAux[1], misc3 = chan.inputAux[2];
    if (HasRange(type_)) {
        fillDecimals(chan.decimalPoint);
    } else if (mixed_) {
        // A mixed layout has a decimals row even if the first channel's type has none, so the list
        // still needs its entries.
        fillDecimals(0);
    }
    // The option rows come first: the PA range list depends on the sensor supply.
    auto* m1 = Combo(this, kGxChanMisc1Combo);
    auto* m2 = Combo(this, kGxChanMisc2Combo);
    auto* m3 = Combo(this, kGxChanMisc3Combo);
    switch (type_) {
        case kGxModuleMc:
            SetDlgItemText(kGxChanMisc1Label, "聴感補正");
            FillNames(m1, desc->GetFilterCount(), [desc](int i) { return desc->GetFilterName(i); });
            Select(m1, misc1);
            break;
        case kGxModulePa:
        case kGxModulePat:
            SetDlgItemText(kGxChanMisc2Label, "PA");
            SetDlgItemText(kGxChanMisc3Label, "A/Cｶｯﾌﾟﾘﾝｸﾞ");
            FillNames(m2, desc->GetOption2Count(), [desc](int i) { return desc->GetOption2Name(i); });
            Select(m2, misc2);
            FillNames(m3, desc->GetOption3Count(), [desc](int i) { return desc->GetOption3Name(i); });
            Select(m3, misc3);
            break;
        case kGxModuleDio:
            FillNames(m1, desc->GetOption1Count(), [desc](int i) { return desc->GetOption1Name(i); });
            // Layout class 13 has no option rows, yet StoreChannels reads this position, so 0 is
            // selected here.
            Select(m1, 0);
            EnableControl(this, kGxChanMisc1Combo, false);
            EnableControl(this, kGxChanMisc1Label, false);
            Select(m2, -1);
            EnableControl(this, kGxChanMisc2Combo, false);
            EnableControl(this, kGxChanMisc2Label, false);
            break;
        case kGxModuleFv:
            SetDlgItemText(kGxChanMisc1Label, "感度");
            SetDlgItemText(kGxChanMisc2Label, "分周比");
            SetDlgItemText(kGxChanMisc3Label, "移動平均");
            FillNames(m1, desc->GetOption1Count(), [desc](int i) { return desc->GetOption1Name(i); });
            Select(m1, misc1);
            SetDlgItemText(kGxChanMisc2Edit, FormatText("%d", misc2));
            SetDlgItemText(kGxChanMisc3Edit, FormatText("%d", misc3));
            break;
        case kGxModuleCh:
            SetDlgItemText(kGxChanSensLabel, "ｾﾝｻ感度");
            SetDlgItemText(kGxChanSensUnit, "pC/G");
            SetDlgItemText(kGxChanSensEdit, FormatText("%g", +chan.calCoef));
            break;
        case kGxModulePc:
            SetDlgItemText(kGxChanMisc1Label, "エッジ");
            SetDlgItemText(kGxChanMisc2Label, "分周比");
            SetDlgItemText(kGxChanMisc3Label, "ｶｳﾝﾄ ﾀｲﾌﾟ");
            FillNames(m1, desc->GetOption1Count(), [desc](int i) { return desc->GetOption1Name(i); });
            Select(m1, misc1);
            // The record holds the divider less one: 9 shows as 10, and StoreChannels subtracts it
            // again.
            SetDlgItemText(kGxChanMisc2Edit, FormatText("%d", misc2 + 1));
            SetDlgItemText(kGxChanMisc3Edit, FormatText("%d", misc3));
            break;
        case kGxModuleSt:
        case kGxModuleSt5:
            SetDlgItemText(kGxChanMisc2Label, "ブリッジ電圧");
            FillNames(m2, desc->GetOption2Count(), [desc](int i) { return desc->GetOption2Name(i); });
            Select(m2, misc2);
            break;
        default:
            break;
    }
    if (HasRange(type_)) {
        // The record holds a range code, while the list carries range indexes, so the code is
        // converted first. The supply rule and the FV rule come after, since they read the options
        // and the range now selected.
        FillRanges(desc->GetRangeIndexOfCode(chan.rangeID));
        ApplySupplyRule();
        OnRangeChange();
    }
    if (IsDigital()) {
        FillAlarmTypes(this, "低", "高", chan.alarmHighLow);
        if (auto* bits = Combo(this, kGxChanBitCombo)) {
            bits->ResetContent();
            for (int i = 0; i < 16; ++i) bits->AddString(FormatText("%d", i));
            bits->SetCurSel(chan.alarmDigitalBits);
        }
        CheckDlgButton(kChanAlarmCheck, chan.alarmFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
        EnableAlarmControls();
        // The digital types stop here, as their layouts have no EU or dB rows to fill.
        return TRUE;
    }
    SetDlgItemText(kChanEuCheck, FormatText("EU/%s", GxModuleUnitOf(type_)));
    ShowEuFields(this, FieldValuesOf(chan));
    EnableEuControls();
    // The box must be set before EnableDbControls, which takes its state from the box.
    CheckDlgButton(kChanDbCheck, chan.dBadjustFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
    if (type_ == kGxModuleMc) {
        SetDlgItemText(kChanDbLabel, "ｷｬﾘﾌﾞﾚｰｼｮﾝ");
        SetDlgItemText(kChanCalSplLabel, "ﾋﾟｽﾄﾝﾎﾝ");
        SetDlgItemText(kChanZeroDbLabel, "係数");
        if (auto* piston = Combo(this, kGxChanPistonCombo)) {
            piston->ResetContent();
            for (int level : kPistonLevels) piston->AddString(FormatText("%ddB", level));
            piston->SetCurSel(chan.calLevelIndex);
        }
        // For MC the 0dB field shows the coefficient instead, and StoreChannels reads it back from
        // there.
        SetDlgItemText(kChanZeroDbEdit, FormatText("%.12g", +chan.calCoef));
    } else if (!HasNoDbValues(type_)) {
        ShowDbValues(this, chan.dBstandard, chan.dBadjust);
    }
    EnableDbControls();
    ShowAlarmFields(this, FieldValuesOf(chan));
    EnableAlarmControls();
    return TRUE;
}

void CGxChannelDlg::OnCheckClick(UINT id) {
    if (id == static_cast<UINT>(kChanEuCheck)) EnableEuControls();
    if (id == static_cast<UINT>(kChanDbCheck)) EnableDbControls();
    if (id == static_cast<UINT>(kChanAlarmCheck)) EnableAlarmControls();
}

void CGxChannelDlg::EnableEuControls() {
    const bool on = IsDlgButtonChecked(kChanEuCheck) == BST_CHECKED;
    for (int id : {kChanCoefLabel, kChanCoefEdit, kChanOffsetLabel, kChanOffsetEdit, kChanEuSetButton})
        EnableControl(this, id, on);
}

// For types other than MC the check box governs just the calibration level; the 0dB value and its
// button are left as they are.
void CGxChannelDlg::EnableDbControls() {
    const bool on = IsDlgButtonChecked(kChanDbCheck) == BST_CHECKED;
    EnableControl(this, kChanCalSplLabel, on);
    if (type_ != kGxModuleMc) {
        EnableControl(this, kChanCalSplEdit, on);
        return;
    }
    // A piston phone replaces the coefficient: one or the other is entered.
    EnableControl(this, kGxChanPistonCombo, on);
    for (int id : {kChanZeroDbLabel, kChanZeroDbEdit, kChanDbSetButton}) EnableControl(this, id, !on);
}

// Both pairs are set on each call, so the bit pair and the level pair are never enabled together.
void CGxChannelDlg::EnableAlarmControls() {
    const bool on = IsDlgButtonChecked(kChanAlarmCheck) == BST_CHECKED;
    EnableControl(this, kChanAlarmTypeLabel, on);
    EnableControl(this, kChanAlarmTypeCombo, on);
    const bool digital = IsDigital();
    EnableControl(this, kGxChanBitLabel, on && digital);
    EnableControl(this, kGxChanBitCombo, on && digital);
    EnableControl(this, kChanAlarmLevelLabel, on && !digital);
    EnableControl(this, kChanAlarmLevelEdit, on && !digital);
}

void CGxChannelDlg::OnNumberKillFocus(UINT id) {
    // Fifteen digits is what a double holds reliably: 0.1 shows as 0.1, where 17 digits would show
    // 0.10000000000000001.
    NormalizeNumberField(this, static_cast<int>(id), "%.15g");
}

// Range positions from 6 up unlock the FV input option. The position can be compared directly
// because the FV list starts at range 0, which the PA list does not always do.
void CGxChannelDlg::OnRangeChange() {
    if (type_ != kGxModuleFv) return;
    // Only the AC ranges have an input level.
    const bool ac = Position(this, kChanRangeCombo) >= 6;
    EnableControl(this, kGxChanMisc1Combo, ac);
    EnableControl(this, kGxChanMisc1Label, ac);
}

void CGxChannelDlg::OnSupplyChange() {
    if (!IsPaType(type_)) return;
    // The chosen range index is read before the list is emptied, then looked up again in the new
    // list, which may lack the two lowest ranges.
    FillRanges(static_cast<int>(SelectedComboData(Combo(this, kChanRangeCombo), -1)));
    ApplySupplyRule();
}

void CGxChannelDlg::OnEuSet() {
    if (mixed_ || kind_ != kChanKindMeasured || IsOneOf(type_, {16, 17, 18})) return;
    if (type_ == kGxModulePc) {
        const GxChanInfo& chan = condition_->pMchanInfo[firstIndex_];
        const int slot = chan.SlotNum;
        // A slot outside the module table gives a rate of 0 instead of a read past the end.
        const double rate = slot >= 0 && slot < condition_->numOfModule
                                ? Ro1SamplingRate(condition_->pModInfo[slot].sampID, baseClock_)
                                : 0.0;
        RunPulseEuDialog(this, rate, kGxChanMisc3Edit, inputs_.pulse);
        return;
    }
    RunEuCoefDialog(this, GxModuleUnitOf(type_), inputs_.eu);
}

void CGxChannelDlg::OnDbSet() {
    if (mixed_ || kind_ != kChanKindMeasured || IsOneOf(type_, {16, 17, 18})) return;
    if (type_ == kGxModuleMc) {
        CDbSensitivityDlg dialog(this);
        dialog.SetInput(inputs_.db);
        if (dialog.DoModal() != IDOK) return;
        dialog.GetInput(inputs_.db);
        // A sensitivity of 25 gives 50 / 25 = 2. Zero gives infinity, which the test below
        // rejects, so the field keeps its old text.
        const double coefficient = 50.0 / inputs_.db.value;
        if (std::isfinite(coefficient)) SetDlgItemText(kChanZeroDbEdit, FormatText("%.12g", coefficient));
        return;
    }
    const char* unit = GxModuleUnitOf(type_);
    const bool eu = IsDlgButtonChecked(kChanEuCheck) == BST_CHECKED;
    RunDbValueDialog(this, eu ? FormatText("EU/%s", unit) : std::string(unit), inputs_.db);
}

void CGxChannelDlg::ForgetChannel(int id) {
    ForgetChannelRefs(condition_->onnTrigger, condition_->offTrigger, *afterInfo_, id);
}

// Checks the typed numbers of PC, FV and CH. It runs before StoreChannels writes anything, so a
// refused value leaves all records as they were. Mixed and virtual selections have no such fields
// and pass.
bool CGxChannelDlg::CheckModuleNumbers() {
    if (mixed_ || kind_ != kChanKindMeasured) return true;
    auto integer = [this](int id) { return ReadIntegerText(GetDlgItemText(id)); };
    switch (type_) {
        case kGxModulePc:
            if (integer(kGxChanMisc2Edit) < 1 || integer(kGxChanMisc2Edit) > 255)
                return Refuse(kGxChanMisc2Edit);
            if (integer(kGxChanMisc3Edit) < 0 || integer(kGxChanMisc3Edit) > 255)
                return Refuse(kGxChanMisc3Edit);
            return true;
        case kGxModuleFv: {
            // The limit depends on the range chosen now: at position 3 it is 50, so 51 is refused.
            const int limit = GxFvDividerLimit(Position(this, kChanRangeCombo));
            if (integer(kGxChanMisc2Edit) < 1 || integer(kGxChanMisc2Edit) > limit)
                return Refuse(kGxChanMisc2Edit);
            if (integer(kGxChanMisc3Edit) < 1 || integer(kGxChanMisc3Edit) > 16)
                return Refuse(kGxChanMisc3Edit);
            return true;
        }
        case kGxModuleCh: {
            const double sensitivity = ReadNumberText(GetDlgItemText(kGxChanSensEdit));
            if (sensitivity < 0.1 || sensitivity > 999.0) return Refuse(kGxChanSensEdit);
            const CModuleDesc* desc = holder_.Desc();
            const int code = desc ? desc->GetRangeCode(Position(this, kChanRangeCombo)) : -1;
            // A small sensitivity cannot reach the lowest ranges, a large one the highest.
            if (sensitivity < 1.0 && (code == 0 || code == 1)) return Refuse(kChanRangeCombo);
            // For example, 0.5 is refused with range code 1 and 100 with range code 4; the range
            // list, not the sensitivity, is the control reported.
            if (sensitivity > 99.9 && (code == 4 || code == 5)) return Refuse(kChanRangeCombo);
            return true;
        }
        default:
            return true;
    }
}

// Writes the controls into the records in two passes. The first covers texts, on/off state and
// decimals, which mixed selections share; the second covers range, options, alarm and calibration
// and needs one common type. An id that is not found is skipped in both.
bool CGxChannelDlg::StoreChannels(bool names) {
    if (!CheckModuleNumbers()) return false;
    GxMeasCond& cond = *condition_;
    const ChannelTexts texts = ReadChannelTexts(this);
    const int decimals = Position(this, kChanDecimalsCombo);
    const bool on = IsDlgButtonChecked(kChanOnCheck) == BST_CHECKED;
    for (int id : ids_) {
        const int index = FindChanIndexGx(&cond, afterInfo_, id);
        if (index < 0) continue;
        if (GetChannelKind(id) == kChanKindMeasured) {
            GxChanInfo& chan = cond.pMchanInfo[index];
            if (type_ == kGxModuleCan) {
                // The CAN layout has no on/off row, so the box tells nothing and the channel is
                // set to on.
                chan.validFlag = 0;
            } else {
                chan.validFlag = on ? 0 : 1;
                if (!on) ForgetChannel(id);
            }
            StoreChannelTexts(texts, names, chan);
            if (HasRange(type_) && decimals >= 0) chan.decimalPoint = decimals;
            // This comes after the general rule, so AO ends as off whatever the box says.
            if (type_ == kGxModuleAo) chan.validFlag = 1;
        } else {
            ChanInfo& chan = afterInfo_->pVchanInfo[index];
            chan.validFlag = 2;
            StoreChannelTexts(texts, names, chan);
            if (decimals >= 0) chan.decimalPoint = decimals;
        }
    }
    // From here on the fields belong to one module type, so a mixed selection is done.
    if (mixed_) return true;
    const CModuleDesc* desc = holder_.Desc();
    auto number = [this](int id) { return ReadNumberText(GetDlgItemText(id)); };
    auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED ? 0 : 1; };
    auto position = [this](int id) { return Position(this, id); };
    for (int id : ids_) {
        const int index = FindChanIndexGx(&cond, afterInfo_, id);
        if (index < 0) continue;
        if (GetChannelKind(id) != kChanKindMeasured) {
            if (decimals >= 0) afterInfo_->pVchanInfo[index].decimalPoint = decimals;
            continue;
        }
        GxChanInfo& chan = cond.pMchanInfo[index];
        if (HasRange(type_) && desc && position(kChanRangeCombo) >= 0) {
            // The item data, not the position, is the index that GetRangeCode turns into the
            // stored code.
            const long range = SelectedComboData(Combo(this, kChanRangeCombo), 0);
            chan.rangeID = desc->GetRangeCode(static_cast<int>(range));
        }
        switch (type_) {
            case kGxModuleMc:
                chan.inputAux[0] = position(kGxChanMisc1Combo);
                break;
            case kGxModulePa:
            case kGxModulePat:
                chan.inputAux[1] = position(kGxChanMisc2Combo);
                chan.inputAux[2] = position(kGxChanMisc3Combo);
                break;
            case kGxModuleDio:
                chan.inputAux[0] = position(kGxChanMisc1Combo);
                chan.inputAux[1] = 0;
                break;
            case kGxModuleFv:
                // With nothing selected the position is -1, which is stored as 0.
                chan.inputAux[0] = std::max(0, position(kGxChanMisc1Combo));
                chan.inputAux[1] = ReadIntegerText(GetDlgItemText(kGxChanMisc2Edit));
                chan.inputAux[2] = ReadIntegerText(GetDlgItemText(kGxChanMisc3Edit));
                break;
            case kGxModuleCh:
                chan.calCoef = number(kGxChanSensEdit);
                break;
            case kGxModulePc:
                chan.inputAux[0] = position(kGxChanMisc1Combo);
                chan.inputAux[1] = static_cast<std::int32_t>(number(kGxChanMisc2Edit) - 1);
                chan.inputAux[2] = static_cast<std::int32_t>(number(kGxChanMisc3Edit));
                break;
            case kGxModuleSt:
            case kGxModuleSt5:
                chan.inputAux[1] = position(kGxChanMisc2Combo);
                break;
            default:
                break;
        }
        if (IsDigital()) {
            chan.alarmFlag = checked(kChanAlarmCheck);
            // Position 0 is low; any other, even no selection, is stored as high.
            chan.alarmHighLow = position(kChanAlarmTypeCombo) == 0 ? -1 : 1;
            chan.alarmDigitalBits = position(kGxChanBitCombo);
        } else {
            const ChannelFieldValues fields = ReadEuAndAlarmFields(this);
            StoreEuFields(fields, chan);
            chan.dBadjustFlag = checked(kChanDbCheck);
            if (type_ == kGxModuleMc) {
                const int piston = position(kGxChanPistonCombo);
                chan.calLevelIndex = piston;
                // An index of -1 must not reach the table, so the old level stays when nothing is
                // selected.
                if (piston >= 0 && piston < 3) chan.dBstandard = kPistonLevels[piston];
                chan.calCoef = number(kChanZeroDbEdit);
            } else if (!HasNoDbValues(type_)) {
                chan.dBstandard = number(kChanCalSplEdit);
                chan.dBadjust = number(kChanZeroDbEdit);
            }
            StoreAlarmFields(fields, chan);
        }
        inputs_.StoreInto(chan);
    }
    return true;
}

void CGxChannelDlg::OnOK() {
    if (!condition_ || !afterInfo_ || ids_.empty()) return;
    // A single channel takes the texts without a question. For several, cancelling the question
    // returns here and leaves the dialog open.
    bool names = true;
    // CAN channels always take the names.
    if (ids_.size() > 1 && type_ != kGxModuleCan && !AskChannelNames(this, names)) return;
    // A refused value keeps the dialog open for correction; no record has been written at that
    // point.
    if (!StoreChannels(names)) {
        ShowChannelRefusal(this, failedControl_);
        return;
    }
    EndDialog(IDOK);
}
