#include "dsp/fft_real_power.h"

#include <algorithm>
#include <bit>

#include "dsp/fft_lanes.h"

using namespace fftlanes;

namespace {

// The span the first pass leaves: a radix-2 pass when log2(N/2) is odd, so that radix-4 stages
// reach N/2 exactly, a radix-4 pass otherwise.
int FirstSpan(int half) {
    return (std::countr_zero(static_cast<unsigned>(half)) & 1) ? 2 : 4;
}

// Gathers values in bit-reversed order (sample pair 2j, 2j + 1 becomes value j: the real and
// imaginary parts of the half-length transform's input) and runs the stages whose twiddles are
// all 1. In a group of four the values are those of residues 0, 2, 1 and 3 of the group's
// transform; the product with −i is a swap of parts.
template <typename Sample>
[[gnu::always_inline]] inline void FirstPass(int half, const std::int32_t* rev, Sample sample, double* re,
                                             double* im) {
    if (FirstSpan(half) == 2) {
        for (int i = 0; i < half; i += 2) {
            const int a = rev[i], b = rev[i + 1];
            const double ar = sample(a), ai = sample(a + 1), br = sample(b), bi = sample(b + 1);
            re[i] = ar + br;
            im[i] = ai + bi;
            re[i + 1] = ar - br;
            im[i + 1] = ai - bi;
        }
        return;
    }
    for (int i = 0; i < half; i += 4) {
        const int p0 = rev[i], p2 = rev[i + 1], p1 = rev[i + 2], p3 = rev[i + 3];
        const double r0 = sample(p0), i0 = sample(p0 + 1), r1 = sample(p1), i1 = sample(p1 + 1);
        const double r2 = sample(p2), i2 = sample(p2 + 1), r3 = sample(p3), i3 = sample(p3 + 1);
        const double t0r = r0 + r2, t0i = i0 + i2, t1r = r0 - r2, t1i = i0 - i2;
        const double t2r = r1 + r3, t2i = i1 + i3, t3r = r1 - r3, t3i = i1 - i3;
        re[i] = t0r + t2r;
        im[i] = t0i + t2i;
        re[i + 2] = t0r - t2r;
        im[i + 2] = t0i - t2i;
        re[i + 1] = t1r + t3i;
        im[i + 1] = t1i - t3r;
        re[i + 3] = t1r - t3i;
        im[i + 3] = t1i + t3r;
    }
}

// The windowed, gained samples of the frame.
template <bool Windowed>
[[gnu::always_inline]] inline void FirstPass(const RealPowerFrame& f, double* re, double* im) {
    auto sample = [&f](int i) {
        if constexpr (Windowed) return f.in[i] * f.window[i] * f.gain;
        return f.in[i] * f.gain;
    };
    FirstPass(f.n / 2, f.bitReverse, sample, re, im);
}

// One radix-4 stage: four transforms of span k become one of 4k. At offsets 0, k, 2k and 3k of
// a block lie residues 0, 2, 1 and 3; residue p is turned by W^(p·j) with W = e^(−2πi/4k), the
// twiddle (c, s) standing for c − i·s.
template <int W>
[[gnu::always_inline]] inline void Radix4Stage(int half, int k, const double* tw, double* re, double* im) {
    using V = typename Width<W>::Doubles;
    const double *c1 = tw, *s1 = tw + k, *c2 = tw + 2 * k, *s2 = tw + 3 * k, *c3 = tw + 4 * k,
                 *s3 = tw + 5 * k;
    for (int block = 0; block < half; block += 4 * k) {
        double* r = re + block;
        double* i = im + block;
        for (int j = 0; j < k; j += W) {
            V ar, ai, br, bi, cr, ci, dr, di, c, s;
            Load(ar, r + j);
            Load(ai, i + j);
            Load(br, r + j + k);
            Load(bi, i + j + k);
            Load(cr, r + j + 2 * k);
            Load(ci, i + j + 2 * k);
            Load(dr, r + j + 3 * k);
            Load(di, i + j + 3 * k);
            Load(c, c1 + j);
            Load(s, s1 + j);
            const V x1r = cr * c + ci * s, x1i = ci * c - cr * s;
            Load(c, c2 + j);
            Load(s, s2 + j);
            const V x2r = br * c + bi * s, x2i = bi * c - br * s;
            Load(c, c3 + j);
            Load(s, s3 + j);
            const V x3r = dr * c + di * s, x3i = di * c - dr * s;
            const V t0r = ar + x2r, t0i = ai + x2i, t1r = ar - x2r, t1i = ai - x2i;
            const V t2r = x1r + x3r, t2i = x1i + x3i, t3r = x1r - x3r, t3i = x1i - x3i;
            Store(r + j, V(t0r + t2r));
            Store(i + j, V(t0i + t2i));
            Store(r + j + 2 * k, V(t0r - t2r));
            Store(i + j + 2 * k, V(t0i - t2i));
            Store(r + j + k, V(t1r + t3i));
            Store(i + j + k, V(t1i - t3r));
            Store(r + j + 3 * k, V(t1r - t3i));
            Store(i + j + 3 * k, V(t1i + t3r));
        }
    }
}

// The radix-4 stages after the first pass, up to the half-length transform.
[[gnu::always_inline]] inline void LaterStages(int half, const double* tw, double* re, double* im) {
    for (int k = FirstSpan(half); k < half; k *= 4) {
        if (k % 4 == 0)
            Radix4Stage<4>(half, k, tw, re, im);
        else
            Radix4Stage<2>(half, k, tw, re, im);
        tw += 6 * k;
    }
}

struct LineContext {
    int n;
    int half;
    double scale;  // 1/N: the separated values below are 2X
    const double* re;
    const double* im;
    const double* sine;
    float* lines;
};

// Lines k .. k + W − 1 and their partners N/2 − k …: with Z the half-length transform,
// 2X[k] = E + W^k·O with E = Z[k] + conj Z[N/2 − k], O = −i·(Z[k] − conj Z[N/2 − k]), and
// 2X[N/2 − k] = conj(E − W^k·O). The partners' lines join the band sum when High.
template <int W, bool High>
[[gnu::always_inline]] inline void LinePairs(const LineContext& x, int k, typename Width<W>::Doubles& sum) {
    using V = typename Width<W>::Doubles;
    using F = typename Width<W>::Floats;
    const int partner = x.half - k - (W - 1);
    V ar, ai, mr, mi, c, s;
    Load(ar, x.re + k);
    Load(ai, x.im + k);
    Load(mr, x.re + partner);
    Load(mi, x.im + partner);
    Reverse(mr);
    Reverse(mi);
    Load(c, x.sine + k + x.n / 4);
    Load(s, x.sine + k);
    const V er = ar + mr, ei = ai - mi, odr = ai + mi, odi = mr - ar;
    const V wr = c * odr + s * odi, wi = c * odi - s * odr;
    const V lr = (er + wr) * x.scale, li = (ei + wi) * x.scale;
    const V hr = (er - wr) * x.scale, hi = (ei - wi) * x.scale;
    const V low = lr * lr + li * li;
    V high = hr * hr + hi * hi;
    sum += low;
    if (High) sum += high;
    Store(x.lines + k, __builtin_convertvector(low, F));
    Reverse(high);
    Store(x.lines + partner, __builtin_convertvector(high, F));
}

template <bool High>
[[gnu::always_inline]] inline void LineRange(const LineContext& x, int from, int to, Lanes4& sum4,
                                             Lanes1& sum1) {
    int k = from;
    for (; k + 4 <= to; k += 4) LinePairs<4, High>(x, k, sum4);
    for (; k < to; ++k) LinePairs<1, High>(x, k, sum1);
}

template <bool Windowed>
[[gnu::always_inline]] inline RealPowerSums Body(const RealPowerFrame& f, int lastLine, float* lines) {
    const int n = f.n, half = n / 2;
    double* re = f.re;
    double* im = f.im;
    FirstPass<Windowed>(f, re, im);
    LaterStages(half, f.twiddles, re, im);

    const double scale = 1.0 / n;
    const LineContext x{n, half, scale, re, im, f.sineTable, lines};
    // Partner N/2 − k lies in the band from k = N/2 − lastLine on.
    const int quarter = half / 2, firstHigh = std::max(half - lastLine, 1);
    Lanes4 sum4 = {0.0, 0.0, 0.0, 0.0};
    Lanes1 sum1 = {0.0};
    LineRange<false>(x, 1, std::min(quarter, firstHigh), sum4, sum1);
    LineRange<true>(x, firstHigh, quarter, sum4, sum1);
    // Line N/4 is its own partner: 2X = (2·re, −2·im) of Z[N/4].
    const double qr = 2.0 * re[quarter] * scale, qi = 2.0 * im[quarter] * scale;
    const double middle = qr * qr + qi * qi;
    lines[quarter] = static_cast<float>(middle);
    const double x0 = (re[0] + im[0]) * scale, xh = (re[0] - im[0]) * scale;
    const double band = sum4[0] + sum4[1] + sum4[2] + sum4[3] + sum1[0] + middle;
    return {x0 * x0, xh * xh, band};
}

template <bool Windowed>
MVX_FFT_TARGET_AVX2_FMA RealPowerSums BodyAvx2(const RealPowerFrame& f, int lastLine, float* lines) {
    return Body<Windowed>(f, lastLine, lines);
}

template <bool Windowed>
RealPowerSums BodyBaseline(const RealPowerFrame& f, int lastLine, float* lines) {
    return Body<Windowed>(f, lastLine, lines);
}

// Bins 0 .. N/2 from the half-length transform Z: 2X[k] = E + W^k·O and
// 2X[N/2 − k] = conj(E − W^k·O), E and O as for the lines above.
template <bool Windowed>
[[gnu::always_inline]] inline void BinsBody(const RealPowerFrame& f, CComplex* bins) {
    const int n = f.n, half = n / 2;
    double* re = f.re;
    double* im = f.im;
    FirstPass<Windowed>(f, re, im);
    LaterStages(half, f.twiddles, re, im);
    const double scale = 1.0 / n, halfScale = 0.5 / n;
    const double* sine = f.sineTable;
    bins[0] = {(re[0] + im[0]) * scale, 0.0};
    bins[half] = {(re[0] - im[0]) * scale, 0.0};
    int k = 1;
    // Four lines and their partners at a time while no partner falls among the four.
    for (; k + 4 < half / 2; k += 4) {
        const int m = half - k - 3;
        Lanes4 ar, ai, mr, mi, c, s;
        Load(ar, re + k);
        Load(ai, im + k);
        Load(mr, re + m);
        Load(mi, im + m);
        Reverse(mr);
        Reverse(mi);
        Load(c, sine + k + n / 4);
        Load(s, sine + k);
        const Lanes4 er = ar + mr, ei = ai - mi, odr = ai + mi, odi = mr - ar;
        const Lanes4 wr = c * odr + s * odi, wi = c * odi - s * odr;
        const Lanes4 lr = (er + wr) * halfScale, li = (ei + wi) * halfScale;
        const Lanes4 hr = (er - wr) * halfScale, hi = (wi - ei) * halfScale;
        StoreComplex4(reinterpret_cast<double*>(bins + k), lr, li);
        StoreComplex4Reversed(reinterpret_cast<double*>(bins + m), hr, hi);
    }
    for (; k <= half / 2; ++k) {
        const int m = half - k;
        const double ar = re[k], ai = im[k], mr = re[m], mi = im[m];
        const double er = ar + mr, ei = ai - mi, odr = ai + mi, odi = mr - ar;
        const double c = sine[k + n / 4], s = sine[k];
        const double wr = c * odr + s * odi, wi = c * odi - s * odr;
        bins[m] = {(er - wr) * halfScale, (wi - ei) * halfScale};
        bins[k] = {(er + wr) * halfScale, (ei + wi) * halfScale};
    }
}

// x[m] = Σ H[k]·W^(km) over all N bins of a Hermitian H (H[N − k] = conj H[k]), which is real:
// the even and odd outputs are the real and imaginary parts of the half-length transform of
// Z[k] = (H[k] + H[k + N/2]) + i·(H[k] − H[k + N/2])·W^k, with H[k + N/2] = conj H[N/2 − k].
// The imaginary parts of bins 0 and N/2 add only to imaginary parts of x and are left out.
[[gnu::always_inline]] inline void HermitianBody(const RealPowerFrame& f, const CComplex* bins, double* work,
                                                 float* out) {
    const int n = f.n, half = n / 2;
    const double* sine = f.sineTable;
    auto pair = [&](int k) {
        const CComplex h = k == 0 ? CComplex{bins[0].re, 0.0} : bins[k];
        const CComplex g = k == 0 ? CComplex{bins[half].re, 0.0} : ComplexConjugate(bins[half - k]);
        const double er = h.re + g.re, ei = h.im + g.im, dr = h.re - g.re, di = h.im - g.im;
        const double c = sine[k + n / 4], s = sine[k];
        const double odr = dr * c + di * s, odi = di * c - dr * s;
        work[2 * k] = er - odi;
        work[2 * k + 1] = ei + odr;
    };
    pair(0);
    int k = 1;
    // Four bins at a time from 1 on, where every partner N/2 − k is an inner bin.
    for (; k + 4 <= half; k += 4) {
        Lanes4 hr, hi, gr, gi, c, s;
        LoadComplex4(hr, hi, reinterpret_cast<const double*>(bins + k));
        LoadComplex4Reversed(gr, gi, reinterpret_cast<const double*>(bins + half - k - 3));
        gi = -gi;
        Load(c, sine + k + n / 4);
        Load(s, sine + k);
        const Lanes4 er = hr + gr, ei = hi + gi, dr = hr - gr, di = hi - gi;
        const Lanes4 odr = dr * c + di * s, odi = di * c - dr * s;
        StoreComplex4(work + 2 * k, Lanes4(er - odi), Lanes4(ei + odr));
    }
    for (; k < half; ++k) pair(k);
    double* re = f.re;
    double* im = f.im;
    FirstPass(
        half, f.bitReverse, [work](int i) { return work[i]; }, re, im);
    LaterStages(half, f.twiddles, re, im);
    // Lag 0 at index N/2; eight outputs at a time where they never wrap round the end.
    const int mask = n - 1;
    int p = 0;
    for (; half % 8 == 0 && p < half; p += 4) {
        Lanes4 r, i;
        Load(r, re + p);
        Load(i, im + p);
        const Floats4 fr = __builtin_convertvector(r, Floats4), fi = __builtin_convertvector(i, Floats4);
        float* at = out + ((2 * p + half) & mask);
        Store(at, Floats4(__builtin_shufflevector(fr, fi, 0, 4, 1, 5)));
        Store(at + 4, Floats4(__builtin_shufflevector(fr, fi, 2, 6, 3, 7)));
    }
    for (; p < half; ++p) {
        out[(2 * p + half) & mask] = static_cast<float>(re[p]);
        out[(2 * p + 1 + half) & mask] = static_cast<float>(im[p]);
    }
}

template <bool Windowed>
MVX_FFT_TARGET_AVX2_FMA void BinsAvx2(const RealPowerFrame& f, CComplex* bins) {
    BinsBody<Windowed>(f, bins);
}

template <bool Windowed>
void BinsBaseline(const RealPowerFrame& f, CComplex* bins) {
    BinsBody<Windowed>(f, bins);
}

MVX_FFT_TARGET_AVX2_FMA void HermitianAvx2(const RealPowerFrame& f, const CComplex* bins, double* work,
                                           float* out) {
    HermitianBody(f, bins, work, out);
}

void HermitianBaseline(const RealPowerFrame& f, const CComplex* bins, double* work, float* out) {
    HermitianBody(f, bins, work, out);
}

}  // namespace

