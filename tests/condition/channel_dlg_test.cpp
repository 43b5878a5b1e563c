// The LX channel list rows and the LX channel settings dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "condition/field_edit.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_channel_dlg.h"
#include "condition/teds_dlg.h"
#include "editor_fixture.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"
#include "recorder/lx_catalogue.h"

namespace {

using edtest::Ch;

// Runs the LX channel settings dialog on one or several channels of a prepared condition and
// checks what reaches the channel and module records. The helper passes a list of channel ids to
// the dialog, and the test's function acts on the open dialog before OK or Cancel is pressed. The
// chosen channels decide the layout class, and with it the settings that can be stored. The last
// tests look at the text rows of the channel list and of the TEDS list, which are built without
// the settings dialog.
class ChannelDlg : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        // ch1-8 DC100, ch9-16 PA (unbalanced), ch17-24 ST, ch25-26 TACHO, outputs of AO100.
        edtest::BuildCondition(cond, 2, {{24, 8}, {32, 8}, {48, 8}, {254, 2}, {136, 8}});
    }
    INT_PTR Run(std::vector<int> ids, const std::function<void(CLxChannelDlg&)>& act) {
        plat::ScopedDialogResponder responder;
        responder.On(kLxChannelDlgId, [&](CDialog& dialog) { act(static_cast<CLxChannelDlg&>(dialog)); });
        CLxChannelDlg dlg;
        // The dialog is given a pointer into `ids`, which is held by value here and so stays alive
        // until DoModal returns.
        dlg.SetChannels(&cond, &after, ids.data(), static_cast<int>(ids.size()));
        return dlg.DoModal();
    }
    LxMeasCond cond;
    AfterInfo after;
};

TEST_F(ChannelDlg, LayoutRowsOfTheClasses) {
    // The classes are the numbers GetLayoutClass returns in the tests below: 0 for a DC channel, 2
    // for an output, 4 for mixed amplifiers, 6 for TACHO and 8 for ST. Rows may be halves, hence
    // 6.5 and 18.5.
    EXPECT_EQ(LxChannelLayoutOf(0).eu, 6.5);
    EXPECT_EQ(LxChannelLayoutOf(0).buttons, 18.5);
    EXPECT_EQ(LxChannelLayoutOf(2).range, 0);
    EXPECT_EQ(LxChannelLayoutOf(2).names, -1);
    EXPECT_EQ(LxChannelLayoutOf(4).range, -1);
    EXPECT_EQ(LxChannelLayoutOf(6).db, -1);
    EXPECT_EQ(LxChannelLayoutOf(6).pulse, 10);
    EXPECT_EQ(LxChannelLayoutOf(8).gauge, 8);
    // A class that does not exist yields a layout of zeros instead of a read outside the table.
    EXPECT_EQ(LxChannelLayoutOf(-1).buttons, 0);
}

