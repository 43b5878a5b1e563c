// The RO-1 test-condition editor through the real program window: a RO-1 condition written
// through the condition file and a data manager, opened as a user opens it, edited from the
// Measurement menu and from the condition list, saved and read back.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../condition/editor_fixture.h"
#include "../condition/gx_condition_fixture.h"
#include "app/cond_list_dlg.h"
#include "condition/comment_page.h"
#include "condition/field_edit.h"
#include "condition/group_dlgs.h"
#include "condition/group_list_page.h"
#include "condition/gx_chan_list_page.h"
#include "condition/gx_channel_dlg.h"
#include "condition/gx_meas_page.h"
#include "condition/gx_test_cond_dlg.h"
#include "condition/lx_channel_dlg.h"
#include "condition/lx_test_cond_dlg.h"
#include "condition/resampling_page.h"
#include "condition/trigger_page.h"
#include "data/util/channel_id.h"
#include "graph/core/group_dialog_link.h"
#include "manager/data_file_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_dc.h"
#include "res/command_ids.h"
#include "res/road_dialogs.h"
#include "ro1_frame_fixture.h"
#include "road_fixture.h"

namespace {

using gxtest::FirstChannelOf;

// Drives the condition editor inside the program window. Tests register answers for the dialogs,
// send a menu command that runs them, and then compare the frame's data manager, or a fresh read
// from disk, with what was entered.
class GxEditorFrame : public Ro1FrameTest {
protected:
    void SetUp() override {
        Ro1FrameTest::SetUp();
        // Set after the base set-up and before a test body runs, so the flag already holds when
        // the first command opens an editor.
        frame->realEditor = true;
    }
    // The RO-1 block of a fresh read of the condition file.
    GxMeasCond ReadBack() {
        // A view set and data manager of its own keep the result independent of what the frame's
        // manager holds in memory, so a value found here must have come from the file.
        CViewSet views;
        app.InitViewSet(&views);
        CLxDataManager dm;
        dm.SetViewSet(&views);
        dm.SetDataFolder(dataDir.path().c_str());
        dm.SetCondFileName("GX.MXC");
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. A failed read is recorded and the function goes on.
        EXPECT_EQ(dm.ReadCondition("GX.MXC"), 0);
        GxMeasCond block;
        // Copied while the local manager still exists, since the source block is reached through
        // that manager, which goes away on return.
        CopyMeasCondGx(&block, static_cast<GxMeasCond*>(dm.GetFileMeasCond()));
        return block;
    }
    // A window's picture into the folder MVX_SCREENSHOTS names, when it names one.
    static void Picture(CWnd& wnd, const std::string& name) {
        // An unset or empty variable turns pictures off, so callers needn't test for it
        // themselves.
        const char* folder = std::getenv("MVX_SCREENSHOTS");
        if (folder == nullptr || *folder == '\0') return;
        RECT window{};
        wnd.GetWindowRect(&window);
        // The image takes the size of the whole window rectangle, right minus left by bottom minus
        // top, wherever the window stands on the screen. No file is written when the copy fails.
        CImageDC image(window.right - window.left, window.bottom - window.top);
        if (plat::CopyWindowPicture(wnd, image)) image.SavePng(std::string(folder) + "/" + name);
    }
    static GxChanInfo& ChanOf(GxMeasCond& cond, int id) {
        // The position found for the id is used as a subscript directly, so the id must belong to
        // a channel of this block. The reference points into the block and lasts no longer than
        // it.
        return cond.pMchanInfo[FindChanIndexGx(&cond, nullptr, id)];
    }
};

// Writes an LX condition beside the RO-1 one and opens them in turn: the open RO-1 condition from
// the menu, then GX and LX from the list. The order of the recorded names shows which editor each
// route chose.
TEST_F(GxEditorFrame, Ro1ConditionsOpenTheRo1EditorFromTheMenuAndTheListAndLxOnesTheLxEditor) {
    OpenRo1();
    WriteCondition(dataDir.path(), "LX");
    std::vector<std::string> opened;
    const auto editor = [&](CDialog& d) {
        // Both editors carry the same window title, so the dialog's class is what tells them
        // apart. A class that is neither gives "?" and fails the final comparison.
        opened.push_back(dynamic_cast<CGxTestCondDlg*>(&d)   ? "RO-1"
                         : dynamic_cast<CLxTestCondDlg*>(&d) ? "LX"
                                                             : "?");
        EXPECT_EQ(d.GetWindowText(), "試験条件設定");
        plat::PressDialogButton(d, IDCANCEL);
    };
    {
        // The inner block ends this responder once the menu command has run, before the condition
        // list gets the same callback.
        plat::ScopedDialogResponder editors;
        editors.On(kTestCondDlgId, editor);
        Command(kCmdTestCondition);
    }
    FromConditionList("GX", kIdCondListEdit, editor);
    FromConditionList("LX", kIdCondListEdit, editor);
    EXPECT_EQ(opened, (std::vector<std::string>{"RO-1", "RO-1", "LX"}));
}

// Edits the measurement, comment and channel pages in one session, accepts the editor, and looks
// for the values in a fresh read of the file as well as in the frame's own data manager.
TEST_F(GxEditorFrame, EditsOfEveryPageSurviveSavingAndReopening) {
    OpenRo1();
    const int mc = FirstChannelOf(kGxModuleMc), fv = FirstChannelOf(kGxModuleFv);
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    int channelDialogs = 0;
    dialogs.On(kGxChannelDlgId, [&](CDialog& d) {
        auto& dlg = static_cast<CGxChannelDlg&>(d);
        ++channelDialogs;
        // One handler serves both channels and branches on the type code. The MC channel gets the
        // dB check and piston choice 2; the FV channel gets a name and two auxiliary inputs, Misc2
        // landing in inputAux[1] and Misc3 in inputAux[2].
        if (dlg.GetTypeCode() == kGxModuleMc) {
            dlg.CheckDlgButton(kChanDbCheck, BST_CHECKED);
            DlgItem<CComboBox>(&d, kGxChanPistonCombo)->Choose(2);
        } else {
            d.SetDlgItemText(kChanNameEdit, "周波数");
            d.SetDlgItemText(kGxChanMisc2Edit, "3");
            d.SetDlgItemText(kGxChanMisc3Edit, "8");
        }
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kTestCondDlgId, [&](CDialog& d) {
        auto& dlg = static_cast<CGxTestCondDlg&>(d);
        CConditionPage* meas = dlg.GetPage(kTabMeasurement);
        meas->SetDlgItemText(kGxMeasRedrawEdit, "250");
        DlgItem<CComboBox>(meas, kGxMeasClockCombo)->Choose(1);
        dlg.GetPage(kTabComment)->SetDlgItemText(kCommentEdit, "RO-1 の試験");
        // The channel tab is chosen after the clock, because the rate text checked below has to
        // reflect the clock just picked on the measurement page.
        static_cast<CTabCtrl*>(d.GetDlgItem(kTestCondTabCtrl))->Choose(kTabChannels);
        auto& channels = static_cast<CGxChanListPage&>(*dlg.GetPage(kTabChannels));
        CListCtrl& list = channels.GetList();
        EXPECT_EQ(list.GetItemText(0, 3), "1.024kHz");  // the rates follow the new base clock
        for (int id : {mc, fv}) {
            // Sets the state of each row, not just the wanted one, so that the previous channel is
            // deselected and OnProperties sees a single selection. Rows are matched by the channel
            // id in their item data, not by position.
            for (int row = 0; row < list.GetItemCount(); ++row)
                list.SetItemState(row, static_cast<int>(list.GetItemData(row)) == id ? LVIS_SELECTED : 0,
                                  LVIS_SELECTED);
            channels.OnProperties();
        }
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdTestCondition);
    // The streamed text is evaluated only when the assertion fails, that is when a box exists, so
    // indexing the first box is valid there.
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_EQ(channelDialogs, 2);

    GxMeasCond saved = ReadBack();
    // The unary plus makes a temporary value, so the macro doesn't bind a reference to the struct
    // member itself, and small integer types are promoted and print as numbers.
    EXPECT_EQ(+saved.redrawCycle, 250);
    EXPECT_EQ(+saved.DevInfo.baseClockID, 1);
    EXPECT_STREQ(saved.comment, "RO-1 の試験");
    // The flag runs opposite to the check box: checked in the dialog is stored as 0.
    EXPECT_EQ(+ChanOf(saved, mc).dBadjustFlag, 0);
    EXPECT_EQ(+ChanOf(saved, mc).calLevelIndex, 2);
    // The dialog was given no such number; 124.0 follows from piston choice 2, whose index is
    // stored beside it.
    EXPECT_DOUBLE_EQ(+ChanOf(saved, mc).dBstandard, 124.0);
    EXPECT_STREQ(ChanOf(saved, fv).name, "周波数");
    EXPECT_EQ(+ChanOf(saved, fv).inputAux[1], 3);
    EXPECT_EQ(+ChanOf(saved, fv).inputAux[2], 8);
    // The frame read the saved condition back: the data manager shows the edit too.
    EXPECT_EQ(+Dm().GetMeasCond()->redrawCycle, 250);
}

// Converts one channel's unit through the data manager rather than the editor, then checks that
// the new unit reached the file and that neighbouring RO-1 settings were kept.
TEST_F(GxEditorFrame, AnEngineeringUnitConversionOfARo1ChannelSurvivesReopening) {
    OpenRo1();
    ASSERT_EQ(Dm().OpenDataFile("GX_0000_M000.MXD"), 0) << Dm().GetErrorInfo()->detail;
    const int dc = FirstChannelOf(kGxModuleDc);
    EuConvRequest request;
    request.kind = 0;
    request.mode = 1;
    request.in1 = 1.0;
    request.out1 = 4.0;
    request.out2 = 0.5;
    std::strcpy(request.unit, "kPa");
    request.channelId = dc;
    // As the cursor dialog's OK does with a measured channel.
    ASSERT_EQ(Dm().ConvertEngineeringUnit(&request), 0) << Dm().GetErrorInfo()->detail;
    // ReadBack sees only what is on disk, so the conversion and this update of the measured
    // channels must both come before the save.
    Dm().UpdateMeasChannels();
    ASSERT_EQ(Dm().SaveOpenCondition(), 0);
    GxMeasCond saved = ReadBack();
    EXPECT_EQ(+ChanOf(saved, dc).euConvFlag, 0);
    EXPECT_STREQ(ChanOf(saved, dc).unit, "kPa");
    // The settings only the RO-1 block holds stay as they were.
    EXPECT_EQ(+saved.numOfMchannel, 18);
    EXPECT_EQ(+saved.pModInfo[8].baudID, 6);
    EXPECT_EQ(+ChanOf(saved, FirstChannelOf(kGxModulePc)).inputAux[1], 4);
}

// Takes byte images of the condition block and of the after-processing data, edits page after
// page, cancels, and compares. Whole images also catch a change in a field that the test never
// names.
TEST_F(GxEditorFrame, CancelAfterEditsOnEveryTabLeavesTheBlockAndTheGroupsAsTheyWere) {
    OpenRo1();
    // The pointer is kept across the command and read again at the end, so the comparison relies
    // on a cancelled edit leaving the block where it is.
    auto* block = static_cast<GxMeasCond*>(Dm().GetFileMeasCond());
    const std::string before = gxtest::BlockBytes(*block);
    const std::string afterBefore = edtest::AfterBytes(*Dm().GetAfterInfo());
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGxChannelDlgId, [](CDialog& d) {
        // The inner dialogs are accepted with OK, so their edits do reach the editor's pages; only
        // the outer Cancel may throw them away.
        d.SetDlgItemText(kChanNameEdit, "変更");
        plat::PressDialogButton(d, IDOK);
    });
    for (UINT id : {kTyGroupDlgId, kXyGroupDlgId}) {
        dialogs.On(id, [](CDialog& d) {
            d.SetDlgItemText(kGroupNameEdit, "新しい群");
            plat::PressDialogButton(d, IDOK);
        });
    }
    dialogs.On(kTestCondDlgId, [&](CDialog& d) {
        auto& dlg = static_cast<CGxTestCondDlg&>(d);
        auto* tabs = static_cast<CTabCtrl*>(d.GetDlgItem(kTestCondTabCtrl));
        for (int tab = 0; tab < kTestCondTabCount; ++tab) {
            tabs->Choose(tab);
            // A page can refuse to be left, which would keep the old tab current. Checking the tab
            // at once reports that with the text of the box, if one was shown.
            ASSERT_EQ(tabs->GetCurSel(), tab) << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
            CConditionPage* page = dlg.GetPage(tab);
            switch (tab) {
                case kTabMeasurement:
                    page->SetDlgItemText(kGxMeasRedrawEdit, "250");
                    break;
                case kTabChannels: {
                    auto& channels = static_cast<CGxChanListPage&>(*page);
                    // OnProperties works on the selected row, so one is selected first. The
                    // channel dialog it opens is answered by the handler above, which renames the
                    // channel.
                    channels.GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                    channels.OnProperties();
                    break;
                }
                case kTabTrigger:
                    SelectComboData(DlgItem<CComboBox>(page, kTrigModeCombo), 3, 0);
                    page->SetDlgItemText(kTrigIntervalEdit, "2");
                    page->SetDlgItemText(kTrigSaveTimeEdit, "60");
                    page->SetDlgItemText(kTrigPreEdit, "300");
                    break;
                case kTabTyGroups:
                case kTabXyGroups:
                    // Adding runs the group dialog answered above. The count of 1 shows that the
                    // page took the group, while the final comparison shows that the data manager
                    // did not.
                    static_cast<CGxGroupListPage*>(page)->OnAdd();
                    EXPECT_EQ(static_cast<CGxGroupListPage*>(page)->GetGroupCount(), 1);
                    break;
                case kTabCalculation:
                    plat::PressDialogButton(*page, 1302);
                    break;
                case kTabResampling:
                    page->SetDlgItemText(kResampLevelEdit, "2.5");
                    break;
                case kTabComment:
                    page->SetDlgItemText(kCommentEdit, "取り消す");
                    break;
            }
        }
        plat::PressDialogButton(d, IDCANCEL);
    });
    Command(kCmdTestCondition);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(gxtest::BlockBytes(*block), before);
    EXPECT_EQ(edtest::AfterBytes(*Dm().GetAfterInfo()), afterBefore);
}

// The Display menu's group commands and the settings pages' group button on RO-1 data open the
// RO-1 group dialogs; a digital channel's bits reach the group.
TEST_F(GxEditorFrame, TheGroupCommandsOnRo1DataOpenTheRo1GroupDialogs) {
    // A data file is opened as well as the condition, and the group dialog then runs three times:
    // for adding, for the settings command, and through the opener that the settings pages use.
    OpenRo1();
    ASSERT_TRUE(frame->OpenDataFile(dataDir.File("GX_0000_M000.MXD").c_str()));
    const int dio = FirstChannelOf(kGxModuleDio);
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    std::vector<std::string> opened;
    dialogs.On(kGxTyGroupChanDlgId, [dio](CDialog& d) {
        SelectComboData(DlgItem<CComboBox>(&d, kTyChanCombo), dio, 0);
        // The notification is sent explicitly after the choice, so that the dialog reacts to the
        // new channel before its bit list is touched.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kTyChanCombo, CBN_SELCHANGE), 0);
        auto* bits = DlgItem<CListBox>(&d, kTyChanBitList);
        // Clears bit 0 and picks bit 3, leaving 3 as the text in the group's list and 1 << 3 = 8
        // as the stored mask.
        bits->SetSel(0, FALSE);
        bits->SetSel(3, TRUE);
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kTyGroupDlgId, [&](CDialog& d) {
        auto* dlg = dynamic_cast<CGxTyGroupDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        opened.push_back(d.GetWindowText());
        // Only the first run starts with no entries and adds one, which opens the channel dialog
        // above. The later runs find the entry already there and merely check it.
        if (dlg->GetEntries().empty()) {
            d.SetDlgItemText(kGroupNameEdit, "ﾃﾞｼﾞﾀﾙ");
            dlg->OnAdd();
        }
        EXPECT_EQ(dlg->GetList().GetItemText(0, 6), "3");
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdAddGroup);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    ASSERT_EQ(Dm().GetAfterInfo()->numOfTYG, 1);
    const TYGroup& group = Dm().GetAfterInfo()->pTYGroup[0];
    EXPECT_STREQ(group.name, "ﾃﾞｼﾞﾀﾙ");
    EXPECT_EQ(+group.yChan[0].channel, dio);
    EXPECT_EQ(+group.yChan[0].digitalDispBit, 1 << 3);
    Command(kCmdGroupSettings);
    ASSERT_NE(GetGroupDialogOpener(), nullptr);
    // Called directly, without a settings page, with the data manager and group index 0. It
    // accounts for the third recorded title.
    GetGroupDialogOpener()->RunGroupDialog(&Dm(), CGroupDialogOpener::kTyGroup, 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"T-Yグループ追加", "T-Yグループ設定", "T-Yグループ設定"}));
    EXPECT_TRUE(boxes.boxes().empty());
}

// Fills the comment to its limit, so a buffer or file field that is a character short would show
// up as a difference, both in memory and after reading back.
TEST_F(GxEditorFrame, TheCommentCommandOnRo1DataSavesAThousandCharacters) {
    OpenRo1();
    const std::string comment(kCommentTextLimit, 'k');
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kCommentDlgId, [&](CDialog& d) {
        EXPECT_NE(dynamic_cast<CGxCommentDlg*>(&d), nullptr);
        // The edits belong to a page that is a child window of the dialog, so they are set through
        // the page and not through the dialog.
        CWnd* page = d.GetDlgItem(kCommentPageId);
        ASSERT_NE(page, nullptr);
        page->SetDlgItemText(kCommentEdit, comment);
        // The array of edits counts from zero, so entry 1 is the control behind memo2.
        page->SetDlgItemText(kCommentMemoEdits[1], "メモ2");
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdComment);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_EQ(std::string(Dm().GetMeasCond()->comment), comment);
    GxMeasCond saved = ReadBack();
    EXPECT_EQ(std::string(saved.comment), comment);
    EXPECT_STREQ(saved.memo2, "メモ2");
}

// Data > 分割 > ﾄﾘｶﾞｰ on RO-1 data: the RO-1 trigger dialog, with the split modes and the
// virtual channels, and the cut files it asks for.
TEST_F(GxEditorFrame, SplittingRo1DataByTriggerRunsTheRo1TriggerDialog) {
    OpenRo1();
    ASSERT_TRUE(frame->OpenDataFile(dataDir.File("GX_0000_M000.MXD").c_str()));
    const int dc = FirstChannelOf(kGxModuleDc);
    std::vector<std::string> modes;
    std::vector<long> offered;
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kLxTriggerDlgId, [&](CDialog& d) {
        // The dialog is registered under an LX id, so the id alone doesn't prove which one opened;
        // the cast to the RO-1 class does.
        auto* dlg = dynamic_cast<CGxTriggerDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        CGxTriggerPage& page = dlg->GetPage();
        auto* modeCombo = DlgItem<CComboBox>(&page, kTrigModeCombo);
        // The combo texts and channel ids are copied out here because the dialog has closed by the
        // time they are compared.
        for (int i = 0; i < modeCombo->GetCount(); ++i) modes.push_back(modeCombo->GetLBText(i));
        auto* channels = DlgItem<CComboBox>(&page, kTrigChannelCombos[0]);
        for (int i = 0; i < channels->GetCount(); ++i) offered.push_back(channels->GetItemData(i));
        // The mode is picked by item data, not by row, and its notification is sent before the
        // other fields are filled, so that the page has switched to that mode first.
        SelectComboData(modeCombo, 2, 0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kTrigModeCombo, CBN_SELCHANGE), 0);
        DlgItem<CComboBox>(&page, kTrigOnCombination)->Choose(1);
        SelectComboData(channels, dc, 0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kTrigChannelCombos[0], CBN_SELCHANGE), 0);
        page.SetDlgItemText(kTrigLevelEdits[0], "300");
        // Off once the module's second channel reaches 600 (row 60).
        DlgItem<CComboBox>(&page, kTrigOffCombination)->Choose(2);
        // Slot 0 of the trigger arrays holds the start condition and slot 3 the stop condition.
        // The id dc + 1 relies on the module's channels having consecutive ids.
        SelectComboData(DlgItem<CComboBox>(&page, kTrigChannelCombos[3]), dc + 1, 0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(kTrigChannelCombos[3], CBN_SELCHANGE), 0);
        page.SetDlgItemText(kTrigLevelEdits[3], "600");
        DlgItem<CComboBox>(&page, kTrigTypeCombos[3])->SetCurSel(3);
        page.SetDlgItemText(kTrigPostEdit, "10");
        page.SetDlgItemText(kTrigSecondsEdit, "1");
        plat::PressDialogButton(d, IDOK);
    });
    Command(kCmdDataSplitTrigger);
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    EXPECT_EQ(modes, (std::vector<std::string>{"リピート", "時間"}));
    // NONE, the 18 measured channels that are on, then the virtual one.
    ASSERT_FALSE(offered.empty());
    // Reading the last element needs a list that isn't empty, hence the fatal check before it.
    EXPECT_EQ(offered.back(), MakeChannelId(1, 1));
    EXPECT_EQ(Dm().GetAfterInfo()->onnTrigger.chan[0].channel, dc);
    EXPECT_TRUE(plat::FileExists(dataDir.File("GX0000/GX0000_0000_M000.MXD")));
    EXPECT_TRUE(plat::FileExists(dataDir.File("GX0000/GX0000.MXC")));
    // One start and one stop: one cut.
    EXPECT_FALSE(plat::FileExists(dataDir.File("GX0000/GX0000_0001_M000.MXD")));
}

