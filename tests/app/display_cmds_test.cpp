// The Display menu's group commands, toggles, scale commands, comment and trigger memo, on the
// program's frame with views that record what reaches them, and on the real graphs of a
// recorded measurement.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/group_list_dlg.h"
#include "app/trigger_memo_dlg.h"
#include "app_fixture.h"
#include "condition/comment_page.h"
#include "condition/group_dlgs.h"
#include "data/files/record_io.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "fake_view_graph.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/multi_view.h"
#include "graph/dummy_family.h"
#include "graph/timeseries/main_ty_graph.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/file.h"
#include "platform/gui/menu.h"
#include "platform/message_box.h"
#include "res/display_dialogs.h"
#include "road_fixture.h"

namespace {

// The frame of the program, recording the user messages it gets.
class DisplayFrame : public CMainFrame {
public:
    // Keeps a message before passing it on, so the list holds it whatever the base class then
    // does. WM_USER is 0x400, so WM_COMMAND and other system messages stay out and 0x402 gets in.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER) messages.push_back(message);
        return CMainFrame::WindowProc(message, wParam, lParam);
    }
    // The command updates a popup menu runs as it opens.
    void OpenPopup(CMenu* popup) { OnInitMenuPopup(popup, 0, FALSE); }
    // In order of arrival. Command() empties the list first, so after a command it tells only what
    // that command caused.
    std::vector<UINT> messages;
};

class DisplayApp : public CExtApp {
protected:
    // SetUp casts the app's main frame to DisplayFrame, and that cast succeeds only because the
    // app builds its frame here.
    std::unique_ptr<CFrameWnd> CreateMainFrame() override { return std::make_unique<DisplayFrame>(); }
};

// A main T-Y view (or a view of another type) whose settings record starts with its group.
class GroupView : public FakeViewGraph, public CGraphSettingsBlocks {
public:
    // The log belongs to the test; the view just keeps writing to it, so it must stay alive while
    // notices can arrive.
    GroupView(std::vector<SeenNotice>* log, int type, std::int32_t group)
        : FakeViewGraph(log, type, "v", 0x01), record{group} {}
    // Gives out the record itself and not a copy: four bytes whose first integer is the group. A
    // test that changes record[0] thereby changes which group the commands take as shown.
    std::span<BYTE> GetSettingsRecord() override { return {reinterpret_cast<BYTE*>(record), sizeof record}; }
    std::int32_t record[1];
};

// A pane of a multi view with its group in its settings record; every notice is logged.
class GroupPane : public CGraph2D, public CGraphSettingsBlocks {
public:
    // The type is the graph kind the commands look at to tell a T-Y, an X-Y and another pane
    // apart; the log is borrowed from the test.
    GroupPane(std::vector<SeenNotice>* log, int type, std::int32_t group)
        : CGraph2D(1, 0, type, 0, nullptr), record{group}, log_(log) {}
    std::span<BYTE> GetSettingsRecord() override { return {reinterpret_cast<BYTE*>(record), sizeof record}; }
    // Logs the notice as "send" and returns the answer field, so a test can steer what the sender
    // does next.
    intptr_t HandleNotice(const DisplayNotice& n) override {
        log_->push_back({"send", n.code, n.wParam, n.lParam});
        return answer;
    }
    // Logged as "broadcast", which lets a test tell a notice to every graph from one to the
    // selected graph. The result stays 0 whatever the answer field holds.
    intptr_t HandleNoticeAll(const DisplayNotice& n) override {
        log_->push_back({"broadcast", n.code, n.wParam, n.lParam});
        return 0;
    }
    std::int32_t record[1];
    // Reply to single notices. The graph clear test sets it to 4 and finds the 4 again as wParam
    // of the broadcast that follows.
    intptr_t answer = 0;

private:
    // Not owned; shared by all panes and views of a test, so the order of entries is the order
    // across graphs.
    std::vector<SeenNotice>* log_;
};