RealPowerSums RealPowerLines(const RealPowerFrame& frame, int lastLine, float lines[]) {
    const bool windowed = frame.window != nullptr;
    if (HasAvx2Fma())
        return windowed ? BodyAvx2<true>(frame, lastLine, lines) : BodyAvx2<false>(frame, lastLine, lines);
    return windowed ? BodyBaseline<true>(frame, lastLine, lines)
                    : BodyBaseline<false>(frame, lastLine, lines);
}

void BuildHalfTwiddles(int n, const double sineTable[], double twiddles[]) {
    const int half = n / 2;
    double* out = twiddles;
    for (int k = FirstSpan(half); k < half; k *= 4) {
        const int d = n / (4 * k);
        for (int p = 1; p <= 3; ++p) {
            for (int j = 0; j < k; ++j) {
                out[j] = sineTable[p * j * d + n / 4];
                out[k + j] = sineTable[p * j * d];
            }
            out += 2 * k;
        }
    }
}

void RealSpectrumBins(const RealPowerFrame& frame, CComplex bins[]) {
    const bool windowed = frame.window != nullptr;
    if (HasAvx2Fma()) {
        windowed ? BinsAvx2<true>(frame, bins) : BinsAvx2<false>(frame, bins);
        return;
    }
    windowed ? BinsBaseline<true>(frame, bins) : BinsBaseline<false>(frame, bins);
}

void CentredHermitianTransform(const RealPowerFrame& frame, const CComplex bins[], double work[],
                               float out[]) {
    if (HasAvx2Fma())
        HermitianAvx2(frame, bins, work, out);
    else
        HermitianBaseline(frame, bins, work, out);
}
