/*
 * Turns the settings of a set of LX modules into dialog controls and back. SetModules has to run
 * before the dialog opens, because OnInitDialog takes the amplifier kind, the option rows and the
 * preset values from the first module of the set. It also counts the channels in use at that
 * moment. OnOK gathers the controls into an LxModuleChoice, asks for consent where channel
 * settings will be overwritten, and hands the choice to ApplyLxModuleChoice. The earlier count
 * then decides whether switching channels on is offered.
 */
#include "condition/lx_module_dlg.h"

#include <algorithm>

#include "condition/condition_page.h"
#include "condition/field_edit.h"
#include "condition/lx_module_rules.h"
#include "condition/lx_names.h"
#include "data/condition/amp_ids.h"
#include "data/util/error_info.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"
#include "recorder/lx_catalogue.h"

namespace {

// Serves to hide and empty the rows as a group; the order on screen comes from shownRows_. A combo
// added here needs its own case in LabelOf, or the default branch would give it the unit label.
constexpr int kRowCombos[] = {kModuleChannelsCombo, kModuleFormCombo, kModuleHighpassCombo, kModuleUnitCombo,
                              kModuleSourceCombo};

int LabelOf(int combo) {
    switch (combo) {
        case kModuleSourceCombo:
            return kModuleSourceLabel;
        case kModuleFormCombo:
            return kModuleFormLabel;
        case kModuleChannelsCombo:
            return kModuleChannelsLabel;
        case kModuleHighpassCombo:
            return kModuleHighpassLabel;
        default:
            return kModuleUnitLabel;
    }
}

bool CanSwitch(int amp) {
    return IsLxInputAmp(amp) || IsLxOutputAmp(amp) || amp == kLxAmpTacho;
}

int Ask(CWnd* owner, const char* text) {
    return plat::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, kErrorCaption,
                            MB_YESNO | MB_ICONEXCLAMATION);
}

}  // namespace

CLxModuleDlg::CLxModuleDlg(CWnd* parent) : CDialog(kLxModuleDlgId, parent) {
    AddControlNotify(kModuleFormCombo, CBN_SELCHANGE, &CLxModuleDlg::OnInputFormChange);
}

// Copies the indexes but keeps the two record pointers, so both records must outlive the dialog.
// Each index must be a valid position in pModInfo. A count of zero or less gives an empty
// selection, on which OnInitDialog cancels at once.
void CLxModuleDlg::SetModules(LxMeasCond* condition, AfterInfo* afterInfo, const int* moduleIndexes,
                              int count) {
    condition_ = condition;
    afterInfo_ = afterInfo;
    modules_.assign(moduleIndexes, moduleIndexes + std::max(0, count));
    mixed_ = false;
    if (!condition_ || modules_.empty()) return;
    const int first = condition_->pModInfo[modules_[0]].AmpID;
    // One differing AmpID is enough: the options depend on the amplifier kind, so a mixed
    // selection leaves just the on/off switch.
    for (int m : modules_) mixed_ = mixed_ || condition_->pModInfo[m].AmpID != first;
}

// Stacks the rows of shownRows_ below the check box, so that list must be filled beforehand. The
// rectangles are read before any control moves, because the channel row that supplies the left
// edges may itself be moved.
void CLxModuleDlg::LayoutRows() {
    for (int combo : kRowCombos) {
        ShowControl(this, combo, false);
        ShowControl(this, LabelOf(combo), false);
    }
    const RECT check = ControlRect(this, kModuleOnCheck);
    const RECT firstCombo = ControlRect(this, kModuleChannelsCombo);
    const RECT firstLabel = ControlRect(this, kModuleChannelsLabel);
    // A combo 21 high gives a pitch of 27; one 16 high would give 22 and is raised to 24.
    const int pitch = std::max<int>(24, firstCombo.bottom - firstCombo.top + 6);
    int y = check.bottom + 8;
    for (int combo : shownRows_) {
        PlaceControl(this, LabelOf(combo), firstLabel.left, y + 3);
        PlaceControl(this, combo, firstCombo.left, y);
        y += pitch;
    }
    const RECT ok = ControlRect(this, IDOK);
    const RECT cancel = ControlRect(this, IDCANCEL);
    PlaceControl(this, IDOK, ok.left, y + 4);
    PlaceControl(this, IDCANCEL, cancel.left, y + 4);
    RECT window{};
    GetWindowRect(&window);
    RECT client{};
    GetClientRect(&client);
    MoveWindow(window.left, window.top, client.right, y + 4 + (ok.bottom - ok.top) + 10);
}

