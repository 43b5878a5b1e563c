// The parts a cross-channel pane is made of. Each has one job and a reference back to the pane
// that owns it; the pane lets them at its record and layout. User-interface thread.
//   crosschannel_cursors.cpp: CCrossChannelCursors (cursors, tags, range bar, mouse);
//   crosschannel_painter.cpp: CCrossChannelPainter (grid, trace, axis labels, title);
//   crosschannel_readouts.cpp: CCrossChannelReadouts (range, cursor table, info line);
//   crosschannel_export.cpp: CCrossChannelExport (CSV lists, names, batch result files);
//   crosschannel_notices.cpp: CCrossChannelNotices (the shared notices' hooks).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graph/core/cursor_set.h"
#include "graph/core/graph_pane.h"
#include "graph/core/line_cursor_host.h"
#include "graph/core/range_bar.h"
#include "graph/core/spectrum_graph_settings.h"
#include "platform/win_types.h"

class CCrossChannelGraph;
class CDC;
class CFont;
class CWnd;
struct CursorSyncRecord;

// The eight cursors and the range bar of a pane: their host calls, the mouse that drags them
// and the inverted overlays taken off before a full redraw.
class CCrossChannelCursors : public CLineCursorHost<SettingsLine>, public CRangeBarHost {
public:
    explicit CCrossChannelCursors(CCrossChannelGraph& pane) : pane_(pane) {}

    CCursorSet& set() { return set_; }
    const CCursorSet& set() const { return set_; }
    CRangeBar& bar() { return bar_; }
    const CRangeBar& bar() const { return bar_; }
    void DrawRangeBar(CDC* dc);
    int HitTestRangeBar(POINT point);
    void OnMouse(const DisplayNotice& notice);
    void DrawOverlays(CDC* dc) { set_.DrawAll(dc); }
    // Removes the inverted overlays from the window (not while monitoring).
    void EraseOverlays();

    // CCursorSetHost: the record's eight cursor lines on the X axis; the figures over the plot
    // (a kind with plots of its own gives its cross lines), snapped onto the result grid (kept
    // when there is no result).
    int CursorCount() override { return 8; }
    SettingsLine& Line(int cursor) override;
    void CursorRangeEnds(double* start, double* end) override;
    RECT CursorTabRow() override;
    SIZE CursorTabCell() override;
    bool CursorToPixel(double position, int* pixel) override;
    bool PixelToCursor(int pixel, double* position) override;
    RECT CursorPlot() override;
    int CursorCrossLines(int cursor, CursorCrossLine lines[2]) override;
    bool SnapCursorPosition(int cursor, double wanted, bool sync, double* snapped) override;
    bool CursorKeyTarget(int cursor, int key, double* target) override;
    void ShowCursorReadouts(CDC* dc, const std::vector<int>& moved) override;
    CWnd* CursorView(bool sync) override;
    int CursorSyncKind() override;
    // CRangeBarHost
    RECT RangeBarRect() override;
    int RangeBarColumn(double t) override;
    bool RangeBarTime(int x, double* t) override;
    int RangeBarHandleHalfWidth() override;

private:
    CCrossChannelGraph& pane_;
    CCursorSet set_{*this};
    CRangeBar bar_{*this};
};

// The plot's painting: the dotted grid, the result curve thinned to four points a pixel column,
// the axis end labels and the title, and the text state they share.
class CCrossChannelPainter {
public:
    explicit CCrossChannelPainter(CCrossChannelGraph& pane) : pane_(pane) {}

    void DrawGrid(CDC* dc);
    void DrawXLabels(CDC* dc);
    void DrawYLabels(CDC* dc);
    void DrawTrace(CDC* dc);
    void DrawTitle(CDC* dc);
    void FillPlot(CDC* dc, const RECT& plot);
    // The pane's font into the DC, and on the screen the window's background for the text.
    void SelectTextState(CDC* dc, CFont& font);
    // The text state for label cells, on the screen cleared first so that a shorter text
    // leaves nothing of the last one.
    void PrepareLabelCells(CDC* dc, CFont& font, std::span<const RECT> cells);

private:
    // An axis's two end labels, the upper end right-aligned.
    void DrawEndLabels(CDC* dc, const RECT& low, const RECT& high, const char* start, const char* end,
                       UINT lowAlign);

