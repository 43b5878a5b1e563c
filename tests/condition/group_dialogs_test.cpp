// The display-group list page and the T-Y and X-Y group dialogs of LX conditions.
#include <gtest/gtest.h>

#include <cstring>

#include "condition/field_edit.h"
#include "condition/group_dlgs.h"
#include "condition/group_list_page.h"
#include "condition/lx_test_cond_dlg.h"
#include "editor_fixture.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"

namespace {

using edtest::Ch;

// Runs the group dialogs without a user: a test registers a handler under a dialog id, DoModal
// hands the open dialog to that handler, and the handler works the controls and presses a button.
// Once DoModal has returned, the test checks what OK wrote back into the group or the condition.
// SetUp gives each test an eight-channel LX condition and a five-entry T-Y group with a gap in it.
// The handlers have to be registered before DoModal, and the responder has to live until it
// returns.
class GroupDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        edtest::BuildCondition(cond, 1, {{24, 8}});
        // In validFlag 0 stands for on and 1 for off; BuildCondition left all eight channels on.
        cond.pMchanInfo[7].validFlag = 1;  // ch8 is off
        InitTYGroup(group);
        std::strcpy(group.name, "G");
        group.numOfYChan = 5;
        for (int i = 0; i < 5; ++i) {
            InitTYGroupChan(group.yChan[i]);
            // The entries become ch1, none, ch3, ch4, ch5, so loading has a gap in the middle to
            // close.
            group.yChan[i].channel = i == 1 ? -1 : Ch(i + 1);
            // The colour records the entry's first position, which lets a test see that an entry
            // moved together with its pen.
            group.yChan[i].line.color = RGB(i, i, i);
        }
    }
    LxMeasCond cond;
    AfterInfo after;
    TYGroup group;
};

// The dialog opens with ch1, ch3, ch4, ch5 and deletes the last row. OK writes three entries over
// positions 0 to 2 and the new count; positions 3 and 4 are not cleared and still hold ch4 and ch5
// from SetUp.
TEST_F(GroupDialogs, TyGroupDropsEntriesWithoutChannelAndKeepsWhatLiesBehindTheList) {
    plat::ScopedDialogResponder responder;
    responder.On(kTyGroupDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxTyGroupDlg&>(dialog);
        ASSERT_EQ(dlg.GetEntries().size(), 4u);
        EXPECT_EQ(dlg.GetList().GetItemText(0, 1), "ch1 CH-1");
        EXPECT_EQ(dlg.GetList().GetItemText(1, 1), "ch3 CH-3");
        EXPECT_EQ(dlg.GetList().GetItemText(0, 4), "OFF");
        dlg.GetList().ClickItem(3);
        dlg.OnDelete();
        EXPECT_EQ(dlg.GetList().GetNextItem(-1, LVNI_SELECTED), 2);  // the new last row
        // One letter more than the name can keep: 60 are typed and 59 come back, still terminated.
        dlg.SetDlgItemText(kGroupNameEdit, std::string(60, 'n'));
        plat::PressDialogButton(dialog, IDOK);
    });
    CLxTyGroupDlg dlg;
    dlg.SetGroup(&cond, &after, &group, -1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(std::string(group.name), std::string(59, 'n'));
    EXPECT_EQ(+group.numOfYChan, 3);
    EXPECT_EQ(+group.yChan[0].channel, Ch(1));
    EXPECT_EQ(+group.yChan[1].channel, Ch(3));
    EXPECT_EQ(+group.yChan[2].channel, Ch(4));
    // The entries behind the list keep their earlier contents.
    EXPECT_EQ(+group.yChan[3].channel, Ch(4));
    EXPECT_EQ(+group.yChan[4].channel, Ch(5));
}