// Fixture with one condition, five T-Y groups, three X-Y groups and three views. Tests call
// Command() and then compare the notices, the frame's messages and the group tables.
class DisplayCmdsTest : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance());
        frame = dynamic_cast<DisplayFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
        CLxDataManager& dm = app.dataManagers[0];
        // The add commands need this state: with the flags at 0 they end in a failure message.
        dm.SetStateFlags(kStateConditionOpen);
        // With this value the group dialogs open; the group settings test switches to 20 to get a
        // message box instead.
        dm.SetHardware(1);
        // Five groups here against three X-Y groups below, so a count or an index shows which
        // table a command worked on.
        for (const char* name : {"G0", "G1", "G2", "G3", "G4"}) {
            TYGroup group;
            std::strcpy(group.name, name);
            dm.AddTYGroup(group);
        }
        for (const char* name : {"X0", "X1", "X2"}) {
            XYGroup group;
            std::strcpy(group.name, name);
            dm.AddXYGroup(group);
        }
        // View 0: the main T-Y view on group 2; view 1: a multi view with a T-Y, an X-Y on group 1
        // and an FFT-2D pane; view 2: a bar graph.
        views().AddView(std::make_unique<GroupView>(&seen, kViewMainTy, 2));
        // Tests address views by number, so the order of the AddView calls matters: this one must
        // become view 1.
        auto multiView = std::make_unique<CMultiView>("multi", 1, 0, nullptr);
        // Taken before ownership moves into the view set; the pointer is only good while the set
        // keeps the view.
        multi = multiView.get();
        // The order fixes the pane numbers used with ShowPane: 0 is T-Y, 1 is X-Y and 2 is FFT-2D.
        for (auto [type, group] :
             {std::pair{kAnalysisTy, 0}, std::pair{kAnalysisXy, 1}, std::pair{kAnalysisFft2D, 0}}) {
            // Declared with the base type because AddPane is given the pointer variable itself,
            // and a pointer to GroupPane would not match.
            std::unique_ptr<CGraph2D> pane = std::make_unique<GroupPane>(&seen, type, group);
            multi->AddPane(pane);
        }
        views().AddView(std::move(multiView));
        views().AddView(std::make_unique<GroupView>(&seen, kViewBarGraph, 0));
        views().SetCurrentView(0);
    }
    // Runs even when SetUp stopped at an assertion, so the frame may still be null. The window
    // goes before ExitInstance ends the app it belongs to.
    void TearDown() override {
        if (frame != nullptr) frame->DestroyWindow();
        app.ExitInstance();
    }

    CViewSet& views() { return app.viewSets[0]; }
    CLxDataManager& dm() { return app.dataManagers[0]; }
    // Both logs are emptied first, so each check sees one command alone. SendMessage returns after
    // the handler has run, so results can be compared at once; only posted messages would need
    // pumping. A high word of 0 marks the command as coming from a menu.
    void Command(UINT id) {
        seen.clear();
        frame->messages.clear();
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    // Makes the multi view current as well, since selecting a pane alone would leave the commands
    // on another view.
    void ShowPane(int pane) {
        views().SetCurrentView(1);
        multi->SelectPane(pane);
    }
    // What reached the graphs, without the zoom question of the menus' command updates.
    std::vector<SeenNotice> Seen(const char* way = nullptr) const {
        // Keeps the order of arrival. Without a way, all entries but code 57 come back; otherwise
        // just those logged as "send", "broadcast" or "post".
        std::vector<SeenNotice> out;
        for (const SeenNotice& n : seen)
            if ((way == nullptr || n.way == way) && n.code != 57) out.push_back(n);
        return out;
    }
    std::vector<std::string> TyNames() {
        std::vector<std::string> names;
        for (int i = 0; i < dm().GetTYGroupCount(); ++i) names.emplace_back(dm().GetTYGroup(i)->name);
        return names;
    }
    // Tells whether the last command made the frame get 0x402, the follow-up expected when an axis
    // change has to show in the bars.
    bool Sent0x402() const {
        for (UINT m : frame->messages)
            if (m == 0x402) return true;
        return false;
    }
    // Asks the app's update handler directly, with no menu attached, and returns the check it set.
    // The menu itself is tested separately by opening its popup.
    int Check(int id) {
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(id);
        app.OnUpdateCommandUI(&ui);
        return ui.m_nCheck;
    }

    DisplayApp app;
    DisplayFrame* frame = nullptr;
    CMultiView* multi = nullptr;
    // The views and panes hold a pointer to this vector, so it may be cleared but not replaced by
    // another object.
    std::vector<SeenNotice> seen;
};

// wParam is unsigned, so a notice carrying -1 must be compared with the converted value.
const WPARAM kMinusOne = static_cast<WPARAM>(-1);

// Goes through No, Yes, and then Yes on an X-Y pane. The group to delete comes from the settings
// record of the selected graph, here group 2.
TEST_F(DisplayCmdsTest, DeletingTheShownGroupAsksThenRemovesItAndStepsBack) {
    plat::ScopedMessageBoxResponder boxes;
    // Answers are used up in the order they are pushed, so each one must be queued before the
    // command that asks.
    boxes.Push(IDNO);
    Command(33124);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "T-Yグループを削除します。よろしいですか？");
    EXPECT_EQ(boxes.boxes()[0].caption, "Mvx");
    EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(dm().GetTYGroupCount(), 5);
    EXPECT_TRUE(Seen("send").empty());

    boxes.Push(IDYES);
    Command(33124);
    // Only G2 is missing and the rest keep their order; later groups move down by one index.
    EXPECT_EQ(TyNames(), (std::vector<std::string>{"G0", "G1", "G3", "G4"}));
    // This is the same notice the step command 32874 sends, so the graph moves back one group
    // after the delete.
    EXPECT_EQ(Seen("send"), (std::vector<SeenNotice>{{"send", 6, kMinusOne, 0}}));

    // An X-Y pane asks about its own kind and removes its group.
    ShowPane(1);
    boxes.Push(IDYES);
    Command(33124);
    EXPECT_EQ(boxes.boxes().back().text, "X-Yグループを削除します。よろしいですか？");
    // The pane shows group 1, which is X1. Once it is gone X2 slides from index 2 to index 1,
    // which the next check reads.
    ASSERT_EQ(dm().GetXYGroupCount(), 2);
    EXPECT_STREQ(dm().GetXYGroup(1)->name, "X2");
}

