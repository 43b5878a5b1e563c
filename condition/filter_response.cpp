/*
 * Turns a filter definition into a plotted frequency response. CFilterResponse::Compute runs a
 * unit impulse through the filter and keeps the spectrum levels with their spacing and sampling
 * rate; DrawFilterResponse builds one frequency axis from the settings and that rate and paints
 * the layers of the plot over each other. The decibels argument of Compute has to agree with the
 * yDb setting used for drawing, because the levels are stored already converted. FilterAxisLabels
 * repeats the axis choice of MakeFreqAxis as texts, so the two must change together.
 */
#include "condition/filter_response.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/special_functions.h"
#include "dsp/butterworth_filter.h"
#include "dsp/fir_filter.h"
#include "graph/core/plot_geometry.h"
#include "platform/dc.h"
#include "platform/gdi_object.h"

namespace {

FilterPlotSettingsSource g_settingsSource = nullptr;

constexpr COLORREF kGridColor = RGB(128, 128, 128);
constexpr COLORREF kCurveColor = RGB(0, 0, 0);
constexpr COLORREF kMarkerColor = RGB(255, 0, 0);

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The frequency axis in Hz: linear or logarithmic over kLogDecades decades.
struct FreqAxis {
    bool log = false;
    bool normalisedButterworth = false;
    double low = 0.0, high = 0.0;
    double fc = 0.0;
};

// Type 4 is placed by its low cutoff and type 3 by its high one, the same choice that DrawMarkers
// makes.
double TypeCutoff(const FilterParams& params) {
    return params.filterType == 4 ? params.lowCutoff : params.highCutoff;
}

FreqAxis MakeFreqAxis(const FilterParams& params, const FilterPlotSettings& settings, double fs) {
    FreqAxis axis;
    const double half = fs * 0.5;
    if (settings.xInHz == 0 && IsButterworthType(params.filterType)) {
        axis.log = true;
        axis.normalisedButterworth = true;
        axis.fc = TypeCutoff(params);
        axis.low = axis.fc / 10.0;
        axis.high = axis.fc * 10.0;
    } else if (settings.xInHz != 0 && settings.xLog != 0) {
        axis.log = true;
        axis.low = half / settings.logRatio;
        axis.high = axis.low * 100.0;
    } else {
        axis.high = half;
    }
    return axis;
}

// The pixel column of frequency f, false when it cannot be drawn. On a logarithmic axis the
// zero-frequency bin enters at the left edge.
bool FreqToX(const FreqAxis& axis, const RECT& plot, double f, int* x) {
    const int width = plot.right - plot.left;
    int offset = 0;
    if (axis.log) {
        // There is no logarithm of 0, so bin 0 takes the left edge; an axis that itself starts at
        // 0, as with fc = 0, rejects the point.
        if (!(f > 0.0)) {
            *x = plot.left;
            return axis.low > 0.0;
        }
        if (!(axis.low > 0.0) ||
            !ValueToOffset(std::log10(f), std::log10(axis.low), std::log10(axis.high), width, &offset))
            return false;
    } else if (!ValueToOffset(f, axis.low, axis.high, width, &offset)) {
        return false;
    }
    *x = plot.left + offset;
    return true;
}

// Keeps a one-pixel pen selected for the length of a scope. The destructor selects the former pen
// before pen_ is destroyed, since GDI does not delete a pen that a DC still holds.
class ScopedPen {
public:
    ScopedPen(CDC& dc, int style, COLORREF color) : dc_(dc), pen_(style, 1, color) {
        old_ = dc.SelectObject(&pen_);
    }
    ~ScopedPen() { dc_.SelectObject(old_); }

private:
    CDC& dc_;
    CPen pen_;
    CPen* old_;
};

void VerticalLine(CDC& dc, const RECT& plot, int x) {
    dc.MoveTo(x, plot.top);
    dc.LineTo(x, plot.bottom);
}

void HorizontalLine(CDC& dc, const RECT& plot, int y) {
    dc.MoveTo(plot.left, y);
    dc.LineTo(plot.right, y);
}

void DrawVerticalGrid(CDC& dc, const RECT& plot, const FreqAxis& axis) {
    const int width = plot.right - plot.left;
    if (!axis.log) {
        ScopedPen pen(dc, PS_DOT, kGridColor);
        for (int i = 1; i < 5; ++i) VerticalLine(dc, plot, plot.left + width * i / 5);
        return;
    }
    // Lines at k x 10^d x base inside the range; the decades' own lines (k = 1) solid.
    double low = axis.low, high = axis.high, base = 0.0;
    if (axis.normalisedButterworth) {
        // In multiples of fc the range is fixed, so this grid appears even when the cutoff gives
        // no usable axis for the curve.
        low = 0.1;
        high = 10.0;
        base = 0.1;
    } else {
        if (!(low > 0.0) || !std::isfinite(low) || !(high > low)) return;
        // The base is the power of ten with as many digits as the whole part of low: 25 gives 10,
        // 5 gives 1.
        const double integral = std::floor(low);
        const int digits = integral < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(integral))) + 1;
        base = std::pow(10.0, digits - 1);
    }
    // The first decade starts at the first multiple not below low: 25 / 10 = 2.5 starts at k = 3,
    // the line at 30. The tolerance absorbs rounding just above a whole number. Later decades
    // start at k = 1 again.
    int k = std::max(1, static_cast<int>(std::ceil(low / base - 1e-9)));
    for (double decade = base; decade < high; decade *= 10.0, k = 1) {
        for (; k <= 9; ++k) {
            const double f = k * decade;
            if (f <= low || f >= high) continue;
            int offset = 0;
            if (!ValueToOffset(std::log10(f), std::log10(low), std::log10(high), width, &offset)) continue;
            ScopedPen pen(dc, k == 1 ? PS_SOLID : PS_DOT, kGridColor);
            VerticalLine(dc, plot, plot.left + offset);
        }
    }
}

