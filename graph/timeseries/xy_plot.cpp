/*
 * Turns X-Y value pairs into device points and draws them as dots or as one polyline. DrawXyPair
 * converts the time range into index ranges, one per channel, then walks the channel with the
 * shorter period and feeds matched samples to an XyPointSink. The sink scales each pair, drops
 * what has no pixel, and either paints a dot at once or collects the point, so Flush must follow
 * the last Add for a line to appear. XyValueToPixel does the same mapping for a single value pair
 * without a sink.
 */
#include "graph/timeseries/xy_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data/util/number_text.h"
#include "graph/core/draw_util.h"
#include "graph/core/plot_geometry.h"

namespace {

// The sample index of a time, clamped in double so that no time overflows the int.
int IndexOfTime(double timeMs, double periodMs, int count) {
    // The upper bound is count, not count - 1, because callers use the result as an exclusive end;
    // as a start it means there is no sample. With 250 samples of 4 ms, 400 ms gives 100 and 5000
    // ms gives 250.
    const double index = timeMs / periodMs;
    // std::clamp passes a NaN through, and a NaN has no valid int conversion.
    if (std::isnan(index)) return 0;
    return RoundToInt(std::clamp(index, 0.0, static_cast<double>(count)));
}

}  // namespace

XyPointSink::XyPointSink(CDC* dc, const RECT& plot, const XYGroupChan& pair, XyPlotStyle style,
                         std::vector<POINT>& points)
    : dc_(dc),
      plot_(plot),
      pair_(pair),
      style_(style),
      points_(points),
      xScale_(MakeAxisScale(pair.xDispRangeMin, pair.xDispRangeMax, plot.right - plot.left)),
      yScale_(MakeAxisScale(pair.yDispRangeMin, pair.yDispRangeMax, plot.bottom - plot.top)) {
    points_.clear();
}

void XyPointSink::Add(float x, float y) {
    int dx = 0;
    int dy = 0;
    // A pair with no pixel is left out without breaking the line: its neighbours are joined
    // directly.
    if (!ScaleToOffset(xScale_, x, &dx) || !ScaleToOffset(yScale_, y, &dy)) return;
    // As XyValueToPixel: offsets saturate far below the int range.
    const POINT p{ClampCoordinate(plot_.left + dx), ClampCoordinate(plot_.bottom - dy)};
    if (style_.dots) {
        // hasDot_ keeps the zero-initialised lastDot_ from swallowing a first dot at pixel (0, 0).
        if (style_.skipRepeatedDots && hasDot_ && lastDot_.x == p.x && lastDot_.y == p.y) return;
        lastDot_ = p;
        hasDot_ = true;
        DrawXyDot(dc_, p, style_.markSize, pair_.line.color);
        return;
    }
    if (!points_.empty() && points_.back().x == p.x && points_.back().y == p.y) return;
    points_.push_back(p);
}

void XyPointSink::Flush() {
    if (style_.dots || points_.empty()) return;
    // Polyline needs two points, so a lone one only moves the current position.
    if (points_.size() == 1) {
        dc_->MoveTo(points_[0]);
        return;
    }
    dc_->Polyline(points_.data(), static_cast<int>(points_.size()));
}

bool XyValueToPixel(const RECT& plot, const XYGroupChan& pair, double x, double y, POINT& pixel) {
    int dx = 0;
    int dy = 0;
    if (!ValueToOffset(x, pair.xDispRangeMin, pair.xDispRangeMax, plot.right - plot.left, &dx) ||
        !ValueToOffset(y, pair.yDispRangeMin, pair.yDispRangeMax, plot.bottom - plot.top, &dy))
        return false;
    // Offsets saturate far below the int range: the sums cannot overflow.
    pixel.x = ClampCoordinate(plot.left + dx);
    pixel.y = ClampCoordinate(plot.bottom - dy);
    return true;
}

void DrawXyDot(CDC* dc, POINT pixel, int markSize, COLORREF color) {
    if (markSize <= 1) {
        dc->FillSolidRect(pixel.x, pixel.y, 1, 1, color);
        return;
    }
    // Right and bottom are exclusive in a RECT, so size 5 gives lo 2, hi 2 and a square of 4
    // pixels; size 4 gives lo 1, hi 2 and 3 pixels.
    const int lo = (markSize - 1) / 2;
    const int hi = markSize % 2 == 0 ? lo + 1 : lo;
    const RECT square{pixel.x - lo, pixel.y - lo, pixel.x + hi, pixel.y + hi};
    dc->FillSolidRect(square, color);
}

void DrawXyPair(CDC* dc, const RECT& plot, const XyChannelSamples& x, const XyChannelSamples& y,
                const XYGroupChan& pair, double rangeStart, double rangeEnd, XyPlotStyle style) {
    if (!dc || !x.samples || !y.samples || x.count < 1 || y.count < 1) return;
    // Written as a negated comparison so that a NaN period is refused too.
    if (!(x.periodMs > 0.0) || !(y.periodMs > 0.0)) return;
    int xa = IndexOfTime(rangeStart, x.periodMs, x.count);
    int xb = IndexOfTime(rangeEnd, x.periodMs, x.count);
    if (xb < xa) std::swap(xa, xb);
    int ya = IndexOfTime(rangeStart, y.periodMs, y.count);
    int yb = IndexOfTime(rangeEnd, y.periodMs, y.count);
    if (yb < ya) std::swap(ya, yb);
    // A range beyond the last sample has no first point.
    if (xa >= x.count || ya >= y.count) return;

    CPen pen(pair.line.style, pair.line.width, pair.line.color);
    CPen* oldPen = dc->SelectObject(&pen);
    const COLORREF oldBk = dc->GetBkColor();
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    std::vector<POINT> points;
    XyPointSink sink(dc, plot, pair, style, points);
    // Added ahead of the loops, so a range lying within one sample, where start and end index are
    // equal, still yields a point.
    sink.Add(x.samples[xa], y.samples[ya]);
    if (x.periodMs == y.periodMs) {
        for (int i = xa; i < xb && i < y.count; ++i) sink.Add(x.samples[i], y.samples[i]);
    } else if (x.periodMs > y.periodMs) {
        for (int j = ya; j < yb; ++j) {
            // The time of y sample j expressed in x periods: with x at 10 ms and y at 4 ms, j = 4
            // lies at 16 ms, 1.6 periods, and takes x sample 2.
            const int i = RoundToInt(j * y.periodMs / x.periodMs);
            if (i >= x.count) break;
            sink.Add(x.samples[i], y.samples[j]);
        }
    } else {
        for (int i = xa; i < xb; ++i) {
            const int j = RoundToInt(i * x.periodMs / y.periodMs);
            // Rounding up can step past the last y sample; j never decreases, so nothing later
            // could match either.
            if (j >= y.count) break;
            sink.Add(x.samples[i], y.samples[j]);
        }
    }
    sink.Flush();

    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBk);
    // The pen must leave the DC before its destructor runs at the end of this function.
    dc->SelectObject(oldPen);
}
