// The FFT-3D view's static furniture: the dotted grids of the time panel, the spectrum panel and
// the waterfall box and the frequency, level and time labels.
// Offsets follow the sign of each area's bottom - top, so a page (y upwards) draws the same.
#include "graph/spectrum/fft3d_furniture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "data/util/date_text.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/number_format.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/readout_panel.h"
#include "graph/spectrum/fft3d_graph.h"
#include "graph/spectrum/fft3d_label_scope.h"
#include "graph/spectrum/spectrum_axis_marks.h"
#include "graph/spectrum/spectrum_info_texts.h"
#include "manager/data_manager.h"
#include "platform/gdi_object.h"
#include "platform/gui/wnd.h"

namespace {

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

// The grid's pen and mode for the scope of a drawing.
class GridScope {
public:
    explicit GridScope(CDC* dc)
        : dc_(dc), saved_(dc->SaveDC()), pen_(PS_DOT, 1, GetGraphAppSettings().gridColor) {
        dc->SelectObject(&pen_);
        dc->SetBkMode(TRANSPARENT);
    }
    ~GridScope() { dc_->RestoreDC(saved_); }

private:
    CDC* dc_;
    int saved_;
    CPen pen_;
};

void Text(CDC* dc, int x, int y, UINT align, const std::string& text) {
    dc->SetTextAlign(align);
    dc->TextOut(x, y, text.c_str());
}

SpectrumAxis LinearOf(SpectrumAxis axis) {
    axis.scale = 0;
    return axis;
}

}  // namespace

void CFft3DFurniture::DrawTimePanelGrid(CDC* dc, const Fft3DLayout& l) {
    if (g_.settings_.viewAngle == 0) return;  // the panel has no height
    const RECT& a = l.time;
    const int width = a.right - a.left, height = std::abs(a.bottom - a.top);
    const int sy = a.bottom - a.top < 0 ? -1 : 1;
    GridScope scope(dc);
    ForEachGridOffset(LinearOf(g_.settings_.timeAxis), height, [&](int y) {
        const int row = ClampCoordinate(a.bottom - sy * y);
        Line(dc, a.left, row, a.right, row);
    });
    auto column = [&](int x) { Line(dc, a.right - x, a.bottom, a.right - x, a.top); };
    if (g_.settings_.ampAxis.scale == 0 || g_.settings_.freqAxis.lead[0] != 0) {
        // Tenths of the width, whatever the level axis's divisions.
        for (int v = 10; v <= 90; v += 10) {
            int x = 0;
            if (ValueToOffset(v, 0.0, 100.0, width, &x)) column(x);
        }
    } else {
        ForEachGridOffset(g_.settings_.ampAxis, width, column);
    }
}

void CFft3DFurniture::DrawSpectrumPanelGrid(CDC* dc, const Fft3DLayout& l) {
    const RECT& s = l.spectrum;
    GridScope scope(dc);
    ForEachGridOffset(g_.settings_.freqAxis, s.right - s.left,
                      [&](int x) { Line(dc, s.left + x, s.top, s.left + x, s.bottom); });
    const int sy = s.bottom - s.top < 0 ? -1 : 1;
    ForEachGridOffset(g_.settings_.ampAxis, std::abs(s.bottom - s.top), [&](int y) {
        const int row = ClampCoordinate(s.bottom - sy * y);
        Line(dc, s.left, row, s.right, row);
    });
}

void CFft3DFurniture::DrawWaterfallGrid(CDC* dc, const Fft3DLayout& l) {
    const RECT& F = l.front;
    const RECT& B = l.back;
    const int angle = g_.settings_.viewAngle;
    const int sy = F.bottom - F.top < 0 ? -1 : 1;
    GridScope scope(dc);
    ForEachGridOffset(g_.settings_.freqAxis, F.right - F.left, [&](int x) {
        Line(dc, F.left + x, F.bottom, B.left + x, B.bottom);
        Line(dc, B.left + x, B.top, B.left + x, B.bottom);
    });
    ForEachGridOffset(g_.settings_.ampAxis, std::abs(F.bottom - F.top), [&](int y) {
        const int front = ClampCoordinate(F.bottom - sy * y), back = ClampCoordinate(B.bottom - sy * y);
        if (angle != 90) Line(dc, F.left, front, B.left, back);
        Line(dc, B.left, back, B.right, back);
    });
    const SpectrumAxis& t = g_.settings_.timeAxis;
    if (t.divisions < 1) return;
    const double span = t.end - t.position;
    // Offsets along the slant; 0 where the box has no depth in that direction.
    auto along = [&](double v, int extent) {
        int d = 0;
        return extent != 0 && ValueToOffset(v, 0.0, span, extent, &d) ? d : 0;
    };
    for (int i = t.divisions - 1; i >= 1; --i) {
        const double v = i * (span / t.divisions);
        const int dx = along(v, std::abs(B.right - F.right));
        const int dy = along(v, std::abs(F.top - B.top)) * sy;
        const int x = B.left - dx, y1 = B.top + dy, y2 = B.bottom + dy;
        if (angle != 90) Line(dc, x, y1, x, y2);
        if (angle != 0) Line(dc, x, y2, B.right - dx, y2);
    }
}

