#include "graph/spectrum/fft3d_waterfall.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/core/draw_util.h"
#include "graph/core/escape_poll.h"
#include "graph/core/level_colours.h"
#include "graph/core/plot_axis.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_axis.h"
#include "platform/gdi_object.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int Sign(const RECT& r) {
    return r.bottom - r.top < 0 ? -1 : 1;
}

// Offsets of one axis as the waterfall maps them: on a linear axis trunc(v / perPixel) less
// trunc(start / perPixel), on a logarithmic one from log10 of the start.
struct WaterfallAxis {
    bool log = false;
    AxisScale fromZero;   // linear: start 0, the axis's span per pixel
    int startOffset = 0;  // linear: trunc(start / perPixel)
    AxisOffsetMap logMap;

    bool Make(const SpectrumAxis& axis, int extent) {
        log = axis.scale != 0;
        if (log) {
            logMap = MakeAxisOffsetMap(ToPlotAxis(axis), extent);
            return logMap.scale.valid;
        }
        const AxisScale s = MakeAxisScale(axis.position, axis.end, extent);
        if (!s.valid) return false;
        fromZero = AxisScale{0.0, s.perPixel, true};
        return ScaleToOffset(fromZero, axis.position, &startOffset);
    }
    // The raw pixel (linear: from zero); false when v has no place (no finite logarithm).
    bool Raw(double v, int* p) const { return log ? logMap.Offset(v, p) : ScaleToOffset(fromZero, v, p); }
};

}  // namespace

RECT Fft3DBackRect(const RECT& w, const RECT& f, int angle) {
    const int a = std::clamp(angle, 0, 90);
    const int sy = Sign(w);
    const int fw = f.right - f.left, fh = f.bottom - f.top;
    if (a == 0) return RECT{w.right - fw, f.top, w.right, f.bottom};
    if (a == 90) return RECT{f.left, w.top, f.right, w.top + fh};
    const double slope = std::tan(a * kPi / 180.0);
    int dx = w.right - f.right;
    const double dy = std::trunc(dx * slope);
    // Room above the front rectangle, along y's direction.
    const int room = std::abs(f.top - w.top);
    if (dy > room) {
        dx = static_cast<int>(std::trunc(std::abs((w.bottom - w.top) - fh) / slope));
        return RECT{f.left + dx, w.top, f.right + dx, w.top + fh};
    }
    const int up = static_cast<int>(dy) * sy;
    return RECT{f.left + dx, f.top - up, f.right + dx, f.bottom - up};
}

bool Fft3DFrameShown(const SpectrumGraphSettings& s, const SpectrumFrame& frame, int index) {
    const double position = s.timeAxis.position, end = s.timeAxis.end;
    if (!(frame.time >= position && frame.time <= end)) return false;
    if (s.fast3dOff == 0 && s.thinRatio >= 2 && index % s.thinRatio != 0) return false;
    return true;
}

bool DrawFft3DWaterfall(CDC* dc, const WaterfallInput& in, std::vector<POINT>& points) {
    if (!in.settings || !in.frames || in.frames->empty() || points.size() < 3 || !(in.lineSpacing > 0.0))
        return false;
    const SpectrumGraphSettings& s = *in.settings;
    const RECT& F = in.front;
    const RECT& B = in.back;
    const int sy = Sign(F);
    const int width = std::abs(F.right - F.left), height = std::abs(F.bottom - F.top);
    WaterfallAxis x, y;
    if (!x.Make(s.freqAxis, width) || !y.Make(s.ampAxis, height)) return false;
    int yMin = 0, yMax = 0;
    if (y.log) {
        if (!y.Raw(s.ampAxis.end, &yMax)) return false;
    } else {
        yMin = y.startOffset;
        if (!y.Raw(s.ampAxis.end, &yMax)) return false;
    }
    if (yMax < yMin) std::swap(yMin, yMax);
    const double colourStep = std::abs(yMax - yMin) / static_cast<double>(kLevelColourCount);
    const double timeEnd = s.timeAxis.end, timeStart = s.timeAxis.position;
    const double timeSpan = timeEnd - timeStart;
    if (!(timeSpan > 0.0) || !std::isfinite(timeSpan)) return false;
    auto shift = [&](double t, int extent) {
        int d = 0;
        return ValueToOffset(std::abs(t - timeEnd), 0.0, timeSpan, extent, &d) ? d : 0;
    };

    const int saved = dc->SaveDC();
    CPen nullPen(PS_NULL, s.plotLine.width, 0);
    CBrush backBrush;
    backBrush.CreateSolidBrush(in.background);
    CPen plotPen(s.plotLine.style, s.plotLine.width, s.plotLine.colour);
    dc->SetPolyFillMode(ALTERNATE);
    dc->SetBkMode(TRANSPARENT);

    const auto& frames = *in.frames;
    const double first = std::max(0.0, std::trunc(s.freqAxis.position / in.lineSpacing));
    const double last = std::trunc(s.freqAxis.end / in.lineSpacing) + 1.0;
    for (int i = static_cast<int>(frames.size()) - 1; i >= 0; --i) {
        const SpectrumFrame& frame = frames[i];
        if (!Fft3DFrameShown(s, frame, i)) continue;
        const int dx = shift(frame.time, std::abs(B.right - F.right));
        const int dy = shift(frame.time, std::abs(F.top - B.top)) * sy;
        const RECT R{B.left - dx, B.top + dy, B.right - dx, B.bottom + dy};
        const int jEnd = static_cast<int>(std::min<double>(last, frame.count - 1));
        std::size_t n = 0;
        // Two points stay free for the fill's baseline corners.
        const std::size_t room = points.size() - 2;
        for (int j = static_cast<int>(first); j <= jEnd && n < room; ++j) {
            int px = 0;
            if (!x.Raw(j * in.lineSpacing, &px)) continue;  // 0 Hz on a logarithmic axis
            if (!x.log) px -= x.startOffset;
            int p = yMin;
            if (!y.Raw(frame.values[j], &p)) p = yMin;  // no logarithm: on the baseline
            p = std::clamp(p, yMin, yMax);
            points[n++] = POINT{ClampCoordinate(R.left + px), ClampCoordinate(R.bottom - sy * (p - yMin))};
        }
        if (n > 0) {
            dc->SaveDC();
            const RECT clip{std::min(R.left, R.right), std::min(R.top, R.bottom + sy),
                            std::max(R.left, R.right) + 1, std::max(R.top, R.bottom + sy)};
            dc->IntersectClipRect(clip);
            // One fill from the trace down to the frame's baseline.
            points[n] = POINT{points[n - 1].x, R.bottom};
            points[n + 1] = POINT{points[0].x, R.bottom};
            dc->SelectObject(&nullPen);
            dc->SelectObject(&backBrush);
            dc->Polygon(points.data(), static_cast<int>(n) + 2);
            if (s.colour3dOff == 1) {
                dc->SelectObject(&plotPen);
                dc->Polyline(points.data(), static_cast<int>(n));
            } else {
                DrawHeightColouredLine(dc, points.data(), static_cast<int>(n), R.bottom,
                                       std::abs(R.bottom - R.top) * 0.05, colourStep, s.plotLine.style,
                                       s.plotLine.width);
            }
            dc->RestoreDC(-1);
        }
        if (PollEscapeKey() != 0) break;
    }
    dc->RestoreDC(saved);
    return true;
}
