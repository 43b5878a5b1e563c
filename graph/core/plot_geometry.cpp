#include "graph/core/plot_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graph/core/draw_util.h"

AxisScale MakeAxisScale(double start, double end, int extent) {
    AxisScale axis;
    if (extent <= 0) return axis;
    axis.start = start;
    axis.perPixel = (end - start) / extent;
    axis.valid = std::isfinite(axis.perPixel) && axis.perPixel != 0.0;
    return axis;
}

namespace {

// ScaleToOffsets's values from i on, one at a time; the next i.
int ScaleToOffsetsFrom(int i, const AxisScale& axis, const float* values, int count, int fallback,
                       int* offsets) {
    for (; i < count; ++i)
        if (!ScaleToOffset(axis, values[i], offsets + i)) offsets[i] = fallback;
    return i;
}

#if defined(__x86_64__)
// Four at a time, the same division, saturation and truncation, where every value is finite and
// every offset a number (a spectrum's lines): held to the limit and truncated without choosing
// lane by lane. Otherwise none are given (0), and the values go one at a time.
// A division costs many multiplications here, so the values are first multiplied by the span's
// reciprocal, which lands within three units in the last place of the quotient: truncating
// either gives the same pixel unless a whole number lies that close (a whole pixel, or a
// quotient past 2^47). Only when some value is that close are they all divided.
template <bool Divide>
__attribute__((target("avx2"))) int ScaleToOffsetsAvx2Pass(const AxisScale& axis, const float* values,
                                                           int count, int* offsets, bool* close) {
    const __m256d start = _mm256_set1_pd(axis.start), perPixel = _mm256_set1_pd(axis.perPixel);
    const __m256d inverse = _mm256_set1_pd(1.0 / axis.perPixel);
    const __m256d high = _mm256_set1_pd(kPixelLimit), low = _mm256_set1_pd(-kPixelLimit);
    const __m256d sign = _mm256_set1_pd(-0.0), near = _mm256_set1_pd(0x1p-48);
    __m256d odd = _mm256_setzero_pd(), closeAny = _mm256_setzero_pd();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d value = _mm256_cvtps_pd(_mm_loadu_ps(values + i));
        const __m256d span = _mm256_sub_pd(value, start);
        __m256d pixels;
        if constexpr (Divide) {
            pixels = _mm256_div_pd(span, perPixel);
        } else {
            pixels = _mm256_mul_pd(span, inverse);
            const __m256d whole = _mm256_round_pd(pixels, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
            const __m256d away = _mm256_andnot_pd(sign, _mm256_sub_pd(pixels, whole));
            const __m256d bound = _mm256_mul_pd(_mm256_andnot_pd(sign, pixels), near);
            closeAny = _mm256_or_pd(closeAny, _mm256_cmp_pd(away, bound, _CMP_LT_OQ));
        }
        // Not finite (v - v is not 0), or no number.
        odd = _mm256_or_pd(odd, _mm256_cmp_pd(_mm256_sub_pd(value, value), _mm256_setzero_pd(), _CMP_NEQ_UQ));
        odd = _mm256_or_pd(odd, _mm256_cmp_pd(pixels, pixels, _CMP_UNORD_Q));
        const __m256d held = _mm256_max_pd(_mm256_min_pd(pixels, high), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(offsets + i), _mm256_cvttpd_epi32(held));
    }
    *close = !_mm256_testz_pd(closeAny, closeAny);
    return _mm256_movemask_pd(odd) != 0 ? 0 : i;
}

int ScaleToOffsetsAvx2(const AxisScale& axis, const float* values, int count, int* offsets) {
    if (!std::isfinite(1.0 / axis.perPixel)) return 0;  // a span too small to invert
    bool close = false;
    const int done = ScaleToOffsetsAvx2Pass<false>(axis, values, count, offsets, &close);
    return close ? ScaleToOffsetsAvx2Pass<true>(axis, values, count, offsets, &close) : done;
}

// Eight at a time in single precision, for an axis from zero whose offsets are held to lo .. hi
// (whole pixels below 2^24): the product with the reciprocal, both rounded to single precision,
// lies within 2^-22 of the quotient's size from it, so truncating either gives the same pixel
// unless a whole number lies within 2^-20 of that size; holding before truncating gives what
// holding after does. The count of values given, a multiple of eight, or -1 with none given when
// some value is that close or not finite.
__attribute__((target("avx2"))) int HeldOffsetsAvx2(float reciprocal, const float* values, int count, int lo,
                                                    int hi, int* offsets) {
    const __m256 inverse = _mm256_set1_ps(reciprocal);
    const __m256 low = _mm256_set1_ps(static_cast<float>(lo)), high = _mm256_set1_ps(static_cast<float>(hi));
    const __m256 sign = _mm256_set1_ps(-0.0f), near = _mm256_set1_ps(0x1p-20f);
    __m256 odd = _mm256_setzero_ps();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 value = _mm256_loadu_ps(values + i);
        const __m256 pixels = _mm256_mul_ps(value, inverse);
        const __m256 whole = _mm256_round_ps(pixels, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        const __m256 away = _mm256_andnot_ps(sign, _mm256_sub_ps(pixels, whole));
        const __m256 bound = _mm256_mul_ps(_mm256_andnot_ps(sign, pixels), near);
        odd = _mm256_or_ps(odd, _mm256_cmp_ps(away, bound, _CMP_LT_OQ));
        odd = _mm256_or_ps(odd, _mm256_cmp_ps(_mm256_sub_ps(value, value), _mm256_setzero_ps(), _CMP_NEQ_UQ));
        const __m256 held = _mm256_min_ps(_mm256_max_ps(pixels, low), high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(offsets + i), _mm256_cvttps_epi32(held));
    }
    return _mm256_testz_ps(odd, odd) ? i : -1;
}

const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

}  // namespace

