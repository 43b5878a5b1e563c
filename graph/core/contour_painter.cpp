#include "graph/core/contour_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "graph/core/draw_util.h"
#include "graph/core/level_colours.h"
#include "graph/core/plot_geometry.h"
#include "platform/pixel_column.h"

namespace {

constexpr int kTopIndex = kLevelColourCount - 1;

bool Finite(double v) {
    return std::isfinite(v);
}

// The scale can be drawn: a finite span, and on a logarithmic scale a positive start and a
// positive number of decades.
bool Drawable(const ContourScale& s) {
    if (!Finite(s.start) || !Finite(s.end)) return false;
    if (s.scale == 0) return s.end != s.start;
    return s.start > 0.0 && s.decades > 0.0 && Finite(s.decades);
}

// The value-to-pixel scales of one painting.
struct Scales {
    AxisScale x;  // positions to pixels from the plot's left
    AxisScale y;  // row values (or their logarithms) to pixels up from the plot's bottom
    bool logRows = false;
    double levelPerStep = 0.0;  // linear level scale
    double stepsPerDecade = 0.0;
};

bool MakeScales(const ContourView& v, Scales* s) {
    const int width = v.plot.right - v.plot.left, height = v.plot.bottom - v.plot.top;
    if (width <= 0 || height <= 0) return false;
    if (v.horizontal.scale != 0 || !Drawable(v.horizontal) || !Drawable(v.vertical) || !Drawable(v.level))
        return false;
    s->x = MakeAxisScale(v.horizontal.start, v.horizontal.end, width);
    s->logRows = v.vertical.scale != 0;
    if (s->logRows) {
        const double low = std::log10(v.vertical.start);
        s->y = MakeAxisScale(low, low + v.vertical.decades, height);
    } else {
        s->y = MakeAxisScale(v.vertical.start, v.vertical.end, height);
    }
    if (v.level.scale == 0) {
        s->levelPerStep = (v.level.end - v.level.start) * (1.0 / kLevelColourCount);
        if (!Finite(s->levelPerStep) || s->levelPerStep == 0.0) return false;
    } else {
        s->stepsPerDecade = kLevelColourCount / v.level.decades;
    }
    return s->x.valid && s->y.valid;
}

// The values column c holds.
int RowsOf(const ContourMap& map, int c) {
    return map.rowCounts ? std::min(map.rowCounts[c], map.rowCount) : map.rowCount;
}

bool Descending(const ContourMap& map) {
    return map.columnCount > 1 && map.positions[map.columnCount - 1] < map.positions[0];
}

int ColumnPixel(const ContourMap& map, const ContourView& v, const Scales& s, int c) {
    int offset = 0;
    ScaleToOffset(s.x, map.positions[c], &offset);
    return ClampCoordinate(v.plot.left + offset);
}

int RowPixel(const ContourMap& map, const ContourView& v, const Scales& s, int r) {
    const double f = r * map.rowSpacing;
    int offset = 0;
    ScaleToOffset(s.y, s.logRows ? std::log10(f) : f, &offset);
    return ClampCoordinate(v.plot.bottom - offset);
}

// A column of pixels painted run by run: one fill per run of one colour.
class ColumnRuns {
public:
    ColumnRuns(CDC* dc, int x) : dc_(dc), x_(x) {}
    ~ColumnRuns() { Flush(); }
    // A pixel continues the run when it has the run's colour and lies next to its last pixel
    // in the run's direction.
    void Set(int y, COLORREF colour) {
        const int d = y - last_;
        if (length_ > 0 && colour == colour_ && (d == 1 || d == -1) && (length_ == 1 || d == step_)) {
            step_ = d;
            last_ = y;
            ++length_;
            return;
        }
        Flush();
        first_ = last_ = y;
        colour_ = colour;
        length_ = 1;
        step_ = 0;
    }
    void Flush() {
        if (length_ == 0) return;
        const int top = std::min(first_, last_), bottom = std::max(first_, last_) + 1;
        if (length_ == 1)
            dc_->SetPixel(x_, top, colour_);
        else
            dc_->FillSolidRect(RECT{x_, top, x_ + 1, bottom}, colour_);
        length_ = 0;
    }

private:
    CDC* dc_;
    int x_;
    int first_ = 0, last_ = 0, length_ = 0, step_ = 0;
    COLORREF colour_ = 0;
};

// A column of pixels gathered first and handed to the DC in one call; a DC without that call
// (a page, a recording) gets the runs, in the order the pixels were painted.
class PixelColumn {
public:
    // The pixels top .. top + count - 1.
    void Start(int top, int count, bool upwards) {
        top_ = top;
        upwards_ = upwards;
        colours_.assign(static_cast<std::size_t>(count), kPixelLeft);
    }
    void Set(int y, COLORREF colour) { colours_[static_cast<std::size_t>(y - top_)] = colour; }
    void Paint(CDC* dc, CPixelColumnTarget* target, int x) const {
        const int count = static_cast<int>(colours_.size());
        if (target && target->SetPixelColumn(x, top_, colours_.data(), count)) return;
        ColumnRuns runs(dc, x);
        for (int k = 0; k < count; ++k) {
            const int i = upwards_ ? count - 1 - k : k;
            if (colours_[i] != kPixelLeft) runs.Set(top_ + i, colours_[i]);
        }
    }

private:
    std::vector<COLORREF> colours_;
    int top_ = 0;
    bool upwards_ = false;
};

}  // namespace

