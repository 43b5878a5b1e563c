/*
 * Turns complex values into modulus and argument, and multiplies float arrays by a factor, several
 * values per step. Each public function picks a build by the CPU's features at run time; the
 * builds share one template body, which runs full blocks and finishes the tail with the same
 * kernel at width 1. The kernels work in double and narrow to float only on storing.
 */
#include "dsp/complex_polar.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/fft_lanes.h"

using namespace fftlanes;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kTanEighthPi = 0.41421356237309503;

// atan(t)/t as a polynomial in t² for |t| ≤ tan(π/8), interpolated at Chebyshev nodes (error
// below 4e-16 on the angle).
constexpr double kAtan[] = {0.999999999999999,    -0.33333333333217696, 0.19999999977885677,
                            -0.14285712638116418, 0.11111048308554018,  -0.0908952278471391,
                            0.07673478987231332,  -0.06505717861268968, 0.05024070051316659,
                            -0.025308673085775415};

// W values from X: split into real and imaginary lanes.
template <int W>
[[gnu::always_inline]] inline void Polar(const CComplex* X, double scale, float* magnitude, float* phase) {
    using V = typename Width<W>::Doubles;
    using F = typename Width<W>::Floats;
    using M = MaskOf<V>;
    V re, im;
    LoadComplex(re, im, &X->re);
    M sign, reBits, imBits;
    ToBits(sign, V(-V{}));  // the sign bit alone in every lane (−0.0)
    ToBits(reBits, re);
    ToBits(imBits, im);
    V ax, ay;
    FromBits(ax, M(reBits & ~sign));
    FromBits(ay, M(imBits & ~sign));
    // Angle of (hi, lo) with 0 ≤ lo ≤ hi, reduced once more to |t| ≤ tan(π/8) around π/4.
    const M steep = ay > ax;
    V hi, lo, num, den, a;
    Select(hi, steep, ay, ax);
    Select(lo, steep, ax, ay);
    // Above tan(π/8) the angle is measured from π/4: atan(lo/hi) = π/4 + atan((lo − hi)/(lo +
    // hi)). For 3 + 4i, hi = 4 and lo = 3, so t = −1/7 and the angle is 0.7854 − 0.1419 = 0.6435.
    const M beyond = lo > hi * kTanEighthPi;
    Select(num, beyond, V(lo - hi), lo);
    Select(den, beyond, V(lo + hi), hi);
    Select(den, M(den == 0.0), V(V{} + 1.0), den);  // 0 + 0i: angle 0 before the quadrant steps
    const V t = num / den, u = t * t;
    V p = V{} + kAtan[9];
    // Unrolled, so that the chains of the next values start while this one runs.
#pragma GCC unroll 9
    for (int i = 8; i >= 0; --i) p = p * u + kAtan[i];
    Select(a, beyond, V(V{} + kQuarterPi), V{});
    a += t * p;
    // Undoes the swap of ax and ay, so it must come before the quadrant step: 3 + 4i gives π/2 −
    // 0.6435 = 0.9273, and −3 + 4i then π − 0.9273 = 2.2143.
    Select(a, steep, V(kHalfPi - a), a);
    Select(a, M(reBits < 0), V(kPi - a), a);  // the sign bit: −0 real parts too
    M aBits;
    ToBits(aBits, a);
    // The angle is in 0 .. π here with its sign bit clear, so OR-ing in the sign of im is enough:
    // −3 − 4i gives −2.2143, and an im of −0 gives −0 or −π.
    FromBits(a, M(aBits | (imBits & sign)));
    const V norm = re * re + im * im;
    V m;
    for (int q = 0; q < W; ++q) m[q] = std::sqrt(norm[q]);
    m *= scale;
    Store(phase, __builtin_convertvector(a, F));
    Store(magnitude, __builtin_convertvector(m, F));
}

template <int Wide>
[[gnu::always_inline]] inline void Body(float* magnitude, float* phase, int count, const CComplex* X,
                                        double scale) {
    int k = 0;
    // The bound keeps a block inside the arrays: 11 values at Wide = 8 are one block and three
    // single values.
    for (; k + Wide <= count; k += Wide) Polar<Wide>(X + k, scale, magnitude + k, phase + k);
    for (; k < count; ++k) Polar<1>(X + k, scale, magnitude + k, phase + k);
}

MVX_FFT_TARGET_AVX512 void BodyAvx512(float* magnitude, float* phase, int count, const CComplex* X,
                                      double scale) {
    Body<8>(magnitude, phase, count, X, scale);
}

MVX_FFT_TARGET_AVX2_FMA void BodyAvx2(float* magnitude, float* phase, int count, const CComplex* X,
                                      double scale) {
    Body<4>(magnitude, phase, count, X, scale);
}

void BodyBaseline(float* magnitude, float* phase, int count, const CComplex* X, double scale) {
    Body<4>(magnitude, phase, count, X, scale);
}

template <int W>
[[gnu::always_inline]] inline void ScaleLanes(int k, float* out, const float* in, double factor) {
    using F = typename Width<W>::Floats;
    using V = typename Width<W>::Doubles;
    F v;
    // The whole block is loaded before it is stored, which is what lets out be in.
    Load(v, in + k);
    Store(out + k, __builtin_convertvector(V(__builtin_convertvector(v, V) * factor), F));
}

template <int Wide>
[[gnu::always_inline]] inline void ScaleBody(float* out, const float* in, int count, double factor) {
    int k = 0;
    for (; k + Wide <= count; k += Wide) ScaleLanes<Wide>(k, out, in, factor);
    for (; k < count; ++k) ScaleLanes<1>(k, out, in, factor);
}

MVX_FFT_TARGET_AVX void ScaleAvx(float* out, const float* in, int count, double factor) {
    ScaleBody<8>(out, in, count, factor);
}

void ScaleBaseline(float* out, const float* in, int count, double factor) {
    ScaleBody<4>(out, in, count, factor);
}

}  // namespace

void ScaleFloats(float out[], const float in[], int count, double factor) {
    if (HasAvx())
        ScaleAvx(out, in, count, factor);
    else
        ScaleBaseline(out, in, count, factor);
}

void ComplexToPolar(float magnitude[], float phase[], int count, const CComplex X[], double scale) {
    // The widest build is tried first; calling one the CPU lacks would stop on an illegal
    // instruction.
    if (HasAvx512())
        BodyAvx512(magnitude, phase, count, X, scale);
    else if (HasAvx2Fma())
        BodyAvx2(magnitude, phase, count, X, scale);
    else
        BodyBaseline(magnitude, phase, count, X, scale);
}
