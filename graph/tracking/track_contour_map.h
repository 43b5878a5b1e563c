// The colour map of the tracking contour panes: the step list handed to the contour painter,
// rotation across (a run-down shown on an axis that falls from left to right), orders or Hz up,
// the level of every line as one of the 208 colours. Steps hold their own numbers of lines, so
// none is read past its own count, and a pixel or cell corner that no step's line reaches stays
// unpainted. Owns the painter and one scratch entry a step; the DC's thread.
#pragma once

#include <vector>

#include "graph/core/contour_painter.h"
#include "graph/core/kept_picture.h"
#include "graph/tracking/track_graph_settings.h"

class CTrackContourMap {
public:
    // The painter's view of the plot under the settings' rotation (zAxis), vertical (xAxis) and
    // level (yAxis) axes.
    static ContourView View(const TrackGraphSettings& s, const RECT& plot);
    // Paints the steps (line i of a step at i x lineSpacing) into the plot and one pixel past its
    // right and bottom edges; the method used, kNone when nothing is visible or the axes cannot be
    // drawn. Put back as kept while the view and the steps' numbers stay.
    CContourPainter::Method Paint(CDC* dc, const TrackStep* steps, int stepCount, double lineSpacing,
                                  const TrackGraphSettings& s, const RECT& plot);

    // Test access: the kept map.
    const CKeptPicture& picture() const { return picture_; }

private:
    CContourPainter painter_;
    CKeptPicture picture_;
    CContourPainter::Method method_ = CContourPainter::kNone;
    std::vector<double> positions_;
    std::vector<const float*> columns_;
    std::vector<int> counts_;
};
