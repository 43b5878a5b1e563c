#include "dsp/fft_real_power.h"

#include <algorithm>
#include <utility>

#include "dsp/fft_lanes.h"

using namespace fftlanes;

namespace {

template <int W>
using Doubles = typename Width<W>::Doubles;

// The split real and imaginary arrays of one buffer.
struct SplitBuffer {
    double* re;
    double* im;
};

// The four values of a radix-4 butterfly (inputs at offsets 0, L/4, L/2 and 3L/4 of a transform
// of length L; then its outputs of residues 0 to 3) and the three twiddles of residues 1 to 3,
// each (c, s) standing for c − i·s.
template <typename V>
struct Quad {
    V re[4], im[4];
};
template <typename V>
struct Twiddles3 {
    V c[3], s[3];
};

// The twiddles of butterfly p of a stage whose table is tw (six runs of m values), the same in
// every lane.
template <typename V>
[[gnu::always_inline]] inline void Broadcast(Twiddles3<V>& t, const double* tw, int m, int p) {
#pragma GCC unroll 4
    for (int r = 0; r < 3; ++r) {
        t.c[r] = V{} + tw[2 * r * m + p];
        t.s[r] = V{} + tw[(2 * r + 1) * m + p];
    }
}

// x0 = a + b + c + d, x1 = (a − c) − i·(b − d), x2 = (a + c) − (b + d), x3 = (a − c) + i·(b − d),
// the last three turned by their twiddles.
template <typename V>
[[gnu::always_inline]] inline void Radix4(Quad<V>& q, const Twiddles3<V>& t) {
    const V apcr = q.re[0] + q.re[2], apci = q.im[0] + q.im[2];
    const V amcr = q.re[0] - q.re[2], amci = q.im[0] - q.im[2];
    const V bpdr = q.re[1] + q.re[3], bpdi = q.im[1] + q.im[3];
    const V bmdr = q.re[1] - q.re[3], bmdi = q.im[1] - q.im[3];
    const V xr[3] = {amcr + bmdi, apcr - bpdr, amcr - bmdi};
    const V xi[3] = {amci - bmdr, apci - bpdi, amci + bmdr};
    q.re[0] = apcr + bpdr;
    q.im[0] = apci + bpdi;
#pragma GCC unroll 4
    for (int r = 0; r < 3; ++r) {
        q.re[r + 1] = t.c[r] * xr[r] + t.s[r] * xi[r];
        q.im[r + 1] = t.c[r] * xi[r] - t.s[r] * xr[r];
    }
}

// Four rows of four lanes stored as their transpose: row k, lane j lands at out[4j + k].
[[gnu::always_inline]] inline void StoreTransposed(double* out, const Lanes4& r0, const Lanes4& r1,
                                                   const Lanes4& r2, const Lanes4& r3) {
    const Lanes4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6);
    const Lanes4 t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
    const Lanes4 t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6);
    const Lanes4 t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
    Store(out, Lanes4(__builtin_shufflevector(t0, t2, 0, 1, 4, 5)));
    Store(out + 4, Lanes4(__builtin_shufflevector(t1, t3, 0, 1, 4, 5)));
    Store(out + 8, Lanes4(__builtin_shufflevector(t0, t2, 2, 3, 6, 7)));
    Store(out + 12, Lanes4(__builtin_shufflevector(t1, t3, 2, 3, 6, 7)));
}
[[gnu::always_inline]] inline void StoreTransposed(double* out, const Lanes1& r0, const Lanes1& r1,
                                                   const Lanes1& r2, const Lanes1& r3) {
    out[0] = r0[0];
    out[1] = r1[0];
    out[2] = r2[0];
    out[3] = r3[0];
}

// The first stage of the self-sorting (Stockham) transform of length L = N/2: butterfly p reads
// the values p + j·L/4 given by `load` (lanes p .. p + W − 1) and writes 4p + j. W is 4 or 1.
template <int W, typename Loader>
[[gnu::always_inline]] inline void FirstStage(int length, const double* tw, Loader load, SplitBuffer y) {
    using V = Doubles<W>;
    const int m = length / 4;
    for (int p = 0; p < m; p += W) {
        Quad<V> q;
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) load(p + j * m, q.re[j], q.im[j]);
        Twiddles3<V> t;
#pragma GCC unroll 4
        for (int r = 0; r < 3; ++r) {
            Load(t.c[r], tw + 2 * r * m + p);
            Load(t.s[r], tw + (2 * r + 1) * m + p);
        }
        Radix4(q, t);
        StoreTransposed(y.re + 4 * p, q.re[0], q.re[1], q.re[2], q.re[3]);
        StoreTransposed(y.im + 4 * p, q.im[0], q.im[1], q.im[2], q.im[3]);
    }
}

