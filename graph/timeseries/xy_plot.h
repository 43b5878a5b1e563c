// Plotting one X-Y pair from recorded samples: every sample of the faster channel inside the
// time range becomes a point, paired with the slower channel's sample nearest in time, as one
// polyline or as dots. The caller clips to the plot rectangle. The DC's thread.
#pragma once

#include <vector>

#include "data/condition/condition_records.h"
#include "graph/core/plot_geometry.h"
#include "platform/dc.h"

// The recorded samples of one channel (not copied) and their period in ms.
struct XyChannelSamples {
    const float* samples = nullptr;
    int count = 0;
    double periodMs = 0.0;
};

struct XyPlotStyle {
    bool dots = false;  // dots instead of a polyline
    int markSize = 0;   // dot size in device pixels
    // A dot on the pixel of the one before it is left out: the same pixels in fewer calls. The
    // live display's many samples a pixel want it; a recorded plot draws every point.
    bool skipRepeatedDots = false;
};

// The pixel of a value pair in the plot rectangle: the pair's display limits span the
// rectangle, fractions of a pixel cut toward zero. False when the point has no pixel (limits
// that span nothing, a plot without width or height, a value that is not finite); far points
// are kept inside the 16-bit drawing range.
bool XyValueToPixel(const RECT& plot, const XYGroupChan& pair, double x, double y, POINT& pixel);

// A dot of `markSize` pixels at `pixel`: one pixel up to size 2, else a square of size - 1
// pixels around it.
void DrawXyDot(CDC* dc, POINT pixel, int markSize, COLORREF color);

// Puts the points of one pair on the DC: dots at once, or a polyline at Flush that skips a
// point on the pixel of the one before (the same pixels in fewer calls). The points go to the
// caller's buffer, cleared first, so a live tick reuses its capacity.
class XyPointSink {
public:
    XyPointSink(CDC* dc, const RECT& plot, const XYGroupChan& pair, XyPlotStyle style,
                std::vector<POINT>& points);
    void Add(float x, float y);
    void Flush();

private:
    CDC* dc_;
    RECT plot_;
    const XYGroupChan& pair_;
    XyPlotStyle style_;
    std::vector<POINT>& points_;
    // The pair's two axes over the plot, made once for all its points.
    AxisScale xScale_;
    AxisScale yScale_;
    POINT lastDot_{};
    bool hasDot_ = false;
};

// Draws the pair's trajectory over the time range [rangeStart, rangeEnd] ms (either order) with
// the pair's line attributes. A range that starts after a channel's last sample, a channel
// without samples or a period that is not positive draws nothing.
void DrawXyPair(CDC* dc, const RECT& plot, const XyChannelSamples& x, const XyChannelSamples& y,
                const XYGroupChan& pair, double rangeStart, double rangeEnd, XyPlotStyle style);
