// The four rotation panes of a resampled run-up in one multi view of the real program window
// (定比T and 周波数T, ｶﾗｰｺﾝﾀｰ and rpmﾄﾗｯｷﾝｸﾞ): "Frame" dragged with the mouse in one of them, as
// the message loop delivers it, moves "Frame" of the others that follow ("ｶｰｿﾙ　ｼﾝｸﾛ" ticked
// on the settings dialog's cursor tab) onto their steps at that time.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/util/channel_id.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/multi_view.h"
#include "graph/tracking/rotation_markers.h"
#include "graph/tracking/track_contour_graph.h"
#include "graph/tracking/tracking_display_pages.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "res/command_ids.h"
#include "road_fixture.h"
#include "run_up_record.h"
#include "run_up_resampling.h"

namespace {

constexpr int kCursorTab = 2;

class RotationFollowFrame : public RoadTest {
protected:
    // A recorded trigger rewritten as the run-up, ch2 resampled at ch1's pulses (0.5, rising,
    // 4 a turn, highest order 12.5) through Data > ﾘｻﾝﾌﾟﾘﾝｸﾞ.
    void OpenResampledRunUp(const char* code) {
        ASSERT_TRUE(RecordOneTrigger(code, 3000));
        ASSERT_NE(State() & kStateDataOpen, 0);
        ASSERT_TRUE(WriteRecordedRunUp(*CurrentManager(), &tacho, &signal));
        plat::ScopedDialogResponder dialogs;
        AnswerRunUpResampling(dialogs, tacho->chanIndex, signal->chanIndex);
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdResampling);
        ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
        ASSERT_GE(CurrentManager()->FindResampledData(MakeResampledChannelId(signal->chanIndex)), 0);
    }
    // Pane `i` switched to `kind` with the run-up's analysis, then the parameter dialog's OK
    // with "ｶｰｿﾙ　ｼﾝｸﾛ" on the cursor tab ticked or not.
    CTrackContourRpmGraph* SetUpPane(CMultiView* multi, int i, int kind, bool follow) {
        multi->SetSelectedIndex(i);
        multi->ChangePaneType(kind, i);
        auto* pane = dynamic_cast<CTrackContourRpmGraph*>(multi->GetPane(i));
        if (pane == nullptr) return nullptr;
        const bool ratio = kind == kAnalysisCrTrackContour || kind == kAnalysisCrTrackRpm;
        SetRecordedRunUpAnalysis(pane->GetSettings(),
                                 ratio ? MakeResampledChannelId(signal->chanIndex) : signal->chanIndex,
                                 tacho->chanIndex, 1000.0, 5000.0, 250.0, 12.5f);
        plat::ScopedDialogResponder dialogs;
        dialogs.On(kGraphSettingsDlgId, [&](CDialog& d) {
            auto& dlg = static_cast<CGraphSettingsDlg&>(d);
            dlg.GetTabCtrl()->Choose(kCursorTab);
            CWnd* box = dlg.GetPage(kCursorTab)->GetDlgItem(kTrackCursorSyncCheck);
            EXPECT_TRUE(box != nullptr && box->IsWindowEnabled());
            if (auto* check = dynamic_cast<CButton*>(box))
                check->SetCheck(follow ? BST_CHECKED : BST_UNCHECKED);
            plat::PressDialogButton(d, IDOK);
        });
        plat::ScopedMessageBoxResponder boxes;
        Command(kCmdParameterSettings);
        EXPECT_EQ(dialogs.asked().size(), 1u);
        EXPECT_TRUE(boxes.boxes().empty());
        return pane;
    }

    ChanData* tacho = nullptr;
    ChanData* signal = nullptr;
};

