/*
 * Turns calibration entries into numbers and runs the four small dialogs that collect them. Each
 * dialog keeps its record in input_: the caller sets it before the dialog opens, OnInitDialog
 * copies it into the controls, and OnOK reads the controls back once the entries are accepted, so
 * a cancel leaves the record as it was passed in. The free functions at the top compute a
 * coefficient or a squared reference from such a record. Combo choices are stored as indices into
 * the name tables, so tables of names and factors must keep the same order.
 */
#include "condition/calibration_dlgs.h"

#include <array>
#include <cmath>

#include "condition/field_edit.h"
#include "data/util/error_info.h"
#include "data/util/number_text.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

const char* const kPrefixes[] = {"u", "m", " ", "k", "M"};
const char* const kLengthUnits[] = {"um", "mm", "cm", "m", "km"};
const char* const kTimeUnits[] = {"sec", "minute", "hour"};

// Index 0 (u) gives -6 and index 4 (M) gives 6. An index outside the table counts as power 0, like
// the blank prefix at 2.
int PrefixPower(int prefix) {
    static const int kPowers[] = {-6, -3, 0, 3, 6};
    return prefix >= 0 && prefix < 5 ? kPowers[prefix] : 0;
}

// Powers relative to the metre, so the difference of two entries converts between them: cm to km
// is -2 - 3 = -5. An unknown index counts as metres.
int LengthPower(int unit) {
    static const int kPowers[] = {-6, -3, -2, 0, 3};
    return unit >= 0 && unit < 5 ? kPowers[unit] : 0;
}

double TimeSeconds(int unit) {
    static const double kSeconds[] = {1.0, 60.0, 3600.0};
    return unit >= 0 && unit < 3 ? kSeconds[unit] : 1.0;
}

void FillCombo(CComboBox* combo, const char* const* texts, int n) {
    if (!combo) return;
    combo->ResetContent();
    for (int i = 0; i < n; ++i) AddComboItem(combo, texts[i], i);
}

}  // namespace

// Both sides are scaled by their prefix before the division. 5 at prefix 3 (k) against 2 at prefix
// 2 (none) gives 1000 * 5 / (1 * 2) = 2500.
double EuCoefficient(const EuCoefInput& input) {
    return std::pow(10.0, PrefixPower(input.euPrefix)) * input.euValue /
           (std::pow(10.0, PrefixPower(input.voltPrefix)) * input.voltValue);
}

double PulseCoefficient(const PulseEuInput& input, double samplingRate) {
    // Distance needs no time base: metres shown as kilometres at 1 pulse per unit give 10^(0 - 3)
    // / 1 = 0.001 per pulse.
    if (input.conversion != 0)
        return std::pow(10.0, LengthPower(input.pulseUnit) - LengthPower(input.resultUnit)) /
               input.pulsesPerUnit;
    // Speed counts pulses over a gate of countType sampling periods, here in seconds. With a 1 ms
    // period and the record's defaults the gate is 0.1 s, and 3600 / 0.1 / 10^(3 - 0) / 1 gives
    // 36, the km per hour that one pulse in the gate stands for.
    const double gate = RateToPeriodMs(samplingRate) * 0.001 * input.countType;
    return TimeSeconds(input.timeUnit) / gate /
           std::pow(10.0, LengthPower(input.resultUnit) - LengthPower(input.pulseUnit)) / input.pulsesPerUnit;
}

double DbReference(const DbValueInput& input) {
    // An rms entry is raised to the peak of a sine by sqrt(2), then the level is taken off at 20
    // dB per decade and the result squared. Value 1 at level 20 gives 0.1 squared, 0.01; flagged
    // as rms it gives 0.02.
    const double x = input.rmsFlag == 1 ? input.value * std::sqrt(2.0) : input.value;
    const double r = x / std::pow(10.0, input.level * 0.05);
    return r * r;
}

double DbReferenceOfSensitivity(double sensitivity) {
    return 50.0 / sensitivity;
}

// ---- CEuCoefDlg

CEuCoefDlg::CEuCoefDlg(std::string inputUnit, std::string outputUnit, CWnd* parent)
    : CDialog(kEuCoefDlgId, parent), inputUnit_(std::move(inputUnit)), outputUnit_(std::move(outputUnit)) {}

