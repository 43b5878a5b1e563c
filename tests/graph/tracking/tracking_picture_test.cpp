// Whole tracking panes against reference pictures, analysed from the recorded run-up with the
// fixture's order analysis: the order spectrum at a step of the run-up, and the Campbell diagram
// of the run-up. Only the public interface sets the panes up.
#include <gtest/gtest.h>

#include "graph/core/notice_codes.h"
#include "graph/core/picture_reference.h"
#include "graph/tracking/campbell_graph.h"
#include "graph/tracking/run_up_fixture.h"
#include "graph/tracking/track_graph_base.h"
#include "graph/tracking/track_order_graph.h"

namespace tracktest {
namespace {

TEST(TrackingPicture, OrderAndCampbellPanesLookAsTheReferences) {
    RunUpFixture f;
    TrackGraphSettings s = RunUpFixture::OrderSettings();
    CCbTrack2DGraph order(0, 0, nullptr);
    CCbTrackCampbellGraph campbell(0, 0, nullptr);
    for (CTrackGraphBase* pane :
         {static_cast<CTrackGraphBase*>(&order), static_cast<CTrackGraphBase*>(&campbell)}) {
        pane->SetSettings(&s);
        pane->HandleNotice(DisplayNotice{nullptr, kNoticeParametersChanged, 0, 0});
    }
    order.SetTimePosition(2000.0);
    graphtest::ExpectPanePicture(order, 800, 600, "track_order_pane");
    graphtest::ExpectPanePicture(campbell, 800, 600, "campbell_pane");
}

}  // namespace
}  // namespace tracktest
