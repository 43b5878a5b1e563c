// The base of the graphs shown as panes of a multi view (T-Y, X-Y, spectrum, cross-channel and
// tracking 2D graphs). A pane keeps the whole view's rectangle and derives its own part from
// its multi view's pane layout and its position. The multi view owns it. User-interface thread.
// graph_2d.cpp: geometry, frames, the range bar's place and the redraw; graph_2d_cells.cpp: the
// cells around the plot (labels, spins, combos, marker row, information panel, title). The selection
// frame is a component of its own (CSelectionFrame).
//
// The passes of a draw, through the plot kit of graph/core where it has a piece:
//   1. the plot's background and grid;
//   2. the traces, clipped to the plot (not on a live draw: the monitor draws them);
//   3. the demo mark;
//   4. the axis labels and the family's own cells beside the plot (scales, information lines);
//   5. the inverted figures: cursors' lines and crosses, handles and off-scale tabs; and the
//      range bar (not on a live draw);
//   6. the read-out panel and the title;
//   7. the pane frame and the plot frame (CGraph2D::Draw, called last).
// Passes 1 to 3 come first and in this order, so an inverted figure inside the plot is drawn
// after what lies under it and drawing it once more gives that back. Draw may draw all of it. DrawMarkers(dc,
// 0) draws only pass 5 once more (removing the inverted figures; the range bar, drawn plainly, is drawn again
// over itself) and ends the side controls' life. DrawMonitor draws passes 1 and 2 and the monitor's marks on
// fresh data, then the read-out; never the frames or the inverted figures.
#pragma once

#include <cstdint>

#include "graph/core/display_notice.h"
#include "graph/core/selection_frame.h"
#include "graph/core/view_record.h"
#include "platform/file.h"
#include "platform/win_types.h"

class CDC;
class CWnd;

class CGraph2D {
public:
    CGraph2D(int paneLayout, int panePosition, int analysisType, int family, CWnd* hostView);
    virtual ~CGraph2D() = default;
    CGraph2D(const CGraph2D&) = delete;
    CGraph2D& operator=(const CGraph2D&) = delete;

    // The whole view's rectangle.
    virtual RECT* GetRect(RECT* rect);
    virtual void SetRect(const RECT& rect) { rect_ = rect; }
    // The pane's part of the view rectangle by layout and position.
    virtual RECT* GetPaneRect(RECT* rect);
    // The pane rectangle less the margins of a full-width or a half-width pane.
    virtual RECT* GetPlotRect(RECT* rect);
    virtual SIZE* GetCharSize(SIZE* size);
    virtual void SetCharSize(const SIZE& size) { charSize_ = size; }
    virtual int GetId() { return id_; }
    virtual void SetId(int id) { id_ = id; }
    virtual bool IsHalfWidth();
    virtual bool IsDragging() { return false; }
    // A pane reads and writes only its own settings block.
    virtual int LoadSettings(plat::File* file, const char* version) { return 0; }
    virtual int SaveSettings(plat::File* file) { return 0; }
    // The pane frame and the plot frame; derived graphs call it first.
    virtual void Draw(CDC* dc, int live);
    virtual void DrawMarkers(CDC* dc, int flag) {}
    virtual void Invalidate(int flags, int erase) {}
    virtual int OnMessage(const DisplayNotice& notice) { return 0; }
    virtual void OnDataEvent(const DisplayNotice& notice) {}
    virtual intptr_t HandleNoticeAll(const DisplayNotice& notice) { return HandleNotice(notice); }
    virtual intptr_t HandleNotice(const DisplayNotice& notice) { return 0; }
    // A sunken edge on the pane rectangle and a raised one two units outside it.
    virtual void DrawPaneFrame(CDC* dc);
    virtual void DrawBox(CDC* dc, const RECT& rect);
    virtual void DrawPlotFrame(CDC* dc);
    // The red selection frame around the plot, remembered for erasing.
    virtual void DrawSelectionFrame(CDC* dc);
    // Draws the remembered frame in the window colour and forgets it; nothing when none is shown.
    virtual void EraseSelectionFrame(CDC* dc);
    virtual void SetTimePosition(double time) {}
    // What the frame's time slider follows (ms): the time the graph shows and how far one of its
    // steps moves; 0 and 1.0 for a graph without them.
    virtual double GetTimePosition() { return 0.0; }
    virtual double GetTimeStep() { return 1.0; }
    // The analysis range the graph's steps run over and its frame count; false without one.
    virtual bool GetAnalysisRange(double* start, double* end, int* frameCount) { return false; }
    virtual void SpareDoubleHook(double value) {}
    virtual void BeginMonitor() {}
    virtual void EndMonitor() {}
    // The copying half of a live tick, as CViewGraph::CopyMonitor: false for a pane that reads
    // the data while it draws.
    virtual bool CopyMonitor(CDC* dc) { return false; }
    virtual void DrawMonitor(CDC* dc) {}
    virtual void DrawDemoMark(CDC* dc);
    virtual void ClearError();
    virtual GraphErrorRecord* GetError() { return &error_; }

