// The mouse over a pane's cursor set and range bar, which the spectrum, cross-channel and order
// panes share: a press picks a cursor or a range-bar part, a move drags the cursor, a release
// drops both. Moving the range bar is the pane's, since each stores its range in its own record.
// User-interface thread.
#pragma once

#include <functional>

#include "platform/win_types.h"

class CCursorSet;
class CRangeBar;
struct DisplayNotice;

enum class CursorMouse {
    kNotMouse,  // not a press, a release or a move
    kHandled,   // taken here: nothing more for the pane to do
    kBarDrag,   // a move while a range-bar part is dragged: the pane moves the bar to the point
};

// A press does nothing while the pane monitors, the input lock is on or Ctrl is held; otherwise
// it picks the cursor under the point, or, with none there and `barPickable`, the part of the
// range bar that `hitBar` finds.
CursorMouse RouteCursorMouse(const DisplayNotice& notice, CCursorSet& cursors, CRangeBar& bar,
                             bool monitoring, bool barPickable, const std::function<int(POINT)>& hitBar);
