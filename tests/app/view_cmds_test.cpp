// The View menu's commands and the graph switch on the real frame: which view becomes current,
// what the multi view's panes become, and which notices the graphs get.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/view_list_dlg.h"
#include "app/view_name_dlg.h"
#include "app_fixture.h"
#include "fake_view_graph.h"
#include "graph/core/graph_factory.h"
#include "graph/core/graph_family.h"
#include "graph/core/multi_view.h"
#include "graph/dummy_family.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/view_dialogs.h"

namespace {

// A multi view that logs the notices it gets and the selected pane's type at the time.
class LoggingMultiView : public CMultiView {
public:
    // Writes to the test's own log, which this view does not own, so the list must outlive it. The
    // 3 is the layout code the view starts with, and the first split test expects it back as the
    // old code.
    LoggingMultiView(std::vector<SeenNotice>* log, BYTE flags, CWnd* host)
        : CMultiView("ﾏﾙﾁ", 3, flags, host), log_(log) {}
    // Logs before forwarding, so the record holds the selected pane as it was when the notice
    // arrived, not as the base class leaves it. "broadcast" and "send" tell the two entry points
    // apart in the shared log.
    intptr_t HandleNoticeAll(const DisplayNotice& n) override {
        Log("broadcast", n);
        return CMultiView::HandleNoticeAll(n);
    }
    intptr_t HandleNotice(const DisplayNotice& n) override {
        Log("send", n);
        return CMultiView::HandleNotice(n);
    }
    std::vector<int> selectedTypes;

private:
    // Adds one entry to each list. selectedTypes belongs to this view, while the log is shared
    // with the fake views, so indexes in the two match only while no other view has logged. A type
    // of -1 means that no pane was selected.
    void Log(const char* way, const DisplayNotice& n) {
        log_->push_back({way, n.code, n.wParam, n.lParam});
        selectedTypes.push_back(GetSelectedPane() != nullptr ? GetSelectedPane()->GetAnalysisType() : -1);
    }
    std::vector<SeenNotice>* log_;
};

constexpr BYTE kBuiltIn = kViewFlagBuiltIn | kViewFlagNoDelete;

class ViewCommandsTest : public AppTest {
protected:
    // A constructor cannot use ASSERT, so a failed start is only recorded here and each test
    // checks `frame` before using it.
    ViewCommandsTest() {
        EXPECT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
        // The seven built-in views in their order, the multi view with T-Y over three FFT-2D panes.
        views.DeleteAllViews();
        // The adding order fixes the indexes the tests write as plain numbers: 0 main T-Y, 1 bar
        // graph, 2 FFT-3D, 3 to 5 the tracking views in this order, and 6 the multi view added
        // below. User views therefore start at 7.
        for (int type :
             {kViewMainTy, kViewBarGraph, kViewFft3D, kViewCrTrack3D, kViewCbTrack3D, kViewFreqTrack3D})
            AddFake(type, "builtin", kBuiltIn);
        auto view =
            std::make_unique<LoggingMultiView>(&seen, kBuiltIn | kViewFlagFixedType, views.GetHostView());
        // The raw pointer is taken before the move, because the view set owns the view from then
        // on. It is valid only while that view stays in the set.
        multi = view.get();
        views.AddView(std::move(view));
        // Layout code 3 holds four panes, so four are built. Pane 0 is T-Y and 1 to 3 are FFT-2D,
        // which lets a graph switch on pane 1 show as a change of type.
        for (int i = 0; i < 4; ++i) {
            std::unique_ptr<CGraph2D> pane =
                CreateGraph2D(multi->GetGraphKinds(), 3, i, i == 0 ? kAnalysisTy : kAnalysisFft2D, nullptr);
            multi->AddPane(pane);
        }
    }
    // The window goes first, while the application it belongs to is still running; ExitInstance
    // follows even when no frame was made.
    ~ViewCommandsTest() override {
        if (frame != nullptr) frame->DestroyWindow();
        app.ExitInstance();
    }

