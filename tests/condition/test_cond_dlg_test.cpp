// The LX test-condition dialog: working copies, the validate-and-store step of each tab, OK
// and Cancel.
#include "condition/lx_test_cond_dlg.h"

#include <gtest/gtest.h>

#include "condition/lx_meas_page.h"
#include "editor_fixture.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"

namespace {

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
