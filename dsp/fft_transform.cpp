#include "dsp/fft_transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>

#include "dsp/fft_lanes.h"
#include "dsp/fft_real_power.h"

using namespace fftlanes;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A stage of the transforms streams through several working arrays at the same index, and within
// one at offsets a power of two apart. Arrays whose starts lay a multiple of 4 KiB apart would
// send those streams to the same cache sets, where they evict one another before a line is used
// up; so the k-th array of a block starts k × 512 bytes past a 4-KiB boundary.
constexpr std::size_t kSetPeriod = 4096;
constexpr std::size_t kSkew = 512;

std::size_t RoundUp(std::size_t v, std::size_t to) {
    return (v + to - 1) / to * to;
}

// One block holding arrays of the given lengths, laid out as above; *views[k] is set to the k-th.
template <typename T, std::size_t K>
std::unique_ptr<T[]> SkewedArrays(const int (&lengths)[K], T** const (&views)[K]) {
    std::size_t at[K], end = 0;
    for (std::size_t k = 0; k < K; ++k) {
        at[k] = RoundUp(end, kSetPeriod) + k * kSkew;
        end = at[k] + static_cast<std::size_t>(lengths[k]) * sizeof(T);
    }
    auto block = std::make_unique<T[]>((end + kSetPeriod) / sizeof(T));
    const std::uintptr_t base = RoundUp(reinterpret_cast<std::uintptr_t>(block.get()), kSetPeriod);
    for (std::size_t k = 0; k < K; ++k) *views[k] = reinterpret_cast<T*>(base + at[k]);
    return block;
}

}  // namespace

double FftWindowGain(int kind) {
    switch (kind) {
        case kFftWindowRectangular:
        case kFftWindowExponential:
        case kFftWindowGaussian:
            return 1.0;
        case kFftWindowHanning:
            return 2.0;
        case kFftWindowFlatTop:
            return 4.638671861410141;
        default:
            return 0.0;
    }
}

double FftPowerCorrection(int kind) {
    if (kind == kFftWindowHanning) return 0.6666666666666666;
    if (kind == kFftWindowFlatTop) return 0.2652346466811191;
    return 1.0;
}

void MakeHanningWindow(int n, double w[]) {
    for (int i = 0; i < n; ++i) w[i] = 0.5 - 0.5 * std::cos(kTwoPi * i / n);
}

void MakeFlatTopWindow(int n, double w[]) {
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        w[i] = 0.21557895 - 0.41663158 * std::cos(a) + 0.277263158 * std::cos(2.0 * a) -
               0.083578947 * std::cos(3.0 * a) + 0.006947368 * std::cos(4.0 * a);
    }
}

void MakeExponentialWindow(int n, double w[], float p) {
    if (n == 1) {
        w[0] = 1.0;  // p^0; the general form would divide by zero
        return;
    }
    for (int i = 0; i < n; ++i) w[i] = std::pow(static_cast<double>(p), static_cast<double>(i) / (n - 1));
}

void MakeGaussianWindow(int n, double w[], float p) {
    const int half = n / 2;
    for (int j = 0; j < half; ++j) {
        const double t = ((j + 0.5) / n) / static_cast<double>(p);
        const double v = std::exp(-(t * t));
        w[half + j] = v;
        w[half - 1 - j] = v;
    }
}

CFftTransform::CFftTransform(int requested) : capacity(std::max(requested, kMinCapacity)) {
    bitReverse = std::make_unique<std::int32_t[]>(capacity);
    sineTable = std::make_unique<double[]>(capacity + capacity / 4);
    window = std::make_unique<double[]>(capacity);
    twiddleCos = std::make_unique<double[]>(capacity);
    twiddleSin = std::make_unique<double[]>(capacity);
    halfTwiddles = std::make_unique<double[]>(capacity);
    windowSingle = std::make_unique<float[]>(capacity);
    halfTwiddlesSingle = std::make_unique<float[]>(capacity);
    const int half = capacity / 2;  // N/2 for every size up to the capacity
    work = SkewedArrays({capacity, capacity, half, half}, {&splitRe, &splitIm, &spareRe, &spareIm});
    workSingle =
        SkewedArrays({half, half, half, half}, {&singleRe, &singleIm, &singleSpareRe, &singleSpareIm});
    MakeSineTable(size, sineTable.get());
    MakeBitReverse(size, bitReverse.get());
    BuildTwiddles();
    MakeHanningWindow(size, window.get());
    WindowBuilt();
}

CFftTransform::~CFftTransform() = default;

bool CFftTransform::IsValidSize(int n) const {
    return n >= 4 && n <= capacity && (n & (n - 1)) == 0;
}

