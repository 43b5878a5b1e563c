/*
 * Computes spectra of one or two real signals, for a single frame or averaged over overlapping
 * ones: cross spectra, transfer functions, coherence, correlations and order spectra. The frame
 * and window setters record values and mark them as pending; Prepare applies them to the transform
 * and the work buffers, and must run before a frame is transformed. FrameSpectra then fills binsX
 * and binsY with bins 0 .. N/2, from which results are formed directly or through sums over
 * frames, and the upper half is mirrored where a full spectrum is wanted. The work buffers are
 * members overwritten by each computation, so one engine cannot run two at once.
 */
#include "dsp/fft_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "dsp/complex_polar.h"
#include "dsp/fft_lanes.h"

namespace {

// The size the transform is constructed with, and the longest frame SetOrderFrame accepts.
constexpr int kEngineCapacity = 32768;

int LinesOf(int n) {
    return static_cast<int>(n * 0.390625 + 1.0);
}

int StepFor(int n, double overlapPercent) {
    // The overlap is rounded to whole samples and the rest is the hop: 66.67 % of 1024 is 682.7,
    // so 683 samples overlap and the step is 341. An overlap of 100 % gives 0, and a negative one
    // a step longer than the frame.
    return n - static_cast<int>(std::floor(n * overlapPercent * 0.01 + 0.5));
}

void Clear(CComplex out[], int n) {
    std::fill(out, out + n, CComplex{});
}

}  // namespace

