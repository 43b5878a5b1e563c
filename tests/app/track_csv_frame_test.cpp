// The tracking panes' CSV files through the real program window: the 600 to 6000 rpm run-up
// analysed from 1000 to 2000 rpm by 100 in the constant-bandwidth 3-D view and in the contour,
// rpm-track and Campbell panes of the multi view, each written with Data > CSV出力 (全ﾃﾞｰﾀ and
// 範囲).
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/track_2d_pane.h"
#include "manager/view_types.h"
#include "platform/gui/common_dialogs.h"
#include "res/command_ids.h"
#include "road_fixture.h"
#include "run_up_record.h"

namespace {

// The rotation cells of a tracking matrix (one row a step): the first cell of every line under
// the heading that starts with "rpm,".
std::vector<double> MatrixRotations(const std::string& text) {
    std::vector<double> rows;
    std::size_t at = text.find("\r\nrpm,");
    if (at == std::string::npos) return rows;
    for (at = text.find("\r\n", at + 2); at != std::string::npos && at + 2 < text.size();) {
        const std::size_t end = text.find("\r\n", at + 2);
        rows.push_back(std::strtod(text.substr(at + 2, end - at - 2).c_str(), nullptr));
        at = end;
    }
    return rows;
}

class TrackCsvFrame : public RoadTest {
protected:
    // The run-up over a recorded trigger's first two channels.
    void RecordRunUp() {
        ASSERT_TRUE(RecordOneTrigger("TC", 3000));
        ASSERT_NE(State() & kStateDataOpen, 0);
        ASSERT_TRUE(WriteRecordedRunUp(*CurrentManager(), &tacho, &signal));
    }
    void SetAnalysis(TrackGraphSettings* s) {
        SetRecordedRunUpAnalysis(s, signal->chanIndex, tacho->chanIndex, 1000.0, 2000.0, 100.0, 10.0f);
        for (int k = 0; k < 3; ++k) s->orderCursors[k].position = k + 1.0;
    }
    // The parameter dialog's OK on the current graph.
    void ApplySettings() {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdParameterSettings);
        PaintNow();
        EXPECT_EQ(dialogs.asked().size(), 1u);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    }
    // What `command` (Data > CSV出力 > 全ﾃﾞｰﾀ or 範囲) writes for the current graph.
    std::string WriteCsv(UINT command, const std::string& name) {
        const std::string path = dataDir.File(name);
        plat::ScopedCommonDialogResponder answers([&](plat::CommonDialogRequest& request) {
            request.paths = {path};
            return true;
        });
        plat::ScopedMessageBoxResponder boxes;
        Command(command);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        return mvxtest::ReadBytes(path);
    }

    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
};

// Every pane writes the steps it draws: the same rows as the 3-D view's matrix, over the whole
// range and over a range, the end steps measured a hair outside the ends (999.4 for 1000, say)
// included.
TEST_F(TrackCsvFrame, ThePanesMatricesHoldTheStepsOfTheThreeDViewsMatrix) {
    ASSERT_NO_FATAL_FAILURE(RecordRunUp());
    Command(kCmdViewCbTrack3D);
    PaintNow();
    auto* view = dynamic_cast<CCbTrack3DGraph*>(Views()->GetCurrentView());
    ASSERT_NE(view, nullptr);
    SetAnalysis(view->GetSettings());
    ASSERT_NO_FATAL_FAILURE(ApplySettings());
    const int drawn = view->Steps().Count();
    ASSERT_EQ(drawn, 11);
    view->GetSettings()->rangeSelStart = 1200.0;
    view->GetSettings()->rangeSelEnd = 1500.0;
    const std::vector<double> whole = MatrixRotations(WriteCsv(kCmdDataCsvAll, "3d.CSV"));
    const std::vector<double> range = MatrixRotations(WriteCsv(kCmdDataCsvRange, "3d-range.CSV"));
    ASSERT_EQ(static_cast<int>(whole.size()), drawn);
    ASSERT_EQ(range.size(), 4u);

    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    const int kinds[] = {kAnalysisCbTrackContour, kAnalysisCbTrackRpm, kAnalysisCbTrackCampbell};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kinds[i]);
        multi->SetSelectedIndex(i);
        multi->ChangePaneType(kinds[i], i);
        auto* pane = dynamic_cast<CTrack2DPane*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr);
        SetAnalysis(pane->GetSettings());
        ASSERT_NO_FATAL_FAILURE(ApplySettings());
        pane = dynamic_cast<CTrack2DPane*>(multi->GetPane(i));
        ASSERT_NE(pane, nullptr);
        pane->GetSettings()->rangeSelStart = 1200.0;
        pane->GetSettings()->rangeSelEnd = 1500.0;
        EXPECT_EQ(MatrixRotations(WriteCsv(kCmdDataCsvAll, "pane.CSV")), whole);
        EXPECT_EQ(MatrixRotations(WriteCsv(kCmdDataCsvRange, "pane-range.CSV")), range);
    }
}

}  // namespace
