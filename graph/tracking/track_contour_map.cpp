#include "graph/tracking/track_contour_map.h"

#include <algorithm>

ContourView CTrackContourMap::View(const TrackGraphSettings& s, const RECT& plot) {
    ContourView v;
    v.plot = plot;
    // Rotation is always linear; its minimum lies at the left, whichever is larger.
    v.horizontal = ContourScale{0, s.zAxis.minimum, s.zAxis.maximum, 0.0};
    v.vertical =
        ContourScale{s.xAxis.scale != 0 ? 1 : 0, s.xAxis.minimum, s.xAxis.maximum, s.xAxis.perDivision};
    v.level = ContourScale{s.yAxis.scale != 0 ? 1 : 0, s.yAxis.minimum, s.yAxis.maximum, s.yAxis.perDivision};
    v.passOverEmpty = true;
    return v;
}

CContourPainter::Method CTrackContourMap::Paint(CDC* dc, const TrackStep* steps, int stepCount,
                                                double lineSpacing, const TrackGraphSettings& s,
                                                const RECT& plot) {
    if (!dc || !steps || stepCount < 1) return CContourPainter::kNone;
    const auto n = static_cast<std::size_t>(stepCount);
    positions_.resize(n);
    columns_.resize(n);
    counts_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        positions_[i] = steps[i].value;
        columns_[i] = steps[i].spectrum;
        counts_[i] = steps[i].spectrum ? std::max(0, static_cast<int>(steps[i].lineCount)) : 0;
    }
    ContourMap map;
    map.positions = positions_.data();
    map.columns = columns_.data();
    map.columnCount = stepCount;
    // The visible lines are searched in the longer of the first and the last step.
    map.rowCount = std::max(counts_.front(), counts_.back());
    map.rowCounts = counts_.data();
    map.rowSpacing = lineSpacing;
    return painter_.Paint(dc, map, View(s, plot));
}
