/*
 * Edits the sampling rate of one or several RO-1 modules and, when they share one type, that
 * type's filter, bias or CAN options. SetModules must come before the dialog is shown: it fixes
 * the module indexes, the base clock and whether the types are mixed. OnInitDialog picks the rows
 * from this, lays them out and fills them from the first module. OnOK checks the chosen rate
 * against the modules outside the selection and only then writes to all selected ones.
 */
#include "condition/gx_module_dlg.h"

#include <algorithm>
#include <iterator>

#include "condition/field_edit.h"
#include "condition/gx_names.h"
#include "condition/lx_names.h"
#include "data/condition/amp_ids.h"
#include "data/util/error_info.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"
#include "recorder/ro1_sampling_rates.h"

namespace {

// Codes above this one are never offered.
constexpr int kHighestOfferedCode = 16;

// Used when the rows are chosen, when they are filled and when OnOK writes, so the filter fields
// are written for just the types that show them.
bool HasFilterRows(int type) {
    switch (type) {
        case kGxModuleDc:
        case kGxModulePa:
        case kGxModulePat:
        case kGxModuleCh:
        case kGxModuleSt:
        case kGxModuleSt5:
        case kGxModuleTcj:
        case kGxModuleTck:
            return true;
        default:
            return false;
    }
}

int LabelOf(int control) {
    switch (control) {
        case kGxModuleName:
            return kGxModuleNameLabel;
        case kGxModuleRate:
            return kGxModuleRateLabel;
        case kGxModuleFilterChan:
            return kGxModuleFilterChanLabel;
        case kGxModuleOption1:
            return kGxModuleOption1Label;
        case kGxModuleOption2:
            return kGxModuleOption2Label;
        case kGxModuleOption3:
            return kGxModuleOption3Label;
        default:
            return kGxModuleOption4Label;
    }
}

// The item data is the list position, not a device code; OnOK reads these boxes by position too.
// The rate box is filled separately, with codes as item data.
template <class NameAt>
void FillList(CComboBox* combo, int count, NameAt nameAt) {
    if (!combo) return;
    combo->ResetContent();
    for (int i = 0; i < count; ++i) AddComboItem(combo, DescText(nameAt(i)), i);
}

}  // namespace

std::vector<int> GxOfferedRateCodes() {
    std::vector<int> codes;
    // The loop runs over table positions, while the limit applies to the code found at each
    // position.
    for (int i = 0; i < Ro1SamplingRateCount(); ++i)
        if (Ro1SamplingRateCode(i) <= kHighestOfferedCode) codes.push_back(Ro1SamplingRateCode(i));
    return codes;
}

std::string GxRateRangeMessage(double lower, double upper, int baseClock) {
    // The lowest offered code at or above a frequency, in code order.
    auto lowestAtLeast = [baseClock](double hz, int none) {
        for (int code = 0; code <= kHighestOfferedCode; ++code)
            if (Ro1SamplingRate(code, baseClock) >= hz) return code;
        // If no code up to the highest offered one reaches the frequency, the highest offered code
        // is named instead.
        return none;
    };
    return FormatText("サンプリングレート設定可能範囲は %s - %s です",
                      Ro1RateNameOfCode(lowestAtLeast(lower, kHighestOfferedCode), baseClock),
                      Ro1RateNameOfCode(lowestAtLeast(upper, kHighestOfferedCode), baseClock));
}

CGxModuleDlg::CGxModuleDlg(CWnd* parent) : CDialog(kGxModuleDlgId, parent) {
    AddControlNotify(kGxModuleBaudDetail, BN_CLICKED, &CGxModuleDlg::OnBaudDetail);
}

// Indexes outside the module array are dropped, so the other methods can use modules_ without
// checking the range again. If none remain, OnInitDialog closes the dialog with IDCANCEL and OnOK
// does nothing.
void CGxModuleDlg::SetModules(GxMeasCond* condition, const int* moduleIndexes, int count) {
    condition_ = condition;
    modules_.clear();
    for (int i = 0; condition && i < count; ++i)
        if (moduleIndexes[i] >= 0 && moduleIndexes[i] < condition->numOfModule)
            modules_.push_back(moduleIndexes[i]);
    mixed_ = false;
    if (modules_.empty()) return;
    const int type = condition->pModInfo[modules_[0]].AmpID;
    holder_.SetType(type);
    baseClock_ = condition->DevInfo.baseClockID == 1 ? 1 : 0;
    // One module whose type differs from the first is enough to limit the dialog to the rate row.
    for (int m : modules_) mixed_ = mixed_ || condition->pModInfo[m].AmpID != type;
}

