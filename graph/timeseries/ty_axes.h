// What the T-Y graphs draw around their traces: the plot frame, the dotted grid, the time-axis
// labels, one scale per channel left of the plot, the level marks on the scales and the
// peak-hold marks. Each function restores the pen, brush, font, colours and modes it changes.
// The DC's thread.
#pragma once

#include <vector>

#include "data/condition/condition_records.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "platform/win_types.h"

class CDC;
class CFont;
class CPen;

// Dotted lines in the grid colour: without `rect` over the whole plot (divisionCount - 1
// vertical lines and nine horizontal ones); with it, `count` vertical lines from `firstTime`
// on, one division apart, and the nine horizontal ones inside `rect`.
void DrawTyGrid(CDC* dc, const TyGraphSettings& settings, const RECT& plot, const RECT* rect,
                double firstTime, int count);
// The main view's eleven time labels at tenths of the strip (the unit under them on paper).
void DrawMainTyTimeLabels(CDC* dc, const TyGraphSettings& settings, const RECT& strip, CFont* font);
// A pane's two labels: the window's start left-aligned in `start`, its end right-aligned in
// `end`, each with the short time unit.
void DrawPaneTyTimeLabels(CDC* dc, const TyGraphSettings& settings, const RECT& start, const RECT& end,
                          CFont* font);
// Fills the last label rectangle with the window colour (screen only).
void EraseTyTimeLabels(CDC* dc, const RECT& labels);

// The scale column of each group row (-1 for a row without one) and the number of columns.
struct TyScaleColumns {
    int column[TYGroup::kMaxChannels] = {};
    bool digital[TYGroup::kMaxChannels] = {};
    int count = 0;
};
TyScaleColumns FindTyScaleColumns(const TYGroup& group);
// The x of column k's scale line.
int TyScaleLineX(const RECT& scaleArea, SIZE cell, int column);
void DrawTyScales(CDC* dc, const TYGroup* group, const RECT& scaleArea, const RECT& plot, SIZE cell,
                  CFont* uprightFont);
// One scale bar with its text turned: a line in the bar's colour from top to bottom, black end
// ticks, a zero tick with "0" when zero lies strictly inside, and the lower and upper limits
// ("%g"), all left of the line at labelX (zeroX for "0", centred on its tick or starting
// there). The DC's font must be the turned one and `black` a black pen; pens are left selected.
struct TurnedScaleBar {
    int x = 0;
    int top = 0;
    int bottom = 0;
    double lower = 0.0;
    double upper = 0.0;
    COLORREF color = 0;
    int labelX = 0;
    int zeroX = 0;
    bool centreZero = true;
};
void DrawTurnedScaleBar(CDC* dc, const TurnedScaleBar& bar, int halfTick, CPen* black);
// A triangle left of column k's line at the value's height, or at an end pointing away.
void DrawTyLevelMark(CDC* dc, double value, double upper, double lower, int column, COLORREF color,
                     bool filled, const RECT& scaleArea, SIZE cell);
// The held input peaks of a group's rows, copied while the data mutex is held.
struct TyHeldPeak {
    bool found = false;  // the row's channel has a record
    float max = 0.0f;
    float min = 0.0f;
};
void CopyTyHeldPeaks(const TYGroup* group, std::vector<TyHeldPeak>& peaks);
// Peak-hold marks in the inverting mode: 0 draw, 1 remove the old and draw the new, 2 remove.
// The new peaks are `held` (one a row) when given, else read from the channel records.
void DrawTyPeakHoldMarks(CDC* dc, int mode, const TYGroup* group, const RECT& scaleArea, SIZE cell,
                         std::vector<float>& lastMax, std::vector<float>& lastMin,
                         const std::vector<TyHeldPeak>* held = nullptr);
