// The LX test-condition dialog: working copies, the validate-and-store step of each tab, OK
// and Cancel.
#include <gtest/gtest.h>

#include "condition/comment_page.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_meas_page.h"
#include "condition/lx_module_dlg.h"
#include "condition/lx_test_cond_dlg.h"
#include "editor_fixture.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

// Runs the test-condition dialog as a user would and checks what reaches the caller's records.
// SetCondition hands the records over, and the responder's function then works on the open dialog:
// it edits pages, changes tabs and presses a button. Leaving a tab or pressing OK validates the
// page, and a refused value keeps the user where he is. Accepted edits stay in the dialog's
// working copies until OK, so after Cancel the records must be as before.
class TestCondDlg : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        edtest::BuildCondition(cond, 1, {{24, 8}, {136, 8}});
    }
    LxMeasCond cond;
    AfterInfo after;
};

TEST_F(TestCondDlg, CancelAfterEditsLeavesTheRecordsByteForByte) {
    const std::string before = edtest::ConditionBytes(cond);
    const std::string afterBefore = edtest::AfterBytes(after);
    plat::ScopedDialogResponder responder;
    responder.On(kTestCondDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxTestCondDlg&>(dialog);
        dlg.GetPage(kTabMeasurement)->SetDlgItemText(kMeasRedrawEdit, "250");
        // Leaving the measurement tab stores its edit in the working copy, so Cancel has more to
        // throw away than text in a control.
        static_cast<CTabCtrl*>(dlg.GetDlgItem(kTestCondTabCtrl))->Choose(kTabComment);
        plat::PressDialogButton(dialog, IDCANCEL);
    });
    CLxTestCondDlg dlg;
    dlg.SetCondition(1, &cond, &after, 0, 2, -1);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(edtest::ConditionBytes(cond), before);
    EXPECT_EQ(edtest::AfterBytes(after), afterBefore);
}

}  // namespace

namespace {

// The tab control belongs to the dialog, so the pointer is good only while the dialog is open.
CTabCtrl* Tabs(CDialog& dlg) {
    return static_cast<CTabCtrl*>(dlg.GetDlgItem(kTestCondTabCtrl));
}

TEST_F(TestCondDlg, ANegativeDrawingIntervalKeepsTheMeasurementTabUntilCorrected) {
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder responder;
    responder.On(kTestCondDlgId, [&](CDialog& dialog) {
        auto& dlg = static_cast<CLxTestCondDlg&>(dialog);
        EXPECT_EQ(Tabs(dlg)->GetCurSel(), kTabMeasurement);
        CConditionPage* page = dlg.GetPage(kTabMeasurement);
        page->SetDlgItemText(kMeasRedrawEdit, "-5");
        Tabs(dlg)->Choose(kTabChannels);
        // The tab control and the dialog each keep a current tab, and a refused change must leave
        // both on the measurement page.
        EXPECT_EQ(Tabs(dlg)->GetCurSel(), kTabMeasurement);
        EXPECT_EQ(dlg.GetCurrentTab(), kTabMeasurement);
        // ASSERT rather than EXPECT, because the lines below read the first box.
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "設定値エラー: 描画間隔");
        EXPECT_EQ(boxes.boxes()[0].caption, "Marovex LX Pelo");
        // The style also carries button bits, so the mask leaves just the icon to compare.
        EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, MB_ICONSTOP);
        EXPECT_EQ(page->GetFailedControl(), kMeasRedrawEdit);
        plat::PressDialogButton(dialog, IDOK);  // refused as well
        EXPECT_FALSE(dialog.HasEnded());
        // "abc" reads as 0, which is accepted.
        page->SetDlgItemText(kMeasRedrawEdit, "abc");
        // Called directly because setting the text moves no focus. The handler rewrites the box
        // with the value it read, so abc turns into 0.
        static_cast<CLxMeasPage*>(page)->OnRedrawKillFocus();
        EXPECT_EQ(page->GetDlgItemText(kMeasRedrawEdit), "0");
        Tabs(dlg)->Choose(kTabChannels);
        EXPECT_EQ(dlg.GetCurrentTab(), kTabChannels);
        plat::PressDialogButton(dialog, IDCANCEL);
    });
    CLxTestCondDlg dlg;
    dlg.SetCondition(1, &cond, &after, 0, 2, -1);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The 0 was accepted on the tab change but went no further than the working copy, and Cancel
    // drops it.
    EXPECT_EQ(+cond.redrawCycle, 1000);
}

