// The tracking 3-D views' cursor figures: the rotation and order cursors as the plot kit's two
// cursor sets (their lines and handles in the strips and bands, their off-scale flags), their
// curves in the box and the level marks, the kit's range bar and the playback position. Every
// figure but the opaque range bar is inverted (R2_NOTXORPEN): drawn twice it is gone. Owned by
// a CTrack3DGraph. User-interface thread.
//
// track3d_marks.cpp: the figures, the flags and the bar; track3d_cursors.cpp: the sets' host.
#pragma once

#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/range_bar.h"
#include "graph/tracking/track3d_cursors.h"
#include "platform/win_types.h"

class CDC;
class CTrack3DGraph;

// A cursor at or beyond an axis end, shown as a flag: the cursor set's off-scale tab as the view
// reports it.
struct OffscaleMark {
    int cursor = 0;
    int atEnd = 0;  // 1: exactly on the end
    RECT rect{};
};

class CTrack3DMarks : private CRangeBarHost {
public:
    explicit CTrack3DMarks(CTrack3DGraph& graph);

    // A cursor on an axis end shows as a flag only.
    void DrawRotationCursor(CDC* dc, int cursor) { rotation_.DrawLine(dc, cursor); }
    void DrawOrderCursor(CDC* dc, int k) { orders_.DrawLine(dc, k); }
    void DrawOrderLevelMark(CDC* dc, int k);
    // Both rotation cursors; every order cursor with its level mark.
    void DrawRotationCursors(CDC* dc);
    void DrawOrderCursors(CDC* dc);
    // A rotation cursor's step and an order cursor's track in the box, and all of them.
    void DrawCursorStep(CDC* dc, int cursor);
    void DrawCursorOrderTrack(CDC* dc, int k);
    void DrawCursorCurves(CDC* dc);
    // With the curves off, only the dragged cursor's curve shows (the "Range" step for the bar).
    bool StepShown(int cursor) const;
    bool TrackShown(int k) const;
    void DrawRotationFlags(CDC* dc) { rotation_.DrawTabs(dc); }
    void DrawOrderFlags(CDC* dc) { orders_.DrawTabs(dc); }
    void DrawRangeBar(CDC* dc);
    // Every inverted mark once, and the range bar.
    void DrawAll(CDC* dc);
    // The playback position at the step of a time (ms) on the rotation strip.
    void DrawPlayback(CDC* dc, double timeMs);

    // The flags of the cursors at or beyond the axis ends, in the cursor bands.
    void LayoutRotationFlags() { rotation_.BuildOffscaleTabs(); }
    void LayoutOrderFlags() { orders_.BuildOffscaleTabs(); }
    std::vector<OffscaleMark> RotationFlags(bool high) const { return Flags(rotation_, high); }
    std::vector<OffscaleMark> OrderFlags(bool high) const { return Flags(orders_, high); }

    CCursorSet& rotation() { return rotation_; }
    CCursorSet& orders() { return orders_; }
    const CCursorSet& rotation() const { return rotation_; }
    const CCursorSet& orders() const { return orders_; }
    CRangeBar& rangeBar() { return bar_; }
    const CRangeBar& rangeBar() const { return bar_; }
    // The range-bar part under the point (0 start, 1 end, 2 inside); -1 for none or the bar off.
    int HitTestRangeBar(POINT p);
    // The step of a rotation pixel; false without steps.
    bool StepAtPixel(int pixel, double* value);

    // The figures a move takes off and puts back. A rotation move: the moved cursors with their
    // steps, the order cursors (the section follows the "Frame" cursor) and the flags; an order
    // move: the rotation cursors (the traces follow the order cursor), the moved one and the flags.
    void DrawMovingRotationFigures(CDC* dc);
    void DrawMovingOrderFigures(CDC* dc);
    // Whether a rotation move moves cursor c: the key cursor's, or the dragged bar part's.
    bool RotationMoves(int cursor) const;
    // Both rotation cursors onto the range the bar was dragged to by `part`.
    void MoveRotationsWithBar(int part, const BarRange& range);

private:
    static std::vector<OffscaleMark> Flags(const CCursorSet& set, bool high);
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    bool RangeBarTime(int x, double* t) override { return StepAtPixel(x, t); }
    int RangeBarHandleHalfWidth() override;
    bool RangeBarUpright() override;

    CTrack3DGraph& graph_;
    CTrack3DCursorHost rotationHost_;
    CTrack3DCursorHost orderHost_;
    CCursorSet rotation_{rotationHost_};
    CCursorSet orders_{orderHost_};
    CRangeBar bar_{*this};
    int barMove_ = CRangeBar::kNone;  // the bar part whose move is under way
};
