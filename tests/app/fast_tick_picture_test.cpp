// The live T-Y display's fast mode through the real program window: its ticks keep each row's
// window of samples and copy only the new ones under the data mutex, and draw the window from
// that copy after it. What they leave in the view's picture is what a tick that reads the whole
// window afresh out of the rings draws. (The settings record is packed: its fields are read by
// value.)
#include <memory>

#include "app/monitor_redraw.h"
#include "app/mvx_view.h"
#include "data/condition/ty_group_rows.h"
#include "graph/core/host_messages.h"
#include "graph/core/view_set.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_channel.h"
#include "platform/gui/image_dc.h"
#include "platform/mutex.h"
#include "platform/recording_dc.h"
#include "res/command_ids.h"
#include "road_fixture.h"

namespace {

using FastTickPicture = RoadTest;

TEST_F(FastTickPicture, TicksDrawTheWindowAFreshReadOfTheRingsDraws) {
    OpenCondition("FAST");
    auto* graph = dynamic_cast<CMainTyGraph*>(GetMvxApp()->currentViewSet->GetCurrentView());
    ASSERT_NE(graph, nullptr);
    graph->settings().msPerDiv = 20.0;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
    Command(kCmdMonitorStart);
    ASSERT_NE(State() & kStateMonitoring, 0);
    // The ticks are the test's, as the frame's timer runs them: the copy under the mutex, the
    // drawing after it.
    frame->KillTimer(frame->m_nMonitorTimer);
    auto tick = [this] {
        frame->SendMessage(kMsgMonitorRedraw);
        DrawCopiedMonitorTick(*frame);
    };
    auto* view = dynamic_cast<CMvxView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    RECT client{};
    view->GetClientRect(&client);
    auto picture = [&] {
        auto image = std::make_unique<CImageDC>(client.right, client.bottom);
        EXPECT_TRUE(plat::CopyWindowPicture(*view, *image));
        return image;
    };
    // A window and more of signal, in ticks that each follow the kept window.
    for (int i = 0; i < 6; ++i) {
        plat::PumpMessagesFor(70);
        plat::MutexLock data("dtAccessMutext", 5000);
        ASSERT_TRUE(data.Owns());
        tick();
    }
    ASSERT_TRUE(graph->IsFastMode());
    std::unique_ptr<CImageDC> before = picture(), followed, fresh;
    // On a loaded machine a pause may bring no new sample; the next one will.
    for (int attempt = 0; attempt < 40 && !fresh; ++attempt) {
        // No sample comes in while the mutex is held: both ticks see the same newest sample.
        plat::PumpMessagesFor(70);
        plat::MutexLock data("dtAccessMutext", 5000);
        ASSERT_TRUE(data.Owns());
        tick();
        followed = picture();
        // The window did not move: nothing new came in yet.
        if (followed->CountDifferentPixels(*before, 0) == 0) continue;
        const double start = graph->settings().viewStart;
        ASSERT_GT(start, 0.0);
        // The same window again, every row read from the rings anew.
        graph->settings().viewStart = -1.0;
        graph->traces().ResetReaders();
        tick();
        EXPECT_EQ(double{graph->settings().viewStart}, start);
        fresh = picture();
    }
    // The window moved: a tick drew something, and the fresh read drew the same.
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->CountDifferentPixels(*followed, 0), 0);
    plat::ScopedMessageBoxResponder boxes;
    boxes.Push(IDYES);
    Command(kCmdMonitorStop);
}

// Below a sample period a division the window ends at the newest sample and starts with the
// kept sample at or before its start: every row's trace runs from the plot's left edge to its
// right one, even where the whole window is shorter than two sample periods.
TEST_F(FastTickPicture, TheTracesRunFromThePlotsLeftEdgeToItsRightAtTheFastestTimeBases) {
    OpenCondition("FAST");
    CLxDataManager& dm = app.dataManagers[0];
    for (const double msPerDiv : {0.1, 0.2, 0.5}) {
        SCOPED_TRACE(msPerDiv);
        // The view's graph is built anew when the monitor stops.
        auto* graph = dynamic_cast<CMainTyGraph*>(GetMvxApp()->currentViewSet->GetCurrentView());
        ASSERT_NE(graph, nullptr);
        graph->settings().msPerDiv = msPerDiv;
        plat::ScopedDialogResponder dialogs;
        dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        Command(kCmdMonitorStart);
        ASSERT_NE(State() & kStateMonitoring, 0);
        frame->KillTimer(frame->m_nMonitorTimer);
        // The monitor's start builds the rows anew.
        const TYGroup* group = FindTyGroup(&dm, graph->settings().groupIndex);
        ASSERT_NE(group, nullptr);
        TyChannel channel;
        ASSERT_TRUE(FindTyChannel(&dm, group->yChan[0].channel, &channel));
        EXPECT_NEAR(channel.data->deltaTime, 1000.0 / 1500.0, 1e-9);
        RECT client{};
        frame->GetActiveView()->GetClientRect(&client);
        int drawn = 0;
        for (int tick = 0; tick < 4; ++tick) {
            plat::PumpMessagesFor(60);
            CRecordingDC dc(DC_KIND_SCREEN, client.right, client.bottom);
            {
                // The frame's tick copies under the data mutex; the picture is drawn after it.
                plat::MutexLock data("dtAccessMutext", 5000);
                ASSERT_TRUE(data.Owns());
                frame->SendMessage(kMsgMonitorRedraw);
            }
            graph->DrawMonitor(&dc);
            ASSERT_TRUE(graph->IsFastMode());
            RECT plot{};
            graph->GetPlotRect(&plot);
            for (const auto& call : dc.calls()) {
                // The rows' lines inside the plot (the read-out panel beside it shows their pens).
                if (call.op != "Polyline" || call.clip.right != plot.right + 1) continue;
                bool row = false;
                for (int i = 0; i < TyGroupRows(*group); ++i)
                    row = row || call.pen.lopnColor == COLORREF{group->yChan[i].line.color};
                if (!row) continue;
                ++drawn;
                ASSERT_GE(call.points.size(), 2u);
                EXPECT_LE(call.points.front().x, plot.left) << "tick " << tick;
                EXPECT_EQ(call.points.back().x, plot.right) << "tick " << tick;
            }
        }
        EXPECT_GT(drawn, 0);
        plat::ScopedMessageBoxResponder boxes;
        boxes.Push(IDYES);
        Command(kCmdMonitorStop);
        ASSERT_EQ(State() & kStateMonitoring, 0);
    }
}

}  // namespace
