// The differentiation, integration and envelope dialogs: channels from the open data's list or
// typed, and no lookup in a test condition.
#include "condition/calc_func_dlgs.h"

#include "condition/field_edit.h"
#include "platform/gui/controls.h"

namespace {

// The five time units, shown and read by position.
void FillTimeUnits(CComboBox* combo, int selected) {
    if (!combo) return;
    combo->ResetContent();
    for (const char* unit : {"Point", "Msec", "Sec", "Minute", "Hour"}) combo->AddString(unit);
    // Five units give the valid positions 0 to 4. Anything else clears the selection, so the box
    // does not show a unit the record does not hold.
    combo->SetCurSel(selected >= 0 && selected < combo->GetCount() ? selected : -1);
}

// A missing control and a box without a selection both give -1.
int SelectedPosition(const CWnd* dialog, int id) {
    const auto* combo = DlgItem<CComboBox>(dialog, id);
    return combo ? combo->GetCurSel() : -1;
}

}  // namespace

// The OK text is empty and ApplyOkText is not called, so this dialog keeps the caption of its
// template.
CDiffDlg::CDiffDlg(bool typedChannels, CWnd* parent)
    : CCalcParamDlg(kDiffDlgId, "", parent), source_{kDiffSourceList, kDiffSourceEdit, typedChannels} {}

BOOL CDiffDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Lists are filled before values are shown, since selecting by item data only works on items
    // that already exist.
    source_.Setup(this);
    FillResultCombo(DlgItem<CComboBox>(this, kDiffResult.combo));
    auto* method = DlgItem<CComboBox>(this, kDiffMethod);
    if (method) {
        method->ResetContent();
        AddComboItem(method, "微分", 0);
    }
    source_.Show(this, params_.source);
    // Only code 0 is on offer, so a record with another method also ends up on this item.
    SelectComboByData(method, params_.method);
    FillTimeUnits(DlgItem<CComboBox>(this, kDiffTimeUnit), params_.timeUnit);
    // The proposed result goes to the screen only; params_.result stays negative until OK reads
    // the combo back.
    ShowResultFields(this, kDiffResult, proposal_.For(params_.result), params_.texts);
    return TRUE;
}

void CDiffDlg::OnOK() {
    // The check runs before the first write to params_, so a refusal leaves the record as it was
    // and the dialog open.
    if (!CheckResultChannel(this, kDiffResult.combo)) return;
    params_.source = source_.Read(this);
    params_.method = static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kDiffMethod), 0));
    // Units are stored by position, in the order FillTimeUnits adds them; reordering that list
    // would change the meaning of stored records.
    params_.timeUnit = SelectedPosition(this, kDiffTimeUnit);
    ReadResultFields(this, kDiffResult, params_.result, params_.texts);
    EndDialog(IDOK);
}

CIntegralDlg::CIntegralDlg(std::string okText, bool typedChannels, CWnd* parent)
    : CCalcParamDlg(kIntegralDlgId, std::move(okText), parent),
      source_{kIntegralSourceList, kIntegralSourceEdit, typedChannels} {}

BOOL CIntegralDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    source_.Setup(this);
    // The caption is replaced only if the caller passed one; an empty text leaves the template's.
    ApplyOkText();
    FillResultCombo(DlgItem<CComboBox>(this, kIntegralResult.combo));
    auto* method = DlgItem<CComboBox>(this, kIntegralMethod);
    if (method) {
        method->ResetContent();
        AddComboItem(method, "台形公式", 0);
    }
    source_.Show(this, params_.source);
    SelectComboByData(method, params_.method);
    // The control's id speaks of a coefficient, but what it shows and returns is the record's
    // initial value.
    SetDlgItemText(kIntegralCoefficient, FormatText("%g", params_.initialValue));
    FillTimeUnits(DlgItem<CComboBox>(this, kIntegralTimeUnit), params_.timeUnit);
    ShowResultFields(this, kIntegralResult, proposal_.For(params_.result), params_.texts);
    return TRUE;
}