BOOL CLxModuleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!condition_ || modules_.empty()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    const LxModInfo& first = condition_->pModInfo[modules_[0]];
    const int amp = first.AmpID;
    const bool slotOneAlone = modules_.size() == 1 && modules_[0] == 0;
    shownRows_.clear();
    // A mixed selection or TACHO gets no option rows. The order of the pushes is the order on
    // screen. The channel count needs slot 1 alone, the same condition under which
    // ApplyLxModuleChoice uses it.
    if (!mixed_ && amp != kLxAmpTacho) {
        if (IsLxInputAmp(amp) && slotOneAlone) shownRows_.push_back(kModuleChannelsCombo);
        if (IsLxPaAmp(amp)) shownRows_.push_back(kModuleFormCombo);
        if (IsLxPa2Amp(amp)) shownRows_.push_back(kModuleHighpassCombo);
        if (IsLxStrainAmp(amp)) shownRows_.push_back(kModuleUnitCombo);
        if (IsLxOutputAmp(amp)) shownRows_.push_back(kModuleSourceCombo);
    }
    LayoutRows();

    EnableControl(this, kModuleOnCheck, modules_[0] != 0 && CanSwitch(amp) && amp != 65535);
    CheckDlgButton(kModuleOnCheck, first.useFlag == 0 ? BST_CHECKED : BST_UNCHECKED);

    for (int combo : kRowCombos) {
        if (auto* box = DlgItem<CComboBox>(this, combo)) box->ResetContent();
    }
    // With mixed kinds the combos stay empty and OnOK reads fallback values, which
    // ApplyLxModuleChoice then ignores.
    if (mixed_) {
        SetDlgItemText(kModuleNameText, "");
    } else {
        SetDlgItemText(kModuleNameText, LxModuleName(first));
        auto* form = DlgItem<CComboBox>(this, kModuleFormCombo);
        for (int i = 0; i < 2; ++i) AddComboItem(form, LxInputFormName(i), LxInputFormCode(i));
        SelectComboData(form, first.PApalID, 0);
        auto* highpass = DlgItem<CComboBox>(this, kModuleHighpassCombo);
        for (int i = 0; i < 3; ++i) AddComboItem(highpass, LxHighpassName(i), LxHighpassCode(i));
        SelectComboData(highpass, first.PA2highpassID, 0);
        // Selecting an entry from code sends no CBN_SELCHANGE, so the handler is called by hand.
        // It has to follow the selection in both combos, or the record's filter value would
        // overwrite its reset.
        OnInputFormChange();
        auto* unit = DlgItem<CComboBox>(this, kModuleUnitCombo);
        for (int i = 0; i < LxStrainUnitCount(); ++i)
            AddComboItem(unit, LxStrainUnitName(i), LxStrainUnitCode(i));
        SelectComboData(unit, first.STunitID, 0);
        auto* source = DlgItem<CComboBox>(this, kModuleSourceCombo);
        // A source must be on and deliver measurement channels. The text counts from 1 and the
        // item data from 0: the module at index 2 reads "SLOT 3" and stores 2.
        for (int m = 0; m < condition_->numOfModule; ++m) {
            const LxModInfo& module = condition_->pModInfo[m];
            if (IsLxModuleOn(module) && !IsLxOutputAmp(module.AmpID) && module.AmpID != kLxAmpTacho)
                AddComboItem(source, FormatText("SLOT %d", m + 1), m);
        }
        SelectComboData(source, first.srcSlot, 0);
        auto* channels = DlgItem<CComboBox>(this, kModuleChannelsCombo);
        for (int n : {2, 4, 8}) AddComboItem(channels, FormatText("%d", n), n);
        SelectComboData(channels, first.useChannel, -1);
    }
    // Taken before OnOK changes anything, as the value to compare the new channel count with.
    activeAtOpen_ = LxActiveChannelCount(*condition_, modules_);
    return TRUE;
}

// Form code 1 is balanced, the one form that allows the high-pass filter. Any other form puts the
// filter back to its first entry, so OnOK finds LxHighpassCode(0) there and skips the filter
// question.
void CLxModuleDlg::OnInputFormChange() {
    const bool balanced = SelectedComboData(DlgItem<CComboBox>(this, kModuleFormCombo), 0) == 1;
    if (!balanced) {
        if (auto* highpass = DlgItem<CComboBox>(this, kModuleHighpassCombo)) highpass->SetCurSel(0);
    }
    EnableControl(this, kModuleHighpassCombo, balanced);
}