void DrawHorizontalGrid(CDC& dc, const RECT& plot, const FilterPlotSettings& settings) {
    const int height = plot.bottom - plot.top;
    if (settings.yDb == 0) {
        ScopedPen pen(dc, PS_DOT, kGridColor);
        for (int i = 1; i < 5; ++i) HorizontalLine(dc, plot, plot.bottom - height * i / 5);
        return;
    }
    // The scale runs from dbFloor to +10 dB. Floor -90 gives span 100, step 10 and 10 divisions,
    // with 0 dB at i = 9; floor -30 gives 40, 5 and 8, with 0 dB at i = 6. A step that does not
    // divide the floor would leave no line at 0 dB.
    const int span = std::abs(settings.dbFloor) + 10;
    const int step = settings.dbFloor < -50 ? 10 : settings.dbFloor < -10 ? 5 : 2;
    const int divisions = span / step;
    for (int i = 1; i < divisions; ++i) {
        const int level = settings.dbFloor + i * step;
        ScopedPen pen(dc, level == 0 ? PS_SOLID : PS_DOT, kGridColor);
        HorizontalLine(dc, plot, plot.bottom - height * i / divisions);
    }
}

void RightAlignedText(CDC& dc, const RECT& band, int y, const std::string& text) {
    const SIZE size = dc.GetTextExtent(text);
    dc.TextOut(band.right - size.cx, y, text);
}

void DrawLevelLabels(CDC& dc, const RECT& band, const FilterPlotSettings& settings) {
    const int textHeight = dc.GetTextExtent("0").cy;
    const int height = band.bottom - band.top;
    if (settings.yDb != 0) {
        RightAlignedText(dc, band, band.top, "10");
        // Same proportion as the 0 dB grid line: floor -90 and height 200 put it 90 * 200 / 100 =
        // 180 above the bottom.
        const int zero = band.bottom - std::abs(settings.dbFloor) * height / (10 - settings.dbFloor);
        RightAlignedText(dc, band, zero - textHeight / 2, "0");
        char floorText[16];
        std::snprintf(floorText, sizeof floorText, "%d", settings.dbFloor);
        RightAlignedText(dc, band, band.bottom - textHeight, floorText);
    } else {
        RightAlignedText(dc, band, band.top, "1.0");
        RightAlignedText(dc, band, band.bottom - textHeight, "0");
    }
}