TEST_F(TestCondDlg, OkWritesTheEditsOfEveryPage) {
    plat::ScopedDialogResponder responder;
    responder.On(kTestCondDlgId, [&](CDialog& dialog) {
        auto& dlg = static_cast<CLxTestCondDlg&>(dialog);
        dlg.GetPage(kTabMeasurement)->SetDlgItemText(kMeasRedrawEdit, "250");
        auto* rates = static_cast<CComboBox*>(dlg.GetPage(kTabMeasurement)->GetDlgItem(kMeasRateCombo));
        rates->Choose(2);
        // The tab change stores the measurement page; the comment page is still open when OK is
        // pressed and is stored by that step.
        Tabs(dlg)->Choose(kTabComment);
        dlg.GetPage(kTabComment)->SetDlgItemText(kCommentMemoEdits[0], "メモ");
        dlg.GetPage(kTabComment)->SetDlgItemText(kCommentEdit, std::string(1000, 'c'));
        plat::PressDialogButton(dialog, IDOK);
    });
    CLxTestCondDlg dlg;
    dlg.SetCondition(1, &cond, &after, 0, 2, -1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(+cond.redrawCycle, 250);
    EXPECT_EQ(+cond.DevInfo.sampID, 50);  // the third rate of series 1
    EXPECT_EQ(+cond.DevInfo.baseSampID, 1);
    EXPECT_STREQ(cond.memo1, "メモ");
    // Building the string from the array stops at the terminator, so equality shows that the 1000
    // characters are neither cut nor followed by leftovers.
    EXPECT_EQ(std::string(cond.comment), std::string(1000, 'c'));
}

TEST_F(TestCondDlg, ASwitchedOffModuleShowsItsChannelsOffOnTheChannelTab) {
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder responder;
    // Answers the module dialog that OnProperties opens from within the test-condition dialog, so
    // both responders must be in place before DoModal.
    responder.On(kLxModuleDlgId, [](CDialog& dlg) {
        static_cast<CButton*>(dlg.GetDlgItem(kModuleOnCheck))->SetCheck(BST_UNCHECKED);
        plat::PressDialogButton(dlg, IDOK);
    });
    responder.On(kTestCondDlgId, [&](CDialog& dialog) {
        auto& dlg = static_cast<CLxTestCondDlg&>(dialog);
        auto* meas = static_cast<CLxMeasPage*>(dlg.GetPage(kTabMeasurement));
        ASSERT_EQ(meas->GetModuleList().GetItemCount(), 3);
        // Row 1 is the module in slot 2. Its first channel is row 8 of the channel list, after the
        // 8 channels of slot 1, while row 0 must stay ON.
        meas->GetModuleList().ClickItem(1);
        meas->OnProperties();
        EXPECT_EQ(meas->GetModuleList().GetItemText(1, 0), "OFF");
        Tabs(dlg)->Choose(kTabChannels);
        auto* list = static_cast<CLxChanListPage*>(dlg.GetPage(kTabChannels));
        EXPECT_EQ(list->GetList().GetItemText(8, 0), "OFF");
        EXPECT_EQ(list->GetList().GetItemText(0, 0), "ON");
        plat::PressDialogButton(dialog, IDCANCEL);
    });
    // Replaces the fixture's condition with one that has two input modules. The functions above
    // run only inside DoModal, so they already see this one.
    edtest::BuildCondition(cond, 1, {{24, 8}, {24, 8}, {136, 8}});
    CLxTestCondDlg dlg;
    dlg.SetCondition(1, &cond, &after, 0, 2, -1);
    dlg.DoModal();
    // Still 0, which is on: the module dialog changed the working copy, and the outer dialog was
    // cancelled.
    EXPECT_EQ(+cond.pModInfo[1].useFlag, 0);
}

// Hardware 1 offers the 1k-1/60Hz series with a kind 24 module but not with kind 32, while
// hardware 4 offers it with kind 32 too.
TEST_F(TestCondDlg, TheDe10ShowsItsClockSeriesOnlyWithTheNewAmplifiers) {
    struct Case {
        int hardware, amp;
        bool slowOffered;
    } cases[] = {{1, 24, true}, {1, 32, false}, {4, 32, true}};
    for (const Case& c : cases) {
        edtest::BuildCondition(cond, c.hardware, {{c.amp, 8}});
        plat::ScopedDialogResponder responder;
        responder.On(kTestCondDlgId, [&](CDialog& dialog) {
            auto* page = static_cast<CLxTestCondDlg&>(dialog).GetPage(kTabMeasurement);
            auto* clocks = static_cast<CComboBox*>(page->GetDlgItem(kMeasClockCombo));
            bool slow = false;
            // Looks for the entry by its text, so its position in the list does not matter.
            for (int i = 0; i < clocks->GetCount(); ++i) slow = slow || clocks->GetLBText(i) == "1k-1/60Hz";
            EXPECT_EQ(slow, c.slowOffered) << c.hardware << " " << c.amp;
            // Without the slow series the DE-10 has only series 0, shown in the rates.
            if (c.hardware == 1 && !c.slowOffered) {
                auto* rates = static_cast<CComboBox*>(page->GetDlgItem(kMeasRateCombo));
                EXPECT_EQ(rates->GetLBText(0), "1.5kHz  (0.59kHz)");
            }
        });
        CLxTestCondDlg dlg;
        dlg.SetCondition(1, &cond, &after, 0, 2, -1);
        dlg.DoModal();
    }
}

}  // namespace