    // The view set owns the new view; the returned pointer is just for looking at it. All fakes
    // write to the same log as the multi view, so `seen` keeps the order of notices across views.
    FakeViewGraph* AddFake(int type, const char* name, BYTE flags) {
        auto view = std::make_unique<FakeViewGraph>(&seen, type, name, flags);
        FakeViewGraph* raw = view.get();
        views.AddView(std::move(view));
        return raw;
    }
    // SendMessage returns only after the frame has handled the command, so a test can check the
    // result on the next line. The zero high word makes it look like a menu choice.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Empties the log after the switch, so that the checks see only what the command under test
    // sends.
    void MakeCurrent(int type) {
        views.SetCurrentView(views.FindView(type, nullptr, 0));
        seen.clear();
    }
    std::string NameOf(int index) {
        char name[kViewNameSize] = {};
        return views.GetView(index)->GetName(name);
    }

    CExtApp app;
    CMvxMainFrame* frame = nullptr;
    // Bound to a member of `app`, so it has to stay declared after it.
    CViewSet& views = app.viewSets[0];
    LoggingMultiView* multi = nullptr;
    std::vector<SeenNotice> seen;
};

// Compared whole, so a second notice or a nonzero parameter fails a test as well. Deleting a
// built-in view is expected to send it too, though the current view stays.
const SeenNotice kViewChanged{"broadcast", 17, 0, 0};

// The notice carries the old layout code in wParam and the new one in lParam: the fixture starts
// at 3 and this command selects 4, hence 25, 3, 4.
TEST_F(ViewCommandsTest, SplitCommandsSetTheMultiViewsLayoutAndTellTheOldAndNewCodes) {
    ASSERT_NE(frame, nullptr);
    MakeCurrent(kViewMulti);
    Command(32782);  // "ﾏﾙﾁ3A(&A)"
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (SeenNotice{"broadcast", 25, 3, 4}));
    EXPECT_EQ(multi->CountPanes(), 3);
    EXPECT_EQ(multi->GetPaneLayout(), 4);

    struct Case {
        UINT command;
        int code;
        int panes;
    };
    // The layout code is the command less 32778, so 32783 gives 5. Command 32782 comes last
    // because its layout is already set when the loop starts; in this order every command changes
    // the layout.
    const Case cases[] = {{32778, 0, 1}, {32779, 1, 2}, {32780, 2, 3}, {32781, 3, 4},
                          {32783, 5, 3}, {32784, 6, 4}, {32782, 4, 3}};
    // The code left by the first command above. Each round expects the previous round's code as
    // the old one, so the cases depend on their order.
    int old = 4;
    for (const Case& c : cases) {
        seen.clear();
        Command(c.command);
        ASSERT_EQ(seen.size(), 1u) << c.command;
        EXPECT_EQ(seen[0], (SeenNotice{"broadcast", 25, static_cast<WPARAM>(old), c.code})) << c.command;
        EXPECT_EQ(multi->CountPanes(), c.panes) << c.command;
        old = c.code;
    }
    // The split combo's message runs the same operation.
    seen.clear();
    // wParam is the layout code itself, not a command number: 1 gives two panes, and the loop
    // ended on 4, so the notice reads 4 to 1.
    frame->SendMessage(0x417, 1, 0);
    EXPECT_EQ(multi->CountPanes(), 2);
    EXPECT_EQ(seen, (std::vector<SeenNotice>{{"broadcast", 25, 4, 1}}));
}

TEST_F(ViewCommandsTest, SplitCommandsLeaveOtherViewsAndFixedLayoutsAlone) {
    ASSERT_NE(frame, nullptr);
    MakeCurrent(kViewMainTy);
    Command(32779);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(multi->CountPanes(), 4);

    // Only the fixed-layout flag is set, so the refusal below comes from that flag and not from
    // the view being built in.
    auto fixed = std::make_unique<LoggingMultiView>(&seen, kViewFlagFixedLayout, nullptr);
    LoggingMultiView* raw = fixed.get();
    views.AddView(std::move(fixed));
    // Chosen by index, since the fixture's own multi view is of the same kind. The log is not
    // cleared here: making a view current through the set sends no notice, so it must still be
    // empty after the command.
    views.SetCurrentView(views.GetViewCount() - 1);
    Command(32779);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(raw->GetPaneLayout(), 3);
}

