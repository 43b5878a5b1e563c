/*
 * Strokes one horizontal line in a cursor's pen, clipped to the cell, with DcScope putting the DC
 * back as it was.
 */
#include "graph/core/cursor_sample.h"

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "platform/dc.h"

void DrawCursorSample(CDC* dc, const RECT& cell, const CursorLook& look, int rowHeight) {
    DcScope scope(dc);
    CPen pen(look.style, look.width, look.colour);
    dc->SelectObject(&pen);
    dc->IntersectClipRect(cell);
    const int y = cell.top + rowHeight / 2;
    DrawLine(dc, cell.left, y, cell.right, y);
}
