/*
 * Draws one Campbell diagram from a scene the caller has filled. A map built once per call turns
 * rotation and frequency into pixels, and both passes share it: first the order sequence with its
 * circles and labels, then the highlighted orders on top. Lines and circles are clipped to the
 * plot, while labels and the legend are drawn with the clip removed. When the axes give no usable
 * map, both passes are left out and only the legend can appear.
 */
#include "graph/tracking/campbell_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/util/text_fit.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_axis.h"
#include "graph/core/plot_geometry.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// The pixel geometry of one pass: rotation across, frequency up (down the page on a printer).
class CampbellMap {
public:
    // The map keeps references to the scene and its settings, so both must outlive it, and
    // scene.settings must not be null.
    explicit CampbellMap(const CampbellScene& scene) : scene_(scene), s_(*scene.settings) {
        const RECT& p = scene.plot;
        const TrackAxis& z = s_.zAxis;
        // Reversing the axis only swaps the values at the two edges; minimum and maximum
        // themselves stay as set.
        zLeft_ = z.reversed ? z.maximum : z.minimum;
        zRight_ = z.reversed ? z.minimum : z.maximum;
        width_ = p.right - p.left;
        height_ = p.bottom - p.top;
        // The largest circle has a radius of 5 % of the plot height, 20 pixels for a height of
        // 400. The height is negative where y grows up the page, hence the absolute value.
        fullRadius_ = 0.05 * std::abs(height_);
        const TrackAxis& x = s_.xAxis;
        freq_ = {x.scale, x.minimum, x.maximum, x.perDivision, x.divisions};
        zScale_ = MakeAxisScale(zLeft_, zRight_, width_);
        if (s_.rangeStart <= s_.rangeEnd)
            lo_ = z.minimum, hi_ = z.maximum;
        else
            lo_ = z.maximum, hi_ = z.minimum;
    }
    // Has to hold before circles are drawn: CampbellRadius divides by the full radius.
    bool Drawable() const { return zScale_.valid && height_ != 0 && fullRadius_ > 0.0; }
    double Rps(double v) const { return CampbellRevsPerSecond(v, s_.rotationUnit, scene_.wheelRadius); }
    // Both window ends count as inside, but a rotation of 0 or less never does.
    bool InBounds(double v) const { return v > 0.0 && lo_ <= v && v <= hi_; }
    bool Column(double v, int* x) const {
        int off = 0;
        if (!ScaleToOffset(zScale_, v, &off)) return false;
        *x = ClampCoordinate(scene_.plot.left + off);
        return true;
    }
    // The row of a frequency; false when the axis cannot map it.
    bool Row(double f, int* y) const {
        int off = 0;
        // The height goes in as a magnitude, so the offset is measured from the bottom edge. It is
        // subtracted where y grows downward and added where y grows upward: bottom 400 and offset
        // 100 give row 300 on a screen.
        if (!AxisValueToOffset(freq_, f, std::abs(height_), &off)) return false;
        *y = ClampCoordinate(height_ > 0 ? scene_.plot.bottom - off : scene_.plot.bottom + off);
        return true;
    }
    // The edges count as inside. With a negative height top is the larger coordinate, so the
    // comparisons turn round.
    bool RowInside(int y) const {
        const RECT& p = scene_.plot;
        return height_ > 0 ? y >= p.top && y <= p.bottom : y <= p.top && y >= p.bottom;
    }
    double zLeft() const { return zLeft_; }
    double zRight() const { return zRight_; }
    double fullRadius() const { return fullRadius_; }
    int height() const { return height_; }

private:
    const CampbellScene& scene_;
    const TrackGraphSettings& s_;
    double zLeft_ = 0.0, zRight_ = 0.0, lo_ = 0.0, hi_ = 0.0, fullRadius_ = 0.0;
    int width_ = 0, height_ = 0;
    PlotAxisRange freq_;
    AxisScale zScale_;
};

