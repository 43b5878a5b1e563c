/*
 * Turns the pane, the character cell and the settings into the rectangles of the 3-D view, and
 * maps values to pixels and back. The constructor fixes the strips, the depth area and both box
 * faces. The mapping and rectangle methods then read those together with the live axis settings.
 * Track3DProjection takes its faces from such a geometry: Make has to succeed before its other
 * methods are used, since they work on the extents and offsets it stores. The free functions at
 * the end find steps and spectrum lines by bisection over ascending keys.
 */
#include "graph/tracking/track3d_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/core/draw_util.h"
#include "graph/core/plot_geometry.h"

namespace {

constexpr double kDegree = 0.017453292519943295;

// Converting a double outside the int range is undefined in C++, so the value saturates at the int
// limits instead. The first test is written negated so that NaN enters it too, and comes out as 0.
int Trunc(double v) {
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int>(v);
}

// trunc((v - start) / ((end - start) / extent)); 0 when the axis has no span or no pixels.
int OffsetOf(double v, double start, double end, int extent) {
    int offset = 0;
    if (!ValueToOffset(v, start, end, extent, &offset)) return 0;
    return offset;
}

// The offset and the extent change sign together, which leaves their ratio alone. Callers can
// therefore pass bottom - top of a strip that runs upwards. An axis that cannot be mapped gives
// its start.
double ValueAt(double offset, int extent, double start, double end) {
    if (extent < 0) {
        extent = -extent;
        offset = -offset;
    }
    double v = start;
    if (!OffsetToValue(offset, extent, start, end, &v)) return start;
    return v;
}

}  // namespace

// The far face has the near face's size and lies up and to the right of it, along a line at the
// view angle. Where that line leaves the depth area decides the branch. With d = {0,0,400,300} and
// n = {0,200,300,300}, 30 degrees gives dx 100 and dy 57, so the face meets the right edge at
// {100,143,400,243}. At 80 degrees dy would be 567, so the top edge stops it: x = trunc(200 /
// 5.67) = 35, giving {35,0,335,100}.
RECT Track3DFarFace(const RECT& d, const RECT& n, int angle, bool up) {
    const int w = n.right - n.left, h = n.bottom - n.top;
    // The two end angles are handled apart because the tangent is 0 at 0 degrees, which would
    // divide by zero below, and has no finite value at 90.
    if (angle <= 0) return {d.right - w, d.bottom - h, d.right, d.bottom};
    if (angle >= 90) return {n.left, d.top, n.right, d.top + h};
    const double t = std::tan(angle * kDegree);
    const int dx = d.right - n.right;
    const int dy = Trunc(dx * t);
    const int x = Trunc((d.bottom - d.top - h) / t);
    if (!up) {
        if (d.bottom - dy - h >= d.top) return {d.right - w, d.bottom - dy - h, d.right, d.bottom - dy};
        return {n.right + x - w, d.top, n.right + x, d.top + h};
    }
    // On a page whose y grows upwards, h and the depth height are negative, so x is negative as
    // well. That is why it is subtracted here and added in the other case.
    if (d.bottom + dy - h <= d.top) return {d.right - w, d.bottom + dy - h, d.right, d.bottom + dy};
    return {n.right - x - w, d.top, n.right - x, d.top + h};
}

