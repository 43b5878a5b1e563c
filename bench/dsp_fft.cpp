// Power spectra of our transform against FFTW's single-precision real transform of the same
// frames, and the realtime accumulator fed by 16 channels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/dsp_ratio.h"
#include "dsp/fft_transform.h"
#include "dsp/realtime_spectrum.h"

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

struct Ours {
    explicit Ours(int n) : input(Frame(n)), frame(n) { transform.SetSize(n); }
    double Run() {
        std::copy(input.begin(), input.end(), frame.begin());
        return transform.PowerSpectrum(frame.data());
    }
    CFftTransform transform;
    std::vector<float> input, frame;
};

void BM_OurPowerSpectrum(benchmark::State& state) {
    Ours ours(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ours.Run());
}
BENCHMARK(BM_OurPowerSpectrum)->Arg(1024)->Arg(4096)->Arg(32768);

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

void BM_FftwPowerSpectrum(benchmark::State& state) {
    Fftw fftw(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(fftw.Run());
}
BENCHMARK(BM_FftwPowerSpectrum)->Arg(1024)->Arg(4096)->Arg(32768);

// Both in one loop, alternating, so that the ratio sees the same machine state.
void BM_PowerSpectrumRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Ours ours(n);
    Fftw fftw(n);
    RunAgainstReference(
        state, "fftw", [&] { return ours.Run(); }, [&] { return fftw.Run(); });
}
BENCHMARK(BM_PowerSpectrumRatio)->Arg(1024)->Arg(4096)->Arg(32768);
#endif

// One second of 16 channels at 100 kHz into accumulators of 1600 lines (N = 4096), 75 % overlap.
void BM_RealtimeSpectrumPush(benchmark::State& state) {
    constexpr int kChannels = 16, kRate = 100000;
    SpectrumAnalysisRecord params = {};
    params.lines = 1600;
    params.window = kFftWindowHanning;
    params.overlap = 75;
    SpectrumAveraging averaging = {};
    averaging.mode = 1;
    averaging.count = 8;
    std::vector<std::unique_ptr<CRealtimeSpectrum>> spectra;
    for (int c = 0; c < kChannels; ++c) {
        spectra.push_back(std::make_unique<CRealtimeSpectrum>());
        spectra.back()->Setup(params, averaging, kRate);
    }
    const std::vector<float> samples = Frame(kRate);
    for (auto _ : state) {
        for (auto& spectrum : spectra)
            for (float v : samples) spectrum->PushSample(v);
        benchmark::DoNotOptimize(spectra.front()->result.overall);
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kRate);
}
BENCHMARK(BM_RealtimeSpectrumPush)->Unit(benchmark::kMillisecond);

}  // namespace
