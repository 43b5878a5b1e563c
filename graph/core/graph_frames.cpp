/*
 * Draws outlines and the demo mark straight onto a DC; the two outline functions share one path
 * routine. Pens and fonts are locals, swapped out again before they are destroyed, since a DC must
 * not keep a deleted object selected.
 */
#include "graph/core/graph_frames.h"

#include "graph/core/draw_util.h"
#include "platform/dc.h"
#include "platform/gdi_object.h"

namespace {
void DrawClosedPath(CDC* dc, int l, int t, int r, int b, int width, COLORREF color) {
    CPen pen(PS_SOLID, width, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(l, t);
    dc->LineTo(r, t);
    dc->LineTo(r, b);
    dc->LineTo(l, b);
    dc->LineTo(l, t);
    dc->SelectObject(old);
}
}  // namespace

void DrawOutline(CDC* dc, const RECT& rect) {
    DrawClosedPath(dc, rect.left, rect.top, rect.right, rect.bottom, 1, RGB(0, 0, 0));
}

void DrawFrameAround(CDC* dc, const RECT& rect, COLORREF color) {
    // A rectangle (10, 10, 20, 20) gives the path (9, 9) to (22, 22).
    DrawClosedPath(dc, rect.left - 1, rect.top - 1, rect.right + 2, rect.bottom + 2, 2, color);
}

void DrawDemoText(CDC* dc, const RECT& rect) {
    const int kind = GetDcKind(dc);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont font;
    font.CreateFont(kind == DC_KIND_PRINTER ? -140 : 72, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                    0, FIXED_PITCH, "ＭＳ ゴシック");
    CFont* oldFont = dc->SelectObject(&font);
    const bool screen = kind == DC_KIND_SCREEN;
    const COLORREF oldBk = screen ? dc->SetBkColor(RGB(255, 255, 255)) : 0;
    const COLORREF oldText = dc->SetTextColor(RGB(0xC0, 0xC0, 0xC0));
    // DrawText takes a writable rectangle, so it works on a copy of the caller's.
    RECT area = rect;
    dc->DrawText("DEMO", &area, DT_SINGLELINE | DT_RIGHT | DT_TOP);
    dc->SetTextColor(oldText);
    if (screen) dc->SetBkColor(oldBk);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}