RECT Track3DNormalized(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// Every nonzero scale becomes 1, the logarithmic kind of the kit's axis.
PlotAxisRange Track3DXRange(const TrackAxis& x) {
    return {x.scale != 0 ? 1 : 0, x.minimum, x.maximum, x.perDivision, x.divisions};
}

// On a logarithmic axis perDivision holds the number of decades, not a division's width. When the
// limit cuts the span, the lower end gives way: 0.0001 to 100 is 6 decades, and a limit of 4
// leaves 0.01 to 100.
void Track3DFitDecades(TrackAxis& a, double lo, double hi, int maxDecades) {
    a.minimum = std::pow(10.0, LowerDecadeExponent(lo));
    a.maximum = std::pow(10.0, UpperDecadeExponent(hi));
    a.perDivision = std::trunc(std::log10(a.maximum)) - std::trunc(std::log10(a.minimum));
    if (maxDecades > 0 && a.perDivision > maxDecades) {
        a.perDivision = maxDecades;
        a.minimum = std::pow(10.0, std::trunc(std::log10(a.maximum) - maxDecades));
    }
}

void Track3DApplyStep(TrackAxis& a, double data, double linearFactor) {
    // Only the upper end moves here: a minimum of 0.1 with 3 decades ends at 100. A minimum of 0
    // or less has no logarithm, so the maximum then stays as it was.
    if (a.scale != 0) {
        a.perDivision = data;
        if (a.minimum > 0.0) a.maximum = std::pow(10.0, std::log10(a.minimum) + data);
        return;
    }
    a.perDivision = data * linearFactor;
    // The step is the divisor, so data x linearFactor must not be 0. Truncation goes towards zero:
    // with a step of 5 and 10 divisions, a minimum of 7 becomes 5 and the axis ends at 55, while a
    // minimum of -7 becomes -5.
    a.minimum = std::trunc(a.minimum / a.perDivision) * a.perDivision;
    a.maximum = a.minimum + a.divisions * a.perDivision;
}

// Each rectangle builds on the ones before it, so the order matters: the side strip's top is the
// far face's bottom, and the far face needs d_ and n_. A pane of 800 x 600 with an 8 x 16 cell and
// swapXZOff set gives p_ = {128,24,784,536} and q = 128, then f_ = {258,410,656,536} and d_ =
// {258,24,784,406}. The settings are held by reference and must outlive the object; the view angle
// is read only here, while the axes are read at each call.
Track3DGeometry::Track3DGeometry(const RECT& pane, SIZE cell, const TrackGraphSettings& s, bool xScaleList)
    : s_(s), g_(pane), cx_(cell.cx), cy_(cell.cy), xScaleList_(xScaleList) {
    const bool up = cy_ < 0;
    p_ = {g_.left + 16 * cx_, Trunc(g_.top + 1.5 * cy_), g_.right - 2 * cx_,
          g_.bottom - (s.swapXZOff != 0 ? 4 : 5) * cy_};
    const int q = std::abs(p_.bottom - p_.top) / 4;
    f_ = {p_.left + q + 2, up ? p_.bottom + q - 2 : p_.bottom - q + 2, p_.right - q, p_.bottom};
    d_ = {p_.left + q + 2, p_.top, p_.right, up ? p_.bottom + q + 2 : p_.bottom - q - 2};
    const int w = f_.right - f_.left, h = f_.bottom - f_.top;
    // The near face copies the front strip's size and left edge, so a value has the same x in the
    // strip and on the near face.
    n_ = {d_.left, d_.bottom - h, d_.left + w, d_.bottom};
    far_ = FarFace(s.viewAngle);
    side_ = {p_.left, far_.bottom, p_.left + q - 2, up ? p_.bottom + q + 2 : p_.bottom - q - 2};
}

// Rotation runs rightwards along the front strip or from the bottom of the side strip towards its
// top. With the side strip from 300 to 400 and an axis of 0 to 1000, 250 lies 25 pixels up, at
// 375. With a negative cell height the strip's bottom is the smaller number, so the clamp bounds
// change places, as std::clamp needs them in order.
int Track3DGeometry::RotationToPixel(double v) const {
    const double lo = s_.zAxis.minimum, hi = s_.zAxis.maximum;
    if (!Normal()) return std::clamp(f_.left + OffsetOf(v, lo, hi, f_.right - f_.left), f_.left, +f_.right);
    const int k = OffsetOf(v, lo, hi, std::abs(side_.bottom - side_.top));
    if (!Up()) return std::clamp(side_.bottom - k, side_.top, side_.bottom);
    return std::clamp(side_.bottom + k, side_.bottom, side_.top);
}

int Track3DGeometry::OrderToPixel(double v) const {
    const PlotAxisRange x = Track3DXRange(s_.xAxis);
    int k = 0;
    if (Normal()) {
        if (!AxisValueToOffset(x, v, std::abs(f_.right - f_.left), &k)) k = 0;
        return f_.left + k;
    }
    if (!AxisValueToOffset(x, v, std::abs(side_.bottom - side_.top), &k)) k = 0;
    return Up() ? side_.bottom + k : side_.bottom - k;
}

// The signed strip extents go to ValueAt as they are, which covers both page directions. A falling
// range has its larger end in zAxis.minimum, hence the min and max around the clamp bounds.
double Track3DGeometry::PixelToRotation(int p) const {
    const double lo = s_.zAxis.minimum, hi = s_.zAxis.maximum;
    const double v = Normal() ? ValueAt(side_.bottom - p, side_.bottom - side_.top, lo, hi)
                              : ValueAt(p - f_.left, f_.right - f_.left, lo, hi);
    return s_.rangeStart <= s_.rangeEnd ? std::clamp(v, std::min(lo, hi), std::max(lo, hi))
                                        : std::clamp(v, std::min(hi, lo), std::max(hi, lo));
}

// The inverse of OrderToPixel. The logarithmic branch makes the extent positive itself, returns
// the axis minimum when there is no value, and does no clamping here. The linear branch holds the
// result between the axis ends.
double Track3DGeometry::PixelToOrder(int p) const {
    const double lo = s_.xAxis.minimum, hi = s_.xAxis.maximum;
    if (s_.xAxis.scale != 0) {
        int offset = Normal() ? p - f_.left : side_.bottom - p;
        int extent = Normal() ? f_.right - f_.left : side_.bottom - side_.top;
        if (extent < 0) {
            extent = -extent;
            offset = -offset;
        }
        double v = lo;
        return AxisOffsetToValue(Track3DXRange(s_.xAxis), offset, extent, &v) ? v : lo;
    }
    double v = Normal() ? ValueAt(p - f_.left, f_.right - f_.left, lo, hi)
                        : ValueAt(side_.bottom - p, side_.bottom - side_.top, lo, hi);
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

int Track3DGeometry::CompareRotation(double v) const {
    return CompareToRangeD(s_.zAxis.minimum, s_.zAxis.maximum, v);
}

int Track3DGeometry::CompareOrder(double v) const {
    return CompareToRangeD(s_.xAxis.minimum, s_.xAxis.maximum, v);
}

// The row starts two units clear of the strip, on the side away from it, so the sign of the gap
// follows the page direction.
RECT Track3DGeometry::FrontLabelRow() const {
    return {f_.left, Up() ? f_.bottom - 2 : f_.bottom + 2, f_.right, f_.bottom + cy_ + 2};
}

RECT Track3DGeometry::AmplitudeLabelBox() const {
    return {f_.left - 10 * cx_ - 2, f_.top, f_.left - 2, f_.bottom};
}

RECT Track3DGeometry::SideLabelBox() const {
    return {side_.left - 9 * cx_ - 2, far_.bottom, side_.left - 2, side_.bottom};
}

// Several controls are placed from another one's rectangle: the X scale list from the order spin,
// the order step list from the scale list, and the rotation step list from the rotation spin.
// Moving one moves those that depend on it, and the chain must stay free of loops because the
// method calls itself.
RECT Track3DGeometry::ControlRect(Track3DControl control) const {
    const RECT l = FrontLabelRow(), b = SideLabelBox(), a = AmplitudeLabelBox();
    // Counts rows upwards from the front strip's bottom to a control's top edge, less one row for
    // the control. With the bottom at 536 and 16-pixel rows, 1.8 gives 491, 2.4 gives 481 and 3.6
    // gives 462, so the scale list stands above the step list and the spin between them.
    auto ampY = [&](double k) { return Trunc((f_.bottom - k * cy_) - cy_); };
    // The spin of the axis along the side strip sits under its labels, its list below it.
    const RECT sideSpin{g_.left + cx_ / 2, b.bottom - 2 * cy_, g_.left + cx_ / 2 + 2 * cx_, b.bottom};
    switch (control) {
        case kT3OrderSpin:
            return Normal() ? RECT{f_.left + 10 * cx_, l.bottom + cy_ + 3, f_.left + 14 * cx_,
                                   l.bottom + 2 * cy_ + 3}
                            : sideSpin;
        case kT3XScaleType: {
            if (!Normal()) return {b.left, b.bottom + 2, b.left + 10 * cx_, b.bottom + cy_ + 2};
            const RECT k = ControlRect(kT3OrderSpin);
            return {k.right + 2 * cx_, l.bottom + cy_ + 3, k.right + 12 * cx_, l.bottom + 2 * cy_ + 3};
        }
        case kT3OrderStep: {
            // Without a scale list the step list takes its place.
            if (!xScaleList_) return ControlRect(kT3XScaleType);
            const RECT k = ControlRect(kT3XScaleType);
            if (Normal()) return {k.right, k.top, k.right + 10 * cx_, k.bottom};
            const int top = Trunc(k.top + 1.8 * cy_);
            return {k.left, top, k.left + 10 * cx_, top + cy_};
        }
        case kT3AmplitudeSpin: {
            const int y = ampY(2.4);
            return {a.left - 2 * cx_ - 3, y, a.left - 3, y + 2 * cy_};
        }
        case kT3ScaleType: {
            const int y = ampY(3.6);
            return {a.left - 12 * cx_ - 5, y, a.left - 2 * cx_ - 5, y + cy_};
        }
        case kT3AmplitudeStep: {
            const int y = ampY(1.8);
            return {a.left - 12 * cx_ - 5, y, a.left - 2 * cx_ - 5, y + cy_};
        }
        case kT3RotationSpin: {
            if (Normal()) return sideSpin;
            const RECT t = RangeBarRect();
            return {f_.left + 10 * cx_, t.bottom + 3, f_.left + 14 * cx_, t.bottom + cy_ + 3};
        }
        case kT3RotationStep: {
            if (Normal()) return {b.left, b.bottom + 2, b.left + 14 * cx_, b.bottom + cy_ + 2};
            const RECT k = ControlRect(kT3RotationSpin), t = RangeBarRect();
            return {k.right + 2 * cx_, t.bottom + 3, k.right + 16 * cx_, t.bottom + cy_ + 3};
        }
        default:
            return {};
    }
}

RECT Track3DGeometry::ReadoutArea() const {
    return {f_.right + cx_, f_.top, g_.right - cx_, f_.bottom};
}

// This band and OrderCursorBand share the same two places, beside the side labels and under the
// front labels, and exchange them with the orientation. The two conditions must stay opposite or
// the bands would overlap.
RECT Track3DGeometry::RotationCursorBand() const {
    if (Normal()) {
        const RECT b = SideLabelBox();
        return {b.left - 2 * cx_, b.top, b.left, b.bottom};
    }
    const RECT l = FrontLabelRow();
    return {l.left, l.bottom, l.right, l.bottom + cy_};
}

RECT Track3DGeometry::OrderCursorBand() const {
    if (!Normal()) {
        const RECT b = SideLabelBox();
        return {b.left - 2 * cx_, b.top, b.left, b.bottom};
    }
    const RECT l = FrontLabelRow();
    return {l.left, l.bottom, l.right, l.bottom + cy_};
}

// Lies outside the rotation cursor band. Beside the side strip it is one character wide with a
// half character gap. Under the front strip it starts one and a half rows below the band's top and
// is half a row high: with 16-pixel rows, from 24 to 32 below it.
RECT Track3DGeometry::RangeBarRect() const {
    const RECT x = RotationCursorBand();
    if (Normal()) return {x.left - cx_ / 2 - cx_, x.top, x.left - cx_ / 2, x.bottom};
    return {x.left, x.top + cy_ + cy_ / 2, x.right, x.top + cy_ + cy_ / 2 + cy_ / 2};
}

RECT Track3DGeometry::TitleRect() const {
    return {g_.left + cx_, g_.top + cy_ / 4, g_.left + 21 * cx_, g_.top + cy_ / 4 + cy_};
}

// Copies the faces but keeps only a pointer to the settings, which must live as long as the
// projection is used. On false the later fields, such as yBase, x0 and the rotation window, have
// not been set by this call, so the result has to be checked first.
bool Track3DProjection::Make(const Track3DGeometry& g, double lineSpacing) {
    s = &g.Settings();
    nearFace = g.Near();
    farFace = g.Far();
    up = g.Up();
    normal = g.Normal();
    log = s->yAxis.scale != 0;
    xLog = s->xAxis.scale != 0;
    xRange = Track3DXRange(s->xAxis);
    spacing = lineSpacing;
    faceHeight = std::abs(nearFace.bottom - nearFace.top);
    faceWidth = std::abs(nearFace.right - nearFace.left);
    // The orientation decides which axis runs across the face and which into the depth. The code
    // below and the other methods use these roles instead of asking for orders or rotation.
    const TrackAxis& across = normal ? s->xAxis : s->zAxis;
    const TrackAxis& depth = normal ? s->zAxis : s->xAxis;
    acrossMin = across.minimum;
    acrossSpan = across.maximum - across.minimum;
    depthMax = depth.maximum;
    depthSpan = std::fabs(depth.maximum - depth.minimum);
    depthDx = std::abs(farFace.right - nearFace.right);
    depthDy = std::abs(nearFace.top - farFace.top);
    const double ySpan = s->yAxis.maximum - s->yAxis.minimum;
    if (faceHeight < 1 || faceWidth < 1 || !(ySpan != 0.0) || !(acrossSpan != 0.0) || !std::isfinite(ySpan) ||
        !(spacing > 0.0))
        return false;
    // Height takes logarithms of both ends and divides by the decade count, so all three must be
    // positive. The negated form refuses NaN too.
    if (log && !(s->yAxis.minimum > 0.0 && s->yAxis.maximum > 0.0 && s->yAxis.perDivision > 0.0))
        return false;
    if (xLog && !(s->xAxis.minimum > 0.0 && s->xAxis.perDivision > 0.0 && std::isfinite(s->xAxis.minimum)))
        return false;
    // The linear face heights of the axis ends also size the colour ramp on a logarithmic axis.
    ValueToOffset(s->yAxis.maximum, 0.0, ySpan, faceHeight, &yTop);
    // Offsets are measured from value 0, not from the axis minimum, and the minimum's own offset
    // is subtracted later. For an axis of 20 to 120 on a face 100 high, yBase is 20 and yTop is
    // 120, so an amplitude of 70 stands 50 above the slice's bottom.
    ValueToOffset(s->yAxis.minimum, 0.0, ySpan, faceHeight, &yBase);
    ValueToOffset(acrossMin, 0.0, acrossSpan, faceWidth, &x0);
    // A falling range has its larger rotation in zAxis.minimum. Swapping the ends here lets
    // StepTakesPart test low and high without knowing the direction.
    const bool rising = s->rangeStart <= s->rangeEnd;
    rotationLow = rising ? s->zAxis.minimum : s->zAxis.maximum;
    rotationHigh = rising ? s->zAxis.maximum : s->zAxis.minimum;
    return true;
}

RECT Track3DProjection::Slice(double depthValue) const {
    int dx = 0, dy = 0;
    if (!normal && xLog) {
        // A logarithmic depth is measured from the near face.
        if (depthDx > 0) AxisValueToOffset(xRange, depthValue, depthDx, &dx);
        if (depthDy > 0) AxisValueToOffset(xRange, depthValue, depthDy, &dy);
        if (up) dy = -dy;
        return {ClampCoordinate(nearFace.left + dx), ClampCoordinate(nearFace.top - dy),
                ClampCoordinate(nearFace.right + dx), ClampCoordinate(nearFace.bottom - dy)};
    }
    // The distance is taken from the far face, where the depth maximum lies. On an axis of 0 to
    // 1000 with a run of 100 pixels, 250 is 75 short of the far face and so 25 beyond the near
    // one. The distance is absolute, which suits falling axes, but a value past the maximum would
    // fold back into the box, so values must lie on the axis.
    const double d = std::fabs(depthValue - depthMax);
    // A box seen at 0 or 90 degrees has no run in one direction, and that shift then stays 0.
    if (depthDx > 0) ValueToOffset(d, 0.0, depthSpan, depthDx, &dx);
    if (depthDy > 0) ValueToOffset(d, 0.0, depthSpan, depthDy, &dy);
    if (up) dy = -dy;
    return {farFace.left - dx, farFace.top + dy, farFace.right - dx, farFace.bottom + dy};
}

// Gives the y of an amplitude, held within the slice. On a logarithmic axis from 0.1 to 100 with 3
// decades and a slice 90 high, a decade takes 30 pixels, so 10 stands 60 above the bottom. An
// amplitude of 0 or less has no logarithm and lies on the bottom.
int Track3DProjection::Height(double w, const RECT& r) const {
    int h = 0;
    if (log) {
        const double ppd = std::abs(r.bottom - r.top) / s->yAxis.perDivision;
        const double base = std::log10(s->yAxis.minimum) * ppd;
        const int top = Trunc(std::log10(s->yAxis.maximum) * ppd - base);
        h = w > 0.0 ? std::clamp(Trunc(std::log10(w) * ppd - base), 0, std::max(0, top)) : 0;
        return up ? r.bottom + h : r.bottom - h;
    }
    ValueToOffset(w, 0.0, s->yAxis.maximum - s->yAxis.minimum, faceHeight, &h);
    // Both bounds are sorted because an axis running downwards has yTop below yBase, and
    // std::clamp requires ordered bounds.
    h = std::clamp(h, std::min(yBase, yTop), std::max(yBase, yTop));
    return up ? r.bottom + (h - yBase) : r.bottom - (h - yBase);
}

// The linear offset is counted from value 0, so the offset x0 of the axis minimum comes off. The
// logarithmic one already counts from the axis start and needs no correction.
int Track3DProjection::AcrossOffset(double v) const {
    int x = 0;
    if (normal && xLog) {
        AxisValueToOffset(xRange, v, faceWidth, &x);
        return x;
    }
    ValueToOffset(v, 0.0, acrossSpan, faceWidth, &x);
    return x - x0;
}

int Track3DProjection::AcrossX(double v, const RECT& r) const {
    return ClampCoordinate(AcrossOffset(v) + r.left);
}

bool Track3DProjection::LineRange(int lineCount, int* first, int* last) const {
    *first = std::max(xLog ? 1 : 0, Trunc(s->xAxis.minimum / spacing));
    *last = std::min(Trunc(s->xAxis.maximum / spacing) + 1, lineCount - 1);
    // The last line lies one past the axis maximum, so a curve can reach the edge instead of
    // stopping short of it. With a spacing of 0.25 and an axis of 1 to 10 the lines are 4 to 41,
    // or 4 to 29 if the step has only 30. A step without lines gives last = -1 and so false.
    return *last >= *first;
}

// Both ends of the window belong to it, while a rotation of 0 or less, or NaN, never takes part.
// Thinning goes by the step's index in the list: a rate of 4 keeps steps 0, 4, 8 and so on,
// whatever part of them the window shows.
bool Track3DProjection::StepTakesPart(double r, int index) const {
    if (!(r > 0.0) || r < rotationLow || r > rotationHigh) return false;
    return !(s->fast3dOff == 0 && s->thinningRate > 1 && index % s->thinningRate != 0);
}

namespace {

// The probe rule of the step and line searches over n ascending keys.
template <class Key>
int LastNotAbove(int n, double x, Key key) {
    if (n < 1) return -1;
    // Written negated so that NaN ends here with the first entry instead of entering the
    // bisection.
    if (!(x >= key(0))) return 0;
    if (x >= key(n - 1)) return n - 1;
    // The loop keeps key(lo) <= x < key(hi) and stops when the two are neighbours. For keys 0, 10,
    // 20, 30 and x = 25, lo goes from 0 to 1 to 2 and 2 is returned. Among equal keys the last one
    // wins.
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (key(mid) <= x ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace

int FindTrackStepByRotation(const std::vector<TrackStep>& steps, double value, bool rising) {
    const int n = static_cast<int>(steps.size());
    // A falling list becomes ascending once keys and value are negated, as the bisection needs.
    const double sign = rising ? 1.0 : -1.0;
    // A step's rotation is measured at its crossing, a little off the nominal value a slider
    // position or a step key asks for: each step holds the values up to halfway to its
    // neighbours, so the nominal value of a step finds that step on either side of it.
    const int i = LastNotAbove(n, sign * value, [&](int k) { return sign * steps[k].value; });
    if (i < 0 || i + 1 >= n) return i;
    // With steps measured at 1003 and 1052, asking for 1050 first finds 1003. The midway point is
    // 1027.5, so the answer moves on to 1052. A value exactly midway goes to the later step.
    const double midway = 0.5 * (steps[i].value + steps[i + 1].value);
    return sign * value >= sign * midway ? i + 1 : i;
}

// Times get no halfway rule: the step found is the last one that has begun at that time.
int FindTrackStepByTime(const std::vector<TrackStep>& steps, double timeMs) {
    return LastNotAbove(static_cast<int>(steps.size()), timeMs, [&](int i) { return steps[i].timeMs; });
}

int TrackLineOfOrder(double order, int n, double spacing) {
    if (!(spacing > 0.0)) return -1;
    return LastNotAbove(n, order, [&](int i) { return i * spacing; });
}