// A later stage: `stride` interleaved transforms of length L each, value q + stride·i of the
// buffer being value i of transform q. Butterfly p of every transform at once, W lanes of q.
template <int W>
[[gnu::always_inline]] inline void LaterStage(int length, int stride, const double* tw, SplitBuffer x,
                                              SplitBuffer y) {
    using V = Doubles<W>;
    const int m = length / 4;
    for (int p = 0; p < m; ++p) {
        Twiddles3<V> t;
        Broadcast(t, tw, m, p);
        const double* in[2] = {x.re + stride * p, x.im + stride * p};
        double* out[2] = {y.re + 4 * stride * p, y.im + 4 * stride * p};
        for (int q = 0; q < stride; q += W) {
            Quad<V> v;
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j) {
                Load(v.re[j], in[0] + j * stride * m + q);
                Load(v.im[j], in[1] + j * stride * m + q);
            }
            Radix4(v, t);
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j) {
                Store(out[0] + j * stride + q, v.re[j]);
                Store(out[1] + j * stride + q, v.im[j]);
            }
        }
    }
}

// The last stage when log2(N/2) is odd: `stride` transforms of length 2.
template <int W>
[[gnu::always_inline]] inline void Radix2Stage(int stride, SplitBuffer x, SplitBuffer y) {
    using V = Doubles<W>;
    for (int q = 0; q < stride; q += W) {
        V ar, ai, br, bi;
        Load(ar, x.re + q);
        Load(ai, x.im + q);
        Load(br, x.re + stride + q);
        Load(bi, x.im + stride + q);
        Store(y.re + q, V(ar + br));
        Store(y.im + q, V(ai + bi));
        Store(y.re + stride + q, V(ar - br));
        Store(y.im + stride + q, V(ai - bi));
    }
}

// The forward transform of the N/2 values that `load` gives (natural order) into natural order:
// the stages alternate between the two buffers; returns the one holding the result.
template <typename Loader>
[[gnu::always_inline]] inline SplitBuffer HalfTransform(int half, const double* tw, Loader load,
                                                        SplitBuffer a, SplitBuffer b) {
    if (half == 2) {
        Lanes1 ar, ai, br, bi;
        load(0, ar, ai);
        load(1, br, bi);
        a.re[0] = ar[0] + br[0];
        a.im[0] = ai[0] + bi[0];
        a.re[1] = ar[0] - br[0];
        a.im[1] = ai[0] - bi[0];
        return a;
    }
    if (half >= 16)
        FirstStage<4>(half, tw, load, a);
    else
        FirstStage<1>(half, tw, load, a);
    tw += 6 * (half / 4);
    int length = half / 4, stride = 4;
    for (; length >= 4; length /= 4, stride *= 4) {
        LaterStage<4>(length, stride, tw, a, b);
        tw += 6 * (length / 4);
        std::swap(a, b);
    }
    if (length == 2) {
        Radix2Stage<4>(stride, a, b);
        std::swap(a, b);
    }
    return a;
}

// The windowed, gained samples of the frame as the transform's input: value j is samples 2j
// (real part) and 2j + 1 (imaginary part).
template <bool Windowed>
struct FrameLoader {
    const float* in;
    const double* window;
    double gain;
    [[gnu::always_inline]] void operator()(int j, Lanes4& re, Lanes4& im) const {
        Floats4 a, b;
        Load(a, in + 2 * j);
        Load(b, in + 2 * j + 4);
        Lanes4 xr = __builtin_convertvector(Floats4(__builtin_shufflevector(a, b, 0, 2, 4, 6)), Lanes4);
        Lanes4 xi = __builtin_convertvector(Floats4(__builtin_shufflevector(a, b, 1, 3, 5, 7)), Lanes4);
        if constexpr (Windowed) {
            Lanes4 wr, wi;
            LoadComplex4(wr, wi, window + 2 * j);
            xr = xr * wr;
            xi = xi * wi;
        }
        re = xr * gain;
        im = xi * gain;
    }
    [[gnu::always_inline]] void operator()(int j, Lanes1& re, Lanes1& im) const {
        if constexpr (Windowed) {
            re[0] = in[2 * j] * window[2 * j] * gain;
            im[0] = in[2 * j + 1] * window[2 * j + 1] * gain;
        } else {
            re[0] = in[2 * j] * gain;
            im[0] = in[2 * j + 1] * gain;
        }
    }
};

