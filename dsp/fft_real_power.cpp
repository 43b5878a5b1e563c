#include "dsp/fft_real_power.h"

#include <algorithm>
#include <utility>

#include "dsp/fft_lanes.h"

using namespace fftlanes;

namespace {

template <int W>
using Doubles = typename Width<W>::Doubles;

// The split real and imaginary arrays of one buffer.
template <typename T>
struct Split {
    T* re;
    T* im;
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
template <typename V, typename T>
[[gnu::always_inline]] inline void Broadcast(Twiddles3<V>& t, const T* tw, int m, int p) {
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
template <typename T, typename Q>
[[gnu::always_inline]] inline void StoreTransposed4(T* out, const Q& r0, const Q& r1, const Q& r2,
                                                    const Q& r3) {
    const Q t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6);
    const Q t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
    const Q t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6);
    const Q t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
    Store(out, Q(__builtin_shufflevector(t0, t2, 0, 1, 4, 5)));
    Store(out + 4, Q(__builtin_shufflevector(t1, t3, 0, 1, 4, 5)));
    Store(out + 8, Q(__builtin_shufflevector(t0, t2, 2, 3, 6, 7)));
    Store(out + 12, Q(__builtin_shufflevector(t1, t3, 2, 3, 6, 7)));
}

// Lanes 4C .. 4C + 3 of each row and every later run of four, each block of four transposed.
template <int C, typename T, typename V>
[[gnu::always_inline]] inline void StoreTransposedFrom(T* out, const V& r0, const V& r1, const V& r2,
                                                       const V& r3) {
    using Q = LanesOf<T, 4>;
    constexpr int lanes = sizeof(V) / sizeof(T);
    StoreTransposed4(out + 16 * C, Q(__builtin_shufflevector(r0, r0, 4 * C, 4 * C + 1, 4 * C + 2, 4 * C + 3)),
                     Q(__builtin_shufflevector(r1, r1, 4 * C, 4 * C + 1, 4 * C + 2, 4 * C + 3)),
                     Q(__builtin_shufflevector(r2, r2, 4 * C, 4 * C + 1, 4 * C + 2, 4 * C + 3)),
                     Q(__builtin_shufflevector(r3, r3, 4 * C, 4 * C + 1, 4 * C + 2, 4 * C + 3)));
    if constexpr (4 * (C + 1) < lanes) StoreTransposedFrom<C + 1>(out, r0, r1, r2, r3);
}

// Four rows of eight lanes the same way, in three rounds of shuffles that keep the lanes' halves
// apart until the last, which moves whole halves.
template <typename T, typename V>
[[gnu::always_inline]] inline void StoreTransposed8(T* out, const V& r0, const V& r1, const V& r2,
                                                    const V& r3) {
    const V t0 = __builtin_shufflevector(r0, r1, 0, 8, 1, 9, 4, 12, 5, 13);
    const V t1 = __builtin_shufflevector(r0, r1, 2, 10, 3, 11, 6, 14, 7, 15);
    const V t2 = __builtin_shufflevector(r2, r3, 0, 8, 1, 9, 4, 12, 5, 13);
    const V t3 = __builtin_shufflevector(r2, r3, 2, 10, 3, 11, 6, 14, 7, 15);
    const V u0 = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    const V u1 = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    const V u2 = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    const V u3 = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    Store(out, V(__builtin_shufflevector(u0, u1, 0, 1, 2, 3, 8, 9, 10, 11)));
    Store(out + 8, V(__builtin_shufflevector(u2, u3, 0, 1, 2, 3, 8, 9, 10, 11)));
    Store(out + 16, V(__builtin_shufflevector(u0, u1, 4, 5, 6, 7, 12, 13, 14, 15)));
    Store(out + 24, V(__builtin_shufflevector(u2, u3, 4, 5, 6, 7, 12, 13, 14, 15)));
}

// Four rows of W lanes (a multiple of four, or one): row k, lane j lands at out[4j + k].
template <typename T, typename V>
[[gnu::always_inline]] inline void StoreTransposed(T* out, const V& r0, const V& r1, const V& r2,
                                                   const V& r3) {
    if constexpr (sizeof(V) == 8 * sizeof(T)) {
        StoreTransposed8(out, r0, r1, r2, r3);
    } else if constexpr (sizeof(V) == sizeof(T)) {
        out[0] = r0[0];
        out[1] = r1[0];
        out[2] = r2[0];
        out[3] = r3[0];
    } else {
        StoreTransposedFrom<0>(out, r0, r1, r2, r3);
    }
}

// The first stage of the self-sorting (Stockham) transform of length L = N/2: butterfly p reads
// the values p + j·L/4 given by `load` (lanes p .. p + W − 1) and writes 4p + j. W is a multiple
// of four, or one.
template <typename T, int W, typename Loader>
[[gnu::always_inline]] inline void FirstStage(int length, const T* tw, Loader load, Split<T> y) {
    using V = LanesOf<T, W>;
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
template <typename T, int W>
[[gnu::always_inline]] inline void LaterStage(int length, int stride, const T* tw, Split<T> x, Split<T> y) {
    using V = LanesOf<T, W>;
    const int m = length / 4;
    for (int p = 0; p < m; ++p) {
        Twiddles3<V> t;
        Broadcast(t, tw, m, p);
        const T* in[2] = {x.re + stride * p, x.im + stride * p};
        T* out[2] = {y.re + 4 * stride * p, y.im + 4 * stride * p};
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
template <typename T, int W>
[[gnu::always_inline]] inline void Radix2Stage(int stride, Split<T> x, Split<T> y) {
    using V = LanesOf<T, W>;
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
// the stages alternate between the two buffers; returns the one holding the result. Wide is the
// widest lane count of the build; a stage runs that wide where its runs of values allow, else
// four lanes wide.
template <typename T, int Wide, typename Loader>
[[gnu::always_inline]] inline Split<T> HalfTransform(int half, const T* tw, Loader load, Split<T> a,
                                                     Split<T> b) {
    if (half == 2) {
        LanesOf<T, 1> ar, ai, br, bi;
        load(0, ar, ai);
        load(1, br, bi);
        a.re[0] = ar[0] + br[0];
        a.im[0] = ai[0] + bi[0];
        a.re[1] = ar[0] - br[0];
        a.im[1] = ai[0] - bi[0];
        return a;
    }
    if (half / 4 >= Wide)
        FirstStage<T, Wide>(half, tw, load, a);
    else if (half >= 16)
        FirstStage<T, 4>(half, tw, load, a);
    else
        FirstStage<T, 1>(half, tw, load, a);
    tw += 6 * (half / 4);
    int length = half / 4, stride = 4;
    for (; length >= 4; length /= 4, stride *= 4) {
        if (stride >= Wide)
            LaterStage<T, Wide>(length, stride, tw, a, b);
        else
            LaterStage<T, 4>(length, stride, tw, a, b);
        tw += 6 * (length / 4);
        std::swap(a, b);
    }
    if (length == 2) {
        if (stride >= Wide)
            Radix2Stage<T, Wide>(stride, a, b);
        else
            Radix2Stage<T, 4>(stride, a, b);
        std::swap(a, b);
    }
    return a;
}

// The windowed, gained samples of the frame as the transform's input: value j is samples 2j
// (real part) and 2j + 1 (imaginary part). The samples are windowed and gained in their own order
// and split after, which spares splitting the window.
template <typename T, bool Windowed>
struct FrameLoader {
    const float* in;
    const T* window;
    T gain;
    template <typename V>
    [[gnu::always_inline]] void operator()(int j, V& re, V& im) const {
        constexpr int w = sizeof(V) / sizeof(T);
        LanesOf<float, w> first, second;
        Load(first, in + 2 * j);
        Load(second, in + 2 * j + w);
        V a = __builtin_convertvector(first, V), b = __builtin_convertvector(second, V);
        if constexpr (Windowed) {
            V wa, wb;
            Load(wa, window + 2 * j);
            Load(wb, window + 2 * j + w);
            a = a * wa;
            b = b * wb;
        }
        Deinterleave(re, im, V(a * gain), V(b * gain), std::make_integer_sequence<int, w>{});
    }
};

// Values already split into a buffer.
template <typename T>
struct BufferLoader {
    Split<T> z;
    template <typename V>
    [[gnu::always_inline]] void operator()(int j, V& re, V& im) const {
        Load(re, z.re + j);
        Load(im, z.im + j);
    }
};

template <typename T, int Wide, bool Windowed>
[[gnu::always_inline]] inline Split<T> TransformFrame(const RealHalfFrame<T>& f) {
    const int half = f.n / 2;
    return HalfTransform<T, Wide>(half, f.twiddles, FrameLoader<T, Windowed>{f.in, f.window, f.gain},
                                  {f.re, f.im}, {f.spareRe, f.spareIm});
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

template <int Wide, bool High>
[[gnu::always_inline]] inline void LineRange(const LineContext& x, int from, int to,
                                             typename Width<Wide>::Doubles& sumWide, Lanes1& sum1) {
    int k = from;
    for (; k + Wide <= to; k += Wide) LinePairs<Wide, High>(x, k, sumWide);
    for (; k < to; ++k) LinePairs<1, High>(x, k, sum1);
}

template <int Wide, bool Windowed>
[[gnu::always_inline]] inline RealPowerSums Body(const RealPowerFrame& f, int lastLine, float* lines) {
    const int n = f.n, half = n / 2;
    const Split<double> z = TransformFrame<double, Wide, Windowed>(f);
    const double* re = z.re;
    const double* im = z.im;

    const double scale = 1.0 / n;
    const LineContext x{n, half, scale, re, im, f.sineTable, lines};
    // Partner N/2 − k lies in the band from k = N/2 − lastLine on.
    const int quarter = half / 2, firstHigh = std::max(half - lastLine, 1);
    Doubles<Wide> sumWide = {};
    Lanes1 sum1 = {0.0};
    LineRange<Wide, false>(x, 1, std::min(quarter, firstHigh), sumWide, sum1);
    LineRange<Wide, true>(x, firstHigh, quarter, sumWide, sum1);
    // Line N/4 is its own partner: 2X = (2·re, −2·im) of Z[N/4].
    const double qr = 2.0 * re[quarter] * scale, qi = 2.0 * im[quarter] * scale;
    const double middle = qr * qr + qi * qi;
    lines[quarter] = static_cast<float>(middle);
    const double x0 = (re[0] + im[0]) * scale, xh = (re[0] - im[0]) * scale;
    double wide = 0.0;
    for (int q = 0; q < Wide; ++q) wide += sumWide[q];
    const double band = wide + sum1[0] + middle;
    return {x0 * x0, xh * xh, band};
}

// W values of a buffer from p on, in double.
template <int W, typename T>
[[gnu::always_inline]] inline void LoadDoubles(Doubles<W>& v, const T* p) {
    LanesOf<T, W> t;
    Load(t, p);
    v = __builtin_convertvector(t, Doubles<W>);
}

// Bins k .. k + W − 1 and their partners, of which none falls among them (see BinsBody).
template <int W, typename T>
[[gnu::always_inline]] inline void BinLanes(Split<T> z, const double* sine, int n, int k, CComplex* bins) {
    using V = Doubles<W>;
    const int half = n / 2, m = half - k - (W - 1);
    const double halfScale = 0.5 / n;
    V ar, ai, mr, mi, c, s;
    LoadDoubles<W>(ar, z.re + k);
    LoadDoubles<W>(ai, z.im + k);
    LoadDoubles<W>(mr, z.re + m);
    LoadDoubles<W>(mi, z.im + m);
    Reverse(mr);
    Reverse(mi);
    Load(c, sine + k + n / 4);
    Load(s, sine + k);
    const V er = ar + mr, ei = ai - mi, odr = ai + mi, odi = mr - ar;
    const V wr = c * odr + s * odi, wi = c * odi - s * odr;
    const V lr = (er + wr) * halfScale, li = (ei + wi) * halfScale;
    const V hr = (er - wr) * halfScale, hi = (wi - ei) * halfScale;
    StoreComplex(reinterpret_cast<double*>(bins + k), lr, li);
    StoreComplexReversed(reinterpret_cast<double*>(bins + m), hr, hi);
}

// Bins 0 .. N/2 from the half-length transform Z: 2X[k] = E + W^k·O and
// 2X[N/2 − k] = conj(E − W^k·O), E and O as for the lines above, formed in double. Wide is the
// transform's widest lane count, Pass that of the separation.
template <typename T, int Wide, int Pass, bool Windowed>
[[gnu::always_inline]] inline void BinsBody(const RealHalfFrame<T>& f, CComplex* bins) {
    const int n = f.n, half = n / 2;
    const Split<T> z = TransformFrame<T, Wide, Windowed>(f);
    const T* re = z.re;
    const T* im = z.im;
    const double scale = 1.0 / n, halfScale = 0.5 / n;
    const double* sine = f.sineTable;
    bins[0] = {(static_cast<double>(re[0]) + im[0]) * scale, 0.0};
    bins[half] = {(static_cast<double>(re[0]) - im[0]) * scale, 0.0};
    int k = 1;
    // A run of lines and their partners at a time while no partner falls among the run.
    for (; k + Pass < half / 2; k += Pass) BinLanes<Pass>(z, sine, n, k, bins);
    for (; k + 4 < half / 2; k += 4) BinLanes<4>(z, sine, n, k, bins);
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
// Z[k] = (H[k] + H[k + N/2]) + i·(H[k] − H[k + N/2])·W^k, with H[k + N/2] = conj H[N/2 − k],
// formed in double. The imaginary parts of bins 0 and N/2 add only to imaginary parts of x and
// are left out.
template <int W, typename T>
[[gnu::always_inline]] inline void PackLanes(const CComplex* bins, const double* sine, int n, int k,
                                             Split<T> packed) {
    using V = Doubles<W>;
    using P = LanesOf<T, W>;
    const int half = n / 2;
    V hr, hi, gr, gi, c, s;
    LoadComplex(hr, hi, reinterpret_cast<const double*>(bins + k));
    LoadComplexReversed(gr, gi, reinterpret_cast<const double*>(bins + half - k - (W - 1)));
    gi = -gi;
    Load(c, sine + k + n / 4);
    Load(s, sine + k);
    const V er = hr + gr, ei = hi + gi, dr = hr - gr, di = hi - gi;
    const V odr = dr * c + di * s, odi = di * c - dr * s;
    Store(packed.re + k, __builtin_convertvector(V(er - odi), P));
    Store(packed.im + k, __builtin_convertvector(V(ei + odr), P));
}

// Outputs 2p .. 2p + 2W − 1, lag 0 at index N/2; they never wrap round the end.
template <int W, typename T>
[[gnu::always_inline]] inline void CentredLanes(Split<T> z, int n, int p, float* out) {
    using V = LanesOf<T, W>;
    using F = typename Width<W>::Floats;
    V r, i;
    Load(r, z.re + p);
    Load(i, z.im + p);
    const F fr = __builtin_convertvector(r, F), fi = __builtin_convertvector(i, F);
    StoreComplex(out + ((2 * p + n / 2) & (n - 1)), fr, fi);
}

// Wide and Pass as for the bins.
template <typename T, int Wide, int Pass>
[[gnu::always_inline]] inline void HermitianBody(const RealHalfFrame<T>& f, const CComplex* bins,
                                                 float* out) {
    const int n = f.n, half = n / 2;
    const double* sine = f.sineTable;
    // Z is built in the spare pair and transformed into the first.
    const Split<T> packed{f.spareRe, f.spareIm};
    auto pair = [&](int k) {
        const CComplex h = k == 0 ? CComplex{bins[0].re, 0.0} : bins[k];
        const CComplex g = k == 0 ? CComplex{bins[half].re, 0.0} : ComplexConjugate(bins[half - k]);
        const double er = h.re + g.re, ei = h.im + g.im, dr = h.re - g.re, di = h.im - g.im;
        const double c = sine[k + n / 4], s = sine[k];
        const double odr = dr * c + di * s, odi = di * c - dr * s;
        packed.re[k] = static_cast<T>(er - odi);
        packed.im[k] = static_cast<T>(ei + odr);
    };
    pair(0);
    int k = 1;
    // A run of bins at a time from 1 on, where every partner N/2 − k is an inner bin.
    for (; k + Pass <= half; k += Pass) PackLanes<Pass>(bins, sine, n, k, packed);
    for (; k + 4 <= half; k += 4) PackLanes<4>(bins, sine, n, k, packed);
    for (; k < half; ++k) pair(k);
    const Split<T> z =
        HalfTransform<T, Wide>(half, f.twiddles, BufferLoader<T>{packed}, {f.re, f.im}, packed);
    const T* re = z.re;
    const T* im = z.im;
    // Lag 0 at index N/2; 2W outputs at a time where they never wrap round the end.
    const int mask = n - 1;
    int p = 0;
    if (half % (2 * Pass) == 0)
        for (; p < half; p += Pass) CentredLanes<Pass>(z, n, p, out);
    for (; half % 8 == 0 && p < half; p += 4) CentredLanes<4>(z, n, p, out);
    for (; p < half; ++p) {
        out[(2 * p + half) & mask] = static_cast<float>(re[p]);
        out[(2 * p + 1 + half) & mask] = static_cast<float>(im[p]);
    }
}

// Each routine in three builds, AVX-512, AVX2 with fused multiply-adds and the baseline; the
// processor picks one. The power lines transform in double, the bins and the Hermitian transform
// in single precision, sixteen floats a lane where AVX-512 has them.
template <bool Windowed>
MVX_FFT_TARGET_AVX512 RealPowerSums LinesAvx512(const RealPowerFrame& f, int lastLine, float* lines) {
    return Body<8, Windowed>(f, lastLine, lines);
}
template <bool Windowed>
MVX_FFT_TARGET_AVX2_FMA RealPowerSums LinesAvx2(const RealPowerFrame& f, int lastLine, float* lines) {
    return Body<4, Windowed>(f, lastLine, lines);
}
template <bool Windowed>
RealPowerSums LinesBaseline(const RealPowerFrame& f, int lastLine, float* lines) {
    return Body<4, Windowed>(f, lastLine, lines);
}

template <bool Windowed>
MVX_FFT_TARGET_AVX512 void BinsAvx512(const RealSingleFrame& f, CComplex* bins) {
    BinsBody<float, 16, 8, Windowed>(f, bins);
}
template <bool Windowed>
MVX_FFT_TARGET_AVX2_FMA void BinsAvx2(const RealSingleFrame& f, CComplex* bins) {
    BinsBody<float, 8, 4, Windowed>(f, bins);
}
template <bool Windowed>
void BinsBaseline(const RealSingleFrame& f, CComplex* bins) {
    BinsBody<float, 4, 4, Windowed>(f, bins);
}

MVX_FFT_TARGET_AVX512 void HermitianAvx512(const RealSingleFrame& f, const CComplex* bins, float* out) {
    HermitianBody<float, 16, 8>(f, bins, out);
}
MVX_FFT_TARGET_AVX2_FMA void HermitianAvx2(const RealSingleFrame& f, const CComplex* bins, float* out) {
    HermitianBody<float, 8, 4>(f, bins, out);
}
void HermitianBaseline(const RealSingleFrame& f, const CComplex* bins, float* out) {
    HermitianBody<float, 4, 4>(f, bins, out);
}

// Per radix-4 stage of length L (N/2, N/8, … down to 4), with m = L/4: the cosines and sines of
// W_L^p, W_L^2p and W_L^3p for p < m, as six runs of m values.
template <typename T>
void BuildTwiddleRuns(int n, const double sineTable[], T twiddles[]) {
    T* out = twiddles;
    for (int length = n / 2; length >= 4; length /= 4) {
        const int m = length / 4, d = n / length;
        for (int r = 1; r <= 3; ++r) {
            for (int p = 0; p < m; ++p) {
                out[(2 * r - 2) * m + p] = static_cast<T>(sineTable[r * p * d + n / 4]);
                out[(2 * r - 1) * m + p] = static_cast<T>(sineTable[r * p * d]);
            }
        }
        out += 6 * m;
    }
}

}  // namespace

RealPowerSums RealPowerLines(const RealPowerFrame& frame, int lastLine, float lines[]) {
    const bool windowed = frame.window != nullptr;
    if (HasAvx512())
        return windowed ? LinesAvx512<true>(frame, lastLine, lines)
                        : LinesAvx512<false>(frame, lastLine, lines);
    if (HasAvx2Fma())
        return windowed ? LinesAvx2<true>(frame, lastLine, lines) : LinesAvx2<false>(frame, lastLine, lines);
    return windowed ? LinesBaseline<true>(frame, lastLine, lines)
                    : LinesBaseline<false>(frame, lastLine, lines);
}

void BuildHalfTwiddles(int n, const double sineTable[], double twiddles[]) {
    BuildTwiddleRuns(n, sineTable, twiddles);
}

void BuildHalfTwiddles(int n, const double sineTable[], float twiddles[]) {
    BuildTwiddleRuns(n, sineTable, twiddles);
}

void RealSpectrumBins(const RealSingleFrame& frame, CComplex bins[]) {
    const bool windowed = frame.window != nullptr;
    if (HasAvx512())
        windowed ? BinsAvx512<true>(frame, bins) : BinsAvx512<false>(frame, bins);
    else if (HasAvx2Fma())
        windowed ? BinsAvx2<true>(frame, bins) : BinsAvx2<false>(frame, bins);
    else
        windowed ? BinsBaseline<true>(frame, bins) : BinsBaseline<false>(frame, bins);
}

void CentredHermitianTransform(const RealSingleFrame& frame, const CComplex bins[], float out[]) {
    if (HasAvx512())
        HermitianAvx512(frame, bins, out);
    else if (HasAvx2Fma())
        HermitianAvx2(frame, bins, out);
    else
        HermitianBaseline(frame, bins, out);
}
