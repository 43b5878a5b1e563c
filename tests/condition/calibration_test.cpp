// The engineering-unit and dB calibration sub-dialogs and their formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "condition/calibration_dlgs.h"
#include "condition/field_edit.h"
#include "editor_fixture.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

// Checks the calibration formulas on fixed numbers first, then through the dialogs that feed them.
// In the dialog tests a handler registered under the dialog's id runs while DoModal is open, types
// into the controls and presses OK. What GetInput returns afterwards goes through the same formula
// function, so a control tied to the wrong field shows up as a wrong coefficient.
class Calibration : public ::testing::Test {
protected:
    void SetUp() override { edtest::RegisterEditor(); }
};

TEST_F(Calibration, FormulasOfTheExamples) {
    EuCoefInput eu;
    eu.voltValue = 1.0;
    eu.euValue = 10.0;
    eu.euPrefix = 3;
    // 10 EU for 1 V, with the EU prefix one step above the voltage's default and so 1000 times
    // larger: 10 * 1000 / 1 = 10000.
    EXPECT_DOUBLE_EQ(EuCoefficient(eu), 10000.0);
    PulseEuInput pulse;  // Speed, count 100, 1 pulse per m, km per hour
    // 100 counts at 1000 Hz make a gate of 0.1 s, so one pulse of 1 m per gate is 10 m/s, or 36
    // km/h.
    EXPECT_DOUBLE_EQ(PulseCoefficient(pulse, 1000.0), 36.0);
    pulse.conversion = 1;
    // Here the gate time drops out: one pulse is 1 m, which is 0.001 km.
    EXPECT_DOUBLE_EQ(PulseCoefficient(pulse, 1000.0), 0.001);
    DbValueInput db;
    db.level = 0.0;
    db.rmsFlag = 0;
    EXPECT_DOUBLE_EQ(DbReference(db), 1.0);
    db.rmsFlag = 1;
    EXPECT_NEAR(DbReference(db), 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(DbReferenceOfSensitivity(50.0), 1.0);
}

TEST_F(Calibration, EuDialogReadsBothValuesAndThePrefix) {
    plat::ScopedDialogResponder responder;
    responder.On(kEuCoefDlgId, [](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(kCalInputUnit), "V");
        EXPECT_EQ(dlg.GetDlgItemText(kCalOutputUnit), "EU");
        auto* prefix = DlgItem<CComboBox>(&dlg, kCalPrefixCombo);
        EXPECT_EQ(prefix->GetCurSel(), 2);
        dlg.SetDlgItemText(kCalValueEdit, "1");
        dlg.SetDlgItemText(kCalEuEdit, "10");
        prefix->Choose(3);
        plat::PressDialogButton(dlg, IDOK);
    });
    CEuCoefDlg dlg("V", "EU");
    dlg.SetInput(EuCoefInput{});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EuCoefInput out;
    dlg.GetInput(out);
    EXPECT_DOUBLE_EQ(EuCoefficient(out), 10000.0);
    // The voltage side keeps its default 2, so the prefix combo acted on the EU side alone. The
    // unary plus passes the macro a promoted copy, so it does not bind a reference to the field.
    EXPECT_EQ(+out.voltPrefix, 2);
}

TEST_F(Calibration, PulseDialogShowsTheGateAndRefusesACountOutsideItsRangeOnlyAtOk) {
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder responder;
    responder.On(kPulseEuDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CPulseEuDlg&>(dialog);
        EXPECT_EQ(dlg.GetDlgItemText(kPulseGateText), "100");
        dlg.SetDlgItemText(kPulseCountEdit, "300");
        dlg.OnCountKillFocus();
        // Leaving the edit with 300 in it limits the slider to 255 without a message; OK is what
        // raises the single box counted after DoModal.
        EXPECT_EQ(DlgItem<CSliderCtrl>(&dlg, kPulseSlider)->GetPos(), 255);
        plat::PressDialogButton(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        // The arrows stop at the ends of the range.
        dlg.SetDlgItemText(kPulseCountEdit, "1");
        dlg.OnCountKillFocus();
        dlg.OnSliderScroll(SB_LINELEFT);
        EXPECT_EQ(dlg.GetDlgItemText(kPulseCountEdit), "1");
        dlg.OnSliderScroll(SB_PAGERIGHT);
        // A page step moves the count by one, from 1 to 2.
        EXPECT_EQ(dlg.GetDlgItemText(kPulseCountEdit), "2");
        DlgItem<CComboBox>(&dlg, kPulseConversionCombo)->Choose(1);
        plat::PressDialogButton(dlg, IDOK);
    });
    CPulseEuDlg dlg;
    dlg.SetInput(PulseEuInput{}, 1000.0);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "カウントタイプ レンジエラー [ 1 - 255 ]");
    PulseEuInput out;
    dlg.GetInput(out);
    EXPECT_EQ(+out.conversion, 1);
    EXPECT_EQ(+out.countType, 0);
    EXPECT_DOUBLE_EQ(PulseCoefficient(out, 1000.0), 0.001);
}

TEST_F(Calibration, DbDialogRefusesAVanishingReferenceSilently) {
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder responder;
    responder.On(kDbValueDlgId, [](CDialog& dlg) {
        auto* units = DlgItem<CComboBox>(&dlg, kDbUnitCombo);
        ASSERT_EQ(units->GetCount(), 2);
        EXPECT_EQ(units->GetLBText(1), "EU/V rms");
        EXPECT_EQ(units->GetCurSel(), 1);
        dlg.SetDlgItemText(kDbValueEdit, "0");
        plat::PressDialogButton(dlg, IDOK);
        // A reference value of 0 is refused with no message box, so the still open dialog is the
        // one sign of it.
        EXPECT_FALSE(dlg.HasEnded());
        dlg.SetDlgItemText(kDbValueEdit, "1");
        dlg.SetDlgItemText(kDbLevelEdit, "0");
        units->Choose(0);
        plat::PressDialogButton(dlg, IDOK);
    });
    CDbValueDlg dlg("EU/V");
    dlg.SetInput(DbValueInput{});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(boxes.boxes().empty());
    DbValueInput out;
    dlg.GetInput(out);
    EXPECT_DOUBLE_EQ(DbReference(out), 1.0);
}

}  // namespace
