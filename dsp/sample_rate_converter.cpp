/*
 * Resamples a borrowed float signal from one whole rate to another with windowed-sinc kernels.
 * Setup checks and stores the job and fixes the output length; Convert then runs
 * BandLimitedResample, which derives the kernel size from the rates, pads the source with zeros
 * and forms each output as one dot product. Outputs whose index is equal modulo the reduced target
 * rate share a phase and therefore a kernel. The work and kernel buffers live only during a
 * conversion, and BuildPhaseKernel and DotAt depend on them and on halfTaps being set first.
 */
#include "dsp/sample_rate_converter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <numbers>

int GreatestCommonDivisor(int a, int b) {
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// The scalar fields have no initialisers of their own, so the constructor relies on this to set
// them.
void CSampleRateConverter::Reset() {
    work.reset();
    transitionWidth = -1.0f;
    cutoff = -1.0f;
    halfTaps = -1;
    kernel.reset();
    ready = 0;
    source = nullptr;
    sourceCount = -1;
    sourceRate = -1;
    targetCount = -1;
    targetRate = -1;
}

int CSampleRateConverter::Setup(const float src[], int srcCount, int srcRate, int outRate) {
    // Cleared before the checks, so a refused call also disables an earlier successful setup.
    ready = 0;
    if (src == nullptr || srcCount < 1 || srcRate < 1 || outRate < 1) return -1;
    // Formed in double because the product can exceed the int range. 1000 samples from 48000 to
    // 44100 give 918.75, hence 918.
    const double count = std::trunc(static_cast<double>(srcCount) * outRate / srcRate);
    if (count > std::numeric_limits<std::int32_t>::max()) return -1;
    source = src;
    sourceCount = srcCount;
    sourceRate = srcRate;
    targetRate = outRate;
    targetCount = static_cast<int>(count);
    ready = 1;
    return targetCount;
}

bool CSampleRateConverter::Convert(float out[]) {
    if (!ready) return false;
    return BandLimitedResample(source, sourceCount, sourceRate, out, targetCount, targetRate);
}

void CSampleRateConverter::SetKernelParams(int srcRate, int outRate) {
    const int lower = std::min(srcRate, outRate);
    // In cycles per source sample: 0.5 when the rate rises, half the rate ratio when it falls, so
    // that nothing above the target's half rate folds back.
    cutoff = static_cast<float>(0.5 * lower / srcRate);
    // For 48000 to 44100 this is 2·(22050 − 20947) / 48000 ≈ 0.04596, and 1.75 / 0.04596 gives 38
    // half taps.
    const double width = 2.0 * (0.5 * lower - std::trunc(0.475 * lower)) / srcRate;
    // H comes from the double width: from the float one the quotient can fall just below a
    // whole number.
    const double h = std::trunc(1.75 / width);
    // The cap bounds the cost of strong reductions: 48000 to 1000 would ask for well over 1000
    // half taps. The width is then the one that belongs to 300, 1.75 / 300.
    if (h > kMaxHalfTaps) {
        halfTaps = kMaxHalfTaps;
        transitionWidth = 0.0058333334f;
    } else {
        halfTaps = static_cast<int>(h);
        transitionWidth = static_cast<float>(width);
    }
}

void CSampleRateConverter::BuildPhaseKernel(double frac) {
    const double pi = std::numbers::pi;
    const int h = halfTaps;
    const double fc = cutoff;
    auto tap = [&](double x) {
        // A Hamming window centred on the output position, falling to 0.08 at x = ±h.
        const double window = 0.54 + 0.46 * std::cos(pi * x / h);
        return static_cast<float>(window * std::sin(2.0 * pi * fc * x) / (pi * x));
    };
    float* k = kernel.get();
    if (frac == 0.0) {
        // The limit of the sinc at x = 0, where tap would divide by zero. The remaining taps are
        // symmetric, so each is computed once.
        k[h] = static_cast<float>(2.0 * fc);
        for (int i = 1; i <= h; ++i) k[h + i] = k[h - i] = tap(i);
    } else {
        // Between samples only 2h taps fit inside the window, at x from 1 − h − frac to h − frac,
        // and x is never 0. The last slot is zeroed so that kernels of both kinds have 2h + 1
        // taps.
        for (int i = 0; i < 2 * h; ++i) k[i] = tap(i + 1 - h - frac);
        k[2 * h] = 0.0f;
    }
}

double CSampleRateConverter::DotAt(const float* k, std::int64_t start) const {
    const float* x = work.get() + start;
    double sum = 0.0;
    for (int i = 0; i <= 2 * halfTaps; ++i) sum += static_cast<double>(k[i]) * x[i];
    return sum;
}

bool CSampleRateConverter::BandLimitedResample(const float src[], int srcCount, int srcRate, float out[],
                                               int outCount, int outRate) {
    SetKernelParams(srcRate, outRate);
    const int h = halfTaps;
    const std::size_t taps = static_cast<std::size_t>(2 * h + 1);
    // One zero more than the padding: an output in the last source interval starts its
    // window on the sample after the last, and the tap that reads beyond is the zero tap.
    const std::size_t workCount = static_cast<std::size_t>(srcCount) + 2 * h + 1;

    const std::int64_t g = GreatestCommonDivisor(srcRate, outRate);
    const std::int64_t up = outRate / g;
    const std::int64_t down = srcRate / g;
    // Never more than the caller was told to provide.
    const std::int64_t total = std::min<std::int64_t>(srcCount * up / down, outCount);
    // No more kernels than there are outputs, but at least one so that the bank is never empty.
    const std::int64_t phases = std::min<std::int64_t>(up, std::max<std::int64_t>(total, 1));
    // Every phase's kernel once, then the outputs in order: one pass over the source instead of
    // one per phase. Rates of many phases (a large bank) go phase by phase with one kernel.
    constexpr std::int64_t kMaxBankFloats = std::int64_t{1} << 22;
    // From 48000 to 44100, g = 300, up = 147 and down = 160: 147 kernels of 77 taps, 11319 floats,
    // fit easily.
    const bool banked = phases * static_cast<std::int64_t>(taps) <= kMaxBankFloats;
    std::unique_ptr<float[]> bank;
    if (banked) bank.reset(new (std::nothrow) float[static_cast<std::size_t>(phases) * taps]());
    kernel.reset(new (std::nothrow) float[taps]());
    work.reset(new (std::nothrow) float[workCount]());
    if ((banked && !bank) || !kernel || !work) {
        kernel.reset();
        work.reset();
        return false;
    }
    // The h zeros in front make start a source index: a window beginning at work[start] is centred
    // on source sample start.
    std::copy(src, src + srcCount, work.get() + h);
    // Taking the whole number p off p·down/up leaves its fraction unchanged. Phase 1 of 160/147
    // gives 13/147 ≈ 0.088.
    auto phaseFraction = [&](std::int64_t p) {
        const double v = static_cast<double>(p) * static_cast<double>(down - up) / static_cast<double>(up);
        return p == 0 ? 0.0 : v - std::floor(v);
    };
    // Between samples the start is rounded up, matching the shifted taps of BuildPhaseKernel. For
    // j = 1 the position 1.088 gives start 2, and tap h − 1 falls on source sample 1 at x =
    // −0.088.
    auto startOf = [&](std::int64_t j, std::int64_t p) {
        return p == 0 ? j * down / up : (j * down + up - 1) / up;
    };
    if (banked) {
        for (std::int64_t p = 0; p < phases; ++p) {
            BuildPhaseKernel(phaseFraction(p));
            std::copy(kernel.get(), kernel.get() + taps, bank.get() + static_cast<std::size_t>(p) * taps);
        }
        for (std::int64_t j = 0; j < total; ++j) {
            const std::int64_t p = j % up;
            out[j] =
                static_cast<float>(DotAt(bank.get() + static_cast<std::size_t>(p) * taps, startOf(j, p)));
        }
    } else {
        for (std::int64_t p = 0; p < phases; ++p) {
            BuildPhaseKernel(phaseFraction(p));
            for (std::int64_t j = p; j < total; j += up)
                out[j] = static_cast<float>(DotAt(kernel.get(), startOf(j, p)));
        }
    }
    // Only the buffers go; ready stays set.
    kernel.reset();
    work.reset();
    return true;
}
