// The tracking panes' CSV files through the real program window: the 600 to 6000 rpm run-up
// analysed from 1000 to 2000 rpm by 100 in the constant-bandwidth 3-D view and in the contour,
// rpm-track and Campbell panes of the multi view, each written with Data > CSV出力 (全ﾃﾞｰﾀ and
// 範囲); and the range that rotation cursors typed on the settings dialog make in the three 3-D
// views.
#include <cstdlib>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/tracking/track3d_graph.h"
#include "graph/tracking/track_2d_pane.h"
#include "graph/tracking/tracking_display_pages.h"
#include "manager/view_types.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/controls.h"
#include "res/calibration_dialogs.h"
#include "res/command_ids.h"
#include "road_fixture.h"
#include "run_up_record.h"
#include "run_up_resampling.h"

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
    // The run-up's ch2 resampled at ch1's pulses (0.5, rising, 4 a turn, highest order 12.5)
    // through Data > ﾘｻﾝﾌﾟﾘﾝｸﾞ, for the constant-ratio view.
    void ResampleRunUp() {
        plat::ScopedDialogResponder dialogs;
        AnswerRunUpResampling(dialogs, tacho->chanIndex, signal->chanIndex);
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdResampling);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        ASSERT_GE(CurrentManager()->FindResampledData(MakeResampledChannelId(signal->chanIndex)), 0);
    }
    void SetAnalysis(TrackGraphSettings* s, bool resampled = false) {
        SetRecordedRunUpAnalysis(s, resampled ? MakeResampledChannelId(signal->chanIndex) : signal->chanIndex,
                                 tacho->chanIndex, 1000.0, 2000.0, 100.0, 10.0f);
        for (int k = 0; k < 3; ++k) s->orderCursors[k].position = k + 1.0;
    }
    // "Frame" and "Range" typed on the parameter dialog's ｶｰｿﾙ tab, each shown first when it
    // is not, then OK.
    void TypeRotationCursors(const char* frame, const char* range) {
        constexpr int kCursorTab = 2;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
            auto& dlg = static_cast<CGraphSettingsDlg&>(d);
            dlg.GetTabCtrl()->Choose(kCursorTab);
            CWnd* page = dlg.GetPage(kCursorTab);
            ASSERT_NE(page, nullptr);
            for (const auto& [row, text] :
                 {std::pair{kTrackCursorRows[8], frame}, {kTrackCursorRows[9], range}}) {
                auto* shown = dynamic_cast<CButton*>(page->GetDlgItem(row.display));
                ASSERT_NE(shown, nullptr);
                if (shown->GetCheck() != BST_CHECKED) shown->Click();
                page->SetDlgItemText(row.position, text);
            }
            plat::PressDialogButton(d, IDOK);
        });
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdParameterSettings);
        PaintNow();
        EXPECT_EQ(dialogs.asked().size(), 1u);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
    }
    // Data > ｱﾍﾞﾚｰｼﾞﾝｸﾞ, 加算平均 over the range (no step count).
    void AverageTheRange() {
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kIdAveragingDlg, [](CDialog& d) {
            dynamic_cast<CComboBox*>(d.GetDlgItem(kIdAvgMode))->Choose(1);
            d.SetDlgItemText(kIdAvgFrames, "0");
            plat::PressDialogButton(d, IDOK);
        });
        Command(kCmdAveraging);
        EXPECT_EQ(dialogs.asked().size(), 1u);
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

// "Frame" and "Range" typed on the ｶｰｿﾙ tab are the range that Data > CSV出力 > 範囲 writes and
// Data > ｱﾍﾞﾚｰｼﾞﾝｸﾞ averages, as a drag makes them, in each 3-D view: the same typed positions
// give the same range line and the four steps between them, in every family. Typed again,
// "Range" below "Frame", the new pair is the range.
TEST_F(TrackCsvFrame, TypedRotationCursorsAreTheRangeThatTheRangeFileAndTheAverageTake) {
    ASSERT_NO_FATAL_FAILURE(RecordRunUp());
    ASSERT_NO_FATAL_FAILURE(ResampleRunUp());
    const struct {
        UINT command;
        bool resampled;
    } families[] = {{kCmdViewCbTrack3D, false}, {kCmdViewCrTrack3D, true}, {kCmdViewFreqTrack3D, false}};
    const struct {
        const char *frame, *range, *line;
        double low, high;
    } typed[] = {{"1200", "1500", "範囲(rpm),1200,<->,1500\r\n", 1200.0, 1500.0},
                 {"1700", "1400", "範囲(rpm),1400,<->,1700\r\n", 1400.0, 1700.0}};
    for (const auto& family : families) {
        SCOPED_TRACE(family.command);
        Command(family.command);
        PaintNow();
        auto* view = dynamic_cast<CTrack3DGraph*>(Views()->GetCurrentView());
        ASSERT_NE(view, nullptr);
        SetAnalysis(view->GetSettings(), family.resampled);
        ASSERT_NO_FATAL_FAILURE(ApplySettings());
        ASSERT_GE(view->Steps().Count(), 8);
        for (const auto& t : typed) {
            SCOPED_TRACE(t.frame);
            ASSERT_NO_FATAL_FAILURE(TypeRotationCursors(t.frame, t.range));
            const std::string text = WriteCsv(kCmdDataCsvRange, "typed.CSV");
            EXPECT_NE(text.find(t.line), std::string::npos);
            const std::vector<double> rows = MatrixRotations(text);
            ASSERT_EQ(rows.size(), 4u);
            EXPECT_NEAR(rows.front(), t.low, 5.0);
            EXPECT_NEAR(rows.back(), t.high, 5.0);
            ASSERT_NO_FATAL_FAILURE(AverageTheRange());
            EXPECT_EQ(view->Average().StepCount(), 4);
            EXPECT_GT(view->Average().ShownOverall(), 0.0f);
            Command(kCmdAveragingEnd);
        }
    }
}

}  // namespace