BOOL CEuCoefDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kCalInputUnit, inputUnit_);
    SetDlgItemText(kCalOutputUnit, outputUnit_);
    FillCombo(DlgItem<CComboBox>(this, kCalPrefixCombo), kPrefixes, 5);
    SetDlgItemText(kCalValueEdit, FormatText("%g", +input_.voltValue));
    SetDlgItemText(kCalEuEdit, FormatText("%g", +input_.euValue));
    SelectComboData(DlgItem<CComboBox>(this, kCalPrefixCombo), input_.euPrefix, 2);
    return TRUE;
}

void CEuCoefDlg::OnOK() {
    input_.voltValue = ReadNumberText(GetDlgItemText(kCalValueEdit));
    input_.euValue = ReadNumberText(GetDlgItemText(kCalEuEdit));
    // The dialog has no control for the voltage prefix, so the voltage is stored as plain, index 2
    // being power 0.
    input_.voltPrefix = 2;
    input_.euPrefix =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kCalPrefixCombo), 2));
    EndDialog(IDOK);
}

// ---- CPulseEuDlg

CPulseEuDlg::CPulseEuDlg(CWnd* parent) : CDialog(kPulseEuDlgId, parent) {
    AddControlNotify(kPulseConversionCombo, CBN_SELCHANGE, &CPulseEuDlg::OnConversionChange);
    AddControlNotify(kPulseCountEdit, EN_KILLFOCUS, &CPulseEuDlg::OnCountKillFocus);
    AddMessage(WM_HSCROLL, &CPulseEuDlg::OnHScroll);
}

BOOL CPulseEuDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillCombo(DlgItem<CComboBox>(this, kPulseConversionCombo),
              std::array<const char*, 2>{"Speed", "Distance"}.data(), 2);
    FillCombo(DlgItem<CComboBox>(this, kPulseUnitCombo), kLengthUnits, 5);
    FillCombo(DlgItem<CComboBox>(this, kPulseResultCombo), kLengthUnits, 5);
    FillCombo(DlgItem<CComboBox>(this, kPulseTimeCombo), kTimeUnits, 3);
    if (auto* slider = DlgItem<CSliderCtrl>(this, kPulseSlider)) slider->SetRange(1, 255);
    countType_ = input_.countType;
    ShowCountType();
    SetDlgItemText(kPulsesEdit, FormatText("%g", +input_.pulsesPerUnit));
    SelectComboData(DlgItem<CComboBox>(this, kPulseConversionCombo), input_.conversion, 0);
    SelectComboData(DlgItem<CComboBox>(this, kPulseUnitCombo), input_.pulseUnit, 3);
    SelectComboData(DlgItem<CComboBox>(this, kPulseResultCombo), input_.resultUnit, 4);
    SelectComboData(DlgItem<CComboBox>(this, kPulseTimeCombo), input_.timeUnit, 2);
    // Called directly because selecting an item from code sends no CBN_SELCHANGE. It reads the
    // conversion combo, so the selection above has to be made first.
    OnConversionChange();
    return TRUE;
}

void CPulseEuDlg::ShowCountType() {
    if (auto* slider = DlgItem<CSliderCtrl>(this, kPulseSlider)) slider->SetPos(countType_);
    SetDlgItemText(kPulseCountEdit, FormatText("%d", countType_));
    SetDlgItemText(kPulseGateText, FormatText("%g", RateToPeriodMs(samplingRate_) * countType_));
}

void CPulseEuDlg::OnConversionChange() {
    const bool speed = SelectedComboData(DlgItem<CComboBox>(this, kPulseConversionCombo), 0) == 0;
    for (int id : {kPulseSlider, kPulseCountEdit}) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(speed);
    }
    for (int id : {kPulseSlash, kPulseTimeCombo}) {
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(speed ? SW_SHOW : SW_HIDE);
    }
}

// Takes the typed count without a range check, which is left to OnOK. A 300 puts the thumb at its
// end, 255, while the gate text is worked out from 300.
void CPulseEuDlg::OnCountKillFocus() {
    countType_ = ReadIntegerText(GetDlgItemText(kPulseCountEdit));
    if (auto* slider = DlgItem<CSliderCtrl>(this, kPulseSlider)) slider->SetPos(countType_);
    SetDlgItemText(kPulseGateText, FormatText("%g", RateToPeriodMs(samplingRate_) * countType_));
}