    int GetPaneLayout() const { return paneLayout_; }
    void SetPaneLayout(int code) { paneLayout_ = code; }
    int GetPanePosition() const { return panePosition_; }
    int GetAnalysisType() const { return analysisType_; }
    int GetFamily() const { return family_; }
    CWnd* GetHostView() const { return hostView_; }
    // Draws the pane at once on a DC of the host window, with the monitoring state as the live flag.
    void RedrawNow();
    // The range bar above the plot.
    RECT* GetRangeBarRect(RECT* rect);
    // Cells around the plot that the 2D graphs share (pixels from the plot, the pane and the
    // character cell; on a printer, whose cell height is negative, the row under the plot
    // starts 3 units above its bottom edge).
    RECT* GetUnderPlotCell1(RECT* rect);  // 10 cells from the plot's left, under the plot
    RECT* GetUnderPlotCell2(RECT* rect);  // 4 cells after cell 1
    RECT* GetUnderPlotCell3(RECT* rect);  // 10 cells, 2 cells after cell 2
    RECT* GetUnderPlotCell4(RECT* rect);  // 10 cells after cell 3
    RECT* GetXMaxLabelRect(RECT* rect);   // 10 cells ending at the plot's right, under it
    RECT* GetYMinLabelRect(RECT* rect);   // 10 cells ending 4 pixels left of the plot's bottom
    RECT* GetYMaxLabelRect(RECT* rect);   // the same at the plot's top
    RECT* GetYSpinRect(RECT* rect);
    RECT* GetYScaleComboRect(RECT* rect);
    RECT* GetYAxisTypeComboRect(RECT* rect);
    RECT* GetMarkerRowRect(RECT* rect);  // plot width, one row, a quarter row above the plot
    RECT* GetInfoPanelRect(RECT* rect);  // right of the plot, down to its bottom
    RECT* GetTitleRect(RECT* rect);

protected:
    int paneLayout_;
    int panePosition_;
    int analysisType_;
    int family_;
    CWnd* hostView_;
    RECT rect_{};
    SIZE charSize_{6, 12};
    int id_ = 0;
    CSelectionFrame selectionFrame_;
    GraphErrorRecord error_;
};

// The pane rectangle of a position in a layout (what GetPaneRect answers).
RECT PaneRectOf(const RECT& view, int paneLayout, int panePosition);
bool IsHalfWidthPane(int paneLayout, int panePosition);

// A 24-byte record of the graphs' lists that leads with its key.
struct PeakKeyRecord {
    std::int32_t key;
    std::uint8_t rest[20];
};
static_assert(sizeof(PeakKeyRecord) == 24);

// True when a's key is less than or equal to b's. Equal keys answer true both ways, so this is
// no strict weak ordering: the standard sorting algorithms must not be handed it (their result
// would be undefined); order by `a.key < b.key` to keep equal keys in their order.
bool PeakKeyNotGreater(PeakKeyRecord a, PeakKeyRecord b);
