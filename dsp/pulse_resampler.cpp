#include "dsp/pulse_resampler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

constexpr float kInitialCutoff = 0.01f;  // tables start with room for this cut-off
constexpr double kNearCentre = 1e-3;     // taps this close to the point take the direct sine

// Cut-off in cycles per sample for a point rate: the Nyquist frequency of the points.
float CutoffFor(float pointRate, float signalRate) {
    return pointRate <= signalRate ? static_cast<float>(pointRate * 0.5 / signalRate) : 0.5f;
}

void EnsureCapacity(SincKernel& k, int length, float fc) {
    if (k.allocated && length <= k.capacity) return;
    int capacity = 2 * SincKernelHalfWidth(kInitialCutoff) + 1;
    if (length > capacity) {
        // Room for half the cut-off, so that a slowly falling rate does not regrow every point.
        const int roomy = SincKernelHalfWidth(fc / 2);
        capacity = roomy > 0 && roomy < INT_MAX / 2 ? 2 * roomy + 1 : length;
    }
    k.kernel.assign(capacity, 0.0);
    k.window.assign(capacity, 0.0);
    k.sinc.assign(capacity, 0.0);
    k.capacity = capacity;
    k.allocated = 1;
}

}  // namespace

int SincKernelHalfWidth(float fc) {
    if (!(fc > 0.0f)) return -1;
    const double h = std::floor(18.0 / fc);
    if (!(h < INT_MAX / 2 - 1)) return -1;
    return static_cast<int>(h);
}

void FillHammingTable(SincKernel& k, double frac) {
    const int H = k.halfWidth;
    const double x0 = std::ceil(frac) - H - frac;
    const double step = std::numbers::pi / H;
    // cos(step·x) by rotation: c + i·s = e^(i·step·x).
    double c = std::cos(step * x0), s = std::sin(step * x0);
    const double dc = std::cos(step), ds = std::sin(step);
    for (int i = 0; i < k.length; ++i) {
        const double x = x0 + i;
        k.window[i] = x <= H ? 0.54 + 0.46 * c : 0.0;
        const double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
    }
}

void FillSincTable(SincKernel& k, double frac, float fc) {
    const int H = k.halfWidth;
    const double x0 = std::ceil(frac) - H - frac;
    const double step = 2.0 * std::numbers::pi * fc;
    double c = std::cos(step * x0), s = std::sin(step * x0);
    const double dc = std::cos(step), ds = std::sin(step);
    for (int i = 0; i < k.length; ++i) {
        const double x = x0 + i;
        if (x > H)
            k.sinc[i] = 0.0;
        else if (x == 0.0)
            k.sinc[i] = 2.0 * fc;
        else if (std::fabs(x) < kNearCentre)
            // The rotated sine carries the rounding of every step before it; divided by a tiny x
            // that would swamp the centre tap.
            k.sinc[i] = std::sin(step * x) / (std::numbers::pi * x);
        else
            k.sinc[i] = s / (std::numbers::pi * x);
        const double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
    }
}

bool BuildSincKernel(SincKernel& k, double frac, float fc) {
    k.ready = 0;
    const int H = SincKernelHalfWidth(fc);
    if (H < 1) return false;
    const int length = 2 * H + 1;
    EnsureCapacity(k, length, fc);
    k.halfWidth = H;
    k.length = length;
    FillHammingTable(k, frac);
    FillSincTable(k, frac, fc);
    for (int i = 0; i < length; ++i) k.kernel[i] = k.sinc[i] * k.window[i];
    k.ready = 1;
    return true;
}

double ConvolveKernel(const SincKernel& k, std::int64_t start, int n, const float signal[]) {
    const std::int64_t from = std::max<std::int64_t>(0, -start);
    const std::int64_t to = std::min<std::int64_t>(k.length, n - start);
    double sum = 0.0;
    for (std::int64_t i = from; i < to; ++i) sum += k.kernel[i] * signal[start + i];
    return sum;
}

void ReleaseSincKernel(SincKernel& k) {
    k = SincKernel{};
}