TEST_F(DisplayCmdsTest, AFailedDeleteIsReportedWithTheManagersErrorAndSendsNothing) {
    // The graph still shows a group that is no longer there.
    dynamic_cast<GroupView*>(views().GetView(0))->record[0] = 7;
    // Two answers are needed: Yes to the question and OK to the error box that follows it.
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    boxes.Push(IDOK);
    Command(33124);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    char text[260] = {};
    // The expected text is looked up from the error code, so the test holds if the wording of the
    // table changes.
    EXPECT_EQ(boxes.boxes()[1].text, GetErrorText(text, kErrorBadSelectedGroup));
    EXPECT_EQ(boxes.boxes()[1].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(dm().GetTYGroupCount(), 5);
    EXPECT_TRUE(Seen("send").empty());
}

// Runs the add command once on an X-Y pane with OK and once on the T-Y view with Cancel.
TEST_F(DisplayCmdsTest, AddingRunsTheEditorsGroupDialogAndShowsTheNewGroup) {
    plat::ScopedDialogResponder dialogs;
    std::string caption;
    // Starts at -1 so that a later 0 proves both that the handler ran and that the dialog opened
    // with an empty list.
    int entries = -1;
    // Runs while the dialog is open. It reads the caption and the list first, before the name is
    // set and OK closes it.
    dialogs.On(kXyGroupDlgId, [&](CDialog& d) {
        caption = d.GetWindowText();
        entries = dynamic_cast<CLxXyGroupDlg&>(d).GetList().GetItemCount();
        d.SetDlgItemText(kGroupNameEdit, "新しいXY");
        plat::PressDialogButton(d, IDOK);
    });
    ShowPane(1);
    Command(33123);
    EXPECT_EQ(caption, "X-Yグループ追加");
    EXPECT_EQ(entries, 0);
    ASSERT_EQ(dm().GetXYGroupCount(), 4);
    const XYGroup* added = dm().GetXYGroup(3);
    EXPECT_STREQ(added->name, "新しいXY");
    // Channel 5 stands for the channels the user left alone: they get a line width of 1 and no
    // channel, written as -1.
    EXPECT_EQ(added->xChan[5].line.width, 1);
    EXPECT_EQ(added->xChan[5].xCchannel, -1);
    // Three groups existed, so the new one has index 3, and notice 1 carries that index to the
    // selected graph.
    EXPECT_EQ(Seen("send"), (std::vector<SeenNotice>{{"send", 1, 3, 0}}));

    // Cancel adds nothing and sends nothing.
    dialogs.On(kTyGroupDlgId, [&](CDialog& d) {
        caption = d.GetWindowText();
        plat::PressDialogButton(d, IDCANCEL);
    });
    views().SetCurrentView(0);
    Command(33123);
    EXPECT_EQ(caption, "T-Yグループ追加");
    EXPECT_EQ(dm().GetTYGroupCount(), 5);
    EXPECT_TRUE(Seen("send").empty());
}

// Both dialogs would be answered with OK, so the missing condition is what stops the add. Whether
// the dialogs open at all is not checked, just the two failure boxes and the absence of notices.
TEST_F(DisplayCmdsTest, AddingWithoutAConditionShowsTheFailureOfItsKind) {
    dm().SetStateFlags(0);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kTyGroupDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    dialogs.On(kXyGroupDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    plat::ScopedMessageBoxResponder boxes;
    Command(33123);
    ShowPane(1);
    Command(33123);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "T-Yグループの追加に失敗しました");
    EXPECT_EQ(boxes.boxes()[1].text, "X-Yグループの追加に失敗しました");
    EXPECT_EQ(boxes.boxes()[1].caption, "Mvx");
    EXPECT_EQ(boxes.boxes()[1].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_TRUE(Seen("send").empty());
}

TEST_F(DisplayCmdsTest, TheGroupListShowsTheKindsNamesAndNeedsASelection) {
    plat::ScopedDialogResponder dialogs;
    std::vector<std::string> names;
    bool stayedOpen = false;
    dialogs.On(kIdGroupListDlg, [&](CDialog& d) {
        auto& list = dynamic_cast<CGroupListDlg&>(d);
        for (int i = 0; i < list.groupList.GetCount(); ++i) names.push_back(list.groupList.GetText(i));
        EXPECT_EQ(list.groupList.GetCurSel(), -1);
        // OK with nothing selected must leave the dialog open, which HasEnded shows. Only the
        // second OK, after entry 2 is selected, ends it.
        plat::PressDialogButton(d, IDOK);
        stayedOpen = !d.HasEnded();
        list.groupList.SetCurSel(2);
        plat::PressDialogButton(d, IDOK);
    });
    ShowPane(1);
    // The shortcut does not go through Command(), so the log has to be emptied by hand.
    seen.clear();
    // Ctrl+G opens the list.
    EXPECT_TRUE(frame->TranslateAccelerator('G', FCONTROL));
    EXPECT_EQ(names, (std::vector<std::string>{"X0", "X1", "X2"}));
    EXPECT_TRUE(stayedOpen);
    // The index of the chosen entry travels as wParam of notice 1, as it does for a newly added
    // group.
    EXPECT_EQ(Seen("send"), (std::vector<SeenNotice>{{"send", 1, 2, 0}}));

    // The main T-Y view lists the T-Y groups; Cancel sends nothing.
    names.clear();
    // The newer responder answers this dialog while it lives, so the earlier handler, which
    // presses OK, is not used again.
    plat::ScopedDialogResponder cancelling;
    cancelling.On(kIdGroupListDlg, [&](CDialog& d) {
        auto& list = dynamic_cast<CGroupListDlg&>(d);
        for (int i = 0; i < list.groupList.GetCount(); ++i) names.push_back(list.groupList.GetText(i));
        plat::PressDialogButton(d, IDCANCEL);
    });
    views().SetCurrentView(0);
    Command(32811);
    EXPECT_EQ(names, (std::vector<std::string>{"G0", "G1", "G2", "G3", "G4"}));
    EXPECT_TRUE(Seen("send").empty());
}

// Covers OK, Cancel, a group index out of range and another hardware value, all with the same
// command.
TEST_F(DisplayCmdsTest, GroupSettingsEditTheShownGroupInPlaceAndReselectIt) {
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kTyGroupDlgId, [](CDialog& d) {
        d.SetDlgItemText(kGroupNameEdit, "改名");
        plat::PressDialogButton(d, IDOK);
    });
    Command(32867);
    EXPECT_STREQ(dm().GetTYGroup(2)->name, "改名");
    // The view is told to show its group again; no notice goes to the selected graph.
    EXPECT_TRUE(Seen("send").empty());
    // Notice 2 carries the group index 2 as wParam and 1 as lParam.
    EXPECT_EQ(Seen("broadcast"), (std::vector<SeenNotice>{{"broadcast", 2, 2, 1}}));

    plat::ScopedDialogResponder cancelling;
    cancelling.On(kTyGroupDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDCANCEL); });
    Command(32867);
    EXPECT_TRUE(Seen().empty());
    EXPECT_STREQ(dm().GetTYGroup(2)->name, "改名");

    // A group the data no longer has opens nothing.
    dynamic_cast<GroupView*>(views().GetView(0))->record[0] = 9;
    Command(32867);
    EXPECT_EQ(cancelling.asked().size(), 1u);

    // A condition of another recorder has no group dialog in this build.
    dm().SetHardware(20);
    // Back to a group that exists, so that only the hardware value can be the reason no dialog
    // opens.
    dynamic_cast<GroupView*>(views().GetView(0))->record[0] = 0;
    plat::ScopedMessageBoxResponder boxes;
    Command(32867);
    EXPECT_EQ(cancelling.asked().size(), 1u);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// Views 2 and 1 stand for graphs without groups. The four group commands must stay silent there,
