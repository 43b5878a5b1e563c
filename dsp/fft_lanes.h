// Lanes of doubles for the transforms' inner loops, written with the vector extensions that GCC
// and clang share, and the choice among a routine's builds for the processor.
// Lanes are passed by reference only: a 32-byte vector passed or returned by value would change
// the calling convention between the two builds of a routine, which clang refuses.
// Stateless but for the build limit, which MVX_SIMD sets at the first use and tests lower; any thread.
#pragma once

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace fftlanes {

typedef double Lanes8 __attribute__((vector_size(64)));
typedef double Lanes4 __attribute__((vector_size(32)));
typedef double Lanes2 __attribute__((vector_size(16)));
typedef double Lanes1 __attribute__((vector_size(8)));
typedef float Floats16 __attribute__((vector_size(64)));
typedef float Floats8 __attribute__((vector_size(32)));
typedef float Floats4 __attribute__((vector_size(16)));
typedef float Floats2 __attribute__((vector_size(8)));
typedef float Floats1 __attribute__((vector_size(4)));

template <int W>
struct Width;
template <>
struct Width<8> {
    using Doubles = Lanes8;
    using Floats = Floats8;
};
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

// W lanes of T (double: 8, 4, 2 or 1; float: 16, 8, 4, 2 or 1).
template <typename T, int W>
struct LaneType;
template <int W>
struct LaneType<double, W> {
    using type = typename Width<W>::Doubles;
};
template <int W>
struct LaneType<float, W> {
    using type = typename Width<W>::Floats;
};
template <>
struct LaneType<float, 16> {
    using type = Floats16;
};
template <typename T, int W>
using LanesOf = typename LaneType<T, W>::type;

template <typename V, typename T>
[[gnu::always_inline]] inline void Load(V& v, const T* p) {
    std::memcpy(&v, p, sizeof v);
}
template <typename V, typename T>
[[gnu::always_inline]] inline void Store(T* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// The lanes in reverse order.
[[gnu::always_inline]] inline void Reverse(Lanes8& v) {
    v = __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0);
}
[[gnu::always_inline]] inline void Reverse(Lanes4& v) {
    v = Lanes4{v[3], v[2], v[1], v[0]};
}
[[gnu::always_inline]] inline void Reverse(Lanes2& v) {
    v = Lanes2{v[1], v[0]};
}
[[gnu::always_inline]] inline void Reverse(Lanes1&) {}

// The lane shuffles below, for any width W: index lists over the 2W lanes of two vectors.
template <typename V, int... I>
[[gnu::always_inline]] inline void Deinterleave(V& even, V& odd, const V& a, const V& b,
                                                std::integer_sequence<int, I...>) {
    even = __builtin_shufflevector(a, b, (2 * I)...);
    odd = __builtin_shufflevector(a, b, (2 * I + 1)...);
}
template <typename V, int... I>
[[gnu::always_inline]] inline void DeinterleaveReversed(V& even, V& odd, const V& a, const V& b,
                                                        std::integer_sequence<int, I...>) {
    constexpr int w = sizeof...(I);
    even = __builtin_shufflevector(a, b, (2 * (w - 1 - I))...);
    odd = __builtin_shufflevector(a, b, (2 * (w - 1 - I) + 1)...);
}
template <typename V, int... I>
[[gnu::always_inline]] inline void Interleave(V& low, V& high, const V& re, const V& im,
                                              std::integer_sequence<int, I...>) {
    constexpr int w = sizeof...(I);
    low = __builtin_shufflevector(re, im, ((I % 2) * w + I / 2)...);
    high = __builtin_shufflevector(re, im, ((I % 2) * w + (I + w) / 2)...);
}
template <typename V, int... I>
[[gnu::always_inline]] inline void InterleaveReversed(V& low, V& high, const V& re, const V& im,
                                                      std::integer_sequence<int, I...>) {
    constexpr int w = sizeof...(I);
    low = __builtin_shufflevector(re, im, ((I % 2) * w + w - 1 - I / 2)...);
    high = __builtin_shufflevector(re, im, ((I % 2) * w + w - 1 - (I + w) / 2)...);
}

// The mask a comparison of lanes V gives.
template <typename V>
using MaskOf = decltype(V{} < V{});

// Lanes as their bits and back.
template <typename V>
[[gnu::always_inline]] inline void ToBits(MaskOf<V>& m, const V& v) {
    std::memcpy(&m, &v, sizeof m);
}

template <typename V>
[[gnu::always_inline]] inline void FromBits(V& v, const MaskOf<V>& m) {
    std::memcpy(&v, &m, sizeof v);
}

// v = a where m is set, else b.
template <typename V>
[[gnu::always_inline]] inline void Select(V& v, const MaskOf<V>& m, const V& a, const V& b) {
    MaskOf<V> x, y;
    ToBits(x, a);
    ToBits(y, b);
    const MaskOf<V> r = (x & m) | (y & ~m);
    FromBits(v, r);
}

template <typename V, typename T>
constexpr int kLanes = sizeof(V) / sizeof(T);

// W complex values stored as (re, im) pairs from p, as their real and imaginary lanes (of a
// real frame: its even and odd samples).
template <typename V, typename T>
[[gnu::always_inline]] inline void LoadComplex(V& re, V& im, const T* p) {
    constexpr int w = kLanes<V, T>;
    if constexpr (w == 1) {
        re[0] = p[0];
        im[0] = p[1];
    } else {
        V a, b;
        Load(a, p);
        Load(b, p + w);
        Deinterleave(re, im, a, b, std::make_integer_sequence<int, w>{});
    }
}
// The same in reverse order: lane 0 holds the last pair.
template <typename V, typename T>
[[gnu::always_inline]] inline void LoadComplexReversed(V& re, V& im, const T* p) {
    constexpr int w = kLanes<V, T>;
    V a, b;
    Load(a, p);
    Load(b, p + w);
    DeinterleaveReversed(re, im, a, b, std::make_integer_sequence<int, w>{});
}
// The lanes of re and im stored as W (re, im) pairs from p.
template <typename V, typename T>
[[gnu::always_inline]] inline void StoreComplex(T* p, const V& re, const V& im) {
    constexpr int w = kLanes<V, T>;
    if constexpr (w == 1) {
        p[0] = re[0];
        p[1] = im[0];
    } else {
        V a, b;
        Interleave(a, b, re, im, std::make_integer_sequence<int, w>{});
        Store(p, a);
        Store(p + w, b);
    }
}
// The same with the pairs in reverse order: lane 0 lands in the last pair.
template <typename V, typename T>
[[gnu::always_inline]] inline void StoreComplexReversed(T* p, const V& re, const V& im) {
    constexpr int w = kLanes<V, T>;
    V a, b;
    InterleaveReversed(a, b, re, im, std::make_integer_sequence<int, w>{});
    Store(p, a);
    Store(p + w, b);
}

// The builds of a routine, narrowest first: the baseline, plain AVX (the same operations, four
// lanes wide), AVX2 with fused multiply-adds (so not bit for bit the baseline) and AVX-512 (the
// AVX2 build's arithmetic, eight lanes wide).
enum class Build { kBaseline, kAvx, kAvx2Fma, kAvx512 };

// The widest build MVX_SIMD allows, read once: "avx2" stops below AVX-512, "avx" below AVX2 and
// "baseline" at the baseline, so that one machine measures the narrower paths; unset or anything
// else allows every build.
inline int BuildLimitFromEnvironment() {
    const char* simd = std::getenv("MVX_SIMD");
    if (simd == nullptr) return static_cast<int>(Build::kAvx512);
    const std::pair<const char*, Build> names[] = {
        {"baseline", Build::kBaseline}, {"avx", Build::kAvx}, {"avx2", Build::kAvx2Fma}};
    for (const auto& [name, build] : names)
        if (std::strcmp(simd, name) == 0) return static_cast<int>(build);
    return static_cast<int>(Build::kAvx512);
}

// The widest build any routine may pick; lowering it lets tests run the narrower builds on a
// processor that has the wider ones.
inline std::atomic<int>& BuildLimit() {
    static std::atomic<int> limit{BuildLimitFromEnvironment()};
    return limit;
}
inline bool Allowed(Build build) {
    return static_cast<int>(build) <= BuildLimit().load(std::memory_order_relaxed);
}

// Whether the processor runs each build (and the limit allows it).
#if defined(__x86_64__) || defined(__i386__)
#define MVX_FFT_TARGET_AVX __attribute__((target("avx")))
#define MVX_FFT_TARGET_AVX2_FMA __attribute__((target("avx2,fma")))
#define MVX_FFT_TARGET_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx2,fma")))
inline bool HasAvx() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    return has && Allowed(Build::kAvx);
}
inline bool HasAvx2Fma() {
    static const bool has =
        (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
    return has && Allowed(Build::kAvx2Fma);
}
inline bool HasAvx512() {
    static const bool has =
        (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                                   __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                                   __builtin_cpu_supports("avx512vl"));
    return has && Allowed(Build::kAvx512);
}
#else
#define MVX_FFT_TARGET_AVX
#define MVX_FFT_TARGET_AVX2_FMA
#define MVX_FFT_TARGET_AVX512
inline bool HasAvx() {
    return false;
}
inline bool HasAvx2Fma() {
    return false;
}
inline bool HasAvx512() {
    return false;
}
#endif

// The widest build the routines run on this processor under the limit, as MVX_SIMD names it.
inline const char* ActiveBuildName() {
    if (HasAvx512()) return "avx512";
    if (HasAvx2Fma()) return "avx2";
    if (HasAvx()) return "avx";
    return "baseline";
}

}  // namespace fftlanes
