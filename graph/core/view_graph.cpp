/*
 * Keeps the state shared by whole-view graphs: a view record, the rectangle, the character cell
 * and the last error. Geometry is derived from the rectangle and cell on each call, so both must
 * be set before a draw. Setters edit the record in memory, and SaveSettings writes it out as one
 * block.
 */
#include "graph/core/view_graph.h"

#include <cstring>

#include "graph/core/dc_scope.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_frames.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

CViewGraph::CViewGraph(const char* name, int viewType, int family, int paneLayout, BYTE flags, CWnd* hostView)
    : record_(MakeViewRecord(name, viewType, paneLayout, flags)), family_(family), hostView_(hostView) {}

RECT* CViewGraph::GetRect(RECT* rect) {
    *rect = rect_;
    return rect;
}

// Margins scale with the character cell: with an 8 by 16 cell, a view of 0, 0, 800, 600 gives 16,
// 24, 544, 552.
RECT* CViewGraph::GetPlotRect(RECT* rect) {
    const int cw = charSize_.cx;
    const int ch = charSize_.cy;
    *rect = RECT{rect_.left + 2 * cw, static_cast<int>(rect_.top + 1.5 * ch), rect_.right - 32 * cw,
                 rect_.bottom - 3 * ch};
    return rect;
}

SIZE* CViewGraph::GetCharSize(SIZE* size) {
    *size = charSize_;
    return size;
}

char* CViewGraph::GetName(char* buffer) {
    std::memcpy(buffer, record_.name, kViewNameSize);
    // SetRecord takes a record unchecked, so its name may lack a terminator; the buffer must hold
    // kViewNameSize bytes.
    buffer[kViewNameSize - 1] = '\0';
    return buffer;
}

int CViewGraph::GetPaneType(int index) {
    // The pane count can be set to any value, so the array size is checked as well.
    if (index < 0 || index >= record_.paneCount || index >= kViewPaneTypeCount) return -1;
    return record_.paneType[index];
}

void CViewGraph::SetViewType(int viewType) {
    if (record_.flags & kViewFlagFixedType) return;
    record_.viewType = viewType;
}

void CViewGraph::SetPaneLayout(int code) {
    if (record_.flags & kViewFlagFixedLayout) return;
    const int panes = PaneCountOfLayout(code);
    // An unknown code changes nothing, which keeps layout and count in step; pane types stay as
    // they were.
    if (panes < 0) return;
    record_.paneLayout = code;
    record_.paneCount = panes;
}

void CViewGraph::SetPaneType(int analysisType, int index) {
    if (index < 0 || index >= record_.paneCount || index >= kViewPaneTypeCount) return;
    record_.paneType[index] = analysisType;
}

int CViewGraph::SaveSettings(plat::File* file) {
    return file && file->Write(&record_, sizeof record_) ? 0 : -1;
}

void CViewGraph::DrawDemoMark(CDC* dc) {
    RECT plot;
    GetPlotRect(&plot);
    plot.top += 1;
    DrawDemoText(dc, plot);
}

void CViewGraph::ClearError() {
    error_.code = 0;
    error_.text.clear();
}

void CViewGraph::RedrawNow() {
    HostDcScope host(hostView_);
    if (CDC* dc = host.get()) Draw(dc, IsGraphMonitoring() ? 1 : 0);
}

RECT* CViewGraph::GetTitleRect(RECT* rect) {
    const int cw = charSize_.cx;
    const int ch = charSize_.cy;
    rect->left = rect_.left + cw;
    rect->top = rect_.top + ch / 4;
    rect->right = rect->left + 20 * cw;
    rect->bottom = rect->top + ch;
    return rect;
}
