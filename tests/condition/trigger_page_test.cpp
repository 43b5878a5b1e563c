// The LX trigger page in the test-condition dialog (the condition's fields) and in the trigger
// dialog (the after-information's, for splitting recorded data).
#include "condition/trigger_page.h"

#include <gtest/gtest.h>

#include <functional>

#include "condition/field_edit.h"
#include "condition/lx_test_cond_dlg.h"
#include "editor_fixture.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

using edtest::Ch;

// Tests the trigger page in its two homes: as a tab that edits the condition, and as a dialog that
// edits the after-record. An Entry holds what a user would type or choose plus the expected
// verdict; Fill puts it on the page, and RunTab presses OK and reports whether the dialog accepted
// it. Numbers are kept as text so that a case can hold values the page must refuse, such as -1.
// The mode is matched by item data, where 0 is manual, 1 one shot, 2 repeat and 3 time, while the
// combination and the channel are list positions.
struct Entry {
    int mode;
    int onCombination;  // position: 0 OFF, 1 AND, 2 OR
    int onChannel;      // position in the channel list, 0 NONE
    const char *pre, *post, *hours, *minutes, *seconds;
    bool split;
    // The interval is typed in minutes and the save time in seconds, so 1 and 60 are equal and 1
    // and 61 are too long.
    const char *interval, *saveTime;
    bool accepted;
};

class TriggerPage : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        edtest::BuildCondition(cond, 1, {{24, 8}});
        // One virtual channel, which the split dialog must offer and the tab must not.
        ReplaceVirtualChannels(after, nullptr, 1);
        after.pVchanInfo[0].chanIndex = MakeChannelId(1, 1);
    }

    // Runs the trigger tab of the test-condition dialog: `act` on the page, then OK.
    bool RunTab(const std::function<void(CLxTriggerPage&)>& act) {
        bool ended = false;
        plat::ScopedMessageBoxResponder boxes;
        plat::ScopedDialogResponder responder;
        responder.On(kTestCondDlgId, [&](CDialog& dialog) {
            auto& dlg = static_cast<CLxTestCondDlg&>(dialog);
            static_cast<CTabCtrl*>(dlg.GetDlgItem(kTestCondTabCtrl))->Choose(kTabTrigger);
            auto& page = *static_cast<CLxTriggerPage*>(dlg.GetPage(kTabTrigger));
            act(page);
            plat::PressDialogButton(dialog, IDOK);
            ended = dialog.HasEnded();
        });
        CLxTestCondDlg dlg;
        dlg.SetCondition(1, &cond, &after, 0, 2, -1);
        dlg.DoModal();
        return ended;
    }

    static void Fill(CLxTriggerPage& page, const Entry& e) {
        SelectComboData(DlgItem<CComboBox>(&page, kTrigModeCombo), e.mode, 0);
        DlgItem<CComboBox>(&page, kTrigOnCombination)->SetCurSel(e.onCombination);
        // Choose and not SetCurSel, because the page has to react to a new channel by resetting
        // its level and type.
        DlgItem<CComboBox>(&page, kTrigChannelCombos[0])->Choose(e.onChannel);
        page.SetDlgItemText(kTrigPreEdit, e.pre);
        page.SetDlgItemText(kTrigPostEdit, e.post);
        page.SetDlgItemText(kTrigHoursEdit, e.hours);
        page.SetDlgItemText(kTrigMinutesEdit, e.minutes);
        page.SetDlgItemText(kTrigSecondsEdit, e.seconds);
        page.CheckDlgButton(kTrigSplitCheck, e.split ? BST_CHECKED : BST_UNCHECKED);
        page.SetDlgItemText(kTrigIntervalEdit, e.interval);
        page.SetDlgItemText(kTrigSaveTimeEdit, e.saveTime);
    }

    LxMeasCond cond;
    AfterInfo after;
};

TEST_F(TriggerPage, ValidationOfModesTimesAndSplitSaving) {
    // The limit of 5000 holds for the pre and post times singly: 5000 with 5000 passes, 5001 with
    // 0 does not. Zero duration is refused for one shot and repeat but accepted for manual and
    // time. Accepted cases leave their values in cond, which does no harm because Fill sets every
    // input again for the next one.
    const Entry cases[] = {
        {1, 1, 0, "0", "0", "0", "1", "0", false, "10", "60", false},   // one shot without ON channel
        {3, 1, 0, "0", "0", "0", "1", "0", false, "10", "60", true},    // time mode needs none
        {1, 1, 1, "0", "0", "0", "0", "0", false, "10", "60", false},   // 0:00:00 for one shot
        {2, 2, 1, "0", "0", "0", "0", "0", false, "10", "60", false},   // and for repeat
        {0, 0, 0, "0", "0", "0", "0", "0", false, "10", "60", true},    // manual takes it
        {0, 0, 0, "0", "0", "0", "60", "0", false, "10", "60", false},  // minutes of 60
        {3, 0, 0, "0", "0", "0", "0", "60", false, "10", "60", false},  // seconds of 60
        {2, 1, 1, "5000", "5000", "0", "1", "0", false, "10", "60", true},
        {2, 1, 1, "5001", "0", "0", "1", "0", false, "10", "60", false},  // beyond the kept history
        {2, 1, 1, "0", "-1", "0", "1", "0", false, "10", "60", false},
        {3, 0, 0, "0", "0", "0", "0", "0", false, "1", "61", false},  // save time over the interval
        {3, 0, 0, "0", "0", "0", "0", "0", false, "1", "60", true},
        {3, 0, 0, "0", "0", "0", "0", "0", true, "1", "61", true},   // split save: not tested
        {3, 0, 0, "0", "0", "0", "0", "0", true, "0", "60", false},  // interval not above 0
    };
    for (const Entry& e : cases) {
        const bool ok = RunTab([&](CLxTriggerPage& page) { Fill(page, e); });
        EXPECT_EQ(ok, e.accepted) << e.mode << " " << e.pre << " " << e.minutes << " " << e.saveTime;
    }
}

