// The red frame a multi view draws around its selected pane's plot, remembered so that it can be
// drawn over in the window colour and drawn again after a redraw of the pane alone. Owned by its
// pane; user-interface thread.
#pragma once

#include "platform/win_types.h"

class CDC;

class CSelectionFrame {
public:
    // Draws the frame around the rectangle and remembers it.
    void Draw(CDC* dc, const RECT& rect);
    // Draws the remembered frame in the window colour and forgets it; nothing when none is shown.
    void Erase(CDC* dc);
    // Erases a shown frame and draws it again: after a redraw of the pane alone, whose scales and
    // fills paint over its edges. Nothing when none is shown.
    void Refresh(CDC* dc);
    bool IsShown() const { return rect_.right > rect_.left; }

private:
    RECT rect_{};
};