TEST_F(ViewCommandsTest, ViewKindCommandsShowTheBuiltInViewOfTheirKind) {
    ASSERT_NE(frame, nullptr);
    // A user view of a kind comes after the built-in one and is never chosen by its command.
    AddFake(kViewBarGraph, "user bar", 0);
    struct Case {
        UINT command;
        int index;
    };
    // No two neighbouring cases share an index, so each command has to move the current view and
    // cannot pass by leaving it alone.
    for (const Case& c : {Case{32806, 1}, Case{32805, 6}, Case{32804, 2}, Case{33022, 3}, Case{33017, 4},
                          Case{33023, 5}, Case{32803, 0}}) {
        seen.clear();
        Command(c.command);
        EXPECT_EQ(views.GetCurrentIndex(), c.index) << c.command;
        EXPECT_EQ(seen, std::vector<SeenNotice>{kViewChanged}) << c.command;
    }
}

TEST_F(ViewCommandsTest, NextAndPreviousViewPassOnceOverAViewThatCannotShowTheState) {
    ASSERT_NE(frame, nullptr);
    // With data open the bar graph (1) is passed over; while monitoring the FFT-3D view (2) and
    // the order-tracking views (3, 4), but only one step more.
    constexpr int kData = kStateConditionOpen | kStateDataOpen;
    // Stands for a running monitor by flags alone; nothing is recorded or opened in this test.
    constexpr int kMonitor = kStateConditionOpen | kStateMonitoring;
    struct Case {
        int state;
        int from;
        UINT command;
        int to;
    };
    // Command 32922 steps forward and 32921 back, wrapping between 6 and 0. With data open, 0
    // forward skips 1 and lands on 2. While monitoring, 1 forward skips 2 and stops on 3, although
    // 3 cannot show a monitor either, because only one view is passed over. In the same way 5 back
    // skips 4 and stops on 3.
    const Case cases[] = {
        {0, 1, 32922, 2},        {0, 5, 32922, 6},        {0, 6, 32922, 0},        {0, 0, 32921, 6},
        {0, 2, 32921, 1},        {kData, 0, 32922, 2},    {kData, 2, 32921, 0},    {kMonitor, 1, 32922, 3},
        {kMonitor, 5, 32921, 3}, {kMonitor, 0, 32922, 1}, {kMonitor, 6, 32921, 5},
    };
    plat::ScopedMessageBoxResponder boxes;
    for (const Case& c : cases) {
        app.dataManagers[0].SetStateFlags(c.state);
        views.SetCurrentView(c.from);
        seen.clear();
        Command(c.command);
        EXPECT_EQ(views.GetCurrentIndex(), c.to) << c.from << " " << c.command;
        EXPECT_EQ(seen, std::vector<SeenNotice>{kViewChanged}) << c.from << " " << c.command;
    }
    // Passing over a view is silent: no message box in any of the cases.
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ViewCommandsTest, TheViewComboAndTheUserViewsSwitchWithoutABox) {
    ASSERT_NE(frame, nullptr);
    AddFake(kViewBarGraph, "user view", 0);  // view 7, the first user view
    plat::ScopedMessageBoxResponder boxes;
    // The view combo's message with a view's index, then the user-view command.
    frame->SendMessage(0x416, 6);
    EXPECT_EQ(views.GetCurrentIndex(), 6);
    EXPECT_EQ(seen, std::vector<SeenNotice>{kViewChanged});
    seen.clear();
    Command(35100);
    EXPECT_EQ(views.GetCurrentIndex(), 7);
    EXPECT_EQ(seen, std::vector<SeenNotice>{kViewChanged});
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ViewCommandsTest, AViewKindWhoseBuiltInViewIsGoneChangesNothing) {
    ASSERT_NE(frame, nullptr);
    // Only a bar graph view that is not built in remains.
    views.DeleteAllViews();
    AddFake(kViewMainTy, "builtin", kBuiltIn);
    AddFake(kViewBarGraph, "user bar", 0);
    views.SetCurrentView(0);
    seen.clear();
    // A view of the right kind exists at index 1, but the command looks for the built-in one, so
    // the kind alone is not enough.
    Command(32806);
    EXPECT_EQ(views.GetCurrentIndex(), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ViewCommandsTest, UserViewCommandsAddressTheLastFiveViewsAfterTheBuiltInOnes) {
    ASSERT_NE(frame, nullptr);
    struct Case {
        int userViews;
        int expected[5];
    };
    // Nine views: 7 and 8, then past the end the last one. Twelve views: the last five.
    const Case cases[] = {{2, {7, 8, 8, 8, 8}}, {5, {7, 8, 9, 10, 11}}};
    for (const Case& c : cases) {
        // Trims the set back to the seven built-in views. Deletion acts on the current view, so
        // the last one is made current first. The loop ends because the user views were added with
        // flags 0; a view that refuses deletion would keep it running.
        while (views.GetViewCount() > 7) {
            views.SetCurrentView(views.GetViewCount() - 1);
            views.DeleteCurrentView();
        }
        for (int i = 0; i < c.userViews; ++i) AddFake(kViewMulti, "user", 0);
        for (int n = 0; n < 5; ++n) {
            // Starts each command from view 0, which none of them addresses, so every one must
            // really switch.
            views.SetCurrentView(0);
            seen.clear();
            Command(35100 + n);
            EXPECT_EQ(views.GetCurrentIndex(), c.expected[n]) << c.userViews << " " << n;
            EXPECT_EQ(seen, std::vector<SeenNotice>{kViewChanged});
        }
    }
}

TEST_F(ViewCommandsTest, AddViewAppendsTheNamedCopyAndKeepsTheCurrentView) {
    ASSERT_NE(frame, nullptr);
    const int fft3d = views.FindView(kViewFft3D, nullptr, 0);
    MakeCurrent(kViewFft3D);
    plat::ScopedDialogResponder dialogs;
    std::string shownName;
    std::string typed = "ｺﾋﾟｰ";
    int button = IDOK;
    // Captures by reference, so changing `typed` or `button` later in the test steers the same
    // handler for the next dialog.
    dialogs.On(kIdViewNameDlg, [&](CDialog& dlg) {
        shownName = dlg.GetDlgItemText(kIdViewNameEdit);
        dlg.SetDlgItemText(kIdViewNameEdit, typed);
        plat::PressDialogButton(dlg, button);
    });
    const int count = views.GetViewCount();
    Command(32808);
    EXPECT_EQ(shownName, "builtin");
    ASSERT_EQ(views.GetViewCount(), count + 1);
    EXPECT_EQ(NameOf(count), "ｺﾋﾟｰ");
    EXPECT_EQ(views.GetView(count)->GetViewType(), kViewFft3D);
    // The source is built in, but the copy has no flags, so it counts as a user view and can be
    // deleted.
    EXPECT_EQ(views.GetView(count)->GetFlags(), 0);
    EXPECT_EQ(views.GetCurrentIndex(), fft3d);
    EXPECT_TRUE(seen.empty());

    // A name of more than 60 bytes is cut before a double-byte character that would not fit.
    typed = "A";
    // One byte for "A" and two for each of the 30 characters make 61. The 60-byte limit falls
    // inside the last character, which is dropped whole, leaving 1 + 29 × 2 = 59 bytes.
    for (int i = 0; i < 30; ++i) typed += "あ";
    ASSERT_EQ(typed.size(), 61u);
    Command(32808);
    ASSERT_EQ(views.GetViewCount(), count + 2);
    EXPECT_EQ(NameOf(count + 1), typed.substr(0, 59));

    // Cancel copies nothing; the main T-Y and bar graph views are not copied and ask nothing.
    button = IDCANCEL;
    Command(32808);
    // Counted after the cancelled dialog, so the comparison below covers just the two kinds that
    // must not ask.
    const std::size_t asked = dialogs.asked().size();
    for (int type : {kViewMainTy, kViewBarGraph}) {
        MakeCurrent(type);
        Command(32808);
    }
    EXPECT_EQ(dialogs.asked().size(), asked);
    EXPECT_EQ(views.GetViewCount(), count + 2);
}

// A view kind a family plugs in is kept or passed over by its descriptor's answers alone: a
// monitor-only view is passed over with data open, a view that cannot show a monitor while one
// runs, and a view held once is not copied.
TEST_F(ViewCommandsTest, AFamilysOwnViewKindIsPassedOverAndCopiedByItsDescriptorsAnswers) {
    ASSERT_NE(frame, nullptr);
    // Taken before the view is added, so it is the index the new view gets, 7. It is then the last
    // view, and passing over it from 6 wraps to 0.
    const int dummy = views.GetViewCount();
    AddFake(dummyfamily::kKind, "dummy", 0);
    struct Case {
        const char* what;
        bool monitorOnly;
        bool notWhileMonitoring;
        bool notCopied;
        int state;
        int to;  // from the multi view (6), the next view
    };
    const int dataOpen = kStateConditionOpen | kStateDataOpen;
    const int monitoring = kStateConditionOpen | kStateMonitoring;
    const Case cases[] = {
        {"no answers, data open", false, false, false, dataOpen, dummy},
        {"no answers, monitoring", false, false, false, monitoring, dummy},
        {"monitor only, data open", true, false, true, dataOpen, 0},
        {"monitor only, monitoring", true, false, false, monitoring, dummy},
        {"not while monitoring, monitoring", false, true, false, monitoring, 0},
        {"not while monitoring, data open", false, true, true, dataOpen, dummy},
    };
    plat::ScopedDialogResponder dialogs;
    // Cancel lets the test count the question without adding a copy. A copy would land at index 8,
    // and passing over the dummy would then lead there instead of to 0.
    dialogs.On(kIdViewNameDlg, [](CDialog& dlg) { plat::PressDialogButton(dlg, IDCANCEL); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one round, so each case sets its answers on a newly registered kind and leaves
        // nothing to the next.
        dummyfamily::ScopedDummyFamily family([&c](GraphKindDescriptor& d) {
            d.view = true;
            d.createPane = nullptr;
            // Registered as a view kind that builds nothing; the view being stepped to is the fake
            // added above, so only the descriptor's answers are under test.
            d.createView = [](const char*, int, BYTE, CWnd*) -> CViewGraph* { return nullptr; };
            d.monitorOnly = c.monitorOnly;
            d.notWhileMonitoring = c.notWhileMonitoring;
            d.notCopied = c.notCopied;
        });
        app.dataManagers[0].SetStateFlags(c.state);
        views.SetCurrentView(6);
        Command(kCmdNextView);
        EXPECT_EQ(views.GetCurrentIndex(), c.to);

        // Drops the data or monitor flag of the stepping half, so whether the name is asked can
        // depend only on notCopied.
        app.dataManagers[0].SetStateFlags(kStateConditionOpen);
        views.SetCurrentView(dummy);
        const std::size_t asked = dialogs.asked().size();
        Command(kCmdAddView);
        EXPECT_EQ(dialogs.asked().size(), asked + (c.notCopied ? 0 : 1));
    }
}

TEST_F(ViewCommandsTest, WhatTheUserTypesReplacesTheProposedViewName) {
    ASSERT_NE(frame, nullptr);
    MakeCurrent(kViewFft3D);
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kIdViewNameDlg, [](CDialog& dlg) {
        // Typing goes in where the edit's selection is, as a key press does.
        auto* edit = dynamic_cast<CEdit*>(dlg.GetDlgItem(kIdViewNameEdit));
        ASSERT_NE(edit, nullptr);
        // Replaces just the selected text. The result equals the typed name only if the dialog
        // opens with the whole proposed name selected; otherwise part of "builtin" would remain in
        // it.
        edit->ReplaceSel("ｺﾋﾟｰ");
        plat::PressDialogButton(dlg, IDOK);
    });
    const int count = views.GetViewCount();
    Command(32808);
    ASSERT_EQ(views.GetViewCount(), count + 1);
    EXPECT_EQ(NameOf(count), "ｺﾋﾟｰ");
}

TEST_F(ViewCommandsTest, TheViewListShowsOnlyAddedViewsAndNeedsASelection) {
    ASSERT_NE(frame, nullptr);
    AddFake(kViewMulti, "first", 0);
    // Takes index 8 but stays out of the list, so row numbers and view indexes drift apart: row 1
    // is view 9. The item data carries the view index, and the switch has to use that rather than
    // the row.
    AddFake(kViewMulti, "skipped", kViewFlagSkip);
    AddFake(kViewMulti, "second", 0);
    MakeCurrent(kViewMainTy);
    plat::ScopedDialogResponder dialogs;
    std::vector<std::string> listed;
    std::vector<DWORD_PTR> data;
    bool stayedOpen = false;
    bool cancel = false;
    dialogs.On(kIdViewListDlg, [&](CDialog& dlg) {
        if (cancel) {
            plat::PressDialogButton(dlg, IDCANCEL);
            return;
        }
        auto& list = static_cast<CViewListDlg&>(dlg).m_listView;
        for (int i = 0; i < list.GetCount(); ++i) {
            listed.push_back(list.GetText(i));
            data.push_back(list.GetItemData(i));
        }
        EXPECT_EQ(list.GetCurSel(), -1);
        // Nothing is selected yet, so this OK must leave the dialog open. The result is read
        // before the second OK, which closes it.
        plat::PressDialogButton(dlg, IDOK);
        stayedOpen = !dlg.HasEnded();
        list.SetCurSel(1);
        plat::PressDialogButton(dlg, IDOK);
    });
    Command(32807);
    EXPECT_EQ(listed, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(data, (std::vector<DWORD_PTR>{7, 9}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(views.GetCurrentIndex(), 9);
    EXPECT_EQ(seen, std::vector<SeenNotice>{kViewChanged});

    cancel = true;
    seen.clear();
    Command(32807);
    EXPECT_EQ(views.GetCurrentIndex(), 9);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ViewCommandsTest, DeleteAsksFirstAndKeepsBuiltInViews) {
    ASSERT_NE(frame, nullptr);
    AddFake(kViewMulti, "first", 0);
    AddFake(kViewMulti, "second", 0);
    plat::ScopedMessageBoxResponder boxes;
    // No keeps everything and tells nothing.
    views.SetCurrentView(7);
    seen.clear();
    // Queues the answer for the next box; one is pushed before each delete command.
    boxes.Push(IDNO);
    Command(32827);
    EXPECT_EQ(views.GetViewCount(), 9);
    EXPECT_TRUE(seen.empty());
    // Yes deletes an added view; the one after it becomes current.
    boxes.Push(IDYES);
    Command(32827);
    EXPECT_EQ(views.GetViewCount(), 8);
    EXPECT_EQ(NameOf(7), "second");
    EXPECT_EQ(views.GetCurrentIndex(), 7);
    EXPECT_EQ(seen, std::vector<SeenNotice>{kViewChanged});
    // Yes on a built-in view changes nothing, yet the graphs are told and the window repainted.
    MakeCurrent(kViewBarGraph);
    boxes.Push(IDYES);
    // The question comes before the check for a built-in view, so this delete asks as well and
    // makes the third box counted below.
    Command(32827);
    EXPECT_EQ(views.GetViewCount(), 8);
    EXPECT_EQ(views.GetCurrentIndex(), 1);
    EXPECT_EQ(seen, std::vector<SeenNotice>{kViewChanged});
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[0].text, "ビューを削除します。よろしいですか？");
    EXPECT_EQ(boxes.boxes()[0].caption, app.m_pszAppName);
    EXPECT_EQ(boxes.boxes()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
}

TEST_F(ViewCommandsTest, AGraphSwitchReplacesOnlyTheSelectedPaneBetweenItsTwoNotices) {
    ASSERT_NE(frame, nullptr);
    MakeCurrent(kViewMulti);
    multi->SetSelectedIndex(1);
    // Cleared separately, because MakeCurrent empties only the shared log.
    multi->selectedTypes.clear();
    // Kept for comparing addresses: the panes that were not selected must be the very same objects
    // afterwards, not equal copies. The entry for pane 1 must not be used after the switch, since
    // that pane is replaced.
    std::vector<CGraph2D*> before;
    for (int i = 0; i < multi->CountPanes(); ++i) before.push_back(multi->GetPane(i));
    Command(32842);  // "&TY"
    EXPECT_EQ(seen, (std::vector<SeenNotice>{{"send", 42, 0, 0}, {"send", 41, 0, 0}}));
    // Shows when the replacement happens: at notice 42 the selected pane is still the old FFT-2D
    // one, at 41 it is already the T-Y one.
    EXPECT_EQ(multi->selectedTypes, (std::vector<int>{kAnalysisFft2D, kAnalysisTy}));
    EXPECT_EQ(multi->GetPane(1)->GetAnalysisType(), kAnalysisTy);
    EXPECT_NE(multi->GetPane(1), before[1]);
    for (int i : {0, 2, 3}) EXPECT_EQ(multi->GetPane(i), before[i]);
    EXPECT_EQ(multi->GetSelectedIndex(), 1);

    // The graph-kind combo's message switches the same way.
    seen.clear();
    // wParam is the analysis type itself, so no command number is involved.
    frame->SendMessage(0x418, kAnalysisFft2D, 0);
    EXPECT_EQ(multi->GetPane(1)->GetAnalysisType(), kAnalysisFft2D);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ViewCommandsTest, AGraphSwitchOutsideAMultiViewChangesNothing) {
    ASSERT_NE(frame, nullptr);
    plat::ScopedMessageBoxResponder boxes;
    MakeCurrent(kViewMainTy);
    Command(32842);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ViewNameDlgTest, TheNameIsShownAndAnOverlongOneIsCutOnACharacterBoundary) {
    // No application is started in this test, so the resources the dialog is built from are
    // registered here.
    RegisterProgramResources();
    struct Case {
        std::string typed;
        std::string kept;
    };
    const std::string sixty(60, 'x');
    // The limit is 60 bytes, not characters. Sixty stay whole and 61 single bytes lose the last
    // one, but 59 followed by a two-byte character is cut to 59, since half of that character must
    // not be kept.
    const Case cases[] = {
        {"ﾋﾞｭｰ1", "ﾋﾞｭｰ1"},
        {sixty, sixty},
        {sixty + "y", sixty},
        {std::string(59, 'x').append("あ"), std::string(59, 'x')},
    };
    for (const Case& c : cases) {
        CViewNameDlg dialog("start");
        plat::ScopedDialogResponder dialogs;
        std::string shown;
        dialogs.On(kIdViewNameDlg, [&](CDialog& dlg) {
            shown = dlg.GetDlgItemText(kIdViewNameEdit);
            dlg.SetDlgItemText(kIdViewNameEdit, c.typed);
            plat::PressDialogButton(dlg, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, "start");
        EXPECT_EQ(dialog.GetName(), c.kept);
    }
}

TEST(GraphFactoryKindsTest, EveryKindTheFamiliesRegisterBuildsItsGraph) {
    const std::vector<const GraphKindDescriptor*> panes = GraphFamilies().PaneKinds();
    // The total over all families' pane kinds; it has to change whenever a family gains or loses
    // one.
    EXPECT_EQ(panes.size(), 20u);
    for (const GraphKindDescriptor* kind : panes) {
        // Given a default-constructed registry instead of a view's own kinds, so the registered
        // families alone must be enough to build each pane.
        std::unique_ptr<CGraph2D> pane = CreateGraph2D(GraphKindRegistry{}, 0, 0, kind->kind, nullptr);
        ASSERT_NE(pane, nullptr) << kind->kind;
        EXPECT_EQ(pane->GetAnalysisType(), kind->kind);
        EXPECT_EQ(pane->GetFamily(), kind->family) << kind->kind;
    }
    // Listed by hand, unlike the panes above, so a new view kind is tested only once it is added
    // here.
    for (int type : {kViewMainTy, kViewBarGraph, kViewFft3D, kViewMulti, kViewCrTrack3D, kViewCbTrack3D,
                     kViewFreqTrack3D}) {
        std::unique_ptr<CViewGraph> view = NewViewGraph(type, "v", 0, 0, nullptr);
        ASSERT_NE(view, nullptr) << type;
        EXPECT_EQ(view->GetViewType(), type);
    }
}

}  // namespace
