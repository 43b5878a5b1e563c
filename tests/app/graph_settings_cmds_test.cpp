// The Display menu's two graph-settings commands reach the graph settings dialog through the
// main frame, on the tab each names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/dummy_family.h"
#include "manager/view_types.h"
#include "platform/gui/dialog.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

namespace {

using GraphSettingsCommandsTest = AppTest;

// Each answered dialog appends its current tab to one list, in command order, and the checks read
// that list by position. Command 32809 opens tab 0 for a T-Y graph and tab 3 for an FFT-2D or
// tracking pane, while 32810 opens tab 0 for the kinds tried here.
TEST_F(GraphSettingsCommandsTest, ParameterAndDisplayCommandsOpenTheDialogOnTheirTabs) {
    CExtApp app;
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 700}, nullptr));
    CViewSet& views = *app.currentViewSet;
    views.SetHostView(&host);
    views.CreateDefaultViews();
    CMainFrame frame;
    plat::ScopedDialogResponder responder;
    std::vector<int> tabs;
    // The cast relies on the responder being registered for this dialog id alone. Cancel closes
    // the dialog so that one command's settings don't carry into the next.
    responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) {
        tabs.push_back(static_cast<CGraphSettingsDlg&>(dlg).GetCurrentTab());
        plat::PressDialogButton(dlg, IDCANCEL);
    });
    views.SetCurrentView(views.FindView(kViewMainTy, nullptr, 0));
    EXPECT_TRUE(frame.OnCmdMsg(32809, CN_COMMAND, nullptr));
    EXPECT_TRUE(frame.OnCmdMsg(32810, CN_COMMAND, nullptr));
    views.SetCurrentView(views.FindView(kViewMulti, nullptr, 0));
    auto* multi = dynamic_cast<CMultiView*>(views.GetCurrentView());
    ASSERT_NE(multi, nullptr);
    for (int i = 0; i < multi->CountPanes(); ++i) {
        const int type = multi->GetPane(i)->GetAnalysisType();
        if (type != kAnalysisTy && type != kAnalysisFft2D) continue;
        multi->SetSelectedIndex(i);
        frame.OnCmdMsg(32809, CN_COMMAND, nullptr);
        frame.OnCmdMsg(32810, CN_COMMAND, nullptr);
        // A negative marker closes the pane's pair of tabs and can't be mistaken for a tab index:
        // -3 stands for T-Y, -5 for FFT-2D.
        tabs.push_back(type == kAnalysisTy ? -3 : -5);
    }
    // Main T-Y 0, 0; then per pane: T-Y 0, 0; FFT-2D 3, 0.
    ASSERT_GE(tabs.size(), 9u);
    EXPECT_EQ(tabs[0], 0);
    EXPECT_EQ(tabs[1], 0);
    // Two main-view tabs come first, then triples of tab, tab, marker, so markers sit at 4, 7, 10.
    // An FFT-2D triple reads 3, 0, -5. At least nine entries means three matching panes, since two
    // would give only 2 + 2 * 3 = 8.
    for (std::size_t i = 4; i < tabs.size(); i += 3) {
        EXPECT_EQ(tabs[i - 2], tabs[i] == -5 ? 3 : 0);
        EXPECT_EQ(tabs[i - 1], 0);
    }
    // A tracking pane opens its analysis parameters; a pane whose pages are not in this build
    // gets one box that says so, and no dialog opens.
    multi->ChangePaneType(kAnalysisCrTrack2D, 0);
    multi->SetSelectedIndex(0);
    frame.OnCmdMsg(32809, CN_COMMAND, nullptr);
    EXPECT_EQ(tabs.back(), 3);
    // Counted after the tracking pane's dialog, so that the last check proves no further dialog
    // was asked for.
    const std::size_t opened = responder.asked().size();
    dummyfamily::ScopedDummyFamily pageless(
        [](GraphKindDescriptor& d) { d.createPane = dummyfamily::NewPagelessGraph; });
    multi->ChangePaneType(dummyfamily::kKind, 0);
    multi->SetSelectedIndex(0);
    plat::ScopedMessageBoxResponder boxes;
    // The command still counts as handled although it ends in a message box.
    EXPECT_TRUE(frame.OnCmdMsg(32809, CN_COMMAND, nullptr));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, kCommandNotBuiltText);
    EXPECT_EQ(responder.asked().size(), opened);
}

// Records the refresh calls the settings commands make after the dialog.
class RefreshFrame : public CMainFrame {
public:
    // The overrides only record, so the list shows which refreshes ran, with what argument and in
    // what order.
    void SelectPaneGraph(int index) override { calls.push_back("select " + std::to_string(index)); }
    void RefreshViewCombos(BOOL all) override { calls.push_back("combos " + std::to_string(all)); }
    std::vector<std::string> calls;
};

// The responder reads the answer by reference, so one handler cancels first and accepts later. Two
// accepted dialogs give four calls, the selection before the combos both times; -1 is the index
// passed while the main T-Y view is current.
TEST_F(GraphSettingsCommandsTest, OkRefreshesThePaneSelectionAndTheCombosAndCancelNothing) {
    CExtApp app;
    CWnd host;
    ASSERT_TRUE(host.Create("host", 0, RECT{0, 0, 1000, 700}, nullptr));
    CViewSet& views = *app.currentViewSet;
    views.SetHostView(&host);
    views.CreateDefaultViews();
    views.SetCurrentView(views.FindView(kViewMainTy, nullptr, 0));
    RefreshFrame frame;
    plat::ScopedDialogResponder responder;
    int answer = IDCANCEL;
    responder.On(kGraphSettingsDlgId, [&](CDialog& dlg) { plat::PressDialogButton(dlg, answer); });
    frame.OnCmdMsg(32810, CN_COMMAND, nullptr);
    EXPECT_TRUE(frame.calls.empty());
    answer = IDOK;
    frame.OnCmdMsg(32809, CN_COMMAND, nullptr);
    frame.OnCmdMsg(32810, CN_COMMAND, nullptr);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"select -1", "combos 1", "select -1", "combos 1"}));
}

}  // namespace
