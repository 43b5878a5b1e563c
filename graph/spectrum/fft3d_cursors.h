// The FFT-3D view's cursors: the "FFT frame" and "Range" time cursors across the time panel and
// as frames in the waterfall, the eight pick-ups across the spectrum panel (with their level
// lines) and as tracks through the waterfall, their off-range tabs, the time-range bar beside
// the time labels and the playback position. Every figure but the bar is inverted: drawn twice,
// it is gone. The two cursor sets are the plot kit's; their hosts below say where the cursors
// are and what a move repaints. Owned by CFft3DGraph; user-interface thread.
//
// fft3d_cursors.cpp: the hosts, the figures, the bar and its copies to and from the cursors;
// fft3d_input.cpp: the mouse, the arrow keys and the moves they make.
#pragma once

#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/display_notice.h"
#include "graph/core/line_cursor_host.h"
#include "graph/core/range_bar.h"
#include "graph/core/spectrum_graph_settings.h"
#include "platform/win_types.h"

class CDC;
class CFft3DGraph;
struct SpectrumAxis;

// What both cursor sets' hosts share: the record's lines, the character cell, and the moves'
// redrawing (every inverted figure off, the panels that show the moved cursors repainted, the
// figures, the bar and the read-outs again). The view announces no cursor record.
class CFft3DCursorHost : public CLineCursorHost<SettingsLine> {
public:
    explicit CFft3DCursorHost(CFft3DGraph& g) : g_(g) {}

    void CursorRangeEnds(double* start, double* end) override;
    SIZE CursorTabCell() override;
    CursorClip CursorLineClip() override { return CursorClip::kWithEdges; }
    bool CursorTabsCarryFigures() override { return true; }
    void DrawCursorTabs(CDC* dc, CCursorSet& set) override;
    void CursorsMoved() override;
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    void AnnounceCursorMove(int, CCursorSet&) override {}

protected:
    // The axis the record's lines lie on.
    virtual const SpectrumAxis& Axis() = 0;

    CFft3DGraph& g_;
};

// The time cursors across the time panel, upright tabs and side handles beside the time labels;
// they land on the display frames (with the fast display, on the frames it draws), step a shown
// frame by the up and down keys and carry the time range with them.
class CFft3DTimeCursorHost final : public CFft3DCursorHost {
public:
    using CFft3DCursorHost::CFft3DCursorHost;
    int CursorCount() override { return 2; }
    RECT CursorTabRow() override;
    bool CursorTabsUpright() override { return true; }
    bool CursorToPixel(double position, int* pixel) override;
    RECT CursorPlot() override;
    bool PixelToCursor(int pixel, double* position) override;
    void SetCursorPosition(int cursor, double position) override;
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    // The "FFT frame" cursor chooses the spectrum panel's frame.
    void RepaintUnderCursors(CDC* dc, const std::vector<int>& moved) override;

private:
    SettingsLine& Line(int cursor) override;
    const SpectrumAxis& Axis() override;
};

// The pick-ups across the spectrum panel, tabs and handles pointing up in the strip under it,
// level lines at the shown spectrum; they land on lines and step a line by the left and right
// keys.
class CFft3DPickupHost final : public CFft3DCursorHost {
public:
    using CFft3DCursorHost::CFft3DCursorHost;
    int CursorCount() override { return 8; }
    RECT CursorTabRow() override;
    bool CursorToPixel(double position, int* pixel) override;
    RECT CursorPlot() override;
    CursorHandle CursorHandleShape() override { return CursorHandle::kUp; }
    int CursorCrossLines(int cursor, CursorCrossLine lines[2]) override;
    bool PixelToCursor(int pixel, double* position) override;
    void SetCursorPosition(int cursor, double position) override;
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    // The time panel draws the pick-ups' level histories.
    void RepaintUnderCursors(CDC* dc, const std::vector<int>& moved) override;

private:
    SettingsLine& Line(int cursor) override;
    const SpectrumAxis& Axis() override;
};

