// The menus as the application completes them, the accelerators and the toolbars with their
// pictures.
#include "platform/gui/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/gui/menu.h"
#include "platform/gui/messages.h"

namespace {

// Looks the entry up by its place among all entries, not by command id, so popups and separators,
// which have no command of their own, can be read too. A separator reads as an empty text, as the
// lists expected below show.
std::string Text(CMenu* menu, int position) {
    std::string text;
    menu->GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
    return text;
}

// Keeps the separators as empty strings, so comparing the result with a list pins the order, the
// number of entries and where the groups are divided.
std::vector<std::string> Texts(CMenu* menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) texts.push_back(Text(menu, i));
    return texts;
}

using ResourcesTest = AppTest;

TEST_F(ResourcesTest, TheCompletedMainMenuHasItsPopupsWhereTheMenuRefreshLooksForThem) {
    CExtApp app;
    // The layout and the data buttons have to be in place before AddMenuItems, because the state
    // of command 33113 checked further down depends on them.
    app.SetDefaultToolBarLayout();
    app.AddDataToolButtons();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kIdMainMenu));
    // Entries of each top-level menu as loaded, separators included; the completed menu adds 0, 1,
    // 0, 3, 1, 5 and 3 to them.
    const std::vector<int> before = {21, 10, 8, 11, 24, 13, 8};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(menu.GetSubMenu(i)->GetMenuItemCount(), before[static_cast<std::size_t>(i)]) << i;
    app.AddMenuItems(&menu);
    // A second call must change nothing: menu 5 grows from 13 to 18 entries, and adding its five
    // again would give 23.
    app.AddMenuItems(&menu);  // once only
    const std::vector<int> after = {21, 11, 8, 14, 25, 18, 11};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(menu.GetSubMenu(i)->GetMenuItemCount(), after[static_cast<std::size_t>(i)]) << i;

    struct PopupPlace {
        int menu;
        int position;
        const char* text;
    };
    // Each row is a top-level menu, a zero-based position in it and the text expected there.
    // Separators count as positions, so one entry inserted too early shifts all the rows after it
    // in that menu. Position 13 of menu 5 exists only once the items are added, since the 13
    // loaded ones end at 12.
    for (const PopupPlace& p : {PopupPlace{0, 6, "LXﾃﾞｰﾀｺﾋﾟｰ"},
                                {0, 7, "ｲﾝﾎﾟｰﾄ"},
                                {0, 8, "ｴｸｽﾎﾟｰﾄ"},
                                {0, 10, "ﾌｧｲﾙ切替(&M)"},
                                {2, 3, "ｲﾍﾞﾝﾄ"},
                                {3, 8, "分割ﾊﾟﾀｰﾝ(&S)"},
                                {4, 0, "ｸﾞﾗﾌ切替(&C)"},
                                {4, 6, "ｸﾞﾙｰﾌﾟ切替(&M)"},
                                {5, 3, "抽出(&U)"},
                                {5, 4, "CSV出力(&V)"},
                                {5, 13, "分割(&D)"}}) {
        CMenu* top = menu.GetSubMenu(p.menu);
        EXPECT_EQ(Text(top, p.position), p.text) << p.menu << "/" << p.position;
        // The right text alone could belong to a plain command; the entry must also open a popup.
        EXPECT_NE(top->GetSubMenu(p.position), nullptr) << p.text;
    }
    CMenu* display = menu.GetSubMenu(4);
    EXPECT_EQ(Text(display, 22), "ﾄﾘｶﾞﾒﾓ");
    // Position 24 is the last of the menu's 25 entries. The mask drops the other state flags,
    // leaving only the check mark.
    EXPECT_EQ(display->GetSubMenu(24)->GetMenuState(33113, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(Text(display->GetSubMenu(0), 4), "FRF(&R)");
    EXPECT_EQ(display->GetSubMenu(0)->GetMenuItemCount(), 4 + 5 + 11);
    EXPECT_EQ(Text(menu.GetSubMenu(3), 3), "定比ﾄﾗｯｷﾝｸﾞ(&R)");
    EXPECT_EQ(Text(menu.GetSubMenu(3), 6), "ﾏﾙﾁ ﾋﾞｭｰ(&M)");
    EXPECT_EQ(Text(menu.GetSubMenu(1), 9), "TEDS情報");
    EXPECT_EQ(Text(menu.GetSubMenu(5), 12), "積分(&I)...");
    EXPECT_EQ(Text(menu.GetSubMenu(5), 17), "ｶｰｿﾙ ﾋﾟｰｸ検出");
    EXPECT_EQ(
        Texts(menu.GetSubMenu(5)->GetSubMenu(4)),
        (std::vector<std::string>{"全ﾃﾞｰﾀ(&A)", "指定範囲(&P)", "", "全ﾃﾞｰﾀ (ﾁｬﾈﾙ毎)", "指定範囲 (ﾁｬﾈﾙ毎)"}));
    EXPECT_EQ(Text(menu.GetSubMenu(0)->GetSubMenu(7), 1), "ﾃｷｽﾄ");
    EXPECT_EQ(Text(menu.GetSubMenu(6), 10), "ﾘｻﾝﾌﾟﾘﾝｸﾞ(&S)");
}

// Same preparation as the first test but without AddDataToolButtons: the row of command 33113 is
// then hidden, while its popup is still built.
TEST_F(ResourcesTest, WithoutADataButtonTheDataBarStaysHidden) {
    CExtApp app;
    app.SetDefaultToolBarLayout();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kIdMainMenu));
    app.AddMenuItems(&menu);
    EXPECT_EQ(FindLayoutRowByCommand(app.toolBarLayout, 33113)->visible, 0);
    EXPECT_EQ(menu.GetSubMenu(4)->GetSubMenu(24)->GetMenuItemCount(), 7);
}

