// The tracking 3-D views' cursor input: hit tests of the cursors, flags and range bar, dragging
// them with the mouse and stepping them with the arrow keys. Every move erases the inverted
// figures with the state that drew them before anything changes, then draws them again. Owned
// by a CTrack3DGraph. User-interface thread.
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

    // Hit tests: a rotation cursor (0 "Frame", 1 "Range"), an order cursor (0 .. 7), a flag's
    // cursor, a range-bar part (0 start, 1 end, 2 inside); -1 for none.
    int HitTestRotationCursors(POINT p);
    int HitTestOrderCursors(POINT p);
    int HitTestFlags(const std::vector<OffscaleMark>& low, const std::vector<OffscaleMark>& high, POINT p);
    int HitTestRangeBar(POINT p);
    int OnMouse(const DisplayNotice& notice);
    void OnArrowKey(int key);
    bool IsDragging() const { return dragRotation_ >= 0 || dragBar_ >= 0 || dragOrder_ >= 0; }
    void EndBarDrag() { dragBar_ = -1; }
    int SelectedMarker() const { return selectedMarker_; }
    int SelectedTrace() const { return selectedTrace_; }
    // The rotation cursors onto the range bar's ends, and the reverse.
    void CopyRangeToCursors();
    void CopyCursorsToRange();

private:
    // Everything a rotation move touches: the cursors with their steps, the order cursors (the
    // section follows the frame cursor) and the flags.
    void ToggleRotationFigures(CDC* dc, bool frame, bool range);
    void ToggleOrderFigures(CDC* dc, int k);
    // A rotation cursor (`cursor` 0 or 1) or a range-bar part (`part`, cursor -1) onto the step
    // of a rotation value; an order cursor onto the line of an order.
    void MoveRotation(int cursor, int part, double value);
    void MoveOrderCursor(int k, double order);

    CTrack3DGraph& graph_;
    int dragRotation_ = -1, dragBar_ = -1, dragOrder_ = -1;
    int selectedMarker_ = -1;
    int selectedTrace_ = -1;
};
