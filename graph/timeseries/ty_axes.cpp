#include "graph/timeseries/ty_axes.h"

// Filled in with the drawing of the axes.
void DrawTyGrid(CDC*, const TyGraphSettings&, const RECT&, const RECT*, double, int) {}
void DrawMainTyTimeLabels(CDC*, const TyGraphSettings&, const RECT&, CFont*) {}
void EraseTyTimeLabels(CDC*, const RECT&) {}
TyScaleColumns FindTyScaleColumns(const TYGroup&) {
    return {};
}
int TyScaleLineX(const RECT& scaleArea, SIZE cell, int column) {
    return scaleArea.right - (4 * column + 2) * cell.cx;
}
void DrawTyScales(CDC*, const TYGroup*, const RECT&, const RECT&, SIZE, CFont*) {}
void DrawTyLevelMark(CDC*, double, double, double, int, COLORREF, bool, const RECT&, SIZE) {}
void DrawTyPeakHoldMarks(CDC*, int, const TYGroup*, const RECT&, SIZE, std::vector<float>&, std::vector<float>&) {}
