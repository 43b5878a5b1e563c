/*
 * Draws both axes' grid lines by giving ForEachGridOffset one callback per axis, which turns an
 * offset into a line across the plot.
 */
#include "graph/core/plot_grid.h"

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "platform/dc.h"
#include "platform/gdi_object.h"

void DrawPlotGrid(CDC* dc, const RECT& plot, const PlotAxisRange& x, const PlotAxisRange& y,
                  COLORREF colour) {
    CPen pen(PS_DOT, 1, colour);
    DcScope scope(dc);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    ForEachGridOffset(x, plot.right - plot.left, [&](int offset) {
        DrawLine(dc, plot.left + offset, plot.top, plot.left + offset, plot.bottom);
    });
    ForEachGridOffset(y, plot.bottom - plot.top, [&](int offset) {
        // Y offsets count up from the bottom edge: offset 30 with the bottom at 200 is row 170.
        const int row = ClampCoordinate(plot.bottom - offset);
        DrawLine(dc, plot.left, row, plot.right, row);
    });
}
