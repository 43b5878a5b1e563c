// The FFT-3D graph's axes: the frequency and level axes are the plot kit's (the spectrum panel
// is their plot), the time axis runs up the time panel over the time division list. Spins,
// lists, zoom by rectangle, by step and at a point, zoom back and auto-scale.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/fft2d_axis.h"
#include "graph/spectrum/fft3d_graph.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// The first time item of at least `target` microseconds; -1 when none is.
int FirstTimeItemAtLeast(double target) {
    const auto list = TimeDivisionList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].data >= target) return static_cast<int>(i);
    }
    return -1;
}

int LastTimeItem() {
    return static_cast<int>(TimeDivisionList().size()) - 1;
}

}  // namespace

PlotAxisRange CFft3DGraph::PlotAxisOf(bool vertical) {
    return ToPlotAxis(vertical ? settings_.ampAxis : settings_.freqAxis);
}

void CFft3DGraph::SetPlotAxis(bool vertical, const PlotAxisRange& range) {
    FromPlotAxis(range, vertical ? &settings_.ampAxis : &settings_.freqAxis);
}

RECT CFft3DGraph::PlotAxisRect() {
    return GetLayout().spectrum;
}

int CFft3DGraph::TimeToPixel(double t) {
    const RECT t0 = GetLayout().time;
    const int height = t0.bottom - t0.top;
    const int sy = height < 0 ? -1 : 1;
    int offset = 0;
    if (!ValueToOffset(t, settings_.timeAxis.position, settings_.timeAxis.end, std::abs(height), &offset))
        return t0.bottom;
    return std::clamp(ClampCoordinate(t0.bottom - sy * offset), std::min(t0.top, t0.bottom),
                      std::max(t0.top, t0.bottom));
}

double CFft3DGraph::PixelToTime(int y) {
    const RECT t0 = GetLayout().time;
    const double start = settings_.timeAxis.position, end = settings_.timeAxis.end;
    const int sy = t0.bottom - t0.top < 0 ? -1 : 1;
    double t = start;
    if (!OffsetToValue(sy * (static_cast<double>(t0.bottom) - y), std::abs(t0.bottom - t0.top), start, end,
                       &t))
        return start;
    return ClampToAxis(t, start, end);
}

int CFft3DGraph::TimeItemIndex() const {
    const int index =
        FindDivisionItem(TimeDivisionList(), DivisionItemData(settings_.timeAxis.perDiv, 1000.0));
    return std::max(index, 0);
}

void CFft3DGraph::ApplyTimeItem(int data, bool keepStart) {
    SpectrumAxis& axis = settings_.timeAxis;
    axis.perDiv = data * 0.001;
    if (keepStart) {
        SetTimePosition(axis.position);
        return;
    }
    const double perDiv = axis.perDiv;
    axis.position = std::trunc(axis.position / perDiv) * perDiv;
    axis.end = axis.position + axis.divisions * perDiv;
}

void CFft3DGraph::OnControl(int slot, int step) {
    switch (slot) {
        case kFft3DFreqSpin:
        case kFft3DAmpSpin:
            AxisOf(slot).Shift(step >= 1);
            break;
        case kFft3DTimeSpin: {
            SpectrumAxis& axis = settings_.timeAxis;
            const double d = step >= 1 ? -axis.perDiv : axis.perDiv;
            axis.position = axis.position + d;
            axis.end = axis.end + d;
            break;
        }
        case kFft3DFreqType:
        case kFft3DAmpType: {
            CComboBox* combo = controls_.Combo(slot);
            if (combo && AxisOf(slot).SetScaleType(static_cast<int>(SelectedItemData(*combo, -1))))
                FillStepCombo(slot + 1);
            break;
        }
        case kFft3DFreqStep:
        case kFft3DAmpStep:
            if (CComboBox* combo = controls_.Combo(slot))
                AxisOf(slot).ApplyScaleItem(static_cast<int>(SelectedOrFirstItemData(*combo, 0)));
            break;
        case kFft3DTimeStep:
            if (CComboBox* combo = controls_.Combo(slot)) {
                const int data = static_cast<int>(SelectedOrFirstItemData(*combo, 0));
                if (data > 0) {
                    if (IsGraphMonitoring())
                        settings_.timeAxis.perDiv = data * 0.001;
                    else
                        ApplyTimeItem(data, false);
                }
            }
            break;
        default:
            return;
    }
    SyncControls();
}

void CFft3DGraph::HandleAxisZoom(UINT code) {
    // x2 takes the finer neighbour of the axis's own item, 1/2 the coarser one.
    const int step = (code - kNoticeTimeAxisIn) % 2 == 0 ? -1 : 1;
    if (code <= kNoticeTimeAxisOut) {
        freqAxis_.StepScaleItem(-1, step);
    } else if (code <= kNoticeValueAxisOut) {
        ampAxis_.StepScaleItem(-1, step);
    } else {
        const int item = std::clamp(TimeItemIndex() + step, 0, LastTimeItem());
        ApplyTimeItem(TimeDivisionList()[static_cast<std::size_t>(item)].data, true);
    }
}