namespace {

// Op<W>::Run(k, args...) over bins 0 .. count − 1: Wide bins at a time, then one at a time.
template <template <int> class Op, int Wide, typename... Args>
[[gnu::always_inline]] inline void OverBins(int count, Args... args) {
    // A half spectrum has N/2 + 1 bins, an odd count for N a multiple of four, so the single-bin
    // loop has work even when the blocks fit well: 513 bins at Wide = 4 are 128 blocks and one
    // bin.
    int k = 0;
    for (; k + Wide <= count; k += Wide) Op<Wide>::Run(k, args...);
    for (; k < count; ++k) Op<1>::Run(k, args...);
}

// conj(a)·b of bins k .. k + W − 1.
template <int W>
struct ConjugateLanes {
    [[gnu::always_inline]] static void Run(int k, CComplex out[], const CComplex a[], const CComplex b[]) {
        typename fftlanes::Width<W>::Doubles ar, ai, br, bi;
        fftlanes::LoadComplex(ar, ai, &a[k].re);
        fftlanes::LoadComplex(br, bi, &b[k].re);
        // The phase of the result is that of b less that of a: a = 1 + i (45°) and b = 2i (90°)
        // give 2 + 2i (45°). Both inputs are loaded before the store, so out may be the same array
        // as a or b.
        fftlanes::StoreComplex(&out[k].re, ar * br + ai * bi, ar * bi - ai * br);
    }
};

MVX_FFT_TARGET_AVX512 void ConjugateAvx512(CComplex out[], int count, const CComplex a[],
                                           const CComplex b[]) {
    OverBins<ConjugateLanes, 8>(count, out, a, b);
}

MVX_FFT_TARGET_AVX2_FMA void ConjugateAvx2(CComplex out[], int count, const CComplex a[],
                                           const CComplex b[]) {
    OverBins<ConjugateLanes, 4>(count, out, a, b);
}

// Without AVX the lanes of four would be split into halves and shuffled through memory; a plain
// loop over the bins, which the compiler vectorises, has the same arithmetic.
void ConjugateBaseline(CComplex out[], int count, const CComplex a[], const CComplex b[]) {
    for (int k = 0; k < count; ++k) {
        const double ar = a[k].re, ai = a[k].im, br = b[k].re, bi = b[k].im;
        out[k] = {ar * br + ai * bi, ar * bi - ai * br};
    }
}

// a/b of bins k .. k + W − 1 as ComplexDivide forms it, 0 where |b|² is 0.
template <int W>
struct DivideLanes {
    [[gnu::always_inline]] static void Run(int k, CComplex out[], const CComplex a[], const CComplex b[]) {
        using V = typename fftlanes::Width<W>::Doubles;
        V ar, ai, br, bi;
        fftlanes::LoadComplex(ar, ai, &a[k].re);
        fftlanes::LoadComplex(br, bi, &b[k].re);
        // The zero test is made on |b|², so a b whose squares underflow counts as zero too: 1e−170
        // squared is 0 in double.
        const V d = br * br + bi * bi;
        const fftlanes::MaskOf<V> zero = d == 0.0;
        // Lanes with d = 0 are divided as well and yield NaN or infinity; the two selects below
        // replace them, which costs less than a branch per lane.
        V re = (ar * br + ai * bi) / d, im = (ai * br - ar * bi) / d;
        fftlanes::Select(re, zero, V{}, re);
        fftlanes::Select(im, zero, V{}, im);
        fftlanes::StoreComplex(&out[k].re, re, im);
    }
};

// Without fused multiply-adds, so that every lane has the scalar quotient's bits.
MVX_FFT_TARGET_AVX void DivideAvx(CComplex out[], int count, const CComplex a[], const CComplex b[]) {
    OverBins<DivideLanes, 4>(count, out, a, b);
}

void DivideBaseline(CComplex out[], int count, const CComplex a[], const CComplex b[]) {
    OverBins<DivideLanes, 2>(count, out, a, b);
}

// Bins n − k − W + 1 .. n − k from bins k .. k + W − 1: their conjugates, in reverse order.
// 0.0 − im keeps a zero bin's sign positive, as a transform of the whole frame leaves it.
template <int W>
[[gnu::always_inline]] inline void MirrorLanes(int k, int n, CComplex out[]) {
    using V = typename fftlanes::Width<W>::Doubles;
    V re, im;
    fftlanes::LoadComplex(re, im, &out[k].re);
    // The block's lowest target is the mirror image of its last bin: with n = 16, k = 1 and W = 4,
    // bins 1 .. 4 go to 15 .. 12, so the store starts at 16 − 1 − 3 = 12.
    fftlanes::StoreComplexReversed(&out[n - k - (W - 1)].re, re, V(V{} - im));
}

template <int Wide>
[[gnu::always_inline]] inline void MirrorBody(int n, CComplex out[]) {
    // Bins 0 and n/2 are their own mirror images and are left as they are. The loops read below
    // n/2 and write above it, so no bin is read after being overwritten. For n = 16 and Wide = 4,
    // one block covers bins 1 .. 4 and the single steps cover 5 .. 7.
    int k = 1;
    for (; k + Wide <= n / 2; k += Wide) MirrorLanes<Wide>(k, n, out);
    for (; k < n / 2; ++k) out[n - k] = {out[k].re, 0.0 - out[k].im};
}

MVX_FFT_TARGET_AVX void MirrorAvx(int n, CComplex out[]) {
    MirrorBody<4>(n, out);
}

void MirrorBaseline(int n, CComplex out[]) {
    MirrorBody<2>(n, out);
}

template <int W>
struct ScaleLanes {
    [[gnu::always_inline]] static void Run(int k, CComplex out[], const CComplex in[], double factor) {
        // A real factor treats both parts alike, so the pairs stay interleaved and W bins are
        // loaded as 2W doubles without splitting.
        typename fftlanes::Width<2 * W>::Doubles v;
        fftlanes::Load(v, &in[k].re);
        fftlanes::Store(&out[k].re, decltype(v)(v * factor));
    }
};

template <int W>
struct SumLanes {
    [[gnu::always_inline]] static void Run(int k, CComplex sum[], CComplex kept[], const CComplex added[],
                                           bool replacing) {
        typename fftlanes::Width<2 * W>::Doubles s, old, v;
        fftlanes::Load(s, &sum[k].re);
        fftlanes::Load(v, &added[k].re);
        if (replacing) {
            // The old value has to be read before kept is overwritten below. With sum = 10, kept =
            // 3 and added = 5, the sum becomes 12 and kept becomes 5.
            fftlanes::Load(old, &kept[k].re);
            s = s - old + v;
        } else {
            s = s + v;
        }
        fftlanes::Store(&sum[k].re, s);
        fftlanes::Store(&kept[k].re, v);
    }
};

// Bins k .. k + W − 1 of the coherence. An auto spectrum is real, so the product of two has no
// imaginary part and its modulus is its absolute value; lanes where it has one take hypot, one
// bin at a time.
template <int W>
struct CoherenceLanes {
    [[gnu::always_inline]] static void Run(int k, float out[], const CComplex cross[], const CComplex input[],
                                           const CComplex response[]) {
        using V = typename fftlanes::Width<W>::Doubles;
        using F = typename fftlanes::Width<W>::Floats;
        V cr, ci, ar, ai, br, bi;
        fftlanes::LoadComplex(cr, ci, &cross[k].re);
        fftlanes::LoadComplex(ar, ai, &input[k].re);
        fftlanes::LoadComplex(br, bi, &response[k].re);
        const V pr = ar * br - ai * bi, pi = ai * br + ar * bi;
        V modulus;
        // The absolute value, right only where pi is 0; the loop below replaces the other lanes.
        fftlanes::Select(modulus, fftlanes::MaskOf<V>(pr < 0.0), V(-pr), pr);
        for (int q = 0; q < W; ++q)
            if (pi[q] != 0.0) modulus[q] = std::hypot(pr[q], pi[q]);
        V c = (cr * cr + ci * ci) / modulus;
        // The comparison is false for 0 and for NaN, so a bin without power in either channel
        // gives 0, not the NaN of 0/0. A cross value of 3 + 4i with autos 10 and 5 gives 25/50 =
        // 0.5.
        fftlanes::Select(c, fftlanes::MaskOf<V>(modulus > 0.0), c, V{});
        fftlanes::Store(out + k, __builtin_convertvector(c, F));
    }
};

// conj(X)·X of bins k .. k + W − 1: |X|², with an imaginary part of exactly zero.
template <int W>
struct NormLanes {
    [[gnu::always_inline]] static void Run(int k, CComplex out[], const CComplex in[]) {
        using V = typename fftlanes::Width<W>::Doubles;
        V re, im;
        fftlanes::LoadComplex(re, im, &in[k].re);
        fftlanes::StoreComplex(&out[k].re, V(re * re + im * im), V{});
    }
};

MVX_FFT_TARGET_AVX void NormAvx(CComplex out[], int count, const CComplex in[]) {
    OverBins<NormLanes, 4>(count, out, in);
}
void NormBaseline(CComplex out[], int count, const CComplex in[]) {
    OverBins<NormLanes, 2>(count, out, in);
}

// Formed as re² + im² and not by ConjugateMultiply of a spectrum with itself: there a fused ar·bi
// − ai·br can leave a rounding residue as imaginary part, and the coherence lanes would then take
// the slow hypot path.
void AutoSpectrum(CComplex out[], int count, const CComplex in[]) {
    if (fftlanes::HasAvx())
        NormAvx(out, count, in);
    else
        NormBaseline(out, count, in);
}

MVX_FFT_TARGET_AVX void ScaleBinsAvx(CComplex out[], int count, const CComplex in[], double factor) {
    // Two bins are four doubles, one AVX register; the baseline's single bin is two doubles.
    OverBins<ScaleLanes, 2>(count, out, in, factor);
}
void ScaleBinsBaseline(CComplex out[], int count, const CComplex in[], double factor) {
    OverBins<ScaleLanes, 1>(count, out, in, factor);
}
MVX_FFT_TARGET_AVX void SumAvx(CComplex sum[], CComplex kept[], const CComplex added[], int count,
                               bool replacing) {
    OverBins<SumLanes, 2>(count, sum, kept, added, replacing);
}
void SumBaseline(CComplex sum[], CComplex kept[], const CComplex added[], int count, bool replacing) {
    OverBins<SumLanes, 1>(count, sum, kept, added, replacing);
}
MVX_FFT_TARGET_AVX void CoherenceAvx(float out[], int count, const CComplex cross[], const CComplex input[],
                                     const CComplex response[]) {
    OverBins<CoherenceLanes, 4>(count, out, cross, input, response);
}
void CoherenceBaseline(float out[], int count, const CComplex cross[], const CComplex input[],
                       const CComplex response[]) {
    OverBins<CoherenceLanes, 2>(count, out, cross, input, response);
}

}  // namespace