TEST_F(GroupDialogs, AddOffersTheSwitchedOnChannelsWithTheColourOfItsPosition) {
    plat::ScopedDialogResponder responder;
    int added = 0;
    // Runs once for each OnAdd; `added` tells the two runs apart, since the proposed colour
    // depends on how many entries the list already has.
    responder.On(kTyGroupChanDlgId, [&](CDialog& dlg) {
        auto* channels = DlgItem<CComboBox>(&dlg, kTyChanCombo);
        EXPECT_EQ(channels->GetCount(), 7);  // ch8 is off
        EXPECT_EQ(dlg.GetDlgItem(kGroupColorSwatch)->SendMessage(COLORCTRL_GETCOLOR),
                  added == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0));
        // Position 6 is ch7, because the combo lists ch1 to ch7 in order.
        channels->Choose(6);
        // The pen combos are the program's sample combos; a dotted line is drawn one pixel wide.
        auto* styles = dynamic_cast<CLineStyleCombo*>(dlg.GetDlgItem(kTyChanStyleCombo));
        auto* widths = dynamic_cast<CLineWidthCombo*>(dlg.GetDlgItem(kTyChanWidthCombo));
        ASSERT_NE(styles, nullptr);
        ASSERT_NE(widths, nullptr);
        EXPECT_EQ(styles->showText, 0);
        int width = 0;
        // Width 4 is set before the style, so that the width of 1 read below can come only from
        // the change to a dotted line.
        widths->SelectWidth(4);
        styles->Choose(1);
        EXPECT_EQ(widths->GetSelectedValue(width), 0);
        EXPECT_EQ(width, 1);
        EXPECT_FALSE(widths->IsWindowEnabled());
        ++added;
        plat::PressDialogButton(dlg, IDOK);
    });
    // The handlers nest: OnAdd opens the channel dialog modally, and the handler above answers it
    // before OnAdd returns.
    responder.On(kTyGroupDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxTyGroupDlg&>(dialog);
        dlg.OnAdd();
        dlg.OnAdd();
        plat::PressDialogButton(dialog, IDOK);
    });
    TYGroup empty;
    InitTYGroup(empty);
    CLxTyGroupDlg dlg;
    dlg.SetGroup(&cond, &after, &empty, -1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(+empty.numOfYChan, 2);
    EXPECT_EQ(+empty.yChan[0].channel, Ch(7));
    EXPECT_EQ(+empty.yChan[0].line.color, RGB(255, 0, 0));
    EXPECT_EQ(+empty.yChan[1].line.color, RGB(0, 255, 0));
    EXPECT_EQ(+empty.yChan[1].line.style, PS_DOT);
    EXPECT_EQ(+empty.yChan[1].line.width, 1);
    // The colours repeat: position 8 gets the red of position 0 again.
    EXPECT_EQ(GroupEntryColor(8), RGB(255, 0, 0));
}

// The pixels of a report row's cell along its middle line that have `color`, and how many runs
// of them there are.
struct CellLine {
    int count = 0;
    int runs = 0;
};
// Scans from left up to but not including right. A run starts at a matching pixel whose left
// neighbour did not match, so on, on, off, on gives a count of 3 and 2 runs. A solid line is one
// run, a dashed one several.
CellLine LineInCell(CImageDC& picture, const RECT& row, int left, int right, COLORREF color) {
    CellLine line;
    bool inRun = false;
    const int y = row.top + (row.bottom - row.top) / 2;
    for (int x = left; x < right; ++x) {
        const bool on = picture.GetPixel(x, y) == color;
        line.count += on ? 1 : 0;
        if (on && !inRun) ++line.runs;
        inRun = on;
    }
    return line;
}