// Values already split into a buffer.
struct BufferLoader {
    SplitBuffer z;
    template <typename V>
    [[gnu::always_inline]] void operator()(int j, V& re, V& im) const {
        Load(re, z.re + j);
        Load(im, z.im + j);
    }
};

template <bool Windowed>
[[gnu::always_inline]] inline SplitBuffer TransformFrame(const RealPowerFrame& f) {
    const int half = f.n / 2;
    return HalfTransform(half, f.twiddles, FrameLoader<Windowed>{f.in, f.window, f.gain}, {f.re, f.im},
                         {f.spare, f.spare + half});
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
    const SplitBuffer z = TransformFrame<Windowed>(f);
    const double* re = z.re;
    const double* im = z.im;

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

// Bins 0 .. N/2 from the half-length transform Z: 2X[k] = E + W^k·O and
// 2X[N/2 − k] = conj(E − W^k·O), E and O as for the lines above.
template <bool Windowed>
[[gnu::always_inline]] inline void BinsBody(const RealPowerFrame& f, CComplex* bins) {
    const int n = f.n, half = n / 2;
    const SplitBuffer z = TransformFrame<Windowed>(f);
    const double* re = z.re;
    const double* im = z.im;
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
    // Z is built in the second half of the working pair and transformed into the first.
    const SplitBuffer packed{work, work + half};
    auto pair = [&](int k) {
        const CComplex h = k == 0 ? CComplex{bins[0].re, 0.0} : bins[k];
        const CComplex g = k == 0 ? CComplex{bins[half].re, 0.0} : ComplexConjugate(bins[half - k]);
        const double er = h.re + g.re, ei = h.im + g.im, dr = h.re - g.re, di = h.im - g.im;
        const double c = sine[k + n / 4], s = sine[k];
        const double odr = dr * c + di * s, odi = di * c - dr * s;
        packed.re[k] = er - odi;
        packed.im[k] = ei + odr;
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
        Store(packed.re + k, Lanes4(er - odi));
        Store(packed.im + k, Lanes4(ei + odr));
    }
    for (; k < half; ++k) pair(k);
    const SplitBuffer z = HalfTransform(half, f.twiddles, BufferLoader{packed}, {f.re, f.im}, packed);
    const double* re = z.re;
    const double* im = z.im;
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

// Each routine in two builds, AVX2 with fused multiply-adds and the baseline; the processor
// picks one.
template <bool Windowed>
MVX_FFT_TARGET_AVX2_FMA RealPowerSums LinesAvx2(const RealPowerFrame& f, int lastLine, float* lines) {
    return Body<Windowed>(f, lastLine, lines);
}
template <bool Windowed>
RealPowerSums LinesBaseline(const RealPowerFrame& f, int lastLine, float* lines) {
    return Body<Windowed>(f, lastLine, lines);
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
        return windowed ? LinesAvx2<true>(frame, lastLine, lines) : LinesAvx2<false>(frame, lastLine, lines);
    return windowed ? LinesBaseline<true>(frame, lastLine, lines)
                    : LinesBaseline<false>(frame, lastLine, lines);
}

// Per radix-4 stage of length L (N/2, N/8, … down to 4), with m = L/4: the cosines and sines of
// W_L^p, W_L^2p and W_L^3p for p < m, as six runs of m values.
void BuildHalfTwiddles(int n, const double sineTable[], double twiddles[]) {
    double* out = twiddles;
    for (int length = n / 2; length >= 4; length /= 4) {
        const int m = length / 4, d = n / length;
        for (int r = 1; r <= 3; ++r) {
            for (int p = 0; p < m; ++p) {
                out[(2 * r - 2) * m + p] = sineTable[r * p * d + n / 4];
                out[(2 * r - 1) * m + p] = sineTable[r * p * d];
            }
        }
        out += 6 * m;
    }
}

void RealSpectrumBins(const RealPowerFrame& frame, CComplex bins[]) {
    const bool windowed = frame.window != nullptr;
    if (HasAvx2Fma())
        windowed ? BinsAvx2<true>(frame, bins) : BinsAvx2<false>(frame, bins);
    else
        windowed ? BinsBaseline<true>(frame, bins) : BinsBaseline<false>(frame, bins);
}

void CentredHermitianTransform(const RealPowerFrame& frame, const CComplex bins[], double work[],
                               float out[]) {
    if (HasAvx2Fma())
        HermitianAvx2(frame, bins, work, out);
    else
        HermitianBaseline(frame, bins, work, out);
}
