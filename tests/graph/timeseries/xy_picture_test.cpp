// A whole X-Y pane against a reference picture: the fixture's pair (a falling line) and the
// pair against the slower channel, with both markers in the data and the read-out beside the
// plot. Only the public interface sets the pane up.
#include <gtest/gtest.h>

#include "graph/core/picture_reference.h"
#include "graph/timeseries/xy_fixture.h"

namespace {

using XyPicture = xytest::XyFixture;

TEST_F(XyPicture, PaneLooksAsTheReference) {
    AddGroup({{1, 2}, {1, 4}});
    xy::set_timeRangeStart(pane.settings(), 0.0);
    xy::set_timeRangeEnd(pane.settings(), 100.0);
    pane.settings().cursors[0].position = 20.0;
    pane.settings().cursors[1].position = 70.0;
    graphtest::ExpectPanePicture(pane, 800, 600, "xy_pane");
}

}  // namespace
