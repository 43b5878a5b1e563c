/*
 * Draws one spectrum as a single polyline. The frequency axis selects the range of lines, the two
 * axis maps turn each line into pixel offsets, and the thinner gathers the points in the caller's
 * buffer until it is full.
 */
#include "graph/spectrum/spectrum_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/core/column_reduction.h"
#include "graph/core/draw_util.h"
#include "graph/core/plot_axis.h"
#include "graph/spectrum/fft2d_axis.h"
#include "platform/gdi_object.h"

bool DrawSpectrumLines(CDC* dc, const RECT& r, const SpectrumGraphSettings& s, const float* values, int count,
                       double lineSpacing, std::vector<POINT>& buffer) {
    if (!values || count < 1 || buffer.empty() || !(lineSpacing > 0.0)) return false;
    const int i0 = std::max(0, static_cast<int>(std::trunc(s.freqAxis.position / lineSpacing)) - 1);
    const double last = std::trunc(s.freqAxis.end / lineSpacing) + 1.0;
    // The limit is applied in double, before the cast, so a huge quotient cannot overflow the int.
    const int i1 = static_cast<int>(std::min<double>(last, count - 1));
    if (i1 - i0 <= 0) return false;
    const int w = std::abs(r.right - r.left), h = r.bottom - r.top;
    const AxisOffsetMap xMap = MakeAxisOffsetMap(ToPlotAxis(s.freqAxis), w);
    const AxisOffsetMap yMap = MakeAxisOffsetMap(ToPlotAxis(s.ampAxis), h);
    CColumnThinner thinner;
    thinner.Begin(buffer.data(), buffer.size(), ExtremeOrder::kTopFirst);
    for (int i = i0; i <= i1 && !thinner.IsFull(); ++i) {
        int x = 0, y = 0;
        // A line whose position or level has no finite logarithm is left out.
        if (!xMap.Offset(i * lineSpacing, &x)) continue;
        if (!yMap.Offset(values[i], &y)) continue;
        thinner.Add(r.left + x, ClampCoordinate(r.bottom - y));
    }
    const int n = thinner.Finish();
    if (n < 1) return false;
    const int saved = dc->SaveDC();
    CPen pen(s.plotLine.style, s.plotLine.width, s.plotLine.colour);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    dc->Polyline(thinner.points(), n);
    // Restoring the DC deselects the pen before its destructor runs.
    dc->RestoreDC(saved);
    return true;
}