// Each block is loaded before it is stored, so out may be in itself; arrays that overlap with an
// offset would read bins already scaled.
void ScaleBins(CComplex out[], int count, const CComplex in[], double factor) {
    if (fftlanes::HasAvx())
        ScaleBinsAvx(out, count, in, factor);
    else
        ScaleBinsBaseline(out, count, in, factor);
}

// Keeps a moving sum: kept is the slot whose old contribution leaves the sum when replacing is
// true, and it takes the new one in either case. With replacing false, kept is not read and need
// not be initialised.
void AddToRunningSum(CComplex sum[], CComplex kept[], const CComplex added[], int count, bool replacing) {
    if (fftlanes::HasAvx())
        SumAvx(sum, kept, added, count, replacing);
    else
        SumBaseline(sum, kept, added, count, replacing);
}

// Takes spectra that are already averaged. The modulus of the cross spectrum enters squared and
// the autos unsquared, so a common factor on all three cancels.
void CoherenceOfBins(float out[], int count, const CComplex cross[], const CComplex input[],
                     const CComplex response[]) {
    if (fftlanes::HasAvx())
        CoherenceAvx(out, count, cross, input, response);
    else
        CoherenceBaseline(out, count, cross, input, response);
}

void SafeDivideBins(CComplex out[], int count, const CComplex a[], const CComplex b[]) {
    if (fftlanes::HasAvx())
        DivideAvx(out, count, a, b);
    else
        DivideBaseline(out, count, a, b);
}

// The AVX-512 and AVX2 builds may fuse multiply and add, so the last bits can differ between CPUs;
// code that compares results needs a tolerance.
void ConjugateMultiply(CComplex out[], int count, const CComplex a[], const CComplex b[]) {
    if (fftlanes::HasAvx512())
        ConjugateAvx512(out, count, a, b);
    else if (fftlanes::HasAvx2Fma())
        ConjugateAvx2(out, count, a, b);
    else
        ConjugateBaseline(out, count, a, b);
}

CFftEngine::CFftEngine() : transform(kEngineCapacity), bufferX(1024), bufferY(1024) {
    // Gives the band table valid contents from the start. It also writes outputCount, as do the
    // other setters that choose an output, so the latest of them to succeed decides its value.
    SetOctaveBands(1, 20.0f, 20000.0f);
}

CFftEngine::~CFftEngine() = default;

int CFftEngine::SetFrame(int size, float overlapPercent) {
    // The finite test has to precede StepFor, because converting a NaN or an infinity to int is
    // undefined. A step below 1 would never advance through the samples. On −1 the previous
    // settings stay in force.
    if (!transform.IsValidSize(size) || !std::isfinite(overlapPercent) || StepFor(size, overlapPercent) < 1) {
        return -1;
    }
    frameSize = size;
    overlap = overlapPercent;
    bins = size / 2 + 1;
    lines = LinesOf(size);
    UpdateOutputCount();
    // Only marked here: Prepare does the allocation and the window once, however many settings
    // change before the next computation.
    sizeReady = false;
    windowReady = false;
    return outputCount;
}

int CFftEngine::UpdateOutputCount() {
    // For N = 1024 the modes give 401, 513 and 1024 values. Another mode leaves the count as it
    // was.
    switch (lineMode) {
        case 0:
            outputCount = LinesOf(frameSize);
            break;
        case 1:
            outputCount = static_cast<int>(frameSize * 0.5 + 1.0);
            break;
        case 2:
            outputCount = frameSize;
            break;
        default:
            break;
    }
    return outputCount;
}

bool CFftEngine::SetWindow(int kind, float p1, float p2, float p3) {
    // The range test relies on the window kinds being consecutive numbers from rectangular to
    // Gaussian. The parameters are stored unchecked, and the window itself is built by Prepare.
    if (kind < kFftWindowRectangular || kind > kFftWindowGaussian) return false;
    windowKind = kind;
    windowParams[0] = p1;
    windowParams[1] = p2;
    windowParams[2] = p3;
    windowReady = false;
    return true;
}

// Nothing is checked or recomputed here; the values are read at the next band power. Only
// OrderSpectrum looks at the limit flag.
void CFftEngine::SetLineRange(int first, int last, bool limit) {
    firstLine = first;
    lastLine = last;
    limitToMaxOrder = limit;
}