// Only pictures: what the pages and several channel layouts look like (MVX_SCREENSHOTS).
TEST_F(GxEditorFrame, PicturesOfThePagesAndChannelLayouts) {
    // Skips before anything is opened, so an ordinary run doesn't spend time on the dialogs.
    if (std::getenv("MVX_SCREENSHOTS") == nullptr) GTEST_SKIP() << "MVX_SCREENSHOTS names no folder";
    OpenRo1();
    plat::ScopedMessageBoxResponder boxes;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kGxChannelDlgId, [&](CDialog& d) {
        // The type code is part of the file name, so channels of the same type write the same
        // picture and the last one stays.
        Picture(d, FormatText("ro1-channel-%d.png", static_cast<CGxChannelDlg&>(d).GetTypeCode()));
        plat::PressDialogButton(d, IDCANCEL);
    });
    dialogs.On(164, [&](CDialog& d) {
        Picture(d, "ro1-module.png");
        plat::PressDialogButton(d, IDCANCEL);
    });
    dialogs.On(kGxTyGroupChanDlgId, [&](CDialog& d) {
        SelectComboData(DlgItem<CComboBox>(&d, kTyChanCombo), FirstChannelOf(kGxModuleDio), 0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kTyChanCombo, CBN_SELCHANGE), 0);
        Picture(d, "ro1-ty-channel.png");
        plat::PressDialogButton(d, IDOK);
    });
    dialogs.On(kGxXyGroupChanDlgId, [&](CDialog& d) {
        Picture(d, "ro1-xy-channel.png");
        plat::PressDialogButton(d, IDOK);
    });
    for (UINT id : {kTyGroupDlgId, kXyGroupDlgId}) {
        // The id is captured by value because the handler runs long after the loop variable has
        // gone; the other names are captured by reference and outlive the command.
        dialogs.On(id, [&, id](CDialog& d) {
            d.SetDlgItemText(kGroupNameEdit, "群1");
            if (id == kTyGroupDlgId)
                static_cast<CGxTyGroupDlg&>(d).OnAdd();
            else
                static_cast<CGxXyGroupDlg&>(d).OnAdd();
            // Taken after OnAdd, so the picture shows the group with a channel in its list.
            Picture(d, id == kTyGroupDlgId ? "ro1-ty-group.png" : "ro1-xy-group.png");
            plat::PressDialogButton(d, IDOK);
        });
    }
    dialogs.On(kTestCondDlgId, [&](CDialog& d) {
        auto& dlg = static_cast<CGxTestCondDlg&>(d);
        auto* tabs = static_cast<CTabCtrl*>(d.GetDlgItem(kTestCondTabCtrl));
        auto& meas = static_cast<CGxMeasPage&>(*dlg.GetPage(kTabMeasurement));
        Picture(d, "ro1-page-meas.png");
        meas.GetModuleList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        meas.OnProperties();
        tabs->Choose(kTabChannels);
        Picture(d, "ro1-page-channels.png");
        auto& channels = static_cast<CGxChanListPage&>(*dlg.GetPage(kTabChannels));
        CListCtrl& list = channels.GetList();
        // Visits rows 0, 2, 4 up to 16, nine channel dialogs in all, and gives each a selection of
        // its own by clearing the other rows.
        for (int row = 0; row < 18; row += 2) {
            for (int r = 0; r < list.GetItemCount(); ++r)
                list.SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
            channels.OnProperties();
        }
        tabs->Choose(kTabTrigger);
        CConditionPage* trigger = dlg.GetPage(kTabTrigger);
        SelectComboData(DlgItem<CComboBox>(trigger, kTrigModeCombo), 2, 0);
        // The page is told of the mode change before the start condition is filled in, so that the
        // picture shows the layout belonging to that mode.
        trigger->SendMessage(WM_COMMAND, MAKEWPARAM(kTrigModeCombo, CBN_SELCHANGE), 0);
        DlgItem<CComboBox>(trigger, kTrigOnCombination)->Choose(1);
        SelectComboData(DlgItem<CComboBox>(trigger, kTrigChannelCombos[0]), FirstChannelOf(kGxModuleDio), 0);
        trigger->SendMessage(WM_COMMAND, MAKEWPARAM(kTrigChannelCombos[0], CBN_SELCHANGE), 0);
        Picture(d, "ro1-page-trigger.png");
        trigger->SetDlgItemText(kTrigSecondsEdit, "10");
        tabs->Choose(kTabTyGroups);
        static_cast<CGxGroupListPage*>(dlg.GetPage(kTabTyGroups))->OnAdd();
        tabs->Choose(kTabXyGroups);
        static_cast<CGxGroupListPage*>(dlg.GetPage(kTabXyGroups))->OnAdd();
        Picture(d, "ro1-page-xy-groups.png");
        tabs->Choose(kTabCalculation);
        Picture(d, "ro1-page-calc.png");
        // Cancel, because the groups and trigger values were entered only to fill the pictures.
        plat::PressDialogButton(d, IDCANCEL);
    });
    Command(kCmdTestCondition);
}

}  // namespace
