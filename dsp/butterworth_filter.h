// Butterworth low- or high-pass filter made of second-order sections (bilinear transform),
// applied as one forward pass: a cascade of direct-form-II-transposed sections, each run over a
// short block of samples in turn, with double state and a double signal between sections. The object holds
// coefficients only: every Filter call starts from a cleared state, so one design may serve many channels.
// Embedded by value; not thread-safe while a design changes it.
#pragma once

#include <cstdint>

#include "dsp/filter_type.h"

class CButterworthFilter {
public:
    static constexpr int kMaxOrder = 1024;
    static constexpr int kMaxSections = kMaxOrder / 2;

    // Designs a low-pass at f1 (type 0) or a high-pass at f2 (type 1) of the given order.
    // False, with the previous design kept, for another type, an order outside 1 .. 1024 or a
    // corner frequency outside (0, 0.5) (zero, at or beyond Nyquist).
    bool Design(int type, float f1, float f2, int order);

    // Filters n samples; in and out may be one array. Before any design the samples pass
    // unchanged. Nothing happens for n < 1.
    void Filter(int n, const float in[], float out[]) { FilterBlock(n, in, out); }
    void FilterBlock(int n, const float in[], float out[]) const;

    int GetOrder() const { return order; }
    int GetSectionCount() const { return (order + 1) / 2; }
    // Section k: (1, a1, a2) with w0 = x + a1·w1 + a2·w2, and (b0, b1, b2).
    const double* GetDenominator(int k) const { return denominators[k]; }
    const double* GetNumerator(int k) const { return numerators[k]; }

private:
    void DesignSections(double f, double sign, int order);

    std::int32_t order = 0;
    double denominators[kMaxSections][3] = {};
    double numerators[kMaxSections][3] = {};
};