CContourPainter::CContourPainter() {
    for (int k = 0; k < kLevelColourCount; ++k) colours_[k] = LevelColourTable(k);
}

int CContourPainter::ColourIndex(double v, const ContourScale& level) {
    double c = 0.0;
    if (level.scale == 0) {
        const double step = (level.end - level.start) * (1.0 / kLevelColourCount);
        c = (v - level.start) / step;
    } else {
        if (!(v > 0.0) || !(level.start > 0.0)) return 0;
        const double spd = kLevelColourCount / level.decades;
        c = std::log10(v) * spd - std::log10(level.start) * spd;
    }
    // Clamped in double, so that no conversion sees a value outside the ramp.
    if (!(c >= 0.0)) return 0;
    if (c >= kTopIndex) return kTopIndex;
    return static_cast<int>(c);
}

bool CContourPainter::FindRange(const ContourMap& map, const ContourView& view, ContourRange* range) {
    *range = ContourRange{};
    Scales s;
    if (map.columnCount < 1 || map.rowCount < 1 || !MakeScales(view, &s)) return false;
    const double* begin = map.positions;
    const double* end = map.positions + map.columnCount;
    // The first column at or past a value in the columns' own direction.
    const bool descending = Descending(map);
    if (map.columnCount > 1 && descending != (view.horizontal.end < view.horizontal.start)) return false;
    auto atOrPast = [&](double v) {
        return descending ? std::lower_bound(begin, end, v, std::greater<double>())
                          : std::lower_bound(begin, end, v);
    };
    const double* first = atOrPast(view.horizontal.start);
    if (first == end) return false;
    range->i0 = static_cast<int>(first - begin);
    if (range->i0 > 0) --range->i0;
    const double* last = atOrPast(view.horizontal.end);
    range->i1 = last == end ? map.columnCount - 1 : static_cast<int>(last - begin);

    // The first row at or above a value (rowCount for none).
    const double spacing = map.rowSpacing;
    if (!(spacing > 0.0) || !Finite(spacing)) return false;
    auto rowAtOrAbove = [&](double f) {
        double guess = std::ceil(f / spacing);
        if (!(guess > 0.0)) guess = 0.0;
        if (guess > map.rowCount) return map.rowCount;
        int r = static_cast<int>(guess);
        while (r > 0 && (r - 1) * spacing >= f) --r;
        while (r < map.rowCount && r * spacing < f) ++r;
        return r;
    };
    int j0 = rowAtOrAbove(view.vertical.start);
    if (j0 >= map.rowCount) return false;
    if (j0 > 0) --j0;
    // Row 0 (0 Hz) has no place on a logarithmic axis.
    if (s.logRows && j0 < 1) j0 = 1;
    const int j1 = rowAtOrAbove(view.vertical.end);
    range->j0 = j0;
    range->j1 = j1 >= map.rowCount ? map.rowCount - 1 : j1;
    if (range->j0 > range->j1) return false;
    return true;
}

void CContourPainter::Density(const ContourMap& map, const ContourView& view, const ContourRange& r,
                              double* columnsPerPx, double* rowsPerPx) {
    Scales s;
    *columnsPerPx = 0.0;
    *rowsPerPx = 0.0;
    if (!MakeScales(view, &s)) return;
    if (!s.logRows) {
        const int y1 = std::max(0, RowPixel(map, view, s, r.j1));
        const int y0 = RowPixel(map, view, s, r.j0);
        *rowsPerPx = y0 == y1 ? 0.0 : static_cast<double>(r.j1 - r.j0) / (y0 - y1);
    }
    const int x1 = ColumnPixel(map, view, s, r.i1), x0 = ColumnPixel(map, view, s, r.i0);
    *columnsPerPx =
        x1 == x0 ? static_cast<double>(r.i1 - r.i0) : static_cast<double>(r.i1 - r.i0) / (x1 - x0);
}

