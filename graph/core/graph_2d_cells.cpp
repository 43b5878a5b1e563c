#include "graph/core/graph_2d.h"

namespace {
// The top of the row under the plot.
int UnderPlotTop(const RECT& plot, int ch) {
    return ch < 0 ? plot.bottom - 3 : plot.bottom + 3;
}
}  // namespace

RECT* CGraph2D::GetUnderPlotCell1(RECT* rect) {
    RECT plot;
    GetPlotRect(&plot);
    const int top = UnderPlotTop(plot, charSize_.cy);
    *rect = RECT{plot.left, top, plot.left + 10 * charSize_.cx, top + charSize_.cy};
    return rect;
}

RECT* CGraph2D::GetUnderPlotCell2(RECT* rect) {
    RECT cell;
    GetUnderPlotCell1(&cell);
    *rect = RECT{cell.right, cell.top, cell.right + 4 * charSize_.cx, cell.bottom};
    return rect;
}

RECT* CGraph2D::GetUnderPlotCell3(RECT* rect) {
    RECT cell;
    GetUnderPlotCell2(&cell);
    const int left = cell.right + 2 * charSize_.cx;
    *rect = RECT{left, cell.top, left + 10 * charSize_.cx, cell.bottom};
    return rect;
}

RECT* CGraph2D::GetUnderPlotCell4(RECT* rect) {
    RECT cell;
    GetUnderPlotCell3(&cell);
    *rect = RECT{cell.right, cell.top, cell.right + 10 * charSize_.cx, cell.bottom};
    return rect;
}

RECT* CGraph2D::GetXMaxLabelRect(RECT* rect) {
    RECT plot;
    GetPlotRect(&plot);
    const int top = UnderPlotTop(plot, charSize_.cy);
    *rect = RECT{plot.right - 10 * charSize_.cx, top, plot.right, top + charSize_.cy};
    return rect;
}

RECT* CGraph2D::GetYMinLabelRect(RECT* rect) {
    RECT plot;
    GetPlotRect(&plot);
    const int right = plot.left - 4;
    *rect = RECT{right - 10 * charSize_.cx, plot.bottom - charSize_.cy, right, plot.bottom};
    return rect;
}

RECT* CGraph2D::GetYMaxLabelRect(RECT* rect) {
    RECT plot;
    GetPlotRect(&plot);
    const int right = plot.left - 4;
    *rect = RECT{right - 10 * charSize_.cx, plot.top, right, plot.top + charSize_.cy};
    return rect;
}

RECT* CGraph2D::GetYSpinRect(RECT* rect) {
    RECT plot;
    GetPlotRect(&plot);
    const int cw = charSize_.cx, ch = charSize_.cy;
    const int left = plot.left - 2 * cw - 4;
    const int top = static_cast<int>(plot.bottom - 2.4 * ch - ch);
    *rect = RECT{left, top, left + 2 * cw, top + 2 * ch};
    return rect;
}

namespace {
RECT ComboLeftOfPlot(const RECT& plot, SIZE cell, double rowsAbove) {
    const int left = plot.left - 12 * cell.cx - 6;
    const int top = static_cast<int>(plot.bottom - rowsAbove * cell.cy);
    return RECT{left, top, left + 10 * cell.cx, top + cell.cy};
}
}  // namespace

RECT* CGraph2D::GetYScaleComboRect(RECT* rect) {
    RECT plot;
    GetPlotRect(&plot);
    *rect = ComboLeftOfPlot(plot, charSize_, 2.8);
    return rect;
}

RECT* CGraph2D::GetYAxisTypeComboRect(RECT* rect) {
    RECT plot;
    GetPlotRect(&plot);
    *rect = ComboLeftOfPlot(plot, charSize_, 4.6);
    return rect;
}

RECT* CGraph2D::GetMarkerRowRect(RECT* rect) {
    RECT plot;
    GetPlotRect(&plot);
    const int top = plot.top - charSize_.cy / 4 - charSize_.cy;
    *rect = RECT{plot.left, top, plot.right, top + charSize_.cy};
    return rect;
}

RECT* CGraph2D::GetInfoPanelRect(RECT* rect) {
    RECT plot, pane;
    GetPlotRect(&plot);
    GetPaneRect(&pane);
    *rect =
        RECT{plot.right + charSize_.cx, pane.top + charSize_.cy / 2, pane.right - charSize_.cx, plot.bottom};
    return rect;
}

RECT* CGraph2D::GetTitleRect(RECT* rect) {
    RECT pane;
    GetPaneRect(&pane);
    const int left = pane.left + charSize_.cx;
    const int top = pane.top + charSize_.cy / 4;
    *rect = RECT{left, top, left + (IsHalfWidth() ? 14 : 20) * charSize_.cx, top + charSize_.cy};
    return rect;
}