void ScaleToOffsets(const AxisScale& axis, const float* values, int count, int fallback, int* offsets) {
    if (!axis.valid) {
        for (int i = 0; i < count; ++i) offsets[i] = fallback;
        return;
    }
    int i = 0;
#if defined(__x86_64__)
    if (kHasAvx2) i = ScaleToOffsetsAvx2(axis, values, count, offsets);
#endif
    ScaleToOffsetsFrom(i, axis, values, count, fallback, offsets);
}

void ScaleToHeldOffsets(const AxisScale& axis, const float* values, int count, int fallback, int lo, int hi,
                        int* offsets) {
    auto hold = [&](int from) {
        for (int i = from; i < count; ++i) offsets[i] = std::clamp(offsets[i], lo, hi);
    };
#if defined(__x86_64__)
    constexpr int kWhole = 1 << 24;  // pixels single precision holds exactly
    const auto reciprocal = static_cast<float>(1.0 / axis.perPixel);
    if (kHasAvx2 && axis.valid && axis.start == 0.0 && std::isnormal(reciprocal) && -kWhole <= lo &&
        lo <= hi && hi <= kWhole) {
        const int done = HeldOffsetsAvx2(reciprocal, values, count, lo, hi, offsets);
        if (done >= 0) {
            ScaleToOffsetsFrom(done, axis, values, count, fallback, offsets);
            return hold(done);
        }
    }
#endif
    ScaleToOffsets(axis, values, count, fallback, offsets);
    hold(0);
}

bool ValueToOffset(double value, double start, double end, int extent, int* offset) {
    return ScaleToOffset(MakeAxisScale(start, end, extent), value, offset);
}

bool OffsetToValue(double offset, int extent, double start, double end, double* value) {
    if (extent <= 0) return false;
    const double result = (end - start) / extent * offset + start;
    if (!std::isfinite(result)) return false;
    *value = result;
    return true;
}

double ClampToAxis(double value, double start, double end) {
    if (value < start) value = start;
    if (value > end) value = end;
    return value;
}

int CompareWithXRange(double v, double start, double end) {
    return CompareToRangeD(start, end, v);
}

bool XValueToPixel(const RECT& plot, double start, double end, double v, int* x) {
    int offset = 0;
    const int width = plot.right - plot.left;
    if (!ValueToOffset(v, start, end, width < 0 ? -width : width, &offset)) return false;
    *x = plot.left + offset;
    return true;
}

bool PixelToXValue(const RECT& plot, double start, double end, int x, double* v) {
    double value = 0;
    if (!OffsetToValue(static_cast<double>(x) - plot.left, plot.right - plot.left, start, end, &value))
        return false;
    *v = ClampToAxis(value, start, end);
    return true;
}

bool PixelToYValue(const RECT& plot, double start, double end, int y, double* v) {
    double value = 0;
    if (!OffsetToValue(static_cast<double>(plot.bottom) - y, plot.bottom - plot.top, start, end, &value))
        return false;
    *v = ClampToAxis(value, start, end);
    return true;
}

bool PixelToLogYValue(const RECT& plot, double start, double end, double decades, int y, double* v) {
    const int height = plot.bottom - plot.top;
    if (height <= 0 || !(start > 0.0) || !std::isfinite(decades) || decades <= 0.0) return false;
    const double perDecade = height / decades;
    const double value =
        std::pow(10.0, (std::log10(start) * perDecade + (static_cast<double>(plot.bottom) - y)) / perDecade);
    if (!std::isfinite(value)) return false;
    *v = ClampToAxis(value, start, end);
    return true;
}

int CompareWithMeasuredTime(double t, double dataLength) {
    return CompareToRangeD(0.0, dataLength, t);
}

bool MeasuredTimeToX(const RECT& plot, double dataLength, double t, int* x) {
    int offset = 0;
    if (!ValueToOffset(t, 0.0, dataLength, plot.right - plot.left, &offset)) return false;
    *x = plot.left + offset;
    return true;
}

bool XToMeasuredTime(const RECT& plot, double dataLength, int x, double* t) {
    if (x == -1) {
        *t = 0.0;
        return true;
    }
    if (x == -2) {
        *t = dataLength;
        return true;
    }
    return OffsetToValue(static_cast<double>(x) - plot.left, plot.right - plot.left, 0.0, dataLength, t);
}

int MeasuredTimeColumn(const RECT& bar, double dataLength, double t) {
    const int where = CompareWithMeasuredTime(t, dataLength);
    if (where < 0) return bar.left;
    if (where > 0) return bar.right;
    int x = bar.left;
    MeasuredTimeToX(bar, dataLength, t, &x);
    return x;
}
