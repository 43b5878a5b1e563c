// What the Display menu's command files share: the notice to the current view set's graphs and
// the test for the LX family of conditions. User-interface thread.
#pragma once

#include <cstdint>

#include "graph/core/display_notice.h"

class CMvxMainFrame;
class CDataManager;
struct GxMeasCond;

// A notice from the frame with the code and wParam and every other field 0.
DisplayNotice FrameNotice(CMvxMainFrame& frame, UINT code, WPARAM wParam = 0);
// The notice to the selected graph of the current view; its answer.
intptr_t SendFrameNotice(CMvxMainFrame& frame, UINT code, WPARAM wParam = 0);
// Hardware codes 1 to 6 are the LX recorders, whose conditions the LX dialogs edit.
inline bool IsLxHardware(int hardware) {
    return hardware >= 1 && hardware <= 6;
}
// The RO-1 device block that the RO-1 dialogs edit; null unless the condition is of hardware 0
// (the blocks of hardware 10 and 20 are written back as they were read, so an edit would be lost).
GxMeasCond* Ro1ConditionBlock(CDataManager& manager);
