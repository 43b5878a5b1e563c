// The tracking 3-D views' plot pictures: the strip frames and grids, the box and its grid, the
// hidden-line waterfall, the section spectrum and the order traces in the strips. It owns the
// point buffers the pictures reuse from one redraw to the next. Owned by a CTrack3DGraph.
// User-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/core/kept_picture.h"
#include "platform/win_types.h"

class CDC;
class CTrack3DGraph;
class Track3DGeometry;

class CTrack3DDrawing {
public:
    explicit CTrack3DDrawing(CTrack3DGraph& graph) : graph_(graph) {}

    // The section's buffer sized to the front strip when the plot changed; the waterfall's to
    // one step of `rowLength` lines.
    void SizeSectionBuffer(const RECT& plot, const Track3DGeometry& g);
    void SizeStepBuffer(int rowLength);

    // A strip's frame with its grid when the grid is shown.
    void DrawSideStrip(CDC* dc);
    void DrawFrontStrip(CDC* dc);
    void DrawBoxOutline(CDC* dc);
    void DrawBoxGrid(CDC* dc);
    // The box's waterfall alone (the benchmarks time it); false when busy or broken off by
    // the Escape key.
    bool DrawWaterfall(CDC* dc);
    // The box, its grid behind the steps and the waterfall, put back as kept while nothing that
    // they show has changed (live: the box and grid alone, not kept).
    void DrawBoxPicture(CDC* dc, int live);
    // Test access: the kept box picture.
    const CKeptPicture& boxPicture() const { return boxPicture_; }
    // The "Frame" step's spectrum (the averaged one while the view averages), and the order
    // cursors' traces with the overall's over rotation.
    void DrawSection(CDC* dc);
    void DrawTraces(CDC* dc);
    // The strip of the section or of the traces drawn afresh.
    void RedrawSectionStrip(CDC* dc);
    void RedrawTraceStrip(CDC* dc);

private:
    void DrawSideStripFrame(CDC* dc);
    void DrawFrontStripFrame(CDC* dc);
    void DrawSideStripGrid(CDC* dc);
    void DrawFrontStripGrid(CDC* dc);
    void DrawSectionSpectrum(CDC* dc, const float* values, int count);
    void DrawPickupTrace(CDC* dc, int line, int cursor);

    CTrack3DGraph& graph_;
    RECT lastPlot_{};
    std::vector<POINT> points_;           // the section spectrum's buffer
    std::vector<POINT> waterfallPoints_;  // one step of the waterfall
    std::uint32_t stepGeneration_ = 0;    // counts the step lists, for the kept picture
    CKeptPicture boxPicture_;
};