bool CFftTransform::SetSize(int n, bool keepTables) {
    if (n == size) return true;
    if (!IsValidSize(n)) return false;
    size = n;
    if (!keepTables) {
        MakeSineTable(n, sineTable.get());
        MakeBitReverse(n, bitReverse.get());
    }
    BuildTwiddles();
    SetWindow(windowKind, true, 0.0);
    return true;
}

bool CFftTransform::SetWindow(int kind, bool force, double param, double, double) {
    if (kind < kFftWindowRectangular || kind > kFftWindowGaussian) return false;
    if (!force && kind == windowKind) {
        const bool parametric = kind == kFftWindowExponential || kind == kFftWindowGaussian;
        if (!parametric || param == windowParam) return true;
    }
    windowParam = param;
    windowKind = kind;
    windowGain = FftWindowGain(kind);
    switch (kind) {
        case kFftWindowHanning:
            MakeHanningWindow(size, window.get());
            break;
        case kFftWindowFlatTop:
            MakeFlatTopWindow(size, window.get());
            break;
        case kFftWindowExponential:
            MakeExponentialWindow(size, window.get(), static_cast<float>(param));
            break;
        case kFftWindowGaussian:
            MakeGaussianWindow(size, window.get(), static_cast<float>(param));
            break;
        default:
            return true;  // rectangular: gain only, the window array is not used
    }
    WindowBuilt();
    return true;
}

void CFftTransform::MakeSineTable(int n, double table[]) {
    double t = std::sin(std::numbers::pi / n);
    double dc = 2.0 * t * t;
    double ds = std::sqrt(dc * (2.0 - dc));
    t = 2.0 * dc;
    double c = 1.0;
    double s = 0.0;
    table[n / 4] = 1.0;
    table[0] = 0.0;
    for (int i = 1; i < n / 8; ++i) {
        c -= dc;
        dc += t * c;
        s += ds;
        ds -= t * s;
        table[i] = s;
        table[n / 4 - i] = c;
    }
    if (n / 8 != 0) table[n / 8] = std::sqrt(0.5);
    for (int i = 0; i < n / 4; ++i) table[n / 2 - i] = table[i];
    for (int i = 0; i < 3 * n / 4; ++i) table[i + n / 2] = -table[i];
}

void CFftTransform::MakeBitReverse(int n, std::int32_t table[]) {
    table[0] = 0;
    int j = 0;
    for (int i = 1; i < n; ++i) {
        int k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
        table[i] = j;
    }
}

void CFftTransform::BuildTwiddles() {
    const int n = size;
    for (int k = 1; k < n; k *= 2) {
        const int d = n / (2 * k);
        for (int j = 0; j < k; ++j) {
            twiddleCos[k - 1 + j] = sineTable[j * d + n / 4];
            twiddleSin[k - 1 + j] = sineTable[j * d];
        }
    }
    BuildHalfTwiddles(n, sineTable.get(), halfTwiddles.get());
    BuildHalfTwiddles(n, sineTable.get(), halfTwiddlesSingle.get());
}