namespace {

// One label of an axis: its place along the axis, its alignment there and its text.
struct AxisLabel {
    int at;
    UINT align;
    std::string text;
};

// Where a label's text lies along its axis, as (low, high).
std::pair<int, int> SpanOf(CDC* dc, const AxisLabel& label, bool across, int ch) {
    if (across) {
        const int w = std::abs(static_cast<int>(dc->GetTextExtent(label.text).cx));
        if ((label.align & TA_HORZ_MASK) == TA_CENTER) return {label.at - w / 2, label.at + w - w / 2};
        if ((label.align & TA_HORZ_MASK) == TA_RIGHT) return {label.at - w, label.at};
        return {label.at, label.at + w};
    }
    // A cell grows down the device: towards larger y on the screen, smaller y on a page with y up.
    const int from = (label.align & TA_VERT_MASK) == TA_BOTTOM ? label.at - ch : label.at;
    return {std::min(from, from + ch), std::max(from, from + ch)};
}

// Draws the labels of an axis in order from its first to its last: across a strip at height
// `y`, or up a column ending at `x`. The first and the last are always drawn; of those
// between, every k-th for the smallest k that keeps each clear of the one drawn before it by
// `gap`, and none that would then run into the last. A narrow strip (a portrait page) so
// shows fewer labels rather than labels printed over each other.
void DrawAxisLabels(CDC* dc, const std::vector<AxisLabel>& labels, bool across, int x, int y, int ch,
                    int gap) {
    const int n = static_cast<int>(labels.size());
    if (n == 0) return;
    std::vector<std::pair<int, int>> spans;
    for (const AxisLabel& label : labels) spans.push_back(SpanOf(dc, label, across, ch));
    auto apart = [&](int a, int b) {
        return spans[a].second + gap <= spans[b].first || spans[b].second + gap <= spans[a].first;
    };
    std::vector<bool> drawn(n, false);
    drawn.front() = drawn.back() = true;
    for (int k = 1; k < n - 1; ++k) {
        bool clear = true;
        for (int i = k, before = 0; i < n - 1 && clear; before = i, i += k) clear = apart(before, i);
        if (!clear) continue;
        for (int i = k; i < n - 1; i += k) drawn[i] = true;
        break;
    }
    for (int i = n - 2; i > 0; --i) {
        if (!drawn[i]) continue;
        if (apart(i, n - 1)) break;
        drawn[i] = false;
    }
    for (int i = 0; i < n; ++i) {
        if (!drawn[i]) continue;
        const AxisLabel& label = labels[i];
        Text(dc, across ? label.at : x, across ? y : label.at, label.align, label.text);
    }
}

}  // namespace

