/*
 * Designs a linear-phase FIR filter as a windowed sinc and convolves samples with it over a
 * circular delay line. Design checks its arguments, grows the arrays when needed, then fills the
 * window and derives the coefficients from it. FilterBlock drives FilterSample one sample at a
 * time and cancels the filter's delay by running past the end of the input.
 */
#include "dsp/fir_filter.h"

#include <cmath>
#include <new>
#include <numbers>

namespace {

constexpr int kInitialCapacity = 2048;

// A NaN fails both comparisons, so Design refuses it as well.
bool InHalfBand(float f) {
    return f >= 0.0f && f < 0.5f;
}

}  // namespace

// For n = 5, M is 2 and the weights are 0.08, 0.54, 1.0, 0.54, 0.08. DesignCoefficients relies on
// this symmetry when it uses w[m + j] for both sides.
void MakeHammingWindow(int n, double w[]) {
    const int m = (n - 1) / 2;
    for (int i = 0; i < n; ++i) {
        w[i] = 0.54 + 0.46 * std::cos(std::numbers::pi * static_cast<double>(i - m) / m);
    }
}

CFirFilter::CFirFilter()
    : coefficients(new double[kInitialCapacity]()),
      delayLine(new double[kInitialCapacity]()),
      window(new double[kInitialCapacity]()),
      capacity_(kInitialCapacity) {}

bool CFirFilter::Design(int type, float f1, float f2, int tapCount) {
    if (tapCount < 3 || tapCount % 2 == 0) return false;
    switch (type) {
        case kFilterLowPass:
            if (!InHalfBand(f1) || f1 == 0.0f) return false;
            break;
        case kFilterHighPass:
            if (!InHalfBand(f2) || f2 == 0.0f) return false;
            break;
        case kFilterBandPass:
            if (!InHalfBand(f1) || !InHalfBand(f2) || f2 > f1) return false;
            break;
        default:
            return false;
    }
    if (tapCount > capacity_) {
        // All three arrays are obtained before any member changes, so a failed allocation leaves
        // the previous design as it was.
        std::unique_ptr<double[]> c(new (std::nothrow) double[tapCount]());
        std::unique_ptr<double[]> d(new (std::nothrow) double[tapCount]());
        std::unique_ptr<double[]> w(new (std::nothrow) double[tapCount]());
        if (!c || !d || !w) return false;
        coefficients = std::move(c);
        delayLine = std::move(d);
        window = std::move(w);
        capacity_ = tapCount;
    }
    taps = tapCount;
    MakeHammingWindow(taps, window.get());
    DesignCoefficients(type, f1, f2);
    groupDelay = taps * 0.5;
    return true;
}

// Fills h outwards from its middle and writes each value to both sides; that symmetry gives the
// linear phase. The middle value is set apart because the general term divides by j. The tap count
// and window must already belong to this design.
void CFirFilter::DesignCoefficients(int type, float f1, float f2) {
    const double pi = std::numbers::pi;
    const int m = (taps - 1) / 2;
    const double* w = window.get();
    double* h = coefficients.get();
    if (type == kFilterLowPass || type == kFilterHighPass) {
        // The high-pass is the low-pass at 0.5 − f2 moved to the upper band by alternating signs.
        const float fc = type == kFilterLowPass ? f1 : 0.5f - f2;
        h[m] = 2.0 * fc * w[m];
        for (int j = 1; j <= m; ++j) {
            double v = std::sin(2.0 * pi * fc * j) * w[m + j] / (pi * j);
            if (type == kFilterHighPass && (j & 1)) v = -v;
            h[m - j] = h[m + j] = v;
        }
    } else {
        // The band is a low-pass of half its width moved to its centre by the cosine: edges 0.1
        // and 0.2 give centre 0.15, half 0.05 and a middle value of 0.2.
        const float centre = (f1 + f2) / 2;
        const float half = (f1 - f2) / 2;
        h[m] = 4.0 * half * w[m];
        for (int j = 1; j <= m; ++j) {
            const double v =
                2.0 * std::cos(2.0 * pi * centre * j) * std::sin(2.0 * pi * half * j) * w[m + j] / (pi * j);
            h[m - j] = h[m + j] = v;
        }
    }
}

double CFirFilter::FilterSample(double x) {
    if (taps < 1) return 0.0;
    const double* h = coefficients.get();
    double* delay = delayLine.get();
    delay[delayIndex] = x;
    // Σ h[k]·delay[(index − k) mod taps], split at the wrap so no modulo is needed per tap.
    double y = 0.0;
    // With 5 taps and the index at 1, the first loop reads slots 1 and 0 and the second reads 4, 3
    // and 2, from newest to oldest.
    int k = 0;
    for (; k <= delayIndex; ++k) y += h[k] * delay[delayIndex - k];
    for (; k < taps; ++k) y += h[k] * delay[delayIndex - k + taps];
    delayIndex = delayIndex + 1 == taps ? 0 : delayIndex + 1;
    return y;
}

void CFirFilter::ResetDelayLine() {
    for (int i = 0; i < taps; ++i) delayLine[i] = 0.0;
    delayIndex = 0;
}

int CFirFilter::FilterBlock(int n, const float in[], float out[]) {
    if (n < 0 || taps < 1) return -1;
    // The cast drops the half: 5 taps give a group delay of 2.5 and d = 2, the distance to the
    // middle coefficient.
    const int d = static_cast<int>(groupDelay);
    ResetDelayLine();
    // Each output lands d samples behind the input just read, so in and out may be one array.
    for (int i = 0; i < n + d; ++i) {
        // The last d steps feed zeros, which brings out the outputs still owed for the end of the
        // input.
        const double y = FilterSample(i < n ? in[i] : 0.0);
        if (i >= d) out[i - d] = static_cast<float>(y);
    }
    return n + d;
}
