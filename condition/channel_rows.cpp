/*
 * Lays out the channel settings dialogs, fills their fields and reads the entries back. A dialog
 * hides its controls first, then has the placer show the wanted ones row by row, and places the
 * buttons last, because their position depends on the lowest row so far. The reading functions
 * return plain structs and the calibration runners write into the parent dialog's fields, so
 * nothing here changes a channel record; the caller stores the values.
 */
#include "condition/channel_rows.h"

#include <algorithm>
#include <cmath>

#include "condition/condition_page.h"
#include "condition/field_edit.h"
#include "condition/lx_channel_dlg.h"
#include "condition/lx_names.h"
#include "data/util/error_info.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"

// Rows are 26 pixels apart with row 4 at 122, so row 0 starts at 18 and row 4.5 at 135.
int ChanValueTop(double row) {
    return static_cast<int>(122 + 26 * (row - 4));
}

// Four pixels below the value's top, which lines a caption up with the text inside the field
// beside it.
int ChanLabelTop(double row) {
    return static_cast<int>(126 + 26 * (row - 4));
}

// Must run before the placer, since it would hide rows already shown. Controls with ids outside
// 1000 to 2699 keep their state.
void HideChannelControls(CWnd* dialog) {
    for (int id = 1000; id < 2700; ++id) {
        if (id == IDOK || id == IDCANCEL) continue;
        ShowControl(dialog, id, false);
    }
}

// The negative test comes before `lowest_` is raised, so a row that is left out does not push the
// buttons down.
void CChannelRowPlacer::Row(double r, int label, int value, int button) {
    if (r < 0) return;
    lowest_ = std::max(lowest_, ChanValueTop(r) + kChanRowHeight);
    if (label) {
        const RECT lr = ControlRect(dialog_, label);
        // A caption wider than the 72-pixel label column keeps its own width; a narrower or empty
        // rectangle is widened to the column.
        const int width = lr.right > lr.left ? lr.right - lr.left : kChanLabelRight - kChanLabelLeft;
        if (CWnd* c = dialog_->GetDlgItem(label)) {
            c->MoveWindow(kChanLabelLeft, ChanLabelTop(r), std::max(width, kChanLabelRight - kChanLabelLeft),
                          kChanRowHeight);
            c->ShowWindow(SW_SHOW);
        }
    }
    if (value) {
        if (CWnd* c = dialog_->GetDlgItem(value)) {
            c->MoveWindow(kChanValueLeft, ChanValueTop(r), kChanValueRight - kChanValueLeft, kChanRowHeight);
            c->ShowWindow(SW_SHOW);
        }
    }
    if (button) PlaceControl(dialog_, button, kChanValueRight + 4, ChanValueTop(r));
}

// Does not raise `lowest_`, so the control should share its row with a Row() call that does.
void CChannelRowPlacer::Third(double r, int control) {
    if (r < 0) return;
    if (CWnd* c = dialog_->GetDlgItem(control)) {
        c->MoveWindow(kChanValueRight + 6, ChanLabelTop(r), 40, kChanRowHeight);
        c->ShowWindow(SW_SHOW);
    }
}

// Call after the last Row(). With row 10 as the lowest, its bottom is 278 + 20 = 298; asking for
// row 10.5 gives 291, so the buttons go to 304 instead and the window becomes 304 + 20 + 15 = 339
// high. The window's top left corner stays where it is.
void CChannelRowPlacer::PlaceButtons(double row) {
    // Half a row below the alarm level would overlap it: the buttons keep clear of every row.
    const int top = std::max(ChanValueTop(row), lowest_ + 6);
    PlaceControl(dialog_, IDOK, 152, top);
    PlaceControl(dialog_, IDCANCEL, 249, top);
    RECT window{};
    dialog_->GetWindowRect(&window);
    dialog_->MoveWindow(window.left, window.top, 354, top + kChanRowHeight + 15);
}

// The limits of 60 and 30 match those StoreChannelTexts applies, so a typed text is not cut when
// it is stored.
void FillChannelTexts(CWnd* dialog, std::string_view name, std::string_view subName, std::string_view unit) {
    if (auto* e = DlgItem<CEdit>(dialog, kChanNameEdit)) e->SetLimitText(60);
    if (auto* e = DlgItem<CEdit>(dialog, kChanSubNameEdit)) e->SetLimitText(60);
    if (auto* e = DlgItem<CEdit>(dialog, kChanUnitEdit)) e->SetLimitText(30);
    dialog->SetDlgItemText(kChanNameEdit, name);
    dialog->SetDlgItemText(kChanSubNameEdit, subName);
    dialog->SetDlgItemText(kChanUnitEdit, unit);
}

// Each entry's index equals its number of decimals, so the value serves directly as the selection.
// The list is emptied first, which lets a second call refill it without duplicates.
void FillDecimalsList(CWnd* dialog, int selected) {
    auto* decimals = DlgItem<CComboBox>(dialog, kChanDecimalsCombo);
    if (!decimals) return;
    decimals->ResetContent();
    for (int i = 0; i <= 10; ++i) decimals->AddString(FormatText("%d", i));
    decimals->SetCurSel(selected);
}

// The order matters: ReadEuAndAlarmFields turns index 0 back into -1 and everything else into 1.
void FillAlarmTypes(CWnd* dialog, const char* below, const char* above, int alarmHighLow) {
    auto* types = DlgItem<CComboBox>(dialog, kChanAlarmTypeCombo);
    if (!types) return;
    types->ResetContent();
    types->AddString(below);
    types->AddString(above);
    types->SetCurSel(alarmHighLow == -1 ? 0 : 1);
}

