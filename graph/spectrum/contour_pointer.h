// CContourPointer: the mouse and the arrow keys over the colour-contour pane: a press picks a
// time marker (flag, label or line), else the time-range bar, else a pick-up; a move drags it,
// a release ends the drag; with the lines off, the pressed figure's lines show until the release.
// The keys step the last picked marker, else the last picked pick-up. Owned by the pane.
// User-interface thread.
#pragma once

#include "platform/win_types.h"

class CDC;
class CFftContourGraph;

class CContourPointer {
public:
    explicit CContourPointer(CFftContourGraph& pane) : pane_(pane) {}

    void OnButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnButtonUp();
    void OnKey(int key);

private:
    // The lines of the frame marker (part 0), the range marker (1) or both (2).
    void DrawPressedLines(int part);
    void DrawPickupLine(int pickup);

    CFftContourGraph& pane_;
};