int CFftEngine::SetOrderAnalysis(int resolution, float order, int width, int) {
    // The width must be odd so that a line has equally many neighbours on both sides. Writing
    // !(order > 0) refuses NaN as well. The last parameter is ignored.
    if (resolution <= 0 || !(order > 0.0f) || width <= 0 || std::fmod(width, 2.0) != 1.0) return -1;
    // An order count from settings beyond the int range is refused, not wrapped.
    if (!(resolution * static_cast<double>(order) < INT_MAX - 1)) return -1;
    orderResolution = resolution;
    maxOrder = order;
    orderWidth = width;
    // Order 0 is counted too: resolution 10 up to order 5.25 gives floor(52.5) + 1 = 53 values,
    // for orders 0, 0.1 .. 5.2.
    outputCount = static_cast<int>(std::floor(resolution * static_cast<double>(order))) + 1;
    return outputCount;
}

int CFftEngine::SetOrderFrame(int resolution, float order) {
    // The frame is made long enough for its N/2.56 lines to reach the highest order: resolution 8
    // and order 50 give 400 · 2.56 = 1024 samples, and LinesOf(1024) is again 400 + 1. The negated
    // comparison below also turns away NaN.
    const double product = resolution * static_cast<double>(order) * 2.56;
    if (!(product >= 4.0) || product > kEngineCapacity) return -1;
    const int size = static_cast<int>(product);
    if (!transform.IsValidSize(size)) return -1;
    orderFactor = static_cast<float>(order * 2.56);
    orderResolution = resolution;
    maxOrder = order;
    frameSize = size;
    bins = size / 2 + 1;
    lines = LinesOf(size);
    UpdateOutputCount();
    // A computation may already have sized the transform for another N.
    sizeReady = false;
    // The number of orders, which need not equal outputCount: that was set just above from the
    // line mode.
    return static_cast<int>(resolution * static_cast<double>(order)) + 1;
}

int CFftEngine::SetOctaveBands(int bandsPerOctave, float fLow, float fHigh) {
    // The tests up to the count come before the table is touched, so a refused call leaves the
    // previous bands usable. The negated comparisons catch NaN limits.
    if (bandsPerOctave <= 0 || !(fLow > 0.0f) || !(fHigh >= fLow) || !std::isfinite(fHigh)) return -1;
    const int first = FrequencyToBand(fLow, bandsPerOctave);
    const int last = FrequencyToBand(fHigh, bandsPerOctave);
    // Both end bands are included, so equal limits give one band.
    const int count = last - first + 1;
    if (count < 1) return -1;
    bandTable.assign(count, OctaveBand{});
    for (int j = 0; j < count; ++j) {
        OctaveBand& band = bandTable[j];
        band.index = first + j;
        band.centre = static_cast<float>(BandCentre(band.index, bandsPerOctave));
        BandEdges(&band.lower, &band.upper, band.index, bandsPerOctave);
    }
    firstBand = first;
    lastBand = last;
    bandCount = count;
    outputCount = count;
    return count;
}

void CFftEngine::Prepare() {
    // Every computation writes the buffers before reading them: a setting that kept the size
    // (each SetFrame marks it changed) leaves them as they are.
    const std::size_t n = static_cast<std::size_t>(frameSize);
    // binsX is tested besides bufferX because the constructor already gives bufferX 1024 entries,
    // which says nothing about the other buffers.
    if (!sizeReady && transform.GetSize() == frameSize && bufferX.size() == n && binsX.size() == n / 2 + 1) {
        sizeReady = true;
        windowReady = false;
    }
    if (!sizeReady) {
        transform.SetSize(frameSize);
        bufferX.assign(frameSize, CComplex{});
        bufferY.assign(frameSize, CComplex{});
        scratchX.assign(frameSize, 0.0f);
        scratchY.assign(frameSize, 0.0f);
        const std::size_t half = static_cast<std::size_t>(frameSize) / 2 + 1;
        binsX.assign(half, CComplex{});
        binsY.assign(half, CComplex{});
        sumXY.assign(half, CComplex{});
        sumXX.assign(half, 0.0);
        sumYY.assign(half, 0.0);
        sizeReady = true;
        // The resize re-applied the window without its parameter; kinds 3 and 4 need it back.
        windowReady = false;
    }
    // Has to follow the size step, which clears this flag: a window is fitted to the transform's
    // current size.
    if (!windowReady) {
        transform.SetWindow(windowKind, false, windowParams[0], windowParams[1], windowParams[2]);
        windowReady = true;
    }
}

int CFftEngine::FrameStep() const {
    return StepFor(frameSize, overlap);
}

int CFftEngine::CountFrames(int n) const {
    // Without this test a short signal would give a negative difference, which integer division
    // can round to 0 and so count as one frame.
    if (n < frameSize) return 0;
    // Only whole frames count, and leftover samples at the end are ignored: 4096 samples with N =
    // 1024 and a step of 512 give 3072/512 + 1 = 7. The step must be at least 1, which SetFrame
    // checks for the size it sets.
    return (n - frameSize) / FrameStep() + 1;
}

void CFftEngine::ToMagnitudePhase(float magnitude[], float phase[], const CComplex X[]) const {
    // Reads all frameSize bins, so a half spectrum must be mirrored before it is passed here.
    ComplexToPolar(magnitude, phase, frameSize, X, 1.0);
}

double CFftEngine::TransformWithBandPower(CComplex out[], const float x[]) {
    Prepare();
    transform.TransformFrame(out, x);
    return BandPowerFromComplex(windowKind, firstLine, lastLine, lines, out, frameSize);
}

