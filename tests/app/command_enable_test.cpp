#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "app_fixture.h"
#include "fake_view_graph.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/gui/cmd_target.h"
#include "platform/gui/menu.h"

namespace {

class CommandEnableTest : public AppTest {
protected:
    CommandEnableTest() {
        app.viewSets[0].AddView(std::make_unique<FakeViewGraph>(nullptr, kViewMainTy, "TY", 0x01));
    }
    void Show(int viewType) {
        app.viewSets[0].DeleteView(0);
        app.viewSets[0].AddView(std::make_unique<FakeViewGraph>(nullptr, viewType, "v", 0x01));
        app.viewSets[0].SetCurrentView(0);
    }
    // The command's state after its update: 1 enabled, 0 disabled, -1 untouched.
    int Update(int id) {
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(id);
        app.OnUpdateCommandUI(&ui);
        return ui.m_bEnableChanged ? (ui.m_bEnabled ? 1 : 0) : -1;
    }

    CExtApp app;
};

TEST_F(CommandEnableTest, TheTableHas147RowsOfDistinctIds) {
    ASSERT_EQ(app.commandTable.size(), 147u);
    std::set<int> ids;
    for (const CommandRow& row : app.commandTable) ids.insert(row.id);
    EXPECT_EQ(ids.size(), 147u);
    EXPECT_EQ(app.FindCommandRow(57601), 0);
    EXPECT_EQ(app.FindCommandRow(33021), 146);
    EXPECT_EQ(app.FindCommandRow(12345), -1);
    // A command the table does not know is left as the framework has it.
    EXPECT_EQ(Update(12345), -1);
}

TEST_F(CommandEnableTest, WithNothingOpenOnlyTheOpeningCommandsAndTheToolbarTogglesAreEnabled) {
    app.dataManagers[0].SetStateFlags(0);
    const std::set<int> enabled = {57601, 32913, 32791, 32793, 32910, 32911, 32912, 32796, 33244,
                                   32931, 32915, 32916, 32917, 32924, 32914, 32923, 32981, 33113};
    for (const CommandRow& row : app.commandTable) {
        if (row.id >= 35000) continue;
        SCOPED_TRACE(row.id);
        EXPECT_EQ(Update(row.id), enabled.count(row.id) != 0 ? 1 : 0);
    }
}

TEST_F(CommandEnableTest, TheStateAndTheGraphOnDisplayPickTheValue) {
    struct Case {
        int state;
        int viewType;
        int id;
        int expected;
    };
    const Case cases[] = {
        // Condition only, by view: view add needs more than the main T-Y or bar graph.
        {kStateConditionOpen, kViewMainTy, 32808, 0},
        {kStateConditionOpen, kViewFft3D, 32808, 1},
        {kStateConditionOpen, kViewMainTy, 32811, 1},
        {kStateConditionOpen, kViewBarGraph, 32811, 0},
        // Data open: the bar graph has no value in that block, so the command stays enabled.
        {kStateConditionOpen | kStateDataOpen, kViewBarGraph, 32803, 1},
        {kStateConditionOpen | kStateDataOpen, kViewMainTy, 32803, 0},
        {kStateConditionOpen | kStateDataOpen, kViewMainTy, 32813, 1},
        {kStateConditionOpen, kViewMainTy, 32813, 0},
        // Monitoring: FFT-3D has no value there and takes the main T-Y view's.
        {kStateConditionOpen | kStateMonitoring, kViewFft3D, 32990, 0},
        {kStateConditionOpen | kStateMonitoring, kViewFft3D, 32873, 1},
        {kStateConditionOpen | kStateMonitoring, kViewMainTy, 32990, 0},
        {kStateConditionOpen | kStateMonitoring, kViewMainTy, 32799, 1},
        {kStateConditionOpen | kStateMonitoring | kStateTriggerRecording, kViewMainTy, 32799, 0},
        {kStateConditionOpen | kStateMonitoring | kStateTriggerRecording, kViewMainTy, 32800, 1},
        {kStateConditionOpen | kStateMonitoring, kViewMainTy, 32872, 0},
        // A monitor start for dB calibration and the open cursor dialogs have columns of their own.
        {kStateConditionOpen | kStateMonitoring | kStateDbCalMonitor, kViewMainTy, 32873, 1},
        {kStateConditionOpen | kStateMonitoring | kStateDbCalMonitor, kViewMainTy, 32799, 0},
        {kStateConditionOpen | kStateDataOpen | kStateEuDialog, kViewMainTy, 32810, 1},
        {kStateConditionOpen | kStateDataOpen | kStateEuDialog, kViewMainTy, 32809, 0},
        {kStateConditionOpen | kStateDataOpen | kStateDbDialog, kViewMainTy, 32809, 1},
        {kStateStartWaiting | kStateConditionOpen, kViewMainTy, 32915, 1},
        {kStateStartWaiting | kStateConditionOpen, kViewMainTy, 57601, 0},
        // Import and export are never offered.
        {kStateConditionOpen, kViewMainTy, 32888, 0},
        {kStateConditionOpen | kStateDataOpen, kViewMainTy, 32901, 0},
        // Template saving needs an open condition; analog output's end needs it opened.
        {kStateConditionOpen, kViewMainTy, 32795, 1},
        {kStateConditionOpen, kViewMainTy, 32935, 0},
        {kStateConditionOpen, kViewMainTy, 32931, 1},
        // No tracking view of the kind: its view command is off.
        {kStateConditionOpen, kViewMainTy, 33022, 0},
        {kStateConditionOpen, kViewCrTrack3D, 33022, 1},
        // Zoom back needs the zoom mode and a step to undo.
        {kStateConditionOpen, kViewMainTy, 32980, 0},
        // One data file: neither previous nor next.
        {kStateConditionOpen | kStateDataOpen, kViewMainTy, 32875, 0},
        {kStateConditionOpen | kStateDataOpen, kViewMainTy, 32859, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " state " << c.state << " view " << c.viewType);
        Show(c.viewType);
        app.dataManagers[0].SetStateFlags(c.state);
        EXPECT_EQ(Update(c.id), c.expected);
    }
}

TEST_F(CommandEnableTest, TheForegroundDecidesWhileABatchCommandHasWorkspaceOneSelected) {
    app.dataManagers[0].SetStateFlags(0);
    app.dataManagers[1].SetStateFlags(kStateConditionOpen | kStateDataOpen);
    app.SelectWorkspace(1);
    EXPECT_EQ(Update(32813), 0);
    EXPECT_EQ(Update(57601), 1);
}

TEST_F(CommandEnableTest, ToggleChecksFollowTheLayoutAndTheDisplayModes) {
    app.SetDefaultToolBarLayout();
    FindLayoutRowByCommand(app.toolBarLayout, 32916)->visible = 0;
    app.syncAllGraphs = 1;
    for (int id : {32916, 32917, 32846, 32906}) {
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(id);
        app.OnUpdateCommandUI(&ui);
        EXPECT_EQ(ui.m_nCheck, id == 32917 || id == 32846 ? 1 : 0) << id;
    }
}

}  // namespace
