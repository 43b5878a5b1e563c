// A cursor's pen shown as a sample line in its read-out row. The DC's thread.
#pragma once

#include "graph/core/cursor_set.h"

class CDC;

// Across the cell at half of `rowHeight` below its top, clipped to the cell, in the cursor's
// pen; the DC is left as it was.
void DrawCursorSample(CDC* dc, const RECT& cell, const CursorLook& look, int rowHeight);
