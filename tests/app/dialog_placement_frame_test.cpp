// Where the frame's dialogs open on the smallest screen the program is made for (the tests' offscreen
// screen is 1024 x 768): centred over the main window and wholly on the screen, whatever the
// dialog did to its own place while it set itself up.
#include <functional>
#include <string>

#include "condition/calc_list_page.h"
#include "condition/group_dlgs.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_channel_dlg.h"
#include "condition/test_cond_dlg.h"
#include "platform/gui/controls.h"
#include "res/command_ids.h"
#include "res/extract_dialogs.h"
#include "road_fixture.h"

namespace {

class DialogPlacementFrame : public RoadTest {};

TEST_F(DialogPlacementFrame, TheFramesDialogsOpenCentredAndWhollyOnA1024By768Screen) {
    ASSERT_TRUE(RecordOneTrigger("PLACE"));
    const RECT screen = plat::GetDesktopWorkArea();
    ASSERT_EQ(screen.right, 1024);
    ASSERT_EQ(screen.bottom, 768);
    RECT main{};
    frame->GetWindowRect(&main);
    frame->realEditor = true;
    struct Case {
        const char* name;
        UINT command;
        UINT dialog;
        std::function<void(CDialog&)> reach;  // opens the dialog from another one, when set
    };
    const Case cases[] = {
        {"環境設定", kCmdEnvironment, kIdEnvSettingsDlg, nullptr},
        {"演算式一覧", kCmdDataCalculation, kCalcListDlgId, nullptr},
        {"T-Yグループ設定", kCmdAddGroup, kTyGroupDlgId, nullptr},
        {"チャネル設定", kCmdTestCondition, kLxChannelDlgId,
         [](CDialog& editor) {
             static_cast<CTabCtrl*>(editor.GetDlgItem(kTestCondTabCtrl))->Choose(kTabChannels);
             auto* list =
                 static_cast<CLxChanListPage*>(static_cast<CLxTestCondDlg&>(editor).GetPage(kTabChannels));
             list->GetList().ClickItem(0);
             list->OnProperties();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        plat::ScopedMessageBoxResponder boxes;
        plat::ScopedDialogResponder dialogs;
        RECT placed{};
        RECT owner = main;  // the editor, for a dialog opened from it
        bool opened = false;
        dialogs.On(c.dialog, [&](CDialog& d) {
            opened = true;
            d.GetWindowRect(&placed);
            plat::PressDialogButton(d, IDCANCEL);
        });
        if (c.reach) {
            dialogs.On(kTestCondDlgId, [&](CDialog& d) {
                d.GetWindowRect(&owner);
                c.reach(d);
                plat::PressDialogButton(d, IDCANCEL);
            });
        }
        Command(c.command);
        ASSERT_TRUE(opened);
        EXPECT_GE(placed.left, screen.left);
        EXPECT_GE(placed.top, screen.top);
        EXPECT_LE(placed.right, screen.right);
        EXPECT_LE(placed.bottom, screen.bottom);
        // Centred over its owner where the screen leaves room for it.
        const int width = placed.right - placed.left, height = placed.bottom - placed.top;
        const int centredLeft = owner.left + (owner.right - owner.left - width) / 2;
        const int centredTop = owner.top + (owner.bottom - owner.top - height) / 2;
        if (centredLeft >= screen.left && centredLeft + width <= screen.right) {
            EXPECT_EQ(placed.left, centredLeft);
        }
        if (centredTop >= screen.top && centredTop + height <= screen.bottom) {
            EXPECT_EQ(placed.top, centredTop);
        }
    }
}

}  // namespace