void CFft3DFurniture::DrawFrequencyLabels(CDC* dc, const Fft3DLayout& l) {
    const RECT& r = l.freqLabels;
    const SpectrumAxis& a = g_.settings_.freqAxis;
    const double perDiv = a.perDiv, start = a.position, end = a.end;
    Fft3DLabelScope scope(dc, g_.charSize_.cy, {r});
    char text[64];
    auto label = [&](double v) { return std::string(FormatFrequencyTextByRef(text, v, perDiv, 1, 0)); };
    std::vector<AxisLabel> labels{{r.left, TA_LEFT | TA_TOP, label(start)}};
    const int width = r.right - r.left;
    if (a.scale == 0) {
        if (a.divisions >= 1) {
            const int step = width / a.divisions;
            const double valueStep = (end - start) / a.divisions;
            double v = start;
            for (int i = 1; i < a.divisions; ++i) {
                v += valueStep;
                labels.push_back({r.left + i * step, TA_CENTER | TA_TOP, label(v)});
            }
        }
    } else if (perDiv >= 1.0 && perDiv < 64.0) {
        const int decades = static_cast<int>(std::trunc(perDiv));
        const int step = static_cast<int>(std::trunc(width / perDiv));
        for (int i = 1; i < decades; ++i)
            labels.push_back(
                {r.left + i * step, TA_CENTER | TA_TOP, label(std::pow(10.0, std::log10(start) + i))});
    }
    labels.push_back({r.right, TA_RIGHT | TA_TOP, label(end)});
    // A blank's width between two numbers, so that they do not read as one.
    DrawAxisLabels(dc, labels, true, 0, r.top, g_.charSize_.cy, std::abs(g_.charSize_.cx));
    if (GetDcKind(dc) == DC_KIND_PRINTER) Text(dc, r.right, r.top, TA_LEFT | TA_TOP, "[Hz]");
}

namespace {

// Labels up a column, ending at its right edge: the first with its bottom on the bottom edge,
// every second division centred on its place, the last with its top on the top edge.
void DrawColumnLabels(CDC* dc, const RECT& r, int ch, const SpectrumAxis& a,
                      std::string (*text)(double, double)) {
    const double start = a.position, end = a.end, perDiv = a.perDiv;
    std::vector<AxisLabel> labels{{r.bottom, TA_RIGHT | TA_BOTTOM, text(start, perDiv)}};
    if (a.divisions >= 1) {
        const int step = (r.bottom - r.top) / a.divisions;
        const double valueStep = (end - start) / a.divisions;
        for (int k = 2; k <= 2 * (a.divisions / 2 - 1); k += 2)
            labels.push_back(
                {r.bottom - k * step - ch / 2, TA_RIGHT | TA_TOP, text(start + k * valueStep, perDiv)});
    }
    labels.push_back({r.top, TA_RIGHT | TA_TOP, text(end, perDiv)});
    DrawAxisLabels(dc, labels, false, r.right, 0, ch, 0);
}

std::string LevelText(double v, double) {
    return LinearLevelText(v);
}

std::string TimeText(double v, double perDiv) {
    return FormatText("%.0f", ScaleMsecForDisplay(v, perDiv));
}

}  // namespace

void CFft3DFurniture::DrawLevelLabels(CDC* dc, const Fft3DLayout& l) {
    const RECT& r = l.ampLabels;
    const SpectrumAxis& a = g_.settings_.ampAxis;
    const int ch = g_.charSize_.cy;
    Fft3DLabelScope scope(dc, ch, {r});
    if (a.scale == 0) {
        DrawColumnLabels(dc, r, ch, a, LevelText);
        return;
    }
    const double start = a.position, end = a.end, perDiv = a.perDiv;
    std::vector<AxisLabel> labels{{r.bottom, TA_RIGHT | TA_BOTTOM, LogLevelText(start)}};
    if (perDiv >= 1.0 && perDiv < 64.0) {
        const int decades = static_cast<int>(std::trunc(perDiv));
        const int step = static_cast<int>(std::trunc((r.bottom - r.top) / perDiv));
        for (int i = 1; i < decades; ++i)
            labels.push_back({r.bottom - i * step - ch / 2, TA_RIGHT | TA_TOP,
                              LogLevelText(std::pow(10.0, std::log10(start) + i))});
    }
    labels.push_back({r.top, TA_RIGHT | TA_TOP, LogLevelText(end)});
    DrawAxisLabels(dc, labels, false, r.right, 0, ch, 0);
}

void CFft3DFurniture::DrawTimeLabels(CDC* dc, const Fft3DLayout& l) {
    const RECT& r = l.timeLabels;
    Fft3DLabelScope scope(dc, g_.charSize_.cy, {r});
    DrawColumnLabels(dc, r, g_.charSize_.cy, g_.settings_.timeAxis, TimeText);
    if (GetDcKind(dc) == DC_KIND_PRINTER) {
        char unit[32];
        Text(dc, r.right, r.bottom, TA_RIGHT | TA_TOP,
             FormatText("[%s]", GetTimeUnitText(unit, g_.settings_.timeAxis.perDiv)));
    }
}
