#include "graph/core/graph_2d.h"

#include "graph/core/dc_scope.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_frames.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

RECT PaneRectOf(const RECT& view, int paneLayout, int panePosition) {
    const int L = view.left, T = view.top, R = view.right;
    const int W = view.right - view.left, H = view.bottom - view.top;
    const int h2 = H / 2, h3 = H / 3, h4 = H / 4, w2 = W / 2;
    auto row = [&](int h, int i) { return RECT{L, T + i * h, R, T + (i + 1) * h}; };
    auto cell = [&](int column, int rowIndex) {
        return RECT{L + column * w2, T + rowIndex * h2, L + (column + 1) * w2, T + (rowIndex + 1) * h2};
    };
    const int p = panePosition;
    switch (paneLayout) {
        case 1:
            if (p >= 0 && p < 2) return row(h2, p);
            break;
        case 2:
            if (p >= 0 && p < 3) return row(h3, p);
            break;
        case 3:
            if (p >= 0 && p < 4) return row(h4, p);
            break;
        case 4:
            if (p == 0) return row(h2, 0);
            if (p == 1 || p == 2) return cell(p - 1, 1);
            break;
        case 5:
            if (p == 0 || p == 1) return cell(p, 0);
            if (p == 2) return row(h2, 1);
            break;
        case 6:
            if (p >= 0 && p < 4) return cell(p % 2, p / 2);
            break;
        default:
            break;
    }
    return view;
}

bool IsHalfWidthPane(int paneLayout, int panePosition) {
    switch (paneLayout) {
        case 4:
            return panePosition != 0;
        case 5:
            return panePosition != 2;
        case 6:
            return true;
        default:
            return false;
    }
}

bool PeakKeyNotGreater(PeakKeyRecord a, PeakKeyRecord b) {
    return a.key <= b.key;
}

CGraph2D::CGraph2D(int paneLayout, int panePosition, int analysisType, int family, CWnd* hostView)
    : paneLayout_(paneLayout),
      panePosition_(panePosition),
      analysisType_(analysisType),
      family_(family),
      hostView_(hostView) {}

RECT* CGraph2D::GetRect(RECT* rect) {
    *rect = rect_;
    return rect;
}

RECT* CGraph2D::GetPaneRect(RECT* rect) {
    *rect = PaneRectOf(rect_, paneLayout_, panePosition_);
    return rect;
}

RECT* CGraph2D::GetPlotRect(RECT* rect) {
    RECT pane;
    GetPaneRect(&pane);
    const int cw = charSize_.cx;
    const int ch = charSize_.cy;
    const bool half = IsHalfWidth();
    *rect = RECT{pane.left + (half ? 16 : 22) * cw, static_cast<int>(pane.top + 1.5 * ch),
                 pane.right - (half ? 18 : 30) * cw, pane.bottom - 2 * ch};
    return rect;
}

SIZE* CGraph2D::GetCharSize(SIZE* size) {
    *size = charSize_;
    return size;
}

bool CGraph2D::IsHalfWidth() {
    return IsHalfWidthPane(paneLayout_, panePosition_);
}

void CGraph2D::Draw(CDC* dc, int live) {
    DrawPaneFrame(dc);
    DrawPlotFrame(dc);
}

void CGraph2D::DrawPaneFrame(CDC* dc) {
    RECT pane;
    GetPaneRect(&pane);
    dc->DrawEdge(&pane, EDGE_SUNKEN, BF_RECT);
    RECT outer{pane.left - 2, pane.top - 2, pane.right + 2, pane.bottom + 2};
    dc->DrawEdge(&outer, EDGE_RAISED, BF_RECT);
}

void CGraph2D::DrawBox(CDC* dc, const RECT& rect) {
    DrawOutline(dc, rect);
}

void CGraph2D::DrawPlotFrame(CDC* dc) {
    RECT plot;
    DrawOutline(dc, *GetPlotRect(&plot));
}

void CGraph2D::DrawSelectionFrame(CDC* dc) {
    RECT plot;
    selectionFrame_.Draw(dc, *GetPlotRect(&plot));
}

void CGraph2D::EraseSelectionFrame(CDC* dc) {
    selectionFrame_.Erase(dc);
}

void CGraph2D::DrawDemoMark(CDC* dc) {
    RECT plot;
    DrawDemoText(dc, *GetPlotRect(&plot));
}

void CGraph2D::ClearError() {
    error_.code = 0;
    error_.text.clear();
}

void CGraph2D::RedrawNow() {
    HostDcScope host(hostView_);
    if (CDC* dc = host.get()) Draw(dc, IsGraphMonitoring() ? 1 : 0);
}

RECT* CGraph2D::GetRangeBarRect(RECT* rect) {
    RECT plot;
    GetPlotRect(&plot);
    const int ch = charSize_.cy;
    const int bottom = plot.top - 2 * ch + ch / 2;
    *rect = RECT{plot.left, bottom - 2 * (ch / 4), plot.right, bottom};
    return rect;
}
