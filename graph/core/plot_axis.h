// A value axis of a 2D plot: linear or logarithmic (a logarithmic axis maps log10 of the value
// linearly over `perDiv` decades), with dB values shown on a linear axis only. Value <-> pixel
// goes through the shared saturating conversion; a value or axis start whose logarithm is not
// finite cannot be drawn. Zoom to a span with an undo stack, auto-scale to the decade or to a
// step of the scale list, the spin shift and the scale lists behind the side combos. The axis
// keeps no range of its own: it reads and writes its host's record (CPlotAxisHost), so the
// record stays what is saved and shared. User-interface thread.
#pragma once

#include <cmath>
#include <vector>

#include "graph/core/plot_geometry.h"
#include "platform/win_types.h"

// The range of an axis as its record holds it.
struct PlotAxisRange {
    int scale = 0;  // 0 linear, 1 logarithmic
    double start = 0.0;
    double end = 0.0;
    double perDiv = 0.0;  // linear: value of a division; logarithmic: decades shown
    int divisions = 0;
};

// The pixel offset of v from the axis start over `extent` pixels, not clamped; false when the
// axis or the value cannot be drawn.
bool AxisValueToOffset(const PlotAxisRange& axis, double v, int extent, int* offset);
// The same conversion prepared once for the many values of a trace.
struct AxisOffsetMap {
    AxisScale scale;
    bool log = false;
    bool Offset(double v, int* offset) const { return ScaleToOffset(scale, log ? std::log10(v) : v, offset); }
};
AxisOffsetMap MakeAxisOffsetMap(const PlotAxisRange& axis, int extent);
// The value at a pixel offset, clamped to the axis range; false when the axis cannot be drawn.
bool AxisOffsetToValue(const PlotAxisRange& axis, double offset, int extent, double* v);

// Decades around v: the lower one (10^(trunc(l) - 1) for l = log10 v < 0, else 10^trunc(l))
// and the upper one (10^trunc(l) for l < 0, else 10^trunc(l + 1)), as powers of ten.
int LowerDecadeExponent(double v);
int UpperDecadeExponent(double v);

// The scale lists: linear X (Hz per division), linear Y (value per division x 10000), the
// decade counts of a logarithmic axis, linear orders per division and times per division (item
// data in microseconds, the axis in ms).
enum class PlotScaleList { kLinearX, kLinearY, kLog, kLinearOrder, kTime };
int ScaleItemCount(PlotScaleList list);
int ScaleItemData(PlotScaleList list, int index);
const char* ScaleItemText(PlotScaleList list, int index);
// The first item whose data is at least d (compared unsigned, so a negative d finds none),
// or -1.
int FindScaleItemAtLeast(PlotScaleList list, double d);

// How a zoom rounds the span it is given.
enum class PlotZoomRule {
    // To the decades around it (logarithmic) or the first step of the scale list that holds it.
    kScaleList,
    // Each end on a whole tenth of the span before; the axis may run either way.
    kTenthOfSpan,
};

// The limits showing lo .. hi of an axis running from `from` to `to`, each end on a whole tenth
// q = (to - from) / 10: for lo < hi, hi / q is truncated after adding a half and lo / q after
// taking one off, the other way round otherwise; the orientation is kept. False when q is zero
// or not finite, or lo or hi is not finite.
bool TenthOfSpanLimits(double from, double to, double lo, double hi, double* newFrom, double* newTo);

class CPlotAxisHost {
public:
    virtual ~CPlotAxisHost() = default;
    virtual PlotAxisRange PlotAxisOf(bool vertical) = 0;
    virtual void SetPlotAxis(bool vertical, const PlotAxisRange& range) = 0;
    virtual RECT PlotAxisRect() = 0;
    // False while the axis has nothing to zoom (no record it may change).
    virtual bool PlotAxisZoomable(bool) { return true; }
    // Which of the host's records the axis shows now (a pane that switches between channels or
    // pairs); an undo goes back to the record its zoom changed.
    virtual int PlotAxisTarget(bool) { return 0; }
    // The low end a zoom between two pixels starts from (a host may hold it above a floor).
    virtual double PlotAxisZoomLow(bool, double low) { return low; }
    // An undo's range back into record `target`; the host may refuse one it no longer shows.
    virtual void RestorePlotAxis(bool vertical, int, const PlotAxisRange& range) {
        SetPlotAxis(vertical, range);
    }
};

