// The test-condition editor of the real program window names the value it refuses, so the user
// knows which field to correct.
#include <string>

#include "condition/lx_meas_page.h"
#include "condition/lx_test_cond_dlg.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "road_fixture.h"

namespace {

using SettingError = RoadTest;

TEST_F(SettingError, TheEditorNamesTheRefusedDrawingInterval) {
    OpenCondition("SE");
    frame->realEditor = true;
    std::string refusal;
    bool stayedOpen = false;
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kTestCondDlgId, [&](CDialog& dialog) {
        auto& editor = static_cast<CLxTestCondDlg&>(dialog);
        editor.GetPage(kTabMeasurement)->SetDlgItemText(kMeasRedrawEdit, "-5");
        plat::PressDialogButton(dialog, IDOK);
        stayedOpen = !dialog.HasEnded();
        if (!boxes.boxes().empty()) refusal = boxes.boxes()[0].text;
        plat::PressDialogButton(dialog, IDCANCEL);
    });
    Command(kCmdTestCondition);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(refusal, "設定値エラー: 描画間隔");
}

}  // namespace