void DrawCurve(CDC& dc, const RECT& plot, const FreqAxis& axis, const FilterPlotSettings& settings,
               const CFilterResponse& response) {
    const std::vector<float>& levels = response.Levels();
    const double bottomLevel = settings.yDb != 0 ? settings.dbFloor : 0.0;
    const double topLevel = settings.yDb != 0 ? 10.0 : 1.0;
    const AxisScale yScale = MakeAxisScale(bottomLevel, topLevel, plot.bottom - plot.top);
    std::vector<POINT> points;
    points.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        POINT p{};
        int offset = 0;
        // Bin i stands for i * Spacing() Hz. A bin that either axis rejects is left out, and its
        // neighbours are joined directly.
        if (!FreqToX(axis, plot, static_cast<double>(i) * response.Spacing(), &p.x) ||
            !ScaleToOffset(yScale, levels[i], &offset))
            continue;
        p.y = plot.bottom - offset;
        points.push_back(p);
    }
    dc.SaveDC();
    dc.IntersectClipRect(plot);
    // The pen is selected after SaveDC, so RestoreDC already brings the former pen back; the
    // destructor then selects that same pen again.
    ScopedPen pen(dc, PS_SOLID, kCurveColor);
    if (points.size() > 1) dc.Polyline(points.data(), static_cast<int>(points.size()));
    dc.RestoreDC(-1);
}

void DrawMarkers(CDC& dc, const FilterPlotLayout& layout, const FreqAxis& axis,
                 const FilterPlotSettings& settings, const FilterParams& params) {
    std::vector<double> cutoffs;
    // Types 0 and 3 have their edge at highCutoff, 1 and 4 at lowCutoff, and type 2 has both.
    if (params.filterType == 0 || params.filterType == 3) cutoffs = {params.highCutoff};
    if (params.filterType == 1 || params.filterType == 4) cutoffs = {params.lowCutoff};
    if (params.filterType == 2) cutoffs = {params.lowCutoff, params.highCutoff};
    const int textHeight = dc.GetTextExtent("0").cy;
    for (double fc : cutoffs) {
        if (fc < std::min(axis.low, axis.high) || fc > std::max(axis.low, axis.high)) continue;
        int x = 0;
        if (!FreqToX(axis, layout.plot, fc, &x)) continue;
        {
            ScopedPen pen(dc, PS_SOLID, kMarkerColor);
            VerticalLine(dc, layout.plot, x);
        }
        std::string value = Format("%g", fc);
        if (settings.xInHz == 0) {
            char text[64];
            std::snprintf(text, sizeof text, IsButterworthType(params.filterType) ? "1.0 (%g%s)" : "(%g%s)",
                          fc, "Hz");
            value = text;
        }
        const RECT& band = layout.xBand;
        if (x < band.left || x >= band.right) continue;
        const int widest = std::max(dc.GetTextExtent(value).cx, dc.GetTextExtent("fc").cx);
        // Text that would reach the band's right end goes left of the line: x = 280, width 40 and
        // an end at 300 start it at 240.
        const int left = x + widest >= band.right ? x - widest : x;
        dc.SaveDC();
        dc.IntersectClipRect(band);
        dc.TextOut(left, band.top, value);
        dc.TextOut(left, band.top + textHeight, "fc");
        dc.RestoreDC(-1);
    }
}

}  // namespace

void SetFilterPlotSettingsSource(FilterPlotSettingsSource source) {
    g_settingsSource = source;
}

// Changes made to the fallback last while the program runs, but are not carried over to a source
// that is set later.
FilterPlotSettings& SharedFilterPlotSettings() {
    static FilterPlotSettings fallback;
    FilterPlotSettings* shared = g_settingsSource ? g_settingsSource() : nullptr;
    return shared ? *shared : fallback;
}

bool IsButterworthType(int filterType) {
    return filterType == 3 || filterType == 4;
}

