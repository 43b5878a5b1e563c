/*
 * Edits the settings of one or more LX channels in a dialog whose rows depend on the kind of
 * channel and amplifier. SetChannels must run before DoModal: it takes the channel ids and derives
 * the kind, the amplifier and the mixed flag from them. OnInitDialog lays out the rows and fills
 * them from the first channel, and the change handlers keep dependent controls in step. OnOK then
 * writes the field values to every selected channel, in one pass for the common settings and a
 * second for those that need a single amplifier type. Throughout, list positions stand for table
 * positions, unless the entries carry a code as item data.
 */
#include "condition/lx_channel_dlg.h"

#include <algorithm>
#include <cstring>

#include "condition/channel_rows.h"
#include "condition/condition_page.h"
#include "condition/field_edit.h"
#include "condition/lx_names.h"
#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "data/util/error_info.h"
#include "data/util/path.h"
#include "platform/gui/controls.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "recorder/lx01.h"
#include "recorder/lx_amp.h"
#include "recorder/lx_catalogue.h"
#include "recorder/teds_reader.h"

namespace {

// OnInitDialog closes the dialog at once for measured and output channels with any other
// amplifier.
bool IsAcceptedAmp(int amp) {
    return IsLxInputAmp(amp) || IsLxOutputAmp(amp) || amp == kLxAmpTacho || amp == 65535;
}

// Every accepted amplifier but the output ones has the input settings.
bool IsInputSettingsAmp(int amp) {
    return IsAcceptedAmp(amp) && !IsLxOutputAmp(amp);
}

CComboBox* Combo(const CWnd* dialog, int id) {
    return DlgItem<CComboBox>(dialog, id);
}

void FillNames(CComboBox* combo, const char* (*name)(int), int count) {
    if (!combo) return;
    combo->ResetContent();
    // A missing name is added as an empty entry and not skipped. StoreChannels turns the list
    // position back into a code, so a skipped entry would shift all the codes after it.
    for (int i = 0; i < count; ++i) combo->AddString(name(i) ? name(i) : "");
}

}  // namespace

// Gives the row at which each control group starts, for a class from GetLayoutClass; halves leave
// gaps between blocks. In class 1 the EU block starts at 8.5 and takes three rows, to 11.5, so the
// zero row follows at 12. Groups a class does not have keep the default of the structure. When a
// row is inserted, every later number of that class has to move with it.
LxChannelLayout LxChannelLayoutOf(int c) {
    LxChannelLayout l;
    switch (c) {
        case 0:
            l.on = 0, l.names = 1, l.decimals = 4, l.range = 5, l.eu = 6.5, l.zero = 10, l.db = 11.5;
            l.alarmCaption = 15, l.alarm = 16, l.buttons = 18.5;
            break;
        case 1:
            l.on = 0, l.names = 1, l.decimals = 4, l.range = 5, l.coupling = 6, l.current = 7, l.eu = 8.5;
            l.zero = 12, l.db = 13.5, l.alarmCaption = 17, l.alarm = 18, l.buttons = 20.5;
            break;
        case 2:
            l.range = 0, l.buttons = 1.5;
            break;
        case 3:
            l.names = 0, l.decimals = 3, l.buttons = 4.5;
            break;
        case 4:
            l.on = 0, l.names = 1, l.decimals = 4, l.buttons = 5.5;
            break;
        case 5:
            l.names = 0, l.decimals = 3, l.eu = 4.5, l.zero = 8, l.db = 9.5, l.buttons = 13.5;
            break;
        case 6:
            // The range combo and the count edit share row 6, because the tacho mode shows one or
            // the other.
            l.on = 0, l.names = 1, l.decimals = 4, l.tachoMode = 5, l.range = 6, l.countType = 6,
            l.threshold = 7;
            l.divider = 8, l.average = 9, l.pulse = 10, l.eu = 11.5, l.zero = 15, l.alarmCaption = 16.5;
            l.alarm = 17.5, l.buttons = 20;
            break;
        case 7:
            l.on = 0, l.names = 1, l.decimals = 4, l.range = 5, l.coupling = 6, l.current = 7,
            l.weighting = 8;
            l.eu = 9.5, l.zero = 13, l.db = 14.5, l.alarmCaption = 18, l.alarm = 19, l.buttons = 21.5;
            break;
        case 8:
            l.on = 0, l.names = 1, l.decimals = 4, l.range = 5, l.lowpass = 6, l.excitation = 7, l.gauge = 8;
            l.eu = 9.5, l.zero = 13, l.db = 14.5, l.alarmCaption = 18, l.alarm = 19, l.buttons = 21.5;
            break;
        default:
            l.buttons = 0;
            break;
    }
    return l;
}

CLxChannelDlg::CLxChannelDlg(CWnd* parent) : CDialog(kLxChannelDlgId, parent) {
    // Registering each id as a range of one brings the control id to the handler, so one method
    // can serve several controls.
    for (int id : {kChanEuCheck, kChanDbCheck, kChanAlarmCheck})
        AddControlNotifyRange(id, id, BN_CLICKED, &CLxChannelDlg::OnCheckClick);
    for (int id : {kChanCoefEdit, kChanOffsetEdit, kChanZeroDbEdit, kChanAlarmLevelEdit})
        AddControlNotifyRange(id, id, EN_KILLFOCUS, &CLxChannelDlg::OnNumberKillFocus);
    AddControlNotify(kChanCouplingCombo, CBN_SELCHANGE, &CLxChannelDlg::OnCouplingChange);
    AddControlNotify(kChanExcitationCombo, CBN_SELCHANGE, &CLxChannelDlg::OnExcitationChange);
    AddControlNotify(kChanTachoModeCombo, CBN_SELCHANGE, &CLxChannelDlg::OnTachoModeChange);
    AddControlNotify(kChanEuSetButton, BN_CLICKED, &CLxChannelDlg::OnEuSet);
    AddControlNotify(kChanDbSetButton, BN_CLICKED, &CLxChannelDlg::OnDbSet);
    AddControlNotify(kChanTedsButton, BN_CLICKED, &CLxChannelDlg::OnTedsRead);
}

