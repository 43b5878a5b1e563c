#include "dsp/min_max.h"

#include <cstring>

// Eight lanes in two vectors keep the comparisons independent and become packed compares (the
// compiler does not vectorise the scalar form at -O2).
void MinMax(const float* v, std::int64_t n, float* low, float* high) {
    using Lanes = float __attribute__((vector_size(16)));
    Lanes lo0, hi0;
    for (int k = 0; k < 4; ++k) lo0[k] = hi0[k] = v[0];
    Lanes lo1 = lo0, hi1 = hi0;
    std::int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Lanes x0, x1;
        std::memcpy(&x0, v + i, sizeof x0);
        std::memcpy(&x1, v + i + 4, sizeof x1);
        lo0 = x0 < lo0 ? x0 : lo0;
        hi0 = x0 > hi0 ? x0 : hi0;
        lo1 = x1 < lo1 ? x1 : lo1;
        hi1 = x1 > hi1 ? x1 : hi1;
    }
    float lo = v[0], hi = v[0];
    for (; i < n; ++i) {
        lo = v[i] < lo ? v[i] : lo;
        hi = v[i] > hi ? v[i] : hi;
    }
    for (int k = 0; k < 4; ++k) {
        lo = lo0[k] < lo ? lo0[k] : lo;
        lo = lo1[k] < lo ? lo1[k] : lo;
        hi = hi0[k] > hi ? hi0[k] : hi;
        hi = hi1[k] > hi ? hi1[k] : hi;
    }
    *low = lo;
    *high = hi;
}