// while the two step commands are sent without regard to the graph.
TEST_F(DisplayCmdsTest, GroupCommandsOutsideAGroupGraphDoNothingButTheStepsAlwaysSend) {
    plat::ScopedDialogResponder dialogs;
    plat::ScopedMessageBoxResponder boxes;
    for (int view : {2, 1}) {
        views().SetCurrentView(view);
        if (view == 1) multi->SelectPane(2);  // the FFT-2D pane
        for (UINT id : {32811u, 32867u, 33123u, 33124u}) {
            Command(id);
            EXPECT_TRUE(Seen().empty()) << id;
        }
        // What the steps send on these views is not compared here; the checks after the loop only
        // make sure that no dialog or box appeared.
        Command(32874);
        Command(32868);
    }
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(boxes.boxes().empty());
    views().SetCurrentView(0);
    Command(32874);
    // The direction is in wParam: -1 steps to the previous group and 1, below, to the next.
    EXPECT_EQ(Seen("send"), (std::vector<SeenNotice>{{"send", 6, kMinusOne, 0}}));
    Command(32868);
    EXPECT_EQ(Seen("send"), (std::vector<SeenNotice>{{"send", 6, 1, 0}}));
}

// Each row selects a graph, runs one command and expects exactly one notice with zero parameters,
// plus 0x402 only where the refresh column says so.
TEST_F(DisplayCmdsTest, ScaleCommandsSendTheirNoticeAndTheAxisFollowUpWhereTheTimeBarShowsIt) {
    struct Case {
        int view;
        int pane;  // -1: not a multi view
        UINT command;
        UINT notice;
        bool refresh;
    };
    // These become views 3, 4 and 5, the numbers the table below uses.
    views().AddView(std::make_unique<GroupView>(&seen, kViewFft3D, 0));        // 3
    views().AddView(std::make_unique<GroupView>(&seen, kViewFreqTrack3D, 0));  // 4
    views().AddView(std::make_unique<GroupView>(&seen, kViewCbTrack3D, 0));    // 5
    // The notice depends on the command alone, but the follow-up depends on the graph too: 32987
    // sends 63 on views 4 and 5, yet only view 5 gets 0x402. Likewise 32982 refreshes on the main
    // T-Y view and not on the FFT-2D pane.
    const Case cases[] = {
        {0, -1, 32982, 58, true},  {1, 0, 32983, 59, true},   {1, 2, 32982, 58, false},
        {1, 1, 32984, 60, false},  {0, -1, 32985, 61, false}, {3, -1, 32986, 62, true},
        {4, -1, 32987, 63, false}, {5, -1, 32987, 63, true},  {0, -1, 32986, 62, false},
        {0, -1, 32980, 56, false}, {0, -1, 32889, 18, false}, {0, -1, 33018, 66, false},
        {3, -1, 33019, 67, false}, {0, -1, 33037, 68, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " on view " << c.view << " pane " << c.pane);
        views().SetCurrentView(c.view);
        // Rows with pane -1 skip this; the multi view is not current then, so its old selection
        // does not matter.
        if (c.pane >= 0) multi->SelectPane(c.pane);
        Command(c.command);
        EXPECT_EQ(Seen("send"), (std::vector<SeenNotice>{{"send", c.notice, 0, 0}}));
        EXPECT_EQ(Sent0x402(), c.refresh);
    }
}

