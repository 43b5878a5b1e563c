// The T-Y and spectrum graphs through the real program window: a recorded file opened by the
// frame, its cursors dragged and its plot zoomed with the mouse as the message loop delivers
// it, the default multi view's panes and the settings dialog opened from the frame.
#include <cstdio>

#include "app/mvx_view.h"
#include "graph/core/multi_view.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/timeseries/main_ty_graph.h"
#include "manager/view_types.h"
#include "platform/message_box.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/rect_tracker.h"
#include "road_fixture.h"

namespace {

class RealFrameTest : public RoadTest {
protected:
    // Opens the condition `code` and records one MANUAL trigger of about `ms` through the
    // frame's commands; true when the monitor stopped with the record open.
    bool RecordFor(const char* code, int ms) {
        OpenCondition(code);
        plat::ScopedDialogResponder dialogs;
        dialogs.On(151, [](CDialog& d) { plat::PressDialogButton(d, IDOK); });
        plat::ScopedMessageBoxResponder boxes;
        boxes.Push(IDYES);
        Command(32872);
        Command(32799);
        if (!PumpUntil([&] { return (State() & kStateTriggerRecording) != 0; })) return false;
        plat::PumpMessagesFor(static_cast<std::uint32_t>(ms));
        Command(32800);
        PumpUntil([&] { return (State() & kStateTriggerRecording) == 0; });
        Command(32873);
        return boxes.boxes().size() == 1 && (State() & (kStateMonitoring | kStateDataOpen)) == kStateDataOpen;
    }
    CMvxView* View() { return dynamic_cast<CMvxView*>(frame->GetActiveView()); }
    // Draws the window now, as a paint of the message loop would.
    void Paint() {
        View()->Invalidate();
        View()->UpdateWindow();
        plat::PumpMessages();
    }
    // A mouse message as the message loop delivers it (the view and its parents see it first).
    void Mouse(UINT message, POINT point, WPARAM keys = 0) {
        plat::DispatchQueuedMessage(View()->m_hWnd, message, keys, MAKELPARAM(point.x, point.y));
    }
};

TEST_F(RealFrameTest, Explore) {
    ASSERT_TRUE(RecordFor("RF", 2500));
    ASSERT_NE(View(), nullptr);
    Paint();
    auto* ty = dynamic_cast<CMainTyGraph*>(GetMvxApp()->currentViewSet->GetCurrentView());
    ASSERT_NE(ty, nullptr);
    RECT plot{};
    ty->GetPlotRect(&plot);
    RECT client{};
    View()->GetClientRect(&client);
    const TyGraphSettings& s = ty->settings();
    std::printf("client %ld %ld %ld %ld plot %ld %ld %ld %ld view %g %g c1 %g hid %d c2 %g hid %d\n",
                (long)client.left, (long)client.top, (long)client.right, (long)client.bottom, (long)plot.left,
                (long)plot.top, (long)plot.right, (long)plot.bottom, (double)s.viewStart, (double)s.viewEnd,
                (double)s.cursors[0].position, (int)s.cursors[0].hidden, (double)s.cursors[1].position,
                (int)s.cursors[1].hidden);
    {
        CImageDC before(client.right, client.bottom);
        plat::CopyWindowPicture(*View(), before);
        before.SavePng("/tmp/wire-before.png");
    }
    Mouse(WM_LBUTTONDOWN, POINT{40, 8}, MK_LBUTTON);
    std::printf("drag %d sel %d\n", ty->cursors().dragCursor(), ty->cursors().selectedCursor());
    Mouse(WM_MOUSEMOVE, POINT{150, 300}, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, POINT{200, 300}, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, POINT{200, 300}, 0);
    std::printf("after c1 %g c2 %g\n", (double)ty->settings().cursors[0].position, (double)ty->settings().cursors[1].position);
    CImageDC image(client.right, client.bottom);
    plat::CopyWindowPicture(*View(), image);
    image.SavePng("/tmp/wire-explore.png");
    app.zoomMode = 1;
    {
        plat::ScopedTrackerResponder band([](POINT, POINT* release) {
            *release = POINT{400, 500};
            return true;
        });
        Mouse(WM_LBUTTONDOWN, POINT{100, 100}, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, POINT{400, 500}, 0);
    }
    plat::PumpMessages();
    std::printf("zoom view %g %g c1 %g drag %d\n", (double)ty->settings().viewStart, (double)ty->settings().viewEnd,
                (double)ty->settings().cursors[0].position, ty->cursors().dragCursor());
    {
        CImageDC z(client.right, client.bottom);
        plat::CopyWindowPicture(*View(), z);
        z.SavePng("/tmp/wire-zoom.png");
    }
    Command(32980);
    plat::PumpMessages();
    std::printf("back view %g %g\n", (double)ty->settings().viewStart, (double)ty->settings().viewEnd);
    app.zoomMode = 0;
    CViewSet* views = GetMvxApp()->currentViewSet;
    views->SetCurrentView(views->FindView(kViewMulti, nullptr, 0));
    frame->RefreshViewCombos(1);
    Paint();
    auto* multi = dynamic_cast<CMultiView*>(views->GetCurrentView());
    ASSERT_NE(multi, nullptr);
    for (int i = 0; i < multi->CountPanes(); ++i) {
        std::printf("pane %d type %d\n", i, multi->GetPane(i)->GetAnalysisType());
        if (auto* b = dynamic_cast<CGraphSettingsBlocks*>(multi->GetPane(i))) {
            auto r = b->GetSettingsRecord();
            CDataManager* dm = GetMvxApp()->currentDataManager;
            const int id = ReadInt32At(r, kFftAnalysisRecord);
            const int ci = dm->FindChanData(id);
            const ChanData* cd = ci >= 0 ? dm->GetChanData(ci) : nullptr;
            std::printf("  ch %d lines %d count %d dt %g\n", id, ReadInt32At(r, kFftAnalysisRecord + 4),
                        cd ? (int)cd->dtCount : -1, cd ? (double)cd->deltaTime : 0.0);
        }
    }
    {
        CImageDC m(client.right, client.bottom);
        plat::CopyWindowPicture(*View(), m);
        m.SavePng("/tmp/wire-multi.png");
    }
}

}  // namespace