// A straight order line from the left edge to the right edge, or to the origin when the right
// end's rotation is not above 0; the clip keeps it inside the plot.
void DrawOrderLine(CDC* dc, const CampbellMap& map, const CampbellScene& scene, double order) {
    // With rotation in r/min, order 2 over an axis from 600 to 3000 starts at 20 Hz on the left
    // and ends at 100 Hz on the right. If either end cannot be mapped, the whole line is left out.
    int x0 = scene.plot.left, y0 = 0, x1 = scene.plot.right, y1 = 0;
    if (!map.Row(order * map.Rps(map.zLeft()), &y0)) return;
    if (map.zRight() <= 0.0) {
        if (!map.Column(0.0, &x1) || !map.Row(0.0, &y1)) return;
    } else if (!map.Row(order * map.Rps(map.zRight()), &y1)) {
        return;
    }
    DrawLine(dc, x0, y0, x1, y1);
}

// Hollow circles with a solid pen of the plain and of the over-size colour, made once a pass;
// the DC changes pen only when the colour changes.
class CirclePen {
public:
    CirclePen(CDC* dc, int width, COLORREF normal, COLORREF over)
        : dc_(dc), normal_(PS_SOLID, width, normal), over_(PS_SOLID, width, over) {}
    void Use(bool over) {
        // current_ starts at -1, so the first call selects a pen whichever colour it asks for.
        if (current_ == (over ? 1 : 0)) return;
        dc_->SelectObject(over ? &over_ : &normal_);
        current_ = over ? 1 : 0;
    }

private:
    CDC* dc_;
    CPen normal_, over_;
    int current_ = -1;
};

// The centre must lie inside the plot, but the circle may reach over the edge, where the clip cuts
// it. The radius is tested before the pen is touched, so a circle that is not drawn causes no pen
// change.
void DrawCircle(CDC* dc, const CampbellScene& scene, const CampbellMap& map, CirclePen& pen, double v,
                double order, double amplitude) {
    if (amplitude < scene.campbell->minLevel) return;
    int x = 0, y = 0;
    if (!map.Column(v, &x) || !map.Row(order * map.Rps(v), &y) || !map.RowInside(y)) return;
    bool over = false;
    const int r = CampbellRadius(scene.settings->yAxis, amplitude, map.fullRadius(), &over);
    if (r <= 0) return;
    pen.Use(over);
    // Where y grows upward the upper edge is y + r, so the box is given the other way round.
    if (map.height() > 0)
        dc->Ellipse(x - r, y - r, x + r, y + r);
    else
        dc->Ellipse(x - r, y + r, x + r, y - r);
}

// The circles of one order on every step in the window.
void DrawOrderCircles(CDC* dc, const CampbellScene& scene, const CampbellMap& map, CirclePen& pen,
                      float order) {
    if (!(scene.lineSpacing > 0.0)) return;
    const double k = std::trunc(order / scene.lineSpacing);
    for (int i = 0; i < scene.stepCount; ++i) {
        const TrackStep& step = scene.steps[i];
        // The range is checked while k is still a double, and the negated test also catches NaN,
        // so the cast below always gives a valid index.
        if (!map.InBounds(step.value) || !(k >= 0.0) || k >= step.lineCount) continue;
        DrawCircle(dc, scene, map, pen, step.value, order, step.spectrum[static_cast<int>(k)]);
    }
}

void DrawAllCircles(CDC* dc, const CampbellScene& scene, const CampbellMap& map, CirclePen& pen) {
    for (int i = 0; i < scene.stepCount; ++i) {
        const TrackStep& step = scene.steps[i];
        if (!map.InBounds(step.value)) continue;
        for (int k = 0; k < step.lineCount; ++k)
            DrawCircle(dc, scene, map, pen, step.value, k * scene.lineSpacing, step.spectrum[k]);
    }
}

// The label stands at the row where the order's line meets the right edge: order 4 with 3000 r/min
// there is at 200 Hz. When the right end is not above 0, the lines end at the origin and the
// labels share the row of 0 Hz.
void DrawOrderLabel(CDC* dc, const CampbellScene& scene, const CampbellMap& map, float order) {
    const TrackAxis& x = scene.settings->xAxis;
    const double f = order * map.Rps(map.zRight());
    if (map.zRight() > 0.0 && f < x.minimum) return;
    int y = 0;
    if (!map.Row(map.zRight() > 0.0 ? f : 0.0, &y) || !map.RowInside(y)) return;
    std::string text = FormatLabel("%g", order);
    FitToWidth(text, 4);
    const int h = scene.cellHeight;
    const RECT& p = scene.plot;
    // Text hangs down from y, so a label near the bottom is moved up to end on the edge: bottom
    // 400, height 12 and y 395 give 388. The next line does the same for a negative cell height.
    if (map.height() > 0 && y + h > p.bottom) y = p.bottom - h;
    if (map.height() < 0 && y + h < p.bottom) y = p.bottom - h;
    dc->TextOut(scene.orderStrip.left, y, text);
}

