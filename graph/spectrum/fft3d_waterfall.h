// The FFT-3D waterfall: the box in which the frames' spectra stand behind each other along a
// time axis slanted by the view angle, and the drawing of the frames back to front, each one
// hiding what lies below it by a fill in the background colour. Pure geometry and drawing on a
// CDC; the DC's thread.
#pragma once

#include <vector>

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
// two more close the fill; no more are collected). Stops between frames when Escape is waiting. False when
// nothing could be drawn (no frames, an axis that cannot be drawn).
bool DrawFft3DWaterfall(CDC* dc, const WaterfallInput& in, std::vector<POINT>& points);