double InterpolateAt(double t, float pointRate, float signalRate, int n, const float signal[],
                     SincKernel& kernel) {
    const double pos = static_cast<double>(signalRate) * t;
    if (!(pos >= 0.0) || pos >= n) return 0.0;
    if (!kernel.ready && !BuildSincKernel(kernel, std::fmod(pos, 1.0), CutoffFor(pointRate, signalRate)))
        return 0.0;
    const std::int64_t start = static_cast<std::int64_t>(std::ceil(pos - kernel.halfWidth));
    return ConvolveKernel(kernel, start, n, signal);
}

void FindTimeIndexRange(int* first, int* last, double t0, double t1, int count, const double times[]) {
    *first = -1;
    *last = -1;
    if (t0 < 0.0 && t1 < 0.0) {
        *first = 0;
        *last = count - 1;
        return;
    }
    for (int i = 0; i < count; ++i)
        if (times[i] >= t0) {
            *first = i;
            break;
        }
    for (int i = count - 1; i >= 0; --i)
        if (times[i] <= t1) {
            *last = i;
            break;
        }
}

int ResampleChannelsAtTimes(std::vector<float>* outs[], double t0, double t1, int count, const double times[],
                            const float rates[], int channels, float signalRate, int signalCount,
                            const float* const signals[]) {
    if (outs == nullptr || channels < 1) return -1;
    for (int c = 0; c < channels; ++c) {
        if (outs[c] == nullptr) return -1;
        outs[c]->clear();
    }
    if (times == nullptr || rates == nullptr || signals == nullptr || count < 1 || !(signalRate > 0.0f) ||
        signalCount < 1)
        return -1;
    for (int c = 0; c < channels; ++c)
        if (signals[c] == nullptr) return -1;
    int first, last;
    FindTimeIndexRange(&first, &last, t0, t1, count, times);
    if (first < 0 || last < first || last >= count) return -1;
    const int n = last - first + 1;
    for (int c = 0; c < channels; ++c) outs[c]->resize(n);
    SincKernel kernel;
    for (int k = first; k <= last; ++k) {
        kernel.ready = 0;
        for (int c = 0; c < channels; ++c)
            (*outs[c])[k - first] = static_cast<float>(
                InterpolateAt(times[k], rates[k], signalRate, signalCount, signals[c], kernel));
    }
    return n;
}

int ResampleAtPoints(std::vector<float>* out, int first, int last, int count, const double times[],
                     const float rates[], float signalRate, int signalCount, const float signal[]) {
    if (out == nullptr) return -1;
    out->clear();
    if (first < 0 && last < 0) {
        first = 0;
        last = count - 1;
    }
    if (first < 0 || first > last || last >= count) return -1;
    if (times == nullptr || rates == nullptr || signal == nullptr || !(signalRate > 0.0f) || signalCount < 1)
        return -1;
    out->resize(last - first + 1);
    SincKernel kernel;
    for (int k = first; k <= last; ++k) {
        kernel.ready = 0;
        (*out)[k - first] =
            static_cast<float>(InterpolateAt(times[k], rates[k], signalRate, signalCount, signal, kernel));
    }
    return last - first + 1;
}

int ResampleAtTimes(std::vector<float>* out, double t0, double t1, int count, const double times[],
                    const float rates[], float signalRate, int signalCount, const float signal[]) {
    if (out != nullptr) out->clear();
    if (times == nullptr || count < 1) return -1;
    int first, last;
    FindTimeIndexRange(&first, &last, t0, t1, count, times);
    if (first < 0) return -1;  // a range that starts after the last time is empty
    return ResampleAtPoints(out, first, last, count, times, rates, signalRate, signalCount, signal);
}

void CPulseResampler::SetSignal(float rate, int count, const float samples[]) {
    signalRate = rate;
    signalCount = count;
    signal = samples;
    signalSet = true;
}

void CPulseResampler::SetPulseTimes(int count, const double times[], const float rates[]) {
    pointCount = count;
    pointTimes = times;
    pointRates = rates;
    pointsSet = true;
}

int CPulseResampler::ResampleRange(double t0, double t1, std::vector<float>* out) {
    if (out != nullptr) out->clear();
    if (!signalSet || !pointsSet) return -1;
    return ResampleAtTimes(out, t0, t1, pointCount, pointTimes, pointRates, signalRate, signalCount, signal);
}

void CPulseResampler::Free() {
    *this = CPulseResampler{};
}
