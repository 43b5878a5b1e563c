// The tracking 3-D views' cursor figures: the rotation and order cursors in their strips with
// their handles, their curves in the box, the level marks, the off-scale flags and their places,
// the range bar and the playback position. Every figure but the opaque range bar is inverted
// (R2_NOTXORPEN): drawn twice it is gone. Owned by a CTrack3DGraph. User-interface thread.
#pragma once

#include <vector>

#include "platform/win_types.h"

class CDC;
class CTrack3DGraph;

// A cursor at or beyond an axis end, shown as a flag.
struct OffscaleMark {
    int cursor = 0;
    int atEnd = 0;  // 1: exactly on the end
    RECT rect{};
};

class CTrack3DMarks {
public:
    explicit CTrack3DMarks(CTrack3DGraph& graph) : graph_(graph) {}

    // A cursor on an axis end shows as a flag only.
    void DrawRotationCursor(CDC* dc, int cursor);
    void DrawOrderCursor(CDC* dc, int k);
    void DrawOrderLevelMark(CDC* dc, int k);
    // Both rotation cursors; every order cursor with its level mark.
    void DrawRotationCursors(CDC* dc);
    void DrawOrderCursors(CDC* dc);
    // A rotation cursor's step and an order cursor's track in the box, and all of them.
    void DrawCursorStep(CDC* dc, int cursor);
    void DrawCursorOrderTrack(CDC* dc, int k);
    void DrawCursorCurves(CDC* dc);
    void DrawRotationFlags(CDC* dc);
    void DrawOrderFlags(CDC* dc);
    void DrawRangeBar(CDC* dc);
    // Every inverted mark once, and the range bar.
    void DrawAll(CDC* dc);
    // The playback position at the step of a time (ms) on the rotation strip.
    void DrawPlayback(CDC* dc, double timeMs);

    // The flags of the cursors at or beyond the axis ends, in the cursor bands.
    void LayoutRotationFlags();
    void LayoutOrderFlags();
    const std::vector<OffscaleMark>& RotationFlags(bool high) const {
        return high ? highRotation_ : lowRotation_;
    }
    const std::vector<OffscaleMark>& OrderFlags(bool high) const { return high ? highOrder_ : lowOrder_; }

private:
    CTrack3DGraph& graph_;
    std::vector<OffscaleMark> lowRotation_, highRotation_, lowOrder_, highOrder_;
};
