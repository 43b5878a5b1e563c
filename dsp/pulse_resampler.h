// Resampling of a uniformly sampled signal at arbitrary, ascending times (angle points of a
// rotation) by a windowed-sinc kernel whose cut-off follows the local point rate, so that the
// resampled signal does not alias. The kernel is rebuilt for every point; its tables stay
// allocated between points and only grow. Outputs are emptied on entry and filled on success;
// inputs are borrowed. One thread per kernel or resampler.
#pragma once

#include <cstdint>
#include <vector>

// Working state of the time-varying interpolation: 2H + 1 taps for one point.
struct SincKernel {
    std::uint8_t ready = 0;
    std::int32_t halfWidth = -1;
    std::int32_t length = -1;
    std::uint8_t allocated = 0;
    std::int32_t capacity = -1;
    std::vector<double> kernel;
    std::vector<double> window;
    std::vector<double> sinc;
};

// trunc(floor(18 / fc)); −1 for a cut-off that is not positive or so small that the half width
// would leave the int range.
int SincKernelHalfWidth(float fc);
// Taps at the offsets ceil(frac) − H − frac + i from the point (frac in [0, 1)); false, not
// ready, for a cut-off SincKernelHalfWidth refuses.
bool BuildSincKernel(SincKernel& kernel, double frac, float fc);
void FillHammingTable(SincKernel& kernel, double frac);
void FillSincTable(SincKernel& kernel, double frac, float fc);
// Σ kernel[k]·signal[start + k] over the taps that fall inside the signal.
double ConvolveKernel(const SincKernel& kernel, std::int64_t start, int n, const float signal[]);
void ReleaseSincKernel(SincKernel& kernel);
// The signal at time t (s): 0 outside the signal; builds the kernel when it is not ready with the
// cut-off of half the point rate (cycles per sample, at most 0.5).
double InterpolateAt(double t, float pointRate, float signalRate, int n, const float signal[],
                     SincKernel& kernel);

// first = first index with times[i] >= t0, last = last with times[i] <= t1 (−1 where none);
// both negative limits select the whole table.
void FindTimeIndexRange(int* first, int* last, double t0, double t1, int count, const double times[]);
// The signal at times[first .. last] (both negative: the whole table), a fresh kernel per
// point. The number of values, or −1 for an empty or invalid range or missing input.
int ResampleAtPoints(std::vector<float>* out, int first, int last, int count, const double times[],
                     const float rates[], float signalRate, int signalCount, const float signal[]);
int ResampleAtTimes(std::vector<float>* out, double t0, double t1, int count, const double times[],
                    const float rates[], float signalRate, int signalCount, const float signal[]);
// The same for several channels of one rate: one kernel per point serves them all.
int ResampleChannelsAtTimes(std::vector<float>* outs[], double t0, double t1, int count, const double times[],
                            const float rates[], int channels, float signalRate, int signalCount,
                            const float* const signals[]);

// One signal resampled at one table of points. Borrows both.
class CPulseResampler {
public:
    void SetSignal(float rate, int count, const float samples[]);
    void SetPulseTimes(int count, const double times[], const float rates[]);
    int Resample(std::vector<float>* out) { return ResampleRange(-1.0, -1.0, out); }
    // −1 before both the signal and the point table are set.
    int ResampleRange(double t0, double t1, std::vector<float>* out);
    void Free();

    std::int32_t pointCount = -1;
    const double* pointTimes = nullptr;
    const float* pointRates = nullptr;
    bool pointsSet = false;
    float signalRate = -1.0f;
    std::int32_t signalCount = -1;
    const float* signal = nullptr;
    bool signalSet = false;
};