TEST_F(DisplayCmdsTest, ModeTogglesFlipTheirFlagAndTheMenuChecksFollow) {
    CMenu* display = frame->GetMenu()->GetSubMenu(4);
    ASSERT_NE(display, nullptr);
    // Checks are worked out when the popup opens, so it must be opened before each read; otherwise
    // the state from the last opening would be returned.
    auto menuChecked = [&](UINT id) {
        frame->OpenPopup(display);
        return (display->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) == MF_CHECKED;
    };
    struct Toggle {
        UINT command;
        // A pointer to the app's flag lets one loop test both commands; app.*flag reads it from
        // the running app.
        int CMvxApp::*flag;
    };
    // Each command runs twice, 0 to 1 and back to 0, so a command that only sets its flag would
    // fail on the second press.
    for (const Toggle t : {Toggle{32979, &CMvxApp::zoomMode}, Toggle{32846, &CMvxApp::syncAllGraphs}}) {
        Command(t.command);
        EXPECT_EQ(app.*t.flag, 1);
        EXPECT_EQ(Check(static_cast<int>(t.command)), 1);
        EXPECT_TRUE(menuChecked(t.command));
        EXPECT_TRUE(Seen().empty());
        Command(t.command);
        EXPECT_EQ(app.*t.flag, 0);
        EXPECT_FALSE(menuChecked(t.command));
    }

    // Pause: 28 then 29, each to every graph of the current view, then to every view's data event.
    ShowPane(0);
    Command(32906);
    EXPECT_EQ(app.displayPaused, 1);
    EXPECT_TRUE(menuChecked(32906));
    // Three broadcasts come from the three panes of view 1. The two posts come from views 0 and 2,
    // since the multi view's panes do not log that way.
    const std::vector<SeenNotice> paused{{"broadcast", 28, 0, 0},
                                         {"broadcast", 28, 0, 0},
                                         {"broadcast", 28, 0, 0},
                                         {"post", 28, 0, 0},
                                         {"post", 28, 0, 0}};
    EXPECT_EQ(Seen(), paused);
    Command(32906);
    EXPECT_EQ(app.displayPaused, 0);
    EXPECT_FALSE(menuChecked(32906));
    // Resuming takes the same five steps as pausing, with code 29 in place of 28; the first and
    // last entries are enough to show it.
    ASSERT_EQ(Seen().size(), 5u);
    EXPECT_EQ(Seen()[0].code, 29u);
    EXPECT_EQ(Seen()[4], (SeenNotice{"post", 29, 0, 0}));
}

// Three conditions decide what a clear does: the kind of the selected pane, the buffer flag and
// the pane's own answer.
TEST_F(DisplayCmdsTest, GraphClearOnlyOnAnXyPaneAndEveryGraphOfTheViewWithTheRealtimeBuffer) {
    auto* xy = dynamic_cast<GroupPane*>(multi->GetPane(1));
    xy->answer = 4;
    ShowPane(0);
    Command(32990);
    EXPECT_TRUE(Seen().empty());
    ShowPane(1);
    Command(32990);
    // With the buffer flag not set, only the selected pane is told, although it would answer 4.
    EXPECT_EQ(Seen(), (std::vector<SeenNotice>{{"send", 44, kMinusOne, 0}}));
    app.RtXYbufFlag = 1;
    Command(32990);
    // One notice to the selected pane and then three broadcasts, one per pane, give four entries.
    // The pane's answer of 4 is passed on as their wParam.
    ASSERT_EQ(Seen().size(), 4u);
    EXPECT_EQ(Seen()[1], (SeenNotice{"broadcast", 44, 4, 0}));
    // A graph that answers below 0 clears itself alone.
    xy->answer = -1;
    Command(32990);
    EXPECT_EQ(Seen().size(), 1u);
}

// A kind a family plugs in is followed by its descriptor's answers alone: with them set, the X-
// and Z-axis steps refresh the bars, the graph clear reaches it, the group bar lists the groups
// of its kind and a dragged thumb waits for the release; without them, none of these.
TEST_F(DisplayCmdsTest, AFamilysOwnKindIsFollowedByItsDescriptorsAnswers) {
    std::unique_ptr<CGraph2D> pane = std::make_unique<GroupPane>(&seen, dummyfamily::kKind, 1);
    // The multi view already has panes 0 to 2, so this one becomes pane 3.
    ASSERT_EQ(multi->AddPane(pane), 0);
    CTimeToolBar& bar = frame->m_wndTimeBar;
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "answers set" : "no answers");
        // Lives for one pass of the loop, so the second pass starts without the answers set in the
        // first.
        dummyfamily::ScopedDummyFamily family([answers](GraphKindDescriptor& d) {
            if (!answers) return;
            d.displayGroup = DisplayGroupKind::kXy;
            d.clearsPoints = true;
            d.refreshAfterXSteps = true;
            d.refreshAfterZSteps = true;
            d.holdsThumbTrack = true;
        });
        ShowPane(3);
        Command(32982);  // X軸 x2
        EXPECT_EQ(Sent0x402(), answers);
        Command(32987);  // Z軸 1/2
        EXPECT_EQ(Sent0x402(), answers);
        Command(32990);  // ｸﾞﾗﾌｸﾘｱ
        const std::vector<SeenNotice> cleared{{"send", 44, kMinusOne, 0}};
        EXPECT_EQ(Seen(), answers ? cleared : std::vector<SeenNotice>{});
        frame->FillGroupCombo();
        // SetUp adds three X-Y groups, so the combo lists three entries when the kind says it
        // shows X-Y groups and none otherwise.
        EXPECT_EQ(frame->m_wndGroupBar.groupCombo.GetCount(), answers ? 3 : 0);

        dm().SetStateFlags(kStateDataOpen);
        // With a step of 1.0, dragging to position 5 means time 5.0. A kind that holds the thumb
        // leaves the time at 1.0 during the drag.
        bar.maxPosition = 10;
        bar.step = 1.0;
        bar.time = 1.0;
        bar.OnSliderScroll(SB_THUMBTRACK, 5);
        EXPECT_DOUBLE_EQ(bar.time, answers ? 1.0 : 5.0);
        // Delivers what is still queued while the data state holds, before the flags go back to
        // the state SetUp gave them for the next pass.
        plat::PumpMessages();
        dm().SetStateFlags(kStateConditionOpen);
    }
}

