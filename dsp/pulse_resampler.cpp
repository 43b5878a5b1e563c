/*
 * Evaluates a sampled signal at chosen times by low-pass interpolation, with a kernel fitted to
 * each point. A time range becomes an index range; for each point the position in samples gives
 * the fractional offset, the point rate gives the cut-off, and the resulting taps are summed
 * against the signal. The resampling loops clear the kernel's ready flag at every new point, and
 * the first interpolation that needs taps builds them. The tables stay allocated across the points
 * of one call. CPulseResampler only remembers borrowed arrays and passes them on.
 */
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
    // 500 points/s from a 2000 Hz signal give 0.125, hence a half width of 18 / 0.125 = 144
    // samples. Points denser than the signal get 0.5, half width 36.
    return pointRate <= signalRate ? static_cast<float>(pointRate * 0.5 / signalRate) : 0.5f;
}

// Regrowing discards the old taps, so this must run before the tables are filled. The first
// allocation has 3601 places; a cut-off of 1/128 needs 4609 and gets 9217, the length for 1/256.
// When the roomier size would leave the int range, the exact length is taken.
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
    // The limit keeps 2H + 1 within int; the negated test refuses NaN as well.
    if (!(h < INT_MAX / 2 - 1)) return -1;
    return static_cast<int>(h);
}

namespace {

// Rotation chains per table: each advances by kChains angle steps, so that the chains' products
// do not wait for one another and every value carries the rounding of a quarter of the steps.
constexpr int kChains = 4;

// out[i] = cos(step·(x0 + i)) (cosines) or sin(step·(x0 + i)) for i < n, by rotation.
template <bool kCosines>
void RotatedSequence(double out[], int n, double x0, double step) {
    // Four chains in plain variables, so they stay in registers and run side by side.
    double c0 = std::cos(step * x0), s0 = std::sin(step * x0);
    // Chain 1 yields out[1], out[5], out[9] and so on; the other chains fill the places between in
    // the same way.
    double c1 = std::cos(step * (x0 + 1)), s1 = std::sin(step * (x0 + 1));
    double c2 = std::cos(step * (x0 + 2)), s2 = std::sin(step * (x0 + 2));
    double c3 = std::cos(step * (x0 + 3)), s3 = std::sin(step * (x0 + 3));
    const double dc = std::cos(step * kChains), ds = std::sin(step * kChains);
    // Angle-sum formulas for one advance of four steps. The new cosine is held back in nc because
    // the sine still needs the old one.
    auto rotate = [dc, ds](double& c, double& s) {
        const double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
    };
    int i = 0;
    for (; i + kChains <= n; i += kChains) {
        out[i] = kCosines ? c0 : s0;
        out[i + 1] = kCosines ? c1 : s1;
        out[i + 2] = kCosines ? c2 : s2;
        out[i + 3] = kCosines ? c3 : s3;
        rotate(c0, s0);
        rotate(c1, s1);
        rotate(c2, s2);
        rotate(c3, s3);
    }
    // The chains have already advanced past the last full group, so they hold the values for the
    // up to three places left. A kernel's odd length 2H + 1 makes such a remainder certain.
    const double rest[] = {kCosines ? c0 : s0, kCosines ? c1 : s1, kCosines ? c2 : s2};
    for (int j = 0; i < n; ++i, ++j) out[i] = rest[j];
}

}  // namespace

// Needs halfWidth, length and the allocated tables. Tap i lies x0 + i samples from the point: with
// frac = 0.25 and H = 36 the taps run from −35.25 to 36.75, and the last one, beyond H, is zeroed.
// With frac = 0 they run from −36 to 36 and all count.
void FillHammingTable(SincKernel& k, double frac) {
    const int H = k.halfWidth;
    const double x0 = std::ceil(frac) - H - frac;
    RotatedSequence<true>(k.window.data(), k.length, x0, std::numbers::pi / H);
    // The rotation gave cos(πx / H), so the weight is 1 at the point and falls to 0.08 at a
    // distance of H.
    for (int i = 0; i < k.length; ++i) k.window[i] = 0.54 + 0.46 * k.window[i];
    // Only the last tap can lie beyond H (when frac is not 0).
    if (x0 + (k.length - 1) > H) k.window[k.length - 1] = 0.0;
}

// Uses the same tap positions as FillHammingTable; the two must agree, since the tables are
// multiplied place by place.
void FillSincTable(SincKernel& k, double frac, float fc) {
    const int H = k.halfWidth;
    const double x0 = std::ceil(frac) - H - frac;
    const double step = 2.0 * std::numbers::pi * fc;
    double* sinc = k.sinc.data();
    RotatedSequence<false>(sinc, k.length, x0, step);
    // When frac is 0 one tap has x = 0 and this quotient is meaningless; the loop below replaces
    // it.
    for (int i = 0; i < k.length; ++i) sinc[i] /= std::numbers::pi * (x0 + i);
    // The taps at and beside the point: the limit 2fc at 0, and the direct sine close to it,
    // since a rotated sine's rounding divided by a tiny x would swamp the centre tap.
    const int centre = static_cast<int>(std::lround(-x0));
    // For x0 = −35.25 the centre is tap 35, at x = −0.25. That is not close enough for the direct
    // sine, so the rotated value stays.
    for (int i = std::max(centre - 1, 0); i <= std::min(centre + 1, k.length - 1); ++i) {
        const double x = x0 + i;
        if (x == 0.0)
            sinc[i] = 2.0 * fc;
        else if (std::fabs(x) < kNearCentre)
            sinc[i] = std::sin(step * x) / (std::numbers::pi * x);
    }
    if (x0 + (k.length - 1) > H) sinc[k.length - 1] = 0.0;
}

