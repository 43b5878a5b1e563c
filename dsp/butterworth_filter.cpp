#include "dsp/butterworth_filter.h"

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

void CButterworthFilter::FilterBlock(int n, const float in[], float out[]) const {
    if (n < 1) return;
    const int sections = (order + 1) / 2;
    // Direct form II per section; the state lives only for this call.
    double state1[kMaxSections];
    double state2[kMaxSections];
    for (int k = 0; k < sections; ++k) state1[k] = state2[k] = 0.0;
    for (int i = 0; i < n; ++i) {
        double x = in[i];
        for (int k = 0; k < sections; ++k) {
            const double* a = denominators[k];
            const double* b = numerators[k];
            const double w0 = x + a[1] * state1[k] + a[2] * state2[k];
            x = b[0] * w0 + b[1] * state1[k] + b[2] * state2[k];
            state2[k] = state1[k];
            state1[k] = w0;
        }
        out[i] = static_cast<float>(x);
    }
}
