// The read-out beside a plot: texts in the cells of its rows (names, values and units), fitted
// to the bytes a cell holds and drawn from the cell's left or right edge, and readings at a
// channel's decimals (held to what a format can take). The DC's thread.
#pragma once

#include <string>

#include "graph/core/draw_util.h"  // PaneTextFont, used with the read-outs
#include "platform/dc.h"

// The text at the cell's top, from its left edge (TA_LEFT) or to its right edge (TA_RIGHT).
void DrawCellLabel(CDC* dc, const RECT& cell, const char* text, UINT align);
// The same cut to `width` bytes (never in the middle of a double-byte character).
void DrawFittedLabel(CDC* dc, const RECT& cell, std::string text, int width, UINT align = TA_LEFT);

// A reading in `width` columns at the channel's decimals, clamped to 0 .. 20.
std::string FormatReading(double value, int decimals, int width = 8);
