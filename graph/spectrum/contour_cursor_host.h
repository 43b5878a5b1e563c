// CContourCursorHost: what the colour-contour pane's two cursor sets (the time markers and the
// pick-ups) answer alike as the kit's cursor host: each cursor is a settings line of the record
// (shown, position, pen) on an axis of the record, the tabs are a character cell and drawn on a transparent
// background, the lines cross the plot and show while one is dragged or when the lines are on. Each set names
// its lines and answers the rest itself. Owned, as its set, by the pane.
#pragma once

#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/line_cursor_host.h"
#include "graph/core/spectrum_graph_settings.h"

class CFftContourGraph;

// A cursor set's labels, inverted, on a transparent background.
void DrawContourTabs(CDC* dc, CCursorSet& set);
// Each cursor's handle, and its line when `lines`.
void DrawContourHandles(CDC* dc, CCursorSet& set, int count, bool lines);

class CContourCursorHost : protected CLineCursorHost<SettingsLine> {
public:
    explicit CContourCursorHost(CFftContourGraph& pane) : pane_(pane) {}

    CCursorSet& cursors() { return set_; }
    const CCursorSet& cursors() const { return set_; }

protected:
    // The record's axis the cursors' lines lie on.
    virtual const SpectrumAxis& Axis() = 0;

    void CursorRangeEnds(double* start, double* end) override;
    CursorLook CursorLookOf(int cursor) override;
    SIZE CursorTabCell() override;
    RECT CursorPlot() override;
    bool CursorLinesShown() override;
    void DrawCursorTabs(CDC* dc, CCursorSet& set) override { DrawContourTabs(dc, set); }

    CFftContourGraph& pane_;
    CCursorSet set_{*this};
};
