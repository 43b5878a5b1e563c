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
// decade counts of a logarithmic axis and linear orders per division.
enum class PlotScaleList { kLinearX, kLinearY, kLog, kLinearOrder };
int ScaleItemCount(PlotScaleList list);
int ScaleItemData(PlotScaleList list, int index);
const char* ScaleItemText(PlotScaleList list, int index);
// The first item whose data is at least d (compared unsigned, so a negative d finds none),
// or -1.
int FindScaleItemAtLeast(PlotScaleList list, double d);

class CPlotAxisHost {
public:
    virtual ~CPlotAxisHost() = default;
    virtual PlotAxisRange PlotAxisOf(bool vertical) = 0;
    virtual void SetPlotAxis(bool vertical, const PlotAxisRange& range) = 0;
    virtual RECT PlotAxisRect() = 0;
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

    PlotAxisRange Range() const { return host_.PlotAxisOf(vertical_); }
    PlotScaleList ScaleList() const;

    // The pixel of a value in the plot, not clamped on a horizontal axis and kept in the
    // drawable range on a vertical one; false when it cannot be drawn.
    bool ValueToPixel(double v, int* pixel) const;
    // The value at a pixel of the plot, clamped to the axis.
    bool PixelToValue(int pixel, double* v) const;
    // -1, 0 or 1 for v below, inside or above the axis (ends inside).
    int Compare(double v) const;

    // To the decades around low .. high (logarithmic) or the first step of the list that holds
    // them; the range before goes onto the undo stack. Nothing when the span cannot be shown.
    void Zoom(double low, double high);
    // Back to the range before the last zoom; false when there is none.
    bool Undo();
    void ClearUndo() { undo_.clear(); }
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
    // The linear list's step of a division: Y items are 10000 times the value.
    double ItemStep(int data) const { return vertical_ ? data * 0.0001 : data; }
    double StepToItem(double perDivision) const;

    CPlotAxisHost& host_;
    bool vertical_;
    PlotScaleList linearList_;
    std::vector<PlotAxisRange> undo_;
};

// Both axes zoomed to the part of `rect` (either corner first) inside the plot; their undo
// stacks are emptied first, so an undo goes back over the last zoom only. -1 when the rectangle
// misses the plot.
int ZoomAxesToRect(CPlotAxis& x, CPlotAxis& y, const RECT& plot, const RECT& rect);
// Both axes back over their last zoom.
void UndoAxesZoom(CPlotAxis& x, CPlotAxis& y);
