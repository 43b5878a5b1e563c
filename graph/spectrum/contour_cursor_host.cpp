/*
 * Answers a cursor set's questions from the pane's current settings and geometry at the time of
 * the call and stores nothing, so a changed axis, pen or plot takes effect at the next question.
 * The two free functions draw a set's tabs and handles and do nothing without a DC.
 */
#include "graph/spectrum/contour_cursor_host.h"

#include "graph/core/draw_util.h"
#include "graph/spectrum/contour_graph.h"
#include "platform/dc.h"

void DrawContourTabs(CDC* dc, CCursorSet& set) {
    if (!dc) return;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    set.DrawTabs(dc);
    dc->RestoreDC(saved);
}

void DrawContourHandles(CDC* dc, CCursorSet& set, int count, bool lines) {
    if (!dc) return;
    for (int k = 0; k < count; ++k) {
        set.DrawHandle(dc, k);
        if (lines) set.DrawLineOnly(dc, k);
    }
}

void CContourCursorHost::CursorRangeEnds(double* start, double* end) {
    *start = Axis().position;
    *end = Axis().end;
}

CursorLook CContourCursorHost::CursorLookOf(int cursor) {
    const SettingsLine& line = Line(cursor);
    return CursorLook{line.colour, line.style, line.width, true};
}

SIZE CContourCursorHost::CursorTabCell() {
    SIZE cell{};
    return *pane_.GetCharSize(&cell);
}

RECT CContourCursorHost::CursorPlot() {
    RECT plot;
    return *pane_.GetPlotRect(&plot);
}

bool CContourCursorHost::CursorLinesShown() {
    return pane_.settings().cursorAlwaysOff == 0 || set_.dragCursor() >= 0;
}
