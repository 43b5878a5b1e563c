#include "dsp/butterworth_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

bool CButterworthFilter::Design(int type, float f1, float f2, int newOrder) {
    if (newOrder < 1 || newOrder > kMaxOrder) return false;
    float corner;
    double f, sign;
    if (type == kFilterLowPass) {
        corner = f1;
        f = f1;
        sign = 1.0;
    } else if (type == kFilterHighPass) {
        // The high-pass is the low-pass at 0.5 − f2 mirrored by z → −z.
        corner = f2;
        f = 0.5 - f2;
        sign = -1.0;
    } else {
        return false;
    }
    if (!(corner > 0.0f && corner < 0.5f)) return false;
    DesignSections(f, sign, newOrder);
    return true;
}

void CButterworthFilter::DesignSections(double f, double s, int n) {
    const double pi = std::numbers::pi;
    const double w = std::tan(pi * std::fmod(f, 2.0));
    const double w2 = w * w;
    for (int k = 0; k < n / 2; ++k) {
        const int m = n % 2 == 0 ? 2 * k + 1 : 2 * k + 2;
        const double c = std::cos(pi * std::fmod(static_cast<double>(m) / (2.0 * n), 2.0));
        const double d = w2 + 2.0 * c * w + 1.0;
        denominators[k][0] = 1.0;
        denominators[k][1] = -2.0 * s * (w2 - 1.0) / d;
        denominators[k][2] = -(w2 - 2.0 * c * w + 1.0) / d;
        numerators[k][0] = w2 / d;
        numerators[k][1] = 2.0 * s * w2 / d;
        numerators[k][2] = w2 / d;
    }
    if (n % 2 == 1) {
        const int k = n / 2;
        denominators[k][0] = 1.0;
        denominators[k][1] = -s * (w - 1.0) / (w + 1.0);
        denominators[k][2] = 0.0;
        numerators[k][0] = w / (w + 1.0);
        numerators[k][1] = s * w / (w + 1.0);
        numerators[k][2] = 0.0;
    }
    order = n;
}

namespace {

// Samples each section runs over before the next takes them: short enough that the sections'
// recursions of neighbouring blocks overlap in the processor, and the block stays in double.
constexpr int kBlock = 16;

// One section in direct form II transposed over n samples, its state carried in s1 and s2.
// The recursion's own additions come last, so that each sample waits on one multiply and add.
template <typename In, typename Out>
void RunSection(const double a[3], const double b[3], double& s1, double& s2, int n, const In* x, Out* y) {
    const double b0 = b[0], b1 = b[1], b2 = b[2], a1 = a[1], a2 = a[2];
    double z1 = s1, z2 = s2;
    for (int i = 0; i < n; ++i) {
        const double v = x[i];
        const double out = b0 * v + z1;
        z1 = a1 * out + (b1 * v + z2);
        z2 = a2 * out + b2 * v;
        y[i] = static_cast<Out>(out);
    }
    s1 = z1;
    s2 = z2;
}

}  // namespace

void CButterworthFilter::FilterBlock(int n, const float in[], float out[]) const {
    if (n < 1) return;
    const int sections = (order + 1) / 2;
    if (sections == 0) {
        if (in != out) std::copy_n(in, n, out);
        return;
    }
    // The state lives only for this call.
    double state1[kMaxSections];
    double state2[kMaxSections];
    std::fill_n(state1, sections, 0.0);
    std::fill_n(state2, sections, 0.0);
    double work[kBlock];
    const int last = sections - 1;
    for (int start = 0; start < n; start += kBlock) {
        const int m = std::min(kBlock, n - start);
        const float* x = in + start;
        float* y = out + start;
        if (last == 0) {
            RunSection(denominators[0], numerators[0], state1[0], state2[0], m, x, y);
            continue;
        }
        RunSection(denominators[0], numerators[0], state1[0], state2[0], m, x, work);
        for (int k = 1; k < last; ++k)
            RunSection(denominators[k], numerators[k], state1[k], state2[k], m, work, work);
        RunSection(denominators[last], numerators[last], state1[last], state2[last], m, work, y);
    }
}