void CGxModuleDlg::LayoutRows() {
    // Everything is hidden first, so a row that is not in shownRows_ stays out of sight.
    for (int control : {kGxModuleName, kGxModuleRate, kGxModuleFilterChan, kGxModuleOption1, kGxModuleOption2,
                        kGxModuleOption3, kGxModuleOption4}) {
        ShowControl(this, control, false);
        ShowControl(this, LabelOf(control), false);
    }
    ShowControl(this, kGxModuleBaudDetail, false);
    ShowControl(this, kGxModuleBaudSetting, false);
    // The starting positions are read before any control is moved, because the loop below moves
    // these same two controls.
    const RECT firstLabel = ControlRect(this, kGxModuleNameLabel);
    const RECT firstValue = ControlRect(this, kGxModuleRate);
    // The pitch is the rate box's height plus 6, but at least 24: a height of 20 gives 26, a
    // height of 16 gives 24.
    const int pitch = std::max<int>(24, firstValue.bottom - firstValue.top + 6);
    int y = firstValue.top;
    for (int control : shownRows_) {
        PlaceControl(this, LabelOf(control), firstLabel.left, y + 3);
        // Labels and the module name sit 3 lower than the boxes in the other rows.
        PlaceControl(this, control, firstValue.left, control == kGxModuleName ? y + 3 : y);
        y += pitch;
    }
    // OK and Cancel half a row below the last row.
    y += pitch / 2;
    const RECT ok = ControlRect(this, IDOK);
    const RECT cancel = ControlRect(this, IDCANCEL);
    PlaceControl(this, IDOK, ok.left, y);
    PlaceControl(this, IDCANCEL, cancel.left, y);
    RECT window{};
    GetWindowRect(&window);
    RECT client{};
    GetClientRect(&client);
    MoveWindow(window.left, window.top, client.right, y + (ok.bottom - ok.top) + 10);
}

BOOL CGxModuleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!condition_ || modules_.empty()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    const GxModInfo& first = condition_->pModInfo[modules_[0]];
    const int type = first.AmpID;
    const CModuleDesc* desc = holder_.Desc();
    shownRows_.clear();
    // Modules of different types have only the rate in common, so no option of the first module's
    // type is offered.
    if (mixed_) {
        shownRows_ = {kGxModuleRate};
    } else if (HasFilterRows(type)) {
        shownRows_ = {kGxModuleName, kGxModuleRate, kGxModuleFilterChan, kGxModuleOption1};
        SetDlgItemText(kGxModuleOption1Label, "ﾌｨﾙﾀｰ周波数");
    } else if (type == kGxModuleMc) {
        shownRows_ = {kGxModuleName, kGxModuleRate, kGxModuleOption2};
        SetDlgItemText(kGxModuleOption2Label, "ﾊﾞｲｱｽ");
    } else if (type == kGxModuleCan) {
        shownRows_ = {kGxModuleName, kGxModuleRate, kGxModuleOption1, kGxModuleOption2};
        SetDlgItemText(kGxModuleOption1Label, "ﾎﾞｰﾚｰﾄ");
        SetDlgItemText(kGxModuleOption2Label, "CAN ID");
    } else {
        shownRows_ = {kGxModuleName, kGxModuleRate};
    }
    // Needs shownRows_ complete, since the number of rows decides where the buttons go and how
    // tall the window becomes.
    LayoutRows();
    SetDlgItemText(kGxModuleName, mixed_ || !desc ? "" : GxModuleName(first));

    if (auto* rates = DlgItem<CComboBox>(this, kGxModuleRate)) {
        rates->ResetContent();
        // The item data is the rate code, which SelectComboData looks up here and OnOK gets back.
        // The names depend on the base clock taken over in SetModules.
        for (int code : GxOfferedRateCodes()) AddComboItem(rates, Ro1RateNameOfCode(code, baseClock_), code);
        SelectComboData(rates, first.sampID, 0);
    }
    // The option lists come from the description of a single type, so a mixed selection ends here
    // with the rate box alone filled.
    if (mixed_ || !desc) return TRUE;
    auto* option1 = DlgItem<CComboBox>(this, kGxModuleOption1);
    auto* option2 = DlgItem<CComboBox>(this, kGxModuleOption2);
    if (HasFilterRows(type)) {
        FillList(option1, desc->GetFilterCount(), [desc](int i) { return desc->GetFilterName(i); });
        if (option1) option1->SetCurSel(desc->GetFilterIndexOfCode(first.filterID));
        FillList(DlgItem<CComboBox>(this, kGxModuleFilterChan), 4, GxFilterChanName);
        if (auto* chan = DlgItem<CComboBox>(this, kGxModuleFilterChan)) chan->SetCurSel(first.filterChan);
    } else if (type == kGxModuleMc) {
        FillList(option2, desc->GetOption2Count(), [desc](int i) { return desc->GetOption2Name(i); });
        if (option2) option2->SetCurSel(first.biasID);
    } else if (type == kGxModuleCan) {
        FillList(option1, desc->GetOption1Count(), [desc](int i) { return desc->GetOption1Name(i); });
        if (option1) option1->SetCurSel(desc->GetOption1IndexOfCode(first.baudID));
        FillList(option2, desc->GetOption2Count(), [desc](int i) { return desc->GetOption2Name(i); });
        if (option2) option2->SetCurSel(first.canIdKind);
    }
    return TRUE;
}

