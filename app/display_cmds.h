// What the Display menu's command files share: the notice to the current view set's graphs and
// the test for the LX family of conditions. User-interface thread.
#pragma once

#include <cstdint>

#include "graph/core/display_notice.h"

class CMvxMainFrame;

// A notice from the frame with the code and wParam and every other field 0.
DisplayNotice FrameNotice(CMvxMainFrame& frame, UINT code, WPARAM wParam = 0);
// The notice to the selected graph of the current view; its answer.
intptr_t SendFrameNotice(CMvxMainFrame& frame, UINT code, WPARAM wParam = 0);
// Hardware codes 1 to 6 are the LX recorders, whose conditions the LX dialogs edit.
inline bool IsLxHardware(int hardware) {
    return hardware >= 1 && hardware <= 6;
}