// Yes and No both return true and differ only in `names`; on Cancel `names` is left untouched.
bool AskChannelNames(CWnd* dialog, bool& names) {
    const int answer = plat::MessageBox(dialog->GetSafeHwnd(), "名称と名称２を更新します。よろしいですか？",
                                        kErrorCaption, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL) return false;
    names = answer == IDYES;
    return true;
}

void ShowChannelRefusal(CWnd* dialog, int failedControl) {
    ShowSettingError(dialog, dynamic_cast<const CDialog*>(dialog), failedControl);
    if (CWnd* field = dialog->GetDlgItem(failedControl)) field->SetFocus();
}

ChannelTexts ReadChannelTexts(const CWnd* dialog) {
    return {dialog->GetDlgItemText(kChanNameEdit), dialog->GetDlgItemText(kChanSubNameEdit),
            dialog->GetDlgItemText(kChanUnitEdit)};
}

void ShowEuFields(CWnd* dialog, const ChannelFieldValues& values) {
    dialog->CheckDlgButton(kChanEuCheck, values.euConvFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
    dialog->SetDlgItemText(kChanCoefEdit, FormatText("%.15g", values.euConvA));
    dialog->SetDlgItemText(kChanOffsetEdit, FormatText("%.15g", values.euConvB));
    dialog->CheckDlgButton(kChanZeroCheck, values.zeroPointFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
}

// Reads every field whether or not its box is ticked, so the numbers of a switched-off group are
// kept too. A ticked box gives 0, any other state 1. A missing type list or one without a
// selection counts as above, 1.
ChannelFieldValues ReadEuAndAlarmFields(const CWnd* dialog) {
    auto checked = [dialog](int id) { return dialog->IsDlgButtonChecked(id) == BST_CHECKED ? 0 : 1; };
    auto number = [dialog](int id) { return ReadNumberText(dialog->GetDlgItemText(id)); };
    const auto* types = DlgItem<CComboBox>(dialog, kChanAlarmTypeCombo);
    ChannelFieldValues v{};
    v.euConvFlag = checked(kChanEuCheck);
    v.euConvA = number(kChanCoefEdit);
    v.euConvB = number(kChanOffsetEdit);
    v.zeroPointFlag = checked(kChanZeroCheck);
    v.alarmFlag = checked(kChanAlarmCheck);
    v.alarmHighLow = types && types->GetCurSel() == 0 ? -1 : 1;
    v.alarmLevel = number(kChanAlarmLevelEdit);
    return v;
}

void ShowAlarmFields(CWnd* dialog, const ChannelFieldValues& values) {
    FillAlarmTypes(dialog, "以下", "以上", values.alarmHighLow);
    dialog->CheckDlgButton(kChanAlarmCheck, values.alarmFlag == 0 ? BST_CHECKED : BST_UNCHECKED);
    dialog->SetDlgItemText(kChanAlarmLevelEdit, FormatText("%g", values.alarmLevel));
}

void ShowDbValues(CWnd* dialog, double dBstandard, double dBadjust) {
    dialog->SetDlgItemText(kChanDbLabel, "dB校正");
    dialog->SetDlgItemText(kChanCalSplLabel, "Cal. SPL(dB)");
    dialog->SetDlgItemText(kChanZeroDbLabel, "OdB");
    dialog->SetDlgItemText(kChanCalSplEdit, FormatText("%.12g", dBstandard));
    dialog->SetDlgItemText(kChanZeroDbEdit, FormatText("%.12g", dBadjust));
}

// On OK the input is kept even when the coefficient comes out infinite or NaN; the field then
// keeps its former number instead of showing "inf" or "nan". Cancel changes neither.
void RunEuCoefDialog(CWnd* dialog, const std::string& unit, EuCoefInput& input) {
    CEuCoefDlg sub(unit, "EU", dialog);
    sub.SetInput(input);
    if (sub.DoModal() != IDOK) return;
    sub.GetInput(input);
    const double coefficient = EuCoefficient(input);
    if (std::isfinite(coefficient)) dialog->SetDlgItemText(kChanCoefEdit, FormatText("%.15g", coefficient));
}

void RunPulseEuDialog(CWnd* dialog, double samplingRate, int countTypeEdit, PulseEuInput& input) {
    CPulseEuDlg sub(dialog);
    sub.SetInput(input, samplingRate);
    if (sub.DoModal() != IDOK) return;
    sub.GetInput(input);
    // Written before the coefficient is tested, so the count type follows the input even when no
    // finite coefficient results. The unary plus hands over a promoted copy of the member.
    dialog->SetDlgItemText(countTypeEdit, FormatText("%d", +input.countType));
    const double coefficient = PulseCoefficient(input, samplingRate);
    if (std::isfinite(coefficient)) dialog->SetDlgItemText(kChanCoefEdit, FormatText("%.15g", coefficient));
}

// Cancel leaves both the input and the 0 dB field as they were.
void RunDbValueDialog(CWnd* dialog, const std::string& unit, DbValueInput& input) {
    CDbValueDlg sub(unit, dialog);
    sub.SetInput(input);
    if (sub.DoModal() != IDOK) return;
    sub.GetInput(input);
    dialog->SetDlgItemText(kChanZeroDbEdit, FormatText("%.12g", DbReference(input)));
}