class CPlotAxis {
public:
    // A horizontal axis runs from the plot's left, a vertical one up from its bottom; their
    // linear scale lists are kLinearX and kLinearY unless another is named.
    CPlotAxis(CPlotAxisHost& host, bool vertical)
        : host_(host),
          vertical_(vertical),
          linearList_(vertical ? PlotScaleList::kLinearY : PlotScaleList::kLinearX) {}
    CPlotAxis(CPlotAxisHost& host, bool vertical, PlotScaleList linearList)
        : host_(host), vertical_(vertical), linearList_(linearList) {}
    CPlotAxis(CPlotAxisHost& host, bool vertical, PlotZoomRule rule) : CPlotAxis(host, vertical) {
        rule_ = rule;
    }

    PlotAxisRange Range() const { return host_.PlotAxisOf(vertical_); }
    PlotScaleList ScaleList() const;

    // The pixel of a value in the plot, not clamped on a horizontal axis and kept in the
    // drawable range on a vertical one; false when it cannot be drawn.
    bool ValueToPixel(double v, int* pixel) const;
    // The value at a pixel of the plot, clamped to the axis.
    bool PixelToValue(int pixel, double* v) const;
    // -1, 0 or 1 for v below, inside or above the axis (ends inside).
    int Compare(double v) const;

    // low .. high by the axis's zoom rule; the range before goes onto the undo stack. Nothing
    // (false) when the span cannot be shown or the host has nothing to zoom.
    bool Zoom(double low, double high);
    // The span between two pixels of the plot (clamped to the axis on the scale-list rule).
    bool ZoomToPixels(int from, int to);
    // A zoom to a range the caller worked out: the range before goes onto the undo stack.
    void ZoomTo(const PlotAxisRange& range);
    // Back to the range before the last zoom; false when there is none.
    bool Undo();
    void ClearUndo() { undo_.clear(); }
    // Only the last zoom stays undoable.
    void KeepLastUndo();
    bool CanUndo() const { return !undo_.empty(); }

    // Auto-scale: a logarithmic axis to the decades around low .. high (at most as many as the
    // list holds), a linear one to the first step that holds `span` (else the largest), from 0
    // or from low.
    void FitLog(double low, double high);
    void FitLinear(double low, double span, bool fromZero);
    // One division (linear) or one decade (logarithmic) down or up.
    void Shift(bool lower);
    // 0 linear, 1 logarithmic, each with its default range; false when the type is unknown or
    // already the axis's.
    bool SetScaleType(int type);
    // A step from the scale list (its item data).
    void ApplyScaleItem(int data);
    // The item `step` items from `current` (a combo's selection; -1 for the axis's own item).
    void StepScaleItem(int current, int step);
    // The item data a combo selects for the axis's step.
    long long StepItemData() const;
    // dB values: the axis is made linear; answers whether its type may still be chosen.
    bool ApplyDb(bool db);

private:
    void Store(const PlotAxisRange& range) { host_.SetPlotAxis(vertical_, range); }
    // The linear list's step of a division: Y items are 10000 times the value, time items
    // microseconds on an axis in ms.
    double ItemStep(int data) const {
        if (linearList_ == PlotScaleList::kTime) return data * 0.001;
        return vertical_ ? data * 0.0001 : data;
    }
    double StepToItem(double perDivision) const;
    bool ZoomToScaleList(PlotAxisRange& axis, double low, double high) const;
    // The unclamped value at a pixel of the plot.
    bool LinearValueAt(int pixel, double* v) const;

    struct Undone {
        PlotAxisRange range;
        int target = 0;
    };

    CPlotAxisHost& host_;
    bool vertical_;
    PlotScaleList linearList_;
    PlotZoomRule rule_ = PlotZoomRule::kScaleList;
    std::vector<Undone> undo_;
};

// How a rectangle zoom reads its rectangle and treats an axis it cannot zoom.
struct PlotRectZoom {
    // The rectangle may come from either corner; otherwise one drawn backwards misses the plot.
    bool eitherCorner = true;
    // An axis the rectangle cannot zoom keeps the undo of the zoom before; otherwise it loses it.
    bool keepUnzoomedUndo = false;
};

// Both axes zoomed to the part of `rect` inside the plot; an undo goes back over the last zoom
// only. -1 when the rectangle misses the plot, which empties both undo stacks.
int ZoomAxesToRect(CPlotAxis& x, CPlotAxis& y, const RECT& plot, const RECT& rect,
                   const PlotRectZoom& how = {});
// Both axes back over their last zoom.
void UndoAxesZoom(CPlotAxis& x, CPlotAxis& y);