// Finds the module through the slot of a measured or output channel; a virtual channel is looked
// up with slot -1. The pointer leads into the condition itself and channels in one slot share it,
// so a change through it affects them all. Callers must expect null.
LxModInfo* CLxChannelDlg::ModuleOfChannel(int id) const {
    if (!condition_) return nullptr;
    const int index = FindChanIndexLx(condition_, afterInfo_, id);
    if (index < 0) return nullptr;
    const int kind = GetChannelKind(id);
    const int slot = kind == kChanKindMeasured ? +condition_->pMchanInfo[index].SlotNum
                     : kind == kChanKindOutput ? +condition_->pOchanInfo[index].SlotNum
                                               : -1;
    return const_cast<LxModInfo*>(LxModuleOfSlot(*condition_, slot));
}

void CLxChannelDlg::SetChannels(LxMeasCond* condition, AfterInfo* afterInfo, const int* channelIds,
                                int count) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    // A negative count is taken as an empty selection.
    ids_.assign(channelIds, channelIds + std::max(0, count));
    if (ids_.empty() || !condition_ || !afterInfo_) return;
    // The first channel stands for the whole selection: its kind and amplifier choose the layout,
    // and its values fill the controls.
    kind_ = GetChannelKind(ids_[0]);
    mixed_ = false;
    for (int id : ids_) mixed_ = mixed_ || GetChannelKind(id) != kind_;
    const LxModInfo* first = ModuleOfChannel(ids_[0]);
    ampId_ = first ? +first->AmpID : 0;
    // Amplifier types are compared for measured channels only. Outputs of both types have the same
    // layout and the same range table, so they can be edited together.
    if (!mixed_ && kind_ == kChanKindMeasured) {
        for (int id : ids_) {
            const LxModInfo* module = ModuleOfChannel(id);
            // A channel without a module also makes the selection mixed, since no amplifier
            // settings can be chosen for it.
            mixed_ = mixed_ || !module || module->AmpID != ampId_;
        }
    }
    firstIndex_ = FindChanIndexLx(condition_, afterInfo_, ids_[0]);
    if (kind_ == kChanKindMeasured && firstIndex_ >= 0) {
        // Starts the inputs of the EU, pulse and dB helper dialogs from the first channel.
        // StoreChannels writes them back to every measured channel of a selection that is not
        // mixed.
        inputs_.LoadFrom(condition_->pMchanInfo[firstIndex_]);
    }
}

// The mixed flag is tested first, because kind and amplifier then describe only the first channel.
// A result of -1 leads to a layout with nothing but the buttons. The 65535 type has class 5, with
// neither an on/off row nor a range.
int CLxChannelDlg::GetLayoutClass() const {
    if (mixed_) return 4;
    if (kind_ == kChanKindVirtual) return 3;
    if (kind_ != kChanKindMeasured && kind_ != kChanKindOutput) return -1;
    switch (ampId_) {
        case kLxAmpDcIn:
        case kLxAmpDc100In:
        case kLxAmpDc2In:
            return 0;
        case kLxAmpPa:
        case kLxAmpPaH:
            return 1;
        case kLxAmpDcOut:
        case kLxAmpAo100Out:
            return 2;
        case 65535:
            return 5;
        case kLxAmpTacho:
            return 6;
        case kLxAmpPa2:
        case kLxAmpPa3:
        case kLxAmpPa100:
            return 7;
        case kLxAmpSt:
        case kLxAmpSt100:
            return 8;
        default:
            return -1;
    }
}