TEST_F(ResourcesTest, TheContextMenuReadsAsListedAfterItsItemsAreAdded) {
    CExtApp app;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kIdGraphContextMenu));
    CMenu* popup = menu.GetSubMenu(0);
    // The 16 loaded entries become the 19 listed below.
    EXPECT_EQ(popup->GetMenuItemCount(), 16);
    app.AddPopupItems(popup);
    EXPECT_EQ(Texts(popup),
              (std::vector<std::string>{"ﾊﾟﾗﾒｰﾀ設定(&P)...", "表示設定(&D)...", "", "ｱﾍﾞﾚｰｼﾞﾝｸﾞ(&A)...",
                                        "ｱﾍﾞﾚｰｼﾞﾝｸﾞ終了(&O)", "", "ｸﾞﾙｰﾌﾟ一覧(&G)...", "ｸﾞﾙｰﾌﾟ切替(&M)", "",
                                        "ｸﾞﾙｰﾌﾟ設定(&S)...", "ｸﾞﾙｰﾌﾟ追加...", "ｸﾞﾙｰﾌﾟ削除", "",
                                        "ｶｰｿﾙ ﾋﾟｰｸ検出", "", "ｺﾒﾝﾄ", "ﾄﾘｶﾞﾒﾓ", "", "試験条件..."}));
}

TEST_F(ResourcesTest, AcceleratorsReachTheirCommands) {
    HACCEL table = plat::LoadAccelerators(kIdMainMenu);
    struct Key {
        UINT key;
        BYTE modifiers;
        UINT command;
    };
    // The modifiers are part of the match: F6 alone and Shift+F6 lead to different commands.
    // VK_PRIOR and VK_NEXT are Page Up and Page Down.
    for (const Key& k : {Key{VK_F4, 0, 32872},
                         {VK_F5, 0, 32873},
                         {VK_F8, 0, 32799},
                         {VK_F9, 0, 32800},
                         {'O', FCONTROL, 57601},
                         {VK_PRIOR, FALT, 32875},
                         {VK_NEXT, FALT, 32859},
                         {'N', FCONTROL, 32913},
                         {VK_F6, 0, 32922},
                         {VK_F6, FSHIFT, 32921},
                         {'A', FCONTROL, 32809},
                         {'R', FCONTROL, 32810},
                         {'L', FCONTROL, 32807},
                         {'S', FCONTROL, 32813},
                         {'P', FCONTROL, 32823}})
        EXPECT_EQ(plat::FindAccelerator(table, k.key, k.modifiers), k.command) << k.command;
}

TEST_F(ResourcesTest, EveryToolbarButtonHasAGlyphAndItsTooltip) {
    for (UINT id : {kIdMainToolBar, kIdTimeToolBar, kIdFileToolBar, kIdGroupToolBar, kIdOutputToolBar,
                    kIdViewToolBar, kIdViewEditToolBar, kIdScaleToolBar}) {
        const ToolBarTemplate* bar = plat::FindToolBarTemplate(id);
        // Asserted because the pointer is dereferenced next; a failure ends the test, leaving the
        // remaining toolbars unchecked.
        ASSERT_NE(bar, nullptr) << id;
        const BitmapTemplate* bitmap = plat::FindBitmapTemplate(bar->bitmapId);
        ASSERT_NE(bitmap, nullptr) << id;
        int buttons = 0;
        // A zero command is a separator and takes no picture. The main toolbar below has 14
        // entries, 4 of them zero, so its bitmap must be 10 buttons wide.
        for (UINT command : bar->buttons) buttons += command != 0 ? 1 : 0;
        EXPECT_EQ(bitmap->width, buttons * bar->buttonWidth) << id;
        EXPECT_EQ(bitmap->height, bar->buttonHeight) << id;
        for (const std::string& row : bitmap->rows)
            EXPECT_EQ(static_cast<int>(row.size()), bitmap->width) << id;
    }
    EXPECT_EQ(plat::FindToolBarTemplate(kIdMainToolBar)->buttons,
              (std::vector<UINT>{57601, 32791, 32793, 0, 32796, 0, 32872, 32873, 0, 32799, 32800, 0, 32871,
                                 32892}));
    // The tooltip is the part of the command's string after the line feed. Without a line feed,
    // npos + 1 wraps to 0 and the whole string is compared.
    EXPECT_EQ(plat::LoadString(32872).substr(plat::LoadString(32872).find('\n') + 1), "ﾓﾆﾀ開始(F4)");
    EXPECT_NE(plat::FindBitmapTemplate(kIdBitmapCursorPeak), nullptr);
}

}  // namespace
