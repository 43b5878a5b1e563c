#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "app_fixture.h"
#include "fake_view_graph.h"
#include "graph/core/graph_2d.h"
#include "graph/core/multi_view.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/gui/cmd_target.h"
#include "platform/gui/menu.h"
#include "res/command_ids.h"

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
    // A multi view whose selected pane is of the analysis type.
    void ShowPane(int analysisType) {
        app.viewSets[0].DeleteView(0);
        auto multi = std::make_unique<CMultiView>("multi", 1, 0x01, nullptr);
        std::unique_ptr<CGraph2D> pane = std::make_unique<CGraph2D>(1, 0, analysisType, 0, nullptr);
        multi->AddPane(pane);
        multi->SetSelectedIndex(0);
        app.viewSets[0].AddView(std::move(multi));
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

// Every display kind reads its own value in each block: three commands whose values differ from
// kind to kind, shown on each view and on each pane kind of a multi view in turn. A view a block
// has no value for takes the main T-Y view's while monitoring and stays enabled with data open.
TEST_F(CommandEnableTest, EachDisplayKindReadsItsOwnColumnOfEveryBlock) {
    struct Shown {
        bool view;
        int type;
    };
    // Every kind in the order of the condition-only block; the other two leave some views out.
    const Shown all[] = {
        {true, kViewMainTy},
        {true, kViewBarGraph},
        {true, kViewFft3D},
        {false, kAnalysisTy},
        {false, kAnalysisXy},
        {false, kAnalysisFft2D},
        {false, kAnalysisFftContour},
        {false, kAnalysisTransferFunction},
        {false, kAnalysisCoherence},
        {false, kAnalysisCrossSpectrum},
        {false, kAnalysisAutoCorrelation},
        {false, kAnalysisCrossCorrelation},
        {true, kViewCrTrack3D},
        {false, kAnalysisCrTrack2D},
        {false, kAnalysisCrTrackRpm},
        {false, kAnalysisCrTrackContour},
        {false, kAnalysisCrTrackCampbell},
        {true, kViewCbTrack3D},
        {false, kAnalysisCbTrack2D},
        {false, kAnalysisCbTrackRpm},
        {false, kAnalysisCbTrackContour},
        {false, kAnalysisCbTrackCampbell},
        {true, kViewFreqTrack3D},
        {false, kAnalysisFreqTrack2D},
        {false, kAnalysisFreqTrackRpm},
        {false, kAnalysisFreqTrackContour},
    };
    const UINT commands[] = {kCmdZAxisDouble, kCmdParameterSettings, kCmdGroupList};
    struct Block {
        int state;
        std::vector<int> omittedViews;
        bool omittedAsMainTy;   // else left enabled
        const char* values[3];  // "+" enabled, "-" disabled, by kind of the block, per command
    };
    const Block blocks[] = {
        {kStateConditionOpen,
         {},
         false,
         {"--+---+-----+--+++--+++--+", "--+--+++++++++++++++++++++", "+--++---------------------"}},
        {kStateConditionOpen | kStateMonitoring,
         {kViewFft3D, kViewCrTrack3D, kViewCbTrack3D, kViewFreqTrack3D},
         true,
         {"-----+-------++--++--+", "----+++++++-----------", "+-++------------------"}},
        {kStateConditionOpen | kStateDataOpen,
         {kViewBarGraph},
         false,
         {"-+---+-----+--+++--+++--+", "-+--+++++++++++++++++++++", "+-++---------------------"}},
    };
    for (const Block& block : blocks) {
        app.dataManagers[0].SetStateFlags(block.state);
        Show(kViewMainTy);
        int mainTy[3];
        for (int c = 0; c < 3; ++c) mainTy[c] = Update(static_cast<int>(commands[c]));
        std::size_t column = 0;
        for (const Shown& k : all) {
            SCOPED_TRACE(testing::Message()
                         << "state " << block.state << (k.view ? " view " : " pane ") << k.type);
            const bool omitted = k.view && std::find(block.omittedViews.begin(), block.omittedViews.end(),
                                                     k.type) != block.omittedViews.end();
            if (k.view)
                Show(k.type);
            else
                ShowPane(k.type);
            for (int c = 0; c < 3; ++c) {
                const int expected = !omitted                ? (block.values[c][column] == '+' ? 1 : 0)
                                     : block.omittedAsMainTy ? mainTy[c]
                                                             : 1;
                EXPECT_EQ(Update(static_cast<int>(commands[c])), expected) << commands[c];
            }
            if (!omitted) ++column;
        }
        for (const char* values : block.values) EXPECT_EQ(std::strlen(values), column);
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