CContourPainter::Method CContourPainter::Paint(CDC* dc, const ContourMap& map, const ContourView& view) {
    ContourRange range;
    if (!dc || !FindRange(map, view, &range)) return kNone;
    double columnsPerPx = 0.0, rowsPerPx = 0.0;
    Density(map, view, range, &columnsPerPx, &rowsPerPx);
    if (columnsPerPx <= 1.0 && rowsPerPx <= 1.0) {
        PaintCells(dc, map, view, range);
        return kCells;
    }
    PaintPixels(dc, map, view, range, columnsPerPx, rowsPerPx);
    return kPixels;
}

void CContourPainter::PaintCells(CDC* dc, const ContourMap& map, const ContourView& view,
                                 const ContourRange& r) {
    Scales s;
    if (!MakeScales(view, &s) || r.i0 < 0 || r.j0 < 0 || r.i1 >= map.columnCount || r.j1 >= map.rowCount)
        return;
    const COLORREF back = dc->GetBkColor();
    // A quarter whose corner lies past its column's values stays unpainted.
    auto fill = [&](const RECT& quarter, int c, int row) {
        if (row < RowsOf(map, c))
            dc->FillSolidRect(quarter, colours_[ColourIndex(map.columns[c][row], view.level)]);
    };
    for (int i = r.i0; i < r.i1; ++i) {
        const int xa = ColumnPixel(map, view, s, i), xb = ColumnPixel(map, view, s, i + 1);
        const int xm = xa + (xb - xa) / 2;
        const int rows = RowsOf(map, i);
        int ya = RowPixel(map, view, s, r.j0);
        for (int j = r.j0; j < r.j1 && j < rows; ++j) {
            const int yb = RowPixel(map, view, s, j + 1);
            const int ym = ya + (yb - ya) / 2;
            fill(RECT{xa, ym, xm, ya}, i, j);
            fill(RECT{xa, yb, xm, ym}, i, j + 1);
            fill(RECT{xm, ym, xb, ya}, i + 1, j);
            fill(RECT{xm, yb, xb, ym}, i + 1, j + 1);
            ya = yb;
        }
    }
    dc->SetBkColor(back);
}

// Four lanes at a time, in two vectors, become packed maxima (the compiler leaves the scalar form
// alone at -O2). A NaN value is passed over, as a comparison with it is false.
void CContourPainter::ColumnMaximum(const ContourMap& map, int c0, double c1, int row0, int row1) {
    using Lanes = float __attribute__((vector_size(16)));
    float* m = columnMax_.data();
    std::fill(m, m + (row1 - row0 + 1), -std::numeric_limits<float>::infinity());
    for (int c = std::max(0, c0); c <= c1 && c < map.columnCount; ++c) {
        const float* values = map.columns[c] + row0;
        const int n = std::min(row1, RowsOf(map, c) - 1) - row0 + 1;
        int j = 0;
        for (; j + 8 <= n; j += 8) {
            Lanes v0, v1, m0, m1;
            std::memcpy(&v0, values + j, sizeof v0);
            std::memcpy(&v1, values + j + 4, sizeof v1);
            std::memcpy(&m0, m + j, sizeof m0);
            std::memcpy(&m1, m + j + 4, sizeof m1);
            m0 = v0 > m0 ? v0 : m0;
            m1 = v1 > m1 ? v1 : m1;
            std::memcpy(m + j, &m0, sizeof m0);
            std::memcpy(m + j + 4, &m1, sizeof m1);
        }
        for (; j < n; ++j) m[j] = values[j] > m[j] ? values[j] : m[j];
    }
}

int CContourPainter::WindowIndex(double maximum, const ContourScale& level, double levelPerStep) const {
    if (level.scale == 0) {
        const double m = maximum - level.start;
        if (!(m > 0.0)) return 0;
        const double c = m / levelPerStep;  // negative on a reversed scale
        if (!(c >= 0.0)) return 0;
        return c >= kTopIndex ? kTopIndex : static_cast<int>(c);
    }
    return maximum > 0.0 ? ColourIndex(maximum, level) : 0;
}