// The list shows each entry's colour as a swatch and its pen as a sample line, not as numbers.
TEST_F(GroupDialogs, TheListDrawsEachEntrysColourSwatchAndLineSamples) {
    // Array entries 2 and 3 appear as rows 1 and 2, since the entry without a channel is dropped
    // on loading.
    group.yChan[2].line = {RGB(200, 30, 60), PS_DASH, 1};
    group.yChan[3].line = {RGB(20, 160, 90), PS_SOLID, 6};
    plat::ScopedDialogResponder responder;
    responder.On(kTyGroupDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxTyGroupDlg&>(dialog);
        CReportListCtrl& list = dlg.GetList();
        ASSERT_EQ(list.GetItemCount(), 4);
        // A COLORREF holds red in the lowest byte: 200 + 30 * 256 + 60 * 65536 = 3940040.
        ASSERT_EQ(list.GetItemText(1, 0), "3940040");  // the cell keeps the colour's text
        // Lets the list handle its waiting paint messages; without this the copied picture could
        // miss the rows.
        plat::PumpMessages();
        CImageDC picture(1, 1);
        ASSERT_TRUE(plat::CopyWindowPicture(list, picture));
        // Cells start where the columns before them end: swatch 20, then 95 + 4 x 50, then 40, 40.
        const int styleLeft = 20 + 95 + 4 * 50, widthLeft = styleLeft + 40;
        for (int row : {1, 2}) {
            RECT r;
            ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
            const COLORREF color = row == 1 ? RGB(200, 30, 60) : RGB(20, 160, 90);
            // x = 10 is the middle of the 20 pixel wide swatch column.
            EXPECT_EQ(picture.GetPixel(10, r.top + (r.bottom - r.top) / 2), color) << row;
            // Three pixels at either end of the 40 pixel cell stay out, so that borders do not
            // count as line; 34 pixels are scanned. The samples are looked for in black, whatever
            // the entry's own colour is.
            const CellLine style = LineInCell(picture, r, styleLeft + 3, styleLeft + 37, RGB(0, 0, 0));
            const CellLine width = LineInCell(picture, r, widthLeft + 3, widthLeft + 37, RGB(0, 0, 0));
            // Row 1 has the dashed pen: gaps must split it into two runs or more, while the lower
            // bound of 12 pixels leaves room for the exact dash pattern. Row 2 is solid and six
            // wide, so its sample has to fill at least 30 of the 34 pixels.
            if (row == 1) {
                EXPECT_GE(style.runs, 2) << "a dashed sample";
                EXPECT_GE(style.count, 12);
            } else {
                EXPECT_EQ(style.runs, 1) << "a solid sample";
                EXPECT_GE(width.count, 30) << "a wide solid sample across the cell";
            }
        }
        plat::PressDialogButton(dialog, IDCANCEL);
    });
    CLxTyGroupDlg dlg;
    dlg.SetGroup(&cond, &after, &group, -1);
    dlg.DoModal();
}

// Rows 0 to 2 are ch1, ch3 and ch4. They take over the typed range and the switch but keep their
// channels and pens, and the unselected ch5 keeps its range of 0.
TEST_F(GroupDialogs, EditingSeveralEntriesChangesRangesAndSwitchesOnly) {
    plat::ScopedDialogResponder responder;
    responder.On(kTyGroupChanDlgId, [](CDialog& dlg) {
        EXPECT_FALSE(dlg.GetDlgItem(kTyChanCombo)->IsWindowEnabled());
        dlg.SetDlgItemText(kTyChanMinEdit, "-2.5");
        dlg.SetDlgItemText(kTyChanMaxEdit, "7");
        dlg.CheckDlgButton(kTyChanScaleCheck, BST_CHECKED);
        plat::PressDialogButton(dlg, IDOK);
    });
    responder.On(kTyGroupDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxTyGroupDlg&>(dialog);
        // SetItemState adds a row to the selection and leaves the rows already selected alone.
        for (int row : {0, 1, 2}) dlg.GetList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        dlg.OnEdit();
        plat::PressDialogButton(dialog, IDOK);
    });
    CLxTyGroupDlg dlg;
    dlg.SetGroup(&cond, &after, &group, -1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(+group.yChan[i].dispRangeMin, -2.5);
        EXPECT_DOUBLE_EQ(+group.yChan[i].dispRangeMax, 7.0);
        // The checked box is stored as 0, the same sense as in validFlag.
        EXPECT_EQ(+group.yChan[i].dispFlag, 0);
    }
    EXPECT_EQ(+group.yChan[1].channel, Ch(3));
    // Colour 2, 2, 2 belongs to the entry from array position 2, which closed the gap and now
    // stands at position 1.
    EXPECT_EQ(+group.yChan[1].line.color, RGB(2, 2, 2));
    EXPECT_DOUBLE_EQ(+group.yChan[3].dispRangeMin, 0.0);
}

