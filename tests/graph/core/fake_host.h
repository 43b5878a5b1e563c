// A host view for the graph tests: a window object without an on-screen window that records
// the messages the graphs send it (the drag record as it reads at the time of 0x41d).
#pragma once

#include <vector>

#include "graph/core/multi_view.h"
#include "platform/gui/wnd.h"

namespace graphtest {

struct HostMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    PaneDragRecord drag;
};

class FakeHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        HostMessage m{message, wParam, lParam, {}};
        if (message == kMsgPaneDropped) m.drag = *reinterpret_cast<const PaneDragRecord*>(wParam);
        received.push_back(m);
        return 0;
    }
    std::vector<HostMessage> received;
};

}  // namespace graphtest