void CFftEngine::CrossSpectrum(CComplex out[], const float x[], const float y[]) {
    CrossHalves(out, x, y);
    MirrorConjugate(out);
}

// Writes bins 0 .. N/2 and leaves the rest of out alone. For real signals the upper half holds
// nothing new, so callers that need only the lower half save the mirroring.
void CFftEngine::CrossHalves(CComplex out[], const float x[], const float y[]) {
    Prepare();
    FrameSpectra(x, y);
    ConjugateMultiply(out, frameSize / 2 + 1, binsX.data(), binsY.data());
}

void CFftEngine::CrossAndAutoHalves(CComplex cross[], CComplex autoX[], CComplex autoY[], const float x[],
                                    const float y[]) {
    Prepare();
    FrameSpectra(x, y);
    const int half = frameSize / 2;
    ConjugateMultiply(cross, half + 1, binsX.data(), binsY.data());
    AutoSpectrum(autoX, half + 1, binsX.data());
    // autoY may be null when only the input's auto spectrum is wanted; y is still transformed,
    // since the cross spectrum needs it.
    if (autoY) AutoSpectrum(autoY, half + 1, binsY.data());
}

void CFftEngine::CrossAndAutoSpectra(CComplex cross[], CComplex autoX[], CComplex autoY[], const float x[],
                                     const float y[]) {
    CrossAndAutoHalves(cross, autoX, autoY, x, y);
    MirrorConjugate(cross);
    MirrorConjugate(autoX);
    if (autoY) MirrorConjugate(autoY);
}

namespace {

// The frame less its mean, scaled to unit energy; a flat frame becomes zeros. The sums run in
// four lanes (N is a multiple of four), so that they are not one long chain of additions.
void Normalise(int n, const float in[], float out[]) {
    double s[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < n; i += 4)
        for (int q = 0; q < 4; ++q) s[q] += in[i + q];
    const double mean = ((s[0] + s[1]) + (s[2] + s[3])) / n;
    double e[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < n; i += 4) {
        for (int q = 0; q < 4; ++q) {
            const double v = in[i + q] - mean;
            e[q] += v * v;
        }
    }
    const double energy = (e[0] + e[1]) + (e[2] + e[3]);
    // A flat frame has no energy to divide by; its differences are already zero, so a scale of 1
    // keeps them. The frame 1, 3, 1, 3 has mean 2 and energy 4, and becomes −0.5, 0.5, −0.5, 0.5.
    const double scale = energy > 0.0 ? 1.0 / std::sqrt(energy) : 1.0;
    for (int i = 0; i < n; ++i) out[i] = static_cast<float>((in[i] - mean) * scale);
}

}  // namespace

// Leaves the full spectrum in bufferX and overwrites binsX with the product. The caller must have
// run Prepare, which gives both their sizes.
void CFftEngine::FrameNormalizedCrossSpectrum(const float x[], const float y[]) {
    FrameCorrelationBins(x, y);
    std::copy(binsX.begin(), binsX.end(), bufferX.begin());
    MirrorConjugate(bufferX.data());
}

// Overwrites binsX and binsY, so a caller must finish with one frame's bins before the next call.
// Sameness is judged by pointer: equal samples in two arrays are transformed twice.
void CFftEngine::FrameSpectra(const float x[], const float y[]) {
    transform.RealSpectrum(binsX.data(), x);
    // A channel with itself is transformed once.
    if (y == x)
        std::copy(binsX.begin(), binsX.end(), binsY.begin());
    else
        transform.RealSpectrum(binsY.data(), y);
}

namespace {

// N times the power of bins 1 .. N/2 − 1 (twice, for their mirror images) and N/2 of a frame's
// spectrum divided by N: by Parseval the energy of the frame less its mean.
double EnergyWithoutMean(int n, const CComplex bins[]) {
    double inner[4] = {0.0, 0.0, 0.0, 0.0};
    int k = 1;
    for (; k + 4 <= n / 2; k += 4)
        for (int q = 0; q < 4; ++q) inner[q] += ComplexNorm(bins[k + q]);
    for (; k < n / 2; ++k) inner[0] += ComplexNorm(bins[k]);
    // Bin N/2 has no mirror image and counts once. The frame 1, 3, 1, 3 has bins 2, 0 and −1 after
    // division by N, so the energy is 4 · (2 · 0 + 1) = 4, the same as summing the squared
    // differences from the mean.
    return n * (2.0 * ((inner[0] + inner[1]) + (inner[2] + inner[3])) + ComplexNorm(bins[n / 2]));
}

}  // namespace

void CFftEngine::FrameCorrelationBins(const float x[], const float y[]) {
    const int half = frameSize / 2;
    if (windowKind != kFftWindowRectangular) {
        // A window weighs the frame after the mean is taken off: that frame is transformed.
        Normalise(frameSize, x, scratchX.data());
        if (y != x) Normalise(frameSize, y, scratchY.data());
        // With y == x the same scratch pointer is passed twice, so that FrameSpectra still
        // recognises one channel and transforms it once; scratchY was not filled in that case.
        FrameSpectra(scratchX.data(), y == x ? scratchX.data() : scratchY.data());
        for (int k = 0; k <= half; ++k) binsX[k] = ComplexMultiply(ComplexConjugate(binsX[k]), binsY[k]);
        return;
    }
    // Unwindowed, the frame less its mean differs from the frame in bin 0 alone, and its energy is
    // that of the other bins: the frames are transformed as they are and the product is scaled
    // once, which spares the passes over the samples.
    FrameSpectra(x, y);
    const double ex = EnergyWithoutMean(frameSize, binsX.data());
    const double ey = y == x ? ex : EnergyWithoutMean(frameSize, binsY.data());
    // A flat frame correlates to zeros.
    const double scale = ex > 0.0 && ey > 0.0 ? 1.0 / std::sqrt(ex * ey) : 0.0;
    // Dropping bin 0 takes the means off, in step with the energies above, which leave it out.
    binsX[0] = {};
    for (int k = 1; k <= half; ++k)
        binsX[k] = ComplexMultiplyReal(ComplexMultiply(ComplexConjugate(binsX[k]), binsY[k]), scale);
}