void CLxChannelDlg::LayoutControls() {
    // All controls are hidden first, then those of the layout are placed.
    HideChannelControls(this);
    const LxChannelLayout l = LxChannelLayoutOf(GetLayoutClass());
    CChannelRowPlacer placer(this);
    auto row = [&placer](double r, int label, int value, int button = 0) {
        placer.Row(r, label, value, button);
    };
    row(l.on, kChanOnLabel, kChanOnCheck);
    row(l.names, kChanNameLabel, kChanNameEdit);
    // Groups of several rows are tested before an offset is added. An unset start of -1 would
    // otherwise become row 0 for the second control and appear at the top.
    if (l.names >= 0) {
        row(l.names + 1, kChanSubNameLabel, kChanSubNameEdit);
        row(l.names + 2, kChanUnitLabel, kChanUnitEdit);
    }
    row(l.decimals, kChanDecimalsLabel, kChanDecimalsCombo);
    // In tacho mode 0 the range is a typed number, so the combo is left out here and the next call
    // places the count edit in the same row.
    row(l.range, kChanRangeLabel, ampId_ == kLxAmpTacho && tachoMode_ == 0 ? 0 : kChanRangeCombo);
    row(l.countType, 0, tachoMode_ == 0 ? kChanCountTypeEdit : 0);
    row(l.coupling, kChanCouplingLabel, kChanCouplingCombo);
    row(l.current, kChanPaLabel, kChanPaCombo);
    row(l.weighting, kChanWeightingLabel, kChanWeightingCombo);
    row(l.lowpass, kChanLowpassLabel, kChanLowpassCombo);
    row(l.excitation, kChanExcitationLabel, kChanExcitationCombo);
    row(l.gauge, kChanGageLabel, kChanGageEdit);
    row(l.tachoMode, kChanTachoModeLabel, kChanTachoModeCombo);
    row(l.threshold, kChanThresholdLabel, kChanThresholdCombo, kChanEdgeCombo);
    row(l.divider, kChanDividerLabel, kChanDividerEdit);
    row(l.average, kChanAverageLabel, kChanAverageEdit);
    row(l.pulse, kChanPulseLabel, kChanPulseEdit);
    if (l.eu >= 0) {
        row(l.eu, kChanEuCheck, kChanCoefSourceCombo);
        row(l.eu + 1, kChanCoefLabel, kChanCoefEdit, kChanEuSetButton);
        row(l.eu + 2, kChanOffsetLabel, kChanOffsetEdit);
        // TEDS data is read for one sensor at a time, so the button needs a single measured
        // channel, and its record must have subType 0.
        const bool teds = ids_.size() == 1 && kind_ == kChanKindMeasured && firstIndex_ >= 0 &&
                          condition_->pMchanInfo[firstIndex_].subType == 0;
        // The button goes on the offset row, which has no button of its own; the two zeros stand
        // for the label and value placed just before.
        if (teds) row(l.eu + 2, 0, 0, kChanTedsButton);
    }
    row(l.zero, kChanZeroLabel, kChanZeroCheck);
    if (l.db >= 0) {
        row(l.db, kChanDbLabel, kChanDbCheck);
        row(l.db + 1, kChanCalSplLabel, kChanCalSplEdit);
        row(l.db + 2, kChanZeroDbLabel, kChanZeroDbEdit, kChanDbSetButton);
    }
    row(l.alarmCaption, kChanAlarmCaption, 0);
    if (l.alarm >= 0) {
        row(l.alarm, kChanAlarmBarCaption, kChanAlarmCheck);
        row(l.alarm + 1, kChanAlarmTypeLabel, kChanAlarmTypeCombo);
        row(l.alarm + 2, kChanAlarmLevelLabel, kChanAlarmLevelEdit);
    }
    placer.PlaceButtons(l.buttons);
    SetDlgItemText(kChanCouplingLabel, "ｶｯﾌﾟﾘﾝｸﾞ");
    SetDlgItemText(kChanPaLabel, "PA");
    SetDlgItemText(kChanLowpassLabel, "ﾛｰﾊﾟｽﾌｨﾙﾀｰ");
    SetDlgItemText(kChanExcitationLabel, "印加電圧");
    SetDlgItemText(kChanGageLabel, "ｹﾞｰｼﾞ率");
}

// The unit follows the excitation now chosen in the dialog, even before it is stored. Until that
// combo is filled it has no selection, so the stored excitation of the first channel is used, and
// 1 if there is none. Code 0 means V; for the others the module's STunitID decides between mV/V
// and uST.
const char* CLxChannelDlg::StrainUnit() const {
    const LxModInfo* module = ids_.empty() ? nullptr : ModuleOfChannel(ids_[0]);
    const int excitation =
        Combo(this, kChanExcitationCombo) ? Combo(this, kChanExcitationCombo)->GetCurSel() : -1;
    const int code = excitation >= 0 ? LxExcitationCode(excitation)
                     : firstIndex_ >= 0 && kind_ == kChanKindMeasured
                         ? +condition_->pMchanInfo[firstIndex_].STexcitationID
                         : 1;
    if (code == 0) return "V";
    return module && module->STunitID != 0 ? "mV/V" : "uST";
}

// Fills the range list from the table of the amplifier and selects the stored code. It must be
// called for measured and output channels only, because a virtual channel's index would be applied
// to the measured records. For a tacho amplifier the list stays empty until FillTachoRanges.
void CLxChannelDlg::FillRanges() {
    auto* ranges = Combo(this, kChanRangeCombo);
    if (!ranges || firstIndex_ < 0) return;
    ranges->ResetContent();
    const int code = kind_ == kChanKindOutput ? +condition_->pOchanInfo[firstIndex_].rangeID
                                              : +condition_->pMchanInfo[firstIndex_].rangeID;
    switch (ampId_) {
        case kLxAmpDcIn:
        case kLxAmpDc100In:
            FillNames(ranges, LxDcRangeName, LxDcRangeCount());
            ranges->SetCurSel(LxDcRangeIndexOfCode(code));
            break;
        case kLxAmpPa:
            FillNames(ranges, LxPaRangeName, LxDcRangeCount());
            ranges->SetCurSel(LxPaRangeIndexOfCode(code));
            break;
        case kLxAmpPaH:
            FillNames(ranges, LxPaHRangeName, LxDcRangeCount());
            ranges->SetCurSel(LxPaHRangeIndexOfCode(code));
            break;
        case kLxAmpPa2:
        case kLxAmpPa100:
            FillNames(ranges, LxPa2RangeName, LxPa2RangeCount());
            ranges->SetCurSel(LxPa2RangeIndexOfCode(code));
            break;
        case kLxAmpPa3:
            FillNames(ranges, LxPa3RangeName, LxPa2RangeCount());
            ranges->SetCurSel(LxPa3RangeIndexOfCode(code));
            break;
        case kLxAmpDc2In:
            FillNames(ranges, LxDc2RangeName, LxDcRangeCount());
            ranges->SetCurSel(LxDc2RangeIndexOfCode(code));
            break;
        case kLxAmpSt:
        case kLxAmpSt100: {
            // Strain ranges have one table per unit, so filling, lookup and storing all have to
            // ask for the same unit.
            const char* unit = StrainUnit();
            for (int i = 0; i < LxStRangeCount(unit); ++i) ranges->AddString(LxStRangeName(i, unit));
            const int index = LxStRangeIndexOfCode(code, unit);
            // A code that the table of this unit does not contain selects the first range.
            ranges->SetCurSel(index >= 0 && index < LxStRangeCount(unit) ? index : 0);
            break;
        }
        case kLxAmpDcOut:
        case kLxAmpAo100Out: {
            // Table position 0 is not offered. The entries carry their codes, so storing does not
            // depend on this shift.
            for (int i = 1; i < LxOutRangeCount(); ++i)
                AddComboItem(ranges, LxOutRangeName(i), LxOutRangeCode(i));
            const int index = LxOutRangeIndexOfCode(code);
            // Table position 2 is list position 1. Both position 0 and a code that is not found
            // select the first entry.
            ranges->SetCurSel(index > 0 ? index - 1 : 0);
            break;
        }
        default:
            break;
    }
}