void CGxModuleDlg::OnBaudDetail() {
    auto* detail = DlgItem<CButton>(this, kGxModuleBaudDetail);
    if (CWnd* setting = GetDlgItem(kGxModuleBaudSetting))
        setting->EnableWindow(detail && detail->GetCheck() == BST_CHECKED);
}

// A missing box or one without a selection counts as position 0, so -1 never reaches a module
// record.
int CGxModuleDlg::SelectedPosition(int id) const {
    const auto* combo = DlgItem<CComboBox>(this, id);
    const int position = combo ? combo->GetCurSel() : -1;
    return position < 0 ? 0 : position;
}

void CGxModuleDlg::OnOK() {
    if (!condition_ || modules_.empty()) return;
    GxMeasCond& cond = *condition_;
    const long code =
        SelectedComboData(DlgItem<CComboBox>(this, kGxModuleRate), cond.pModInfo[modules_[0]].sampID);
    const double f = Ro1SamplingRate(static_cast<int>(code), baseClock_);
    double lower = 0.0, upper = 1e9;
    bool anyOther = false;
    // The new rate must lie within a factor of ten of each module outside the selection. Others at
    // 1000 and 5000 give a lower limit of max(100, 500) = 500 and an upper limit of min(10000,
    // 50000) = 10000.
    for (int m = 0; cond.pModInfo && m < cond.numOfModule; ++m) {
        const GxModInfo& other = cond.pModInfo[m];
        // The selected modules are left out because they all receive the new rate together, so
        // their old rates must not restrict it. Modules with a nonzero validFlag do not count
        // either.
        if (other.validFlag != 0 || std::find(modules_.begin(), modules_.end(), m) != modules_.end())
            continue;
        const double g = Ro1SamplingRate(other.sampID, baseClock_);
        // The first module found replaces the starting limits and later ones narrow them. With
        // none found, 0 to 1e9 remains.
        lower = anyOther ? std::max(lower, g * 0.1) : g * 0.1;
        upper = anyOther ? std::min(upper, g * 10.0) : g * 10.0;
        anyOther = true;
    }
    // Compared as float so that a rate exactly on a limit is not refused for a rounding error: in
    // double, 3 * 0.1 comes out just above 0.3, but as float the two are equal.
    const float fs = static_cast<float>(f);
    if (fs < static_cast<float>(lower) || fs > static_cast<float>(upper)) {
        plat::MessageBox(m_hWnd, GxRateRangeMessage(lower, upper, baseClock_), kErrorCaption,
                         MB_OK | MB_ICONSTOP);
        // Leaves the dialog open for another choice, with nothing written so far.
        return;
    }
    const int type = cond.pModInfo[modules_[0]].AmpID;
    for (int m : modules_) {
        GxModInfo& module = cond.pModInfo[m];
        module.sampID = static_cast<std::int32_t>(code);
        // With mixed types only the rate is written; the option boxes were never filled, and their
        // positions would mean nothing for the other types.
        if (mixed_) continue;
        if (HasFilterRows(type)) {
            module.filterID = SelectedPosition(kGxModuleOption1);
            module.filterChan = SelectedPosition(kGxModuleFilterChan);
        } else if (type == kGxModuleMc) {
            module.biasID = SelectedPosition(kGxModuleOption2);
            // Channels keep their own copy of the bias in inputAux[1], so those on this slot are
            // updated along with the module. The measurement page's Store makes the same copy for
            // the whole block.
            for (int c = 0; cond.pMchanInfo && c < cond.numOfMchannel; ++c)
                if (cond.pMchanInfo[c].SlotNum == m) cond.pMchanInfo[c].inputAux[1] = module.biasID;
        } else if (type == kGxModuleCan) {
            module.baudID = SelectedPosition(kGxModuleOption1);
            module.canIdKind = SelectedPosition(kGxModuleOption2);
            const auto* detail = DlgItem<CButton>(this, kGxModuleBaudDetail);
            module.canDetail = detail && detail->GetCheck() == BST_CHECKED ? 0 : 1;
        }
    }
    EndDialog(IDOK);
}