TEST_F(ChannelDlg, OneDcChannelStoresEveryField) {
    const INT_PTR result = Run({Ch(1)}, [](CLxChannelDlg& dlg) {
        EXPECT_EQ(dlg.GetLayoutClass(), 0);
        EXPECT_EQ(dlg.GetWindowText(), "チャネル設定 ch1");
        EXPECT_EQ(dlg.GetDlgItemText(kChanEuCheck), "EU/V");
        EXPECT_EQ(DlgItem<CComboBox>(&dlg, kChanAlarmTypeCombo)->GetCurSel(), 1);  // 以上 for 1
        // Eleven entries stand for 0 to 10 decimals, and the index is the stored value: entry 5 is
        // stored as 5.
        EXPECT_EQ(DlgItem<CComboBox>(&dlg, kChanDecimalsCombo)->GetCount(), 11);
        dlg.SetDlgItemText(kChanNameEdit, std::string(60, 'a'));
        dlg.SetDlgItemText(kChanUnitEdit, std::string(30, 'u'));
        DlgItem<CComboBox>(&dlg, kChanRangeCombo)->SetCurSel(0);
        DlgItem<CComboBox>(&dlg, kChanDecimalsCombo)->SetCurSel(5);
        dlg.CheckDlgButton(kChanEuCheck, BST_CHECKED);
        dlg.SetDlgItemText(kChanCoefEdit, "2.5");
        dlg.SetDlgItemText(kChanOffsetEdit, "-1");
        dlg.CheckDlgButton(kChanAlarmCheck, BST_CHECKED);
        DlgItem<CComboBox>(&dlg, kChanAlarmTypeCombo)->SetCurSel(0);
        dlg.SetDlgItemText(kChanAlarmLevelEdit, "3");
        plat::PressDialogButton(dlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    const LxChanInfo& c = cond.pMchanInfo[0];
    EXPECT_EQ(std::string(c.name), std::string(60, 'a'));
    EXPECT_EQ(std::string(c.unit), std::string(30, 'u'));
    // The record holds the catalogue's code for the chosen range, not its position in the combo.
    EXPECT_EQ(+c.rangeID, LxDcRangeCode(0));
    EXPECT_EQ(+c.decimalPoint, 5);
    // Both this flag and alarmFlag below are stored as 0 when their box is checked.
    EXPECT_EQ(+c.euConvFlag, 0);
    EXPECT_DOUBLE_EQ(+c.euConvA, 2.5);
    EXPECT_DOUBLE_EQ(+c.euConvB, -1.0);
    EXPECT_EQ(+c.alarmFlag, 0);
    // The first alarm type is stored as -1 and the second as 1, so the combo index cannot be
    // written directly.
    EXPECT_EQ(+c.alarmHighLow, -1);
    EXPECT_DOUBLE_EQ(+c.alarmLevel, 3.0);
    EXPECT_EQ(+cond.pModInfo[0].useFlag, 0);
}

TEST_F(ChannelDlg, SeveralChannelsKeepTheirNamesWhenTheUserSaysNo) {
    plat::ScopedMessageBoxResponder boxes;
    // One answer is enough for two channels, because the question is asked once for the whole
    // selection.
    boxes.Push(IDNO);
    const INT_PTR result = Run({Ch(1), Ch(2)}, [](CLxChannelDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "チャネル設定");
        dlg.SetDlgItemText(kChanNameEdit, "new");
        dlg.SetDlgItemText(kChanUnitEdit, "g");
        plat::PressDialogButton(dlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "名称と名称２を更新します。よろしいですか？");
    EXPECT_STREQ(cond.pMchanInfo[0].name, "CH-1");
    EXPECT_STREQ(cond.pMchanInfo[1].name, "CH-2");
    // The refusal covers the names alone; the unit is still written to both channels.
    EXPECT_STREQ(cond.pMchanInfo[1].unit, "g");
}

TEST_F(ChannelDlg, MixedAmplifiersStoreOnlyNamesUnitAndDecimals) {
    plat::ScopedMessageBoxResponder boxes;
    // Ch1 sits on a DC100 and ch9 on a PA, so the selection has no range setting in common.
    const INT_PTR result = Run({Ch(1), Ch(9)}, [](CLxChannelDlg& dlg) {
        EXPECT_TRUE(dlg.IsMixed());
        EXPECT_EQ(dlg.GetLayoutClass(), 4);
        dlg.SetDlgItemText(kChanUnitEdit, "m");
        plat::PressDialogButton(dlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_STREQ(cond.pMchanInfo[8].unit, "m");
    // Ch9 still has the range it was built with, although OK went through.
    EXPECT_EQ(+cond.pMchanInfo[8].rangeID, 3);
}

TEST_F(ChannelDlg, AcCouplingMakesTheUnbalancedModuleBalancedAfterOneQuestion) {
    plat::ScopedMessageBoxResponder boxes;
    // Answers are used in the order the questions appear, so the one about names must be queued
    // first even though no name is edited here.
    boxes.Push(IDYES);  // names
    boxes.Push(IDYES);  // balanced input
    const INT_PTR result = Run({Ch(9), Ch(10)}, [](CLxChannelDlg& dlg) {
        DlgItem<CComboBox>(&dlg, kChanCouplingCombo)->Choose(LxCouplingIndexOfCode(1));
        EXPECT_TRUE(dlg.GetDlgItem(kChanPaCombo)->IsWindowEnabled());
        plat::PressDialogButton(dlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text,
              "カップリングでACを選択すると、アンプの入力形式は平衡になります。よろしいですか？");
    // The input form belongs to the module, so this single field changes for every channel of the
    // PA module and not just for the two selected.
    EXPECT_EQ(+cond.pModInfo[1].PApalID, 1);
    EXPECT_EQ(+cond.pMchanInfo[8].couplingID, 1);
    EXPECT_EQ(+cond.pMchanInfo[9].couplingID, 1);
}

TEST_F(ChannelDlg, ExcitationOffSwitchesTheStrainRangesToVoltsAndFixesTheGaugeFactor) {
    const INT_PTR result = Run({Ch(17)}, [](CLxChannelDlg& dlg) {
        EXPECT_EQ(dlg.GetLayoutClass(), 8);
        DlgItem<CComboBox>(&dlg, kChanExcitationCombo)->Choose(LxExcitationIndexOfCode(0));
        auto* ranges = DlgItem<CComboBox>(&dlg, kChanRangeCombo);
        // The range combo is refilled as soon as the excitation changes, so its count and first
        // text are compared with the catalogue's list for "V".
        ASSERT_EQ(ranges->GetCount(), LxStRangeCount("V"));
        EXPECT_EQ(ranges->GetLBText(0), LxStRangeName(0, "V"));
        EXPECT_EQ(dlg.GetDlgItemText(kChanGageEdit), "2");
        // With the excitation off the gauge factor is shown as 2 and cannot be edited.
        EXPECT_FALSE(dlg.GetDlgItem(kChanGageEdit)->IsWindowEnabled());
        EXPECT_EQ(dlg.GetDlgItemText(kChanEuCheck), "EU/V");
        plat::PressDialogButton(dlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(+cond.pMchanInfo[16].STexcitationID, 0);
}

TEST_F(ChannelDlg, TachoModesStoreTheirRangeAndPulsesAndOutOfRangeValuesAreRefused) {
    plat::ScopedMessageBoxResponder boxes;
    const INT_PTR result = Run({Ch(25)}, [&](CLxChannelDlg& dlg) {
        EXPECT_EQ(dlg.GetLayoutClass(), 6);
        auto* modes = DlgItem<CComboBox>(&dlg, kChanTachoModeCombo);
        modes->Choose(LxTachoModeIndexOfCode(1));
        // 256 is one above the largest divider. OK then leaves the dialog open with a message
        // naming the field, and the same dialog accepts 255 afterwards.
        dlg.SetDlgItemText(kChanDividerEdit, "256");
        plat::PressDialogButton(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(boxes.boxes().back().text, "設定値エラー: 分周比");
        dlg.SetDlgItemText(kChanDividerEdit, "255");
        dlg.SetDlgItemText(kChanAverageEdit, "16");
        plat::PressDialogButton(dlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    const LxChanInfo& c = cond.pMchanInfo[24];
    EXPECT_EQ(+c.tachoInfo.modeID, 1);
    EXPECT_EQ(+c.rangeID, 0);
    // The divider of this mode is kept in minlap, while pulse stays 0.
    EXPECT_EQ(+c.tachoInfo.minlap, 255);
    EXPECT_EQ(+c.tachoInfo.average, 16);
    EXPECT_EQ(+c.tachoInfo.pulse, 0);
}

TEST_F(ChannelDlg, AnOutputChannelOffersTheOutputRangesFromTheSecondOn) {
    const INT_PTR result = Run({MakeChannelId(4, 2)}, [](CLxChannelDlg& dlg) {
        EXPECT_EQ(dlg.GetLayoutClass(), 2);
        auto* ranges = DlgItem<CComboBox>(&dlg, kChanRangeCombo);
        ASSERT_EQ(ranges->GetCount(), LxOutRangeCount() - 1);
        EXPECT_EQ(ranges->GetLBText(0), LxOutRangeName(1));
        // The combo leaves out catalogue entry 0, so position 4 in it is catalogue entry 5, whose
        // code is stored.
        ranges->SetCurSel(4);
        plat::PressDialogButton(dlg, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(+cond.pOchanInfo[1].rangeID, LxOutRangeCode(5));
}

TEST_F(ChannelDlg, TheTedsButtonOfTheSimulatedRecorderChangesNothing) {
    const INT_PTR result = Run({Ch(1)}, [](CLxChannelDlg& dlg) {
        dlg.CheckDlgButton(kChanEuCheck, BST_CHECKED);
        // The coefficient is read before the TEDS call, so the test does not depend on which
        // default the dialog shows.
        const std::string coefficient = dlg.GetDlgItemText(kChanCoefEdit);
        dlg.OnTedsRead();
        EXPECT_EQ(dlg.GetDlgItemText(kChanCoefEdit), coefficient);
        EXPECT_EQ(dlg.GetDlgItemText(kChanUnitEdit), "");
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ChannelDlg, CancelWritesNothingEvenAfterTheSubDialogs) {
    // A byte image of the whole condition is taken first, so a write to any field of it would be
    // noticed after Cancel.
    const std::string before = edtest::ConditionBytes(cond);
    plat::ScopedDialogResponder responder;
    responder.On(kEuCoefDlgId, [](CDialog& dlg) {
        dlg.SetDlgItemText(kCalValueEdit, "1");
        dlg.SetDlgItemText(kCalEuEdit, "10");
        plat::PressDialogButton(dlg, IDOK);
    });
    responder.On(kLxChannelDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxChannelDlg&>(dialog);
        dlg.OnEuSet();
        // The nested dialog returns 10 EU / 1 V = 10, and the result goes into this dialog's edit
        // field; the condition is not touched before OK.
        EXPECT_EQ(dlg.GetDlgItemText(kChanCoefEdit), "10");
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    int id = Ch(2);
    CLxChannelDlg dlg;
    dlg.SetChannels(&cond, &after, &id, 1);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(edtest::ConditionBytes(cond), before);
}

TEST_F(ChannelDlg, ListRowsOfAnRa20PutTheTachoChannelsAfterTheOutputs) {
    // Prepares the case checked below, where building the rows also corrects the condition itself.
    cond.pOchanInfo[0].rangeID = 0;
    const std::vector<ChanListRow> rows = LxChanListRows(cond, after);
    // 24 measurement channels from the first three modules, 8 outputs and 2 TACHO channels, in
    // that order, so the outputs start at row 24 and TACHO at row 32.
    ASSERT_EQ(rows.size(), 24u + 8u + 2u);
    EXPECT_EQ(LxChanListHeadings(cond).size(), 29u);
    EXPECT_EQ(rows[24].cells[1], "oc1");
    EXPECT_EQ(rows[24].cells[3], "AO100 AMP (OUT)");
    EXPECT_EQ(+cond.pOchanInfo[0].rangeID, 1);  // an output range of 0 is stored as 1
    EXPECT_EQ(rows[32].cells[1], "ch25");
    EXPECT_EQ(rows[32].cells[3], "TACHO");
    EXPECT_EQ(rows[32].cells[5], "3");  // pulse count mode: the range as a number
    EXPECT_EQ(rows[32].cells[28], "-");
    EXPECT_EQ(rows[8].cells[6], "DC");
    EXPECT_EQ(rows[8].cells[7], "-");
    EXPECT_EQ(rows[16].cells[11], "2");
    EXPECT_EQ(rows[0].cells[4], "1 - 1");
    // Module and channel within the module, both counted from 1: row 9 is ch10, the second channel
    // of module 2.
    EXPECT_EQ(rows[9].cells[4], "2 - 2");
    // With hardware 1 the TACHO channels move ahead of the outputs to row 24, and the list has six
    // columns fewer.
    cond.hardware = 1;
    EXPECT_EQ(LxChanListRows(cond, after)[24].cells[1], "ch25");  // among the measurement channels
    EXPECT_EQ(LxChanListHeadings(cond).size(), 23u);
}

TEST_F(ChannelDlg, TedsListShowsItsColumnsAndRows) {
    TedsRow row;
    row.slot = "1-1";
    row.info.sensitivity = 0.0001;
    row.info.serial = 1234;
    const std::vector<std::string> cells = TedsRowCells(row);
    EXPECT_EQ(cells[1], "0.0001");
    // A row filled with nothing but a sensitivity and a serial number shows "NG" in the axis
    // column.
    EXPECT_EQ(cells[3], "NG");
    EXPECT_EQ(cells[7], "1234");
    plat::ScopedDialogResponder responder;
    responder.On(kTedsDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CTedsDlg&>(dialog);
        EXPECT_EQ(dlg.GetList().GetColumnCount(), 9);
        EXPECT_EQ(dlg.GetList().GetColumnText(3), "軸方向");
        EXPECT_EQ(dlg.GetList().GetItemCount(), 0);
    });
    CTedsDlg dlg;
    // An empty list still gets its nine columns, just no rows.
    dlg.SetTedsList({});
    dlg.DoModal();
}

}  // namespace