void CContourPainter::PaintPixels(CDC* dc, const ContourMap& map, const ContourView& view,
                                  const ContourRange& r, double columnsPerPx, double rowsPerPx) {
    Scales s;
    if (!MakeScales(view, &s) || r.i0 < 0 || r.j0 < 0 || r.i1 >= map.columnCount || r.j1 >= map.rowCount)
        return;
    if (!Finite(columnsPerPx) || !Finite(rowsPerPx) || columnsPerPx < 0.0 || rowsPerPx < 0.0) return;
    const RECT& p = view.plot;
    const int width = p.right - p.left, height = p.bottom - p.top;
    const ContourScale& h = view.horizontal;
    const ContourScale& vert = view.vertical;
    const COLORREF back = dc->GetBkColor();

    int px0 = 0, py0 = 0;
    if (h.start < 0.0)
        px0 = static_cast<int>(std::min<double>(width, std::fabs(h.start) / (h.end - h.start) * width));
    if (!s.logRows && vert.start < 0.0)
        py0 = static_cast<int>(
            std::min<double>(height, std::fabs(vert.start) / (vert.end - vert.start) * height));

    // On a logarithmic axis each pixel row covers the rows between the frequencies of its edges;
    // the same for every column.
    if (s.logRows) {
        rowLow_.resize(static_cast<std::size_t>(height));
        rowHigh_.resize(static_cast<std::size_t>(height));
        const double low = std::log10(vert.start), ppd = height / vert.decades;
        for (int py = 0; py < height; ++py) {
            const double upper = std::pow(10.0, low + (height - py + 0.5) / ppd);
            const double lower = std::pow(10.0, low + (height - py - 0.5) / ppd);
            rowHigh_[py] = upper / map.rowSpacing + 0.5;
            rowLow_[py] = lower / map.rowSpacing - 0.5;
        }
    }
    // The rows any pixel can cover; row 0 has no place on a logarithmic axis.
    int row0 = r.j0;
    if (s.logRows && height > 0) row0 = std::clamp(static_cast<int>(rowLow_[height - 1]), 1, r.j0);

    // The rows each pixel of a column covers, the same in every column, and the pixels that cover
    // none; linear rows are walked up from the bottom, logarithmic ones down from the top.
    windows_.clear();
    unsetRows_.clear();
    auto window = [&](int y, double from, double to) {
        windows_.push_back(RowWindow{y, std::max(row0, static_cast<int>(from)),
                                     static_cast<int>(std::floor(std::min<double>(to, r.j1)))});
    };
    if (!s.logRows && rowsPerPx == 0.0) {
        // Every visible row falls on one pixel row: that row alone shows them.
        const int y = RowPixel(map, view, s, r.j0);
        for (int py = py0; py < height; ++py)
            if (p.bottom - py == y)
                window(y, r.j0, r.j1);
            else
                unsetRows_.push_back(p.bottom - py);
    } else if (!s.logRows) {
        double js = r.j0, je = r.j0 + rowsPerPx;
        for (int py = py0; py < height; ++py) {
            if (static_cast<int>(js) >= r.j1) {
                for (; py < height; ++py) unsetRows_.push_back(p.bottom - py);
                break;
            }
            if (static_cast<int>(je) > r.j1) je = r.j1;
            window(p.bottom - py, js, je);
            js = je;
            je += rowsPerPx;
        }
    } else {
        for (int py = 0; py < height; ++py) {
            // Compared in double: far above the last row the row number passes what an int holds.
            if (rowHigh_[py] >= r.j1 + 1.0)
                unsetRows_.push_back(p.top + py);
            else
                window(p.top + py, std::min<double>(rowLow_[py], r.j1), rowHigh_[py]);
        }
    }

    // The column reaches from the plot's top to its bottom edge, which a linear walk starts on.
    // Pixels that cover no row keep one colour in every column; only the others are set again.
    PixelColumn column;
    column.Start(p.top, height + 1, !s.logRows);
    if (view.fillUnset)
        for (int y : unsetRows_) column.Set(y, view.unsetColour);
    const COLORREF unset = view.fillUnset ? view.unsetColour : kPixelLeft;
    const COLORREF empty = view.passOverEmpty ? unset : colours_[0];
    columnMax_.resize(static_cast<std::size_t>(r.j1 - row0 + 1));

    // The column walk starts where the first column lies: at its own pixel when that is inside
    // the plot (spectra centred on their times begin half a frame after the record), part of
    // the way through it when it lies left of the plot.
    double fs = r.i0;
    const int x0 = ColumnPixel(map, view, s, r.i0) - p.left;
    if (x0 > px0)
        px0 = std::min(x0, width);
    else if (x0 < px0)
        fs = r.i0 + (px0 - x0) * columnsPerPx;
    double fe = fs + columnsPerPx;
    if (fe > r.i1) fe = r.i1;
    auto* target = dynamic_cast<CPixelColumnTarget*>(dc);
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    for (int px = px0; px < width; ++px) {
        ColumnMaximum(map, static_cast<int>(fs), fe, row0, r.j1);
        const float* maxima = columnMax_.data();
        for (const RowWindow& w : windows_) {
            float m = kNone;
            for (int j = w.first; j <= w.last; ++j) m = std::max(m, maxima[j - row0]);
            column.Set(w.y, m == kNone ? empty : colours_[WindowIndex(m, view.level, s.levelPerStep)]);
        }
        column.Paint(dc, target, p.left + px);
        fs = fe;
        fe += columnsPerPx;
        if (r.i1 <= fs) break;
        if (fe > r.i1) fe = r.i1;
    }
    dc->SetBkColor(back);
}