void CFftEngine::NormalizedCrossSpectrum(CComplex out[], const float x[], const float y[]) {
    Prepare();
    FrameNormalizedCrossSpectrum(x, y);
    std::copy(bufferX.begin(), bufferX.end(), out);
}

namespace {

// A view of one frame's bins and of the running sums, owning nothing. The pointers refer to the
// engine's vectors and hold only until Prepare resizes them.
struct FrameSums {
    const CComplex* x;
    const CComplex* y;
    CComplex* xy;
    double* xx;
    double* yy;
};

// A template argument and not a run-time value, so the choice is made once per frame and not in
// the loop over bins. kStart ignores the old sum, which is why the sums need no clearing
// beforehand.
enum class SumRule { kStart, kAdd, kFold };

// sum = value, sum + value, or sum·keep + value·take.
template <SumRule R, typename V>
[[gnu::always_inline]] inline void Fold(V& sum, const V& value, double keep, double take) {
    if constexpr (R == SumRule::kStart)
        sum = value;
    else if constexpr (R == SumRule::kAdd)
        sum = sum + value;
    else
        sum = sum * keep + value * take;
}

template <SumRule R, typename V>
[[gnu::always_inline]] inline void FoldBins(const V& xr, const V& xi, const V& yr, const V& yi, V& sr, V& si,
                                            V& sx, V& sy, double keep, double take) {
    Fold<R>(sr, V(xr * yr + xi * yi), keep, take);
    Fold<R>(si, V(xr * yi - xi * yr), keep, take);
    Fold<R>(sx, V(xr * xr + xi * xi), keep, take);
    Fold<R>(sy, V(yr * yr + yi * yi), keep, take);
}

// Bins k .. k + W − 1.
template <SumRule R, int W>
[[gnu::always_inline]] inline void AccumulateLanes(int k, const FrameSums& f, double keep, double take) {
    typename fftlanes::Width<W>::Doubles xr, xi, yr, yi, sr, si, sx, sy;
    fftlanes::LoadComplex(xr, xi, &f.x[k].re);
    fftlanes::LoadComplex(yr, yi, &f.y[k].re);
    fftlanes::LoadComplex(sr, si, &f.xy[k].re);
    fftlanes::Load(sx, f.xx + k);
    fftlanes::Load(sy, f.yy + k);
    FoldBins<R>(xr, xi, yr, yi, sr, si, sx, sy, keep, take);
    fftlanes::StoreComplex(&f.xy[k].re, sr, si);
    fftlanes::Store(f.xx + k, sx);
    fftlanes::Store(f.yy + k, sy);
}

// conj(X)·Y, |X|² and |Y|² of each bin folded into the sums, Wide bins at a time. In the AVX and
// baseline builds each lane has the arithmetic of the scalar form (they have no fused
// multiply-add); the AVX-512 build fuses, in every lane alike.
template <SumRule R, int Wide>
[[gnu::always_inline]] inline void AccumulateBody(int count, const FrameSums& f, double keep, double take) {
    int k = 0;
    for (; k + Wide <= count; k += Wide) AccumulateLanes<R, Wide>(k, f, keep, take);
    for (; k < count; ++k) AccumulateLanes<R, 1>(k, f, keep, take);
}

template <SumRule R>
MVX_FFT_TARGET_AVX512 void AccumulateAvx512(int count, const FrameSums& f, double keep, double take) {
    AccumulateBody<R, 8>(count, f, keep, take);
}

template <SumRule R>
MVX_FFT_TARGET_AVX void AccumulateAvx(int count, const FrameSums& f, double keep, double take) {
    AccumulateBody<R, 4>(count, f, keep, take);
}

template <SumRule R>
void AccumulateBaseline(int count, const FrameSums& f, double keep, double take) {
    AccumulateBody<R, 4>(count, f, keep, take);
}

template <SumRule R>
void Accumulate(int count, const FrameSums& f, double keep, double take) {
    if (fftlanes::HasAvx512())
        AccumulateAvx512<R>(count, f, keep, take);
    else if (fftlanes::HasAvx())
        AccumulateAvx<R>(count, f, keep, take);
    else
        AccumulateBaseline<R>(count, f, keep, take);
}

}  // namespace

