// Sample-rate conversion between two whole rates by polyphase windowed-sinc interpolation with
// a rational factor U/D (U = target/g, D = source/g, g their greatest common divisor).
// Set up once with a borrowed source, then converted once. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>

// Euclid's algorithm; gcd(a, 0) = a.
int GreatestCommonDivisor(int a, int b);

class CSampleRateConverter {
public:
    static constexpr int kMaxHalfTaps = 300;

    CSampleRateConverter() { Reset(); }
    CSampleRateConverter(const CSampleRateConverter&) = delete;
    CSampleRateConverter& operator=(const CSampleRateConverter&) = delete;

    // Every field unset (counts and rates -1, widths -1.0), not ready.
    void Reset();
    // Keeps the source (borrowed until Convert) and the rates and returns the number of output
    // samples, trunc(sourceCount × targetRate / sourceRate). -1, leaving the converter not
    // ready, for a missing source, a count or rate below 1 or an output too long to count.
    int Setup(const float source[], int sourceCount, int sourceRate, int targetRate);
    // Writes the target count of samples to out. False, writing nothing, before a successful
    // Setup or when the work buffers cannot be had.
    bool Convert(float out[]);

    // Cut-off, transition width and half tap count for a pair of rates.
    void SetKernelParams(int sourceRate, int targetRate);

    float GetCutoff() const { return cutoff; }
    float GetTransitionWidth() const { return transitionWidth; }
    int GetHalfTaps() const { return halfTaps; }
    int GetTargetCount() const { return targetCount; }
    bool IsReady() const { return ready != 0; }

private:
    bool BandLimitedResample(const float src[], int srcCount, int srcRate, float out[], int outCount,
                             int outRate);
    // The 2H + 1 taps for one fractional position of the output between source samples.
    void BuildPhaseKernel(double frac);
    // Σ k[i]·work[start + i], i = 0 .. 2H.
    double DotAt(const float* k, std::int64_t start) const;

    std::unique_ptr<float[]> work;
    float transitionWidth;
    float cutoff;
    std::int32_t halfTaps;
    std::unique_ptr<float[]> kernel;
    std::uint8_t ready;
    const float* source;
    std::int32_t sourceCount;
    std::int32_t sourceRate;
    std::int32_t targetCount;
    std::int32_t targetRate;
};