CFilterResponse::CFilterResponse()
    : impulse_(kResponsePoints + 1, 0.0f),
      filtered_(kResponsePoints + 1, 0.0f),
      response_(kResponsePoints + 1, 0.0f) {
    // The Hanning window is highest in the middle, so with the impulse here it weakens mainly the
    // far ends of the filter's answer.
    impulse_[kResponsePoints / 2] = 1.0f;
}

bool CFilterResponse::Compute(const FilterParams& params, double fs, bool decibels) {
    // Clearing first makes each failure below leave HasLevels false, while spacing_ and fs_ keep
    // the last success and still serve the axis.
    levels_.clear();
    if (!(fs > 0.0) || !std::isfinite(fs)) return false;
    FilterParams forward = params;
    // Only the copy changes: the plot shows one forward pass with cutoffs in Hz, whatever the
    // record's two flags say.
    forward.normalized = 0;
    forward.reverse = 0;
    CFirFilter fir;
    CButterworthFilter iir;
    std::fill(filtered_.begin(), filtered_.end(), 0.0f);
    if (!ApplyFilter(fir, iir, forward, fs, kResponsePoints, impulse_.data(), filtered_.data())) return false;
    fft_.SetSize(kResponsePoints, true);
    fft_.SetWindow(kFftWindowHanning, false, 0.0);
    std::copy(filtered_.begin(), filtered_.end(), response_.begin());
    fft_.PowerSpectrum(response_.data());
    // The gain is 256, so a power of 1/65536 becomes 256 * 1/256 = 1.0, which is 0 dB.
    constexpr int kGain = kResponsePoints / 4;
    levels_.resize(kResponsePoints / 2 + 1);
    for (int i = 0; i <= kResponsePoints / 2; ++i) {
        const double power = response_[static_cast<std::size_t>(i)];
        const double level = kGain * std::sqrt(std::max(power, 0.0));
        levels_[static_cast<std::size_t>(i)] = static_cast<float>(!decibels     ? level
                                                                  : power > 0.0 ? 20.0 * std::log10(level)
                                                                                : 0.0);
    }
    spacing_ = (fs * 0.5) / (kResponsePoints / 2);
    fs_ = fs;
    return true;
}

FilterAxisTexts FilterAxisLabels(const FilterParams& params, const FilterPlotSettings& settings, double fs) {
    FilterAxisTexts texts;
    texts.levelUnit = settings.yDb != 0 ? "[dB]" : "[A]";
    const int type = params.filterType;
    if (type < 0 || type > 4) return texts;
    if (settings.xInHz == 0) {
        if (IsButterworthType(type)) {
            // The right side is built completely before the assignment, so the level unit set
            // above survives.
            texts = {"0.1", "10", "[/fc]", texts.levelUnit};
        } else {
            texts = {"0", "0.5", "[/fs]", texts.levelUnit};
        }
    } else if (settings.xLog == 0) {
        texts = {"0", Format("%g", fs * 0.5), "fs/2 [Hz]", texts.levelUnit};
    } else {
        const double low = fs * 0.5 / settings.logRatio;
        texts = {Format("%g", low), Format("%g", low * 100.0), "[Hz]", texts.levelUnit};
    }
    return texts;
}

void DrawFilterResponse(CDC& dc, const FilterPlotLayout& layout, const FilterPlotSettings& settings,
                        const FilterParams& params, const CFilterResponse& response) {
    const RECT& plot = layout.plot;
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(plot, RGB(255, 255, 255));
    {
        ScopedPen pen(dc, PS_SOLID, RGB(0, 0, 0));
        const int saved = dc.SaveDC();
        // With the null brush Rectangle draws the border alone and leaves the white fill as it is.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(plot);
        dc.RestoreDC(saved);
    }
    const FreqAxis axis = MakeFreqAxis(params, settings, response.SamplingRate());
    DrawVerticalGrid(dc, plot, axis);
    DrawHorizontalGrid(dc, plot, settings);
    DrawLevelLabels(dc, layout.yBand, settings);
    // Without a response (no usable fs) the plot is frame and grid only.
    if (!response.HasLevels()) return;
    DrawCurve(dc, plot, axis, settings, response);
    DrawMarkers(dc, layout, axis, settings, params);
}