// The label font and background of the order labels and the legend.
void SelectLabelFont(CDC* dc, const CampbellScene& scene, CFont& font) {
    // The caller owns the font because the DC goes on using it after this function returns.
    font.CreateFontIndirect(PaneTextFont(scene.cellHeight));
    dc->SelectObject(&font);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    if (scene.dcKind == DC_KIND_SCREEN) dc->SetBkColor(GetSysColor(COLOR_WINDOW));
}

// The highlight pass asks this in its line, circle and label loops alike, so the three always
// treat the same set of orders.
bool Highlighted(float o, float maxOrder) {
    return !std::isnan(o) && o >= 0.0f && o <= maxOrder;
}

// Limits the stored count to 0 .. table size, so the loops cannot run past highlightOrders.
int HighlightCount(const CampbellSettings& c) {
    const std::int32_t n = c.highlightOrderCount;
    return n < 0 ? 0 : std::min<std::int32_t>(n, kCampbellOrderTableSize);
}

void DrawSequencePass(CDC* dc, const CampbellScene& scene, const CampbellMap& map) {
    const CampbellSettings& c = *scene.campbell;
    {
        DcScope scope(dc);
        // Ellipse fills with the current brush; without the null brush each circle would cover the
        // order lines and circles under it.
        dc->SelectStockObject(NULL_BRUSH);
        CPen linePen(c.orderLineStyle, c.orderLineWidth, c.orderLineColor);
        dc->SelectObject(&linePen);
        dc->IntersectClipRect(scene.clip);
        ForEachCampbellOrder(c, scene.maxOrder, [&](float o) { DrawOrderLine(dc, map, scene, o); });
        CirclePen pen(dc, c.orderLineWidth, c.circleColor, c.overSizeColor);
        // With orderLinesOnly at 0 every spectrum line in the window gets its circle; otherwise
        // only the orders of the sequence do.
        if (c.orderLinesOnly == 0)
            DrawAllCircles(dc, scene, map, pen);
        else
            ForEachCampbellOrder(c, scene.maxOrder,
                                 [&](float o) { DrawOrderCircles(dc, scene, map, pen, o); });
    }
    DcScope scope(dc);
    // The labels stand beside the plot: no clip.
    dc->SelectClipRgn(nullptr);
    // Only this pass erases the strip. The highlight pass comes later and writes into it, so
    // erasing there would remove these labels.
    if (scene.dcKind == DC_KIND_SCREEN)
        dc->FillSolidRect(GrownByOne(scene.orderStrip), GetSysColor(COLOR_WINDOW));
    CFont font;
    SelectLabelFont(dc, scene, font);
    ForEachCampbellOrder(c, scene.maxOrder, [&](float o) { DrawOrderLabel(dc, scene, map, o); });
}

// Circles keep the colours of the first pass and differ only in pen width. The hidden-order list
// is not consulted here, so an order hidden from the sequence can still be highlighted.
void DrawHighlightPass(CDC* dc, const CampbellScene& scene, const CampbellMap& map) {
    const CampbellSettings& c = *scene.campbell;
    const int count = HighlightCount(c);
    {
        DcScope scope(dc);
        dc->SelectStockObject(NULL_BRUSH);
        CPen linePen(c.highlightStyle, c.highlightWidth, c.highlightColor);
        dc->SelectObject(&linePen);
        dc->IntersectClipRect(scene.clip);
        for (int i = 0; i < count; ++i)
            if (Highlighted(c.highlightOrders[i], scene.maxOrder))
                DrawOrderLine(dc, map, scene, c.highlightOrders[i]);
        CirclePen pen(dc, c.highlightWidth, c.circleColor, c.overSizeColor);
        for (int i = 0; i < count; ++i)
            if (Highlighted(c.highlightOrders[i], scene.maxOrder))
                DrawOrderCircles(dc, scene, map, pen, c.highlightOrders[i]);
    }
    DcScope scope(dc);
    dc->SelectClipRgn(nullptr);
    CFont font;
    SelectLabelFont(dc, scene, font);
    for (int i = 0; i < count; ++i)
        if (Highlighted(c.highlightOrders[i], scene.maxOrder))
            DrawOrderLabel(dc, scene, map, c.highlightOrders[i]);
}