TEST_F(GroupDialogs, AFullGroupTakesNoSixtyFifthChannel) {
    group.numOfYChan = kMaxGroupEntries;
    // Entries without a channel would be dropped on loading, and the list would then not be full.
    for (TYGroupChan& entry : group.yChan) entry.channel = Ch(1);
    plat::ScopedDialogResponder responder;
    responder.On(kTyGroupDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxTyGroupDlg&>(dialog);
        dlg.OnAdd();
        dlg.OnCopy();
        EXPECT_EQ(dlg.GetEntries().size(), 64u);
        plat::PressDialogButton(dialog, IDOK);
    });
    CLxTyGroupDlg dlg;
    dlg.SetGroup(&cond, &after, &group, -1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(+group.numOfYChan, 64);
    // The responder lists the dialogs that were opened. The one entry is the group dialog itself,
    // so OnAdd gave up before it asked for a channel.
    ASSERT_EQ(responder.asked().size(), 1u);  // no channel dialog opened
}

TEST_F(GroupDialogs, WithDataOpenOnlyTheChannelsOfTheOpenDataAreOffered) {
    CDataManager dm;
    dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
    ChanData data;
    data.chanIndex = Ch(3);
    dm.AddChanData(data);
    // The resolver lambda captures nothing and reaches the manager through this static pointer.
    static CDataManager* current = nullptr;
    current = &dm;
    SetChannelContextResolver([](int context) { return context == -1 ? current : nullptr; });
    const std::vector<OfferedChannel> offered = OfferedGroupChannels(cond, after, -1);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].id, Ch(3));
    // For context 1 the resolver returns null, so the offer falls back to the condition's
    // switched-on channels, ch1 to ch7.
    EXPECT_EQ(OfferedGroupChannels(cond, after, 1).size(), 7u);
    // The resolver outlives the test while dm does not, so it is taken out before the pointer goes
    // stale.
    SetChannelContextResolver(nullptr);
}

TEST_F(GroupDialogs, XyPairsNeedBothChannelsAndANewPairShowsTheFirstChannelTwice) {
    XYGroup xy;
    // Initialises every pair, so that a side not set below counts as having no channel.
    for (XYGroupChan& pair : xy.xChan) InitXYGroupChanFull(pair);
    xy.numOfXYChan = 3;
    xy.xChan[0].xCchannel = Ch(1), xy.xChan[0].yCchannel = Ch(2);
    xy.xChan[1].xCchannel = Ch(3);  // only X
    xy.xChan[2].xCchannel = Ch(4), xy.xChan[2].yCchannel = Ch(5);
    plat::ScopedDialogResponder responder;
    responder.On(kXyGroupChanDlgId, [](CDialog& dlg) {
        EXPECT_EQ(DlgItem<CComboBox>(&dlg, kXyChanXCombo)->GetCurSel(), 0);
        EXPECT_EQ(DlgItem<CComboBox>(&dlg, kXyChanYCombo)->GetCurSel(), 0);
        plat::PressDialogButton(dlg, IDOK);
    });
    // Loading drops the pair that has only X and leaves (ch1, ch2) and (ch4, ch5). OnDown swaps
    // them and OnAdd appends (ch1, ch1), which gives X channels ch4, ch1, ch1 and the third
    // position's colour, blue.
    responder.On(kXyGroupDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxXyGroupDlg&>(dialog);
        ASSERT_EQ(dlg.GetEntries().size(), 2u);
        EXPECT_EQ(dlg.GetList().GetItemText(1, 5), "ch5 CH-5");
        dlg.GetList().ClickItem(0);
        dlg.OnDown();
        dlg.OnAdd();
        plat::PressDialogButton(dialog, IDOK);
    });
    CLxXyGroupDlg dlg;
    dlg.SetGroup(&cond, &after, &xy, -1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(+xy.numOfXYChan, 3);
    EXPECT_EQ(+xy.xChan[0].xCchannel, Ch(4));
    EXPECT_EQ(+xy.xChan[1].xCchannel, Ch(1));
    EXPECT_EQ(+xy.xChan[2].xCchannel, Ch(1));
    EXPECT_EQ(+xy.xChan[2].yCchannel, Ch(1));
    EXPECT_EQ(+xy.xChan[2].line.color, RGB(0, 0, 255));
}

