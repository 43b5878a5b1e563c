#include "dsp/series_routines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Draws the envelope through the recorded points: samples up to the first point take its
// value; between two points the value runs linearly from the earlier point's value (on the
// sample after it) to the later one's (on its own sample). A one-sample stretch takes the later
// point's value; a point on the same sample as its predecessor adds nothing.
void InterpolateEnvelope(float* out, const std::vector<EnvelopePoint>& points) {
    if (points.empty()) return;
    for (int c = 0; c <= points[0].index; ++c) out[c] = points[0].value;
    for (std::size_t j = 1; j < points.size(); ++j) {
        const EnvelopePoint& from = points[j - 1];
        const EnvelopePoint& to = points[j];
        const int start = from.index + 1;
        const int end = to.index;
        if (end < start) continue;
        if (end == start) {
            out[end] = to.value;
            continue;
        }
        const double rise = static_cast<double>(to.value) - from.value;
        for (int c = start; c <= end; ++c) {
            out[c] = static_cast<float>(from.value + rise * (c - start) / (end - start));
        }
    }
}

// The frame of the smoothing passes: the ends are copied, the first pass reads in, later
// passes work in place on out (so a sample's left neighbour is already this pass's value).
template <typename Rule>
int RunPasses(float* out, const float* in, int n, int passes, Rule rule) {
    if (passes < 1) return -1;
    if (n < 1) return 0;
    // The ends first: later passes read them as neighbours. Passes write only inner samples,
    // so this also holds when out is in.
    out[0] = in[0];
    out[n - 1] = in[n - 1];
    const float* s = in;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 1; i < n - 1; ++i) out[i] = rule(s[i - 1], s[i], s[i + 1]);
        s = out;
    }
    return 0;
}

float Extreme(bool maxima, float a, float b) {
    return maxima ? std::max(a, b) : std::min(a, b);
}

}  // namespace

int MovingAverage(float* out, const float* in, int n, int width) {
    if (n < 1) return 0;
    // A half width beyond n covers the same samples as n; the bound keeps i + half in range.
    const int half = std::min(std::max(width / 2, 0), n);
    // A running sum of the window: each step adds the sample that enters and drops the one that
    // leaves, in double so the float results match a re-sum of the window.
    double sum = 0.0;
    for (int k = 0; k <= std::min(n - 1, half); ++k) sum += in[k];
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - half);
        const int hi = std::min(n - 1, i + half);
        out[i] = static_cast<float>(sum / (hi - lo + 1));
        if (i + half + 1 < n) sum += in[i + half + 1];
        if (i - half >= 0) sum -= in[i - half];
    }
    return 0;
}

int ExponentialAverage(float* out, const float* in, int n, int count) {
    if (count < 2) return -1;
    if (n < 1) return 0;
    const double a = 1.0 / count;
    out[0] = in[0];
    for (int i = 1; i < n; ++i) out[i] = static_cast<float>(in[i] * a + out[i - 1] * (1.0 - a));
    return 0;
}

int SmoothThreePoint(float* out, const float* in, int n, int passes) {
    return RunPasses(out, in, n, passes, [](double before, float centre, double after) {
        return static_cast<float>(0.25 * (before + centre + centre + after));
    });
}

int FillDips(float* out, const float* in, int n, int passes) {
    return RunPasses(out, in, n, passes, [](double before, float centre, double after) {
        const double m = 0.5 * (before + after);
        return m > centre ? static_cast<float>(m) : centre;
    });
}

void FindMaxMinMean(int* maxIndex, int* minIndex, float* mean, const float* data, int n) {
    if (n < 1) {
        *maxIndex = *minIndex = -1;
        *mean = 0.0f;
        return;
    }
    int hi = 0;
    int lo = 0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (data[i] > data[hi]) hi = i;
        if (data[i] < data[lo]) lo = i;
        sum += data[i];
    }
    *maxIndex = hi;
    *minIndex = lo;
    *mean = static_cast<float>(sum / n);
}

int DifferentiateSeries(float* out, const float* in, int n, double scale) {
    if (n < 1) return 0;
    // Backwards, so that out may be in.
    for (int i = n - 1; i >= 1; --i)
        out[i] = static_cast<float>((static_cast<double>(in[i]) - in[i - 1]) * scale);
    out[0] = 0.0f;
    return 0;
}

int IntegrateTrapezoid(float* out, const float* in, int n, double interval, float initial, int refIndex) {
    if (n < 1) return 0;
    if (refIndex < 0 || refIndex >= n) return -1;
    float previousIn = in[0];
    out[0] = 0.0f;
    for (int i = 1; i < n; ++i) {
        const float x = in[i];
        out[i] = static_cast<float>(out[i - 1] + (static_cast<double>(previousIn) + x) * interval * 0.5);
        previousIn = x;
    }
    const double c = static_cast<double>(initial) - out[refIndex];
    for (int k = 0; k < n; ++k) out[k] = static_cast<float>(out[k] + c);
    return 0;
}

int BlockEnvelope(float* out, const float* in, int n, double blockLength, int mode) {
    if (n < 1) return 0;
    const double length = std::fabs(blockLength);
    // Blocks longer than the data behave as one block; this also keeps the count in range.
    const int k = !(length >= 1.0) ? 0 : length > n ? n + 1 : static_cast<int>(length);
    if (k == 0) {
        std::copy(in, in + n, out);
        return 0;
    }
    const bool maxima = mode == 1;
    std::vector<EnvelopePoint> points;
    float r = in[0];
    for (int i = 0; i < n; ++i) {
        if ((i + 1) % k == 0) {
            points.push_back({i, r});
            r = in[i];
        }
        r = Extreme(maxima, r, in[i]);
    }
    points.push_back({n - 1, r});
    InterpolateEnvelope(out, points);
    return 0;
}

int EnvelopeByReference(float* out, const float* signal, const float* reference, int n, double levelStep,
                        int direction) {
    if (n < 1) return 0;
    if (levelStep == 0.0) {
        std::copy(signal, signal + n, out);
        return 0;
    }
    const bool maxima = direction == 1;
    const double step = std::fabs(levelStep);
    const double tolerance = std::fabs(0.05 * levelStep);
    std::vector<EnvelopePoint> points;
    float r = signal[0];
    bool holding = false;
    double heldLevel = 0.0;
    int heldSign = 0;
    for (int i = 0; i < n; ++i) {
        const double a = std::fabs(static_cast<double>(reference[i]));
        const double level = std::trunc(a / step + 0.5) * step;
        const bool near = std::fabs(a - level) <= tolerance;
        const int sign = reference[i] >= 0.0f ? 1 : -1;
        if (near && (!holding || level != heldLevel || sign != heldSign)) {
            points.push_back({i, r});
            r = signal[i];
            holding = true;
            heldLevel = level;
            heldSign = sign;
        }
        r = Extreme(maxima, r, signal[i]);
    }
    points.push_back({n - 1, r});
    InterpolateEnvelope(out, points);
    return 0;
}

double ComputeRms(const float* data, int n) {
    if (n < 1) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += static_cast<double>(data[i]) * data[i];
    return std::sqrt(sum / n);
}
