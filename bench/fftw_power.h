// What the spectrum benchmarks share: a test frame (noise and a slow sine) and, where FFTW is
// linked, the reference power spectrum of FFTW's real transform (single or double precision) and
// the cross-channel frames' conjugate product.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/goal.h"
#include "dsp/fft_lanes.h"
#include "dsp/fft_transform.h"

#ifdef MVX_HAVE_FFTW
#include <fftw3.h>

// FFTW's plans, made once per process with FFTW_PATIENT on arrays of their own and run on the
// caller's through the new-array calls (every array comes from FFTW's allocator, so all are
// aligned alike): each reference of a run uses the same plan, whatever the load was while
// FFTW measured, instead of one measured afresh for each benchmark.
namespace fftwref {

template <typename T>
struct Api;
template <>
struct Api<float> {
    using Complex = fftwf_complex;
    using Plan = fftwf_plan;
    static float* Real(int n) { return fftwf_alloc_real(n); }
    static Complex* Complexes(int n) { return fftwf_alloc_complex(n); }
    static void Free(void* p) { fftwf_free(p); }
    static Plan PlanForward(int n, float* in, Complex* out) {
        return fftwf_plan_dft_r2c_1d(n, in, out, FFTW_PATIENT);
    }
    static Plan PlanBackward(int n, Complex* in, float* out) {
        return fftwf_plan_dft_c2r_1d(n, in, out, FFTW_PATIENT);
    }
    static void Forward(Plan p, float* in, Complex* out) { fftwf_execute_dft_r2c(p, in, out); }
    static void Backward(Plan p, Complex* in, float* out) { fftwf_execute_dft_c2r(p, in, out); }
};
template <>
struct Api<double> {
    using Complex = fftw_complex;
    using Plan = fftw_plan;
    static double* Real(int n) { return fftw_alloc_real(n); }
    static Complex* Complexes(int n) { return fftw_alloc_complex(n); }
    static void Free(void* p) { fftw_free(p); }
    static Plan PlanForward(int n, double* in, Complex* out) {
        return fftw_plan_dft_r2c_1d(n, in, out, FFTW_PATIENT);
    }
    static Plan PlanBackward(int n, Complex* in, double* out) {
        return fftw_plan_dft_c2r_1d(n, in, out, FFTW_PATIENT);
    }
    static void Forward(Plan p, double* in, Complex* out) { fftw_execute_dft_r2c(p, in, out); }
    static void Backward(Plan p, Complex* in, double* out) { fftw_execute_dft_c2r(p, in, out); }
};

// The process's plan of the real transform of n points, forward (r2c) or backward (c2r).
template <typename T>
typename Api<T>::Plan SharedPlan(int n, bool forward) {
    using A = Api<T>;
    static std::map<std::pair<int, bool>, typename A::Plan> plans;
    auto [at, made] = plans.try_emplace({n, forward});
    if (made) {
        T* real = A::Real(n);
        typename A::Complex* bins = A::Complexes(n / 2 + 1);
        at->second = forward ? A::PlanForward(n, real, bins) : A::PlanBackward(n, bins, real);
        A::Free(real);
        A::Free(bins);
    }
    return at->second;
}

// r2c of n points from in into out.
template <typename T>
void Forward(int n, T* in, typename Api<T>::Complex* out) {
    Api<T>::Forward(SharedPlan<T>(n, true), in, out);
}
// c2r of n points from in (which it overwrites) into out.
template <typename T>
void Backward(int n, typename Api<T>::Complex* in, T* out) {
    Api<T>::Backward(SharedPlan<T>(n, false), in, out);
}

}  // namespace fftwref
#endif

