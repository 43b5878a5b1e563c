// An X-Y pane over a small recording: channels 1 and 2 (100 samples at 1 kHz: x = i, y = 99 - i),
// a digital channel 3 and a 100 Hz channel 4, with a helper to add X-Y groups and to send
// notices.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "graph/core/notice_codes.h"
#include "graph/timeseries/ty_fixture.h"
#include "graph/timeseries/xy_graph.h"
#include "graph/timeseries/xy_settings.h"
#include "platform/recording_dc.h"
#include "support/recording_dc_query.h"

namespace xytest {

// Tests change the recording through dm and the pane through its settings or notices, then read
// back what the pane draws or answers. A derived fixture with its own SetUp has to call this one
// first.
class XyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Ten samples at 100 Hz span the same 100 ms as a hundred at 1 kHz.
        dm.AddChannels({tytest::Analog(1, 100), tytest::Analog(2, 100), tytest::Digital(3, 100),
                        tytest::Analog(4, 10, 100.0)});
        for (int id : {1, 2}) {
            float* v = dm.Values(id);
            for (int i = 0; i < 100; ++i) v[i] = static_cast<float>(id == 1 ? i : 99 - i);
        }
        dm.NameChannel(1, "X", "mm", 1);
        dm.NameChannel(2, "Y", "V", 2);
        dm.NameChannel(4, "S", "g", 0);
        dm.SetDataLength(100.0);
        pane.SetRect(RECT{0, 0, 1000, 600});
    }

    // The pairs must fit into xChan. Returns the group held by dm, not the local one, so a test
    // can go on changing what the pane shows.
    XYGroup& AddGroup(std::initializer_list<std::pair<int, int>> pairs, double lo = 0.0, double hi = 100.0) {
        XYGroup group;
        std::strcpy(group.name, "GROUP-A");
        for (const auto& [x, y] : pairs) {
            XYGroupChan& e = group.xChan[group.numOfXYChan++];
            e.xCchannel = x;
            e.yCchannel = y;
            e.xDispRangeMin = lo;
            e.xDispRangeMax = hi;
            e.yDispRangeMin = lo;
            e.yDispRangeMax = hi;
        }
        dm.AddXYGroup(group);
        return *dm.GetXYGroup(dm.GetXYGroupCount() - 1);
    }

    intptr_t Notice(UINT code, WPARAM w = 0, LPARAM l = 0) { return Notice(pane, code, w, l); }
    // Takes any graph, so that other panes can be sent notices too. The answer is a number or a
    // pointer cast to one, depending on the code.
    static intptr_t Notice(CGraph2D& graph, UINT code, WPARAM w = 0, LPARAM l = 0) {
        DisplayNotice n;
        n.code = code;
        n.wParam = w;
        n.lParam = l;
        return graph.HandleNotice(n);
    }
    int Message(UINT code, WPARAM w = 0, LPARAM l = 0) {
        DisplayNotice n;
        n.code = code;
        n.wParam = w;
        n.lParam = l;
        return pane.OnMessage(n);
    }
    // The mask keeps a negative x out of the upper half: x = -1 becomes 0xFFFF and y stays intact.
    static LPARAM Point(int x, int y) { return static_cast<LPARAM>((y << 16) | (x & 0xFFFF)); }

    RECT Plot() {
        RECT plot;
        pane.GetPlotRect(&plot);
        return plot;
    }

    // The texts the read-out panel writes, trailing blanks cut.
    std::vector<std::string> ReadoutTexts(int monitoring = 0) {
        CRecordingDC dc;
        pane.LayoutSidePanel();
        pane.panel().DrawReadouts(&dc, monitoring, 0);
        std::vector<std::string> texts = mvxtest::Texts(dc);
        // For a text of blanks only, npos + 1 wraps to 0 and the whole text is erased, leaving an
        // empty string.
        for (std::string& t : texts) t.erase(t.find_last_not_of(' ') + 1);
        return texts;
    }

    // Declared before the pane, so it is built first and destroyed last.
    tytest::TyDataManager dm;
    CXyGraph pane{0, 0, nullptr};
};

}  // namespace xytest
