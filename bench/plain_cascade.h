// The reference of the Butterworth filter's benchmarks: its sections as one plain fused loop,
// every section of a sample in turn, direct form II transposed with double state.
#pragma once

#include "dsp/butterworth_filter.h"

namespace {

void PlainCascade(const CButterworthFilter& filter, int n, const float* in, float* out) {
    struct Section {
        double b0, b1, b2, a1, a2, z1, z2;
    };
    const int count = filter.GetSectionCount();
    Section sections[CButterworthFilter::kMaxSections];
    for (int k = 0; k < count; ++k) {
        const double* a = filter.GetDenominator(k);
        const double* b = filter.GetNumerator(k);
        sections[k] = {b[0], b[1], b[2], a[1], a[2], 0.0, 0.0};
    }
    for (int i = 0; i < n; ++i) {
        double v = in[i];
        for (int k = 0; k < count; ++k) {
            Section& s = sections[k];
            const double y = s.b0 * v + s.z1;
            s.z1 = s.b1 * v + s.a1 * y + s.z2;
            s.z2 = s.b2 * v + s.a2 * y;
            v = y;
        }
        out[i] = static_cast<float>(v);
    }
}

}  // namespace
