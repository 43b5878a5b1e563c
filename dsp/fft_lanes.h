// Lanes of doubles for the transforms' inner loops, written with the vector extensions that GCC
// and clang share, and the choice between a routine's AVX build and its baseline build.
// Lanes are passed by reference only: a 32-byte vector passed or returned by value would change
// the calling convention between the two builds of a routine, which clang refuses.
// Everything here is stateless; any thread.
#pragma once

#include <cstring>

namespace fftlanes {

typedef double Lanes4 __attribute__((vector_size(32)));
typedef double Lanes2 __attribute__((vector_size(16)));
typedef double Lanes1 __attribute__((vector_size(8)));
typedef float Floats4 __attribute__((vector_size(16)));
typedef float Floats2 __attribute__((vector_size(8)));
typedef float Floats1 __attribute__((vector_size(4)));

template <int W>
struct Width;
template <>
struct Width<4> {
    using Doubles = Lanes4;
    using Floats = Floats4;
};
template <>
struct Width<2> {
    using Doubles = Lanes2;
    using Floats = Floats2;
};
template <>
struct Width<1> {
    using Doubles = Lanes1;
    using Floats = Floats1;
};

template <typename V, typename T>
[[gnu::always_inline]] inline void Load(V& v, const T* p) {
    std::memcpy(&v, p, sizeof v);
}
template <typename V, typename T>
[[gnu::always_inline]] inline void Store(T* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// The lanes in reverse order.
[[gnu::always_inline]] inline void Reverse(Lanes4& v) {
    v = Lanes4{v[3], v[2], v[1], v[0]};
}
[[gnu::always_inline]] inline void Reverse(Lanes2& v) {
    v = Lanes2{v[1], v[0]};
}
[[gnu::always_inline]] inline void Reverse(Lanes1&) {}

// Four complex values stored as (re, im) pairs from p, as their real and imaginary lanes.
[[gnu::always_inline]] inline void LoadComplex4(Lanes4& re, Lanes4& im, const double* p) {
    Lanes4 a, b;
    Load(a, p);
    Load(b, p + 4);
    re = __builtin_shufflevector(a, b, 0, 2, 4, 6);
    im = __builtin_shufflevector(a, b, 1, 3, 5, 7);
}
// The same four in reverse order: lane 0 holds the pair at p + 6.
[[gnu::always_inline]] inline void LoadComplex4Reversed(Lanes4& re, Lanes4& im, const double* p) {
    Lanes4 a, b;
    Load(a, p);
    Load(b, p + 4);
    re = __builtin_shufflevector(b, a, 2, 0, 6, 4);
    im = __builtin_shufflevector(b, a, 3, 1, 7, 5);
}
// The lanes of re and im stored as four (re, im) pairs from p.
[[gnu::always_inline]] inline void StoreComplex4(double* p, const Lanes4& re, const Lanes4& im) {
    const Lanes4 a = __builtin_shufflevector(re, im, 0, 4, 1, 5);
    const Lanes4 b = __builtin_shufflevector(re, im, 2, 6, 3, 7);
    Store(p, a);
    Store(p + 4, b);
}
// The same with the pairs in reverse order: lane 0 lands at p + 6.
[[gnu::always_inline]] inline void StoreComplex4Reversed(double* p, const Lanes4& re, const Lanes4& im) {
    const Lanes4 a = __builtin_shufflevector(re, im, 3, 7, 2, 6);
    const Lanes4 b = __builtin_shufflevector(re, im, 1, 5, 0, 4);
    Store(p, a);
    Store(p + 4, b);
}

// Whether the processor runs the AVX build (plain AVX: the same operations, four lanes wide)
// and the AVX2/FMA build (fused multiply-adds, so not bit for bit the baseline).
#if defined(__x86_64__) || defined(__i386__)
#define MVX_FFT_TARGET_AVX __attribute__((target("avx")))
#define MVX_FFT_TARGET_AVX2_FMA __attribute__((target("avx2,fma")))
inline bool HasAvx() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    return has;
}
inline bool HasAvx2Fma() {
    static const bool has =
        (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
    return has;
}
#else
#define MVX_FFT_TARGET_AVX
#define MVX_FFT_TARGET_AVX2_FMA
inline bool HasAvx() {
    return false;
}
inline bool HasAvx2Fma() {
    return false;
}
#endif

}  // namespace fftlanes