void CLxModuleDlg::OnOK() {
    if (!condition_ || !afterInfo_ || modules_.empty()) return;
    LxMeasCond& cond = *condition_;
    const int amp = cond.pModInfo[modules_[0]].AmpID;
    LxModuleChoice choice;
    choice.on = IsDlgButtonChecked(kModuleOnCheck) == BST_CHECKED;
    choice.mixed = mixed_;
    choice.inputForm = static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kModuleFormCombo), 0));
    choice.highpass = static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kModuleHighpassCombo), 0));
    choice.strainUnit = static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kModuleUnitCombo), 0));
    choice.sourceSlot = static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kModuleSourceCombo), -1));
    // A channel count the record held outside 2, 4 and 8 selects nothing: it then stays.
    choice.channelCount = static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kModuleChannelsCombo),
                                                             cond.pModInfo[modules_[0]].useChannel));

    // Channels of the selected fitted input modules, by array position.
    auto forEachChannel = [&](auto&& change) {
        for (int m : modules_) {
            const LxModInfo& module = cond.pModInfo[m];
            // Output modules keep their channels in pOchanInfo, not in the array walked here. The
            // second limit of the loop below covers module counts that add up to more than
            // pMchanInfo holds.
            if (!IsLxModuleFitted(module) || IsLxOutputAmp(module.AmpID)) continue;
            const int firstChannel = LxModuleFirstChannel(cond, m);
            for (int c = firstChannel; c < firstChannel + module.numOfChannel && c < cond.numOfMchannel; ++c)
                change(cond.pMchanInfo[c]);
        }
    };
    // The choice is not compared with the old value, so the question also comes when the record
    // already held the unbalanced form.
    const bool askForm = !mixed_ && IsLxPaAmp(amp) && choice.inputForm != 1;
    const bool askHighpass = !mixed_ && IsLxPa2Amp(amp) && choice.highpass != LxHighpassCode(0);
    // Both questions come before the first write, so a No leaves the records untouched and the
    // dialog open.
    if (askForm && Ask(this,
                       "入力形式で不平衡を選択すると、選択アンプのチャネルのカップリングは全てDCになります。"
                       "よろしいですか？") != IDYES)
        return;
    if (askHighpass && Ask(this,
                           "ハイパスフィルタを使用すると、選択アンプのチャネルのカップリングは全てAC、特性はF"
                           "LATになります。よろしいですか？") != IDYES)
        return;
    if (askForm) {
        forEachChannel([](LxChanInfo& chan) {
            chan.couplingID = 0;
            chan.paID = 0;
            chan.PA2weightID = 0;
        });
    }
    if (askHighpass) {
        forEachChannel([](LxChanInfo& chan) {
            // Channels already on AC keep their paID; the others change coupling and have it set
            // to 0. The weighting is cleared on both.
            if (chan.couplingID != 1) {
                chan.couplingID = 1;
                chan.paID = 0;
            }
            chan.PA2weightID = 0;
        });
    }
    // The strain unit is common to the whole condition: each fitted strain module receives it,
    // selected or not.
    if (!mixed_ && IsLxStrainAmp(amp)) {
        for (int m = 0; m < cond.numOfModule; ++m) {
            LxModInfo& module = cond.pModInfo[m];
            if (!IsLxModuleFitted(module) || !IsLxStrainAmp(module.AmpID)) continue;
            module.STunitID = choice.strainUnit;
            // Unit code 0 leaves the gauge factors alone; any other code sets them to 2.0 on that
            // module's channels.
            if (choice.strainUnit == 0) continue;
            const int firstChannel = LxModuleFirstChannel(cond, m);
            for (int c = firstChannel; c < firstChannel + module.numOfChannel && c < cond.numOfMchannel; ++c)
                cond.pMchanInfo[c].STgageFactor = 2.0;
        }
    }
    // ApplyLxModuleChoice stands first so that it runs whatever the answer. The question follows
    // when more channels are in use than at opening, for example 8 after 2. A No keeps the module
    // settings just written and leaves the channels as they are.
    if (ApplyLxModuleChoice(cond, *afterInfo_, modules_, choice, activeAtOpen_) &&
        Ask(this, "有効チャネルをONにしますか？") == IDYES)
        SwitchOnModuleChannels(cond, modules_);
    EndDialog(IDOK);
}