void DrawLegend(CDC* dc, const CampbellScene& scene) {
    const CampbellSettings& c = *scene.campbell;
    const RECT& p = scene.plot;
    const int h = std::abs(p.bottom - p.top);
    // The radius is the same 5 % of the height as a full-size circle on the plot. A height of 300
    // gives radius 15 and margin 20, which leaves 5 pixels to the plot edge.
    const int r = static_cast<int>(0.05 * h), m = h / 15;
    const int cx = p.right - m, cy = scene.dcKind == DC_KIND_PRINTER ? p.top - m : p.top + m;
    DcScope scope(dc);
    dc->SelectClipRgn(nullptr);
    CBrush brush(scene.background);
    CPen pen(PS_SOLID, c.orderLineWidth, c.circleColor);
    dc->SelectObject(&brush);
    dc->SelectObject(&pen);
    dc->Ellipse(cx - r, cy - r, cx + r, cy + r);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CFont font;
    font.CreateFontIndirect(PaneTextFont(scene.cellHeight));
    dc->SelectObject(&font);
    const TrackAxis& y = scene.settings->yAxis;
    std::string text;
    if (y.scale != 0) {
        // On a logarithmic axis the top is written as a power of ten without a unit: 1000 becomes
        // "1E+3" and 0.01 becomes "1E-2", whose minus sign comes from the number itself.
        const double e = std::log10(y.maximum);
        text = FormatLabel(e >= 0.0 ? "1E+%g" : "1E%g", e);
    } else {
        text = FormatLabel("%g", y.maximum) + scene.legendUnit;
    }
    RECT box{cx - r, cy - r, cx + r, cy + r};
    dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

// Unit 0 is a rate per minute. Unit 1 is a road speed in km/h, divided by the wheel circumference
// with the radius in metres: 36 with radius 0.3 gives about 5.3 revolutions per second. The radius
// must not be 0 there. Other units pass through unchanged.
double CampbellRevsPerSecond(double value, int rotationUnit, double wheelRadius) {
    if (rotationUnit == 0) return value / 60.0;
    if (rotationUnit == 1) return (value / 3600.0) / (2.0 * std::numbers::pi * wheelRadius / 1000.0);
    return value;
}

int CampbellRadius(const TrackAxis& y, double amplitude, double fullRadius, bool* over) {
    *over = amplitude > y.maximum;
    if (*over) amplitude = y.maximum;
    double r = 0.0;
    if (y.scale != 0) {
        // No circle for an amplitude a logarithm cannot take.
        if (!(amplitude > 0.0) || !(y.minimum > 0.0) || !(y.perDivision > 0.0)) return 0;
        // perDivision acts as the number of decades that make up the full radius. Amplitude 10
        // over minimum 1 with 4 decades is 25 %, or 5 pixels of a full radius of 20. The
        // percentage is cut to a whole number first, so radii grow in steps.
        const double percent =
            std::trunc((std::log10(amplitude) - std::log10(y.minimum)) * 100.0 / y.perDivision);
        r = std::trunc(percent * fullRadius / 100.0);
    } else {
        const double span = std::fabs(y.maximum - y.minimum);
        if (!(span > 0.0) || !std::isfinite(span)) return 0;
        // Linear share of the span: 5 on an axis 0 .. 10 with full radius 20 gives 10 pixels.
        r = std::trunc((amplitude - y.minimum) / (span / fullRadius));
    }
    // Catches a NaN amplitude and one below the axis minimum; the cap on the next line keeps the
    // cast within range.
    if (!std::isfinite(r) || r <= 0.0) return 0;
    return static_cast<int>(std::min(r, 32767.0));
}

void DrawCampbell(CDC* dc, const CampbellScene& scene) {
    // Must come before the map, whose constructor reads through scene.settings.
    if (!scene.settings || !scene.campbell) return;
    const CampbellMap map(scene);
    if (map.Drawable()) {
        DrawSequencePass(dc, scene, map);
        if (scene.campbell->highlightOff == 0) DrawHighlightPass(dc, scene, map);
    }
    if (scene.legend) DrawLegend(dc, scene);
}