// Leaves the results in sumXY, sumXX and sumYY and returns the number of frames used. On 0, which
// an unknown mode also gives, the sums still hold an earlier computation's values, so callers must
// test for it before reading them.
int CFftEngine::AverageFrameSpectra(int n, const float x[], const float y[], int mode, int count) {
    const int frames = CountFrames(n);
    // Mode 1 sums every frame (the caller divides where the mean's division does not cancel),
    // mode 2 takes the exponential average of the first K (K < 0: every frame), starting from the
    // first frame.
    int taken = 0;
    double keep = 1.0, take = 1.0;
    if (mode == 1) {
        taken = frames;
    } else if (mode == 2) {
        const int K = count < 0 ? frames : count;
        if (K >= 1) {
            // The weights follow from K even when fewer frames exist. K = 4 keeps 0.75 and takes
            // 0.25, so frame values 8 then 4 give 7. K = 1 uses the first frame alone, and K = 0
            // never reaches the division.
            taken = std::min(K, frames);
            keep = 1.0 - 1.0 / K;
            take = 1.0 / K;
        }
    }
    const int step = FrameStep();
    const int half = frameSize / 2;
    // The first frame starts the sums; later ones are added or folded in.
    for (int j = 0; j < taken; ++j) {
        // Both channels move by the same offset, so equal pointers stay equal and the single
        // transform for y == x still applies. The last frame ends within the n samples by the way
        // CountFrames counts.
        FrameSpectra(x + static_cast<long>(j) * step, y + static_cast<long>(j) * step);
        const FrameSums sums{binsX.data(), binsY.data(), sumXY.data(), sumXX.data(), sumYY.data()};
        if (j == 0)
            Accumulate<SumRule::kStart>(half + 1, sums, keep, take);
        else if (mode == 1)
            Accumulate<SumRule::kAdd>(half + 1, sums, keep, take);
        else
            Accumulate<SumRule::kFold>(half + 1, sums, keep, take);
    }
    return taken;
}

// Expects bins 0 .. N/2 to be filled and out to have room for all frameSize bins.
void CFftEngine::MirrorConjugate(CComplex out[]) const {
    if (fftlanes::HasAvx())
        MirrorAvx(frameSize, out);
    else
        MirrorBaseline(frameSize, out);
}

void CFftEngine::AveragedCrossSpectrum(CComplex out[], int n, const float x[], const float y[], int mode,
                                       int count) {
    Prepare();
    const int taken = AverageFrameSpectra(n, x, y, mode, count);
    if (taken == 0) {
        Clear(out, frameSize);  // nothing to average: the spectrum stays zero
        return;
    }
    const int half = frameSize / 2;
    // Mode 1 leaves plain sums, which become a mean here; the weights of mode 2 already add up to
    // 1, so dividing again would shrink the result.
    for (int k = 0; k <= half; ++k) out[k] = mode == 1 ? ComplexDivideReal(sumXY[k], taken) : sumXY[k];
    MirrorConjugate(out);
}

namespace {

CComplex SafeDivide(CComplex a, CComplex b) {
    if (ComplexNorm(b) == 0.0) return {};
    return ComplexDivide(a, b);
}

// gxx and gyy are auto spectra: real and not negative.
float SafeCoherence(CComplex gxy, double gxx, double gyy) {
    const double d = gxx * gyy;
    if (d == 0.0) return 0.0f;
    return static_cast<float>(ComplexNorm(gxy) / d);
}

}  // namespace

void CFftEngine::TransferFunction(CComplex out[], const float x[], const float y[]) {
    Prepare();
    FrameSpectra(x, y);
    const int half = frameSize / 2;
    for (int k = 0; k <= half; ++k) {
        const CComplex cx = ComplexConjugate(binsX[k]);
        // Cross over auto spectrum, which equals Y/X, with a real denominator: y = 2x gives 2 in
        // the bins where x has power, and bins without any give 0.
        out[k] = SafeDivide(ComplexMultiply(cx, binsY[k]), ComplexMultiply(cx, binsX[k]));
    }
    MirrorConjugate(out);
}

void CFftEngine::AveragedTransferFunction(CComplex out[], int n, const float x[], const float y[], int mode,
                                          int count) {
    Prepare();
    const int taken = AverageFrameSpectra(n, x, y, mode, count);
    if (taken == 0) {
        Clear(out, frameSize);
        return;
    }
    // The auto spectrum of x is real; the mean's division cancels in the ratio.
    const int half = frameSize / 2;
    // A ratio of sums, so frames count by the power of x: in mode 1, amplitudes of 1 and 3 with
    // Y/X of 2 and 1 give (2 + 9)/(1 + 9) = 1.1, not 1.5.
    for (int k = 0; k <= half; ++k) out[k] = SafeDivide(sumXY[k], CComplex{sumXX[k], 0.0});
    MirrorConjugate(out);
}

void CFftEngine::Coherence(float out[], const float x[], const float y[]) {
    Prepare();
    FrameSpectra(x, y);
    const int half = frameSize / 2;
    for (int k = 0; k <= half; ++k) {
        const CComplex cx = ComplexConjugate(binsX[k]);
        // With a single frame the ratio is 1, up to rounding, wherever both channels have power;
        // it becomes telling only after averaging.
        out[k] = SafeCoherence(ComplexMultiply(cx, binsY[k]), ComplexNorm(binsX[k]), ComplexNorm(binsY[k]));
    }
    MirrorUpperHalf(out);
}

void CFftEngine::MirrorUpperHalf(float out[]) const {
    // Coherence is real, so the mirror image is a plain copy: for N = 8, bin 3 goes to bin 5. Bins
    // 0 and N/2 have no partner.
    for (int k = 1; k < frameSize / 2; ++k) out[frameSize - k] = out[k];
}

void CFftEngine::AveragedCoherence(float out[], int n, const float x[], const float y[], int mode,
                                   int count) {
    Prepare();
    if (AverageFrameSpectra(n, x, y, mode, count) == 0) {
        std::fill(out, out + frameSize, 0.0f);
        return;
    }
    // The mean's division cancels in the ratio.
    for (int k = 0; k <= frameSize / 2; ++k) out[k] = SafeCoherence(sumXY[k], sumXX[k], sumYY[k]);
    MirrorUpperHalf(out);
}

