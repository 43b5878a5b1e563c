// The geometry of the tracking 3-D views: the plot divided into the front strip, the side strip
// and the depth area with the oblique box, the value <-> pixel mappings along the strips, the
// projection of a step into the box, the step and line lookups, and the rectangles of the labels,
// controls, read-outs, cursor bands, range bar and title. Everything is computed from the pane,
// the character cell and the settings on every use; a negative cell height (a printer page whose
// y grows upwards) mirrors every vertical offset. Pure; any thread.
#pragma once

#include <vector>

#include "graph/core/plot_axis.h"
#include "graph/tracking/track_graph_settings.h"
#include "platform/win_types.h"

// The back face of the box for the depth area d and the near face n at `angle` degrees (0 to 90).
RECT Track3DFarFace(const RECT& d, const RECT& n, int angle, bool up);

// The panel controls: the X spin and step list (ids 5300, 5310), the amplitude spin, scale and
// step lists (5315 .. 5325), the rotation spin and step list (5330, 5335) and the X scale list
// (5305) of a view whose X axis may be logarithmic.
enum Track3DControl {
    kT3OrderSpin,
    kT3OrderStep,
    kT3AmplitudeSpin,
    kT3ScaleType,
    kT3AmplitudeStep,
    kT3RotationSpin,
    kT3RotationStep,
    kT3XScaleType,
    kT3ControlCount
};
// The control's slot in the panel's id series 5300 + 5 x slot.
inline constexpr int kT3ControlSlot[kT3ControlCount] = {0, 2, 3, 4, 5, 6, 7, 1};

// The rectangle with left <= right and top <= bottom (a page's strips run upwards).
RECT Track3DNormalized(RECT r);
// The X axis (orders, or Hz linear or logarithmic) as the kit's axis.
PlotAxisRange Track3DXRange(const TrackAxis& x);
// A logarithmic axis over the whole decades around lo .. hi (both above 0); with `maxDecades`
// above 0 at most that many, ending at the upper decade.
void Track3DFitDecades(TrackAxis& a, double lo, double hi, int maxDecades);
// A step list's item `data` on an axis: the decades of a logarithmic one (from its minimum), or
// data x `linearFactor` a division of a linear one, its minimum put on a multiple of it.
void Track3DApplyStep(TrackAxis& a, double data, double linearFactor);

class Track3DGeometry {
public:
    // `xScaleList`: the panel holds the X scale list, and the X step list sits beside it.
    Track3DGeometry(const RECT& pane, SIZE cell, const TrackGraphSettings& s, bool xScaleList = false);

    bool Up() const { return cy_ < 0; }
    // 1: order across the box and the front strip, rotation into the depth and up the side strip.
    bool Normal() const { return s_.swapXZOff != 0; }
    const RECT& Pane() const { return g_; }
    const RECT& Plot() const { return p_; }
    const RECT& Front() const { return f_; }
    const RECT& Depth() const { return d_; }
    const RECT& Near() const { return n_; }
    const RECT& Far() const { return far_; }
    const RECT& Side() const { return side_; }
    RECT FarFace(int angle) const { return Track3DFarFace(d_, n_, angle, Up()); }
    // The strip along the order axis and the one along the rotation axis.
    const RECT& SectionStrip() const { return Normal() ? f_ : side_; }
    const RECT& RotationStrip() const { return Normal() ? side_ : f_; }

    // Rotation pixels are clamped to the rotation strip; X pixels (orders or Hz) are not clamped
    // but saturate. A zero span, or a value without a logarithm on a logarithmic axis, maps onto
    // the strip's start.
    int RotationToPixel(double v) const;
    int OrderToPixel(double v) const;
    double PixelToRotation(int p) const;
    double PixelToOrder(int p) const;
    int CompareRotation(double v) const;
    int CompareOrder(double v) const;

    RECT FrontLabelRow() const;
    RECT AmplitudeLabelBox() const;
    RECT SideLabelBox() const;
    RECT ControlRect(Track3DControl control) const;
    RECT ReadoutArea() const;
    RECT RotationCursorBand() const;
    RECT OrderCursorBand() const;
    RECT RangeBarRect() const;
    RECT TitleRect() const;

    int cx() const { return cx_; }
    int cy() const { return cy_; }
    const TrackGraphSettings& Settings() const { return s_; }

private:
    const TrackGraphSettings& s_;
    RECT g_, p_, f_, d_, n_, far_, side_;
    int cx_, cy_;
    bool xScaleList_;
};

// Where the waterfall, the cursor steps and the order tracks put a value: the slice of a depth
// value between the far face (depth maximum) and the near face (minimum), the height of an
// amplitude in a slice and the x of a value across it.
struct Track3DProjection {
    // False when an axis has no span or the face no size: then nothing is drawn in the box.
    bool Make(const Track3DGeometry& g, double lineSpacing);
    RECT Slice(double depthValue) const;
    int Height(double amplitude, const RECT& slice) const;
    int AcrossX(double value, const RECT& slice) const;
    // The same x before the slice's left edge is added (and the result clamped).
    int AcrossOffset(double value) const;
    // The lines a step shows: first .. last of `lineCount`; false when none. A logarithmic X
    // axis has no place for line 0 (0 Hz): it is left out.
    bool LineRange(int lineCount, int* first, int* last) const;
    // Whether an X value has a place in the box (only positive ones on a logarithmic axis).
    bool XDrawable(double x) const { return !xLog || x > 0.0; }
    // The rotation window in its order (low .. high) and whether a step takes part in it.
    bool StepTakesPart(double rotation, int index) const;

    const TrackGraphSettings* s = nullptr;
    RECT nearFace{}, farFace{};
    bool up = false, normal = true, log = false, xLog = false;
    PlotAxisRange xRange;
    double spacing = 1.0;
    int faceHeight = 0, faceWidth = 0;
    double acrossMin = 0.0, acrossSpan = 0.0;
    double depthMax = 0.0, depthSpan = 0.0;
    int depthDx = 0, depthDy = 0;  // extents of the depth run in x and y
    int yTop = 0, yBase = 0, x0 = 0;
    double rotationLow = 0.0, rotationHigh = 0.0;
};

// The last step whose key is not beyond x in the list's direction, clamped to the first and the
// last step; -1 without steps. Rotation keys run in the range's direction, times ascend.
int FindTrackStepByRotation(const std::vector<TrackStep>& steps, double value, bool rising);
int FindTrackStepByTime(const std::vector<TrackStep>& steps, double timeMs);
// The line of an order among n lines at `spacing`: the last not above it, clamped; -1 for n < 1.
int TrackLineOfOrder(double order, int n, double spacing);
