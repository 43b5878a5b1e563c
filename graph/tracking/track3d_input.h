// The tracking 3-D views' cursor input: a press picks a rotation cursor, its flag or a range-bar
// part (while the view shows single steps) and an order cursor or its flag, a move drags them,
// the release drops them; the arrow keys step the last picked rotation cursor by a step and the
// last picked order cursor by a line. The kit's cursor sets and range bar in CTrack3DMarks make
// the hit tests and the moves. Owned by a CTrack3DGraph. User-interface thread.
#pragma once

#include <vector>

#include "graph/core/display_notice.h"
#include "graph/tracking/track3d_marks.h"
#include "platform/win_types.h"

class CDC;
class CTrack3DGraph;

class CTrack3DInput {
public:
    explicit CTrack3DInput(CTrack3DGraph& graph) : graph_(graph) {}

    // Hit tests: a rotation cursor (0 "Frame", 1 "Range"; a hidden one too), an order cursor
    // (0 .. 7), a range-bar part (0 start, 1 end, 2 inside); -1 for none. HitTestFlags finds a
    // flag's cursor among flags the marks reported (a press asks the cursor sets' own tabs).
    int HitTestRotationCursors(POINT p);
    int HitTestOrderCursors(POINT p);
    static int HitTestFlags(const std::vector<OffscaleMark>& low, const std::vector<OffscaleMark>& high,
                            POINT p);
    int HitTestRangeBar(POINT p);
    int OnMouse(const DisplayNotice& notice);
    void OnArrowKey(int key);
    bool IsDragging() const;
    void EndBarDrag();
    int SelectedMarker() const;
    int SelectedTrace() const;
    // The rotation cursors onto the range bar's ends, and the reverse.
    void CopyRangeToCursors();
    void CopyCursorsToRange();

private:
    void Press(POINT p);
    void Release();
    void MoveRangeBar(int pixel);
    // With the cursor curves off, the dragged rotation cursor's step (the "Range" step for the
    // bar) and the dragged order cursor's track show while the drag lasts.
    void DrawDragCurves(CDC* dc);

    CTrack3DGraph& graph_;
};