namespace {

// One stage of butterflies of span k (a multiple of 4): dx = s·im + c·re, dy = c·im − s·re on
// the upper value of each pair, then the pair becomes (lower ± d). Four lanes at a time; each
// lane is plain IEEE double arithmetic (the AVX build has no fused multiply-add), so the bits
// are those of the scalar form.
[[gnu::always_inline]] inline void StageBody(int n, int k, const double* cosine, const double* sine,
                                             double* re, double* im) {
    for (int block = 0; block < n; block += 2 * k) {
        double* lr = re + block;
        double* li = im + block;
        double* hr = lr + k;
        double* hi = li + k;
        for (int j = 0; j < k; j += 4) {
            Lanes4 c, s, xr, xi, ar, ai;
            Load(c, cosine + j);
            Load(s, sine + j);
            Load(xr, hr + j);
            Load(xi, hi + j);
            Load(ar, lr + j);
            Load(ai, li + j);
            const Lanes4 dx = s * xi + c * xr;
            const Lanes4 dy = c * xi - s * xr;
            Store(hr + j, Lanes4(ar - dx));
            Store(lr + j, Lanes4(ar + dx));
            Store(hi + j, Lanes4(ai - dy));
            Store(li + j, Lanes4(ai + dy));
        }
    }
}

// Two stages, spans k and 2k, in one pass over each group of 4k values: the stage-k
// butterflies of a group are done before the stage-2k butterflies that read them.
[[gnu::always_inline]] inline void TwoStagesBody(int n, int k, const double* cosine1, const double* sine1,
                                                 const double* cosine2, const double* sine2, double* re,
                                                 double* im) {
    for (int block = 0; block < n; block += 4 * k) {
        double* r0 = re + block;
        double* i0 = im + block;
        for (int j = 0; j < k; j += 4) {
            Lanes4 ar, ai, br, bi, cr, ci, dr, di, c, s;
            Load(ar, r0 + j);
            Load(ai, i0 + j);
            Load(br, r0 + j + k);
            Load(bi, i0 + j + k);
            Load(cr, r0 + j + 2 * k);
            Load(ci, i0 + j + 2 * k);
            Load(dr, r0 + j + 3 * k);
            Load(di, i0 + j + 3 * k);
            {
                Load(c, cosine1 + j);
                Load(s, sine1 + j);
                Lanes4 dx = s * bi + c * br, dy = c * bi - s * br;
                br = ar - dx;
                ar = ar + dx;
                bi = ai - dy;
                ai = ai + dy;
                dx = s * di + c * dr;
                dy = c * di - s * dr;
                dr = cr - dx;
                cr = cr + dx;
                di = ci - dy;
                ci = ci + dy;
            }
            {
                Load(c, cosine2 + j);
                Load(s, sine2 + j);
                const Lanes4 dx = s * ci + c * cr, dy = c * ci - s * cr;
                Store(r0 + j + 2 * k, Lanes4(ar - dx));
                Store(r0 + j, Lanes4(ar + dx));
                Store(i0 + j + 2 * k, Lanes4(ai - dy));
                Store(i0 + j, Lanes4(ai + dy));
            }
            {
                Load(c, cosine2 + k + j);
                Load(s, sine2 + k + j);
                const Lanes4 dx = s * di + c * dr, dy = c * di - s * dr;
                Store(r0 + j + 3 * k, Lanes4(br - dx));
                Store(r0 + j + k, Lanes4(br + dx));
                Store(i0 + j + 3 * k, Lanes4(bi - dy));
                Store(i0 + j + k, Lanes4(bi + dy));
            }
        }
    }
}

// The stages from span 4 on, pairwise, then the last one alone when the count is odd.
[[gnu::always_inline]] inline void LaterStagesBody(int n, const double* c, const double* s, double* re,
                                                   double* im) {
    int k = 4;
    for (; 2 * k < n; k *= 4)
        TwoStagesBody(n, k, c + (k - 1), s + (k - 1), c + (2 * k - 1), s + (2 * k - 1), re, im);
    if (k < n) StageBody(n, k, c + (k - 1), s + (k - 1), re, im);
}

MVX_FFT_TARGET_AVX void LaterStagesAvx(int n, const double* c, const double* s, double* re, double* im) {
    LaterStagesBody(n, c, s, re, im);
}

void LaterStagesBaseline(int n, const double* c, const double* s, double* re, double* im) {
    LaterStagesBody(n, c, s, re, im);
}

// The first two stages (one and two twiddles) in one pass over groups of four values; each
// butterfly keeps its arithmetic.
struct FirstTwiddles {
    double c1, s1, c2a, s2a, c2b, s2b;
};

inline void FirstStagesOfGroup(const FirstTwiddles& t, double* re, double* im) {
    auto butterfly = [&](int i, int m, double c, double s) {
        const double dx = s * im[m] + c * re[m];
        const double dy = c * im[m] - s * re[m];
        re[m] = re[i] - dx;
        re[i] += dx;
        im[m] = im[i] - dy;
        im[i] += dy;
    };
    butterfly(0, 1, t.c1, t.s1);
    butterfly(2, 3, t.c1, t.s1);
    butterfly(0, 2, t.c2a, t.s2a);
    butterfly(1, 3, t.c2b, t.s2b);
}

void FirstStages(int n, const double* cosine, const double* sine, double* re, double* im) {
    const FirstTwiddles t{cosine[0], sine[0], cosine[1], sine[1], cosine[2], sine[2]};
    for (int i = 0; i < n; i += 4) FirstStagesOfGroup(t, re + i, im + i);
}

}  // namespace

// The butterflies run stage by stage as in the textbook loop, each with exactly its
// arithmetic; only the order of independent butterflies differs, so the results are bit for
// bit the same.
void CFftTransform::ButterflySplit() const {
    FirstStages(size, twiddleCos.get(), twiddleSin.get(), splitRe, splitIm);
    LaterStages();
}

void CFftTransform::LaterStages() const {
    if (HasAvx())
        LaterStagesAvx(size, twiddleCos.get(), twiddleSin.get(), splitRe, splitIm);
    else
        LaterStagesBaseline(size, twiddleCos.get(), twiddleSin.get(), splitRe, splitIm);
}

