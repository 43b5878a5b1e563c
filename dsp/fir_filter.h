// Linear-phase FIR filter designed by the window method (Hamming) and applied without phase
// shift. The filter owns its coefficient, delay-line and window arrays. Not thread-safe: one
// thread uses an object at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "dsp/filter_type.h"

// w[i] = 0.54 + 0.46·cos(π·(i − M)/M) with M = (n − 1)/2 (integer division), for i < n.
// n must be at least 2.
void MakeHammingWindow(int n, double w[]);

class CFirFilter {
public:
    CFirFilter();
    ~CFirFilter() = default;
    CFirFilter(const CFirFilter&) = delete;
    CFirFilter& operator=(const CFirFilter&) = delete;

    // Designs a low-pass (f1), high-pass (f2) or band-pass (f2 .. f1) filter of an odd tap
    // count of at least 3. False, with the previous design kept, for another type or tap
    // count, for a frequency outside [0, 0.5) (a low- or high-pass corner of 0 included), a
    // band whose lower edge lies above its upper one, or when the arrays cannot be had.
    bool Design(int type, float f1, float f2, int taps);

    // Zero-phase filtering of n samples; out may be in. Returns n plus the group delay in
    // samples (0 samples included), or -1 (nothing written) for n < 0 or before a design.
    int Filter(int n, const float in[], float out[]) { return FilterBlock(n, in, out); }
    int FilterBlock(int n, const float in[], float out[]);

    // One step of the convolution over the circular delay line; 0 before a design.
    double FilterSample(double x);
    // Zeroes the taps entries of the delay line and the write index.
    void ResetDelayLine();

    int GetTaps() const { return taps; }
    double GetGroupDelay() const { return groupDelay; }
    const double* GetCoefficients() const { return coefficients.get(); }
    const double* GetWindow() const { return window.get(); }
    // Doubles each array holds (2048 until a longer design).
    int GetCapacity() const { return capacity_; }

private:
    void DesignCoefficients(int type, float f1, float f2);

    std::int32_t taps = 0;
    std::unique_ptr<double[]> coefficients;
    std::unique_ptr<double[]> delayLine;
    std::int32_t delayIndex = 0;
    double groupDelay = 0.0;
    std::unique_ptr<double[]> window;
    int capacity_ = 0;
};
