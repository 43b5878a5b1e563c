// The FFT-3D waterfall: the box in which the frames' spectra stand behind each other along a
// time axis slanted by the view angle, and the drawing of the frames back to front, each one
// hiding what lies below it by a fill in the background colour. Pure geometry and drawing on a
// CDC; the DC's thread.
#pragma once

#include <vector>

#include "graph/core/plot_axis.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/spectrum_graph_settings.h"
#include "graph/spectrum/spectrum_lines.h"
#include "platform/dc.h"

// The back rectangle of the box for the waterfall panel w and the front rectangle f (the
// spectrum panel's size at w's bottom left): at 0 degrees at w's bottom right, at 90 straight
// above f at w's top, between them f moved right to w's right edge and up by the angle's
// slope, or up to w's top and as far right as the slope then gives. Angles outside 0 .. 90 are
// taken as the nearer end. A page (top below bottom in y) moves the other way in y.
RECT Fft3DBackRect(const RECT& w, const RECT& f, int angle);

// A frame is drawn when its time lies on the time axis and, with the fast display on, its index
// is a multiple of the thinning ratio.
bool Fft3DFrameShown(const SpectrumGraphSettings& s, const SpectrumFrame& frame, int index);

// Offsets of one axis as the waterfall maps them: on a linear axis trunc(v / perPixel) less
// trunc(start / perPixel), on a logarithmic one from log10 of the start.
struct WaterfallAxis {
    bool log = false;
    AxisScale fromZero;   // linear: start 0, the axis's span per pixel
    int startOffset = 0;  // linear: trunc(start / perPixel)
    AxisOffsetMap logMap;

    bool Make(const SpectrumAxis& axis, int extent);
    // The raw pixel (linear: from zero); false when v has no place (no finite logarithm).
    bool Raw(double v, int* p) const;
};

// Where the waterfall puts a frame: its rectangle between the back (the axis end) and the
// front (the axis start) by its time, and the points of its lines in that rectangle. The
// waterfall, the cursor frames and the pick-up tracks all place frames through it.
struct WaterfallProjection {
    const SpectrumGraphSettings* settings = nullptr;
    double lineSpacing = 0.0;
    RECT front{}, back{};
    int sy = 1;
    WaterfallAxis x, y;
    int yMin = 0, yMax = 0;
    double timeEnd = 0.0, timeSpan = 0.0;
    double firstLine = 0.0, lastLine = 0.0;  // the lines the frequency axis shows, one more above

    // False when an axis cannot be drawn or the line spacing is not positive.
    bool Make(const SpectrumGraphSettings& s, double spacing, const RECT& front, const RECT& back);
    RECT FrameRect(double time) const;
    // Line j of the frame in its rectangle r, its level clamped to the level axis; false when the
    // line has no place (0 Hz on a logarithmic axis, a line the frame lacks).
    bool LinePoint(const SpectrumFrame& frame, int j, const RECT& r, POINT* p) const;
    // The frame's trace over the shown lines into points (at most room); their number.
    std::size_t TracePoints(const SpectrumFrame& frame, const RECT& r, POINT* points, std::size_t room) const;
};

struct WaterfallInput {
    const SpectrumGraphSettings* settings = nullptr;
    const std::vector<SpectrumFrame>* frames = nullptr;  // display frames, ascending in time
    double lineSpacing = 0.0;
    RECT front{}, back{};
    COLORREF background = RGB(255, 255, 255);
};

// Draws the shown frames from the last to the first: per frame one fill under its trace in the
// background colour and its trace (one polyline, or pieces in level colours with the 3-D colour
// display on), clipped to the frame's rectangle. points is the work buffer (lines + 3 points:
// two more close the fill; no more are collected). Stops between frames when Escape is waiting
// (brokenOff, when given, says so). False when nothing could be drawn (no frames, an axis that
// cannot be drawn). On a DC that draws under (pixels, plain mapping, a solid one-pixel trace) the
// same pixels come from the frames drawn first to last, each only where the nearer ones left the
// picture free, and Escape is asked for every 32 frames; there a broken-off picture holds the
// nearer frames.
bool DrawFft3DWaterfall(CDC* dc, const WaterfallInput& in, std::vector<POINT>& points,
                        bool* brokenOff = nullptr);