bool BuildSincKernel(SincKernel& k, double frac, float fc) {
    // Cleared first, so that a refused cut-off does not leave the taps of an earlier point marked
    // as usable.
    k.ready = 0;
    const int H = SincKernelHalfWidth(fc);
    if (H < 1) return false;
    const int length = 2 * H + 1;
    // The order matters: room first, then the sizes, since both fill functions read halfWidth and
    // length.
    EnsureCapacity(k, length, fc);
    k.halfWidth = H;
    k.length = length;
    FillHammingTable(k, frac);
    FillSincTable(k, frac, fc);
    for (int i = 0; i < length; ++i) k.kernel[i] = k.sinc[i] * k.window[i];
    k.ready = 1;
    return true;
}

// Taps outside the signal are skipped, which amounts to zeros around it, and the rest are not
// rescaled. For start = −5 the sum begins at tap 5; for start = 950 and n = 1000 it ends after tap
// 49. Without overlap the result is 0.
double ConvolveKernel(const SincKernel& k, std::int64_t start, int n, const float signal[]) {
    const std::int64_t from = std::max<std::int64_t>(0, -start);
    const std::int64_t to = std::min<std::int64_t>(k.length, n - start);
    double sum = 0.0;
    for (std::int64_t i = from; i < to; ++i) sum += k.kernel[i] * signal[start + i];
    return sum;
}

// Replacing the whole state frees the tables and resets allocated, so the next build allocates
// anew.
void ReleaseSincKernel(SincKernel& k) {
    k = SincKernel{};
}

double InterpolateAt(double t, float pointRate, float signalRate, int n, const float signal[],
                     SincKernel& kernel) {
    const double pos = static_cast<double>(signalRate) * t;
    // Written as a negation so that a NaN position also gives 0. The kernel is left untouched
    // here.
    if (!(pos >= 0.0) || pos >= n) return 0.0;
    // A ready kernel is used as it stands, whatever t and pointRate are, so the caller must clear
    // ready when either changes. A refused cut-off, such as that of a zero point rate, gives 0.
    if (!kernel.ready && !BuildSincKernel(kernel, std::fmod(pos, 1.0), CutoffFor(pointRate, signalRate)))
        return 0.0;
    // Matches the tap offsets of the tables: pos = 100.25 and H = 36 give start 65, which is
    // −35.25 from the point.
    const std::int64_t start = static_cast<std::int64_t>(std::ceil(pos - kernel.halfWidth));
    return ConvolveKernel(kernel, start, n, signal);
}

void FindTimeIndexRange(int* first, int* last, double t0, double t1, int count, const double times[]) {
    *first = -1;
    *last = -1;
    // Only two negative limits select everything; a single one is compared like any other time.
    if (t0 < 0.0 && t1 < 0.0) {
        *first = 0;
        *last = count - 1;
        return;
    }
    // Relies on ascending times. Limits that fall between two neighbours give first > last: times
    // 1, 2, 3 with 1.2 to 1.8 give first = 1 and last = 0, which the callers refuse.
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
        // A new point has another offset and rate. Within the point the first channel builds the
        // taps and the others reuse them, which is valid because all channels share signalRate and
        // signalCount.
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
    // An empty table turns into first = 0 and last = −1 and is refused below, as is a single
    // negative index.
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
    // Emptied here too, because the early returns do not reach ResampleAtPoints.
    if (out != nullptr) out->clear();
    if (times == nullptr || count < 1) return -1;
    int first, last;
    FindTimeIndexRange(&first, &last, t0, t1, count, times);
    // With reversed limits both indices can be −1, which ResampleAtPoints would take as the whole
    // table.
    if (first < 0) return -1;  // a range that starts after the last time is empty
    return ResampleAtPoints(out, first, last, count, times, rates, signalRate, signalCount, signal);
}

// Keeps the pointer, not the samples: the array must stay alive and in place until the last
// resampling. Values are checked only when resampling.
void CPulseResampler::SetSignal(float rate, int count, const float samples[]) {
    signalRate = rate;
    signalCount = count;
    signal = samples;
    signalSet = true;
}

// Both arrays must hold count entries and outlive their use, as with SetSignal. The two setters
// may be called in either order.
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

// Forgets the borrowed arrays without deleting them; resampling returns −1 until both are set
// again.
void CPulseResampler::Free() {
    *this = CPulseResampler{};
}