TEST_F(DisplayCmdsTest, ToolBarTogglesFlipTheirRowAndBarAndTheChecksFollow) {
    // Points at the app's own layout row, so the same pointer shows the new value after each
    // command.
    ToolBarLayoutRow* row = FindLayoutRowByCommand(app.toolBarLayout, 32924);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->visible, 1);
    ASSERT_TRUE(frame->m_wndTimeBar.IsWindowVisible());
    Command(32924);
    EXPECT_EQ(row->visible, 0);
    EXPECT_FALSE(frame->m_wndTimeBar.IsWindowVisible());
    EXPECT_EQ(Check(32924), 0);
    Command(32924);
    EXPECT_EQ(row->visible, 1);
    EXPECT_TRUE(frame->m_wndTimeBar.IsWindowVisible());
    EXPECT_EQ(Check(32924), 1);
    CMenu* bars = frame->GetMenu()->GetSubMenu(4)->GetSubMenu(24);
    ASSERT_NE(bars, nullptr);
    // Hides the bar once more so that the popup is checked in both states, first unchecked and
    // then checked.
    Command(32924);
    frame->OpenPopup(bars);
    EXPECT_EQ(bars->GetMenuState(32924, MF_BYCOMMAND) & MF_CHECKED, 0u);
    Command(32924);
    frame->OpenPopup(bars);
    EXPECT_EQ(bars->GetMenuState(32924, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // These bars need not start visible, so each check compares with the value before the command:
    // 1 becomes 0 and 0 becomes 1.
    for (UINT id : {32915u, 32916u, 32917u, 32914u, 32923u, 32981u}) {
        ToolBarLayoutRow* other = FindLayoutRowByCommand(app.toolBarLayout, static_cast<int>(id));
        ASSERT_NE(other, nullptr) << id;
        const int before = other->visible;
        Command(id);
        EXPECT_EQ(other->visible, 1 - before) << id;
        EXPECT_EQ(Check(static_cast<int>(id)), 1 - before) << id;
    }
}

// Uses the dialog class directly, without a command or a file: text goes in by SetText, is changed
// by the handler and comes out by GetText.
TEST_F(DisplayCmdsTest, TheTriggerMemoDialogCarriesItsText) {
    plat::ScopedDialogResponder dialogs;
    std::string shown;
    dialogs.On(kIdTriggerMemoDlg, [&](CDialog& d) {
        shown = d.GetDlgItemText(kIdTriggerMemoEdit);
        EXPECT_EQ(d.GetWindowText(), "ﾄﾘｶﾞﾒﾓ編集");
        EXPECT_EQ(d.GetDlgItemText(kIdTriggerMemoLabel), "ﾄﾘｶﾞﾒﾓ");
        d.SetDlgItemText(kIdTriggerMemoEdit, "二行目なし");
        plat::PressDialogButton(d, IDOK);
    });
    CTriggerMemoDlg dialog;
    const std::string text = "メモ";
    dialog.SetText(&text);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, "メモ");
    std::string out;
    dialog.GetText(&out);
    EXPECT_EQ(out, "二行目なし");
    CTriggerMemoDlg empty;
    // A null text is accepted and gives an empty edit field, as the last check of this test shows.
    empty.SetText(nullptr);
    plat::ScopedDialogResponder cancelling;
    cancelling.On(kIdTriggerMemoDlg, [&](CDialog& d) {
        shown = d.GetDlgItemText(kIdTriggerMemoEdit);
        plat::PressDialogButton(d, IDCANCEL);
    });
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "");
}

