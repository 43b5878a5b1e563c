/*
 * Turns the step list into parallel arrays of rotation, level pointer and line count, describes
 * the plot's axes as a view, and hands both to the contour painter. A digest of the steps' numbers
 * joins the view in a key, so the painter runs only when the kept picture no longer matches.
 */
#include "graph/tracking/track_contour_map.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "graph/core/draw_util.h"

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
    // The arrays borrow the levels: columns_ points into the steps' own spectra, so its pointers
    // serve this call and must not be used once the steps change.
    for (std::size_t i = 0; i < n; ++i) {
        positions_[i] = steps[i].value;
        columns_[i] = steps[i].spectrum;
        // A step without a spectrum or with a negative count gets 0 lines, so the digest loop
        // never reads through its null pointer.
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
    const ContourView view = View(s, plot);
    // The steps' numbers themselves say whether the map is still the kept one.
    std::uint64_t digest = 1469598103934665603ull;
    // Xor before multiply makes the order count: the same levels in swapped steps give another
    // digest.
    auto mix = [&](std::uint64_t v) { digest = (digest ^ v) * 1099511628211ull; };
    for (std::size_t i = 0; i < n; ++i) {
        mix(std::bit_cast<std::uint64_t>(positions_[i]));
        mix(static_cast<std::uint64_t>(counts_[i]));
        for (int k = 0; k < counts_[i]; ++k) mix(std::bit_cast<std::uint32_t>(columns_[i][k]));
    }
    PictureKey key;
    key.Add(view.plot)
        .Add(view.fillUnset)
        .Add(view.unsetColour)
        .Add(view.passOverEmpty)
        .Add(digest)
        .Add(lineSpacing);
    for (const ContourScale& c : {view.horizontal, view.vertical, view.level})
        key.Add(c.scale).Add(c.start).Add(c.end).Add(c.decades);
    picture_.Paint(dc, GrownByOne(plot), key, {view.unsetColour}, [&](CDC* d) {
        method_ = painter_.Paint(d, map, view);
        return true;
    });
    // When the kept picture is put back the callback does not run, and method_ still holds the
    // method of the last real painting.
    return method_;
}