class CFft3DCursors : private CRangeBarHost {
public:
    explicit CFft3DCursors(CFft3DGraph& g);

    // The figures, each inverted.
    void DrawTimeCursor(CDC* dc, int marker) { timeMarks_.DrawLine(dc, marker); }
    void DrawCursorFrame(CDC* dc, int marker);
    void DrawPickupCursor(CDC* dc, int k) { pickupMarks_.DrawLine(dc, k); }
    void DrawPickupLevelLine(CDC* dc, int k) { pickupMarks_.DrawCross(dc, k); }
    void DrawPickupTrack(CDC* dc, int k);
    void DrawTimeCursorMarks(CDC* dc) { timeMarks_.DrawTabs(dc); }
    void DrawPickupMarks(CDC* dc) { pickupMarks_.DrawTabs(dc); }
    void DrawPlaybackCursor(CDC* dc, double t);
    // The frames and tracks, kept in the waterfall unless cursorAlwaysOff.
    void DrawWaterfallFigures(CDC* dc);
    // Every inverted figure once more: shown ones go, removed ones come back.
    void DrawOverlays(CDC* dc);
    // The figures a move takes off and puts back: the overlays and the dragged frames.
    void DrawMovingFigures(CDC* dc);
    // The bar, or on the screen its strip cleared while it is off.
    void DrawTimeBar(CDC* dc);
    void BuildMarks();

    // A hidden time cursor can still be taken.
    int HitTestTimeCursor(POINT p) { return timeMarks_.HitTestLine(p, true); }
    int HitTestPickupCursor(POINT p) { return pickupMarks_.HitTestLine(p); }
    int HitTestTimeCursorMarks(POINT p) const { return timeMarks_.HitTestTab(p); }
    int HitTestPickupMarks(POINT p) const { return pickupMarks_.HitTestTab(p); }
    int HitTestTimeBar(POINT p);
    void CopyMarkersToTimeBar();
    void CopyTimeBarToMarkers();
    CCursorSet& timeMarks() { return timeMarks_; }
    CCursorSet& pickupMarks() { return pickupMarks_; }

    // The mouse (press, move, release as the view relays them) and the arrow keys.
    void OnMouse(const DisplayNotice& notice);
    void OnArrowKey(int key);
    int dragMarker() const { return timeMarks_.dragCursor(); }
    int dragPickup() const { return pickupMarks_.dragCursor(); }
    int dragTimeBar() const { return rangeBar_.dragPart(); }
    bool IsDragging() const { return dragMarker() >= 0 || dragPickup() >= 0 || rangeBar_.IsDragging(); }

    // The notices: the bar shown or not, the waterfall figures kept or not, the figures shown or
    // taken off, and the sound playback's position.
    void ToggleRangeBar();
    void ToggleCursorAlways();
    void ToggleMarkers();
    void Replay(const DisplayNotice& notice);

private:
    void Press(POINT p);
    void Release();
    void MoveTimeBar(int y);
    // The cursors' frames and the pick-up's track that a drag moves, drawn into the waterfall
    // while the cursors are not kept there (cursorAlwaysOff 1).
    void DrawDragFrames(CDC* dc);
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    bool RangeBarTime(int y, double* t) override;
    int RangeBarHandleHalfWidth() override;
    bool RangeBarUpright() override { return true; }

    CFft3DGraph& g_;
    CFft3DTimeCursorHost timeHost_;
    CFft3DPickupHost pickupHost_;
    CCursorSet timeMarks_{timeHost_};
    CCursorSet pickupMarks_{pickupHost_};
    CRangeBar rangeBar_{*this};
    int dragFrames_ = 0;  // bits of the figures drawn into the waterfall for a drag: 1, 2, 4 pick-up
    double playbackStart_ = 0.0;
    double playbackPos_ = 0.0;
};