// Leaves the list without a selection; the callers choose an entry afterwards, except in the modes
// that have no range to choose.
void CLxChannelDlg::FillTachoRanges(int mode) {
    auto* ranges = Combo(this, kChanRangeCombo);
    if (!ranges) return;
    ranges->ResetContent();
    for (int i = 0; i < LxTachoRangeCount(mode); ++i)
        AddComboItem(ranges, LxTachoRangeName(mode, i), LxTachoRangeCode(mode, i));
}

BOOL CLxChannelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without a channel record there is nothing to show, and the code below indexes the records
    // with firstIndex_ unchecked.
    if (ids_.empty() || !condition_ || !afterInfo_ || firstIndex_ < 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if ((kind_ == kChanKindMeasured || kind_ == kChanKindOutput) && !IsAcceptedAmp(ampId_)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The mode has to be known before the layout, which uses it to choose between the range combo
    // and the count edit.
    if (kind_ == kChanKindMeasured && ampId_ == kLxAmpTacho)
        tachoMode_ = condition_->pMchanInfo[firstIndex_].tachoInfo.modeID;
    LayoutControls();
    // A decimals value below -1 leaves the list empty, as for an output channel.
    auto fillDecimals = [this](int decimals) {
        if (decimals >= -1) {
            FillDecimalsList(this, decimals);
        } else if (auto* decimalsList = Combo(this, kChanDecimalsCombo)) {
            decimalsList->ResetContent();
        }
    };
    if (kind_ == kChanKindVirtual) {
        const ChanInfo& chan = afterInfo_->pVchanInfo[firstIndex_];
        ShowChannelTexts(this, chan);
        fillDecimals(chan.decimalPoint);
    }
    if (kind_ == kChanKindMeasured || kind_ == kChanKindOutput) {
        // A measured channel on an output amplifier is shown without input settings, just like an
        // output channel.
        const bool input = IsInputSettingsAmp(ampId_) && kind_ == kChanKindMeasured;
        if (input) {
            const LxChanInfo& chan = condition_->pMchanInfo[firstIndex_];
            // The flag is inverted: 0 in the record means on. The dB flag below works the same
            // way.
            CheckDlgButton(kChanOnCheck, chan.validFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
            ShowChannelTexts(this, chan);
            fillDecimals(chan.decimalPoint);
        } else {
            // Without input settings the texts stay empty.
            FillChannelTexts(this, "", "", "");
            fillDecimals(-2);
        }
        FillRanges();
        if (input) {
            const LxChanInfo& chan = condition_->pMchanInfo[firstIndex_];
            if (IsLxPaAmp(ampId_)) {
                FillNames(Combo(this, kChanCouplingCombo), LxCouplingName, 2);
                Combo(this, kChanCouplingCombo)->SetCurSel(LxCouplingIndexOfCode(chan.couplingID));
                FillNames(Combo(this, kChanPaCombo), LxPaCurrentName, 2);
                Combo(this, kChanPaCombo)->SetCurSel(LxPaCurrentIndexOfCode(chan.paID));
                if (IsLxPa2Amp(ampId_)) {
                    FillNames(Combo(this, kChanWeightingCombo), LxWeightingName, 3);
                    Combo(this, kChanWeightingCombo)->SetCurSel(LxWeightingIndexOfCode(chan.PA2weightID));
                }
            }
            if (IsLxStrainAmp(ampId_)) {
                FillNames(Combo(this, kChanLowpassCombo), LxLowpassName, LxLowpassCount());
                Combo(this, kChanLowpassCombo)->SetCurSel(LxLowpassIndexOfCode(chan.STfilterID));
                FillNames(Combo(this, kChanExcitationCombo), LxExcitationName, LxExcitationCount());
                Combo(this, kChanExcitationCombo)->SetCurSel(LxExcitationIndexOfCode(chan.STexcitationID));
                SetDlgItemText(kChanGageEdit, FormatText("%g", +chan.STgageFactor));
                // Filled a second time because StrainUnit now reads the excitation combo instead
                // of the record, and the range names must match what it returns.
                FillRanges();
            }
            if (ampId_ == kLxAmpTacho) {
                const TachoInfo tacho = chan.tachoInfo;
                auto* modes = Combo(this, kChanTachoModeCombo);
                if (modes) {
                    modes->ResetContent();
                    for (int i = 0; i < 5; ++i) AddComboItem(modes, LxTachoModeName(i), LxTachoModeCode(i));
                    modes->SetCurSel(LxTachoModeIndexOfCode(tacho.modeID));
                }
                FillTachoRanges(tachoMode_);
                // Mode 0 puts the number in the count edit, mode 1 has no range to choose, and the
                // other modes select from the table just filled.
                if (tachoMode_ == 0) {
                    SetDlgItemText(kChanCountTypeEdit, FormatText("%d", +chan.rangeID));
                    EnableControl(this, kChanRangeCombo, false);
                } else if (tachoMode_ == 1) {
                    EnableControl(this, kChanRangeCombo, false);
                } else {
                    Combo(this, kChanRangeCombo)
                        ->SetCurSel(LxTachoRangeIndexOfCode(tachoMode_, chan.rangeID));
                }
                auto* levels = Combo(this, kChanThresholdCombo);
                if (levels) {
                    levels->ResetContent();
                    for (int i = 0; i < LxTachoLevelCount(); ++i)
                        AddComboItem(levels, LxTachoLevelName(i), LxTachoLevelCode(i));
                    SelectComboData(levels, tacho.thresholdID, -1);
                }
                auto* edges = Combo(this, kChanEdgeCombo);
                if (edges) {
                    edges->ResetContent();
                    AddComboItem(edges, "立上り", 0);
                    AddComboItem(edges, "立下り", 1);
                    SelectComboData(edges, tacho.tirgType, 0);
                }
                SetDlgItemText(kChanDividerEdit, FormatText("%d", tacho.minlap));
                SetDlgItemText(kChanAverageEdit, FormatText("%d", tacho.average));
                SetPulsesPerRevolution(tacho.pulse);
            }
            // Called after the excitation combo and the tacho mode are set, because the unit in
            // the label is derived from them.
            UpdateEuCheckLabel();
            ShowEuFields(this, FieldValuesOf(chan));
            if (auto* source = Combo(this, kChanCoefSourceCombo)) {
                source->ResetContent();
                // Manual entry is the only source offered, so the coefficient is always the one in
                // the edit field.
                AddComboItem(source, "[手入力]", -1);
                source->SetCurSel(0);
            }
            EnableEuControls();
            // The tacho layout has no dB rows, so these fields are neither filled here nor stored
            // on OK.
            if (ampId_ != kLxAmpTacho) {
                CheckDlgButton(kChanDbCheck, chan.dBadjustFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
                // Reads the check box, so it has to follow the line that sets it.
                EnableDbControls();
                ShowDbValues(this, chan.dBstandard, chan.dBadjust);
            }
            ShowAlarmFields(this, FieldValuesOf(chan));
            EnableAlarmControls();
        }
    }
    // With several channels selected the title stays general, as no single channel name would fit.
    if (ids_.size() == 1) {
        const int id = kind_ == kChanKindOutput ? +condition_->pOchanInfo[firstIndex_].chanIndex : ids_[0];
        char name[16];
        SetWindowText(FormatText("%s %s", "チャネル設定", FormatChannelName(name, id)));
    }
    // Run once by hand so that dependent controls start in the right state, since selecting an
    // entry from code sends no change notification. Each returns at once if its amplifier type
    // does not apply.
    OnCouplingChange();
    OnExcitationChange();
    return TRUE;
}

void CLxChannelDlg::OnCheckClick(UINT id) {
    if (id == static_cast<UINT>(kChanEuCheck)) EnableEuControls();
    if (id == static_cast<UINT>(kChanDbCheck)) EnableDbControls();
    if (id == static_cast<UINT>(kChanAlarmCheck)) EnableAlarmControls();
}

// The set and TEDS buttons are switched too, because they exist to fill the coefficient that the
// check box turns on or off.
void CLxChannelDlg::EnableEuControls() {
    const bool on = IsDlgButtonChecked(kChanEuCheck) == BST_CHECKED;
    for (int id : {kChanCoefLabel, kChanCoefEdit, kChanOffsetLabel, kChanOffsetEdit, kChanEuSetButton,
                   kChanTedsButton})
        EnableControl(this, id, on);
}

void CLxChannelDlg::EnableDbControls() {
    const bool on = IsDlgButtonChecked(kChanDbCheck) == BST_CHECKED;
    for (int id : {kChanCalSplLabel, kChanCalSplEdit}) EnableControl(this, id, on);
}

void CLxChannelDlg::EnableAlarmControls() {
    const bool on = IsDlgButtonChecked(kChanAlarmCheck) == BST_CHECKED;
    for (int id : {kChanAlarmTypeLabel, kChanAlarmTypeCombo, kChanAlarmLevelLabel, kChanAlarmLevelEdit})
        EnableControl(this, id, on);
}

void CLxChannelDlg::OnNumberKillFocus(UINT id) {
    // Fifteen significant digits bring back any decimal entry of that length unchanged; 0.1 stays
    // 0.1, where seventeen digits would show 0.10000000000000001.
    NormalizeNumberField(this, static_cast<int>(id), "%.15g");
}

// Keeps the current and weighting combos in step with the coupling. With coupling code 0, or no
// selection, both go back to their first entry and are locked. StoreChannels reads locked combos
// as well, so the reset is what gets stored and not just what is shown.
void CLxChannelDlg::OnCouplingChange() {
    if (!IsLxPaAmp(ampId_) || mixed_ || kind_ != kChanKindMeasured) return;
    auto* coupling = Combo(this, kChanCouplingCombo);
    const int position = coupling ? coupling->GetCurSel() : -1;
    if (position >= 0 && LxCouplingCode(position) != 0) {
        EnableControl(this, kChanPaCombo, true);
        // One module with its high-pass set is enough to fix the weighting for the whole
        // selection, because a single combo serves all the channels.
        bool highpass = false;
        for (int id : ids_) {
            const LxModInfo* module = ModuleOfChannel(id);
            if (module && module->PA2highpassID != 0) {
                highpass = true;
                break;
            }
        }
        if (highpass && Combo(this, kChanWeightingCombo)) Combo(this, kChanWeightingCombo)->SetCurSel(0);
        EnableControl(this, kChanWeightingCombo, !highpass);
    } else {
        if (Combo(this, kChanPaCombo)) Combo(this, kChanPaCombo)->SetCurSel(0);
        if (Combo(this, kChanWeightingCombo)) Combo(this, kChanWeightingCombo)->SetCurSel(0);
        EnableControl(this, kChanPaCombo, false);
        EnableControl(this, kChanWeightingCombo, false);
    }
}

// Refills the ranges for the unit that goes with the new excitation and adjusts the gauge factor.
// Also called when the dialog opens.
void CLxChannelDlg::OnExcitationChange() {
    if (!IsLxStrainAmp(ampId_) || mixed_ || kind_ != kChanKindMeasured) return;
    const char* unit = StrainUnit();
    auto* ranges = Combo(this, kChanRangeCombo);
    if (ranges) {
        // The position is kept, not the code: position 3 stays 3 if the new table is long enough,
        // and otherwise becomes 0.
        const int position = ranges->GetCurSel();
        ranges->ResetContent();
        for (int i = 0; i < LxStRangeCount(unit); ++i) ranges->AddString(LxStRangeName(i, unit));
        ranges->SetCurSel(position >= 0 && position < LxStRangeCount(unit) ? position : 0);
    }
    const bool microStrain = std::strcmp(unit, "uST") == 0;
    // Outside uST the gauge factor is fixed at 2 and cannot be edited. StoreChannels reads the
    // field, so 2 is stored whatever the record held before.
    if (!microStrain) SetDlgItemText(kChanGageEdit, "2");
    EnableControl(this, kChanGageEdit, microStrain);
    UpdateEuCheckLabel();
}

// Swaps the range control to suit the new mode and resets the values tied to the old one.
void CLxChannelDlg::OnTachoModeChange() {
    const int mode = static_cast<int>(SelectedComboData(Combo(this, kChanTachoModeCombo), tachoMode_));
    // Choosing the current mode again must not wipe the range and pulse entries.
    if (mode == tachoMode_) return;
    // Set before the calls at the end, since both the pulse field and the unit label depend on it.
    tachoMode_ = mode;
    const LxChannelLayout l = LxChannelLayoutOf(GetLayoutClass());
    // The count edit takes the place of the combo in the shared row and starts at 1.
    if (mode == 0) {
        ShowControl(this, kChanRangeCombo, false);
        EnableControl(this, kChanRangeCombo, false);
        PlaceControl(this, kChanCountTypeEdit, kChanValueLeft, ChanValueTop(l.countType));
        SetDlgItemText(kChanCountTypeEdit, "1");
    } else {
        // Codes of the old mode mean nothing in the new table, so the list is refilled and the
        // first range is chosen. Mode 1 has no range, so its combo is shown locked.
        FillTachoRanges(mode);
        ShowControl(this, kChanCountTypeEdit, false);
        if (CWnd* c = GetDlgItem(kChanRangeCombo))
            c->MoveWindow(kChanValueLeft, ChanValueTop(l.range), kChanValueRight - kChanValueLeft,
                          kChanRowHeight);
        ShowControl(this, kChanRangeCombo, true);
        EnableControl(this, kChanRangeCombo, mode != 1);
        if (mode != 1 && Combo(this, kChanRangeCombo)) Combo(this, kChanRangeCombo)->SetCurSel(0);
    }
    SetPulsesPerRevolution(1);
    UpdateEuCheckLabel();
}

// Only mode 4 uses the value. In the other modes the field is blank and locked, and StoreChannels
// saves 0 without reading it.
void CLxChannelDlg::SetPulsesPerRevolution(int value) {
    SetDlgItemText(kChanPulseEdit, tachoMode_ == 4 ? FormatText("%d", value) : std::string());
    EnableControl(this, kChanPulseEdit, tachoMode_ == 4);
}

void CLxChannelDlg::UpdateEuCheckLabel() {
    const char* unit = nullptr;
    if (IsLxStrainAmp(ampId_)) {
        unit = StrainUnit();
    } else if (ampId_ >= 0 && ampId_ <= 255) {
        CLxAmp amp;
        amp.SetAmpId(static_cast<unsigned char>(ampId_));
        unit = amp.GetUnit(tachoMode_);
    }
    SetDlgItemText(kChanEuCheck, FormatText("EU/%s", unit ? unit : "V"));
}

// Opens the helper dialog that suits the channel. In tacho mode 0 it needs the sampling rate,
// worked out from the condition, and the count edit; in the other cases it needs the input unit.
// The inputs are kept in inputs_, apart from the visible fields.
void CLxChannelDlg::OnEuSet() {
    if (mixed_ || kind_ != kChanKindMeasured) return;
    if (ampId_ == kLxAmpTacho && tachoMode_ == 0) {
        const double rate =
            LxSamplingRate(condition_->DevInfo.sampID & 0xFF, condition_->DevInfo.baseSampID & 0xFF);
        RunPulseEuDialog(this, rate, kChanCountTypeEdit, inputs_.pulse);
        return;
    }
    std::string unit;
    if (IsLxStrainAmp(ampId_)) {
        unit = StrainUnit();
    } else if (ampId_ >= 0 && ampId_ <= 255) {
        CLxAmp amp;
        amp.SetAmpId(static_cast<unsigned char>(ampId_));
        const char* text = amp.GetUnit(tachoMode_);
        unit = text ? text : "";
    }
    RunEuCoefDialog(this, unit, inputs_.eu);
}

void CLxChannelDlg::OnDbSet() {
    if (mixed_ || kind_ != kChanKindMeasured) return;
    // With the EU box checked the signal is already scaled, so the dialog is given EU/V in place
    // of V.
    RunDbValueDialog(this, IsDlgButtonChecked(kChanEuCheck) == BST_CHECKED ? "EU/V" : "V", inputs_.db);
}

// Reads the sensor data of the first channel from the recorder and puts coefficient and unit into
// the fields; the record changes only on OK. A failed reset is reported, while a failed read or
// decode leaves the fields alone without a message.
void CLxChannelDlg::OnTedsRead() {
    if (kind_ != kChanKindMeasured || firstIndex_ < 0) return;
    CWaitCursor wait;
    CLX01 recorder;
    if (!recorder.Reset()) {
        plat::MessageBox(GetSafeHwnd(), "TEDS情報の取得に失敗しました", kErrorCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    CTedsReader reader;
    reader.SetInfoFile(MakePath("", plat::GetProgramFolder(), "tedsinfo", ".csv"));
    const LxChanInfo& chan = condition_->pMchanInfo[firstIndex_];
    int position = 0;
    // The recorder wants the position within the module, found by counting earlier channels of the
    // same slot. If channels 0 to 7 are in slot 0 and the next ones in slot 1, channel 10 gets
    // position 2, for channels 8 and 9.
    for (int c = 0; c < firstIndex_; ++c) position += condition_->pMchanInfo[c].SlotNum == chan.SlotNum;
    const LxModInfo* module = LxModuleOfSlot(*condition_, chan.SlotNum);
    std::uint8_t raw[CTedsReader::kRawSize] = {};
    if (!module || recorder.ReadTeds(raw, module->SynchroNo, module->SynchroModNo, position) != 1) return;
    if (!reader.Decode(raw) || reader.GetInfo().valid != 1) return;
    // The coefficient is the reciprocal of the sensitivity: 0.01 gives 100.
    SetDlgItemText(kChanCoefEdit, FormatText("%.15g", 1.0 / reader.GetInfo().sensitivity));
    std::string unit;
    CTedsReader::ExtractPhysicalUnit(unit, reader.GetInfo().unit);
    SetDlgItemText(kChanUnitEdit, unit);
}

// Choosing AC coupling forces a balanced amplifier input. If a selected channel's module has
// PApalID 0 the user is asked first, and No keeps the dialog open. Nothing is asked for coupling
// code 0 or for other amplifiers.
bool CLxChannelDlg::ConfirmAcCoupling() {
    if (mixed_ || kind_ != kChanKindMeasured || !IsLxPaAmp(ampId_)) return true;
    auto* coupling = Combo(this, kChanCouplingCombo);
    const int position = coupling ? coupling->GetCurSel() : -1;
    if (position < 0 || LxCouplingCode(position) == 0) return true;
    bool unbalanced = false;
    for (int id : ids_) {
        const LxModInfo* module = ModuleOfChannel(id);
        unbalanced = unbalanced || (module && module->PApalID == 0);
    }
    if (!unbalanced) return true;
    if (plat::MessageBox(GetSafeHwnd(),
                         "カップリングでACを選択すると、アンプの入力形式は平衡になります。よろしいですか？",
                         kErrorCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    // The setting belongs to the module, so it also applies to channels of that module that are
    // not selected.
    for (int id : ids_) {
        if (LxModInfo* module = ModuleOfChannel(id)) module->PApalID = 1;
    }
    return true;
}

// Writes the fields to all selected channels and returns false once a tacho number is out of
// range. The first pass stores what every kind shares and so also works for a mixed selection; the
// second relies on ampId_ being right for all of them. With names false, the flag is handed on so
// that the texts are stored accordingly.
bool CLxChannelDlg::StoreChannels(bool names) {
    LxMeasCond& cond = *condition_;
    const ChannelTexts texts = ReadChannelTexts(this);
    auto* decimalsList = Combo(this, kChanDecimalsCombo);
    // The list position is stored as the decimals value itself. An empty list gives -1, which
    // leaves the records as they are.
    const int decimals = decimalsList ? decimalsList->GetCurSel() : -1;
    const bool on = IsDlgButtonChecked(kChanOnCheck) == BST_CHECKED;
    for (int id : ids_) {
        const int index = FindChanIndexLx(&cond, afterInfo_, id);
        if (index < 0) continue;
        const int kind = GetChannelKind(id);
        if (kind == kChanKindMeasured) {
            LxChanInfo& chan = cond.pMchanInfo[index];
            chan.validFlag = on ? 0 : 1;
            // Switching a channel on also puts its module into use. Switching it off leaves the
            // module alone, because other channels may still need it.
            if (LxModInfo* module = ModuleOfChannel(id); module && on) {
                module->useFlag = 0;
                if (module->AmpID == kLxAmpTacho) module->useTachoChan = 1;
                if (!IsLxOutputAmp(module->AmpID) && module->AmpID != kLxAmpTacho) {
                    module->useChannel = 8;
                    // The first module record gets the same value, whichever slot the channel is
                    // in. It exists here, since a module was found for the channel.
                    LxModInfo& first = cond.pModInfo[0];
                    if (!IsLxOutputAmp(first.AmpID) && first.AmpID != kLxAmpTacho) first.useChannel = 8;
                }
            }
            StoreChannelTexts(texts, names, chan);
            if (decimals >= 0) chan.decimalPoint = decimals;
        } else if (kind != kChanKindOutput) {
            ChanInfo& chan = afterInfo_->pVchanInfo[index];
            StoreChannelTexts(texts, names, chan);
            if (decimals >= 0) chan.decimalPoint = decimals;
        }
    }
    // From here on the amplifier type decides what is written, and in a mixed selection it holds
    // for the first channel only.
    if (mixed_) return true;
    auto position = [this](int id) {
        auto* combo = Combo(this, id);
        return combo ? combo->GetCurSel() : -1;
    };
    auto number = [this](int id) { return ReadNumberText(GetDlgItemText(id)); };
    // Gives the record's form of a check box, where 0 means on.
    auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED ? 0 : 1; };
    for (int id : ids_) {
        const int index = FindChanIndexLx(&cond, afterInfo_, id);
        if (index < 0) continue;
        const int kind = GetChannelKind(id);
        if (kind == kChanKindOutput) {
            // Output ranges are taken from the item data, because their list leaves out the first
            // table entry and its positions do not match the table.
            if (IsLxOutputAmp(ampId_) && position(kChanRangeCombo) >= 0)
                cond.pOchanInfo[index].rangeID =
                    static_cast<std::int32_t>(SelectedComboData(Combo(this, kChanRangeCombo), 1));
            continue;
        }
        if (kind != kChanKindMeasured) {
            if (decimals >= 0) afterInfo_->pVchanInfo[index].decimalPoint = decimals;
            continue;
        }
        LxChanInfo& chan = cond.pMchanInfo[index];
        const int range = position(kChanRangeCombo);
        if (range >= 0) {
            // Stays -1 for the tacho and 65535 types, so their rangeID is not touched here; the
            // tacho range is stored further down.
            int code = -1;
            switch (ampId_) {
                case kLxAmpDcIn:
                case kLxAmpDc100In:
                    code = LxDcRangeCode(range);
                    break;
                case kLxAmpPa:
                    code = LxPaRangeCode(range);
                    break;
                case kLxAmpPaH:
                    code = LxPaHRangeCode(range);
                    break;
                case kLxAmpPa2:
                case kLxAmpPa100:
                    code = LxPa2RangeCode(range);
                    break;
                case kLxAmpPa3:
                    code = LxPa3RangeCode(range);
                    break;
                case kLxAmpDc2In:
                    code = LxDc2RangeCode(range);
                    break;
                case kLxAmpSt:
                case kLxAmpSt100:
                    // StrainUnit reads the excitation combo, so the position is looked up in the
                    // table that last filled the list.
                    code = LxStRangeCode(range, StrainUnit());
                    break;
                default:
                    break;
            }
            if (code >= 0) chan.rangeID = code & 0xFF;
        }
        if (IsLxPaAmp(ampId_)) {
            if (position(kChanCouplingCombo) >= 0)
                chan.couplingID = LxCouplingCode(position(kChanCouplingCombo));
            if (position(kChanPaCombo) >= 0) chan.paID = LxPaCurrentCode(position(kChanPaCombo));
        }
        if (IsLxStrainAmp(ampId_)) {
            if (position(kChanLowpassCombo) >= 0)
                chan.STfilterID = LxLowpassCode(position(kChanLowpassCombo));
            if (position(kChanExcitationCombo) >= 0)
                chan.STexcitationID = LxExcitationCode(position(kChanExcitationCombo));
            chan.STgageFactor = number(kChanGageEdit);
        }
        if (IsLxPa2Amp(ampId_) && position(kChanWeightingCombo) >= 0)
            chan.PA2weightID = LxWeightingCode(position(kChanWeightingCombo));
        if (ampId_ == kLxAmpTacho) {
            // Works on a copy that is written back as the fields are accepted; each typed number
            // is tested before it reaches the record.
            TachoInfo tacho = chan.tachoInfo;
            tacho.modeID = tachoMode_;
            if (tachoMode_ == 0) {
                const int count = ReadIntegerText(GetDlgItemText(kChanCountTypeEdit));
                // The number must fit one byte: 255 is accepted, 256 is refused, and the return
                // ends the pass before the remaining channels.
                if (count < 0 || count > 255) return Refuse(kChanCountTypeEdit);
                chan.rangeID = count;
            } else if (tachoMode_ == 1) {
                chan.rangeID = 0;
            } else if (position(kChanRangeCombo) >= 0) {
                chan.rangeID = static_cast<std::int32_t>(SelectedComboData(Combo(this, kChanRangeCombo), 0));
            }
            tacho.thresholdID = static_cast<std::int32_t>(
                SelectedComboData(Combo(this, kChanThresholdCombo), tacho.thresholdID));
            tacho.tirgType =
                static_cast<std::int32_t>(SelectedComboData(Combo(this, kChanEdgeCombo), tacho.tirgType));
            chan.tachoInfo = tacho;
            const int divider = ReadIntegerText(GetDlgItemText(kChanDividerEdit));
            if (divider < 0 || divider > 255) return Refuse(kChanDividerEdit);
            tacho.minlap = divider;
            chan.tachoInfo = tacho;
            const int average = ReadIntegerText(GetDlgItemText(kChanAverageEdit));
            // The average has a tighter limit than the other numbers: 16 is the highest value
            // accepted.
            if (average < 0 || average > 16) return Refuse(kChanAverageEdit);
            tacho.average = average;
            chan.tachoInfo = tacho;
            int pulse = 0;
            // The field is blank outside mode 4, so it is not read and the count becomes 0.
            if (tachoMode_ == 4) {
                pulse = ReadIntegerText(GetDlgItemText(kChanPulseEdit));
                if (pulse < 0 || pulse > 255) return Refuse(kChanPulseEdit);
            }
            tacho.pulse = pulse;
            chan.tachoInfo = tacho;
        }
        if (IsInputSettingsAmp(ampId_)) {
            const ChannelFieldValues fields = ReadEuAndAlarmFields(this);
            StoreEuFields(fields, chan);
            // The tacho layout shows no dB fields, so the stored values are kept.
            if (ampId_ != kLxAmpTacho) {
                chan.dBadjustFlag = checked(kChanDbCheck);
                chan.dBstandard = number(kChanCalSplEdit);
                chan.dBadjust = number(kChanZeroDbEdit);
            }
            StoreAlarmFields(fields, chan);
        }
        // The helper dialog inputs started from the first channel, so all selected channels end up
        // with the same set.
        inputs_.StoreInto(chan);
    }
    return true;
}

// Asks its questions before storing: first whether names apply to several channels, then whether
// the input may become balanced. Backing out of either returns to the open dialog.
void CLxChannelDlg::OnOK() {
    if (!condition_ || !afterInfo_ || ids_.empty()) return;
    // A single channel always has its names stored; the question comes up only for more than one.
    bool names = true;
    if (ids_.size() > 1 && !AskChannelNames(this, names)) return;
    if (!ConfirmAcCoupling()) return;
    if (!StoreChannels(names)) {
        // The dialog stays open after a refusal so that the entry can be corrected, and OK then
        // stores all channels again.
        ShowChannelRefusal(this, failedControl_);
        return;
    }
    EndDialog(IDOK);
}