namespace {

// Names the build of the vector routines that ran (MVX_SIMD may narrow it) as the label.
inline void LabelBuild(benchmark::State& state) {
    state.SetLabel(fftlanes::ActiveBuildName());
}

// Goal `id` from the ours/fftw ratio that RunAgainstReference measured, the build that ran
// appended to the id.
inline void ReportFftwGoal(benchmark::State& state, const std::string& id, double limit) {
    ReportGoal(state, id + " (" + fftlanes::ActiveBuildName() + ")", state.counters["ours/fftw"], limit);
}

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
// The reference: the same work with FFTW's real transform in precision T. Hanning window with
// its gain, the transform, then the power loop that PowerSpectrum runs: lines in double, the
// upper half mirrored, the overall over the analysed band with the window's correction.
template <typename T>
struct FftwPower {
    using A = fftwref::Api<T>;
    explicit FftwPower(int size) : n(size), input(Frame(size)), window(size), frame(size) {
        in = A::Real(n);
        out = A::Complexes(n / 2 + 1);
        fftwref::SharedPlan<T>(n, true);  // planned before any timing
        MakeHanningWindow(n, window.data());
    }
    ~FftwPower() {
        A::Free(in);
        A::Free(out);
    }
    FftwPower(const FftwPower&) = delete;
    FftwPower& operator=(const FftwPower&) = delete;
    double Run() {
        for (int i = 0; i < n; ++i) in[i] = static_cast<T>(input[i] * window[i] * 2.0);
        fftwref::Forward(n, in, out);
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
    T* in;
    typename A::Complex* out;
};
using Fftw = FftwPower<float>;
using FftwDouble = FftwPower<double>;

// Which products of the two spectra X and Y a cross-channel reference forms beside conj(X)·Y:
// none (the cross spectrum, the correlation), |X|² (the transfer function's input power) or
// |X|² and |Y|² (the coherence).
enum class AutoProducts { kNone, kInput, kBoth };

// The reference of the cross-channel frames: two r2c of n samples, the second `delay` samples
// later, and the products of the halves: conj(X)·Y left in fx, the auto products in xx and yy;
// Back adds the c2r of conj(X)·Y into out.
struct FftwCrossProduct {
    FftwCrossProduct(int size, int lag, AutoProducts products = AutoProducts::kNone)
        : n(size), delay(lag), autos(products), input(Frame(2 * size)), xx(size / 2 + 1), yy(size / 2 + 1) {
        in = fftwf_alloc_real(n);
        out = fftwf_alloc_real(n);
        fx = fftwf_alloc_complex(n / 2 + 1);
        fy = fftwf_alloc_complex(n / 2 + 1);
        fftwref::SharedPlan<float>(n, true);
    }
    ~FftwCrossProduct() {
        fftwf_free(in);
        fftwf_free(out);
        fftwf_free(fx);
        fftwf_free(fy);
    }
    FftwCrossProduct(const FftwCrossProduct&) = delete;
    FftwCrossProduct& operator=(const FftwCrossProduct&) = delete;
    void Run() {
        std::copy(input.begin(), input.begin() + n, in);
        fftwref::Forward(n, in, fx);
        std::copy(input.begin() + delay, input.begin() + delay + n, in);
        fftwref::Forward(n, in, fy);
        for (int k = 0; k <= n / 2; ++k) {
            const float xr = fx[k][0], xi = fx[k][1], yr = fy[k][0], yi = fy[k][1];
            fx[k][0] = xr * yr + xi * yi;
            fx[k][1] = xr * yi - xi * yr;
            if (autos != AutoProducts::kNone) xx[k] = xr * xr + xi * xi;
            if (autos == AutoProducts::kBoth) yy[k] = yr * yr + yi * yi;
        }
    }
    float* Back() {
        fftwref::Backward(n, fx, out);
        return out;
    }
    int n, delay;
    AutoProducts autos;
    std::vector<float> input, xx, yy;
    float* in;
    float* out;
    fftwf_complex* fx;
    fftwf_complex* fy;
};

// The reference of the averaged coherence and of the averaged FRF: frames of 4096 samples at a
// step of 1024 (75 % overlap) over two long signals (the second 37 samples later), each frame's
// two r2c and their products summed in double, then the ratio of each bin: the transfer
// function's Sxy / Sxx, or the coherence's |Sxy|² / (Sxx·Syy).
struct FftwFramePairs {
    static constexpr int kN = 4096, kStep = 1024, kBins = kN / 2 + 1, kDelay = 37;
    struct Sums {
        double xyRe, xyIm, xx, yy;
    };
    FftwFramePairs(int samples, AutoProducts products)
        : autos(products), x(Frame(samples + kDelay)), sums(kBins), transfer(kBins), coherence(kBins) {
        in = fftwf_alloc_real(kN);
        fx = fftwf_alloc_complex(kBins);
        fy = fftwf_alloc_complex(kBins);
        fftwref::SharedPlan<float>(kN, true);
    }
    ~FftwFramePairs() {
        fftwf_free(in);
        fftwf_free(fx);
        fftwf_free(fy);
    }
    FftwFramePairs(const FftwFramePairs&) = delete;
    FftwFramePairs& operator=(const FftwFramePairs&) = delete;
    template <bool Both>
    void AddProducts() {
        for (int k = 0; k < kBins; ++k) {
            const double xr = fx[k][0], xi = fx[k][1], yr = fy[k][0], yi = fy[k][1];
            Sums& s = sums[k];
            s.xyRe += xr * yr + xi * yi;
            s.xyIm += xr * yi - xi * yr;
            s.xx += xr * xr + xi * xi;
            if (Both) s.yy += yr * yr + yi * yi;
        }
    }
    std::int64_t Run() {
        std::fill(sums.begin(), sums.end(), Sums{});
        std::int64_t frames = 0;
        const std::int64_t samples = static_cast<std::int64_t>(x.size()) - kDelay;
        const bool both = autos == AutoProducts::kBoth;
        for (std::int64_t pos = 0; pos + kN <= samples; pos += kStep, ++frames) {
            std::copy(x.begin() + pos, x.begin() + pos + kN, in);
            fftwref::Forward(kN, in, fx);
            std::copy(x.begin() + pos + kDelay, x.begin() + pos + kDelay + kN, in);
            fftwref::Forward(kN, in, fy);
            both ? AddProducts<true>() : AddProducts<false>();
        }
        for (int k = 0; k < kBins; ++k) {
            const Sums& s = sums[k];
            if (both)
                coherence[k] = static_cast<float>((s.xyRe * s.xyRe + s.xyIm * s.xyIm) / (s.xx * s.yy));
            else
                transfer[k] = {s.xyRe / s.xx, s.xyIm / s.xx};
        }
        return frames;
    }
    AutoProducts autos;
    std::vector<float> x;
    std::vector<Sums> sums;
    std::vector<std::complex<double>> transfer;
    std::vector<float> coherence;
    float* in;
    fftwf_complex* fx;
    fftwf_complex* fy;
};
#endif

}  // namespace
