// The host of the tracking 3-D views' two cursor sets: the "Frame" and "Range" rotation cursors
// along the rotation strip, and the eight order cursors across the section strip. One host
// serves each set and maps through the view's geometry, which swaps the two axes between the
// strips. A cursor's figures beyond the kit's line and handle are the view's own: a rotation
// cursor's step in the box, an order cursor's level mark and track. A move takes off every
// inverted figure it changes, repaints the strip that shows what the moved cursors choose and
// puts the figures back, so the host carries the figures with the tabs. The views announce no
// cursor record. Owned by CTrack3DMarks; user-interface thread.
#pragma once

#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/tracking/track_graph_settings.h"
#include "platform/win_types.h"

class CDC;
class CTrack3DGraph;

class CTrack3DCursorHost final : public CCursorSetHost {
public:
    // `rotation`: the two rotation cursors, else the eight order cursors.
    CTrack3DCursorHost(CTrack3DGraph& g, bool rotation) : g_(g), rotation_(rotation) {}

    // Where the cursors are: the record's lines on the rotation (Z) or the order (X) axis, the
    // tabs in the cursor band beside their strip, upright along an upright axis.
    int CursorCount() override { return rotation_ ? 2 : 8; }
    bool CursorShown(int cursor) override { return Line(cursor).hidden == 0; }
    double CursorPosition(int cursor) override { return Line(cursor).position; }
    int CompareWithCursorRange(double position) override;
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override;
    bool CursorTabsUpright() override;
    SIZE CursorTabCell() override;

    // The figures. Handles point at the strip and are hit half a cell high (rotation) or a cell
    // wide (orders) either side of the line, in either orientation. The extra figures: the
    // rotation cursor's step, the order cursor's level mark and its track; the curves only while
    // kept in the box or dragged.
    CursorLook CursorLookOf(int cursor) override;
    bool CursorToPixel(double position, int* pixel) override;
    RECT CursorPlot() override;
    CursorHandle CursorHandleShape() override;
    int CursorHandleReach() override;
    void DrawCursorExtra(CDC* dc, int cursor) override;

    // The moves: rotation cursors land on the steps (in the pixel's and the key's target) and
    // carry the range bar; order cursors snap to the lines; each steps by its orientation's keys,
    // the rotation cursors only while the view shows single steps.
    bool PixelToCursor(int pixel, double* position) override;
    bool SnapCursorPosition(int cursor, double wanted, bool sync, double* snapped) override;
    void SetCursorPosition(int cursor, double position) override;
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    bool CursorTabsCarryFigures() override { return true; }
    void DrawCursorTabs(CDC* dc, CCursorSet& set) override;
    void RepaintUnderCursors(CDC* dc, const std::vector<int>& moved) override;
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    void AnnounceCursorMove(int, CCursorSet&) override {}

private:
    TrackLineStyle& Line(int cursor);
    // The rotation axis runs up the side strip in the normal orientation, the order axis across.
    bool Upright() const;

    CTrack3DGraph& g_;
    const bool rotation_;
};
