/*
 * Converts between milliseconds and plot columns and moves the pane's time axis, working directly
 * on the position, end, perDiv and divisions kept in the settings record. Steps, zooms and ranges
 * handed over by the kit all pass through UseStep, which stores the division first and then has
 * StartAt place the start by it. Shift and RestorePlotAxis write the fields themselves, so their
 * start is not rounded.
 */
#include "graph/spectrum/contour_time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_2d.h"
#include "graph/core/plot_geometry.h"
#include "graph/spectrum/short_time_graph.h"
#include "platform/gui/wnd.h"

RECT CContourTimeAxis::PlotAxisRect() {
    RECT plot;
    return *pane_.GetPlotRect(&plot);
}

PlotAxisRange CContourTimeAxis::PlotAxisOf(bool) {
    const SpectrumAxis& a = settings_.timeAxis;
    return PlotAxisRange{0, a.position, a.end, a.perDiv, a.divisions};
}

void CContourTimeAxis::SetPlotAxis(bool, const PlotAxisRange& range) {
    // Takes just the division and the start; range.end and range.divisions are not used, unlike in
    // RestorePlotAxis, which writes all four back.
    UseStep(range.perDiv, range.start);
}

void CContourTimeAxis::RestorePlotAxis(bool, int, const PlotAxisRange& range) {
    SpectrumAxis& a = settings_.timeAxis;
    a.position = range.start;
    a.end = range.end;
    a.perDiv = range.perDiv;
    a.divisions = range.divisions;
}

int CContourTimeAxis::ToPixel(double t) {
    const RECT p = PlotAxisRect();
    int offset = 0;
    ValueToOffset(t, settings_.timeAxis.position, settings_.timeAxis.end, std::abs(p.right - p.left),
                  &offset);
    return ClampCoordinate(p.left + offset);
}

bool CContourTimeAxis::TimeAt(int x, double* t) {
    const RECT p = PlotAxisRect();
    const double start = settings_.timeAxis.position, end = settings_.timeAxis.end;
    if (!OffsetToValue(static_cast<double>(x) - p.left, p.right - p.left, start, end, t)) return false;
    *t = ClampToAxis(*t, start, end);
    return true;
}

double CContourTimeAxis::PixelToTime(int x) {
    double t = settings_.timeAxis.position;
    TimeAt(x, &t);
    return t;
}

int CContourTimeAxis::Compare(double t) const {
    return CompareToRangeD(settings_.timeAxis.position, settings_.timeAxis.end, t);
}

void CContourTimeAxis::StartAt(double t) {
    StartTimeAxisAt(settings_.timeAxis, t);
}

int CContourTimeAxis::StepIndex() const {
    const int found =
        FindDivisionItem(TimeDivisionList(), DivisionItemData(settings_.timeAxis.perDiv, 1000.0));
    // A division that is not on the list counts as item 0, so Step(1) from it lands on item 1.
    return found < 0 ? 0 : found;
}

void CContourTimeAxis::UseStep(double perDiv, double position) {
    settings_.timeAxis.perDiv = perDiv;
    StartAt(position);
}

void CContourTimeAxis::ApplyStep(int index, double position) {
    const auto list = TimeDivisionList();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    // List items hold thousandths of a millisecond: data 500 gives 0.5 ms per division.
    UseStep(list[index].data * 0.001, position);
}

void CContourTimeAxis::Step(int step) {
    const int last = static_cast<int>(TimeDivisionList().size()) - 1;
    ApplyStep(std::clamp(StepIndex() + step, 0, last), settings_.timeAxis.position);
}

void CContourTimeAxis::Shift(bool lower) {
    SpectrumAxis& time = settings_.timeAxis;
    // Both ends move by the same amount, so the span is kept: 100 to 300 at 20 per division
    // becomes 120 to 320.
    const double step = lower ? -time.perDiv : time.perDiv;
    time.position = time.position + step;
    time.end = time.end + step;
}

void CContourTimeAxis::ZoomAtPoint(bool in, POINT point) {
    // Read before ApplyStep changes the axis; afterwards the same column stands for another time.
    const double t = PixelToTime(point.x);
    const int last = static_cast<int>(TimeDivisionList().size()) - 1;
    const int item = std::clamp(StepIndex() + (in ? -1 : 1), 0, last);
    const double perDiv = TimeDivisionList()[item].data * 0.001;
    // Puts t near the middle, with the start cut to a whole division toward zero: t 530, 10
    // divisions of 20 give (530 - 100) / 20 = 21.5, cut to 21, so the start is 420.
    ApplyStep(item, std::trunc((t - settings_.timeAxis.divisions * perDiv * 0.5) / perDiv) * perDiv);
    CWnd* host = pane_.GetHostView();
    if (!host) return;
    POINT screen{ToPixel(t), point.y};
    host->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}