TEST_F(RotationFollowFrame, AFrameDraggedInAnyOfTheFourPanesMovesTheFramesOfThoseThatFollow) {
    ASSERT_NO_FATAL_FAILURE(OpenResampledRunUp("FW"));
    CMultiView* multi = ShowMultiView();
    ASSERT_NE(multi, nullptr);
    ASSERT_GE(multi->CountPanes(), 4);
    const int kinds[] = {kAnalysisCrTrackContour, kAnalysisFreqTrackContour, kAnalysisCrTrackRpm,
                         kAnalysisFreqTrackRpm};
    // The last pane keeps "ｶｰｿﾙ　ｼﾝｸﾛ" unticked and so stays where it is.
    std::vector<CTrackContourRpmGraph*> panes;
    for (int i = 0; i < 4; ++i) {
        panes.push_back(SetUpPane(multi, i, kinds[i], i < 3));
        ASSERT_NE(panes.back(), nullptr) << kinds[i];
        ASSERT_GT(panes.back()->Steps().Count(), 6) << kinds[i];
        EXPECT_EQ(+panes.back()->GetSettings()->cursorSyncOff, i < 3 ? 0 : 1);
    }
    PaintNow();
    SaveScreenshot("rotation-follow-four-panes.png");

    // Each follower's marker `c` stands on its own step of the leader's rotation: the two
    // variants time the same steps of the run-up a fraction of a sample apart (one on the
    // sample grid, one between samples). The last pane stays where it was.
    auto checkFollowers = [&](int leader, int c, const std::vector<double>& before) {
        const double lead = panes[leader]->GetSettings()->zCursors[c].position;
        for (int i = 0; i < 4; ++i) {
            if (i == leader) continue;
            const double now = panes[i]->GetSettings()->zCursors[c].position;
            if (i == 3) {
                EXPECT_DOUBLE_EQ(now, before[i]) << "pane " << i;
                continue;
            }
            const int at = panes[i]->FindStepByValue(now);
            ASSERT_GE(at, 0) << "pane " << i;
            EXPECT_DOUBLE_EQ(now, panes[i]->Steps().steps[at].value) << "pane " << i;
            EXPECT_NEAR(now, lead, 5.0) << "pane " << i;
        }
    };
    auto positions = [&](int c) {
        std::vector<double> out;
        for (CTrackContourRpmGraph* p : panes) out.push_back(+p->GetSettings()->zCursors[c].position);
        return out;
    };
    for (int leader = 0; leader < 3; ++leader) {
        for (int c : {0, 1}) {
            SCOPED_TRACE(testing::Message() << kinds[leader] << " cursor " << c);
            const std::vector<double> before = positions(c);
            CTrackContourRpmGraph* pane = panes[leader];
            TrackGraphSettings* s = pane->GetSettings();
            RECT plot;
            pane->GetPlotRect(&plot);
            const TrackStepList& steps = pane->Steps();
            // The marker grabbed on its line, or on its flag while it lies off the axis (a new
            // pane's markers at 0), and dropped in the interval of a step further up the run.
            const int y = (plot.top + plot.bottom) / 2;
            POINT from{0, y};
            const int k = std::min(steps.Count() - 2, 2 + 2 * leader + c);
            if (CompareToZRange(s->zAxis, s->zCursors[c].position) == 0) {
                ASSERT_TRUE(ZToPixel(s->zAxis, plot, s->zCursors[c].position, &from.x));
            } else {
                pane->markers().RefreshFlags();
                const auto& flags = s->zCursors[c].position < s->zAxis.minimum ? pane->markers().leftFlags()
                                                                               : pane->markers().rightFlags();
                const auto flag =
                    std::find_if(flags.begin(), flags.end(), [c](const auto& f) { return f.cursor == c; });
                ASSERT_NE(flag, flags.end());
                from =
                    POINT{(flag->rect.left + flag->rect.right) / 2, (flag->rect.top + flag->rect.bottom) / 2};
            }
            int to = 0;
            ASSERT_TRUE(ZToPixel(s->zAxis, plot, steps.steps[k].value, &to));
            Drag(from, POINT{to + 1, y});
            ASSERT_DOUBLE_EQ(+s->zCursors[c].position, steps.steps[k].value);
            checkFollowers(leader, c, before);
        }
    }
    // The right arrow steps the marker last grabbed ("Range" of the third pane) one step on,
    // and the followers with it.
    const std::vector<double> before = positions(1);
    CTrackContourRpmGraph* last = panes[2];
    const int k = last->FindStepByValue(last->GetSettings()->zCursors[1].position);
    ASSERT_EQ(multi->GetSelectedIndex(), 2);
    plat::DispatchQueuedMessage(View()->m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_DOUBLE_EQ(+last->GetSettings()->zCursors[1].position, last->Steps().steps[k + 1].value);
    checkFollowers(2, 1, before);
}

}  // namespace