void CPulseEuDlg::OnSliderScroll(UINT code) {
    auto* slider = DlgItem<CSliderCtrl>(this, kPulseSlider);
    switch (code) {
        // Line and page codes both move by one within 1 to 255; ShowCountType then puts the thumb
        // on countType_, however far the control itself moved it.
        case SB_LINELEFT:
        case SB_PAGELEFT:
            if (countType_ > 1) --countType_;
            break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT:
            if (countType_ < 255) ++countType_;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            if (slider) countType_ = slider->GetPos();
            break;
        default:
            return;
    }
    ShowCountType();
}

LRESULT CPulseEuDlg::OnHScroll(WPARAM wParam, LPARAM) {
    OnSliderScroll(static_cast<UINT>(wParam & 0xFFFF));
    return 0;
}

void CPulseEuDlg::OnOK() {
    const bool speed = SelectedComboData(DlgItem<CComboBox>(this, kPulseConversionCombo), 0) == 0;
    // Read from the edit field again and not from countType_, so the text on screen is what gets
    // checked. On an error the dialog stays open with input_ unchanged.
    const int count = ReadIntegerText(GetDlgItemText(kPulseCountEdit));
    if (speed && (count < 1 || count > 255)) {
        plat::MessageBox(GetSafeHwnd(), "カウントタイプ レンジエラー [ 1 - 255 ]", kErrorCaption,
                         MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Distance stores 0, since PulseCoefficient ignores the count there. Reopened with that record
    // and switched to speed, the dialog refuses OK until a count is set.
    input_.countType = speed ? count : 0;
    input_.pulsesPerUnit = ReadNumberText(GetDlgItemText(kPulsesEdit));
    input_.conversion =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kPulseConversionCombo), 0));
    input_.pulseUnit =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kPulseUnitCombo), 3));
    input_.resultUnit =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kPulseResultCombo), 4));
    input_.timeUnit =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kPulseTimeCombo), 2));
    EndDialog(IDOK);
}

// ---- CDbValueDlg

CDbValueDlg::CDbValueDlg(std::string label, CWnd* parent)
    : CDialog(kDbValueDlgId, parent), label_(std::move(label)) {}

BOOL CDbValueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* units = DlgItem<CComboBox>(this, kDbUnitCombo);
    if (units) {
        units->ResetContent();
        AddComboItem(units, label_, 0);
        AddComboItem(units, label_ + " rms", 1);
    }
    SetDlgItemText(kDbValueEdit, FormatText("%g", +input_.value));
    SetDlgItemText(kDbLevelEdit, FormatText("%g", +input_.level));
    SelectComboData(units, input_.rmsFlag, 1);
    return TRUE;
}

void CDbValueDlg::OnOK() {
    DbValueInput entered = input_;
    entered.value = ReadNumberText(GetDlgItemText(kDbValueEdit));
    entered.level = ReadNumberText(GetDlgItemText(kDbLevelEdit));
    entered.rmsFlag = static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kDbUnitCombo), 1));
    // Written as a negated comparison so that NaN is refused along with zero. A value of 0 gives a
    // reference of 0, and the dialog stays open with input_ untouched.
    if (!(DbReference(entered) > 0.0)) {
        if (auto* edit = DlgItem<CEdit>(this, kDbValueEdit)) {
            edit->SetFocus();
            edit->SetSel(0, -1);
        }
        return;
    }
    input_ = entered;
    EndDialog(IDOK);
}

// ---- CDbSensitivityDlg

CDbSensitivityDlg::CDbSensitivityDlg(CWnd* parent) : CDialog(kDbSensitivityDlgId, parent) {}

BOOL CDbSensitivityDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kDbSensitivityEdit, FormatText("%g", +input_.value));
    return TRUE;
}

void CDbSensitivityDlg::OnOK() {
    // Only value is edited here; level and rmsFlag return to the caller as they came in.
    input_.value = ReadNumberText(GetDlgItemText(kDbSensitivityEdit));
    EndDialog(IDOK);
}