// Makes a folder refuse new and removed files while it lives, even to the superuser (by the
// immutable attribute where the file system has one); `ok` false when neither way works.
class FrozenFolder {
public:
    // Mode bits come first. The superuser is not bound by them, so the folder is probed, and only
    // if it still accepts files is the immutable attribute tried. After an early return the
    // descriptor stays -1 and there is no attribute to undo.
    explicit FrozenFolder(const std::string& path) : path_(path) {
        ::chmod(path_.c_str(), 0555);
        if (Refuses()) {
            ok = true;
            return;
        }
        fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // Reads the present flags first so that setting the new one keeps the others.
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
        // Setting the attribute is not taken as proof; the folder is probed again before it counts
        // as frozen.
        ok = immutable_ && Refuses();
    }
    ~FrozenFolder() {
        // The attribute must go before the chmod below, because an immutable folder refuses a
        // change of mode too. Left in place, it would also keep the test's files from being
        // removed.
        if (immutable_) {
            int flags = 0;
            ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
        ::chmod(path_.c_str(), 0755);
    }
    // Must be checked before relying on a failed write; when false, writes into the folder may
    // still succeed.
    bool ok = false;

private:
    // Tries to create a file, which tests the real effect and not the mode bits. If it succeeds,
    // the file is removed again so the folder's contents stay as they were.
    bool Refuses() const {
        const std::string probe = path_ + "/probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    std::string path_;
    // Kept open for the destructor, which clears the attribute through it; -1 when it was not
    // needed or could not be opened.
    int fd_ = -1;
    bool immutable_ = false;
};

using DisplayRoadTest = RoadTest;

TEST_F(DisplayRoadTest, CommentAndTriggerMemoRoundTripThroughTheirFiles) {
    ASSERT_TRUE(RecordOneTrigger("A"));
    CLxDataManager& manager = app.dataManagers[0];
    ASSERT_NE(State() & kStateDataOpen, 0);
    // The memo shares the first 11 characters of the data file name: A_0000_M000.MXD gives
    // A_0000_M000.CMT.
    const std::string memoPath = dataDir.File(manager.GetDataFileNameString().substr(0, 11) + ".CMT");
    ASSERT_EQ(manager.GetDataFileNameString(), "A_0000_M000.MXD");
    // Makes sure the first command creates the memo and does not replace one left by the
    // recording.
    plat::DeleteFile(memoPath);

    // The memo: written, read back into the dialog, replaced, and removed when emptied.
    plat::ScopedDialogResponder dialogs;
    std::string shown, typed = "一回目";
    int press = IDOK;
    // Captures by reference, so the later changes to typed and press decide what the same handler
    // does next time. The old text is saved before it is overwritten, which shows what was read
    // from the file.
    dialogs.On(kIdTriggerMemoDlg, [&](CDialog& d) {
        shown = d.GetDlgItemText(kIdTriggerMemoEdit);
        d.SetDlgItemText(kIdTriggerMemoEdit, typed);
        plat::PressDialogButton(d, press);
    });
    Command(33242);
    std::string onDisk;
    ASSERT_EQ(ReadTextFile(memoPath.c_str(), onDisk), 0);
    EXPECT_EQ(onDisk, "一回目");
    typed = "二回目";
    Command(33242);
    EXPECT_EQ(shown, "一回目");
    ASSERT_EQ(ReadTextFile(memoPath.c_str(), onDisk), 0);
    EXPECT_EQ(onDisk, "二回目");

    // A memo that cannot be written is reported with its path and the old one stays.
    plat::ScopedMessageBoxResponder boxes;
    {
        // The block ends before the later steps, because they need a folder that can be written
        // again.
        FrozenFolder frozen(dataDir.path());
        if (frozen.ok) {
            // Both ways of changing the memo must fail: replacing it with new text, and removing
            // it, which an empty text asks for.
            for (const char* text : {"三回目", ""}) {
                typed = text;
                Command(33242);
            }
            ASSERT_EQ(boxes.boxes().size(), 2u);
            EXPECT_EQ(boxes.boxes()[1].text, ComposeErrorMessage(kErrorTriggerMemoWrite, memoPath));
            EXPECT_EQ(boxes.boxes()[1].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
        }
    }
    ASSERT_EQ(ReadTextFile(memoPath.c_str(), onDisk), 0);
    EXPECT_EQ(onDisk, "二回目");
    // This is 2 if the folder could be frozen and 0 if not, so the later checks compare with it
    // and not with a fixed number.
    const std::size_t reported = boxes.boxes().size();
    typed = "";
    Command(33242);
    EXPECT_FALSE(plat::FileExists(memoPath));
    EXPECT_EQ(boxes.boxes().size(), reported);
    // Cancel writes nothing.
    typed = "捨てる";
    press = IDCANCEL;
    Command(33242);
    EXPECT_FALSE(plat::FileExists(memoPath));

    // The comment: edited in its dialog, saved with the condition and read back from the file.
    dialogs.On(kCommentDlgId, [](CDialog& d) {
        // The edit fields sit on a page inside the dialog, so they are set through that child
        // window and not through the dialog.
        CWnd* page = d.GetDlgItem(kCommentPageId);
        ASSERT_NE(page, nullptr);
        page->SetDlgItemText(kCommentEdit, "試験のコメント");
        page->SetDlgItemText(kCommentMemoEdits[0], "メモ1");
        plat::PressDialogButton(d, IDOK);
    });
    Command(33171);
    EXPECT_STREQ(manager.GetLxMeasCond()->comment, "試験のコメント");
    EXPECT_STREQ(manager.GetMeasCond()->memo1, "メモ1");
    // A second manager reads the condition from disk, so the text it shows cannot come from the
    // first one's memory. It has its own view set, which leaves the app's views alone.
    CLxDataManager reader;
    CViewSet readerViews;
    app.InitViewSet(&readerViews);
    reader.SetViewSet(&readerViews);
    reader.SetDataFolder(dataDir.path().c_str());
    reader.SetCondFileName("A.MXC");
    ASSERT_EQ(reader.OpenCondition(), 0) << reader.GetErrorInfo()->detail;
    EXPECT_STREQ(reader.GetLxMeasCond()->comment, "試験のコメント");
    EXPECT_STREQ(reader.GetLxMeasCond()->memo1, "メモ1");
    EXPECT_EQ(boxes.boxes().size(), reported);
}

TEST_F(DisplayRoadTest, ATriggerMemoAnotherCopyWroteMeanwhileIsReplacedOnlyWhenTheUserAgrees) {
    ASSERT_TRUE(RecordOneTrigger("A"));
    const std::string memoPath = dataDir.File("A_0000_M000.CMT");
    plat::ScopedDialogResponder dialogs;
    std::string theirs;
    // The other copy writes its memo while this one's dialog is open.
    dialogs.On(kIdTriggerMemoDlg, [&](CDialog& d) {
        // The write falls between the opening of the dialog and its OK, so the file no longer
        // matches what the command read at the start.
        ASSERT_EQ(WriteTextFile(memoPath.c_str(), theirs), 0);
        d.SetDlgItemText(kIdTriggerMemoEdit, "このメモ");
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedMessageBoxResponder boxes;
    std::string onDisk;
    for (const int answer : {IDNO, IDYES}) {
        // The second text differs from the first on purpose. After No the file holds the first
        // one, and writing it again would be no change to notice.
        theirs = answer == IDNO ? "よそのメモ" : "よそのメモ２";
        boxes.Push(answer);
        Command(33242);
        ASSERT_EQ(ReadTextFile(memoPath.c_str(), onDisk), 0);
        // No keeps the other copy's text and Yes replaces it with the one typed here.
        EXPECT_EQ(onDisk, answer == IDNO ? theirs : "このメモ");
    }
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, memoPath + " は他のプログラムで変更されています。上書きしますか?");
}

TEST_F(DisplayRoadTest, ACommentThatCannotBeSavedIsReportedOnceAndNothingRunsWhileMonitoring) {
    OpenCondition("B");
    CLxDataManager& manager = app.dataManagers[0];
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kCommentDlgId, [](CDialog& d) {
        d.GetDlgItem(kCommentPageId)->SetDlgItemText(kCommentEdit, "保存できない");
        plat::PressDialogButton(d, IDOK);
    });
    plat::ScopedMessageBoxResponder boxes;
    {
        FrozenFolder frozen(dataDir.path());
        // Skipping leaves the test at once, but the folder's destructor still runs and restores
        // it.
        if (!frozen.ok) GTEST_SKIP() << "no way to make a folder refuse writes here";
        Command(33171);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The expected text is built from the error the manager keeps, so the box must show that very
    // code and detail.
    EXPECT_EQ(boxes.boxes()[0].text,
              ComposeErrorMessage(manager.GetErrorInfo()->code, manager.GetErrorInfo()->detail));
    EXPECT_EQ(manager.GetErrorInfo()->code, kErrorConditionWrite);
    // The edit stays in memory for a later save.
    EXPECT_STREQ(manager.GetMeasCond()->comment, "保存できない");

    // The flag is added to the others and taken out again, so the rest of the state, such as the
    // open condition, stays as it was.
    manager.SetStateFlags(manager.GetStateFlags() | kStateMonitoring);
    Command(33171);
    manager.SetStateFlags(manager.GetStateFlags() & ~kStateMonitoring);
    // The one dialog is from the failed save; the command given while monitoring opened none.
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

// Works on the real graph of a recording: first the two X-axis steps, then a zoom that the menu
// command takes back.
TEST_F(DisplayRoadTest, ZoomBackAndTheXAxisStepReachTheMainTyGraph) {
    ASSERT_TRUE(RecordOneTrigger("C"));
    auto* graph = dynamic_cast<CMainTyGraph*>(app.viewSets[0].GetView(0));
    ASSERT_NE(graph, nullptr);
    app.viewSets[0].SetCurrentView(0);
    // (The settings record is packed: its doubles are read by value.)
    auto msPerDiv = [graph] { return double{graph->settings().msPerDiv}; };
    // Steps the axis wider and then narrower. The test asks only for the direction, fewer
    // milliseconds per division after the second step, and not for a factor.
    Command(32983);
    const double wide = msPerDiv();
    Command(32982);
    const double before = msPerDiv();
    EXPECT_LT(before, wide);

    // A rectangle zoom through the view set, then "拡大 戻る" from the menu undoes it.
    app.viewSets[0].SetRectAll(RECT{0, 0, 1000, 600});
    RECT plot{};
    graph->GetPlotRect(&plot);
    // Lies 10 pixels inside the plot and ends at its middle, so the zoom takes a smaller part of
    // the time axis.
    RECT band{plot.left + 10, plot.top + 10, plot.left + (plot.right - plot.left) / 2, plot.bottom - 10};
    DisplayNotice zoom;
    zoom.code = 55;
    // The notice carries only the address of the rectangle, so band must stay alive until
    // SendNotice returns.
    zoom.wParam = reinterpret_cast<WPARAM>(&band);
    app.viewSets[0].SendNotice(zoom);
    DisplayNotice query;
    query.code = 57;
    // Code 57 asks whether there is a zoom to go back to: 1 after the zoom and 0 once it is
    // undone. Without this check a zoom that did nothing would pass the test.
    ASSERT_EQ(app.viewSets[0].SendNotice(query), 1) << plot.left << " " << plot.right << " " << plot.bottom;
    Command(32980);
    EXPECT_EQ(app.viewSets[0].SendNotice(query), 0);
    // Compared exactly, so going back must bring the very value from before the zoom and not one
    // that is merely close.
    EXPECT_EQ(msPerDiv(), before);
}

}  // namespace