// The group list page on the T-Y tab: its working list reaches the condition only through
// the test-condition dialog's OK.
TEST_F(GroupDialogs, GroupListPageEditsAWorkingListUntilOk) {
    // The condition starts with one group; the page works on its own list of it.
    ReplaceTYGroups(after, &group, 1);
    plat::ScopedDialogResponder responder;
    // Answers the group dialog that OnAdd opens with Cancel, so the page has to discard the new
    // group.
    responder.On(kTyGroupDlgId, [](CDialog& dlg) { plat::PressDialogButton(dlg, IDCANCEL); });
    responder.On(kTestCondDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxTestCondDlg&>(dialog);
        static_cast<CTabCtrl*>(dlg.GetDlgItem(kTestCondTabCtrl))->Choose(kTabTyGroups);
        auto& page = *static_cast<CLxGroupListPage*>(dlg.GetPage(kTabTyGroups));
        auto* list = DlgItem<CListBox>(&page, kGroupList);
        EXPECT_EQ(list->GetCurSel(), 0);
        page.OnUp();  // nothing above the first
        // The copy goes in after the original and becomes the selected line, 1.
        page.OnCopy();
        EXPECT_EQ(page.GetGroupCount(), 2);
        EXPECT_EQ(list->GetCurSel(), 1);
        page.OnDown();  // nothing below the last
        EXPECT_EQ(list->GetCurSel(), 1);
        page.OnAdd();  // cancelled: nothing added, the last line selected
        EXPECT_EQ(page.GetGroupCount(), 2);
        list->SetCurSel(0);
        page.OnDelete();
        page.OnDelete();
        EXPECT_EQ(page.GetGroupCount(), 0);
        EXPECT_EQ(list->GetCurSel(), -1);
        EXPECT_EQ(+dlg.GetWorkingAfterInfo().numOfTYG, 1);  // stored only when the tab is left
        // Changing the tab stores the page's list in the dialog's working record, where an empty
        // list becomes a count of 0 and a null array. The caller's record follows only with OK.
        static_cast<CTabCtrl*>(dlg.GetDlgItem(kTestCondTabCtrl))->Choose(kTabComment);
        EXPECT_EQ(+dlg.GetWorkingAfterInfo().numOfTYG, 0);
        EXPECT_TRUE(dlg.GetWorkingAfterInfo().pTYGroup == nullptr);
        plat::PressDialogButton(dialog, IDOK);
    });
    CLxTestCondDlg dlg;
    dlg.SetCondition(1, &cond, &after, 0, 2, -1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(+after.numOfTYG, 0);
}

TEST_F(GroupDialogs, AGroupArrayThatIsAbsentLoadsAsAnEmptyList) {
    // Loading has to look at the pointer as well as the count, or it would read three groups
    // through a null pointer.
    after.numOfTYG = 3;  // count without an array
    plat::ScopedDialogResponder responder;
    responder.On(kTestCondDlgId, [](CDialog& dialog) {
        auto& dlg = static_cast<CLxTestCondDlg&>(dialog);
        EXPECT_EQ(static_cast<CLxGroupListPage*>(dlg.GetPage(kTabTyGroups))->GetGroupCount(), 0);
    });
    CLxTestCondDlg dlg;
    dlg.SetCondition(1, &cond, &after, 0, 2, -1);
    dlg.DoModal();
}

}  // namespace