void CFftEngine::CrossCorrelation(float out[], const float x[], const float y[]) {
    Prepare();
    FrameCorrelationBins(x, y);
    transform.HermitianCentred(out, binsX.data());
}

void CFftEngine::AveragedCrossCorrelation(float out[], int n, const float x[], const float y[], int mode,
                                          int) {
    Prepare();
    const int size = frameSize;
    const int frames = CountFrames(n);
    // Only mode 1 is averaged here and the count is ignored; another mode, or too few samples for
    // one frame, gives zeros.
    if (mode != 1 || frames == 0) {
        std::fill(out, out + size, 0.0f);
        return;
    }
    const int step = FrameStep();
    const int half = size / 2;
    // Cleared because even the first frame is added, unlike AverageFrameSpectra, where it starts
    // the sums.
    std::fill(sumXY.begin(), sumXY.end(), CComplex{});
    for (int j = 0; j < frames; ++j) {
        FrameCorrelationBins(x + static_cast<long>(j) * step, y + static_cast<long>(j) * step);
        // Each frame was normalised before it is added, so loud and quiet frames weigh the same.
        // Summing the bins also needs just one inverse transform for the lot.
        for (int k = 0; k <= half; ++k) sumXY[k].AddAssign(binsX[k]);
    }
    for (int k = 0; k <= half; ++k) sumXY[k].DivideAssignReal(frames);
    transform.HermitianCentred(out, sumXY.data());
}

void CFftEngine::ApplyWeighting(float power[], int count, double df) const {
    const double* table = weighting == 1 ? AWeightingTable : (weighting == 2 ? CWeightingTable : nullptr);
    if (table == nullptr) return;
    // The table value is used as decibels of power: −20 scales a line by 0.01. Any weighting but 1
    // or 2 returned above with the lines unchanged.
    for (int k = 0; k < count; ++k)
        power[k] = static_cast<float>(power[k] * std::pow(10.0, 0.1 * InterpolateTable(table, k * df)));
}

float CFftEngine::OrderSpectrum(float out[], float rotationHz, float rate, int n, const float samples[]) {
    Prepare();
    const int size = frameSize;
    const int half = size / 2;
    // Computed afresh because outputCount may since have been set by another setter; out needs
    // room for this many values.
    const int orders = static_cast<int>(std::floor(orderResolution * static_cast<double>(maxOrder))) + 1;
    const double df = static_cast<double>(rate) / size;
    // Starts at zero, so with too few samples for one frame the orders come out as 0.
    std::vector<float> power(half + 1, 0.0f);
    if (averaging.enabled == 0) {
        if (n >= size) {
            transform.PowerSpectrumFull(power.data(), samples);
            ApplyWeighting(power.data(), half + 1, df);
        }
    } else if (averaging.mode == 0) {
        // Rounds differently from FrameStep: 10 % overlap of 1024 gives floor(921.6) = 921 here
        // and 922 there, so the two are not interchangeable.
        const int step = static_cast<int>(std::floor((100.0 - overlap) * size * 0.01));
        std::vector<float> frame(half + 1);
        std::vector<double> sum(half + 1, 0.0);
        int taken = 0;
        // Bounded by the count as well, so a step of zero cannot loop for ever.
        for (long start = 0; taken < averaging.count && start + size <= n; start += step) {
            transform.PowerSpectrumFull(frame.data(), samples + start);
            ApplyWeighting(frame.data(), half + 1, df);
            for (int k = 0; k <= half; ++k) sum[k] += frame[k];
            ++taken;
        }
        // Fewer frames than asked for are averaged over the frames taken.
        const double divisor = taken > 0 ? taken : 1.0;
        for (int k = 0; k <= half; ++k) power[k] = static_cast<float>(sum[k] / divisor);
    }
    const int h = (orderWidth - 1) / 2;
    for (int i = 0; i < orders; ++i) {
        // The line nearest to the order's frequency: with 25 Hz rotation, resolution 10 and df = 2
        // Hz, i = 20 is order 2 at 50 Hz, so the position is 25.5 and the line is 25.
        const double position = i * static_cast<double>(rotationHz) / orderResolution / df + 0.5;
        // Stays a double until the range tests have passed, since converting a NaN or a value too
        // large for int is undefined; such a position leaves the value at 0.
        const double c = std::floor(position);
        float value = 0.0f;
        if (h == 0) {
            if (c >= 0.0 && c <= half) value = power[static_cast<int>(c)];
        } else if (c + h >= 0.0 && c - h <= half) {
            const int centre = static_cast<int>(c);
            // Takes the largest line within h of the centre, not their sum, so a peak slightly off
            // its order is still found. Near the ends the window is cut to the lines that exist.
            for (int k = std::max(centre - h, 0); k <= std::min(centre + h, half); ++k)
                value = std::max(value, power[k]);
        }
        out[i] = value;
    }
    int count = lines;
    if (limitToMaxOrder) {
        const double top = rotationHz * static_cast<double>(maxOrder) / df + 0.5;
        // The limit is the line of the highest order plus the half width: 25 Hz, order 10, df = 2
        // Hz and h = 2 give 125 + 2 = 127. Clamping to −1 before the conversion keeps a large
        // negative value out of the cast.
        if (top < count) count = std::max(-1, static_cast<int>(std::max(top, -1.0)) + h);
    }
    // power has half + 1 entries, and the added h could otherwise carry the count past them.
    count = std::min(count, half + 1);
    return static_cast<float>(BandPower(windowKind, firstLine, lastLine, count, power.data()));
}
