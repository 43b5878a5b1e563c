// Figures that every graph draws the same way: outlines, the selection frame and the demo
// mark. Each restores the pen, font, colours and modes it changes. The DC's thread.
#pragma once

#include "platform/win_types.h"

class CDC;

// The closed path (l, t) -> (r, t) -> (r, b) -> (l, b) -> (l, t), black, one unit wide.
void DrawOutline(CDC* dc, const RECT& rect);
// The closed path one unit outside the rectangle's left and top and two outside its right and
// bottom, two units wide, in the given colour.
void DrawFrameAround(CDC* dc, const RECT& rect, COLORREF color);
// "DEMO" in light grey at the top right of the rectangle: a fixed-pitch "ＭＳ ゴシック" of
// character height 140 on a printer, cell height 72 elsewhere; on the screen over white.
void DrawDemoText(CDC* dc, const RECT& rect);