    CCrossChannelGraph& pane_;
};

// The read-outs beside the plot: the selected time range and its length, the distance of the
// first two shown cursors, the cursor table and the info line, with the texts the kinds share.
class CCrossChannelReadouts {
public:
    explicit CCrossChannelReadouts(CCrossChannelGraph& pane) : pane_(pane) {}

    void DrawReadouts(CDC* dc, int monitoring);
    void DrawInfoLine(CDC* dc, int monitoring);
    std::string ChannelText(int id) const;
    std::string RateText(int id) const;
    std::string UnitText(int id) const;
    std::string AveragingLabel(bool monitoring) const;
    std::string AveragingCount(bool monitoring) const;

private:
    CCrossChannelGraph& pane_;
};

// The pane's files: the CSV lists of the result, the default CSV name and the batch analysis's
// result file, each answering its notice with the error record.
class CCrossChannelExport {
public:
    explicit CCrossChannelExport(CCrossChannelGraph& pane) : pane_(pane) {}

    // 0, or -1 with the error record set.
    int WritePickupCsv(const char* path);
    int WriteFullCsv(const char* path);
    // The condition block, the averaging and range lines and the kind's list.
    int WriteListCsv(const char* path, bool pickup);
    // The default name for request `code` (31 to 33 the pick-up list).
    std::string BuildCsvFileName(int code) const;
    // The result of the frame at the range start into the open data's batch result file.
    int WriteBatchAnalysisFile();
    // The averaging lines of the condition block, then the time range, each block with its
    // empty line.
    std::string CsvAveragingAndRangeLines();
    intptr_t OnCsvNotice(const DisplayNotice& notice);
    intptr_t OnBatchFileNotice(const DisplayNotice& notice);

private:
    CCrossChannelGraph& pane_;
};

// The answers to the notices every pane gets, for the pane: recalculation, range, averaging,
// scales, exports and keys. The pane hands it every shared code but those the pane base keeps.
class CCrossChannelNotices : public CPaneNotices {
public:
    explicit CCrossChannelNotices(CCrossChannelGraph& pane) : pane_(pane) {}

protected:
    void PaneApplySettings() override;
    void PaneTimePosition(double ms) override;
    void PaneSelected() override;
    void PaneFollowRange(PaneRangeSource source, const void* record) override;
    void PaneDataSwitched(const DisplayNotice& notice) override;
    void PaneRefresh(const DisplayNotice& notice) override;
    void PaneChannelDeleted(const DisplayNotice& notice) override;
    void PaneViewChanged() override;
    void PaneToggleRangeBar() override;
    void PanePauseOn() override;
    void PanePauseOff() override;
    const void* PaneRangeRecord() override;
    void PaneApplyAveraging(const DisplayNotice& notice) override;
    void PaneEndAveraging() override;
    const void* PaneAveragingSettings(const DisplayNotice& notice) override;
    intptr_t PaneAveragingBatch(const DisplayNotice& notice) override;
    void PaneZoomToRect(const RECT* rect) override;
    void PaneUndoZoom() override;
    bool PaneCanUndoZoom() override;
    void PaneStepScale(UINT code) override;
    void PaneAutoscale() override;
    intptr_t PaneExport(const DisplayNotice& notice, PaneExportKind kind) override;
    void PaneCsvFileName(char* name, int exportKind) override;
    const char* PaneKindName() override;
    void PaneKeyDown(int key) override;

private:
    // Unless monitoring: the result dropped and the pane redrawn when the data was switched or
    // a channel of the result is gone.
    void DropResultIfGone(bool switched);
    // After an axis change: the combos follow and the pane is drawn again.
    void AfterScaleChange();
    void FollowRange(double start, double end);
    // The autoscale a settings change asked for, once there is a result; true when done.
    bool AutoScaleIfPending();

    CCrossChannelGraph& pane_;
};