void CFft3DGraph::ZoomTimeAxis(const RECT& r) {
    const double t1 = PixelToTime(r.bottom), t2 = PixelToTime(r.top);
    SpectrumAxis& axis = settings_.timeAxis;
    if (axis.divisions < 1) return;
    const int item = FirstTimeItemAtLeast(std::trunc((t2 - t1) / axis.divisions * 1000.0 + 0.5));
    if (item < 0) return;
    timeSaved_ = true;
    savedTime_ = ToPlotAxis(axis);
    axis.perDiv = TimeDivisionList()[static_cast<std::size_t>(item)].data * 0.001;
    const double perDiv = axis.perDiv;
    axis.position = std::trunc(t1 / perDiv) * perDiv;
    SetTimePosition(axis.position);
}

void CFft3DGraph::ZoomToRect(const RECT& rect) {
    timeSaved_ = false;
    const Layout l = GetLayout();
    auto normal = [](const RECT& r) {
        return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom)};
    };
    const RECT r = normal(rect), s = normal(l.spectrum), t = normal(l.time);
    ZoomAxesToRect(freqAxis_, ampAxis_, s, r);  // empties both undo steps first
    const RECT inTime{std::max(r.left, t.left), std::max(r.top, t.top), std::min(r.right, t.right),
                      std::min(r.bottom, t.bottom)};
    if (inTime.left < inTime.right && inTime.top < inTime.bottom) ZoomTimeAxis(inTime);
}

void CFft3DGraph::ZoomBack() {
    freqAxis_.Undo();
    ampAxis_.Undo();
    if (timeSaved_) FromPlotAxis(savedTime_, &settings_.timeAxis);
    timeSaved_ = false;
}

bool CFft3DGraph::CanZoomBack() const {
    return freqAxis_.CanUndo() || ampAxis_.CanUndo() || timeSaved_;
}

void CFft3DGraph::ZoomAtPoint(UINT code, POINT p) {
    const double t = PixelToTime(p.y);
    const int step = code == kNoticeZoomOutAt ? 1 : -1;
    const int item = std::clamp(TimeItemIndex() + step, 0, LastTimeItem());
    SpectrumAxis& axis = settings_.timeAxis;
    axis.perDiv = TimeDivisionList()[static_cast<std::size_t>(item)].data * 0.001;
    const double perDiv = axis.perDiv;
    axis.position = std::trunc((t - axis.divisions * perDiv * 0.5) / perDiv) * perDiv;
    SetTimePosition(axis.position);
    // The pointer stays on the time it was clicked at.
    if (CWnd* host = GetHostView(); host && host->GetSafeHwnd()) {
        POINT screen{p.x, TimeToPixel(t)};
        host->ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
    }
}

void CFft3DGraph::AutoScale() {
    const std::vector<SpectrumFrame>& frames = list_.DisplayFrames();
    const double fmax = frames.empty() ? 1000.0 : frames[0].count * list_.LineSpacing();
    if (settings_.freqAxis.scale != 0)
        freqAxis_.FitLog(1e-6, fmax > 0.0 ? fmax : 1.0);
    else
        freqAxis_.FitLinear(0.0, fmax, true);

    double vmin = 0.0, vmax = 0.1;
    if (!frames.empty()) {
        vmin = vmax = frames[0].values[0];
        for (const SpectrumFrame& f : frames) {
            const auto [lo, hi] = std::minmax_element(f.values, f.values + f.count);
            vmin = std::min<double>(vmin, *lo);
            vmax = std::max<double>(vmax, *hi);
        }
    }
    if (settings_.ampAxis.scale != 0)
        // A level without a logarithm counts as the list's ends.
        ampAxis_.FitLog(vmin > 0.0 ? vmin : 1e-6, vmax > 0.0 ? vmax : 1.0);
    else
        ampAxis_.FitLinear(vmin, vmax - vmin, false);

    const double tmin = frames.empty() ? 0.0 : frames.front().time;
    const double tmax = frames.empty() ? 5000.0 : frames.back().time;
    SpectrumAxis& axis = settings_.timeAxis;
    if (axis.divisions < 1) return;
    int item = FirstTimeItemAtLeast(std::trunc(std::fabs(tmax - tmin) / axis.divisions * 1000.0 + 0.5));
    if (item < 0) item = LastTimeItem();
    axis.perDiv = TimeDivisionList()[static_cast<std::size_t>(item)].data * 0.001;
    const double perDiv = axis.perDiv;
    axis.position = std::trunc(tmin / perDiv) * perDiv;
    SetTimePosition(axis.position);
}