// Bit reversal is its own inverse: the swaps leave at i the value from rev[i].
void CFftTransform::LoadSplit(const CComplex data[]) const {
    const std::int32_t* rev = bitReverse.get();
    for (int i = 0; i < size; ++i) {
        splitRe[i] = data[rev[i]].re;
        splitIm[i] = data[rev[i]].im;
    }
}

void CFftTransform::Butterfly(CComplex data[]) const {
    LoadSplit(data);
    ButterflySplit();
    for (int i = 0; i < size; ++i) data[i] = {splitRe[i], splitIm[i]};
}

// Windows the frame into bit-reversed order and runs the first two stages on each group of
// four as it is loaded.
void CFftTransform::WindowIntoSplit(const float in[]) const {
    const int n = size;
    const double gain = windowGain;
    const std::int32_t* rev = bitReverse.get();
    double* re = splitRe;
    double* im = splitIm;
    const FirstTwiddles t{twiddleCos[0], twiddleSin[0], twiddleCos[1],
                          twiddleSin[1], twiddleCos[2], twiddleSin[2]};
    const double* w = window.get();
    const bool rectangular = windowKind == kFftWindowRectangular;
    for (int i = 0; i < n; i += 4) {
        for (int q = 0; q < 4; ++q) {
            const int r = rev[i + q];
            re[i + q] = rectangular ? in[r] * gain : in[r] * w[r] * gain;
            im[i + q] = 0.0;
        }
        FirstStagesOfGroup(t, re + i, im + i);
    }
}

void CFftTransform::TransformFrame(CComplex out[], const float in[]) const {
    WindowIntoSplit(in);
    LaterStages();
    // N is a power of two: the product with 1/N is exactly the quotient.
    const double scale = 1.0 / size;
    for (int i = 0; i < size; ++i) out[i] = {splitRe[i] * scale, splitIm[i] * scale};
}

void CFftTransform::TransformCentred(CComplex out[], const CComplex in[]) const {
    LoadSplit(in);
    ButterflySplit();
    const int half = size / 2;
    for (int i = 0; i < half; ++i) {
        out[i] = {splitRe[i + half], splitIm[i + half]};
        out[i + half] = {splitRe[i], splitIm[i]};
    }
}

RealPowerFrame CFftTransform::HalfFrame(const float in[]) const {
    return {size,
            in,
            windowKind == kFftWindowRectangular ? nullptr : window.get(),
            windowGain,
            sineTable.get(),
            halfTwiddles.get(),
            splitRe,
            splitIm,
            spareRe,
            spareIm};
}

void CFftTransform::WindowBuilt() {
    std::copy(window.get(), window.get() + size, windowSingle.get());
    ++windowBuilds;
}

RealSingleFrame CFftTransform::HalfSingleFrame(const float in[]) const {
    return {size,
            in,
            windowKind == kFftWindowRectangular ? nullptr : windowSingle.get(),
            static_cast<float>(windowGain),
            sineTable.get(),
            halfTwiddlesSingle.get(),
            singleRe,
            singleIm,
            singleSpareRe,
            singleSpareIm};
}

RealPowerSums CFftTransform::RealPower(const float in[], float lines[]) const {
    return RealPowerLines(HalfFrame(in), static_cast<int>(size * 0.390625), lines);
}

void CFftTransform::RealSpectrum(CComplex out[], const float in[]) const {
    RealSpectrumBins(HalfSingleFrame(in), out);
}

void CFftTransform::HermitianCentred(float out[], const CComplex bins[]) const {
    CentredHermitianTransform(HalfSingleFrame(nullptr), bins, out);
}

void CFftTransform::PowerSpectrumFull(float out[], const float in[]) const {
    const RealPowerSums sums = RealPower(in, out);
    out[0] = static_cast<float>(sums.dc);
    out[size / 2] = static_cast<float>(sums.nyquist);
}

double CFftTransform::PowerSpectrum(float frame[]) {
    const double overall = PowerLines(frame, frame);
    for (int k = 1; k < size / 2; ++k) frame[size - k] = frame[k];  // the mirror image of the lower half
    return overall;
}

double CFftTransform::PowerLines(float lines[], const float in[]) const {
    const RealPowerSums sums = RealPower(in, lines);
    lines[0] = static_cast<float>(sums.dc);
    lines[size / 2] = static_cast<float>(4.0 * sums.nyquist);
    return (2.0 * sums.dc + sums.band) * FftPowerCorrection(windowKind);
}