void CIntegralDlg::OnOK() {
    // As in the differentiation dialog, nothing is written to params_ until the result channel has
    // passed.
    if (!CheckResultChannel(this, kIntegralResult.combo)) return;
    params_.source = source_.Read(this);
    params_.method =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kIntegralMethod), 0));
    // The text is read as a number and then narrowed to the float the record holds.
    params_.initialValue = static_cast<float>(ReadNumberText(GetDlgItemText(kIntegralCoefficient)));
    params_.timeUnit = SelectedPosition(this, kIntegralTimeUnit);
    ReadResultFields(this, kIntegralResult, params_.result, params_.texts);
    EndDialog(IDOK);
}

CEnvelopeDlg::CEnvelopeDlg(std::string okText, bool typedChannels, CWnd* parent)
    : CCalcParamDlg(kEnvelopeDlgId, std::move(okText), parent),
      source_{kEnvelopeSourceList, kEnvelopeSourceEdit, typedChannels},
      reference_{kEnvelopeRefList, kEnvelopeRefEdit, typedChannels} {
    // Registered in the constructor so that the handler is in place before the window exists and
    // the user can change the mode.
    AddControlNotify(kEnvelopeMode, CBN_SELCHANGE, &CEnvelopeDlg::OnModeChange);
}

BOOL CEnvelopeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    source_.Setup(this);
    reference_.Setup(this);
    ApplyOkText();
    FillResultCombo(DlgItem<CComboBox>(this, kEnvelopeResult.combo));
    auto* direction = DlgItem<CComboBox>(this, kEnvelopeDirection);
    if (direction) {
        direction->ResetContent();
        // The item data is a sign, not a position: 1 for the upper envelope and -1 for the lower.
        // Reading the box by position would give 0 or 1 instead.
        AddComboItem(direction, "上部", 1);
        AddComboItem(direction, "下部", -1);
    }
    auto* mode = DlgItem<CComboBox>(this, kEnvelopeMode);
    if (mode) {
        mode->ResetContent();
        AddComboItem(mode, "時間[msec]", 0);
        AddComboItem(mode, "サンプル", 1);
        AddComboItem(mode, "指定チャネル", 2);
    }
    source_.Show(this, params_.source);
    SelectComboByData(direction, params_.direction);
    SelectComboByData(mode, params_.mode);
    // The reference only means something for mode 2.
    reference_.Show(this, params_.mode == 2 ? params_.reference : -1);
    SetDlgItemText(kEnvelopeWidth, FormatText("%g", params_.width));
    ShowResultFields(this, kEnvelopeResult, proposal_.For(params_.result), params_.texts);
    // Selecting an item from code sends no CBN_SELCHANGE, so the handler is called directly to set
    // the reference edit's initial state.
    OnModeChange();
    return TRUE;
}

// Needs the mode combo filled and selected; without a selection it falls back to mode 0 and the
// edit is disabled. Only the edit follows the mode, and OnOK drops the reference itself for modes
// 0 and 1.
void CEnvelopeDlg::OnModeChange() {
    const long mode = SelectedComboData(DlgItem<CComboBox>(this, kEnvelopeMode), 0);
    if (CWnd* edit = GetDlgItem(kEnvelopeRefEdit)) edit->EnableWindow(mode == 2);
}

void CEnvelopeDlg::OnOK() {
    if (!CheckResultChannel(this, kEnvelopeResult.combo)) return;
    const double width = ReadNumberText(GetDlgItemText(kEnvelopeWidth));
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // widths; `width <= 0.0` would let it through.
    if (!(width > 0.0)) {
        ShowCalcFieldError(this, "検出間隔エラー [ 間隔 > 0 ]");
        return;
    }
    params_.source = source_.Read(this);
    params_.direction =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kEnvelopeDirection), 1));
    params_.mode = static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kEnvelopeMode), 0));
    // Depends on params_.mode having been updated just above. Outside mode 2 a reference left in
    // the control is stored as -1, which matches what OnInitDialog shows.
    params_.reference = params_.mode == 2 ? reference_.Read(this) : -1;
    params_.width = width;
    ReadResultFields(this, kEnvelopeResult, params_.result, params_.texts);
    EndDialog(IDOK);
}