TEST_F(TriggerPage, StoresTheConditionsTimesAndSaveRules) {
    // Set beforehand to show that storing the page resets this channel and type to -1 but keeps
    // the bits.
    cond.onnTrigger.chan[1].digitalBits = 7;
    const bool ok = RunTab([](CLxTriggerPage& page) {
        Fill(page, {2, 2, 1, "100", "200", "1", "2", "3", false, "10", "60", true});
        // Choosing a channel shows level 0 and the rising type.
        EXPECT_EQ(page.GetDlgItemText(kTrigLevelEdits[0]), "0");
        EXPECT_EQ(DlgItem<CComboBox>(&page, kTrigTypeCombos[0])->GetCurSel(), 0);
        // Has to come after Fill, whose channel choice puts the level back to 0 and the type to
        // the first entry.
        page.SetDlgItemText(kTrigLevelEdits[0], "1.25");
        DlgItem<CComboBox>(&page, kTrigTypeCombos[0])->SetCurSel(3);
        // The virtual channel is not offered in the test-condition dialog.
        EXPECT_EQ(DlgItem<CComboBox>(&page, kTrigChannelCombos[0])->GetCount(), 9);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(+cond.mode, 2);
    // The list position is not what is stored: OR is position 2 but flag 4.
    EXPECT_EQ(+cond.onnTrigger.validFlag, 4);
    EXPECT_EQ(+cond.onnTrigger.chan[0].channel, Ch(1));
    EXPECT_DOUBLE_EQ(+cond.onnTrigger.chan[0].level, 1.25);
    EXPECT_EQ(+cond.onnTrigger.chan[0].type, 3);
    EXPECT_EQ(+cond.onnTrigger.chan[1].channel, -1);
    EXPECT_EQ(+cond.onnTrigger.chan[1].type, -1);
    EXPECT_EQ(+cond.onnTrigger.chan[1].digitalBits, 7);  // the LX page never touches the bits
    EXPECT_EQ(+cond.offTrigger.validFlag, 5);
    EXPECT_EQ(+cond.preTrigMsec, 100);
    EXPECT_EQ(+cond.pstTrigMsec, 200);
    EXPECT_EQ(+cond.acqTime, 3600 + 120 + 3);
    // Another reversed flag: 1 means that the split box is not checked. The interval of 10 minutes
    // is stored as 600 seconds.
    EXPECT_EQ(+cond.SaveInfo.diveideFlag, 1);
    EXPECT_EQ(+cond.SaveInfo.interval, 600);
    EXPECT_EQ(+cond.SaveInfo.time, 60);
}

// The act does nothing, so OK validates and stores the page just as it was loaded. A count of 0
// must neither stop that nor be replaced.
TEST_F(TriggerPage, AHiddenCountOfZeroNoLongerBlocksTheTabAndIsKept) {
    cond.trigNumInfo.num = 0;
    EXPECT_TRUE(RunTab([](CLxTriggerPage&) {}));
    EXPECT_EQ(+cond.trigNumInfo.num, 0);
}

TEST_F(TriggerPage, TheSplitDialogOffersRepeatAndTimeWithTheVirtualChannels) {
    // Manual is not among the two modes of this dialog, so the page falls back to the first,
    // repeat. That mode needs an ON channel, which makes the first OK fail.
    after.trigMode = 0;
    after.onnTrigger.validFlag = 4;  // OR, but no channel chosen
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder responder;
    responder.On(kLxTriggerDlgId, [](CDialog& dialog) {
        auto& page = static_cast<CLxTriggerDlg&>(dialog).GetPage();
        auto* modes = DlgItem<CComboBox>(&page, kTrigModeCombo);
        ASSERT_EQ(modes->GetCount(), 2);
        EXPECT_EQ(modes->GetLBText(0), "リピート");
        EXPECT_EQ(modes->GetLBText(1), "時間");
        EXPECT_EQ(modes->GetCurSel(), 0);
        EXPECT_EQ(dialog.GetDlgItemText(IDOK), "実行");
        auto* channels = DlgItem<CComboBox>(&page, kTrigChannelCombos[0]);
        // NONE, the 8 measured channels and the virtual one, which therefore sits at position 9.
        ASSERT_EQ(channels->GetCount(), 10);
        EXPECT_EQ(channels->GetLBText(9), "vc1 ");
        // Repeat without an ON channel is refused; the records stay.
        plat::PressDialogButton(dialog, IDOK);
        EXPECT_FALSE(dialog.HasEnded());
        EXPECT_EQ(page.GetFailedControl(), kTrigChannelCombos[0]);
        // Time mode needs no ON channel, so the second OK passes with the channel still at NONE.
        // Position 1 is stored as mode 3.
        modes->Choose(1);
        page.SetDlgItemText(kTrigUndetectedEdit, "77");
        plat::PressDialogButton(dialog, IDOK);
    });
    CLxTriggerDlg dlg("実行");
    dlg.SetCondition(&cond, &after, 12);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "設定値エラー: ﾁｬﾈﾙ");
    EXPECT_EQ(+after.trigMode, 3);
    EXPECT_EQ(+after.trashDataTime, 77);
    // The split dialog writes to the after-record; the condition keeps its own mode.
    EXPECT_EQ(+cond.mode, 0);
}

}  // namespace
