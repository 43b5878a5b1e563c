// What the spectrum benchmarks share: a test frame (noise and a slow sine) and, where FFTW is
// linked, the reference power spectrum of FFTW's single-precision real transform and the
// cross-channel frames' conjugate product.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "dsp/fft_transform.h"

#ifdef MVX_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

std::vector<float> Frame(int n) {
    std::vector<float> x(n);
    unsigned state = 1;
    for (int i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        x[i] = static_cast<float>((state >> 8) & 0xFFFF) / 65536.0f - 0.5f +
               static_cast<float>(std::sin(0.05 * i));
    }
    return x;
}

#ifdef MVX_HAVE_FFTW
// The reference: the same work with FFTW's single-precision real transform, planned with
// FFTW_MEASURE. Hanning window with its gain, the transform, then the power loop that
// PowerSpectrum runs: lines in double, the upper half mirrored, the overall over the analysed
// band with the window's correction.
struct Fftw {
    explicit Fftw(int size) : n(size), input(Frame(size)), window(size), frame(size) {
        in = fftwf_alloc_real(n);
        out = fftwf_alloc_complex(n / 2 + 1);
        plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
        MakeHanningWindow(n, window.data());
    }
    ~Fftw() {
        fftwf_destroy_plan(plan);
        fftwf_free(in);
        fftwf_free(out);
    }
    double Run() {
        for (int i = 0; i < n; ++i) in[i] = static_cast<float>(input[i] * window[i] * 2.0);
        fftwf_execute(plan);
        const double scale = 1.0 / n;
        auto line = [&](int k) {
            const double r = out[k][0] * scale, i = out[k][1] * scale;
            return r * r + i * i;
        };
        const int half = n / 2, last = static_cast<int>(n * 0.390625);
        const double p0 = line(0);
        frame[0] = static_cast<float>(p0);
        double sum = 2.0 * p0;
        for (int k = 1; k <= last; ++k) {
            const double p = 4.0 * line(k);
            frame[k] = static_cast<float>(p);
            sum += p;
        }
        for (int k = last + 1; k <= half; ++k) frame[k] = static_cast<float>(4.0 * line(k));
        for (int k = 1; k < half; ++k) frame[n - k] = frame[k];
        return sum * FftPowerCorrection(kFftWindowHanning);
    }
    int n;
    std::vector<float> input;
    std::vector<double> window;
    std::vector<float> frame;
    float* in;
    fftwf_complex* out;
    fftwf_plan plan;
};

// The reference of the cross-channel frames: two r2c of n samples, the second `delay` samples
// later, and the conjugate product of the halves, left in fx.
struct FftwCrossProduct {
    FftwCrossProduct(int size, int lag) : n(size), delay(lag), input(Frame(2 * size)) {
        in = fftwf_alloc_real(n);
        fx = fftwf_alloc_complex(n / 2 + 1);
        fy = fftwf_alloc_complex(n / 2 + 1);
        forwardX = fftwf_plan_dft_r2c_1d(n, in, fx, FFTW_MEASURE);
        forwardY = fftwf_plan_dft_r2c_1d(n, in, fy, FFTW_MEASURE);
    }
    ~FftwCrossProduct() {
        fftwf_destroy_plan(forwardX);
        fftwf_destroy_plan(forwardY);
        fftwf_free(in);
        fftwf_free(fx);
        fftwf_free(fy);
    }
    void Run() {
        std::copy(input.begin(), input.begin() + n, in);
        fftwf_execute(forwardX);
        std::copy(input.begin() + delay, input.begin() + delay + n, in);
        fftwf_execute(forwardY);
        for (int k = 0; k <= n / 2; ++k) {
            const std::complex<float> p =
                std::conj(std::complex<float>(fx[k][0], fx[k][1])) * std::complex<float>(fy[k][0], fy[k][1]);
            fx[k][0] = p.real();
            fx[k][1] = p.imag();
        }
    }
    int n, delay;
    std::vector<float> input;
    float* in;
    fftwf_complex* fx;
    fftwf_complex* fy;
    fftwf_plan forwardX, forwardY;
};

// Two r2c a frame of 4096 samples at a step of 1024 (75 % overlap) over a long signal: the
// reference of the averaged coherence and of the averaged FRF.
struct FftwFramePairs {
    static constexpr int kN = 4096, kStep = 1024;
    explicit FftwFramePairs(int samples) : x(Frame(samples)) {
        in = fftwf_alloc_real(kN);
        fx = fftwf_alloc_complex(kN / 2 + 1);
        plan = fftwf_plan_dft_r2c_1d(kN, in, fx, FFTW_MEASURE);
    }
    ~FftwFramePairs() {
        fftwf_destroy_plan(plan);
        fftwf_free(in);
        fftwf_free(fx);
    }
    std::int64_t Run() {
        std::int64_t frames = 0;
        for (std::int64_t pos = 0; pos + kN <= static_cast<std::int64_t>(x.size()); pos += kStep, ++frames) {
            for (int channel = 0; channel < 2; ++channel) {
                std::copy(x.begin() + pos, x.begin() + pos + kN, in);
                fftwf_execute(plan);
                sink += fx[1][0];
            }
        }
        return frames;
    }
    std::vector<float> x;
    float sink = 0.0f;  // keeps each transform's output used
    float* in;
    fftwf_complex* fx;
    fftwf_plan plan;
};
#endif

}  // namespace
